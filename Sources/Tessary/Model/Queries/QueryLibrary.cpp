/*
 * Keeps the statements run and the statements saved in two lists in memory and mirrors both as
 * JSON bytes in the settings. A recorded run, a save or a removal edits its list, has both lists
 * encoded and stored whole, and then signals; replacing a list through its setter signals without
 * storing. Loading goes the other way at construction: the bytes are parsed into objects, each is
 * wrapped for lookup by name and type, and then turned into an entry. One entry that doesn't read
 * voids its whole list, so a list is never loaded in part.
 */
#include "Model/Queries/QueryLibrary.h"

#include "Base/EngineError.h"
#include "Base/SQLText.h"
#include "Model/App/Settings.h"
#include "JSON/JSONValue.h"

#include <QHash>
#include <QSet>

#include <charconv>
#include <cmath>

namespace {

const QString historyKey = QStringLiteral("queryHistory");
const QString savedKey = QStringLiteral("savedQueries");
constexpr qsizetype kept = 200;
// Stored dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 epoch2001 = 978307200000;

// A JSON string as the stored form writes it: a slash escaped too.
QString quoted(const QString &text)
{
    return JSONValue::quoted(text, JSONValue::Escapes{.slashes = true});
}

// An id needs no escaping: it holds only hexadecimal digits and hyphens.
QString quoted(const QUuid &id)
{
    return QLatin1Char('"') + id.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('"');
}

// The shortest text that reads back as the same double, in any locale.
std::optional<QString> number(double value)
{
    // JSON has no spelling for infinity or NaN, so such a value can't be stored and the caller has
    // to give up its list.
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 bytes hold any value.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return std::nullopt;
    return QString::fromLatin1(buffer, end - buffer);
}

std::optional<QString> seconds2001(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    // Milliseconds become fractional seconds: one and a half seconds after the start of 2001 is
    // 978307201500 ms, less the epoch 1500, stored as 1.5. Earlier dates come out negative.
    return number(double(date.toMSecsSinceEpoch() - epoch2001) / 1000.0);
}

// The members of one stored object; the last of a repeated name counts.
class Members {
public:
    // The table keeps pointers into the object, so the object must outlive it. Inserting in order
    // lets a later member replace an earlier one of the same name.
    explicit Members(const JSONValue &object)
    {
        for (const JSONValue::Member &member : object.members)
            m_values.insert(member.key, &member.value);
    }
    // Null when the object has no such member; a member that holds JSON null gives a pointer
    // instead, and callers tell the two apart by it.
    const JSONValue *operator[](const QString &name) const { return m_values.value(name); }

    std::optional<QString> string(const QString &name) const
    {
        const JSONValue *value = (*this)[name];
        if (!value || value->kind != JSONValue::Kind::string)
            return std::nullopt;
        return value->content;
    }
    std::optional<double> number(const QString &name) const
    {
        const JSONValue *value = (*this)[name];
        if (!value || value->kind != JSONValue::Kind::number)
            return std::nullopt;
        const QByteArray text = value->content.toLatin1();
        double result = 0;
        const auto [end, error] =
            std::from_chars(text.constData(), text.constData() + text.size(), result);
        // The whole text has to be used up: a number followed by anything else is refused, as is
        // one out of a double's range.
        if (error != std::errc() || end != text.constData() + text.size() || !std::isfinite(result))
            return std::nullopt;
        return result;
    }
    // Only the hyphenated 36-character form, in either case, is an id.
    std::optional<QUuid> id() const
    {
        const std::optional<QString> text = string(QStringLiteral("id"));
        if (!text || text->size() != 36)
            return std::nullopt;
        // Check the characters before converting, since fromString also takes forms with braces
        // and answers bad text with a null id rather than an error. Hyphens belong at 8, 13, 18
        // and 23, between groups of 8, 4, 4, 4 and 12 digits.
        for (qsizetype at = 0; at < 36; ++at) {
            const char16_t c = text->at(at).unicode();
            const bool hex =
                (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
            const bool hyphen = at == 8 || at == 13 || at == 18 || at == 23;
            if (hyphen ? c != u'-' : !hex)
                return std::nullopt;
        }
        return QUuid::fromString(*text);
    }

private:
    QHash<QString, const JSONValue *> m_values;
};

// The array of objects the bytes hold, or none.
std::optional<std::vector<JSONValue>> objects(const QByteArray &bytes)
{
    JSONValue top;
    try {
        top = JSONValue::parse(bytes);
    } catch (const EngineError &) {
        return std::nullopt;
    }
    if (top.kind != JSONValue::Kind::array)
        return std::nullopt;
    // Checked for all items up front, so that the decoders can look up members without asking what
    // kind of value they were given.
    for (const JSONValue &item : top.items)
        if (item.kind != JSONValue::Kind::object)
            return std::nullopt;
    // The items are a member of a local, which a plain return would copy.
    return std::move(top.items);
}

std::optional<QueryLibrary::Run> decodedRun(const Members &members)
{
    QueryLibrary::Run run;
    const std::optional<QUuid> id = members.id();
    const std::optional<QString> sql = members.string(QStringLiteral("sql"));
    const std::optional<double> date = members.number(QStringLiteral("date"));
    const std::optional<double> seconds = members.number(QStringLiteral("seconds"));
    const JSONValue *failed = members[QStringLiteral("failed")];
    // Dates beyond a few million years are no dates a run had.
    if (!id || !sql || !date || std::abs(*date) > 1e14 || !seconds || !failed ||
        failed->kind != JSONValue::Kind::boolean)
        return std::nullopt;
    run.id = *id;
    run.sql = *sql;
    // The limit above keeps this in range: 1e14 seconds are 1e17 milliseconds, well inside 64
    // bits. Rounding, not truncating, recovers the millisecond when the stored fraction falls just
    // short of it.
    run.date = QDateTime::fromMSecsSinceEpoch(std::llround(*date * 1000.0) + epoch2001, Qt::UTC);
    run.seconds = *seconds;
    run.failed = failed->flag;
    const JSONValue *rows = members[QStringLiteral("rows")];
    // A missing member and a null both mean that no row count is known; a member of any other type
    // than number spoils the entry.
    if (rows && rows->kind != JSONValue::Kind::null) {
        const std::optional<double> count = members.number(QStringLiteral("rows"));
        // A count must be whole, and the limit stays below 2^63 (about 9.22e18) so that the
        // conversion to qint64 further down is defined.
        if (!count || std::trunc(*count) != *count || std::abs(*count) > 9.2e18)
            return std::nullopt;
        // Exact digits beyond what a double holds.
        const QByteArray text = rows->content.toLatin1();
        qint64 whole = 0;
        const auto [end, error] =
            std::from_chars(text.constData(), text.constData() + text.size(), whole);
        // Plain digits are read as an integer: 9007199254740993 would become 9007199254740992 as a
        // double. A form such as 1e3 stops the integer reading at the "e", so the double's 1000 is
        // used.
        run.rows =
            error == std::errc() && end == text.constData() + text.size() ? whole : qint64(*count);
    }
    return run;
}

std::optional<QueryLibrary::Saved> decodedEntry(const Members &members)
{
    const std::optional<QUuid> id = members.id();
    const std::optional<QString> name = members.string(QStringLiteral("name"));
    const std::optional<QString> sql = members.string(QStringLiteral("sql"));
    if (!id || !name || !sql)
        return std::nullopt;
    return QueryLibrary::Saved{*id, *name, *sql};
}

// The entries of a stored list, or none when any one of them doesn't read.
template <typename Entry>
std::optional<QList<Entry>> decodedList(const QByteArray &bytes,
                                        std::optional<Entry> (*decoded)(const Members &))
{
    // The parsed items stay here until the loop ends, because the lookup made for each of them
    // points into them.
    const std::optional<std::vector<JSONValue>> items = objects(bytes);
    if (!items)
        return std::nullopt;
    QList<Entry> list;
    list.reserve(qsizetype(items->size()));
    for (const JSONValue &item : *items) {
        const std::optional<Entry> entry = decoded(Members(item));
        if (!entry)
            return std::nullopt;
        list.append(*entry);
    }
    return list;
}

} // namespace

QueryLibrary &QueryLibrary::shared()
{
    // Never deleted, so the library stays usable while other static objects are destroyed at exit.
    static QueryLibrary *library = new QueryLibrary(Settings::shared());
    return *library;
}

QueryLibrary::QueryLibrary(Settings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    // Automation mode leaves the person's lists unread, as it leaves them unwritten.
    if (m_settings.rendering())
        return;
    // A value of another type, or bytes that don't decode, leaves the list empty; construction
    // doesn't fail over it.
    const QVariant history = m_settings.value(historyKey);
    if (history.typeId() == QMetaType::QByteArray)
        m_history = decodedHistory(history.toByteArray()).value_or(QList<Run>());
    const QVariant saved = m_settings.value(savedKey);
    if (saved.typeId() == QMetaType::QByteArray)
        m_saved = decodedSaved(saved.toByteArray()).value_or(QList<Saved>());
}

// Changes memory alone: whoever needs the new list stored has to call keep as well. An equal list
// sends no signal.
void QueryLibrary::setHistory(const QList<Run> &value)
{
    if (value == m_history)
        return;
    m_history = value;
    Q_EMIT historyChanged();
}

void QueryLibrary::setSaved(const QList<Saved> &value)
{
    if (value == m_saved)
        return;
    m_saved = value;
    Q_EMIT savedChanged();
}

void QueryLibrary::ran(const QString &sql, std::optional<qint64> rows, double seconds, bool failed)
{
    const QString text = sql.trimmed();
    // A secret's statement holds its credential: it is never written to the settings.
    if (text.isEmpty() || SQLText::createsSecret(text))
        return;
    // Take out the older entry of the same text before adding the new one, which keeps texts
    // unique. Texts are compared exactly after trimming, so a difference in case makes a second
    // entry. The run gets a new id either way.
    m_history.removeIf([&](const Run &run) { return run.sql == text; });
    m_history.prepend(
        Run{QUuid::createUuid(), text, QDateTime::currentDateTimeUtc(), rows, seconds, failed});
    // The newest is at the front, so cutting the tail drops the oldest: a 201st text pushes out
    // the entry at the end.
    if (m_history.size() > kept)
        m_history.resize(kept);
    keep();
    Q_EMIT historyChanged();
}

void QueryLibrary::save(const QString &sql, const QString &name)
{
    const QString statement = sql.trimmed();
    // Line breaks in a name are the person's.
    const QString named = SQLText::trimSpaces(name);
    if (statement.isEmpty() || named.isEmpty())
        return;
    // At most one entry is expected to match, since saving under a taken name in any case changes
    // that entry instead of adding one.
    const auto same = std::find_if(m_saved.begin(), m_saved.end(), [&](const Saved &entry) {
        return entry.name.compare(named, Qt::CaseInsensitive) == 0;
    });
    if (same != m_saved.end())
        same->sql = statement;
    else
        m_saved.prepend(Saved{QUuid::createUuid(), named, statement});
    keep();
    Q_EMIT savedChanged();
}

void QueryLibrary::remove(const Saved &entry)
{
    // Entries are matched by id alone, so a copy whose text or name has since changed still
    // removes the right one. The lists are stored even when nothing matched; only the signal
    // depends on a removal.
    const bool removed = m_saved.removeIf([&](const Saved &each) { return each.id == entry.id; });
    keep();
    if (removed)
        Q_EMIT savedChanged();
}

void QueryLibrary::forget(const Run &entry)
{
    // An entry that ran again since the caller took its copy has a new id and stays.
    const bool removed = m_history.removeIf([&](const Run &each) { return each.id == entry.id; });
    keep();
    if (removed)
        Q_EMIT historyChanged();
}

QString QueryLibrary::freshName(const QString &sql, const QStringList &tables) const
{
    const QString statement = sql.toLower();
    //: The name proposed for a saved query that names no open table
    QString candidate = tr("Query");
    // The order of the tables decides, not their place in the statement. An empty name is skipped
    // because every text contains it.
    for (const QString &table : tables)
        if (!table.isEmpty() && statement.contains(table.toLower())) {
            candidate = table;
            break;
        }
    QSet<QString> taken;
    for (const Saved &entry : m_saved)
        taken.insert(entry.name.toLower());
    QString name = candidate;
    // Numbers go on the original candidate, not on the last try: with "orders" and "Orders 2"
    // saved, the proposal is "orders 3".
    for (int number = 2; taken.contains(name.toLower()); ++number)
        name = candidate + QLatin1Char(' ') + QString::number(number);
    return name;
}

// Goes through the setters, which signal but don't store. The runs are listed newest first, as
// recording would leave them: 70 seconds, 400 seconds and five hours ago.
void QueryLibrary::sample()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setSaved({
        {QUuid::createUuid(), QStringLiteral("Revenue by plan"),
         QStringLiteral("SELECT plan, sum(total) AS revenue FROM orders GROUP BY plan ORDER BY "
                        "revenue DESC")},
        {QUuid::createUuid(), QStringLiteral("Late orders"),
         QStringLiteral("SELECT * FROM orders WHERE status = 'late' ORDER BY placed_at")},
    });
    setHistory({
        {QUuid::createUuid(),
         QStringLiteral("SELECT city, count(*) AS people FROM customers GROUP BY city ORDER BY 2 "
                        "DESC LIMIT 20"),
         now.addSecs(-70), 20, 0.012, false},
        {QUuid::createUuid(), QStringLiteral("SELECT nme FROM customers"), now.addSecs(-400),
         std::nullopt, 0.003, true},
        {QUuid::createUuid(), QStringLiteral("SELECT * FROM customers WHERE plan = 'Pro'"),
         now.addSecs(-18000), 1204, 0.041, false},
    });
}

void QueryLibrary::keep()
{
    // The check sits here so that the methods that change a list needn't repeat it: in automation
    // mode their changes last as long as the object.
    if (m_settings.rendering())
        return;
    // Without bytes the key is removed, so an older list isn't left behind to be loaded as if it
    // were current.
    const auto store = [this](const QString &key, const std::optional<QByteArray> &bytes) {
        if (bytes)
            m_settings.setValue(key, *bytes);
        else
            m_settings.remove(key);
    };
    store(historyKey, encoded(m_history));
    store(savedKey, encoded(m_saved));
}

std::optional<QByteArray> QueryLibrary::encoded(const QList<Run> &history)
{
    QString text = QStringLiteral("[");
    for (const Run &run : history) {
        const std::optional<QString> date = seconds2001(run.date);
        const std::optional<QString> seconds = number(run.seconds);
        if (!date || !seconds)
            return std::nullopt;
        // The text starts as "[" alone, so a length above 1 means that an entry is already there
        // and needs a comma after it.
        if (text.size() > 1)
            text += QLatin1Char(',');
        text += QStringLiteral("{\"id\":") + quoted(run.id) + QStringLiteral(",\"sql\":") +
                quoted(run.sql) + QStringLiteral(",\"date\":") + *date;
        // An unknown count leaves the member out, which decoding reads back as no count; zero rows
        // are written as 0 and stay distinct.
        if (run.rows)
            text += QStringLiteral(",\"rows\":") + QString::number(*run.rows);
        text += QStringLiteral(",\"seconds\":") + *seconds + QStringLiteral(",\"failed\":") +
                (run.failed ? QStringLiteral("true}") : QStringLiteral("false}"));
    }
    text += QLatin1Char(']');
    return text.toUtf8();
}

// Always gives bytes, as it writes nothing but text; the optional result matches the other
// overload, so that storing treats both alike.
std::optional<QByteArray> QueryLibrary::encoded(const QList<Saved> &saved)
{
    QString text = QStringLiteral("[");
    for (const Saved &entry : saved) {
        if (text.size() > 1)
            text += QLatin1Char(',');
        text += QStringLiteral("{\"id\":") + quoted(entry.id) + QStringLiteral(",\"name\":") +
                quoted(entry.name) + QStringLiteral(",\"sql\":") + quoted(entry.sql) +
                QLatin1Char('}');
    }
    text += QLatin1Char(']');
    return text.toUtf8();
}

std::optional<QList<QueryLibrary::Run>> QueryLibrary::decodedHistory(const QByteArray &bytes)
{
    return decodedList<Run>(bytes, decodedRun);
}

std::optional<QList<QueryLibrary::Saved>> QueryLibrary::decodedSaved(const QByteArray &bytes)
{
    return decodedList<Saved>(bytes, decodedEntry);
}
