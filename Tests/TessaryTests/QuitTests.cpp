#include "../TessaryModelTests/ModelSupport.h"
#include "Agents/ApprovalPanel.h"
#include "ProcessSupport.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/TessaryApp.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <sys/time.h>

// Quitting the launched program: one question for every table with unsaved changes, a save of
// each one that can be saved, and no engine folder left behind on any way out.
class QuitTests final : public QObject {
    Q_OBJECT

    static QByteArray csv() { return "id,name\n1,a\n2,b\n"; }

    static QString contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Sets a file's modification time a minute ahead, as another program's write would.
    static void touchLater(const QString &path)
    {
        struct timeval now = {};
        ::gettimeofday(&now, nullptr);
        const struct timeval later[2] = {{now.tv_sec + 60, 0}, {now.tv_sec + 60, 0}};
        QCOMPARE(::utimes(QFile::encodeName(path).constData(), later), 0);
    }

    // The menu bar's Quit. Its key is the platform's: Ctrl+Q on a desktop, none offscreen.
    static void quitFromTheMenu(MainWindow *window)
    {
        QAction *quit = window->menus()->item(QStringLiteral("Quit"));
        QVERIFY(quit && quit->isEnabled());
        quit->trigger();
    }

private Q_SLOTS:
    // Three tables changed, the middle one changed on disk meanwhile: one question, then every
    // table that can be saved is, and the one that couldn't is named.
    void threeChangedTablesAskOnce()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(0);
        TessaryApp app;
        QVERIFY(!app.start({}, &dialogs));
        AppModel &model = *app.model();
        MainWindow *window = app.window();
        QList<Sheet *> sheets;
        QStringList paths;
        for (const QString &name :
             {QStringLiteral("a.csv"), QStringLiteral("b.csv"), QStringLiteral("c.csv")}) {
            paths.append(writeFile(dir, name, csv()));
            auto opening = model.openFile(paths.last(), true, false);
            sheets.append(await(std::move(opening)));
            QVERIFY(sheets.last());
            auto editing = sheets.last()->edit(1, 1, QStringLiteral("changed"));
            await(std::move(editing));
            QCOMPARE(sheets.last()->changes().size(), 1);
        }
        touchLater(paths.at(1));

        quitFromTheMenu(window);
        QTRY_VERIFY(model.notice().has_value());

        QCOMPARE(dialogs.alerts.size(), 1);
        const Dialogs::Alert &alert = dialogs.alerts.first();
        QCOMPARE(alert.message, QStringLiteral("3 files have changes that aren't saved.\n") +
                                    QLocale().createSeparatedList({QStringLiteral("a.csv"),
                                                                   QStringLiteral("b.csv"),
                                                                   QStringLiteral("c.csv")}));
        QCOMPARE(alert.informative, QStringLiteral("Your changes will be lost if you don't save."));
        QCOMPARE(alert.buttons, (QStringList{QStringLiteral("Save All"), QStringLiteral("Cancel"),
                                             QStringLiteral("Don't Save")}));
        // The first and the third are saved; the second stays changed, and the window stays.
        for (int at : {0, 2}) {
            QVERIFY(sheets.at(at)->changes().isEmpty());
            QVERIFY(contents(paths.at(at)).contains(QStringLiteral("changed")));
        }
        QCOMPARE(sheets.at(1)->changes().size(), 1);
        QVERIFY(!contents(paths.at(1)).contains(QStringLiteral("changed")));
        QVERIFY(sheets.at(1)->error().has_value());
        QCOMPARE(*model.notice(), QStringLiteral("b.csv wasn't saved, so Tessary is still open."));
        QCOMPARE(model.selection(), std::optional<QUuid>(sheets.at(1)->id()));
        QVERIFY(window->isVisible());
        const QList<QLabel *> labels = window->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
            return label->isVisible() && label->text() == *model.notice();
        }));
    }

    // A quit ends the agents' changes still waiting unanswered (their agents are told Tessary
    // began to quit), also when it is cancelled: their windows would hide its question.
    void aQuitClosesTheChangesStillWaiting()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(1);
        TessaryApp app;
        QVERIFY(!app.start({}, &dialogs));
        auto opening =
            app.model()->openFile(writeFile(dir, QStringLiteral("t.csv"), csv()), true, false);
        Sheet *sheet = await(std::move(opening));
        await(sheet->edit(1, 1, QStringLiteral("changed")));
        std::optional<ApprovalDecision> decision;
        auto asking = [](std::optional<ApprovalDecision> &into) -> QCoro::Task<> {
            into = co_await ApprovalPanel::ask(Proposal::orders());
        }(decision);
        QCOMPARE(ApprovalPanel::waiting().size(), 1);

        quitFromTheMenu(app.window());
        QTRY_COMPARE(decision, std::optional(ApprovalDecision::quitting));
        QVERIFY(ApprovalPanel::waiting().isEmpty());
        QCOMPARE(dialogs.alerts.size(), 1);
        QVERIFY(app.window()->isVisible());
    }

    // However the program is left, from the menu or by closing its window, the engine's folder
    // goes with it.
    void waysOutLeaveNoEngineFolder_data()
    {
        QTest::addColumn<bool>("closes");
        QTest::newRow("the menu's Quit") << false;
        QTest::newRow("closing the window") << true;
    }
    void waysOutLeaveNoEngineFolder()
    {
        QFETCH(bool, closes);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("t.csv"), csv());
        TessaryApp app;
        QString folder;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, &app, [&] {
            if (!app.model() || app.model()->sheets().isEmpty())
                return;
            poll.stop();
            folder = app.model()->engine()->folder();
            QVERIFY(QDir(folder).exists());
            MainWindow *window = app.window();
            if (closes) {
                window->close();
                return;
            }
            quitFromTheMenu(window);
        });
        poll.start();
        // A quit that never comes ends the loop as well, and fails below.
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, &app, [] { QApplication::exit(7); });
        stuck.start(20000);
        QCOMPARE(app.run({path}), 0);
        QVERIFY(!folder.isEmpty());
        QVERIFY2(!QDir(folder).exists(), qPrintable(folder));
    }

    // SIGTERM quits the real program as the menu would, and takes the engine's folder along.
    void termLeavesNoEngineFolder()
    {
        ProgramHome home;
        const QString path = writeFile(home.dir, QStringLiteral("t.csv"), csv());
        QProcess program;
        home.start(program, {path});
        QVERIFY(home.waitUntilRunning(program));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(home.engineFolders(), QStringList());
        QVERIFY(!QFile::exists(home.socket()));
    }
};

TESSARY_TEST(QuitTests);
#include "QuitTests.moc"
