/*
 * Checks the lines of text that make up a diagnostic report: crash summaries, the list of recent
 * crashes, time spans, saved settings and the log excerpt. A crash report is a line of JSON
 * followed by a JSON body; tests pass one straight to the summarizer or write it into the crash
 * reports folder with a chosen date. That folder is shared, so recentReports clears it before and
 * after its work. The log is shared as well: logExcerpt has to start before any log store is
 * installed in the process.
 */
#include "Model/Diagnostics/CrashReports.h"
#include "Model/Diagnostics/DiagnosticReport.h"
#include "Platform/Defaults.h"
#include "Platform/LogStore.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

// The category name is part of each log line, so the endings expected in logExcerpt change with
// it.
Q_LOGGING_CATEGORY(lcReportTest, "tessary.reporttest")

namespace {

// The first line feed is what parts header from body, so a header passed in must not contain one.
QString report(const QString &header, const QString &body)
{
    return header + u'\n' + body;
}

// Creates the folder when needed, since clearReports removes it whole. A failed QVERIFY leaves
// only this helper, not the test that called it.
void writeReport(const QString &name, const QByteArray &bytes, const QDateTime &date)
{
    QDir().mkpath(CrashReports::folder());
    QFile file(CrashReports::folder() + u'/' + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // setFileTime needs an open file, and the date is set after the content has been written and
    // closed, because writing would move the modification time to the present.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(date, QFileDevice::FileModificationTime));
}

// Deletes the folder along with its content, so the first recentCrashes call in recentReports
// meets no folder at all.
void clearReports()
{
    QDir(CrashReports::folder()).removeRecursively();
}

const QString header = QString::fromUtf8(
    R"j({"app_version":"1.2","build_version":"7","timestamp":"2026-12-01 10:00:00.00 +0000"})j");

} // namespace

class DiagnosticReportTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void summaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QString name = QStringLiteral("Tessary-1.ips");
        // The first three rows fail in turn for a missing body, an empty one and one that is valid
        // JSON but an array. Each gives a single line naming the file.
        QTest::newRow("no line feed")
            << QStringLiteral("{}")
            << QStringList{name + QStringLiteral(": not a crash report Tessary can read")};
        QTest::newRow("empty body")
            << QStringLiteral("{}\n")
            << QStringList{name + QStringLiteral(": not a crash report Tessary can read")};
        QTest::newRow("body not an object")
            << QStringLiteral("{}\n[1]")
            << QStringList{name + QStringLiteral(": not a crash report Tessary can read")};
        // Two empty objects are still a readable report: missing values become question marks, and
        // the exception and thread lines are left out.
        QTest::newRow("nothing known")
            << QStringLiteral("{}\n{}") << QStringList{name, QStringLiteral("Tessary ? (?), ?")};
        // Without a captureTime in the body the header's timestamp is used, and it is shown whole,
        // fraction and zone included.
        QTest::newRow("time from the header")
            << report(header, QStringLiteral("{}"))
            << QStringList{name, QStringLiteral("Tessary 1.2 (7), 2026-12-01 10:00:00.00 +0000")};
        // The body's captureTime wins over the header and is cut to the second. Empty backtrace
        // lines are dropped and six are kept, so g is missing. There is one image, so index 5 and
        // index -1 both show a question mark; a frame without a symbol falls back to its
        // imageOffset, here + 100.
        QTest::newRow("everything")
            << report(header, QString::fromUtf8(R"j({"captureTime":"2026-12-02 11:12:13.456 +0000",
                 "exception":{"type":"SIGSEGV","signal":"SIGSEGV"},
                 "termination":{"indicator":"Segmentation fault: 11"},
                 "asiBacktraces":["a\n\nb\nc\nd\ne\nf\ng"],
                 "faultingThread":1,
                 "threads":[{"frames":[]},{"queue":"tessary.engine","frames":[
                    {"imageIndex":0,"symbol":"Engine::run()","symbolLocation":28},
                    {"imageIndex":5,"imageOffset":100},
                    {"imageIndex":-1}]}],
                 "usedImages":[{"name":"tessary"}]})j"))
            << QStringList{name,
                           QStringLiteral("Tessary 1.2 (7), 2026-12-02 11:12:13"),
                           QStringLiteral("Exception: SIGSEGV (SIGSEGV)"),
                           QStringLiteral("Termination: Segmentation fault: 11"),
                           QStringLiteral("Exception backtrace: a | b | c | d | e | f"),
                           QStringLiteral("Thread 1, tessary.engine"),
                           QStringLiteral("  0 tessary  Engine::run() + 28"),
                           QStringLiteral("  1 ? + 100"),
                           QStringLiteral("  2 ?")};
        // With no faultingThread the thread marked as triggered is chosen, here index 1. An
        // exception object that is present but empty does get a line, with a question mark.
        QTest::newRow("triggered thread")
            << report(
                   QStringLiteral("{}"),
                   QString::fromUtf8(
                       R"j({"exception":{},"threads":[{},{"triggered":true,"frames":[{"symbol":"f"}]}]})j"))
            << QStringList{name, QStringLiteral("Tessary ? (?), ?"), QStringLiteral("Exception: ?"),
                           QStringLiteral("Thread 1"), QStringLiteral("  0 ?  f")};
        QTest::newRow("no threads")
            << report(QStringLiteral("{}"), QString::fromUtf8(R"j({"threads":[]})j"))
            << QStringList{name, QStringLiteral("Tessary ? (?), ?")};
    }

    void summaries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(DiagnosticReport::summarizeCrash(text, QStringLiteral("Tessary-1.ips"), 12),
                 lines);
    }

    void framesAreCut()
    {
        QString frames;
        for (int i = 0; i < 20; ++i)
            frames += QString::fromUtf8(R"j({"symbol":"%1"},)j").arg(QString(200, u'x'));
        // Removes the comma after the last frame, which JSON does not allow.
        frames.chop(1);
        const QStringList lines = DiagnosticReport::summarizeCrash(
            report(QStringLiteral("{}"),
                   QString::fromUtf8(R"j({"threads":[{"frames":[%1]}]})j").arg(frames)),
            QStringLiteral("T.ips"), 12);
        // Three lines come before the frames: the file name, the version line and the thread
        // heading. Of the 20 frames 12 are kept.
        QCOMPARE(lines.size(), 3 + 12);
        // Frames count from 0, so the twelfth is number 11, and its symbol is cut from 200
        // characters to 160.
        QCOMPARE(lines.last(), QStringLiteral("  11 ?  ") + QString(160, u'x'));
    }

    void recentReports()
    {
        clearReports();
        QCOMPARE(DiagnosticReport::recentCrashes(14, 3),
                 QStringList{QStringLiteral("None in the last 14 days")});

        // All dates are taken from one moment, a minute apart, so the order from newest to oldest
        // is a, b, c, d, e.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QByteArray crash = report(header, QStringLiteral("{}")).toUtf8();
        writeReport(QStringLiteral("Tessary-a.ips"), crash, now.addSecs(-60));
        writeReport(QStringLiteral("Tessary-b.hang"), "x", now.addSecs(-120));
        writeReport(QStringLiteral("Tessary-c.spin"), "x", now.addSecs(-180));
        // This one has no line feed and cannot be summarized, but it still counts as one of the
        // five.
        writeReport(QStringLiteral("Tessary-d.ips"), "{}", now.addSecs(-240));
        writeReport(QStringLiteral("Tessary-e.ips"), crash, now.addSecs(-300));
        // Not listed: another extension, another letter case, too old.
        writeReport(QStringLiteral("Tessary-f.log"), "x", now);
        // Dated now, like the .log file above, so it would head the list if it were let in.
        writeReport(QStringLiteral("tessary-g.ips"), crash, now);
        // Five seconds beyond the 14 days of 86400 seconds each.
        writeReport(QStringLiteral("Tessary-h.ips"), crash, now.addSecs(-14 * 86400 - 5));

        const QStringList lines = DiagnosticReport::recentCrashes(14, 3);
        QCOMPARE(lines.first(), QStringLiteral("5 in the last 14 days, newest 3 below"));
        // An empty line precedes each report. The .hang and .spin files are listed by name alone;
        // their content is not summarized.
        const QStringList expected{QStringLiteral("5 in the last 14 days, newest 3 below"),
                                   QString(),
                                   QStringLiteral("Tessary-a.ips"),
                                   QStringLiteral("Tessary 1.2 (7), 2026-12-01 10:00:00.00 +0000"),
                                   QString(),
                                   QStringLiteral("Tessary-b.hang"),
                                   QString(),
                                   QStringLiteral("Tessary-c.spin")};
        QCOMPARE(lines, expected);
        // When the limit covers all five reports, the part about the newest ones is dropped.
        QCOMPARE(DiagnosticReport::recentCrashes(14, 5).first(),
                 QStringLiteral("5 in the last 14 days"));
        QVERIFY(DiagnosticReport::recentCrashes(14, 5).contains(
            QStringLiteral("Tessary-d.ips: not a crash report Tessary can read")));
        clearReports();
    }

    void spans_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // Spans are rounded down and the unit changes at two hours and at two days: 7199 s is
        // still 119 min, 7200 s is 2 h, 172740 s is 47 h and 172800 s is 2 days. Negative input
        // counts as zero.
        QTest::newRow("negative") << -5.0 << QStringLiteral("0 min");
        QTest::newRow("119:59") << 119 * 60 + 59.0 << QStringLiteral("119 min");
        QTest::newRow("two hours") << 7200.0 << QStringLiteral("2 h");
        QTest::newRow("47:59") << (47 * 60 + 59) * 60.0 << QStringLiteral("47 h");
        QTest::newRow("48 hours") << 48 * 3600.0 << QStringLiteral("2 days");
    }

    void spans()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(DiagnosticReport::span(seconds), text);
    }

    void settingsAreMasked()
    {
        QTemporaryDir dir;
        Defaults store(dir.filePath(QStringLiteral("settings.json")));
        QCOMPARE(DiagnosticReport::settings(store), QStringList{QStringLiteral("None saved")});
        // Only the length of this text may appear, even for one character, whereas the value of
        // look below is shown as it is.
        store.setValue(QStringLiteral("lastQuery"), QStringLiteral("x"));
        store.setValue(QStringLiteral("showsFilters"), true);
        store.setValue(QStringLiteral("rowHeight"), 3);
        store.setValue(QStringLiteral("scale"), 1.5);
        store.setValue(QStringLiteral("theme"), QStringLiteral("/home/me"));
        store.setValue(QStringLiteral("look"), QStringLiteral("paper"));
        store.setValue(QStringLiteral("recentFiles"), QStringList{QStringLiteral("/a")});
        // This key and the next two must leave no line at all, not even a masked one: 13 values
        // are stored and 10 lines expected.
        store.setValue(QStringLiteral("agentToken"), QStringLiteral("s3cret"));
        store.setValue(QStringLiteral("SUEnableAutomaticChecks"), true);
        store.setValue(QStringLiteral("NSWindow"), 1);
        // A path inside a key is masked as well: the part after the colon is replaced by its
        // length, here 23 characters, and the map by its number of entries.
        store.setValue(QStringLiteral("readOptions:/home/me/data/sales.csv"),
                       QVariantMap{{QStringLiteral("delimiter"), QStringLiteral(";")}});
        store.setValue(QStringLiteral("frozen:/home/me/a.csv"), 2);
        store.setValue(QStringLiteral("firstRun"),
                       QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        // The lines come sorted by key, not in the order the values were stored.
        const QStringList expected{QStringLiteral("firstRun: 2026-01-02T03:04:05Z"),
                                   QStringLiteral("frozen:(path, 14 characters): 2"),
                                   QStringLiteral("lastQuery: (text, 1 characters)"),
                                   QStringLiteral("look: paper"),
                                   QStringLiteral("readOptions:(path, 23 characters): (1 entry)"),
                                   QStringLiteral("recentFiles: (1 item)"),
                                   QStringLiteral("rowHeight: 3"),
                                   QStringLiteral("scale: 1.5"),
                                   QStringLiteral("showsFilters: On"),
                                   QStringLiteral("theme: (text, 8 characters)")};
        QCOMPARE(DiagnosticReport::settings(store), expected);
    }

    void logExcerpt()
    {
        QTemporaryDir dir;
        // Has to come before install, as it expects that there is no log to read yet.
        QCOMPARE(DiagnosticReport::recentLog(30, 300),
                 QStringList{QStringLiteral("The log could not be read.")});
        Platform::LogStore::install(dir.filePath(QStringLiteral("tessary.log")));
        // A debug message alone must leave the excerpt without entries.
        qCDebug(lcReportTest) << "only debug";
        QCOMPARE(DiagnosticReport::recentLog(30, 300), QStringList{QStringLiteral("No entries")});
        for (int i = 0; i < 301; ++i)
            qCInfo(lcReportTest, "line %d\nwith a break", i);
        qCCritical(lcReportTest, "gone wrong");
        const QStringList lines = DiagnosticReport::recentLog(30, 300);
        QCOMPARE(lines.size(), 300);
        QVERIFY2(lines.first().endsWith(
                     QStringLiteral(" info [tessary.reporttest] line 2\nwith a break")),
                 qPrintable(lines.first()));
        QVERIFY(lines.last().endsWith(QStringLiteral(" ERROR [tessary.reporttest] gone wrong")));
        // In Qt's hexadecimal permission flags 0x0077 covers group and others, so only the owner
        // may have access to the log file.
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("tessary.log"))).permissions() & 0x0077, 0);
    }
};

TESSARY_TEST(DiagnosticReportTests);

#include "DiagnosticReportTests.moc"
