#pragma once

#include "TestSupport.h"
#include "JSON/JSONRewrite.h"

#include <QFileInfo>

// The ways a save puts a file in place, each on a small generated file of its kind: the file
// made, read into a table and then saved with one change.
namespace SaveWays {

enum class Way { patched, whole, encoded, json, parquet, workbook };

inline void addRows()
{
    QTest::addColumn<int>("way");
    QTest::newRow("CSV, cells patched") << int(Way::patched);
    QTest::newRow("CSV, the whole file (a column renamed)") << int(Way::whole);
    QTest::newRow("Latin-1 CSV, the whole file") << int(Way::encoded);
    QTest::newRow("JSON rewrite") << int(Way::json);
    QTest::newRow("Parquet") << int(Way::parquet);
    QTest::newRow("workbook copy") << int(Way::workbook);
}

inline QString fileName(Way way)
{
    switch (way) {
    case Way::patched:
    case Way::whole:
    case Way::encoded: return QStringLiteral("p.csv");
    case Way::json: return QStringLiteral("p.json");
    case Way::parquet: return QStringLiteral("p.parquet");
    case Way::workbook: return QStringLiteral("p.xlsx");
    }
    return QString();
}

// Rows enough that the database's own files live a while during a save.
constexpr int rows = 20000;

inline ReadOptions optionsOf(Way way)
{
    ReadOptions options;
    if (way == Way::encoded)
        options.encoding = QStringLiteral("latin-1");
    return options;
}

// One file of the way's kind in dir, read into a table of that name.
struct Saving {
    Way way;
    QString path;
    Relation table;
};

inline Saving make(Engine &engine, const QTemporaryDir &dir, Way way, const QString &table)
{
    const QString path = dir.filePath(fileName(way));
    QByteArray bytes;
    switch (way) {
    case Way::patched:
    case Way::whole:
    case Way::encoded:
        bytes = "id,name\n";
        for (int i = 0; i < rows; ++i)
            bytes += QByteArray::number(i) + (way == Way::encoded ? ",K\366ln\n" : ",n\n");
        writeFile(dir, fileName(way), bytes);
        break;
    case Way::json:
        bytes = "[\n";
        for (int i = 0; i < rows; ++i)
            bytes += "  {\"id\": " + QByteArray::number(i) + ", \"name\": \"n\"}" +
                     (i + 1 < rows ? ",\n" : "\n");
        writeFile(dir, fileName(way), bytes + "]\n");
        break;
    case Way::parquet:
        await(engine.execute(
            QStringLiteral("COPY (SELECT range AS id, 'n' AS name FROM range(%1)) TO %2 "
                           "(FORMAT PARQUET)")
                .arg(rows)
                .arg(Engine::literal(path))));
        break;
    case Way::workbook:
        // The copy a workbook's edits went to before, saved over now.
        await(engine.execute(QStringLiteral("CREATE OR REPLACE TABLE %1 AS SELECT range AS id, "
                                            "'n' AS name FROM range(%2)")
                                 .arg(table)
                                 .arg(rows)));
        await(engine.writeWorkbook({{QStringLiteral("Sheet1"), table}}, path));
        return {way, path, Relation{table, {}, rows}};
    }
    return {way, path, await(engine.importFile(path, table, optionsOf(way)))};
}

// Until the database has written out what the imports before read, which it does a while after
// them: a test that limits the files' sizes must not catch that write.
inline void writtenOut(Engine &engine)
{
    QTest::qWait(2 * Engine::writeOutDelay);
    await(engine.run([](Connection &) {}));
}

// The JSON rewrite of one record's change, run here as the sheet's save runs it elsewhere.
inline QCoro::Task<void> rewriteJSON(QString path)
{
    QList<qint64> order;
    for (qint64 id = 0; id < rows; ++id)
        order.append(id);
    JSONRewrite::rewrite(
        path, rows,
        {JSONRewrite::Step::set(0, QStringLiteral("name"), JSONValue::string(QStringLiteral("x")))},
        order, {QStringLiteral("id"), QStringLiteral("name")}, false);
    co_return;
}

// Saves one change the way's own way.
inline QCoro::Task<void> save(Engine &engine, Saving saving)
{
    const Relation &table = saving.table;
    switch (saving.way) {
    case Way::patched:
        return engine.save({.file = saving.path,
                            .edits = {{0, 1, QStringLiteral("x")}},
                            .rows = table.rowCount,
                            .columns = table.columns.size(),
                            .options = optionsOf(saving.way)});
    case Way::whole:
    case Way::encoded:
        return engine.save({.file = saving.path,
                            .edits = {{0, 1, QStringLiteral("x")}},
                            .rows = table.rowCount,
                            .columns = table.columns.size(),
                            .table = table.name,
                            .layout = QList<Engine::SaveColumn>{{QStringLiteral("id"), 0},
                                                                {QStringLiteral("label"), 1}},
                            .options = optionsOf(saving.way)});
    case Way::json: return rewriteJSON(saving.path);
    case Way::parquet: return engine.write(table.name, saving.path, Engine::ExportFormat::parquet);
    case Way::workbook:
        return engine.writeWorkbook({{QStringLiteral("Sheet1"), table.name}}, saving.path);
    }
    return rewriteJSON(saving.path);
}

// The hidden names in a folder: what a save made and left there.
inline QStringList hidden(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.removeIf([](const QString &name) { return !name.startsWith(u'.'); });
    names.sort();
    return names;
}

} // namespace SaveWays
