#pragma once

#include "Look/DynamicColor.h"

#include <optional>

// The brand colour, and the accent of the theme in force that stands in for it.
struct Brand {
    Brand() = delete;

    static DynamicColor blue();
    // The theme's accent; written by the look when it starts and on every change of theme,
    // none for the default theme.
    static std::optional<DynamicColor> themed;
    // The tint views draw in: the themed accent, else the brand blue. Read at each drawing.
    static DynamicColor tint();
};
