#pragma once

#include "Look/AttributedText.h"
#include "Look/DynamicColor.h"
#include "Structure/GraphLayout.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppModel;
class GraphModel;
class QMenu;
class QTimer;
class Sheet;
class StructureModel;

// The graph of cards of one JSON file on a freely zoomed and panned surface: every card of the
// graph model's layout as a rounded box with a head and its rows, joined by curves from a row
// to the card it opened, over a dot grid, with a mini map while part of the graph is out of
// view. The person hovers, clicks and drags cards and rows, pans, zooms with the wheel, a pinch
// or the screen's commands and jumps through the map. A canvas point p shows at the view point
// p × scale + offset. Reads the graph model, the structure model and the sheet, owning none.
class GraphCanvas final : public QWidget {
    Q_OBJECT

public:
    using Path = GraphLayout::Path;
    using Hit = GraphLayout::Hit;

    static constexpr qreal smallest = 0.08;
    static constexpr qreal largest = 2.5;

    // The press under way: panning the background, a card pressed (moved once dragged four
    // points), or the pointer following the mini map. A card is kept by its path, since every
    // layout numbers its cards afresh.
    struct Drag {
        enum class Kind { canvas, card, map };
        Kind kind = Kind::canvas;
        QPointF from;   // canvas: the pointer at the press
        QPointF offset; // canvas: the offset at the press
        Path card;      // card: the pressed card's path
        QPointF grab;   // card: the pressed canvas point less the card's corner
        std::optional<qsizetype> row;
        bool moved = false;
    };

    // An animated move of the view, started at began seconds on the canvas's clock.
    struct Glide {
        double began = 0;
        double length = 0.3;
        qreal fromScale = 1;
        qreal toScale = 1;
        QPointF fromOffset;
        QPointF toOffset;
    };

    // Where the mini map was last drawn: its frame in the view, the canvas area it shows and
    // the scale from canvas to map.
    struct Map {
        QRectF frame;
        QRectF extent;
        qreal scale = 1;
    };

    // The search's matches on the graph: every match's path, and the cards holding a match or
    // listing one as a row.
    struct Findings {
        QSet<Path> places;
        QSet<qsizetype> cards;
    };

    GraphCanvas(AppModel &app, GraphModel *graph, StructureModel *model, Sheet *sheet,
                QWidget *parent = nullptr);
    ~GraphCanvas() override;

    QPointF offset() const { return m_offset; }
    qreal scale() const { return m_scale; }
    // The scale the view is heading for: the glide's end while one runs.
    qreal targetScale() const { return m_glide ? m_glide->toScale : m_scale; }
    const std::optional<Hit> &hovered() const { return m_hovered; }
    const std::optional<Glide> &glide() const { return m_glide; }
    const std::optional<Map> &map() const { return m_map; }
    const std::optional<Drag> &drag() const { return m_drag; }
    // The canvas area the view shows.
    QRectF visible() const;

    // Brings the canvas in line with the models: a new fit or focus request, a hovered card
    // gone from the layout, the accessible name; then a redraw.
    void sync();
    // Connectors, then cards, into a painter already set to canvas units; only what meets
    // visible is drawn, in the detail scale allows. live: hover, selection and search shown.
    void paint(QPainter &painter, const QRectF &visible, qreal scale, bool live);
    // Worked out once for each set of matches and layout.
    const std::optional<Findings> &findings();
    // The whole graph with 40 points of margin, two pixels a point unless the longer side
    // would pass 12,000 pixels, in the view's ground without its grid, map or marks; null
    // for an empty graph or when the picture can't be made.
    QImage picture();
    // The picture as PNG bytes; none when there is no picture or it doesn't encode.
    std::optional<QByteArray> png();

    // The ground, after the theme in force.
    static DynamicColor ground();
    static DynamicColor plainGround();
    static DynamicColor dot();
    static DynamicColor card();
    static DynamicColor objectTint();
    static DynamicColor listTint();
    static DynamicColor found();
    // The tint of a card, row or connector for its value.
    static DynamicColor tint(const JSONNode &value);
    // The line under a card's rows for the children it doesn't list: "and 7,880 more, in the
    // tree".
    static QString moreText(qsizetype more);

    // Zooms by a factor from the target scale, within smallest and largest, keeping the
    // canvas point under around (the view's centre when none) in place.
    void zoom(qreal factor, std::optional<QPointF> around, bool gliding);
    // The scale and offset that bring extent into view, the graph centred when it fits.
    void fitNow(const QRectF &extent);
    // Centres on a card at a scale of at least 0.85.
    void centre(qsizetype card);
    // The context menu for a point of the view; null without the structure model.
    std::unique_ptr<QMenu> menu(const QPointF &at);
    // Edit › Copy: a value is selected.
    Q_INVOKABLE bool canCopy() const;

public Q_SLOTS:
    // Edit › Copy: the selected value's text.
    void copy();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What a card shows in text, laid out once for each layout and look.
    struct RowText {
        AttributedText label;
        qreal labelWidth = 0;
        bool nested = false;  // an object or list with members
        AttributedText value; // a scalar's line, or the nested value's preview
        qreal valueWidth = 0;
        QString size;
        qreal sizeWidth = 0;
    };
    struct CardText {
        QString size;
        qreal pillWidth = 0;
        AttributedText title;
        QString more;
        QList<RowText> rows;
    };
    struct Fonts {
        QFont pill;
        QFont tag;
        QFont title;
        QFont listLabel;
        QFont objectLabel;
        QFont more;
    };

    // The graph's, the structure model's and the look's changes the canvas draws again for.
    void follow();
    const GraphLayout &layout() const;
    const CardText &text(qsizetype index);
    void drawGrid(QPainter &painter, const QRectF &visible);
    void drawConnectors(QPainter &painter, const QRectF &visible,
                        const std::optional<Path> &selected, const std::optional<Hit> &hover,
                        const Findings *found);
    void drawCard(QPainter &painter, qsizetype index, qreal scale,
                  const std::optional<Path> &selected, const std::optional<Hit> &hover,
                  const Findings *found);
    void drawCardBody(QPainter &painter, qsizetype index, qreal scale, bool selected, bool hovered,
                      const std::optional<Hit> &hover, const std::optional<Path> &selectedPath,
                      const Findings *found);
    // The card's shadow, its ground and its head's ground.
    void drawCardFrame(QPainter &painter, qsizetype index, qreal scale, bool selected,
                       bool hovered);
    // The grounds of the selected, found and pointed rows.
    void drawRowBands(QPainter &painter, qsizetype index, const std::optional<Hit> &hover,
                      const std::optional<Path> &selectedPath, const Findings *found);
    void drawCardOutline(QPainter &painter, qsizetype index, bool selected, bool hovered);
    void drawCardHead(QPainter &painter, qsizetype index);
    void drawCardRow(QPainter &painter, const GraphLayout::Row &row, const RowText &line,
                     const QRectF &band);
    void drawMap(QPainter &painter, const QRectF &visible);
    // The cards on the map, the selected one strongest and those without a match faint.
    void drawMapCards(QPainter &painter, const Map &map);

    QPointF canvasPoint(const QPointF &view) const;
    // A press on a card or one of its rows: it is selected, and a drag of the card begins.
    void pressCard(const Hit &hit, QPointF c);
    std::optional<qsizetype> cardAt(const Path &path) const;
    void glideTo(qreal scale, const QPointF &offset);
    void run();
    void tick();
    void stopGlide();
    void tell();
    void go(const QPointF &toMap);
    void hover(const std::optional<Hit> &hit);
    bool reducesMotion() const;
    double now() const;
    std::shared_ptr<JSONNode> value(const Path &path) const;
    void openAsTable(const Path &path);
    void copyValue(const Path &path);
    void copyPath(const Path &path);
    void toggleCard(const Path &path);
    void forgetTexts();

    AppModel &m_app;
    QPointer<GraphModel> m_graph;
    QPointer<StructureModel> m_model;
    QPointer<Sheet> m_sheet;
    QPointF m_offset;
    qreal m_scale = 1;
    std::optional<Hit> m_hovered;
    int m_seenFit = 0;
    int m_seenFocus = 0;
    bool m_needsFit = true;
    bool m_hasFitted = false;
    std::optional<Drag> m_drag;
    std::optional<Glide> m_glide;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    std::optional<Map> m_map;
    // The findings and the layout and matches they were worked out for.
    std::optional<Findings> m_findings;
    int m_findingsLayout = -1;
    bool m_findingsStale = true;
    // Card texts for the layout m_textsLayout; empty entries are laid out when first drawn.
    QList<std::shared_ptr<CardText>> m_texts;
    int m_textsLayout = -1;
    Fonts m_fonts;
    // What the painter covers, in its device's points: a dimmed card's layer is cut to it.
    QRectF m_surface;
    // One dot of the grid, in the ink it was drawn in.
    QPixmap m_dot;
    QColor m_dotInk;
};
