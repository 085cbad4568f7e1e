/*
 * Measures, cuts and draws one line of styled runs, giving digits equal cells where a font's own
 * digits differ in width. Measuring and painting split the text in the same way and use the same
 * cell, so the x advanced by width() lands where the painting ended. AttributedText::draw first
 * turns breaks into spaces and cuts the runs to the room, then finds the start for the alignment,
 * then paints run by run on one shared baseline.
 */
#include "Look/AttributedText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

// ASCII digits alone, the ten that cell() measures; QChar::isDigit would also accept digits of
// other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Line breaks and tabs read as spaces on one line.
QString oneLine(const QString &text)
{
    // Replaced one for one, so the length stays the same and a CR LF pair becomes two spaces.
    QString line = text;
    for (QChar &c : line)
        if (c == u'\n' || c == u'\r' || c == u'\t')
            c = u' ';
    return line;
}

const QString ellipsis = QStringLiteral("\u2026");

} // namespace

qreal EvenDigits::cell(const QFont &font)
{
    // Kept per font key, because every width() and draw() with even digits asks for it.
    static QHash<QString, qreal> cells;
    const QString key = font.key();
    const auto found = cells.constFind(key);
    if (found != cells.constEnd())
        return *found;
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    qreal narrowest = 1e9;
    for (char16_t c = u'0'; c <= u'9'; ++c) {
        const qreal advance = metrics.horizontalAdvance(QChar(c));
        widest = std::max(widest, advance);
        narrowest = std::min(narrowest, advance);
    }
    // Digits from 5.0 to 6.2 wide give a cell of 6.2; digits all 6.0 wide give 0, which sends the
    // callers down the plain path. The 0.01 keeps rounding noise from counting as a difference.
    const qreal result = widest - narrowest > 0.01 ? widest : 0;
    cells.insert(key, result);
    return result;
}

qreal EvenDigits::width(const QString &text, const QFont &font, bool even)
{
    const QFontMetricsF metrics(font);
    const qreal digit = even ? cell(font) : 0;
    if (digit == 0)
        return metrics.horizontalAdvance(text);
    qreal total = 0;
    qsizetype start = 0;
    // Goes one step past the last character so that text after the last digit is added too. With a
    // cell of 7, "a12b" adds "a" and 7 at index 1, 7 at index 2, and "b" at index 4, the end.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at == text.size() || isDigit(text.at(at))) {
            if (at > start)
                total += metrics.horizontalAdvance(text.mid(start, at - start));
            if (at < text.size())
                total += digit;
            start = at + 1;
        }
    }
    return total;
}

void EvenDigits::draw(QPainter *painter, const QPointF &baseline, const QString &text,
                      const QFont &font, bool even)
{
    painter->setFont(font);
    const qreal digit = even ? cell(font) : 0;
    if (digit == 0) {
        painter->drawText(baseline, text);
        return;
    }
    const QFontMetricsF metrics(font);
    qreal x = baseline.x();
    qsizetype start = 0;
    // The same split as in width(); a change to one must be made to the other, or runs drawn after
    // this one would be misplaced.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at == text.size() || isDigit(text.at(at))) {
            if (at > start) {
                const QString piece = text.mid(start, at - start);
                painter->drawText(QPointF(x, baseline.y()), piece);
                x += metrics.horizontalAdvance(piece);
            }
            if (at < text.size()) {
                const QChar c = text.at(at);
                const qreal own = metrics.horizontalAdvance(c);
                // A digit 5 wide in a cell of 7 is drawn 1 to the right, and x still moves on by
                // 7.
                painter->drawText(QPointF(x + (digit - own) / 2, baseline.y()), QString(c));
                x += digit;
            }
            start = at + 1;
        }
    }
}

QString EvenDigits::fitting(const QString &text, const QFont &font, qreal width, bool even)
{
    qsizetype low = 0;
    qsizetype high = text.size();
    // Binary search for the longest start that fits. The middle is rounded up because low = middle
    // must make progress: with low 3 and high 4, rounding down would give 3 forever. A negative
    // width ends at 0, an empty result.
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (EvenDigits::width(text.left(middle), font, even) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // Never split a surrogate pair.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low);
}

QString AttributedText::plainText() const
{
    QString text;
    for (const TextRun &run : runs)
        text += run.text;
    return text;
}

qsizetype AttributedText::length() const
{
    qsizetype total = 0;
    for (const TextRun &run : runs)
        total += run.text.size();
    return total;
}

qreal AttributedText::width() const
{
    qreal total = 0;
    // Measured with breaks as spaces, the form in which draw() paints the text.
    for (const TextRun &run : runs)
        total += EvenDigits::width(oneLine(run.text), run.font, run.evenDigits);
    return total;
}

qreal AttributedText::height() const
{
    qreal tallest = 0;
    for (const TextRun &run : runs) {
        const QFontMetricsF metrics(run.font);
        tallest = std::max(tallest, std::ceil(metrics.ascent() + metrics.descent()));
    }
    return tallest;
}

namespace {

// The runs on one line each; where they are wider than room, what fits ahead of an ellipsis,
// drawn in the font and colour of the cut run.
QList<TextRun> fitted(const QList<TextRun> &runs, qreal full, qreal room)
{
    QList<TextRun> shown;
    if (full <= room + 0.01) {
        shown = runs;
        for (TextRun &run : shown)
            run.text = oneLine(run.text);
        return shown;
    }
    for (const TextRun &run : runs) {
        const QString text = oneLine(run.text);
        const qreal own = EvenDigits::width(text, run.font, run.evenDigits);
        const qreal mark = QFontMetricsF(run.font).horizontalAdvance(ellipsis);
        // A run is taken whole only if an ellipsis in its font would still fit after it. With room
        // for 100, a mark of 10 and runs of 60 and 50, the first leaves 40; the second would need
        // 60, so it is cut to 30 plus the ellipsis. Later runs are dropped.
        if (own + mark <= room) {
            shown.append({text, run.font, run.color, run.evenDigits});
            room -= own;
            continue;
        }
        const QString start = EvenDigits::fitting(text, run.font, room - mark, run.evenDigits);
        // The ellipsis is added even when none of the run's text fits.
        shown.append({start + ellipsis, run.font, run.color, run.evenDigits});
        break;
    }
    return shown;
}

// Where runs of this width start in rect, as aligned; never left of it.
qreal startOf(const QList<TextRun> &shown, const QRectF &rect, Qt::Alignment alignment)
{
    qreal used = 0;
    for (const TextRun &run : shown)
        used += EvenDigits::width(run.text, run.font, run.evenDigits);
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - used;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - used) / 2;
    return std::max(x, rect.left());
}

} // namespace

void AttributedText::draw(QPainter *painter, const QRectF &rect, const QPalette &palette) const
{
    if (runs.isEmpty() || rect.width() <= 0)
        return;
    // Taken over all runs, also those the cut drops, so the baseline stays put as the width
    // changes.
    qreal ascent = 0;
    for (const TextRun &run : runs)
        ascent = std::max(ascent, QFontMetricsF(run.font).ascent());
    const QList<TextRun> shown = fitted(runs, width(), rect.width());
    qreal x = startOf(shown, rect, alignment);
    painter->save();
    // Two pixels of slack above and below spare marks that reach past the line. Intersecting keeps
    // the clip the caller has set, and restore() brings it back.
    painter->setClipRect(rect.adjusted(0, -2, 0, 2), Qt::IntersectClip);
    for (const TextRun &run : shown) {
        painter->setPen(run.color.resolve(palette));
        EvenDigits::draw(painter, QPointF(x, rect.top() + ascent), run.text, run.font,
                         run.evenDigits);
        x += EvenDigits::width(run.text, run.font, run.evenDigits);
    }
    painter->restore();
}
