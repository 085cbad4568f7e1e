#pragma once

#include "Glyph.h"

#include <QWidget>

// A glyph in a square of size points, in the ink its container gives it (the palette's
// foreground). Decoration: hidden from accessibility.
class Icon final : public QWidget {
    Q_OBJECT
public:
    Icon(const Glyph &glyph, qreal size, QWidget *parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    // The side in points (QWidget::size is the widget's own).
    qreal iconSize() const { return m_size; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
    qreal m_size;
};
