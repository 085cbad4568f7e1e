/*
 * Runs exports and whole-table writes against one shared engine and compares the files with known
 * bytes or with what a second read finds. initTestCase builds ex, the view exv over it and the
 * table exr; the tests read these without changing them, so their order doesn't matter. exported
 * writes the shown rows of a table or view to a path, while write and writeWorkbook replace a file
 * whole and must leave the old one untouched when they fail. Workbooks are read back with
 * Workbook::convert, and with LibreOffice where it is installed.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "Workbook/Workbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

Q_DECLARE_METATYPE(Engine::ExportFormat)

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as (missing), so it doesn't pass for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

QStringList everything(const QString &folder)
{
    // Hidden and System bring in dot files and links whose target is gone, so a temporary file
    // left by a write shows up whatever its name.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // Four octal digits: the setuid, setgid and sticky bits count too when a rewrite has to keep a
    // file's mode.
    return info.st_mode & 07777;
}

// The sheets of a workbook as our own reader converts them: name, then the CSV text.
QList<QPair<QString, QByteArray>> readBack(const QString &workbook, const QTemporaryDir &dir)
{
    // baseName stops at the first dot, so book edited.xlsx goes to "read-book edited". Two
    // workbooks of one base name in the same directory would share a folder.
    const QString folder = dir.filePath(QStringLiteral("read-") + QFileInfo(workbook).baseName());
    QDir().mkpath(folder);
    QList<QPair<QString, QByteArray>> sheets;
    for (const Workbook::Sheet &sheet : Workbook::convert(workbook, folder))
        sheets.append({sheet.name, contents(sheet.csv)});
    return sheets;
}

} // namespace

// Exports and whole-table writes, through the real engine and real files.
class ExportTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;

private Q_SLOTS:
    void initTestCase()
    {
        // Ten rows, k from 0 to 9 with names n0 to n9. The factor 1.5 makes v a decimal with one
        // place, which is why 12.0 and not 12 appears in the CSV texts below.
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE ex AS SELECT range AS k, 'n' || range AS name, "
                           "range * 1.5 AS v FROM range(10)")));
        // Even keys, largest first.
        await(m_engine->materialize(
            QStringLiteral("exv"),
            QStringLiteral("SELECT rowid AS __tessary_row FROM ex WHERE k % 2 = 0 ORDER BY k DESC"),
            QStringLiteral("ex")));
        // Rows that went, came and moved: an updated list moves its row to the end.
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE exr AS SELECT * FROM (VALUES (3, 'c', [1]), (1, 'a', [2]), "
            "(2, 'b', [3])) t(k, name, l)")));
        // The rows start as 3, 1, 2. The delete leaves 3, 2, the insert gives 3, 2, 0, and the
        // list update rewrites 3 at the end: 2, 0, 3, the order the exr cases of delimited expect.
        await(m_engine->execute(QStringLiteral("DELETE FROM exr WHERE k = 1")));
        await(m_engine->execute(QStringLiteral("INSERT INTO exr VALUES (0, 'z', [4])")));
        await(m_engine->execute(QStringLiteral("UPDATE exr SET l = [5, 6] WHERE k = 3")));
    }

    void formats_data()
    {
        QTest::addColumn<Engine::ExportFormat>("format");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::newRow("csv") << Engine::ExportFormat::csv << "csv"
                             << "CSV"
                             << "csv";
        QTest::newRow("tsv") << Engine::ExportFormat::tsv << "tsv"
                             << "Tab-Separated"
                             << "tsv";
        QTest::newRow("json") << Engine::ExportFormat::json << "json"
                              << "JSON"
                              << "json";
        QTest::newRow("parquet") << Engine::ExportFormat::parquet << "parquet"
                                 << "Parquet"
                                 << "parquet";
        QTest::newRow("excel") << Engine::ExportFormat::excel << "excel"
                               << "Excel"
                               << "xlsx";
    }
    void formats()
    {
        QFETCH(Engine::ExportFormat, format);
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QCOMPARE(Engine::rawValue(format), raw);
        QCOMPARE(Engine::title(format), title);
        QCOMPARE(Engine::fileExtension(format), extension);
        QCOMPARE(Engine::exportFormat(raw), std::optional<Engine::ExportFormat>(format));
    }
    void formatOrderAndStrangers()
    {
        // The order of exportFormats is part of what is checked. The lookup is exact: xlsx is an
        // extension, not a raw value, and CSV isn't folded to csv.
        QList<QString> raws;
        for (Engine::ExportFormat format : Engine::exportFormats)
            raws.append(Engine::rawValue(format));
        QCOMPARE(raws, QList<QString>({"csv", "tsv", "json", "parquet", "excel"}));
        for (const char *other : {"xlsx", "CSV", "", "markdown"})
            QCOMPARE(Engine::exportFormat(QString::fromLatin1(other)), std::nullopt);
    }

    void delimited_data()
    {
        QTest::addColumn<Engine::ExportFormat>("format");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QByteArray>("expected");
        // v comes before k because the caller's column list sets the order in the file; the rows
        // follow the view, 8 down to 0, not the table.
        QTest::newRow("a view in view order, chosen columns")
            << Engine::ExportFormat::csv << "exv" << QStringList{"v", "k"}
            << QByteArray("v,k\n12.0,8\n9.0,6\n6.0,4\n3.0,2\n0.0,0\n");
        // An empty list in this column stands for no choice of columns. The view's __tessary_row
        // must not turn up in the header.
        QTest::newRow("all columns, no order column")
            << Engine::ExportFormat::csv << "exv" << QStringList()
            << QByteArray("k,name,v\n8,n8,12.0\n6,n6,9.0\n4,n4,6.0\n2,n2,3.0\n0,n0,0.0\n");
        QTest::newRow("tab-separated with a header")
            << Engine::ExportFormat::tsv << "exv" << QStringList{"name", "k"}
            << QByteArray("name\tk\nn8\t8\nn6\t6\nn4\t4\nn2\t2\nn0\t0\n");
        QTest::newRow("a table in its row order, chosen columns")
            << Engine::ExportFormat::csv << "exr" << QStringList{"name", "k"}
            << QByteArray("name,k\nb,2\nz,0\nc,3\n");
        QTest::newRow("a table in its row order, all columns")
            << Engine::ExportFormat::tsv << "exr" << QStringList()
            << QByteArray("k\tname\tl\n2\tb\t[3]\n0\tz\t[4]\n3\tc\t[5, 6]\n");
    }
    void delimited()
    {
        QFETCH(Engine::ExportFormat, format);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.") + Engine::fileExtension(format));
        await(m_engine->exported(table, path, format,
                                 columns.isEmpty() ? std::nullopt
                                                   : std::optional<QStringList>(columns)));
        QCOMPARE(contents(path), expected);
    }

    void json()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.json"));
        await(m_engine->exported(QStringLiteral("exv"), path, Engine::ExportFormat::json,
                                 QStringList{QStringLiteral("k"), QStringLiteral("name")}));
        // Parsed rather than compared as text, so spacing and line breaks may vary. A missing file
        // parses to a null document and fails the isArray check.
        const QJsonDocument document = QJsonDocument::fromJson(contents(path));
        QVERIFY(document.isArray());
        const QJsonArray rows = document.array();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.first().toObject(),
                 QJsonObject({{QStringLiteral("k"), 8}, {QStringLiteral("name"), "n8"}}));
    }

    // A Parquet file rewritten through a sibling reads back with the edit, and keeps its bits.
    void parquetRewrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.parquet"));
        await(m_engine->exported(QStringLiteral("ex"), path, Engine::ExportFormat::parquet,
                                 std::nullopt));
        ::chmod(QFile::encodeName(path).constData(), 0640);
        const Relation table = await(m_engine->importFile(path, QStringLiteral("pq"), {}));
        QCOMPARE(table.rowCount, 10);
        await(m_engine->setCell(QStringLiteral("pq"), 3, std::nullopt,
                                {QStringLiteral("name"), QStringLiteral("VARCHAR")},
                                QStringLiteral("changed")));
        // The target is the file the table came from, so it has to stay whole until the new
        // content is complete; the sibling then takes its place, and no second name may remain.
        await(m_engine->write(QStringLiteral("pq"), path, Engine::ExportFormat::parquet));
        QCOMPARE(everything(dir.path()), QStringList{QStringLiteral("data.parquet")});
        // 0640 differs from the 0644 a new file gets under a umask of 022, and from 0600, so a
        // write that forgot the old mode shows up.
        QCOMPARE(modeOf(path), mode_t(0640));
        // Imported again under another name, so the edit is looked for in the file and not in the
        // table pq. Two rows from position 2 are rows 2 and 3, and only row 3 was changed.
        await(m_engine->importFile(path, QStringLiteral("pq2"), {}));
        const Rows rows = await(m_engine->page(QStringLiteral("pq2"), 2, 2));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0][1], Cell(QStringLiteral("n2")));
        QCOMPARE(rows[1][1], Cell(QStringLiteral("changed")));
    }

    void writeWhereNothingWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.csv"));
        await(m_engine->write(QStringLiteral("exv"), path, Engine::ExportFormat::csv));
        QCOMPARE(everything(dir.path()), QStringList{QStringLiteral("new.csv")});
        QVERIFY(contents(path).startsWith("k,name,v\n8,n8,12.0\n"));
    }

    void writeFailure()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("kept.parquet"), "old bytes");
        // failure gives the error's message, or (no error) when the call went through. The wording
        // is left open; what counts is that the old bytes and the directory stay as they were.
        QVERIFY(failure(m_engine->write(QStringLiteral("no_such_table"), path,
                                        Engine::ExportFormat::parquet)) !=
                QStringLiteral("(no error)"));
        QCOMPARE(contents(path), QByteArray("old bytes"));
        QCOMPARE(everything(dir.path()), QStringList{QStringLiteral("kept.parquet")});
    }

    // A requested column the view lacks is left out without an error, and the others keep the
    // requested order: name, then k.
    void excelColumns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        await(m_engine->exported(
            QStringLiteral("exv"), path, Engine::ExportFormat::excel,
            QStringList{QStringLiteral("name"), QStringLiteral("missing"), QStringLiteral("k")}));
        const auto sheets = readBack(path, dir);
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets[0].first, QStringLiteral("Sheet1"));
        QCOMPARE(sheets[0].second, QByteArray("name,k\nn8,8\nn6,6\nn4,4\nn2,2\nn0,0\n"));
    }

    // The row limit is counted on what is shown, not on the table behind it.
    void excelRowLimit()
    {
        // An Excel sheet is 1,048,576 rows high. The header takes one, so 1,048,575 rows of data
        // fit and this table is one row too long.
        await(m_engine->execute(QStringLiteral(
            "CREATE OR REPLACE TABLE big AS SELECT range AS n FROM range(1048576)")));
        await(m_engine->materialize(
            QStringLiteral("bigv"),
            QStringLiteral("SELECT rowid AS __tessary_row FROM big WHERE n < 10 ORDER BY n"),
            QStringLiteral("big")));
        QTemporaryDir dir;
        const QString shown = dir.filePath(QStringLiteral("shown.xlsx"));
        await(m_engine->exported(QStringLiteral("bigv"), shown, Engine::ExportFormat::excel,
                                 std::nullopt));
        // Ten rows and the header give 11 line breaks. value(0) on an empty list gives an empty
        // pair, so a read-back without sheets ends in a mismatch and not in an out-of-range
        // access.
        QCOMPARE(readBack(shown, dir).value(0).second.count('\n'), 11);
        const QString all = dir.filePath(QStringLiteral("all.xlsx"));
        QCOMPARE(failure(m_engine->exported(QStringLiteral("big"), all, Engine::ExportFormat::excel,
                                            std::nullopt)),
                 QStringLiteral("An Excel sheet holds %1 rows, and Sheet1 has %2. Export it as "
                                "CSV or Parquet.")
                     .arg(QLocale().toString(1048575), QLocale().toString(1048576)));
        QVERIFY(!QFileInfo::exists(all));
        await(m_engine->drop(QStringLiteral("bigv")));
        await(m_engine->drop(QStringLiteral("big")));
    }

    void workbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book edited.xlsx"));
        // Each pair is a sheet's name and the table or view it shows, and the sheets keep the
        // order of the list. Five even rows and ten rows, each with a header, give 6 and 11 lines.
        await(m_engine->writeWorkbook({{QStringLiteral("Evens"), QStringLiteral("exv")},
                                       {QStringLiteral("All"), QStringLiteral("ex")}},
                                      path));
        const auto sheets = readBack(path, dir);
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[0].first, QStringLiteral("Evens"));
        QCOMPARE(sheets[1].first, QStringLiteral("All"));
        QCOMPARE(sheets[0].second.count('\n'), 6);
        QCOMPARE(sheets[1].second.count('\n'), 11);
    }

    void workbookFailure()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("copy.xlsx"), "as it was");
        // The first sheet could be written and the second names a table that doesn't exist, so the
        // failure may come with part of the book done; the old file must still survive.
        QVERIFY(failure(m_engine->writeWorkbook({{QStringLiteral("One"), QStringLiteral("ex")},
                                                 {QStringLiteral("Two"), QStringLiteral("gone")}},
                                                path)) != QStringLiteral("(no error)"));
        QCOMPARE(contents(path), QByteArray("as it was"));
        QCOMPARE(everything(dir.path()), QStringList{QStringLiteral("copy.xlsx")});
    }

    // Another program opens what is exported and finds the same cells.
    void libreOfficeOpensIt()
    {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        if (office.isEmpty())
            QSKIP("libreoffice is not installed: the read-back by another program is not checked");
        QTemporaryDir dir;
        await(m_engine->exported(QStringLiteral("exv"), dir.filePath(QStringLiteral("x.xlsx")),
                                 Engine::ExportFormat::excel, std::nullopt));
        await(m_engine->writeWorkbook({{QStringLiteral("Evens"), QStringLiteral("exv")}},
                                      dir.filePath(QStringLiteral("w.xlsx"))));
        await(m_engine->exported(QStringLiteral("exv"), dir.filePath(QStringLiteral("c.csv")),
                                 Engine::ExportFormat::csv, std::nullopt));
        const QString out = dir.filePath(QStringLiteral("out"));
        const auto convert = [&](const QString &to, const QStringList &files) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
            process.setProcessEnvironment(environment);
            // A profile of its own under the temporary directory keeps this run apart from a
            // LibreOffice the user has open, which would otherwise take over the request.
            process.start(office, QStringList{QStringLiteral("--headless"),
                                              QStringLiteral("-env:UserInstallation=file://") +
                                                  dir.path() + QStringLiteral("/profile"),
                                              QStringLiteral("--convert-to"), to,
                                              QStringLiteral("--outdir"), out} +
                                      files);
            // True means the process ended within three minutes, not that it converted anything;
            // the comparisons of the output catch that. After a timeout the destructor of QProcess
            // kills the process.
            return process.waitForFinished(180000);
        };
        QVERIFY(convert(QStringLiteral("csv"), {dir.filePath(QStringLiteral("x.xlsx")),
                                                dir.filePath(QStringLiteral("w.xlsx"))}));
        // v reads 12 and not 12.0: in a spreadsheet cell it is a number, and the trailing zero of
        // the decimal isn't kept.
        const QByteArray expected = "k,name,v\n8,n8,12\n6,n6,9\n4,n4,6\n2,n2,3\n0,n0,0\n";
        QCOMPARE(contents(out + QStringLiteral("/x.csv")), expected);
        QCOMPARE(contents(out + QStringLiteral("/w.csv")), expected);
        // The CSV export, opened as a spreadsheet and saved as a workbook, holds the same cells.
        QVERIFY(convert(QStringLiteral("xlsx"), {dir.filePath(QStringLiteral("c.csv"))}));
        QCOMPARE(readBack(out + QStringLiteral("/c.xlsx"), dir).value(0).second, expected);
    }
};

TESSARY_TEST(ExportTests);

#include "ExportTests.moc"
