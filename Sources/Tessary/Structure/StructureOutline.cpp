/*
 * Shows a JSON document as a tree view and keeps it in step with a model. Requests arrive as
 * counters: a signal fires, the handler compares the counter with the one it last acted on, then
 * selects the match or opens or closes the rows. The other way, a change of selection writes the
 * row's path into the model. The copy, link and table actions take no argument and work on the
 * selected row, so the menu selects its row first. Paths hold no groups; open and select find and
 * open those on the way.
 */
#include "Structure/StructureOutline.h"

#include "Look/DynamicColor.h"
#include "Look/Look.h"
#include "Look/ValueLook.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Structure/JSONLook.h"
#include "Structure/StructureCell.h"
#include "Structure/StructureItems.h"
#include "Structure/StructureNode.h"
#include "JSON/JSONNode.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>

#include <vector>

namespace {

// Objects and lists count as nested even when empty, so a caller that wants to open one also
// checks its count.
bool nested(const JSONNode &value)
{
    return value.kind() == JSONNode::Kind::object || value.kind() == JSONNode::Kind::array;
}

// Only strings can be links; a number, an object or a list gives none without its text being
// looked at.
std::optional<QUrl> link(const JSONNode &value)
{
    if (value.kind() != JSONNode::Kind::string)
        return std::nullopt;
    return ValueLook::url(value.shallow().text);
}

} // namespace

// The counters start at the model's present values, so requests made before this tree existed are
// not acted on again. The flag m_made is set just before openFirst, so the selection restored
// there reaches the model while the empty one from setModel does not.
StructureOutline::StructureOutline(AppModel &app, StructureModel &model, Sheet *sheet,
                                   std::shared_ptr<JSONNode> root, QWidget *parent)
    : QTreeView(parent)
    , m_app(app)
    , m_model(model)
    , m_sheet(sheet)
    , m_shown(model.shows())
    , m_opened(model.opens())
{
    setObjectName(QStringLiteral("structureTree"));
    m_items = new StructureItems(model, std::move(root), this);
    setItemDelegate(new StructureCell(this));
    setModel(m_items);
    setHeaderHidden(true);
    setIndentation(18);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click acts by the row's kind: a link opens, a branch opens or closes.
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(true);
    header()->setMinimumSectionSize(300);
    connect(this, &QTreeView::doubleClicked, this, &StructureOutline::activate);
    connect(&model, &StructureModel::showsChanged, this, &StructureOutline::showMatch);
    connect(&model, &StructureModel::opensChanged, this, &StructureOutline::openOrCloseAll);
    connect(&Look::shared(), &Look::changed, viewport(), [this] { viewport()->update(); });
    m_made = true;
    openFirst();
}

StructureOutline::~StructureOutline() = default;

// The steps run from the general to the particular: a lone top row is opened, then the way to the
// table's list, then the selected place. The selection comes last so that its scrolling decides
// what is in view.
void StructureOutline::openFirst()
{
    StructureNode &top = m_items->top();
    if (top.count() == 1)
        expand(m_items->indexOf(top.child(0)));
    // Only the rows above the list are opened: for a path of 3 positions, the first 2. A path of
    // one position is a top row already, with nothing above it to open.
    if (const std::optional<Path> &table = m_model.tablePath(); table && table->size() >= 2)
        open(table->first(table->size() - 1));
    if (const std::optional<Path> &selected = m_model.selected())
        select(*selected);
}

// Goes down one position at a time, making nodes as needed. If a step has no row the result is
// null, but the rows opened before it stay open. An empty path gives the top node and opens
// nothing.
StructureNode *StructureOutline::open(const Path &path)
{
    StructureNode *node = &m_items->top();
    for (const qsizetype position : path) {
        const std::optional<StructureNode::Line> line = node->line(position);
        if (!line)
            return nullptr;
        // The group lies between the list and the item, so it has to be open too or the item's row
        // would stay hidden inside it.
        if (line->group)
            expand(m_items->indexOf(line->group));
        node = line->item;
        expand(m_items->indexOf(node));
    }
    return node;
}

// Opens everything above the place but not the place itself, so showing a match doesn't unfold a
// large value. An empty path means the whole document, which has no row to select.
void StructureOutline::select(const Path &path)
{
    if (path.isEmpty())
        return;
    StructureNode *parent = open(path.first(path.size() - 1));
    const std::optional<StructureNode::Line> line =
        parent ? parent->line(path.last()) : std::nullopt;
    if (!line)
        return;
    if (line->group)
        expand(m_items->indexOf(line->group));
    const QModelIndex row = m_items->indexOf(line->item);
    if (!row.isValid())
        return;
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
    scrollTo(row);
}

// A counter rather than a flag lets the same place be asked for twice, for instance after the
// person has scrolled away from it.
void StructureOutline::showMatch()
{
    if (m_model.shows() == m_shown)
        return;
    m_shown = m_model.shows();
    if (const std::optional<Path> target = m_model.target())
        select(*target);
}

// The counter tells that there is a new request, and opensAll tells which one. It must therefore
// be set in the model before the counter changes.
void StructureOutline::openOrCloseAll()
{
    if (m_model.opens() == m_opened)
        return;
    m_opened = m_model.opens();
    if (!m_model.opensAll()) {
        collapseAll();
        return;
    }
    // Every row is stored as open first and laid out once, not once for each branch.
    setUpdatesEnabled(false);
    // The pending layout is what makes the many expand calls cheap; executeDelayedItemsLayout then
    // does the work once, before painting is allowed again.
    scheduleDelayedItemsLayout();
    qsizetype left = budget;
    openAll(&m_items->top(), &left);
    executeDelayedItemsLayout();
    setUpdatesEnabled(true);
}

// Walks with a stack of its own instead of recursion, so deeply nested JSON can't exhaust the call
// stack. Each frame remembers the next child to look at.
void StructureOutline::openAll(StructureNode *from, qsizetype *left)
{
    struct Frame {
        StructureNode *node;
        qsizetype next;
    };
    std::vector<Frame> frames;
    const auto visit = [&](StructureNode *node) {
        // The cost of a row is the number of rows it reveals. With 10 left, a list of 500 still
        // opens and leaves -490, which ends the walk; without that rule a single big list would
        // never open.
        const qsizetype rows = node->count();
        if (*left <= 0 || rows < 1)
            return;
        *left -= rows;
        expand(m_items->indexOf(node));
        frames.push_back({node, 0});
    };
    // The whole document is no row: its own rows count, it doesn't.
    if (from == &m_items->top())
        frames.push_back({from, 0});
    else
        visit(from);
    while (!frames.empty() && *left > 0) {
        Frame &frame = frames.back();
        if (frame.next >= frame.node->count()) {
            frames.pop_back();
            continue;
        }
        // The position moves on before visit is called, because visit may push a frame and so move
        // the vector's storage. The frame reference must not be used after that call.
        if (StructureNode *child = frame.node->child(frame.next++))
            visit(child);
    }
}

// Every copy, link and table action starts here, so a null result is their common way to do
// nothing: no selection, a group, or the top node.
StructureNode *StructureOutline::clicked() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    StructureNode *node = m_items->node(rows.first());
    if (node == &m_items->top() || node->group())
        return nullptr;
    return node;
}

bool StructureOutline::canCopy() const
{
    return selectionModel()->hasSelection();
}

void StructureOutline::copy()
{
    copyValue();
}

void StructureOutline::setClipboard(const QString &text)
{
    m_app.dialogs().setClipboardText(text);
}

void StructureOutline::copyValue()
{
    const StructureNode *node = clicked();
    if (!node)
        return;
    setClipboard(JSONLook::copied(*node->value()));
}

// List items have no key, and for them the clipboard is left as it was.
void StructureOutline::copyKey()
{
    const StructureNode *node = clicked();
    if (node && node->key())
        setClipboard(*node->key());
}

void StructureOutline::copyPath()
{
    if (const StructureNode *node = clicked())
        setClipboard(m_model.name(node->path()));
}

void StructureOutline::openLink()
{
    const StructureNode *node = clicked();
    if (!node)
        return;
    if (const std::optional<QUrl> url = link(*node->value()))
        QDesktopServices::openUrl(*url);
}

// Walks all levels below the row, which makes nodes for values not yet seen. On a large value that
// can take long, as nothing limits it.
void StructureOutline::expandInside()
{
    if (const StructureNode *node = clicked())
        expandRecursively(m_items->indexOf(node));
}

// Goes through the rows already made instead of asking for children by position, so closing a list
// doesn't build nodes for items that were never shown.
void StructureOutline::collapseInside()
{
    StructureNode *node = clicked();
    if (!node)
        return;
    // As when opening everything, the layout is put off until all rows are closed.
    scheduleDelayedItemsLayout();
    std::vector<StructureNode *> waiting{node};
    while (!waiting.empty()) {
        StructureNode *next = waiting.back();
        waiting.pop_back();
        const QModelIndex row = m_items->indexOf(next);
        if (!isExpanded(row))
            continue;
        collapse(row);
        for (StructureNode *below : next->made())
            waiting.push_back(below);
    }
    executeDelayedItemsLayout();
}

// Works for lists of records only. If the list is the one this sheet already shows, the sheet
// turns back to its table; any other list is handed to the app with its bytes and the name of its
// place.
void StructureOutline::openAsTable()
{
    const StructureNode *node = clicked();
    if (!node || !node->value()->isRecords())
        return;
    if (m_model.tablePath() == node->path()) {
        if (m_sheet)
            m_sheet->setShowsStructure(false);
        return;
    }
    m_app.openList(node->value()->bytes(), m_model.name(node->path()), m_sheet);
}

// The order decides: a group has its list as value, so it is handled before the value is looked
// at. An empty object or list does nothing, as it has no rows to open.
void StructureOutline::activate(const QModelIndex &row)
{
    if (!row.isValid())
        return;
    const StructureNode *node = m_items->node(row);
    if (node->group()) {
        setExpanded(row, !isExpanded(row));
        return;
    }
    const JSONNode &value = *node->value();
    if (const std::optional<QUrl> url = link(value)) {
        QDesktopServices::openUrl(*url);
        return;
    }
    if (nested(value) && node->count() > 0)
        setExpanded(row, !isExpanded(row));
}

// The caller owns the menu. It also has this view as its parent, which is harmless as long as the
// pointer deletes it first, since a deleted child leaves its parent's list.
std::unique_ptr<QMenu> StructureOutline::menu(const QModelIndex &row)
{
    if (!row.isValid())
        return nullptr;
    const StructureNode *node = m_items->node(row);
    if (node->group())
        return nullptr;
    // The actions read the selection through clicked, so without this step they would act on the
    // row selected before.
    if (!selectionModel()->isSelected(row))
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    auto menu = std::make_unique<QMenu>(this);
    const JSONNode &value = *node->value();
    if (value.isRecords()) {
        menu->addAction(m_model.tablePath() == node->path() ? tr("Show as Table")
                                                            : tr("Open as Table"),
                        this, &StructureOutline::openAsTable);
        menu->addSeparator();
    }
    if (link(value)) {
        menu->addAction(tr("Open Link"), this, &StructureOutline::openLink);
        menu->addSeparator();
    }
    menu->addAction(nested(value) ? tr("Copy as JSON") : tr("Copy Value"), this,
                    &StructureOutline::copyValue);
    if (node->key())
        menu->addAction(tr("Copy Key"), this, &StructureOutline::copyKey);
    menu->addAction(tr("Copy Path"), this, &StructureOutline::copyPath);
    if (node->count() > 0) {
        menu->addSeparator();
        menu->addAction(tr("Open Everything Inside"), this, &StructureOutline::expandInside);
        //: closes an object or a list in a JSON file's tree
        menu->addAction(tr("Close"), this, &StructureOutline::collapseInside);
    }
    return menu;
}

// The menu runs its own event loop in exec and is deleted when this method returns. The event is
// accepted even when there is no menu, so it doesn't go on to the parent widget.
void StructureOutline::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> shown = menu(indexAt(event->pos()));
    if (shown)
        shown->exec(event->globalPos());
    event->accept();
}

void StructureOutline::keyPressEvent(QKeyEvent *event)
{
    // The view's own Copy would copy the row's words; the value is what is meant.
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Reports the row's path to the model, or no path when nothing or a group is selected. A group
// can't stand for a place, because its path is that of its whole list.
void StructureOutline::selectionChanged(const QItemSelection &selected,
                                        const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Setting the model up announces an empty selection: not the person's.
    if (!m_made)
        return;
    std::optional<Path> path;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        const StructureNode *node = m_items->node(rows.first());
        if (!node->group())
            path = node->path();
    }
    m_model.setSelected(path);
}

// The colours in drawRow depend on the focus, so the whole viewport is painted again when it comes
// or goes.
void StructureOutline::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void StructureOutline::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

// Paints in three layers: the theme's own selection fill where there is one, then the row by the
// base class, then the guides on top.
void StructureOutline::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem row = option;
    // A theme of its own selects in its first chart colour, full while the tree has the focus.
    const std::optional<QList<DynamicColor>> chart = Themes::chartColors(Look::shared().theme());
    if (chart && selectionModel()->isSelected(index)) {
        QColor fill = chart->first().resolve(this);
        if (!hasFocus())
            fill.setAlphaF(0.3f);
        // The fill starts at 0 and spans the viewport, so it covers the indentation as well. The
        // highlight is then made transparent, or the base class would paint its own selection over
        // it.
        painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()),
                          fill);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            row.palette.setColor(group, QPalette::Highlight, Qt::transparent);
    } else if (!hasFocus()) {
        // Out of focus the platform's selection fades, so the row keeps its own colours.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QColor faded = row.palette.color(group, QPalette::Highlight);
            faded.setAlphaF(0.25f);
            row.palette.setColor(group, QPalette::Highlight, faded);
        }
    }
    QTreeView::drawRow(painter, row, index);
    // Guides down the levels, each under the opener of the row it belongs to.
    int level = 0;
    // The level is the number of ancestors. A row at level 2 with an indentation of 18 gets lines
    // at 9 and 27 from the column's left edge; a top row gets none.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        ++level;
    if (level == 0)
        return;
    const QColor guide = SystemColor::separator().withAlpha(0.6).resolve(this);
    const int start = columnViewportPosition(0);
    for (int at = 0; at < level; ++at)
        painter->fillRect(QRect(start + indentation() * at + indentation() / 2, option.rect.top(),
                                1, option.rect.height()),
                          guide);
}
