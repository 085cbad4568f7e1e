#pragma once

#include "Look/DynamicColor.h"

#include <QFont>
#include <QList>
#include <QString>

class QPainter;
class QRectF;
class QPointF;

// Digits of equal width in any font. Qt 6.4 cannot ask a font for its tabular figures, so
// where a font's digits differ in width each digit is drawn centred in a cell as wide as its
// widest digit; fonts whose digits are already even are drawn as they are.
namespace EvenDigits {
// The width of the widest digit; 0 when the font's digits are all equal already.
qreal cell(const QFont &font);
qreal width(const QString &text, const QFont &font, bool even = true);
// Draws text on one line from a point on its baseline.
void draw(QPainter *painter, const QPointF &baseline, const QString &text, const QFont &font,
          bool even = true);
// The longest start of text that fits in width.
QString fitting(const QString &text, const QFont &font, qreal width, bool even = true);
} // namespace EvenDigits

// One run of styled text.
struct TextRun {
    QString text;
    QFont font;
    DynamicColor color;
    bool evenDigits = true;
};

// Text in runs of fonts and colours, drawn on one line with the tail truncated: what the
// cells and value views draw. Plain drawing, never markup.
class AttributedText final {
public:
    QList<TextRun> runs;
    Qt::Alignment alignment = Qt::AlignLeft;

    void append(const TextRun &run) { runs.append(run); }
    QString plainText() const;
    qsizetype length() const;
    // Width of all runs and the tallest line height (ascent plus descent, rounded up).
    qreal width() const;
    qreal height() const;
    // Draws within rect (one line at its top), resolving colours against the palette.
    void draw(QPainter *painter, const QRectF &rect, const QPalette &palette) const;
};
