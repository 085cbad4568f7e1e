#pragma once

#include "Look/DynamicColor.h"

#include <QFont>

// The fonts and the one colour the SQL editor and its completion popup add to the look's.
namespace SQLLook {

// The platform's system pink, which the look's system colours do not carry.
DynamicColor pink();

// The editor's text: the table font in use at 13 points, regular; keywords semibold.
QFont baseFont();
QFont keywordFont();

// The popup's rows: names in the table font at 12 points; the detail at 10.5 points, in the
// system font when the table font is the system's.
QFont nameFont();
QFont detailFont();

} // namespace SQLLook
