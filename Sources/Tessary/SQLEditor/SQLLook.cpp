/*
 * Builds the fonts anew on each call from the table font then current, so a changed setting shows
 * once the caller asks again.
 */
#include "SQLEditor/SQLLook.h"

#include "Look/FigureFont.h"

namespace SQLLook {

DynamicColor pink()
{
    return DynamicColor(0xFF2D55, 0xFF375F);
}

QFont baseFont()
{
    return AppFont::current().font(13, QFont::Normal);
}

QFont keywordFont()
{
    return AppFont::current().font(13, QFont::DemiBold);
}

QFont nameFont()
{
    return AppFont::current().font(12, QFont::Normal);
}

QFont detailFont()
{
    // Taken once, so that the test and the font below agree.
    const FigureFont font = AppFont::current();
    if (font.kind() == FigureFont::Kind::system)
        return SystemFont::proportional(10.5, QFont::Normal);
    return font.font(10.5, QFont::Normal);
}

} // namespace SQLLook
