#pragma once

#include "Engine/Engine.h"
#include "Look/DynamicColor.h"
#include "Look/Theme.h"
#include "Model/Sheet/ChartSetup.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Sheet;

// What a sheet's chart setup resolves to, read afresh from the sheet at every call: the
// columns, the shape drawn, the request for the engine and the key its loads are told apart
// by; the point list every drawing uses; the palette.
namespace Chart {

using Data = Engine::ChartData;
using Point = Engine::ChartData::Point;
using Kind = ChartSetup::Kind;

// The sheet's chosen setup, else its starting one.
ChartSetup effective(const Sheet &sheet);
// Columns of the whole table (hidden ones too) named exactly as the setup says.
std::optional<ColumnInfo> groupColumn(const Sheet &sheet);
std::optional<ColumnInfo> valueColumn(const Sheet &sheet);
// The shape drawn: the stored one, else chosen from the group's type and the data loaded.
Kind kind(const Sheet &sheet, const std::optional<Data> &data);
// The most groups asked for: it follows the stored shape, never the automatic one.
int limit(const std::optional<Kind> &stored);
// None when the group column is gone.
std::optional<Engine::ChartSpec> request(const Sheet &sheet);
// Version, content version, shown table, group, value, measure, limit and split, joined by
// "-": a load runs once per key.
QString loadKey(const Sheet &sheet);

// The engine's groups with display labels made unique ("5 Mar (2)"), in name order when the
// setup asks for it and the groups are categories.
QList<Point> points(const Sheet &sheet, const Data &data);
// The category labels written under a chart: all below 15, else every step-th from the first
// so that at most ten are.
QStringList ticks(const QStringList &labels);

// The eight colours groups, slices and series take in turn: the theme's, else the default
// theme's own.
QList<DynamicColor> palette(Theme theme);
const QList<DynamicColor> &tessaryColors();

} // namespace Chart
