/*
 * Runs the built tessary-preview program as a child process and judges it from outside: by its
 * exit status, what it writes to standard error and the pictures it leaves behind. The picture and
 * failure tests go through host(), which blocks until the program ends. The thumbnailer test first
 * reads its arguments from a desktop entry, and the last test has readelf list what the binaries
 * link to. The paths of the program, plug-in, entry and fixtures come in as macros, which must be
 * string literals. Output goes to a temporary directory wherever a picture is expected, so such
 * tests share no files.
 */
#include "TestRegistry.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

struct Run {
    int status = -1;
    QString errors;
};

// Runs the program to its end and collects the outcome. A program that can't start or takes over
// 30 seconds ends the whole test run through qFatal, so callers only see finished runs.
Run host(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TESSARY_PREVIEW_HOST), arguments);
    if (!process.waitForFinished(30000))
        qFatal("tessary-preview didn't finish");
    Run run;
    // An exit code means something only after a normal exit. A crash becomes -1, which matches
    // none of the statuses the tests expect.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The keys of a desktop entry's group; QSettings would take its semicolons for comments.
QHash<QString, QString> desktopEntry(const QString &path, const QString &group)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("can't read %s", qPrintable(path));
    QHash<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The heading must match to the byte, and any other heading ends the group, so equal keys
        // of later groups can't replace these. A line is cut at its first equals sign: the value
        // keeps any further ones, and a line that starts with one is skipped.
        if (line.startsWith('['))
            inGroup = line == '[' + group.toUtf8() + ']';
        else if (const qsizetype equals = line.indexOf('='); inGroup && equals > 0)
            keys.insert(QString::fromUtf8(line.first(equals)),
                        QString::fromUtf8(line.sliced(equals + 1)));
    }
    return keys;
}

QString fixture(const QString &name)
{
    return QStringLiteral(TESSARY_FIXTURES) + u'/' + name;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and its namesake then runs once per row.
class PreviewHostTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // IN and OUT stand for paths that render() fills in, since the temporary directory doesn't
    // exist yet here. A new row needs both words, as render() replaces them at the index it finds.
    void render_data()
    {
        QTest::addColumn<QStringList>("form");
        QTest::newRow("output last") << QStringList{"render", "IN", "-o", "OUT"};
        QTest::newRow("output first") << QStringList{"render", "-o", "OUT", "IN"};
    }
    void render()
    {
        QFETCH(QStringList, form);
        QTemporaryDir dir;
        const QString out = dir.filePath("preview.png");
        form.replace(form.indexOf("IN"), fixture("cities.csv"));
        form.replace(form.indexOf("OUT"), out);
        const Run run = host(form);
        QCOMPARE(run.status, 0);
        const QImage image(out);
        // A picture that is missing or unreadable loads as a null image of size 0 by 0, so this
        // catches that too.
        QCOMPARE(image.size(), QSize(900, 560));
        // Something is drawn: the picture is no flat colour.
        QVERIFY(image.pixel(60, 30) != image.pixel(850, 400) ||
                image.pixel(20, 20) != image.pixel(850, 400));
    }

    // A file in UTF-16, with its mark or without, is pictured as its UTF-8 twin is, the size
    // in the footer aside.
    void encodings_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("mark");
        QTest::newRow("little-endian with its mark") << int(QStringConverter::Utf16LE) << true;
        QTest::newRow("big-endian with its mark") << int(QStringConverter::Utf16BE) << true;
        QTest::newRow("little-endian without a mark") << int(QStringConverter::Utf16LE) << false;
    }
    void encodings()
    {
        QFETCH(int, order);
        QFETCH(bool, mark);
        QTemporaryDir dir;
        QFile twin(fixture("cities.csv"));
        QVERIFY(twin.open(QIODevice::ReadOnly));
        // The flag alone decides whether the byte order mark is written; the byte order comes from
        // the encoding in either case.
        QStringEncoder encoder(QStringConverter::Encoding(order),
                               mark ? QStringConverter::Flag::WriteBom
                                    : QStringConverter::Flag::Default);
        // encode() returns a lazy object tied to the encoder. Naming QByteArray as the type makes
        // the conversion happen here, where auto would put it off.
        const QByteArray wide = encoder.encode(QString::fromUtf8(twin.readAll()));
        // The copy keeps the twin's file name, so the name can't account for a difference between
        // the pictures.
        const QString path = dir.filePath("cities.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(wide) == wide.size());
        // Closing flushes the buffered bytes to disk before the child process reads the file.
        file.close();

        const QString narrowPicture = dir.filePath("utf-8.png");
        const QString widePicture = dir.filePath("utf-16.png");
        QCOMPARE(host({"render", fixture("cities.csv"), "-o", narrowPicture}).status, 0);
        const Run run = host({"render", path, "-o", widePicture});
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const QImage narrow(narrowPicture);
        const QImage shown(widePicture);
        // Sizes are compared first because the crop below is measured on the narrow picture alone.
        // At 900 by 560 it keeps the upper 520 rows of pixels.
        QCOMPARE(shown.size(), narrow.size());
        // The footer's last line gives the file's size, which differs.
        const QRect table(0, 0, narrow.width(), narrow.height() - 40);
        QCOMPARE(shown.copy(table), narrow.copy(table));
    }

    // Runs the thumbnailer entry's own command line, as a file manager would.
    void thumbnailer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::newRow("csv, normal") << "cities.csv" << 128;
        QTest::newRow("tsv, large") << "cities.tsv" << 256;
    }
    void thumbnailer()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        const auto entry = desktopEntry(QStringLiteral(TESSARY_THUMBNAILER), "Thumbnailer Entry");
        // The list may end in a semicolon, which would otherwise add an empty type.
        const QStringList types = entry.value("MimeType").split(u';', Qt::SkipEmptyParts);
        QVERIFY(types.contains("text/csv"));
        QVERIFY(types.contains("text/tab-separated-values"));
        // The split knows nothing of quoting, so the entry's command has to do without quoted
        // arguments. Paths are put in only after it, so one that holds spaces stays a single
        // argument.
        QStringList command = entry.value("Exec").split(u' ', Qt::SkipEmptyParts);
        QVERIFY(command.first().endsWith("/tessary-preview"));
        QCOMPARE(entry.value("TryExec"), command.first());
        // Only the arguments are taken from the entry; host() supplies the program, so the build
        // under test runs and not an installed copy.
        command.removeFirst();

        QTemporaryDir dir;
        const QString out = dir.filePath("thumbnail.png");
        for (QString &argument : command) {
            // Both %u and %i are served, so the entry may ask for either a URL or a plain path.
            argument.replace("%s", QString::number(size))
                .replace("%u", QUrl::fromLocalFile(fixture(file)).toString())
                .replace("%i", fixture(file))
                .replace("%o", out);
        }
        const Run run = host(command);
        QCOMPARE(run.status, 0);
        const QImage image(out);
        // The size asked for is the length of the longer side; the shorter one follows from the
        // picture's shape.
        QCOMPARE(std::max(image.width(), image.height()), size);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Status 1 is for a request that is understood but can't be met, 2 for a command line that
        // is wrong in itself, which is answered with usage text.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList{"render", "missing.csv", "-o", "x.png"} << 1
                                      << "missing.csv: No such file or directory";
        QTest::newRow("type no plug-in declares")
            << QStringList{"render", fixture("notes.txt"), "-o", "x.png"} << 1
            << "No preview plug-in shows files of type text/plain.";
        // The scheme is file, yet the address names a host, so it has to be refused.
        QTest::newRow("web address") << QStringList{"-s", "128", "file://example.com/a.csv", "x"}
                                     << 1 << "is not a local file";
        QTest::newRow("no output") << QStringList{"render", fixture("cities.csv")} << 2
                                   << "tessary-preview render FILE -o OUT";
        QTest::newRow("bad size") << QStringList{"-s", "0", fixture("cities.csv"), "x.png"} << 2
                                  << "-s SIZE IN OUT";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "render FILE";
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run run = host(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    }

    // The input is readable and only the output's folder is absent, so the failure can come from
    // nothing but the writing.
    void unwritableOutput()
    {
        QTemporaryDir dir;
        const Run run =
            host({"render", fixture("cities.csv"), "-o", dir.filePath("no/such/folder/x.png")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains("Couldn't write"), qPrintable(run.errors));
    }

    // The plug-in and its host share nothing with the application: no database, no module of
    // the project, not even a run path pointing at either.
    void linksNothingOfTheProject_data()
    {
        QTest::addColumn<QString>("binary");
        QTest::newRow("plug-in") << QStringLiteral(TESSARY_PREVIEW_PLUGIN);
        QTest::newRow("host") << QStringLiteral(TESSARY_PREVIEW_HOST);
    }
    void linksNothingOfTheProject()
    {
        QFETCH(QString, binary);
        const QString readelf = QStandardPaths::findExecutable("readelf");
        if (readelf.isEmpty())
            QSKIP("readelf is not installed");
        QProcess process;
        process.start(readelf, {"-d", binary});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        // Matches lines such as "(NEEDED) Shared library: [libQt6Widgets.so.6]", capturing the tag
        // and the bracketed value. Other tags, SONAME among them, are passed over, so a binary's
        // own name isn't held against it.
        const QRegularExpression entry(
            QStringLiteral(R"(\((NEEDED|RPATH|RUNPATH)\)\s+.*\[(.*)\])"));
        QStringList needed;
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = entry.match(line);
            if (!match.hasMatch())
                continue;
            const QString value = match.captured(2);
            QVERIFY2(!value.contains("duckdb", Qt::CaseInsensitive), qPrintable(line));
            QVERIFY2(!value.contains("tessary", Qt::CaseInsensitive), qPrintable(line));
            if (match.captured(1) == u"NEEDED")
                needed.append(value);
        }
        // Also proves that the pattern matched something: with no matches the checks in the loop
        // would never run and the test would pass for nothing.
        QVERIFY(needed.contains("libQt6Widgets.so.6"));
    }
};

TESSARY_TEST(PreviewHostTests);
#include "PreviewHostTests.moc"
