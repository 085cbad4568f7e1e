/*
 * Supplies the tint, falling back to a fixed blue without a theme accent.
 */
#include "Look/Brand.h"

std::optional<DynamicColor> Brand::themed;

DynamicColor Brand::blue()
{
    return DynamicColor(QColor::fromRgbF(0.30f, 0.42f, 1.0f));
}

DynamicColor Brand::tint()
{
    return themed ? *themed : blue();
}
