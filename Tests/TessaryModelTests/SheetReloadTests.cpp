/*
 * Puts a sheet over a small file in a temporary directory, rewrites that file or changes how it is
 * read, and checks what the sheet keeps and what it forgets. A test calls newFile first and open
 * second, since both take their names from one counter. Work on the sheet is awaited, and settle
 * lets follow-up work end before the table or the shown rows are read. A successful reload drops
 * the edits and the undo history, while a refused or failed one leaves the sheet as it was.
 */
#include "Platform/Defaults.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QByteArray people = "id,name,city,score\n1,Ann,Rome,10\n2,Bea,Oslo,20\n3,Cy,Rome,30\n";

// The QFile goes out of scope at the end, which flushes and closes it, so the new bytes are on
// disk before the caller asks for a reload.
void rewrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Reading a sheet's file again, with its own or other reading options, retyping a new table
// and closing a sheet, through the real engine.
class SheetReloadTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    // Numbers the file and the table alike: the first file is reload_1.csv and its table reload_1.
    // Opening twice without a newFile between would ask for the same table name again.
    int m_files = 0;

    QString newFile(const QByteArray &bytes = people, const QString &extension = "csv")
    {
        return writeFile(m_dir, QStringLiteral("reload_%1.").arg(++m_files) + extension, bytes);
    }

    OpenSheet open(const QString &path)
    {
        return OpenSheet(*m_engine, path, QStringLiteral("reload_%1").arg(m_files));
    }

    bool exists(const QString &table)
    {
        return !EditFixture{*m_engine}
                    .rows(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                         "table_name = ") +
                          Engine::literal(table))
                    .empty();
    }

private Q_SLOTS:
    void reloadStartsAfresh()
    {
        const QString path = newFile();
        OpenSheet s = open(path);
        await(s->edit(0, 1, QStringLiteral("Ada")));
        // Score is about to leave the file and city stays, so of these two hidden names just city
        // may survive the reload.
        s->setHidden({QStringLiteral("city"), QStringLiteral("score")});
        rewrite(path, "id,name,city\n1,Ann,Rome\n2,Bea,Oslo\n");
        const qint64 version = s->version();
        QVERIFY(await(s->reload()));
        settle(*s.sheet);
        QVERIFY(s->changes().isEmpty());
        QVERIFY(!s.undo->canUndo());
        QCOMPARE(s->base().rowCount, 2);
        QCOMPARE(s->fileNames(), (QStringList{"id", "name", "city"}));
        QCOMPARE(s->slots(), (QList<int>{0, 1, 2}));
        QCOMPARE(s->fileRows(), 2);
        QCOMPARE(s->hidden(), QSet<QString>{"city"});
        QCOMPARE(s->modified(), FileWatch::date(path));
        QVERIFY(!s->changedOnDisk());
        // An unfiltered, unsorted sheet keeps the grid's selection through the reload.
        QCOMPARE(s->version(), version + 1);
        QVERIFY(s->held().contains(version + 1));
        QCOMPARE(s.column(QStringLiteral("name")), (QStringList{"Ann", "Bea"}));
    }

    void reloadKeepsFiltersOnColumnsStillThere()
    {
        const QString path = newFile();
        OpenSheet s = open(path);
        Filter kept(QStringLiteral("city"), Filter::Operation::contains, QStringLiteral("Rome"));
        // The new file has no score column, so this filter and the score sort below must go, while
        // their neighbours on city and name stay.
        Filter gone(QStringLiteral("score"), Filter::Operation::contains, QStringLiteral("1"));
        s->setFilters({kept, gone});
        s->setSorts({{QStringLiteral("name"), false}, {QStringLiteral("score"), true}});
        settle(*s.sheet);
        await(s->keepOnly({0}));
        settle(*s.sheet);
        rewrite(path, "id,name,city\n1,Ann,Rome\n2,Bea,Oslo\n3,Cy,Rome\n");
        QVERIFY(await(s->reload()));
        settle(*s.sheet);
        QCOMPARE(s->filters().size(), 1);
        QCOMPARE(s->filters().first().column, QStringLiteral("city"));
        QCOMPARE(s->sorts().size(), 1);
        QCOMPARE(s->sorts().first().column, QStringLiteral("name"));
        QVERIFY(!s->keptRows());
        // Rome leaves Ann and Cy, and false sorts the names downwards, so Cy comes first.
        QCOMPARE(s.shownColumn(1), (QStringList{"Cy", "Ann"}));
    }

    void reloadThatFailsKeepsEverything()
    {
        const QString path = newFile("[{\"a\": 1}, {\"a\": 2}]", QStringLiteral("json"));
        OpenSheet s = open(path);
        await(s->edit(0, 0, QStringLiteral("5")));
        const auto modified = s->modified();
        // The JSON breaks off inside its second object, so the read fails while the sheet holds an
        // edit that must not be lost.
        rewrite(path, "[{\"a\": 1}, {\"a\": ");
        QVERIFY(!await(s->reload()));
        QVERIFY(s->error());
        QVERIFY2(s->error()->startsWith(QFileInfo(path).fileName() +
                                        " changed on disk and couldn't be read again: "),
                 qPrintable(*s->error()));
        QCOMPARE(s->changes().size(), 1);
        QCOMPARE(s->base().rowCount, 2);
        QCOMPARE(s.column(QStringLiteral("a")), (QStringList{"5", "2"}));
        // The time stays that of the last good read, although the file was rewritten since.
        QCOMPARE(s->modified(), modified);
        QVERIFY(!s->restructuring());
        QVERIFY(!s->reloading());
    }

    void reloadWhileSavingDoesNothing()
    {
        const QString path = newFile();
        OpenSheet s = open(path);
        await(s->edit(0, 1, QStringLiteral("Ada")));
        // The save is started but not awaited, so the reload below meets a sheet that is still
        // saving. It must answer false without an error, and the edit must outlive both.
        auto saving = s->save({});
        QVERIFY(s->saving());
        QVERIFY(!await(s->reload()));
        QVERIFY(await(std::move(saving)));
        QCOMPARE(s.column(QStringLiteral("name")).value(0), QStringLiteral("Ada"));
        QVERIFY(!s->error());
    }

    void reopenWithOptions()
    {
        const QString path = newFile("a;b\n1;2\n3;4\n");
        OpenSheet s = open(path);
        const QString key = QStringLiteral("readOptions:") + path;
        s->setHidden({QStringLiteral("a")});
        QVERIFY(await(s->reopen(ReadOptions{QStringLiteral(";"), std::nullopt, std::nullopt})));
        settle(*s.sheet);
        QCOMPARE(s->base().columns.size(), 2);
        QCOMPARE(s->options().delimiter, std::optional(QStringLiteral(";")));
        // A reload keeps hidden names that are still in the file; reopening with other options
        // shows the columns again, even though a is still there.
        QVERIFY(s->hidden().isEmpty());
        QVERIFY(s->held().isEmpty());
        const QJsonObject stored =
            QJsonDocument::fromJson(Defaults::standard().value(key).toString().toUtf8()).object();
        // Options that weren't set are left out of the stored object, so it has one key and not
        // three.
        QCOMPARE(stored.keys(), QStringList{"delimiter"});

        await(s->edit(0, 1, QStringLiteral("9")));
        // An unsaved edit bars the reopening, and the options stay as they were. Once the edit is
        // undone the same call succeeds, and default options remove the stored entry instead of
        // writing an empty one.
        QVERIFY(!await(s->reopen(ReadOptions())));
        QCOMPARE(s->options().delimiter, std::optional(QStringLiteral(";")));
        s.undo->undo();
        settle(*s.sheet);
        QVERIFY(await(s->reopen(ReadOptions())));
        QVERIFY(!Defaults::standard().contains(key));
    }

    void reopenIsForDelimitedFiles()
    {
        const QString path = newFile("[{\"a\": 1}]", QStringLiteral("json"));
        OpenSheet s = open(path);
        QVERIFY(!await(s->reopen(ReadOptions{QStringLiteral(";"), std::nullopt, std::nullopt})));
        QVERIFY(!s->error());
    }

    void setTypesRetypes()
    {
        const QString path = newFile("a,b\n1,x\n2,y\n");
        OpenSheet s = open(path);
        await(s->setTypes({{QStringLiteral("a"), QStringLiteral("VARCHAR")}}));
        QCOMPARE(s->base().columns.first().type, QStringLiteral("VARCHAR"));
        QVERIFY(s->changes().isEmpty());
        // The cells x and y are no integers, so the retyping fails and column b keeps its type.
        await(s->setTypes({{QStringLiteral("b"), QStringLiteral("INTEGER")}}));
        QVERIFY(s->error());
        QCOMPARE(s->base().columns.at(1).type, QStringLiteral("VARCHAR"));
    }

    void discardDropsTheTables()
    {
        const QString path = newFile();
        OpenSheet s = open(path);
        s->setSearch(QStringLiteral("Rome"));
        s->applySearch();
        settle(*s.sheet);
        // Checked before the discard, so that the absence tested afterwards means the table was
        // dropped and not that it never existed.
        QVERIFY(exists(s->viewTable()));
        QVERIFY(s->watch());
        s->discard();
        QVERIFY(!s->watch());
        await(m_engine->execute(QStringLiteral("SELECT 1"))); // after the drops, in queue order
        QVERIFY(!exists(s->viewTable()));
        QVERIFY(!exists(s.table));
    }
};

// The moc file is included after the class because a Q_OBJECT class defined in a .cpp needs its
// generated code compiled in the same unit.
TESSARY_TEST(SheetReloadTests);
#include "SheetReloadTests.moc"
