#include "Model/Sheet/ChartSetup.h"

#include <QCoreApplication>

QList<ChartSetup::Kind> ChartSetup::allCases()
{
    return {Kind::column, Kind::bar, Kind::line, Kind::area, Kind::donut};
}

QString ChartSetup::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::column: return QStringLiteral("column");
    case Kind::bar: return QStringLiteral("bar");
    case Kind::line: return QStringLiteral("line");
    case Kind::area: return QStringLiteral("area");
    case Kind::donut: return QStringLiteral("donut");
    }
    return {};
}

std::optional<ChartSetup::Kind> ChartSetup::fromRawValue(const QString &rawValue)
{
    for (Kind kind : allCases())
        if (ChartSetup::rawValue(kind) == rawValue)
            return kind;
    return std::nullopt;
}

QString ChartSetup::title(Kind kind)
{
    switch (kind) {
    case Kind::column:
        //: A chart's shape, shown on its button
        return QCoreApplication::translate("ChartSetup", "Columns");
    case Kind::bar:
        //: A chart's shape, shown on its button
        return QCoreApplication::translate("ChartSetup", "Bars, which leave room for long names");
    case Kind::line:
        //: A chart's shape, shown on its button
        return QCoreApplication::translate("ChartSetup", "A line");
    case Kind::area:
        //: A chart's shape, shown on its button
        return QCoreApplication::translate("ChartSetup", "A filled line");
    case Kind::donut:
        //: A chart's shape, shown on its button
        return QCoreApplication::translate("ChartSetup", "A ring of shares");
    }
    return {};
}
