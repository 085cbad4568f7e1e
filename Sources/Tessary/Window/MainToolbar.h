#pragma once

#include "Views/Coalescer.h"

#include <QToolBar>

class AppModel;
class CompactSearch;
class QMenu;
class QActionGroup;

// The window's toolbar for the table on screen: the JSON view picker, the filter line switch
// with its count, the query pane switch, the summary, the chart switch, the export menu, the
// inspector switch and the search field. Its buttons and the export menu's items are commands
// of the catalogue; the help texts name the menu bar's keys from it. Items are made once and shown
// or hidden by state, so the search field keeps its focus while the model changes.
class MainToolbar final : public QToolBar {
    Q_OBJECT

public:
    explicit MainToolbar(AppModel &model, QWidget *parent = nullptr);

    CompactSearch *search() const { return m_search; }
    // The help of the filter switch for a number of conditions.
    static QString filterHelp(bool shown, int count);
    // The labels of the items on show, in order; "|" for a gap (tests).
    QStringList items() const;
    void reconcile();

private:
    // Table, Tree and Graph: how a JSON file shows.
    void addStructurePicker();
    // The Export menu, filled as it opens: the formats, then the file's own items.
    void addExport();
    void fillExport(QMenu &menu);
    void setIcons();
    void addSearch();
    void schedule();
    // A button for a command of the catalogue, under the toolbar's name for it.
    QAction *button(QStringView id);
    QAction *gap();

    AppModel &m_model;
    QAction *m_jsonTable = nullptr;
    QAction *m_jsonTree = nullptr;
    QAction *m_jsonGraph = nullptr;
    QAction *m_jsonGap = nullptr;
    QAction *m_filter = nullptr;
    QAction *m_gap1 = nullptr;
    QAction *m_query = nullptr;
    QAction *m_summary = nullptr;
    QAction *m_chart = nullptr;
    QAction *m_gap2 = nullptr;
    QAction *m_export = nullptr;
    QAction *m_inspector = nullptr;
    QAction *m_gap3 = nullptr;
    QAction *m_searchItem = nullptr;
    CompactSearch *m_search = nullptr;
    Coalescer m_settling{this, [this] { reconcile(); }};
};
