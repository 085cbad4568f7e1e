/*
 * Takes a snapshot of what a plot draws and picks the class that draws it. ChartInk::of() resolves
 * the colours against a widget's palette, and PlotInput::of() gathers the points, setup and texts
 * from the sheet and its loaded data. make() hands both to a ring or a bars plot, and the base
 * class stores its own copies. A later change to the sheet therefore reaches the screen only
 * through a new plot.
 */
#include "Charts/ChartPlot.h"

#include "Charts/ChartBars.h"
#include "Charts/ChartRing.h"
#include "Charts/ChartWords.h"
#include "Look/Brand.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Model/Sheet/Sheet.h"

#include <algorithm>

ChartInk ChartInk::of(const QWidget *widget)
{
    const QPalette &palette = widget->palette();
    ChartInk ink;
    ink.label = SystemColor::label().resolve(palette);
    ink.secondary = SystemColor::secondaryLabel().resolve(palette);
    ink.brand = Brand::tint().resolve(palette);
    ink.window = SystemColor::windowBackground().resolve(palette);
    for (const DynamicColor &color : Chart::palette(Look::shared().theme()))
        ink.palette.append(color.resolve(palette));
    ink.dark = isDark(palette);
    return ink;
}

QColor ChartInk::at(qsizetype i) const
{
    // Guards the remainder below against a division by zero. With eight colours, index 9 takes
    // colour 1; the index must not be negative.
    if (palette.isEmpty())
        return brand;
    return palette.at(i % palette.size());
}

PlotInput PlotInput::of(const Sheet &sheet, const Chart::Data &data)
{
    PlotInput input;
    // The points carry the unique display labels, while the data beside them keeps the engine's
    // own.
    input.points = Chart::points(sheet, data);
    input.data = data;
    input.setup = Chart::effective(sheet);
    input.kind = Chart::kind(sheet, data);
    input.summary = sheet.kind() == Sheet::Kind::summary;
    input.measured = Chart::measured(sheet, data);
    input.unit = Chart::unit(sheet);
    return input;
}

ChartPlot::ChartPlot(PlotInput input, ChartInk ink, QWidget *parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_ink(std::move(ink))
{
}

ChartPlot *ChartPlot::make(const PlotInput &input, const ChartInk &ink, QWidget *parent)
{
    const QList<Chart::Point> &points = input.points;
    // A share needs values of zero or more and a total above zero: 3, 0, 5 can form a ring, but 3,
    // -1 or all zeros cannot. An empty list passes the first test and fails the second.
    const bool ringable =
        std::all_of(points.begin(), points.end(), [](const auto &p) { return p.value >= 0; }) &&
        std::any_of(points.begin(), points.end(), [](const auto &p) { return p.value > 0; });
    if (input.kind == Chart::Kind::donut && ringable)
        return new RingPlot(input, ink, parent);
    // A donut that cannot be a ring lands here with its kind still set to donut, so the bars plot
    // has to cope with that value. Without a parent, the caller owns the new plot.
    return new BarsPlot(input, ink, parent);
}

std::optional<QString> ChartPlot::labelAt(const QPointF &) const
{
    return std::nullopt;
}

QFont PlotFont::of(qreal size, QFont::Weight weight, bool monospaced)
{
    return AppFont::interface(size, weight,
                              monospaced ? AppFont::Design::monospaced : AppFont::Design::standard);
}
