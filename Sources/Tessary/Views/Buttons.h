#pragma once

#include "Look/DynamicColor.h"

#include <functional>

class QPushButton;

// The two looks a push button takes beside a window's plain ones, each set again whenever the
// palette or the theme changes: glass, bordered on a faint ground of the label colour, and
// prominent, filled with a tint and titled in white.
void glassButton(QPushButton *button);
// tint: read at each change, so a theme's accent is followed.
void prominentButton(QPushButton *button, std::function<DynamicColor()> tint);
