/*
 * Tests PreviewController inside the test process, as the table model it is and through the footer
 * and table view it hands out. Content reaches it in two ways: prepare() has it load a real file
 * and waits for its completion handler, while show() takes parsed text, a size and an optional
 * line count directly, which lets footers and layout be tested without files. For a file too long
 * to show whole, a line count goes on after completion and changes the footer later. Texts depend
 * on the default locale, so it is fixed to US English and restored after each test.
 */
#include "PreviewController.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <memory>

using Rows = QList<QStringList>;

namespace {

// "id,name" over count rows of seven bytes each: "0001,x".
QByteArray idRows(int count)
{
    QByteArray bytes("id,name\n");
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray::number(i).rightJustified(4, '0') + ",x\n";
    return bytes;
}

// Prepares the preview and waits for the completion handler; footer is the text it found then.
std::error_code prepare(PreviewController &controller, const QString &path,
                        QString *footer = nullptr, int *calls = nullptr)
{
    QEventLoop loop;
    std::optional<std::error_code> result;
    // The footer is read inside the handler, before a later line count can change its text.
    controller.preparePreviewOfFile(path, [&, calls](std::error_code error) {
        if (calls)
            ++*calls;
        if (footer)
            *footer = controller.footer()->text();
        result = error;
        loop.quit();
    });
    // The loop is the timer's context object, so a timer still pending when this function returns
    // dies with the loop.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // The handler may already have run by now. Its quit() would then have had no loop to stop, and
    // exec() would sit out the full ten seconds.
    if (!result)
        loop.exec();
    if (!result)
        qFatal("the preview never completed");
    return *result;
}

// The values count from 0, so the last of 1,000 rows holds "999". The truncated flag says that the
// source goes on beyond these rows.
DelimitedText oneColumn(int rows, bool truncated)
{
    DelimitedText text;
    text.header = {"a"};
    for (int i = 0; i < rows; ++i)
        text.rows.append({QString::number(i)});
    text.truncated = truncated;
    return text;
}

} // namespace

class PreviewControllerTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs after each test, failed ones included, so a test may change the locale without putting
    // it back. Waiting for the thread pool keeps a count begun by one test from running on into
    // the next.
    void cleanup()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QThreadPool::globalInstance()->waitForDone();
    }

    void footers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("footer");
        // Model columns, which are one more than the footer names because of the row numbers:
        // "a,b" gives 3.
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // An empty file still gets the row-number column, and its footer leaves the size out.
        QTest::newRow("empty file") << QByteArray() << "0 rows \u00B7 0 columns" << 1 << 0;
        QTest::newRow("one row, one column")
            << QByteArray("a\n1\n") << "1 row \u00B7 1 column \u00B7 4 bytes" << 2 << 1;
        QTest::newRow("header only")
            << QByteArray("a,b\n") << "0 rows \u00B7 2 columns \u00B7 4 bytes" << 3 << 0;
        // The semicolon has to be recognised as the separator, or there would be a single column.
        QTest::newRow("two rows") << QByteArray("a;b\n1;2\n3;4\n")
                                  << "2 rows \u00B7 2 columns \u00B7 12 bytes" << 3 << 2;
        // Exactly 1,000 rows are still a whole file, so the footer doesn't begin with "First". The
        // size is 8 bytes of header and 1,000 times 7, 7,008 in all, shown as 7.0 kB.
        QTest::newRow("a thousand rows")
            << idRows(1000) << "1,000 rows \u00B7 2 columns \u00B7 7.0 kB" << 3 << 1000;
    }
    void footers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, footer);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QTemporaryDir dir;
        PreviewController controller;
        // Before anything is shown even the row-number column is absent.
        QCOMPARE(controller.columnCount(), 0);
        QCOMPARE(prepare(controller, writeFile(dir, "data.csv", bytes)), std::error_code());
        QCOMPARE(controller.footer()->text(), footer);
        // The row-number column is there even when the file gives nothing else.
        QCOMPARE(controller.columnCount(), columns);
        QCOMPARE(controller.table()->model()->columnCount(), columns);
        QCOMPARE(controller.headerData(0, Qt::Horizontal, PreviewController::IdentifierRole),
                 QVariant(PreviewController::numberID));
        QCOMPARE(controller.table()->horizontalHeader()->sectionSize(0), 48);
        QCOMPARE(controller.rowCount(), rows);
    }

    void countedFooter()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "long.csv", idRows(1500));
        PreviewController controller;
        // Set up before the file is loaded, so that the first reset is counted too.
        QSignalSpy resets(&controller, &QAbstractItemModel::modelReset);
        QString first;
        int calls = 0;
        QCOMPARE(prepare(controller, path, &first, &calls), std::error_code());
        // Completion comes before the count, so there is no total yet. The size is 8 + 1,500 * 7 =
        // 10,508 bytes.
        QCOMPARE(first, "First 1,000 rows \u00B7 2 columns \u00B7 10.5 kB");
        // Keeps the event loop running until the count has reached the footer.
        QTRY_COMPARE(controller.footer()->text(),
                     "First 1,000 of about 1,500 rows \u00B7 2 columns \u00B7 10.5 kB");
        QCOMPARE(controller.rowCount(), 1000);
        // The second showing finds the same content: the table is not rebuilt.
        QCOMPARE(resets.count(), 1);
        // The later footer change must not call the completion handler again.
        QCOMPARE(calls, 1);
    }

    void footerCounts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("truncated");
        // A size of 0 leaves the size out of the footer.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("lines"); // -1: not counted
        QTest::addColumn<QString>("footer");
        QTest::newRow("not counted")
            << 1000 << true << qint64(0) << qint64(-1) << "First 1,000 rows \u00B7 1 column";
        // One line is the header alone, which leaves 0 rows; that is below the 1,000 on show, so
        // no total is given.
        QTest::newRow("count of one line")
            << 1000 << true << qint64(0) << qint64(1) << "First 1,000 rows \u00B7 1 column";
        // The header line is taken off the count: 123,457 lines make 123,456 rows.
        QTest::newRow("counted") << 1000 << true << qint64(0) << qint64(123457)
                                 << "First 1,000 of about 123,456 rows \u00B7 1 column";
        // 1,001 lines less the header equal the rows on show, and the total is still given. Only a
        // smaller one is dropped.
        QTest::newRow("counted, just the rows on show")
            << 1000 << true << qint64(0) << qint64(1001)
            << "First 1,000 of about 1,000 rows \u00B7 1 column";
        // A count below the rows on show is wrong (the file changed, or ends lines with lone
        // carriage returns): no total rather than a wrong one.
        QTest::newRow("count below the rows on show")
            << 1000 << true << qint64(0) << qint64(40) << "First 1,000 rows \u00B7 1 column";
        // Units are decimal: 52,428,800 bytes are 52.4 MB, though they would be 50 in units of
        // 1,024 * 1,024.
        QTest::newRow("with a size") << 1000 << true << qint64(52428800) << qint64(2000001)
                                     << "First 1,000 of about 2,000,000 rows \u00B7 1 column "
                                        "\u00B7 52.4 MB";
        // The flag, not the number of rows, brings in "First", so it appears even with 0 rows.
        QTest::newRow("cut before any row") << 0 << true << qint64(5000000) << qint64(-1)
                                            << "First 0 rows \u00B7 1 column \u00B7 5.0 MB";
        QTest::newRow("whole file") << 12 << false << qint64(999) << qint64(-1)
                                    << "12 rows \u00B7 1 column \u00B7 999 bytes";
    }
    void footerCounts()
    {
        QFETCH(int, rows);
        QFETCH(bool, truncated);
        QFETCH(qint64, size);
        QFETCH(qint64, lines);
        QFETCH(QString, footer);
        PreviewController controller;
        // A table row can't say "not counted" with a plain number, so -1 stands for it and becomes
        // an empty optional here.
        controller.show(oneColumn(rows, truncated), size,
                        lines < 0 ? std::nullopt : std::optional<qint64>(lines));
        QCOMPARE(controller.footer()->text(), footer);
    }

    void groupingFollowsTheLocale()
    {
        // Set before the controller exists, so that both the footer and the row numbers meet the
        // German locale; cleanup() restores the default.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        PreviewController controller;
        controller.show(oneColumn(1000, true), 0, 1501);
        QCOMPARE(controller.footer()->text(), "First 1.000 of about 1.500 rows \u00B7 1 column");
        QCOMPARE(controller.data(controller.index(999, 0)).toString(), "1.000");
    }

    // A column is numeric if its first 200 cells hold at least one value and every value among
    // them is a number as a whole. Empty cells count neither for nor against.
    void numeric_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("numbers and empty cells") << QStringList{"1", "2.5", "", "-3e4", ""} << true;
        QTest::newRow("a word") << QStringList{"12", "n/a"} << false;
        QTest::newRow("all empty") << QStringList{"", ""} << false;
        // The C library's own parser skips leading space, so this must be refused separately.
        QTest::newRow("leading space") << QStringList{"1", " 2"} << false;
        QTest::newRow("trailing space") << QStringList{"1", "2 "} << false;
        // Signs, hexadecimal, infinities and a missing digit on one side of the point are all
        // accepted. So is 1e400, though it lies beyond the range of a double.
        QTest::newRow("C library forms")
            << QStringList{"+5", "0x1A", "-0X1p3", "inf", "-Infinity", "nan", ".5", "5.", "1e400"}
            << true;
        QTest::newRow("decimal comma") << QStringList{"1,5"} << false;
        // A number with something left over isn't one: "1e" begins with a valid 1, but the "e"
        // remains.
        QTest::newRow("bare exponent") << QStringList{"1e"} << false;
        QTest::newRow("bare hexadecimal prefix") << QStringList{"0x"} << false;
        QTest::newRow("two signs") << QStringList{"+-1"} << false;
        QTest::newRow("grouped digits") << QStringList{"1,000"} << false;
        QTest::newRow("a point alone") << QStringList{"."} << false;
        // The only value is the 201st cell, just past those examined, so the column counts as
        // empty.
        QStringList emptyAhead(200, QString());
        emptyAhead.append("5");
        QTest::newRow("only empty cells in the first 200") << emptyAhead << false;
        // The reverse case: the word in the 201st cell goes unseen and the column stays numeric.
        QStringList wordLate(200, QStringLiteral("7"));
        wordLate.append("x");
        QTest::newRow("a word after the first 200") << wordLate << true;
    }
    void numeric()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, numeric);
        DelimitedText text;
        text.header = {"value", "label"};
        for (const QString &value : values)
            text.rows.append({value, "x"});
        PreviewController controller;
        controller.show(text, 0, std::nullopt);
        // The list covers the file's columns only, while model columns are shifted by one for the
        // row numbers: entry 0 belongs to model column 1. The label column is a fixed control that
        // must stay left-aligned.
        QCOMPARE(controller.numeric(), (QList<bool>{numeric, false}));
        const int side = numeric ? Qt::AlignRight : Qt::AlignLeft;
        // Drops the vertical flags, so that only left and right are compared.
        const auto alignment = [](const QVariant &value) {
            return value.toInt() & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alignment(controller.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole)), side);
        QCOMPARE(alignment(controller.data(controller.index(0, 1), Qt::TextAlignmentRole)), side);
        QCOMPARE(alignment(controller.data(controller.index(0, 2), Qt::TextAlignmentRole)),
                 int(Qt::AlignLeft));
        QCOMPARE(alignment(controller.data(controller.index(0, 0), Qt::TextAlignmentRole)),
                 int(Qt::AlignRight));
    }

    void columns()
    {
        DelimitedText text;
        const QString wide(1000, u'w');
        const QString title(80, u'T');
        text.header = {"a", "b", title, "d"};
        // The third column's cells are all empty, so only its title can make it wide.
        text.rows = {{"1", wide, "", "x"}, {"2", "y", "", "x"}};
        // These rows follow the two above, so i == 45 is the 48th row of the table, beyond the 40
        // that are measured.
        for (int i = 0; i < 50; ++i)
            text.rows.append({"3", "", "", i == 45 ? wide : QString("x")});
        PreviewController controller;
        controller.show(text, 0, std::nullopt);
        const QHeaderView *header = controller.table()->horizontalHeader();
        QCOMPARE(header->count(), 5);
        QCOMPARE(header->sectionSize(0), 48);
        // Widths stay between 60 and 360, whatever the contents measure; the row-number column has
        // a fixed 48 instead.
        QCOMPARE(header->sectionSize(1), 60);  // short values
        QCOMPARE(header->sectionSize(2), 360); // a very long value
        QCOMPARE(header->sectionSize(3), 360); // a very long title
        QCOMPARE(header->sectionSize(4), 60);  // the long value lies past the 40 rows measured
        QCOMPARE(header->minimumSectionSize(), 40);
        // Only the column's width is limited; the model still gives the whole title.
        QCOMPARE(controller.headerData(3, Qt::Horizontal).toString(), title);
        // Identifiers number the file's columns from 0, so model column 4 is "c3".
        QCOMPARE(controller.headerData(4, Qt::Horizontal, PreviewController::IdentifierRole),
                 QVariant("c3"));
        // A cell shows the first 400 characters of a longer value.
        QCOMPARE(controller.data(controller.index(0, 2)).toString(), QString(400, u'w'));
        QCOMPARE(controller.data(controller.index(1, 2)).toString(), "y");
    }

    void rowNumbers()
    {
        PreviewController controller;
        controller.show(oneColumn(1000, false), 0, std::nullopt);
        QCOMPARE(controller.data(controller.index(0, 0)).toString(), "1");
        QCOMPARE(controller.data(controller.index(999, 0)).toString(), "1,000");
        // Values are shown as they stand in the file; only the row numbers start at 1 and are
        // grouped.
        QCOMPARE(controller.data(controller.index(999, 1)).toString(), "999");
        const auto number = controller.data(controller.index(0, 0), Qt::ForegroundRole);
        const auto value = controller.data(controller.index(0, 1), Qt::ForegroundRole);
        // Row numbers are set apart by a lower alpha, which makes them fainter than the values.
        QVERIFY(number.value<QColor>().alphaF() < value.value<QColor>().alphaF());
    }

    void rebuildOnlyOnChange()
    {
        PreviewController controller;
        QSignalSpy resets(&controller, &QAbstractItemModel::modelReset);
        const DelimitedText empty;
        // The first showing must reset the model even with empty text, because the row-number
        // column appears and the column count goes from 0 to 1.
        controller.show(empty, 0, std::nullopt);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(controller.columnCount(), 1);
        // The same content again leaves the table alone.
        controller.show(empty, 0, std::nullopt);
        QCOMPARE(resets.count(), 1);
        controller.show(oneColumn(2, false), 0, std::nullopt);
        QCOMPARE(resets.count(), 2);
        QCOMPARE(controller.columnCount(), 2);
    }

    void readFailure()
    {
        QTemporaryDir dir;
        PreviewController controller;
        int calls = 0;
        const std::error_code error =
            prepare(controller, dir.filePath("missing.csv"), nullptr, &calls);
        // Equal error codes need the same category as well as the same number, so the controller
        // has to report this one in the generic category.
        QCOMPARE(error, std::make_error_code(std::errc::no_such_file_or_directory));
        QCOMPARE(calls, 1);
        // A failed read shows nothing: the model stays as it was before, without even the
        // row-number column.
        QCOMPARE(controller.columnCount(), 0);
        QCOMPARE(controller.footer()->text(), QString());
    }

    // Destroys the controller while its line count may still be running in the thread pool.
    void closingWhileCounting()
    {
        QTemporaryDir dir;
        QByteArray bytes("a,b\n");
        // Turns each run of 64 letters into 63 and a line end: 5,242,880 bytes make 81,920 lines,
        // enough to be cut and to keep the count busy.
        bytes += QByteArray(5 << 20, 'x').replace(QByteArray(64, 'x'), QByteArray(63, 'x') + '\n');
        const QString path = writeFile(dir, "big.csv", bytes);
        auto controller = std::make_unique<PreviewController>();
        QCOMPARE(prepare(*controller, path), std::error_code());
        // Only text that was cut is counted, so without this the test could pass with no count
        // under way.
        QVERIFY(controller->content().truncated);
        controller.reset();
        // The count ends and its showing finds no controller.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        // Delivers what the worker may have posted, after the wait so that nothing arrives later.
        // A result that still reached for the destroyed controller would do so here, inside the
        // test.
        QCoreApplication::sendPostedEvents();
    }
};

TESSARY_TEST(PreviewControllerTests);
#include "PreviewControllerTests.moc"
