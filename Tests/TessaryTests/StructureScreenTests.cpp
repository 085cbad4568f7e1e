/*
 * Opens JSON through a StructureModel and checks what a StructureScreen says and shows of it. Most
 * tests build the local Screen, wait for the model to finish reading, then drive it through the
 * find field or the model's setters and read back counter(), foot() or the tree. Reading and
 * searching finish later than the call that starts them, so each such step is followed by a
 * bounded wait on the model or the tree. The foot, table area and language list tests go through
 * an opened Sheet instead, because they need a table next to the structure.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Grid/GridView.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/StructureItems.h"
#include "Structure/StructureOutline.h"
#include "Structure/StructureScreen.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"
#include "Window/StatusBar.h"
#include "JSON/JSONDocument.h"
#include "JSON/JSONNode.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

using Path = StructureModel::Path;

bool ready(const StructureModel &model)
{
    return model.state().kind == StructureModel::State::Kind::ready;
}

bool failed(const StructureModel &model)
{
    return model.state().kind == StructureModel::State::Kind::failed;
}

QByteArray records(int count)
{
    // records(2) gives [{"name":"match 0"},{"name":"match 1"}], and a count of 0 gives []. The
    // word "match" stands once in each record, so a search for it has as many hits as there are
    // records.
    QByteArray bytes = "[";
    for (int at = 0; at < count; ++at)
        bytes +=
            (at ? "," : "") + QByteArray("{\"name\":\"match ") + QByteArray::number(at) + "\"}";
    return bytes + "]";
}

} // namespace

// The structure screen in the main window's table area, over real files: its pages, the find
// bar, the foot, and the damaged files it reports without a crash.
class StructureScreenTests final : public QObject {
    Q_OBJECT

    // A screen over a model of its own, outside any window.
    struct Screen {
        // The order of these three members matters. The model's initialiser already uses m, and
        // destruction runs backwards, so the screen goes before its reference to the model and
        // before the TestModel behind both.
        TestModel m;
        std::shared_ptr<StructureModel> model;
        std::unique_ptr<StructureScreen> screen;

        explicit Screen(const QByteArray &json)
            : model(std::make_shared<StructureModel>(m.file(QStringLiteral("screen.json"), json)))
            , screen(std::make_unique<StructureScreen>(*m.model, nullptr, model))
        {
            screen->resize(800, 500);
        }
        void find(const QString &text) const
        {
            // Types into the real field, so the text reaches the model the way a user's would. The
            // wait ends at once if no search is running, as for a text that searches nothing. A
            // timeout records a failure but returns from this helper alone; the calling test runs
            // on.
            QTest::keyClicks(screen->findField(), text);
            QVERIFY(QTest::qWaitFor([&] { return !model->searching(); }, 5000));
        }
    };

private Q_SLOTS:
    // The expected texts group digits with commas, as in "1,234", so the default locale is fixed
    // here and not left to the machine. The cleanup puts the system's back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void about_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("about");
        QTest::newRow("one key") << QByteArray("{\"a\":1}") << "object of 1 key";
        QTest::newRow("no keys") << QByteArray("{}") << "object of 0 keys";
        // A list is called records when its items are objects; a mixed list, or an empty one with
        // nothing to judge by, is called items.
        QTest::newRow("records") << QByteArray("[{},{}]") << "list of 2 records";
        QTest::newRow("one record") << QByteArray("[{}]") << "list of 1 record";
        QTest::newRow("empty list") << QByteArray("[]") << "list of 0 items";
        QTest::newRow("items") << QByteArray("[1,{}]") << "list of 2 items";
        // Two UTF-8 bytes that make one character: the count is not of bytes.
        QTest::newRow("one character") << QByteArray("\"\xc3\xa9\"") << "text of 1 character";
        // An e, a combining accent and an x are three code points but two characters as a reader
        // sees them, so the accent is counted with its letter.
        QTest::newRow("characters") << QByteArray("\"e\xcc\x81x\"") << "text of 2 characters";
        QTest::newRow("number") << QByteArray("12") << "number";
        QTest::newRow("boolean") << QByteArray("true") << "true or false";
        QTest::newRow("null") << QByteArray("null") << "null";
    }
    void about()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, about);
        TestModel m;
        const JSONDocument document(m.file(QStringLiteral("about.json"), json));
        QCOMPARE(StructureScreen::about(*document.root()), about);
    }

    void tableLine()
    {
        QCOMPARE(StructureScreen::tableLine(QStringLiteral("the whole file"), 1234),
                 QStringLiteral("The table is the whole file, 1,234 rows"));
        QCOMPARE(StructureScreen::tableLine(QStringLiteral("items"), 1),
                 QStringLiteral("The table is items, 1 row"));
    }

    void counter_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("counter");
        // The two rows stand on either side of the limit: exactly 1,000 matches are counted in
        // full, while 1,200 are given as "1,000+".
        QTest::newRow("1000") << 1000 << "1 of 1,000";
        QTest::newRow("more than 1000") << 1200 << "1 of 1,000+";
    }
    void counter()
    {
        QFETCH(int, count);
        QFETCH(QString, counter);
        Screen s(records(count));
        QVERIFY(QTest::qWaitFor([&] { return ready(*s.model); }, 5000));
        s.find(QStringLiteral("match"));
        QCOMPARE(s.screen->counter(), counter);
        // Return shows the next match.
        QTest::keyClick(s.screen->findField(), Qt::Key_Return);
        // current() counts from zero and the counter's text from one, so the second match is 1
        // here and "2 of" in the text.
        QCOMPARE(s.model->current(), 1);
        QVERIFY(s.screen->counter().startsWith(QStringLiteral("2 of ")));
    }

    // A find text of spaces is not empty, but searches nothing: "Not found".
    void spacesAreNotFound()
    {
        Screen s(records(3));
        QVERIFY(QTest::qWaitFor([&] { return ready(*s.model); }, 5000));
        // isVisible() is true only when the ancestors are shown too, so the screen has to be shown
        // before the label can be checked.
        s.screen->show();
        s.find(QStringLiteral("   "));
        // The counter stays empty here; the words come from a separate label, which is looked up
        // by its text.
        QCOMPARE(s.screen->counter(), QString());
        const auto labels = s.screen->findChildren<QLabel *>();
        const auto notFound = std::find_if(labels.cbegin(), labels.cend(), [](const QLabel *label) {
            return label->text() == QLatin1StringView("Not found");
        });
        QVERIFY(notFound != labels.cend());
        QVERIFY((*notFound)->isVisible());
        // Clearing the find text through the model, not the field, must hide the label as well. No
        // events run before the check, so the label has to follow at once.
        s.model->setFind(QString());
        QVERIFY(!(*notFound)->isVisible());
    }

    // What the foot says of the whole file and of a selected value, and the table's way back.
    void foot()
    {
        TestModel m;
        // A sheet is needed here because the foot's table line and the offers to show or open a
        // table depend on which list the sheet has as its table.
        auto opening =
            m->openFile(m.file(QStringLiteral("foot.json"),
                               "{\"rows\":[{\"a\":1},{\"a\":2}],\"more\":[{\"b\":1}],\"s\":\"x\"}"),
                        true, false);
        Sheet *sheet = await(std::move(opening));
        sheet->setShowsStructure(true);
        const std::shared_ptr<StructureModel> model = sheet->structure();
        StructureScreen screen(*m.model, sheet, model);
        QVERIFY(QTest::qWaitFor([&] { return ready(*model); }, 5000));
        // Both "rows" and "more" are lists of records, and the table is "rows". That is why
        // Path{0} below offers "Show as Table", while Path{1} offers "Open as Table".
        QCOMPARE(screen.foot(), (QStringList{"object of 3 keys", "The table is rows, 2 rows"}));
        model->setSelected(Path{0});
        QCOMPARE(screen.foot(), (QStringList{"rows", "list of 2 records", "Copy Path",
                                             "Copy as JSON", "Show as Table"}));
        model->setSelected(Path{1});
        QCOMPARE(screen.foot().last(), QStringLiteral("Open as Table"));
        // A path holds child positions in file order, so 2 is the third key, "s". A plain text
        // offers its value to copy, and neither JSON nor a table.
        model->setSelected(Path{2});
        QCOMPARE(screen.foot(),
                 (QStringList{"s", "text of 1 character", "Copy Path", "Copy Value"}));
        // A selection that leads nowhere describes the whole file.
        model->setSelected(Path{9});
        QCOMPARE(screen.foot().first(), QStringLiteral("object of 3 keys"));
    }

    // A new foot line takes the old one's place at once: nothing of the old one stays drawn
    // under it until it is deleted.
    void footShowsOnlyItsNewLine()
    {
        Screen s("{\"rows\":[{\"a\":1}],\"s\":\"x\"}");
        QVERIFY(QTest::qWaitFor([&] { return ready(*s.model); }, 5000));
        s.screen->show();
        auto *foot = s.screen->findChild<QWidget *>(QStringLiteral("structureFoot"));
        QVERIFY(foot);
        // Every child not hidden is one of the line's own.
        const auto stray = [foot] {
            // Widgets the foot's layout holds now. A spacer would add a null entry, which does no
            // harm because no child pointer is null.
            QList<QWidget *> laid;
            for (int at = 0; at < foot->layout()->count(); ++at)
                laid.append(foot->layout()->itemAt(at)->widget());
            qsizetype count = 0;
            // isHidden() tells whether a widget was itself hidden, whatever its parents do, so a
            // replaced widget counts as stray until it is hidden, deleted or moved to another
            // parent.
            for (QWidget *child : foot->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                count += !child->isHidden() && !laid.contains(child) ? 1 : 0;
            return count;
        };
        for (const Path &path : {Path{0}, Path{1}, Path{0, 0}}) {
            s.model->setSelected(path);
            // Checked before any event runs, when widgets waiting on deleteLater() would still be
            // children, and again once posted events have been handled.
            QCOMPARE(stray(), qsizetype(0));
            QCoreApplication::processEvents();
            QCOMPARE(stray(), qsizetype(0));
        }
    }

    // The reader's sentence for what doesn't read; what it reads leniently shows, its rows
    // drawn and copied, whatever they hold.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason"); // empty: it reads
        QTest::newRow("cut") << QByteArray("{\"a\": [1, 2, {\"b\": tr") << "doesn't read";
        QTest::newRow("unclosed") << QByteArray("[{\"a\": 1}, {\"a\": 2}") << "doesn't read";
        QTest::newRow("unclosed string") << QByteArray("{\"a\": \"b}") << "doesn't read";
        // 2,000 nested lists are refused, while the 400 of deepButReadable() are read, so the
        // depth limit lies between the two.
        QTest::newRow("too deep") << QByteArray(2000, '[') + QByteArray(2000, ']') << "deep";
        QTest::newRow("empty") << QByteArray() << "The file is empty.";
        QTest::newRow("bad escape") << QByteArray("{\"a\": \"\\q\", \"b\": [\"\\x\"]}") << "";
        QTest::newRow("bad unicode") << QByteArray("[\"\\ud800x\", \"\\u12\", \"\\udc00\"]") << "";
        QTest::newRow("control character") << QByteArray("[\"a\x01b\"]") << "";
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        Screen s(json);
        // Waits for the end of reading, not for ready, because the rows of this table end in
        // either state.
        QVERIFY(QTest::qWaitFor(
            [&] { return s.model->state().kind != StructureModel::State::Kind::reading; }, 5000));
        s.screen->show();
        if (reason.isEmpty()) {
            QVERIFY(QTest::qWaitFor([&] { return s.screen->tree(); }, 5000));
            StructureOutline *tree = s.screen->tree();
            // An invalid index stands for the root, so the whole tree opens. The grab below then
            // paints it, which takes the odd strings through the drawing code as well.
            tree->expandRecursively({});
            (void)s.screen->grab();
            for (int row = 0; row < tree->items().rowCount(); ++row) {
                tree->select({row});
                tree->copy();
                QVERIFY(s.m.dialogs.clipboard);
            }
            return;
        }
        QVERIFY(failed(*s.model));
        const QString failure = s.model->state().failure;
        // Only a fragment is compared with the model's sentence, but the label further down must
        // show that sentence in full.
        QVERIFY2(failure.contains(reason), qPrintable(failure));
        auto *shown = s.screen->findChild<QLabel *>(QStringLiteral("structureFailure"));
        QVERIFY(shown);
        QCOMPARE(shown->text(), failure);
        // A failed file has no tree at all; the label is shown instead.
        QVERIFY(!s.screen->tree());
        QVERIFY(shown->isVisible());
    }

    // A deep document that still reads opens whole, and names its deepest place.
    void deepButReadable()
    {
        Screen s(QByteArray(400, '[') + "1" + QByteArray(400, ']'));
        QVERIFY(QTest::qWaitFor([&] { return ready(*s.model); }, 5000));
        s.model->setOpensAll(true);
        s.model->setOpens(s.model->opens() + 1);
        s.screen->show();
        s.find(QStringLiteral("1"));
        QCOMPARE(s.model->matches().size(), qsizetype(1));
        // A path has one index for each level, so the number inside 400 lists lies at 400 zeros.
        // The search has selected it without a further key press, and its name in the foot
        // therefore ends in "[0][0]".
        QCOMPARE(s.model->selected()->size(), qsizetype(400));
        QVERIFY(s.screen->foot().first().endsWith(QStringLiteral("[0][0]")));
    }

    // The table area shows the screen in the grid's place while the structure shows, keeps
    // it while hidden, and makes a new one for the new model of a moved file.
    void takesTheGridsPlace()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.resize(1000, 700);
        window.show();
        auto opening = m->openFile(m.file(QStringLiteral("area.json"), records(3)), true, false);
        Sheet *sheet = await(std::move(opening));
        QTRY_VERIFY(window.sheetArea());
        SheetArea *area = window.sheetArea();
        QVERIFY(!area->structure());
        QVERIFY(area->grid()->isVisible());
        sheet->setShowsStructure(true);
        // Checked with no wait: the screen must exist, and the grid and status bar must be gone,
        // by the time setShowsStructure() returns. Only the tree comes later, once the file is
        // read.
        QVERIFY(area->structure());
        QVERIFY(area->structure()->isVisible());
        QVERIFY(!area->grid()->isVisible());
        QVERIFY(!area->statusBar()->isVisible());
        // Kept to compare with after hiding and showing again: the same pointer means the screen
        // was hidden, not rebuilt.
        StructureScreen *screen = area->structure();
        QVERIFY(QTest::qWaitFor([&] { return screen->tree(); }, 5000));
        sheet->setShowsStructure(false);
        QVERIFY(area->grid()->isVisible());
        QVERIFY(!screen->isVisible());
        sheet->setShowsStructure(true);
        QCOMPARE(area->structure(), screen);

        const QString moved = m.dir.filePath(QStringLiteral("moved.json"));
        // The file is renamed on disk first, so the path given to adopt() already exists.
        QVERIFY(QFile::rename(*sheet->url(), moved));
        sheet->adopt(moved);
        QVERIFY(area->structure() != screen);
        QCOMPARE(area->structure()->model()->url(), moved);
    }

    // The list of ISO 639-3 languages: 7,910 records in one list under one key.
    void isoLanguages()
    {
        const QString path = QStringLiteral("/usr/share/iso-codes/json/iso_639-3.json");
        if (!QFileInfo::exists(path))
            QSKIP("The iso-codes package is not installed.");
        TestModel m;
        MainWindow window(*m.model);
        window.resize(1100, 700);
        window.show();
        const QString copy = m.dir.filePath(QStringLiteral("iso_639-3.json"));
        // Works on a copy in the test's own directory, so the installed file is only read.
        QVERIFY(QFile::copy(path, copy));
        auto opening = m->openFile(copy, true, false);
        Sheet *sheet = await(std::move(opening));
        QVERIFY(sheet);
        sheet->setShowsStructure(true);
        StructureScreen *screen = window.sheetArea()->structure();
        QVERIFY(QTest::qWaitFor([&] { return screen->tree(); }, 10000));
        StructureOutline *tree = screen->tree();
        const QModelIndex list = tree->items().index(0, 0);
        // Nothing in the test expands this row; the screen opens it by itself.
        QVERIFY(tree->isExpanded(list));
        // Long lists are shown in groups of 1,000. The 7,910 records make seven full groups and a
        // last one from 7,000 to 7,909 with 910 items, eight rows in all.
        QCOMPARE(tree->items().rowCount(list), 8);
        QCOMPARE(tree->items().index(7, 0, list).data().toString(),
                 QStringLiteral("7,000 … 7,909  910 items"));
        QCOMPARE(screen->foot(),
                 (QStringList{"object of 1 key", "The table is [\"639-3\"], 7,910 rows"}));
        QTest::keyClicks(screen->findField(), QStringLiteral("norw"));
        QVERIFY(QTest::qWaitFor([&] { return !screen->model()->searching(); }, 5000));
        QVERIFY(screen->model()->matches().size() >= 4);
        QCOMPARE(screen->counter(),
                 QStringLiteral("1 of %1").arg(screen->model()->matches().size()));
        const std::optional<Path> selected = screen->model()->selected();
        QVERIFY(selected);
        // Three steps: the key, the record and its field. The groups of 1,000 exist only in the
        // tree and add no step to a path.
        QCOMPARE(selected->size(), qsizetype(3));
        const QString place = screen->model()->name(*selected);
        QVERIFY2(place.startsWith(QStringLiteral("[\"639-3\"][")), qPrintable(place));
        QVERIFY(place.endsWith(QStringLiteral("].name")));
        QCOMPARE(screen->foot().at(0), place);
        QVERIFY(screen->foot().at(1).startsWith(QStringLiteral("text of ")));
        // The match lies inside a group, yet the tree must have found its row and selected that
        // one alone.
        QCOMPARE(tree->selectionModel()->selectedRows().size(), 1);
    }
};

// Q_OBJECT in a .cpp file needs its moc output included after the class, as the next line does.
TESSARY_TEST(StructureScreenTests);
#include "StructureScreenTests.moc"
