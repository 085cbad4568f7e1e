#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The program's windows in the order they were first shown, as automation mode walks them:
// Qt's own list of top-level widgets keeps no order. A window leaves the list when it is freed.
class WindowList final : public QObject {
    Q_OBJECT
public:
    // The running program's list, watching from its first use on.
    static WindowList &shared();

    // Starts watching the application's windows; those shown already come first, main windows
    // ahead of the others.
    explicit WindowList(QObject *parent = nullptr);

    QList<QWidget *> windows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void add(QWidget *window);

    QList<QPointer<QWidget>> m_windows;
};
