#pragma once

#include "Look/DynamicColor.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class FigureFont;
enum class Appearance;

// A named set of colours for the table and the window, each a (light, dark) pair. Stored by
// its raw value under the setting "theme".
enum class Theme { tessary, terminal, amber, midnight, plum, neon, champagne, paper };

namespace Themes {

using Pair = std::pair<quint32, quint32>;

// Every theme, in order.
const QList<Theme> &all();
// The theme of a raw value, compared exactly; none for any other text.
std::optional<Theme> fromRaw(const QString &raw);
QString raw(Theme theme);
QString title(Theme theme);
// The table ground pair; none for the default theme, which uses the platform's.
std::optional<Pair> ground(Theme theme);
// The eight chart colours in order; the first is the accent and the selection colour.
std::optional<QList<Pair>> chart(Theme theme);
std::optional<QList<DynamicColor>> chartColors(Theme theme);
std::optional<DynamicColor> accent(Theme theme);
// The ink of texts and marks drawn on the selection colour.
DynamicColor selectionInk(Theme theme);
// What Look::choose sets with the theme.
Appearance appearance(Theme theme);
FigureFont defaultFont(Theme theme);

} // namespace Themes
