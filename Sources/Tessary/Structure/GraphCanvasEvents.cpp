/*
 * Turns mouse, wheel, pinch and key input into changes of the canvas's offset, scale, selection
 * and card layout. View points go through canvasPoint and the layout's hit test, and a press
 * leaves a drag that later moves and the release read. Scale changes go through zoom, fitNow or
 * centre, which either set the view at once or hand it to a glide stepped by a timer. Panning, map
 * jumps and presses on the graph stop a running glide first, as its next tick would overwrite
 * their offset. The graph model hears of a new scale afterwards, through tell.
 */
#include "Structure/GraphCanvas.h"

#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/GraphModel.h"
#include "Structure/JSONLook.h"
#include "JSON/JSONNode.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

// An object or a list with members: a row that opens a card.
bool opens(const JSONNode &value)
{
    // A value without a count and an empty list both come out as 0, so neither opens a card.
    return value.count().value_or(0) > 0;
}

} // namespace

QPointF GraphCanvas::canvasPoint(const QPointF &view) const
{
    // The inverse of p × scale + offset: with offset (100, 40) and scale 0.5, the view point (150,
    // 60) is the canvas point (100, 40).
    return (view - m_offset) / m_scale;
}

std::optional<qsizetype> GraphCanvas::cardAt(const Path &path) const
{
    // A search by path, because a card index is good for one layout only. None means the card is
    // no longer laid out.
    const QList<GraphLayout::Card> &cards = layout().cards;
    for (qsizetype at = 0; at < cards.size(); ++at)
        if (cards.at(at).path == path)
            return at;
    return std::nullopt;
}

std::shared_ptr<JSONNode> GraphCanvas::value(const Path &path) const
{
    // Null until the structure is ready and has a root, so callers must check the result even for
    // a path taken from the layout.
    if (!m_model || m_model->state().kind != StructureModel::State::Kind::ready ||
        !m_model->state().root)
        return nullptr;
    return m_model->state().root->value(path);
}

void GraphCanvas::hover(const std::optional<Hit> &hit)
{
    if (hit != m_hovered) {
        m_hovered = hit;
        update();
    }
    // The hit may come from another layout than the present one, so both its card and its row are
    // checked against the current sizes before use.
    const GraphLayout::Card *shown =
        hit && hit->card < layout().cards.size() ? &layout().cards.at(hit->card) : nullptr;
    const bool link = shown && hit->row && *hit->row < shown->rows.size() &&
                      opens(*shown->rows.at(*hit->row).value);
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GraphCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (!m_model)
        return;
    const QPointF v = event->position();
    // The map is tested before the cards because it lies over them; a press there jumps at once
    // and keeps following the pointer.
    if (m_map && m_map->frame.contains(v)) {
        m_drag = Drag();
        m_drag->kind = Drag::Kind::map;
        go(v);
        return;
    }
    stopGlide();
    const QPointF c = canvasPoint(v);
    const std::optional<Hit> hit = layout().hit(c);
    if (!hit) {
        // A press on the bare ground clears the selection and begins a pan, the kind a new Drag
        // has by default.
        m_model->setSelected(std::nullopt);
        m_drag = Drag();
        m_drag->from = v;
        m_drag->offset = m_offset;
        update();
        return;
    }
    pressCard(*hit, c);
}

void GraphCanvas::pressCard(const Hit &hit, QPointF c)
{
    const GraphLayout::Card &pressed = layout().cards.at(hit.card);
    // A pressed row selects its own path, otherwise the card's. The root card has an empty path,
    // which counts as nothing selected.
    if (hit.row)
        m_model->setSelected(pressed.rows.at(*hit.row).path);
    else
        m_model->setSelected(pressed.path.isEmpty() ? std::nullopt
                                                    : std::optional<Path>(pressed.path));
    Drag drag;
    drag.kind = Drag::Kind::card;
    drag.card = pressed.path;
    // Kept in canvas units, so the card stays under the same spot of the pointer while it is
    // dragged, whatever the scale.
    drag.grab = c - pressed.frame.topLeft();
    drag.row = hit.row;
    m_drag = drag;
    update();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF v = event->position();
    if (!m_drag) {
        if (m_map && m_map->frame.contains(v)) {
            // Cards hidden under the map must not light up, so the hover is dropped instead of hit
            // tested.
            if (m_hovered) {
                m_hovered.reset();
                update();
            }
            return;
        }
        hover(layout().hit(canvasPoint(v)));
        return;
    }
    switch (m_drag->kind) {
    case Drag::Kind::canvas:
        // Worked out from the press, not added up move by move, so no error gathers and a pointer
        // back at its start restores the offset exactly.
        m_offset = m_drag->offset + (v - m_drag->from);
        update();
        return;
    case Drag::Kind::map: go(v); return;
    case Drag::Kind::card: break;
    }
    const QPointF c = canvasPoint(v);
    // The corner is rounded to whole canvas units before it reaches the graph model.
    const QPointF corner(std::round(c.x() - m_drag->grab.x()),
                         std::round(c.y() - m_drag->grab.y()));
    const std::optional<qsizetype> index = cardAt(m_drag->card);
    // The distance is measured in view points: at scale 0.5, 6 canvas units are 3 points and still
    // a click, 8 units are 4 and a move. Once moved, the test is skipped, so the card can be
    // brought back to where it began.
    if (!m_drag->moved && index) {
        const QPointF now = layout().cards.at(*index).frame.topLeft();
        // Under four points on screen it may still be a click.
        if (std::hypot(corner.x() - now.x(), corner.y() - now.y()) * m_scale < 4)
            return;
    }
    if (m_graph)
        m_graph->move(index.value_or(-1), corner);
    m_drag->moved = true;
    update();
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The drag is taken out before any test, so every return below leaves none under way.
    const std::optional<Drag> ended = std::exchange(m_drag, std::nullopt);
    // Only a press on a row that never became a move goes on to open or close a card.
    if (!ended || ended->kind != Drag::Kind::card || ended->moved || !ended->row || !m_graph)
        return;
    const std::optional<qsizetype> index = cardAt(ended->card);
    // The row number dates from the press; the layout may have changed since, so it is checked
    // again.
    if (!index || *ended->row >= layout().cards.at(*index).rows.size())
        return;
    const GraphLayout::Row &row = layout().cards.at(*index).rows.at(*ended->row);
    // Toggling can change the layout that row refers into, so the path is passed as a copy.
    if (opens(*row.value))
        m_graph->toggle(Path(row.path));
}

void GraphCanvas::leaveEvent(QEvent *event)
{
    if (m_hovered) {
        m_hovered.reset();
        update();
    }
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void GraphCanvas::go(const QPointF &toMap)
{
    if (!m_map)
        return;
    stopGlide();
    // Undoes the map's drawing, whose content starts 6 points inside the frame. With an extent
    // starting at -50 and a map scale of 0.1, a pointer 26 points from the frame's left gives -50
    // + 20 / 0.1 = 150.
    const QPointF point(m_map->extent.left() + (toMap.x() - m_map->frame.left() - 6) / m_map->scale,
                        m_map->extent.top() + (toMap.y() - m_map->frame.top() - 6) / m_map->scale);
    // Puts that canvas point at the middle of the view; the scale stays as it is.
    m_offset = QPointF(width() / 2.0, height() / 2.0) - point * m_scale;
    update();
}

void GraphCanvas::wheelEvent(QWheelEvent *event)
{
    // A trackpad gives points; a wheel gives steps of 120, each a line of 12 points.
    const bool precise = !event->pixelDelta().isNull();
    const QPointF delta =
        precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
    event->accept();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        // With Alt some systems turn the wheel sideways.
        const qreal along = delta.y() != 0 ? delta.y() : delta.x();
        // The exponential makes equal steps in opposite directions cancel out. One wheel step
        // gives exp(0.08), about 1.083, and 10 trackpad points give exp(0.1), about 1.105.
        zoom(std::exp(along * (precise ? 0.01 : 0.08)), event->position(), false);
        return;
    }
    stopGlide();
    m_offset += delta * (precise ? 1 : 12);
    update();
}

bool GraphCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is a change, not a factor: 0.05 enlarges by 1.05.
            zoom(1 + gesture->value(), gesture->position(), false);
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void GraphCanvas::keyPressEvent(QKeyEvent *event)
{
    // Escape is taken only while something is selected; otherwise it goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_model &&
        m_model->selected()) {
        m_model->setSelected(std::nullopt);
        update();
        event->accept();
        return;
    }
    // Without a menu bar taking it first.
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GraphCanvas::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
}

void GraphCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The fit depends on the view's size, so while one is pending a new size asks for another
    // redraw.
    if (m_needsFit)
        update();
}

void GraphCanvas::zoom(qreal factor, std::optional<QPointF> around, bool gliding)
{
    const QPointF p = around.value_or(QRectF(rect()).center());
    // Starting from the target scale lets quick repeated steps add up: two steps of 1.25 during a
    // glide head for 1.5625 times the first scale, not for less.
    const qreal s = std::clamp(factor * targetScale(), smallest, largest);
    // The canvas point under p, taken from the glide's end for an animated zoom and from what is
    // on screen for a direct one.
    const QPointF kept =
        gliding && m_glide ? (p - m_glide->toOffset) / m_glide->toScale : (p - m_offset) / m_scale;
    // Solves p = s × kept + offset. From scale 1 and no offset, doubling around (100, 100) gives
    // the offset (-100, -100), so that point stays put. At a limit the scale doesn't change, and
    // neither does the offset.
    const QPointF offset = p - s * kept;
    if (gliding) {
        glideTo(s, offset);
        return;
    }
    // Only now, since the target scale above had to be read from the running glide.
    stopGlide();
    m_scale = s;
    m_offset = offset;
    tell();
    update();
}

void GraphCanvas::fitNow(const QRectF &extent)
{
    const qreal W = width();
    const qreal H = height();
    // Leaves 44 points on each side and 40 more at the bottom. A small graph isn't enlarged past
    // 1, and a large one stops at 0.55 and runs out of view.
    const qreal s =
        std::clamp(std::min((W - 88) / extent.width(), (H - 88 - 40) / extent.height()), 0.55, 1.0);
    QPointF offset;
    // In a view of 1088 × 828, an extent of 2000 × 700 asks for 0.5 and gets 0.55. Its 1100 points
    // exceed the 1000 available, so its left edge goes to 44. Its height of 385 fits and starts at
    // (788 - 385) / 2 = 201.5.
    offset.setX(extent.width() * s <= W - 88 ? (W - s * extent.width()) / 2 - s * extent.left()
                                             : 44 - s * extent.left());
    offset.setY(std::max((H - 40 - s * extent.height()) / 2, 44.0) - s * extent.top());
    glideTo(s, offset);
    // Set after glideTo, so the first fit appears at once and later ones glide.
    m_hasFitted = true;
}

void GraphCanvas::centre(qsizetype index)
{
    if (index < 0 || index >= layout().cards.size())
        return;
    // Drops a pending fit, which would move the view away from the card. The next flag is set
    // before glideTo, so even a first centring may glide.
    m_needsFit = false;
    m_hasFitted = true;
    const QRectF &frame = layout().cards.at(index).frame;
    // A closer zoom is kept; only a smaller scale is raised.
    const qreal s = std::max(m_scale, 0.85);
    // A card taller than the view shows its top 40 units below the view's top edge.
    const qreal t = std::min(frame.center().y(), frame.top() + (height() / s) / 2 - 40);
    // With a height of 600 at scale 1, a card from 100 to 1100 has t = min(600, 360) = 360, so the
    // offset is -60 and its top shows at 40.
    glideTo(s, QPointF(width() / 2.0 - s * frame.center().x(), height() / 2.0 - s * t));
}

bool GraphCanvas::reducesMotion() const
{
    return m_app.settings().boolean(QStringLiteral("reduceMotion"));
}

double GraphCanvas::now() const
{
    return double(m_clock.nsecsElapsed()) / 1e9;
}

void GraphCanvas::glideTo(qreal scale, const QPointF &offset)
{
    // A glide starts from the view as it stands, so one begun during another takes over without a
    // jump. In a hidden view, before the first fit or with motion reduced, the end is set at once.
    if (m_hasFitted && isVisible() && !reducesMotion()) {
        m_glide = Glide{now(), 0.3, m_scale, scale, m_offset, offset};
        run();
        return;
    }
    m_glide.reset();
    m_scale = scale;
    m_offset = offset;
    tell();
    update();
}

void GraphCanvas::run()
{
    update();
    // A timer still running from an earlier glide serves the new one too.
    if (m_timer)
        return;
    // Owned by the canvas, so it stops with it.
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, &GraphCanvas::tick);
    m_timer->start();
}

void GraphCanvas::tick()
{
    if (m_glide) {
        // Progress follows the clock, not the number of ticks, so late ticks don't lengthen the
        // glide.
        const double u = std::min((now() - m_glide->began) / m_glide->length, 1.0);
        // Fast at first, then slowing: halfway through the time, 1 - 0.5³ = 0.875 of the way is
        // done.
        const double eased = 1 - std::pow(1 - u, 3);
        m_scale = m_glide->fromScale + (m_glide->toScale - m_glide->fromScale) * eased;
        m_offset = m_glide->fromOffset + (m_glide->toOffset - m_glide->fromOffset) * eased;
        if (u >= 1) {
            // The end values are set exactly, free of rounding, before the graph model is told.
            m_scale = m_glide->toScale;
            m_offset = m_glide->toOffset;
            m_glide.reset();
            tell();
        }
    }
    update();
    if (!m_glide && m_timer) {
        m_timer->stop();
        // Deleted later, because this runs inside the timer's own signal.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

void GraphCanvas::stopGlide()
{
    // The timer is left to the next tick, which finds no glide and removes it.
    m_glide.reset();
}

void GraphCanvas::tell()
{
    // Later, outside the event or the painting that changed the scale.
    QTimer::singleShot(0, this, [canvas = QPointer<GraphCanvas>(this), value = m_scale] {
        if (!canvas || !canvas->m_graph)
            return;
        // Differences up to 0.001 aren't passed on, which spares the graph model changes too small
        // to matter.
        if (std::abs(canvas->m_graph->scale() - value) > 0.001)
            canvas->m_graph->setScale(value);
    });
}

bool GraphCanvas::canCopy() const
{
    // A selection alone isn't enough: its path must still lead to a value.
    return m_model && m_model->selected() && value(*m_model->selected());
}

void GraphCanvas::copy()
{
    if (!m_model || !m_model->selected())
        return;
    if (const std::shared_ptr<JSONNode> node = value(*m_model->selected()))
        m_app.dialogs().setClipboardText(JSONLook::copied(*node));
}

void GraphCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> shown = menu(event->pos());
    // The menu is empty when the clicked value can't be found, and then nothing is shown.
    if (shown && !shown->isEmpty())
        shown->exec(event->globalPos());
    event->accept();
}

std::unique_ptr<QMenu> GraphCanvas::menu(const QPointF &at)
{
    if (!m_model)
        return nullptr;
    auto made = std::make_unique<QMenu>(this);
    const std::optional<Hit> hit = layout().hit(canvasPoint(at));
    if (!hit) {
        // The empty path stands for the root, so this copies the whole file.
        made->addAction(tr("Copy the Whole File as JSON"), this, [this] { copyValue({}); });
        return made;
    }
    const GraphLayout::Card &shown = layout().cards.at(hit->card);
    const GraphLayout::Row *row = hit->row ? &shown.rows.at(*hit->row) : nullptr;
    const Path path = row ? row->path : shown.path;
    // The menu's target becomes the selection, by the same rule as a left press.
    m_model->setSelected(path.isEmpty() ? std::nullopt : std::optional<Path>(path));
    update();
    const std::shared_ptr<JSONNode> node = value(path);
    if (!node)
        return made;
    if (node->isRecords()) {
        made->addAction(m_model->tablePath() == path ? tr("Show as Table") : tr("Open as Table"),
                        this, [this, path] { openAsTable(path); });
        made->addSeparator();
    }
    // Judged by kind, not by members: an empty object is copied as JSON too, though it gets no
    // entry to open a card.
    const bool nested =
        node->kind() == JSONNode::Kind::object || node->kind() == JSONNode::Kind::array;
    made->addAction(nested ? tr("Copy as JSON") : tr("Copy Value"), this,
                    [this, path] { copyValue(path); });
    if (!path.isEmpty())
        made->addAction(tr("Copy Path"), this, [this, path] { copyPath(path); });
    if (row && opens(*row->value)) {
        made->addSeparator();
        made->addAction(row->child ? tr("Close Card") : tr("Open Card"), this,
                        [this, path] { toggleCard(path); });
    }
    return made;
}

void GraphCanvas::copyValue(const Path &path)
{
    if (const std::shared_ptr<JSONNode> node = value(path))
        m_app.dialogs().setClipboardText(JSONLook::copied(*node));
}

void GraphCanvas::copyPath(const Path &path)
{
    if (m_model)
        m_app.dialogs().setClipboardText(m_model->name(path));
}

void GraphCanvas::toggleCard(const Path &path)
{
    if (m_graph)
        m_graph->toggle(path);
}

void GraphCanvas::openAsTable(const Path &path)
{
    const std::shared_ptr<JSONNode> node = value(path);
    if (!m_model || !m_sheet || !node)
        return;
    // When this value is already the sheet's table, leaving the structure view is enough and
    // nothing is opened anew.
    if (m_model->tablePath() == path) {
        m_sheet->setShowsStructure(false);
        return;
    }
    m_app.openList(node->bytes(), m_model->name(path), m_sheet);
}
