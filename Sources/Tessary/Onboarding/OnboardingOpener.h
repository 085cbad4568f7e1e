#pragma once

#include "Onboarding/OnboardingView.h"

#include <QPointer>

#include <optional>

class AppModel;
class Settings;

// The one way to the welcome window: it makes the one window, brings it forward, records the
// step reached ("onboarding.step") and that the welcome was finished ("onboarding.done"), and
// closes it at the end. In automation mode nothing is written, the desktop is left alone, and
// the welcome counts as done unless "renderOnboarding" names a step.
class OnboardingOpener final {
public:
    OnboardingOpener() = delete;

    // The welcome window while it exists, also while it is hidden by its close button.
    static OnboardingView *window() { return s_window; }
    static bool isDone();
    // Shows the welcome. Without replay an existing window comes forward on the step it shows;
    // with it that window is closed and the welcome starts again, at `at` or the first step.
    // A new window starts at `at`, else at the stored step of an unfinished welcome.
    static void open(bool replay = false, std::optional<OnboardingView::Step> at = std::nullopt);
    // Records that the welcome was finished: done set, the step removed.
    static void markDone();
    // Closes the welcome window and brings the first main window forward, passing over the
    // settings window (the one named "settingsWindow").
    static void finish();
    // Opens the welcome again, from its first step, each time the model's command asks for it.
    static void serve(AppModel &model);

    // The store the welcome reads and writes: the program's settings unless a test gives one.
    static Settings &settings();
    static void setSettings(Settings *settings) { s_settings = settings; }

private:
    static inline QPointer<OnboardingView> s_window;
    static inline Settings *s_settings = nullptr;
};
