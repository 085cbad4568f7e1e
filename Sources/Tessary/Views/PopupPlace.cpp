/*
 * Places a popup beside its anchor and corrects the position once it is shown.
 */
#include "Views/PopupPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint popupPlace(const QWidget *anchor, QSize size, bool above, int gap)
{
    const QPoint top = anchor->mapToGlobal(QPoint(0, 0));
    const int under = top.y() + anchor->height() + gap;
    const int over = top.y() - gap - size.height();
    QPoint at(top.x(), above ? over : under);
    const QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return at;
    const QRect room = screen->availableGeometry();
    // Flipping comes before clamping. When neither side has room, the clamp below shifts the popup
    // onto the screen, even over the anchor.
    if (above && over < room.top())
        at.setY(under);
    else if (!above && under + size.height() > room.bottom() + 1)
        at.setY(over);
    // QRect::right() is left + width - 1, hence the + 1. The max keeps the bounds in order for a
    // popup wider than the screen, which then starts at the left edge.
    at.setX(
        std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(
        std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    return at;
}

void showPopup(QWidget *popup, const QWidget *anchor, bool above, int gap)
{
    popup->adjustSize();
    const QPoint wanted = popupPlace(anchor, popup->frameGeometry().size(), above, gap);
    popup->move(wanted);
    popup->show();
    const QPoint drift = popup->frameGeometry().topLeft() - wanted;
    if (!drift.isNull())
        popup->move(wanted - drift);
}
