/*
 * Puts proposals through the approval window and checks what comes back. shaped() builds a
 * proposal, and ask() starts a coroutine that waits on ApprovalPanel::ask(). The test then clicks,
 * ticks or finishes the panel found under the proposal's id, and waits for the decision to land in
 * the shared Delivered. Tests of looks alone build an ApprovalView on a Countdown, with no panel
 * behind it. The waiting panels and their settings are reached through static functions and so
 * shared by the tests, which is why Asked, Launch and cleanup() take back what they put there.
 */
#include "Agents/ApprovalPanel.h"
#include "Agents/ApprovalView.h"
#include "Await.h"
#include "Model/App/Settings.h"
#include "Platform/Defaults.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Views/FigureLabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

// Lets a Proposal travel inside a QVariant, which the "proposal" column of sizes_data() and its
// QFETCH need. It has to stand before their first use.
Q_DECLARE_METATYPE(Proposal)

// The approval window over proposals made here: its size for each shape of proposal, the one
// decision it delivers whatever way it is answered, its countdown, several windows at once,
// what its sample shows and the answers automation gives.
class ApprovalPanelTests final : public QObject {
    Q_OBJECT

    // A request waiting on the window, its decision once delivered.
    // Kept by the waiting request itself, which may resume after the test let go of it.
    struct Delivered {
        // Empty until the coroutine resumes, so a request still waiting can be told from a
        // declined one.
        std::optional<ApprovalDecision> decision;
        // Kept beside the decision because a second delivery of the same value would leave
        // decision looking untouched.
        int count = 0;
    };
    // One request and the panel that answers it. The declared destructor leaves it without a move
    // constructor and the task can't be copied, so it is handed about in a unique_ptr, also inside
    // a vector.
    struct Asked {
        QUuid id;
        std::shared_ptr<Delivered> delivered = std::make_shared<Delivered>();
        // Not owned, and not cleared when the panel goes: after an answer the panel is deleted. A
        // test that looks at it later must hold a QPointer of its own.
        ApprovalPanel *panel = nullptr;
        QCoro::Task<void> waiting;
        // A request still waiting resumes before it is gone.
        ~Asked()
        {
            // Goes by id and not by the panel member, which may already point to a deleted panel.
            // When nothing waits under the id any more, there is nothing to do.
            if (ApprovalPanel *left = ApprovalPanel::find(id))
                left->finish(ApprovalDecision::declined);
        }
    };

    // Opens the window for a proposal and returns while the request waits. A QCoro task starts
    // running when it is called, so by the time the lambda returns the panel has been made and can
    // be looked up.
    static std::unique_ptr<Asked> ask(const Proposal &proposal)
    {
        auto asked = std::make_unique<Asked>();
        asked->id = proposal.id;
        // The lambda captures nothing and takes copies as parameters. Parameters live in the
        // coroutine's own frame, while captures would live in the lambda object, which is gone at
        // the end of this statement, long before the coroutine resumes.
        asked->waiting = [](Proposal p, std::shared_ptr<Delivered> into) -> QCoro::Task<void> {
            const ApprovalDecision decision = co_await ApprovalPanel::ask(p);
            into->decision = decision;
            ++into->count;
        }(proposal, asked->delivered);
        asked->panel = ApprovalPanel::find(proposal.id);
        return asked;
    }

    // The settings of a launch with these arguments, "PICTURE" standing for a path in a folder
    // of its own; the panels read them while it lasts.
    struct Launch {
        // The order of these members matters: each is built from the one above it, and they go in
        // reverse, so the settings end before their store and the store before its folder.
        QTemporaryDir dir;
        QString picture = dir.filePath(QStringLiteral("a.png"));
        Defaults store{dir.filePath(QStringLiteral("settings.json"))};
        Settings settings{store};

        // The list is a copy, so the path can be written into it. A data row can't name the path
        // itself, since the folder first exists when the Launch is made.
        explicit Launch(QStringList arguments)
        {
            arguments.replaceInStrings(QStringLiteral("PICTURE"), picture);
            settings.setLaunchArguments(arguments);
            ApprovalPanel::setSettings(&settings);
        }
        // Runs before the members are destroyed, so the panels never hold a pointer to settings
        // that are gone.
        ~Launch() { ApprovalPanel::setSettings(nullptr); }
    };

    // Builds a proposal with the given parts. The count is given apart from the rows, so a
    // proposal can stand for more changes than it lists: 12 rows of 40, for example.
    static Proposal shaped(bool reason, bool detail, int rows, qint64 count)
    {
        // A new Proposal has an id of its own and a copy keeps it. Two calls therefore give two
        // windows, while asking twice with one proposal replaces the first.
        Proposal proposal;
        proposal.client = QStringLiteral("tests");
        proposal.table = QStringLiteral("t.csv");
        proposal.title = QStringLiteral("Change cells");
        if (reason)
            proposal.reason = QStringLiteral("Because.");
        if (detail)
            proposal.detail = QStringLiteral("v = 'x'  in every row");
        proposal.headings = {QStringLiteral("Row"), QStringLiteral("v"), QStringLiteral("Now"),
                             QStringLiteral("Becomes")};
        for (int at = 0; at < rows; ++at)
            proposal.rows.push_back({QString::number(at + 1), QStringLiteral("k"),
                                     QStringLiteral("old"), QStringLiteral("new")});
        proposal.count = count;
        // Columns count from 0, so 3 is "Becomes", the column whatTheViewShows() expects in green.
        proposal.becomes = 3;
        return proposal;
    }

private Q_SLOTS:
    // The expected "and 1,226 more" needs the English thousands comma. The default locale is
    // process-wide, so cleanupTestCase() sets it to C for whatever runs next.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    // Runs after each data row too, also when a check ended the test early. A window left waiting
    // would otherwise be counted by waiting() in the next test and would hold the centre place.
    void cleanup()
    {
        for (ApprovalPanel *panel : ApprovalPanel::waiting())
            panel->finish(ApprovalDecision::declined);
        ApprovalPanel::setSettings(nullptr);
    }

    void sizes_data()
    {
        QTest::addColumn<Proposal>("proposal");
        QTest::addColumn<int>("height");
        // The heights follow from the parts: 8 rows of 8 add 238 to the bare 176, which is 30 for
        // the headings and 8 times 26 for the rows.
        QTest::newRow("bare") << shaped(false, false, 0, 0) << 176;
        QTest::newRow("3 rows of 3") << shaped(true, true, 3, 3) << 358;
        // Of the 12 rows 8 are shown. Against the 3 rows above that is 5 more rows and the line
        // counting the rest, 6 times 26, so 358 becomes 514.
        QTest::newRow("12 rows of 40") << shaped(true, true, 12, 40) << 514;
        QTest::newRow("8 rows of 8") << shaped(false, false, 8, 8) << 414;
        // One change more than the rows shown adds the counting line, 26 high: 414 becomes 440.
        QTest::newRow("8 rows of 9") << shaped(false, false, 8, 9) << 440;
        QTest::newRow("the orders") << Proposal::orders() << 436;
    }
    void sizes()
    {
        QFETCH(Proposal, proposal);
        QFETCH(int, height);
        // The size is worked out from the proposal alone, before there is a window to measure.
        QCOMPARE(ApprovalPanel::size(proposal), QSize(640, height));
        // The window is made at that size: its content fits.
        const auto asked = ask(proposal);
        QVERIFY(asked->panel);
        QCOMPARE(asked->panel->window()->size(), QSize(640, height));
        QVERIFY(asked->panel->window()->isVisible());
    }

    // The size reckoned from the proposal's shape is a starting point: when the reason wraps over
    // many lines the window has to grow past it, or the buttons at the bottom would be cut.
    void aLongReasonNeverCutsTheButtons()
    {
        Proposal proposal = shaped(true, true, 8, 8);
        // 30 times 23 characters, 690 in all, far more than one line of a window 640 wide holds.
        proposal.reason = QString(QStringLiteral("A reason that goes on. ")).repeated(30);
        const auto asked = ask(proposal);
        QWidget *window = asked->panel->window();
        QVERIFY(window->height() > ApprovalPanel::size(proposal).height());
        const QPushButton *approve = asked->panel->view()->approveButton();
        // The point at the button's own height is its bottom edge, here turned into the window's
        // coordinates.
        QVERIFY(approve->mapTo(window, QPoint(0, approve->height())).y() <= window->height());
    }

    void eachWayOfAnsweringDeliversOnce_data()
    {
        QTest::addColumn<QString>("way");
        // The decision travels as an int, which needs no metatype, and is turned back into an
        // ApprovalDecision where it is compared.
        QTest::addColumn<int>("decision");
        QTest::newRow("approve") << "approve" << int(ApprovalDecision::approved);
        QTest::newRow("decline") << "decline" << int(ApprovalDecision::declined);
        QTest::newRow("close") << "close" << int(ApprovalDecision::declined);
        // "tick" isn't among the ways named in the test and falls to its last branch, which counts
        // the time down by hand.
        QTest::newRow("time out") << "tick" << int(ApprovalDecision::timedOut);
    }
    void eachWayOfAnsweringDeliversOnce()
    {
        QFETCH(QString, way);
        QFETCH(int, decision);
        Proposal proposal = shaped(false, false, 1, 1);
        // Two seconds let the test count to the end by hand: the first tick() shows "1 s" and
        // delivers nothing, the second times out.
        proposal.timeout = 2;
        const auto asked = ask(proposal);
        // Both objects are deleted once the decision is made. The QPointers turn null then, which
        // is how the test sees it happen.
        QPointer<ApprovalPanel> panel = asked->panel;
        QPointer<QWidget> window = panel->window();
        ApprovalView *view = panel->view();
        QCOMPARE(view->countdownText()->text(), QStringLiteral("2 s"));
        if (way == QLatin1StringView("approve"))
            QTest::mouseClick(view->approveButton(), Qt::LeftButton);
        else if (way == QLatin1StringView("decline"))
            QTest::mouseClick(view->declineButton(), Qt::LeftButton);
        else if (way == QLatin1StringView("close"))
            QVERIFY(window->close());
        else {
            panel->tick();
            QCOMPARE(view->countdownText()->text(), QStringLiteral("1 s"));
            QVERIFY(!asked->delivered->decision);
            panel->tick();
        }
        // The answer takes the panel off the waiting list and hides its window at once. Both
        // objects still exist here, and they go when the event loop runs in the QTRY checks below.
        QVERIFY(ApprovalPanel::waiting().isEmpty());
        QVERIFY(!window->isVisible());
        // What arrives after the decision, before the panel is gone, delivers nothing more.
        QVERIFY(panel);
        // A late tick and a late approval. In the rows that end declined or timed out, a second
        // delivery would change the decision; in the approve row the count alone would show it.
        panel->tick();
        panel->finish(ApprovalDecision::approved);
        QTRY_VERIFY(!panel && !window);
        QTRY_COMPARE(asked->delivered->decision, std::optional(ApprovalDecision(decision)));
        QCOMPARE(asked->delivered->count, 1);
    }

    // Both buttons are fetched before the first click, as the panel is on its way out after it.
    // The second click is the opposite answer, so if it got through the decision would change as
    // well as the count.
    void aSecondPressDeliversNothing()
    {
        const auto asked = ask(shaped(false, false, 0, 0));
        QPushButton *approve = asked->panel->view()->approveButton();
        QPushButton *decline = asked->panel->view()->declineButton();
        QTest::mouseClick(approve, Qt::LeftButton);
        QTest::mouseClick(decline, Qt::LeftButton);
        QTRY_COMPARE(asked->delivered->decision, std::optional(ApprovalDecision::approved));
        QCOMPARE(asked->delivered->count, 1);
    }

    // No tick() by hand here: the panel's own timer must bring the countdown to its end. The 15
    // seconds allowed leave a slow machine plenty of room for a countdown of 2.
    void theTimerCountsEverySecond()
    {
        Proposal proposal = shaped(false, false, 0, 0);
        proposal.timeout = 1.5; // rounds to 2
        const auto asked = ask(proposal);
        QCOMPARE(asked->panel->countdown().remaining(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(asked->delivered->decision,
                                  std::optional(ApprovalDecision::timedOut), 15000);
        Proposal none = shaped(false, false, 0, 0);
        // Zero is a timeout like any other and means no time at all, not a request without a
        // limit.
        none.timeout = 0;
        const auto atOnce = ask(none);
        QTRY_COMPARE_WITH_TIMEOUT(atOnce->delivered->decision,
                                  std::optional(ApprovalDecision::timedOut), 15000);
    }

    void twoWindowsAreAnsweredApart()
    {
        const auto first = ask(shaped(false, false, 0, 0));
        const auto second = ask(shaped(false, false, 0, 0));
        // The waiting panels are listed in the order they were asked.
        QCOMPARE(ApprovalPanel::waiting(), (QList<ApprovalPanel *>{first->panel, second->panel}));
        // The first centred, the second a step down and right of it: both show.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect centred(QPoint(), first->panel->window()->size());
        centred.moveCenter(area.center());
        QCOMPARE(first->panel->window()->pos(), centred.topLeft());
        QCOMPARE(second->panel->window()->pos() - first->panel->window()->pos(), QPoint(28, 28));
        QTest::mouseClick(second->panel->view()->declineButton(), Qt::LeftButton);
        QTRY_COMPARE(second->delivered->decision, std::optional(ApprovalDecision::declined));
        QVERIFY(!first->delivered->decision);
        QCOMPARE(ApprovalPanel::waiting(), (QList<ApprovalPanel *>{first->panel}));
        // Answering the second window left the first one's countdown alone. A proposal that names
        // no timeout starts at 120, so one tick leaves 119.
        first->panel->tick();
        QCOMPARE(first->panel->countdown().remaining(), 119);
    }

    // Every waiting window shows: each new one takes the first place down from the centre that
    // none of the waiting ones holds, and a place given up is taken again.
    void waitingWindowsNeverCoverEachOther()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        std::vector<std::unique_ptr<Asked>> asked;
        for (int at = 0; at < 4; ++at)
            asked.push_back(ask(shaped(true, true, 3, 3)));
        QList<QPoint> places;
        for (const auto &one : asked) {
            // The whole window must lie within the usable screen, not just its corner, however
            // many steps down from the centre it has been moved.
            QVERIFY(area.contains(one->panel->window()->geometry()));
            QVERIFY(!places.contains(one->panel->window()->pos()));
            places.append(one->panel->window()->pos());
        }
        // Read before finish(), after which the panel is on its way out. The fifth window must
        // then take this place and not a new one below the fourth.
        const QPoint second = asked[1]->panel->window()->pos();
        asked[1]->panel->finish(ApprovalDecision::declined);
        asked.push_back(ask(shaped(true, true, 3, 3)));
        QCOMPARE(asked.back()->panel->window()->pos(), second);
    }

    void aPanelReplacedUnderItsIdIsDeclined()
    {
        const Proposal proposal = shaped(false, false, 0, 0);
        // Both requests carry the same id. The second takes over, and the first must still get an
        // answer, or its coroutine would wait for ever.
        const auto first = ask(proposal);
        const auto second = ask(proposal);
        QTRY_COMPARE(first->delivered->decision, std::optional(ApprovalDecision::declined));
        QCOMPARE(ApprovalPanel::waiting(), (QList<ApprovalPanel *>{second->panel}));
        QVERIFY(!second->delivered->decision);
    }

    void whatTheViewShows()
    {
        Proposal proposal = shaped(true, true, 0, 0);
        // A cell without a value is one that is empty in the table. The first row fills an empty
        // cell, the second empties a filled one.
        proposal.rows = {{"1", "k", std::nullopt, "x"}, {"2", std::nullopt, "old", std::nullopt}};
        proposal.count = 2;
        // Declared before the views that show it, so it outlives them. The view follows it:
        // setRemaining() alone changes the text.
        Countdown countdown(120);
        ApprovalView view(proposal, countdown, {});
        QCOMPARE(view.countdownText()->text(), QStringLiteral("120 s"));
        countdown.setRemaining(1);
        QCOMPARE(view.countdownText()->text(), QStringLiteral("1 s"));
        QCOMPARE(view.approveButton()->text(), QStringLiteral("Approve"));
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("detail")));
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("reason")));
        QCOMPARE(view.findChild<ElidedLabel *>(QStringLiteral("asking"))->text(),
                 QStringLiteral("tests wants to change t.csv"));
        QVERIFY(!view.moreText());
        // Cells are reached by row and then column, so cells[0][3] is the new value of the first
        // row and cells[1][2] the old value of the second.
        const QList<QList<ElidedLabel *>> cells = view.cells();
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells[0][3]->ink(), SystemColor::green().resolve(cells[0][3]));
        QCOMPARE(cells[0][3]->font().weight(), QFont::Medium);
        // A missing value reads as the word "empty" in the faintest ink. It isn't struck out even
        // in the "Now" column, as there is no old value to cross out.
        QCOMPARE(cells[0][2]->text(), QStringLiteral("empty"));
        QVERIFY(!cells[0][2]->font().strikeOut());
        QCOMPARE(cells[0][2]->ink(), SystemColor::tertiaryLabel().resolve(cells[0][2]));
        QVERIFY(cells[1][2]->font().strikeOut());
        QCOMPARE(cells[1][2]->ink(), SystemColor::secondaryLabel().resolve(cells[1][2]));
        QCOMPARE(cells[1][1]->text(), QStringLiteral("empty"));
        QCOMPARE(cells[1][0]->ink(), SystemColor::label().resolve(cells[1][0]));

        // Parts the proposal lacks aren't made at all. A hidden widget would still be found by
        // findChild().
        Proposal bare = shaped(false, false, 0, 0);
        ApprovalView plain(bare, countdown, {});
        QVERIFY(!plain.findChild<QWidget *>(QStringLiteral("detail")));
        QVERIFY(!plain.findChild<QWidget *>(QStringLiteral("reason")));
        QVERIFY(plain.cells().isEmpty());
    }

    void aDeletionIsRed()
    {
        Proposal proposal = shaped(false, true, 1, 1);
        proposal.removes = true;
        // A deletion has no new value, so no column is marked as the one that changes.
        proposal.becomes = std::nullopt;
        proposal.rows = {{"1", "pen", std::nullopt}};
        Countdown countdown(120);
        ApprovalView view(proposal, countdown, {});
        QCOMPARE(view.approveButton()->text(), QStringLiteral("Delete"));
        const QList<ElidedLabel *> row = view.cells().first();
        // The red is a little see-through and replaces the usual inks for cells that hold a value.
        // The empty cell keeps its faint ink, and nothing is struck out.
        const QColor red = SystemColor::red().withAlpha(0.85).resolve(row[0]);
        QCOMPARE(row[0]->ink(), red);
        QCOMPARE(row[1]->ink(), red);
        QCOMPARE(row[2]->ink(), SystemColor::tertiaryLabel().resolve(row[2]));
        for (const ElidedLabel *cell : row)
            QVERIFY(!cell->font().strikeOut());
    }

    void theRowsNotShownAreCounted_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("more");
        // At most 8 rows are shown and the rest is the count less 8: 9 gives 1, 1234 gives 1,226
        // and 30 gives 22. With 8 of 8 nothing is left over.
        QTest::newRow("9 of 9") << 9 << qint64(9) << "and 1 more";
        QTest::newRow("8 of 1234") << 8 << qint64(1234) << "and 1,226 more";
        QTest::newRow("8 of 8") << 8 << qint64(8) << "";
        QTest::newRow("30 of 30") << 30 << qint64(30) << "and 22 more";
    }
    void theRowsNotShownAreCounted()
    {
        QFETCH(int, rows);
        QFETCH(qint64, count);
        QFETCH(QString, more);
        Countdown countdown(120);
        ApprovalView view(shaped(false, false, rows, count), countdown, {});
        QCOMPARE(view.cells().size(), 8);
        // Without a remainder there is no label at all, so a null pointer is read as the empty
        // text of the "8 of 8" row.
        QCOMPARE(view.moreText() ? view.moreText()->text() : QString(), more);
    }

    void aLongCellKeepsItsEnds()
    {
        Proposal proposal = shaped(false, false, 1, 1);
        const QString value = QStringLiteral("BEGIN") + QString(200, u'x') + QStringLiteral("END");
        proposal.rows = {{"1", value, "a", "b"}};
        // Asked through a real window, because what fits in a cell depends on the width the layout
        // gives it.
        const auto asked = ask(proposal);
        ElidedLabel *cell = asked->panel->view()->cells().first().at(1);
        QVERIFY(cell->isElided());
        // The cut is in the middle: the start, an ellipsis and the end. Just three letters of each
        // end are asked for, so the test doesn't hang on the exact width of the font.
        QVERIFY(cell->shownText().startsWith(QStringLiteral("BEG")));
        QVERIFY(cell->shownText().endsWith(QStringLiteral("END")));
        QVERIFY(cell->shownText().contains(u'\u2026'));
    }

    void automationAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("decision");
        QTest::addColumn<bool>("picture");
        QTest::newRow("YES") << QStringList{"-renderWindow", "x.png", "-renderApprove", "YES"}
                             << int(ApprovalDecision::approved) << false;
        QTest::newRow("YES with a picture")
            << QStringList{"-renderWindow", "x.png",           "-renderApprove",
                           "YES",           "-renderApproval", "PICTURE"}
            << int(ApprovalDecision::approved) << true;
        // The answer is compared exactly, so a lower-case "yes" declines, as "NO" does.
        QTest::newRow("yes") << QStringList{"-renderWindow", "x.png", "-renderApprove", "yes"}
                             << int(ApprovalDecision::declined) << false;
        QTest::newRow("NO") << QStringList{"-renderWindow", "x.png", "-renderApprove", "NO"}
                            << int(ApprovalDecision::declined) << false;
    }
    void automationAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, decision);
        QFETCH(bool, picture);
        // Declared before the request, so it goes after it: the window is closed while its
        // settings are still there.
        const Launch launch(arguments);
        const QString &path = launch.picture;
        const auto asked = ask(Proposal::orders());
        // Automation answers a moment after the window opens, not while it is being made.
        QVERIFY(!asked->delivered->decision);
        QTRY_COMPARE(asked->delivered->decision, std::optional(ApprovalDecision(decision)));
        QCOMPARE(asked->delivered->count, 1);
        // Checked without waiting: the picture must be on disk by the time the decision arrives.
        QCOMPARE(QFile::exists(path), picture);
        // 640 by 436 is the size sizes_data() gives for these orders. The picture has the screen's
        // own pixels, so a ratio of 2 makes it 1280 by 872.
        if (picture)
            QCOMPARE(QImage(path).size(), QSize(640, 436) * qApp->devicePixelRatio());
    }

    // Automation's answer needs automation mode and a "renderApprove"; the picture alone does
    // nothing.
    void withoutAnAnswerTheWindowWaits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // An approval is asked for, but without "-renderWindow" this is no automation run, so the
        // answer must be left to the person.
        QTest::newRow("not automation") << QStringList{"-renderApprove", "YES"};
        QTest::newRow("a picture only")
            << QStringList{"-renderWindow", "x.png", "-renderApproval", "PICTURE"};
    }
    void withoutAnAnswerTheWindowWaits()
    {
        QFETCH(QStringList, arguments);
        const Launch launch(arguments);
        const QString &path = launch.picture;
        const auto asked = ask(Proposal::orders());
        // Well past the moment automation answers.
        QTest::qWait(1500);
        QVERIFY(!asked->delivered->decision);
        QVERIFY(!QFile::exists(path));
    }
};

TESSARY_TEST(ApprovalPanelTests);
#include "ApprovalPanelTests.moc"
