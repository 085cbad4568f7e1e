#pragma once

#include "Model/Sheet/Sheet.h"

#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>

class AppModel;
class DropOverlay;
class Look;
class MainToolbar;
class MenuBar;
class UndoManager;
class QSplitter;
class QStackedLayout;
class QLabel;
class QToolButton;

class NewTableView;
class PaletteModel;
class PaletteView;
class ReadOptionsView;
class ReplaceView;
class ReworkWindow;
class SheetArea;
class QueryPane;
class EditorHandle;
class RowInspector;
class Sidebar;
class Welcome;

// The one main window. It makes the areas (sidebar, query pane's place, table area or
// welcome, inspector's place, toolbar, notice banner) and wires them to the model; the areas
// draw themselves. It also runs the search of the current table 0.28 s after its last change.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // look: the appearance the window follows, the shared one unless a test gives its own.
    explicit MainWindow(AppModel &model, Look *look = nullptr, QWidget *parent = nullptr);

    static QString title(const AppModel &model);
    static QString subtitle(const AppModel &model);
    // The pause between the last change of the search text and the search.
    static constexpr int searchPause = 280;
    // The size of a new window, and the least it can be made.
    static constexpr QSize firstSize{1180, 720};
    static constexpr QSize leastSize{760, 440};

    Sidebar *sidebar() const { return m_sidebar; }
    MainToolbar *toolbar() const { return m_toolbar; }
    MenuBar *menus() const { return m_menus; }
    UndoManager *undoManager() const { return m_undo; }
    SheetArea *sheetArea() const { return m_sheetArea; }
    NewTableView *newTableView() const;
    ReadOptionsView *readOptionsView() const;
    ReplaceView *replaceView() const;
    ReworkWindow *reworkWindow() const;
    QueryPane *queryPane() const { return m_queryPane; }
    EditorHandle *editorHandle() const { return m_editorHandle; }
    RowInspector *rowInspector() const { return m_rowInspector; }
    DropOverlay *dropOverlay() const { return m_drop; }
    // The command palette of this window (palette() is the widget's colours), and its panel
    // while it is open.
    PaletteModel *paletteModel() const { return m_palette; }
    PaletteView *paletteView() const;
    QString windowSubtitle() const { return m_subtitle; }
    // The folder of the table on show's file, where file panels start; empty for a table of no
    // file of the person's (a query result, an untitled table).
    QString tableFolder() const;
    // Dropped files: one open each.
    void openDropped(const QList<QUrl> &urls);

Q_SIGNALS:
    // Closing asked to quit; the launch decides after asking about unsaved changes.
    void quitAsked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The toolbar, the menu bar with what it asks of the window, and the palette.
    void makeBars();
    // The sidebar, the table area with its panes and the inspector, side by side.
    QSplitter *makeSplit();
    QWidget *makeDetail(QSplitter *split);
    QWidget *makeNotice();
    void updateDetail();
    void showSheet(Sheet *current);
    void updateTitle();
    void updateNotice();
    void restartSearch();
    void adoptSheets();
    void showNewTable();
    void showReadOptions();
    void showReplace();
    void showRework();
    void showPalette();

    AppModel &m_model;
    Sidebar *m_sidebar = nullptr;
    MainToolbar *m_toolbar = nullptr;
    MenuBar *m_menus = nullptr;
    UndoManager *m_undo = nullptr;
    QWidget *m_detail = nullptr;
    QStackedLayout *m_stack = nullptr;
    Welcome *m_welcome = nullptr;
    QWidget *m_agents = nullptr;
    QueryPane *m_queryPane = nullptr;
    EditorHandle *m_editorHandle = nullptr;
    QWidget *m_inspector = nullptr;
    QWidget *m_notice = nullptr;
    QLabel *m_noticeText = nullptr;
    SheetArea *m_sheetArea = nullptr;
    RowInspector *m_rowInspector = nullptr;
    DropOverlay *m_drop = nullptr;
    QPointer<Sheet> m_shown;
    // The table on show when the notice came.
    QPointer<Sheet> m_noticeFor;
    QList<QMetaObject::Connection> m_sheetLinks;
    QTimer m_search;
    QString m_subtitle;
    // The New Table window of the model's draft, keyed on the draft's id.
    QPointer<NewTableView> m_newTable;
    QUuid m_newTableId;
    // The reading options of the model's table, and find and replace keyed on its request.
    QPointer<ReadOptionsView> m_readOptions;
    QPointer<ReplaceView> m_replace;
    QUuid m_replaceId;
    // The rework window of the model's request, keyed on the request's id.
    QPointer<ReworkWindow> m_rework;
    QUuid m_reworkId;
    PaletteModel *m_palette = nullptr;
    QPointer<PaletteView> m_paletteView;
    // Where the focus was when the palette opened, to go back to when it closes.
    QPointer<QWidget> m_beforePalette;

public:
    bool m_closing = false;
};
