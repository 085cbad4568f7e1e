#include "Automation/WorkCheck.h"

#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace WorkCheck {

namespace {

void place(QWidget *view, const QString &path, double after, bool fitted)
{
    auto *window = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    window->setAttribute(Qt::WA_DontShowOnScreen);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    if (!fitted) {
        // The size the view fits as it is placed, kept whatever it asks for later.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        window->setFixedSize(view->sizeHint().expandedTo(view->minimumSizeHint()));
    }
    window->move(-10000, -10000);
    window->show();
    window->lower();
    QPointer<QWidget> held(window);
    QTimer::singleShot(int(after * 1000), window, [held, view, path, fitted] {
        if (held)
            snapshot(held, view, path, fitted);
    });
}

} // namespace

void draw(QWidget *view, const QString &path, double after)
{
    place(view, path, after, true);
}

void drawAsPlaced(QWidget *view, const QString &path, double after)
{
    place(view, path, after, false);
}

void snapshot(QWidget *window, QWidget *content, const QString &path, bool fitted)
{
    // Measured now: the content may have grown or shrunk during the delay.
    if (fitted) {
        if (window->layout())
            window->layout()->invalidate();
        const QSize fitting = content->sizeHint().expandedTo(content->minimumSizeHint());
        window->resize(fitting);
    }
    if (window->layout())
        window->layout()->activate();
    const QPixmap picture = content->grab(QRect(QPoint(0, 0), content->size()));
    if (!picture.isNull()) {
        const QImage image = picture.toImage();
        // A plain write that replaces a file already there; a missing folder writes nothing.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            image.save(&file, "PNG");
    }
    window->hide();
}

} // namespace WorkCheck
