#pragma once

#include "../TessaryModelTests/SheetSupport.h"
#include "Charts/ChartPlan.h"

#include <QLocale>

// A sheet of the test's own kind over a table made by a SELECT, and chart data made in code.
struct ChartSheet {
    std::unique_ptr<UndoManager> undo = std::make_unique<UndoManager>();
    std::unique_ptr<Sheet> sheet;

    ChartSheet(Engine &engine, const QString &table, const QString &select,
               Sheet::Kind kind = Sheet::Kind::file,
               const QString &title = QStringLiteral("orders.csv"))
    {
        const Relation relation = await(engine.run([table, select](Connection &c) {
            c.execute(QStringLiteral("CREATE OR REPLACE TABLE %1 AS %2")
                          .arg(Engine::quote(table), select));
            return Engine::describe(table, c);
        }));
        const std::optional<QString> url = kind == Sheet::Kind::file
                                               ? std::optional(QStringLiteral("/nowhere/") + title)
                                               : std::nullopt;
        sheet = std::make_unique<Sheet>(kind, title, url, relation, engine, false);
        sheet->setUndoManager(undo.get());
        settle(*sheet);
    }
    Sheet *operator->() const { return sheet.get(); }
    Sheet &operator*() const { return *sheet; }
};

// Points labelled as given, valued from the count down.
inline Engine::ChartData chartData(const QStringList &labels,
                                   const std::optional<QString> &grouping = std::nullopt)
{
    Engine::ChartData data;
    double value = double(labels.size());
    for (const QString &label : labels)
        data.points.append({label, value--});
    data.grouping = grouping;
    data.ordered = grouping.has_value();
    return data;
}

inline QStringList labelsOf(const QList<Engine::ChartData::Point> &points)
{
    QStringList labels;
    for (const Engine::ChartData::Point &point : points)
        labels.append(point.label);
    return labels;
}

// Sets the default locale for a scope.
struct LocaleScope {
    QLocale before;
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(before); }
};
