/*
 * Turns a sheet's chart setup into the decisions that drawing and loading depend on. The setup in
 * effect names its columns by text, and these are looked up in the base table before request()
 * builds the engine's question from them. loadKey() takes its limit from that same request, so the
 * two must stay in step. Once an answer exists, kind() reads it to settle an automatic shape and
 * points() turns it into the list to draw. Apart from the default colours, nothing is kept between
 * calls.
 */
#include "Charts/ChartPlan.h"

#include "Charts/ChartWords.h"
#include "Model/Sheet/Sheet.h"

#include <QCollator>
#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// The comparison is case-sensitive and the first match wins. The result is a copy, so it stays
// valid if the sheet's columns change later.
std::optional<ColumnInfo> named(const Sheet &sheet, const QString &name)
{
    for (const ColumnInfo &column : sheet.base().columns)
        if (column.name == name)
            return column;
    return std::nullopt;
}

bool isTimeLike(const ColumnInfo &column)
{
    // Upper-casing lets "date" match too. DATE must be the whole type, while the prefix test also
    // accepts longer names such as "timestamp with time zone"; a plain TIME is not time-like here.
    const QString type = column.type.toUpper();
    return type == QLatin1StringView("DATE") || type.startsWith(QLatin1StringView("TIMESTAMP"));
}

// User-perceived characters, so an accented letter or a flag counts once.
qsizetype characters(const QString &text)
{
    // The finder starts at 0 and returns -1 once no boundary is left, which ends the loop; empty
    // text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

ChartSetup Chart::effective(const Sheet &sheet)
{
    return sheet.chart().value_or(sheet.startingChart());
}

std::optional<ColumnInfo> Chart::groupColumn(const Sheet &sheet)
{
    return named(sheet, effective(sheet).group);
}

std::optional<ColumnInfo> Chart::valueColumn(const Sheet &sheet)
{
    // None has two causes that callers cannot tell apart: the setup names no value column, or it
    // names one the table does not have.
    const ChartSetup setup = effective(sheet);
    if (!setup.value)
        return std::nullopt;
    return named(sheet, *setup.value);
}

Chart::Kind Chart::kind(const Sheet &sheet, const std::optional<Data> &data)
{
    // Order matters: a stored shape beats everything, and a time-like group gives an area even
    // before data arrives. A category chart without data starts as columns and may turn into bars
    // once its labels are known.
    if (const std::optional<Kind> stored = effective(sheet).kind)
        return *stored;
    if (const std::optional<ColumnInfo> group = groupColumn(sheet); group && isTimeLike(*group))
        return Kind::area;
    if (!data || data->ordered)
        return Kind::column;
    qsizetype longest = 0;
    for (const Point &point : data->points)
        longest = std::max(longest, characters(point.label));
    // Both limits are exclusive: 12 characters and 8 points still give columns, while 13
    // characters or 9 points give bars. The lengths are those of the engine's labels, not of the
    // display labels that points() makes.
    return longest > 12 || data->points.size() > 8 ? Kind::bar : Kind::column;
}

int Chart::limit(const std::optional<Kind> &stored)
{
    // An empty optional equals no shape, so an automatic chart falls through to 24 even if kind()
    // later picks bars. Were the limit to follow the automatic shape, the request would depend on
    // its own answer.
    if (stored == Kind::bar)
        return 14;
    if (stored == Kind::donut)
        return 7;
    return 24;
}

std::optional<Engine::ChartSpec> Chart::request(const Sheet &sheet)
{
    const std::optional<ColumnInfo> group = groupColumn(sheet);
    if (!group)
        return std::nullopt;
    const ChartSetup setup = effective(sheet);
    Engine::ChartSpec wanted;
    wanted.group = *group;
    wanted.value = valueColumn(sheet);
    // Without a value column there is nothing to sum or average, so the measure becomes a count
    // whatever the setup says.
    wanted.measure = wanted.value ? setup.measure : Engine::ChartSpec::Measure::count;
    wanted.limit = limit(setup.kind);
    // Splitting a group by its own column is dropped. A split name that is not found leaves the
    // split empty and the request still goes out.
    if (setup.split && *setup.split != group->name)
        wanted.split = named(sheet, *setup.split);
    return wanted;
}

QString Chart::loadKey(const Sheet &sheet)
{
    const ChartSetup setup = effective(sheet);
    const std::optional<Engine::ChartSpec> wanted = request(sheet);
    // The shape counts only through its limit: stored columns and a stored area both give 24, a
    // stored bar gives 14. Name order is left out because points() applies it to data already
    // loaded. The 0 stands for having no request.
    return QStringList{QString::number(sheet.version()),
                       QString::number(sheet.contentVersion()),
                       sheet.shown().name,
                       setup.group,
                       setup.value.value_or(QString()),
                       Engine::ChartSpec::rawValue(setup.measure),
                       QString::number(wanted ? wanted->limit : 0),
                       setup.split.value_or(QString())}
        .join(u'-');
}

QList<Chart::Point> Chart::points(const Sheet &sheet, const Data &data)
{
    QList<Point> list;
    QHash<QString, int> seen;
    for (const Point &point : data.points) {
        // Repeats are counted on the display label, since different engine labels may read the
        // same once formatted. A new hash entry starts at 0, so the first use counts 1 and stays
        // bare.
        const QString label = shown(point.label, data);
        const int times = ++seen[label];
        list.append(
            {times == 1 ? label : QStringLiteral("%1 (%2)").arg(label).arg(times), point.value});
    }
    // Ordered data keeps the engine's order. Otherwise numeric mode puts "Item 9" before "Item
    // 10", and the stable sort leaves labels that compare equal, such as ones differing only in
    // case, in their earlier order.
    if (effective(sheet).byName && !data.ordered) {
        QCollator collator;
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(list.begin(), list.end(), [&](const Point &a, const Point &b) {
            return collator.compare(a.label, b.label) < 0;
        });
    }
    return list;
}

QStringList Chart::ticks(const QStringList &labels)
{
    if (labels.size() < 15)
        return labels;
    // Dividing by ten, rounded up: 15 labels give step 2 and keep 8, 24 give step 3 and keep 8,
    // 101 give step 11 and keep 10.
    const qsizetype step = (labels.size() + 9) / 10;
    QStringList kept;
    for (qsizetype at = 0; at < labels.size(); at += step)
        kept.append(labels.at(at));
    return kept;
}

const QList<DynamicColor> &Chart::tessaryColors()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<DynamicColor> colors = [] {
        const double rgb[8][3] = {{0.30, 0.42, 1.00}, {0.16, 0.71, 0.72}, {0.98, 0.62, 0.22},
                                  {0.91, 0.36, 0.55}, {0.58, 0.44, 0.93}, {0.36, 0.75, 0.42},
                                  {0.95, 0.78, 0.25}, {0.55, 0.60, 0.68}};
        QList<DynamicColor> list;
        for (const auto &c : rgb)
            list.append(DynamicColor(QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]))));
        return list;
    }();
    return colors;
}

QList<DynamicColor> Chart::palette(Theme theme)
{
    return Themes::chartColors(theme).value_or(tessaryColors());
}
