#pragma once

#include "Look/DynamicColor.h"
#include "Look/Theme.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class Look;

// The welcome window: a fixed 860 by 600 window with a close button only, moved by dragging
// its background, that shows one step at a time and fades from one to the next. Closing it
// only hides it, so it keeps its step; the opener makes and ends it.
class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    enum class Step { meet, files, look, agents };
    static constexpr int steps = 4;
    static constexpr int fadeMilliseconds = 350;

    // The step of a raw value 0 to 3; none for any other.
    static std::optional<Step> step(int raw);
    // The case names automation mode finds a step by: "meet", "files", "look", "agents".
    static QString name(Step step);
    static std::optional<Step> named(const QString &name);
    // The window's ground under a theme: the window background for the default theme, else
    // the theme's table ground.
    static DynamicColor ground(Theme theme);

    OnboardingView(Step step, Look &look, QWidget *parent = nullptr);
    ~OnboardingView() override;

    Step step() const { return m_step; }
    // The step on show.
    QWidget *stepView() const { return m_view; }
    // Whether a fade between two steps is under way.
    bool fading() const { return m_fade.state() == QAbstractAnimation::Running; }

    // Moves to a step, storing it outside automation mode.
    void go(Step target);

Q_SIGNALS:
    void stepChanged(OnboardingView::Step step);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeStep(Step step);
    void end();

    Look &m_look;
    Step m_step;
    QPointer<QWidget> m_view;
    // The fade draws the two steps as pictures over the window for its length.
    QPointer<QWidget> m_cover;
    QVariantAnimation m_fade;
};
