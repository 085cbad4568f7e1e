#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

// "The JSON doesn't read: <reason> on line <n>.", the line written in the current locale.
inline QString sentence(const char *reason, qlonglong line)
{
    return QStringLiteral("The JSON doesn't read: %1 on line %2.")
        .arg(QString::fromUtf8(reason), QLocale().toString(line));
}

inline QByteArray repeated(const char *piece, int times)
{
    return QByteArray(piece).repeated(times);
}
