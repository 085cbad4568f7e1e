#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

// Whether every character of a font takes the same room. Qt's fixedPitch() says false for some
// monospaced faces (Noto Sans Mono declares itself dual-spaced), so the widths are measured.
inline bool isMonospaced(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(u'0');
    for (QChar c : QStringLiteral("iWm.1 _"))
        if (qAbs(metrics.horizontalAdvance(c) - width) > 0.01)
            return false;
    return true;
}
