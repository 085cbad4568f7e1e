/*
 * Builds the widgets around one sheet and keeps them in step with it. The constructor stacks the
 * parts inside one table widget, wires signals of the sheet and the model to small update methods,
 * and runs each update once for the starting state. The updates read the sheet anew and take
 * nothing from the signal, so a repeated call does no harm. Requests from the grid's menus pass
 * through hooks to the model or the sheet. The sheet is held weakly and tested before use in
 * handlers, while the model is a plain reference and must outlive the area.
 */
#include "Window/SheetArea.h"

#include "Charts/ChartPane.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/StructureScreen.h"
#include "Window/EmptyHints.h"
#include "Window/FilterBar.h"
#include "Window/StatusBar.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SheetArea::SheetArea(AppModel &model, Sheet *sheet, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("sheetArea"));
    auto *area = new QVBoxLayout(this);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    // The table's own layout; the structure screen takes its place while it shows.
    m_table = new QWidget(this);
    area->addWidget(m_table, 1);
    auto *stack = new QVBoxLayout(m_table);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Each part goes to the bottom of the stack, so the order of these calls is the order on
    // screen. The helpers use m_table as a parent, so it has to exist first.
    stack->addWidget(makeBanner());
    addFilters(stack);
    addGrid(stack);
    addChartPlace(stack);
    m_status = new StatusBar(sheet, m_table);
    stack->addWidget(m_status);

    connect(sheet, &Sheet::changedOnDiskChanged, this, &SheetArea::updateBanner);
    // The reload button's text says how many changes would be lost, so it has to follow them too.
    connect(sheet, &Sheet::changesChanged, this, &SheetArea::updateBanner);
    // Signals tell only of later changes, so the state the sheet is already in is read here.
    updateBanner();
    for (auto signal : {&Sheet::showsStructureChanged, &Sheet::structureChanged})
        connect(sheet, signal, this, &SheetArea::updateStructure);
    updateStructure();
}

void SheetArea::addFilters(QVBoxLayout *stack)
{
    m_filters = new FilterBar(m_sheet, m_table);
    // Whether filters show is the model's setting, not the sheet's, so an area made for another
    // table starts with the same choice.
    m_filters->setVisible(m_model.showsFilters());
    connect(&m_model, &AppModel::showsFiltersChanged, this,
            [this] { m_filters->setVisible(m_model.showsFilters()); });
    stack->addWidget(m_filters);
}

void SheetArea::addGrid(QVBoxLayout *stack)
{
    m_grid = new GridView(*m_sheet, m_model.dialogs(), m_table);
    connectGrid();
    m_hints = new EmptyHints(m_sheet, m_grid);
    stack->addWidget(m_grid, 1);
}

void SheetArea::addChartPlace(QVBoxLayout *stack)
{
    // An empty layout takes no room but holds the place, so a pane made later still lands between
    // the grid and the status bar.
    m_chartPlace = new QVBoxLayout;
    m_chartPlace->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(m_chartPlace);
    // The pane's state lasts while it shows: closing it and opening it again starts afresh.
    connect(m_sheet, &Sheet::showsChartChanged, this, &SheetArea::updateChart);
    updateChart();
}

QWidget *SheetArea::makeBanner()
{
    m_banner = new QWidget(m_table);
    m_banner->setObjectName(QStringLiteral("changedOnDisk"));
    m_banner->setFixedHeight(36);
    m_banner->setAttribute(Qt::WA_StyledBackground);
    // The selector names the banner alone; without it the colour would also be laid behind the
    // labels and buttons inside.
    m_banner->setStyleSheet(QStringLiteral("#changedOnDisk { background: rgba(255, 149, 0, 31) }"));
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    auto *mark = new QLabel(QStringLiteral("⚠"), m_banner);
    mark->setStyleSheet(QStringLiteral("color: orange"));
    m_bannerText = new QLabel(m_banner);
    auto *keep = new QPushButton(tr("Keep Mine"), m_banner);
    keep->setObjectName(QStringLiteral("keepMine"));
    keep->setToolTip(tr("Leaves this table as it is. Saving over the file is off until it is read "
                        "again; Export writes your version to a new file."));
    connect(keep, &QPushButton::clicked, this, [this] {
        if (m_sheet)
            m_sheet->keepMine();
    });
    m_reload = new QPushButton(m_banner);
    m_reload->setToolTip(tr("Reads the file again as it now is"));
    connect(m_reload, &QPushButton::clicked, this, [this] {
        if (!m_sheet)
            return;
        auto reloading = m_model.reload(m_sheet);
        QCoro::connect(std::move(reloading), this, [] {});
    });
    row->addWidget(mark);
    row->addWidget(m_bannerText);
    row->addStretch(1);
    row->addSpacing(12);
    row->addWidget(keep);
    row->addWidget(m_reload);
    return m_banner;
}

// Swaps the table and the structure screen. shown is null when the sheet is gone, is not showing
// its structure or has none, and then the table is visible. Hiding m_table takes all its parts
// away at once and leaves the outer layout's room to the screen.
void SheetArea::updateStructure()
{
    const std::shared_ptr<StructureModel> shown =
        m_sheet && m_sheet->showsStructure() ? m_sheet->structure() : nullptr;
    // A screen is kept while hidden, for the same model: its tree keeps what was opened.
    const bool stale = m_structure && (!m_sheet || m_structure->model() != m_sheet->structure());
    if (stale || (shown && m_structure && m_structure->model() != shown)) {
        m_structure->deleteLater();
        m_structure = nullptr;
    }
    if (shown && !m_structure) {
        m_structure = new StructureScreen(m_model, m_sheet, shown, this);
        layout()->addWidget(m_structure);
    }
    m_table->setVisible(!shown);
    if (m_structure)
        m_structure->setVisible(bool(shown));
}

void SheetArea::connectGrid()
{
    // What the grid's menus ask of the model: the tools, find and replace, the inspector.
    GridView::Coordinator::Hooks &hooks = m_grid->coordinator().hooks;
    // The hooks copy this weak pointer, which turns null when the sheet is deleted, so a request
    // that comes later does nothing.
    QPointer<Sheet> sheet(m_sheet);
    AppModel *model = &m_model;
    hooks.exportRows = [this, model, sheet] {
        if (sheet)
            QCoro::connect(model->exportRows(sheet), this, [] {});
    };
    hooks.rework = [model, sheet](Rework::Tool tool, int column) {
        if (sheet)
            model->rework(sheet, {tool, column});
    };
    hooks.replace = [model, sheet](QString column) {
        if (sheet)
            model->setReplacing(ReplaceRequest{QUuid::createUuid(), sheet, column});
    };
    hooks.tidy = [this, sheet](TextChange change, int column) {
        if (sheet)
            QCoro::connect(sheet->tidy(change, column), this, [](std::optional<qint64>) {});
    };
    hooks.chart = [sheet](ColumnInfo column) {
        if (sheet)
            sheet->chart(column);
    };
    hooks.showInspector = [model] { model->setShowsInspector(true); };
    // Space on one selected row opens or closes the inspector on it.
    connect(m_grid->table(), &GridTableView::inspectorToggled, this,
            [model] { model->setShowsInspector(!model->showsInspector()); });
}

QString SheetArea::reloadTitle(const Sheet &sheet)
{
    if (sheet.changes().isEmpty())
        //: button that reads the file again
        return tr("Reload");
    // Raises the first letter of each word: "3 changes" becomes "3 Changes", as a digit has no
    // upper case. Two spaces in a row give an empty word, which has no first letter to raise.
    QStringList words = sheet.pending().split(u' ');
    for (QString &word : words)
        if (!word.isEmpty())
            word[0] = word.at(0).toUpper();
    //: button whose middle is how many changes, such as 3 Changes
    return tr("Discard %1 and Reload").arg(words.join(u' '));
}

// Acts only when the pane and the sheet's flag disagree, so a repeated signal keeps the pane and
// its state. Joining the layout moves a new pane under m_table, so it hides along with the table.
void SheetArea::updateChart()
{
    const bool shows = m_sheet && m_sheet->showsChart();
    if (!shows && m_chart) {
        delete m_chart;
        m_chart = nullptr;
    } else if (shows && !m_chart) {
        m_chart = new ChartPane(*m_sheet, m_model.dialogs(), this);
        m_chartPlace->addWidget(m_chart);
    }
}

void SheetArea::updateBanner()
{
    if (!m_sheet)
        return;
    m_banner->setVisible(m_sheet->changedOnDisk());
    // A sheet read from /data/sales.csv is named sales.csv here; one without a file goes by its
    // title.
    const QString name = m_sheet->url() ? QFileInfo(*m_sheet->url()).fileName() : m_sheet->title();
    m_bannerText->setText(tr("%1 was changed by another app.").arg(name));
    m_reload->setText(reloadTitle(*m_sheet));
}
