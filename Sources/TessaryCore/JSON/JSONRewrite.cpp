#include "JSON/JSONRewrite.h"

#include "Base/ColumnInfo.h"
#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Platform/Draft.h"
#include "Platform/MappedFile.h"
#include "JSON/JSONScan.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using Sink = std::function<void(QByteArrayView)>;

// An edit as it applies to one record's members.
struct Op {
    enum class Kind { set, rename, remove };
    Kind kind = Kind::set;
    QString key; // set, remove; rename: the old key
    QString to;  // rename
    JSONValue value;
};

using Edit = std::pair<qsizetype, Op>; // the index of the step, and what it does

// What to write for one record id.
struct Plan {
    std::optional<qsizetype> origin; // the file's record it starts from
    qsizetype born = -1;             // the step that made it; -1 for the file's own
    QList<Edit> own;                 // edits of this record alone
    bool plain = false;              // made empty: written with every column
};

QString countFailure(qsizetype rows)
{
    //: Saving a JSON file that changed on disk; %1 is the number of records it had
    return QCoreApplication::translate("JSON",
                                       "The file no longer reads as the same %1 records, so it "
                                       "wasn't saved. Use Export to keep your edits in a new file.")
        .arg(QLocale().toString(qlonglong(rows)));
}

void apply(std::vector<JSONValue::Member> &members, const Op &op)
{
    switch (op.kind) {
    case Op::Kind::set: {
        const auto found =
            std::find_if(members.begin(), members.end(),
                         [&](const JSONValue::Member &m) { return m.key == op.key; });
        if (found != members.end())
            found->value = op.value;
        else if (op.value.kind != JSONValue::Kind::null)
            members.push_back({op.key, op.value});
        return;
    }
    case Op::Kind::rename:
        for (auto &member : members)
            if (member.key == op.key)
                member.key = op.to;
        return;
    case Op::Kind::remove:
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [&](const JSONValue::Member &m) { return m.key == op.key; }),
                      members.end());
        return;
    }
}

// The members in the table's column order, then those that are not columns; a plain record
// gets null for every column it lacks.
std::vector<JSONValue::Member> arranged(std::vector<JSONValue::Member> members,
                                        const QStringList &keys, bool plain)
{
    std::vector<JSONValue::Member> result;
    result.reserve(members.size() + size_t(keys.size()));
    const QSet<QString> columns(keys.begin(), keys.end());
    for (const QString &key : keys) {
        const auto found = std::find_if(members.begin(), members.end(),
                                        [&](const JSONValue::Member &m) { return m.key == key; });
        if (found != members.end())
            result.push_back(*found);
        else if (plain)
            result.push_back({key, JSONValue::null()});
    }
    for (auto &member : members)
        if (!columns.contains(member.key))
            result.push_back(std::move(member));
    return result;
}

QString loneObjectFailure()
{
    //: Saving a file of one JSON object (one row) after rows were added or deleted
    return QCoreApplication::translate(
        "JSON", "The file holds one JSON object, not a list of records, so it can't gain or "
                "lose rows. Use Export to keep your edits in a new file.");
}

// What a file's name says it holds, where it has one.
enum class Naming { unknown, json, lines };

Naming namingOf(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == u"json")
        return Naming::json;
    if (suffix == u"jsonl" || suffix == u"ndjson" || suffix == u"jsonlines")
        return Naming::lines;
    return Naming::unknown;
}

// Where the records are. A file of one object that holds no list of records is one record:
// a JSON Lines file of one line, or (when its name says JSON, or the object spans lines,
// which a JSON Lines record can't) one lone object, set in lone.
std::optional<JSONScan::List> recordsOf(const JSONScan &scan, QByteArrayView data, Naming naming,
                                        bool &lone)
{
    lone = false;
    std::optional<JSONScan::List> list = scan.table();
    if (list)
        return list;
    const qsizetype first = scan.start();
    if (first >= data.size() || data[first] != '{')
        return list;
    const qsizetype end = scan.end(first);
    if (scan.skipSpace(end) != data.size())
        return list;
    list.emplace();
    list->start = first;
    list->end = data.size();
    list->items = {JSONScan::Range{first, end}};
    const bool spansLines = data.sliced(first, end - first).contains('\n');
    lone = naming == Naming::json || (naming == Naming::unknown && spansLines);
    list->lines = !lone;
    return list;
}

// What the steps make of each record: a plan for every record they touch or make, and the
// key edits that reach every record older than them.
class Plans final {
public:
    Plans(const QList<JSONRewrite::Step> &steps, qsizetype rows)
        : m_rows(rows)
    {
        for (qsizetype s = 0; s < steps.size(); ++s)
            take(s, steps.at(s));
    }

    // The plan of a record id: one the steps made or touched, else the file's own record
    // unchanged; absent for an id that is neither.
    std::optional<Plan> of(qint64 id) const
    {
        if (const auto known = m_plans.constFind(id); known != m_plans.cend())
            return *known;
        return fileRecord(id);
    }
    // Whether the record must be written anew rather than copied.
    bool rebuilds(const Plan &plan, bool reorder) const
    {
        return !plan.origin || !plan.own.isEmpty() || plan.plain || reorder ||
               std::any_of(m_keyOps.begin(), m_keyOps.end(),
                           [&](const Edit &edit) { return edit.first > plan.born; });
    }
    // The edits that apply to a record, in the order they were made.
    QList<Edit> edits(const Plan &plan) const
    {
        QList<Edit> edits;
        for (const Edit &edit : m_keyOps)
            if (edit.first > plan.born)
                edits.append(edit);
        edits.append(plan.own);
        std::stable_sort(edits.begin(), edits.end(),
                         [](const Edit &a, const Edit &b) { return a.first < b.first; });
        return edits;
    }

private:
    std::optional<Plan> fileRecord(qint64 id) const
    {
        if (id < 0 || id >= m_rows)
            return std::nullopt;
        Plan plan;
        plan.origin = qsizetype(id);
        return plan;
    }

    void take(qsizetype s, const JSONRewrite::Step &step)
    {
        switch (step.kind) {
        case JSONRewrite::Step::Kind::set: {
            auto found = m_plans.find(step.id);
            if (found == m_plans.end()) {
                const auto plan = fileRecord(step.id);
                if (!plan)
                    return;
                found = m_plans.insert(step.id, *plan);
            }
            found->own.append({s, Op{Op::Kind::set, step.key, {}, step.value}});
            return;
        }
        case JSONRewrite::Step::Kind::add: {
            Plan plan;
            plan.born = s;
            plan.plain = true;
            m_plans.insert(step.id, plan);
            return;
        }
        case JSONRewrite::Step::Kind::copy: {
            Plan source;
            if (const auto known = of(step.of))
                source = *known;
            else
                source.born = s;
            source.plain = false;
            m_plans.insert(step.id, source);
            return;
        }
        case JSONRewrite::Step::Kind::renameKey:
            m_keyOps.append({s, Op{Op::Kind::rename, step.from, step.to, {}}});
            return;
        case JSONRewrite::Step::Kind::removeKey:
            m_keyOps.append({s, Op{Op::Kind::remove, step.key, {}, {}}});
            return;
        }
    }

    qsizetype m_rows;
    QHash<qint64, Plan> m_plans;
    QList<Edit> m_keyOps;
};

// What goes between two records written: what parts the file's first two, else what the
// file's style puts there.
QByteArray separatorOf(QByteArrayView data, const JSONScan::List &list,
                       const JSONRewrite::Style &style, int level)
{
    const QList<JSONScan::Range> &items = list.items;
    const QByteArray newline = style.crlf ? "\r\n" : "\n";
    if (items.size() >= 2)
        return data.sliced(items.at(0).end, items.at(1).start - items.at(0).end).toByteArray();
    if (list.lines)
        return newline;
    if (style.perLine)
        return ',' + newline;
    if (style.pretty)
        return ',' + newline + style.indent.repeated(level).toUtf8();
    return style.comma.toUtf8();
}

// What every record written anew shares: the file's bytes and list of records, the steps'
// plans, the table's keys in order (each record takes them when reorder is set), and the
// file's style at the records' level.
struct Anew {
    QByteArrayView data;
    const JSONScan::List &list;
    const Plans &plans;
    const QStringList &keys;
    bool reorder = false;
    const JSONRewrite::Style &style;
    int level = 0;
};

// A record written anew: its members as the file has them, with its edits applied, in the
// file's style.
QByteArray rebuilt(const Anew &anew, const Plan &plan)
{
    const auto &[data, list, plans, keys, reorder, style, level] = anew;
    std::vector<JSONValue::Member> members;
    if (plan.origin) {
        const JSONScan::Range record = list.items.at(*plan.origin);
        JSONValue value =
            JSONValue::parse(data.sliced(record.start, record.end - record.start), data);
        if (value.kind == JSONValue::Kind::object)
            members = std::move(value.members);
    }
    for (const Edit &edit : plans.edits(plan))
        apply(members, edit.second);
    if (reorder || plan.plain)
        members = arranged(std::move(members), keys, plan.plain);

    QString text;
    JSONValue::object(std::move(members))
        .write(text, {.pretty = style.pretty,
                      .level = level,
                      .indent = style.indent,
                      .colon = style.pretty ? QStringLiteral(": ") : style.colon,
                      .comma = style.pretty ? QStringLiteral(",") : style.comma,
                      .inlined = style.inlined,
                      .escapes = style.escapes});
    // Strings hold no raw line feed, so each one here ends a line.
    if (style.crlf)
        text.replace(u'\n', QLatin1StringView("\r\n"));
    return text.toUtf8();
}

// A rewrite as the table asks for it: the number of records it was read with, the steps, the
// ids to write in order, the keys in order, and whether every record is written anew.
struct Request {
    qsizetype rows = 0;
    const QList<JSONRewrite::Step> &steps;
    const QList<qint64> &order;
    const QStringList &keys;
    bool reorder = false;
};

// The records in the order asked, each as the file has it or written anew, between the list's
// own bytes and parted by separator.
void writeList(const Anew &anew, const QList<qint64> &order, QByteArrayView separator,
               const Sink &sink)
{
    const QByteArrayView data = anew.data;
    const JSONScan::List &list = anew.list;
    const QList<JSONScan::Range> &items = list.items;
    const auto slice = [&data](qsizetype from, qsizetype to) {
        return data.sliced(from, std::max<qsizetype>(0, to - from));
    };
    sink(slice(0, list.start));
    qsizetype written = 0;
    for (const qint64 id : order) {
        const std::optional<Plan> plan = anew.plans.of(id);
        if (!plan)
            continue;
        sink(written == 0 ? slice(list.start, items.first().start) : separator);
        ++written;
        if (anew.plans.rebuilds(*plan, anew.reorder)) {
            sink(rebuilt(anew, *plan));
        } else {
            const JSONScan::Range record = items.at(*plan->origin);
            sink(slice(record.start, record.end));
        }
    }
    sink(written > 0 ? slice(items.last().end, data.size()) : slice(list.end, data.size()));
}

// The file's style at its records; a lone object keeps its own layout, at the top level: on one
// line, compact.
JSONRewrite::Style recordsStyle(QByteArrayView data, const JSONScan::List &list, qsizetype rows,
                                bool lone)
{
    JSONRewrite::Style style(data, rows, list.depth == 0 && !lone);
    if (lone &&
        !data.sliced(list.items.first().start, list.items.first().end - list.items.first().start)
             .contains('\n')) {
        style.pretty = false;
        style.inlined = false;
    }
    return style;
}

void rewriteInto(QByteArrayView data, const Request &request, Naming naming, const Sink &sink)
{
    const auto &[rows, steps, order, keys, reorder] = request;
    const JSONScan scan(data);
    bool lone = false;
    const std::optional<JSONScan::List> list = recordsOf(scan, data, naming, lone);
    if (!list || list->items.size() != rows)
        throw EngineError(countFailure(rows));
    const JSONRewrite::Style style = recordsStyle(data, *list, rows, lone);
    const int level = lone ? 0 : list->depth + 1;
    const Plans plans(steps, rows);
    const QByteArray separator = separatorOf(data, *list, style, level);

    // A lone object written twice, or not at all, would be no JSON (or no table) any more.
    if (lone && std::count_if(order.begin(), order.end(),
                              [&](qint64 id) { return plans.of(id).has_value(); }) != 1)
        throw EngineError(loneObjectFailure());

    writeList({.data = data,
               .list = *list,
               .plans = plans,
               .keys = keys,
               .reorder = reorder,
               .style = style,
               .level = level},
              order, separator, sink);
}

// Trims tabs and the Unicode space separators, and keeps line breaks.
QString trimSpaces(const QString &text)
{
    const auto space = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && space(text.at(from)))
        ++from;
    while (to > from && space(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

// The text of a double: its integer digits when it is whole and below 10^15, else the
// shortest text that reads back as the same double.
QString doubleText(double value)
{
    char buffer[64];
    std::to_chars_result result;
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

std::optional<double> readDouble(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.startsWith('+') && bytes.size() > 1 && bytes.at(1) != '-' && bytes.at(1) != '+')
        bytes.remove(0, 1);
    double value = 0;
    const char *end = bytes.constData() + bytes.size();
    const auto result = std::from_chars(bytes.constData(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads bytes as one JSON text as the standard has it, and nothing the reader only tolerates
// (number runs, NaN, raw control characters, loose escapes, several values).
class StrictReader final {
public:
    explicit StrictReader(QByteArrayView bytes)
        : p(bytes.data())
        , n(bytes.size())
    {
    }

    bool read()
    {
        space();
        for (;;) {
            if (!value())
                return false;
            const Next next = afterValue();
            if (next != Next::value)
                return next == Next::done;
        }
    }

private:
    enum class Next { value, done, fault };

    void space()
    {
        while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\n' || p[i] == '\r'))
            ++i;
    }
    bool digits()
    {
        const qsizetype from = i;
        while (i < n && p[i] >= '0' && p[i] <= '9')
            ++i;
        return i > from;
    }
    bool escape()
    {
        if (++i >= n)
            return false;
        if (p[i] == 'u') {
            for (int k = 1; k <= 4; ++k)
                if (i + k >= n || !std::isxdigit(static_cast<unsigned char>(p[i + k])))
                    return false;
            i += 5;
            return true;
        }
        if (p[i] == 0 || !std::strchr("\"\\/bfnrt", p[i]))
            return false;
        ++i;
        return true;
    }
    bool string()
    {
        ++i;
        while (i < n) {
            const unsigned char c = static_cast<unsigned char>(p[i]);
            if (c == '"') {
                ++i;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (!escape())
                    return false;
                continue;
            }
            ++i;
        }
        return false;
    }
    bool word()
    {
        for (const char *word : {"true", "false", "null"}) {
            const qsizetype size = qsizetype(std::strlen(word));
            if (n - i >= size && std::memcmp(p + i, word, size_t(size)) == 0) {
                i += size;
                return true;
            }
        }
        return false;
    }
    bool number()
    {
        if (p[i] == '-')
            ++i;
        if (i < n && p[i] == '0')
            ++i;
        else if (!digits())
            return false;
        if (i < n && p[i] == '.') {
            ++i;
            if (!digits())
                return false;
        }
        if (i < n && (p[i] == 'e' || p[i] == 'E')) {
            ++i;
            if (i < n && (p[i] == '+' || p[i] == '-'))
                ++i;
            if (!digits())
                return false;
        }
        return true;
    }
    bool scalar()
    {
        if (p[i] == '"')
            return string();
        return word() || number();
    }
    // A member's key and its colon, up to its value.
    bool key()
    {
        if (i >= n || p[i] != '"' || !string())
            return false;
        space();
        if (i >= n || p[i] != ':')
            return false;
        ++i;
        space();
        return true;
    }
    // A value, or the opening of a container and what comes before its first value.
    bool value()
    {
        if (i >= n)
            return false;
        if (p[i] != '[' && p[i] != '{')
            return scalar();
        if (open.size() >= size_t(JSONScan::deepest))
            return false;
        const bool object = p[i] == '{';
        open.push_back(object ? '}' : ']');
        ++i;
        space();
        if (i < n && p[i] == open.back()) {
            ++i;
            open.pop_back();
            return true;
        }
        if (object && !key())
            return false;
        opened = true;
        return true;
    }
    // After a value: a comma and the next, or the close of containers.
    Next afterValue()
    {
        if (std::exchange(opened, false))
            return Next::value;
        for (;;) {
            space();
            if (open.empty())
                return i == n ? Next::done : Next::fault;
            if (i >= n)
                return Next::fault;
            if (p[i] == open.back()) {
                ++i;
                open.pop_back();
                continue;
            }
            if (p[i] != ',')
                return Next::fault;
            ++i;
            space();
            if (open.back() == '}' && !key())
                return Next::fault;
            return Next::value;
        }
    }

    const char *p;
    qsizetype n;
    qsizetype i = 0;
    std::vector<char> open; // the closing byte each open container waits for
    bool opened = false;    // a container was opened: its first value comes next
};

bool isStrictJSON(QByteArrayView bytes)
{
    return StrictReader(bytes).read();
}

} // namespace

JSONRewrite::Step JSONRewrite::Step::set(qint64 id, QString key, JSONValue value)
{
    Step step;
    step.kind = Kind::set;
    step.id = id;
    step.key = std::move(key);
    step.value = std::move(value);
    return step;
}

JSONRewrite::Step JSONRewrite::Step::add(qint64 id)
{
    Step step;
    step.kind = Kind::add;
    step.id = id;
    return step;
}

JSONRewrite::Step JSONRewrite::Step::copy(qint64 id, qint64 of)
{
    Step step;
    step.kind = Kind::copy;
    step.id = id;
    step.of = of;
    return step;
}

JSONRewrite::Step JSONRewrite::Step::renameKey(QString from, QString to)
{
    Step step;
    step.kind = Kind::renameKey;
    step.from = std::move(from);
    step.to = std::move(to);
    return step;
}

JSONRewrite::Step JSONRewrite::Step::removeKey(QString key)
{
    Step step;
    step.kind = Kind::removeKey;
    step.key = std::move(key);
    return step;
}

QByteArray JSONRewrite::rewrite(const QByteArray &data, qsizetype rows, const QList<Step> &steps,
                                const QList<qint64> &order, const QStringList &keys, bool reorder)
{
    QByteArray out;
    out.reserve(data.size());
    rewriteInto(data,
                {.rows = rows, .steps = steps, .order = order, .keys = keys, .reorder = reorder},
                Naming::unknown, [&out](QByteArrayView piece) { out.append(piece); });
    return out;
}

void JSONRewrite::rewrite(const QString &file, qsizetype rows, const QList<Step> &steps,
                          const QList<qint64> &order, const QStringList &keys, bool reorder)
{
    // Through a link, the file it leads to is the one rewritten; the link stays.
    const QFileInfo info(file);
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty()
                               ? info.canonicalFilePath()
                               : info.absoluteFilePath();
    const auto source = Platform::MappedFile::open(target);
    Platform::Draft draft(target);
    constexpr qsizetype chunk = 1 << 20;
    QByteArray buffer;
    buffer.reserve(chunk);
    rewriteInto(QByteArrayView(source->data(), qsizetype(source->size())),
                {.rows = rows, .steps = steps, .order = order, .keys = keys, .reorder = reorder},
                namingOf(target), [&](QByteArrayView piece) {
                    buffer.append(piece);
                    if (buffer.size() >= chunk) {
                        draft.write(buffer);
                        buffer.clear();
                    }
                });
    draft.write(buffer);
    draft.commit();
}

JSONValue JSONRewrite::value(const std::optional<QString> &text, const QString &type)
{
    if (!text)
        return JSONValue::null();
    const QString upper = type.toUpper();
    if (upper == u"BOOLEAN") {
        const QString word = trimSpaces(*text).toLower();
        if (word == u"true" || word == u"t" || word == u"1" || word == u"yes")
            return JSONValue::boolean(true);
        if (word == u"false" || word == u"f" || word == u"0" || word == u"no")
            return JSONValue::boolean(false);
        return JSONValue::string(*text);
    }
    if (ColumnInfo::isNumericType(type)) {
        // Anchored at the very end: a "$" alone would let a final line break through.
        static const QRegularExpression number(QRegularExpression::anchoredPattern(
            QStringLiteral("-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?")));
        const QString trimmed = trimSpaces(*text);
        if (number.match(trimmed).hasMatch())
            return JSONValue::number(trimmed);
        if (const auto read = readDouble(trimmed))
            return JSONValue::number(doubleText(*read));
        return JSONValue::string(*text);
    }
    if (upper == u"JSON") {
        // The cell holds JSON text: store the value it stands for, not a string of it.
        const QByteArray bytes = text->toUtf8();
        if (isStrictJSON(bytes)) {
            try {
                return JSONValue::parse(bytes);
            } catch (const EngineError &error) {
                // Stored as the text it is.
                qCDebug(lcFormats) << "a JSON cell doesn't read:" << error.message;
            }
        }
    }
    return JSONValue::string(*text);
}
