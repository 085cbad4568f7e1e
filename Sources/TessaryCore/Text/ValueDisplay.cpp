/*
 * Chooses how a cell is shown: of looks at the column's type first and, where that settles
 * nothing, at the text itself. Columns with few, short, repeating values can be shown as coloured
 * labels: labels builds a map from value to slot, of takes such a map, and tone turns a slot into
 * a hue unless the word has a fixed meaning. Most free text passes through oneLine, which bounds
 * its length and removes line breaks. Apart from these, pieces splits structured text into names,
 * values and marks. The only changeable state read here is the groupsDigits flag.
 */
#include "Text/ValueDisplay.h"

#include "Base/TextRules.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace {

using namespace Qt::StringLiterals;

// The words that give a label a fixed tone. Entries have to be in lower case, as tone lowers a
// value before looking it up.
struct Words {
    QSet<QString> good;
    QSet<QString> bad;
    QSet<QString> waiting;
    QSet<QString> quiet;
};

// Built once, safely from any thread, and never changed.
const Words &words()
{
    static const Words sets{
        {u"true"_s,      u"yes"_s,        u"y"_s,         u"active"_s,   u"paid"_s,
         u"success"_s,   u"successful"_s, u"succeeded"_s, u"done"_s,     u"complete"_s,
         u"completed"_s, u"ok"_s,         u"enabled"_s,   u"approved"_s, u"delivered"_s,
         u"shipped"_s,   u"won"_s,        u"passed"_s,    u"pass"_s,     u"live"_s,
         u"verified"_s,  u"resolved"_s,   u"on"_s},
        {u"failed"_s, u"failure"_s, u"fail"_s, u"error"_s, u"cancelled"_s, u"canceled"_s,
         u"rejected"_s, u"declined"_s, u"expired"_s, u"blocked"_s, u"overdue"_s, u"lost"_s,
         u"churned"_s, u"refunded"_s, u"banned"_s, u"invalid"_s, u"unpaid"_s, u"critical"_s,
         u"bounced"_s},
        {u"pending"_s, u"waiting"_s, u"processing"_s, u"in progress"_s, u"in_progress"_s,
         u"review"_s, u"in review"_s, u"draft"_s, u"trial"_s, u"trialing"_s, u"on hold"_s,
         u"on_hold"_s, u"paused"_s, u"scheduled"_s, u"queued"_s, u"warning"_s, u"open"_s, u"new"_s,
         u"past_due"_s},
        {u"false"_s, u"no"_s, u"n"_s, u"none"_s, u"off"_s, u"disabled"_s, u"inactive"_s,
         u"closed"_s, u"n/a"_s, u"unknown"_s, u"-"_s},
    };
    return sets;
}

// Expects a name already in lower case and compares all of it: "code" matches, "country_code"
// doesn't.
bool isUngroupedName(const QString &lowerName)
{
    static const std::array<QLatin1StringView, 10> names = {
        "year"_L1,        "zip"_L1,   "zipcode"_L1, "zip_code"_L1, "postcode"_L1,
        "postal_code"_L1, "phone"_L1, "code"_L1,    "number"_L1,   "no"_L1,
    };
    return std::find(names.begin(), names.end(), lowerName) != names.end();
}

// True for an empty text too, which lets grouped accept a number ending in its point: "1234."
// becomes "1,234.".
bool isAsciiDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Ordinary string order: code points of the composed forms.
bool comesBefore(const QString &left, const QString &right)
{
    // Comparing QStrings directly would go by UTF-16 units, which puts characters past U+FFFF
    // before some below it. Composing first makes both spellings of an accented letter equal.
    const QList<uint> a = left.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> b = right.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

// The order of the tests matters: null comes before all else, and the type's own form before
// labels, so a label map has no effect on a numeric or structured column.
ValueDisplay ValueDisplay::of(const Cell &cell, const ColumnInfo &column,
                              const QHash<QString, int> *labels)
{
    if (!cell)
        return Empty{};
    const QString &value = *cell;
    const QString type = column.type.toUpper();

    if (type == "BOOLEAN"_L1)
        return Boolean{value == "true"_L1};

    if (ColumnInfo::isNumericType(type))
        return number(value, column);

    if (type.startsWith("TIMESTAMP"_L1)) {
        // The space stays with the second part, so both together give the value back: "2024-05-01
        // 10:30:00" splits into "2024-05-01" and " 10:30:00". A value without a space falls
        // through to the tests below.
        const qsizetype space = value.indexOf(u' ');
        if (space >= 0)
            return Moment{value.first(space), value.sliced(space)};
    }

    if (type.contains("STRUCT"_L1) || type.contains("MAP"_L1) || type.endsWith("[]"_L1) ||
        type == "JSON"_L1)
        return Structured{oneLine(value)};

    return labels ? label(value, *labels) : text(value);
}

ValueDisplay ValueDisplay::number(const QString &value, const ColumnInfo &column)
{
    // Relaxed order is enough, as no other data is read on the strength of this flag.
    const bool group = groupsDigits.load(std::memory_order_relaxed) && !isIdentifier(column);
    // The ending is kept apart from the digits: "1234.0" gives "1,234" and ".0" when grouped.
    if (value.endsWith(".0"_L1)) {
        const QString main = value.first(value.size() - 2);
        return Number{group ? grouped(main) : main, u".0"_s};
    }
    return Number{group ? grouped(value) : value, QString()};
}

ValueDisplay ValueDisplay::label(const QString &value, const QHash<QString, int> &labels)
{
    if (value.isEmpty())
        return Text{QString()};
    // Looked up by the whole value, not the shortened line. A value that isn't in the map passes
    // no slot, and tone then derives a hue from its text.
    const auto found = labels.constFind(value);
    return Label{
        oneLine(value),
        tone(value, found == labels.constEnd() ? std::nullopt : std::optional<int>(*found))};
}

ValueDisplay ValueDisplay::text(const QString &value)
{
    if (value.startsWith("http://"_L1) || value.startsWith("https://"_L1))
        return Link{oneLine(value)};

    // Both ends have to fit, so a text that merely starts with a brace stays text. A list counts
    // only when it opens with an object: "[1, 2]" is plain text.
    if ((value.startsWith(u'{') && value.endsWith(u'}')) ||
        (value.startsWith("[{"_L1) && value.endsWith(u']')))
        return Structured{oneLine(value)};

    return Text{oneLine(value)};
}

// Puts commas between thousands, leaving sign and fraction alone. Anything but plain digits with
// an optional minus and fraction comes back unchanged, such as "1e10", and so does a whole part
// under four digits.
QString ValueDisplay::grouped(const QString &number)
{
    QStringView rest = number;
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.sliced(1);
    const qsizetype point = rest.indexOf(u'.');
    const QStringView whole = point < 0 ? rest : rest.first(point);
    const QStringView fraction = point < 0 ? QStringView() : rest.sliced(point);
    if (whole.size() < 4 || !isAsciiDigits(whole) ||
        (!fraction.isEmpty() && !isAsciiDigits(fraction.sliced(1))))
        return number;

    QString result;
    result.reserve(number.size() + whole.size() / 3);
    if (negative)
        result.append(u'-');
    // A comma goes where the digits left are a multiple of three: for 1234567 that is at 1 (six
    // left) and 4 (three left), giving 1,234,567. Testing i > 0 keeps one from leading 123456.
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            result.append(u',');
        result.append(whole[i]);
    }
    result.append(fraction);
    return result;
}

QString ValueDisplay::oneLine(QStringView text)
{
    QString result;
    // Cut before looking for line breaks, so the steps below handle at most 300 characters and the
    // ellipsis, however long the value is.
    const QStringView kept = TextRules::leadingCharacters(text, 300);
    if (kept.size() < text.size())
        result = kept.toString() + u'\u2026';
    else
        result = text.toString();
    if (!TextRules::hasLineBreak(result))
        return result;

    QStringList lines;
    qsizetype start = 0;
    // Runs one past the last unit so that the final piece is added too. Empty pieces are dropped:
    // "a", two line feeds and "b" give one return symbol, and a text of line breaks alone gives an
    // empty one.
    for (qsizetype i = 0; i <= result.size(); ++i) {
        if (i == result.size() || TextRules::isLineBreak(result[i].unicode())) {
            if (i > start)
                lines.append(result.sliced(start, i - start));
            start = i + 1;
        }
    }
    return lines.join(u" \u23CE "_s);
}

// Known words come first, so "Failed" is bad whatever its slot; then the slot, then a hash of the
// text.
ValueDisplay::Tone ValueDisplay::tone(const QString &value, std::optional<int> slot)
{
    const QString word = TextRules::trimmed(value.toLower()).toString();
    const Words &sets = words();
    if (sets.good.contains(word))
        return {Tone::Kind::good};
    if (sets.bad.contains(word))
        return {Tone::Kind::bad};
    if (sets.waiting.contains(word))
        return {Tone::Kind::waiting};
    if (sets.quiet.contains(word))
        return {Tone::Kind::quiet};
    if (slot)
        return Tone::ofHue(*slot);
    // A fixed hash, as Qt's own is seeded anew in each process and would change the hues between
    // runs. It wraps at 32 bits, and the cast keeps bytes past 127 from counting as negative. For
    // "a": 5381 * 33 + 97 = 177670, and the remainder by 97 is 63.
    quint32 hash = 5381;
    for (const char byte : value.toUtf8())
        hash = hash * 33 + quint8(byte);
    return Tone::ofHue(int(hash % 97));
}

// Decides whether a column's values read as labels, and numbers them from 0 if so. Each test can
// only turn the column down; one value that fails a limit on length, words or line breaks rules
// out all of them.
std::optional<QHash<QString, int>> ValueDisplay::labels(const QList<Count> &from, qint64 sampled)
{
    if (from.isEmpty() || from.size() > 8)
        return std::nullopt;
    qint64 sum = 0;
    for (const Count &pair : from)
        sum += pair.count;
    // Values have to repeat, twice on average: five values need a sum of at least ten.
    if (sum < 2 * qint64(from.size()))
        return std::nullopt;
    // After the test above, a sum of two or three means a single value; it is too rare to count
    // once more than four were sampled.
    if (sum <= 3 && sampled > 4)
        return std::nullopt;
    for (const Count &pair : from) {
        if (TextRules::characterCount(pair.value) > 24)
            return std::nullopt;
        // "in progress" passes with two words, "waiting for reply" doesn't.
        if (pair.value.split(u' ', Qt::SkipEmptyParts).size() > 2)
            return std::nullopt;
        if (TextRules::hasLineBreak(pair.value))
            return std::nullopt;
    }
    for (const Count &pair : from)
        if (pair.value.contains("://"_L1) || pair.value.contains(u'@'))
            return std::nullopt;
    // Turned down only when every value is a number; one that isn't keeps the column.
    if (std::all_of(from.begin(), from.end(), [](const Count &pair) {
            return TextRules::readDouble(pair.value).has_value();
        }))
        return std::nullopt;

    QStringList values;
    values.reserve(from.size());
    for (const Count &pair : from)
        values.append(pair.value);
    // Sorting ties the slots to the set of values, not to their counts or incoming order: "open"
    // and "done" always give done 0 and open 1.
    std::stable_sort(values.begin(), values.end(), comesBefore);
    QHash<QString, int> map;
    for (int slot = 0; slot < values.size(); ++slot)
        map.insert(values[slot], slot);
    return map;
}

bool ValueDisplay::isIdentifier(const ColumnInfo &column)
{
    const QString type = column.type.toUpper();
    // Fractional types are measures, so this comes before the names: a DOUBLE column named "id" is
    // still grouped.
    if (type.contains("DOUBLE"_L1) || type.contains("DECIMAL"_L1) || type.contains("FLOAT"_L1))
        return false;
    const QString name = column.name.toLower();
    if (name == "id"_L1 || name.endsWith("_id"_L1) || name.endsWith(" id"_L1))
        return true;
    if (isUngroupedName(name))
        return true;
    // Tested in the original case, since in lower case "paid" and "grid" would match as well;
    // "userId" and "userID" do.
    return column.name.endsWith("ID"_L1) || column.name.endsWith("Id"_L1);
}

namespace {

// A text's characters, and the pieces of it they make.
struct Characters {
    // The pieces in chars have to be views into this same text, because span finds offsets by
    // subtracting their pointers.
    QStringView text;
    std::vector<QStringView> chars;

    static bool isMark(QStringView c)
    {
        using TextRules::is;
        return is(c, u'{') || is(c, u'}') || is(c, u'[') || is(c, u']') || is(c, u',') ||
               is(c, u':');
    }
    static bool isQuote(QStringView c) { return TextRules::is(c, u'"') || TextRules::is(c, u'\''); }

    // The text from character begin up to character end, as one piece.
    QString span(size_t begin, size_t end) const
    {
        if (begin >= end)
            return QString();
        const qsizetype from = chars[begin].data() - text.data();
        const qsizetype to = chars[end - 1].data() + chars[end - 1].size() - text.data();
        return text.sliced(from, to - from).toString();
    }
    // Past the quote closing the one at begin, or the end of the text.
    size_t quotedEnd(size_t begin) const
    {
        const size_t n = chars.size();
        size_t j = begin + 1;
        // Only the same kind of quote closes, so an apostrophe may stand inside double quotes. A
        // backslash takes the next character with it, which can carry j past the end; the minimum
        // below brings it back, also for a quote never closed.
        while (j < n && chars[j] != chars[begin])
            j += TextRules::is(chars[j], u'\\') ? 2 : 1;
        return std::min(j + 1, n);
    }
    // Past the run of characters at begin that are no marks nor quotes.
    size_t bareEnd(size_t begin) const
    {
        // Starts past begin, which the caller has tested already, so a run has at least one
        // character and pieces moves on.
        size_t j = begin + 1;
        while (j < chars.size() && !isMark(chars[j]) && !isQuote(chars[j]))
            ++j;
        return j;
    }
    // Whether a colon, past any spaces, follows at.
    bool colonAt(size_t at, bool pastSpaces) const
    {
        const size_t n = chars.size();
        while (pastSpaces && at < n && TextRules::is(chars[at], u' '))
            ++at;
        return at < n && TextRules::is(chars[at], u':');
    }
};

} // namespace

// Each character lands in exactly one piece, in order. For {"a": 1} the pieces are the brace, the
// name "a" with its quotes, the colon, the value 1 with the space before it, and the closing
// brace.
QList<ValueDisplay::Fragment> ValueDisplay::pieces(QStringView text)
{
    const Characters all{text, TextRules::characters(text)};
    const size_t n = all.chars.size();
    QList<Fragment> result;
    size_t i = 0;
    while (i < n) {
        const QStringView c = all.chars[i];
        if (Characters::isQuote(c)) {
            const size_t end = all.quotedEnd(i);
            result.append({all.span(i, end), all.colonAt(end, true) ? Piece::name : Piece::value});
            i = end;
        } else if (Characters::isMark(c)) {
            result.append({c.toString(), Piece::mark});
            ++i;
        } else {
            const size_t end = all.bareEnd(i);
            const QString piece = all.span(i, end);
            // A bare run holds its own trailing spaces, so the colon has to follow at once. The
            // blank test is for the space between a quoted name and its colon, which would
            // otherwise count as a name itself.
            const bool isName = all.colonAt(end, false) && !TextRules::isBlankText(piece);
            result.append({piece, isName ? Piece::name : Piece::value});
            i = end;
        }
    }
    return result;
}
