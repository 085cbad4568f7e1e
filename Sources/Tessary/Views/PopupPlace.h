#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where a popup of the given size shows beside the widget it opens from, in global
// coordinates: gap points below it (or above, when asked), on the other side when that side has
// no room, and always inside the screen's available area.
QPoint popupPlace(const QWidget *anchor, QSize size, bool above = false, int gap = 4);
// Shows the popup at that place, moved once more when the platform put its frame elsewhere.
void showPopup(QWidget *popup, const QWidget *anchor, bool above = false, int gap = 4);
