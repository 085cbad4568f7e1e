#pragma once

#include "Look/DynamicColor.h"
#include "Onboarding/OnboardingView.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

// The forward button of a step: its title and what it does.
struct StepNext {
    QString title;
    std::function<void()> action;
};

// A text on one line that shrinks to fit, down to a share of its size, and only then is cut.
class FittedLabel final : public QWidget {
    Q_OBJECT
public:
    FittedLabel(const QString &text, const QFont &font, qreal minimumScale,
                const DynamicColor &color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // The font as drawn at the present width.
    QFont fittedFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    qreal m_minimumScale;
    DynamicColor m_color;
};

// The welcome's capsule button: filled in the accent for the way forward, faint otherwise.
class WelcomePill final : public QPushButton {
    Q_OBJECT
public:
    WelcomePill(const QString &title, bool filled, QWidget *parent = nullptr);
    bool filled() const { return m_filled; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_filled;
};

// A key of the keyboard, drawn as a small cap with its text.
class KeyCap final : public QWidget {
    Q_OBJECT
public:
    explicit KeyCap(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// One capsule per step, the current one wide in the accent; read as "Step n of 4".
class StepDots final : public QWidget {
    Q_OBJECT
public:
    explicit StepDots(OnboardingView::Step current, QWidget *parent = nullptr);
    OnboardingView::Step current() const { return m_current; }
    // Where the capsule of a step is drawn.
    QRectF capsule(OnboardingView::Step step) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OnboardingView::Step m_current;
};

// The foot of a step: its dots, then Back and the way forward, which Return presses.
class StepFooter final : public QWidget {
    Q_OBJECT
public:
    StepFooter(OnboardingView::Step step, std::function<void()> back, std::optional<StepNext> next,
               QWidget *parent = nullptr);
    StepDots *dots() const { return m_dots; }
    WelcomePill *backButton() const { return m_back; }
    WelcomePill *nextButton() const { return m_next; }

private:
    StepDots *m_dots = nullptr;
    WelcomePill *m_back = nullptr;
    WelcomePill *m_next = nullptr;
};

// The layout of a step: its heading and text, the content in a band 248 high, a row under it,
// and the footer at the bottom.
class StepFrame final : public QWidget {
    Q_OBJECT
public:
    StepFrame(OnboardingView::Step step, const QString &title, const QString &text,
              std::function<void()> back, std::optional<StepNext> next, QWidget *content,
              QWidget *row, QWidget *parent = nullptr);
    FittedLabel *title() const { return m_title; }
    StepFooter *footer() const { return m_footer; }

private:
    FittedLabel *m_title = nullptr;
    StepFooter *m_footer = nullptr;
};

// A plain text of a step in a font and an ink that follows light and dark.
QLabel *stepText(const QString &words, const QFont &font, const DynamicColor &color,
                 QWidget *parent = nullptr);
