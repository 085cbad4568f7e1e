/*
 * Converts workbooks through a real engine and checks where the sheets land and how failures come
 * back. await turns what convertWorkbook starts into a list of sheets or a thrown EngineError, and
 * a CSV file named in that list is then opened as a table with run. Each test builds its own
 * Engine and calls discard at its end.
 */
#include "Engine/Engine.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    // Zeroed first, so a path that stat can't read gives mode 0 and fails the comparison instead
    // of showing stray bits.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

class EngineWorkbookTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsIntoItsFolder()
    {
        Engine engine;
        const QString book = QStringLiteral(TESSARY_FORMAT_FIXTURES "/workbooks/lo-formats.xlsx");
        const QList<Workbook::Sheet> first = await(engine.convertWorkbook(book));
        const QList<Workbook::Sheet> second = await(engine.convertWorkbook(book));
        QCOMPARE(first.size(), qsizetype(2));
        QCOMPARE(first[0].name, QStringLiteral("Formats"));
        QCOMPARE(first[0].rows, qint64(13));
        const QString folder = engine.folder() + QStringLiteral("/workbooks");
        // The folder and the files in it are for their owner alone: 0700 here, 0600 for each CSV
        // below.
        QCOMPARE(modeOf(folder), mode_t(0700));
        for (qsizetype i = 0; i < first.size(); ++i) {
            QCOMPARE(QFileInfo(first[i].csv).absolutePath(), folder);
            QVERIFY(first[i].csv != second[i].csv); // two conversions, two sets of files
            QVERIFY(QFileInfo::exists(first[i].csv));
            QCOMPARE(modeOf(first[i].csv), mode_t(0600));
            QVERIFY(QFileInfo(first[i].csv).fileName().startsWith(QLatin1StringView("sheet-")));
        }
        // The engine's queue stays free while a workbook converts; the sheets open as tables.
        const QString csv = first[1].csv;
        // With no header DuckDB numbers columns from column0, so column5 is the sixth;
        // null_padding fills shorter rows with NULLs.
        const Rows rows = await(engine.run([csv](Connection &c) {
            return c.rows(
                QStringLiteral("SELECT column5 FROM read_csv(") + Engine::literal(csv) +
                QStringLiteral(", header = false, all_varchar = true, null_padding = true)"));
        }));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1][0], QStringLiteral("far"));
        engine.discard();
    }

    void refusalsArriveAsTheyAre()
    {
        Engine engine;
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("page.xls"), "<html></html>");
        try {
            await(engine.convertWorkbook(path));
            QFAIL("a web page converted");
        } catch (const EngineError &error) {
            QVERIFY2(error.message.startsWith(QLatin1StringView("page.xls is a web page")),
                     qPrintable(error.message));
        }
        try {
            await(engine.convertWorkbook(dir.filePath(QStringLiteral("missing.xlsx"))));
            QFAIL("a missing file converted");
        } catch (const EngineError &error) {
            QVERIFY2(error.message.contains(QLatin1StringView("missing.xlsx")),
                     qPrintable(error.message));
        }
        engine.discard();
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class, or its
// meta-object is missing at link time.
TESSARY_TEST(EngineWorkbookTests);
#include "EngineWorkbookTests.moc"
