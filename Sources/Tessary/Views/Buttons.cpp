/*
 * Gives push buttons their two looks through style sheets. Each look supplies a function that
 * builds the sheet from a palette, and keepSheet runs it again when the palette or the theme
 * changes.
 */
#include "Views/Buttons.h"

#include "Look/Look.h"
#include "Views/Shade.h"

#include <QPushButton>

namespace {

QString css(const QColor &colour)
{
    // The alpha is written out with the other channels, so faint colours let the ground behind
    // them show through.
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

// Keeps a button's style sheet made from the colours of the palette around it and the theme.
void keepSheet(QPushButton *button, std::function<QString(const QPalette &)> sheet)
{
    const auto apply = [button, sheet = std::move(sheet)] {
        // The parent is looked up on each run, so a button moved elsewhere follows its new
        // surroundings. Its own palette, which its sheet can alter, serves only when it has no
        // parent.
        const QWidget *around = button->parentWidget();
        const QString made = sheet(around ? around->palette() : button->palette());
        // A style sheet set again repolishes, which may change the palette once more.
        if (made != button->styleSheet())
            button->setStyleSheet(made);
    };
    Shade::whenPaletteChanges(button, apply);
    // The button is the context of the connection, so this ends with it and apply isn't called on
    // a deleted button.
    QObject::connect(&Look::shared(), &Look::themeChanged, button, apply);
}

} // namespace

void glassButton(QPushButton *button)
{
    // The third colour is both the border and the pressed ground, so a pressed button looks evenly
    // filled to its edge.
    keepSheet(button, [](const QPalette &palette) {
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
    // The function is kept for as long as the button may need a new sheet, so whatever it captures
    // must live that long.
    keepSheet(button, [tint = std::move(tint)](const QPalette &palette) {
        // A darker shade of the accent, its brightness divided by 1.2, serves as border and
        // pressed ground; the disabled state drops the tint for a faint label colour.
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
