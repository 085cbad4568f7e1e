// Converts a generated 500,000-row, 10-column .xlsx to CSV with the program's own reader and
// with LibreOffice headless, and prints both times; then converts and imports it through the
// engine, as a user waits for a workbook to open. The workbook is written by our own writer
// into a folder under /tmp (stored entries), then repacked with DEFLATE as other programs
// write it; neither file is kept.
//
//     workbook_bench [rows]

#include "Base/EngineError.h"
#include "Engine/Engine.h"
#include "Workbook/Archive.h"
#include "Workbook/Workbook.h"
#include "Workbook/WorkbookWriter.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds one test workbook on disk, then times several ways of turning it into CSV and prints a
// line for each. The generated package is re-encoded byte by byte through the little-endian
// helpers, so the same data exists in a stored and a compressed form. Conversions measured for
// memory run in forked children, whose time, peak memory and a short note come back in one result
// struct; the engine run stays in this process. The order matters: both packages must exist before
// the first measurement, and all files live in one temporary folder that goes when main returns.
void le16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Low half first, so 0x04034B50 comes out as the bytes 50 4B 03 04, whatever the byte order of the
// machine.
void le32(QByteArray &out, quint32 v)
{
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

// Every value is derived from the row number, so each run with the same count gets the same data.
// Cells are passed as text, with the column types given once at the start. Row 13, for example,
// gets the city "Dakar", the day 2024-02-14 and the time 13:13:00.
void generate(const QString &path, int count)
{
    const std::vector<ColumnInfo> columns = {
        {QStringLiteral("id"), QStringLiteral("BIGINT")},
        {QStringLiteral("name"), QStringLiteral("VARCHAR")},
        {QStringLiteral("city"), QStringLiteral("VARCHAR")},
        {QStringLiteral("amount"), QStringLiteral("DOUBLE")},
        {QStringLiteral("quantity"), QStringLiteral("INTEGER")},
        {QStringLiteral("price"), QStringLiteral("DECIMAL(18,2)")},
        {QStringLiteral("day"), QStringLiteral("DATE")},
        {QStringLiteral("at"), QStringLiteral("TIMESTAMP")},
        {QStringLiteral("active"), QStringLiteral("BOOLEAN")},
        {QStringLiteral("note"), QStringLiteral("VARCHAR")},
    };
    const QStringList cities = {QStringLiteral("Amsterdam"), QStringLiteral("Berlin"),
                                QStringLiteral("Córdoba"), QStringLiteral("Dakar"),
                                QStringLiteral("Edinburgh")};
    WorkbookWriter writer;
    writer.begin(QStringLiteral("Data"), columns);
    Rows batch;
    for (int r = 1; r <= count; ++r) {
        Row row;
        row.reserve(10);
        row.push_back(QString::number(r));
        row.push_back(QStringLiteral("customer ") + QString::number(r * 7919 % 100000));
        row.push_back(cities[r % cities.size()]);
        row.push_back(QString::number(r * 0.37, 'f', 4));
        row.push_back(QString::number(r % 1000));
        // Cycles through 0.00 to 999.99, which fits the declared two decimals: row 12345 gives
        // 123.45.
        row.push_back(QString::number(r % 100000 / 100.0, 'f', 2));
        // Days stop at 28 so that every month, February included, yields a valid date.
        const int day = 1 + r % 28;
        const int month = 1 + r % 12;
        const QString date = QStringLiteral("2024-%1-%2")
                                 .arg(month, 2, 10, QChar(u'0'))
                                 .arg(day, 2, 10, QChar(u'0'));
        row.push_back(date);
        row.push_back(date + QStringLiteral(" %1:%2:00")
                                 .arg(r % 24, 2, 10, QChar(u'0'))
                                 .arg(r % 60, 2, 10, QChar(u'0')));
        row.push_back(r % 3 == 0 ? QStringLiteral("true") : QStringLiteral("false"));
        // Every fifth row has a null note, so the readers also meet missing cells. The other notes
        // carry a comma, quotes and an ampersand, which need escaping in CSV or in XML.
        if (r % 5 == 0)
            row.push_back(std::nullopt);
        else
            row.push_back(QStringLiteral("note, with \"quotes\" & more ") + QString::number(r));
        batch.push_back(std::move(row));
        // Rows are handed over in blocks of 20,000, so this function never holds the whole table:
        // 500,000 rows make 25 blocks.
        if (batch.size() == 20000) {
            writer.add(batch);
            batch.clear();
        }
    }
    // Hands over the rows left after the last full block; the batch is empty when the count is a
    // multiple of 20,000.
    writer.add(batch);
    writer.finish(path);
}

// The same package with every entry packed by DEFLATE, as other programs write it.
void repack(const QString &from, const QString &to)
{
    const Archive archive(from);
    QFile out(to);
    out.open(QIODevice::WriteOnly);
    QByteArray directory;
    // The entries are listed by hand, so this fits a package with a single sheet. An entry added
    // to the writer's output has to be added here too, or the repacked file lacks it.
    const QStringList names = {
        QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
        QStringLiteral("xl/workbook.xml"),     QStringLiteral("xl/_rels/workbook.xml.rels"),
        QStringLiteral("xl/styles.xml"),       QStringLiteral("xl/worksheets/sheet1.xml")};
    for (const QString &name : names) {
        // A name the archive doesn't have becomes an empty entry instead of stopping the run.
        const QByteArray data = archive.read(name).value_or(QByteArray());
        z_stream z{};
        // Negative window bits ask zlib for a raw DEFLATE stream without its own header and
        // checksum, which is the form ZIP entries hold.
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // With a buffer of the bound's size, a single deflate call with Z_FINISH can complete the
        // stream, so no loop is needed. The buffer is cut to the bytes really produced afterwards.
        QByteArray packed(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef *>(packed.data());
        z.avail_out = uInt(packed.size());
        deflate(&z, Z_FINISH);
        packed.resize(qsizetype(z.total_out));
        deflateEnd(&z);
        // ZIP keeps the checksum of the unpacked bytes, so it is taken over data and not over
        // packed.
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        const QByteArray utf8 = name.toUtf8();
        // Must be read before the local header is written: the directory record points to the
        // start of that header.
        const quint32 offset = quint32(out.pos());
        // Packing is finished by now, so checksum and both sizes go straight into the header and
        // no data descriptor has to follow the entry.
        QByteArray local;
        le32(local, 0x04034B50);
        le16(local, 20);
        le16(local, 0x0800);
        le16(local, 8);
        le32(local, 0x00210000);
        le32(local, crc);
        le32(local, quint32(packed.size()));
        le32(local, quint32(data.size()));
        le16(local, quint32(utf8.size()));
        le16(local, 0);
        out.write(local + utf8);
        out.write(packed);
        // The directory record repeats the local header's values and must agree with them. Records
        // gather in memory because the directory follows the last entry.
        le32(directory, 0x02014B50);
        le16(directory, 20);
        le16(directory, 20);
        le16(directory, 0x0800);
        le16(directory, 8);
        le32(directory, 0x00210000);
        le32(directory, crc);
        le32(directory, quint32(packed.size()));
        le32(directory, quint32(data.size()));
        le16(directory, quint32(utf8.size()));
        // Twelve zero bytes cover the extra and comment lengths, the disk number and the file
        // attributes, none of which are used here.
        directory += QByteArray(12, '\0');
        le32(directory, offset);
        directory += utf8;
    }
    // Where the directory begins, taken after the last entry and before the directory is written;
    // the end record needs it.
    const quint32 start = quint32(out.pos());
    QByteArray end;
    le32(end, 0x06054B50);
    le32(end, 0);
    // The entry count appears twice, for this disk and for the whole archive, which are the same
    // in a single-part file.
    le16(end, quint32(names.size()));
    le16(end, quint32(names.size()));
    le32(end, quint32(directory.size()));
    le32(end, start);
    le16(end, 0);
    out.write(directory + end);
}

struct Run {
    double seconds = 0;
    qint64 peakKiB = 0;
    QString note;
};

// Our conversion in a child process, so that the peak resident memory is the conversion's.
Run ours(const QString &path, const QString &folder)
{
    int pipe[2];
    // Without a pipe the result is all zeros with an empty note.
    if (::pipe(pipe) != 0)
        return {};
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The child can't hand objects back, so its outcome travels as text through the pipe, a
        // failure included.
        QByteArray note;
        try {
            const auto sheets = Workbook::convert(path, folder);
            for (const auto &sheet : sheets)
                note += QString::number(sheet.rows).toUtf8() + " lines, " +
                        QByteArray::number(QFileInfo(sheet.csv).size() / 1e6, 'f', 1) +
                        " MB of CSV";
        } catch (const EngineError &error) {
            note = "failed: " + error.message.toUtf8();
        }
        ssize_t ignored = ::write(pipe[1], note.constData(), size_t(note.size()));
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipe[1]);
    // Reading goes on until the child's end of the pipe closes, which is why the parent closes its
    // own write end first. Waiting comes after reading, so a child can't get stuck on a full pipe.
    QByteArray note;
    char chunk[512];
    for (ssize_t got; (got = ::read(pipe[0], chunk, sizeof chunk)) > 0;)
        note.append(chunk, qsizetype(got));
    ::close(pipe[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return Run{timer.elapsed() / 1000.0, qint64(usage.ru_maxrss), QString::fromUtf8(note)};
}

// LibreOffice as a child of its own, waited for, so that its peak memory (with its own
// children's) comes back with it.
Run libreOffice(const QString &office, const QString &path, const QString &folder)
{
    // The list owns the bytes that argv points into, so it must stay alive and unchanged until the
    // exec. The profile inside the work folder keeps the run apart from the user's own LibreOffice
    // profile.
    const QList<QByteArray> arguments = {QFile::encodeName(office),
                                         "--headless",
                                         "-env:UserInstallation=file://" +
                                             QFile::encodeName(folder) + "/profile",
                                         "--convert-to",
                                         "csv",
                                         "--outdir",
                                         QFile::encodeName(folder),
                                         QFile::encodeName(path)};
    // Built before the fork, leaving the child only the redirection and the exec.
    std::vector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    // LibreOffice names its output after the input, so deflated.xlsx becomes deflated.csv. If that
    // file is missing its size counts as 0, and the note reads 0.0 MB.
    const QString csv = folder + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".csv");
    return Run{timer.elapsed() / 1000.0, qint64(usage.ru_maxrss),
               QString::number(QFileInfo(csv).size() / 1e6, 'f', 1) + QStringLiteral(" MB of CSV")};
}

// The whole road of opening a workbook: the engine converts its sheets and imports each CSV.
Run convertAndImport(const QString &path)
{
    Engine engine;
    QElapsedTimer timer;
    timer.start();
    QString note;
    try {
        QFuture<QList<Workbook::Sheet>> converting = engine.convertWorkbook(path);
        // Blocks until the conversion is done, so the imports start only after all sheets are CSV
        // files.
        const QList<Workbook::Sheet> sheets = converting.result();
        for (const Workbook::Sheet &sheet : sheets) {
            // The import is a coroutine; waitFor runs an event loop until it finishes, which needs
            // the application object made in main.
            const Relation relation = QCoro::waitFor(
                engine.importFile(sheet.csv, QStringLiteral("sheet"), ReadOptions()));
            note += QStringLiteral("%1 rows x %2 columns")
                        .arg(relation.rowCount)
                        .arg(relation.columns.size());
        }
    } catch (const EngineError &error) {
        note = QStringLiteral("failed: ") + error.message;
    }
    // Taken before the engine is discarded, so that cleanup stays out of the time.
    const double seconds = timer.elapsed() / 1000.0;
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    engine.discard();
    return Run{seconds, qint64(usage.ru_maxrss), note};
}

void print(const char *what, const Run &run)
{
    // The peak arrives in KiB, so 204800 prints as 200.0 MB.
    std::printf("%-44s %8.2f s   peak %7.1f MB   %s\n", what, run.seconds, run.peakKiB / 1024.0,
                qPrintable(run.note));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 500000;
    QTemporaryDir work(QStringLiteral("/tmp/workbook-bench-XXXXXX"));
    const QString stored = work.filePath(QStringLiteral("stored.xlsx"));
    const QString packed = work.filePath(QStringLiteral("deflated.xlsx"));
    QElapsedTimer timer;
    timer.start();
    generate(stored, count);
    std::printf("wrote %d rows x 10 columns with WorkbookWriter in %.2f s: %.1f MB\n", count,
                timer.elapsed() / 1000.0, QFileInfo(stored).size() / 1e6);
    timer.restart();
    repack(stored, packed);
    std::printf("repacked with DEFLATE in %.2f s: %.1f MB\n\n", timer.elapsed() / 1000.0,
                QFileInfo(packed).size() / 1e6);

    QDir(work.path()).mkdir(QStringLiteral("ours"));
    print("Tessary, stored .xlsx", ours(stored, work.filePath(QStringLiteral("ours"))));
    print("Tessary, deflated .xlsx", ours(packed, work.filePath(QStringLiteral("ours"))));
    // Turns off the engine's debug messages before its run, so they don't mix with the printed
    // results.
    QLoggingCategory::setFilterRules(QStringLiteral("tessary.engine.debug=false"));
    print("Tessary, deflated .xlsx converted and imported", convertAndImport(packed));
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    // A missing LibreOffice is no failure: the program's own figures are already printed, and the
    // exit code stays 0.
    if (office.isEmpty()) {
        std::printf("libreoffice is not installed: no comparison\n");
        return 0;
    }
    print("LibreOffice headless --convert-to csv, deflated",
          libreOffice(office, packed, work.path()));
    return 0;
}
