#pragma once

#include "../TessaryModelTests/SheetSupport.h"
#include "Charts/ChartPlan.h"

#include <QLocale>
#include <QLoggingCategory>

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
        sheet = std::make_unique<Sheet>(Sheet::Setup{
            .kind = kind, .title = title, .url = url, .base = relation, .engine = engine});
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

// Counts the requests of one kind that reach the engine, through its debug log ("chart of",
// "insight of").
struct EngineAsked {
    static inline int count = 0;
    static inline QString prefix;
    static inline QtMessageHandler previous = nullptr;

    explicit EngineAsked(const QString &kind)
    {
        count = 0;
        prefix = kind;
        QLoggingCategory::setFilterRules(QStringLiteral("tessary.engine.debug=true"));
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (message.startsWith(prefix))
                    ++count;
                else if (previous && type != QtDebugMsg)
                    previous(type, context, message);
            });
    }
    ~EngineAsked()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
};

// Lets the event loop run for a while, so work that would happen has happened.
inline void linger(int ms = 150)
{
    QTest::qWait(ms);
}
