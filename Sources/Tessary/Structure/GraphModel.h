#pragma once

#include "Structure/GraphLayout.h"

#include <QObject>
#include <QPointer>

class GraphCanvas;
class Settings;

// The state of one JSON graph: which objects and lists have their cards open, the layout of
// them, the corners the person dragged cards to, the zoom on show and the mini map's switch,
// and the requests the graph screen sends its canvas (bring every card into view, centre on a
// card). It opens the first cards once, opens, closes and reveals on request and lays the
// cards out again after each change. No widget: the canvas and the screen read it. Every
// published member has its …Changed signal.
class GraphModel final : public QObject {
    Q_OBJECT

public:
    using Path = GraphLayout::Path;

    // The most children of the top level opened at first, among its first rowLimit.
    static constexpr qsizetype firstCards = 12;

    // The mini map's switch is the setting "graphMap": on unless it holds false.
    explicit GraphModel(Settings &settings, QObject *parent = nullptr);
    ~GraphModel() override;

    const QSet<Path> &open() const { return m_open; }
    const GraphLayout &layout() const { return m_layout; }
    const QHash<Path, QPointF> &moved() const { return m_moved; }
    // The canvas's zoom as it last reported it.
    qreal scale() const { return m_scale; }
    void setScale(qreal value);
    bool showsMap() const { return m_showsMap; }
    // Stored at once, so the choice holds for later graphs and launches.
    void setShowsMap(bool value);
    // Each increase asks the canvas to bring every card into view.
    int fitVersion() const { return m_fitVersion; }
    void fit();
    // The card reveal() asks the canvas to centre on; each increase of focusVersion asks.
    std::optional<qsizetype> focus() const { return m_focus; }
    int focusVersion() const { return m_focusVersion; }
    // The canvas showing this graph, held weakly.
    GraphCanvas *canvas() const;
    void setCanvas(GraphCanvas *canvas);
    const std::shared_ptr<JSONNode> &root() const { return m_root; }
    // Layouts built so far: what was worked out for one layout holds until this moves.
    int relayouts() const { return m_relayouts; }

    // Binds the graph to the document's root, once: up to firstCards non-empty objects and
    // lists among the top level's first children open, and every card down to the table.
    void start(std::shared_ptr<JSONNode> root, const std::optional<Path> &table);
    // Opens a card, or closes it with every card opened inside it.
    void toggle(const Path &path);
    // Opens the cards down to the parent of the path and asks to centre on the card showing it.
    void reveal(const Path &path);
    // A dragged card's new corner, kept for later layouts; an index outside the layout does
    // nothing.
    void move(qsizetype card, const QPointF &to);
    void relayout();
    // Tidy Up: forgets the dragged corners, lays out again and asks to bring every card into
    // view.
    void tidyUp();

Q_SIGNALS:
    void openChanged();
    void layoutChanged();
    void scaleChanged();
    void showsMapChanged();
    void fitVersionChanged();
    void focusVersionChanged();

private:
    Settings &m_settings;
    QSet<Path> m_open;
    GraphLayout m_layout;
    QHash<Path, QPointF> m_moved;
    qreal m_scale = 1;
    bool m_showsMap = true;
    int m_fitVersion = 0;
    std::optional<qsizetype> m_focus;
    int m_focusVersion = 0;
    QPointer<QObject> m_canvas;
    std::shared_ptr<JSONNode> m_root;
    int m_relayouts = 0;
};
