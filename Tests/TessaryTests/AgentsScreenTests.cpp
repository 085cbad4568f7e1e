/*
 * The tests drive the agent service behind an AgentModel and read back what the page, the sidebar
 * button and the connect texts show for it. Most build the model first and the widget over its
 * service, then change state from either end: a click on the page has to reach the stored settings
 * and the service, and apply(), ask() or setActivity() has to reach the widget. The order of these
 * calls matters, because a service that was never applied has no server and reads as off, even
 * while its switch is on. Rows are compared by pointer as well as by content, since the page is
 * expected to keep its widgets when the log changes. The default locale and the clipboard are
 * shared by the whole process, so the tests set or fill them before they compare.
 */
#include "../TessaryModelTests/AgentSupport.h"
#include "Agents/ActivityRow.h"
#include "Agents/AgentsButton.h"
#include "Agents/AgentsScreen.h"
#include "Agents/CodeLine.h"
#include "Model/Agents/AgentConnect.h"
#include "TestRegistry.h"
#include "Views/ClampedLabel.h"
#include "Views/CountBadge.h"
#include "Views/Hairline.h"
#include "Views/SectionHeading.h"
#include "Views/StatusPill.h"
#include "Views/Switch.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

// The Agents page and the sidebar's Agents button over a real service: what they show for
// each state, the switches, the connect texts and their Copy buttons, and the log.
class AgentsScreenTests final : public QObject {
    Q_OBJECT

    static qreal opacity(const QWidget *row)
    {
        // A row with no effect, or with a disabled one, is drawn at full strength and so counts as
        // 1.0. The tests therefore don't depend on how the page takes the dimming away.
        const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(row->graphicsEffect());
        return effect && effect->isEnabled() ? effect->opacity() : 1.0;
    }

    static QString pillText(const AgentsScreen &page) { return page.statusPill()->text(); }

private Q_SLOTS:
    // The status line and the log's times are compared as US English text, so the machine's own
    // locale must not decide their form. The default locale belongs to the process, which is why
    // the cleanup sets it to C.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void switchesStartFromTheSettingsAndActOnClicksOnly()
    {
        // There is no apply() here on purpose: the test starts from a service that nobody has
        // started, to show that building the page doesn't start it either.
        AgentModel m;
        AgentsScreen page(*m.service);
        QVERIFY(page.agentsSwitch()->isChecked());
        QVERIFY(page.changesSwitch()->isChecked());
        // Making the page stores nothing and starts nothing.
        QVERIFY(!m.store->contains(QStringLiteral("agentsOn")));
        QVERIFY(!m.store->contains(QStringLiteral("agentsCanEdit")));
        // The switch is on while the pill still says "Off", because the pill goes by the service,
        // which has no server yet.
        QVERIFY(!m.service->server());
        QCOMPARE(pillText(page), QStringLiteral("Off"));

        // The switch starts checked, so this first click turns it off. It stores false and makes
        // the service create its server, but one that doesn't listen. That is how "Switched off"
        // differs from the untouched state above, where server() is null.
        page.agentsSwitch()->click();
        QCOMPARE(m.store->value(QStringLiteral("agentsOn")), QVariant(false));
        QVERIFY(m.service->server());
        QVERIFY(!m.service->listening());
        QCOMPARE(pillText(page), QStringLiteral("Off"));
        QCOMPARE(page.statusLine()->fullText(),
                 QStringLiteral("Switched off. An agent that asks is told so."));
        page.agentsSwitch()->click();
        QCOMPARE(m.store->value(QStringLiteral("agentsOn")), QVariant(true));
        QCOMPARE(pillText(page), QStringLiteral("Ready"));

        // Only the three change tools dim, and only with the changes switch.
        for (const QWidget *row : page.abilityRows())
            QCOMPARE(opacity(row), 1.0);
        page.changesSwitch()->click();
        QCOMPARE(m.store->value(QStringLiteral("agentsCanEdit")), QVariant(false));
        QStringList dimmed;
        // The names are collected in the order of the rows, so the comparison below fails on a
        // wrong order as well as on a missing or extra row.
        for (const QWidget *row : page.abilityRows())
            if (qFuzzyCompare(opacity(row), 0.45))
                dimmed.append(row->objectName());
        QCOMPARE(dimmed, (QStringList{"edit_cells", "delete_rows", "add_rows"}));
        // Turning the agents off must not change the dimming: row 5 is one of the change tools and
        // stays at 0.45, while row 0 stays at full strength.
        page.agentsSwitch()->click();
        QCOMPARE(opacity(page.abilityRows().at(5)), 0.45);
        QCOMPARE(opacity(page.abilityRows().at(0)), 1.0);
    }

    void aSettingChangedElsewhereLeavesTheSwitch()
    {
        AgentModel m;
        // Stored before the page is built, so the switch has to start from it. The agentsOn value
        // below comes after the page exists, and there even apply() must leave the switch as it
        // was.
        m.settings->setValue(QStringLiteral("agentsCanEdit"), false);
        AgentsScreen page(*m.service);
        QVERIFY(!page.changesSwitch()->isChecked());
        QCOMPARE(opacity(page.abilityRows().at(7)), 0.45);
        m.settings->setValue(QStringLiteral("agentsOn"), false);
        m.service->apply();
        QVERIFY(page.agentsSwitch()->isChecked());
    }

    // Scrolled half way, the page's scroll bar shows one thumb: along its middle one stretch
    // darker than the rest, not a light handle between two grey stretches of groove.
    void oneThumbWhenScrolled()
    {
        AgentModel m;
        AgentsScreen page(*m.service);
        // At 300 pixels the content is taller than the page, which the scroll bar needs to have
        // any range at all. The range is set during layout, so the test waits for it before it
        // takes the half of it.
        page.resize(700, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QScrollBar *bar = page.scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        // Drawn on the page's own ground, as on screen.
        const QImage image =
            page.grab(QRect(bar->mapTo(&page, QPoint(0, 0)), bar->size())).toImage();
        // Taken from the image and not from the bar: on a scaled display the grabbed image has
        // more pixels than the widget has units, and pixel() counts in the image's own.
        const int x = image.width() / 2;
        int lightest = 0;
        // The lightest grey in the column stands for the ground. Measuring against it keeps the
        // test free of a fixed colour for the page.
        for (int y = 0; y < image.height(); ++y)
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
        int stretches = 0;
        bool dark = false;
        for (int y = 0; y < image.height(); ++y) {
            // A pixel counts as dark only when it is more than 12 grey levels below the lightest,
            // so slight shading is ignored. With a lightest value of 250, for example, 238 is
            // still light and 237 is dark.
            const bool now = qGray(image.pixel(x, y)) < lightest - 12;
            // Only the step from light to dark counts, so a stretch of any length adds one. Light,
            // dark, dark, light gives 1; a light handle with grey groove above and below gives
            // dark, light, dark, which is 2.
            if (now && !dark)
                ++stretches;
            dark = now;
        }
        QCOMPARE(stretches, 1);
    }

    void pillAndStatus()
    {
        AgentModel m;
        AgentsScreen page(*m.service);
        m.service->apply();
        // pill() works from the service alone, so text and colour can be checked without going
        // through the page's own pill.
        QCOMPARE(AgentsScreen::pill(*m.service).text, QStringLiteral("Ready"));
        QCOMPARE(AgentsScreen::pill(*m.service).color, SystemColor::green());
        // The change tools below are on: the line says what they let an agent do.
        QCOMPARE(page.statusLine()->fullText(),
                 QStringLiteral("Claude Code, Codex, Cursor and other agents can read the files "
                                "open here, and ask to change them: you approve each change."));
        // The click has to rewrite the line at once; no apply() follows it here.
        page.changesSwitch()->click();
        QCOMPARE(page.statusLine()->fullText(),
                 QStringLiteral("Claude Code, Codex, Cursor and other agents can read the files "
                                "open here. They can't change one."));
        // Once an agent has asked, the line tells who and when, in place of what agents may do.
        m.ask(QStringLiteral("list_tables"), {}, QStringLiteral("Claude Code"));
        // The expected time comes from the service's own record and not from the clock, so a
        // minute that turns between the request and this line can't fail the test.
        const QString time =
            QLocale().toString(m.service->lastAsked()->time(), QLocale::ShortFormat);
        QCOMPARE(page.statusLine()->fullText(),
                 QStringLiteral("Last asked by Claude Code at %1.").arg(time));

        // A start that failed shows whatever the switch says.
        AgentModel broken;
        // A plain file under the name "support" keeps the service from starting, which gives the
        // failed state that the rest of this test reads.
        broken.file(QStringLiteral("support"), "in the way");
        broken.settings->setValue(QStringLiteral("agentsOn"), false);
        AgentsScreen failed(*broken.service);
        broken.service->apply();
        QCOMPARE(pillText(failed), QStringLiteral("Can't listen"));
        QCOMPARE(AgentsScreen::pill(*broken.service).color, SystemColor::red());
        // The line repeats the service's problem word for word. The pill is checked first, and
        // QCOMPARE leaves the test on a mismatch, so problem() is dereferenced only after the
        // service has shown itself as failed.
        QCOMPARE(failed.statusLine()->fullText(), *broken.service->problem());
        QVERIFY(failed.statusLine()->fullText().startsWith(
            QStringLiteral("Agents can't reach Tessary: ")));
    }

    void theLogMovesToTheTopOnceItHoldsAnything()
    {
        AgentModel m;
        m.service->apply();
        AgentsScreen page(*m.service);
        // With an empty log the activity section comes last and shows its note. The badge and the
        // Clear button don't exist then, so both getters return null and not a hidden widget.
        QCOMPARE(page.order(), (QStringList{"connect", "abilities", "activity"}));
        QVERIFY(!page.emptyNote()->isHidden());
        QVERIFY(!page.activityHeading()->badge());
        QVERIFY(!page.clearButton());

        m.ask(QStringLiteral("list_tables"), {}, QStringLiteral("Codex"));
        QCOMPARE(page.order(), (QStringList{"activity", "connect", "abilities"}));
        QVERIFY(page.emptyNote()->isHidden());
        QCOMPARE(page.activityHeading()->badge()->count(), 1);
        QVERIFY(page.clearButton());
        // Kept as a pointer, to tell a row that was moved down from one that was made again with
        // the same content.
        ActivityRow *first = page.rows().first();
        m.ask(QStringLiteral("query"), {{QStringLiteral("sql"), QStringLiteral("SELECT 1 AS a")}});
        QCOMPARE(page.rows().size(), 2);
        // The row made before is the same widget, now second.
        QCOMPARE(page.rows().at(1), first);
        QCOMPARE(page.activityHeading()->badge()->count(), 2);

        // Taken before the clearing: emptying the log must not make the page forget who asked
        // last.
        const QString status = page.statusLine()->fullText();
        page.clearButton()->click();
        QVERIFY(m.service->activity().isEmpty());
        QCOMPARE(page.order(), (QStringList{"connect", "abilities", "activity"}));
        QVERIFY(page.rows().isEmpty());
        QVERIFY(!page.emptyNote()->isHidden());
        QCOMPARE(page.statusLine()->fullText(), status);
    }

    // The rows one under another, the newest on top, each shown and as tall as it asks.
    static bool stacked(const QList<ActivityRow *> &rows)
    {
        // Layout requests are posted and not carried out at once. Delivering them first makes the
        // heights and positions below the current ones.
        QCoreApplication::sendPostedEvents();
        for (qsizetype at = 0; at < rows.size(); ++at) {
            const ActivityRow *row = rows.at(at);
            if (!row->isVisible() || row->height() != row->heightForWidth(row->width()))
                return false;
            // QRect::bottom() is the last line inside the rectangle, so "<=" refuses any overlap.
            // A row at y 0 with a height of 40 has its bottom at 39: the next row may start at 40,
            // but not at 39.
            if (at > 0 && row->y() <= rows.at(at - 1)->geometry().bottom())
                return false;
        }
        return true;
    }

    // Each new entry is one new row on top; at the log's length the oldest row goes with it.
    // Every other row stays the widget it was, with one hairline between each two.
    void aNewEntryAddsOneRow()
    {
        AgentModel m;
        QList<AgentService::Activity> full;
        // The list runs from the newest entry to the oldest, so index 0 is the newest. The number
        // in the outcome only tells the entries apart for a reader.
        for (int at = 0; at < AgentService::kept; ++at) {
            AgentService::Activity entry;
            entry.date = QDateTime::currentDateTime();
            entry.client = QStringLiteral("Codex");
            entry.tool = QStringLiteral("query");
            entry.outcome = QString::number(at);
            full.append(entry);
        }
        // Leaving out the first entry gives a log that lacks just its newest one. Handing over the
        // full list later then looks to the page like one new entry on top.
        m.service->setActivity(full.mid(1));
        AgentsScreen page(*m.service);
        page.resize(900, 700);
        page.show();
        const QList<ActivityRow *> before = page.rows();
        QCOMPARE(before.size(), AgentService::kept - 1);
        // This counts the hairlines of the whole page, including any outside the log, so the
        // checks compare with the starting count and not with a fixed number.
        const auto hairlines = [&] { return page.findChildren<Hairline *>().size(); };
        const qsizetype lines = hairlines();

        // One short of full: a row more, none less.
        m.service->setActivity(full);
        const QList<ActivityRow *> whole = page.rows();
        QCOMPARE(whole.size(), AgentService::kept);
        // The lists hold pointers, so this passes only if the old rows are the very same widgets,
        // each one place further down.
        QCOMPARE(whole.mid(1), before);
        QCOMPARE(whole.first()->entry().id, full.first().id);
        QCOMPARE(hairlines(), lines + 1);
        QVERIFY(stacked(whole));

        // Full: the newest comes, the oldest goes. The heading's count stays, and so do the
        // heading and the pill.
        SectionHeading *heading = page.activityHeading();
        StatusPill *pill = page.statusPill();
        m.ask(QStringLiteral("list_tables"));
        QCOMPARE(page.activityHeading(), heading);
        QCOMPARE(page.statusPill(), pill);
        const QList<ActivityRow *> after = page.rows();
        QCOMPARE(after.size(), AgentService::kept);
        QCOMPARE(after.first()->entry().tool, QStringLiteral("list_tables"));
        // The same widgets again, now without the oldest. In a log of 5, the entries 0 1 2 3 4
        // become new 0 1 2 3, so the last row holds entry 3, which is the index kept - 2 used
        // below.
        QCOMPARE(after.mid(1), whole.mid(0, AgentService::kept - 1));
        QCOMPARE(after.at(1)->entry().id, full.first().id);
        QCOMPARE(after.last()->entry().id, full.at(AgentService::kept - 2).id);
        // One hairline came and one went, so the count is the same as before the request. It is
        // retried because a widget may be deleted only when the event loop runs, and until then
        // findChildren still finds it.
        QTRY_COMPARE(hairlines(), lines + 1);
        QCOMPARE(page.activityHeading()->badge()->count(), AgentService::kept);
        QVERIFY(stacked(after));
    }

    void activityRows()
    {
        AgentModel m;
        AgentsScreen page(*m.service);
        page.resize(900, 700);
        page.show();
        m.ask(QStringLiteral("list_tables"));
        // An unbroken run of 400 letters offers no space to wrap at, and it isn't valid as a query
        // here. One request thus gives both a failed outcome and a detail too long for its two
        // lines.
        const QString long_ = QStringLiteral("SELECT ") + QString(400, u'x');
        m.ask(QStringLiteral("query"), {{QStringLiteral("sql"), long_}});
        const QList<ActivityRow *> rows = page.rows();
        QCOMPARE(rows.size(), 2);
        // The newest entry is on top, so the query is row 0 and the earlier list_tables is row 1.
        ActivityRow *failed = rows.at(0);
        QVERIFY(failed->entry().failed);
        QCOMPARE(failed->outcome()->color(), SystemColor::red());
        // The label may be cut to two lines, so the whole outcome has to be reachable in the tool
        // tip.
        QCOMPARE(failed->outcome()->toolTip(), failed->entry().outcome);
        QVERIFY(failed->outcome()->shownLines().size() <= 2);
        QVERIFY(failed->detail());
        QCOMPARE(failed->detail()->fullText(), failed->entry().detail);
        QVERIFY(failed->detail()->text().split(u'\n').size() <= 2);
        ActivityRow *listed = rows.at(1);
        // A request without arguments has nothing to show as detail, and the row then has no such
        // label at all.
        QVERIFY(!listed->detail());
        QCOMPARE(listed->outcome()->color(), SystemColor::secondaryLabel());
        QCOMPARE(listed->outcome()->text(), QStringLiteral("0 tables"));
        QCOMPARE(listed->time()->text(), ActivityRow::clock(listed->entry().date));
        QVERIFY(listed->accessibleName().contains(QStringLiteral("list_tables")));
    }

    void clock()
    {
        // clock() must follow the default locale at the time of the call: twelve hours with PM for
        // the US, twenty-four for Germany, and the seconds in both. The last line goes back to the
        // US locale that the other tests count on.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(ActivityRow::clock(QDateTime(QDate(2025, 3, 1), QTime(15, 7, 45))),
                 QStringLiteral("3:07:45 PM"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ActivityRow::clock(QDateTime(QDate(2025, 3, 1), QTime(15, 7, 45))),
                 QStringLiteral("15:07:45"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void connectTexts_data()
    {
        QTest::addColumn<QString>("bridge");
        QTest::addColumn<AgentConnect::Environment>("environment");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("json");
        // Builds the expected snippet around a path that is already escaped for JSON. The optional
        // second part starts with its own comma, so leaving it out still gives a valid object.
        const auto json = [](const QString &inside, const QString &env = {}) {
            return QStringLiteral("{\n  \"mcpServers\": {\n    \"tessary\": { \"command\": "
                                  "\"%1\"%2 }\n  }\n}")
                .arg(inside, env);
        };
        // The display of the session rides along, so the bridge can start Tessary on it.
        QTest::newRow("with the display")
            << QStringLiteral("/usr/bin/tessary-mcp")
            << AgentConnect::Environment{{"DISPLAY", ":0"}, {"XAUTHORITY", "/run/user/1000/xauth"}}
            << QStringLiteral("claude mcp add tessary -e \"DISPLAY=:0\" -e "
                              "\"XAUTHORITY=/run/user/1000/xauth\" -- \"/usr/bin/tessary-mcp\"")
            << json(QStringLiteral("/usr/bin/tessary-mcp"),
                    QStringLiteral(", \"env\": { \"DISPLAY\": \":0\", \"XAUTHORITY\": "
                                   "\"/run/user/1000/xauth\" }"));
        // An interactive bash expands ! inside double quotes, backslash or not.
        QTest::newRow("an exclamation mark")
            << QStringLiteral("/opt/hi!/tessary-mcp") << AgentConnect::Environment{}
            << QStringLiteral("claude mcp add tessary -- \"/opt/hi\"'!'\"/tessary-mcp\"")
            << json(QStringLiteral("/opt/hi!/tessary-mcp"));
        QTest::newRow("installed")
            << QStringLiteral("/usr/bin/tessary-mcp") << AgentConnect::Environment{}
            << QStringLiteral("claude mcp add tessary -- \"/usr/bin/tessary-mcp\"")
            << json(QStringLiteral("/usr/bin/tessary-mcp"));
        QTest::newRow("spaces stay")
            << QStringLiteral("/home/me/My Apps/tessary-mcp") << AgentConnect::Environment{}
            << QStringLiteral("claude mcp add tessary -- \"/home/me/My Apps/tessary-mcp\"")
            << json(QStringLiteral("/home/me/My Apps/tessary-mcp"));
        // The row that needs the same escape in both texts: a backslash before the quote, for the
        // shell and for JSON alike.
        QTest::newRow("a double quote")
            << QStringLiteral("/opt/a\"b/tessary-mcp") << AgentConnect::Environment{}
            << QStringLiteral("claude mcp add tessary -- \"/opt/a\\\"b/tessary-mcp\"")
            << json(QStringLiteral("/opt/a\\\"b/tessary-mcp"));
        // Inside double quotes a shell still acts on $, the backtick and the backslash, so the
        // command escapes all three. JSON knows only the backslash among them: the path's single
        // one is doubled and the rest stays as it is.
        QTest::newRow("what a shell expands")
            << QStringLiteral("/opt/$HOME/`x`\\y/tessary-mcp") << AgentConnect::Environment{}
            << QStringLiteral("claude mcp add tessary -- \"/opt/\\$HOME/\\`x\\`\\\\y/tessary-mcp\"")
            << json(QStringLiteral("/opt/$HOME/`x`\\\\y/tessary-mcp"));
        QTest::newRow("a control character")
            << QStringLiteral("/opt/a\tb/tessary-mcp") << AgentConnect::Environment{}
            << QStringLiteral("claude mcp add tessary -- \"/opt/a\tb/tessary-mcp\"")
            << json(QStringLiteral("/opt/a\\u0009b/tessary-mcp"));
    }
    void connectTexts()
    {
        QFETCH(QString, bridge);
        QFETCH(AgentConnect::Environment, environment);
        QFETCH(QString, command);
        QFETCH(QString, json);
        QCOMPARE(AgentConnect::command(bridge, environment), command);
        QCOMPARE(AgentConnect::json(bridge, environment), json);
        QJsonParseError error;
        // The text parsed is the expected one. It was just found equal to what json() returned, so
        // this shows that both are valid JSON, which comparing strings alone would not.
        QJsonDocument::fromJson(json.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    void thePageNamesTheBridgeBesideThisProgram()
    {
        AgentModel m;
        AgentsScreen page(*m.service);
        const QString bridge = QCoreApplication::applicationDirPath() + "/tessary-mcp";
        QCOMPARE(AgentConnect::bridgePath(), bridge);
        const QList<CodeLine *> lines = page.codeLines();
        QCOMPARE(lines.size(), 2);
        // Both calls leave out the environment, so the page has to show what the default one
        // gives.
        QCOMPARE(lines[0]->text(), AgentConnect::command(bridge));
        QCOMPARE(lines[1]->text(), AgentConnect::json(bridge));
        // The snippet shows all five lines; the command one line, cut in the middle when narrow.
        QCOMPARE(lines[1]->label()->text().count(u'\n'), 4);
        page.resize(420, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(lines[0]->label()->isClamped());
        QVERIFY(lines[0]->label()->text().contains(u'\u2026'));
        // The cut goes in the middle because the end names the program to run. The label's text is
        // only what is shown; Copy has to hand over the line's full text, as the clipboard check
        // below shows.
        QVERIFY(lines[0]->label()->text().endsWith(QStringLiteral("tessary-mcp\"")));
        lines[0]->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), lines[0]->text());
    }

    void copiedLastsFromTheFirstPress()
    {
        AgentModel m;
        AgentsScreen page(*m.service);
        CodeLine *line = page.codeLines().at(1);
        QCOMPARE(line->copyButton()->text(), QStringLiteral("Copy"));
        // Started before the click, so the time measured can only be longer than the reset took,
        // never shorter.
        QElapsedTimer since;
        since.start();
        line->copyButton()->click();
        QVERIFY(line->copied());
        QCOMPARE(line->copyButton()->text(), QStringLiteral("Copied"));
        QCOMPARE(QGuiApplication::clipboard()->text(), line->text());
        // The second press comes a second after the first. If a reset took two seconds, say, it
        // would end near 2000 ms when counted from the first press and near 3000 ms when counted
        // from the second, so the limit of 2200 ms tells the two apart.
        QTest::qWait(1000);
        line->copyButton()->click();
        QVERIFY(line->copied());
        QTRY_VERIFY_WITH_TIMEOUT(!line->copied(), 3000);
        // Ended by the first press's reset: the second one doesn't put it off.
        QVERIFY2(since.elapsed() < 2200, qPrintable(QString::number(since.elapsed())));
        QCOMPARE(line->copyButton()->text(), QStringLiteral("Copy"));
    }

    void theSidebarButtonFollowsTheService()
    {
        AgentModel m;
        AgentsButton button(*m.service);
        // The system colours depend on the palette, so the expected one is resolved with the
        // button's own before it is compared.
        QCOMPARE(button.dot(), SystemColor::secondaryLabel().resolve(button.palette()));
        QCOMPARE(button.accessibleName(), QStringLiteral("AI Agents, off"));
        QVERIFY(!button.badge());
        m.service->apply();
        QCOMPARE(button.dot(), SystemColor::green().resolve(button.palette()));
        QCOMPARE(button.accessibleName(), QStringLiteral("AI Agents, ready"));
        m.ask(QStringLiteral("list_tables"));
        m.ask(QStringLiteral("list_tables"));
        QCOMPARE(button.badge()->count(), 2);
        // An empty log takes the badge away altogether; it doesn't leave one that says 0.
        m.service->setActivity({});
        QVERIFY(!button.badge());

        AgentModel broken;
        // The same blocked start as on the page, here to see the dot turn red.
        broken.file(QStringLiteral("support"), "in the way");
        AgentsButton failed(*broken.service);
        broken.service->apply();
        QCOMPARE(failed.dot(), SystemColor::red().resolve(failed.palette()));
    }
};

TESSARY_TEST(AgentsScreenTests);
#include "AgentsScreenTests.moc"
