#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The character rules the text formats share: what a line break is, what trimming removes,
// user-perceived characters, and reading a number the way the formats expect.
namespace TextRules {

// LF, VT, FF, CR, U+0085, U+2028 and U+2029 (a CR LF pair is two of them).
bool isLineBreak(char16_t unit);
bool hasLineBreak(QStringView text);

// Tab and the Unicode space separators; never a line break.
bool isBlank(char32_t character);
// The text without blanks at either end; line breaks stay.
QStringView trimmed(QStringView text);
bool isBlankText(QStringView text);

// CR LF pairs, then lone CRs, become LF.
QString foldLineEnds(QString text);

// The user-perceived characters (grapheme clusters) of a text, as views into it.
std::vector<QStringView> characters(QStringView text);
qsizetype characterCount(QStringView text);
// The first count characters of the text (all of it when shorter).
QStringView leadingCharacters(QStringView text, qsizetype count);

// Whether a character is the one ASCII character c (and not c with marks joined to it).
inline bool is(QStringView character, char16_t c)
{
    return character.size() == 1 && character.front() == c;
}

// A whole text read as a double: an optional sign, decimal or exponent form, hexadecimal with
// 0x, inf, infinity and nan; no surrounding spaces. Out of range reads as infinity or zero.
// Never depends on the user's locale.
std::optional<double> readDouble(QStringView text);

} // namespace TextRules
