#pragma once

#include "Look/Theme.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class Look;

// One theme of the picker: a miniature table in the theme's own colours and lightness, and its
// title. Checked while it is the look's theme; a click chooses it.
class ThemeTile final : public QAbstractButton {
    Q_OBJECT
public:
    ThemeTile(Look &look, Theme theme, qreal scale, QWidget *parent = nullptr);

    Theme theme() const { return m_theme; }
    // Whether the miniature is drawn dark: the default theme follows light or dark in force,
    // paper is light, every other theme dark.
    bool drawnDark() const;
    // The miniature's ground as drawn.
    QColor ground() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    qreal tileHeight() const;
    void paintTile(QPainter &painter, const QRectF &frame) const;
    // White or black, as the tile is drawn dark or light.
    QColor tileInk() const;
    void paintStrip(QPainter &painter, const QRectF &frame, const QColor &accent) const;
    void paintRows(QPainter &painter, const QRectF &frame, const QColor &accent) const;

    Look &m_look;
    Theme m_theme;
    qreal m_scale;
};

// The eight themes in two rows of four; choosing one sets the theme with its appearance and
// table font. scale sizes the miniatures' insides: 1 on the appearance page, 1.65 in the welcome.
class ThemePicker final : public QWidget {
    Q_OBJECT
public:
    ThemePicker(Look &look, qreal scale, QWidget *parent = nullptr);

    QList<ThemeTile *> tiles() const { return m_tiles; }

private:
    void follow();

    Look &m_look;
    QList<ThemeTile *> m_tiles;
};
