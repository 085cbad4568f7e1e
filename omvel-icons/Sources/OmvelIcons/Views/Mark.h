#pragma once

#include "Glyph.h"

#include <QPointer>
#include <QWidget>

class MarkOverlay;

// A glyph that stands in a line of text like one character: it takes the place of an em
// space in its font, at the line's height, and draws the glyph scale times the line height,
// centred on that space. The drawing does not take part in layout, so a scale above 1
// reaches past the em box without moving the neighbours. Hidden from accessibility.
class Mark final : public QWidget {
    Q_OBJECT
public:
    Mark(const Glyph &glyph, qreal scale = 1, QWidget *parent = nullptr);
    ~Mark() override;

    Glyph glyph() const { return m_glyph; }
    qreal scale() const { return m_scale; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The em box the mark takes in its font: one em space's advance by the line height.
    QSizeF space() const;
    // Where the glyph is drawn, in the mark's own coordinates; it may reach past rect().
    QRectF glyphFrame() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    Glyph m_glyph;
    qreal m_scale;
    // Widgets clip what they draw to their own rectangle, so the glyph is drawn by a sibling
    // laid over the mark, as large as the glyph needs.
    QPointer<MarkOverlay> m_overlay;
};
