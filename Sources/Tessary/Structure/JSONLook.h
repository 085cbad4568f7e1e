#pragma once

#include "Look/AttributedText.h"
#include "Look/DynamicColor.h"

#include <QFont>
#include <QString>

#include <optional>

class JSONNode;
struct Glyph;

// How a JSON value looks wherever the structure shows one: its one-line preview, the colours
// of each kind, the size text of an object or list, and the icon and tint of its kind. Pure
// functions of a node.
namespace JSONLook {

// Keys of objects and the tint of objects.
DynamicColor key();
DynamicColor number();
// true and false.
DynamicColor flag();
// Strings.
DynamicColor text();
// null, punctuation, ellipses and list positions.
DynamicColor faint();

// The table font at 12 points, or the monospaced system font while the table font is the
// system's.
QFont valueFont();
// A text in a colour and a font, the value font when none is given.
AttributedText run(const QString &text, const DynamicColor &color,
                   const std::optional<QFont> &font = std::nullopt);
// The value on one line. Strings longer than limit characters are cut; a deep object or
// list shows its members or items until its width passes limit, tested before each one, so
// it may run past by its last piece.
AttributedText line(const JSONNode &node, qsizetype limit, bool deep);
// "{3}" for an object, "[1,234]" for a list, in the locale's digit grouping; empty for a scalar.
QString size(const JSONNode &node);
const Glyph &glyph(const JSONNode &node);
DynamicColor tint(const JSONNode &node);

// The value as Copy puts it on the clipboard: a string's own text, a number as written, true,
// false or null, an object or a list as JSON set out over lines.
QString copied(const JSONNode &node);

// The characters of a text as a reader counts them: grapheme clusters.
qsizetype characters(const QString &text);

} // namespace JSONLook
