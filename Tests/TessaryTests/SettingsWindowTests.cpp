/*
 * Checks the settings window, its search, its sidebar and its pages by clicking and typing as a
 * person would, then reading the widgets, the model and the stored settings. Some tests work on
 * the process's one settings window, made over the shared model that is set up before the first
 * test; others build a private window with its own model and store. Qt Test runs the slots in the
 * order they are declared, and the tests of the shared window lean on that: the navigation test
 * needs that no window exists yet, and the menu test needs the one it leaves behind. What is
 * process-wide, such as the table font, the appearance and the URL handler, is put back by whoever
 * changed it.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Look/Brand.h"
#include "Look/Look.h"
#include "Model/Agents/AgentService.h"
#include "Onboarding/OnboardingOpener.h"
#include "OpenedUrls.h"
#include "Settings/AboutSettings.h"
#include "Settings/AgentSettings.h"
#include "Settings/GeneralSettings.h"
#include "Settings/SettingsSearch.h"
#include "Settings/SettingsSidebarRow.h"
#include "Settings/SettingsView.h"
#include "Settings/SettingsWindow.h"
#include "TestRegistry.h"
#include "Updates/Updater.h"
#include "Views/Switch.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/SheetArea.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>

namespace {

using Section = SettingsView::Section;

// Keeps the order of the entries, so a comparison with the result checks the ranking as well as
// the matches. The ids read "section/Title", which tells apart entries of different pages.
QStringList titles(const QList<SettingsSearch::Entry> &entries)
{
    QStringList found;
    for (const SettingsSearch::Entry &entry : entries)
        found.append(entry.id());
    return found;
}

// Writes a row as its title, then "|" and the detail if it has one, then " (selected)" if it is. A
// search hit reads "Version|About", while the current page's own row reads "General (selected)".
QStringList titles(const QList<SettingsSidebarRow *> &rows)
{
    QStringList found;
    for (const SettingsSidebarRow *row : rows)
        found.append(row->title() + (row->detail() ? u'|' + *row->detail() : QString()) +
                     (row->isSelected() ? QStringLiteral(" (selected)") : QString()));
    return found;
}

// Looks only among the rows the sidebar shows now, so a running search can hide a page's row.
// Gives the first row whose title matches exactly, or null, which a caller has to check before it
// clicks.
SettingsSidebarRow *row(SettingsView *view, const QString &title)
{
    for (SettingsSidebarRow *row : view->rows())
        if (row->title() == title)
            return row;
    return nullptr;
}

// A CSV of rows id,name: "1,n1" … up to count.
QByteArray csv(int count)
{
    // For a count of 2 this gives "id,name\n1,n1\n2,n2\n". The ids start at 1, so row index 0 of
    // the grid holds id 1. A count of 0 leaves just the header.
    QByteArray bytes = "id,name\n";
    for (int at = 1; at <= count; ++at)
        bytes += QByteArray::number(at) + ",n" + QByteArray::number(at) + "\n";
    return bytes;
}

} // namespace

// The settings window offscreen: the search's index and matcher, the navigation of the one
// window of the process, the pages' switches in a private store (the one that follows the
// grid's "Don't ask again" over the program's own settings), and the About page's e-mail,
// report and fallbacks.
class SettingsWindowTests final : public QObject {
    Q_OBJECT

    // The program's model over the program's settings, in the test's own home: the one window
    // of the process is made over it, and it stays until the process ends, as the window does.
    ScriptedDialogs m_dialogs;
    // A bare pointer that this class does not delete: the process's settings window holds on to
    // this model and outlives the test object, so freeing the model here would pull it from under
    // that window.
    AppModel *m_shared = nullptr;
    std::unique_ptr<AgentService> m_agents;

    // A page's window over a model of its own.
    struct Window {
        // The order of these members matters. The look, the agent service and the window are built
        // from the settings and the model inside m, so m comes first; members are destroyed in
        // reverse, so the window goes while its model still lives. Moving the window up would
        // break both.
        TestModel m;
        Look look{*m.settings};
        // The service's path lies in the model's own folder, so windows of different tests do not
        // meet at one agent.sock, nor at the one of the shared service.
        AgentService agents{*m.settings, m.model.get(),
                            m.dir.filePath(QStringLiteral("agent.sock")).toStdString()};
        SettingsWindow window;

        explicit Window(Section start = Section::general, const QStringList &arguments = {})
            : m(arguments)
            , window(*m.model, look, agents, start)
        {
        }
        // The current table font belongs to the process and not to this window. Without this
        // reset, a test that picks another font would hand it on to the tests after it.
        ~Window() { AppFont::setCurrent(FigureFont()); }
        SettingsView *view() const { return window.view(); }
        template <typename Page> Page *page() const
        {
            // Gives null when the page on show is of another type, so a test can use the same call
            // to ask which page is open and to reach its controls. The pointer is good only until
            // the page is made again.
            return qobject_cast<Page *>(window.view()->page());
        }
    };

private Q_SLOTS:
    // Makes the program's model first and the agent service after it, since the service takes the
    // model. The two comparisons make sure that code asking for the shared objects gets these; the
    // window opened by SettingsWindow::open() counts on that, as it is given no model.
    void initTestCase()
    {
        m_shared = new AppModel(Settings::shared(), m_dialogs, false);
        QCOMPARE(&AppModel::shared(), m_shared);
        m_agents = std::make_unique<AgentService>(Settings::shared(), m_shared);
        QCOMPARE(&AgentService::shared(), m_agents.get());
    }
    void cleanupTestCase()
    {
        // The window of the process stays, with the model it was made over.
        m_agents->stop();
        // The engine may not exist, hence the check. It is discarded after the agent service has
        // stopped, so that the service is no longer running over a model whose engine is gone.
        if (m_shared->engine())
            m_shared->engine()->discard();
    }

    void search_data()
    {
        // The expected lists are ordered. For "row" the titles that begin with the word, "Rows"
        // and "Row height", come before those that have it further in, even though that puts one
        // from General between entries of Appearance.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("row") << QStringLiteral("row")
                             << QStringList{QStringLiteral("appearance/Rows"),
                                            QStringLiteral("appearance/Row height"),
                                            QStringLiteral("general/Ask before deleting rows"),
                                            QStringLiteral("appearance/Striped rows")};
        // Entries such as "Version" and "DuckDB" lack the word in their titles and are still
        // expected, because they belong to the About page. The page's own entry comes first.
        QTest::newRow("about") << QStringLiteral("about")
                               << QStringList{QStringLiteral("about/About"),
                                              QStringLiteral("about/Version"),
                                              QStringLiteral("about/Updates"),
                                              QStringLiteral("about/Welcome"),
                                              QStringLiteral("about/Feedback"),
                                              QStringLiteral("about/Diagnostic Report"),
                                              QStringLiteral("about/Acknowledgements"),
                                              QStringLiteral("about/DuckDB")};
        QTest::newRow("agent") << QStringLiteral("agent")
                               << QStringList{
                                      QStringLiteral("agents/AI Agents"),
                                      QStringLiteral("agents/Let agents use Tessary"),
                                      QStringLiteral("agents/Let agents ask to change tables"),
                                      QStringLiteral("agents/Connect an agent")};
        // The words may be met in different places, one by the page's name and the other by the
        // title, but each has to be met. That is why the other settings of General are missing
        // here, and why "row zzz" below finds nothing.
        QTest::newRow("general reopen")
            << QStringLiteral("general reopen")
            << QStringList{QStringLiteral("general/Reopen files at launch")};
        // The words are matched one by one, so their order in the search is free: "height row"
        // finds "Row height".
        QTest::newRow("height row")
            << QStringLiteral("height row") << QStringList{QStringLiteral("appearance/Row height")};
        // Case and accents are folded away before matching, and the next row asks the same for
        // full-width letters, so "THÈME" meets "Theme".
        QTest::newRow("accent and capitals")
            << QStringLiteral("THÈME") << QStringList{QStringLiteral("appearance/Theme")};
        QTest::newRow("full width")
            << QStringLiteral("ｐｉｘｅｌ") << QStringList{QStringLiteral("appearance/Pixel")};
        QTest::newRow("agents use") << QStringLiteral("agents use")
                                    << QStringList{QStringLiteral("agents/Let agents use Tessary")};
        QTest::newRow("a word nowhere") << QStringLiteral("zzz") << QStringList{};
        QTest::newRow("a word nowhere beside one that matches")
            << QStringLiteral("row zzz") << QStringList{};
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("spaces around") << QStringLiteral("  striped  ")
                                       << QStringList{QStringLiteral("appearance/Striped rows")};
        // Only the plain space parts words. Both halves occur in "Striped rows", so a hit here
        // would mean that the tab had split them. The no-break space below is held to the same
        // rule.
        QTest::newRow("a tab stays in its word")
            << QStringLiteral("striped\trows") << QStringList{};
        QTest::newRow("a no-break space stays in its word")
            << QStringLiteral("striped\u00a0rows") << QStringList{};
        QTest::newRow("a theme by its title")
            << QStringLiteral("champ") << QStringList{QStringLiteral("appearance/Champagne")};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QCOMPARE(titles(SettingsSearch::results(text)), found);
    }

    // The count of 38 is checked again after duplicates are removed, which proves that no id
    // occurs twice. A new setting, theme or font changes the count, and may shift the fixed
    // positions below.
    void theIndexNamesEveryThemeAndFixedFontOnce()
    {
        const QList<SettingsSearch::Entry> entries = SettingsSearch::entries();
        QCOMPARE(entries.size(), 38);
        QStringList ids = titles(entries);
        ids.removeDuplicates();
        QCOMPARE(ids.size(), 38);
        // Checks the two ends of the run of themes, 14 to 21, and of the run of fonts, 22 to 26.
        // An entry put in ahead of them moves both runs, and these numbers have to move with it.
        QCOMPARE(entries.at(14).title, Themes::title(Theme::tessary));
        QCOMPARE(entries.at(21).title, Themes::title(Theme::paper));
        QCOMPARE(entries.at(22).title, FigureFont(FigureFont::Kind::system).title());
        QCOMPARE(entries.at(26).title, FigureFont(FigureFont::Kind::pixel).title());
    }

    void sections()
    {
        // The lookup is exact: a capital or a leading space gives no section. The loop then checks
        // that raw() and section() undo each other for the listed sections, so that a name written
        // by one is understood by the other.
        QCOMPARE(SettingsView::section(QStringLiteral("about")), std::optional(Section::about));
        QCOMPARE(SettingsView::section(QStringLiteral("About")), std::nullopt);
        QCOMPARE(SettingsView::section(QStringLiteral(" about")), std::nullopt);
        for (Section section : SettingsView::sections())
            QCOMPARE(SettingsView::section(SettingsView::raw(section)), std::optional(section));
    }

    // The one window of the process, through the steps a person takes; each line says what
    // shows after its step.
    void navigation()
    {
        // The take function performs the step and the other fields are what has to hold
        // afterwards. The place is an index into the history, so Back moves it without shortening
        // the list.
        struct Step {
            const char *step;
            std::function<void(SettingsView *)> take;
            Section shown;
            QList<Section> history;
            int place;
            bool back;
            bool forward;
        };
        // A missing button fails here, but QVERIFY returns only from this lambda. The checks that
        // follow the step still run.
        const auto click = [](QAbstractButton *button) {
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        };
        // The history works like a browser's. From General, opening About gives two entries at
        // place 1, and Back goes to place 0 with About still ahead. Choosing Appearance there
        // drops About and puts Appearance in its stead, so Forward has nowhere to go. Choosing the
        // page already on show, or opening without a section, adds nothing.
        const QList<Step> steps = {
            {"open", [](SettingsView *) {}, Section::general, {Section::general}, 0, false, false},
            {"open at About",
             [](SettingsView *) { SettingsWindow::open(Section::about); },
             Section::about,
             {Section::general, Section::about},
             1,
             true,
             false},
            {"Back",
             [&](SettingsView *view) { click(view->back()); },
             Section::general,
             {Section::general, Section::about},
             0,
             false,
             true},
            {"choose Appearance",
             [&](SettingsView *view) { click(row(view, QStringLiteral("Appearance"))); },
             Section::appearance,
             {Section::general, Section::appearance},
             1,
             true,
             false},
            {"choose the page on show",
             [&](SettingsView *view) { click(row(view, QStringLiteral("Appearance"))); },
             Section::appearance,
             {Section::general, Section::appearance},
             1,
             true,
             false},
            {"open without a section",
             [](SettingsView *) { SettingsWindow::open(); },
             Section::appearance,
             {Section::general, Section::appearance},
             1,
             true,
             false},
            {"Back again",
             [&](SettingsView *view) { click(view->back()); },
             Section::general,
             {Section::general, Section::appearance},
             0,
             false,
             true},
            {"Forward",
             [&](SettingsView *view) { click(view->forward()); },
             Section::appearance,
             {Section::general, Section::appearance},
             1,
             true,
             false},
        };

        // The window is made by the first open(), so this holds only if no earlier test has opened
        // it. A test that calls SettingsWindow::open() has to be declared after this one.
        QVERIFY(!SettingsWindow::window());
        SettingsWindow::open();
        SettingsWindow *window = SettingsWindow::window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // Taken before the steps and compared after them, so that going from page to page is shown
        // not to resize the window.
        const QSize size = window->size();
        for (const Step &step : steps) {
            step.take(window->view());
            SettingsView *view = window->view();
            // The step's name is the message of these checks, since they share their lines between
            // the steps and a bare failure would not tell which step went wrong.
            QVERIFY2(SettingsWindow::window() == window, step.step);
            QVERIFY2(view->current() == step.shown, step.step);
            QVERIFY2(view->history() == step.history, step.step);
            QVERIFY2(view->place() == step.place, step.step);
            QVERIFY2(view->back()->isEnabled() == step.back, step.step);
            QVERIFY2(view->forward()->isEnabled() == step.forward, step.step);
            QVERIFY2(window->windowTitle() == SettingsView::title(step.shown), step.step);
            QVERIFY2(row(view, SettingsView::title(step.shown))->isSelected(), step.step);
        }
        QCOMPARE(window->size(), size);

        // Closing only hides it: the next open shows the same window as it was.
        window->view()->search()->setText(QStringLiteral("row"));
        window->close();
        QVERIFY(!window->isVisible());
        SettingsWindow::open();
        QCOMPARE(SettingsWindow::window(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->view()->current(), Section::appearance);
        QCOMPARE(window->view()->query(), QStringLiteral("row"));
        QCOMPARE(window->view()->history().size(), 2);
        // The window lives on after this test, and with the search left in it the sidebar would
        // show results instead of the pages for whoever opens it next.
        window->view()->search()->clear();
    }

    // The menu's Settings… and the sidebar's button of the shown main window open the one
    // window, on the page it shows.
    void theMenuAndTheSidebarOpenIt()
    {
        MainWindow main(*m_shared);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Does not make the window but expects the one left by the navigation test, and fails if
        // this test is run by itself.
        SettingsWindow *window = SettingsWindow::window();
        QVERIFY(window);
        const Section shown = window->view()->current();
        // Closed before each of the two ways is tried, so that its being visible afterwards can
        // only come from the command or the button.
        window->close();
        QAction *command = nullptr;
        // The action is known by its text, which ends in the single ellipsis character and not in
        // three dots. The sidebar's button has to be found by its accessible name instead.
        for (QAction *action : main.menus()->findChildren<QAction *>())
            if (action->text() == QStringLiteral("Settings…"))
                command = action;
        QVERIFY(command);
        command->trigger();
        QVERIFY(window->isVisible());
        QCOMPARE(SettingsWindow::window(), window);
        QCOMPARE(window->view()->current(), shown);
        window->close();
        QPushButton *button = nullptr;
        for (QPushButton *each : main.findChildren<QPushButton *>())
            if (each->accessibleName() == QStringLiteral("Settings"))
                button = each;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(window->isVisible());
        QCOMPARE(SettingsWindow::window(), window);
        window->close();
    }

    // The start section is itself the first entry of the history. General is not slipped in
    // beneath it, so there is nothing to go back to.
    void theFirstOpenAtAboutHoldsOnlyAbout()
    {
        Window w(Section::about);
        QCOMPARE(w.view()->history(), QList<Section>{Section::about});
        QCOMPARE(w.window.windowTitle(), QStringLiteral("About"));
        QVERIFY(w.page<AboutSettings>());
        QVERIFY(!w.view()->back()->isEnabled());
        QVERIFY(!w.view()->forward()->isEnabled());
    }

    void theSearchFillsTheSidebar()
    {
        Window w(Section::about);
        w.window.present();
        SettingsView *view = w.view();
        QTest::keyClicks(view->search(), QStringLiteral("about"));
        // Only the first three rows are compared, as this search finds more. The page's own hit
        // has no detail and is marked as selected because About is on show; hits for single
        // settings name their page as the detail.
        QCOMPARE(titles(view->rows()).mid(0, 3),
                 (QStringList{QStringLiteral("About (selected)"), QStringLiteral("Version|About"),
                              QStringLiteral("Updates|About")}));
        // A result turns the page and leaves the search as it was.
        view->search()->setText(QStringLiteral("row"));
        QCOMPARE(
            titles(view->rows()),
            (QStringList{QStringLiteral("Rows|Appearance"), QStringLiteral("Row height|Appearance"),
                         QStringLiteral("Ask before deleting rows|General"),
                         QStringLiteral("Striped rows|Appearance")}));
        QTest::mouseClick(row(view, QStringLiteral("Ask before deleting rows")), Qt::LeftButton);
        QCOMPARE(view->current(), Section::general);
        QVERIFY(w.page<GeneralSettings>());
        QCOMPARE(view->search()->text(), QStringLiteral("row"));
        QCOMPARE(view->rows().size(), 4);
        QCOMPARE(w.window.windowTitle(), QStringLiteral("General"));

        // Spaces alone are a search too.
        view->search()->setText(QStringLiteral("  "));
        QVERIFY(view->rows().isEmpty());
        // The message is null unless a search has found nothing. The matcher gives no results for
        // an empty text and for spaces alike, so the view has to look at the text itself: two
        // spaces show the message, quoted as typed, while an empty field brings back the four
        // pages.
        QVERIFY(view->nothingFound());
        QCOMPARE(view->nothingFound()->text(), QStringLiteral("No Results for “  ”"));
        view->search()->clear();
        QVERIFY(!view->nothingFound());
        QCOMPARE(titles(view->rows()),
                 (QStringList{QStringLiteral("General (selected)"), QStringLiteral("Appearance"),
                              QStringLiteral("AI Agents"), QStringLiteral("About")}));
    }

    void aClickAnywhereInARowRunsItOnce()
    {
        Window w;
        w.window.present();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        SettingsSidebarRow *about = row(w.view(), QStringLiteral("About"));
        // Counts the signal instead of only looking at the page, because a click handled twice
        // would end on the same page and go unnoticed.
        QSignalSpy clicks(about, &QAbstractButton::clicked);
        // The blank end of the row, right of its text.
        QTest::mouseClick(about, Qt::LeftButton, Qt::NoModifier,
                          QPoint(about->width() - 3, about->height() / 2));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(w.view()->current(), Section::about);
        // The tile's measures grow with its side: the corner radius is 0.27 of it and the glyph
        // 0.64, so a side of 24 gives 6.48 and 15.36.
        QCOMPARE(SettingsTile::radius(24), 6.48);
        QCOMPARE(SettingsTile::glyphSide(24), 15.36);
    }

    // The same row objects are read before and after the theme changes, which shows that a
    // selected row takes up the new colours without the sidebar being made again.
    void aSelectedRowTakesTheThemesAccent()
    {
        Window w;
        SettingsSidebarRow *general = row(w.view(), QStringLiteral("General"));
        SettingsSidebarRow *about = row(w.view(), QStringLiteral("About"));
        QCOMPARE(general->fill(), Brand::blue().resolve(general));
        QCOMPARE(general->titleInk(), QColor(Qt::white));
        QCOMPARE(general->titleFont().weight(), QFont::DemiBold);
        QCOMPARE(about->titleFont().weight(), QFont::Medium);
        w.look.choose(Theme::paper);
        QCOMPARE(general->fill(), Themes::accent(Theme::paper)->resolve(general));
        QCOMPARE(general->titleInk(), Themes::selectionInk(Theme::paper).resolve(general));
        // Choosing a theme can change the appearance of the whole process, and the window's
        // destructor puts back only the font, so the appearance is reset by hand for the tests
        // that follow.
        Appearances::apply(Appearance::system);
    }

    void noFieldHoldsTheFocus()
    {
        Window w;
        w.window.present();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // Waits, since the focus arrives through the event loop after the window becomes active.
        // The view takes it itself, so that keys typed right after opening do not land in the
        // search field.
        QTRY_COMPARE(QApplication::focusWidget(), w.view());
        QVERIFY(!w.view()->search()->hasFocus());
    }

    void theWindowIsFixedInWidth()
    {
        Window w;
        w.window.present();
        // With no frame stored, the window opens at its smallest height. The width stays 880
        // whatever is asked, and the height is held between 750 and 2000: 3000 comes down to 2000,
        // and 300 goes up to 750.
        QCOMPARE(w.window.size(), QSize(880, 750));
        w.window.resize(1200, 3000);
        QCOMPARE(w.window.size(), QSize(880, 2000));
        w.window.resize(400, 300);
        QCOMPARE(w.window.size(), QSize(880, 750));
    }

    void theFrameIsKeptOutsideAutomation_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a person's run") << QStringList{} << true;
        QTest::newRow("automation")
            << QStringList{QStringLiteral("-renderWindow"), QStringLiteral("s.png")} << false;
    }
    void theFrameIsKeptOutsideAutomation()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, kept);
        // The arguments reach the model and decide whether closing writes the window's frame. A
        // run that renders to a file must not leave a size behind in the store.
        Window w(Section::general, arguments);
        w.window.present();
        w.window.resize(880, 900);
        w.window.close();
        QCOMPARE(w.m.settings->contains(QStringLiteral("SettingsWindow")), kept);
        if (!kept)
            return;
        // A window made later takes the height kept, and stands in the middle of the screen.
        SettingsWindow again(*w.m.model, w.look, w.agents, Section::general);
        // The height of 900 lies between the limits of 750 and 2000, so it comes back unchanged.
        // The position is not restored: the new window is centred, with one pixel allowed for
        // rounding.
        QCOMPARE(again.size(), QSize(880, 900));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(again.geometry().center().x() - screen.center().x()) <= 1);
    }

    // At the end of the program the model goes before the window: the pages go with it, and
    // a setting written afterwards reaches none of them.
    void theWindowLetsGoOfAModelThatEnds()
    {
        QTemporaryDir folder;
        Defaults store(folder.filePath(QStringLiteral("settings.json")));
        Settings settings(store);
        Look look(settings);
        ScriptedDialogs dialogs;
        auto model = std::make_unique<AppModel>(settings, dialogs, false);
        AgentService agents(settings, model.get(),
                            folder.filePath(QStringLiteral("agent.sock")).toStdString());
        SettingsWindow window(*model, look, agents, Section::general);
        window.present();
        // The engine is let go before the model that holds it, in the same way as at the end of
        // the whole run.
        if (Engine *engine = model->engine())
            engine->discard();
        model.reset();
        // The window clears its view when the model ends, so code that can run late has to expect
        // null here. The two writes below use keys that switches of the General page show, and
        // would reach a page that had been left alive.
        QVERIFY(!window.view());
        settings.setValue(QStringLiteral("reopenFiles"), false);
        settings.setValue(QStringLiteral("deleteWithoutAsking"), true);
        window.close();
        // Closing still stores the frame, though the view is gone: that part needs the settings,
        // which outlive the model here.
        QVERIFY(settings.contains(QStringLiteral("SettingsWindow")));
    }

    // Ctrl+W closes the window; Escape first empties the search field, then closes it.
    void closingKeys()
    {
        Window w;
        w.window.present();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // The key goes to the widget that has the focus, as it would from a keyboard, and to the
        // window only if none has it. The shortcut therefore has to work wherever the focus is.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w.window,
                        Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!w.window.isVisible());

        w.window.present();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QLineEdit *search = w.view()->search();
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("theme"));
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        QVERIFY(w.window.isVisible());
        // The second Escape finds the field empty, and only then closes the window. The check
        // between the two keys proves that the first one did not close it.
        QTest::keyClick(search, Qt::Key_Escape);
        QTRY_VERIFY(!w.window.isVisible());
    }

    void aNewTableFontMakesThePageAnew()
    {
        Window w;
        // The guarded pointer turns null when the old page is deleted, which may happen only once
        // the event loop runs, hence the wait. The new page is of the same kind, and the sidebar's
        // titles take the new font too.
        QPointer<QWidget> before = w.view()->page();
        w.look.setFigures(FigureFont(FigureFont::Kind::mono));
        QTRY_VERIFY(!before);
        QVERIFY(w.page<GeneralSettings>());
        QCOMPARE(row(w.view(), QStringLiteral("General"))->titleFont().family(),
                 FigureFont(FigureFont::Kind::mono).font(13, QFont::DemiBold).family());
    }

    // Each switch in a store of its own: on when never set, and its flip stored at once.
    void switches_data()
    {
        // The inverted column marks a key that says the opposite of its switch: with "Ask before
        // deleting" on, deleteWithoutAsking is false.
        QTest::addColumn<QString>("key");
        QTest::addColumn<Section>("section");
        QTest::addColumn<bool>("inverted");
        QTest::newRow("reopen") << QStringLiteral("reopenFiles") << Section::general << false;
        QTest::newRow("ask before deleting")
            << QStringLiteral("deleteWithoutAsking") << Section::general << true;
        QTest::newRow("filter line") << QStringLiteral("showsFilters") << Section::general << false;
        QTest::newRow("digit grouping")
            << QStringLiteral("groupsDigits") << Section::general << false;
        QTest::newRow("agents") << QStringLiteral("agentsOn") << Section::agents << false;
        QTest::newRow("agents' changes")
            << QStringLiteral("agentsCanEdit") << Section::agents << false;
    }
    void switches()
    {
        QFETCH(QString, key);
        QFETCH(Section, section);
        QFETCH(bool, inverted);
        Window w(section);
        w.window.present();
        Switch *flipped = nullptr;
        // The type of the page on show decides which set of switches applies. The whole set is
        // checked to be on before one is picked, which also covers the defaults of the switches
        // this row does not flip.
        if (auto *general = w.page<GeneralSettings>()) {
            const QHash<QString, Switch *> switches = {
                {QStringLiteral("reopenFiles"), general->reopens()},
                {QStringLiteral("deleteWithoutAsking"), general->asksBeforeDeleting()},
                {QStringLiteral("showsFilters"), general->showsFilters()},
                {QStringLiteral("groupsDigits"), general->groupsDigits()}};
            for (Switch *each : switches)
                QVERIFY(each->isChecked());
            flipped = switches.value(key);
        } else {
            auto *agents = w.page<AgentSettings>();
            QVERIFY(agents);
            QVERIFY(agents->agentsOn()->isChecked());
            QVERIFY(agents->agentsCanEdit()->isChecked());
            QVERIFY(agents->agentsCanEdit()->isEnabled());
            flipped =
                key == QStringLiteral("agentsOn") ? agents->agentsOn() : agents->agentsCanEdit();
            // Making the page wrote nothing and started no server.
            QVERIFY(!w.agents.server());
        }
        // A missing key means on, so merely opening a page must leave the store empty. Writing the
        // defaults would make an untouched setting look like one that was chosen.
        for (const char *stored : {"reopenFiles", "deleteWithoutAsking", "showsFilters",
                                   "groupsDigits", "agentsOn", "agentsCanEdit"})
            QVERIFY2(!w.m.settings->contains(QLatin1StringView(stored)), stored);
        QTest::mouseClick(flipped, Qt::LeftButton);
        QVERIFY(!flipped->isChecked());
        // The first click turns the switch off, which stores false for reopenFiles but true for
        // deleteWithoutAsking. The second click stores the reverse; it does not take the key away
        // again.
        QCOMPARE(w.m.settings->value(key), QVariant(inverted));
        QTest::mouseClick(flipped, Qt::LeftButton);
        QVERIFY(flipped->isChecked());
        QCOMPARE(w.m.settings->value(key), QVariant(!inverted));
        // These two settings are held by the model as well, so after the second flip the model has
        // to agree with the store.
        if (key == QStringLiteral("showsFilters"))
            QVERIFY(w.m.model->showsFilters());
        if (key == QStringLiteral("groupsDigits"))
            QVERIFY(w.m.model->groupsDigits());
    }

    // Goes both ways. The clicks turn the switches off and the model has to follow; then the model
    // is changed directly and the switches have to follow. They are off by then, so finding them
    // on proves that the model's change reached them.
    void theModelsSwitchesFollowTheModel()
    {
        Window w;
        auto *general = w.page<GeneralSettings>();
        QTest::mouseClick(general->groupsDigits(), Qt::LeftButton);
        QVERIFY(!w.m.model->groupsDigits());
        QTest::mouseClick(general->showsFilters(), Qt::LeftButton);
        QVERIFY(!w.m.model->showsFilters());
        w.m.model->setShowsFilters(true);
        QVERIFY(general->showsFilters()->isChecked());
        w.m.model->setGroupsDigits(true);
        QVERIFY(general->groupsDigits()->isChecked());
    }

    void turningAgentsOffGreysOutTheirChanges()
    {
        Window w(Section::agents);
        w.window.present();
        auto *page = w.page<AgentSettings>();
        QTest::mouseClick(page->agentsOn(), Qt::LeftButton);
        QCOMPARE(w.m.settings->value(QStringLiteral("agentsOn")), QVariant(false));
        QVERIFY(!w.agents.listening());
        // The dependent switch is greyed but keeps its tick, and its own key is not written.
        // Turning agents on again therefore brings back what was chosen for their changes.
        QVERIFY(!page->agentsCanEdit()->isEnabled());
        QVERIFY(page->agentsCanEdit()->isChecked());
        QVERIFY(!w.m.settings->contains(QStringLiteral("agentsCanEdit")));
        // Read once: a change made elsewhere shows when the page is made again.
        w.m.settings->setValue(QStringLiteral("agentsOn"), true);
        QVERIFY(!page->agentsOn()->isChecked());
        // Leaves the page and comes back, because it is a newly made page that reads the store.
        // The pointer taken above belongs to the old page, so the page is asked for afresh below.
        w.view()->show(Section::general);
        w.view()->show(Section::agents);
        QVERIFY(w.page<AgentSettings>()->agentsOn()->isChecked());
    }

    void showAIAgentsLeavesForTheMainWindow()
    {
        Window w(Section::agents);
        // Made over the same model as the settings window, which is how the button can reach it:
        // the click sets showsAgents on the model, hides the settings window and brings this one
        // forward.
        MainWindow main(*w.m.model, &w.look);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        w.window.present();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTest::mouseClick(w.page<AgentSettings>()->showAgents(), Qt::LeftButton);
        QVERIFY(w.m.model->showsAgents());
        QVERIFY(!w.window.isVisible());
        // Activation is reported by the window system some time after it is asked for, so it is
        // waited for, while the hiding above is checked at once.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
    }

    // The grid's question in the shown main window, answered "Don't ask again": the General
    // page on show turns its switch off, over the program's own settings as the grid writes.
    void theGeneralSwitchFollowsDontAskAgain()
    {
        // This test works on the settings shared by the process, where an earlier run or test may
        // have left the key. Without it the switch starts on, which the check further down depends
        // on.
        Settings::shared().remove(QStringLiteral("deleteWithoutAsking"));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("t.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(csv(20));
        out.close();
        MainWindow main(*m_shared);
        main.resize(1100, 700);
        main.show();
        auto opening = m_shared->openFile(file, true, false);
        Sheet *sheet = await(std::move(opening));
        QVERIFY(sheet);
        // Waits until the grid has its first page of rows, as the file is read in the background
        // and the selection below needs rows to be there.
        QTRY_VERIFY(main.sheetArea() &&
                    main.sheetArea()->grid()->coordinator().pages().contains(0));

        // Opened before the deletion on purpose: the same page object is looked at before and
        // after, so its switch has to follow the change while on show and not merely read it when
        // made.
        SettingsWindow::open(Section::general);
        auto *general = qobject_cast<GeneralSettings *>(SettingsWindow::window()->view()->page());
        QVERIFY(general);
        QVERIFY(general->asksBeforeDeleting()->isChecked());

        // This answer is given to the question the grid asks: it lets the deletion go on and ticks
        // "Don't ask again", as the row count and the stored key show below. The list of questions
        // is emptied first, so that the count of one covers this deletion alone.
        m_dialogs.answer = {true, true, {}};
        m_dialogs.questions.clear();
        GridView *grid = main.sheetArea()->grid();
        QList<qint64> rows;
        // Picks rows 0 to 10, eleven of the twenty in the file, which leaves the 9 that are waited
        // for below.
        for (qint64 at = 0; at < 11; ++at)
            rows.append(at);
        grid->coordinator().selectRows(rows);
        // The Delete key is handled by the table, so it is given the focus first.
        grid->table()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid->table(), Qt::Key_Delete);
        QTRY_COMPARE(sheet->shown().rowCount, 9);
        QCOMPARE(m_dialogs.questions.size(), 1);
        QVERIFY(Settings::shared().boolean(QStringLiteral("deleteWithoutAsking")));
        QVERIFY(!general->asksBeforeDeleting()->isChecked());
        // And back from the page: the grid asks again.
        QTest::mouseClick(general->asksBeforeDeleting(), Qt::LeftButton);
        QCOMPARE(Settings::shared().value(QStringLiteral("deleteWithoutAsking")), QVariant(false));
        SettingsWindow::window()->close();
        // The shared model lives until the process ends, so the sheet is closed here; otherwise it
        // would stay open for the tests that follow.
        auto closing = m_shared->close(sheet);
        await(std::move(closing));
    }

    void writeOpensAnEmail()
    {
        Window w;
        Opened opened;
        // The handler catches the mailto address, so no mail program starts. It is registered for
        // the whole process and points at a local object, so it has to be taken away before that
        // object goes out of scope.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &opened, "open");
        AboutSettings::Facts facts;
        facts.version = QStringLiteral("1.4");
        facts.build = QStringLiteral("7");
        facts.support = QStringLiteral("help@example.org");
        // The page is built by itself with facts given by the test, so the result does not depend
        // on the version and the address built into the program.
        AboutSettings page(*w.m.model, Updater::shared(), facts);
        page.show();
        QVERIFY(page.write());
        QTest::mouseClick(page.write(), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(opened.urls.size(), 1);
        // The space in the subject has to be encoded as %20: "Tessary 1.4" becomes
        // "Tessary%201.4". The encoded form is compared because the readable form of the address
        // would hide the difference.
        QCOMPARE(opened.urls.first().toEncoded(),
                 QByteArray("mailto:help@example.org?subject=Tessary%201.4"));
    }

    void copyReportSaysCopiedOnceTheReportIsThere()
    {
        Window w;
        AboutSettings page(*w.m.model, Updater::shared());
        page.show();
        // A known text, so that the first line recorded below shows whether the report had
        // replaced it by the time the button said "Copied".
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList held;
        QElapsedTimer since;
        qint64 shown = -1;
        // Records the clipboard's first line and the button's text at the very moment of the
        // signal, since looking later could miss a wrong order. The clock starts when "Copied"
        // appears and is read when it goes; until then shown stays at -1, which the wait below
        // relies on.
        connect(&page, &AboutSettings::reportCopiedChanged, this, [&](bool copied) {
            held.append(QApplication::clipboard()->text().section(u'\n', 0, 0) + u'|' +
                        page.copyReport()->text());
            if (!copied)
                shown = since.elapsed();
            else
                since.start();
        });
        QCOMPARE(page.copyReport()->text(), QStringLiteral("Copy Report"));
        QTest::mouseClick(page.copyReport(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shown >= 0, 20000);
        QCOMPARE(held, (QStringList{QStringLiteral("Tessary diagnostic report|Copied"),
                                    QStringLiteral("Tessary diagnostic report|Copy Report")}));
        // Five milliseconds are allowed because the test's clock starts in its own signal handler
        // and not at the same instant as the page's timer.
        QVERIFY2(shown >= AboutSettings::copiedFor - 5, qPrintable(QString::number(shown)));
    }

    void theVersionFallsBackToADash()
    {
        // Only an empty text turns into the dash. The page below has a build but no version, and
        // the dash then appears in the three texts that would show the version.
        QCOMPARE(AboutSettings::orDash(QString()), QStringLiteral("–"));
        QCOMPARE(AboutSettings::orDash(QStringLiteral("1.4")), QStringLiteral("1.4"));
        Window w;
        AboutSettings::Facts facts;
        facts.build = QStringLiteral("7");
        facts.changelog = QStringLiteral("https://example.org/changes");
        AboutSettings page(*w.m.model, Updater::shared(), facts);
        QCOMPARE(page.versionLine()->text(), QStringLiteral("Version – (7)"));
        QCOMPARE(page.updateStatus()->text(), QStringLiteral("Tessary –"));
        QCOMPARE(page.whatsNew()->text(), QStringLiteral("What’s New in –"));
    }

    void withoutAFeedOrAddressesTheirControlsStayAway()
    {
        Window w;
        // An updater without a feed cannot check, so its controls stay on the page but are
        // disabled and off. Controls that need an address behave differently: with no support
        // address or changelog they are not made at all and their accessors give null, so callers
        // have to check. The website is the one address given, hence the single link.
        Updater quiet(std::nullopt);
        AboutSettings::Facts facts;
        facts.version = QStringLiteral("1.4");
        facts.website = QStringLiteral("https://example.org");
        AboutSettings page(*w.m.model, quiet, facts);
        QVERIFY(!page.checkForUpdates()->isEnabled());
        QVERIFY(!page.checksAutomatically()->isEnabled());
        QVERIFY(!page.installsAutomatically()->isEnabled());
        // Off, not on and greyed: nothing is checked.
        QVERIFY(!page.checksAutomatically()->isChecked());
        QVERIFY(!page.installsAutomatically()->isChecked());
        QVERIFY(!page.write());
        QVERIFY(!page.whatsNew());
        QCOMPARE(page.links().size(), 1);
        QVERIFY(page.showWelcome()->isEnabled());
        QVERIFY(page.copyReport()->isEnabled());
    }

    void theStatusFollowsAFoundUpdate()
    {
        Window w;
        Updater quiet(std::nullopt);
        AboutSettings::Facts facts;
        facts.version = QStringLiteral("1.4");
        AboutSettings page(*w.m.model, quiet, facts);
        QCOMPARE(page.updateStatus()->text(), QStringLiteral("Tessary 1.4"));
        // The updater's callbacks are called directly, so the test needs no feed. A found version
        // changes the line to say so, and the person's attention puts the current version back.
        quiet.willHandleShowingUpdate(false, QStringLiteral("2.0"));
        QCOMPARE(page.updateStatus()->text(), QStringLiteral("Tessary 2.0 is available"));
        quiet.didReceiveUserAttention();
        QCOMPARE(page.updateStatus()->text(), QStringLiteral("Tessary 1.4"));
    }

    // The button runs the catalogue's command, which the program's launch serves.
    void showTheWelcomeAgainStartsItOver()
    {
        Window w(Section::about);
        // Without this the button would still send the model's signal, but nothing would open a
        // window. The spy counts the signal apart from the window, so a failure shows which half
        // broke.
        OnboardingOpener::serve(*w.m.model);
        QSignalSpy asked(w.m.model.get(), &AppModel::welcomeAsked);
        w.window.present();
        QPushButton *show = w.page<AboutSettings>()->showWelcome();
        QTest::mouseClick(show, Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        // Guarded, because the second click deletes this window and the test has to see it go. The
        // deletion may wait for the event loop, which is why it is tried repeatedly below.
        QPointer<OnboardingView> first = OnboardingOpener::window();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        // Again while it is open: that one goes, and a new one starts at the first step.
        QTest::mouseClick(show, Qt::LeftButton);
        QTRY_VERIFY(!first);
        QVERIFY(OnboardingOpener::window());
        QCOMPARE(OnboardingOpener::window()->step(), OnboardingView::Step::meet);
        OnboardingOpener::window()->close();
    }

    // The acknowledgements name what the program links that asks for a notice.
    void theAcknowledgementsNameWhatIsShipped()
    {
        // Asks the built program itself which libraries it loads, including those pulled in by
        // other libraries, instead of relying on a list kept by hand.
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(TESSARY_EXECUTABLE)});
        QVERIFY(ldd.waitForFinished(60000));
        const QString linked = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QStringList names;
        for (const AboutSettings::Credit &credit : AboutSettings::credits())
            names.append(credit.name.section(u',', 0, 0));
        // Pairs a part of a library's file name with the name its credit must bear. Both sides are
        // checked, so a library that is no longer linked fails here too and its row has to go. The
        // ".so" in "libz.so" and "libxcb.so" keeps them from matching longer names such as
        // libzstd.so or libxcb-render.so.
        const QList<std::pair<QString, QString>> notices = {
            {QStringLiteral("libduckdb"), QStringLiteral("DuckDB")},
            {QStringLiteral("libQt6Core"), QStringLiteral("Qt")},
            {QStringLiteral("libQt6Charts"), QStringLiteral("Qt Charts")},
            {QStringLiteral("libQCoro6Core"), QStringLiteral("QCoro")},
            {QStringLiteral("libcrypto"), QStringLiteral("OpenSSL")},
            {QStringLiteral("libicuuc"), QStringLiteral("ICU")},
            {QStringLiteral("libexpat"), QStringLiteral("Expat")},
            {QStringLiteral("libz.so"), QStringLiteral("zlib")},
            {QStringLiteral("libxcb.so"), QStringLiteral("libxcb")},
        };
        for (const auto &[library, name] : notices) {
            QVERIFY2(linked.contains(library), qPrintable(library));
            QVERIFY2(names.contains(name), qPrintable(name));
        }
        // Has no row in the table of linked libraries, so its credit is checked by name alone.
        QVERIFY(names.contains(QStringLiteral("Geist Pixel")));

        Window w;
        AboutSettings page(*w.m.model, Updater::shared());
        page.show();
        QTest::mouseClick(page.acknowledgements(), Qt::LeftButton);
        QVERIFY(page.creditsPopup());
        QTRY_VERIFY(page.creditsPopup()->isVisible());
        // The popup has one label of its own and two for each credit, so ten credits would make 21
        // labels. A credit without its second label breaks the sum.
        QCOMPARE(page.creditsPopup()->findChildren<QLabel *>().size(),
                 1 + 2 * AboutSettings::credits().size());
    }

    // Opened from a button near the bottom or the right of the screen, the popup goes above
    // it or to its left, whole on the screen.
    void theAcknowledgementsStayOnTheScreen_data()
    {
        QTest::addColumn<QString>("corner");
        QTest::newRow("bottom") << "bottom";
        QTest::newRow("bottom right") << "bottom right";
    }
    void theAcknowledgementsStayOnTheScreen()
    {
        QFETCH(QString, corner);
        Window w;
        AboutSettings page(*w.m.model, Updater::shared());
        // The page gets its full size before the button's position is read, since the place for
        // the window is worked out from where the button sits in it.
        page.resize(page.sizeHint());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect room = page.screen()->availableGeometry();
        const QPoint button = page.acknowledgements()->mapTo(&page, QPoint(0, 0));
        // Puts the window where the button's lower edge meets the bottom of the screen. With the
        // last screen line at 599, a button at 400 and 30 high, the window goes to 169 and the
        // button covers 569 to 598, which leaves no room below it. The right corner is worked out
        // in the same way from the widths.
        QPoint at(room.left(), room.bottom() - button.y() - page.acknowledgements()->height());
        if (corner.contains(QStringLiteral("right")))
            at.setX(room.right() - button.x() - page.acknowledgements()->width());
        page.move(at);
        // The window's frame, if any, moves it a little further.
        QTRY_VERIFY((page.acknowledgements()->mapToGlobal(QPoint(0, 0)) - (at + button))
                        .manhattanLength() <= 8);
        QTest::mouseClick(page.acknowledgements(), Qt::LeftButton);
        QVERIFY(page.creditsPopup());
        QTRY_VERIFY(page.creditsPopup()->isVisible());
        const QRect shown = page.creditsPopup()->frameGeometry();
        // The whole frame has to lie within the usable area, so a popup cut off at one edge fails,
        // and the message gives its position and size. The last check adds that it stands above
        // the button and does not cover it.
        QVERIFY2(room.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
        QVERIFY(shown.bottom() < page.acknowledgements()->mapToGlobal(QPoint(0, 0)).y());
    }
};

// Registers the class with the test program. The include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header, so its generated code has to be
// compiled here, after the class.
TESSARY_TEST(SettingsWindowTests);

#include "SettingsWindowTests.moc"
