/*
 * Lays out the main window and keeps it in step with the model. Most model signals lead to
 * updateDetail(), which shows or hides the panes and, when the current sheet is another one, has
 * showSheet() swap the table area and row inspector and move the signal links to the new sheet.
 * Dialogs follow requests held in the model: a show function compares the request with the dialog
 * that is up, and closing a dialog clears its request. A close of the window is passed on as
 * quitAsked(), and dropped files go to the model to open.
 */
#include "Window/MainWindow.h"

#include "Agents/AgentsScreen.h"
#include "Look/Look.h"
#include "Look/PlainText.h"
#include "Look/WindowTint.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/Queries/QueryLibrary.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Sheet/UndoManager.h"
#include "Palette/PaletteModel.h"
#include "Palette/PaletteView.h"
#include "Settings/SettingsWindow.h"
#include "Tools/NewTableView.h"
#include "Tools/ReworkView.h"
#include "Tools/ReworkWindow.h"
#include "Views/AppIcon.h"
#include "Window/CompactSearch.h"
#include "Window/DropOverlay.h"
#include "Window/MainToolbar.h"
#include "Window/MenuBar.h"
#include "Window/QueryPane.h"
#include "Window/RowPanel.h"
#include "Window/SheetArea.h"
#include "Window/Sidebar.h"
#include "Window/Welcome.h"
#include "Workspace/ReadOptionsView.h"
#include "Workspace/ReplaceView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QSplitter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

// The bars and panes are made first, because the update calls at the end use them without a check.
// adoptSheets() likewise needs the undo manager that makeBars() creates.
MainWindow::MainWindow(AppModel &model, Look *look, QWidget *parent)
    : QMainWindow(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("mainWindow"));
    setAcceptDrops(true);
    setWindowIcon(AppIcon::icon());
    resize(firstSize);
    setMinimumSize(leastSize);
    makeBars();
    setCentralWidget(makeSplit());
    m_drop = new DropOverlay(this);
    // The theme's ground and accent reach the whole window, and follow its changes.
    new Themed(look ? *look : Look::shared(), this);

    // Starting a running timer begins its wait again, so a burst of typing leads to one
    // applySearch(), searchPause after the last change.
    m_search.setSingleShot(true);
    m_search.setInterval(searchPause);
    connect(&m_search, &QTimer::timeout, this, [this] {
        if (Sheet *sheet = m_model.current())
            sheet->applySearch();
    });

    for (auto signal :
         {&AppModel::selectionChanged, &AppModel::sheetsChanged, &AppModel::showsAgentsChanged,
          &AppModel::showsEditorChanged, &AppModel::showsInspectorChanged})
        connect(&model, signal, this, &MainWindow::updateDetail);
    connect(&model, &AppModel::changed, this, &MainWindow::updateTitle);
    connect(&model, &AppModel::noticeChanged, this, &MainWindow::updateNotice);
    connect(&model, &AppModel::newTableChanged, this, &MainWindow::showNewTable);
    connect(&model, &AppModel::settingOptionsChanged, this, &MainWindow::showReadOptions);
    connect(&model, &AppModel::replacingChanged, this, &MainWindow::showReplace);
    connect(&model, &AppModel::reworkingChanged, this, &MainWindow::showRework);
    // The model may hold sheets, a notice or a current table before this window listens to it, so
    // the first state is fetched by hand.
    adoptSheets();
    updateDetail();
    updateNotice();
    restartSearch();
}

void MainWindow::makeBars()
{
    m_toolbar = new MainToolbar(m_model, this);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // Made before the menu bar, which takes it by reference.
    m_undo = new UndoManager(this);
    m_menus = new MenuBar(m_model, *m_undo, this);
    setMenuBar(m_menus);
    connect(m_menus, &MenuBar::quitAsked, this, &MainWindow::quitAsked);
    connect(m_menus, &MenuBar::closeWindowAsked, this, &QWidget::close);
    connect(m_menus, &MenuBar::searchAsked, this, [this] { m_toolbar->search()->openSearch(); });
    connect(m_menus, &MenuBar::settingsAsked, this, [] { SettingsWindow::open(); });
    connect(m_menus, &MenuBar::aboutAsked, this, [this] {
        QMessageBox::about(this, tr("About Tessary"),
                           QStringLiteral("<b>Tessary</b><br>") +
                               //: Under the name in the About window
                               tr("A fast table viewer for CSV and other data files."));
    });
    connect(&m_model, &AppModel::sheetsChanged, this, &MainWindow::adoptSheets);
    m_palette = new PaletteModel(m_model, QueryLibrary::shared(), this);
    // The same command opens the palette and closes it again. The model only changes its state
    // here; showPalette() does the rest when it hears of that.
    connect(m_menus, &MenuBar::goToAsked, this, [this] {
        if (m_palette->isOpen())
            m_palette->close();
        else
            m_palette->open();
    });
    connect(m_palette, &PaletteModel::isOpenChanged, this, &MainWindow::showPalette);
}

QSplitter *MainWindow::makeSplit()
{
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    m_sidebar = new Sidebar(m_model, split);
    connect(m_sidebar, &Sidebar::settingsAsked, this, [] { SettingsWindow::open(); });
    split->addWidget(m_sidebar);
    split->addWidget(makeDetail(split));
    m_inspector = new QWidget(split);
    m_inspector->setObjectName(QStringLiteral("inspectorColumn"));
    new QVBoxLayout(m_inspector);
    m_inspector->layout()->setContentsMargins(0, 0, 0, 0);
    m_inspector->setMinimumWidth(240);
    m_inspector->setMaximumWidth(460);
    split->addWidget(m_inspector);
    // Width gained or lost by the window goes to the middle pane; the sidebar and the inspector
    // keep theirs.
    split->setStretchFactor(1, 1);
    split->setSizes({240, 760, 300});
    // The least window holds the sidebar, the table area and the inspector at their least, so
    // the inspector takes its width from the table and a long text never widens the window.
    split->setMinimumWidth(leastSize.width());
    // What the least window leaves after both side panes at their least, the inspector's being
    // 240, and the two handles between the three panes.
    m_detail->setMinimumWidth(leastSize.width() - m_sidebar->minimumWidth() -
                              m_inspector->minimumWidth() - 2 * split->handleWidth());
    return split;
}

QWidget *MainWindow::makeDetail(QSplitter *split)
{
    m_detail = new QWidget(split);
    auto *column = new QVBoxLayout(m_detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_agents = new AgentsScreen(AgentService::shared(), m_detail);
    m_queryPane = new QueryPane(m_model, m_detail);
    m_editorHandle = new EditorHandle(m_model.settings(), m_detail);
    // The handle owns the height and the pane follows it, first here and then at each change. The
    // height is a double, so it is rounded to whole pixels.
    m_queryPane->setFixedHeight(qRound(m_editorHandle->editorHeight()));
    connect(m_editorHandle, &EditorHandle::editorHeightChanged, this,
            [this](double value) { m_queryPane->setFixedHeight(qRound(value)); });
    // The agents screen and the area below the editor both stretch, but updateDetail() shows just
    // one of them at a time, which then takes the free height.
    column->addWidget(m_agents, 1);
    column->addWidget(m_queryPane);
    column->addWidget(m_editorHandle);
    auto *below = new QWidget(m_detail);
    m_stack = new QStackedLayout(below);
    m_welcome = new Welcome(m_model, below);
    // The welcome pane stays in the stack for good, while table areas are added and removed by
    // showSheet().
    m_stack->addWidget(m_welcome);
    column->addWidget(below, 1);
    column->addWidget(makeNotice());
    return m_detail;
}

QWidget *MainWindow::makeNotice()
{
    m_notice = new QWidget(m_detail);
    m_notice->setObjectName(QStringLiteral("notice"));
    auto *noticeRow = new QHBoxLayout(m_notice);
    noticeRow->setContentsMargins(16, 10, 16, 10);
    noticeRow->setSpacing(10);
    auto *warning = new QLabel(QStringLiteral("⚠"), m_notice);
    warning->setStyleSheet(QStringLiteral("color: orange"));
    m_noticeText = new QLabel(m_notice);
    m_noticeText->setWordWrap(true);
    m_noticeText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // However long, a notice wraps to the window and keeps to three lines; it never widens it.
    m_noticeText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Three times the line spacing: at 16 pixels a line, the label stops at 48. The full text
    // remains in the tooltip that updateNotice() sets.
    m_noticeText->setMaximumHeight(3 * m_noticeText->fontMetrics().lineSpacing());
    auto *dismiss = new QToolButton(m_notice);
    dismiss->setText(QStringLiteral("✕"));
    dismiss->setAutoRaise(true);
    // Clears the notice in the model and leaves the hiding to updateNotice(), which listens for
    // the change.
    connect(dismiss, &QToolButton::clicked, this, [this] { m_model.setNotice(std::nullopt); });
    noticeRow->addWidget(warning);
    noticeRow->addWidget(m_noticeText, 1);
    noticeRow->addWidget(dismiss);
    return m_notice;
}

QString MainWindow::title(const AppModel &model)
{
    // Asked first, since a sheet can still be current while the agents are on show.
    if (model.showsAgents())
        return tr("AI Agents");
    if (const Sheet *sheet = model.current())
        return sheet->title();
    return QStringLiteral("Tessary");
}

QString MainWindow::subtitle(const AppModel &model)
{
    const Sheet *sheet = model.current();
    if (model.showsAgents() || !sheet)
        return {};
    // In an English locale, 1200 rows and 8 columns give "1,200 rows · 8 columns". One row or one
    // column has a text of its own.
    const Relation base = sheet->base();
    //: New Table window's summary line
    const QString rows =
        base.rowCount == 1 ? tr("1 row") : tr("%1 rows").arg(QLocale().toString(base.rowCount));
    const qsizetype count = base.columns.size();
    //: New Table window's summary line
    const QString columns = count == 1 ? tr("1 column") : tr("%1 columns").arg(count);
    return rows + QStringLiteral(" · ") + columns;
}

QString MainWindow::tableFolder() const
{
    const Sheet *sheet = m_model.current();
    // Empty without a table, for a table without a file and for an untitled one. For
    // /data/sales.csv the result is /data.
    if (!sheet || !sheet->url() || sheet->isUntitled())
        return {};
    return QFileInfo(*sheet->url()).absolutePath();
}

void MainWindow::updateDetail()
{
    Sheet *current = m_model.current();
    const bool agents = m_model.showsAgents();
    m_agents->setVisible(agents);
    m_queryPane->setVisible(!agents && m_model.showsEditor());
    m_editorHandle->setVisible(!agents && m_model.showsEditor());
    // The stack is a layout and cannot be hidden itself, so the widget that carries it is.
    m_stack->parentWidget()->setVisible(!agents);
    m_inspector->setVisible(m_model.showsInspector());
    // A notice is about the table on show when it came: another table shown, it is over.
    if (m_model.notice() && current != m_noticeFor)
        m_model.setNotice(std::nullopt);
    // Showing the editor or the inspector also leads here. The table area is rebuilt only for
    // another sheet, or when a sheet has no area yet, so its state survives the other changes.
    if (current != m_shown || (current && !m_sheetArea)) {
        showSheet(current);
        // The search is keyed on the current table's text: a switch drops the pending one.
        restartSearch();
    }
    updateTitle();
}

// A fresh table area for each table, as its state is the table's own.
void MainWindow::showSheet(Sheet *current)
{
    // The previous sheet may live on in the model. Without cutting its links it would go on
    // changing the title, the search timer and the toolbar.
    for (const QMetaObject::Connection &link : std::as_const(m_sheetLinks))
        disconnect(link);
    m_sheetLinks.clear();
    if (m_rowInspector) {
        // Deleted later rather than at once, so that an event still being handled inside the old
        // widgets can finish.
        m_rowInspector->deleteLater();
        m_rowInspector = nullptr;
    }
    if (m_sheetArea) {
        m_stack->removeWidget(m_sheetArea);
        m_sheetArea->deleteLater();
        m_sheetArea = nullptr;
    }
    m_shown = current;
    if (current) {
        m_sheetArea = new SheetArea(m_model, current, m_stack->parentWidget());
        m_stack->addWidget(m_sheetArea);
        m_stack->setCurrentWidget(m_sheetArea);
        m_rowInspector = new RowInspector(current, m_model.dialogs(), m_inspector);
        m_inspector->layout()->addWidget(m_rowInspector);
        for (auto signal : {&Sheet::titleChanged, &Sheet::baseChanged})
            m_sheetLinks.append(connect(current, signal, this, &MainWindow::updateTitle));
        m_sheetLinks.append(
            connect(current, &Sheet::searchChanged, this, &MainWindow::restartSearch));
        // These go straight to the toolbar's reconcile(), as the toolbar itself listens only to
        // the model.
        for (auto signal :
             {&Sheet::filtersChanged, &Sheet::searchChanged, &Sheet::showsStructureChanged})
            m_sheetLinks.append(connect(current, signal, m_toolbar, &MainToolbar::reconcile));
    } else {
        m_stack->setCurrentWidget(m_welcome);
    }
}

void MainWindow::adoptSheets()
{
    // Every table registers its steps with the window's undo manager, which Edit reads.
    for (Sheet *sheet : m_model.sheets())
        if (!sheet->undoManager())
            sheet->setUndoManager(m_undo);
}

NewTableView *MainWindow::newTableView() const
{
    return m_newTable;
}

void MainWindow::showNewTable()
{
    const std::optional<NewTableDraft> draft = m_model.newTable();
    // The draft's id decides: the same id leaves the open window alone, while another id or no
    // draft takes it down.
    if (m_newTable && (!draft || draft->id != m_newTableId)) {
        m_newTable->hide();
        m_newTable->deleteLater();
        m_newTable = nullptr;
    }
    if (!draft || m_newTable)
        return;
    m_newTableId = draft->id;
    m_newTable = new NewTableView(m_model, *draft, this);
    m_newTable->setWindowModality(Qt::WindowModal);
    m_newTable->show();
}

namespace {

// A dialog the model no longer asks for goes without a word back to it.
void dismiss(QDialog *dialog)
{
    if (!dialog)
        return;
    // Hiding a dialog does not emit finished(), so the handler set up in present() stays silent
    // and the model's newer request is not cleared.
    dialog->hide();
    dialog->deleteLater();
}

// Opens a dialog the model asked for, held in slot; when the person closes it, closed tells
// the model, unless a newer request has taken its place meanwhile.
template <typename View>
void present(QPointer<View> &slot, View *view, QObject *context, std::function<void()> closed)
{
    // The handler below keeps a reference to the slot, not a copy. The slot must therefore live as
    // long as the context object; the callers pass members of the window, which is the context.
    slot = view;
    QObject::connect(view, &QDialog::finished, context, [&slot, view, closed] {
        // The dialog is the sender of the signal being handled, so it may only be deleted later.
        view->deleteLater();
        if (slot != view)
            return;
        // Emptied before the model is told, because clearing the request can call the show
        // function again. That call then finds neither a dialog nor a request and returns.
        slot = nullptr;
        closed();
    });
    // open() returns at once and makes the dialog modal to its window, so the result arrives
    // through the handler above.
    view->open();
}

} // namespace

ReadOptionsView *MainWindow::readOptionsView() const
{
    return m_readOptions;
}

ReplaceView *MainWindow::replaceView() const
{
    return m_replace;
}

void MainWindow::showReadOptions()
{
    Sheet *sheet = m_model.settingOptions();
    // A repeated request for the sheet already shown keeps the dialog and whatever has been set in
    // it.
    if (m_readOptions && sheet && m_readOptions->sheet() == sheet)
        return;
    // The slot is emptied in the same step as the old dialog is handed over, so it never points to
    // a dismissed one.
    dismiss(std::exchange(m_readOptions, nullptr));
    if (!sheet)
        return;
    present(m_readOptions, new ReadOptionsView(sheet, this), this,
            [this] { m_model.setSettingOptions(nullptr); });
}

void MainWindow::showReplace()
{
    const std::optional<ReplaceRequest> request = m_model.replacing();
    // Compared by the request's id, not by its sheet: a second request for the same sheet gets a
    // fresh dialog.
    if (m_replace && request && request->id == m_replaceId)
        return;
    dismiss(std::exchange(m_replace, nullptr));
    // A request whose sheet is gone opens nothing, but an older dialog has been dismissed by then.
    if (!request || !request->sheet)
        return;
    m_replaceId = request->id;
    present(m_replace, new ReplaceView(request->sheet, request->column, this), this,
            [this] { m_model.setReplacing(std::nullopt); });
}

ReworkWindow *MainWindow::reworkWindow() const
{
    return m_rework;
}

void MainWindow::showRework()
{
    const std::optional<Rework> rework = m_model.reworking();
    if (m_rework && rework && rework->id == m_reworkId)
        return;
    dismiss(std::exchange(m_rework, nullptr));
    if (!rework)
        return;
    ReworkWindow *window = ReworkView::make(*rework, this);
    // Where no window can be made, the request is taken back, or the model would go on holding one
    // that has nothing on screen.
    if (!window) {
        m_model.setReworking(std::nullopt);
        return;
    }
    m_reworkId = rework->id;
    present(m_rework, window, this, [this] { m_model.setReworking(std::nullopt); });
}

PaletteView *MainWindow::paletteView() const
{
    return m_paletteView;
}

// The panel lies over the whole window, bars included, while the palette is open; a fresh one
// at each opening.
void MainWindow::showPalette()
{
    // The panel already matches the palette's state, so there is nothing to open or close.
    if (m_palette->isOpen() == bool(m_paletteView))
        return;
    if (m_palette->isOpen()) {
        // Noted before the panel is made and shown, since it may take the focus; closing gives it
        // back, provided that widget is still visible.
        m_beforePalette = QApplication::focusWidget();
        m_paletteView = new PaletteView(*m_palette, this);
        m_paletteView->raise();
        m_paletteView->show();
        return;
    }
    // Closing may come from the panel's own click: it goes once that event is done.
    m_paletteView->hide();
    m_paletteView->deleteLater();
    m_paletteView = nullptr;
    if (m_beforePalette && m_beforePalette->isVisible())
        m_beforePalette->setFocus(Qt::OtherFocusReason);
}

void MainWindow::restartSearch()
{
    // start() on a running timer sets it back to the full pause.
    m_search.start();
}

void MainWindow::updateTitle()
{
    // Set without the subtitle first, which stands as it is for the agents and the welcome pane. A
    // sheet ends up as "sales — 2 rows · 3 columns".
    setWindowTitle(title(m_model));
    m_subtitle = subtitle(m_model);
    // Qt windows have one title line: the subtitle goes after the title.
    if (!m_subtitle.isEmpty())
        setWindowTitle(title(m_model) + QStringLiteral(" — ") + m_subtitle);
}

void MainWindow::updateNotice()
{
    const std::optional<QString> notice = m_model.notice();
    // Remembers the table the notice came with, which updateDetail() compares with the current one
    // to end the notice.
    m_noticeFor = m_model.current();
    m_notice->setVisible(notice.has_value());
    m_noticeText->setText(notice.value_or(QString()));
    // The whole notice, and the database's own words behind it where there are some.
    const QString detail = m_model.noticeDetail();
    const QString whole = notice.value_or(QString());
    // The tooltip holds the notice and, after a blank line, the detail where there is one.
    m_noticeText->setToolTip(
        plainToolTip(detail.isEmpty() ? whole : whole + QStringLiteral("\n\n") + detail));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once m_closing is set the window closes for real. Until then a close is refused and turned
    // into a question to whoever listens to quitAsked().
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    Q_EMIT quitAsked();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Files only; other dragged things are not taken.
    const QList<QUrl> urls = event->mimeData()->urls();
    // True for an empty list as well, so a drag without URLs is turned away too. One local file
    // among other links is enough to accept.
    if (std::none_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); }))
        return;
    event->acceptProposedAction();
    // The welcome pane is a drop area of its own.
    m_drop->setDropping(m_model.current() || m_model.showsAgents());
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_drop->setDropping(false);
    QMainWindow::dragLeaveEvent(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the overlay has to be taken away here as well.
    m_drop->setDropping(false);
    openDropped(event->mimeData()->urls());
    event->acceptProposedAction();
}

void MainWindow::openDropped(const QList<QUrl> &urls)
{
    // One open per file, so one that fails leaves the others opening.
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            m_model.open({url.toLocalFile()});
}
