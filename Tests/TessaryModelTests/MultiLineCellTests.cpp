/*
 * Writes a small CSV file with a line break inside a quoted cell, opens it as a sheet, edits
 * another record and saves. The saved bytes are then compared with those written, and the file is
 * opened a second time to read the cells back. The rows share one engine and one folder.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

namespace {

QByteArray contents(const QString &path)
{
    // A file that won't open reads as a text no test file starts with, so the byte check fails and
    // prints it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

} // namespace

// Delimited files whose cells hold line breaks inside quotes open, take an edit through the
// sheet, save and open again, through the real engine on real files.
class MultiLineCellTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    // Numbers the files, so that no data row writes over the file of an earlier one in the shared
    // folder.
    int m_files = 0;

private Q_SLOTS:
    void editSavesAndReopens_data()
    {
        QTest::addColumn<int>("column");     // where the cell with a line break is
        QTest::addColumn<bool>("doubled");   // whether it holds doubled quotes too
        QTest::addColumn<QByteArray>("end"); // the file's line ending
        // Three places, with and without doubled quotes, in two line endings: 12 rows.
        const QList<std::pair<const char *, int>> places = {
            {"first", 0}, {"middle", 1}, {"last", 2}};
        for (const auto &[place, column] : places)
            for (const bool doubled : {false, true})
                for (const QByteArray &end : {QByteArray("\n"), QByteArray("\r\n")})
                    QTest::addRow("%s column%s, %s", place, doubled ? " with \"\"" : "",
                                  end == "\n" ? "LF" : "CR LF")
                        << column << doubled << end;
    }
    void editSavesAndReopens()
    {
        QFETCH(int, column);
        QFETCH(bool, doubled);
        QFETCH(QByteArray, end);
        const QByteArray quoted =
            doubled ? "\"say \"\"hi\"\"" + end + "there\"" : "\"two" + end + "lines\"";
        // The cell as the sheet shows it: outer quotes gone, doubled quotes single, the line
        // ending inside kept as written.
        const QString value =
            QString::fromUtf8(doubled ? "say \"hi\"" + end + "there" : "two" + end + "lines");
        QList<QByteArray> middle = {"1", "2", "3"};
        middle[column] = quoted;
        // All bytes before the last record. The edit goes to that last record, so the save must
        // leave these as they are.
        const QByteArray kept = "x,y,z" + end + "a,b,c" + end + middle.join(',') + end;
        const QString path =
            writeFile(m_dir, QStringLiteral("notes%1.csv").arg(++m_files), kept + "g,h,i" + end);

        OpenSheet s(*m_engine, path, QStringLiteral("notes"));
        // Three records though the file has five lines: the header isn't counted and the broken
        // cell doesn't split its record.
        QCOMPARE(s->base().rowCount, 3);
        QCOMPARE(s.column(s->base().columns[column].name).value(1), value);

        // A comma, quotes and a line feed, each of which forces quoting in CSV.
        const QString edited = QStringLiteral("a, \"b\"\nc");
        // Row 2 lies after the broken cell, so a save that counted lines instead of records would
        // change the wrong place.
        await(s->edit(2, 0, edited));
        QVERIFY(await(s->save({})));
        QVERIFY2(!s->error(), qPrintable(s->error().value_or(QString())));
        const QByteArray saved = contents(path);
        QVERIFY2(saved.startsWith(kept), saved.constData());

        OpenSheet again(*m_engine, path, QStringLiteral("again"));
        QCOMPARE(again->base().rowCount, 3);
        const QList<ColumnInfo> columns = again->base().columns;
        QCOMPARE(again.column(columns[column].name).value(1), value);
        QCOMPARE(again.column(columns[0].name).value(2), edited);
        QCOMPARE(again.column(columns[2].name).value(2), QStringLiteral("i"));
    }
};

TESSARY_TEST(MultiLineCellTests);
#include "MultiLineCellTests.moc"
