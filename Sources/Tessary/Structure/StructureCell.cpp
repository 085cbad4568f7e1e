/*
 * Paints a tree row in two layers: the style draws the panel and its selection, then the icon and
 * the styled line go on top. The words come from StructureItems, which the outline owns up to date
 * with each row's open or closed state. Nothing is cached between calls, so a change of theme,
 * focus or expansion shows at the next paint.
 */
#include "Structure/StructureCell.h"

#include "Icons.h"
#include "Look/Look.h"
#include "Structure/JSONLook.h"
#include "Structure/StructureItems.h"
#include "Structure/StructureOutline.h"
#include "JSON/JSONNode.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr qreal iconSide = 14;
constexpr qreal iconInset = 2;
constexpr qreal labelGap = 6;
constexpr qreal trailing = 10;

} // namespace

StructureCell::StructureCell(StructureOutline *outline)
    : QStyledItemDelegate(outline)
    , m_outline(outline)
{
}

QSize StructureCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The line is cut to the column, never wider: the width asks for no words.
    return {option.rect.width(), height};
}

void StructureCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    // The row's ground and selection as the style draws them; the line is drawn below.
    QStyleOptionViewItem ground = option;
    ground.text.clear();
    ground.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &ground, painter, widget);

    const StructureItems &items = m_outline->items();
    const StructureNode &node = *items.node(index);
    // Both conditions count: a selected row keeps its own colors while the focus is elsewhere.
    const bool emphasized = (option.state & QStyle::State_Selected) && m_outline->hasFocus();

    AttributedText line = items.text(node, m_outline->isExpanded(index));
    const Glyph &glyph = node.group() ? Icons::brackets() : JSONLook::glyph(*node.value());
    DynamicColor tint = node.group() ? JSONLook::faint() : JSONLook::tint(*node.value());
    if (emphasized) {
        const DynamicColor ink = Themes::selectionInk(Look::shared().theme());
        // One ink replaces the color of each run, since the tints are chosen for the plain ground
        // and not for the selection's.
        for (TextRun &run : line.runs)
            run.color = ink;
        tint = ink;
    }
    const QRectF cell = option.rect;
    const QPalette &palette = option.palette;
    // Centered in the row: at the height of 24 the icon starts (24 - 14) / 2 = 5 below the top.
    const QRectF icon(cell.left() + iconInset, cell.top() + (cell.height() - iconSide) / 2,
                      iconSide, iconSide);
    glyph.draw(icon, tint.resolve(palette), painter);
    // The text starts 2 + 14 + 6 = 22 from the row's left edge and stops 10 short of its right.
    const qreal left = icon.right() + labelGap;
    const qreal textHeight = line.height();
    line.draw(painter,
              QRectF(left, cell.top() + (cell.height() - textHeight) / 2,
                     cell.right() - trailing - left, textHeight),
              palette);
}
