/*
 * Maps each text change to a raw name, a translated title and a SQL wrapper, building text without
 * running it. fromRawValue() tries the changes listed by allCases(), so a new one must be added
 * there as well as to the switches. Capitalizing nests two calls of word().
 */
#include "Engine/TextChange.h"

#include <QCoreApplication>

namespace {

// Cuts the text at every separator, upper-cases each piece's first character and joins again;
// empty pieces stay empty, so spacing is kept.
QString word(const QString &expression, QChar separator)
{
    const QString s = QStringLiteral("'") + separator + u'\'';
    // DuckDB counts characters from 1, so w[1] is the first and w[2:] the rest, left as it is.
    // Both values go into one arg() call, so a %2 inside the expression isn't replaced.
    return QStringLiteral("array_to_string(list_transform(string_split(%1, %2), w -> "
                          "concat(upper(w[1]), w[2:])), %2)")
        .arg(expression, s);
}

} // namespace

namespace TextChanges {

const QList<TextChange> &allCases()
{
    static const QList<TextChange> cases = {TextChange::trim, TextChange::upper, TextChange::lower,
                                            TextChange::capitalize};
    return cases;
}

QString rawValue(TextChange change)
{
    switch (change) {
    case TextChange::trim: return QStringLiteral("trim");
    case TextChange::upper: return QStringLiteral("upper");
    case TextChange::lower: return QStringLiteral("lower");
    case TextChange::capitalize: return QStringLiteral("capitalize");
    }
    return {};
}

std::optional<TextChange> fromRawValue(QStringView raw)
{
    for (TextChange change : allCases())
        if (raw == rawValue(change))
            return change;
    return std::nullopt;
}

QString title(TextChange change)
{
    switch (change) {
    case TextChange::trim: return QCoreApplication::translate("TextChange", "Trim Spaces");
    case TextChange::upper: return QCoreApplication::translate("TextChange", "Make Upper Case");
    case TextChange::lower: return QCoreApplication::translate("TextChange", "Make Lower Case");
    case TextChange::capitalize: return QCoreApplication::translate("TextChange", "Capitalize");
    }
    return {};
}

QString sql(TextChange change, const QString &expression)
{
    switch (change) {
    case TextChange::trim:
        // The 'g' is needed to cut both ends, since each is a match of its own; the no-break space
        // is named because \s doesn't cover it.
        return QStringLiteral("regexp_replace(%1, '^[\\s\\x{00A0}]+|[\\s\\x{00A0}]+$', '', 'g')")
            .arg(expression);
    case TextChange::upper: return QStringLiteral("upper(%1)").arg(expression);
    case TextChange::lower: return QStringLiteral("lower(%1)").arg(expression);
    case TextChange::capitalize:
        // Lower-cased first, since word() only raises letters: NORTH-EAST SIDE becomes north-east
        // side, then North-east Side, then North-East Side.
        return word(word(QStringLiteral("lower(%1)").arg(expression), u' '), u'-');
    }
    return expression;
}

} // namespace TextChanges
