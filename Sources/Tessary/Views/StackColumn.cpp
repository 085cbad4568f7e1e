#include "Views/StackColumn.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>

StackColumn::StackColumn(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StackColumn::insert(int index, QWidget *widget)
{
    if (widget->parentWidget() != this)
        widget->setParent(this);
    m_widgets.insert(index, widget);
    changed();
    // Its showing lays out what it holds, at the width it will have (once the column has one),
    // and asks this column, which has no layout, and nothing above.
    if (isVisible())
        widget->resize(width(), heightOf(widget, width()));
    widget->show();
}

QWidget *StackColumn::take(int index)
{
    QWidget *widget = m_widgets.takeAt(index);
    widget->hide();
    changed();
    return widget;
}

int StackColumn::heightOf(const QWidget *widget, int width)
{
    const int height =
        widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return qBound(widget->minimumHeight(), height, widget->maximumHeight());
}

QSize StackColumn::sizeHint() const
{
    if (!m_widths) {
        Widths widths;
        for (const QWidget *widget : m_widgets) {
            widths.natural = qMax(widths.natural, widget->sizeHint().width());
            widths.least = qMax(widths.least, widget->minimumSizeHint().width());
        }
        m_widths = widths;
    }
    return {m_widths->natural, heightForWidth(m_widths->natural)};
}

QSize StackColumn::minimumSizeHint() const
{
    sizeHint();
    return {m_widths->least, 0};
}

int StackColumn::heightForWidth(int width) const
{
    return m_heights.at(width, [this](int across) {
        int height = 0;
        for (const QWidget *widget : m_widgets)
            height += heightOf(widget, across);
        return height;
    });
}

void StackColumn::place()
{
    const int across = width();
    int top = 0;
    for (QWidget *widget : std::as_const(m_widgets)) {
        const int height = heightOf(widget, across);
        widget->setGeometry(0, top, across, height);
        top += height;
    }
}

void StackColumn::changed()
{
    m_heights.clear();
    m_widths.reset();
    updateGeometry();
    // Placed once for any number of changes, ahead of the next drawing.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool StackColumn::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The column changed, or a widget in it showed, hid or asked for another size.
        m_heights.clear();
        m_widths.reset();
        updateGeometry();
        place();
        return true;
    case QEvent::ChildRemoved:
        // A widget deleted while in the column leaves it.
        if (m_widgets.removeIf(
                [gone = static_cast<QChildEvent *>(event)->child()](QWidget *widget) {
                    return static_cast<QObject *>(widget) == gone;
                }) > 0)
            changed();
        break;
    default: break;
    }
    return QWidget::event(event);
}

void StackColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}
