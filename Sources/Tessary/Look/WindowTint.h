#pragma once

#include "Look/DynamicColor.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class Look;

// An invisible widget that sets the ground of the window it lives in: the colour, or the
// palette's own window ground when it has none. It sets it again when it enters a window, so
// the colour reaches a window that came after the colour.
class WindowTint final : public QWidget {
    Q_OBJECT
public:
    explicit WindowTint(QWidget *parent = nullptr);

    std::optional<DynamicColor> color() const { return m_color; }
    void setColor(const std::optional<DynamicColor> &color);

protected:
    bool event(QEvent *event) override;

private:
    void paintWindow();

    std::optional<DynamicColor> m_color;
    bool m_painting = false;
};

// Gives a window's content the theme's ground as the window's and its tool bars' background,
// and the theme's accent (the brand blue for the default theme) as the tint of its controls
// (the palette's highlight). Follows every change of the theme and of light or dark.
class Themed final : public QObject {
    Q_OBJECT
public:
    Themed(Look &look, QWidget *content);

    WindowTint *tint() const { return m_tint; }
    // Applies the look in force again; run on each change.
    void apply();

private:
    Look &m_look;
    QPointer<QWidget> m_content;
    QPointer<WindowTint> m_tint;
};

// Answers every stored change of the look by carrying it to every window: grid tables apply
// the look, other item views draw their visible rows again, and every widget repaints.
namespace LookRefresher {
// Installs the one observer of Look::shared(); called once at launch.
void start();
void refresh();
// Walks one widget and its children, depth first.
void walk(QWidget *widget);
} // namespace LookRefresher
