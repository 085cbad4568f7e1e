#include "Engine/DuckResult.h"

#include "Engine/DuckHandles.h"
#include "Engine/Engine.h"

#include "Base/EngineError.h"
#include "Base/Log.h"

#include <QCoreApplication>

DuckResult::DuckResult(duckdb_connection link, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    if (duckdb_query(link, text.constData(), &m_result) == DuckDBSuccess)
        return;
    const char *error = duckdb_result_error(&m_result);
    QString message = error && *error
                          ? QString::fromUtf8(error)
                          : QCoreApplication::translate("Engine", "The statement failed.");
    duckdb_destroy_result(&m_result);
    throw EngineError(Engine::tidy(message));
}

namespace {

// DuckDB follows its sentence with the line it failed on, the statement with a caret under the
// place, its advice and the options it guessed; a person needs the sentence.
QString sentenceOf(const QString &message)
{
    QStringList kept;
    for (const QString &line : message.split(u'\n')) {
        const QString trimmed = line.trimmed();
        // A CSV error lists the options it read with, "file = …" first.
        if (trimmed.startsWith(QLatin1StringView("LINE ")) ||
            trimmed.startsWith(QLatin1StringView("Possible ")) ||
            trimmed.startsWith(QLatin1StringView("file = ")) ||
            (trimmed.isEmpty() && !kept.isEmpty()))
            break;
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1StringView("Original Line:")))
            continue;
        kept.append(trimmed);
    }
    // A CSV error quotes the lines it failed on between its heading and its sentence.
    if (kept.size() > 2 && kept.first().contains(QLatin1StringView("CSV Error")))
        kept = QStringList{kept.first(), kept.last()};
    return kept.isEmpty() ? message.trimmed() : kept.join(u' ');
}

// Values DuckDB quotes back, cut to a readable length, and the whole to 400 characters.
QString shortened(const QString &text)
{
    constexpr qsizetype longest = 80;
    QString cut;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'"', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + 1);
        if (close < 0)
            break;
        cut += QStringView(text).mid(from, open + 1 - from);
        const QStringView value = QStringView(text).mid(open + 1, close - open - 1);
        cut += value.size() > longest ? value.left(longest).toString() + QChar(0x2026)
                                      : value.toString();
        cut += u'"';
        from = close + 1;
    }
    cut += QStringView(text).mid(from);
    if (cut.size() > 400)
        cut = cut.left(400) + QChar(0x2026);
    return cut;
}

} // namespace

QString Engine::tidy(const QString &message)
{
    // The database's own account of its buffers means nothing to a person; the log keeps it,
    // but for the lowered limit that hands blocks back, which fails so on purpose.
    if (message.startsWith(QLatin1StringView("Out of Memory Error"))) {
        if (!message.contains(QLatin1StringView("Failed to change memory limit")))
            qCInfo(lcEngine) << "out of memory:" << message;
        return QCoreApplication::translate("Engine",
                                           "There wasn't enough memory for that. Close some "
                                           "tables or other programs, and try again.");
    }
    return shortened(sentenceOf(message));
}

DuckDatabase::~DuckDatabase()
{
    close();
}

void DuckDatabase::close()
{
    if (m_handle)
        duckdb_close(&m_handle);
}

DuckLink::~DuckLink()
{
    close();
}

void DuckLink::close()
{
    if (m_handle)
        duckdb_disconnect(&m_handle);
}
