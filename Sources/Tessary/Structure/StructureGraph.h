#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppModel;
class FigureLabel;
class Glass;
class GraphCanvas;
class GraphModel;
class JSONNode;
class QFrame;
class QHBoxLayout;
class QLabel;
class QShortcut;
class QToolButton;
class QVBoxLayout;
class Sheet;
class StructureModel;
struct Glyph;

// The graph face of a JSON table's structure: the canvas of cards filling the area, with the
// summary bar (how many cards, the card limit, Tidy Up, the picture, the legend) over its
// bottom-left corner and the zoom bar (the mini map's switch, zoom out, the zoom, zoom in,
// every card into view) over its bottom-right one, and Ctrl+0, Ctrl+= and Ctrl+- while it is
// in the active window. It follows the find: each match shown opens the cards down to it and
// centres on it. A file without children shows a line that says so instead.
class StructureGraph final : public QWidget {
    Q_OBJECT

public:
    StructureGraph(AppModel &app, StructureModel &model, Sheet *sheet,
                   std::shared_ptr<JSONNode> root, QWidget *parent = nullptr);
    ~StructureGraph() override;

    GraphModel &graph() const { return *m_graph; }
    // Null when there is nothing to draw.
    GraphCanvas *canvas() const { return m_canvas; }
    // The bars' texts as shown: "12 cards", "400 at most" (empty below the limit), "100%".
    QString cardCount() const;
    QString limitNote() const;
    QString percentage() const;
    // The legend while it is open.
    QFrame *legend() const { return m_legend; }

    // "1 card", "12 cards".
    static QString cards(qsizetype count);
    // The file name offered for the picture: "orders graph.png", "JSON graph.png".
    static QString pictureName(const Sheet *sheet);

public Q_SLOTS:
    void toggleLegend();
    void savePicture();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *summary();
    // Tidy Up, the picture and the help.
    void addSummaryButtons(QWidget *bar, QHBoxLayout *row);
    QWidget *zoomBar();
    // The zoom's percentage; a click shows the graph at its real size.
    FigureLabel *makePercent(QWidget *bar);
    // The help's kinds of card and row, and how to move around.
    void addLegendLines(QFrame *frame, QVBoxLayout *column);
    // Where the help of that size opens on the screen.
    QPoint legendPlace(QSize size) const;
    QToolButton *step(const Glyph &glyph, const QString &help, std::function<void()> action,
                      QWidget *parent);
    void keys();
    void place();
    void updateSummary();
    void updateZoom();
    void follow();
    void zoomBy(qreal factor);
    QCoro::Task<void> save();

    AppModel &m_app;
    QPointer<StructureModel> m_model;
    QPointer<Sheet> m_sheet;
    std::shared_ptr<JSONNode> m_root;
    GraphModel *m_graph = nullptr;
    GraphCanvas *m_canvas = nullptr;
    QLabel *m_empty = nullptr;
    Glass *m_summary = nullptr;
    Glass *m_zoom = nullptr;
    FigureLabel *m_count = nullptr;
    QWidget *m_limitRule = nullptr;
    FigureLabel *m_limit = nullptr;
    QToolButton *m_tidy = nullptr;
    QToolButton *m_help = nullptr;
    QToolButton *m_map = nullptr;
    FigureLabel *m_percent = nullptr;
    QPointer<QFrame> m_legend;
    // The structure model's request counter as last followed.
    int m_shown = 0;
};
