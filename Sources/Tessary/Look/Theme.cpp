/*
 * Supplies what belongs to each theme: stored text, title, colours, table font and light or dark.
 * One constant table holds the seven themes with colours of their own, and entry finds a theme's
 * row by its enum position. The default theme has no row, so ground, chart and accent return
 * nothing for it, and Look::tableGround then takes the platform's colour. raw and fromRaw share
 * the table too, which keeps writing and reading a theme in step.
 */
#include "Look/Theme.h"

#include "Look/FigureFont.h"
#include "Look/Look.h"

#include <QCoreApplication>

#include <array>

namespace Themes {

namespace {

// Each pair is passed to DynamicColor in order, the light colour first and the dark one second.
// The raw text is what the settings store, so a renamed one no longer matches saved choices.
struct Entry {
    const char *raw;
    Pair ground;
    std::array<Pair, 8> chart;
};

// Positions 1 to 7 of Theme; the default theme has no colours of its own.
const std::array<Entry, 7> entries = {{
    {"terminal",
     {0xEDF4EE, 0x060B07},
     {{{0x0A8F3C, 0x39FF7A},
       {0x0B7F86, 0x2EE6D6},
       {0x6E8F00, 0xC6F24E},
       {0x1F7FA8, 0x5CC8FF},
       {0x2E8B2E, 0x7DFF5A},
       {0xB86E00, 0xFFB000},
       {0xA8327E, 0xFF6FD8},
       {0x6B4FC0, 0xB59CFF}}}},
    {"amber",
     {0xF7F0E4, 0x0E0A04},
     {{{0xB86E00, 0xFFB000},
       {0xB4471C, 0xFF7A3D},
       {0x8F7A00, 0xFFE066},
       {0x3D7F86, 0x7FC8C2},
       {0x6E7F1A, 0xC9D86A},
       {0xA33A12, 0xFF5E2B},
       {0x9C3D5A, 0xF08AA8},
       {0x7A4FA0, 0xC6A0F0}}}},
    {"midnight",
     {0xEDF0F8, 0x0B1120},
     {{{0x2F5BD3, 0x6E9BFF},
       {0x5B3FC4, 0xA68CFF},
       {0xB07D10, 0xF5C76B},
       {0x14857E, 0x4FD8CB},
       {0x22864F, 0x62E0A0},
       {0xC4532E, 0xFF8F6B},
       {0xB0457A, 0xF59AC4},
       {0x7A3FC4, 0xC99BFF}}}},
    {"plum",
     {0xF5EEF5, 0x150E17},
     {{{0x7B3FB0, 0xC79BF2},
       {0xB03F7E, 0xF28CC4},
       {0xA87A2A, 0xF2C98B},
       {0x2A7FA0, 0x8BD0F2},
       {0x3A8A55, 0x9BE3B0},
       {0xB5533A, 0xF5A08B},
       {0x9E2F86, 0xE57FD2},
       {0x6A4FC0, 0xB7A2FF}}}},
    {"neon",
     {0xF1EFFA, 0x2D2B55},
     {{{0xB38F00, 0xFAD000},
       {0x7B2FD6, 0xB362FF},
       {0xC26A00, 0xFF9D00},
       {0x0B8C96, 0x9EFFFF},
       {0x2E8A1E, 0xA5FF90},
       {0xD1305E, 0xFF628C},
       {0xB03DB8, 0xFB94FF},
       {0x5B4FC0, 0xA599E9}}}},
    {"champagne",
     {0xF6F1E7, 0x15120C},
     {{{0x9C7424, 0xE6C88E},
       {0x9E5A52, 0xDDA9A2},
       {0x8C7A2E, 0xF0DDA6},
       {0x4F7A68, 0xA9C7B8},
       {0x5E7A2E, 0xBCD392},
       {0xA65A2E, 0xE8A272},
       {0x94485E, 0xD898AE},
       {0x6E5A9C, 0xBFA9DE}}}},
    {"paper",
     {0xF4EEE2, 0x1A1814},
     {{{0x1F3A5F, 0x8FB0D9},
       {0x5E3A6E, 0xC2A0D0},
       {0x9A6B12, 0xE0B866},
       {0x2E6E64, 0x86C7BB},
       {0x3E6B2E, 0x9CC98A},
       {0xB0452A, 0xEE8C6E},
       {0x93365A, 0xE08AAE},
       {0x5A478A, 0xB4A2E0}}}},
}};

// Position 1, terminal, is entries[0] and position 7, paper, is entries[6]. The rows must
// therefore keep the enum's order; two swapped rows would still compile and give each theme the
// other's colours. The position is not range-checked, so the theme has to be a real enum value.
const Entry *entry(Theme theme)
{
    const int at = int(theme);
    return at == 0 ? nullptr : &entries[size_t(at - 1)];
}

} // namespace

// fromRaw searches this list, so a theme left out of it could be saved but not loaded again.
const QList<Theme> &all()
{
    static const QList<Theme> list = {Theme::tessary,   Theme::terminal, Theme::amber,
                                      Theme::midnight,  Theme::plum,     Theme::neon,
                                      Theme::champagne, Theme::paper};
    return list;
}

// The match is exact, letter case included: "amber" is found, "Amber" is not. An empty result
// leaves the fallback to the caller, and Look takes the default theme.
std::optional<Theme> fromRaw(const QString &text)
{
    for (Theme theme : all())
        if (raw(theme) == text)
            return theme;
    return std::nullopt;
}

QString raw(Theme theme)
{
    const Entry *found = entry(theme);
    // The default theme has no row to take its text from, so it stands here.
    return found ? QString::fromLatin1(found->raw) : QStringLiteral("tessary");
}

QString title(Theme theme)
{
    switch (theme) {
    case Theme::tessary: return QStringLiteral("Tessary");
    //: Theme name
    case Theme::terminal: return QCoreApplication::translate("Theme", "Terminal");
    //: Theme name
    case Theme::amber: return QCoreApplication::translate("Theme", "Amber");
    //: Theme name
    case Theme::midnight: return QCoreApplication::translate("Theme", "Midnight");
    //: Theme name
    case Theme::plum: return QCoreApplication::translate("Theme", "Plum");
    //: Theme name
    case Theme::neon: return QCoreApplication::translate("Theme", "Neon");
    //: Theme name
    case Theme::champagne: return QCoreApplication::translate("Theme", "Champagne");
    //: Theme name
    case Theme::paper: return QCoreApplication::translate("Theme", "Paper");
    }
    return {};
}

std::optional<Pair> ground(Theme theme)
{
    const Entry *found = entry(theme);
    return found ? std::optional<Pair>(found->ground) : std::nullopt;
}

std::optional<QList<Pair>> chart(Theme theme)
{
    const Entry *found = entry(theme);
    if (!found)
        return std::nullopt;
    return QList<Pair>(found->chart.begin(), found->chart.end());
}

std::optional<QList<DynamicColor>> chartColors(Theme theme)
{
    const auto pairs = chart(theme);
    // Passes on the lack of colours, so a caller can tell the default theme from an empty list.
    if (!pairs)
        return std::nullopt;
    QList<DynamicColor> colors;
    for (const Pair &pair : *pairs)
        colors.append(DynamicColor(pair.first, pair.second));
    return colors;
}

// The accent is the first chart colour, so changing that entry changes both. For amber it is the
// pair 0xB86E00 and 0xFFB000.
std::optional<DynamicColor> accent(Theme theme)
{
    const Entry *found = entry(theme);
    if (!found)
        return std::nullopt;
    return DynamicColor(found->chart[0].first, found->chart[0].second);
}

DynamicColor selectionInk(Theme theme)
{
    if (theme == Theme::tessary)
        return SystemColor::white();
    // White on light and near black on dark, where 0.08 is about 20 of 255 in each channel.
    return DynamicColor::pair(QColor(Qt::white), QColor::fromRgbF(0.08f, 0.08f, 0.08f));
}

Appearance appearance(Theme theme)
{
    switch (theme) {
    case Theme::tessary: return Appearance::system;
    case Theme::paper: return Appearance::light;
    // The other six themes are dark, and a theme added later would be too unless it gets its own
    // case.
    default: return Appearance::dark;
    }
}

// Look uses this when no table font is stored and whenever a theme is picked through choose. The
// kind is only a wish: FigureFont::font draws rounded as the plain proportional font, and pixel as
// monospaced when the bundled font is not registered.
FigureFont defaultFont(Theme theme)
{
    switch (theme) {
    case Theme::tessary: return FigureFont(FigureFont::Kind::system);
    case Theme::terminal: return FigureFont(FigureFont::Kind::pixel);
    case Theme::amber:
    case Theme::neon: return FigureFont(FigureFont::Kind::mono);
    case Theme::midnight:
    case Theme::plum: return FigureFont(FigureFont::Kind::rounded);
    case Theme::champagne:
    case Theme::paper: return FigureFont(FigureFont::Kind::serif);
    }
    return FigureFont(FigureFont::Kind::system);
}

} // namespace Themes
