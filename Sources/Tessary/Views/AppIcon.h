#pragma once

#include <QIcon>
#include <QPixmap>

// The application's icon, drawn rather than shipped: a rounded square in the brand blue with
// a white table on it. It is the windows' icon and the welcome pane's.
namespace AppIcon {
// The icon side logical pixels wide at that device pixel ratio.
QPixmap pixmap(int side, qreal ratio = 1);
// Every size the desktop asks for, drawn on demand.
QIcon icon();
} // namespace AppIcon
