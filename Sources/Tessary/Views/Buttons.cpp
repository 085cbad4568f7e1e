#include "Views/Buttons.h"

#include "Look/Look.h"

#include <QEvent>
#include <QPushButton>

namespace {

QString css(const QColor &colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QColor primary(qreal alpha, const QPalette &palette)
{
    return SystemColor::label().withAlpha(alpha).resolve(palette);
}

// Keeps a button's style sheet made from the colours of the palette around it.
class ButtonLook final : public QObject {
public:
    ButtonLook(QPushButton *button, std::function<QString(const QPalette &)> sheet)
        : QObject(button)
        , m_button(button)
        , m_sheet(std::move(sheet))
    {
        button->installEventFilter(this);
        connect(&Look::shared(), &Look::themeChanged, this, &ButtonLook::apply);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button && (event->type() == QEvent::PaletteChange ||
                                    event->type() == QEvent::ApplicationPaletteChange ||
                                    event->type() == QEvent::ParentChange))
            apply();
        return false;
    }

private:
    void apply()
    {
        const QWidget *around = m_button->parentWidget();
        const QString sheet = m_sheet(around ? around->palette() : m_button->palette());
        // A style sheet set again repolishes, which may change the palette once more.
        if (sheet != m_button->styleSheet())
            m_button->setStyleSheet(sheet);
    }

    QPushButton *m_button;
    std::function<QString(const QPalette &)> m_sheet;
};

} // namespace

void glassButton(QPushButton *button)
{
    new ButtonLook(button, [](const QPalette &palette) {
        return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                              " border-radius: 5px; padding: 4px 12px; }"
                              "QPushButton:pressed { background: %3; }"
                              "QPushButton:disabled { color: %4; }")
            .arg(css(primary(0.05, palette)), css(SystemColor::label().resolve(palette)),
                 css(primary(0.16, palette)), css(SystemColor::tertiaryLabel().resolve(palette)));
    });
}

void prominentButton(QPushButton *button, std::function<DynamicColor()> tint)
{
    new ButtonLook(button, [tint = std::move(tint)](const QPalette &palette) {
        const QColor accent = tint().resolve(palette);
        return QStringLiteral(
                   "QPushButton { background: %1; color: white; border: 1px solid %2;"
                   " border-radius: 5px; padding: 4px 12px; }"
                   "QPushButton:pressed { background: %2; }"
                   "QPushButton:disabled { background: %3; color: %4; border-color: %3; }")
            .arg(css(accent), css(accent.darker(120)), css(primary(0.10, palette)),
                 css(SystemColor::tertiaryLabel().resolve(palette)));
    });
}
