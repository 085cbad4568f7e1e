/*
 * Drives QueryLibrary through its public calls and checks the history, the saved queries and what
 * reaches the settings store. Most call sequences are rows of a table: each row lists steps,
 * calls() plays them on a new library, then compares both lists and reads them again through a
 * second library on the same settings. Other tests feed hand-written JSON to the decoders, pin the
 * encoded bytes and check that automation mode leaves the store untouched. The lists run newest
 * first, so first() is the latest entry and last() the oldest.
 */
#include "../TessaryTests/LookSupport.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Model/Queries/QueryLibrary.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// One call on the library, as a row of a table writes it.
struct Step {
    enum class Kind { ran, failed, save, remove, forget, many };
    Kind kind = Kind::ran;
    QString text; // the statement; the name for remove; the count for many
    QString name;
    // No value means the count isn't known, which differs from a run that gave 0 rows.
    std::optional<qint64> rows;
    double seconds = 0.01;
};

Step ran(const QString &sql, std::optional<qint64> rows = std::nullopt, double seconds = 0.01)
{
    return {Step::Kind::ran, sql, QString(), rows, seconds};
}
Step failed(const QString &sql)
{
    // Without a row count, since calls() passes none for a failed run whatever the step holds.
    return {Step::Kind::failed, sql, QString(), std::nullopt, 0.02};
}
Step save(const QString &sql, const QString &name)
{
    return {Step::Kind::save, sql, name, std::nullopt, 0};
}
Step removeSaved(const QString &name)
{
    // The name goes in text, not in name: calls() compares text with the names of the saved
    // entries.
    return {Step::Kind::remove, name, QString(), std::nullopt, 0};
}
Step forget(const QString &sql)
{
    return {Step::Kind::forget, sql, QString(), std::nullopt, 0};
}
Step many(int count)
{
    // The count travels as text and calls() turns it back into a number.
    return {Step::Kind::many, QString::number(count), QString(), std::nullopt, 0};
}

using Steps = QList<Step>;

// The statements in the library's own order, so a comparison checks the order as well as the
// content.
QStringList texts(const QList<QueryLibrary::Run> &history)
{
    QStringList result;
    for (const QueryLibrary::Run &run : history)
        result.append(run.sql);
    return result;
}

// Name and statement joined by "=", as in "Orders=C", so one list of strings checks both.
QStringList entries(const QList<QueryLibrary::Saved> &saved)
{
    QStringList result;
    for (const QueryLibrary::Saved &entry : saved)
        result.append(entry.name + u'=' + entry.sql);
    return result;
}

QByteArray bytesOf(const QString &path)
{
    // A file that won't open gives no bytes, so a check that looks for content in them fails.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString &path)
{
    // Starts zeroed, so a failed stat gives mode 0, which no expected mode equals.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // The mask leaves the read, write and execute bits and drops those for the file type.
    return info.st_mode & 0777;
}

// In the form the library stores: capital letters, with hyphens, without the braces QUuid's own
// text has.
const QString someId = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

// A stored history of one entry with the members given, in the order given.
QByteArray oneRun(const QByteArray &members)
{
    // The id is put first here, so the members passed in must not hold another one.
    return "[{\"id\":\"" + someId.toLatin1() + "\"," + members + "}]";
}

} // namespace

// Lets a list of steps be a column of test data. It must stand before the class whose tests use
// the type that way.
Q_DECLARE_METATYPE(Steps)

// The query history and the saved queries: what each call leaves in both lists, the stored
// JSON both ways, and a run in automation mode leaving the person's lists alone.
class QueryLibraryTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void calls_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("statement"); // freshName's, checked when not empty
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("proposed");
        // An empty list for the rows that expect nothing in a column; it hides no entry marker
        // here.
        const QStringList none;
        const QString select = QStringLiteral("SELECT 1");

        // Running the same text again replaces its entry, so three runs leave one, with the
        // figures of the last.
        QTest::newRow("three runs of one text")
            << Steps{ran(select, 1), ran(select, 2), ran(select, 3)} << QStringList{select} << none
            << QString() << none << QString();
        // The text is trimmed before it is compared, so both runs are the same statement.
        QTest::newRow("trimmed, then bare")
            << Steps{ran(QStringLiteral("  SELECT 1\n")), ran(select)} << QStringList{select}
            << none << QString() << none << QString();
        // Statements are compared with their case, since a difference in case can matter inside
        // quotes; both stay, the later in front.
        QTest::newRow("the lower-case twin") << Steps{ran(select), ran(QStringLiteral("select 1"))}
                                             << QStringList{QStringLiteral("select 1"), select}
                                             << none << QString() << none << QString();
        // Nothing is left after trimming, so nothing is recorded or written.
        QTest::newRow("blank text") << Steps{ran(QStringLiteral(" \n\t\r\n "))} << none << none
                                    << QString() << none << QString();
        // The failed run takes the place of the good one and moves to the front; calls() also
        // checks that the earlier count of 4 rows is gone.
        QTest::newRow("a failed run replaces an entry")
            << Steps{ran(QStringLiteral("SELECT x"), 4), ran(select), failed("SELECT x")}
            << QStringList{QStringLiteral("SELECT x"), select} << none << QString() << none
            << QString();
        // After a, b and the removal of a the list is b; c gives c, b; running a again gives a, c,
        // b, as a forgotten statement isn't barred from coming back.
        QTest::newRow("forgotten, then run again")
            << Steps{ran(QStringLiteral("a")), ran(QStringLiteral("b")), forget("a"),
                     ran(QStringLiteral("c")), ran(QStringLiteral("a"))}
            << QStringList{"a", "c", "b"} << none << QString() << none << QString();
        // The list keeps 200 entries. Only the first two are compared here; the step itself checks
        // the size and that "run 2" is now the oldest.
        QTest::newRow("the 201st drops the oldest")
            << Steps{many(201)} << QStringList{"run 201", "run 200"} << none << QString() << none
            << QString();

        // "ORDERS" finds "Orders" with case ignored. The entry keeps its name and its place behind
        // Other, and takes the trimmed statement C.
        QTest::newRow("a case-insensitive save in place")
            << Steps{save("A", "Orders"), save("B", "Other"), save("  C\n", "ORDERS")} << none
            << QStringList{"Other=B", "Orders=C"} << QString() << none << QString();
        // A name loses spaces and tabs at its ends but not a line feed, so "Top\n" isn't "Top" and
        // both are kept.
        QTest::newRow("spaces and tabs trimmed, line breaks kept")
            << Steps{save("S", " \tTop\t "), save("T", "Top\n")} << none
            << QStringList{"Top\n=T", "Top=S"} << QString() << none << QString();
        // The name is empty once trimmed, so nothing is saved.
        QTest::newRow("a spaces-only name")
            << Steps{save("S", "   ")} << none << none << QString() << none << QString();
        // A statement that is blank once trimmed isn't saved either, even under a good name.
        QTest::newRow("an empty statement")
            << Steps{save(" \n ", "Top")} << none << none << QString() << none << QString();
        QTest::newRow("removed") << Steps{save("a", "A"), save("b", "B"), removeSaved("A")} << none
                                 << QStringList{"B=b"} << QString() << none << QString();

        // The statement names no table, so the proposal is a numbered "Query". "query" takes the
        // plain name whatever its case and "Query 2" the next, which leaves 3.
        QTest::newRow("Query 3 after query and Query 2")
            << Steps{save("x", "query"), save("y", "Query 2")} << none
            << QStringList{"Query 2=y", "query=x"} << QStringLiteral("select 1")
            << QStringList{"sales"} << QStringLiteral("Query 3");
        // A table counts as named when its name appears anywhere in the statement: "orders" is
        // found inside "preorders", and "sales" isn't there at all.
        QTest::newRow("the preorders substring")
            << Steps{} << none << none << QStringLiteral("SELECT * FROM preorders")
            << QStringList{"sales", "orders"} << QStringLiteral("orders");
        // SALES comes first in the statement, but the order of the table list decides, and the
        // proposal is spelled as in that list.
        QTest::newRow("the first table in the list, in its own case")
            << Steps{} << none << none << QStringLiteral("select * from SALES join costs")
            << QStringList{"Costs", "Sales"} << QStringLiteral("Costs");
        // The saved "Orders" takes the name with case ignored, so a number follows; the proposal
        // keeps the table's small letters.
        QTest::newRow("orders 2 when Orders is taken")
            << Steps{save("x", "Orders")} << none << QStringList{"Orders=x"}
            << QStringLiteral("FROM orders") << QStringList{"orders"} << QStringLiteral("orders 2");

        // Such a statement carries keys in its text, and the history is written to the settings
        // file, so it must not be recorded at all.
        QTest::newRow("CREATE SECRET is not recorded")
            << Steps{ran(select),
                     ran(QStringLiteral("CREATE SECRET s3 (TYPE s3, KEY_ID 'k', SECRET 'x')"))}
            << QStringList{select} << none << QString() << none << QString();
        // The words may be split by OR REPLACE, PERSISTENT, TEMPORARY, line breaks or comments,
        // nested ones included, and may start a later statement of the same text. A semicolon
        // inside a plain, an E'' or a $$ string ends no statement, so the reader has to step over
        // strings to find where the next one begins.
        QTest::newRow("nor any of its forms")
            << Steps{ran(QStringLiteral("create or replace persistent secret (type s3)")),
                     ran(QStringLiteral("CREATE TEMPORARY\n\tSECRET IF NOT EXISTS a ()")),
                     ran(QStringLiteral("Create Or Replace Secret a ()")),
                     ran(QStringLiteral("-- keys\n/* of /* ours */ */ CREATE /**/ SECRET a ()")),
                     ran(QStringLiteral("SELECT 'a;b', E'it\\'s; x'; CREATE SECRET a ()")),
                     ran(QStringLiteral("SELECT $$;$$; create secret a (); SELECT 2"))}
            << none << none << QString() << none << QString();
        // Here the words stand in a string or a comment, or make a table called secret, so all
        // four are recorded. Leaving these out would lose ordinary queries from the history.
        QTest::newRow("words that only look like it are")
            << Steps{ran(QStringLiteral("SELECT 'CREATE SECRET a'")),
                     ran(QStringLiteral("-- CREATE SECRET a\nSELECT 2")),
                     ran(QStringLiteral("SELECT \"x;\" FROM t; SELECT 'CREATE SECRET'")),
                     ran(QStringLiteral("CREATE TABLE secret (a INT)"))}
            << QStringList{QStringLiteral("CREATE TABLE secret (a INT)"),
                           QStringLiteral("SELECT \"x;\" FROM t; SELECT 'CREATE SECRET'"),
                           QStringLiteral("-- CREATE SECRET a\nSELECT 2"),
                           QStringLiteral("SELECT 'CREATE SECRET a'")}
            << none << QString() << none << QString();
    }
    void calls()
    {
        QFETCH(Steps, steps);
        QFETCH(QStringList, history);
        QFETCH(QStringList, saved);
        QFETCH(QString, statement);
        QFETCH(QStringList, tables);
        QFETCH(QString, proposed);
        TestSettings test;
        QueryLibrary library(*test.settings);
        // Listens from before the first step, so its count covers the whole row.
        QSignalSpy historyChanges(&library, &QueryLibrary::historyChanged);
        // Counts the steps that wrote at least once, not the writes themselves.
        int writes = 0;
        for (const Step &step : steps) {
            // The store's count of saves before the step; a higher one afterwards means that the
            // step wrote.
            const int before = test.store->saves();
            switch (step.kind) {
            case Step::Kind::ran: library.ran(step.text, step.rows, step.seconds, false); break;
            case Step::Kind::failed:
                library.ran(step.text, std::nullopt, step.seconds, true);
                break;
            case Step::Kind::save: library.save(step.text, step.name); break;
            case Step::Kind::remove:
                for (const QueryLibrary::Saved &entry : library.saved())
                    if (entry.name == step.text)
                        library.remove(entry);
                break;
            case Step::Kind::forget:
                for (const QueryLibrary::Run &run : library.history())
                    if (run.sql == step.text)
                        library.forget(run);
                break;
            case Step::Kind::many:
                // Numbers start at 1, so the statement and its row count agree and the entry
                // dropped first is "run 1".
                for (int number = 1; number <= step.text.toInt(); ++number)
                    library.ran(QStringLiteral("run %1").arg(number), number, 0.001, false);
                QCOMPARE(library.history().size(), 200);
                QCOMPARE(library.history().last().sql, QStringLiteral("run 2"));
                break;
            }
            if (test.store->saves() > before)
                ++writes;
        }
        // A row of many runs lists just the two newest, so the rest of its 200 entries is cut off
        // before comparing.
        if (steps.size() > 0 && steps.first().kind == Step::Kind::many)
            QCOMPARE(texts(library.history()).mid(0, 2), history);
        else
            QCOMPARE(texts(library.history()), history);
        QCOMPARE(entries(library.saved()), saved);
        if (!statement.isEmpty())
            QCOMPARE(library.freshName(statement, tables), proposed);

        // The front entry carries the last run's figures; the list is stored after each change.
        if (QTest::currentDataTag() == QByteArrayView("three runs of one text"))
            QCOMPARE(library.history().first().rows, std::optional<qint64>(3));
        // A failed run has no row count, and the count of the good run it replaced must not show
        // through.
        if (QTest::currentDataTag() == QByteArrayView("a failed run replaces an entry")) {
            QVERIFY(library.history().first().failed);
            QCOMPARE(library.history().first().rows, std::nullopt);
        }
        // Built on the same settings, so it holds what the first library stored; equal lists mean
        // that ids, dates and figures survive the way there and back.
        const QueryLibrary again(*test.settings);
        QCOMPARE(again.history(), library.history());
        QCOMPARE(again.saved(), library.saved());
        // Nothing recorded is nothing written.
        if (history.isEmpty() && saved.isEmpty()) {
            // Applies to rows where both lists end empty, such as a blank statement or a secret: a
            // refused call must neither write nor announce a change.
            QCOMPARE(writes, 0);
            QCOMPARE(historyChanges.size(), 0);
        }
    }

    void saveInPlaceKeepsIdNameAndPlace()
    {
        TestSettings test;
        QueryLibrary library(*test.settings);
        library.save(QStringLiteral("select 1"), QStringLiteral("Monthly"));
        library.save(QStringLiteral("select 2"), QStringLiteral("Weekly"));
        // The older of the two, as Weekly was put in front of it. It is a copy, taken before the
        // third save, so its id can be compared afterwards.
        const QueryLibrary::Saved monthly = library.saved().last();
        library.save(QStringLiteral("select 3"), QStringLiteral(" MONTHLY\t"));
        QCOMPARE(library.saved().size(), 2);
        // The id, the name as first typed and the place at the end stay; the statement alone is
        // new.
        QCOMPARE(library.saved().last(), (QueryLibrary::Saved{monthly.id, QStringLiteral("Monthly"),
                                                              QStringLiteral("select 3")}));
    }

    void runsAreRecordedWithTheirFigures()
    {
        TestSettings test;
        QueryLibrary library(*test.settings);
        // Taken before the runs, so the recorded date can be held between this moment and the one
        // after them.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        library.ran(QStringLiteral(" SELECT 2 "), 12, 0.25, false);
        library.ran(QStringLiteral("SELECT 3"), std::nullopt, 1.5, true);
        // The first of the two runs: the failed one, recorded later, stands in front of it.
        const QueryLibrary::Run run = library.history().last();
        QCOMPARE(run.sql, QStringLiteral("SELECT 2"));
        QCOMPARE(run.rows, std::optional<qint64>(12));
        QCOMPARE(run.seconds, 0.25);
        QVERIFY(!run.failed);
        QVERIFY(!run.id.isNull());
        QVERIFY(run.id != library.history().first().id);
        QVERIFY(run.date >= before && run.date <= QDateTime::currentDateTimeUtc());
    }

    // Hand-written stored histories, as another version or a damaged file may hold them.
    void storedHistory_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The count tells an empty list (0) from bytes that give no list at all (-1).
        QTest::addColumn<int>("count"); // -1: unreadable
        QTest::addColumn<std::optional<qint64>>("rows");
        const std::optional<qint64> absent;
        // An escaped slash must be read as a plain one, and a date may have a fraction: 10.5 is
        // 10.5 seconds after the start of 2001 in UTC.
        QTest::newRow("every member")
            << oneRun(R"("sql":"a\/b","date":10.5,"rows":3,"seconds":0.5,"failed":false)") << 1
            << std::optional<qint64>(3);
        // Members are found by name, so their order is free and an unknown one is passed over. A
        // whole number will do for seconds, and the negative date lies before 2001.
        QTest::newRow("members in another order, one unknown")
            << QByteArray(R"([{"failed":true,"seconds":1,"extra":[1],"date":-3,"rows":7,"sql":"a",)"
                          R"("id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"}])")
            << 1 << std::optional<qint64>(7);
        // A missing row count and a null one both read as no count; the other members have no such
        // freedom, as the rows further down show.
        QTest::newRow("no rows") << oneRun(R"("sql":"a","date":1,"seconds":0.5,"failed":false)")
                                 << 1 << absent;
        QTest::newRow("rows null")
            << oneRun(R"("sql":"a","date":1,"rows":null,"seconds":0.5,"failed":false)") << 1
            << absent;
        // Small letters give the same id, though the library itself writes capitals.
        QTest::newRow("a lower-case id")
            << QByteArray(R"([{"id":"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0","sql":"a","date":1,)"
                          R"("seconds":0.5,"failed":false}])")
            << 1 << absent;
        QTest::newRow("no entries") << QByteArray("[]") << 0 << absent;
        // Every entry must have seconds; leaving them out isn't read as 0.
        QTest::newRow("no seconds")
            << oneRun(R"("sql":"a","date":1,"failed":false)") << -1 << absent;
        // The number 0 isn't taken for false: the member must be a JSON boolean.
        QTest::newRow("failed: 0")
            << oneRun(R"("sql":"a","date":1,"seconds":0.5,"failed":0)") << -1 << absent;
        QTest::newRow("a text date")
            << oneRun(R"("sql":"a","date":"1","seconds":0.5,"failed":false)") << -1 << absent;
        // A fraction is refused, not rounded to a whole count.
        QTest::newRow("rows with a fraction")
            << oneRun(R"("sql":"a","date":1,"rows":2.5,"seconds":0.5,"failed":false)") << -1
            << absent;
        // The last character isn't a hexadecimal digit, so the id can't be read and the entry
        // fails with it.
        QTest::newRow("a bad id")
            << QByteArray(R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1FZ","sql":"a","date":1,)"
                          R"("seconds":0.5,"failed":false}])")
            << -1 << absent;
        QTest::newRow("an id without hyphens")
            << QByteArray(R"([{"id":"0F1E2D3C4B5A69788796A5B4C3D2E1F0","sql":"a","date":1,)"
                          R"("seconds":0.5,"failed":false}])")
            << -1 << absent;
        // One entry that can't be read makes the whole list unreadable; the good one isn't
        // returned without it.
        QTest::newRow("one bad entry of two")
            << QByteArray(R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","sql":"a","date":1,)"
                          R"("seconds":0.5,"failed":false},{"id":"x"}])")
            << -1 << absent;
        // The outermost value must be a list, even when there is a single entry.
        QTest::newRow("an object") << QByteArray(R"({"sql":"a"})") << -1 << absent;
        QTest::newRow("cut short") << oneRun(R"("sql":"a","date":1,"seconds")") << -1 << absent;
        QTest::newRow("not JSON") << QByteArray("\x89PNG") << -1 << absent;
    }
    void storedHistory()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(std::optional<qint64>, rows);
        const std::optional<QList<QueryLibrary::Run>> history = QueryLibrary::decodedHistory(bytes);
        // An unreadable history must come back as no value, not as an empty list.
        QCOMPARE(history.has_value(), count >= 0);
        if (!history)
            return;
        QCOMPARE(history->size(), count);
        // An empty list has no first entry for the checks below.
        if (count == 0)
            return;
        QCOMPARE(history->first().id, QUuid::fromString(someId));
        QCOMPARE(history->first().rows, rows);
        QVERIFY(history->first().date.isValid());
    }

    void storedSaved_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        const QByteArray id = "\"id\":\"" + someId.toLatin1() + "\"";
        // All three members are needed and the name must be text, as the rows after this one show.
        QTest::newRow("whole") << "[{" + id + R"(,"name":"a\/b","sql":"x"}])" << true;
        QTest::newRow("no name") << "[{" + id + R"(,"sql":"x"}])" << false;
        QTest::newRow("a number for a name") << "[{" + id + R"(,"name":1,"sql":"x"}])" << false;
        QTest::newRow("no id") << QByteArray(R"([{"name":"a","sql":"x"}])") << false;
    }
    void storedSaved()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        const std::optional<QList<QueryLibrary::Saved>> saved = QueryLibrary::decodedSaved(bytes);
        QCOMPARE(saved.has_value(), readable);
        if (saved)
            QCOMPARE(entries(*saved), QStringList{QStringLiteral("a/b=x")});
    }

    // The bytes as they are stored, in every locale: a two-entry history holding a slash.
    void encodedBytesArePinned()
    {
        // The first number is the start of 2001 in UTC, from which stored dates count. 10500 ms
        // later is stored as 10.5, and the second date as 1700000000.123 - 978307200 =
        // 721692800.123.
        const QDateTime at2001 = QDateTime::fromMSecsSinceEpoch(978307200000 + 10500, Qt::UTC);
        const QDateTime later = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
        const QList<QueryLibrary::Run> history = {
            {QUuid::fromString(someId), QStringLiteral("SELECT a/b FROM t"), at2001, 1204, 0.012,
             false},
            {QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-00000000abcd}")),
             QStringLiteral("SELECT \"ü\"\n\t\\"), later, std::nullopt, 1e-05, true},
        };
        // The order of the members is part of what is pinned. Slashes are escaped, ids are in
        // capitals without braces, ü stays as it is, and the second run, which has no row count,
        // leaves rows out instead of writing null.
        const QByteArray expected =
            R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","sql":"SELECT a\/b FROM t",)"
            R"("date":10.5,"rows":1204,"seconds":0.012,"failed":false},)"
            R"({"id":"00000000-0000-4000-8000-00000000ABCD",)"
            "\"sql\":\"SELECT \\\"ü\\\"\\n\\t\\\\\","
            R"("date":721692800.123,"seconds":1e-05,"failed":true}])";
        QCOMPARE(QueryLibrary::encoded(history), std::optional<QByteArray>(expected));
        // The same bytes must also give back the same history, down to the milliseconds of the
        // dates.
        QCOMPARE(QueryLibrary::decodedHistory(expected), std::optional(history));

        const QList<QueryLibrary::Saved> saved = {
            {QUuid::fromString(someId), QStringLiteral("a/b"), QStringLiteral("SELECT 1")}};
        const QByteArray savedBytes =
            R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","name":"a\/b","sql":"SELECT 1"}])";
        QCOMPARE(QueryLibrary::encoded(saved), std::optional<QByteArray>(savedBytes));
        // An empty list is written as a list, so it can be told from a failure to encode.
        QCOMPARE(QueryLibrary::encoded(QList<QueryLibrary::Saved>{}),
                 std::optional<QByteArray>("[]"));
        // A duration that is no number can't be written.
        QList<QueryLibrary::Run> broken = history;
        // JSON has no way to write infinity. One such entry makes the whole encoding fail, so a
        // list with a gap is never returned.
        broken[1].seconds = std::numeric_limits<double>::infinity();
        QCOMPARE(QueryLibrary::encoded(broken), std::nullopt);
    }

    // A damaged or foreign value reads as an empty list, and the other key is read as it is.
    void oneDamagedKeyBesideAGoodOne_data()
    {
        QTest::addColumn<QVariant>("history");
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("named");
        // The two good values differ from the damaged ones in a single respect, so a count of 0
        // comes from the damage alone.
        const QByteArray good = oneRun(R"("sql":"a","date":1,"seconds":0.5,"failed":false)");
        const QByteArray goodSaved =
            "[{\"id\":\"" + someId.toLatin1() + "\",\"name\":\"n\",\"sql\":\"x\"}]";
        QTest::newRow("damaged history")
            << QVariant(QByteArray("[{\"id\":")) << QVariant(goodSaved) << 0 << 1;
        // Correct JSON this time, but its entry is a number and not an object.
        QTest::newRow("damaged saved") << QVariant(good) << QVariant(QByteArray("[1]")) << 1 << 0;
        // The text itself would decode, but it is stored as a string and not as bytes, and is
        // refused for that.
        QTest::newRow("history as text")
            << QVariant(QString::fromUtf8(good)) << QVariant(goodSaved) << 0 << 1;
        // A list of maps in place of the encoded bytes is refused as well, although it holds a
        // name and a statement.
        QTest::newRow("saved as a list")
            << QVariant(good) << QVariant(QVariantList{QVariantMap{{"name", "n"}, {"sql", "x"}}})
            << 1 << 0;
    }
    void oneDamagedKeyBesideAGoodOne()
    {
        QFETCH(QVariant, history);
        QFETCH(QVariant, saved);
        QFETCH(int, runs);
        QFETCH(int, named);
        TestSettings test;
        // Set straight into the store, past the library, because the library wouldn't write values
        // like these.
        test.store->setValue(QStringLiteral("queryHistory"), history);
        test.store->setValue(QStringLiteral("savedQueries"), saved);
        // As the next launch finds them in the file.
        Defaults stored = test.reread();
        Settings settings(stored);
        const QueryLibrary library(settings);
        // The library reads both keys when it is made; a failure in one must not empty the other.
        QCOMPARE(library.history().size(), runs);
        QCOMPARE(library.saved().size(), named);
    }

    void automationReadsAndWritesNeither()
    {
        TestSettings person;
        {
            // An ordinary run first, in a block of its own so that this library is gone before the
            // scripted one starts.
            QueryLibrary library(*person.settings);
            library.ran(QStringLiteral("SELECT 1"), 1, 0.1, false);
            library.save(QStringLiteral("SELECT 1"), QStringLiteral("one"));
        }
        person.store->flush();
        const QByteArray before = bytesOf(person.store->path());
        // Makes sure the lists reached the file, so the comparison at the end isn't between two
        // empty arrays.
        QVERIFY(before.contains("$data"));

        // A second Settings over the same store: a write by the scripted library would show in the
        // person's own file. The arguments are set before the library is made, because it reads
        // its lists at that point.
        Settings scripted(*person.store);
        scripted.setLaunchArguments({QStringLiteral("-renderWindow"), QStringLiteral("w.png")});
        const int saves = person.store->saves();
        QueryLibrary library(scripted);
        QVERIFY(library.history().isEmpty());
        QVERIFY(library.saved().isEmpty());
        library.ran(QStringLiteral("SELECT 2"), 1, 0.1, false);
        library.save(QStringLiteral("SELECT 2"), QStringLiteral("two"));
        // first() needs an entry, so this line also relies on the run before it being kept in
        // memory, though not stored.
        library.forget(library.history().first());
        library.sample();
        QCOMPARE(person.store->saves(), saves);
        person.store->flush();
        // The count of saves and the bytes after a flush are both checked, so neither a write at
        // once nor a delayed one goes unseen.
        QCOMPARE(bytesOf(person.store->path()), before);
    }

    // A file another program left readable by others is the owner's alone after a run.
    void theSettingsFileStaysPrivate()
    {
        TestSettings test;
        const QString path = test.store->path();
        // Any value will do: it makes the store create the file, whose mode can then be checked
        // and changed.
        test.store->setValue(QStringLiteral("theme"), QStringLiteral("paper"));
        test.store->flush();
        QCOMPARE(modeOf(path), mode_t(0600));
        // Owner read and write, group and others read: 0644.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther);
        QueryLibrary library(*test.settings);
        // Recording a run changes the store, so the flush after it has something to write and can
        // set the mode again.
        library.ran(QStringLiteral("SELECT 1"), 1, 0.1, false);
        test.store->flush();
        QCOMPARE(modeOf(path), mode_t(0600));
        // Shows that the run really was written, so the mode checked above belongs to a file saved
        // after the change.
        QVERIFY(bytesOf(path).contains("$data"));
    }

    void sampleFillsBothListsAndStoresNothing()
    {
        TestSettings test;
        QueryLibrary library(*test.settings);
        const int saves = test.store->saves();
        library.sample();
        // Newest first here too, so the sample's revenue query stands before the late orders.
        QCOMPARE(entries(library.saved()),
                 (QStringList{QStringLiteral("Revenue by plan=SELECT plan, sum(total) AS revenue "
                                             "FROM orders GROUP BY plan ORDER BY revenue DESC"),
                              QStringLiteral("Late orders=SELECT * FROM orders WHERE status = "
                                             "'late' ORDER BY placed_at")}));
        const QList<QueryLibrary::Run> history = library.history();
        QCOMPARE(history.size(), 3);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Seconds before now for the three runs, newest first; 18000 is five hours. One second of
        // leeway covers the time between filling the list and reading the clock.
        const QList<qint64> ages = {70, 400, 18000};
        for (int at = 0; at < 3; ++at)
            QVERIFY(qAbs(history[at].date.secsTo(now) - ages[at]) <= 1);
        QCOMPARE(history[0].rows, std::optional<qint64>(20));
        // The misspelled column is the sample's failed run, which therefore has no row count.
        QCOMPARE(history[1].sql, QStringLiteral("SELECT nme FROM customers"));
        QVERIFY(history[1].failed);
        QCOMPARE(history[1].rows, std::nullopt);
        QCOMPARE(history[2].rows, std::optional<qint64>(1204));
        QCOMPARE(history[2].seconds, 0.041);
        // The settings aren't in automation mode here, so it is sample() itself that must not
        // write.
        QCOMPARE(test.store->saves(), saves);
    }
};

TESSARY_TEST(QueryLibraryTests);
#include "QueryLibraryTests.moc"
