/*
 * Edits UTF-16 CSV files through a Sheet, saves them, and compares the file with the expected
 * bytes and with the cells of a new import. One test crosses three texts and five edits with both
 * byte orders; the other makes two edits in a file of 250000 rows. In both, the file is imported,
 * a sheet is opened on the resulting relation, and the save runs while an EngineLog is alive. The
 * log tells how the save was done, which the saved bytes alone can't show.
 */
#include "SheetSupport.h"
#include "TestRegistry.h"

#include "Engine/ReadOptions.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Characters whose UTF-16 units hold the bytes of a comma, a quote or a line feed (ਬ is
// 0x0A2C, ∊ 0x220A, Ⰺ 0x2C0A) and one beyond the basic plane: a byte scan splits them.
const QString quoted = QStringLiteral("code,name,city\nA1,\"Ann, ਬ\",ROME\nB2,∊Bea,\"OS\nLO\"\n"
                                      "C3,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n");
// The quotes around Bea aren't needed, so they show whether an untouched field keeps its raw text:
// they must survive even when another cell of that record is edited.
const QString crlf =
    QStringLiteral("code,name,city\r\nA1,Ann,ROME\r\nB2,\"Bea\",OSLO ਬ\r\nC3,Cy,LIMA\r\n");
// The last record ends with the file. A save must not add a line end after it, even when a moved
// column rewrites that record as "Cy,LIMA ∊,C3".
const QString unended = QStringLiteral("code,name,city\nA1,Ann,ROME\nB2,Bea,OSLO\nC3,Cy,LIMA ∊");

QByteArray utf16(const QString &text, bool bigEndian)
{
    // With the byte order named, the encoder writes a mark only when given this flag. After the
    // mark, ਬ (0x0A2C) becomes 2C 0A in little-endian, which a byte scan would take for a comma
    // and a line feed.
    QStringEncoder encoder(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                           QStringEncoder::Flag::WriteBom);
    return QByteArray(encoder.encode(text));
}

// What the engine logs at debug level while one lives, from whichever thread.
class EngineLog final {
public:
    EngineLog()
    {
        {
            // The inner scope lets the lock go before the handler is installed: keep takes the
            // same mutex, which isn't recursive, so a message logged on this thread under the lock
            // would hang.
            const QMutexLocker hold(&lock());
            lines().clear();
        }
        QLoggingCategory::setFilterRules(QStringLiteral("tessary.engine.debug=true"));
        // From here until the destructor, messages of the whole process go to keep alone and
        // aren't passed on to the earlier handler.
        m_before = qInstallMessageHandler(keep);
    }
    ~EngineLog()
    {
        qInstallMessageHandler(m_before);
        QLoggingCategory::setFilterRules(QString());
    }
    // A copy would restore the handler a second time when destroyed, so there are none.
    EngineLog(const EngineLog &) = delete;
    EngineLog &operator=(const EngineLog &) = delete;

    // Whether a line said what.
    bool said(const char *what) const
    {
        // Other threads may be appending at this moment, so readers take the lock as well. The
        // match is on a substring, so a fragment of the message is enough.
        const QMutexLocker hold(&lock());
        return std::any_of(lines().cbegin(), lines().cend(), [&](const QString &line) {
            return line.contains(QLatin1StringView(what));
        });
    }
    QString all() const
    {
        const QMutexLocker hold(&lock());
        return lines().join(u'\n');
    }

private:
    // Qt takes a plain function as message handler, with no object to go with it, so the mutex and
    // the lines have to be static. Instances therefore share one list, and constructing a second
    // log would empty the first one's.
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
    // Runs on the thread that logged. It stores the bare text of every message it is handed,
    // whatever its category or level.
    static void keep(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        const QMutexLocker hold(&lock());
        lines().append(text);
    }
    // The handler found at construction. Logs that overlap must end in reverse order, or the wrong
    // handler is put back.
    QtMessageHandler m_before = nullptr;
};

} // namespace

// Saves of UTF-16 files, with their mark, in either byte order, in one pass over the file (never
// the database's re-read of it): records are found unit by unit,
// the untouched ones keep their bytes, changed ones are written in the file's own order, and the
// file reads back as the table.
class Utf16SaveTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    // Numbers the folder and table of each data row, so a row that failed and left its table
    // behind can't collide with the next.
    int m_files = 0;

    // Applies one named edit and answers whether it went through. The script is taken by value so
    // that the coroutine owns it across its suspensions; the sheet is a reference and must outlive
    // the task.
    static QCoro::Task<bool> perform(Sheet &sheet, QString script)
    {
        // Lists made ahead: a braced list inside a coroutine trips GCC 12.
        const QList<qint64> first = {0};
        if (script == u"edit a cell") {
            // Rows count from 0 below the header, so this is the city of B2.
            co_await sheet.edit(1, 2, QStringLiteral("Zürich ਬ"));
        } else if (script == u"delete the first row") {
            co_return co_await sheet.deleteRows(first);
        } else if (script == u"insert after the first, type") {
            // The new row goes in relative to the selection: with row 0 selected it becomes row 1,
            // which is the row typed into below.
            sheet.setSelection(first);
            if (!co_await sheet.addRow(false))
                co_return false;
            // The comma and quotes force quoting in the file: the field is saved as "x, ""y"""
            // with its inner quotes doubled.
            co_await sheet.edit(1, 1, QStringLiteral("x, \"y\""));
        } else if (script == u"add a column after the first, type") {
            if (!co_await sheet.addColumn(0))
                co_return false;
            // Only the first record gets a value in the new column; the others must be saved with
            // an empty field, as in "B2,,∊Bea".
            co_await sheet.edit(0, 1, QStringLiteral("n∊"));
        } else if (script == u"move the first column last") {
            // The second number is the column's final place: code,name,city becomes
            // name,city,code.
            co_return co_await sheet.moveColumn(0, 2);
        } else {
            // A misspelt script name fails its data row here, where otherwise an unedited file
            // would be saved.
            qWarning("no script %s", qPrintable(script));
            co_return false;
        }
        co_return true;
    }

    // Opens path as UTF-16 into a sheet, runs script, saves and answers the sheet's error.
    std::optional<QString> saveAfter(const QString &path, const QString &table,
                                     const QString &script)
    {
        ReadOptions options;
        // Names no byte order, though files of both orders come through here; the mark at the
        // start of the file has to settle it.
        options.encoding = QStringLiteral("utf-16");
        Sheet::keep(options, path);
        const Relation relation = await(m_engine->importFile(path, table, options));
        // Declared before the sheet, which is handed a pointer to it, so that it is destroyed
        // after the sheet.
        UndoManager undo;
        Sheet sheet({.kind = Sheet::Kind::file,
                     .title = QFileInfo(path).fileName(),
                     .url = path,
                     .base = relation,
                     .engine = *m_engine});
        sheet.setUndoManager(&undo);
        settle(sheet);
        if (!await(perform(sheet, script)))
            return QStringLiteral("the script failed");
        settle(sheet);
        // An error from the edit is answered before saving, so it isn't reported as a failed save.
        if (sheet.error())
            return sheet.error();
        // Starts after the import and the edits, so that only what is logged from here on can meet
        // or spoil the check below.
        const EngineLog log;
        // A save can answer false with no error set; the fallback text keeps that from looking
        // like success, which is an empty optional.
        if (!await(sheet.save({})))
            return sheet.error().value_or(QStringLiteral("not saved"));
        // The file's own units walked once, never the database's re-read of the file.
        if (!log.said("save: written in one pass") || log.said("save: re-read"))
            return QStringLiteral("not saved in one pass:\n") + log.all();
        return sheet.error();
    }

    // The file read back as UTF-16, each row's cells joined by |, no value as ∅.
    QStringList reread(const QString &path, const QString &table, qint64 offset = 0,
                       qint64 limit = 100)
    {
        ReadOptions options;
        options.encoding = QStringLiteral("utf-16");
        // A new import under its own table name, so the cells come from the saved file and not
        // from the sheet or the table behind it.
        const Relation back = await(m_engine->importFile(path, table, options));
        QStringList read;
        for (const Row &row : await(m_engine->page(back.name, offset, limit))) {
            QStringList values;
            for (const Cell &cell : row)
                values.append(cell.value_or(QStringLiteral("∅")));
            read.append(values.join(u'|'));
        }
        // Dropped here, so the caller has only the table of its first import to clear away.
        await(m_engine->drop(back.name));
        return read;
    }

private Q_SLOTS:
    void saves_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("cells");

        // One edit of one text. Both original and saved are kept as plain strings, so a single
        // case serves both byte orders once encoded.
        struct Case {
            const char *name;
            QString original;
            QString script;
            QString saved;
            QStringList cells;
        };
        // The cells of the three originals, row by row. Cases refer to these for rows the edit
        // leaves alone and spell out only the changed ones.
        const QStringList q = {"A1|Ann, ਬ|ROME", "B2|∊Bea|OS\nLO", "C3|Cy \"Ⰺ\"|LIMA 😀"};
        const QStringList c = {"A1|Ann|ROME", "B2|Bea|OSLO ਬ", "C3|Cy|LIMA"};
        const QStringList u = {"A1|Ann|ROME", "B2|Bea|OSLO", "C3|Cy|LIMA ∊"};
        // The inserted row in a table of three columns: only the middle cell was typed, and the
        // other two have no value, not an empty text.
        const QString fresh = QStringLiteral("∅|x, \"y\"|∅");
        // The expected texts also fix how changed records are written. An edited field keeps the
        // quoting it had: "OS\nLO" becomes a quoted Zürich ਬ, though that needs no quotes, while a
        // bare OSLO is replaced by bare text. An inserted record takes the line end of its file,
        // so it ends in CR LF among CR LF records.
        const QList<Case> cases = {
            {"quoted: a cell edited",
             quoted,
             "edit a cell",
             "code,name,city\nA1,\"Ann, ਬ\",ROME\nB2,∊Bea,\"Zürich ਬ\"\n"
             "C3,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n",
             {q[0], "B2|∊Bea|Zürich ਬ", q[2]}},
            {"quoted: a row deleted",
             quoted,
             "delete the first row",
             "code,name,city\nB2,∊Bea,\"OS\nLO\"\nC3,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n",
             {q[1], q[2]}},
            {"quoted: a row inserted",
             quoted,
             "insert after the first, type",
             "code,name,city\nA1,\"Ann, ਬ\",ROME\n,\"x, \"\"y\"\"\",\nB2,∊Bea,\"OS\nLO\"\n"
             "C3,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n",
             {q[0], fresh, q[1], q[2]}},
            {"quoted: a column added",
             quoted,
             "add a column after the first, type",
             "code,column,name,city\nA1,n∊,\"Ann, ਬ\",ROME\nB2,,∊Bea,\"OS\nLO\"\n"
             "C3,,\"Cy \"\"Ⰺ\"\"\",LIMA 😀\n",
             {"A1|n∊|Ann, ਬ|ROME", "B2|∅|∊Bea|OS\nLO", "C3|∅|Cy \"Ⰺ\"|LIMA 😀"}},
            {"quoted: a column moved",
             quoted,
             "move the first column last",
             "name,city,code\n\"Ann, ਬ\",ROME,A1\n∊Bea,\"OS\nLO\",B2\n"
             "\"Cy \"\"Ⰺ\"\"\",LIMA 😀,C3\n",
             {"Ann, ਬ|ROME|A1", "∊Bea|OS\nLO|B2", "Cy \"Ⰺ\"|LIMA 😀|C3"}},
            {"CR LF: a cell edited",
             crlf,
             "edit a cell",
             "code,name,city\r\nA1,Ann,ROME\r\nB2,\"Bea\",Zürich ਬ\r\nC3,Cy,LIMA\r\n",
             {c[0], "B2|Bea|Zürich ਬ", c[2]}},
            {"CR LF: a row deleted",
             crlf,
             "delete the first row",
             "code,name,city\r\nB2,\"Bea\",OSLO ਬ\r\nC3,Cy,LIMA\r\n",
             {c[1], c[2]}},
            {"CR LF: a row inserted",
             crlf,
             "insert after the first, type",
             "code,name,city\r\nA1,Ann,ROME\r\n,\"x, \"\"y\"\"\",\r\nB2,\"Bea\",OSLO ਬ\r\n"
             "C3,Cy,LIMA\r\n",
             {c[0], fresh, c[1], c[2]}},
            {"CR LF: a column added",
             crlf,
             "add a column after the first, type",
             "code,column,name,city\r\nA1,n∊,Ann,ROME\r\nB2,,\"Bea\",OSLO ਬ\r\nC3,,Cy,LIMA\r\n",
             {"A1|n∊|Ann|ROME", "B2|∅|Bea|OSLO ਬ", "C3|∅|Cy|LIMA"}},
            {"CR LF: a column moved",
             crlf,
             "move the first column last",
             "name,city,code\r\nAnn,ROME,A1\r\n\"Bea\",OSLO ਬ,B2\r\nCy,LIMA,C3\r\n",
             {"Ann|ROME|A1", "Bea|OSLO ਬ|B2", "Cy|LIMA|C3"}},
            {"no final line end: a cell edited",
             unended,
             "edit a cell",
             "code,name,city\nA1,Ann,ROME\nB2,Bea,Zürich ਬ\nC3,Cy,LIMA ∊",
             {u[0], "B2|Bea|Zürich ਬ", u[2]}},
            {"no final line end: a row deleted",
             unended,
             "delete the first row",
             "code,name,city\nB2,Bea,OSLO\nC3,Cy,LIMA ∊",
             {u[1], u[2]}},
            {"no final line end: a row inserted",
             unended,
             "insert after the first, type",
             "code,name,city\nA1,Ann,ROME\n,\"x, \"\"y\"\"\",\nB2,Bea,OSLO\nC3,Cy,LIMA ∊",
             {u[0], fresh, u[1], u[2]}},
            {"no final line end: a column added",
             unended,
             "add a column after the first, type",
             "code,column,name,city\nA1,n∊,Ann,ROME\nB2,,Bea,OSLO\nC3,,Cy,LIMA ∊",
             {"A1|n∊|Ann|ROME", "B2|∅|Bea|OSLO", "C3|∅|Cy|LIMA ∊"}},
            {"no final line end: a column moved",
             unended,
             "move the first column last",
             "name,city,code\nAnn,ROME,A1\nBea,OSLO,B2\nCy,LIMA ∊,C3",
             {"Ann|ROME|A1", "Bea|OSLO|B2", "Cy|LIMA ∊|C3"}},
        };
        // Fifteen cases in two byte orders make thirty data rows, each named after its order and
        // case.
        for (const bool big : {false, true})
            for (const Case &one : cases)
                QTest::addRow("%s, %s", big ? "big-endian" : "little-endian", one.name)
                    << one.original << big << one.script << one.saved << one.cells;
    }
    void saves()
    {
        QFETCH(QString, original);
        QFETCH(bool, bigEndian);
        QFETCH(QString, script);
        QFETCH(QString, saved);
        QFETCH(QStringList, cells);
        // The counter is raised once, before its first use, so folder, file and table share a
        // number: f1/people.csv goes with wide_1.
        const QString folder = m_dir.filePath(QStringLiteral("f%1").arg(++m_files));
        QDir().mkpath(folder);
        const QString path = writeFile(m_dir, QStringLiteral("f%1/people.csv").arg(m_files),
                                       utf16(original, bigEndian));
        const QString table = QStringLiteral("wide_%1").arg(m_files);
        QCOMPARE(saveAfter(path, table, script), std::optional<QString>());
        // Every record but the changed ones keeps its bytes, and the mark stays.
        QCOMPARE(fileBytes(path), utf16(saved, bigEndian));
        // Each file has a folder to itself, so anything the save left beside it, hidden files
        // included, shows up here.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("people.csv")});
        // The table of the first import still exists at this point, hence the suffix for the
        // second one.
        QCOMPARE(reread(path, table + QStringLiteral("_back")), cells);
        await(m_engine->drop(table));
    }

    // Past the sniffer's sample, with a row inserted and a cell edited near the end: the save
    // is one pass over the file's own units, never the database's re-read of it.
    void largeFileInOnePass()
    {
        // Enough rows to pass the 8 MiB checked below: a row with a six-digit number takes 22
        // UTF-16 units, or 44 bytes.
        constexpr int rows = 250000;
        QString original = QStringLiteral("id,city\n");
        QString expected = original;
        for (int i = 0; i < rows; ++i) {
            // A single arg call fills both places, so row 7 reads "7,Zürich ਬ7" and each record
            // can be told from its neighbours.
            const QString line = QStringLiteral("%1,Zürich ਬ%1\n").arg(i);
            original += line;
            // Builds the expected text beside the original: the record numbered 249990 gets the
            // new city, and the inserted record follows record 0. With two columns, that one is an
            // empty id and the quoted text.
            expected += i == rows - 10 ? QStringLiteral("%1,Kraków ∊\n").arg(i) : line;
            if (i == 0)
                expected += QStringLiteral(",\"x, \"\"y\"\"\"\n");
        }
        QVERIFY(utf16(original, false).size() > (qint64(8) << 20));
        const QString folder = m_dir.filePath(QStringLiteral("large"));
        QDir().mkpath(folder);
        const QString path =
            writeFile(m_dir, QStringLiteral("large/cities.csv"), utf16(original, false));

        ReadOptions options;
        options.encoding = QStringLiteral("utf-16");
        Sheet::keep(options, path);
        const Relation relation =
            await(m_engine->importFile(path, QStringLiteral("wide"), options));
        // Declared outside the block so that the sheet and its undo manager are gone before the
        // outcome and the file are checked.
        std::optional<QString> failed;
        {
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
            await(sheet.edit(1, 1, QStringLiteral("x, \"y\"")));
            // The row inserted above moves later rows down by one, so the record numbered rows -
            // 10 now stands at index rows - 9.
            await(sheet.edit(rows - 9, 1, QStringLiteral("Kraków ∊")));
            settle(sheet);
            const EngineLog log;
            if (!await(sheet.save({})))
                failed = sheet.error().value_or(QStringLiteral("not saved"));
            QVERIFY2(log.said("save: written in one pass"), qPrintable(log.all()));
            QVERIFY(!log.said("save: re-read"));
        }
        QCOMPARE(failed, std::optional<QString>());

        QVERIFY(fileBytes(path) == utf16(expected, false));
        // Reads just the first three rows, enough to show the inserted one in its place; the edit
        // near the end is covered by the byte comparison.
        QCOMPARE(reread(path, QStringLiteral("wide_back"), 0, 3),
                 (QStringList{"0|Zürich ਬ0", "∅|x, \"y\"", "1|Zürich ਬ1"}));
        await(m_engine->drop(QStringLiteral("wide")));
    }
};

TESSARY_TEST(Utf16SaveTests);
#include "Utf16SaveTests.moc"
