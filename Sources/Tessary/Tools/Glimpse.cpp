/*
 * Paints a fixed-height preview of up to three rows, each as an old value, an arrow and a line of
 * equal chips. setRows keeps the rows and asks for a repaint; paintEvent takes its strings from
 * shownTexts, so a caller reading those texts sees the content that is drawn, before line breaks
 * are flattened and long values elided. The row travels to drawChips beside its texts because only
 * the row still tells a missing value from one that is really a dash.
 */
#include "Tools/Glimpse.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Views/Ground.h"

#include "Icons.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal across = 10;
constexpr qreal down = 5;
constexpr qreal gap = 8;
constexpr qreal chipGap = 6;
constexpr qreal chipInset = 6;
constexpr qreal chipHeight = 19;
const QString missing = QStringLiteral("\u2013");

// One line each: a line break inside a value is drawn as a space.
QString oneLine(QString text)
{
    return text.replace(u'\n', u' ');
}

} // namespace

Glimpse::Glimpse(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("glimpse"));
    // 3 rows of 26 and 5 above and below make 88, taken from the constants and not from the rows
    // held.
    setFixedHeight(int(shownRows * rowHeight + 2 * down));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(AppFont::interface(12, QFont::Normal));
    setAccessibleName(tr("What the first rows become"));
}

void Glimpse::setRows(Rows rows)
{
    m_rows = std::move(rows);
    update();
}

QList<QStringList> Glimpse::shownTexts() const
{
    QList<QStringList> shown;
    for (size_t at = 0; at < std::min<size_t>(m_rows.size(), shownRows); ++at) {
        const Row &row = m_rows[at];
        // The old value is always entry 0, even for a row without cells, so paintEvent can call
        // first() on it. A missing old value becomes an empty text, not a dash.
        QStringList texts{row.empty() ? QString() : row.front().value_or(QString())};
        for (size_t value = 1; value < row.size(); ++value)
            texts.append(row[value].value_or(missing));
        shown.append(texts);
    }
    return shown;
}

void Glimpse::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawGround(&painter, QRectF(rect()), 8, SystemColor::label().withAlpha(0.04).resolve(this));

    const QFont arrowFont = AppFont::interface(10, QFont::Normal);
    const QFontMetricsF arrowMetrics(arrowFont);
    const qreal arrowWidth = arrowMetrics.horizontalAdvance(QChar(0x2003));
    const qreal arrowSide = arrowMetrics.height();
    const QFontMetricsF metrics(font());
    // The old value and the chips get equal halves. At a width of 400 with an arrow 10 wide, 400 -
    // 20 - 10 - 16 leaves 354, so 177 each; a very narrow widget stops at 0.
    const qreal room = width() - 2 * across - arrowWidth - 2 * gap;
    const qreal half = std::max<qreal>(room / 2, 0);
    const QColor secondary = SystemColor::secondaryLabel().resolve(this);
    const QColor tertiary = SystemColor::tertiaryLabel().resolve(this);

    const QList<QStringList> shown = shownTexts();
    for (qsizetype at = 0; at < shown.size(); ++at) {
        const QStringList &texts = shown[at];
        const Row &row = m_rows[size_t(at)];
        const QRectF line(across, down + at * rowHeight, width() - 2 * across, rowHeight);
        painter.setFont(font());
        painter.setPen(secondary);
        painter.drawText(QRectF(line.left(), line.top(), half, line.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(oneLine(texts.first()), Qt::ElideRight, half));
        const qreal arrowLeft = line.left() + half + gap;
        // The square is centred on the arrow's slot, so one wider than the slot hangs over equally
        // on both sides.
        Icons::arrowRight().draw(QRectF(arrowLeft + (arrowWidth - arrowSide) / 2,
                                        line.center().y() - arrowSide / 2, arrowSide, arrowSide),
                                 tertiary, &painter);
        drawChips(painter, row, texts,
                  QRectF(arrowLeft + arrowWidth + gap, line.top(), half, line.height()));
    }
}

void Glimpse::drawChips(QPainter &painter, const Row &row, const QStringList &texts,
                        const QRectF &room) const
{
    const qsizetype chips = texts.size() - 1;
    if (chips < 1)
        return;
    const QFontMetricsF metrics(font());
    const QColor tertiary = SystemColor::tertiaryLabel().resolve(this);
    const QColor primary = SystemColor::label().resolve(this);
    const QColor chip = Brand::tint().withAlpha(0.10).resolve(this);
    // Three chips in 177 have two gaps of 6 between them, so each is (177 - 12) / 3 = 55 wide.
    const qreal each =
        std::max<qreal>((room.width() - chipGap * qreal(chips - 1)) / qreal(chips), 0);
    for (qsizetype value = 0; value < chips; ++value) {
        const QRectF ground(room.left() + qreal(value) * (each + chipGap),
                            room.center().y() - chipHeight / 2, each, chipHeight);
        drawGround(&painter, ground, 5, chip);
        // Index 0 is the old value in both row and texts, so chip 0 belongs to element 1.
        const bool absent = !row[size_t(value + 1)].has_value();
        painter.setPen(absent ? tertiary : primary);
        const QRectF inner = ground.adjusted(chipInset, 0, -chipInset, 0);
        painter.drawText(
            inner, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(oneLine(texts[value + 1]), Qt::ElideRight, inner.width()));
    }
}
