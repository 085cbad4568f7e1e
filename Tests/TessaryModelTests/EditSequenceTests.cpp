/*
 * Checks that a sheet's edits, undos, redos and saves leave what the same changes leave in plain
 * string lists. A generated file is opened as a sheet and its cells are copied into the model;
 * from there one random generator picks each change, which is made on the sheet first and on the
 * model second. The two are then compared, and after a save the file is parsed again by readers
 * that don't go through the engine. Undo and redo in the model are whole copies kept on two lists.
 * Because the choices come from one stream, an added or removed draw changes what a seed does from
 * that point on.
 */
#include "PlainCSV.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <random>

namespace {

// The sheet as a person sees it, kept the plain way: a list of rows.
struct Model {
    QStringList columns;
    QList<QStringList> rows; // "∅" for no value
    // Runs parallel to rows, so each insertion or removal must be made in both. Rows read at the
    // start or present at the last save have 0 and up; rows added since then have negative
    // numbers.
    QList<qint64> ids;       // each row's identity in the origin table
};

// Reads an array of objects into rows in the order of the given columns. A fault returns at once,
// without the rows read so far.
Read readJSON(const QByteArray &bytes, const QStringList &columns)
{
    Read read;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (!document.isArray())
        return Read::fault(QStringLiteral("not a JSON array: ") + error.errorString());
    // Objects name their keys; those outside the columns are faults of their own.
    read.columns = columns;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        QStringList row;
        for (const QString &column : columns) {
            const QJsonValue field = object.value(column);
            // A missing key, a null and a number all become the no-value mark, since the edits and
            // the generated files write text only. A number where text belongs therefore shows up
            // as a difference from the model.
            row.append(field.isString() ? field.toString() : none);
        }
        for (const QString &key : object.keys())
            if (!columns.contains(key))
                return Read::fault(QStringLiteral("a row holds the key ") + key);
        read.rows.append(row);
    }
    return read;
}

// One seeded run of edits on a sheet beside the model, checking after every step.
class Sequence final {
public:
    Sequence(Engine &engine, const QString &path, const QString &table, quint32 seed)
        : m_engine(engine)
        , m_path(path)
        , m_seed(seed)
        , m_random(seed)
        , m_sheet(engine, path, table)
    {
        // The 24 generated rows plus at most two a step over 40 steps make 104, so one page of
        // 1000 holds the whole sheet here and in compare(). Much longer runs would need a larger
        // page.
        const Rows rows = await(m_sheet->page(0, 1000));
        for (const ColumnInfo &column : m_sheet->base().columns)
            m_model.columns.append(column.name);
        for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
            QStringList row;
            for (const Cell &cell : rows[size_t(i)])
                row.append(cell.value_or(none));
            m_model.rows.append(row);
            m_model.ids.append(i);
        }
    }

    // Empty when every step agreed with the model, else where and how they parted. Saves come
    // every few steps, and editing goes on in the same sheet after each.
    QString run(int steps)
    {
        // Steps count from 1, and the number also goes into edited texts and new column names. No
        // edit can therefore write the text its cell already has, which would hide an edit that
        // was lost.
        for (m_step = 1; m_step <= steps; ++m_step) {
            takeStep();
            if (QString wrong = compare(); !wrong.isEmpty())
                return where() + wrong;
            // A save comes after about one step in six, and after the last step in any case, so
            // each run that gets that far ends with a check of the file.
            if (pick(0, 5) == 0 || m_step == steps) {
                if (QString wrong = saveAndReread(); !wrong.isEmpty())
                    return where() + wrong;
                if (pick(0, 2) == 0) {
                    // Undo right after a save has nothing left to take back.
                    m_did = QStringLiteral("undo after the save");
                    // The model's lists were emptied by the save, so the model stays as it is and
                    // the sheet must still equal it once its queued work is done.
                    m_sheet.undo->undo();
                    settle(*m_sheet.sheet);
                    if (QString wrong = compare(); !wrong.isEmpty())
                        return where() + wrong;
                }
            }
        }
        return {};
    }

private:
    // Both ends are included. The standard leaves the distribution's method to the library, so a
    // seed repeats its run only with the same standard library.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    // Needs at least one row, or the range would be empty. The guards in takeStep() see to that:
    // with 4 rows a delete takes at most 3, and with 6 it takes at most 4.
    qint64 anyRow() { return pick(0, int(m_model.rows.size()) - 1); }
    int anyColumn() { return pick(0, int(m_model.columns.size()) - 1); }
    QString where() const
    {
        return QStringLiteral("SEQUENCE_SEED=%1, step %2 (%3): ")
            .arg(m_seed)
            .arg(m_step)
            .arg(m_did);
    }

    // A change of the model that the sheet made too: the step before it can be undone.
    void changed(const Model &before)
    {
        // Takes the model from before the change, so it must be called once for each change the
        // sheet records. A call too many or too few would put every later undo one step off.
        m_undo.append(before);
        m_redo.clear();
    }

    // Makes one random change, weighted by the ranges of kind: 0 to 21 edits a cell, 75 to 89
    // undoes, 90 to 99 redoes. Where a size guard fails, the kind falls to the next branch that
    // accepts it: 35 with only 3 rows passes both deletes and duplicates instead, and 60 with 7
    // columns deletes a column.
    void takeStep()
    {
        // Qt's lists share their data until one is written to, so this copy costs little in steps
        // that don't use it.
        const Model before = m_model;
        const qsizetype n = m_model.rows.size();
        int kind = pick(0, 99);
        // With nothing to undo or redo the step becomes a cell edit, so the last two branches have
        // at least one entry to take.
        if ((kind >= 75 && kind < 90 && m_undo.isEmpty()) || (kind >= 90 && m_redo.isEmpty()))
            kind = 0;
        if (kind < 22) {
            const qint64 row = anyRow();
            const int column = anyColumn();
            // One edit in five holds a comma and quotes, such as e7, "q", which a CSV save has to
            // quote and escape.
            const QString text = pick(0, 4) == 0 ? QStringLiteral("e%1, \"q\"").arg(m_step)
                                                 : QStringLiteral("e%1").arg(m_step);
            m_did = QStringLiteral("edit %1,%2").arg(row).arg(column);
            await(m_sheet->edit(row, column, text));
            m_model.rows[row][column] = text;
            changed(before);
        } else if (kind < 32) {
            const qint64 after = anyRow();
            const bool atEnd = pick(0, 3) == 0;
            m_did = atEnd ? QStringLiteral("add a row at the end")
                          : QStringLiteral("add a row after %1").arg(after);
            m_sheet->setSelection({after});
            await(m_sheet->addRow(atEnd));
            // With 24 rows, a row added after 5 lands at 6; one added after 23 lands at 24, the
            // same place as one added at the end.
            const qint64 at = atEnd || after >= n - 1 ? n : after + 1;
            m_model.rows.insert(at, QStringList(m_model.columns.size(), none));
            m_model.ids.insert(at, -(++m_added));
            changed(before);
        } else if (kind < 44 && n > 3) {
            QList<qint64> rows;
            const qint64 first = anyRow();
            const int count = pick(1, 3);
            for (qint64 r = first; r < std::min(n, first + count); ++r)
                rows.append(r);
            // Half the time one more row goes, three past the first and wrapping round: with 24
            // rows and first 22, the rows are 22, 23 and 1. This covers deletes that aren't one
            // unbroken block.
            if (pick(0, 1) == 0 && n > 5)
                rows.append((first + 3) % n);
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            m_did = QStringLiteral("delete %1 rows from %2").arg(rows.size()).arg(rows.first());
            await(m_sheet->deleteRows(rows));
            // Removed from the highest position down, so the lower ones still point at their rows;
            // the sort above is what makes this order hold.
            for (auto r = rows.crbegin(); r != rows.crend(); ++r) {
                m_model.rows.removeAt(*r);
                m_model.ids.removeAt(*r);
            }
            changed(before);
        } else if (kind < 50 && n > 4) {
            deleteThroughAFilter(before);
        } else if (kind < 57) {
            QList<qint64> rows = {anyRow()};
            if (pick(0, 1) == 0)
                rows.append(anyRow());
            // The same row may be drawn twice; it is then duplicated once.
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            m_did = QStringLiteral("duplicate %1 rows from %2").arg(rows.size()).arg(rows.first());
            await(m_sheet->duplicateRows(rows));
            // The copies go in as one block below the last chosen row, in row order: copies of
            // rows 2 and 9 land at 10 and 11.
            const qint64 at = rows.last() + 1;
            for (qsizetype k = 0; k < rows.size(); ++k) {
                m_model.rows.insert(at + k, before.rows[rows[k]]);
                // With m_added at 3, two copies get -4 and -5, and m_added moves to 5 after the
                // loop.
                m_model.ids.insert(at + k, -(m_added + k + 1));
            }
            m_added += rows.size();
            changed(before);
        } else if (kind < 62 && m_model.columns.size() < 7) {
            const int after = anyColumn();
            m_did = QStringLiteral("add a column after %1").arg(after);
            const std::optional<QString> name = await(m_sheet->addColumn(after));
            // The sheet chooses the name and the model takes it over. If none comes back, the
            // question mark makes the next comparison of column names fail.
            m_model.columns.insert(after + 1, name.value_or(QStringLiteral("?")));
            for (QStringList &row : m_model.rows)
                row.insert(after + 1, none);
            changed(before);
        } else if (kind < 66 && m_model.columns.size() > 2) {
            const int column = anyColumn();
            m_did = QStringLiteral("delete column %1").arg(column);
            await(m_sheet->deleteColumn(column));
            m_model.columns.removeAt(column);
            for (QStringList &row : m_model.rows)
                row.removeAt(column);
            changed(before);
        } else if (kind < 70) {
            const int column = anyColumn();
            const QString name = QStringLiteral("r%1").arg(m_step);
            m_did = QStringLiteral("rename column %1").arg(column);
            await(m_sheet->renameColumn(column, name));
            m_model.columns[column] = name;
            changed(before);
        } else if (kind < 75) {
            const int from = anyColumn();
            int to = anyColumn();
            // A move onto itself would change nothing, so the next column is taken, the first
            // after the last. The guard on deleting columns keeps at least two, so the two
            // positions differ.
            if (to == from)
                to = (from + 1) % int(m_model.columns.size());
            m_did = QStringLiteral("move column %1 to %2").arg(from).arg(to);
            await(m_sheet->moveColumn(from, to));
            m_model.columns.move(from, to);
            for (QStringList &row : m_model.rows)
                row.move(from, to);
            changed(before);
        } else if (kind < 90) {
            // Several at once, as a held key asks them.
            const int count = std::min<int>(pick(1, 4), int(m_undo.size()));
            m_did = QStringLiteral("undo %1").arg(count);
            // The undos are asked for without waiting between them, and the sheet settles once
            // after the loop, so requests that pile up are tested too.
            for (int i = 0; i < count; ++i) {
                m_sheet.undo->undo();
                // Going back from C over B to A leaves C, B on the redo list, so a redo takes B
                // from the end first.
                m_redo.append(m_model);
                m_model = m_undo.takeLast();
            }
            settle(*m_sheet.sheet);
        } else {
            const int count = std::min<int>(pick(1, 3), int(m_redo.size()));
            m_did = QStringLiteral("redo %1").arg(count);
            for (int i = 0; i < count; ++i) {
                m_sheet.undo->redo();
                m_undo.append(m_model);
                m_model = m_redo.takeLast();
            }
            settle(*m_sheet.sheet);
        }
    }

    // Shown rows whose first column holds a 1 are deleted by their shown positions.
    void deleteThroughAFilter(const Model &before)
    {
        const QString column = m_model.columns.first();
        QList<qint64> matching;
        for (qsizetype r = 0; r < m_model.rows.size(); ++r)
            if (m_model.rows[r].first() != none && m_model.rows[r].first().contains(u'1'))
                matching.append(r);
        m_did = QStringLiteral("delete through a filter");
        // Two matches are needed for the first and last to be different rows, and at least two
        // rows must stay hidden so that shown and real positions can differ. Otherwise the step
        // does nothing and records no change.
        if (matching.size() < 2 || matching.size() >= m_model.rows.size() - 1)
            return;
        m_sheet->setFilters({Filter(column, Filter::Operation::contains, QStringLiteral("1"))});
        m_sheet->refresh();
        settle(*m_sheet.sheet);
        // Positions count within the filtered rows. In the untouched file the first column matches
        // in rows 1, 10 to 19 and 21, so shown positions 0 and 11 mean rows 1 and 21.
        const QList<qint64> shown = {0, qint64(matching.size()) - 1};
        await(m_sheet->deleteRows(shown));
        // The filter has to go before the step ends, since compare() expects the sheet to show
        // every row.
        m_sheet->setFilters({});
        m_sheet->refresh();
        settle(*m_sheet.sheet);
        m_model.rows.removeAt(matching.last());
        m_model.ids.removeAt(matching.last());
        m_model.rows.removeAt(matching.first());
        m_model.ids.removeAt(matching.first());
        changed(before);
    }

    QString compareCells(const Rows &rows, const QStringList &columns, const QString &what)
    {
        if (columns != m_model.columns)
            return QStringLiteral("%1 columns %2, the model's %3")
                .arg(what, columns.join(u','), m_model.columns.join(u','));
        // Checked before the cells, since the loop below indexes the sheet's rows by the model's
        // count.
        if (qsizetype(rows.size()) != m_model.rows.size())
            return QStringLiteral("%1 has %2 rows, the model %3")
                .arg(what)
                .arg(rows.size())
                .arg(m_model.rows.size());
        for (qsizetype r = 0; r < m_model.rows.size(); ++r) {
            QStringList row;
            for (const Cell &cell : rows[size_t(r)])
                row.append(cell.value_or(none));
            if (row != m_model.rows[r])
                return QStringLiteral("%1 row %2 is %3, the model's %4")
                    .arg(what)
                    .arg(r)
                    .arg(row.join(u'|'), m_model.rows[r].join(u'|'));
        }
        return {};
    }

    // Every position, cell and identity, read the way the sheet and the save read them.
    QString compare()
    {
        if (m_sheet->error())
            return QStringLiteral("the sheet says: ") + *m_sheet->error();
        QStringList columns;
        for (const ColumnInfo &column : m_sheet->base().columns)
            columns.append(column.name);
        const Rows rows = await(m_sheet->page(0, 1000));
        if (QString wrong = compareCells(rows, columns, QStringLiteral("the sheet"));
            !wrong.isEmpty())
            return wrong;
        // Cells can't tell a row from its duplicate, so a delete or move that took the wrong one
        // of the two shows only in the identities.
        if (m_sheet->moved()) {
            const QList<qint64> ids = await(m_engine.identities(m_sheet->originTable()));
            if (ids != m_model.ids) {
                QStringList a, b;
                for (qint64 id : ids)
                    a.append(QString::number(id));
                for (qint64 id : m_model.ids)
                    b.append(QString::number(id));
                return QStringLiteral("identities %1, the model's %2")
                    .arg(a.join(u','), b.join(u','));
            }
        }
        return {};
    }

    // Saved, the file's bytes hold the model's rows; the log starts again and identities are
    // the rows' places in the file.
    QString saveAndReread()
    {
        m_did = QStringLiteral("save");
        if (!await(m_sheet->save({})))
            return QStringLiteral("the save failed: ") + m_sheet->error().value_or(QString());
        // Read straight from disk, so a fault in the engine's own reading can't cancel out one in
        // its writing.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("the saved file can't be read");
        const QByteArray bytes = file.readAll();
        const Read read = m_path.endsWith(QLatin1StringView(".json"))
                              ? readJSON(bytes, m_model.columns)
                              : readCSV(bytes);
        if (!read.problem.isEmpty())
            return QStringLiteral("the saved file: ") + read.problem;
        if (read.columns != m_model.columns)
            return QStringLiteral("the saved file's columns %1, the model's %2")
                .arg(read.columns.join(u','), m_model.columns.join(u','));
        if (read.rows != m_model.rows) {
            // Finds the first differing row for the message. It runs to the longer of the two
            // lists; value() gives an empty row past the end of the shorter one, so a missing row
            // is reported like a changed one.
            for (qsizetype r = 0; r < std::max(read.rows.size(), m_model.rows.size()); ++r)
                if (read.rows.value(r) != m_model.rows.value(r))
                    return QStringLiteral("the saved file's row %1 is %2, the model's %3 (%4 "
                                          "rows, the model %5)")
                        .arg(r)
                        .arg(read.rows.value(r).join(u'|'), m_model.rows.value(r).join(u'|'))
                        .arg(read.rows.size())
                        .arg(m_model.rows.size());
        }
        // Until the next change, draws of undo or redo turn into cell edits, as the lists are
        // empty.
        m_undo.clear();
        m_redo.clear();
        for (qsizetype i = 0; i < m_model.ids.size(); ++i)
            m_model.ids[i] = i;
        return {};
    }

    Engine &m_engine;
    QString m_path;
    quint32 m_seed;
    std::mt19937 m_random;
    OpenSheet m_sheet;
    Model m_model;
    QList<Model> m_undo;
    QList<Model> m_redo;
    // Rows added so far, counted on through undos and saves: after the row -1 is undone, the next
    // one added is -2.
    qint64 m_added = 0;
    int m_step = 0;
    // Set before the sheet is asked for anything, so where() names the action that failed.
    QString m_did;
};

} // namespace

// Seeded random sequences of row and column edits, undos, redos and saves on a sheet over a
// generated CSV or JSON file, each step compared with a plain list of rows: every position, cell
// and identity, and after each save the file's bytes. SEQUENCE_SEED=n replays sequence n alone;
// SEQUENCE_SEEDS=n runs sequences 1 to n.
class EditSequenceTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;

    // The kind is also the file's extension, by which saveAndReread() picks its reader. Both kinds
    // hold the same values: row 3 of seed 2 is a3, b3x2, "v, 3" and d3, where the comma makes the
    // CSV quote its third field.
    QString generated(quint32 seed, const QString &kind)
    {
        const QString name = QStringLiteral("sequence-%1.%2").arg(seed).arg(kind);
        if (kind == QLatin1StringView("json")) {
            QJsonArray rows;
            for (int r = 0; r < 24; ++r)
                rows.append(
                    QJsonObject{{QStringLiteral("c0"), QStringLiteral("a%1").arg(r)},
                                {QStringLiteral("c1"), QStringLiteral("b%1x%2").arg(r).arg(seed)},
                                {QStringLiteral("c2"), QStringLiteral("v, %1").arg(r)},
                                {QStringLiteral("c3"), QStringLiteral("d%1").arg(r)}});
            return writeFile(m_dir, name, QJsonDocument(rows).toJson());
        }
        QByteArray text = "c0,c1,c2,c3\n";
        for (int r = 0; r < 24; ++r)
            text += QStringLiteral("a%1,b%1x%2,\"v, %1\",d%1\n").arg(r).arg(seed).toUtf8();
        return writeFile(m_dir, name, text);
    }

private Q_SLOTS:
    void sequences_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("kind");
        const QByteArray chosen = qgetenv("SEQUENCE_SEED");
        const QByteArray many = qgetenv("SEQUENCE_SEEDS");
        quint32 first = 1;
        quint32 last = many.isEmpty() ? 6 : many.toUInt();
        // A single seed wins over a count. With neither set, seeds 1 to 6 in two kinds make 12
        // runs.
        if (!chosen.isEmpty())
            first = last = chosen.toUInt();
        for (quint32 seed = first; seed <= last; ++seed)
            for (const QString &kind : {QStringLiteral("csv"), QStringLiteral("json")})
                QTest::newRow(QStringLiteral("%1 %2").arg(kind).arg(seed).toUtf8().constData())
                    << seed << kind;
    }
    void sequences()
    {
        QFETCH(quint32, seed);
        QFETCH(QString, kind);
        // The table name holds both kind and seed, so the runs can share one engine without
        // meeting in a table.
        Sequence sequence(*m_engine, generated(seed, kind),
                          QStringLiteral("sequence_%1_%2").arg(kind).arg(seed), seed);
        const QString wrong = sequence.run(40);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

TESSARY_TEST(EditSequenceTests);
#include "EditSequenceTests.moc"
