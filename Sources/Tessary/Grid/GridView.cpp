#include "Grid/GridView.h"

#include "Grid/GridCoordinator.h"
#include "Grid/GridHeaderView.h"
#include "Grid/GridTableView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>

GridView::GridView(Sheet &sheet, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_coordinator(std::make_unique<Coordinator>(sheet, dialogs))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_table = new GridTableView(this);
    m_table->setModel(m_coordinator.get());
    m_table->grid = m_coordinator.get();
    m_table->heading()->grid = m_coordinator.get();
    layout->addWidget(m_table);
    m_rows = new QScrollBar(Qt::Vertical, this);
    m_rows->hide();
    layout->addWidget(m_rows);
    makePane();

    Coordinator &grid = *m_coordinator;
    grid.table = m_table;
    grid.pinned = m_pinned;
    grid.pinnedHeader = m_pinned->horizontalHeader();
    grid.pinnedEdge = m_edge;
    grid.pane = m_pane;
    grid.rowsBar = m_rows;
    for (GridTableView *table : {m_table, m_pinned})
        connectHeading(table);
    connectScrolling();
    connect(m_table, &GridTableView::linkOpened, this,
            [](const QUrl &url) { QDesktopServices::openUrl(url); });
    connectSheet(sheet);
    grid.sync();
}

void GridView::makePane()
{
    // The frozen pane lies over the main table, clips its table and ends in a 1-px line.
    m_pane = new QWidget(m_table);
    m_pane->hide();
    m_pinned = new GridTableView(m_pane);
    m_pinned->isPinned = true;
    // The pane reads the model only once the table's first page is drawn: each table keeps one
    // header section per row it holds, and making a million of them takes a while.
    m_pinned->grid = m_coordinator.get();
    m_pinned->heading()->grid = m_coordinator.get();
    m_pinned->heading()->isPinned = true;
    m_pinned->setFrameShape(QFrame::NoFrame);
    m_pinned->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pinned->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pinned->setFocusPolicy(Qt::NoFocus);
    // Scrolled by the main table alone: a current row changed in the selection both share
    // doesn't scroll the pane on its own, nor, through it, the table.
    m_pinned->setAutoScroll(false);
    m_edge = new QWidget(m_pane);
    m_edge->setAutoFillBackground(true);
    QPalette line = m_edge->palette();
    line.setColor(QPalette::Window, palette().color(QPalette::Mid));
    m_edge->setPalette(line);
}

void GridView::connectHeading(GridTableView *table)
{
    QHeaderView *header = table->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        m_coordinator->sortClicked(logical, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(header, &QHeaderView::sectionMoved, this, [this, table](int, int from, int to) {
        // The row-number column never moves, and nothing goes before it.
        if (from == 0 || to == 0) {
            QSignalBlocker quiet(table->horizontalHeader());
            table->horizontalHeader()->moveSection(to, from);
            return;
        }
        m_coordinator->columnMoved(table, from, to);
    });
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, table](const QPoint &at) {
                QHeaderView *heading = table->horizontalHeader();
                const int logical = heading->logicalIndexAt(at);
                if (logical < 0)
                    return;
                if (QMenu *menu = m_coordinator->menu(heading->visualIndex(logical), table))
                    menu->popup(heading->mapToGlobal(at));
            });
    connect(header, &QHeaderView::sectionResized, this, [this, table](int logical, int, int width) {
        m_coordinator->columnResized(table, logical, width);
    });
}

void GridView::connectScrolling()
{
    // The pane follows the table up and down; the table follows the pane (a wheel over the row
    // numbers) only over the same range, since a pane not yet laid out to the table's height
    // clamps the value it is given, and that would take the table back up with it.
    connect(m_pinned->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_pinned->verticalScrollBar()->maximum() == m_table->verticalScrollBar()->maximum())
            m_table->verticalScrollBar()->setValue(value);
    });
    connect(m_pinned->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_coordinator->placePinned(); });
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        m_coordinator->placePinned();
        m_coordinator->tableScrolled(value);
    });
    connect(m_table->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_coordinator->tableRangeChanged(); });
    connect(m_rows, &QScrollBar::valueChanged, this,
            [this](int value) { m_coordinator->barMoved(value); });
}

void GridView::connectSheet(Sheet &sheet)
{
    // A published change of the sheet is an update of the view.
    const auto update = [this] { m_coordinator->sync(); };
    for (auto signal : {&Sheet::versionChanged, &Sheet::contentVersionChanged,
                        &Sheet::labelsVersionChanged, &Sheet::hiddenChanged, &Sheet::sortsChanged,
                        &Sheet::frozenChanged, &Sheet::revealingChanged})
        connect(&sheet, signal, this, update);
    connect(&sheet, &Sheet::counted, this, [this] { m_coordinator->grow(); });
    connect(&sheet, &Sheet::typingEndWanted, this, [this] { m_coordinator->finishTyping(); });
    connect(&sheet, &Sheet::selectionChanged, this, [this] { m_coordinator->followSelection(); });
}

GridView::~GridView()
{
    m_coordinator->table = nullptr;
    m_coordinator->pinned = nullptr;
    m_table->grid = nullptr;
    m_pinned->grid = nullptr;
    // The tables go before the model they read.
    delete m_table;
    m_table = nullptr;
    m_pinned = nullptr;
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_coordinator->framed();
    m_coordinator->fetch();
}

void GridView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_coordinator->sync();
    m_coordinator->fetch();
}
