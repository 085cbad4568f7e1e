#pragma once

#include "Engine/Engine.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class Sheet;

// The words and numbers a chart explains itself with, built from the sheet's effective setup,
// its kind and filters, and the data last loaded (absent before the first load). Every text
// follows the person's current locale.
namespace Chart {

using Data = Engine::ChartData;

// The engine's word for groups that are number ranges.
inline constexpr QLatin1StringView inRanges("in ranges");

// Friendly names of a summary table's columns, in table order: approx_unique, null_percentage,
// count, avg, std, q25, q50, q75.
const QList<QPair<QString, QString>> &summaryNames();
// Twelve short month names of the locale met first; English ones where it has none.
const QStringList &months();

// "Rows", "Sum of price", or the bare column name when every group is one row.
QString measured(const Sheet &sheet, const std::optional<Data> &data);
// The display text of the engine's grouping word; other texts unchanged.
QString grouped(const QString &grouping);
QString plainTitle(const Sheet &sheet, const std::optional<Data> &data);
// The plain title, and the split column when the drawing is split.
QString title(const Sheet &sheet, const std::optional<Data> &data);
// How to read the chart: what one mark stands for and what it shows, then what was left out,
// the split's colours and whether only the rows on show count.
QString meaning(const Sheet &sheet, const Data &data);
// A group label as shown: months and days of date buckets by name (Mar 2024, 5 Mar).
QString shown(const QString &label, const std::optional<Data> &data);
// A column's display name: its friendly name on a summary sheet.
QString name(const Sheet &sheet, const QString &column);
// "%" for a summary's null_percentage, else empty.
QString unit(const Sheet &sheet);

// Whole numbers grouped, others with up to two fraction digits; then the unit.
QString exact(double x, const QString &unit = {});
// For annotations: compact from 10,000, whole from 100, else up to two fraction digits.
QString shortened(double x, const QString &unit = {});
// For axis labels: compact from 1,000, else up to two fraction digits.
QString scale(double x, const QString &unit = {});
// x as a share of the data's whole, up to one fraction digit; none without a whole above 0,
// for a negative x and on a summary sheet.
std::optional<QString> share(double x, const Data &data, bool summary);

} // namespace Chart
