/*
 * Paints a list of completion items with one highlighted row and reports the row that was clicked.
 * The owner supplies the items, the selection and the pick callback; a click calls that callback
 * and does not move the selection itself. Painting and hit testing both work from the margin and
 * row height, so rowRect and row must stay in agreement.
 */
#include "SQLEditor/CompletionList.h"

#include "Icons.h"
#include "Look/DynamicColor.h"
#include "SQLEditor/SQLLook.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using Kind = SQLComplete::Item::Kind;

const Glyph &glyph(Kind kind)
{
    switch (kind) {
    case Kind::table: return Icons::table();
    case Kind::column: return Icons::column();
    case Kind::keyword: return Icons::prompt();
    case Kind::function: return Icons::function();
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return Icons::prompt();
}

DynamicColor tone(Kind kind)
{
    switch (kind) {
    case Kind::table: return SystemColor::blue();
    case Kind::column: return SystemColor::purple();
    case Kind::keyword: return SQLLook::pink();
    case Kind::function: return SystemColor::teal();
    }
    return SystemColor::label();
}

// Text from the top left of its rectangle on one line, its end cut with an ellipsis when it
// does not fit.
void drawText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
              const QColor &color)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

} // namespace

CompletionList::CompletionList(QWidget *parent)
    : QWidget(parent)
{
    // Clicks pick a row; the keyboard stays with the editor.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(0.22 * 255)));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
    // There are no items yet, so this gives the two margins alone, 10 high.
    resize(sizeHint());
}

// The selection returns to the first row, as the old index may not exist in the new list. The
// widget's size is left alone; sizeHint() gives the height that fits the new items.
void CompletionList::setItems(const QList<SQLComplete::Item> &items)
{
    m_items = items;
    m_selected = 0;
    update();
}

void CompletionList::setSelected(int index)
{
    // Stored without a range check: an index outside the items simply highlights no row. The
    // editor's arrow keys wrap the index before passing it.
    m_selected = index;
    update();
}

int CompletionList::row(const QPointF &point)
{
    // Truncated toward zero, so the margin above the first row still picks it.
    return int(std::trunc((point.y() - margin) / rowHeight));
}

QRectF CompletionList::rowRect(int index) const
{
    return QRectF(margin, margin + rowHeight * index, width() - 2 * margin, rowHeight);
}

QSize CompletionList::sizeHint() const
{
    return QSize(listWidth, fittingHeight(m_items.size()));
}

void CompletionList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &palette = this->palette();

    QPainterPath ground;
    // Inset by half the 0.5 line width, so the border is not cut at the widget's edge.
    ground.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 9, 9);
    painter.fillPath(ground, SystemColor::windowBackground().resolve(palette));
    painter.strokePath(ground, QPen(SystemColor::separator().resolve(palette), 0.5));

    const QFont nameFont = SQLLook::nameFont();
    const QFont detailFont = SQLLook::detailFont();
    const QFontMetricsF detailMetrics(detailFont);
    const QColor accent = DynamicColor::role(QPalette::Highlight).resolve(palette);
    for (int index = 0; index < m_items.size(); ++index) {
        const SQLComplete::Item &item = m_items.at(index);
        const QRectF row = rowRect(index);
        const bool chosen = index == m_selected;
        QColor name = SystemColor::label().resolve(palette);
        QColor detail = SystemColor::secondaryLabel().resolve(palette);
        QColor mark = tone(item.kind).resolve(palette);
        if (chosen) {
            QPainterPath highlight;
            highlight.addRoundedRect(row, 6, 6);
            painter.fillPath(highlight, accent);
            name = Qt::white;
            detail = QColor(255, 255, 255, qRound(0.8 * 255));
            mark = Qt::white;
        }
        glyph(item.kind).draw(QRectF(row.left() + 7, row.top() + 5, 14, 14), mark, &painter);

        // The detail is measured first and takes at most 150; the name gets what is left.
        const qreal d = std::min<qreal>(detailMetrics.horizontalAdvance(item.detail), 150);
        drawText(painter, QRectF(row.right() - d - 8, row.top() + 5.5, d, 14), item.detail,
                 detailFont, detail);
        // A row is 330 wide at the list's own width, so a detail of 150 leaves 134 for the name.
        // It ends at 162 and the detail starts at 172. The minimum of 40 matters only in a much
        // narrower widget.
        const qreal nameWidth = std::max<qreal>(row.width() - 30 - d - 16, 40);
        drawText(painter, QRectF(row.left() + 28, row.top() + 4, nameWidth, 16), item.name,
                 nameFont, name);
    }
}

void CompletionList::mousePressEvent(QMouseEvent *event)
{
    // Accepted even when no row is hit, so a press on the margin does not pass to the widget
    // behind.
    event->accept();
    const int index = row(event->position());
    // The callback is empty until setPick is called, and calling an empty std::function throws.
    if (index >= 0 && index < m_items.size() && m_pick)
        m_pick(index);
}

void CompletionList::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Colours are taken from the palette at each drawing: light or dark, drawn again.
    if (event->type() == QEvent::PaletteChange)
        update();
}
