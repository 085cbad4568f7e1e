#pragma once

#include "Look/DynamicColor.h"

#include "Glyph.h"

#include <QAbstractButton>
#include <QFont>

// A plain button whose face is one glyph, sized to the line height of its font and centred in
// a fixed area that is wholly clickable.
class GlyphButton final : public QAbstractButton {
    Q_OBJECT
public:
    GlyphButton(const Glyph &glyph, const QFont &font, QSize area, const DynamicColor &ink,
                QWidget *parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    void setGlyph(const Glyph &glyph);
    QSize sizeHint() const override { return m_area; }
    QSize minimumSizeHint() const override { return m_area; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
    QFont m_font;
    QSize m_area;
    DynamicColor m_ink;
};
