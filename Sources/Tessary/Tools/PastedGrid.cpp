/*
 * Draws a list of string lists as a fixed-metric table, straight from the stored rows with no
 * child widgets. Setting the rows replaces the copy held here, resizes the widget to its new size
 * hint and schedules a repaint. Painting walks the rows from the top, fills each background,
 * numbers the rows below the header, then hands the cells to a helper that draws in whatever font
 * the painter has by then. The size hint and the painting use the same constants, so they must
 * change together.
 */
#include "Tools/PastedGrid.h"

#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

PastedGrid::PastedGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pastedGrid"));
}

void PastedGrid::setRows(const QList<QStringList> &rows)
{
    m_rows = rows;
    updateGeometry();
    adjustSize();
    update();
}

QSize PastedGrid::sizeHint() const
{
    // The widest row sets the width, as rows may differ in length. Three rows with at most 4 cells
    // give 30 + 4 * 140 = 590 by 34 + 2 * 26 = 86.
    qsizetype widest = 0;
    for (const QStringList &row : m_rows)
        widest = std::max(widest, row.size());
    // Without the empty case, no rows would give 34 - 26 = 8 rather than 0.
    const int height = m_rows.isEmpty() ? 0 : headerHeight + int(m_rows.size() - 1) * rowHeight;
    return QSize(numberWidth + int(widest) * cellWidth, height);
}

void PastedGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto primary = [this](qreal alpha) {
        return SystemColor::label().withAlpha(alpha).resolve(this);
    };
    // These two stay in the system font whatever the table font, as the cells are the
    // clipboard's text rather than figures.
    const QFont header = SystemFont::proportional(12.5, QFont::DemiBold);
    const QFont body = SystemFont::proportional(12, QFont::Normal);
    const QFont numbers = AppFont::interface(10.5, QFont::Normal, AppFont::Design::monospaced);
    int top = 0;
    for (qsizetype at = 0; at < m_rows.size(); ++at) {
        const bool first = at == 0;
        const int height = first ? headerHeight : rowHeight;
        const QStringList &cells = m_rows.at(at);
        // A short row's fill ends with its own last cell, not at the widget's edge.
        const int width = numberWidth + int(cells.size()) * cellWidth;
        if (first)
            painter.fillRect(QRect(0, top, width, height), primary(0.045));
        else if (at % 2 == 0)
            painter.fillRect(QRect(0, top, width, height), primary(0.025));
        // Laid over the row's own fill, so the number column comes out slightly darker than the
        // cells beside it.
        painter.fillRect(QRect(0, top, numberWidth, height), primary(0.025));
        if (!first) {
            painter.setFont(numbers);
            painter.setPen(SystemColor::tertiaryLabel().resolve(this));
            painter.drawText(QRect(0, top, numberWidth, height), Qt::AlignCenter,
                             QString::number(at));
        }
        // Must come before drawCells, which measures and cuts the text with the painter's current
        // font.
        painter.setFont(first ? header : body);
        drawCells(painter, cells, top, height);
        top += height;
    }
}

void PastedGrid::drawCells(QPainter &painter, const QStringList &cells, int top, int height)
{
    const QColor rule = SystemColor::label().withAlpha(0.07).resolve(this);
    painter.setPen(SystemColor::label().resolve(this));
    const QFontMetrics metrics(painter.font());
    for (qsizetype cell = 0; cell < cells.size(); ++cell) {
        const QRect box(numberWidth + int(cell) * cellWidth, top, cellWidth, height);
        const QRect inner = box.adjusted(10, 0, -10, 0);
        // One line: a line break inside a quoted field shows as a space.
        QString text = cells.at(cell);
        text.replace(u'\n', u' ');
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, inner.width()));
        // QRect::right() is left + width - 1. The first cell spans 30 to 170, so right() is 169
        // and the rule fills 169.5 to 170, ending where the next cell begins.
        painter.fillRect(QRectF(box.right() + 0.5, top, 0.5, height), rule);
    }
}
