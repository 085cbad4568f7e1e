/*
 * Paints the grid's column headings: ground, reveal mark, glyph, name and sort arrow. The base
 * class's paint event calls paintSection for the sections in view, with a ground fill before it
 * and a line along the bottom after it, both depending on the theme. Columns, mark and arrows are
 * read from the coordinator at each paint, so until grid is set a section shows its ground alone.
 */
#include "Grid/GridHeaderView.h"

#include "Grid/GridCoordinator.h"
#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Look/DynamicColor.h"
#include "Look/Look.h"
#include "Look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

GridHeaderView::GridHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setFixedHeight(30);
    // A header view made on its own neither moves nor clicks its sections until told to.
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString GridHeaderView::arrowDescription(bool ascending)
{
    return ascending ? QCoreApplication::translate("Grid", "Sorted ascending",
                                                   "A column heading's sort arrow, for VoiceOver")
                     : QCoreApplication::translate("Grid", "Sorted descending",
                                                   "A column heading's sort arrow, for VoiceOver");
}

// The arrow is 9 wide and 11 high, and a place adds a gap of 2 and the number's width. The pixmap
// holds twice that in each direction, so a lone arrow is 18 by 22 pixels, and its device pixel
// ratio lets the drawing below keep to the smaller units.
QPixmap GridHeaderView::arrow(bool ascending, std::optional<int> place)
{
    QFont font;
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::Monospace);
    const QString label = place ? QString::number(*place) : QString();
    const qreal labelWidth = place ? std::ceil(QFontMetricsF(font).horizontalAdvance(label)) : 0;
    const qreal width = place ? 9 + 2 + labelWidth : 9;
    const qreal ratio = 2;
    QPixmap image(QSize(int(std::ceil(width * ratio)), int(11 * ratio)));
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = SystemColor::label().resolve(false);
    // The painter's y grows downwards: the chevron points up for ascending.
    const qreal m = 5.5;
    // Ascending puts the ends at 5.5 + 1.75 = 7.25 and the tip at 3.75, above them; the negative
    // value swaps the two.
    const qreal d = ascending ? 1.75 : -1.75;
    QPainterPath path;
    path.moveTo(1, m + d);
    path.lineTo(4.25, m - d);
    path.lineTo(7.5, m + d);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    if (place) {
        painter.setFont(font);
        painter.drawText(QRectF(10, 0, labelWidth + 1, 11), Qt::AlignLeft | Qt::AlignVCenter,
                         label);
    }
    return image;
}

void GridHeaderView::paintEvent(QPaintEvent *event)
{
    const Theme theme = Look::shared().theme();
    // The painter's scope ends before the base class paints, because a widget can have only one
    // active painter at a time.
    if (theme != Theme::tessary || isPinned) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), Look::shared().tableGround().resolve(this));
    }
    QHeaderView::paintEvent(event);
    // Drawn after the sections, which would otherwise cover it.
    if (theme != Theme::tessary) {
        QPainter painter(viewport());
        painter.fillRect(QRect(0, viewport()->height() - 1, viewport()->width(), 1),
                         SystemColor::separator().resolve(this));
    }
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    paintGround(painter, rect, logicalIndex);
    // The row number's heading, section 0, has a ground but no title.
    if (!grid || logicalIndex == 0)
        return;
    if (grid->highlighted() == logicalIndex && !isPinned) {
        QColor mark = Brand::tint().resolve(this);
        mark.setAlphaF(0.18);
        painter->fillRect(rect, mark);
    }
    const std::optional<int> column = grid->columnIndex(logicalIndex);
    if (!column)
        return;
    const ColumnInfo info = grid->columns().at(*column);
    const bool right = info.isNumeric();
    QFont font = this->font();
    font.setPointSizeF(11.5);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    // Glyph, two spaces, name; 6 px inside both edges, the name cut at its tail.
    const qreal side = 12;
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("  "));
    const QRectF inside = QRectF(rect).adjusted(6, 0, -6, 0);
    // The name gets what the glyph and gap leave: in a section 100 wide, 88 lie inside the edges
    // and 76 less the gap go to the name. The lower bound keeps a very narrow section from asking
    // for a negative width.
    const QString name = metrics.elidedText(info.name, Qt::ElideRight,
                                            std::max<qreal>(0, inside.width() - side - gap));
    const qreal titleWidth = side + gap + metrics.horizontalAdvance(name);
    // A numeric column's title ends at the right edge, but never starts left of the inside.
    const qreal left = right ? std::max(inside.left(), inside.right() - titleWidth) : inside.left();
    // Centres ascent and descent together: at height 30 with ascent 11 and descent 3 the baseline
    // is 19 below the top, and the text spans 8 to 22.
    const qreal baseline = rect.top() + (rect.height() + metrics.ascent() - metrics.descent()) / 2;
    painter->save();
    ::glyph(info).draw(QRectF(left, baseline + 1.5 - side, side, side),
                       SystemColor::tertiaryLabel().resolve(this), painter);
    painter->setFont(font);
    painter->setPen(SystemColor::secondaryLabel().resolve(this));
    painter->drawText(QPointF(left + side + gap, baseline), name);
    paintArrow(painter, rect, logicalIndex, right ? std::optional<qreal>(left) : std::nullopt);
    painter->restore();
}

void GridHeaderView::paintGround(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (Look::shared().theme() == Theme::tessary) {
        // The platform's heading, with the title drawn below in the grid's own way.
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        // This control element draws the section without its label, so the title isn't drawn
        // twice.
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    } else {
        // A short line at the right edge: at height 30 it starts 8 down and is 14 long, leaving 8
        // below.
        painter->fillRect(rect.right(), rect.top() + int(rect.height() * 0.28), 1,
                          int(std::ceil(rect.height() * 0.44)),
                          SystemColor::separator().resolve(this));
    }
}

void GridHeaderView::paintArrow(QPainter *painter, const QRect &rect, int logicalIndex,
                                std::optional<qreal> rightTitle) const
{
    // Relies on paintSection having returned already when grid is null.
    const QString key = GridView::Coordinator::identifier(logicalIndex);
    if (!grid->arrows().contains(key))
        return;
    const QPixmap image = grid->arrows().value(key);
    const QSizeF size = image.deviceIndependentSize();
    // At the right edge, or before a title set to the right.
    qreal x = rect.right() + 1 - 7 - size.width();
    if (rightTitle)
        x = std::max<qreal>(rect.left() + 4, *rightTitle - 4 - size.width());
    painter->drawPixmap(QPointF(x, rect.top() + (rect.height() - size.height()) / 2), image);
}
