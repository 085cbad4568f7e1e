#pragma once

#include <QColor>
#include <QPalette>

#include <memory>

class QWidget;

// Whether a palette is a dark one: its window ground is darker than middle grey. Qt 6.4 says
// no more about the desktop's scheme than the palette it reports.
bool isDark(const QPalette &palette);

// A colour that picks its side when it is drawn: a fixed colour, a (light, dark) pair, a role
// of the palette being drawn with, or one of these blended toward the label colour, each at
// an extra opacity. The same value so follows every change between light and dark.
class DynamicColor final {
public:
    DynamicColor() = default;
    DynamicColor(const QColor &fixed);
    // Two 24-bit sRGB values 0xRRGGBB, opaque.
    DynamicColor(quint32 light, quint32 dark);
    static DynamicColor pair(const QColor &light, const QColor &dark);
    static DynamicColor role(QPalette::ColorRole role);

    bool isValid() const { return m_kind != Kind::none; }
    // The colour for a palette; invalid for an invalid value.
    QColor resolve(const QPalette &palette) const;
    QColor resolve(const QWidget *widget) const;
    // The side for a plain light or dark appearance (palette roles from the standard ones).
    QColor resolve(bool dark) const;

    // This colour at alpha times its own opacity.
    DynamicColor withAlpha(qreal alpha) const;
    // This colour blended the fraction of the way toward the palette's label colour.
    DynamicColor blendedTowardLabel(qreal fraction) const;

    friend bool operator==(const DynamicColor &a, const DynamicColor &b);

private:
    enum class Kind { none, fixed, pair, role, blend };
    Kind m_kind = Kind::none;
    QColor m_light;
    QColor m_dark;
    QPalette::ColorRole m_role = QPalette::NoRole;
    qreal m_alpha = 1;
    qreal m_fraction = 0;
    std::shared_ptr<const DynamicColor> m_base;
};

// The palettes that stand for a plain light and a plain dark appearance.
const QPalette &lightPalette();
const QPalette &darkPalette();

// The platform's semantic and system colours, as the look names them.
namespace SystemColor {
DynamicColor label();
DynamicColor secondaryLabel();
DynamicColor tertiaryLabel();
DynamicColor link();
DynamicColor textBackground();
DynamicColor windowBackground();
DynamicColor separator();
DynamicColor white();
DynamicColor blue();
DynamicColor purple();
DynamicColor teal();
DynamicColor indigo();
DynamicColor brown();
DynamicColor cyan();
DynamicColor mint();
DynamicColor green();
DynamicColor red();
DynamicColor orange();
DynamicColor pink();
} // namespace SystemColor
