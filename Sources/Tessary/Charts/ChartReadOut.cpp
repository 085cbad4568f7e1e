/*
 * Measures and paints a small box of text in one of two layouts, chosen by which constructor ran.
 * Each constructor stores its texts and calls measure() last, which fixes the size that the
 * bounding rectangle and the painting rely on. The paint methods lay the texts out again with the
 * same fonts, gaps and margins as measure(), so a change to one side must be made on the other or
 * texts get cut off or sit unevenly.
 */
#include "Charts/ChartReadOut.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Caps the whole box, side margins included, and only in the split layout.
constexpr qreal splitWidest = 240;

QFont labelFont()
{
    return PlotFont::of(11, QFont::DemiBold);
}

void text(QPainter *painter, const QFont &font, const QColor &color, const QRectF &rect,
          const QString &line, Qt::Alignment alignment = Qt::AlignLeft)
{
    painter->setFont(font);
    painter->setPen(color);
    // The extra half unit keeps rounding from eliding a text whose rectangle was measured to fit
    // it exactly.
    const QString fitted = QFontMetricsF(font).elidedText(line, Qt::ElideRight, rect.width() + 0.5);
    painter->drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, fitted);
}

} // namespace

ChartReadOut::ChartReadOut(const QString &label, const QString &figure,
                           const std::optional<QString> &share, const ChartInk &ink)
    : m_label(label)
    , m_figure(figure)
    , m_share(share)
    , m_ink(ink)
{
    measure();
}

// The split flag is set even when the list of lines is empty; the box then shows just its head
// row.
ChartReadOut::ChartReadOut(const QString &label, const QString &figure, const QList<Line> &lines,
                           const ChartInk &ink)
    : m_label(label)
    , m_figure(figure)
    , m_lines(lines)
    , m_split(true)
    , m_ink(ink)
{
    measure();
}

void ChartReadOut::measure()
{
    const QFontMetricsF head(labelFont());
    if (!m_split) {
        const QFontMetricsF figure(PlotFont::of(12, QFont::Medium, true));
        const QFontMetricsF share(PlotFont::of(11, QFont::Normal, true));
        // The second row is the figure, a gap of 6 and the share. With a label 80 wide, a figure
        // of 50 and a share of 30, that row is 86 and wins, and margins of 9 on each side make the
        // box 104 wide. The 12 added to the height is 6 above and 6 below.
        qreal second = figure.horizontalAdvance(m_figure);
        if (m_share)
            second += 6 + share.horizontalAdvance(*m_share);
        const qreal width = std::max(head.horizontalAdvance(m_label), second);
        m_size = QSizeF(std::ceil(width) + 18, std::ceil(head.height() + 2 + figure.height()) + 12);
        return;
    }
    const QFontMetricsF figure(PlotFont::of(11, QFont::Medium, true));
    const QFontMetricsF name(PlotFont::of(11));
    const QFontMetricsF part(PlotFont::of(11, QFont::Normal, true));
    // The head row holds label and figure side by side with at least 10 between them. A part's row
    // needs 8 for the swatch, 6 after it and 10 before its figure, and adds 3 plus the text
    // height.
    qreal width = head.horizontalAdvance(m_label) + 10 + figure.horizontalAdvance(m_figure);
    qreal height = std::max(head.height(), figure.height());
    for (const Line &line : m_lines) {
        width = std::max(width, 8 + 6 + name.horizontalAdvance(line.name) + 10 +
                                    part.horizontalAdvance(line.figure));
        height += 3 + name.height();
    }
    // Long names do not widen the box past the cap; they are elided when painted. The 14 is a
    // margin of 7 above and below.
    m_size = QSizeF(std::min(std::ceil(width) + 18, splitWidest), std::ceil(height) + 14);
}

QRectF ChartReadOut::boundingRect() const
{
    // The outermost shadow ring reaches 6 out and is shifted 2 down, so it needs 6 at the sides, 4
    // above and 8 below; one more unit is allowed all round. A shadow grown beyond this would
    // leave traces when the box moves.
    return QRectF(QPointF(), m_size).adjusted(-7, -5, 7, 9);
}

void ChartReadOut::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintBox(painter);
    if (m_split)
        paintSplitTexts(painter);
    else
        paintTexts(painter);
    painter->restore();
}

void ChartReadOut::paintBox(QPainter *painter) const
{
    const QRectF box(QPointF(), m_size);
    // A soft shadow below: rings of thin black, fading outward.
    for (int ring = 6; ring >= 1; --ring) {
        // The alpha runs from 1 for the outermost ring to 8 for the innermost. The rings overlap,
        // so their alphas build up towards the box and the edge looks soft.
        QColor shade(0, 0, 0, int(255 * 0.12 / 6 * (7 - ring) / 3.5));
        painter->setPen(Qt::NoPen);
        painter->setBrush(shade);
        painter->drawRoundedRect(box.translated(0, 2).adjusted(-ring, -ring, ring, ring), 8 + ring,
                                 8 + ring);
    }
    painter->setBrush(m_ink.window);
    QColor edge = m_ink.label;
    edge.setAlphaF(0.12f);
    painter->setPen(QPen(edge, 0.5));
    // The inset is half the pen's width, which keeps the hairline inside the measured box.
    painter->drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
}

void ChartReadOut::paintTexts(QPainter *painter) const
{
    const qreal left = 9;
    const qreal inner = m_size.width() - 18;
    const QFontMetricsF head(labelFont());
    const QFont figureFont = PlotFont::of(12, QFont::Medium, true);
    const QFontMetricsF figure(figureFont);
    text(painter, labelFont(), m_ink.label, QRectF(left, 6, inner, head.height()), m_label);
    const QRectF second(left, 6 + head.height() + 2, inner, figure.height());
    text(painter, figureFont, m_ink.label, second, m_figure);
    if (m_share) {
        // Only the left edge moves, past the figure and the gap of 6 that measure() allowed for,
        // so the share keeps the rest of the row.
        const qreal after = figure.horizontalAdvance(m_figure) + 6;
        text(painter, PlotFont::of(11, QFont::Normal, true), m_ink.secondary,
             second.adjusted(after, 0, 0, 0), *m_share);
    }
}

void ChartReadOut::paintSplitTexts(QPainter *painter) const
{
    const qreal left = 9;
    const qreal inner = m_size.width() - 18;
    const QFontMetricsF head(labelFont());
    const QFont figureFont = PlotFont::of(11, QFont::Medium, true);
    const QFontMetricsF figure(figureFont);
    qreal y = 7;
    const qreal headHeight = std::max(head.height(), figure.height());
    const qreal figureWidth = figure.horizontalAdvance(m_figure);
    // The label gives way to the figure: at the full 240 the inner width is 222, and a figure of
    // 60 leaves the label 152. The floor of 0 avoids a negative width when the figure alone fills
    // the row.
    text(painter, labelFont(), m_ink.label,
         QRectF(left, y, std::max<qreal>(0, inner - figureWidth - 10), headHeight), m_label);
    text(painter, figureFont, m_ink.label, QRectF(left, y, inner, headHeight), m_figure,
         Qt::AlignRight);
    y += headHeight;
    const QFont nameFont = PlotFont::of(11);
    const QFont partFont = PlotFont::of(11, QFont::Normal, true);
    const QFontMetricsF name(nameFont);
    const QFontMetricsF part(partFont);
    for (const Line &line : m_lines) {
        y += 3;
        const QRectF row(left, y, inner, name.height());
        // The pen is cleared for each row because text() leaves its colour set, which would
        // outline the swatch.
        painter->setPen(Qt::NoPen);
        painter->setBrush(line.swatch);
        painter->drawRoundedRect(QRectF(left, row.center().y() - 4, 8, 8), 2, 2);
        const qreal figureAt = part.horizontalAdvance(line.figure);
        // The name starts after the 8 wide swatch and its gap of 6, and is elided before it can
        // come within 10 of the figure.
        text(painter, nameFont, m_ink.label,
             QRectF(left + 14, y, std::max<qreal>(0, inner - 14 - 10 - figureAt), row.height()),
             line.name);
        text(painter, partFont, m_ink.secondary, row, line.figure, Qt::AlignRight);
        y += name.height();
    }
}

QStringList ChartReadOut::texts() const
{
    // These are the full texts, even where painting elides them. A share and part lines never
    // occur together, since each constructor sets only one of them.
    QStringList all{m_label, m_figure};
    if (m_share)
        all.append(*m_share);
    for (const Line &line : m_lines)
        all << line.name << line.figure;
    return all;
}
