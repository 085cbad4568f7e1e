/*
 * Reserves an em space in the layout and has a sibling overlay draw the larger glyph. Events that
 * move, show, reparent or restyle the mark lead to follow, which matches the overlay to it, or
 * just repaint the overlay. Without a parent there is no overlay, and the mark paints itself,
 * clipped to its own rectangle.
 */
#include "Mark.h"

#include "Decoration.h"
#include "Layers.h"
#include "MarkOverlay.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr QChar emSpace(0x2003);

} // namespace

Mark::Mark(const Glyph &glyph, qreal scale, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_scale(scale)
{
    Decoration::install();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    follow();
}

Mark::~Mark()
{
    // The host owns the overlay as its child, so it would outlive the mark; if the host has
    // already deleted it, the QPointer is null and this does nothing.
    delete m_overlay.data();
}

QSizeF Mark::space() const
{
    const QFontMetricsF metrics(font());
    return {metrics.horizontalAdvance(emSpace), metrics.height()};
}

QSize Mark::sizeHint() const
{
    const QSizeF box = space();
    return {int(std::ceil(box.width())), int(std::ceil(box.height()))};
}

QRectF Mark::glyphFrame() const
{
    // Uses the actual height: 20 at scale 1.12 gives side 22.4, so in a mark 20 wide the frame
    // starts at -1.2 on both axes.
    const qreal side = m_scale * height();
    const QPointF centre(width() / 2.0, height() / 2.0);
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

bool Mark::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    // Shown or hidden before the window is: no Show or Hide comes, the overlay follows anyway.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange: follow(); break;
    case QEvent::FontChange:
        // The size hint comes from the font, so the layout has to ask again.
        updateGeometry();
        follow();
        break;
    case QEvent::PaletteChange:
        // The overlay paints with the mark's palette, so it must be told to repaint.
        if (m_overlay)
            m_overlay->update();
        break;
    default: break;
    }
    return handled;
}

void Mark::follow()
{
    QWidget *host = parentWidget();
    if (!host) {
        delete m_overlay.data();
        update();
        return;
    }
    // The overlay must be a sibling, so a new parent calls for a new overlay.
    if (!m_overlay || m_overlay->parentWidget() != host) {
        delete m_overlay.data();
        m_overlay = new MarkOverlay(this, host);
    }
    // Host coordinates: that 20 by 20 mark at (10, 5) gives a frame from 8.8 to 31.2 across,
    // aligned to 8 to 32, then widened to 7 to 33.
    const QRectF frame = glyphFrame().translated(pos());
    // One pixel more on each side keeps the anti-aliased edge.
    const QRect area = frame.toAlignedRect().adjusted(-1, -1, 1, 1);
    if (m_overlay->geometry() != area)
        m_overlay->setGeometry(area);
    // Asks relative to the host, so the answer holds even while the window itself is hidden.
    m_overlay->setVisible(isVisibleTo(host));
    m_overlay->raise();
    m_overlay->update();
}

void Mark::paintEvent(QPaintEvent *)
{
    if (m_overlay)
        return;
    QPainter painter(this);
    Layers{m_glyph}.draw(&painter, glyphFrame(), palette().color(foregroundRole()));
}
