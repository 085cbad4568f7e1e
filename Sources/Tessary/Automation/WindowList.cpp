/*
 * Keeps windows in the order they first appeared, by watching Show events across the whole
 * application. Windows already up are sorted in once at construction; later ones are appended.
 */
#include "Automation/WindowList.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>

WindowList &WindowList::shared()
{
    // The first call needs the application object: without it no filter is installed, and the list
    // isn't built a second time.
    static WindowList *list = new WindowList(QCoreApplication::instance());
    return *list;
}

WindowList::WindowList(QObject *parent)
    : QObject(parent)
{
    QList<QWidget *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown.append(widget);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const QWidget *a, const QWidget *b) {
        return qobject_cast<const QMainWindow *>(a) && !qobject_cast<const QMainWindow *>(b);
    });
    for (QWidget *window : std::as_const(shown))
        add(window);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

QList<QWidget *> WindowList::windows() const
{
    QList<QWidget *> list;
    // Entries of freed windows stay in m_windows as null pointers and are left out here.
    for (const QPointer<QWidget> &window : m_windows) {
        if (window)
            list.append(window);
    }
    return list;
}

bool WindowList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow())
            add(widget);
    }
    return QObject::eventFilter(watched, event);
}

void WindowList::add(QWidget *window)
{
    // Show comes again after a hide: A, B, then A once more stays A, B.
    const bool known = std::any_of(m_windows.cbegin(), m_windows.cend(),
                                   [window](const QPointer<QWidget> &w) { return w == window; });
    if (!known)
        m_windows.append(window);
}
