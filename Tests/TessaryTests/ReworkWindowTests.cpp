/*
 * Drives the rework dialog frame through its states with a small probe tool, then checks that
 * requests made to the model open, replace and close the right tool window. The probe's run waits
 * on a promise, so a test can look at the frame in mid-run and then choose how the run ends. Frame
 * tests build a Framed, which opens a small table and gives the probe the keys; dispatch tests
 * build a ReworkWindowed and go through the model or the menu bar. Failure texts reach the frame
 * through the sheet's error.
 */
#include "Look/FigureFont.h"
#include "ReworkSupport.h"
#include "TestRegistry.h"
#include "Tools/DatesView.h"
#include "Tools/JoinView.h"
#include "Tools/RepeatsView.h"
#include "Tools/SplitView.h"
#include "Views/ClampedLabel.h"
#include "Views/ElidedLabel.h"
#include "Views/ToolHeading.h"
#include "Window/MenuBar.h"

#include "Icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>

namespace {

// A tool of the test's own in the frame: a field to hold the keys, and a run that ends when the
// test answers it.
class Probe final : public ReworkWindow {
public:
    explicit Probe(Sheet *sheet)
        : ReworkWindow(sheet, Icons::wand(), QStringLiteral("Probe"), nullptr)
    {
        auto *field = new QLineEdit;
        setFields(field);
        setSubject(QStringLiteral("the subject"));
        setAction(QStringLiteral("Go"));
    }
    using ReworkWindow::setReady;
    using ReworkWindow::setSubject;

    int runs = 0;
    // Empty until the first run. A finished promise can't be used again, so each run puts a new
    // one here.
    std::optional<QPromise<bool>> answer;
    // Ends the current run with done as its result. It dereferences answer, so run() must have
    // been called first. The result goes in before finish(), because a finished promise takes no
    // more results.
    void finish(bool done)
    {
        answer->addResult(done);
        answer->finish();
    }

protected:
    // An ordinary function, not a coroutine: the count and the new promise are in place when it
    // returns, and only the task it hands back waits.
    QCoro::Task<bool> run() override
    {
        ++runs;
        answer.emplace();
        answer->start();
        return answered(answer->future());
    }

private:
    // Static, with the future taken by value, so the suspended coroutine holds nothing of the
    // window and can outlive it, as closedWhileRunning() needs.
    static QCoro::Task<bool> answered(QFuture<bool> future) { co_return co_await future; }
};

} // namespace

// The rework frame with a tool of the test's own (readiness, the working state, the failure
// text, closing), and the dispatch: the main window presents the model's requests.
class ReworkWindowTests final : public QObject {
    Q_OBJECT

    static QByteArray people()
    {
        // Four columns at positions 0 to 3: 1 is middle, 2 is last, 3 is day. The tests below pick
        // columns by these positions.
        return "first,middle,last,day\nAnn,Marie,Lee,2026-12-31\nBo,,Ng,2027-01-05\n";
    }

    // Members are destroyed in reverse order, so the probe goes before the model its sheet was
    // opened from.
    struct Framed {
        TestModel m;
        Sheet *sheet = nullptr;
        std::unique_ptr<Probe> probe;

        Framed()
        {
            auto opening = m->openFile(m.file(QStringLiteral("t.csv"), people()), true, false);
            sheet = await(std::move(opening));
            probe = std::make_unique<Probe>(sheet);
            probe->show();
            // The tests press keys without naming a widget, so the probe is made the active window
            // and its field gets the focus before the first press.
            probe->activateWindow();
            (void)QTest::qWaitForWindowActive(probe.get());
            probe->fields()->setFocus();
        }
    };

private Q_SLOTS:
    // Qt Test calls this before each test row and cleanup() after it, so the expected English
    // texts don't depend on the machine's locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Without setReady(true) the action is disabled though it is the default button, so Return
    // must neither start a run nor close the window. Escape still rejects.
    void notReady()
    {
        Framed f;
        QCOMPARE(f.probe->width(), 440);
        QCOMPARE(f.probe->heading()->title()->text(), QStringLiteral("Probe"));
        QCOMPARE(f.probe->heading()->subtitle()->text(), QStringLiteral("the subject"));
        QVERIFY(!f.probe->actionButton()->isEnabled());
        QVERIFY(f.probe->actionButton()->isDefault());
        QVERIFY(!f.probe->progress()->isVisible());
        QVERIFY(!f.probe->failure()->isVisible());
        press(Qt::Key_Return);
        QCOMPARE(f.probe->runs, 0);
        QVERIFY(f.probe->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!f.probe->isVisible());
        QCOMPARE(f.probe->result(), int(QDialog::Rejected));
    }

    // While it runs: the action does nothing, the bar shows, the failure text hides.
    void working()
    {
        Framed f;
        f.probe->setReady(true);
        // The error is set on the sheet, not on the probe: the frame has to pick it up from there
        // by itself.
        f.sheet->setError(QStringLiteral("Something older went wrong."));
        QVERIFY(f.probe->failure()->isVisible());
        QCOMPARE(f.probe->failure()->fullText(), QStringLiteral("Something older went wrong."));
        press(Qt::Key_Return);
        QCOMPARE(f.probe->runs, 1);
        QVERIFY(f.probe->working());
        QVERIFY(f.probe->progress()->isVisible());
        QVERIFY(!f.probe->failure()->isVisible());
        QVERIFY(!f.probe->actionButton()->isEnabled());
        QVERIFY(f.probe->cancelButton()->isEnabled());
        // Neither a second Return nor a direct start() may begin another run before the first has
        // ended, so the count stays at 1.
        press(Qt::Key_Return);
        f.probe->start();
        QCOMPARE(f.probe->runs, 1);
        // A failure said while running shows once the run is over.
        f.sheet->setError(QStringLiteral("The column couldn't be made."));
        QVERIFY(!f.probe->failure()->isVisible());
        f.probe->finish(false);
        // The waiting coroutine resumes from the event loop, not inside finish(), hence the
        // retrying check. A false result keeps the window open for another try.
        QTRY_VERIFY(!f.probe->working());
        QVERIFY(f.probe->isVisible());
        QVERIFY(f.probe->failure()->isVisible());
        QCOMPARE(f.probe->failure()->fullText(), QStringLiteral("The column couldn't be made."));
        QVERIFY(f.probe->actionButton()->isEnabled());
        QVERIFY(!f.probe->progress()->isVisible());
        // A failure of any command of the table shows, and goes when it is cleared.
        f.sheet->setError(std::nullopt);
        QVERIFY(!f.probe->failure()->isVisible());

        // Done: the window closes.
        press(Qt::Key_Return);
        // The second run has replaced the promise, so the finish() below answers this run and not
        // the first.
        QCOMPARE(f.probe->runs, 2);
        f.probe->finish(true);
        QTRY_VERIFY(!f.probe->isVisible());
        QCOMPARE(f.probe->result(), int(QDialog::Accepted));
    }

    // The run is the tool's: closing and deleting the window meanwhile leaves it to its end.
    void closedWhileRunning()
    {
        Framed f;
        f.probe->setReady(true);
        press(Qt::Key_Return);
        // The promise is taken out of the probe first. Left inside, it would be destroyed with the
        // window, which cancels the future instead of answering it.
        QPromise<bool> answer = std::move(*f.probe->answer);
        press(Qt::Key_Escape);
        QVERIFY(!f.probe->isVisible());
        f.probe.reset();
        answer.addResult(true);
        answer.finish();
        // Lets the coroutine resume with its window already gone. No check follows; the test holds
        // if this ends without touching the destroyed probe.
        QCoreApplication::processEvents();
    }

    void failureCutAtFourLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << QStringLiteral("A column needs a name.") << 1;
        QTest::newRow("line breaks") << QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix") << 4;
        // No line breaks here: 40 times 19 characters plus 8 make 768, far more than four lines of
        // a 440 wide window, so wrapping alone brings it to the limit.
        QTest::newRow("long words")
            << QStringLiteral("The database said: ").repeated(40) + QStringLiteral("the end.") << 4;
    }
    void failureCutAtFourLines()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        Framed f;
        // Taken before any failure is set, as the base for both the growth and the return to the
        // old height.
        const int bare = f.probe->height();
        f.sheet->setError(text);
        ClampedLabel *failure = f.probe->failure();
        // Works the lines out again with the label's own font and inner width, so the comparison
        // holds whatever font the machine has.
        const QStringList shown =
            ClampedLabel::lines(failure->fullText(), failure->font(),
                                failure->contentsRect().width(), ReworkWindow::failureLines);
        QCOMPARE(failure->text(), shown.join(u'\n'));
        QCOMPARE(shown.size(), lines);
        QVERIFY(text.startsWith(shown.first()));
        // The last line shown holds the rest, on one line.
        if (text.contains(u'\n'))
            QCOMPARE(shown, QStringList({"one", "two", "three", "four five six"}));
        // The window grows by the lines shown and the space above them, no more.
        const int line = QFontMetrics(AppFont::interface(AppFont::TextStyle::caption)).height();
        QTRY_VERIFY(f.probe->height() > bare);
        // 12 is the space above the text, and each line may take one pixel over its font height.
        // With a line height of 15, four lines allow 12 + 4 * 16 = 76 more.
        QVERIFY(f.probe->height() <= bare + 12 + lines * (line + 1));
        QCOMPARE(f.probe->width(), 440);
        f.sheet->setError(std::nullopt);
        QTRY_COMPARE(f.probe->height(), bare);
    }

    void longSubjectCutInTheMiddle()
    {
        Framed f;
        // 321 characters with no break in the run of x, so the subject can't fit. Cutting in the
        // middle must keep both the first word and the file name's end, and the width must not
        // give way.
        const QString subject =
            QStringLiteral("quarterly ") + QString(300, u'x') + QStringLiteral(" report.csv");
        f.probe->setSubject(subject);
        ElidedLabel *label = f.probe->heading()->subtitle();
        QTRY_VERIFY(label->isElided());
        QVERIFY(label->shownText().startsWith(QStringLiteral("quarterly")));
        QVERIFY(label->shownText().endsWith(QStringLiteral("report.csv")));
        QCOMPARE(f.probe->width(), 440);
    }

    void eachKindShowsItsTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subject");
        // Repeats and join name the whole table as their subject, while split and dates name the
        // column asked for, here position 1, middle.
        QTest::newRow("repeats") << int(Rework::Tool::repeats) << "Remove Duplicates"
                                 << "people.csv";
        QTest::newRow("split") << int(Rework::Tool::split) << "Split Column"
                               << "middle";
        QTest::newRow("join") << int(Rework::Tool::join) << "Join Columns"
                              << "people.csv";
        QTest::newRow("dates") << int(Rework::Tool::dates) << "Change Date Format"
                               << "middle";
    }
    void eachKindShowsItsTool()
    {
        QFETCH(int, tool);
        QFETCH(QString, title);
        QFETCH(QString, subject);
        ReworkWindowed w(QStringLiteral("people.csv"), people());
        const Rework::Tool kind = Rework::Tool(tool);
        ReworkWindow *shown = w.open<ReworkWindow>({kind, 1});
        QVERIFY(shown);
        // Each cast may succeed only for its own kind, so together the four lines prove that
        // exactly the right tool was made.
        QCOMPARE(bool(qobject_cast<RepeatsView *>(shown)), kind == Rework::Tool::repeats);
        QCOMPARE(bool(qobject_cast<SplitView *>(shown)), kind == Rework::Tool::split);
        QCOMPARE(bool(qobject_cast<JoinView *>(shown)), kind == Rework::Tool::join);
        QCOMPARE(bool(qobject_cast<DatesView *>(shown)), kind == Rework::Tool::dates);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->windowModality(), Qt::WindowModal);
        QCOMPARE(shown->parentWidget(), w.window.get());
        QCOMPARE(shown->title(), title);
        QCOMPARE(shown->subject(), subject);
        QCOMPARE(shown->width(), 440);
        // Closing it ends the request.
        QPointer<ReworkWindow> gone = shown;
        press(Qt::Key_Escape);
        // The model and the main window let go of the request at once, while the widget itself is
        // deleted later; the QPointer turns null when that happens.
        QVERIFY(!w.m->reworking());
        QVERIFY(!w.window->reworkWindow());
        QTRY_VERIFY_WITH_TIMEOUT(!gone, 30000);
    }

    // Each request is a fresh window in its first state, even for the same tool and column.
    void twoRequestsGiveTwoFreshWindows()
    {
        ReworkWindowed w(QStringLiteral("people.csv"), people());
        QPointer<JoinView> first = w.open<JoinView>({Rework::Tool::join, 0});
        QVERIFY(first);
        // The proposed name joins column 0 with its right neighbour. The text typed next marks
        // this window, so state carried over to the second one would show.
        QTRY_COMPARE(first->name(), QStringLiteral("first middle"));
        QTest::keyClicks(first->nameField(), QStringLiteral(" and more"));
        QCOMPARE(first->name(), QStringLiteral("first middle and more"));
        const QUuid id = w.m->reworking()->id;
        QPointer<JoinView> second = w.open<JoinView>({Rework::Tool::join, 0});
        QVERIFY(second && second != first);
        // The tool and column are the same as before, so only the id tells the two requests apart.
        QVERIFY(w.m->reworking()->id != id);
        QTRY_VERIFY(!first);
        QCOMPARE(second->name(), QStringLiteral("first middle"));
        // The window it replaced doesn't end the new request as it goes.
        QVERIFY(w.m->reworking());
        QVERIFY(second->isVisible());
    }

    void noWindow_data()
    {
        QTest::addColumn<bool>("query");
        QTest::addColumn<int>("column");
        // Column 0 exists in the result, so the refusal comes from the kind of sheet and not from
        // the position.
        QTest::newRow("a query's result") << true << 0;
        // With columns 0 to 3, position 4 is the first one out of range.
        QTest::newRow("a position past the last column") << false << 4;
        QTest::newRow("a position before the first") << false << -1;
    }
    void noWindow()
    {
        QFETCH(bool, query);
        QFETCH(int, column);
        ReworkWindowed w(QStringLiteral("people.csv"), people());
        Sheet *sheet = w.sheet;
        if (query) {
            auto running = w.m->run(QStringLiteral("SELECT 1 AS a"));
            await(std::move(running));
            sheet = w.m->current();
            // Makes sure the query gave a sheet of its own, one without a saving kind, before the
            // refusal is tested on it.
            QVERIFY(sheet != w.sheet && !sheet->savingKind());
        }
        // A refused request must leave the sheet's error as it was, neither clearing it nor
        // putting its own in place.
        sheet->setError(QStringLiteral("as it was"));
        w.m->rework(sheet, {Rework::Tool::split, column});
        QVERIFY(!w.m->reworking());
        QVERIFY(!w.window->reworkWindow());
        QCOMPARE(sheet->error(), QStringLiteral("as it was"));
    }

    // A failure older than the request doesn't show; one of the table's commands does.
    void anOlderFailureDoesntShow()
    {
        ReworkWindowed w(QStringLiteral("people.csv"), people());
        // Set before the request, so the new window treats it as old. The same call after opening
        // must show.
        w.sheet->setError(QStringLiteral("An older failure."));
        SplitView *split = w.open<SplitView>({Rework::Tool::split, 0});
        QVERIFY(split);
        QVERIFY(!split->failure()->isVisible());
        w.sheet->setError(QStringLiteral("A newer failure."));
        QVERIFY(split->failure()->isVisible());
    }

    void aClosedTableClosesItsWindow()
    {
        ReworkWindowed w(QStringLiteral("people.csv"), people());
        QPointer<DatesView> dates = w.open<DatesView>({Rework::Tool::dates, 3});
        QVERIFY(dates);
        // Closing the table ends the request in the model too, so no tool is left working on a
        // sheet that is gone.
        auto closing = w.m->close(w.sheet);
        await(std::move(closing));
        QVERIFY(!w.m->reworking());
        QTRY_VERIFY(!dates);
    }

    // The menu bar's Clean Up opens the tool on the selected block's column.
    void cleanUpOpensTheTool()
    {
        ReworkWindowed w(QStringLiteral("people.csv"), people());
        // The block covers one column, position 2, which is why the split tool must come up with
        // last as its name.
        w.sheet->setCells(Sheet::Cells{{0, 1}, {2}});
        QMenu *cleanUp = w.window->menus()->cleanUp();
        // The menu may be filled only after the selection has changed, so the test waits before
        // looking for the item by its object name.
        QTRY_VERIFY(!cleanUp->actions().isEmpty());
        QAction *split = nullptr;
        for (QAction *item : cleanUp->actions())
            if (item->objectName() == QStringLiteral("action:split"))
                split = item;
        QVERIFY(split && split->isEnabled());
        split->trigger();
        auto *shown = qobject_cast<SplitView *>(w.window->reworkWindow());
        QVERIFY(shown);
        QCOMPARE(shown->name(), QStringLiteral("last"));
    }
};

TESSARY_TEST(ReworkWindowTests);
#include "ReworkWindowTests.moc"
