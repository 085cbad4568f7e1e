/*
 * Computes the count, sum, average, least and greatest of one column over the given row ranges in
 * a single aggregate query run through runMapped, and gives all five figures or none.
 */
#include "Engine/Engine.h"

#include "Base/SQLText.h"
#include "Base/TextRules.h"
#include "Engine/WorkTable.h"

#include <QCoro/QCoroFuture>

QCoro::Task<std::optional<Engine::Figures>> Engine::figures(QString of, QList<RowRange> at,
                                                            QString column)
{
    auto future =
        runMapped([of, at, column, views = m_views](Connection &c) -> std::optional<Figures> {
            const WorkTable placedTable(c, QStringLiteral("_tessary_placed"));
            const QString x = QStringLiteral("CAST(%1 AS DOUBLE)").arg(quote(column));
            // Both texts go into one arg call, so a "%1" or "%2" inside a column name or the inner
            // query isn't replaced in turn.
            const Rows rows = c.rows(QStringLiteral("SELECT count(%1), sum(%1), avg(%1), min(%1), "
                                                    "max(%1)\nFROM (%2)")
                                         .arg(x, Engine::rows(of, *views, at, c)));
            if (rows.empty() || rows[0].size() < 5)
                return std::nullopt;
            const Row &row = rows[0];
            const std::optional<qint64> count = SQLText::integer(row[0]);
            // SQL's count skips nulls, so a column with only nulls counts 0 and its other
            // aggregates would be null.
            if (!count || *count < 1)
                return std::nullopt;
            Figures figures;
            figures.count = *count;
            // Same order as the SELECT list after the count: fields[0], the sum, takes row[1], and
            // fields[3], the greatest, takes row[4].
            double *fields[] = {&figures.sum, &figures.average, &figures.least, &figures.most};
            for (size_t i = 0; i < 4; ++i) {
                const std::optional<double> value =
                    row[i + 1] ? TextRules::readDouble(*row[i + 1]) : std::nullopt;
                if (!value)
                    return std::nullopt;
                *fields[i] = *value;
            }
            return figures;
        });
    co_return co_await future;
}
