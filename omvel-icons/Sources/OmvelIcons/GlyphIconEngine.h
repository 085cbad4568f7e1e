#pragma once

#include "Glyph.h"

#include <QIconEngine>

// Draws a glyph at whatever size and pixel ratio an icon is asked for, in the application
// palette's text colour for the icon's mode: the platform's tinting of a template image.
class GlyphIconEngine final : public QIconEngine {
public:
    GlyphIconEngine(const Glyph &glyph, qreal side);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;
    bool isNull() override { return false; }

    // The ink an icon in this mode is drawn with.
    static QColor ink(QIcon::Mode mode);

private:
    Glyph m_glyph;
    qreal m_side;
};
