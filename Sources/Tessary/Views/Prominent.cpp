/*
 * Styles a button through a style sheet whose colours are resolved at the moment of the call, so a
 * later change of theme shows only after another call.
 */
#include "Views/Prominent.h"

#include "Look/Brand.h"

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

} // namespace

void makeProminent(QPushButton *button)
{
    const QColor accent = Brand::tint().resolve(button);
    // %2, the accent with its brightness divided by 1.2, serves as both the border and the pressed
    // fill.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %2;"
                       " border-radius: 5px; padding: 4px 12px; }"
                       "QPushButton:pressed { background: %2; }"
                       "QPushButton:disabled { background: %3; color: %4; border-color: %3; }")
            .arg(css(accent), css(accent.darker(120)),
                 css(SystemColor::label().withAlpha(0.10).resolve(button)),
                 css(SystemColor::tertiaryLabel().resolve(button))));
}
