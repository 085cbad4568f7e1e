/*
 * Turns the render keys into a timed run. The windows asked for are opened at once, then two
 * one-shot timers on the application's event loop do the rest: SetUp::run() at half the delay,
 * Snapshot::take() at the whole of it. What was opened travels to the snapshot in the Carried
 * value.
 */
#include "Automation/Switch.h"

#include "Automation/SetUp.h"
#include "Automation/Snapshot.h"
#include "Automation/WindowList.h"
#include "Look/Look.h"
#include "Model/App/Settings.h"
#include "Onboarding/OnboardingOpener.h"
#include "Settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace Automation {

namespace {

int milliseconds(double seconds)
{
    // 1.5 seconds give 1500. Larger products are capped, since converting a double beyond int's
    // range is undefined.
    return int(std::min(seconds * 1000, double(INT_MAX)));
}

// The welcome's step and the settings' section the picture asks for, opened; what the picture
// carries of them.
Snapshot::Carried openAsked(Settings &settings)
{
    Snapshot::Carried carried{.step = std::nullopt,
                              .section = std::nullopt,
                              .path = settings.text(QStringLiteral("renderWindow"))};
    if (settings.contains(QStringLiteral("renderOnboarding"))) {
        // An unknown name still opens the welcome, at its meet step.
        const OnboardingView::Step step =
            OnboardingView::named(settings.text(QStringLiteral("renderOnboarding")))
                .value_or(OnboardingView::Step::meet);
        OnboardingOpener::open(false, step);
        carried.step = step;
    }
    if (settings.contains(QStringLiteral("renderSettings"))) {
        const SettingsView::Section section =
            SettingsView::section(settings.text(QStringLiteral("renderSettings")))
                .value_or(SettingsView::Section::general);
        SettingsWindow::open(section);
        carried.section = section;
    }
    return carried;
}

} // namespace

void renderIfAsked()
{
    Settings &settings = Settings::shared();
    if (!settings.contains(QStringLiteral("renderWindow")))
        return;
    // From here on the windows are listed in the order they show.
    WindowList::shared();

    // Pictures never follow the desktop: an automatic appearance is pictured light.
    Look &look = Look::shared();
    const QString darkKey = QStringLiteral("renderDark");
    // The key wins even when it says no: the picture is then light although the appearance is
    // dark.
    const bool dark = settings.contains(darkKey) ? settings.boolean(darkKey)
                                                 : look.appearance() == Appearance::dark;
    look.setAppearance(dark ? Appearance::dark : Appearance::light);

    const Snapshot::Carried carried = openAsked(settings);
    double after = settings.number(QStringLiteral("renderAfter"));
    // Written as a negation so that NaN falls back too, like 0 and -1; set-up then comes at 1500
    // ms and the picture at 3000.
    if (!(after > 0))
        after = 3;
    QObject *context = QCoreApplication::instance();
    QTimer::singleShot(milliseconds(after / 2), Qt::PreciseTimer, context,
                       [&settings] { SetUp::run(settings); });
    // The local carried is copied into the timer's function, as this function has returned by
    // then.
    QTimer::singleShot(milliseconds(after), Qt::PreciseTimer, context,
                       [carried, &settings] { Snapshot::take(carried, settings); });
}

} // namespace Automation
