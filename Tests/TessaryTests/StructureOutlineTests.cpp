/*
 * Checks the structure tree on small JSON texts, from the item model that makes its rows to the
 * view that opens, selects, copies and shows menus. Most tests build a Tree, which writes the text
 * to a file, waits until its StructureModel is ready and puts a StructureOutline over it. Requests
 * run from the model to the tree, such as opening all or stepping through matches, and selections
 * run back from the tree to the model. Rows are named by Path, the positions from the root; a long
 * list is split into group rows, which never appear in a Path.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/StructureItems.h"
#include "Structure/StructureNode.h"
#include "Structure/StructureOutline.h"
#include "TestRegistry.h"
#include "JSON/JSONNode.h"

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QMenu>

namespace {

using Path = StructureModel::Path;

// Each value equals its own position, so numbers(3) gives [0,1,2] and a row's text shows at once
// which item it is. A count of zero gives an empty list.
QByteArray numbers(int count)
{
    QByteArray bytes = "[";
    for (int at = 0; at < count; ++at)
        bytes += (at ? "," : "") + QByteArray::number(at);
    return bytes + "]";
}

// What a menu offers, separators as "|".
QStringList titles(const QMenu &menu)
{
    QStringList all;
    for (const QAction *action : menu.actions())
        all.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return all;
}

} // namespace

// Receives the links the tree opens instead of a browser.
class LinkCatcher final : public QObject {
    Q_OBJECT
public:
    // Kept in the order they arrive, so a test can check both that nothing was opened and exactly
    // what was.
    QList<QUrl> opened;
public Q_SLOTS:
    // Called by its name, which is handed to setUrlHandler as text: renaming the slot means
    // changing that text too, as the compiler won't notice.
    void open(const QUrl &url) { opened.append(url); }
};

// The structure tree over real documents: rows made as asked, long lists in groups, the first
// opening, the model's requests, its menus, copying and double clicks, on the offscreen
// platform.
class StructureOutlineTests final : public QObject {
    Q_OBJECT

    // A model and its tree over one JSON file, in a model of the test's own.
    struct Tree {
        TestModel m;
        Sheet *sheet = nullptr;
        std::shared_ptr<StructureModel> model;
        // Declared last and so destroyed first, as the tree is built on the model, the sheet and
        // the app model above it.
        std::unique_ptr<StructureOutline> outline;

        // With table set, the file is opened as a sheet and the tree shares that sheet's structure
        // model. Otherwise the structure model stands alone and sheet stays null, which is enough
        // for tests that need no table.
        explicit Tree(const QByteArray &json, bool table = false)
        {
            const QString path = m.file(QStringLiteral("tree.json"), json);
            if (table) {
                auto opening = m->openFile(path, true, false);
                sheet = await(std::move(opening));
                sheet->setShowsStructure(true);
                model = sheet->structure();
            } else {
                model = std::make_shared<StructureModel>(path);
            }
            // The file is read in the background of the test, and make takes the root from the
            // ready state, so the tree can't be built before this wait ends.
            QVERIFY(QTest::qWaitFor(
                [&] { return model->state().kind == StructureModel::State::Kind::ready; }, 5000));
            make();
        }
        // Can be called again to put a fresh tree over the same model, which shows what a new tree
        // takes over and what it ignores. Indexes and nodes of the earlier tree must not be used
        // afterwards.
        void make()
        {
            outline =
                std::make_unique<StructureOutline>(*m.model, *model, sheet, model->state().root);
            outline->resize(600, 400);
        }
        StructureItems &items() const { return outline->items(); }
        // Walks down from the top node one position at a time and gives an invalid index when a
        // position doesn't exist. Positions count within the whole list, so {0, 2500} finds the
        // item even when it sits inside a group.
        QModelIndex row(const Path &path) const
        {
            StructureNode *node = &items().top();
            for (const qsizetype position : path) {
                const auto line = node->line(position);
                if (!line)
                    return {};
                node = line->item;
            }
            return items().indexOf(node);
        }
        // Takes the row by its number under the list, so it is a group only when the list is long
        // enough to be split; in a shorter list the same call gives an item.
        QModelIndex group(const Path &list, int number) const
        {
            return items().index(number, 0, row(list));
        }
        bool expanded(const QModelIndex &index) const { return outline->isExpanded(index); }
    };

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void groups_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("last");
        // A list of 1,000 items is still shown whole; one more splits it. The cases below fit
        // groups of the smallest multiple of 1,000 that needs at most ten: 10,001 items would take
        // 11 groups of 1,000, so they get 2,000 each and make 6.
        QTest::newRow("1000") << 1000 << 0 << "";
        QTest::newRow("1001") << 1001 << 2 << "1,000 … 1,000  1 item";
        QTest::newRow("10001") << 10001 << 6 << "10,000 … 10,000  1 item";
        // Groups of 2,000 would still be 13, so the size is 3,000: eight full groups cover 0 to
        // 23,999 and the ninth holds the last 1,000.
        QTest::newRow("25000") << 25000 << 9 << "24,000 … 24,999  1,000 items";
        QTest::newRow("100000") << 100000 << 10 << "90,000 … 99,999  10,000 items";
    }
    void groups()
    {
        QFETCH(int, items);
        QFETCH(int, groups);
        QFETCH(QString, last);
        Tree t("{\"list\":" + numbers(items) + ",\"other\":{\"a\":[]}}");
        // The tester checks the rules of QAbstractItemModel and reports a break as a test failure.
        // It watches from here on, so it also sees the rows made when the group is expanded.
        QAbstractItemModelTester tester(&t.items(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex list = t.row({0});
        QCOMPARE(t.items().rowCount(list), groups ? groups : items);
        const QModelIndex end = t.items().index(t.items().rowCount(list) - 1, 0, list);
        // Without groups the last row is an item itself, the 1,000th at position 999, and there is
        // nothing further to check inside it.
        if (groups == 0) {
            QVERIFY(!t.items().node(end)->group());
            QCOMPARE(end.data().toString(), QStringLiteral("999: 999"));
            return;
        }
        QCOMPARE(end.data().toString(), last);
        // An item inside a group keeps its place in the whole list.
        t.outline->expand(end);
        const QModelIndex item = t.items().index(0, 0, end);
        const StructureNode *node = t.items().node(item);
        // The path goes from the list straight to the item, though the item's parent row is the
        // group. Its index is therefore the group's first position and not 0.
        QCOMPARE(node->path(), (Path{0, node->index()}));
        QCOMPARE(node->index(), t.items().node(end)->group()->first);
        QCOMPARE(t.items().parent(item), end);
        // Made once: the same row gives the same node.
        QCOMPARE(t.items().index(0, 0, end).internalPointer(), item.internalPointer());
    }

    void groupOfAThirdOf25000()
    {
        Tree t("{\"list\":" + numbers(25000) + "}");
        // Groups count from 0, so number 2 of size 3,000 begins at 2 × 3,000 = 6,000 and ends at
        // 8,999.
        QCOMPARE(t.group({0}, 2).data().toString(), QStringLiteral("6,000 … 8,999  3,000 items"));
    }

    void groupsUnderTheTester()
    {
        // The tester walks every row it can reach, the items of groups too.
        Tree t("{\"a\":" + numbers(2500) + ",\"b\":{\"c\":[1,{\"d\":null}],\"e\":\"x\"}}");
        QAbstractItemModelTester tester(&t.items(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // An empty index stands for the root, so every branch opens, while the tester is watching.
        // The list of 2,500 then has three groups, the last one half full.
        t.outline->expandRecursively({});
        QCOMPARE(t.items().rowCount(t.row({0})), 3);
    }

    // A root of one member opens it; the way to the table's list opens, the list stays
    // closed; a selection made before the tree is shown again.
    void opensFirst()
    {
        Tree t("{\"top\":{\"inner\":{\"rows\":[{\"a\":1},{\"a\":2}]},\"x\":1}}");
        // The list of records is three steps down: "top", "inner", "rows". The two rows above it
        // open by themselves, the list does not.
        QCOMPARE(t.model->tablePath(), std::optional(Path{0, 0, 0}));
        QVERIFY(t.expanded(t.row({0})));
        QVERIFY(t.expanded(t.row({0, 0})));
        QVERIFY(!t.expanded(t.row({0, 0, 0})));
        // Path{0, 1} is "x", beside the way to the list. The second tree has to show it as
        // selected without changing what the model holds.
        t.model->setSelected(Path{0, 1});
        t.make();
        QCOMPARE(t.model->selected(), std::optional(Path{0, 1}));
        QCOMPARE(t.outline->selectionModel()->selectedRows(), QModelIndexList{t.row({0, 1})});
    }

    // Requests made before a tree exists are not acted on by it.
    void requestsAreNotReplayed()
    {
        Tree t("[[1,2],[3]]");
        // A request is a rise of the opens counter, and opensAll says which way it goes, so the
        // direction has to be set first.
        t.model->setOpensAll(true);
        t.model->setOpens(t.model->opens() + 1);
        t.make();
        QVERIFY(!t.expanded(t.row({0})));
        // The same request again, now with the tree in place, opens both lists. This shows that
        // the earlier one was passed over because of its timing and not because it does nothing.
        t.model->setOpens(t.model->opens() + 1);
        QVERIFY(t.expanded(t.row({0})));
        QVERIFY(t.expanded(t.row({1})));
        t.model->setOpensAll(false);
        t.model->setOpens(t.model->opens() + 1);
        QVERIFY(!t.expanded(t.row({0})));
    }

    // Opening everything stops after 20000 rows: the list's 10 groups of 5000 open up to the
    // fourth, which crosses the budget; later groups and members stay closed.
    void openAllKeepsToItsBudget()
    {
        Tree t("{\"numbers\":" + numbers(50000) + ",\"later\":{\"a\":{\"b\":1}}}");
        t.model->setOpensAll(true);
        t.model->setOpens(t.model->opens() + 1);
        QVERIFY(t.expanded(t.row({0})));
        // After three groups 15,000 items are showing, still under the budget, so the fourth opens
        // as well. With it the items alone make 20,000, so the fifth and all later groups stay
        // closed.
        for (int group = 0; group < 10; ++group)
            QCOMPARE(t.expanded(t.group({0}, group)), group < 4);
        QVERIFY(!t.expanded(t.row({1})));
        // Opening many rows must leave the tree as it was: with updates turned off it would no
        // longer repaint.
        QVERIFY(t.outline->uniformRowHeights());
        QVERIFY(t.outline->updatesEnabled());
    }

    // Each reveal opens the match's way, the group included, and selects it; a selected group
    // clears the model's selection.
    void revealsMatchesInGroups()
    {
        Tree t("{\"list\":" + numbers(3000) + "}");
        t.model->setFind(QStringLiteral("2500"));
        QVERIFY(QTest::qWaitFor([&] { return !t.model->searching(); }, 5000));
        // Of the values 0 to 2,999 only one contains "2500". With groups of 1,000 it lies in
        // number 2, which runs from 2,000 to 2,999.
        QCOMPARE(t.model->matches(), (QList<Path>{{0, 2500}}));
        QVERIFY(t.expanded(t.group({0}, 2)));
        QCOMPARE(t.outline->selectionModel()->selectedRows(), QModelIndexList{t.row({0, 2500})});
        QCOMPARE(t.model->selected(), std::optional(Path{0, 2500}));
        // Stepping to the same match selects it again.
        t.outline->collapse(t.group({0}, 2));
        t.outline->selectionModel()->clear();
        t.model->step(1);
        QVERIFY(t.expanded(t.group({0}, 2)));
        QCOMPARE(t.model->selected(), std::optional(Path{0, 2500}));
        // A group is a row of the tree but not a value of the file, so it has no path the model
        // could hold.
        t.outline->selectionModel()->setCurrentIndex(t.group({0}, 1),
                                                     QItemSelectionModel::ClearAndSelect);
        QCOMPARE(t.model->selected(), std::nullopt);
    }

    void menus_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QStringList>("menu");
        // One text for all the cases: the first list is the one shown as the table, the second
        // could be another table, and the rest are a link, a list of plain numbers and an empty
        // object.
        const QByteArray doc = "{\"rows\":[{\"a\":1}],\"more\":[{\"b\":2}],\"site\":\"https://"
                               "example.com\",\"n\":[3],\"empty\":{}}";
        QTest::newRow("the table's list")
            << doc << Path{0}
            << QStringList{"Show as Table", "|", "Copy as JSON",           "Copy Key",
                           "Copy Path",     "|", "Open Everything Inside", "Close"};
        QTest::newRow("another list of records")
            << doc << Path{1}
            << QStringList{"Open as Table", "|", "Copy as JSON",           "Copy Key",
                           "Copy Path",     "|", "Open Everything Inside", "Close"};
        QTest::newRow("a link") << doc << Path{2}
                                << QStringList{"Open Link", "|", "Copy Value", "Copy Key",
                                               "Copy Path"};
        // An item of a list has a position but no key, so Copy Key is left out, here and for the
        // record below.
        QTest::newRow("an item") << doc << Path{3, 0} << QStringList{"Copy Value", "Copy Path"};
        // An empty object is copied as JSON like other objects, but having nothing inside it gets
        // no entries for opening and closing.
        QTest::newRow("an empty object")
            << doc << Path{4} << QStringList{"Copy as JSON", "Copy Key", "Copy Path"};
        QTest::newRow("a record") << doc << Path{0, 0}
                                  << QStringList{"Copy as JSON", "Copy Path", "|",
                                                 "Open Everything Inside", "Close"};
    }
    void menus()
    {
        QFETCH(QByteArray, json);
        QFETCH(Path, path);
        QFETCH(QStringList, menu);
        Tree t(json);
        // Opens the way to the row's parent, the path without its last position. For a row at the
        // top that is the empty path, the root.
        t.outline->open(path.first(path.size() - 1));
        const std::unique_ptr<QMenu> shown = t.outline->menu(t.row(path));
        QVERIFY(shown);
        QCOMPARE(titles(*shown), menu);
        // The row asked about becomes the selected one.
        QCOMPARE(t.model->selected(), std::optional(path));
        for (const QAction *action : shown->actions())
            QVERIFY(action->isEnabled());
    }

    void noMenuForAGroup()
    {
        // The root is itself the long list here, so the first row at the top is a group. An
        // invalid index, as for a click below the last row, gets no menu either.
        Tree t(numbers(2000));
        QVERIFY(!t.outline->menu(t.items().index(0, 0)));
        QVERIFY(!t.outline->menu(QModelIndex()));
    }

    void copies_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("copied");
        // A text is copied as its value, with the escapes of the file resolved and no quotes
        // around it. A number keeps the spelling it has in the file, so 1.50 doesn't turn into
        // 1.5.
        QTest::newRow("string") << Path{0} << "say \"hi\"\n\tthere";
        QTest::newRow("number as written") << Path{1} << "1.50";
        QTest::newRow("false") << Path{2} << "false";
        QTest::newRow("null") << Path{3} << "null";
        // Objects and lists are written out anew, indented by two spaces, while an empty one stays
        // on a single line.
        QTest::newRow("object") << Path{4} << "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}";
    }
    void copies()
    {
        QFETCH(Path, path);
        QFETCH(QString, copied);
        Tree t("{\"s\":\"say \\\"hi\\\"\\n\\tthere\",\"n\":1.50,\"f\":false,\"z\":null,"
               "\"o\":{\"a\":[1,2],\"b\":{}}}");
        // With nothing selected, copying must leave the clipboard untouched; nullopt shows that
        // nothing was put there, not even an empty text.
        QVERIFY(!t.outline->canCopy());
        t.outline->copy();
        QCOMPARE(t.m.dialogs.clipboard, std::nullopt);
        t.outline->select(path);
        QVERIFY(t.outline->canCopy());
        t.outline->copy();
        QCOMPARE(t.m.dialogs.clipboard.value_or(QString()), copied);
        t.outline->copyKey();
        QCOMPARE(t.m.dialogs.clipboard,
                 std::optional(QStringList{"s", "n", "f", "z", "o"}.at(path.first())));
        // For a member of the root the path is just its key, so both calls are expected to give
        // the same text.
        t.outline->copyPath();
        QCOMPARE(t.m.dialogs.clipboard,
                 std::optional(QStringList{"s", "n", "f", "z", "o"}.at(path.first())));
    }

    // Double clicks: a link opens, a branch and a group open and close, anything else rests.
    void doubleClicks()
    {
        LinkCatcher links;
        // Only this scheme is caught, and the slot receives the link in place of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
        Tree t("{\"n\":1,\"t\":true,\"z\":null,\"s\":\"example.com\",\"o\":{\"a\":1},"
               "\"l\":" +
               numbers(1500) + ",\"u\":\" https://example.com/a \"}");
        // A number, a boolean, a null and a text without a scheme: none of them can be opened, and
        // the check further down shows that none was taken for a link.
        for (const qsizetype still : {0, 1, 2, 3}) {
            t.outline->activate(t.row({still}));
            QVERIFY(!t.expanded(t.row({still})));
        }
        t.outline->activate(t.row({4}));
        QVERIFY(t.expanded(t.row({4})));
        t.outline->activate(t.row({4}));
        QVERIFY(!t.expanded(t.row({4})));
        // The list of 1,500 is split in two, and it is opened first so that its second group is a
        // visible row when it is activated.
        t.outline->expand(t.row({5}));
        t.outline->activate(t.group({5}, 1));
        QVERIFY(t.expanded(t.group({5}, 1)));
        QVERIFY(links.opened.isEmpty());
        // The text has a space at each end; it still counts as a link, and the address is opened
        // without them.
        t.outline->activate(t.row({6}));
        QCOMPARE(links.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/a"))});
        // The handler is set for the whole process, so it is removed again for the tests that
        // follow.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void openAndCloseInside()
    {
        Tree t("[{\"a\":{\"b\":{\"c\":1}}},{\"d\":[1]}]");
        t.outline->select({0});
        // Works on the selected row and everything below it, so the second item of the list stays
        // closed.
        t.outline->expandInside();
        QVERIFY(t.expanded(t.row({0})));
        QVERIFY(t.expanded(t.row({0, 0, 0})));
        QVERIFY(!t.expanded(t.row({1})));
        t.outline->select({0, 0});
        // Closes the selected row and the rows inside it, but not the one above. The inner row is
        // closed in its own right, so opening its parent again wouldn't show it open.
        t.outline->collapseInside();
        QVERIFY(t.expanded(t.row({0})));
        QVERIFY(!t.expanded(t.row({0, 0})));
        QVERIFY(!t.expanded(t.row({0, 0, 0})));
    }

    // The list on show returns to the table; another list of records opens as a table.
    void openAsTable()
    {
        // Opened as a sheet, since there has to be a table to return to; its list is "rows", the
        // first one.
        Tree t("{\"rows\":[{\"a\":1},{\"a\":2}],\"more\":[{\"b\":3}]}", true);
        t.outline->select({1});
        t.outline->openAsTable();
        // The new sheet is opened in its own time, so the count is waited for. The sheet the
        // request came from keeps showing its structure.
        QTRY_COMPARE(t.m->sheets().size(), 2);
        QCOMPARE(t.m->sheets().last()->title(), QStringLiteral("tree.json › more"));
        QVERIFY(t.sheet->showsStructure());
        // This list is already the sheet's table, so the sheet only turns back to it, at once, and
        // the number of sheets stays at 2.
        t.outline->select({0});
        t.outline->openAsTable();
        QVERIFY(!t.sheet->showsStructure());
        QCOMPARE(t.m->sheets().size(), 2);
    }

    void rowTexts_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("text");
        // A closed row ends in a preview in which only the first record is written out. An open
        // row drops it, since its contents are then listed below.
        QTest::newRow("table list closed")
            << Path{0} << false << "rows  [2]  shown as the table  [ { a: 1 }, {…} ]";
        QTest::newRow("table list open") << Path{0} << true << "rows  [2]  shown as the table";
        QTest::newRow("records") << Path{1} << false << "more  [1]  records  [ { b: \"x\" } ]";
        QTest::newRow("empty list") << Path{2} << false << "none  [0]";
        QTest::newRow("item") << Path{0, 1} << false << "1  {1}  { a: 2 }";
        QTest::newRow("scalar") << Path{3} << false << "big: 12345678";
        // Positions are grouped for reading, but values stay as they are written, as for 12345678
        // above. The item lies inside a group and still shows its place in the whole list.
        QTest::newRow("item position grouped") << Path{4, 1234} << false << "1,234: 1234";
    }
    void rowTexts()
    {
        QFETCH(Path, path);
        QFETCH(bool, open);
        QFETCH(QString, text);
        Tree t("{\"rows\":[{\"a\":1},{\"a\":2}],\"more\":[{\"b\":\"x\"}],\"none\":[],"
               "\"big\":12345678,\"long\":" +
               numbers(1500) + "}");
        const QModelIndex row = t.row(path);
        QVERIFY(row.isValid());
        // The open state is passed in and not read from the tree, so both forms of a row can be
        // checked without expanding it.
        QCOMPARE(t.items().text(*t.items().node(row), open).plainText(), text);
    }

    void tips()
    {
        const QString along = QString(70, u'x');
        Tree t("{\"short\":\"abc\",\"long\":\"" + along.toUtf8() + "\",\"huge\":\"" +
               QByteArray(3000, 'y') + "\"," + "\"list\":" + numbers(1500) + "}");
        // A short value is already readable in its row, so the tip gives the key. The text of 70
        // characters is shown in the tip as a whole.
        QCOMPARE(t.row({0}).data(Qt::ToolTipRole).toString(), QStringLiteral("short"));
        QCOMPARE(t.row({1}).data(Qt::ToolTipRole).toString(), along);
        // Very long texts are cut: of 3,000 characters the first 2,000 remain, followed by an
        // ellipsis.
        QCOMPARE(t.row({2}).data(Qt::ToolTipRole).toString(),
                 QString(2000, u'y') + QStringLiteral("…"));
        QVERIFY(!t.group({3}, 0).data(Qt::ToolTipRole).isValid());
    }
};

// Both classes above carry Q_OBJECT, and the one moc file included below serves them together.
TESSARY_TEST(StructureOutlineTests);
#include "StructureOutlineTests.moc"
