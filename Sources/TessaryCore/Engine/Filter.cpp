/*
 * Turns one filter condition into a DuckDB boolean expression, and maps each operation to a fixed
 * text and to a translated title. sql() quotes the column, casts it to text and writes the value
 * as a literal; the equality and ordering operations then go through compared(), which also
 * compares as numbers when the value is one. The negated operations keep rows whose cell is NULL,
 * which plain SQL negation would drop. Text tests ignore case, except for greater and less.
 */
#include "Engine/Filter.h"

#include "Base/SQLText.h"

#include <QCoreApplication>

// operationFor() searches this list, so an operation left out of it could not be found from its
// text.
const QList<Filter::Operation> &Filter::allCases()
{
    static const QList<Operation> cases = {
        Operation::contains,   Operation::notContains, Operation::equals,  Operation::notEquals,
        Operation::startsWith, Operation::endsWith,    Operation::greater, Operation::less,
        Operation::matches,    Operation::notMatches,  Operation::isEmpty, Operation::isNotEmpty,
    };
    return cases;
}

// Not translated, unlike title(), so the text is the same in every language. Each text must stay
// distinct, as operationFor() returns the first operation that matches.
QString Filter::rawValue(Operation operation)
{
    switch (operation) {
    case Operation::contains: return QStringLiteral("contains");
    case Operation::notContains: return QStringLiteral("doesn't contain");
    case Operation::equals: return QStringLiteral("is");
    case Operation::notEquals: return QStringLiteral("is not");
    case Operation::startsWith: return QStringLiteral("starts with");
    case Operation::endsWith: return QStringLiteral("ends with");
    case Operation::greater: return QStringLiteral("greater than");
    case Operation::less: return QStringLiteral("less than");
    case Operation::matches: return QStringLiteral("matches regex");
    case Operation::notMatches: return QStringLiteral("doesn't match regex");
    case Operation::isEmpty: return QStringLiteral("is empty");
    case Operation::isNotEmpty: return QStringLiteral("is not empty");
    }
    // Reached only by a value outside the enum, since the switch names every operation.
    return {};
}

// Inverts rawValue() by comparing texts exactly, case included: "is not" gives notEquals, while
// "Is not" gives none.
std::optional<Filter::Operation> Filter::operationFor(const QString &rawValue)
{
    for (Operation operation : allCases())
        if (Filter::rawValue(operation) == rawValue)
            return operation;
    return std::nullopt;
}

QString Filter::title(Operation operation)
{
    switch (operation) {
    case Operation::contains:
        //: A filter: the column contains the value
        return QCoreApplication::translate("Filter", "contains");
    case Operation::notContains:
        //: A filter: the column doesn't contain the value
        return QCoreApplication::translate("Filter", "doesn't contain");
    case Operation::equals:
        //: A filter: the column is the value
        return QCoreApplication::translate("Filter", "is");
    case Operation::notEquals:
        //: A filter: the column is not the value
        return QCoreApplication::translate("Filter", "is not");
    case Operation::startsWith:
        //: A filter on a column
        return QCoreApplication::translate("Filter", "starts with");
    case Operation::endsWith:
        //: A filter on a column
        return QCoreApplication::translate("Filter", "ends with");
    case Operation::greater:
        //: A filter on a column
        return QCoreApplication::translate("Filter", "greater than");
    case Operation::less:
        //: A filter on a column
        return QCoreApplication::translate("Filter", "less than");
    case Operation::matches:
        //: A filter: the column matches a regular expression
        return QCoreApplication::translate("Filter", "matches regex");
    case Operation::notMatches:
        //: A filter: the column doesn't match a regular expression
        return QCoreApplication::translate("Filter", "doesn't match regex");
    case Operation::isEmpty:
        //: A filter on a column
        return QCoreApplication::translate("Filter", "is empty");
    case Operation::isNotEmpty:
        //: A filter on a column
        return QCoreApplication::translate("Filter", "is not empty");
    }
    return {};
}

bool Filter::takesValue(Operation operation)
{
    return operation != Operation::isEmpty && operation != Operation::isNotEmpty;
}

bool Filter::takesPattern(Operation operation)
{
    return operation == Operation::matches || operation == Operation::notMatches;
}

// The value isn't trimmed, so a single space counts as one. sql() doesn't check this itself.
bool Filter::isComplete() const
{
    return !takesValue(operation) || !value.isEmpty();
}

namespace {

// A comparison that reads the value as a number when it is one, else as text: c the column
// quoted, t its text, l the value's literal, n its number's text or empty for none.
QString compared(Filter::Operation operation, const QString &c, const QString &t, const QString &l,
                 const QString &n)
{
    const bool number = !n.isEmpty();
    const QString lowerT = QStringLiteral("lower(") + t + u')';
    const QString lowerL = QStringLiteral("lower(") + l + u')';
    const QString sameText = lowerT + QStringLiteral(" = ") + lowerL;
    // A cell whose text isn't a number compares as false, never as NULL, so the negations
    // keep it.
    const QString sameNumber = QStringLiteral("coalesce(TRY_CAST(") + t +
                               QStringLiteral(" AS DOUBLE) = ") + n + QStringLiteral(", false)");
    switch (operation) {
    case Filter::Operation::equals:
        // Either match is enough: for the value 5, a cell "5.0" matches as a number though its
        // text differs. A cell that isn't a number makes the first side NULL, and the text side
        // can still make the whole true.
        if (number)
            return QStringLiteral("(TRY_CAST(") + t + QStringLiteral(" AS DOUBLE) = ") + n +
                   QStringLiteral(" OR ") + sameText + u')';
        return sameText;
    case Filter::Operation::notEquals:
        // For the value 5 and a cell "abc", the cast is NULL, sameNumber turns that into false and
        // the texts differ, so NOT gives true and the row stays. Without the coalesce the result
        // would be NULL and a WHERE would drop the row.
        if (number)
            return u'(' + c + QStringLiteral(" IS NULL OR NOT (") + sameNumber +
                   QStringLiteral(" OR ") + sameText + QStringLiteral("))");
        return u'(' + c + QStringLiteral(" IS NULL OR ") + lowerT + QStringLiteral(" <> ") +
               lowerL + u')';
    case Filter::Operation::greater:
        // Numbers need the cast: 9 > 10 is false, but as text "9" sorts after "10". A cell that
        // isn't a number gives NULL here, so it passes neither greater nor less.
        if (number)
            return QStringLiteral("TRY_CAST(") + t + QStringLiteral(" AS DOUBLE) > ") + n;
        // Neither side is lowered, so this ordering depends on case, unlike the equality tests
        // above.
        return t + QStringLiteral(" > ") + l;
    case Filter::Operation::less:
        if (number)
            return QStringLiteral("TRY_CAST(") + t + QStringLiteral(" AS DOUBLE) < ") + n;
        return t + QStringLiteral(" < ") + l;
    // Not reached from sql(), which passes only the four operations above.
    default: return {};
    }
}

} // namespace

QString Filter::sql() const
{
    const QString c = SQLText::quote(column);
    const QString t = QStringLiteral("CAST(") + c + QStringLiteral(" AS VARCHAR)");
    const QString l = SQLText::literal(value);
    const std::optional<double> number = SQLText::number(value);
    // An empty n is how compared() learns that the value isn't a number.
    const QString n = number ? SQLText::numberText(*number) : QString();
    const QString lowerT = QStringLiteral("lower(") + t + u')';
    const QString lowerL = QStringLiteral("lower(") + l + u')';

    switch (operation) {
    case Operation::contains:
        return QStringLiteral("contains(") + lowerT + QStringLiteral(", ") + lowerL + u')';
    // The NULL test comes first because contains() on NULL gives NULL, and so does its negation.
    case Operation::notContains:
        return u'(' + c + QStringLiteral(" IS NULL OR NOT contains(") + lowerT +
               QStringLiteral(", ") + lowerL + QStringLiteral("))");
    case Operation::equals:
    case Operation::notEquals:
    case Operation::greater:
    case Operation::less: return compared(operation, c, t, l, n);
    case Operation::startsWith:
        return QStringLiteral("starts_with(") + lowerT + QStringLiteral(", ") + lowerL + u')';
    case Operation::endsWith:
        return QStringLiteral("ends_with(") + lowerT + QStringLiteral(", ") + lowerL + u')';
    // The pattern is passed as typed, and the 'i' option ignores case; lowering it instead would
    // change escapes such as \D into \d.
    case Operation::matches:
        return QStringLiteral("regexp_matches(") + t + QStringLiteral(", ") + l +
               QStringLiteral(", 'i')");
    case Operation::notMatches:
        return u'(' + c + QStringLiteral(" IS NULL OR NOT regexp_matches(") + t +
               QStringLiteral(", ") + l + QStringLiteral(", 'i'))");
    case Operation::isEmpty:
        return u'(' + c + QStringLiteral(" IS NULL OR ") + t + QStringLiteral(" = '')");
    // The exact opposite of isEmpty: a NULL cell gives false here, not NULL.
    case Operation::isNotEmpty:
        return u'(' + c + QStringLiteral(" IS NOT NULL AND ") + t + QStringLiteral(" <> '')");
    }
    return {};
}
