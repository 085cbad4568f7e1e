#pragma once

#include "Model/Sheet/Sheet.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class ChartPane;
class EmptyHints;
class FilterBar;
class GridView;
class QLabel;
class QPushButton;
class QVBoxLayout;

class StatusBar;
class StructureScreen;

// The table area of one open table: the changed-on-disk banner, the filter bar's place, the
// grid's place, the chart's place and the status bar, or the JSON structure screen in their
// place while the table shows its structure. Made afresh for each current table.
class SheetArea final : public QWidget {
    Q_OBJECT

public:
    SheetArea(AppModel &model, Sheet *sheet, QWidget *parent = nullptr);

    Sheet *sheet() const { return m_sheet; }
    StatusBar *statusBar() const { return m_status; }
    QWidget *banner() const { return m_banner; }
    GridView *grid() const { return m_grid; }
    FilterBar *filterBar() const { return m_filters; }
    EmptyHints *hints() const { return m_hints; }
    // The JSON structure in the grid's place; null until it was first shown.
    StructureScreen *structure() const { return m_structure; }
    // The chart pane while the sheet shows its chart.
    ChartPane *chartPane() const { return m_chart; }
    // "Reload", or "Discard 3 Changes and Reload".
    static QString reloadTitle(const Sheet &sheet);

private:
    // The line that tells of a file changed on disk, with its two answers.
    QWidget *makeBanner();
    void addFilters(QVBoxLayout *stack);
    void addGrid(QVBoxLayout *stack);
    void addChartPlace(QVBoxLayout *stack);
    void updateBanner();
    void updateStructure();
    void updateChart();
    void connectGrid();

    AppModel &m_model;
    QPointer<Sheet> m_sheet;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QPushButton *m_reload = nullptr;
    StatusBar *m_status = nullptr;
    GridView *m_grid = nullptr;
    FilterBar *m_filters = nullptr;
    EmptyHints *m_hints = nullptr;
    QWidget *m_table = nullptr;
    StructureScreen *m_structure = nullptr;
    QVBoxLayout *m_chartPlace = nullptr;
    ChartPane *m_chart = nullptr;
};
