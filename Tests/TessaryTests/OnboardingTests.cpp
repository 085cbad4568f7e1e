/*
 * Drives the welcome window through OnboardingOpener and checks, after a move, both the step on
 * show and what reached the settings store. Each test function or data row starts with a fresh
 * store from init(), which the opener borrows by pointer, and cleanup() deletes the window before
 * it takes that store away. The helpers move by clicking the footer of the current step, so a
 * pointer to a step view or its footer is good until the next move. The shared look, the clipboard
 * and the desktop's default applications outlive a single test, so some tests restore what they
 * change and the order of the slots can matter.
 */
#include "Look/Look.h"
#include "LookSupport.h"
#include "Model/Agents/AgentConnect.h"
#include "Model/Agents/AgentService.h"
#include "Onboarding/AgentsStep.h"
#include "Onboarding/FilePage.h"
#include "Onboarding/FilesStep.h"
#include "Onboarding/LookStep.h"
#include "Onboarding/MeetStep.h"
#include "Onboarding/OnboardingOpener.h"
#include "Onboarding/StepFrame.h"
#include "Shell/DefaultApplication.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Views/Segmented.h"
#include "Views/Switch.h"
#include "Views/ThemePicker.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QMainWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Step = OnboardingView::Step;

namespace {

// The footer of the step on show, whichever step it is.
StepFooter *footer(OnboardingView *window)
{
    // Searches under the current step view, not the whole window, because the step that left still
    // exists during the fade and has a footer of its own.
    return window->stepView()->findChild<StepFooter *>();
}

// A failed QVERIFY in a helper marks the test as failed but by default returns from the helper
// alone, so the calling test runs on to its next line.
void forward(OnboardingView *window)
{
    QVERIFY(footer(window) && footer(window)->nextButton());
    footer(window)->nextButton()->click();
}

// Needs a step after the first: the meet step has no back button, and the check fails there before
// the null pointer is used.
void back(OnboardingView *window)
{
    QVERIFY(footer(window) && footer(window)->backButton());
    footer(window)->backButton()->click();
}

// Waits up to 20 seconds and returns what the tool printed, trimmed of its line end. The exit
// status is not looked at: a tool that cannot start gives an empty string, which the caller's
// comparison then reports.
QString xdgMime(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdg-mime"), arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// The welcome window where the person meets it: the opener's rules for where it starts and
// what it stores, its steps' buttons and keys, the desktop's default application in a private
// home, and the connect command as a shell reads it.
class OnboardingTests final : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSettings> m_settings;

    // m_settings owns the settings and the opener gets a plain pointer to them. A second call in
    // the same test frees the earlier settings, so the opener has to be pointed at the new ones
    // straight after.
    void useSettings(const QStringList &arguments = {})
    {
        m_settings = std::make_unique<TestSettings>(arguments);
        OnboardingOpener::setSettings(m_settings->settings.get());
    }
    // Looked up at each call, so it gives the store of the latest useSettings().
    Defaults &store() { return *m_settings->store; }

private Q_SLOTS:
    // Runs once, before the first test and not before each one, so a test that chooses another
    // theme has to put this one back itself.
    void initTestCase()
    {
        // The welcome's theme is the shared look's; it starts plain.
        Look::shared().choose(Theme::tessary);
    }

    // Qt Test calls this before each data row too, so what one row stores is gone for the next.
    void init() { useSettings(); }

    // Runs after a failed test as well. Closing merely hides the window and the opener would hand
    // it to the next test, so it is deleted here.
    void cleanup()
    {
        if (OnboardingView *window = OnboardingOpener::window()) {
            window->close();
            delete window;
        }
        // The opener lets go of the settings before they are freed; the other order would leave it
        // with a dangling pointer.
        OnboardingOpener::setSettings(nullptr);
        m_settings.reset();
    }

    // Steps are stored as whole numbers from 0 for meet to 3 for agents. A value outside that
    // range, such as 7 or -1, opens meet instead of being clamped to the nearest step, and a
    // finished welcome opens meet although step 2 is still stored.
    void opensWhereTheWelcomeStopped_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("opens");
        QTest::newRow("nothing stored") << QVariant() << false << int(Step::meet);
        QTest::newRow("stopped at look") << QVariant(2) << false << int(Step::look);
        QTest::newRow("stopped at agents") << QVariant(3) << false << int(Step::agents);
        QTest::newRow("past the last step") << QVariant(7) << false << int(Step::meet);
        QTest::newRow("negative") << QVariant(-1) << false << int(Step::meet);
        // QVariant would turn the text "2" into the number 2 if asked to, which would open look;
        // the row holds that the stored type counts as well.
        QTest::newRow("not a number") << QVariant(QStringLiteral("2")) << false << int(Step::meet);
        QTest::newRow("finished") << QVariant(2) << true << int(Step::meet);
    }

    void opensWhereTheWelcomeStopped()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, done);
        QFETCH(int, opens);
        // An invalid QVariant stands for a missing key, so that row writes nothing at all.
        if (stored.isValid())
            store().setValue(QStringLiteral("onboarding.step"), stored);
        if (done)
            store().setValue(QStringLiteral("onboarding.done"), true);
        // What the launch asks before it opens anything.
        QCOMPARE(OnboardingOpener::isDone(), done);

        // Counted after the test's own writes, so the comparison at the end sees just the saves
        // that opening would cause.
        const int saves = store().saves();
        OnboardingOpener::open();
        OnboardingView *window = OnboardingOpener::window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(int(window->step()), opens);
        QCOMPARE(window->size(), QSize(860, 600));
        QCOMPARE(window->windowTitle(), QStringLiteral("Welcome to Tessary"));
        // The window can be closed but neither minimized nor maximized.
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Opening stores nothing; a value that names no step stays until the next move.
        QCOMPARE(store().saves(), saves);
    }

    void everyMoveStoresItsStepAndReturnGoesForward()
    {
        OnboardingOpener::open();
        OnboardingView *window = OnboardingOpener::window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        forward(window);
        QCOMPARE(window->step(), Step::files);
        // The stored number is the step arrived at, not the one left: meet is 0, so the first move
        // stores 1.
        QCOMPARE(store().value(QStringLiteral("onboarding.step")), QVariant(1));

        // The dots of the second step.
        StepDots *dots = footer(window)->dots();
        // The spoken name counts from 1 while Step counts from 0, so Step::files, which is 1,
        // reads as step 2.
        QCOMPARE(dots->accessibleName(), QStringLiteral("Step 2 of 4"));
        // The current step's dot is stretched to 22 wide; meet, already passed, is back to 7.
        QCOMPARE(dots->capsule(Step::files).width(), 22.0);
        QCOMPARE(dots->capsule(Step::meet).width(), 7.0);

        // Return presses the way forward of the step on show.
        window->activateWindow();
        // The key goes to the window and not to a button, so this waits until the window is active
        // and can pass it on to the step's way forward.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(window->step(), Step::look);
        QCOMPARE(store().value(QStringLiteral("onboarding.step")), QVariant(2));

        // Going back stores the lower number, 1 after 2: the store keeps the step on show, not the
        // furthest one reached.
        back(window);
        QCOMPARE(window->step(), Step::files);
        QCOMPARE(store().value(QStringLiteral("onboarding.step")), QVariant(1));
        // The step that left is gone once the fade is over; only one step is on show.
        QTRY_VERIFY(!window->fading());
        QTRY_COMPARE(window->findChildren<StepFrame *>().size(), 1);
        QVERIFY(!footer(window)->backButton() || footer(window)->backButton()->isVisible());
    }

    // The first step's back button is absent, a null pointer, and not merely hidden or disabled,
    // so code that handles footers has to test the pointer.
    void theMeetStepHasNoBack()
    {
        OnboardingOpener::open();
        QVERIFY(!footer(OnboardingOpener::window())->backButton());
        QCOMPARE(footer(OnboardingOpener::window())->nextButton()->text(),
                 QStringLiteral("Continue"));
    }

    void theCloseButtonKeepsTheWindowAndItsStep()
    {
        OnboardingOpener::open();
        OnboardingView *window = OnboardingOpener::window();
        forward(window);
        const int saves = store().saves();
        // close() hides the window without deleting it, and the same object has to come back from
        // the opener afterwards with no save made on the way.
        window->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(OnboardingOpener::window(), window);
        QCOMPARE(store().saves(), saves);

        // A later open without replay shows the same window at the same step, whatever `at`.
        OnboardingOpener::open(false, Step::agents);
        QCOMPARE(OnboardingOpener::window(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->step(), Step::files);
    }

    // Escape closes the window as its close button does, from the window or a control in it.
    void escapeCloses()
    {
        OnboardingOpener::open();
        OnboardingView *window = OnboardingOpener::window();
        QVERIFY(QTest::qWaitForWindowActive(window));
        forward(window);
        // The key goes where a real one would land, to the control with the focus, and that
        // control has to let it through to the window. With nothing focused the window gets it
        // directly.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                        Qt::Key_Escape);
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(OnboardingOpener::window(), window);
        QCOMPARE(window->step(), Step::files);
    }

    void replayStartsAgainInANewWindow()
    {
        store().setValue(QStringLiteral("onboarding.step"), 2);
        OnboardingOpener::open();
        // QPointer turns null when its object is deleted, which is how the end of the first window
        // is seen further down.
        QPointer<OnboardingView> first = OnboardingOpener::window();
        QCOMPARE(first->step(), Step::look);

        // Step 2 is still stored, yet a replay with no step named starts at meet.
        OnboardingOpener::open(true);
        OnboardingView *second = OnboardingOpener::window();
        QVERIFY(second != first.data());
        QCOMPARE(second->step(), Step::meet);
        // The opener has already moved to the new window while the first may still be waiting for
        // its deletion, so this check runs the event loop until it is gone.
        QTRY_VERIFY(!first);
        QVERIFY(!store().contains(QStringLiteral("onboarding.done")));

        // Replay of a finished welcome; opening leaves done as it was.
        store().setValue(QStringLiteral("onboarding.done"), true);
        // With replay the named step is honoured even though a window is open; without replay an
        // open window stays at its own step.
        OnboardingOpener::open(true, Step::look);
        QCOMPARE(OnboardingOpener::window()->step(), Step::look);
        QCOMPARE(store().value(QStringLiteral("onboarding.done")), QVariant(true));
    }

    void finishingRaisesTheMainWindowNotTheSettingsWindow()
    {
        QMainWindow main;
        main.setWindowTitle(QStringLiteral("main"));
        main.show();
        QMainWindow settings;
        settings.setWindowTitle(QStringLiteral("settings"));
        settings.show();
        settings.setObjectName(QStringLiteral("settingsWindow"));
        // Both windows are visible main windows and the settings window is the active one, so
        // choosing the active window or the last one shown would raise the wrong window.
        settings.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&settings));

        // 3 is agents, the last step, so a single move forward finishes the welcome.
        store().setValue(QStringLiteral("onboarding.step"), 3);
        OnboardingOpener::open();
        QPointer<OnboardingView> window = OnboardingOpener::window();
        QCOMPARE(window->step(), Step::agents);
        forward(window);

        QCOMPARE(store().value(QStringLiteral("onboarding.done")), QVariant(true));
        // Finishing sets done and removes the step, so no old position is left behind for a later
        // open.
        QVERIFY(!store().contains(QStringLiteral("onboarding.step")));
        // The opener forgets the window at once; the object itself goes later, hence the waiting
        // check that follows.
        QVERIFY(!OnboardingOpener::window());
        QTRY_VERIFY(!window);
        // Activation is settled with the window system and arrives through the event loop, so it
        // cannot be compared right away.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QVERIFY(OnboardingOpener::isDone());
    }

    void finishingWithNoMainWindowOnlyCloses()
    {
        // With nothing stored and no window open, the named step decides where the welcome starts,
        // even without replay.
        OnboardingOpener::open(false, Step::agents);
        QPointer<OnboardingView> window = OnboardingOpener::window();
        forward(window);
        QTRY_VERIFY(!window);
        QCOMPARE(store().value(QStringLiteral("onboarding.done")), QVariant(true));
    }

    void automationWritesNothing()
    {
        // Replaces the settings that init() made, because the arguments are handed over when
        // TestSettings is built.
        useSettings({QStringLiteral("-renderWindow"), QStringLiteral("shot.png"),
                     QStringLiteral("-renderOnboarding"), QStringLiteral("files")});
        store().setValue(QStringLiteral("onboarding.done"), true);
        // Taken after the test's own write of done, and compared at the end of the whole walk
        // through the steps.
        const int saves = store().saves();
        // Named for a snapshot, the welcome counts as not done, whatever was stored.
        QVERIFY(!OnboardingOpener::isDone());
        OnboardingOpener::open(false, OnboardingView::named(QStringLiteral("files")));
        OnboardingView *window = OnboardingOpener::window();
        QCOMPARE(window->step(), Step::files);

        // The default-application button asks nothing of the desktop.
        auto *files = qobject_cast<FilesStep *>(window->stepView());
        QVERIFY(files);
        QSignalSpy reread(files, &FilesStep::reread);
        files->defaultButton()->click();
        // A real click on this button ends in two reread signals, as the default application tests
        // show; the pause gives a late one time to arrive before the count of 0 is trusted.
        QTest::qWait(100);
        QCOMPARE(reread.size(), 0);
        // This looks in the shared config home, where theFilesStepMakesTessaryTheDefault() later
        // sets defaults. Qt Test runs slots in the order they are declared, so this test has to
        // stay ahead of that one.
        QVERIFY(!QFileInfo::exists(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                                       .filePath(QStringLiteral("mimeapps.list"))));

        forward(window);
        forward(window);
        auto *agents = qobject_cast<AgentsStep *>(window->stepView());
        QVERIFY(agents);
        // The switch still works on the page, so isOn() turns false, but the change stays out of
        // the store.
        agents->agentsSwitch()->click();
        QVERIFY(!agents->isOn());
        // Back to look, forward to agents, and forward once more to finish. The last move would
        // otherwise set done, so the count below covers finishing too.
        back(window);
        forward(window);
        forward(window);
        QCOMPARE(store().saves(), saves);
        // The keys are checked besides the save count, since a value set without a save would
        // leave the count as it was.
        QVERIFY(!store().contains(QStringLiteral("onboarding.step")));
        QVERIFY(!store().contains(QStringLiteral("agentsOn")));

        // Without a step named, automation counts the welcome as done.
        useSettings({QStringLiteral("-renderWindow"), QStringLiteral("shot.png")});
        // The fresh store holds no done value, so the answer comes from the arguments alone.
        QVERIFY(OnboardingOpener::isDone());
    }

    // Names match by exact case and a step's number is not accepted as its name. -1 stands for no
    // step found, as 0 is already meet.
    void stepNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("step");
        QTest::newRow("meet") << QStringLiteral("meet") << int(Step::meet);
        QTest::newRow("files") << QStringLiteral("files") << int(Step::files);
        QTest::newRow("look") << QStringLiteral("look") << int(Step::look);
        QTest::newRow("agents") << QStringLiteral("agents") << int(Step::agents);
        QTest::newRow("capital") << QStringLiteral("Files") << -1;
        QTest::newRow("number") << QStringLiteral("1") << -1;
    }

    void stepNames()
    {
        QFETCH(QString, name);
        QFETCH(int, step);
        const std::optional<Step> found = OnboardingView::named(name);
        QCOMPARE(found ? int(*found) : -1, step);
        // For a valid name the way back is checked too: step to name has to give the text that was
        // looked up.
        if (found)
            QCOMPARE(OnboardingView::name(*found), name);
    }

    void theAgentsSwitchStoresAndStartsTheService()
    {
        OnboardingOpener::open(false, Step::agents);
        auto *agents = qobject_cast<AgentsStep *>(OnboardingOpener::window()->stepView());
        QVERIFY(agents);
        // Absent means on: nothing dimmed.
        QVERIFY(agents->agentsSwitch()->isChecked());
        // The same effect object is read again after the click, so the step has to change its
        // opacity in place; replacing the effect would leave this pointer dangling.
        const auto *dim =
            qobject_cast<QGraphicsOpacityEffect *>(agents->dimmed()->graphicsEffect());
        QCOMPARE(dim->opacity(), 1.0);

        agents->agentsSwitch()->click();
        QCOMPARE(store().value(QStringLiteral("agentsOn")), QVariant(false));
        QCOMPARE(dim->opacity(), 0.45);
        // The service's server runs from the first apply, agents on or off.
        QVERIFY(AgentService::shared().server());

        // Coming back to the step starts from the stored value.
        back(OnboardingOpener::window());
        forward(OnboardingOpener::window());
        // Fetched again because the earlier pointer belongs to the view that left and is deleted
        // after its fade.
        agents = qobject_cast<AgentsStep *>(OnboardingOpener::window()->stepView());
        QVERIFY(!agents->agentsSwitch()->isChecked());
        QCOMPARE(agents->copyButton()->text(), QStringLiteral("Copy"));
    }

    void copyPutsTheShownCommandOnTheClipboard()
    {
        OnboardingOpener::open(false, Step::agents);
        auto *agents = qobject_cast<AgentsStep *>(OnboardingOpener::window()->stepView());
        // A known text goes in first, so a command left on the clipboard by something else cannot
        // pass for a successful copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        agents->copyButton()->click();
        // The second click comes while the button already reads Copied, and it must neither turn
        // the label back nor spoil the clipboard.
        agents->copyButton()->click();
        QCOMPARE(agents->copyButton()->text(), QStringLiteral("Copied"));
        QCOMPARE(QGuiApplication::clipboard()->text(), AgentsStep::command());
        QCOMPARE(agents->commandLabel()->text(), AgentsStep::command());
        // Clipboard, label and AgentConnect have to agree on one text, so what is shown is exactly
        // what gets pasted.
        QCOMPARE(AgentsStep::command(), AgentConnect::command(AgentConnect::bridgePath()));
    }

    // In a plain sh and in an interactive bash, which expands ! from its history.
    void theCommandGivesTheShellThePathUnchanged_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shell");
        // Seven folder names in two shells make 14 rows, with names such as "a space, sh".
        for (const QString &shell : {QStringLiteral("sh"), QStringLiteral("bash -i")}) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", name, qPrintable(shell));
            };
            row("plain") << QStringLiteral("opt/tessary/bin") << shell;
            row("a space") << QStringLiteral("My Apps/Tessary") << shell;
            // HOME is set to the temporary folder for the run, so an expanded variable would show
            // up as that folder's path instead of the literal $HOME.
            row("a variable") << QStringLiteral("$HOME/bin") << shell;
            // If the shell ran the backticks, the folder would arrive as abc.
            row("a backtick") << QStringLiteral("a`echo b`c") << shell;
            row("a double quote") << QStringLiteral("say \"hi\"") << shell;
            row("a backslash") << QStringLiteral("back\\slash\\") << shell;
            // With history expansion at work, !! would become the line before, "echo earlier", and
            // !$ its last word, "earlier".
            row("an exclamation mark") << QStringLiteral("hi!x/!!/!$") << shell;
        }
    }

    void theCommandGivesTheShellThePathUnchanged()
    {
        QFETCH(QString, folder);
        QFETCH(QString, shell);
        QTemporaryDir dir;
        // A claude that prints what it was given, one argument a line.
        const QString stub = dir.filePath(QStringLiteral("claude"));
        QFile script(stub);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The bridge file is not created, since the stub just prints the path it receives.
        const QString bridge = dir.filePath(folder + QStringLiteral("/tessary-mcp"));
        // The exclamation mark is there so that the environment value has to survive quoting as
        // well as the path.
        const QString display = QStringLiteral(":0!");
        const QString command =
            AgentConnect::command(bridge, {{QStringLiteral("DISPLAY"), display}});
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The stub's folder comes first, so it is found ahead of a claude installed on the
        // machine.
        environment.insert(QStringLiteral("PATH"),
                           dir.path() + u':' + environment.value(QStringLiteral("PATH")));
        // An interactive bash keeps its history file under HOME, so this keeps the person's own
        // history out of the test and the test out of theirs.
        environment.insert(QStringLiteral("HOME"), dir.path());
        run.setProcessEnvironment(environment);
        if (shell == u"sh") {
            // The command is a single argument to sh, so no other layer of quoting lies between
            // AgentConnect and the shell.
            run.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        } else {
            // Typed at its prompt: history expansion is on, and a history to expand is there.
            run.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-i")});
            // A bare exit passes on the status of the command before it, so a failed command line
            // still shows in the exit code.
            run.write("echo earlier\n" + command.toUtf8() + "\nexit\n");
            // The end of input stops the shell from waiting for more, as it would after a quote
            // left open.
            run.closeWriteChannel();
        }
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(run.exitCode(), 0);
        const QString printed = QString::fromUtf8(run.readAllStandardOutput());
        // Bash also prints "earlier" first, so the comparison starts at the stub's first argument.
        // If "mcp" is missing, indexOf gives -1, mid returns the whole output and the comparison
        // fails.
        QCOMPARE(printed.mid(printed.indexOf(QStringLiteral("mcp\n"))),
                 QStringLiteral("mcp\nadd\ntessary\n-e\nDISPLAY=") + display +
                     QStringLiteral("\n--\n") + bridge + u'\n');
    }

    void theFilesStepMakesTessaryTheDefault()
    {
        // A private desktop: our entry, with tessary on the path as an install has it, and
        // another viewer that opens CSV files for now.
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // With an empty data home the path below would become /applications, outside the private
        // desktop, so the test stops here.
        QVERIFY(!data.isEmpty() && !config.isEmpty());
        const QString applications = data + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(applications));
        // QFile::copy does not overwrite, so this also requires that no Tessary entry is in the
        // folder yet.
        QVERIFY(QFile::copy(QStringLiteral(TESSARY_DESKTOP_ENTRY),
                            applications + QStringLiteral("/com.omvelstudio.Tessary.desktop")));
        QFile other(applications + QStringLiteral("/other-viewer.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\nType=Application\nName=Other Viewer\nExec=true %F\n"
                    "MimeType=text/csv;text/tab-separated-values;\n");
        other.close();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH",
                QFileInfo(QStringLiteral(TESSARY_EXECUTABLE)).absolutePath().toUtf8() + ':' + path);
        // A failed check returns from the test early; the guard restores the path on that way out
        // too.
        auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        xdgMime({QStringLiteral("default"), QStringLiteral("other-viewer.desktop"),
                 QStringLiteral("text/csv")});
        // Confirms the starting point, so that the later change can be put down to the button.
        QCOMPARE(DefaultApplication::handler(QStringLiteral("text/csv")),
                 QStringLiteral("other-viewer.desktop"));

        // Tessary opening tab-separated files alone does not count.
        xdgMime({QStringLiteral("default"), QStringLiteral("com.omvelstudio.Tessary.desktop"),
                 QStringLiteral("text/tab-separated-values")});
        QVERIFY(!FilesStep::tessaryOpensCSV());

        OnboardingOpener::open(false, Step::files);
        auto *files = qobject_cast<FilesStep *>(OnboardingOpener::window()->stepView());
        QVERIFY(files);
        QVERIFY(files->defaultButton()->isVisible());
        QVERIFY(!files->confirmation()->isVisible());
        QCOMPARE(files->defaultButton()->text(), QStringLiteral("Open CSV Files with Tessary"));

        QSignalSpy reread(files, &FilesStep::reread);
        QTest::mouseClick(files->defaultButton(), Qt::LeftButton);
        // One click leads to two reread signals. Waiting for the second, for up to 30 seconds,
        // keeps the queries below from running while the change is still under way.
        QTRY_COMPARE_WITH_TIMEOUT(reread.size(), 2, 30000);
        // Asks the desktop's own tool rather than the step, so the step's view of the result is
        // checked against an outside answer for both types.
        QCOMPARE(xdgMime({QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("text/csv")}),
                 QStringLiteral("com.omvelstudio.Tessary.desktop"));
        QCOMPARE(xdgMime({QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("text/tab-separated-values")}),
                 QStringLiteral("com.omvelstudio.Tessary.desktop"));
        QVERIFY(files->opensCSV());
        QVERIFY(files->confirmation()->isVisible());
        QVERIFY(!files->defaultButton()->isVisible());
        // Still the files step: the check mark takes the button's place.
        QCOMPARE(OnboardingOpener::window()->step(), Step::files);
    }

    // A build that was never installed: no entry in any applications folder, so the button
    // writes one, naming this very program, before it makes it the default.
    void theFilesStepInstallsItsEntryFirst()
    {
        // Declared before the guard, so on the way out the environment is restored first and the
        // folder is removed after that.
        QTemporaryDir home;
        const QByteArray data = qgetenv("XDG_DATA_HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        auto restore = qScopeGuard([data, config] {
            qputenv("XDG_DATA_HOME", data);
            qputenv("XDG_CONFIG_HOME", config);
        });
        // Just the config folder is made; the data folder is left missing, so the button has to
        // create the path down to the entry.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config"))));
        // Asked after the data home has been switched, so an entry found now comes from a system
        // folder. The step would then have no reason to write its own.
        if (!DefaultApplication::installedEntry().isEmpty())
            QSKIP("Tessary's entry is installed on this system.");

        OnboardingOpener::open(false, Step::files);
        auto *files = qobject_cast<FilesStep *>(OnboardingOpener::window()->stepView());
        QVERIFY(files);
        QVERIFY(files->defaultButton()->isVisible());
        QSignalSpy reread(files, &FilesStep::reread);
        QTest::mouseClick(files->defaultButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(reread.size(), 2, 30000);

        const QString entry =
            home.filePath(QStringLiteral("data/applications/com.omvelstudio.Tessary.desktop"));
        QCOMPARE(DefaultApplication::installedEntry(), entry);
        QFile written(entry);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The leading and trailing line breaks make this match the whole Exec line, so an added
        // argument or a different program path fails.
        QVERIFY(written.readAll().contains(
            "\nExec=" + QFile::encodeName(QCoreApplication::applicationFilePath()) + " %F\n"));
        QVERIFY(QFileInfo::exists(home.filePath(
            QStringLiteral("data/icons/hicolor/256x256/apps/com.omvelstudio.Tessary.png"))));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        // The validator is optional: where it cannot be started, this part is passed over without
        // failing the test.
        if (validate.waitForStarted(5000)) {
            QVERIFY(validate.waitForFinished(20000));
            QCOMPARE(validate.exitCode(), 0);
        }
        QCOMPARE(xdgMime({QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("text/csv")}),
                 QStringLiteral("com.omvelstudio.Tessary.desktop"));
        QVERIFY(files->opensCSV());
        QVERIFY(files->confirmation()->isVisible());
    }

    void theLookStepFollowsTheLook()
    {
        OnboardingOpener::open(false, Step::look);
        auto *look = qobject_cast<LookStep *>(OnboardingOpener::window()->stepView());
        QVERIFY(look);
        // Set before the click, so the theme goes back for later tests even when a check below
        // fails.
        auto restore = qScopeGuard([] { Look::shared().choose(Theme::tessary); });
        QCOMPARE(look->appearance()->titles(),
                 (QStringList{QStringLiteral("Automatic"), QStringLiteral("Light"),
                              QStringLiteral("Dark")}));
        // Tiles are reached by the number of their Theme, so their order has to follow the enum.
        ThemeTile *midnight = look->themes()->tiles().at(int(Theme::midnight));
        QTest::mouseClick(midnight, Qt::LeftButton);
        QCOMPARE(Look::shared().theme(), Theme::midnight);
        // Just the tile was clicked, so the segment has to move by following the look. Its index
        // is compared with the Appearance value, which ties the order of the titles to that enum.
        QCOMPARE(look->appearance()->current(), int(Appearance::dark));
        QVERIFY(midnight->isChecked());
        // The tiles keep their own lightness whatever the application's.
        QVERIFY(look->themes()->tiles().at(int(Theme::paper))->ground() == QColor(0xF4EEE2));
        QVERIFY(midnight->ground() == QColor(0x0B1120));
    }

    void theFilePagesAreTheFourKinds()
    {
        QCOMPARE(FilePage::kinds().size(), 4);
        QStringList names;
        for (FilePage::Kind kind : FilePage::kinds())
            names.append(FilePage::name(kind));
        QCOMPARE(names, (QStringList{"CSV", "JSON", "Parquet", "Excel"}));
        QCOMPARE(FilePage::rows().size(), 12);
        // Both indexes count from 0: this is the second cell of the fourth row.
        QCOMPARE(FilePage::rows().at(3).at(1), QStringLiteral("Oslo"));
        QCOMPARE(FilePage::json().size(), 12);
        // The last entry still ends in a comma, so the JSON on show stops in the middle of a list.
        QCOMPARE(FilePage::json().last().rest, QStringLiteral("},"));
    }
};

// Q_OBJECT is used in a .cpp file here, so its moc file has to be included below, after the class
// is complete.
TESSARY_TEST(OnboardingTests);

#include "OnboardingTests.moc"
