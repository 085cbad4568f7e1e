/*
 * Builds the SQL that reads a column as text, and tests a regular expression by having DuckDB run
 * it, turning a failure into a translated message.
 */
#include "Engine/Engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

QString Engine::text(const QString &column)
{
    return QStringLiteral("CAST(") + quote(column) + QStringLiteral(" AS VARCHAR)");
}

QCoro::Task<std::optional<QString>> Engine::problem(QString pattern)
{
    QString reason;
    try {
        auto future = runMapped([pattern](Connection &c) {
            c.execute(QStringLiteral("SELECT regexp_matches('', ") + literal(pattern) + u')');
        });
        // Awaiting rethrows what the mapped call threw, so the handlers below see it.
        co_await future;
        co_return std::nullopt;
    } catch (const EngineError &error) {
        reason = error.message;
    } catch (const std::exception &error) {
        reason = QString::fromUtf8(error.what());
    }
    const QLatin1StringView kind("Error: ");
    const qsizetype at = reason.indexOf(kind);
    // "Invalid Input Error: missing ]" becomes "missing ]"; a reason without the mark stays whole.
    if (at >= 0)
        reason = reason.mid(at + kind.size());
    //: The regular expression typed is wrong; DuckDB's reason follows, in English
    co_return QCoreApplication::translate("Engine", "That regex can't be read: ") + reason;
}
