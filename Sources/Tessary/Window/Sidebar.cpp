/*
 * Shows the open sheets, and the files still being read, as a scrolling list that is patched
 * rather than rebuilt. Model signals schedule one reconcile, which updates the rows, then the
 * reading lines, works out the order of all lines, moves only those out of place and last marks
 * the selected row. Lines live in blocks, small widgets with a layout each, stacked by hand inside
 * the scrolled content, so a change lays out a block and not the whole list. What was last shown
 * is remembered in lists that run parallel to the widgets, and these must change together. Clicks
 * and menus go to the model, whose signals bring the result back.
 */
#include "Window/Sidebar.h"

#include "Agents/AgentsButton.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Shell/Reveal.h"
#include "Views/ElidedLabel.h"
#include "Window/SidebarRow.h"

#include "Icons.h"
#include "Mark.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a small grey section title. The size is a share of the widget's own font, so 10 points
// become 8.5 and a larger application font still scales.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setContentsMargins(8, 8, 8, 2);
    return label;
}

// A block takes lines until it holds twice this many, then gives half to a new one.
constexpr int blockLines = 32;

// The cast holds because addBlock gives its blocks a QVBoxLayout; pass nothing but blocks made
// there.
QVBoxLayout *lines(QWidget *block)
{
    return static_cast<QVBoxLayout *>(block->layout());
}

} // namespace

Sidebar::Sidebar(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("sidebar"));
    setMinimumWidth(200);
    setMaximumWidth(340);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(makeTop());
    // The list and the empty state both stretch, as reconcile shows just one of them at a time.
    outer->addWidget(makeList(), 1);
    outer->addWidget(makeEmpty(), 1);
    outer->addLayout(makeFoot());

    connect(&model, &AppModel::sheetsChanged, this, &Sidebar::schedule);
    connect(&model, &AppModel::openingChanged, this, &Sidebar::schedule);
    connect(&model, &AppModel::selectionChanged, this, &Sidebar::schedule);
    connect(&model, &AppModel::showsAgentsChanged, this, &Sidebar::schedule);
    // Comes after the make methods, since it uses the list, the empty state and the agents button
    // they create.
    reconcile();
}

QHBoxLayout *Sidebar::makeTop()
{
    auto *open = new QToolButton(this);
    //: opens files
    open->setText(tr("Open"));
    open->setToolTip(
        tr("Open files (Ctrl+O). Right-click the sidebar for a new CSV file, a query, or "
           "a file opened before"));
    open->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(open, &QToolButton::clicked, this, [this] {
        auto choosing = m_model.chooseFiles();
        QCoro::connect(std::move(choosing), this, [] {});
    });
    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 6, 8, 0);
    top->addStretch(1);
    top->addWidget(open);
    return top;
}

QScrollArea *Sidebar::makeList()
{
    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Rows shorten their texts to the column's width; they never scroll sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    // Set before the first addBlock, which parents its block to m_content. The content has no
    // layout of its own; the event filter calls placeBlocks instead.
    m_content = content;
    content->installEventFilter(this);
    // addBlock(0) makes the first block here, and the lines below rely on m_blocks.first() being
    // there. Both headings stay for the sidebar's life and are hidden when not needed.
    m_files = heading(tr("Files"), addBlock(0));
    m_results = heading(tr("Results"), m_blocks.first());
    lines(m_blocks.first())->addWidget(m_files);
    lines(m_blocks.first())->addWidget(m_results);
    scroll->setWidget(content);
    content->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(content, &QWidget::customContextMenuRequested, this, [this, content](QPoint at) {
        QMenu *shown = menu(std::nullopt);
        shown->popup(content->mapToGlobal(at));
    });
    return scroll;
}

QWidget *Sidebar::makeEmpty()
{
    m_empty = new QWidget(this);
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(16, 0, 16, 0);
    empty->setSpacing(6);
    auto *inbox = new Mark(Icons::inbox(), 1, m_empty);
    QFont large = inbox->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    inbox->setFont(large);
    inbox->setForegroundRole(QPalette::PlaceholderText);
    empty->addWidget(inbox, 0, Qt::AlignHCenter);
    auto *none = new QLabel(tr("No files open"), m_empty);
    auto *hint = new QLabel(tr("Drop files on the window, or press Ctrl+O."), m_empty);
    for (QLabel *label : {none, hint}) {
        label->setAlignment(Qt::AlignCenter);
        label->setForegroundRole(QPalette::PlaceholderText);
        empty->addWidget(label);
    }
    hint->setWordWrap(true);
    empty->insertStretch(0, 1);
    empty->addStretch(1);
    // Empty, the list gives way to the empty state, which offers the same add menu.
    m_empty->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_empty, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { menu(std::nullopt)->popup(m_empty->mapToGlobal(at)); });
    return m_empty;
}

QHBoxLayout *Sidebar::makeFoot()
{
    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(8, 4, 8, 8);
    foot->setSpacing(6);
    m_agents = new AgentsButton(AgentService::shared(), this);
    connect(m_agents, &QAbstractButton::clicked, this, [this] {
        m_model.setShowsAgents(true);
        // A click on a button already checked would uncheck it. The agents are on show either way,
        // so the check is put back.
        m_agents->setChecked(true);
    });
    auto *settings = new QPushButton(QStringLiteral("⚙"), this);
    settings->setFlat(true);
    settings->setFixedSize(34, 34);
    settings->setToolTip(tr("Settings (Ctrl+,)"));
    settings->setAccessibleName(tr("Settings"));
    connect(settings, &QPushButton::clicked, this, &Sidebar::settingsAsked);
    foot->addWidget(m_agents, 1);
    foot->addWidget(settings);
    return foot;
}

void Sidebar::schedule()
{
    // One model change often raises several signals: reconcile once after them.
    m_settling.schedule();
}

void Sidebar::settle()
{
    reconcile();
}

// Gives the sheet's row, making it on first need and keeping it by id. A new row is a child of the
// first block but in no layout yet; arrange puts it in its place. The handlers hold the id and not
// the sheet, so they never touch a sheet that has been deleted.
SidebarRow *Sidebar::rowOf(Sheet *sheet)
{
    SidebarRow *row = m_rows.value(sheet->id());
    if (row)
        return row;
    row = new SidebarRow(m_model, sheet, m_blocks.first());
    connect(row, &SidebarRow::picked, this, [this, id = sheet->id()] {
        m_model.setSelection(id);
        m_model.setShowsAgents(false);
        m_agents->setChecked(false);
    });
    connect(row, &SidebarRow::menuAsked, this,
            [this, id = sheet->id()](QPoint at) { menu(id)->popup(at); });
    m_rows.insert(sheet->id(), row);
    // The selection may have been recorded before this sheet had a row. showSelected then sees no
    // change and returns early, so the new row has to take its mark here.
    if (m_selected == sheet->id())
        row->setSelected(true);
    return row;
}

QWidget *Sidebar::readingLine(const QString &name)
{
    auto *line = new QWidget(m_blocks.first());
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(10);
    auto *busy = new QProgressBar(line);
    // An empty range makes Qt draw a moving busy bar, as the length of the read is not known here.
    busy->setRange(0, 0);
    busy->setFixedSize(24, 6);
    busy->setTextVisible(false);
    auto *label = new ElidedLabel(name, line);
    label->setColor(SystemColor::secondaryLabel());
    layout->addWidget(busy);
    layout->addWidget(label, 1);
    return line;
}

void Sidebar::reconcile()
{
    m_settling.drop();
    // Thousands of files may be read at once, each read raising a change: what was shown is
    // kept beside the lines that show it, so a change costs a comparison of lists and the work
    // of what changed, not a look-up per file.
    const QList<Sheet *> sheets = m_model.sheets();
    // The order matters: lineOrder reads the rows and reading lines that these two calls bring up
    // to date, and showSelected looks up rows made by the first.
    const bool appended = keepSheetRows(sheets);
    keepReadingLines(m_model.opening());
    arrange(lineOrder(sheets));
    showSelected(!appended);
    m_agents->setChecked(m_model.showsAgents());
    const bool empty = sheets.isEmpty() && m_opening.isEmpty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
}

// Keeps m_sheets and m_sheetRows matched to the sheets, index by index, and returns whether the
// sheets shown before are still the first ones. With A, B shown and A, B, C given, only C gets a
// row. Given B, C, the row of A is dropped, the list is refilled, and rowOf hands back the same
// widget for B. The size test comes first, as the comparison would otherwise read past the end of
// a shorter list.
bool Sidebar::keepSheetRows(const QList<Sheet *> &sheets)
{
    const bool appended =
        sheets.size() >= m_sheets.size() &&
        std::equal(m_sheets.cbegin(), m_sheets.cend(), sheets.cbegin(),
                   [](const QUuid &shown, const Sheet *sheet) { return shown == sheet->id(); });
    if (!appended) {
        // Rows of sheets gone go; rows of sheets kept stay the same widgets.
        QSet<QUuid> present;
        for (const Sheet *sheet : sheets)
            present.insert(sheet->id());
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (!present.contains(it.key())) {
                drop(it.value());
                it = m_rows.erase(it);
            } else {
                ++it;
            }
        }
        m_sheetRows.clear();
    }
    // After a clear this empties the ids too, so the loop below refills both lists from the start;
    // otherwise the sizes already agree.
    m_sheets.resize(m_sheetRows.size());
    for (qsizetype at = m_sheetRows.size(); at < sheets.size(); ++at) {
        m_sheetRows.append(rowOf(sheets[at]));
        m_sheets.append(sheets[at]->id());
    }
    return appended;
}

// Matches old and new names in one pass. From a, b, c to b, c, d the line of a is dropped, b and c
// keep theirs, and d gets a new one. If the order changed, some lines are made again, but the
// result still has one line per name in the given order. Equal names are matched one for one.
void Sidebar::keepReadingLines(const QStringList &opening)
{
    // Reads end about in the order they began, and new ones come last.
    QList<QWidget *> reading;
    reading.reserve(opening.size());
    qsizetype next = 0;
    for (qsizetype at = 0; at < m_opening.size(); ++at) {
        if (next < opening.size() && m_opening[at] == opening[next]) {
            reading.append(m_readingLines[at]);
            ++next;
        } else {
            drop(m_readingLines[at]);
        }
    }
    for (; next < opening.size(); ++next)
        reading.append(readingLine(opening[next]));
    m_opening = opening;
    m_readingLines = reading;
}

// Gives files, then reading lines, then the remaining kinds, each group in the model's order.
// Sheets file A, query Q and file B with one read r give Files, A, B, r, Results, Q. Both headings
// are in the order even while hidden, so they have a settled place. m_sheetRows must match sheets
// by index.
QList<QWidget *> Sidebar::lineOrder(const QList<Sheet *> &sheets)
{
    QList<QWidget *> order;
    order.reserve(sheets.size() + m_opening.size() + 2);
    order.append(m_files);
    bool results = false;
    for (qsizetype at = 0; at < sheets.size(); ++at) {
        if (sheets[at]->kind() == Sheet::Kind::file)
            order.append(m_sheetRows[at]);
        else
            results = true;
    }
    // Only the heading and file rows are in the order so far, so a size over 1 means there is a
    // file row.
    m_files->setVisible(order.size() > 1 || !m_opening.isEmpty());
    order.append(m_readingLines);
    m_results->setVisible(results);
    order.append(m_results);
    for (qsizetype at = 0; results && at < sheets.size(); ++at)
        if (sheets[at]->kind() != Sheet::Kind::file)
            order.append(m_sheetRows[at]);
    return order;
}

// Moves the mark from the old row to the new one; while the agents show, no row has it. Looking
// rows up by id gives null for a row dropped in this pass, so a widget on its way out is not
// touched.
void Sidebar::showSelected(bool rowsRemade)
{
    const std::optional<QUuid> selected =
        m_model.showsAgents() ? std::nullopt : m_model.selection();
    if (selected == m_selected && !rowsRemade)
        return;
    if (SidebarRow *was = m_selected ? m_rows.value(*m_selected) : nullptr)
        was->setSelected(false);
    if (SidebarRow *now = selected ? m_rows.value(*selected) : nullptr)
        now->setSelected(true);
    m_selected = selected;
}

// Takes the line out of its layout at once, so that placeLines counts only lines that stay. The
// deletion waits for the event loop: the line may be in the middle of its own signal, and m_order
// still holds its address, which no new line can be given until arrange has replaced that list.
void Sidebar::drop(QWidget *line)
{
    if (QWidget *block = line->parentWidget(); block && block->layout())
        block->layout()->removeWidget(line);
    line->hide();
    line->deleteLater();
}

QWidget *Sidebar::addBlock(qsizetype at)
{
    auto *block = new QWidget(m_content);
    block->setObjectName(QStringLiteral("sidebarBlock"));
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_blocks.insert(at, block);
    // A child added to a parent already on screen stays hidden until it is shown.
    block->show();
    return block;
}

// Stacks the blocks from the top by their size hints. With a content width of 260 each is 248 wide
// at x 6; heights of 640 and 120 put them at 0 and 640 and make the content at least 766 high.
// That minimum is what lets the scroll area scroll. Blocks already in place are left alone, so the
// resize this may cause soon settles.
void Sidebar::placeBlocks()
{
    constexpr int margin = 6;
    const int width = std::max(0, m_content->width() - 2 * margin);
    int top = 0;
    for (QWidget *block : std::as_const(m_blocks)) {
        const int height = lines(block)->sizeHint().height();
        const QRect place(margin, top, width, height);
        if (block->geometry() != place)
            block->setGeometry(place);
        top += height;
    }
    m_content->setMinimumHeight(top + margin);
}

bool Sidebar::eventFilter(QObject *watched, QEvent *event)
{
    // A block whose lines changed height asks its parent to lay out again.
    if (watched == m_content &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeBlocks();
    return QWidget::eventFilter(watched, event);
}

// Brings the widgets into the given order. From Files, A, B, Results to Files, A, B, C, Results,
// three lines match at the front and one at the back, so only C is placed. The search from the
// back stops at the front part, so no line counts twice. The old order is only compared, never
// followed to a widget, as it may name dropped lines.
void Sidebar::arrange(const QList<QWidget *> &order)
{
    // Lines gone were taken out already. Only the part between the lines still first and those
    // still last in the same order can have changed.
    qsizetype first = 0;
    while (first < order.size() && first < m_order.size() && order[first] == m_order[first])
        ++first;
    qsizetype last = 0;
    while (last < order.size() - first && last < m_order.size() - first &&
           order[order.size() - 1 - last] == m_order[m_order.size() - 1 - last])
        ++last;
    m_order = order;
    QList<QWidget *> moved = placeLines(order, first, order.size() - last);
    moved += splitFullBlocks();
    // A new line, or one that changed parent, is hidden; a heading may be hidden on purpose.
    for (QWidget *line : std::as_const(moved))
        if (!line->isHidden() || !line->testAttribute(Qt::WA_WState_ExplicitShowHide))
            line->show();
    // Comes after the lines are shown, since a layout leaves hidden widgets out of its size hint.
    placeBlocks();
}

QList<QWidget *> Sidebar::placeLines(const QList<QWidget *> &order, qsizetype first, qsizetype end)
{
    // Walking that part, the lines placed so far are the first ones shown; each next line
    // either follows the one before it already or is moved (or put) right after it, in that
    // line's block.
    QList<QWidget *> moved;
    qsizetype block = 0;
    int place = -1; // the place of the line before, in its block
    // Starts from the last line that is already right; with none, place stays -1 so that the first
    // line goes to index 0 of the first block.
    if (first > 0) {
        QWidget *before = order[first - 1];
        block = m_blocks.indexOf(before->parentWidget());
        place = lines(m_blocks[block])->indexOf(before);
    }
    for (qsizetype at = first; at < end; ++at) {
        QWidget *line = order[at];
        qsizetype next = block;
        int into = place + 1;
        // Steps over the end of a block, and over empty ones, to the line that now follows on
        // screen. next may run past the last block, and then nothing follows.
        while (next < m_blocks.size() && into >= lines(m_blocks[next])->count()) {
            ++next;
            into = 0;
        }
        const QLayoutItem *item =
            next < m_blocks.size() ? lines(m_blocks[next])->itemAt(into) : nullptr;
        if (item && item->widget() == line) {
            block = next;
            place = into;
            continue;
        }
        // Later in this block, in another block, or new.
        QWidget *from = line->parentWidget();
        // A row just made is a child of the first block without being in its layout, so the parent
        // alone does not tell. Taking a line out cannot shift place, because lines not yet placed
        // stand after it.
        if (from && from->layout() && from->layout()->indexOf(line) >= 0)
            from->layout()->removeWidget(line);
        lines(m_blocks[block])->insertWidget(place + 1, line);
        ++place;
        moved.append(line);
    }
    return moved;
}

QList<QWidget *> Sidebar::splitFullBlocks()
{
    // A full block gives lines to a new one beside it; the line holding the focus stays, as
    // leaving its block would hide it and end a rename being typed. Empty blocks go.
    QList<QWidget *> moved;
    const QWidget *focused = QApplication::focusWidget();
    for (qsizetype at = 0; at < m_blocks.size(); ++at) {
        QVBoxLayout *full = lines(m_blocks[at]);
        // Without focus, 65 lines leave 33 here and send 32 on; 100 lines become blocks of 36, 32
        // and 32. With the focus at index 50 of 65, only the 14 lines after it move.
        while (full->count() > 2 * blockLines) {
            int keep = -1;
            for (int each = 0; each < full->count() && focused; ++each)
                if (full->itemAt(each)->widget()->isAncestorOf(focused))
                    keep = each;
            // With the focus in the last line nothing after it can move, so the lines before it go
            // to a new block ahead of this one.
            const bool before = keep >= full->count() - 1;
            const int from = before ? 0 : std::max(full->count() - blockLines, keep + 1);
            const int end = before ? keep : full->count();
            // A second split goes in right after this block, ahead of the lines split off before,
            // which keeps the order.
            QVBoxLayout *into = lines(addBlock(before ? at : at + 1));
            for (int each = from; each < end; ++each) {
                // Reads index from each time, as removing a line moves the next one into that
                // index.
                QWidget *line = full->itemAt(from)->widget();
                full->removeWidget(line);
                into->addWidget(line);
                moved.append(line);
            }
            // The new block took this index and pushed the current one up by one; following it
            // keeps at on the block that full belongs to.
            if (before)
                ++at;
        }
        // One block has to remain, as new rows are parented to the first. Stepping at back makes
        // the loop's increment land on the block that followed.
        if (full->count() == 0 && m_blocks.size() > 1) {
            QWidget *empty = m_blocks.takeAt(at--);
            empty->hide();
            empty->deleteLater();
        }
    }
    return moved;
}

void Sidebar::addItems(QMenu *menu)
{
    menu->addAction(tr("Open…"), this, [this] {
        auto choosing = m_model.chooseFiles();
        QCoro::connect(std::move(choosing), this, [] {});
    });
    menu->addAction(tr("New Table…"), this, [this] { m_model.startNewTable(false); });
    menu->addAction(tr("New Table from Clipboard"), this, [this] { m_model.startNewTable(true); });
    menu->addAction(tr("New Query"), this, [this] { m_model.setShowsEditor(true); });
    // Entries show the file name alone but open the whole path. With nothing opened before, the
    // submenu is left out.
    const QStringList recents = m_model.recents();
    if (!recents.isEmpty()) {
        QMenu *recent = menu->addMenu(tr("Open Recent"));
        for (const QString &url : recents)
            recent->addAction(QFileInfo(url).fileName(), this,
                              [this, url] { m_model.open({url}); });
        recent->addSeparator();
        recent->addAction(tr("Clear Menu"), this, [this] { m_model.clearRecents(); });
    }
}

// Builds a fresh menu that deletes itself on closing, so callers show it once and do not keep it.
// An id whose sheet is no longer open gives the general menu, the same as no id.
QMenu *Sidebar::menu(const std::optional<QUuid> &id)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Sheet *sheet = nullptr;
    if (id) {
        for (Sheet *open : m_model.sheets())
            if (open->id() == *id)
                sheet = open;
    }
    if (sheet) {
        addTableItems(menu, sheet);
        return menu;
    }
    addItems(menu);
    if (!m_model.sheets().isEmpty()) {
        menu->addSeparator();
        menu->addAction(tr("Close All"), this, [this] {
            auto closing = m_model.closeAll();
            QCoro::connect(std::move(closing), this, [] {});
        });
    }
    return menu;
}

void Sidebar::addTableItems(QMenu *menu, Sheet *sheet)
{
    // The sheet can close while the menu is open, so the actions hold it weakly and test it when
    // chosen. The file's path is copied instead and needs no sheet.
    QPointer<Sheet> held(sheet);
    if (const std::optional<QString> url = sheet->url())
        menu->addAction(tr("Show in File Manager"), this, [url] { Reveal::show(*url); });
    menu->addAction(tr("Rename"), this, [this, held] {
        if (held)
            m_model.setRenaming(held->id());
    });
    menu->addAction(tr("Copy Table Name"), this, [this, held] {
        if (held)
            m_model.dialogs().setClipboardText(held->base().name);
    });
    menu->addSeparator();
    menu->addAction(tr("Close"), this, [this, held] {
        if (!held)
            return;
        auto closing = m_model.close(held);
        QCoro::connect(std::move(closing), this, [] {});
    });
}
