/*
 * Stores a colour as a recipe and turns it into a QColor when a palette is given. The factories
 * and modifiers build new values without touching the old one; resolve() then follows the kind,
 * going down through blends to their base, and applies the extra opacity last. The two standard
 * palettes serve callers that know just light or dark, and the system colours are recipes built
 * from the same factories.
 */
#include "Look/DynamicColor.h"

#include <QWidget>

// Lightness runs from 0 to 255: the standard window greys below give 236, light, and 30, dark.
bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

// An invalid QColor becomes the none kind, so isValid() reports it.
DynamicColor::DynamicColor(const QColor &fixed)
    : m_kind(fixed.isValid() ? Kind::fixed : Kind::none)
    , m_light(fixed)
    , m_dark(fixed)
{
}

// 0x007AFF splits into red 0, green 122 and blue 255.
DynamicColor::DynamicColor(quint32 light, quint32 dark)
    : m_kind(Kind::pair)
    , m_light(QColor::fromRgb((light >> 16) & 0xFF, (light >> 8) & 0xFF, light & 0xFF))
    , m_dark(QColor::fromRgb((dark >> 16) & 0xFF, (dark >> 8) & 0xFF, dark & 0xFF))
{
}

// Takes QColors, so unlike the pair of numbers the sides can carry an alpha of their own.
DynamicColor DynamicColor::pair(const QColor &light, const QColor &dark)
{
    DynamicColor color;
    color.m_kind = Kind::pair;
    color.m_light = light;
    color.m_dark = dark;
    return color;
}

DynamicColor DynamicColor::role(QPalette::ColorRole role)
{
    DynamicColor color;
    color.m_kind = Kind::role;
    color.m_role = role;
    return color;
}

QColor DynamicColor::resolve(const QPalette &palette) const
{
    QColor color;
    switch (m_kind) {
    // Returns at once, past the opacity step at the end.
    case Kind::none: return {};
    case Kind::fixed: color = m_light; break;
    case Kind::pair: color = isDark(palette) ? m_dark : m_light; break;
    case Kind::role: color = palette.color(m_role); break;
    case Kind::blend: {
        // The base is resolved against the same palette with its own opacity applied, so blends of
        // blends work.
        const QColor base = m_base->resolve(palette);
        const QColor label = palette.color(QPalette::WindowText);
        // An invalid colour has no components worth mixing, so the base is passed on as it is.
        if (!base.isValid() || !label.isValid()) {
            color = base;
            break;
        }
        // Linear in each channel, alpha included: 0 gives the base and 1 the label. A red of 0.2
        // going 0.25 of the way to 1.0 becomes 0.4.
        const qreal f = m_fraction;
        color = QColor::fromRgbF(float(base.redF() + (label.redF() - base.redF()) * f),
                                 float(base.greenF() + (label.greenF() - base.greenF()) * f),
                                 float(base.blueF() + (label.blueF() - base.blueF()) * f),
                                 float(base.alphaF() + (label.alphaF() - base.alphaF()) * f));
        break;
    }
    }
    // Multiplies the colour's own alpha rather than replacing it, so a palette colour that is
    // already translucent gets fainter still.
    if (m_alpha != 1)
        color.setAlphaF(float(color.alphaF() * m_alpha));
    return color;
}

// Without a widget, a default-constructed palette is used.
QColor DynamicColor::resolve(const QWidget *widget) const
{
    return resolve(widget ? widget->palette() : QPalette());
}

QColor DynamicColor::resolve(bool dark) const
{
    return resolve(dark ? darkPalette() : lightPalette());
}

// Factors add up by multiplying: 0.5 applied twice stores 0.25.
DynamicColor DynamicColor::withAlpha(qreal alpha) const
{
    DynamicColor color = *this;
    color.m_alpha *= alpha;
    return color;
}

// The copy in m_base keeps this colour's opacity, while the new value starts at 1, so the order of
// calls matters. With an opaque label, half opacity and then a blend of 0.5 gives alpha 0.75; the
// blend first and then half opacity gives 0.5. The base is const, so copies can share it.
DynamicColor DynamicColor::blendedTowardLabel(qreal fraction) const
{
    DynamicColor color;
    color.m_kind = Kind::blend;
    color.m_fraction = fraction;
    color.m_base = std::make_shared<const DynamicColor>(*this);
    return color;
}

// Compares the recipes, not what they resolve to: a fixed white differs from a pair of two whites.
bool operator==(const DynamicColor &a, const DynamicColor &b)
{
    if (a.m_kind != b.m_kind || a.m_alpha != b.m_alpha)
        return false;
    switch (a.m_kind) {
    case DynamicColor::Kind::none: return true;
    case DynamicColor::Kind::fixed:
    case DynamicColor::Kind::pair: return a.m_light == b.m_light && a.m_dark == b.m_dark;
    case DynamicColor::Kind::role: return a.m_role == b.m_role;
    // Compares the bases by value, not by pointer. They are never null here, as
    // blendedTowardLabel, which makes this kind, sets one.
    case DynamicColor::Kind::blend: return a.m_fraction == b.m_fraction && *a.m_base == *b.m_base;
    }
    return false;
}

namespace {

QPalette makePalette(bool dark)
{
    const QColor window = dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(0xec, 0xec, 0xec);
    const QColor text = dark ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x1a, 0x1a, 0x1a);
    const QColor base = dark ? QColor(0x26, 0x26, 0x26) : QColor(0xff, 0xff, 0xff);
    const QColor button = dark ? QColor(0x33, 0x33, 0x33) : QColor(0xf4, 0xf4, 0xf4);
    // The arguments are, in order, window text, button, light, dark, mid, text, bright text, base
    // and window.
    QPalette palette(text, button, button.lighter(130), button.darker(160), button.darker(120),
                     text, text, base, window);
    palette.setColor(QPalette::AlternateBase,
                     dark ? QColor(0x2c, 0x2c, 0x2c) : QColor(0xf5, 0xf5, 0xf5));
    palette.setColor(QPalette::Highlight,
                     dark ? QColor(0x0a, 0x84, 0xff) : QColor(0x00, 0x7a, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, dark ? QColor(0x41, 0x9c, 0xff) : QColor(0x00, 0x68, 0xda));
    palette.setColor(QPalette::LinkVisited, palette.color(QPalette::Link));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText,
                     dark ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 64));
    const QColor faded = dark ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 64);
    // Overrides the disabled group alone. It must follow the constructor, which fills every group
    // with the same colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, faded);
    return palette;
}

} // namespace

const QPalette &lightPalette()
{
    // Built on the first call and shared afterwards, so resolve(bool) doesn't make a palette at
    // each use.
    static const QPalette palette = makePalette(false);
    return palette;
}

const QPalette &darkPalette()
{
    static const QPalette palette = makePalette(true);
    return palette;
}

namespace SystemColor {

// The label colours are the palette's text at the platform's fixed opacities.
DynamicColor label()
{
    return DynamicColor::role(QPalette::WindowText);
}
DynamicColor secondaryLabel()
{
    return label().withAlpha(0.55);
}
DynamicColor tertiaryLabel()
{
    return label().withAlpha(0.3);
}
DynamicColor link()
{
    return DynamicColor::role(QPalette::Link);
}
DynamicColor textBackground()
{
    return DynamicColor::role(QPalette::Base);
}
DynamicColor windowBackground()
{
    return DynamicColor::role(QPalette::Window);
}
DynamicColor separator()
{
    return label().withAlpha(0.1);
}
DynamicColor white()
{
    // The one fixed colour among these, the same in light and dark.
    return DynamicColor(QColor(Qt::white));
}
DynamicColor blue()
{
    // Light side first, then dark; these are also the highlight colours of the two standard
    // palettes.
    return DynamicColor(0x007AFF, 0x0A84FF);
}
DynamicColor purple()
{
    return DynamicColor(0xAF52DE, 0xBF5AF2);
}
DynamicColor teal()
{
    return DynamicColor(0x30B0C7, 0x40C8E0);
}
DynamicColor indigo()
{
    return DynamicColor(0x5856D6, 0x5E5CE6);
}
DynamicColor brown()
{
    return DynamicColor(0xA2845E, 0xAC8E68);
}
DynamicColor cyan()
{
    return DynamicColor(0x32ADE6, 0x64D2FF);
}
DynamicColor mint()
{
    return DynamicColor(0x00C7BE, 0x63E6E2);
}
DynamicColor green()
{
    return DynamicColor(0x34C759, 0x30D158);
}
DynamicColor red()
{
    return DynamicColor(0xFF3B30, 0xFF453A);
}
DynamicColor orange()
{
    return DynamicColor(0xFF9500, 0xFF9F0A);
}
DynamicColor pink()
{
    return DynamicColor(0xFF2D55, 0xFF375F);
}

} // namespace SystemColor
