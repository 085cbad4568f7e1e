#pragma once

#include "Engine/Engine.h"

#include <QList>
#include <QString>

#include <optional>

// What the chart pane draws: a group column, an optional value column and how the values of a
// group are measured, the kind of chart (none picks one), the order and an optional split.
struct ChartSetup {
    enum class Kind { column, bar, line, area, donut };

    // The five kinds in the order the heading offers them.
    static QList<Kind> allCases();
    static QString rawValue(Kind kind);
    // Absent for any text but the five lower-case raw values.
    static std::optional<Kind> fromRawValue(const QString &rawValue);
    // The kind's tooltip on its button.
    static QString title(Kind kind);

    QString group;
    std::optional<QString> value;
    Engine::ChartSpec::Measure measure = Engine::ChartSpec::Measure::sum;
    std::optional<Kind> kind;
    bool byName = false;
    std::optional<QString> split;

    friend bool operator==(const ChartSetup &, const ChartSetup &) = default;
};
