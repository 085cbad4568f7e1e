/*
 * Paints the mark's glyph in the mark's own ink, reading glyph, frame and colour afresh on each
 * paint so that it keeps no copies.
 */
#include "MarkOverlay.h"

#include "Decoration.h"
#include "Layers.h"
#include "Mark.h"

#include <QPainter>

MarkOverlay::MarkOverlay(Mark *mark, QWidget *parent)
    : QWidget(parent)
    , m_mark(mark)
{
    Decoration::install();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void MarkOverlay::paintEvent(QPaintEvent *)
{
    if (!m_mark)
        return;
    QPainter painter(this);
    // Shifts between sibling coordinates: mark at (10, 5), overlay at (7, 2), so a frame at -1.2
    // lands at 1.8.
    const QRectF frame = m_mark->glyphFrame().translated(m_mark->pos() - pos());
    Layers{m_mark->glyph()}.draw(&painter, frame,
                                 m_mark->palette().color(m_mark->foregroundRole()));
}
