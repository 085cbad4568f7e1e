/*
 * Paints a miniature table from fixed titles and rows, reading fonts, ground, stripes and accent
 * from the shared Look at each paint. A change of row size runs followRows, which animates
 * m_rowHeight; sizeHint and the painting both use that value, so the widget grows with its rows.
 * The other look signals connected here just repaint. The Look is held by reference and must
 * outlive the widget.
 */
#include "Views/TablePreview.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Look/Theme.h"
#include "Look/ValueLook.h"
#include "Views/Ground.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr qreal headerHeight = 28;
constexpr qreal numberWidth = 30;
constexpr qreal padding = 10;

// A cell's text, centred on its line, in the colours of the widget painted.
void drawCell(QPainter &painter, const QString &text, const QRectF &frame, bool alignsRight,
              const QFont &font, const DynamicColor &ink, const QPalette &colors)
{
    AttributedText line = plainText(text, font, ink);
    line.alignment = alignsRight ? Qt::AlignRight : Qt::AlignLeft;
    drawCentred(&painter, line, frame, colors);
}

} // namespace

TablePreview::TablePreview(Look &look, const QStringList &names, const QList<QStringList> &rows,
                           int selected, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
    , m_names(names)
    , m_rows(rows)
    , m_selected(selected)
    , m_rowHeight(RowSizes::height(look.rows()))
{
    // With a fixed vertical policy the layout keeps to the hinted height, so each animation step
    // has to call updateGeometry as well as update.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString());
    m_spring.setDuration(200);
    m_spring.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_spring, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rowHeight = value.toReal();
        updateGeometry();
        update();
    });
    connect(&look, &Look::rowsChanged, this, &TablePreview::followRows);
    // The signals can share one loop because they have the same signature; qOverload<> picks the
    // update that takes no arguments.
    for (auto changed : {&Look::themeChanged, &Look::appearanceChanged, &Look::figuresChanged,
                         &Look::stripesChanged})
        connect(&look, changed, this, qOverload<>(&QWidget::update));
}

QStringList TablePreview::sampleNames()
{
    return {QStringLiteral("name"), QStringLiteral("city"), QStringLiteral("orders"),
            QStringLiteral("total")};
}

QList<QStringList> TablePreview::sampleRows()
{
    // The last two columns hold figures, matching the painting, which aligns columns from index 2
    // on to the right.
    return {{QStringLiteral("Mira Okafor"), QStringLiteral("Lahore"), QStringLiteral("12"),
             QStringLiteral("1,204.50")},
            {QStringLiteral("Jonas Lind"), QStringLiteral("Lima"), QStringLiteral("31"),
             QStringLiteral("-42.10")},
            {QStringLiteral("Ana Duarte"), QStringLiteral("Oslo"), QStringLiteral("7"),
             QStringLiteral("86.00")}};
}

// Starts from the height drawn now, not from the last target, so a change during an animation
// doesn't make the rows jump: stopped at 28 on the way from 24 to 32, they go on from 28.
void TablePreview::followRows()
{
    const qreal target = RowSizes::height(m_look.rows());
    m_spring.stop();
    m_spring.setStartValue(m_rowHeight);
    m_spring.setEndValue(target);
    m_spring.start();
}

QSize TablePreview::sizeHint() const
{
    // Header, its line of 1, then the rows: three at 24 give 28 + 1 + 72 = 101. Rounding up keeps
    // a fractional height in mid-animation from cutting the last row.
    return {480, qCeil(headerHeight + 1 + m_rows.size() * m_rowHeight)};
}

QSize TablePreview::minimumSizeHint() const
{
    return {240, sizeHint().height()};
}

void TablePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    // The inset is half the 0.5 pen, so the outline lies wholly inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(bounds, 10, 10);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(rect(), m_look.tableGround().resolve(colors));
    paintHeader(painter);
    for (int row = 0; row < m_rows.size(); ++row)
        paintRow(painter, row);
    // Drops the clip before the outline is drawn; the clip runs along the middle of that line and
    // would cut off its outer half.
    painter.restore();
    painter.setPen(QPen(SystemColor::label().withAlpha(0.1).resolve(colors), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

QRectF TablePreview::cellFrame(int column, qreal top, qreal height) const
{
    const int columns = int(m_names.size());
    // At 480 wide, four columns get (480 - 30) / 4 = 112.5 each, and the second cell starts at 30
    // + 112.5 + 10 = 152.5, 92.5 wide. Without columns the share is 0, which avoids a division by
    // zero.
    const qreal share = columns > 0 ? (width() - numberWidth) / columns : 0;
    return QRectF(numberWidth + column * share + padding, top, share - 2 * padding, height);
}

void TablePreview::paintHeader(QPainter &painter) const
{
    const QFont heading = SystemFont::proportional(11.5, QFont::DemiBold);
    for (int column = 0; column < m_names.size(); ++column)
        drawCell(painter, m_names[column], cellFrame(column, 0, headerHeight), column >= 2, heading,
                 SystemColor::secondaryLabel(), palette());
    painter.fillRect(QRectF(0, headerHeight, width(), 1),
                     SystemColor::separator().resolve(palette()));
}

void TablePreview::paintRow(QPainter &painter, int row) const
{
    const QPalette &colors = palette();
    const Theme theme = m_look.theme();
    const QFont number = SystemFont::monospaced(10.5, QFont::Normal);
    const qreal top = headerHeight + 1 + row * m_rowHeight;
    const QRectF band(0, top, width(), m_rowHeight);
    // An index outside the rows, such as -1, selects none. The selected band takes the place of a
    // stripe, and a theme without an accent uses the application's highlight.
    const bool selected = row == m_selected;
    if (selected)
        painter.fillRect(
            band, Themes::accent(theme)
                      .value_or(DynamicColor(QGuiApplication::palette().color(QPalette::Highlight)))
                      .resolve(colors));
    else if (m_look.stripes() && row % 2 == 1)
        painter.fillRect(band, m_look.stripe().resolve(colors));
    const DynamicColor ink = selected ? Themes::selectionInk(theme) : SystemColor::label();
    drawCell(painter, QString::number(row + 1),
             QRectF(padding, top, numberWidth - 2 * padding, m_rowHeight), true, number,
             selected ? ink.withAlpha(0.8) : SystemColor::tertiaryLabel(), colors);
    const QStringList &cells = m_rows[row];
    // Stops at the shorter of titles and texts: a short row leaves its last cells blank, and texts
    // beyond the titles aren't drawn.
    for (int column = 0; column < std::min(int(m_names.size()), int(cells.size())); ++column) {
        const QString &text = cells[column];
        const bool figures = column >= 2;
        // A leading minus sign is the whole test, in text columns too. On the selected row the
        // selection ink wins, as it is the one meant for the accent behind it.
        const DynamicColor color = !selected && text.startsWith(u'-') ? ValueLook::negative() : ink;
        drawCell(painter, text, cellFrame(column, top, m_rowHeight), figures,
                 figures ? m_look.figureFont() : m_look.textFont(), color, colors);
    }
}
