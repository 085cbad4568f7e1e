#pragma once

#include "Glyph.h"
#include "Look/DynamicColor.h"

#include <QAbstractButton>

#include <optional>

class Look;
class QPainter;

// The rounded tile that leads a settings row: a gradient of the tint, a white glyph, a light
// rim along its upper edge and a faint shadow.
class SettingsTile final : public QWidget {
    Q_OBJECT
public:
    SettingsTile(const Glyph &glyph, const DynamicColor &tint, qreal size = 24,
                 QWidget *parent = nullptr);

    static qreal radius(qreal size) { return size * 0.27; }
    static qreal glyphSide(qreal size) { return size * 0.64; }
    // Draws a tile of that side with its top left corner at a point.
    static void draw(QPainter *painter, QPointF at, qreal size, const Glyph &glyph,
                     const QColor &tint);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
    DynamicColor m_tint;
    qreal m_size;
};

// One row of the settings sidebar: a tile, a title cut to one line and an optional detail
// that wraps, on a rounded ground of the theme's accent while selected. A click anywhere in it
// runs clicked() once. The texts are shown as given, already localized.
class SettingsSidebarRow final : public QAbstractButton {
    Q_OBJECT
public:
    SettingsSidebarRow(const QString &title, const std::optional<QString> &detail,
                       const Glyph &glyph, const DynamicColor &tint, bool isSelected, Look &look,
                       QWidget *parent = nullptr);

    QString title() const { return text(); }
    std::optional<QString> detail() const { return m_detail; }
    Glyph glyph() const { return m_glyph; }
    bool isSelected() const { return isChecked(); }
    // The fill of a selected row and the ink of its title under the look's theme.
    QColor fill() const;
    QColor titleInk() const;
    QFont titleFont() const;
    QFont detailFont() const;

    static constexpr int tileSize = 24;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}

private:
    // Where the texts go in a row of that width.
    qreal textWidth(int width) const;
    int detailHeight(int width) const;

    std::optional<QString> m_detail;
    Glyph m_glyph;
    DynamicColor m_tint;
    Look &m_look;
};
