// Times a new table made from a pasted table of about 200 MiB, the most a paste may hold:
// reading the paste (PastedTable::from) and AppModel::createTable (the paste written out, read
// by the engine once, written as CSV and kept as the new table), beside DuckDB's read_csv of the
// same text from a file, on a database of its own.
//
//   newtable_bench [MiB] [runs]     default 199 MiB, 3 runs; prints medians and the ratio

#include "Await.h"
#include "BenchSupport.h"
#include "Model/App/AppModel.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"
#include "Platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Tab-separated rows like a spreadsheet's copy: an id, a name, an amount, a date and a note.
QString pasted(qint64 bytes)
{
    QString text = QStringLiteral("id\tname\tamount\tday\tnote\n");
    text.reserve(bytes + 256);
    for (qint64 row = 1; text.size() < bytes; ++row)
        text += QString::number(row) + QStringLiteral("\tname ") + QString::number(row % 100000) +
                u'\t' + QString::number((row * 7919) % 1000003) + QStringLiteral(".25\t2026-") +
                QString::number(row % 12 + 10) + u'-' + QString::number(row % 18 + 10) +
                QStringLiteral("\ta short note on row ") + QString::number(row) + u'\n';
    return text;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

int bench(qint64 mebibytes, int runs)
{
    QTemporaryDir folder;
    // The untitled tables and the engine's folder go under this run's own folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
    Defaults store(folder.filePath(QStringLiteral("settings.json")));
    Settings settings(store);
    NoDialogs dialogs;

    const QString text = pasted(mebibytes * 1024 * 1024 - 4096);
    const QByteArray bytes = text.toUtf8();
    std::printf("paste: %.1f MiB of tab-separated text\n", double(bytes.size()) / 1048576.0);
    const QString file = folder.filePath(QStringLiteral("pasted.tsv"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("the paste couldn't be written");
    }

    std::vector<double> reading;
    std::vector<double> making;
    std::vector<double> peer;
    qint64 rows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::optional<PastedTable> table = PastedTable::from(text);
        reading.push_back(seconds(timer));
        if (!table)
            qFatal("the paste holds no table");
        NewTableDraft draft;
        draft.source = NewTableDraft::Source::clipboard;
        draft.pasted = std::move(table);
        // A model and engine of its own each run, as a fresh start of the program has.
        auto model = std::make_unique<AppModel>(settings, dialogs, false);
        timer.restart();
        await(model->createTable(draft));
        making.push_back(seconds(timer));
        if (model->notice())
            qFatal("%s", qPrintable(*model->notice()));
        rows = model->current()->base().rowCount;
        if (Engine *engine = model->engine())
            engine->discard();
        model.reset();

        Direct direct(folder.filePath(QStringLiteral("direct%1.duckdb").arg(run)));
        timer.restart();
        direct.run(QStringLiteral("CREATE TABLE pasted AS SELECT * FROM read_csv('%1', "
                                  "delim = '\\t', header = true)")
                       .arg(file));
        peer.push_back(seconds(timer));
    }
    const double paste = median(reading);
    const double made = median(making);
    const double direct = median(peer);
    std::printf("rows: %lld\n", qlonglong(rows));
    std::printf("PastedTable::from        %7.2f s\n", paste);
    std::printf("AppModel::createTable    %7.2f s\n", made);
    std::printf("  both                   %7.2f s\n", paste + made);
    std::printf("DuckDB read_csv          %7.2f s\n", direct);
    std::printf("ratio (both / read_csv)  %7.2f x   (target 1.5 x)\n", (paste + made) / direct);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mebibytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 199;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    return bench(std::max<qint64>(mebibytes, 1), std::max(runs, 1));
}
