/*
 * Holds the run history and the named queries in memory and stores each as a list of variant maps
 * under its own key. The constructor rebuilds both lists from the settings, skipping entries
 * without the text they need. After that a change edits the list in memory, writes that list whole
 * unless the settings report automation mode, and signals last, so listeners find memory and
 * settings already up to date.
 */
#include "Model/QueryLibrary.h"

#include "Model/Settings.h"

#include <QVariantMap>

#include <algorithm>

namespace {

const QString historyKey = QStringLiteral("queryHistory");
const QString savedKey = QStringLiteral("savedQueries");
constexpr qsizetype kept = 200;

} // namespace

QueryLibrary &QueryLibrary::shared()
{
    static QueryLibrary *library = new QueryLibrary(Settings::shared());
    return *library;
}

QueryLibrary::QueryLibrary(Settings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    // A missing value or one of another type converts to an empty list, so the loop simply doesn't
    // run.
    for (const QVariant &item : m_settings.value(historyKey).toList()) {
        const QVariantMap entry = item.toMap();
        Run run;
        run.sql = entry.value(QStringLiteral("sql")).toString();
        // Asked for explicitly, because converting a missing member would give 0 and turn an
        // unknown count into no rows.
        if (entry.contains(QStringLiteral("rows")))
            run.rows = entry.value(QStringLiteral("rows")).toLongLong();
        run.seconds = entry.value(QStringLiteral("seconds")).toDouble();
        run.failed = entry.value(QStringLiteral("failed")).toBool();
        if (!run.sql.isEmpty())
            m_history.append(run);
    }
    for (const QVariant &item : m_settings.value(savedKey).toList()) {
        const QVariantMap entry = item.toMap();
        const Saved query{entry.value(QStringLiteral("name")).toString(),
                          entry.value(QStringLiteral("sql")).toString()};
        if (!query.name.isEmpty() && !query.sql.isEmpty())
            m_saved.append(query);
    }
}

bool QueryLibrary::save(const QString &sql, const QString &name)
{
    const Saved query{name.trimmed(), sql.trimmed()};
    if (query.name.isEmpty() || query.sql.isEmpty())
        return false;
    // Removing and then prepending moves a query saved again to the front and takes over the new
    // spelling: saving "late" over "Late" leaves one entry, "late".
    m_saved.removeIf(
        [&](const Saved &old) { return old.name.compare(query.name, Qt::CaseInsensitive) == 0; });
    m_saved.prepend(query);
    if (!m_settings.rendering()) {
        QVariantList list;
        for (const Saved &each : std::as_const(m_saved))
            list.append(QVariantMap{{QStringLiteral("name"), each.name},
                                    {QStringLiteral("sql"), each.sql}});
        m_settings.setValue(savedKey, list);
    }
    Q_EMIT savedChanged();
    return true;
}

QString QueryLibrary::freshName(const QString &sql, const QStringList &tables) const
{
    //: The name proposed for a saved query that names no open table
    QString base = tr("Query");
    // The first match in the order of the list wins, wherever the name stands in the statement.
    for (const QString &table : tables)
        if (sql.contains(table, Qt::CaseInsensitive)) {
            base = table;
            break;
        }
    const auto taken = [this](const QString &name) {
        return std::any_of(m_saved.begin(), m_saved.end(), [&](const Saved &query) {
            return query.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    QString name = base;
    // The count starts at 2, since the bare name is the first: with "Query" and "query 2" saved,
    // the result is "Query 3".
    for (int number = 2; taken(name); ++number)
        name = base + QLatin1Char(' ') + QString::number(number);
    return name;
}

void QueryLibrary::ran(const QString &sql, std::optional<qint64> rows, double seconds, bool failed)
{
    const QString text = sql.trimmed();
    if (text.isEmpty())
        return;
    // Dropping the older run of this text first keeps one entry per text and moves it to the head,
    // so the cut below removes the oldest.
    m_history.removeIf([&](const Run &run) { return run.sql == text; });
    m_history.prepend(Run{text, rows, seconds, failed});
    if (m_history.size() > kept)
        m_history.resize(kept);
    if (!m_settings.rendering())
        store();
    Q_EMIT historyChanged();
}

// Writes the history alone and doesn't ask about automation mode; the caller has to check that
// first.
void QueryLibrary::store() const
{
    QVariantList list;
    for (const Run &run : m_history) {
        QVariantMap entry{{QStringLiteral("sql"), run.sql},
                          {QStringLiteral("seconds"), run.seconds},
                          {QStringLiteral("failed"), run.failed}};
        // Left out when unknown, which is what loading tests for.
        if (run.rows)
            entry.insert(QStringLiteral("rows"), *run.rows);
        list.append(entry);
    }
    m_settings.setValue(historyKey, list);
}
