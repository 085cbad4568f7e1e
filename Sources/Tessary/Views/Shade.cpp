#include "Views/Shade.h"

#include <QEvent>
#include <QWidget>

namespace {

// Runs its function now and on every change of the palette the widget is drawn with.
class Keeper final : public QObject {
public:
    Keeper(QWidget *widget, std::function<void()> apply)
        : QObject(widget)
        , m_widget(widget)
        , m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
        m_apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && (event->type() == QEvent::PaletteChange ||
                                    event->type() == QEvent::ApplicationPaletteChange ||
                                    event->type() == QEvent::ParentChange))
            m_apply();
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_apply;
};

} // namespace

namespace Shade {

void follow(QWidget *widget, std::function<DynamicColor()> color)
{
    // A second call replaces the first: the widget keeps one text colour.
    delete widget->findChild<QObject *>(QStringLiteral("shade"), Qt::FindDirectChildrenOnly);
    auto *keeper = new Keeper(widget, [widget, color = std::move(color)] {
        // Resolved against the palette around the widget: its own text colour is this one.
        const QWidget *around = widget->parentWidget();
        const QPalette source = around ? around->palette() : widget->palette();
        const QColor ink = color().resolve(source);
        QPalette palette = widget->palette();
        if (palette.color(QPalette::WindowText) == ink &&
            palette.color(QPalette::ButtonText) == ink)
            return;
        palette.setColor(QPalette::WindowText, ink);
        palette.setColor(QPalette::ButtonText, ink);
        palette.setColor(QPalette::Text, ink);
        widget->setPalette(palette);
    });
    keeper->setObjectName(QStringLiteral("shade"));
}

void whenPaletteChanges(QWidget *widget, std::function<void()> apply)
{
    new Keeper(widget, std::move(apply));
}

void follow(QWidget *widget, const DynamicColor &color)
{
    follow(widget, [color] { return color; });
}

} // namespace Shade
