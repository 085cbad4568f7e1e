#include "../TessaryModelTests/ModelSupport.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Model/App/Commands.h"
#include "TestRegistry.h"
#include "Views/CommandKeys.h"
#include "Window/MainToolbar.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/SheetArea.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>

// The command catalogue against what the shown window offers: the menu bar, the toolbar and
// the grid's menus name each command as the catalogue does, and its keys reach it.
class CommandCatalogueTests final : public QObject {
    Q_OBJECT

    // The window, shown and active, with a CSV of id,name and 20 rows open and its grid focused.
    struct Shown {
        TestModel m;
        MainWindow window{*m.model};
        Sheet *sheet = nullptr;

        Shown()
        {
            QByteArray bytes = "id,name\n";
            for (int at = 1; at <= 20; ++at)
                bytes += QByteArray::number(at) + ",n" + QByteArray::number(at) + "\n";
            window.resize(1100, 700);
            window.show();
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
            auto opening = m->openFile(m.file(QStringLiteral("t.csv"), bytes), true, false);
            sheet = await(std::move(opening));
            until([&] { return window.sheetArea() && grid().coordinator().pages().contains(0); });
            table()->setFocus(Qt::OtherFocusReason);
        }
        GridView &grid() const { return *window.sheetArea()->grid(); }
        GridTableView *table() const { return grid().table(); }
    };

    // Every item of a menu and its submenus, but the submenus' own entries and separators.
    static QList<QAction *> items(const QList<QAction *> &actions)
    {
        QList<QAction *> found;
        for (QAction *action : actions) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                found += items(action->menu()->actions());
            else
                found.append(action);
        }
        return found;
    }

    // The items of a grid's menu that are commands of the catalogue, by id; the menu is deleted.
    static QHash<QString, QString> commandTitles(QMenu *menu)
    {
        QHash<QString, QString> titles;
        for (QAction *action : items(menu->actions()))
            if (!action->objectName().isEmpty())
                titles.insert(action->objectName(), action->text());
        delete menu;
        return titles;
    }

private Q_SLOTS:
    void menuBarOffersEachCommandOnce()
    {
        Shown s;
        QVERIFY(s.sheet);
        // A block in one column fills Clean Up Column.
        s.sheet->setCells(Sheet::Cells{{0, 1}, {1}});
        MenuBar *menus = s.window.menus();
        QTRY_VERIFY(!menus->cleanUp()->actions().isEmpty());
        QHash<QString, int> seen;
        QHash<QKeySequence, QString> keys;
        for (QAction *item : items(menus->actions())) {
            const QString id = item->objectName();
            QVERIFY2(id.startsWith(QStringLiteral("action:")), qPrintable(item->text()));
            const Command &command = Commands::find(id);
            QCOMPARE(command.id, id);
            QCOMPARE(item->text(), command.titleFor(*s.m.model));
            QCOMPARE(item->shortcut(), CommandKeys::of(command));
            QCOMPARE(item->isCheckable(), command.checkable);
            ++seen[id];
            if (!item->shortcut().isEmpty()) {
                QVERIFY2(!keys.contains(item->shortcut()),
                         qPrintable(keys.value(item->shortcut()) + QStringLiteral(" and ") + id));
                keys.insert(item->shortcut(), id);
            }
        }
        // Every command is in the menus once, but the two the toolbar's export menu adds and
        // the welcome, which the settings' About page asks for.
        const QStringList elsewhere = {QStringLiteral("action:reveal"),
                                       QStringLiteral("action:copyName"),
                                       QStringLiteral("action:welcome")};
        for (const Command &command : Commands::all())
            QVERIFY2(seen.value(command.id) == (elsewhere.contains(command.id) ? 0 : 1),
                     qPrintable(command.id));
        QCOMPARE(seen.size(), Commands::all().size() - elsewhere.size());
    }

    void toolbarNamesTheCatalogue()
    {
        Shown s;
        s.m->setShowsFilters(false);
        MainToolbar *toolbar = s.window.toolbar();
        toolbar->reconcile();
        QStringList ids;
        for (QAction *button : toolbar->actions()) {
            if (button->objectName().isEmpty())
                continue;
            const Command &command = Commands::find(button->objectName());
            QCOMPARE(button->text(), command.toolbarLabel());
            ids.append(command.id);
        }
        QCOMPARE(ids,
                 (QStringList{QStringLiteral("action:filterLine"), QStringLiteral("action:query"),
                              QStringLiteral("action:summary"), QStringLiteral("action:chart"),
                              QStringLiteral("action:inspector")}));
        // The help texts name the menu bar's own keys.
        for (const auto &[button, id] :
             {std::pair{QStringLiteral("action:query"), u"action:query"},
              std::pair{QStringLiteral("action:inspector"), u"action:inspector"},
              std::pair{QStringLiteral("action:filterLine"), u"action:filter"}}) {
            QAction *item = toolbar->findChild<QAction *>(button);
            QVERIFY(item);
            const QString keys =
                s.window.menus()->action(id)->shortcut().toString(QKeySequence::NativeText);
            QVERIFY2(item->toolTip().contains(u'(' + keys), qPrintable(item->toolTip()));
        }
        // The export menu: the menu bar's export commands under the toolbar's names.
        QMenu *menu = nullptr;
        for (QAction *button : toolbar->actions())
            if (button->menu())
                menu = button->menu();
        QVERIFY(menu);
        Q_EMIT menu->aboutToShow();
        QStringList texts;
        for (QAction *entry : menu->actions())
            if (!entry->isSeparator())
                texts.append(entry->text());
        QStringList expected = {Commands::find(u"action:export").toolbarLabel()};
        for (const QString &id : Commands::exportIds())
            expected.append(Commands::find(id).toolbarLabel());
        expected +=
            {Commands::find(u"action:reveal").title, Commands::find(u"action:copyName").title};
        QCOMPARE(texts, expected);
        QCOMPARE(texts.at(1), QStringLiteral("Export as Tab-Separated…"));
        QCOMPARE(expected.at(0), s.window.menus()->action(u"action:export")->text());
    }

    // A grid's menus offer the same commands: by the menu bar's title, or by the grid's own for
    // the rows the menu works on.
    void gridMenusNameTheCatalogue()
    {
        Shown s;
        GridView::Coordinator &c = s.grid().coordinator();
        MenuBar *menus = s.window.menus();
        s.sheet->setHidden({QStringLiteral("id")});
        s.sheet->setCells(Sheet::Cells{{0, 1}, {1}});
        QTRY_VERIFY(!menus->cleanUp()->actions().isEmpty());
        QHash<QString, QString> menuBar;
        for (QAction *item : items(menus->actions()))
            menuBar.insert(item->objectName(), item->text());

        c.selectRows({2, 3, 4});
        QHash<QString, QString> grid = commandTitles(c.menu(s.table(), 3, 0));
        QCOMPARE(grid.value(QStringLiteral("action:duplicateRows")),
                 QStringLiteral("Duplicate 3 Rows"));
        QCOMPARE(grid.value(QStringLiteral("action:deleteRows")), QStringLiteral("Delete 3 Rows"));
        const QHash<QString, QString> heading = commandTitles(c.menu(1, s.table()));
        QCOMPARE(heading.value(QStringLiteral("action:showHidden")),
                 QStringLiteral("Show the Hidden Column"));
        grid.insert(heading);
        const QStringList ids = {
            QStringLiteral("action:addRow"),     QStringLiteral("action:deleteRows"),
            QStringLiteral("action:exportRows"), QStringLiteral("action:duplicateRows"),
            QStringLiteral("action:keepRows"),   QStringLiteral("action:hideRows"),
            QStringLiteral("action:addColumn"),  QStringLiteral("action:replace"),
            QStringLiteral("action:duplicates"), QStringLiteral("action:split"),
            QStringLiteral("action:join"),       QStringLiteral("action:dates"),
            QStringLiteral("action:showHidden")};
        for (const QString &id : ids + Commands::copyAsIds() + Commands::tidyIds()) {
            QVERIFY2(grid.contains(id), qPrintable(id));
            const Command &command = Commands::find(id);
            if (command.inGrid)
                QCOMPARE(grid.value(id),
                         command.gridTitle(id == QStringLiteral("action:showHidden") ? 1 : 3));
            else
                QCOMPARE(grid.value(id), menuBar.value(id));
        }
    }

    // Each command the menu bar binds to keys is reached by them from the focused grid, while
    // it is enabled.
    void keysReachTheirCommands()
    {
        Shown s;
        MenuBar *menus = s.window.menus();
        // Those that open a window or a panel, or end the table or the program, are left out.
        const QStringList away = {
            QStringLiteral("action:new"),      QStringLiteral("action:paste-table"),
            QStringLiteral("action:open"),     QStringLiteral("action:save"),
            QStringLiteral("action:export"),   QStringLiteral("action:close"),
            QStringLiteral("action:settings"), QStringLiteral("action:quit"),
            QStringLiteral("action:replace"),  QStringLiteral("action:agents"),
            QStringLiteral("action:goTo")};
        int reached = 0;
        for (const Command &command : Commands::all()) {
            if (command.shortcut.isEmpty() || away.contains(command.id))
                continue;
            s.grid().coordinator().selectRows({1});
            s.table()->setFocus(Qt::OtherFocusReason);
            menus->reconcile();
            QAction *item = menus->action(command.id);
            QVERIFY2(item, qPrintable(command.id));
            QSignalSpy triggered(item, &QAction::triggered);
            const QKeyCombination keys = CommandKeys::of(command)[0];
            QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
            QVERIFY2(triggered.size() == (item->isEnabled() ? 1 : 0), qPrintable(command.id));
            reached += int(triggered.size());
        }
        QVERIFY(reached >= 10);
    }
};

TESSARY_TEST(CommandCatalogueTests);
#include "CommandCatalogueTests.moc"
