#include "Charts/ChartWords.h"

#include "Charts/ChartPlan.h"
#include "Charts/Numbers.h"
#include "Model/Sheet/Sheet.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {

using Measure = Engine::ChartSpec::Measure;

const QString summaryGroup = QStringLiteral("column_name");

bool isSummary(const Sheet &sheet)
{
    return sheet.kind() == Sheet::Kind::summary;
}

// A summary's chart of one mark per column of the summarised table.
bool byColumn(const Sheet &sheet, const ChartSetup &setup)
{
    return isSummary(sheet) && setup.group == summaryGroup;
}

QString counted(qint64 count)
{
    return Numbers::count(count);
}

// The whole numbers among a label's pieces between "-".
QList<int> numbers(const QString &label)
{
    QList<int> found;
    for (const QString &piece : label.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = piece.toInt(&ok, 10);
        if (ok)
            found.append(value);
    }
    return found;
}

// What one mark stands for.
QString markOf(const Sheet &sheet, const ChartSetup &setup, const Chart::Data &data)
{
    const QString &g = setup.group;
    if (byColumn(sheet, setup))
        //: Fills the sentence under a chart that begins “Each bar is ”
        return QCoreApplication::translate("ChartPane", "one column of the table");
    const std::optional<QString> &grouping = data.grouping;
    if (grouping == Chart::inRanges)
        //: Fills the sentence under a chart that begins “Each bar is ”; the value is a number
        //: column's name
        return QCoreApplication::translate("ChartPane", "a range of %1").arg(g);
    if (grouping == QLatin1StringView("by year"))
        //: Fills the sentence under a chart that begins “Each bar is ”; the value is a date
        //: column's name
        return QCoreApplication::translate("ChartPane", "one year of %1").arg(g);
    if (grouping == QLatin1StringView("by month"))
        //: Fills the sentence under a chart that begins “Each bar is ”; the value is a date
        //: column's name
        return QCoreApplication::translate("ChartPane", "one month of %1").arg(g);
    if (grouping == QLatin1StringView("by day"))
        //: Fills the sentence under a chart that begins “Each bar is ”; the value is a date
        //: column's name
        return QCoreApplication::translate("ChartPane", "one day of %1").arg(g);
    if (grouping == QLatin1StringView("by hour"))
        //: Fills the sentence under a chart that begins “Each bar is ”; the value is a date
        //: column's name
        return QCoreApplication::translate("ChartPane", "one hour of %1").arg(g);
    if (grouping)
        return g + u' ' + Chart::grouped(*grouping);
    if (data.single)
        //: Fills the sentence under a chart that begins “Each bar is ”; the value is a column's
        //: name
        return QCoreApplication::translate("ChartPane", "one row, named by its %1").arg(g);
    //: Fills the sentence under a chart that begins “Each bar is ”; the value is a column's name
    return QCoreApplication::translate("ChartPane", "one value of %1").arg(g);
}

// What a summary's mark shows: one of its figures of a column.
QString showsOfColumn(const Sheet &sheet, const ChartSetup &setup, const Chart::Data &data)
{
    if (setup.value == QLatin1StringView("approx_unique"))
        //: Fills the sentence under a chart after “, and shows ”
        return QCoreApplication::translate("ChartPane", "about how many different values it holds");
    if (setup.value == QLatin1StringView("null_percentage"))
        //: Fills the sentence under a chart after “, and shows ”
        return QCoreApplication::translate("ChartPane", "what share of its cells are empty");
    if (setup.value == QLatin1StringView("count"))
        //: Fills the sentence under a chart after “, and shows ”
        return QCoreApplication::translate("ChartPane", "how many rows it has");
    //: Fills the sentence under a chart after “, and shows ”; the value is the measure text
    return QCoreApplication::translate("ChartPane", "its %1")
        .arg(Chart::measured(sheet, data).toLower());
}

// A measure of the column named v over a group's rows.
QString measureOf(Measure measure, const QString &v)
{
    switch (measure) {
    case Measure::count:
        //: Fills the sentence under a chart after “, and shows ”; the value is a column's name
        return QCoreApplication::translate("ChartPane", "the count of %1 over its rows").arg(v);
    case Measure::sum:
        //: Fills the sentence under a chart after “, and shows ”; the value is a column's name
        return QCoreApplication::translate("ChartPane", "the sum of %1 over its rows").arg(v);
    case Measure::average:
        //: Fills the sentence under a chart after “, and shows ”; the value is a column's name
        return QCoreApplication::translate("ChartPane", "the average of %1 over its rows").arg(v);
    case Measure::least:
        //: Fills the sentence under a chart after “, and shows ”; the value is a column's name
        return QCoreApplication::translate("ChartPane", "the smallest %1 among its rows").arg(v);
    case Measure::most:
        //: Fills the sentence under a chart after “, and shows ”; the value is a column's name
        return QCoreApplication::translate("ChartPane", "the largest %1 among its rows").arg(v);
    }
    return {};
}

// What the mark shows.
QString showsOf(const Sheet &sheet, const ChartSetup &setup, const Chart::Data &data)
{
    if (byColumn(sheet, setup))
        return showsOfColumn(sheet, setup, data);
    if (!setup.value)
        //: Fills the sentence under a chart after “, and shows ”
        return QCoreApplication::translate("ChartPane", "how many rows it has");
    if (data.single)
        //: Fills the sentence under a chart after “, and shows ”; the value is a column's name
        return QCoreApplication::translate("ChartPane", "its %1").arg(*setup.value);
    return measureOf(setup.measure, *setup.value);
}

} // namespace

const QList<QPair<QString, QString>> &Chart::summaryNames()
{
    static const QList<QPair<QString, QString>> names = {
        //: A column of a table's summary, as a chart names it
        {QStringLiteral("approx_unique"),
         QCoreApplication::translate("ChartPane", "Different values")},
        //: A column of a table's summary, as a chart names it
        {QStringLiteral("null_percentage"),
         QCoreApplication::translate("ChartPane", "Empty cells, %")},
        //: What a chart measures: how many rows
        {QStringLiteral("count"), QCoreApplication::translate("ChartPane", "Rows")},
        //: A column of a table's summary, as a chart names it
        {QStringLiteral("avg"), QCoreApplication::translate("ChartPane", "Average")},
        //: A column of a table's summary (standard deviation), as a chart names it
        {QStringLiteral("std"), QCoreApplication::translate("ChartPane", "Spread")},
        //: A column of a table's summary (25th percentile), as a chart names it
        {QStringLiteral("q25"), QCoreApplication::translate("ChartPane", "Lower quarter")},
        //: A column of a table's summary, as a chart names it
        {QStringLiteral("q50"), QCoreApplication::translate("ChartPane", "Median")},
        //: A column of a table's summary (75th percentile), as a chart names it
        {QStringLiteral("q75"), QCoreApplication::translate("ChartPane", "Upper quarter")},
    };
    return names;
}

const QStringList &Chart::months()
{
    static const QStringList names = [] {
        const QLocale current;
        const QLocale locale =
            current.name().isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates) : current;
        QStringList found;
        for (int month = 1; month <= 12; ++month)
            found.append(locale.standaloneMonthName(month, QLocale::ShortFormat));
        if (found.size() == 12 && !found.first().isEmpty() &&
            !found.first().startsWith(QLatin1StringView("M0")))
            return found;
        return QStringList{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                           QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                           QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                           QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    }();
    return names;
}

QString Chart::measured(const Sheet &sheet, const std::optional<Data> &data)
{
    const ChartSetup setup = effective(sheet);
    if (!setup.value)
        //: What a chart measures: how many rows
        return QCoreApplication::translate("ChartPane", "Rows");
    const QString &v = *setup.value;
    if ((data && data->single) || isSummary(sheet))
        return name(sheet, v);
    switch (setup.measure) {
    case Measure::count:
        //: What a chart measures; the value is a column's name
        return QCoreApplication::translate("ChartPane", "Count of %1").arg(v);
    case Measure::sum:
        //: What a chart measures; the value is a column's name
        return QCoreApplication::translate("ChartPane", "Sum of %1").arg(v);
    case Measure::average:
        //: What a chart measures; the value is a column's name
        return QCoreApplication::translate("ChartPane", "Average of %1").arg(v);
    case Measure::least:
        //: What a chart measures, the smallest; the value is a column's name
        return QCoreApplication::translate("ChartPane", "Min of %1").arg(v);
    case Measure::most:
        //: What a chart measures, the largest; the value is a column's name
        return QCoreApplication::translate("ChartPane", "Max of %1").arg(v);
    }
    return {};
}

QString Chart::grouped(const QString &grouping)
{
    if (grouping == QLatin1StringView("by year"))
        //: How a chart's dates are grouped, after a column's name on its axis
        return QCoreApplication::translate("ChartPane", "by year");
    if (grouping == QLatin1StringView("by month"))
        //: How a chart's dates are grouped, after a column's name on its axis
        return QCoreApplication::translate("ChartPane", "by month");
    if (grouping == QLatin1StringView("by day"))
        //: How a chart's dates are grouped, after a column's name on its axis
        return QCoreApplication::translate("ChartPane", "by day");
    if (grouping == QLatin1StringView("by hour"))
        //: How a chart's dates are grouped, after a column's name on its axis
        return QCoreApplication::translate("ChartPane", "by hour");
    if (grouping == inRanges)
        //: How a chart's numbers are grouped, after a column's name on its axis
        return QCoreApplication::translate("ChartPane", "in ranges");
    return grouping;
}

QString Chart::plainTitle(const Sheet &sheet, const std::optional<Data> &data)
{
    const ChartSetup setup = effective(sheet);
    const QString m = measured(sheet, data);
    const QString &g = setup.group;
    if (byColumn(sheet, setup))
        //: A chart's title; the first value is what is measured
        return QCoreApplication::translate("ChartPane", "%1 in each column").arg(m);
    const std::optional<QString> grouping = data ? data->grouping : std::nullopt;
    if (grouping == inRanges && setup.value)
        //: A chart's title: what is measured, across a number column in ranges
        return QCoreApplication::translate("ChartPane", "%1 across %2").arg(m, g);
    if (grouping == inRanges)
        //: A chart's title; the value is a column's name
        return QCoreApplication::translate("ChartPane", "How %1 is spread").arg(g);
    if (grouping == QLatin1StringView("by year"))
        //: A chart's title; the value is what is measured
        return QCoreApplication::translate("ChartPane", "%1 by year").arg(m);
    if (grouping == QLatin1StringView("by month"))
        //: A chart's title; the value is what is measured
        return QCoreApplication::translate("ChartPane", "%1 by month").arg(m);
    if (grouping == QLatin1StringView("by day"))
        //: A chart's title; the value is what is measured
        return QCoreApplication::translate("ChartPane", "%1 by day").arg(m);
    if (grouping == QLatin1StringView("by hour"))
        //: A chart's title; the value is what is measured
        return QCoreApplication::translate("ChartPane", "%1 by hour").arg(m);
    if (grouping)
        return m + u' ' + grouped(*grouping);
    //: A chart's title: what is measured, by the column the rows are grouped by
    return QCoreApplication::translate("ChartPane", "%1 by %2").arg(m, g);
}

QString Chart::title(const Sheet &sheet, const std::optional<Data> &data)
{
    const QString plain = plainTitle(sheet, data);
    const std::optional<QString> split = effective(sheet).split;
    if (split && data && !data->parts.isEmpty() && kind(sheet, data) != Kind::donut)
        //: A chart's title: what it shows, then the column that splits each group
        return QCoreApplication::translate("ChartPane", "%1, split by %2").arg(plain, *split);
    return plain;
}

namespace {

// The sentence's start: what one mark is (x) and what it shows (y).
QString howToRead(Chart::Kind drawn, const QString &x, const QString &y)
{
    switch (drawn) {
    case Chart::Kind::column:
    case Chart::Kind::bar:
        //: Under a chart: how to read it
        return QCoreApplication::translate("ChartPane", "Each bar is %1, and shows %2.").arg(x, y);
    case Chart::Kind::line:
    case Chart::Kind::area:
        //: Under a chart: how to read it
        return QCoreApplication::translate("ChartPane", "Each point is %1, and shows %2.")
            .arg(x, y);
    case Chart::Kind::donut:
        //: Under a chart: how to read it
        return QCoreApplication::translate("ChartPane", "Each slice is %1, and shows %2.")
            .arg(x, y);
    }
    return {};
}

// How many groups are shown of how many, when some are left out; empty otherwise.
QString leftOut(Chart::Kind drawn, const Chart::Data &data)
{
    if (data.more <= 0)
        return {};
    const int n = int(data.points.size());
    const QString total = counted(qint64(n) + data.more);
    if (drawn == Chart::Kind::donut && data.whole)
        //: Under a chart, after how to read it
        return QCoreApplication::translate(
                   "ChartPane", "The %Ln largest of %1 are shown, the rest as Other.", "", n)
            .arg(total);
    //: Under a chart, after how to read it
    return QCoreApplication::translate("ChartPane", "The %Ln largest of %1 are shown.", "", n)
        .arg(total);
}

// What the colours of a split stand for.
QString colours(const QString &split, const Chart::Data &data)
{
    if (data.series.contains(Engine::otherSeries()))
        //: Under a chart split by a second column; the value is that column's name
        return QCoreApplication::translate("ChartPane",
                                           "Each colour is one value of %1, the smaller ones "
                                           "together as Other.")
            .arg(split);
    //: Under a chart split by a second column; the value is that column's name
    return QCoreApplication::translate("ChartPane", "Each colour is one value of %1.").arg(split);
}

} // namespace

QString Chart::meaning(const Sheet &sheet, const Data &data)
{
    const ChartSetup setup = effective(sheet);
    const Kind drawn = kind(sheet, data);
    QString sentence = howToRead(drawn, markOf(sheet, setup, data), showsOf(sheet, setup, data));
    if (const QString left = leftOut(drawn, data); !left.isEmpty())
        sentence += u' ' + left;
    if (setup.split && !data.parts.isEmpty() && drawn != Kind::donut)
        sentence += u' ' + colours(*setup.split, data);
    if (sheet.isFiltered())
        //: Under a chart of a filtered table
        sentence +=
            u' ' + QCoreApplication::translate("ChartPane", "Only the rows on show are counted.");
    return sentence;
}

QString Chart::shown(const QString &label, const std::optional<Data> &data)
{
    if (!data)
        return label;
    const QList<int> parts = numbers(label);
    if (data->grouping == QLatin1StringView("by month") && parts.size() == 2 && parts[1] >= 1 &&
        parts[1] <= 12)
        return months().at(parts[1] - 1) + u' ' + QString::number(parts[0]);
    if (data->grouping == QLatin1StringView("by day") && parts.size() == 3 && parts[1] >= 1 &&
        parts[1] <= 12)
        return QString::number(parts[2]) + u' ' + months().at(parts[1] - 1);
    return label;
}

QString Chart::name(const Sheet &sheet, const QString &column)
{
    if (isSummary(sheet))
        for (const auto &[key, friendly] : summaryNames())
            if (key == column)
                return friendly;
    return column;
}

QString Chart::unit(const Sheet &sheet)
{
    if (isSummary(sheet) && effective(sheet).value == QLatin1StringView("null_percentage"))
        return QStringLiteral("%");
    return {};
}

QString Chart::exact(double x, const QString &unit)
{
    const bool whole = std::isfinite(x) && std::floor(x) == x && std::fabs(x) < 1e15;
    return Numbers::format(x, whole ? u"precision-integer" : u".##") + unit;
}

QString Chart::shortened(double x, const QString &unit)
{
    const double size = std::fabs(x);
    if (size >= 10000)
        return Numbers::format(x, u"compact-short .#") + unit;
    if (size >= 100)
        return Numbers::format(x, u"precision-integer") + unit;
    return Numbers::format(x, u".##") + unit;
}

QString Chart::scale(double x, const QString &unit)
{
    if (std::fabs(x) >= 1000)
        return Numbers::format(x, u"compact-short .#") + unit;
    return Numbers::format(x, u".##") + unit;
}

std::optional<QString> Chart::share(double x, const Data &data, bool summary)
{
    if (!data.whole || *data.whole <= 0 || x < 0 || summary)
        return std::nullopt;
    return Numbers::format(x / *data.whole, u"percent scale/100 .#");
}
