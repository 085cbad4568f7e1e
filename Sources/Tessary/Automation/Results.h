#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How automation's scripts hand their results to the script that started the program: one
// line on the standard error, or a whole file, and the small spellings their lines share.
namespace Results {

// Writes line and a line feed to the standard error at once, so a run that ends right after
// still delivers it.
void log(const QString &line);
// Writes text to path in UTF-8, replacing any earlier file whole; a failure writes nothing and
// says nothing.
void write(const QString &path, const QString &text);

// The pattern with each "%d" and "%@" taken in turn by the next of values, in one pass, so a
// value that holds a "%" stays as it is. The values are written as they come: a text is put
// on one line by the caller.
QString format(QStringView pattern, const QStringList &values);

// A text that goes into a one-line result: each line break becomes " / ", so a message of
// several lines keeps the result on one line.
QString oneLine(const QString &text);
// A failure text on one line, or "none".
QString failure(const std::optional<QString> &text);
// A text that may be absent, on one line, or "nil".
QString orNil(const std::optional<QString> &text);
// 1 or 0, as log lines spell an answer.
QString flag(bool value);
// "true" or "false", as result files spell an answer.
QString word(bool value);
// A double as the shortest text that reads back to it: "42.0", "0.25", "1e+16", "1e-05".
// Whole numbers keep ".0"; the exponent form is for values beyond 2^53 or below 1e-4.
QString number(double value);

} // namespace Results
