#include "Views/Shade.h"

#include <QEvent>
#include <QWidget>

namespace {

class Keeper final : public QObject {
public:
    Keeper(QWidget *widget, std::function<DynamicColor()> color)
        : QObject(widget)
        , m_widget(widget)
        , m_color(std::move(color))
    {
        setObjectName(QStringLiteral("shade"));
        widget->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && (event->type() == QEvent::PaletteChange ||
                                    event->type() == QEvent::ApplicationPaletteChange ||
                                    event->type() == QEvent::ParentChange))
            apply();
        return false;
    }

private:
    void apply()
    {
        // Resolved against the palette around the widget: its own text colour is this one.
        const QWidget *around = m_widget->parentWidget();
        const QPalette source = around ? around->palette() : m_widget->palette();
        const QColor ink = m_color().resolve(source);
        QPalette palette = m_widget->palette();
        if (palette.color(QPalette::WindowText) == ink &&
            palette.color(QPalette::ButtonText) == ink)
            return;
        palette.setColor(QPalette::WindowText, ink);
        palette.setColor(QPalette::ButtonText, ink);
        palette.setColor(QPalette::Text, ink);
        m_widget->setPalette(palette);
    }

    QWidget *m_widget;
    std::function<DynamicColor()> m_color;
};

} // namespace

namespace Shade {

void follow(QWidget *widget, std::function<DynamicColor()> color)
{
    delete widget->findChild<QObject *>(QStringLiteral("shade"), Qt::FindDirectChildrenOnly);
    new Keeper(widget, std::move(color));
}

void follow(QWidget *widget, const DynamicColor &color)
{
    follow(widget, [color] { return color; });
}

} // namespace Shade
