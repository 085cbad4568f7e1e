/*
 * Pins the text of the diagnostic report: head lines about open tables and agents, facts read from
 * /proc, the list of other running copies, and the whole report on the clipboard. The head tests
 * hand sheets from sheet() to DiagnosticReport::state and pick single lines out of the result with
 * line(). The tables and sheets stay in the test object and are shared by its tests, so table
 * numbers run on from one test to the next. The two copy tests overwrite the clipboard and read it
 * back.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Diagnostics/DiagnosticHead.h"
#include "Model/Agents/AgentService.h"
#include "Model/Diagnostics/DiagnosticReport.h"
#include "Model/Sheet/Sheet.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class DiagnosticHeadTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Owns the sheets, so the plain pointers from sheet() stay valid across tests. It stands after
    // m_engine because members are destroyed in reverse order: the sheets go while their engine
    // still exists.
    std::vector<std::unique_ptr<Sheet>> m_sheets;

    // Makes a real table of the given number of rows and a sheet over it; 0 rows gives an empty
    // table. A file sheet with no url is the one the report counts as new.
    const Sheet *sheet(Sheet::Kind kind, std::optional<QString> url, qint64 rows)
    {
        // The number of sheets so far names the table: t0, t1 and so on. Names can't repeat, as
        // nothing is ever taken out of m_sheets.
        const QString name = QStringLiteral("t%1").arg(m_sheets.size());
        await(
            m_engine->execute(QStringLiteral("CREATE TABLE %1 AS SELECT range AS n FROM range(%2)")
                                  .arg(name)
                                  .arg(rows)));
        Relation relation{name, {ColumnInfo{QStringLiteral("n"), QStringLiteral("BIGINT")}}, rows};
        m_sheets.push_back(std::make_unique<Sheet>(Sheet::Setup{
            .kind = kind, .title = name, .url = url, .base = relation, .engine = *m_engine}));
        return m_sheets.back().get();
    }

    // Finds the first line with this beginning, case included. The fallback text lets a test check
    // that a line is absent, and makes a failed comparison readable.
    static QString line(const QStringList &lines, const QString &start)
    {
        for (const QString &each : lines)
            if (each.startsWith(start))
                return each;
        return QStringLiteral("(no line)");
    }

private Q_SLOTS:
    void noTables()
    {
        const QStringList lines = DiagnosticReport::state({}, {});
        QCOMPARE(lines.first(), QStringLiteral("Tessary diagnostic report"));
        QCOMPARE(line(lines, QStringLiteral("Files open")), QStringLiteral("Files open: 0"));
        // With no files open the line of row counts is left out, not written with zeros.
        QCOMPARE(line(lines, QStringLiteral("Rows:")), QStringLiteral("(no line)"));
        QCOMPARE(line(lines, QStringLiteral("Query results")),
                 QStringLiteral("Query results and summaries open: 0"));
        QCOMPARE(line(lines, QStringLiteral("Agents:")),
                 QStringLiteral("Agents: off, changes off, not listening"));
        QVERIFY(line(lines, QStringLiteral("Tessary: ")).contains(u'('));
        QVERIFY(line(lines, QStringLiteral("Linux: ")).contains(QStringLiteral(", kernel ")));
        // The list ends in an empty string, so joining it with newlines ends the head with a line
        // break.
        QCOMPARE(lines.last(), QString());
    }

    // The kernel's files say they are empty: they are read to their end all the same.
    void machineFactsAreRead()
    {
        QCOMPARE(QFileInfo(QStringLiteral("/proc/self/status")).size(), 0);
        // The kernel keeps only the first 15 characters of a process name, so a longer file name
        // has to be cut before comparing.
        QCOMPARE(DiagnosticReport::firstLine(QStringLiteral("/proc/self/status"), "Name"),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15));
        QCOMPARE(DiagnosticReport::firstLine(QStringLiteral("/proc/self/status"), "Nothing"),
                 QString());
        const QString chip = line(DiagnosticReport::state({}, {}), QStringLiteral("Chip: "));
        // Some processors give no model name in cpuinfo; only where there is one must the report
        // show it instead of a question mark.
        if (DiagnosticReport::firstLine(QStringLiteral("/proc/cpuinfo"), "model name").isEmpty())
            QSKIP("This processor names no model.");
        QVERIFY2(!chip.startsWith(QStringLiteral("Chip: ?")), qPrintable(chip));
    }

    // Two copies started from one place are listed once; a copy of another user is not listed.
    void otherCopiesAreThePersonsOwnOnce()
    {
        QTemporaryDir dir(QStringLiteral("/tmp/tessary-copies-XXXXXX"));
        QVERIFY(dir.isValid());
        // A temporary directory is open to its owner alone. Without these rights the other user
        // could not reach the copy inside.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        QVERIFY(!sleep.isEmpty());
        // The process id in the name keeps copies of another test run from matching, so the first
        // check can expect none.
        const QString name =
            QStringLiteral("tessary-probe-%1").arg(QCoreApplication::applicationPid());
        const QString mine = dir.filePath(name);
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("theirs"))));
        // Both copies have the same file name, so a search by name alone would find this one too.
        const QString theirs = dir.filePath(QStringLiteral("theirs/") + name);
        for (const QString &copy : {mine, theirs}) {
            QVERIFY(QFile::copy(sleep, copy));
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
        }
        QFile::setPermissions(dir.filePath(QStringLiteral("theirs")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);
        std::vector<std::unique_ptr<QProcess>> running;
        // The process is stored before it is started, so the guard below reaches it even if
        // starting fails.
        auto start = [&](const QString &program, const QStringList &arguments) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->start(program, arguments);
            return running.back()->waitForStarted(10000);
        };
        // A failed check or a skip returns early, and this still stops the copies. Declared after
        // the vector and the directory, it runs before either is destroyed.
        auto stop = qScopeGuard([&] {
            for (const auto &process : running) {
                process->kill();
                process->waitForFinished(5000);
            }
        });
        QCOMPARE(DiagnosticReport::otherCopies(name), QStringLiteral("none"));
        QVERIFY(start(mine, {QStringLiteral("60")}));
        QVERIFY(start(mine, {QStringLiteral("60")}));
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        const bool other = ::getuid() == 0 && !setpriv.isEmpty();
        // setpriv replaces itself with the program it runs, so the process id stays the same and
        // the wait below can watch it through /proc.
        if (other)
            QVERIFY(
                start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), theirs, QStringLiteral("60")}));
        // The copies have their executable once started: wait for the kernel to say so.
        for (const auto &process : running)
            QTRY_VERIFY(QFileInfo(QStringLiteral("/proc/%1/exe").arg(process->processId()))
                            .symLinkTarget()
                            .endsWith(name));
        // Two processes from one path give that path once, with nothing added for the other user's
        // copy.
        QCOMPARE(DiagnosticReport::otherCopies(name), mine);
        // Skipping comes last, so the person's own copies are checked even without root.
        if (!other)
            QSKIP("Another user's copy needs root and setpriv to start.");
    }

    void tablesAreCountedNeverNamed()
    {
        QList<const Sheet *> sheets{
            sheet(Sheet::Kind::file, QStringLiteral("/home/me/Sales.CSV"), 10),
            sheet(Sheet::Kind::file, QStringLiteral("/home/me/other.csv"), 3),
            sheet(Sheet::Kind::file, QStringLiteral("/home/me/orders.json"), 7),
            sheet(Sheet::Kind::file, std::nullopt, 0), sheet(Sheet::Kind::query, std::nullopt, 2)};
        const QStringList lines =
            DiagnosticReport::state(sheets, {true, true, true, QStringLiteral("socket busy")});
        // Endings count without regard to case: Sales.CSV and other.csv make 2 csv. With one json
        // and one sheet without a url that is 4; the query is not a file.
        QCOMPARE(line(lines, QStringLiteral("Files open")),
                 QStringLiteral("Files open: 4 (1 json, 1 new, 2 csv)"));
        // 10 + 3 + 7 + 0 = 20: the query's 2 rows are left out.
        QCOMPARE(line(lines, QStringLiteral("Rows:")),
                 QStringLiteral("Rows: largest 10, all together 20"));
        QCOMPARE(line(lines, QStringLiteral("Query results")),
                 QStringLiteral("Query results and summaries open: 1"));
        QCOMPARE(line(lines, QStringLiteral("Agents:")),
                 QStringLiteral("Agents: on, changes allowed, listening (socket busy)"));
        const QString all = lines.join(u'\n');
        QVERIFY(!all.contains(QStringLiteral("Sales")));
        QVERIFY(!all.contains(QStringLiteral("orders")));
    }

    void kindsSortAsText()
    {
        QList<const Sheet *> sheets;
        for (int i = 0; i < 10; ++i)
            sheets.append(sheet(Sheet::Kind::file, QStringLiteral("/d/%1.json").arg(i), 1));
        sheets.append(sheet(Sheet::Kind::file, QStringLiteral("/d/a.csv"), 1));
        sheets.append(sheet(Sheet::Kind::file, QStringLiteral("/d/b.csv"), 1));
        // The entries are ordered as text with their counts in front, so "10 json" precedes "2
        // csv" because 1 sorts before 2. Ordering by number or by kind would put csv first.
        QCOMPARE(line(DiagnosticReport::state(sheets, {}), QStringLiteral("Files open")),
                 QStringLiteral("Files open: 12 (10 json, 2 csv)"));
    }

    void runningFrom_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("home")
            << QStringLiteral("/home/me/src/tessary/build/tessary")
            << QStringLiteral("~/src/tessary/build/tessary (not in /usr: it cannot update itself)");
        QTest::newRow("installed")
            << QStringLiteral("/usr/bin/tessary") << QStringLiteral("/usr/bin/tessary");
        // The slash at the end is dropped from the shown path.
        QTest::newRow("elsewhere")
            << QStringLiteral("/srv/tessary/")
            << QStringLiteral("/srv/tessary (not in /usr: it cannot update itself)");
        // The home directory must match as a whole path part: a bare text prefix would turn
        // /home/meg/tessary into ~g/tessary.
        QTest::newRow("a home-like prefix")
            << QStringLiteral("/home/meg/tessary")
            << QStringLiteral("/home/meg/tessary (not in /usr: it cannot update itself)");
    }

    void runningFrom()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(DiagnosticReport::runningFrom(path, QStringLiteral("/home/me")), shown);
    }

    void copyReadsTheModelsTablesAndTheAgentService()
    {
        TestModel m;
        // The first service made is the shared one the report reads.
        AgentService agents(
            *m.settings, m.model.get(),
            QFile::encodeName(m.dir.filePath(QStringLiteral("agent.sock"))).toStdString());
        // Makes sure the premise holds: were an earlier service the shared one, the report would
        // describe that one instead.
        QCOMPARE(&AgentService::shared(), &agents);
        // Set before apply(), so that the service takes up the setting and the report says changes
        // are off.
        m.settings->setValue(QStringLiteral("agentsCanEdit"), false);
        agents.apply();
        await(m->openFile(m.file(QStringLiteral("a.csv"), "n\n1\n2\n3\n"), true, true));
        await(m->openFile(m.file(QStringLiteral("b.CSV"), "n\n1\n2\n"), true, true));
        await(DiagnosticReport::copy(*m.model));
        const QString text = QGuiApplication::clipboard()->text();
        // The line breaks on both sides pin the whole line, so extra text before or after it
        // fails. The 3 and 2 data rows make 5 below; the heading line of each CSV is not counted.
        QVERIFY(text.contains(QStringLiteral("\nFiles open: 2 (2 csv)\n")));
        QVERIFY(text.contains(QStringLiteral("\nRows: largest 3, all together 5\n")));
        QVERIFY(text.contains(QStringLiteral("\nAgents: on, changes off, listening\n")));
        QVERIFY(!text.contains(m.dir.path()));
    }

    void copyPutsTheReportOnTheClipboard()
    {
        await(DiagnosticReport::copy({}, {}));
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.startsWith(QStringLiteral("Tessary diagnostic report\n\n## ")));
        QVERIFY(text.contains(
            QStringLiteral("\n## Recent crashes and hangs\nNone in the last 14 days\n")));
        QVERIFY(text.contains(QStringLiteral("\n\n## Tessary log, last 30 minutes\n")));
        // The finished text is trimmed at its end, unlike the head, whose last line is empty.
        QVERIFY(!text.endsWith(u'\n'));
    }
};

TESSARY_TEST(DiagnosticHeadTests);

#include "DiagnosticHeadTests.moc"
