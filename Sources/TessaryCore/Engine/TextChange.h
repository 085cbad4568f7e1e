#pragma once

#include <QList>
#include <QString>

#include <optional>

// The text tidy operations offered on a column, in menu order, each as SQL over a text.
enum class TextChange { trim, upper, lower, capitalize };

namespace TextChanges {

const QList<TextChange> &allCases();
QString rawValue(TextChange change);
// Exactly the four raw values; anything else is absent.
std::optional<TextChange> fromRawValue(QStringView rawValue);
QString title(TextChange change);
// The expression wrapped in the change's SQL; neither quoted nor checked.
QString sql(TextChange change, const QString &expression);

} // namespace TextChanges
