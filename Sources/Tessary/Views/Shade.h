#pragma once

#include "Look/DynamicColor.h"

#include <functional>

class QWidget;

// A widget's text in a colour that picks its side for the palette around it: set now, and
// again whenever that palette changes (light or dark, the theme's tint), so a text set in a
// shade of the label colour stays readable after the appearance changes. Following again
// replaces the colour followed before.
namespace Shade {
void follow(QWidget *widget, std::function<DynamicColor()> color);
void follow(QWidget *widget, const DynamicColor &color);
// Calls apply now, and again whenever the palette around the widget may have changed: for what
// a widget makes of its colours other than its text (a style sheet, say).
void whenPaletteChanges(QWidget *widget, std::function<void()> apply);
} // namespace Shade
