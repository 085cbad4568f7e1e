#include "../TessaryModelTests/ModelSupport.h"
#include "Agents/ApprovalPanel.h"
#include "EngineHold.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Look/GridCell.h"
#include "ProcessSupport.h"
#include "Shell/SingleInstance.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/SheetArea.h"
#include "Window/TessaryApp.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>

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

    // Ctrl+Q as a person presses it, where the platform gives Quit that key; else its item.
    static void pressQuit(MainWindow *window)
    {
        QAction *quit = window->menus()->item(QStringLiteral("Quit"));
        if (quit && quit->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q) &&
            QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        else
            quitFromTheMenu(window);
    }

    // Bytes under a folder, hidden files too.
    static qint64 bytesUnder(const QString &folder)
    {
        qint64 total = 0;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            total += it.fileInfo().size();
        }
        return total;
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

    // A cell typed into and ended with Return, then Ctrl+Q or Ctrl+W at once, while the engine
    // is busy a moment longer: the edit still waits for its turn as the key comes, yet it is
    // asked about and saved, never dropped. A cell still being typed into ends as Return would.
    void editEndedAtTheQuitIsAskedAbout_data()
    {
        QTest::addColumn<bool>("quits"); // Ctrl+Q, else Ctrl+W
        QTest::addColumn<bool>("returns");
        QTest::newRow("Return then Ctrl+Q") << true << true;
        QTest::newRow("Return then Ctrl+W") << false << true;
        QTest::newRow("Ctrl+Q while typing") << true << false;
        QTest::newRow("Ctrl+W while typing") << false << false;
    }
    void editEndedAtTheQuitIsAskedAbout()
    {
        QFETCH(bool, quits);
        QFETCH(bool, returns);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("t.csv"), csv());
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(0); // Save
        TessaryApp app;
        QString folder;
        bool typed = false;
        bool closed = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, &app, [&] {
            AppModel *model = app.model();
            MainWindow *window = app.window();
            if (!model || !window)
                return;
            if (typed) {
                // The table closed once saved; the program quits as usual then.
                if (!quits && !closed && model->sheets().isEmpty()) {
                    closed = true;
                    quitFromTheMenu(window);
                }
                return;
            }
            window->activateWindow();
            GridView *grid = window->sheetArea() ? window->sheetArea()->grid() : nullptr;
            if (model->sheets().isEmpty() || !grid || !grid->coordinator().pages().contains(0) ||
                QApplication::activeWindow() != window)
                return;
            typed = true;
            folder = model->engine()->folder();
            GridTableView *table = grid->table();
            table->setFocus(Qt::OtherFocusReason);
            const QRect cell = table->visualRect(table->model()->index(0, 2));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::keyClick(table, Qt::Key_Return);
            if (!grid->coordinator().editor())
                return;
            grid->coordinator().editor()->field()->setText(QStringLiteral("edited"));
            const EngineHold hold(*model->engine());
            if (returns)
                QTest::keyClick(grid->coordinator().editor()->field(), Qt::Key_Return);
            if (quits)
                pressQuit(window);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        });
        poll.start();
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, &app, [] { QApplication::exit(7); });
        stuck.start(30000);
        QCOMPARE(app.run({path}, &dialogs), 0);
        QVERIFY(typed);
        QCOMPARE(dialogs.alerts.size(), 1);
        QCOMPARE(contents(path), QStringLiteral("id,name\n1,edited\n2,b\n"));
        QVERIFY2(!QDir(folder).exists(), qPrintable(folder));
    }

    // A quit while a large file is still being read breaks the read off: the program ends at
    // once, its engine's folder gone, and its instance socket answers until then, so a launch
    // meanwhile waits for it instead of starting beside it.
    void quitDuringALargeReadEndsAtOnce()
    {
        ProgramHome home;
        const QString path = home.dir.filePath(QStringLiteral("large.csv"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("id,name,amount\n");
            QByteArray rows;
            for (int at = 0; at < 6000000; ++at) {
                rows += QByteArray::number(at) + ",name " + QByteArray::number(at % 977) + ',' +
                        QByteArray::number(at % 10007) + ".25\n";
                if (rows.size() > (4 << 20)) {
                    QCOMPARE(file.write(rows), rows.size());
                    rows.clear();
                }
            }
            QCOMPARE(file.write(rows), rows.size());
        }
        QProcess program;
        home.start(program, {path});
        QVERIFY(home.waitUntilRunning(program));
        const QString engine =
            home.dir.filePath(QStringLiteral("cache/Tessary/tmp/") + home.engineFolders().value(0));
        // The database grows as the read goes on.
        QVERIFY(QTest::qWaitFor([&] { return bytesUnder(engine) > (4 << 20); }, 30000));
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), SIGTERM);
        QElapsedTimer clock;
        clock.start();
        SingleInstance launch(home.socket());
        QCOMPARE(launch.handOver({path}, 10000), SingleInstance::HandOver::nobody);
        // Generous for a busy machine; the read alone would take far longer.
        QVERIFY(program.waitForFinished(int(std::max<qint64>(0, 2000 - clock.elapsed()))));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(home.engineFolders(), QStringList());
        QVERIFY(!QFile::exists(home.socket()));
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
