/*
 * Drives CSVWriter against real files in temporary folders and compares the bytes, sizes and
 * permission bits that reach the disk. A row is made in a fixed order: beginRow, field calls with
 * rising columns, then endRow, which returns whether a line came of it. Tests that read the
 * contents back close the writer first, while the two large-output tests look at the file size
 * with the writer still open. The escaping table needs no file, as it calls the static escaped
 * function directly.
 */
#include "Base/EngineError.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Text/CSVWriter.h"
#include <QtTest>

#include <QFileInfo>

#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class CSVWriterTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        CSVWriter writer(path);
        writer.beginRow();
        // Columns count from 0, so starting at column 3 puts three commas in front: ",,,x".
        writer.field(3, "x");
        QVERIFY(writer.endRow());
        writer.beginRow();
        writer.field(2, "a");
        writer.field(1, "b"); // left of one written: dropped
        QVERIFY(writer.endRow());
        writer.beginRow();
        writer.field(0, "first");
        // A column has to lie past the last one written, so the repeat is dropped and "first"
        // stands.
        writer.field(0, "second");
        QVERIFY(writer.endRow());
        writer.beginRow();
        QVERIFY(!writer.endRow()); // no field, no line
        writer.beginRow();
        writer.field(0, "");
        QVERIFY(writer.endRow()); // an empty field still makes a line
        writer.beginRow();
        writer.field(0, "a");
        writer.field(2, "c");
        QVERIFY(writer.endRow());
        writer.close();
        QCOMPARE(contents(path), QByteArray(",,,x\n,,a\nfirst\n\na,,c\n"));
    }

    // Qt Test calls escaping() once for each row added here, so the column names and types must
    // match its QFETCH lines.
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("csv");
        QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
        QTest::newRow("quote") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("tab stays bare") << "a\tb" << QByteArray("a\tb");
        QTest::newRow("spaces stay bare") << " a; b " << QByteArray(" a; b ");
        QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
        QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
        QTest::newRow("empty") << "" << QByteArray("");
        // The expected bytes are split before the last letter because e is a hex digit and would
        // be taken into the \x9f escape.
        QTest::newRow("utf-8") << "Grüße"
                               << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                             "e");
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, csv);
        QCOMPARE(CSVWriter::escaped(QStringView(text)), csv);
    }

    // Nothing reaches the file until a row brings the buffer to 1 MiB, and every write ends
    // on a line feed.
    void writesInChunks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.csv"));
        CSVWriter writer(path);
        const QByteArray field(99, 'x'); // 100 bytes a line
        qint64 lines = 0;
        // A new QFileInfo on each pass, since one object may go on giving a cached size.
        while (QFileInfo(path).size() == 0) {
            writer.beginRow();
            writer.field(0, field);
            QVERIFY(writer.endRow());
            ++lines;
            // 20,000 lines are 2,000,000 bytes, so a writer that never wrote would fail here
            // instead of looping for ever.
            QVERIFY(lines <= 20000);
        }
        // 10,485 lines make 1,048,500 bytes, 76 short of the limit; one more makes 1,048,600.
        QCOMPARE(lines, qint64(10486)); // the first line that brings it to 1,048,576 bytes
        QCOMPARE(QFileInfo(path).size(), lines * 100);
        writer.close();
        QCOMPARE(QFileInfo(path).size(), lines * 100);
    }

    // A row of many wide cells (one shared string used 16,384 times, say) goes out as its
    // fields come rather than being held until it ends.
    void wideRowGoesOutAsItComes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.csv"));
        CSVWriter writer(path);
        const QByteArray wide(64 << 10, 'w');
        writer.beginRow();
        for (qint64 column = 0; column < 48; ++column)
            writer.field(column, wide);
        // The 48 fields come to 3 MiB, of which at least 2 MiB must be on disk while the row is
        // still open.
        QVERIFY(QFileInfo(path).size() >= 2 << 20);
        QVERIFY(writer.endRow());
        writer.close();
        // Each field brings one more byte: 47 commas and the closing line feed.
        QCOMPARE(QFileInfo(path).size(), 48 * (wide.size() + 1));
        QCOMPARE(contents(path).count(','), qsizetype(47));
    }

    // Converted sheets hold the user's data: only the owner may read them.
    void privateFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("private.csv"));
        writeFile(dir, QStringLiteral("private.csv"), "old contents\n");
        ::chmod(QFile::encodeName(path).constData(), 0644);
        // With the old file gone, the 0600 checked below is the mode of a file the writer created.
        QFile::remove(path);
        CSVWriter writer(path);
        writer.close();
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        QCOMPARE(QFileInfo(path).size(), qint64(0));
    }

    void unwritableFolder()
    {
        try {
            // The constructor itself throws, before any row is begun.
            CSVWriter writer(QStringLiteral("/nonexistent-folder/x.csv"));
            QFAIL("made a writer for a folder that doesn't exist");
        } catch (const EngineError &error) {
            QVERIFY2(error.message.contains(QLatin1StringView("x.csv")), qPrintable(error.message));
        }
    }
};

TESSARY_TEST(CSVWriterTests);
#include "CSVWriterTests.moc"
