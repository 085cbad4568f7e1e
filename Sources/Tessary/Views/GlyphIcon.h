#pragma once

#include "Glyph.h"
#include "Look/DynamicColor.h"

#include <QIcon>

// A glyph as an icon drawn in one of the look's colours, resolved against the application's
// palette at every drawing, so it follows light and dark without being set again. A disabled
// icon is drawn at a third of the ink's strength. With tintWhenOn, a checked button's icon
// (the On state) is drawn in the brand tint instead. QIcon::name() gives the glyph's name.
QIcon glyphIcon(const Glyph &glyph, qreal side, const DynamicColor &ink, bool tintWhenOn = false);
