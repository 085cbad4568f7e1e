/*
 * Asks a sheet for plain text, formatted text and an exported file, and compares each with the
 * exact characters expected. The row numbers passed in are positions in the current view, so the
 * same number names another row once a filter or sort is set. Filters, sorts and hidden columns
 * therefore have to settle before rows are asked for. Most tests read the people.csv fixture; the
 * copy limit is tried on a large table made in SQL.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QDir>
#include <QLocale>

using Rowset = QList<qint64>;
using Columns = std::optional<QList<int>>;
// The data-driven tests store and fetch their columns through Qt's meta-type system, which has to
// know these types.
Q_DECLARE_METATYPE(RowText::Format)
Q_DECLARE_METATYPE(Rowset)
Q_DECLARE_METATYPE(Columns)

// Copying rows as text and exporting them: what the person sees, in display order, and the
// refusal past the copy limit. Nothing here may change the table.
class SheetCopyTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Counts the sheets opened, so that on the shared engine each gets a name of its own: copy_1,
    // copy_2 and so on.
    int m_tables = 0;

    OpenSheet open()
    {
        return OpenSheet(*m_engine, fixture(QStringLiteral("people.csv")),
                         QStringLiteral("copy_%1").arg(++m_tables));
    }

    // Sorted by name from Z to A, Paris and Oslo only, score hidden.
    void narrow(OpenSheet &s)
    {
        // Both conditions must hold. Dan in Lima and Finn in Rome drop out, which leaves four
        // rows.
        s->setFilters(
            {Filter(QStringLiteral("city"), Filter::Operation::notEquals, QStringLiteral("Lima")),
             Filter(QStringLiteral("city"), Filter::Operation::notEquals, QStringLiteral("Rome"))});
        s->setSorts({{QStringLiteral("name"), false}});
        s->setHidden({QStringLiteral("score")});
        settle(*s.sheet);
    }

private Q_SLOTS:
    // Numbers in messages follow the default locale. The refusal in copyLimit is compared with
    // "100,001", which another locale could group differently.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void plainText_data()
    {
        QTest::addColumn<bool>("narrowed");
        QTest::addColumn<Rowset>("rows");
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<QString>("text");
        // Dan's line ends in a tab because his empty score still takes its place, so every line
        // has the same number of cells.
        QTest::newRow("visible columns")
            << false << Rowset{0, 3} << Columns() << "1\tAda\tParis\t7.5\n4\tDan\tLima\t";
        // Column 3 is the score and 1 the name, so the score comes first. Column 9 doesn't exist
        // and leaves no empty cell behind.
        QTest::newRow("columns in the given order, one past the end left out")
            << false << Rowset{1} << Columns(QList<int>{3, 1, 9}) << "3.0\tBen";
        QTest::newRow("a single cell") << false << Rowset{2} << Columns(QList<int>{1}) << "Cleo";
        QTest::newRow("a filtered, sorted view") << true << Rowset{0, 1, 2} << Columns()
                                                 << "6\tFinn\tRome\n5\tEve\tOslo\n3\tCleo\tParis";
    }
    void plainText()
    {
        QFETCH(bool, narrowed);
        QFETCH(Rowset, rows);
        QFETCH(Columns, columns);
        QFETCH(QString, text);
        OpenSheet s = open();
        if (narrowed) {
            // Only Lima goes here, unlike in narrow(), so Finn of Rome comes first from Z to A.
            s->setFilters({Filter(QStringLiteral("city"), Filter::Operation::notEquals,
                                  QStringLiteral("Lima"))});
            s->setSorts({{QStringLiteral("name"), false}});
            s->setHidden({QStringLiteral("score")});
            settle(*s.sheet);
        }
        QCOMPARE(await(s->plainText(rows, columns)), std::optional<QString>(text));
        QVERIFY(!s->error());
        QVERIFY(s->changes().isEmpty());
        QCOMPARE(s.broken(), QString());
    }

    void singleCellKeepsItsTab()
    {
        OpenSheet s = open();
        await(s->edit(0, 1, QStringLiteral("A\tB")));
        QCOMPARE(await(s->plainText({0}, QList<int>{1})), std::optional<QString>("A\tB"));
        // No rows means nothing to copy, which is not an error, unlike the refusal past the limit.
        QCOMPARE(await(s->plainText({}, std::nullopt)), std::nullopt);
        QVERIFY(!s->error());
    }

    void text_data()
    {
        QTest::addColumn<RowText::Format>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("tab-separated")
            << RowText::Format::tsv << "id\tname\tcity\n5\tEve\tOslo\n3\tCleo\tParis";
        QTest::newRow("csv") << RowText::Format::csv << "id,name,city\n5,Eve,Oslo\n3,Cleo,Paris";
    }
    void text()
    {
        QFETCH(RowText::Format, format);
        QFETCH(QString, text);
        OpenSheet s = open();
        narrow(s);
        QCOMPARE(s->shown().rowCount, 4); // Eve, Cleo, Ben, Ada
        // Unlike plainText, this text starts with a line of column names; the hidden score is
        // missing there too.
        const std::optional<QString> copied = await(s->text({0, 1}, format));
        QVERIFY(copied);
        QCOMPARE(copied->trimmed(), text);
        QCOMPARE(s.broken(), QString());
    }

    void exportWritesTheRowsOnShow()
    {
        OpenSheet s = open();
        narrow(s);
        const QString to = QDir::temp().filePath(QStringLiteral("selected.csv"));
        // Row 2, Ben, is left out on purpose: the file must hold the rows named, not the whole
        // span from 0 to 3.
        QVERIFY(await(s->exported({0, 1, 3}, to)));
        QFile file(to);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(),
                 QStringLiteral("id,name,city\n5,Eve,Oslo\n3,Cleo,Paris\n1,Ada,Paris"));
        QVERIFY(!await(s->exported({0}, QStringLiteral("/nowhere/at/all.csv"))));
        QVERIFY(s->error());
    }

    void copyLimit()
    {
        // range(100001) runs from 0 to 100000, one row more than may be copied.
        OpenSheet s(*m_engine, QStringLiteral("many_rows"),
                    QStringLiteral("SELECT range AS k, 'n' || range AS name FROM range(100001)"),
                    QStringLiteral("/nowhere/many.csv"));
        Rowset rows;
        for (qint64 i = 0; i < 100000; ++i)
            rows.append(i);
        const std::optional<QString> copied = await(s->plainText(rows, std::nullopt));
        QVERIFY(copied);
        // Line breaks stand only between rows, so 100,000 rows have 99,999 of them.
        QCOMPARE(copied->count(u'\n'), 99999);
        QVERIFY(copied->endsWith(QStringLiteral("99999\tn99999")));
        QVERIFY(await(s->text(rows, RowText::Format::csv)));
        QVERIFY(!s->error());

        rows.append(100000);
        const QString refusal = QStringLiteral(
            "100,001 rows are too many to copy. Export Selected Rows writes them to a file.");
        QCOMPARE(await(s->plainText(rows, std::nullopt)), std::nullopt);
        QCOMPARE(s->error(), std::optional<QString>(refusal));
        // Cleared so that the next check can only pass on an error set by text() itself.
        s->setError(std::nullopt);
        QCOMPARE(await(s->text(rows, RowText::Format::json)), std::nullopt);
        QCOMPARE(s->error(), std::optional<QString>(refusal));
        QCOMPARE(s.broken(), QString());
    }
};

TESSARY_TEST(SheetCopyTests);
#include "SheetCopyTests.moc"
