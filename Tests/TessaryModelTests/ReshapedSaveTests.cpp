/*
 * Runs scripted edits on a sheet opened over a freshly imported CSV file, saves it, and compares
 * the result byte for byte with what is expected. saves_data() supplies the original bytes, a
 * script name and the outcome; perform() turns the name into sheet calls; saves() takes a row
 * through import, edits, save and a second import. An EngineLog lives only around the save, so the
 * engine's debug lines show which way the file was written. One engine and one temporary directory
 * serve the whole object, so tables and folders need distinct names. A separate test takes the
 * same path with a generated file of about 10 MB.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Quoted delimiters, a quoted line break and doubled quotes.
const QByteArray quoted = "code,name,city\nA1,\"Ann, A\",ROME\nB2,Bea,\"OS\nLO\"\n"
                          "C3,\"Cy \"\"C\"\"\",LIMA\n";
// "Bea" needs no quotes here, so a save that wrote the field anew instead of copying its bytes
// would lose them and fail the comparison.
const QByteArray crlf = "code,name,city\r\nA1,Ann,ROME\r\nB2,\"Bea\",OSLO\r\nC3,Cy,LIMA\r\n";
// There is no line end after the last record, and the expected files have none either, even when
// the last record is a new one.
const QByteArray unended = "code,name,city\nA1,Ann,ROME\nB2,Bea,OSLO\nC3,Cy,LIMA";
// The escapes are ë and ü as single bytes, which are not valid UTF-8 where they stand. A hex
// escape runs on over following hex digits, so the next character must not be one: the R of RICH
// ends \xFC.
const QByteArray latin1 = "code,name,city\nA1,Zo\xEB,ROME\nB2,Bea,Z\xFCRICH\nC3,Cy,LIMA\n";

// Characters whose UTF-16 units hold the bytes of a comma, a quote or a line feed (ਬ is
// 0x0A2C, ∊ 0x220A, Ⰺ 0x2C0A) and one beyond the basic plane: a byte scan splits them.
const QString wideQuoted = QStringLiteral("code,name,city\nA1,\"Ann, ਬ\",ROME\nB2,∊Bea,\"OS\nLO\"\n"
                                          "C3,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n");
// In little-endian order ਬ is the bytes 2C 0A, directly ahead of the real CR LF, so a false comma
// and a false line feed come just before the record's end.
const QString wideCrlf =
    QStringLiteral("code,name,city\r\nA1,Ann,ROME\r\nB2,\"Bea\",OSLO ਬ\r\nC3,Cy,LIMA\r\n");
// In big-endian order the closing ∊ is 22 0A, so the file's last byte equals a line feed although
// no line end is there.
const QString wideUnended =
    QStringLiteral("code,name,city\nA1,Ann,ROME\nB2,Bea,OSLO\nC3,Cy,LIMA ∊");

// Encodes text as a whole file in the given byte order, with the byte order mark in front unless
// marked is false.
QByteArray utf16(const QString &text, bool bigEndian, bool marked = true)
{
    // The encoder keeps state and writes the mark with its first output, so a new one is made for
    // each call. The Default flag writes no mark.
    QStringEncoder encoder(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                           marked ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    // encode() returns a lazy result that refers to the encoder and the text; building the
    // QByteArray here does the work while both still exist.
    return QByteArray(encoder.encode(text));
}

// What the engine logs at debug level while one lives, from whichever thread.
class EngineLog final {
public:
    // Empties the shared list before the handler goes in, so lines from an earlier log are never
    // found by this one. Because the list is static, two logs alive at once would mix their lines,
    // and the later one would wipe what the earlier had kept.
    EngineLog()
    {
        {
            const QMutexLocker hold(&lock());
            lines().clear();
        }
        // Debug output of a category can be off by default; without this rule the lines looked for
        // might never reach the handler.
        QLoggingCategory::setFilterRules(QStringLiteral("tessary.engine.debug=true"));
        m_before = qInstallMessageHandler(keep);
    }
    // Puts the earlier handler back first, then clears the filter rules. Rules set through the
    // same call before this log was made are not restored.
    ~EngineLog()
    {
        qInstallMessageHandler(m_before);
        QLoggingCategory::setFilterRules(QString());
    }
    // A copy would run the destructor a second time and reinstall the old handler while the other
    // log was still in use.
    EngineLog(const EngineLog &) = delete;
    EngineLog &operator=(const EngineLog &) = delete;

    // Whether a line said what.
    bool said(const char *what) const
    {
        // Held for the whole scan, since another thread may append meanwhile. QMutex is not
        // recursive, so nothing under this lock may log: keep() would wait on the same mutex for
        // ever.
        const QMutexLocker hold(&lock());
        return std::any_of(lines().cbegin(), lines().cend(), [&](const QString &line) {
            return line.contains(QLatin1StringView(what));
        });
    }
    // Joins the kept lines into one text, used as the failure message when an expected line is
    // absent.
    QString all() const
    {
        const QMutexLocker hold(&lock());
        return lines().join(u'\n');
    }

private:
    // The lock and the list are static because a Qt message handler is a plain function with no
    // object to reach. As function statics they are created on first use, which C++ makes safe
    // between threads.
    static QMutex &lock()
    {
        static QMutex held;
        return held;
    }
    static QStringList &lines()
    {
        static QStringList kept;
        return kept;
    }
    // Takes messages of any type and category, and does not pass them on to m_before: while a log
    // lives they go into the list and are not printed.
    static void keep(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        const QMutexLocker hold(&lock());
        lines().append(text);
    }
    QtMessageHandler m_before = nullptr;
};

} // namespace

// Saves of a delimited file whose rows were inserted, copied, deleted or put back, or whose
// columns were added, moved, renamed or deleted, through a sheet: the file holds exactly the
// bytes expected (every untouched record as it was), reads back as the table, and nothing is
// left beside it. Each is one pass over the file's own bytes, never the database's re-read of
// it; UTF-16 files, with their mark in either byte order, are walked in their code units.
class ReshapedSaveTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    // Raised once per data row and used in both names: the first row gets folder f1 and table
    // reshaped_1. A row that fails early and leaves its tables behind therefore can't clash with
    // the next.
    int m_files = 0;

    // Carries out one named script and returns false as soon as a step that reports success fails.
    // Row and column numbers count from 0 and refer to the sheet as it stands after the steps
    // before. The script is taken by value so the coroutine owns it across suspensions; the sheet
    // is a reference and must outlive the coroutine.
    static QCoro::Task<bool> perform(Sheet &sheet, QString script)
    {
        // Lists made ahead: a braced list inside a coroutine trips GCC 12.
        const QList<qint64> first = {0};
        const QList<qint64> second = {1};
        if (script == u"edit a cell") {
            // Third column of the second record. The expected files keep the quoting of the field
            // replaced: over "OS\nLO" the new text is quoted, over a bare OSLO it is not.
            co_await sheet.edit(1, 2, QStringLiteral("Zürich ਬ"));
        } else if (script == u"delete the first row") {
            co_return co_await sheet.deleteRows(first);
        } else if (script == u"insert after the first, type") {
            // addRow(false) inserts below the selected row, so with row 0 selected the new row is
            // row 1.
            sheet.setSelection(first);
            if (!co_await sheet.addRow(false))
                co_return false;
            // The comma forces quotes on saving. The untouched cells are null and are written as
            // nothing, which gives the record ,"x, y", in a three-column file.
            co_await sheet.edit(1, 1, QStringLiteral("x, y"));
        } else if (script == u"insert after the first, type Köln") {
            sheet.setSelection(first);
            if (!co_await sheet.addRow(false))
                co_return false;
            co_await sheet.edit(1, 2, QStringLiteral("Köln"));
        } else if (script == u"duplicate the second") {
            co_return co_await sheet.duplicateRows(second);
        } else if (script == u"duplicate the first, edit the copy") {
            if (!co_await sheet.duplicateRows(first))
                co_return false;
            co_await sheet.edit(1, 2, QStringLiteral("Q"));
        } else if (script == u"delete the first, add at the end, type") {
            // Three rows less one leave rows 0 and 1, so the row added at the end is row 2, the
            // one edited below. The add is tried only if the delete succeeded.
            if (!co_await sheet.deleteRows(first) || !co_await sheet.addRow(true))
                co_return false;
            co_await sheet.edit(2, 1, QStringLiteral("W"));
        } else if (script == u"delete two, undo one") {
            // Removes B2, then A1, each as its own step. The undo takes back only the later one,
            // leaving A1 and C3.
            if (!co_await sheet.deleteRows(second) || !co_await sheet.deleteRows(first))
                co_return false;
            sheet.undo();
        } else if (script == u"add a column after the first, type") {
            // The new column lands at index 1 under the name "column", as the expected headers
            // show. Only the first record gets a value; the others get an empty field there.
            if (!co_await sheet.addColumn(0))
                co_return false;
            co_await sheet.edit(0, 1, QStringLiteral("n"));
        } else if (script == u"move the first column last") {
            co_return co_await sheet.moveColumn(0, 2);
        } else if (script == u"rename the second, delete the third") {
            if (!co_await sheet.renameColumn(1, QStringLiteral("full name")))
                co_return false;
            co_return co_await sheet.deleteColumn(2);
        } else if (script == u"insert, move a column, delete a row") {
            // With row 1 selected the new row is row 2, and N4 goes in its first column. Moving
            // column 2 to the front gives city,code,name, so the new record is saved as ,N4,
            // before the A1 record is deleted.
            sheet.setSelection(second);
            if (!co_await sheet.addRow(false))
                co_return false;
            co_await sheet.edit(2, 0, QStringLiteral("N4"));
            if (!co_await sheet.moveColumn(2, 0))
                co_return false;
            co_return co_await sheet.deleteRows(first);
        } else {
            // A misspelt name in the data table fails the row here; otherwise an unchanged file
            // would be saved and the mistake would look like a save error.
            qWarning("no script %s", qPrintable(script));
            co_return false;
        }
        // Reached by the scripts that end in edit() or undo(), whose outcome is not tested here;
        // saves() looks at sheet.error() afterwards.
        co_return true;
    }

private Q_SLOTS:
    // The values streamed into a row must follow the order of the addColumn() calls, and the
    // column names and types must match the QFETCH lines in saves().
    void saves_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("encoding"); // empty when automatic
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("saved");
        // One string per record, its values joined by a bar, with ∅ for null.
        QTest::addColumn<QStringList>("cells");

        // The values as read, without delimiting quotes and with doubled quotes made single; the
        // line break inside OS\nLO belongs to the value.
        const QStringList rows = {"A1|Ann, A|ROME", "B2|Bea|OS\nLO", "C3|Cy \"C\"|LIMA"};
        const QStringList plain = {"A1|Ann|ROME", "B2|Bea|OSLO", "C3|Cy|LIMA"};
        QTest::newRow("quoted: a row inserted in the middle")
            << quoted << ""
            << "insert after the first, type"
            << QByteArray("code,name,city\nA1,\"Ann, A\",ROME\n,\"x, y\",\nB2,Bea,\"OS\nLO\"\n"
                          "C3,\"Cy \"\"C\"\"\",LIMA\n")
            << QStringList{rows[0], "∅|x, y|∅", rows[1], rows[2]};
        QTest::newRow("quoted: a copy edited")
            << quoted << ""
            << "duplicate the first, edit the copy"
            << QByteArray("code,name,city\nA1,\"Ann, A\",ROME\nA1,\"Ann, A\",Q\nB2,Bea,\"OS\nLO\"\n"
                          "C3,\"Cy \"\"C\"\"\",LIMA\n")
            << QStringList{rows[0], "A1|Ann, A|Q", rows[1], rows[2]};
        QTest::newRow("quoted: a column added")
            << quoted << ""
            << "add a column after the first, type"
            << QByteArray("code,column,name,city\nA1,n,\"Ann, A\",ROME\nB2,,Bea,\"OS\nLO\"\n"
                          "C3,,\"Cy \"\"C\"\"\",LIMA\n")
            << QStringList{"A1|n|Ann, A|ROME", "B2|∅|Bea|OS\nLO", "C3|∅|Cy \"C\"|LIMA"};
        // The copy repeats the record's own bytes, including the needless quotes round Bea.
        QTest::newRow("CR LF: a row duplicated")
            << crlf << ""
            << "duplicate the second"
            << QByteArray("code,name,city\r\nA1,Ann,ROME\r\nB2,\"Bea\",OSLO\r\nB2,\"Bea\",OSLO\r\n"
                          "C3,Cy,LIMA\r\n")
            << QStringList{plain[0], plain[1], plain[1], plain[2]};
        QTest::newRow("CR LF: a delete put back")
            << crlf << ""
            << "delete two, undo one"
            << QByteArray("code,name,city\r\nA1,Ann,ROME\r\nC3,Cy,LIMA\r\n")
            << QStringList{plain[0], plain[2]};
        QTest::newRow("CR LF: a column moved")
            << crlf << ""
            << "move the first column last"
            << QByteArray("name,city,code\r\nAnn,ROME,A1\r\n\"Bea\",OSLO,B2\r\nCy,LIMA,C3\r\n")
            << QStringList{"Ann|ROME|A1", "Bea|OSLO|B2", "Cy|LIMA|C3"};
        QTest::newRow("CR LF: rows and columns together")
            << crlf << ""
            << "insert, move a column, delete a row"
            << QByteArray("city,code,name\r\nOSLO,B2,\"Bea\"\r\n,N4,\r\nLIMA,C3,Cy\r\n")
            << QStringList{"OSLO|B2|Bea", "∅|N4|∅", "LIMA|C3|Cy"};
        // The record that used to be last now needs a line end before the new one, while the new
        // last record must end the file without one.
        QTest::newRow("no final newline: a row at the end")
            << unended << ""
            << "delete the first, add at the end, type"
            << QByteArray("code,name,city\nB2,Bea,OSLO\nC3,Cy,LIMA\n,W,")
            << QStringList{plain[1], plain[2], "∅|W|∅"};
        QTest::newRow("no final newline: a column added")
            << unended << ""
            << "add a column after the first, type"
            << QByteArray("code,column,name,city\nA1,n,Ann,ROME\nB2,,Bea,OSLO\nC3,,Cy,LIMA")
            << QStringList{"A1|n|Ann|ROME", "B2|∅|Bea|OSLO", "C3|∅|Cy|LIMA"};
        // Deleting the last column must take the comma before it as well, or each record would
        // keep an empty third field.
        QTest::newRow("no final newline: renamed and deleted")
            << unended << ""
            << "rename the second, delete the third"
            << QByteArray("code,full name\nA1,Ann\nB2,Bea\nC3,Cy")
            << QStringList{"A1|Ann", "B2|Bea", "C3|Cy"};
        // Typed text is saved in the file's own encoding: the ö of Köln is the single byte F6, not
        // the two bytes of UTF-8.
        QTest::newRow("Latin-1: a row inserted")
            << latin1 << "latin-1"
            << "insert after the first, type Köln"
            << QByteArray("code,name,city\nA1,Zo\xEB,ROME\n,,K\xF6ln\nB2,Bea,Z\xFCRICH\n"
                          "C3,Cy,LIMA\n")
            << QStringList{"A1|Zoë|ROME", "∅|∅|Köln", "B2|Bea|ZüRICH", "C3|Cy|LIMA"};
        QTest::newRow("Latin-1: a column moved")
            << latin1 << "latin-1"
            << "move the first column last"
            << QByteArray("name,city,code\nZo\xEB,ROME,A1\nBea,Z\xFCRICH,B2\nCy,LIMA,C3\n")
            << QStringList{"Zoë|ROME|A1", "Bea|ZüRICH|B2", "Cy|LIMA|C3"};

        // UTF-16 in both byte orders, written from the same texts.
        struct Case {
            // Both texts are kept as QString and encoded only when the rows are added, so one case
            // serves either byte order. The name is a plain C string because addRow() formats it
            // with %s.
            const char *name;
            QString original;
            QString script;
            QString saved;
            QStringList cells;
        };
        // The cells of wideQuoted, wideCrlf and wideUnended as read; the cases pick from them by
        // record number, so the lists must follow any change to those texts.
        const QStringList q = {"A1|Ann, ਬ|ROME", "B2|∊Bea|OS\nLO", "C3|Cy \"Ⰺ\"|LIMA 😀"};
        const QStringList c = {"A1|Ann|ROME", "B2|Bea|OSLO ਬ", "C3|Cy|LIMA"};
        const QStringList u = {"A1|Ann|ROME", "B2|Bea|OSLO", "C3|Cy|LIMA ∊"};
        const QString fresh = QStringLiteral("∅|x, y|∅");
        // Five scripts for each of the three texts. The loops below run them in both byte orders,
        // which makes 30 rows, and then add two more without a mark. Those two are picked by
        // position, 2 for the inserted row and 4 for the moved column of the quoted text, so
        // reordering this list changes what they test.
        const QList<Case> cases = {
            {"quoted: a cell edited",
             wideQuoted,
             "edit a cell",
             "code,name,city\nA1,\"Ann, ਬ\",ROME\nB2,∊Bea,\"Zürich ਬ\"\n"
             "C3,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n",
             {q[0], "B2|∊Bea|Zürich ਬ", q[2]}},
            {"quoted: a row deleted",
             wideQuoted,
             "delete the first row",
             "code,name,city\nB2,∊Bea,\"OS\nLO\"\nC3,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n",
             {q[1], q[2]}},
            {"quoted: a row inserted",
             wideQuoted,
             "insert after the first, type",
             "code,name,city\nA1,\"Ann, ਬ\",ROME\n,\"x, y\",\nB2,∊Bea,\"OS\nLO\"\n"
             "C3,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n",
             {q[0], fresh, q[1], q[2]}},
            {"quoted: a column added",
             wideQuoted,
             "add a column after the first, type",
             "code,column,name,city\nA1,n,\"Ann, ਬ\",ROME\nB2,,∊Bea,\"OS\nLO\"\n"
             "C3,,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n",
             {"A1|n|Ann, ਬ|ROME", "B2|∅|∊Bea|OS\nLO", "C3|∅|Cy \"Ⰺ\"|LIMA 😀"}},
            {"quoted: a column moved",
             wideQuoted,
             "move the first column last",
             "name,city,code\n\"Ann, ਬ\",ROME,A1\n∊Bea,\"OS\nLO\",B2\n"
             "\"Cy \"\"Ⰺ\"\"\",LIMA 😀,C3\n",
             {"Ann, ਬ|ROME|A1", "∊Bea|OS\nLO|B2", "Cy \"Ⰺ\"|LIMA 😀|C3"}},
            {"CR LF: a cell edited",
             wideCrlf,
             "edit a cell",
             "code,name,city\r\nA1,Ann,ROME\r\nB2,\"Bea\",Zürich ਬ\r\nC3,Cy,LIMA\r\n",
             {c[0], "B2|Bea|Zürich ਬ", c[2]}},
            {"CR LF: a row deleted",
             wideCrlf,
             "delete the first row",
             "code,name,city\r\nB2,\"Bea\",OSLO ਬ\r\nC3,Cy,LIMA\r\n",
             {c[1], c[2]}},
            {"CR LF: a row inserted",
             wideCrlf,
             "insert after the first, type",
             "code,name,city\r\nA1,Ann,ROME\r\n,\"x, y\",\r\nB2,\"Bea\",OSLO ਬ\r\n"
             "C3,Cy,LIMA\r\n",
             {c[0], fresh, c[1], c[2]}},
            {"CR LF: a column added",
             wideCrlf,
             "add a column after the first, type",
             "code,column,name,city\r\nA1,n,Ann,ROME\r\nB2,,\"Bea\",OSLO ਬ\r\nC3,,Cy,LIMA\r\n",
             {"A1|n|Ann|ROME", "B2|∅|Bea|OSLO ਬ", "C3|∅|Cy|LIMA"}},
            {"CR LF: a column moved",
             wideCrlf,
             "move the first column last",
             "name,city,code\r\nAnn,ROME,A1\r\n\"Bea\",OSLO ਬ,B2\r\nCy,LIMA,C3\r\n",
             {"Ann|ROME|A1", "Bea|OSLO ਬ|B2", "Cy|LIMA|C3"}},
            {"no final line end: a cell edited",
             wideUnended,
             "edit a cell",
             "code,name,city\nA1,Ann,ROME\nB2,Bea,Zürich ਬ\nC3,Cy,LIMA ∊",
             {u[0], "B2|Bea|Zürich ਬ", u[2]}},
            {"no final line end: a row deleted",
             wideUnended,
             "delete the first row",
             "code,name,city\nB2,Bea,OSLO\nC3,Cy,LIMA ∊",
             {u[1], u[2]}},
            {"no final line end: a row inserted",
             wideUnended,
             "insert after the first, type",
             "code,name,city\nA1,Ann,ROME\n,\"x, y\",\nB2,Bea,OSLO\nC3,Cy,LIMA ∊",
             {u[0], fresh, u[1], u[2]}},
            {"no final line end: a column added",
             wideUnended,
             "add a column after the first, type",
             "code,column,name,city\nA1,n,Ann,ROME\nB2,,Bea,OSLO\nC3,,Cy,LIMA ∊",
             {"A1|n|Ann|ROME", "B2|∅|Bea|OSLO", "C3|∅|Cy|LIMA ∊"}},
            {"no final line end: a column moved",
             wideUnended,
             "move the first column last",
             "name,city,code\nAnn,ROME,A1\nBea,OSLO,B2\nCy,LIMA ∊,C3",
             {"Ann|ROME|A1", "Bea|OSLO|B2", "Cy|LIMA ∊|C3"}},
        };
        for (const bool big : {false, true})
            for (const Case &one : cases)
                QTest::addRow("UTF-16 %s, %s", big ? "big-endian" : "little-endian", one.name)
                    << utf16(one.original, big) << "utf-16" << one.script << utf16(one.saved, big)
                    << one.cells;
        // Without a mark UTF-16 is read little-endian, and written so.
        for (const Case &one : {cases[2], cases[4]})
            QTest::addRow("UTF-16 without a mark, %s", one.name)
                << utf16(one.original, false, false) << "utf-16" << one.script
                << utf16(one.saved, false, false) << one.cells;
    }
    // Runs one data row from import to the second import. The QtTest macros return on failure, so
    // later steps, including the drops at the end, are then skipped.
    void saves()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, encoding);
        QFETCH(QString, script);
        QFETCH(QByteArray, saved);
        QFETCH(QStringList, cells);
        // A folder for this row alone, so the listing after the save shows nothing but what this
        // save left.
        const QString folder = m_dir.filePath(QStringLiteral("f%1").arg(++m_files));
        QDir().mkpath(folder);
        const QString path =
            writeFile(m_dir, QStringLiteral("f%1/people.csv").arg(m_files), original);
        // The same options serve both imports, so the saved file is read back under the encoding
        // it was first read with.
        ReadOptions options;
        if (!encoding.isEmpty())
            options.encoding = encoding;
        Sheet::keep(options, path);
        const QString table = QStringLiteral("reshaped_%1").arg(m_files);
        const Relation relation = await(m_engine->importFile(path, table, options));
        // Declared before the sheet so that it is destroyed after it; the sheet is given a pointer
        // to it.
        UndoManager undo;
        Sheet sheet({.kind = Sheet::Kind::file,
                     .title = QStringLiteral("people.csv"),
                     .url = path,
                     .base = relation,
                     .engine = *m_engine});
        sheet.setUndoManager(&undo);
        settle(sheet);

        QVERIFY(await(perform(sheet, script)));
        // perform() does not wait for undo(), and edit() returns nothing it checks, so the sheet
        // is settled before its error is examined.
        settle(sheet);
        QCOMPARE(sheet.error(), std::optional<QString>());
        {
            // Made after the edits and ended before the second import, so neither can supply the
            // lines looked for. Both phrases must follow the engine's wording.
            const EngineLog log;
            QVERIFY(await(sheet.save({})));
            QVERIFY2(log.said("save: written in one pass"), qPrintable(log.all()));
            QVERIFY(!log.said("save: re-read"));
        }
        QCOMPARE(sheet.error(), std::optional<QString>());
        QCOMPARE(fileBytes(path), saved);
        // Hidden entries are listed too, so a temporary or backup file with a leading dot would
        // also be noticed.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("people.csv")});

        // Needs its own name, because the first table is still in the engine and the sheet is
        // still based on it.
        const Relation back =
            await(m_engine->importFile(path, table + QStringLiteral("_back"), options));
        QStringList read;
        // The largest result has four records, so a page of 100 takes in the whole table.
        for (const Row &row : await(m_engine->page(back.name, 0, 100))) {
            QStringList values;
            // Null becomes ∅ while an empty text would stay empty, so the comparison tells the two
            // apart.
            for (const Cell &cell : row)
                values.append(cell.value_or(QStringLiteral("∅")));
            read.append(values.join(u'|'));
        }
        QCOMPARE(read, cells);
        await(m_engine->drop(back.name));
        await(m_engine->drop(table));
    }

    // A UTF-16 file past the sniffer's sample, a row inserted and a cell edited near the end:
    // the sample is cut on a whole line end, and the save is still one pass.
    void utf16PastTheSample()
    {
        // A six-digit line has 22 UTF-16 units, or 44 bytes, and the whole file comes to about
        // 10.5 million bytes, above the 8,388,608 required below.
        constexpr int rows = 250000;
        QString original = QStringLiteral("id,city\n");
        QString expected = original;
        for (int i = 0; i < rows; ++i) {
            // Both places take the same number, so every line is different and a record copied
            // from the wrong offset would show.
            const QString line = QStringLiteral("%1,Zürich ਬ%1\n").arg(i);
            original += line;
            // The expected text is built alongside the original: record 249990 gets the new city,
            // and the inserted record follows record 0.
            expected += i == rows - 10 ? QStringLiteral("%1,Kraków ∊\n").arg(i) : line;
            if (i == 0)
                expected += QStringLiteral(",\"x, y\"\n");
        }
        QVERIFY(utf16(original, false).size() > (qint64(8) << 20));
        QDir().mkpath(m_dir.filePath(QStringLiteral("large")));
        const QString path =
            writeFile(m_dir, QStringLiteral("large/cities.csv"), utf16(original, false));
        ReadOptions options;
        options.encoding = QStringLiteral("utf-16");
        Sheet::keep(options, path);
        const Relation relation =
            await(m_engine->importFile(path, QStringLiteral("wide"), options));
        {
            // This scope destroys the sheet and then its undo manager before the file is compared
            // and imported again.
            UndoManager undo;
            Sheet sheet({.kind = Sheet::Kind::file,
                         .title = QStringLiteral("cities.csv"),
                         .url = path,
                         .base = relation,
                         .engine = *m_engine});
            sheet.setUndoManager(&undo);
            settle(sheet);
            sheet.setSelection({0});
            QVERIFY(await(sheet.addRow(false)));
            await(sheet.edit(1, 1, QStringLiteral("x, y")));
            // The row inserted near the top moves later records down by one, so record rows - 10
            // is now sheet row rows - 9, that is 249991.
            await(sheet.edit(rows - 9, 1, QStringLiteral("Kraków ∊")));
            settle(sheet);
            const EngineLog log;
            QVERIFY(await(sheet.save({})));
            QCOMPARE(sheet.error(), std::optional<QString>());
            QVERIFY2(log.said("save: written in one pass"), qPrintable(log.all()));
            QVERIFY(!log.said("save: re-read"));
        }
        // Compares the whole file, so records before, between and after the two changes must have
        // come through unaltered.
        QVERIFY(fileBytes(path) == utf16(expected, false));
        const Relation back =
            await(m_engine->importFile(path, QStringLiteral("wide_back"), options));
        // The inserted record adds one and the header is not counted: 250001.
        QCOMPARE(back.rowCount, qint64(rows + 1));
        const Rows first = await(m_engine->page(back.name, 0, 2));
        // Checked before first[1] is read, as a failure returns from the test here.
        QCOMPARE(first.size(), size_t(2));
        // The outer parentheses keep the macro from splitting the braced list at its comma. The
        // first cell is null because nothing was typed in the id column.
        QCOMPARE(first[1], (Row{std::nullopt, QStringLiteral("x, y")}));
        await(m_engine->drop(back.name));
        await(m_engine->drop(QStringLiteral("wide")));
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a source file
// needs its generated code compiled in the same unit.
TESSARY_TEST(ReshapedSaveTests);
#include "ReshapedSaveTests.moc"
