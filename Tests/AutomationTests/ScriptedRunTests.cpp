/*
 * Launches the real program with scripted arguments, at most seven processes side by side, and
 * checks what each one left: exit status, standard error, pictures, result files and saved tables.
 * The table in runs() drives it. Before the first test row is looked at, a Running is made for
 * each Run and the first launches go out. From then on the end of one process starts the next,
 * which needs a turning event loop, and the wait at the top of a test row provides it. A row and
 * its process share one index, so runs() and m_running must keep the same order. The folders of a
 * run live on after its process, because the checks read them later.
 */
#include "Platform/Defaults.h"
#include "ProcessSupport.h"
#include "TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// How many runs go side by side: the four editing walks, the two ink walks and the theme cycle
// hold their places for most of the test, and the short runs follow.
constexpr int together = 7;

// What one run left.
struct Outcome {
    // Stays -1 until the process ends. The code then comes through the timeout command, which
    // passes the program's own on and gives 124 when the limit was reached, so a stuck run can't
    // look like a 0.
    int status = -1;
    bool keptRunning = false; // still running when looked at, then ended by the test
    // In milliseconds, from just before the launch to the handling of the end. Startup and
    // shutdown are in it, so the checks use it as a lower bound only.
    qint64 elapsed = 0;
    // Split at the line feeds, so output that ends with one leaves an empty string last.
    QStringList lines; // the standard error's
    QString data;      // the folder the fixtures were copied to
    QString out;       // the folder for pictures and results

    // A file that isn't there reads the same as an empty one. A check that has to tell them apart
    // asks QFile::exists.
    QString read(const QString &name) const
    {
        QFile file(QDir(out).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// One scripted run of the program and what it must leave. In the arguments, the settings and
// the checks, "%data" is the fixtures' folder and "%out" the results' folder.
struct Run {
    // Also the name of the test row, by which a single run can be picked on the command line.
    const char *name;
    // Copied into the run's own data folder before the launch, so a run that saves changes its
    // copy and the next run still starts from the original.
    QStringList fixtures;
    QStringList arguments;
    // Settings stored ahead of the launch, as a person's would be.
    QVariantMap stored = {};
    // A negative status ends the row's checks right after keptRunning: picture, line, result,
    // saved and check are not looked at in such a run.
    int status = 0; // -1: the run must still be running after the default delay
    // "light" or "dark" (by mean luminance), "none" (no file), "WxH", or empty: not looked at.
    QString picture = {};
    // A line of the standard error that must match, whole; "!" first: no line may.
    QString line = {};
    // A result file in %out and the pattern its whole text matches.
    QString result = {};
    // Matched against the text from its first to its last character, so a final line feed in the
    // file has to be in the pattern too. Fixed text goes through exact().
    QString resultPattern = {};
    // A fixture as saved: "unchanged", or Python over rows, the csv module's reading of it.
    QString saved = {};
    // One Python expression that is pasted into a one-line condition. It holds when Python counts
    // its value as true.
    QString savedCheck = {};
    // Comes last, after the checks of the other fields have held, so it can rely on them: a run
    // with a picture named has a readable w.png by then. A failed QVERIFY inside returns from this
    // function only.
    std::function<void(const Outcome &)> check = {};
};

// The settings pages in the "renderTree" dump.
QStringList pages(const Outcome &o)
{
    QStringList found;
    // Takes the first word of an indented line, and only when it ends in "Settings" with something
    // ahead of that. A word that merely begins with "Settings" is passed over.
    const QRegularExpression page(QStringLiteral("^ *(\\w+Settings) "));
    // Without tree.txt this is one empty line, which matches nothing, and the list comes back
    // empty.
    for (const QString &line : o.read(QStringLiteral("tree.txt")).split(u'\n')) {
        if (const auto match = page.match(line); match.hasMatch())
            found.append(match.captured(1));
    }
    return found;
}

// A rework tool's picture: the window alone, at its own width, no frame.
bool isToolPicture(const Outcome &o)
{
    const QImage image(QDir(o.out).filePath(QStringLiteral("rework.png")));
    // An image that couldn't be loaded is 0 wide and fails here as well, so the callers need no
    // check of their own that the file exists.
    if (image.width() != 440 || image.height() < 150 || image.height() > 900) {
        qWarning() << "rework.png is" << image.size();
        return false;
    }
    return true;
}

// Without the escaping, a text such as "last [9001 One | 9002 Two]" would be read as a set of
// single characters, and the dots and bars in others would match more than themselves.
QString exact(const QString &text)
{
    return QRegularExpression::escape(text);
}

// The mean brightness from 0 for black to 1 for white, as the three weights add up to 1. The
// channels are weighed as stored, with no gamma taken out. The thresholds in scripted() go by this
// scale.
double luminance(const QImage &image)
{
    double sum = 0;
    qint64 count = 0;
    // Every fourth pixel both ways is enough for a mean: a picture of 860x600 gives 215 times 150,
    // or 32250, samples.
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            sum += 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
            ++count;
        }
    }
    // A null image has no samples and gives 0, which would pass for dark. That is why scripted()
    // asks for a readable picture before it asks for the brightness.
    return count ? sum / double(count) : 0;
}

// The lines of a self-check's log, which ends with one line feed; none when it doesn't.
QStringList logLines(const Outcome &o, const QString &name)
{
    QString text = o.read(name);
    // A log cut off in the middle of a line counts as no log, so the callers fail on missing lines
    // and not on half a line.
    if (!text.endsWith(u'\n'))
        return {};
    // The last line feed goes before the split, or there would be an empty string after the final
    // line. "a\ndone\n" gives two lines, and last() is then "done".
    text.chop(1);
    return text.split(u'\n');
}

// Compares beginnings, for lines whose rest varies from run to run. Where the whole line is known
// the checks use contains() instead.
bool hasLine(const QStringList &lines, const QString &start)
{
    return std::any_of(lines.cbegin(), lines.cend(),
                       [&start](const QString &line) { return line.startsWith(start); });
}

// The row lines of the last note whose header begins so: the values as the log writes them.
QList<QStringList> noted(const QStringList &lines, const QString &header)
{
    // The search goes on to the end, so a later note with the same beginning replaces an earlier
    // one. With none found this stays -1 and the loop below doesn't start.
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(header))
            at = i;
    QList<QStringList> rows;
    // The rows start two lines below the header, past the line that follows it, and end at the
    // first line not set in by three spaces. "   Ada | London" becomes the two values Ada and
    // London.
    for (qsizetype i = at + 2; at >= 0 && i < lines.size() && lines.at(i).startsWith(u"   "); ++i)
        rows.append(lines.at(i).mid(3).split(QStringLiteral(" | ")));
    return rows;
}

// A CSV text's records, with quoted fields; enough for what LibreOffice writes.
QList<QStringList> records(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // Tells whether the character at hand is inside quotes, where commas and line feeds are part
    // of the value and end nothing.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one, and the index moves past
            // the second so that it can't close the field. The text "a ""b""" between outer quotes
            // comes out as a "b".
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                field += text.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            // Hands the finished field over and leaves an empty one for the next column. Two
            // commas in a row thus give an empty value and the columns stay in step.
            row.append(std::exchange(field, QString()));
        } else if (c == u'\n') {
            // A line feed ends both the field and the record. An empty line therefore becomes a
            // record with one empty value.
            row.append(std::exchange(field, QString()));
            rows.append(std::exchange(row, QStringList()));
        } else if (c != u'\r') {
            // The carriage returns outside quotes are dropped on the way here, so both kinds of
            // line ending give the same records.
            field += c;
        }
    }
    // Picks up a last record that has no line feed after it. When the text ends with one, field
    // and row are both empty by now, and adding them would make a record too many.
    if (!field.isEmpty() || !row.isEmpty())
        rows.append(row << field);
    return rows;
}

// What every editing self-check shows, whatever the file: the too-wide paste refused and the
// walk run to its end.
void workEnds(const QStringList &lines)
{
    // The checks in here return from this function alone. The caller goes on with its own after a
    // failure, though the test row is already marked as failed.
    QVERIFY2(hasLine(lines, QStringLiteral("-- too wide: refused, ")),
             qPrintable(lines.join(u'\n')));
    QVERIFY2(hasLine(lines, QStringLiteral("-- typing starts an edit: true")),
             qPrintable(lines.join(u'\n')));
    // The walk counts as run to its end only when this is the very last line, not merely somewhere
    // in the log.
    QCOMPARE(lines.value(lines.size() - 1), QStringLiteral("-- done"));
}

// The walk on a copy of a format that keeps no text of its own: no dates, no file text, and
// "-- done" right after the note of the save.
void workEndsAfterSave(const QStringList &lines)
{
    workEnds(lines);
    QVERIFY(!hasLine(lines, QStringLiteral("-- dates: ")));
    QVERIFY(!hasLine(lines, QStringLiteral("-- the file:")));
    // Finds the last note of any kind, not the last note of a save. If the walk had noted
    // something after saving, that header would be found and the check below would fail.
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(QStringLiteral("== ")))
            header = i;
    QVERIFY2(header >= 0 && lines.at(header).startsWith(QStringLiteral("== saved true: ")),
             qPrintable(lines.join(u'\n')));
}

// The list is built once and lives to the end of the program. That matters because each Running
// keeps a pointer into it, and because a test row finds its process by the position here.
const QList<Run> &runs()
{
    static const QList<Run> list = {
        // The longest run first, so the others go on beside it.
        {.name = "cycling two tables and four themes",
         .fixtures = {"people.csv", "five.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderCycle", "%out/cycle.txt",
                       "-renderAfter", "36", "%data/people.csv", "%data/five.csv"},
         .check =
             [](const Outcome &o) {
                 // Nine lines are four for two rounds over two tables, four for the themes and one
                 // for the look six seconds later. The plain split makes a final line feed count
                 // as a tenth line, so the file must end without one.
                 const QStringList lines = o.read(QStringLiteral("cycle.txt")).split(u'\n');
                 QCOMPARE(lines.size(), 9);
                 const QRegularExpression counts(QStringLiteral(": tables (\\d+) cells (\\d+)$"));
                 for (int table = 0; table < 2; ++table) {
                     const auto first = counts.match(lines.at(table));
                     const auto again = counts.match(lines.at(table + 2));
                     QVERIFY2(lines.at(table).startsWith(QStringLiteral("round 0 ")),
                              qPrintable(lines.at(table)));
                     // Both matches are asked for before the numbers are, since a capture of a
                     // failed match is empty and would turn into 0.
                     QVERIFY2(again.hasMatch() && first.hasMatch(),
                              qPrintable(lines.at(table + 2)));
                     // Coming back to a table may show fewer tables and cells than the first visit
                     // but not more. Growth here would mean that something from the earlier round
                     // was still around.
                     QVERIFY2(again.captured(1).toInt() <= first.captured(1).toInt(),
                              qPrintable(lines.join(u'\n')));
                     QVERIFY2(again.captured(2).toInt() <= first.captured(2).toInt(),
                              qPrintable(lines.join(u'\n')));
                 }
                 const QStringList themes{"Terminal", "Neon", "Paper", "Tessary"};
                 for (int at = 0; at < 4; ++at)
                     QVERIFY2(lines.at(4 + at).startsWith(
                                  QStringLiteral("theme %1: tables ").arg(themes.at(at))),
                              qPrintable(lines.at(4 + at)));
                 QVERIFY(lines.at(8).startsWith(QStringLiteral("6 s later: tables ")));
             }},
        // The walk starts at half the delay and takes some 16 s on a quiet machine and over
        // 30 s on a loaded one beside other tests: a minute is left for it.
        {.name = "the editing self-check",
         .fixtures = {"work.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderWork", "%out/work.txt",
                       "-renderAfter", "120", "%data/work.csv"},
         .check =
             [](const Outcome &o) {
                 const QStringList lines = logLines(o, QStringLiteral("work.txt"));
                 workEnds(lines);
                 const QString all = lines.join(u'\n');
                 // These two lines belong to the walk on the CSV file itself. The JSON run below
                 // checks that nothing of the kind is in its log.
                 QVERIFY2(lines.contains(QStringLiteral("-- changed under an edit: asks true")),
                          qPrintable(all));
                 QVERIFY2(lines.contains(QStringLiteral("-- after Reload: asks false")),
                          qPrintable(all));
             }},
        {.name = "the editing self-check on a JSON copy",
         .fixtures = {"work.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderWork", "%out/work.txt",
                       "-renderWorkAs", "json", "-renderAfter", "120", "%data/work.csv"},
         .check =
             [](const Outcome &o) {
                 const QStringList lines = logLines(o, QStringLiteral("work.txt"));
                 workEnds(lines);
                 // The walk makes its copy beside the fixture, with the fixture's base name and
                 // the ending of the format asked for.
                 QVERIFY(QFile::exists(QDir(o.data).filePath(QStringLiteral("work.json"))));
                 QVERIFY(hasLine(lines, QStringLiteral("-- dates: ")));
                 QVERIFY(!hasLine(lines, QStringLiteral("-- changed under an edit")));
                 // The saved file's text sits between its label and the end, and reads as JSON.
                 const qsizetype label = lines.indexOf(QStringLiteral("-- the file:"));
                 // With the label missing this is -1. It can't rightly be 0 either, as the walk's
                 // own notes come ahead of the file's text.
                 QVERIFY2(label > 0, qPrintable(lines.join(u'\n')));
                 // Leaves out the label in front and "-- done" behind. With 20 lines and the label
                 // at 10 it takes 20 - 10 - 2 = 8 lines, 11 to 18.
                 const QString text = lines.mid(label + 1, lines.size() - label - 2).join(u'\n');
                 QJsonParseError error;
                 // Text that can't be parsed gives a null document, which is no array, so this one
                 // question covers both bad syntax and a wrong outermost value.
                 QVERIFY2(QJsonDocument::fromJson(text.toUtf8(), &error).isArray(),
                          qPrintable(text));
             }},
        {.name = "the editing self-check on a Parquet copy",
         .fixtures = {"work.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderWork", "%out/work.txt",
                       "-renderWorkAs", "parquet", "-renderAfter", "120", "%data/work.csv"},
         .check =
             [](const Outcome &o) {
                 workEndsAfterSave(logLines(o, QStringLiteral("work.txt")));
                 QVERIFY(QFile::exists(QDir(o.data).filePath(QStringLiteral("work.parquet"))));
             }},
        {.name = "the editing self-check on a workbook copy",
         .fixtures = {"work.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderWork", "%out/work.txt",
                       "-renderWorkAs", "xlsx", "-renderAfter", "120", "%data/work.csv"},
         .check =
             [](const Outcome &o) {
                 const QStringList lines = logLines(o, QStringLiteral("work.txt"));
                 workEndsAfterSave(lines);
                 // The workbook is looked for as saved.xlsx, not under the fixture's base name as
                 // the JSON and Parquet copies are.
                 const QString saved = QDir(o.data).filePath(QStringLiteral("saved.xlsx"));
                 QVERIFY(QFile::exists(saved));
                 // Another program reads the saved workbook: its cells are the table's.
                 const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
                 // A skip leaves only this function, and by now the log and the existence of the
                 // workbook have been checked. Without LibreOffice the row is reported as skipped
                 // and not as failed.
                 if (office.isEmpty())
                     QSKIP("LibreOffice (soffice) is not installed: the saved workbook is not "
                           "read back");
                 QProcess convert;
                 // LibreOffice gets a profile inside the results folder. With the shared one, a
                 // copy that is already open on the machine would take the request over, and this
                 // process could end without having written the file.
                 convert.start(office,
                               {QStringLiteral("-env:UserInstallation=file://") + o.out +
                                    QStringLiteral("/office"),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                QStringLiteral("csv"), QStringLiteral("--outdir"), o.out, saved});
                 // Blocks for up to two minutes. The event loop stands still meanwhile, so the end
                 // of another run is handled, and the next one started, only afterwards.
                 QVERIFY(convert.waitForFinished(120000));
                 const QList<QStringList> read = records(o.read(QStringLiteral("saved.csv")));
                 const QList<QStringList> shown = noted(lines, QStringLiteral("== saved true: "));
                 // The converted file has one record more than the note has rows, as its first
                 // record holds the column names. The counts are compared before the loop indexes
                 // into either list.
                 QVERIFY2(!shown.isEmpty() && read.size() == shown.size() + 1,
                          qPrintable(o.read(QStringLiteral("saved.csv"))));
                 for (qsizetype row = 0; row < shown.size(); ++row) {
                     // Row 0 of the note is record 1 of the file, past the column names.
                     const QStringList cells = read.at(row + 1);
                     QCOMPARE(cells.size(), shown.at(row).size());
                     for (qsizetype column = 0; column < cells.size(); ++column) {
                         const QString want = shown.at(row).at(column);
                         const QString got = cells.at(column);
                         bool numbers = false;
                         const double wanted = want.toDouble(&numbers);
                         // The log writes an empty cell as a middle dot, which has to come back as
                         // an empty field. Numbers are compared by value, since the two programs
                         // may write them differently: "7.50" and "7.5" are the same. Anything
                         // else must agree letter for letter.
                         const bool same = want == QStringLiteral("·")
                                               ? got.isEmpty()
                                               : (numbers ? got.toDouble() == wanted : got == want);
                         QVERIFY2(same, qPrintable(want + QStringLiteral(" / ") + got));
                     }
                 }
             }},
        // The ink walk takes about 10 s idle from half the delay; beside the suite it took over 35.
        {.name = "the ink self-check",
         .fixtures = {"twenty.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderInk", "%out/ink.txt", "-renderAfter",
                       "110", "%data/twenty.csv"},
         .check =
             [](const Outcome &o) {
                 const QStringList lines = logLines(o, QStringLiteral("ink.txt"));
                 // 42 checks and the closing "done". The count comes first, so a walk that stopped
                 // early fails here and the indexing below stays inside the list.
                 QCOMPARE(lines.size(), 43);
                 for (qsizetype at = 0; at < 42; ++at)
                     QVERIFY2(lines.at(at).startsWith(QStringLiteral("ok    ")),
                              qPrintable(lines.join(u'\n')));
                 QCOMPARE(lines.last(), QStringLiteral("done"));
             }},
        {.name = "the ink self-check without a grid on show",
         .fixtures = {"twenty.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderInk", "%out/ink.txt", "-renderAgents",
                       "YES", "-renderAfter", "4", "%data/twenty.csv"},
         .result = "ink.txt",
         .resultPattern = exact("no table\n")},
        {.name = "steps addressing rows past a short table's end",
         .fixtures = {"three.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderInk", "%out/ink.txt", "-renderFreeze",
                       "1", "-renderScrollX", "40", "-renderCells", "1,0,9,1", "-renderInspector",
                       "YES", "-renderAfter", "110", "%data/three.csv"},
         .picture = "light",
         .check =
             [](const Outcome &o) {
                 const QStringList lines = logLines(o, QStringLiteral("ink.txt"));
                 // The number of lines is the same as in the full walk, but they needn't all begin
                 // with "ok". What counts here is that the walk gets to its end and that the line
                 // about row 8 reads as below.
                 QCOMPARE(lines.size(), 43);
                 QCOMPARE(lines.last(), QStringLiteral("done"));
                 // Rows 4 to 8 aren't there: nothing is selected and nothing drawn white.
                 QVERIFY2(
                     lines.contains(QStringLiteral("ok    then row 8: none, rows [], 0 white")),
                     qPrintable(lines.join(u'\n')));
             }},
        {.name = "without renderWindow it keeps running",
         .fixtures = {"people.csv"},
         .arguments = {"%data/people.csv"},
         .status = -1},
        {.name = "renderAfter 0 gives 3 seconds",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/w.png", "-renderAfter", "0"},
         .picture = "light",
         .check =
             [](const Outcome &o) {
                 // The clock runs from before the launch, so a delay of three seconds has to show
                 // as at least 3000 here, however quick the startup is. A delay of 0 taken
                 // literally would end well before that.
                 QVERIFY2(o.elapsed >= 3000, qPrintable(QString::number(o.elapsed)));
             }},
        {.name = "renderAfter -2 gives 3 seconds",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/w.png", "-renderAfter", "-2"},
         .picture = "light",
         .check =
             [](const Outcome &o) {
                 QVERIFY2(o.elapsed >= 3000, qPrintable(QString::number(o.elapsed)));
             }},
        {.name = "renderDark YES pictures dark",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderDark", "YES", "-renderAfter", "4",
                       "%data/people.csv"},
         .picture = "dark"},
        {.name = "renderDark NO over a dark setting pictures light",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderDark", "NO", "-renderAfter", "4",
                       "%data/people.csv"},
         .stored = {{"appearance", "dark"}},
         .picture = "light"},
        {.name = "a dark setting pictures dark",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/w.png", "-renderAfter", "2"},
         .stored = {{"appearance", "dark"}},
         .picture = "dark"},
        {.name = "the welcome window on its agents step, over the settings window asked too",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/w.png", "-renderOnboarding", "agents",
                       "-renderSettings", "about", "-renderAfter", "2"},
         .picture = "860x600"},
        {.name = "renderSettings about pictures About, beside the Dates tool's picture",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderSettings", "about", "-renderTree",
                       "%out/tree.txt", "-renderRework", "dates", "-renderReworkColumn", "3",
                       "-renderReworkWindow", "%out/rework.png", "-renderAfter", "5",
                       "%data/people.csv"},
         .check =
             [](const Outcome &o) {
                 // The width tells that the settings window was pictured, and a missing picture, 0
                 // wide, fails as well.
                 QCOMPARE(QImage(QDir(o.out).filePath(QStringLiteral("w.png"))).width(), 880);
                 // The list must hold this page and no other, so a second page in the dump would
                 // fail too.
                 QCOMPARE(pages(o), QStringList{QStringLiteral("AboutSettings")});
                 QVERIFY(isToolPicture(o));
             }},
        {.name = "renderSettings About pictures General, beside Remove Duplicates' picture",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderSettings", "About", "-renderTree",
                       "%out/tree.txt", "-renderRework", "duplicates", "-renderReworkWindow",
                       "%out/rework.png", "-renderAfter", "5", "%data/people.csv"},
         .check =
             [](const Outcome &o) {
                 QCOMPARE(QImage(QDir(o.out).filePath(QStringLiteral("w.png"))).width(), 880);
                 // The page's name is taken by its exact letters: "About" with a capital names no
                 // page, and the General page shows in its place.
                 QCOMPARE(pages(o), QStringList{QStringLiteral("GeneralSettings")});
                 QVERIFY(isToolPicture(o));
             }},
        {.name = "renderRework replace pictures find and replace on a column",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderRework", "replace",
                       "-renderReworkColumn", "1", "-renderReworkWindow", "%out/rework.png",
                       "-renderAfter", "4", "%data/people.csv"},
         .picture = "light",
         .check = [](const Outcome &o) { QVERIFY(isToolPicture(o)); }},
        {.name = "renderRework join, no picture without renderReworkWindow",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderRework", "join", "-renderAfter", "3",
                       "%data/people.csv"},
         .check =
             [](const Outcome &o) {
                 // The whole list of files is compared, so a picture under any other name fails as
                 // well as a rework.png.
                 QCOMPARE(QDir(o.out).entryList(QDir::Files), QStringList{"w.png"});
             }},
        {.name = "renderRework replace past the last column pictures nothing",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderRework", "replace",
                       "-renderReworkColumn", "4", "-renderReworkWindow", "%out/rework.png",
                       "-renderAfter", "3", "%data/people.csv"},
         .check =
             [](const Outcome &o) {
                 // Asked first, so that the missing rework.png can't simply come from a run that
                 // pictured nothing. Columns count from 0 and the fixture has four of them, which
                 // makes 4 the first one past the end.
                 QVERIFY(QFile::exists(QDir(o.out).filePath(QStringLiteral("w.png"))));
                 QVERIFY(!QFile::exists(QDir(o.out).filePath(QStringLiteral("rework.png"))));
             }},
        {.name = "renderPalette opens the palette on its text",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderPalette", "city", "-renderTree",
                       "%out/tree.txt", "-renderAfter", "4", "%data/people.csv"},
         .check =
             [](const Outcome &o) {
                 // "city" matches the one column alone: the list is a single row high.
                 const QRegularExpression shown(
                     QStringLiteral("^ *PaletteList -?\\d+,-?\\d+ (\\d+)x(\\d+) "));
                 QStringList heights;
                 for (const QString &line : o.read(QStringLiteral("tree.txt")).split(u'\n')) {
                     if (const auto found = shown.match(line); found.hasMatch())
                         heights.append(found.captured(2));
                 }
                 // The palette's list must be in the dump exactly once. This also keeps first()
                 // below from being called on an empty list.
                 QCOMPARE(heights.size(), 1);
                 QVERIFY2(heights.first().toInt() > 0 && heights.first().toInt() < 100,
                          qPrintable(heights.first()));
             }},
        {.name = "renderTree",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderTree", "%out/tree.txt",
                       "-renderAfter", "4", "%data/people.csv"},
         .check =
             [](const Outcome &o) {
                 const QString tree = o.read(QStringLiteral("tree.txt"));
                 QVERIFY(!tree.isEmpty());
                 // The dump has no line feed at its end. With one, the split below would give an
                 // empty last line, and that would fail the check on how lines end.
                 QVERIFY(!tree.endsWith(u'\n'));
                 const QStringList lines = tree.split(u'\n');
                 QVERIFY2(lines.first().startsWith(QStringLiteral("MainWindow 0,0 ")),
                          qPrintable(lines.first()));
                 bool grid = false;
                 for (const QString &line : lines) {
                     // The spaces in front are what trimming takes away, since the line's end is
                     // checked to be no space two lines on. The limit on it bounds how deep the
                     // dump may go.
                     const qsizetype indent = line.size() - QString(line).trimmed().size();
                     QVERIFY2(indent <= 28, qPrintable(line));
                     QVERIFY2(line.endsWith(QLatin1StringView(" layer:-")), qPrintable(line));
                     // Once found it stays found, at whatever depth of the tree the grid sits.
                     grid = grid || line.trimmed().startsWith(QLatin1StringView("GridTableView "));
                 }
                 QVERIFY(grid);
             }},
        {.name = "renderLayers draws the selected row on its highlight",
         .fixtures = {"people.csv", "five.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderLayers", "YES", "-renderDark", "YES",
                       "-renderTree", "%out/tree.txt", "-renderAfter", "4", "%data/people.csv",
                       "%data/five.csv"},
         .picture = "dark",
         .check =
             [](const Outcome &o) {
                 // Near the top of each row, where no text is: the highlight of a selected row
                 // is the brand's blue let through at a third, never the opaque ground.
                 const QImage image(QDir(o.out).filePath(QStringLiteral("w.png")));
                 // Position and size of a row as the dump writes them. They are used as pixels of
                 // the picture below, so the dump and the picture have to share one scale and one
                 // origin.
                 const QRegularExpression row(
                     QStringLiteral("^ *SidebarRow (-?\\d+),(-?\\d+) (\\d+)x(\\d+) "));
                 int rows = 0;
                 int highlighted = 0;
                 for (const QString &line : o.read(QStringLiteral("tree.txt")).split(u'\n')) {
                     const auto found = row.match(line);
                     if (!found.hasMatch())
                         continue;
                     ++rows;
                     // The point is half way along the row and two pixels below its top. A row at
                     // 10,50 that is 200 wide is looked at in 110,52.
                     const QColor c =
                         image.pixelColor(found.captured(1).toInt() + found.captured(3).toInt() / 2,
                                          found.captured(2).toInt() + 2);
                     QVERIFY2(c.blue() < 200, qPrintable(c.name()));
                     // A row counts as highlighted when its blue is more than 30 above its red, on
                     // the scale to 255. A neutral grey has the two equal and doesn't count.
                     highlighted += c.blue() > c.red() + 30 ? 1 : 0;
                 }
                 // Two files were opened, so two rows are expected and one of them selected. The
                 // count of rows also catches a dump without any, where the loop would have
                 // checked nothing.
                 QCOMPARE(rows, 2);
                 QCOMPARE(highlighted, 1);
             }},
        {.name = "a picture into a missing folder",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/missing/w.png", "-renderAfter", "1"},
         .check =
             [](const Outcome &o) {
                 // The program isn't to create the folder for the picture. The run still has to
                 // end with status 0, which is what a Run expects when it names none.
                 QVERIFY(!QFile::exists(QDir(o.out).filePath(QStringLiteral("missing/w.png"))));
             }},
        {.name = "rows",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderRows", "YES", "-renderAfter", "8",
                       "%data/people.csv"},
         .line = exact("rows: added 1 typed Added row deleted 1 1 saved 1 rows 5 dirty 0 error "
                       "none"),
         .saved = "people.csv",
         .savedCheck = "len(rows) == 6 and rows[1][0] == 'Ada' and rows[2] == ['', 'Added row', "
                       "'', ''] and [r[0] for r in rows[3:]] == ['Bo', 'Eve', 'Fay']"},
        {.name = "rows on a table shorter than the rows named",
         .fixtures = {"two.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderRows", "YES", "-renderAfter", "8",
                       "%data/two.csv"},
         .line = exact("rows: added 1 typed Added row deleted 0 1 saved 1 rows 3 dirty 0 error "
                       "none"),
         .saved = "two.csv",
         .savedCheck = "rows == [['name', 'city'], ['Ada', 'London'], ['', 'Added row'], "
                       "['Bo', 'Oslo']]"},
        {.name = "rows without a table",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/w.png", "-renderRows", "YES", "-renderAfter", "2"},
         .line = "!^rows:"},
        {.name = "columns, not saved",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderColumns", "YES", "-renderNoSave",
                       "YES", "-renderAfter", "16", "%data/people.csv"},
         .line = "columns: added \\S+ typed typed in new renamed 1 moved 1 deleted 1 before "
                 "\\[([^\\]]*)\\] undone \\[\\1\\] same 1 now \\[\\1\\] row 1 in the new row "
                 "gone 1 saved 0 dirty 1 error none",
         .saved = "people.csv",
         .savedCheck = "unchanged"},
        {.name = "append",
         .fixtures = {"five.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderAppend", "%out/append.txt",
                       "-renderAfter", "12", "%data/five.csv"},
         .result = "append.txt",
         .resultPattern = exact("start 5 added 2 rows 7 changes 1 undone 5 changes 0 redone 7 "
                                "last [9001 One | 9002 Two] error none")},
        {.name = "pick",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderPick", "YES", "-renderAfter", "14",
                       "%data/people.csv"},
         .line = "pick: figures \\[(score n4 sum 42\\.5 avg 10\\.625 min 7\\.5 max 14\\.0|none)\\] "
                 "markdown \\[\\| name \\| city[^\\]]* / [^\\]]*Bo[^\\]]*\\] duplicated 1 rows 8 "
                 "filled 1 hidden 7 kept 3 all 8 undone 6 changes 2 saved 1 error none",
         .saved = "people.csv",
         .savedCheck = "len(rows) == 9 and [r[0] for r in rows[1:5]] == ['Ada', 'Bo', 'Ada', "
                       "'Bo'] and [r[1] for r in rows[1:4]] == ['London'] * 3"},
        {.name = "reopen with a semicolon",
         .fixtures = {"semicolon.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderDelimiter", ";", "-renderAfter", "8",
                       "%data/semicolon.csv"},
         .stored = {{"readOptions:%data/semicolon.csv", "{\"delimiter\":\",\"}"}},
         .line = exact("reopen: 1 columns 3 error none")},
        {.name = "a JSON new table",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/w.png", "-renderNewTable", "json",
                       "-renderNewTableLog", "%out/new.txt", "-renderAfter", "8"},
         .result = "new.txt",
         .resultPattern = "Untitled\\.json untitled true unsaved (true|false) rows 3 columns "
                          "\\[name VARCHAR, age DOUBLE, member BOOLEAN, joined DATE\\] file "
                          "/.+/Untitled\\.json error none\\n"},
        {.name = "find and replace",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderReplace", "a=b", "-renderAfter", "8",
                       "%data/people.csv"},
         .line = exact("replace: changed 2 saved 1 error none"),
         .saved = "people.csv",
         .savedCheck = "[r[1] for r in rows[1:]] == ['London', 'Oslo', 'Limb', 'Pbris', 'Rome', "
                       "'Kyiv']"},
        {.name = "a column dragged inside the frozen pane",
         .fixtures = {"twenty.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderFreezeDrag", "%out/drag.txt",
                       "-renderAfter", "12", "%data/twenty.csv"},
         // The pane's second column goes two places on, and the table's columns with it.
         .result = "drag.txt",
         .resultPattern = exact("before id,name,city,score,joined,team,notes\n"
                                "frozen ,name,city,id\n"
                                "table ,name,city,id,score\n"
                                "file name,city,id,score,joined,team,notes changes 1")},
        {.name = "a frozen pane too narrow to drag in",
         .fixtures = {"two.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderFreezeDrag", "%out/drag.txt",
                       "-renderAfter", "6", "%data/two.csv"},
         .result = "drag.txt",
         .resultPattern = exact("no frozen pane")},
        {.name = "renderEdit types into a cell",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderEdit", "typed", "-renderFreezeDrag",
                       "%out/drag.txt", "-renderAfter", "6", "%data/people.csv"},
         .line = "!^edit: no cell",
         // The edit ended as the focus left it, and counts beside the column move.
         .result = "drag.txt",
         .resultPattern = "(.*\\n){3}file .* changes 2"},
        {.name = "renderEdit without a grid",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/w.png", "-renderEdit", "typed", "-renderAfter", "3"},
         .line = exact("edit: no cell")},
        {.name = "renderCells with renderPaste pastes into the block",
         .fixtures = {"people.csv"},
         .arguments = {"-renderWindow", "%out/w.png", "-renderCells", "1,0,2,1", "-renderPaste",
                       "A\tB\nC\tD", "-renderFreezeDrag", "%out/drag.txt", "-renderAfter", "16",
                       "%data/people.csv"},
         .result = "drag.txt",
         .resultPattern = "(.*\\n){3}file .* changes 2"},
        {.name = "pictures of the approval, the review form and the New Table window",
         .fixtures = {},
         .arguments = {"-renderWindow", "%out/w.png", "-renderAsk", "YES", "-renderApprove", "NO",
                       "-renderApproval", "%out/approval.png", "-renderReview", "%out/review.png",
                       "-renderNewTableWindow", "%out/new.png", "-renderNewTableShows", "json",
                       "-renderAfter", "8"},
         .check =
             [](const Outcome &o) {
                 // A picture that wasn't written loads as 0x0 and fails on its size, and the
                 // file's name is the message.
                 for (const char *name : {"approval.png", "review.png", "new.png"}) {
                     const QImage image(QDir(o.out).filePath(QString::fromLatin1(name)));
                     QVERIFY2(image.width() > 200 && image.height() > 100, name);
                 }
             }},
    };
    return list;
}

// A run under way or done: its home, its process and what it left.
struct Running {
    // Points into the static list of runs(), which outlives this.
    const Run *run = nullptr;
    // Held for as long as this object, since the checks read the files after the process is gone.
    // It stands ahead of the process so that it is destroyed after it.
    std::unique_ptr<ProgramHome> home;
    std::unique_ptr<QProcess> process;
    QElapsedTimer clock;
    // Set once and never taken back, so that a run can't be launched twice.
    bool started = false;
    // Set by the handler of the process's end, after the outcome has been filled in. The test row
    // waits for this one flag and may read the outcome as soon as it is true.
    bool done = false;
    Outcome outcome;
};

// Puts the run's folders in for the two marks, wherever they stand in the text. The folders must
// be set in the outcome by then. "-renderWindow" or "36" comes back as it was.
QString placed(QString text, const Outcome &outcome)
{
    return text.replace(QLatin1StringView("%data"), outcome.data)
        .replace(QLatin1StringView("%out"), outcome.out);
}

} // namespace

// The real program run as a script runs it, a few runs at a time.
class ScriptedRunTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sets up a Running for the whole table before it launches anything, then returns without
    // waiting. The launches don't depend on which rows were asked for: picking one row by name
    // still starts the others.
    void initTestCase()
    {
        for (const Run &run : runs()) {
            auto running = std::make_unique<Running>();
            // The loop variable is a reference, so this is the address of the entry in the list
            // and not of a copy that ends with the loop.
            running->run = &run;
            m_running.push_back(std::move(running));
        }
        startMore();
    }

    void scripted_data()
    {
        QTest::addColumn<int>("index");
        // The row carries only its index, by which both the Run and its Running are found.
        for (int at = 0; at < runs().size(); ++at)
            QTest::newRow(runs().at(at).name) << at;
    }
    void scripted()
    {
        QFETCH(int, index);
        Running &running = *m_running.at(size_t(index));
        // The wait turns the event loop, and that is what lets a process end be handled and the
        // next run start. Its five minutes are longer than the 220 seconds after which a single
        // run is ended by force, and leave some time for a run still waiting for a place.
        QTRY_VERIFY_WITH_TIMEOUT(running.done, 300000);
        const Run &run = *running.run;
        const Outcome &o = running.outcome;
        // Such a run is ended by the test itself, so its exit code says nothing about the program
        // and isn't compared.
        if (run.status < 0) {
            QVERIFY(o.keptRunning);
            return;
        }
        // The first thing asked, with the standard error as the message: when the program failed,
        // that tells more than a missing picture or file would.
        QVERIFY2(o.status == run.status, qPrintable(o.lines.join(u'\n')));

        const QString picture = QDir(o.out).filePath(QStringLiteral("w.png"));
        if (run.picture == QLatin1StringView("none")) {
            QVERIFY(!QFile::exists(picture));
        } else if (!run.picture.isEmpty()) {
            const QImage image(picture);
            // Has to come before the brightness, because a null image measures 0 and would pass as
            // dark.
            QVERIFY2(!image.isNull(), qPrintable(o.lines.join(u'\n')));
            // The two limits leave a gap on purpose of the scale: a mean of 0.5 is neither below
            // 0.35 nor above 0.6 and fails either way.
            if (run.picture == QLatin1StringView("dark"))
                QVERIFY2(luminance(image) < 0.35, qPrintable(QString::number(luminance(image))));
            else if (run.picture == QLatin1StringView("light"))
                QVERIFY2(luminance(image) > 0.6, qPrintable(QString::number(luminance(image))));
            else
                QCOMPARE(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()),
                         run.picture);
        }

        if (run.line.startsWith(u'!')) {
            // This pattern isn't anchored, so a match anywhere in a line fails the run. "!^rows:"
            // forbids the lines that begin with "rows:" whatever follows.
            const QRegularExpression none(run.line.mid(1));
            for (const QString &line : o.lines)
                QVERIFY2(!none.match(line).hasMatch(), qPrintable(line));
        } else if (!run.line.isEmpty()) {
            // One matching line is enough, but it has to match from end to end. The anchoring adds
            // no capturing group, so a \1 inside a pattern, as in the run on columns, still means
            // the pattern's own first group.
            const QRegularExpression whole(QRegularExpression::anchoredPattern(run.line));
            const bool found = std::any_of(o.lines.cbegin(), o.lines.cend(), [&](const QString &l) {
                return whole.match(l).hasMatch();
            });
            QVERIFY2(found, qPrintable(o.lines.join(u'\n')));
        }

        if (!run.result.isEmpty()) {
            const QString text = o.read(run.result);
            // Here the pattern covers the whole file and not a line of it. A dot doesn't match a
            // line feed, so "(.*\n){3}file .* changes 2" asks for exactly four lines with the last
            // one as given.
            const QRegularExpression whole(QRegularExpression::anchoredPattern(run.resultPattern));
            QVERIFY2(whole.match(text).hasMatch(), qPrintable(text));
        }

        if (!run.saved.isEmpty()) {
            const QString path = QDir(o.data).filePath(run.saved);
            // Byte for byte against the original fixture. A file written again with the same
            // values but other quotes or line endings would pass a look at its rows, and fails
            // here.
            if (run.savedCheck == QLatin1StringView("unchanged"))
                QCOMPARE(bytes(path),
                         bytes(QDir(QStringLiteral(TESSARY_FIXTURES)).filePath(run.saved)));
            else
                QVERIFY2(readsWithPython(path, run.savedCheck), qPrintable(bytes(path)));
        }
        // A Run that names no check has an empty function here, and calling that would throw.
        if (run.check)
            run.check(o);
    }

    void cleanupTestCase()
    {
        // Ends what is still under way, as when a single row was asked for. Waiting for a killed
        // process can run its end handler, which starts another run. Runs start in the table's
        // order, so the new one lies further along and this loop still comes to it.
        for (const auto &running : m_running) {
            // A run that never got its turn has no process yet.
            if (running->process && running->process->state() != QProcess::NotRunning) {
                running->process->kill();
                // Gives the process time to be gone before its object and its folders are
                // destroyed.
                running->process->waitForFinished(5000);
            }
        }
    }

private:
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The saved file as Python's csv module reads it: the check holds over its rows.
    static bool readsWithPython(const QString &path, const QString &check)
    {
        // Debian's own, which setup.sh installs, ahead of any other on the PATH.
        QString python =
            QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        // Falls back to the search path when there is none in that folder.
        if (python.isEmpty())
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // A missing Python fails the row, unlike a missing LibreOffice, which skips it: without it
        // nothing would have been said about the saved file.
        if (python.isEmpty()) {
            qWarning("python3 is needed to read the saved files back");
            return false;
        }
        QProcess reader;
        // The path goes in as an argument and not into the script's text, so its characters need
        // no quoting. With "-c" the first argument after the script is sys.argv[1]. The empty
        // newline leaves line endings inside quoted fields to the csv module.
        reader.start(python, {QStringLiteral("-c"),
                              QStringLiteral("import csv, sys\n"
                                             "rows = list(csv.reader(open(sys.argv[1], "
                                             "newline='', encoding='utf-8')))\n"
                                             "sys.exit(0 if (%1) else 1)")
                                  .arg(check),
                              path});
        // Only a plain exit with 0 counts. An exception also ends Python with 1, so a check that
        // indexes past the rows of a too short file reads as failed.
        return reader.waitForFinished(60000) && reader.exitStatus() == QProcess::NormalExit &&
               reader.exitCode() == 0;
    }

    // Fills the free places in the table's order. It is called once at the start and again
    // whenever a process ends, and does nothing when no place is free or no run is left.
    void startMore()
    {
        // Counted afresh from the flags on each call, so there is no separate counter to keep in
        // step. With seven under way and one just ended it finds six, starts one and returns.
        int running = 0;
        for (const auto &each : m_running)
            running += each->started && !each->done ? 1 : 0;
        for (const auto &each : m_running) {
            if (running >= together)
                return;
            if (each->started)
                continue;
            start(*each);
            ++running;
        }
    }

    void start(Running &running)
    {
        const Run &run = *running.run;
        // Set before the work begins, so that the next pass of startMore() counts this run and
        // passes over it.
        running.started = true;
        running.home = std::make_unique<ProgramHome>();
        Outcome &o = running.outcome;
        o.data = running.home->dir.filePath(QStringLiteral("data"));
        o.out = running.home->dir.filePath(QStringLiteral("out"));
        QDir().mkpath(o.data);
        QDir().mkpath(o.out);
        for (const QString &fixture : run.fixtures)
            QFile::copy(QDir(QStringLiteral(TESSARY_FIXTURES)).filePath(fixture),
                        QDir(o.data).filePath(fixture));
        // The settings must be on the disk before the program starts, as it reads them from there.
        // The store is local to this block and gone by the launch.
        if (!run.stored.isEmpty()) {
            Defaults store(
                running.home->dir.filePath(QStringLiteral("config/Tessary/Tessary.json")));
            // The marks are replaced in the keys only. "readOptions:%data/semicolon.csv" has to
            // name the copied file, whose folder isn't known until now, while the values are
            // stored as they stand.
            for (auto it = run.stored.cbegin(); it != run.stored.cend(); ++it)
                store.setValue(placed(it.key(), o), it.value());
            store.flush();
        }
        QStringList arguments;
        for (const QString &argument : run.arguments)
            arguments.append(placed(argument, o));

        // LC_ALL outranks LANG and the single LC_ settings, so the messages and number formats
        // that the patterns expect don't hang on the machine's own language.
        QProcessEnvironment environment = running.home->environment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        running.process = std::make_unique<QProcess>();
        running.process->setProcessEnvironment(environment);
        QProcess *process = running.process.get();
        // The reference stays good because m_running holds its objects by pointer and drops none
        // before the end of the test.
        connect(process, &QProcess::finished, this, [this, &running](int code) {
            Outcome &left = running.outcome;
            left.status = code;
            left.elapsed = running.clock.elapsed();
            left.lines = QString::fromUtf8(running.process->readAllStandardError()).split(u'\n');
            // Must come before the call below. Otherwise this run would still count as under way
            // and its place would stay empty.
            running.done = true;
            startMore();
        });
        // Long enough for the slowest run on a loaded machine, short enough to end a stuck one.
        const QStringList limit{QStringLiteral("-k"), QStringLiteral("10"), QStringLiteral("210")};
        // Started ahead of the process, so that the time measured can't be shorter than the time
        // the program ran.
        running.clock.start();
        // The command sends a request to end after 210 seconds and kills the program 10 seconds
        // later if it is still there. Either way the end is reported here and the place becomes
        // free.
        process->start(QStringLiteral("timeout"),
                       limit + QStringList{QStringLiteral(TESSARY_EXECUTABLE)} + arguments);
        // A run that is meant to stay open wouldn't end by itself before the limit, and its row
        // would wait all that time.
        if (run.status < 0) {
            // Past the 3 seconds an automation run would have, it must still be there.
            QTimer::singleShot(5000, process, [&running, process] {
                // Noted before the request to end, since the state can change after it. It is also
                // set well before done, which follows only when the process has ended.
                running.outcome.keptRunning = process->state() == QProcess::Running;
                process->terminate();
            });
        }
    }

    // Held by pointer, because the handlers keep references to the single objects and these must
    // not move when the vector grows.
    std::vector<std::unique_ptr<Running>> m_running;
};

TESSARY_TEST(ScriptedRunTests);

#include "ScriptedRunTests.moc"
