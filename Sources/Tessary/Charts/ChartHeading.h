#pragma once

#include "Engine/Engine.h"
#include "Model/Sheet/ChartSetup.h"

#include <QToolButton>
#include <QWidget>

#include <functional>

class ChartPane;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QVBoxLayout;

// The top row of the chart pane: the title and how to read the chart on the left; on the
// right the measure, group and split menus, the shape buttons, the order toggle, the picture
// menu and the close button. Every control stores a whole changed setup in Sheet::chart.
class ChartHeading final : public QWidget {
    Q_OBJECT
public:
    explicit ChartHeading(ChartPane &pane, QWidget *parent = nullptr);

    // Reads the pane and the sheet again.
    void refresh();

    QLabel *title() const { return m_title; }
    QLabel *sentence() const { return m_sentence; }
    QToolButton *measureButton() const { return m_measure; }
    QToolButton *groupButton() const { return m_group; }
    QToolButton *splitButton() const { return m_split; }
    QToolButton *shapeButton(ChartSetup::Kind kind) const;
    QToolButton *orderButton() const { return m_order; }
    QToolButton *pictureButton() const { return m_picture; }
    QToolButton *closeButton() const { return m_close; }
    // The menus as they would open now.
    QMenu *measureMenu();
    QMenu *groupMenu();
    QMenu *splitMenu();

    // The title of one measure's submenu: "Sum of", "Average of", "Min of", "Max of".
    static QString measureMenu(Engine::ChartSpec::Measure measure);
    // Whether the controls stand under the title, which left too little room beside them.
    bool stacked() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The title and the sentence under it.
    QVBoxLayout *makeWords();
    // The measure, group and split menus.
    void addChoices(QHBoxLayout *controls);
    QWidget *makeShapes();
    // The order toggle, the picture menu and the close button.
    void addEndButtons(QHBoxLayout *controls);
    void refreshChoices(const ChartSetup &setup);
    void refreshButtons(const ChartSetup &setup);
    void arrange();
    // Reads the effective setup, changes it and stores the whole of it.
    void change(const std::function<void(ChartSetup &)> &edit);
    void fillMeasures(QMenu *menu);
    // A summary's measures: its figures by their friendly names, each summed.
    void fillSummaryMeasures(QMenu *menu);
    void fillGroups(QMenu *menu);
    void fillSplits(QMenu *menu);

    ChartPane &m_pane;
    QGridLayout *m_grid = nullptr;
    QHBoxLayout *m_controls = nullptr;
    bool m_stacked = false;
    QLabel *m_title = nullptr;
    QLabel *m_sentence = nullptr;
    QToolButton *m_measure = nullptr;
    QToolButton *m_group = nullptr;
    QToolButton *m_split = nullptr;
    QList<QToolButton *> m_shapes;
    QToolButton *m_order = nullptr;
    QToolButton *m_picture = nullptr;
    QToolButton *m_close = nullptr;
};
