/*
 * Keeps at most one welcome window and the stored record of how far it got. Opening picks a
 * starting step, builds the window if there is none and shows it; finishing disposes of it and
 * hands the front to a main window. Reads and writes go through settings(), so a store that was
 * set replaces the shared one everywhere here. In automation mode the window is shown but not
 * activated, and no completion is recorded.
 */
#include "Onboarding/OnboardingOpener.h"

#include "Look/Look.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include <cmath>

namespace {

const QString stepKey = QStringLiteral("onboarding.step");
const QString doneKey = QStringLiteral("onboarding.done");
const QString renderKey = QStringLiteral("renderOnboarding");
// The settings window's name: a main window too, but never the one the welcome leaves for.
const QString settingsName = QStringLiteral("settingsWindow");

// The stored step of an unfinished welcome: a whole number 0 to 3, meet for anything else.
OnboardingView::Step storedStep(const Settings &settings)
{
    // The stored type is checked first, so text such as "2" falls back to meet. A double of 2.0
    // gives look, while 2.5, -1 and 4 give meet.
    const QVariant stored = settings.value(stepKey);
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        const double raw = stored.toDouble();
        if (raw == std::floor(raw) && raw >= 0 && raw < OnboardingView::steps)
            return OnboardingView::step(int(raw)).value_or(OnboardingView::Step::meet);
        break;
    }
    default: break;
    }
    return OnboardingView::Step::meet;
}

void centre(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A window of 860 by 600 on an area 1920 by 1040 from the origin, whose centre is (959, 519),
    // goes to (529, 219).
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void dispose(QPointer<OnboardingView> &window)
{
    if (!window)
        return;
    // The call can come from a button inside this window, so deletion waits for the event loop.
    // The pointer is cleared at once, which lets open() build a new window straight away.
    window->close();
    window->deleteLater();
    window.clear();
}

} // namespace

Settings &OnboardingOpener::settings()
{
    return s_settings ? *s_settings : Settings::shared();
}

bool OnboardingOpener::isDone()
{
    const Settings &store = settings();
    if (store.rendering())
        return !store.contains(renderKey);
    return store.boolean(doneKey);
}

void OnboardingOpener::open(bool replay, std::optional<OnboardingView::Step> at)
{
    if (replay)
        dispose(s_window);
    if (!s_window) {
        // A given step wins over the stored one, and the stored one is used only when this is no
        // replay and the welcome is unfinished.
        OnboardingView::Step start = OnboardingView::Step::meet;
        if (at)
            start = *at;
        else if (!replay && !isDone())
            start = storedStep(settings());
        s_window = new OnboardingView(start, Look::shared());
        centre(s_window);
    }
    s_window->show();
    s_window->raise();
    if (!settings().rendering())
        s_window->activateWindow();
}

void OnboardingOpener::markDone()
{
    Settings &store = settings();
    if (store.rendering())
        return;
    store.setValue(doneKey, true);
    store.remove(stepKey);
}

void OnboardingOpener::finish()
{
    dispose(s_window);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // A main window on show; the settings window never counts as one.
        if (!qobject_cast<QMainWindow *>(window) || window->objectName() == settingsName ||
            !window->isVisible())
            continue;
        window->raise();
        window->activateWindow();
        return;
    }
}

void OnboardingOpener::serve(AppModel &model)
{
    // The model is also the context object, so the connection goes with it.
    QObject::connect(&model, &AppModel::welcomeAsked, &model, [] { open(true); });
}
