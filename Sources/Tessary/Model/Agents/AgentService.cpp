#include "Model/Agents/AgentService.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "TessaryWire/UnixSocketServer.h"
#include "TessaryWire/Wire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMetaObject>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>

namespace {

AgentService *made = nullptr;

// Fixed, not localized: agents read them.
const QString unreadable = QStringLiteral("The request couldn't be read.");
const QString switchedOff = QStringLiteral("Agents are switched off in Tessary. Only the person "
                                           "can turn them on, in Tessary under Agents.");
const QString unwritable = QStringLiteral(
    "The answer is too large to send: over 64 MiB. Ask for fewer rows or columns, or shorter "
    "values.");
const QString withdrawnAnswer = QStringLiteral("The request was withdrawn.");

bool isBreak(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::optional<qint64> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}

QString grouped(qint64 number)
{
    return QLocale().toString(number);
}

// The agent's sentence for what a request threw.
QString sentenceOf(std::exception_ptr thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const EngineError &error) {
        return error.message;
    } catch (const std::exception &error) {
        qCWarning(lcModel) << "agent request failed:" << error.what();
        return QString::fromUtf8(error.what());
    } catch (...) {
        qCWarning(lcModel) << "agent request failed";
        return QStringLiteral("Tessary couldn't answer that.");
    }
}

char hexDigit(unsigned value)
{
    return "0123456789abcdef"[value & 0xf];
}

// One UTF-16 unit below 0x80 as QJsonDocument writes it: itself, one of the six short escapes,
// or a four-digit escape for another control character.
char *ascii(char *out, char16_t unit)
{
    if (unit >= 0x20 && unit != u'"' && unit != u'\\') {
        *out++ = char(unit);
        return out;
    }
    *out++ = '\\';
    switch (unit) {
    case u'"': *out++ = '"'; break;
    case u'\\': *out++ = '\\'; break;
    case u'\b': *out++ = 'b'; break;
    case u'\f': *out++ = 'f'; break;
    case u'\n': *out++ = 'n'; break;
    case u'\r': *out++ = 'r'; break;
    case u'\t': *out++ = 't'; break;
    default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = hexDigit(unit >> 4);
        *out++ = hexDigit(unit);
    }
    return out;
}

// A unit from 0x80 on, with the one after it when the two make a surrogate pair, as UTF-8; half
// a pair alone as a four-digit escape.
char *wide(char *out, char16_t unit, const char16_t *&at, const char16_t *end)
{
    if (unit < 0x800) {
        *out++ = char(0xc0 | (unit >> 6));
        *out++ = char(0x80 | (unit & 0x3f));
    } else if (QChar::isHighSurrogate(unit) && at != end && QChar::isLowSurrogate(*at)) {
        const char32_t point = QChar::surrogateToUcs4(unit, *at++);
        *out++ = char(0xf0 | (point >> 18));
        *out++ = char(0x80 | ((point >> 12) & 0x3f));
        *out++ = char(0x80 | ((point >> 6) & 0x3f));
        *out++ = char(0x80 | (point & 0x3f));
    } else if (QChar::isSurrogate(unit)) {
        for (const char c : {'\\', 'u', hexDigit(unit >> 12), hexDigit(unit >> 8),
                             hexDigit(unit >> 4), hexDigit(unit)})
            *out++ = c;
    } else {
        *out++ = char(0xe0 | (unit >> 12));
        *out++ = char(0x80 | ((unit >> 6) & 0x3f));
        *out++ = char(0x80 | (unit & 0x3f));
    }
    return out;
}

// A text as a JSON string, escaped as QJsonDocument escapes it: the six short escapes, a
// four-digit escape for any other control character and for half a surrogate pair, and UTF-8
// for the rest.
void appendText(QByteArray &bytes, QStringView text)
{
    // Room for the worst case, grown by doubling so long answers aren't copied over and over.
    const qsizetype start = bytes.size();
    const qsizetype needed = start + 6 * text.size() + 2;
    if (needed > bytes.capacity())
        bytes.reserve(std::max(needed, 2 * bytes.capacity()));
    bytes.resize(needed);
    char *out = bytes.data() + start;
    *out++ = '"';
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    while (at != end) {
        const char16_t unit = *at++;
        out = unit < 0x80 ? ascii(out, unit) : wide(out, unit, at, end);
    }
    *out++ = '"';
    bytes.resize(out - bytes.constData());
}

// A value as QJsonDocument writes it: alone in an array, whose brackets are then dropped.
void appendValue(QByteArray &bytes, const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    bytes.append(QByteArrayView(array).sliced(1, array.size() - 2));
}

// A query's rows: arrays of texts and nulls, each text cut to its length.
void appendRows(QByteArray &bytes, const Rows &rows)
{
    bytes += '[';
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row > 0)
            bytes += ',';
        bytes += '[';
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            if (column > 0)
                bytes += ',';
            const Cell &cell = rows[row][column];
            if (!cell) {
                bytes += "null";
                continue;
            }
            bool cut = false;
            const QString shown = AgentService::first(*cell, AgentService::valueLength, &cut);
            appendText(bytes, cut ? shown + u'\u2026' : shown);
        }
        bytes += ']';
    }
    bytes += ']';
}

// Hands the answer of a request handled on the GUI thread to the connection waiting for it.
QCoro::Task<void> deliver(QCoro::Task<AgentService::Answer> handling,
                          std::shared_ptr<std::promise<AgentService::Answer>> promise,
                          std::shared_ptr<Wire::Peer> peer)
{
    AgentService::Answer answer = co_await std::move(handling);
    promise->set_value(std::move(answer));
    peer->answered();
}

// Runs on each connection's thread: reads the line there, waits for the GUI thread to handle
// it, and writes the answer there. While it waits it watches the agent's end of the connection:
// an agent that hangs up (it gave up waiting, or its program ended) withdraws the request. A
// service gone before it got the request leaves the promise unkept, and the connection is
// closed unanswered.
Wire::UnixSocketServer::WatchingHandler handlerOf(QPointer<AgentService> service)
{
    return [service](std::string line, const std::shared_ptr<Wire::Peer> &peer) -> std::string {
        std::optional<AgentService::Request> request =
            AgentService::parse(QByteArray::fromStdString(line));
        auto gone = std::make_shared<Withdrawal>();
        if (request)
            request->gone = gone;
        // Held by the GUI thread's side alone: a promise it drops unkept ends the wait below.
        auto promise = std::make_shared<std::promise<AgentService::Answer>>();
        std::future<AgentService::Answer> answered = promise->get_future();
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            throw std::runtime_error("no application");
        QMetaObject::invokeMethod(
            application,
            [service, request = std::move(request), promise = std::move(promise), peer]() mutable {
                if (!service) {
                    promise.reset();
                    peer->answered();
                    return;
                }
                auto handling = service->handle(std::move(request));
                deliver(std::move(handling), std::move(promise), peer);
            },
            Qt::QueuedConnection);
        if (peer->waitForHangUp())
            // Handled on the GUI thread after the request itself, which was queued first.
            QMetaObject::invokeMethod(
                application, [gone] { gone->withdraw(); }, Qt::QueuedConnection);
        const AgentService::Answer answer = answered.get();
        return AgentService::written(answer).toStdString();
    };
}

} // namespace

AgentService &AgentService::shared()
{
    if (!made)
        // Kept for the life of the process.
        new AgentService(Settings::shared());
    return *made;
}

AgentService::AgentService(Settings &settings, AppModel *model, std::string path, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_model(model)
    , m_path(path.empty() ? Wire::socketPath() : std::move(path))
{
    if (!made)
        made = this;
}

AgentService::~AgentService()
{
    stop(false);
    if (made == this)
        made = nullptr;
}

AppModel &AgentService::model() const
{
    return m_model ? *m_model : AppModel::shared();
}

bool AgentService::isOn() const
{
    return m_settings.boolean(QStringLiteral("agentsOn"), true);
}

bool AgentService::canEdit() const
{
    return m_settings.boolean(QStringLiteral("agentsCanEdit"), true);
}

int AgentService::readLimit() const
{
    const double seconds = m_settings.number(QStringLiteral("agentReadSeconds"), readSeconds);
    if (!std::isfinite(seconds))
        return readSeconds;
    return int(std::clamp(std::round(seconds), 1.0, 24.0 * 3600));
}

void AgentService::setListening(bool value)
{
    if (m_listening == value)
        return;
    m_listening = value;
    Q_EMIT listeningChanged();
}

void AgentService::setProblem(const std::optional<QString> &value)
{
    if (m_problem == value)
        return;
    m_problem = value;
    Q_EMIT problemChanged();
}

void AgentService::setActivity(const QList<Activity> &value)
{
    m_activity = value;
    Q_EMIT activityChanged();
}

void AgentService::apply()
{
    // An automation run serves no socket: it would take the path from the copy the person
    // uses. Its pictures show the page as that copy would; "renderServesAgents" lets a test of
    // agents answered by automation serve one all the same.
    if (m_settings.rendering() && !m_settings.boolean(QStringLiteral("renderServesAgents"))) {
        setListening(isOn());
        return;
    }
    setListening(isOn() && m_server);
    if (m_server)
        return;
    auto server = std::make_unique<Wire::UnixSocketServer>(m_path, handlerOf(this));
    try {
        server->start();
    } catch (const std::exception &error) {
        qCWarning(lcModel) << "agent socket not served:" << error.what();
        //: Shown on the Agents page; ends with the system's error
        setProblem(tr("Agents can't reach Tessary: %1").arg(QString::fromUtf8(error.what())));
        return;
    }
    m_server = std::move(server);
    setListening(isOn());
    setProblem(std::nullopt);
}

void AgentService::stop(bool letAnswersOut)
{
    // Answers just decided (a window the quit closed, say) still reach their agents; a request
    // still at work past the bound ends unanswered with the program.
    const QDeadlineTimer bound(std::chrono::seconds(2));
    while (letAnswersOut && m_server && m_handling > 0 && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (m_server)
        m_server->stop();
    m_server.reset();
    setListening(false);
}

std::optional<AgentService::Request> AgentService::parse(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue tool = object.value(QLatin1StringView("tool"));
    if (!tool.isString())
        return std::nullopt;
    Request request;
    request.tool = tool.toString();
    request.args = object.value(QLatin1StringView("args")).toObject();
    request.client = object.value(QLatin1StringView("client")).toString();
    return request;
}

QJsonObject AgentService::failure(const QString &sentence)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), sentence}};
}

QByteArray AgentService::written(const QJsonObject &answer)
{
    QByteArray bytes = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    if (qsizetype(bytes.size()) <= qsizetype(Wire::largestLine))
        return bytes;
    // Past what the wire carries: a result is refused in a sentence, an overlong sentence
    // (one that repeats what the agent sent) in the least answer there is.
    if (answer.value(QLatin1StringView("ok")).toBool())
        return QJsonDocument(failure(unwritable)).toJson(QJsonDocument::Compact);
    return QByteArrayLiteral("{\"ok\":false}");
}

QByteArray AgentService::written(const Answer &answer)
{
    if (!answer.rows)
        return written(answer.object);
    // The answer's members in their order, the result's rows among its own in theirs; every
    // other value as QJsonDocument writes it.
    QByteArray bytes;
    bytes += '{';
    for (auto member = answer.object.begin(); member != answer.object.end(); ++member) {
        if (member != answer.object.begin())
            bytes += ',';
        appendText(bytes, member.key());
        bytes += ':';
        if (member.key() != QLatin1StringView("result")) {
            appendValue(bytes, member.value());
            continue;
        }
        QJsonObject result = member.value().toObject();
        // Holds the rows' place in the order of the members.
        result.insert(QStringLiteral("rows"), QJsonValue::Null);
        bytes += '{';
        for (auto inner = result.begin(); inner != result.end(); ++inner) {
            if (inner != result.begin())
                bytes += ',';
            appendText(bytes, inner.key());
            bytes += ':';
            if (inner.key() == QLatin1StringView("rows"))
                appendRows(bytes, *answer.rows);
            else
                appendValue(bytes, inner.value());
            if (qsizetype(bytes.size()) > qsizetype(Wire::largestLine))
                return QJsonDocument(failure(unwritable)).toJson(QJsonDocument::Compact);
        }
        bytes += '}';
    }
    bytes += '}';
    if (qsizetype(bytes.size()) > qsizetype(Wire::largestLine))
        return QJsonDocument(failure(unwritable)).toJson(QJsonDocument::Compact);
    return bytes;
}

QCoro::Task<AgentService::Answer> AgentService::handle(QByteArray line)
{
    auto handling = handle(parse(line));
    co_return co_await std::move(handling);
}

QString AgentService::heard(const Request &request)
{
    if (!request.client.isEmpty()) {
        m_lastClient = request.client;
        Q_EMIT lastClientChanged();
    }
    m_lastAsked = QDateTime::currentDateTime();
    Q_EMIT lastAskedChanged();
    //: An agent that didn't give its name
    return request.client.isEmpty() ? tr("An agent") : request.client;
}

QCoro::Task<AgentService::Answer> AgentService::handle(std::optional<Request> request)
{
    if (!request)
        co_return Answer{failure(unreadable)};
    if (!isOn())
        co_return Answer{failure(switchedOff)};
    QPointer<AgentService> self(this);
    ++m_handling;
    const auto handled = qScopeGuard([self] {
        if (self)
            --self->m_handling;
    });
    const QString name = heard(*request);
    const std::shared_ptr<Withdrawal> gone =
        request->gone ? request->gone : std::make_shared<Withdrawal>();
    QString sentence;
    try {
        auto answering = answer(request->tool, request->args, request->client, gone);
        Result result = co_await std::move(answering);
        if (self)
            note(request->tool, request->args, name, outcome(result.object), false);
        co_return Answer{
            QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("result"), result.object}},
            std::move(result.rows)};
    } catch (...) {
        sentence = sentenceOf(std::current_exception());
    }
    // Nobody reads the answer of an agent that went away; the log says what became of it.
    const bool withdrawn = gone->withdrawn();
    //: An agent's request that ended unanswered because the agent stopped waiting, on the
    //: Agents page
    const QString left = tr("Withdrawn: the agent stopped waiting");
    if (self)
        note(request->tool, request->args, name, withdrawn ? left : sentence, !withdrawn);
    co_return Answer{failure(withdrawn ? withdrawnAnswer : sentence)};
}

QString AgentService::first(const QString &text, qsizetype characters, bool *cut)
{
    if (cut)
        *cut = false;
    if (text.size() <= characters)
        return text;
    qsizetype at = 0;
    for (qsizetype count = 0; at < text.size() && count < characters; ++count)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() &&
                      text.at(at + 1).isLowSurrogate()
                  ? 2
                  : 1;
    if (at >= text.size())
        return text;
    if (cut)
        *cut = true;
    return text.left(at);
}

QString AgentService::detail(const QJsonObject &args)
{
    QString source;
    for (const char *key : {"sql", "path", "table"}) {
        const QJsonValue value = args.value(QLatin1StringView(key));
        if (value.isString()) {
            source = value.toString();
            break;
        }
    }
    // Runs of line breaks become one space, those at either end none; at most one character
    // past the cut is collected, so a long statement is not walked to its end.
    QString line;
    bool pending = false;
    for (const QChar c : std::as_const(source)) {
        if (isBreak(c.unicode())) {
            pending = !line.isEmpty();
            continue;
        }
        if (pending)
            line += u' ';
        pending = false;
        line += c;
        if (line.size() > 2 * detailLength + 2)
            break;
    }
    return first(line, detailLength);
}

void AgentService::note(const QString &tool, const QJsonObject &args, const QString &client,
                        const QString &outcome, bool failed)
{
    Activity entry;
    entry.date = QDateTime::currentDateTime();
    entry.client = client;
    entry.tool = tool;
    entry.detail = detail(args);
    entry.outcome = outcome;
    entry.failed = failed;
    // The file log keeps what became of each request for the diagnostic report.
    qCInfo(lcModel).noquote() << "agent request:" << tool << "-" << outcome;
    m_activity.prepend(entry);
    if (m_activity.size() > kept)
        m_activity.resize(kept);
    Q_EMIT activityChanged();
}

namespace {

// A change tool's outcome: approved with a count, or nothing asked.
std::optional<QString> changeOutcome(const QJsonObject &result)
{
    const QJsonValue approved = result.value(QLatin1StringView("approved"));
    const std::optional<qint64> changed = integer(result.value(QLatin1StringView("changed")));
    if (approved.isBool() && approved.toBool() && changed) {
        const bool rows = result.value(QLatin1StringView("unit")) == QLatin1StringView("rows");
        if (*changed == 1)
            return rows ? AgentService::tr("Approved: 1 row changed")
                        : AgentService::tr("Approved: 1 cell changed");
        //: An agent's change the person approved, on the Agents page
        return rows ? AgentService::tr("Approved: %1 rows changed").arg(grouped(*changed))
                    //: An agent's change the person approved, on the Agents page
                    : AgentService::tr("Approved: %1 cells changed").arg(grouped(*changed));
    }
    if (approved.isBool() && !approved.toBool())
        //: An agent's change that asked the person nothing, on the Agents page
        return AgentService::tr("Nothing to change");
    return std::nullopt;
}

std::optional<QString> shownOutcome(const QJsonObject &result)
{
    if (!result.contains(QLatin1StringView("shown")))
        return std::nullopt;
    const std::optional<qint64> rows = integer(result.value(QLatin1StringView("rows")));
    if (!rows)
        //: An agent's query result shown in the window, on the Agents page
        return AgentService::tr("Rows put on show");
    if (*rows == 1)
        //: An agent's query result shown in the window, on the Agents page
        return AgentService::tr("1 row put on show");
    //: An agent's query result shown in the window, on the Agents page
    return AgentService::tr("%1 rows put on show").arg(grouped(*rows));
}

QString rowsText(qint64 n)
{
    //: What an agent's request came to, on the Agents page
    return n == 1 ? AgentService::tr("1 row") : AgentService::tr("%1 rows").arg(grouped(n));
}

// A query's rows, whole or cut short.
std::optional<QString> queryOutcome(const QJsonObject &result)
{
    const std::optional<qint64> count = integer(result.value(QLatin1StringView("row_count")));
    if (!count)
        return std::nullopt;
    if (result.value(QLatin1StringView("truncated")) != QJsonValue(true))
        return rowsText(*count);
    if (*count == 1)
        //: An agent's query that returned only the first rows, on the Agents page
        return AgentService::tr("1 row, cut short");
    //: An agent's query that returned only the first rows, on the Agents page
    return AgentService::tr("%1 rows, cut short").arg(grouped(*count));
}

// What the other tools list: tables, columns or rows.
QString listOutcome(const QJsonObject &result)
{
    const QJsonValue tables = result.value(QLatin1StringView("tables"));
    if (tables.isArray()) {
        const qsizetype k = tables.toArray().size();
        //: What an agent's request came to, on the Agents page
        return k == 1 ? AgentService::tr("1 table") : AgentService::tr("%1 tables").arg(k);
    }
    const QJsonValue columns = result.value(QLatin1StringView("columns"));
    if (columns.isArray() && !result.contains(QLatin1StringView("rows"))) {
        const qsizetype k = columns.toArray().size();
        //: What an agent's request came to, on the Agents page
        return k == 1 ? AgentService::tr("1 column") : AgentService::tr("%1 columns").arg(k);
    }
    if (const std::optional<qint64> rows = integer(result.value(QLatin1StringView("rows"))))
        return rowsText(*rows);
    //: What an agent's request came to, on the Agents page
    return AgentService::tr("Done");
}

} // namespace

QString AgentService::outcome(const QJsonObject &result)
{
    if (std::optional<QString> said = changeOutcome(result))
        return *said;
    if (std::optional<QString> said = shownOutcome(result))
        return *said;
    if (std::optional<QString> said = queryOutcome(result))
        return *said;
    return listOutcome(result);
}

void AgentService::sample()
{
    const QString claude = QStringLiteral("Claude Code");
    const auto args = [](const char *key, const char *value) {
        return QJsonObject{{QLatin1StringView(key), QString::fromUtf8(value)}};
    };
    note(QStringLiteral("show"),
         args("sql", "SELECT plan, count(*) AS people, avg(price) FROM rows GROUP BY plan "
                     "ORDER BY 2 DESC"),
         claude, QStringLiteral("3 rows put on show"), false);
    note(QStringLiteral("query"),
         args("sql", "SELECT * FROM orders WHERE total > 900 ORDER BY placed_at DESC"), claude,
         QStringLiteral("200 rows, cut short"), false);
    note(QStringLiteral("query"), args("sql", "SELECT nme FROM rows"), QStringLiteral("Codex"),
         QStringLiteral("Binder Error: Referenced column \"nme\" not found. Candidate bindings: "
                        "\"name\""),
         true);
    note(QStringLiteral("open_file"), args("path", "/home/you/Downloads/orders.csv"), claude,
         QStringLiteral("5,000,000 rows"), false);
    note(QStringLiteral("list_tables"), {}, claude, QStringLiteral("2 tables"), false);
}
