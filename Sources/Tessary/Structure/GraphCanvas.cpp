/*
 * Paints the laid-out JSON graph as cards joined by connectors, over a dotted ground, with a small
 * map in the corner. Changes in the graph, the structure model or the look only mark state and ask
 * for a repaint; the painting then works out what is missing: a pending fit, the words of a card,
 * the findings of a search. Words and findings are kept for one layout and recognised by the
 * graph's relayout count. The same card drawing serves the widget and the exported picture, which
 * leaves out selection, hover and search marks.
 */
#include "Structure/GraphCanvas.h"

#include "Icons.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Look/Theme.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/CardShadow.h"
#include "Structure/GraphModel.h"
#include "Structure/JSONLook.h"
#include "JSON/JSONNode.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {

QColor faded(QColor color, qreal alpha)
{
    // The colour's own alpha is multiplied, not replaced: a colour at 0.5 faded by 0.5 ends at
    // 0.25.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

AttributedText single(const QString &text, const QFont &font, const DynamicColor &color)
{
    AttributedText styled;
    styled.append({text, font, color});
    return styled;
}

qreal widthOf(const QString &text, const QFont &font)
{
    // Measured through the same styled text that draws it, so that the room set aside is the room
    // taken. Rounding up keeps a fraction of a point from cutting the last letter.
    return std::ceil(single(text, font, {}).width());
}

// The card's head: its top corners rounded, its foot straight, so that it needs no clip.
QPainterPath headOf(const QRectF &frame, qreal radius)
{
    const qreal x = frame.left();
    const qreal y = frame.top();
    const qreal w = frame.width();
    const qreal h = std::min(GraphLayout::head, frame.height());
    QPainterPath path;
    path.moveTo(x, y + h);
    path.lineTo(x, y + radius);
    // Qt counts angles anticlockwise from three o'clock, so 180 with a sweep of -90 runs from the
    // left side up to the top, and the next arc from the top to the right side.
    path.arcTo(QRectF(x, y, 2 * radius, 2 * radius), 180, -90);
    path.lineTo(x + w - radius, y);
    path.arcTo(QRectF(x + w - 2 * radius, y, 2 * radius, 2 * radius), 90, -90);
    path.lineTo(x + w, y + h);
    path.closeSubpath();
    return path;
}

// The canvas is one picture to assistive software.
QAccessibleInterface *accessibleCanvas(const QString &key, QObject *object)
{
    // Null for every other class leaves it to Qt's other factories.
    if (key == QLatin1StringView("GraphCanvas") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

constexpr qreal corner = 11;

// Whether the selection and the path lie on one path from the root: one holds the other.
bool onOnePath(const std::optional<GraphLayout::Path> &selected, const GraphLayout::Path &path)
{
    // With a/b/c selected, the paths a/b and a/b/c/d both count, and a/x doesn't. A selected root
    // is an empty path, which begins every path, so all of them count.
    if (!selected)
        return false;
    if (selected->size() >= path.size() && selected->first(path.size()) == path)
        return true;
    return path.size() >= selected->size() && path.first(selected->size()) == *selected;
}

// A connector from a row's knob to its card: a curve, and the ring where it arrives. A lit one
// is stronger, a dim one (its card holds no match) fainter.
void drawConnector(QPainter &painter, QLineF ends, const QColor &ink, const QColor &ground,
                   bool lit, bool dim)
{
    const QPointF start = ends.p1();
    const QPointF end = ends.p2();
    // The control points lie level with the ends, so the curve leaves and arrives horizontally.
    // Cards 60 apart would give a reach of 30; the floor of 40 keeps the bend visible when they
    // stand close or nearly above each other.
    const qreal reach = std::max(std::abs(end.x() - start.x()) / 2, 40.0);
    QPainterPath curve(start);
    curve.cubicTo(QPointF(start.x() + reach, start.y()), QPointF(end.x() - reach, end.y()), end);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(faded(ink, dim ? 0.15 : (lit ? 0.95 : 0.55)), lit ? 2.2 : 1.5,
                        Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(curve);
    const QRectF knob(end.x() - 4, end.y() - 4, 8, 8);
    painter.setPen(Qt::NoPen);
    // The disc is filled before the ring is drawn, so that the end of the curve doesn't show
    // inside it.
    painter.setBrush(ground);
    painter.drawEllipse(knob);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(faded(ink, dim ? 0.2 : 1), 1.6));
    painter.drawEllipse(knob.adjusted(0.8, 0.8, -0.8, -0.8));
}

// A nested row's knob: filled while its card is drawn, a ring while it is closed.
void drawRowKnob(QPainter &painter, const QRectF &band, const QColor &marker, bool open)
{
    const QRectF knob(band.right() - 17, band.center().y() - 4, 8, 8);
    if (open) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(marker);
        painter.drawEllipse(knob);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(faded(marker, 0.8), 1.3));
        // Drawn in by half the pen's width, so that the ring's outer edge matches the filled knob
        // of 8 by 8.
        painter.drawEllipse(knob.adjusted(0.65, 0.65, -0.65, -0.65));
    }
}

} // namespace

GraphCanvas::GraphCanvas(AppModel &app, GraphModel *graph, StructureModel *model, Sheet *sheet,
                         QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_graph(graph)
    , m_model(model)
    , m_sheet(sheet)
{
    // A static's initialiser runs once, so the factory is installed once per process however many
    // canvases are made.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleCanvas);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("graphCanvas"));
    // Qt no longer clears the widget before painting, so paintEvent has to cover the whole of it,
    // which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_clock.start();
    // The fonts must be there before anything is measured. follow() then notes the current fit and
    // focus versions before sync() compares them, so a request made before this canvas existed
    // isn't taken for a new one.
    forgetTexts();
    follow();
    sync();
}

void GraphCanvas::follow()
{
    if (m_graph) {
        m_graph->setCanvas(this);
        // Fit and focus are requests told by a counter: sync() acts when the number differs from
        // the one noted here. That way one slot can serve all these signals without knowing which
        // of them called.
        m_seenFit = m_graph->fitVersion();
        m_seenFocus = m_graph->focusVersion();
        for (auto signal :
             {&GraphModel::layoutChanged, &GraphModel::openChanged, &GraphModel::showsMapChanged,
              &GraphModel::fitVersionChanged, &GraphModel::focusVersionChanged})
            connect(m_graph, signal, this, &GraphCanvas::sync);
    }
    if (m_model) {
        for (auto signal : {&StructureModel::findChanged, &StructureModel::matchesChanged})
            connect(m_model, signal, this, [this] {
                // Only marked here: findings() builds them again at the next paint, so several
                // changes within one turn of the event loop cost one rebuild.
                m_findingsStale = true;
                sync();
            });
        for (auto signal : {&StructureModel::selectedChanged, &StructureModel::stateChanged})
            connect(m_model, signal, this, &GraphCanvas::sync);
    }
    // A new look may bring other fonts, and the kept words were measured in the old ones.
    connect(&Look::shared(), &Look::changed, this, [this] {
        forgetTexts();
        update();
    });
}

GraphCanvas::~GraphCanvas() = default;

const GraphLayout &GraphCanvas::layout() const
{
    // Callers get a reference, so without a graph it has to point at something that outlives the
    // call.
    static const GraphLayout none;
    return m_graph ? m_graph->layout() : none;
}

QRectF GraphCanvas::visible() const
{
    // The inverse of the painter's transform, where a widget point is the graph point times the
    // scale plus the offset. With an offset of (-100, 50), a scale of 0.5 and a widget of 800 by
    // 400, this is the graph's area from (200, -100), 1600 wide and 800 high.
    return QRectF(-m_offset.x() / m_scale, -m_offset.y() / m_scale, width() / m_scale,
                  height() / m_scale);
}

void GraphCanvas::sync()
{
    if (!m_graph)
        return;
    m_graph->setCanvas(this);
    if (m_graph->fitVersion() != m_seenFit) {
        m_seenFit = m_graph->fitVersion();
        // The fit waits for paintEvent, since the widget may not have its size yet.
        m_needsFit = true;
    }
    if (m_graph->focusVersion() != m_seenFocus) {
        // Noted before centring, so that a further sync() with the same version doesn't centre
        // again.
        m_seenFocus = m_graph->focusVersion();
        // Centring clears a fit asked in the same turn: the focus wins.
        if (const std::optional<qsizetype> focus = m_graph->focus())
            centre(*focus);
    }
    // The hover is kept as an index into the cards, and a new layout may have fewer of them.
    if (m_hovered && m_hovered->card >= layout().cards.size())
        m_hovered.reset();
    setAccessibleName(tr("Graph of the JSON file: %1 cards").arg(layout().cards.size()));
    update();
}

DynamicColor GraphCanvas::plainGround()
{
    static const DynamicColor color =
        DynamicColor::pair(Qt::white, QColor::fromRgbF(0.067f, 0.067f, 0.075f));
    return color;
}

DynamicColor GraphCanvas::dot()
{
    // Both are see-through, so the dots take on the ground of any theme: black at 41 of 255, about
    // 16 percent, and white at 33, about 13 percent.
    static const DynamicColor color =
        DynamicColor::pair(QColor(0, 0, 0, qRound(0.16 * 255)), QColor(255, 255, 255, 33));
    return color;
}

DynamicColor GraphCanvas::card()
{
    static const DynamicColor color =
        DynamicColor::pair(Qt::white, QColor::fromRgbF(0.149f, 0.149f, 0.169f));
    return color;
}

DynamicColor GraphCanvas::objectTint()
{
    static const DynamicColor color(QColor::fromRgbF(0.43f, 0.34f, 0.97f));
    return color;
}

DynamicColor GraphCanvas::listTint()
{
    static const DynamicColor color(QColor::fromRgbF(0.07f, 0.65f, 0.58f));
    return color;
}

DynamicColor GraphCanvas::found()
{
    static const DynamicColor color(QColor::fromRgbF(0.96f, 0.65f, 0.11f));
    return color;
}

DynamicColor GraphCanvas::ground()
{
    // A theme with a ground of its own wins; the others get the plain one.
    const std::optional<Themes::Pair> pair = Themes::ground(Look::shared().theme());
    return pair ? DynamicColor(pair->first, pair->second) : plainGround();
}

DynamicColor GraphCanvas::tint(const JSONNode &value)
{
    // Whatever isn't an array takes the object's tint.
    return value.kind() == JSONNode::Kind::array ? listTint() : objectTint();
}

QString GraphCanvas::moreText(qsizetype more)
{
    //: At the foot of a JSON graph card that lists only its first items
    return tr("and %1 more, in the tree").arg(QLocale().toString(qint64(more)));
}

void GraphCanvas::forgetTexts()
{
    // The words go together with the fonts they were measured in. Resetting the stamp makes text()
    // size the emptied list again before it indexes it.
    m_texts.clear();
    m_textsLayout = -1;
    // The fonts are given by position, so their order has to follow the fields of Fonts.
    m_fonts = Fonts{AppFont::interface(10.5, QFont::Normal, AppFont::Design::monospaced),
                    AppFont::interface(10.5, QFont::Medium),
                    AppFont::interface(13, QFont::DemiBold),
                    AppFont::interface(11, QFont::Normal, AppFont::Design::monospaced),
                    AppFont::interface(11.5, QFont::Medium, AppFont::Design::monospaced),
                    AppFont::interface(10.5, QFont::Normal)};
}

const GraphCanvas::CardText &GraphCanvas::text(qsizetype index)
{
    // Words are made for a card when it is first drawn close enough to read, then kept until the
    // next relayout, so a large graph only pays for what was looked at. The index must be one of
    // the current layout's cards. The reference returned holds until the next relayout or
    // forgetTexts().
    const int built = m_graph ? m_graph->relayouts() : -1;
    if (m_textsLayout != built) {
        m_texts.clear();
        m_texts.resize(layout().cards.size());
        m_textsLayout = built;
    }
    std::shared_ptr<CardText> &held = m_texts[index];
    if (held)
        return *held;
    const GraphLayout::Card &shown = layout().cards.at(index);
    auto made = std::make_shared<CardText>();
    made->size = JSONLook::size(*shown.value);
    // The 12 is 6 points of padding on each side of the text, which drawCardHead() counts on when
    // it places the size inside the pill.
    made->pillWidth = widthOf(made->size, m_fonts.pill) + 12;
    made->title = single(shown.title, m_fonts.title, SystemColor::label());
    if (shown.more > 0)
        made->more = moreText(shown.more);
    const bool list = shown.value->kind() == JSONNode::Kind::array;
    made->rows.reserve(shown.rows.size());
    for (const GraphLayout::Row &row : shown.rows) {
        RowText line;
        line.label = single(row.label, list ? m_fonts.listLabel : m_fonts.objectLabel,
                            list ? JSONLook::faint() : JSONLook::key());
        // A long key gets at most 45 percent of the card's width, so that some room is left for
        // the value.
        line.labelWidth = std::min(0.45 * GraphLayout::width, std::ceil(line.label.width()) + 2);
        // A value without a count, and an empty list or object, are not nested: they get no size
        // and no knob, and are shown like a plain value at the right.
        line.nested = row.value->count().value_or(0) > 0;
        if (line.nested) {
            line.size = JSONLook::size(*row.value);
            line.sizeWidth = widthOf(line.size, m_fonts.pill);
            line.value = JSONLook::line(*row.value, 40, true);
        } else {
            line.value = JSONLook::line(*row.value, 60, false);
            line.value.alignment = Qt::AlignRight;
        }
        line.valueWidth = line.value.width();
        made->rows.append(std::move(line));
    }
    held = std::move(made);
    return *held;
}

void GraphCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ground().resolve(this));
    const QRectF extent = layout().extent();
    if (m_needsFit && width() > 40 && height() > 40 && !extent.isEmpty()) {
        // A fit needs a real size and a graph with some extent, so the flag stays up through
        // paints that come too early. It is lowered before fitting, so one request fits once.
        m_needsFit = false;
        fitNow(extent);
    }
    // Read after the fit, which changes what is in view.
    const QRectF seen = visible();
    if (m_scale >= 0.12)
        drawGrid(painter, seen);
    if (!m_graph) {
        // Without a map on screen none may be remembered, or its old frame would still count as
        // there.
        m_map.reset();
        return;
    }
    painter.save();
    painter.translate(m_offset);
    painter.scale(m_scale, m_scale);
    // In the widget's points, the space the world transform maps to: drawCard() cuts its layers to
    // it.
    m_surface = QRectF(rect());
    paint(painter, seen, m_scale, true);
    painter.restore();
    // The map is laid out in widget points, so it comes after the pan and zoom are undone, and
    // last, to lie on top of the cards.
    drawMap(painter, seen);
}

void GraphCanvas::drawGrid(QPainter &painter, const QRectF &seen)
{
    qreal spacing = 24;
    // Doubling keeps the dots at least 14 points apart on screen, and each wider grid is a subset
    // of the finer one. At a scale of 0.25, 24 gives 6, 48 gives 12 and 96 gives 24, so 96 is
    // used. The scale must be above zero or this never ends; paintEvent draws no grid below 0.12.
    while (spacing * m_scale < 14)
        spacing *= 2;
    // Every dot stands on a whole point, so one drawn dot serves them all: a few thousand
    // copies of it cost far less than as many round strokes.
    const QColor ink = dot().resolve(this);
    const qreal ratio = devicePixelRatioF();
    // The dot is made again only when the screen's pixel ratio or the ink changes. The painter on
    // it ends with this block, before the pixmap is drawn from.
    if (m_dot.isNull() || m_dot.devicePixelRatio() != ratio || m_dotInk != ink) {
        m_dot = QPixmap(QSize(4, 4) * ratio);
        m_dot.setDevicePixelRatio(ratio);
        m_dot.fill(Qt::transparent);
        QPainter drawing(&m_dot);
        drawing.setRenderHint(QPainter::Antialiasing);
        drawing.setPen(Qt::NoPen);
        drawing.setBrush(ink);
        drawing.drawEllipse(QRectF(2 - 0.85, 2 - 0.85, 1.7, 1.7));
        m_dotInk = ink;
    }
    // Starting at a multiple of the spacing ties the dots to the graph, so they move with it when
    // it is panned: a left edge at -30 with a spacing of 24 starts at -48. The painter isn't
    // transformed here, so each point is scaled and shifted by hand, and the 2 centres the 4-point
    // pixmap on it.
    const qreal left = std::floor(seen.left() / spacing) * spacing;
    const qreal top = std::floor(seen.top() / spacing) * spacing;
    for (qreal x = left; x < seen.right(); x += spacing)
        for (qreal y = top; y < seen.bottom(); y += spacing)
            painter.drawPixmap(QPointF(std::round(x * m_scale + m_offset.x()) - 2,
                                       std::round(y * m_scale + m_offset.y()) - 2),
                               m_dot);
}

const std::optional<GraphCanvas::Findings> &GraphCanvas::findings()
{
    const int built = m_graph ? m_graph->relayouts() : -1;
    if (!m_findingsStale && m_findingsLayout == built)
        return m_findings;
    // Stamped before the early return below, so that having no findings is remembered too.
    m_findingsStale = false;
    m_findingsLayout = built;
    m_findings.reset();
    // No search, or one that matches nothing, gives no findings at all rather than empty ones: an
    // empty set of cards would dim the whole graph.
    if (!m_model || m_model->find().trimmed().isEmpty() || m_model->matches().isEmpty())
        return m_findings;
    Findings made;
    QSet<Path> holding;
    for (const Path &match : m_model->matches()) {
        made.places.insert(match);
        // Each beginning of the match is kept, from the empty root path to the match itself. A
        // match at a/b/c adds the root, a, a/b and a/b/c, so the cards that lead to it stay bright
        // along with the one that shows it.
        for (qsizetype length = 0; length <= match.size(); ++length)
            holding.insert(match.first(length));
    }
    const QList<GraphLayout::Card> &cards = layout().cards;
    for (qsizetype at = 0; at < cards.size(); ++at) {
        bool hit = holding.contains(cards.at(at).path);
        for (qsizetype row = 0; !hit && row < cards.at(at).rows.size(); ++row)
            hit = made.places.contains(cards.at(at).rows.at(row).path);
        if (hit)
            made.cards.insert(at);
    }
    m_findings = std::move(made);
    return m_findings;
}

void GraphCanvas::paint(QPainter &painter, const QRectF &seen, qreal scale, bool live)
{
    if (!m_graph)
        return;
    // These stay empty for a picture, and the drawing below reads empty as nothing selected,
    // hovered or searched for.
    const Findings *marks = nullptr;
    std::optional<Path> selected;
    std::optional<Hit> hover;
    if (live) {
        if (const std::optional<Findings> &made = findings())
            marks = &*made;
        if (m_model)
            selected = m_model->selected();
        hover = m_hovered;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // Connectors come first, so that cards cover the ones that pass behind them.
    drawConnectors(painter, seen, selected, hover, marks);
    const QList<GraphLayout::Card> &cards = layout().cards;
    for (qsizetype at = 0; at < cards.size(); ++at)
        if (cards.at(at).frame.adjusted(-30, -30, 30, 30).intersects(seen))
            drawCard(painter, at, scale, selected, hover, marks);
}

void GraphCanvas::drawConnectors(QPainter &painter, const QRectF &seen,
                                 const std::optional<Path> &selected,
                                 const std::optional<Hit> &hover, const Findings *marks)
{
    const QList<GraphLayout::Card> &cards = layout().cards;
    const QColor ground = card().resolve(this);
    painter.save();
    for (qsizetype from = 0; from < cards.size(); ++from) {
        const GraphLayout::Card &parent = cards.at(from);
        for (qsizetype j = 0; j < parent.rows.size(); ++j) {
            const GraphLayout::Row &row = parent.rows.at(j);
            // A closed row has no child. The index is checked against the list before it is used
            // to reach the child's card.
            if (!row.child || *row.child < 0 || *row.child >= cards.size())
                continue;
            const qsizetype to = *row.child;
            const QRectF &child = cards.at(to).frame;
            // The start is the centre of the row's knob: drawRowKnob() puts its left edge 17 in
            // from the card's side and makes it 8 wide, which gives 13. For the row at index 2 it
            // lies two and a half rows below the head.
            const QPointF start(parent.frame.right() - 13, parent.frame.top() + GraphLayout::head +
                                                               GraphLayout::rowHeight * j +
                                                               GraphLayout::rowHeight / 2);
            const QPointF end(child.left(), child.top() + 18);
            // The added 1 keeps a level connector from having a box of no height, which never
            // intersects anything and would leave the line out.
            const QRectF box(std::min(start.x(), end.x()), std::min(start.y(), end.y()),
                             std::abs(end.x() - start.x()) + 1, std::abs(end.y() - start.y()) + 1);
            if (!box.intersects(seen))
                continue;
            const bool lit = (hover && (hover->card == from || hover->card == to)) ||
                             onOnePath(selected, row.path);
            // Only the card at the far end counts: a bright card still has faint connectors to
            // children without a match.
            const bool dim = marks && !marks->cards.contains(to);
            drawConnector(painter, {start, end}, tint(*row.value).resolve(this), ground, lit, dim);
        }
    }
    painter.restore();
}

void GraphCanvas::drawCard(QPainter &painter, qsizetype index, qreal scale,
                           const std::optional<Path> &selected, const std::optional<Hit> &hover,
                           const Findings *marks)
{
    const GraphLayout::Card &shown = layout().cards.at(index);
    // The root's path is empty, and it is never outlined as selected.
    const bool isSelected = selected && *selected == shown.path && !shown.path.isEmpty();
    const bool isHovered = hover && hover->card == index;
    const bool dimmed = marks && !marks->cards.contains(index);
    if (!dimmed) {
        drawCardBody(painter, index, scale, isSelected, isHovered, hover, selected, marks);
        return;
    }
    // Dimmed as a whole: drawn on a layer of its own, laid down at the dimming's opacity.
    const QTransform world = painter.worldTransform();
    const qreal zoom = std::sqrt(std::abs(world.determinant()));
    // Room for what is drawn outside the frame, turned from points on screen into graph units: 50
    // points at a zoom of 0.5 are 100 units. Up to a scale of 0.4 drawCardFrame() casts no shadow,
    // so 2 points for the outline are enough.
    const qreal spread = (scale > 0.4 ? 50.0 : 2.0) / std::max(zoom, 0.01);
    const QRect region = world.mapRect(shown.frame.adjusted(-spread, -spread, spread, spread))
                             .intersected(m_surface)
                             .toAlignedRect();
    if (region.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The layer has one pixel for each pixel of the device, while its coordinates stay in points
    // once the ratio is set. The region was cut to the surface before, so a huge card in close-up
    // doesn't ask for a huge image.
    QImage layer(region.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter inside(&layer);
        inside.setRenderHints(painter.renderHints());
        // The same transform, then moved so that the region's corner falls on the layer's origin.
        inside.setTransform(world * QTransform::fromTranslate(-region.x(), -region.y()));
        drawCardBody(inside, index, scale, isSelected, isHovered, hover, selected, marks);
    }
    painter.save();
    // The region is already in the surface's coordinates; with the world transform left on, the
    // pan and zoom would apply twice.
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * 0.35);
    painter.drawImage(region.topLeft(), layer);
    painter.restore();
}

void GraphCanvas::drawCardBody(QPainter &painter, qsizetype index, qreal scale, bool isSelected,
                               bool isHovered, const std::optional<Hit> &hover,
                               const std::optional<Path> &selected, const Findings *marks)
{
    const GraphLayout::Card &shown = layout().cards.at(index);
    const QColor ink = tint(*shown.value).resolve(palette());
    // The order matters: the row bands lie over the card's fill, and the outline goes over the
    // bands, so that a highlighted row doesn't hide it. The hover is passed on only for the card
    // it is in, since drawRowBands() compares nothing but the row's number.
    drawCardFrame(painter, index, scale, isSelected, isHovered);
    drawRowBands(painter, index, isHovered ? hover : std::nullopt, selected, marks);
    drawCardOutline(painter, index, isSelected, isHovered);
    // Far out a card is its shape and its colour; its words come as they can be read.
    if (scale <= 0.22) {
        // Returning before text() is called means that a graph seen from afar builds no words.
        // From above 0.22 the head has its words, and from above 0.42 the rows have theirs.
        painter.fillPath(headOf(shown.frame, corner), faded(ink, 0.5));
        return;
    }
    drawCardHead(painter, index);
    if (scale <= 0.42)
        return;
    // Built from this same layout, so its rows match the card's by index.
    const CardText &words = text(index);
    const QRectF &frame = shown.frame;
    for (qsizetype j = 0; j < shown.rows.size(); ++j) {
        const QRectF band(frame.left(),
                          frame.top() + GraphLayout::head + GraphLayout::rowHeight * j,
                          frame.width(), GraphLayout::rowHeight);
        drawCardRow(painter, shown.rows.at(j), words.rows.at(j), band);
    }
    // This line takes the slot after the last row shown.
    if (shown.more > 0) {
        const QRectF band(frame.left(),
                          frame.top() + GraphLayout::head +
                              GraphLayout::rowHeight * shown.rows.size(),
                          frame.width(), GraphLayout::rowHeight);
        single(words.more, m_fonts.more, SystemColor::tertiaryLabel())
            .draw(&painter, QRectF(band.left() + 12, band.top() + 5, band.width() - 24, 14),
                  palette());
    }
}

void GraphCanvas::drawCardFrame(QPainter &painter, qsizetype index, qreal scale, bool isSelected,
                                bool isHovered)
{
    const GraphLayout::Card &shown = layout().cards.at(index);
    const QRectF &frame = shown.frame;
    const QPalette &colours = palette();
    const QColor ink = tint(*shown.value).resolve(colours);
    const QColor label = SystemColor::label().resolve(colours);
    QPainterPath outline;
    outline.addRoundedRect(frame, corner, corner);
    // Small cards do without a shadow, which would hardly show and costs a draw for each card.
    // drawCard() relies on this same limit for the size of its layer.
    if (scale > 0.4) {
        if (isSelected)
            CardShadow::draw(painter, frame, corner, faded(ink, 0.32), QPointF(0, 8), 26);
        else
            CardShadow::draw(painter, frame, corner, faded(Qt::black, isHovered ? 0.18 : 0.12),
                             QPointF(0, 5), 16);
    }
    painter.fillPath(outline, card().resolve(colours));
    painter.fillPath(headOf(frame, corner), faded(ink, 0.085));
    painter.fillRect(QRectF(frame.left(), frame.top() + 35.5, frame.width(), 0.5),
                     faded(label, 0.08));
}

void GraphCanvas::drawRowBands(QPainter &painter, qsizetype index, const std::optional<Hit> &hover,
                               const std::optional<Path> &selected, const Findings *marks)
{
    const GraphLayout::Card &shown = layout().cards.at(index);
    const QRectF &frame = shown.frame;
    const QPalette &colours = palette();
    const QColor label = SystemColor::label().resolve(colours);
    QPainterPath outline;
    outline.addRoundedRect(frame, corner, corner);
    for (qsizetype j = 0; j < shown.rows.size(); ++j) {
        const GraphLayout::Row &row = shown.rows.at(j);
        // An invalid colour stands for no band. One fill is chosen per row: the selection wins
        // over a match, and a match over the hover, so a selected match shows only as selected.
        QColor fill;
        if (selected && *selected == row.path)
            fill = faded(DynamicColor::role(QPalette::Highlight).resolve(colours), 0.16);
        else if (marks && marks->places.contains(row.path))
            fill = faded(found().resolve(colours), 0.2);
        else if (hover && hover->row == j)
            fill = faded(label, 0.05);
        if (!fill.isValid())
            continue;
        const QRectF band(frame.left(),
                          frame.top() + GraphLayout::head + GraphLayout::rowHeight * j,
                          frame.width(), GraphLayout::rowHeight);
        // Only the last row can reach into the rounded corners.
        if (band.bottom() + corner > frame.bottom()) {
            painter.save();
            painter.setClipPath(outline, Qt::IntersectClip);
            painter.fillRect(band, fill);
            painter.restore();
        } else {
            painter.fillRect(band, fill);
        }
    }
}

void GraphCanvas::drawCardOutline(QPainter &painter, qsizetype index, bool isSelected,
                                  bool isHovered)
{
    const GraphLayout::Card &shown = layout().cards.at(index);
    const QColor ink = tint(*shown.value).resolve(palette());
    QPainterPath outline;
    outline.addRoundedRect(shown.frame, corner, corner);
    painter.setBrush(Qt::NoBrush);
    if (isSelected)
        painter.setPen(QPen(ink, 2));
    else if (isHovered)
        painter.setPen(QPen(faded(ink, 0.7), 1.4));
    else
        painter.setPen(QPen(faded(SystemColor::label().resolve(palette()), 0.14), 0.75));
    painter.drawPath(outline);
}

void GraphCanvas::drawCardHead(QPainter &painter, qsizetype index)
{
    // The kind's badge, the size pill, the table's tag and the title.
    const GraphLayout::Card &shown = layout().cards.at(index);
    // The head is filled in from both ends, the badge at the left and then the pill and the tag at
    // the right, and the title gets what remains between them.
    const qreal x = shown.frame.left();
    const qreal y = shown.frame.top();
    const qreal w = shown.frame.width();
    const QPalette &colours = palette();
    const QColor ink = tint(*shown.value).resolve(colours);
    const QColor label = SystemColor::label().resolve(colours);
    const CardText &words = text(index);
    const QRectF badge(x + 10, y + 8, 20, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(badge, 6, 6);
    (shown.value->kind() == JSONNode::Kind::array ? Icons::brackets() : Icons::braces())
        .draw(badge.adjusted(3.5, 3.5, -3.5, -3.5), Qt::white, &painter);
    const QRectF pill(x + w - 10 - words.pillWidth, y + 10, words.pillWidth, 16);
    painter.setBrush(faded(label, 0.07));
    painter.drawRoundedRect(pill, 8, 8);
    single(words.size, m_fonts.pill, SystemColor::secondaryLabel())
        .draw(&painter, QRectF(pill.left() + 6, y + 11.5, words.pillWidth - 10, 14), colours);
    // Stays 0 on the other cards, so their titles keep the tag's room.
    qreal tagWidth = 0;
    if (m_model && m_model->tablePath() == shown.path) {
        //: A tag on the JSON graph's card that is the table on show
        const AttributedText tag = single(tr("the table"), m_fonts.tag, Brand::tint());
        tagWidth = std::ceil(tag.width()) + 8;
        tag.draw(&painter, QRectF(pill.left() - tagWidth, y + 11, tagWidth, 14), colours);
    }
    // In a card 240 wide with a pill of 50 and no tag, the title has 240 - 39 - 10 - 50 - 8 = 133
    // points; a tag of 60 would leave it 73.
    words.title.draw(&painter,
                     QRectF(x + 39, y + 9.5, w - 39 - 10 - words.pillWidth - tagWidth - 8, 18),
                     colours);
}

void GraphCanvas::drawCardRow(QPainter &painter, const GraphLayout::Row &row, const RowText &line,
                              const QRectF &band)
{
    const QPalette &colours = palette();
    // The row's layout goes from left to right by the widths text() measured, so nothing is
    // measured again while painting.
    line.label.draw(&painter, QRectF(band.left() + 12, band.top() + 4.5, line.labelWidth, 16),
                    colours);
    if (!line.nested) {
        const qreal right = band.right() - 12;
        // The room between the label and the right margin, with a gap of 12. In a band 240 wide
        // with a label of 60 it is 228 - 84 = 144.
        const qreal room = right - (band.left() + 12 + line.labelWidth + 12);
        // A value 200 wide is cut to those 144 points, and one 5 wide takes 7. With 8 points or
        // less for a value that doesn't fit, it is left out, since nothing readable would remain.
        const qreal drawn = std::min(room, line.valueWidth + 2);
        // A value that fits whole is drawn however short: a one-digit value is 8 points.
        if (drawn > 8 || (drawn > 0 && drawn >= line.valueWidth + 2))
            line.value.draw(&painter, QRectF(right - drawn, band.top() + 4, drawn, 16), colours);
        return;
    }
    // A nested value: its size, a faded preview where there is room, and the knob its
    // connector leaves from, filled when its card is drawn.
    const qreal right = band.right() - 26 - line.sizeWidth;
    single(line.size, m_fonts.pill, SystemColor::secondaryLabel())
        .draw(&painter, QRectF(right, band.top() + 5, line.sizeWidth + 2, 14), colours);
    // The preview gets what lies between the label and the size, and is dropped at 40 points or
    // less.
    const qreal left = band.left() + 12 + line.labelWidth + 10;
    const qreal room = right - 10 - left;
    if (room > 40) {
        painter.save();
        painter.setClipRect(QRectF(left, band.top(), room, GraphLayout::rowHeight),
                            Qt::IntersectClip);
        painter.setOpacity(painter.opacity() * 0.75);
        // The box is far wider than the room, so it is the clip that ends the preview, at the edge
        // of its room. The clip and the lower opacity end with restore(), before the knob is drawn
        // at full strength.
        line.value.draw(&painter, QRectF(left, band.top() + 4, 2000, 16), colours);
        painter.restore();
    }
    drawRowKnob(painter, band, tint(*row.value).resolve(colours), row.child.has_value());
}

void GraphCanvas::drawMap(QPainter &painter, const QRectF &seen)
{
    // Cleared first, so that m_map holds a value only while a map is on screen. There is none when
    // the whole graph is in view already, or when the widget is too small to spare the corner.
    m_map.reset();
    const QRectF extent = layout().extent();
    if (!m_graph || !m_graph->showsMap() || extent.isEmpty() || !(extent.width() > 0) ||
        !(extent.height() > 0) || seen.contains(extent) || width() <= 520 || height() <= 380)
        return;
    const QRectF shown = extent.adjusted(-40, -40, 40, 40);
    // The smaller of the two scales fits the graph into 196 by 132 without stretching it. An area
    // of 1960 by 660 gives 0.2 for the height and 0.1 for the width, so 0.1 is used: 196 by 66, in
    // a frame of 208 by 78 with its padding of 6 on each side.
    const qreal m = std::min(132 / shown.height(), 196 / shown.width());
    const QSizeF content(shown.width() * m, shown.height() * m);
    const QRectF frame(width() - 14 - (content.width() + 12),
                       height() - 56 - (content.height() + 12), content.width() + 12,
                       content.height() + 12);
    m_map = Map{frame, shown, m};
    const QPalette &colours = palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(frame, 10, 10);
    CardShadow::draw(painter, frame, 10, faded(Qt::black, 0.16), QPointF(0, 4), 14);
    painter.fillPath(panel, faded(card().resolve(colours), 0.94));
    painter.strokePath(panel, QPen(faded(SystemColor::label().resolve(colours), 0.12), 0.75));
    painter.setClipPath(panel, Qt::IntersectClip);
    drawMapCards(painter, *m_map);
    // The part in view, placed by the same formula as the cards in drawMapCards(): the frame's
    // corner, the padding, then the scaled distance from the area's corner. It is cut to just
    // inside the panel, as the view may reach past the graph.
    const QRectF area = QRectF(frame.left() + 6 + m * (seen.left() - shown.left()),
                               frame.top() + 6 + m * (seen.top() - shown.top()), m * seen.width(),
                               m * seen.height())
                            .intersected(frame.adjusted(1.5, 1.5, -1.5, -1.5));
    if (!area.isEmpty() && area.width() > 2 && area.height() > 2) {
        const QColor accent = DynamicColor::role(QPalette::Highlight).resolve(colours);
        painter.setBrush(faded(accent, 0.1));
        painter.setPen(QPen(accent, 1.4));
        painter.drawRoundedRect(area, 3, 3);
    }
    painter.restore();
}

void GraphCanvas::drawMapCards(QPainter &painter, const Map &map)
{
    const QPalette &colours = palette();
    const std::optional<Findings> &marks = findings();
    const std::optional<Path> selected = m_model ? m_model->selected() : std::nullopt;
    const QList<GraphLayout::Card> &cards = layout().cards;
    const qreal m = map.scale;
    painter.setPen(Qt::NoPen);
    for (qsizetype at = 0; at < cards.size(); ++at) {
        const QRectF &of = cards.at(at).frame;
        // Blocks have a least size of 3 by 2, so that a card doesn't vanish from the map of a
        // large graph.
        const QRectF block(map.frame.left() + 6 + m * (of.left() - map.extent.left()),
                           map.frame.top() + 6 + m * (of.top() - map.extent.top()),
                           std::max(m * of.width(), 3.0), std::max(m * of.height(), 2.0));
        // The selected card is solid even when the search would fade it.
        qreal alpha = marks ? (marks->cards.contains(at) ? 0.7 : 0.2) : 0.7;
        if (selected && *selected == cards.at(at).path)
            alpha = 1;
        // Never more than half of the shorter side: the smallest block, 3 by 2, gets a radius of
        // 1.
        const qreal radius = std::min({block.width() / 2, block.height() / 2, 1.5});
        painter.setBrush(faded(tint(*cards.at(at).value).resolve(colours), alpha));
        painter.drawRoundedRect(block, radius, radius);
    }
}

QImage GraphCanvas::picture()
{
    const QRectF extent = layout().extent();
    if (extent.isEmpty())
        return {};
    // The same margin of 40 that the map leaves around the graph.
    const QRectF whole = extent.adjusted(-40, -40, 40, 40);
    // Twice the size, unless the longer side would then pass 12,000 pixels. A graph of 1000 by 500
    // becomes 2000 by 1000, and one 24,000 wide is halved to 12,000.
    const qreal pixels = std::min(12000 / std::max(whole.width(), whole.height()), 2.0);
    // Up to 12,000 by 12,000 pixels, 576 MB: a refused allocation is a null image, no crash.
    QImage image(int(whole.width() * pixels), int(whole.height() * pixels),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    if (!painter.isActive())
        return {};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels, pixels);
    // A new image holds whatever was in memory, so the ground has to cover all of it. It is filled
    // before the shift below, while the origin is still the picture's corner.
    painter.fillRect(QRectF(QPointF(0, 0), whole.size()), ground().resolve(this));
    painter.translate(-whole.topLeft());
    // Shared with the widget's painting, which sets it anew each time.
    m_surface = QRectF(image.rect());
    // The scale is given as 1 whatever the picture's real one, so that even a much reduced graph
    // is drawn with its shadows and all its words.
    paint(painter, whole, 1, false);
    return image;
}

std::optional<QByteArray> GraphCanvas::png()
{
    const QImage image = picture();
    // No value covers both an empty graph or refused image and an encoding that failed.
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}
