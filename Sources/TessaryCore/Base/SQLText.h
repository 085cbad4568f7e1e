#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Small text rules shared by the statement builders.
namespace SQLText {

// A double-quoted identifier and a single-quoted literal, inner quotes doubled.
QString quote(QStringView name);
QString literal(QStringView text);
// Every column of a table but the hidden row key.
QString visible(QStringView table);

// Removes spaces and tabs at both ends, keeping line breaks.
QString trimSpaces(const QString &text);
// The number a typed value stands for: spaces and tabs trimmed, read as a double; absent when
// it doesn't read or isn't finite.
std::optional<double> number(const QString &text);
// The shortest text that reads back as the same double, with ".0" on whole numbers and exponent
// form for very large or very small magnitudes: 12.0, 0.5, 1e+16, 1e-05.
QString numberText(double value);
// A decimal integer (optional sign, then digits); absent when the text is anything else.
std::optional<qint64> integer(const std::optional<QString> &text);

// Whether a statement of the text creates a secret (CREATE [OR REPLACE] [PERSISTENT |
// TEMPORARY] SECRET …), after comments or after other statements: its text holds a credential.
// Comments, quoted text and dollar-quoted bodies are read as the database reads them, so a
// semicolon inside them ends no statement.
bool createsSecret(QStringView sql);

// The tables the text's statements change, by the names they give them (the last part of a
// qualified name, its quotes taken off): after UPDATE, DELETE FROM, INSERT … INTO, MERGE INTO,
// TRUNCATE, ALTER TABLE, DROP TABLE (each one listed), CREATE OR REPLACE … TABLE, CREATE INDEX …
// ON and COPY … FROM, also behind a leading WITH, EXPLAIN ANALYZE or PREPARE … AS. Read by the text
// alone, as createsSecret reads it.
QStringList changedTables(QStringView sql);

// Whether a text reads as one expression standing on its own, as SQL pastes a condition into
// "WHERE (…)": something besides white space and comments, every parenthesis, bracket and brace
// closing one it opened and all closed at the end, every quote and block comment closed, and no
// comma or semicolon outside them. Said by the text alone; the database reads the rest.
bool isOneExpression(QStringView sql);

} // namespace SQLText
