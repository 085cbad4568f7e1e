#include "Model/QueryLibrary.h"

#include "Model/Settings.h"

#include <QVariantMap>

namespace {

const QString historyKey = QStringLiteral("queryHistory");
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
    for (const QVariant &item : m_settings.value(historyKey).toList()) {
        const QVariantMap entry = item.toMap();
        Run run;
        run.sql = entry.value(QStringLiteral("sql")).toString();
        if (entry.contains(QStringLiteral("rows")))
            run.rows = entry.value(QStringLiteral("rows")).toLongLong();
        run.seconds = entry.value(QStringLiteral("seconds")).toDouble();
        run.failed = entry.value(QStringLiteral("failed")).toBool();
        if (!run.sql.isEmpty())
            m_history.append(run);
    }
}

void QueryLibrary::ran(const QString &sql, std::optional<qint64> rows, double seconds, bool failed)
{
    const QString text = sql.trimmed();
    if (text.isEmpty())
        return;
    m_history.removeIf([&](const Run &run) { return run.sql == text; });
    m_history.prepend(Run{text, rows, seconds, failed});
    if (m_history.size() > kept)
        m_history.resize(kept);
    if (!m_settings.rendering())
        store();
    Q_EMIT historyChanged();
}

void QueryLibrary::store() const
{
    QVariantList list;
    for (const Run &run : m_history) {
        QVariantMap entry{{QStringLiteral("sql"), run.sql},
                          {QStringLiteral("seconds"), run.seconds},
                          {QStringLiteral("failed"), run.failed}};
        if (run.rows)
            entry.insert(QStringLiteral("rows"), *run.rows);
        list.append(entry);
    }
    m_settings.setValue(historyKey, list);
}
