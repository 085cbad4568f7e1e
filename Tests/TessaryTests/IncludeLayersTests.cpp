/*
 * Writes small source trees into a temporary folder, runs the perl script named by
 * TESSARY_LAYER_CHECK over them and compares its exit code and standard output with what is
 * expected. Both tests start from the same sound tree, which must give an empty report and code 0.
 * The failing cases then add or replace one source in it, so the single line they expect can be
 * put down to that source. All sources have to be on disk before the script is started, and perl
 * has to be found on the machine.
 */
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The include check over a tree of sources written here, returning its exit code and report.
struct LayerCheck {
    // Stays -1 when perl didn't start or finish, which matches neither the 0 nor the 1 the tests
    // expect.
    int code = -1;
    QString report;
};

// Replaces a source already at this path, which is how a failing case turns a file of the sound
// tree into a bad one. A failed write ends the whole run through qFatal.
void writeSource(const QTemporaryDir &root, const QString &path, const QByteArray &text)
{
    const QString full = root.filePath(path);
    // Opening a file for writing doesn't create its folders.
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("can't write %s", qPrintable(full));
}

LayerCheck checkLayers(const QTemporaryDir &root)
{
    QProcess perl;
    perl.start(QStringLiteral("perl"), {QStringLiteral(TESSARY_LAYER_CHECK), root.path()});
    // False both when perl can't be started and when it runs past 30 seconds. The report is then
    // empty, just as for a sound tree, so only the code tells the two apart.
    if (!perl.waitForFinished(30000))
        return {};
    return {perl.exitCode(), QString::fromUtf8(perl.readAllStandardOutput())};
}

// A small application that keeps every rule: each layer includes those under it and the core.
void writeSoundTree(const QTemporaryDir &root)
{
    // Two of these Qt names end in View and are no widgets: a check going by the ending alone
    // would report them. QTreeView in the same layer is reported further down.
    writeSource(root, QStringLiteral("Tessary/Model/Sheet.h"),
                "#include \"Base/Log.h\"\n#include \"Engine/Engine.h\"\n#include <QStringView>\n"
                "#include <QByteArrayView>\n");
    writeSource(root, QStringLiteral("Tessary/Shell/Reveal.cpp"),
                "#include \"Model/Sheet.h\"\n#include \"TessaryWire/Wire.h\"\n"
                "#include <QDBusConnection>\n#include <QDomDocument>\n");
    // Headers such as Shell/Reveal.h are named here but never written, so the includes have to be
    // judged by their paths alone.
    writeSource(root, QStringLiteral("Tessary/Look/Look.cpp"),
                "#include \"Model/Sheet.h\"\n#include \"Shell/Reveal.h\"\n#include <QWidget>\n");
    writeSource(root, QStringLiteral("Tessary/Views/Hairline.cpp"),
                "#include \"Look/Look.h\"\n#include <QTableView>\n");
    writeSource(root, QStringLiteral("Tessary/Grid/GridView.cpp"),
                "#include \"Views/Hairline.h\"\n#include \"Icons/RoleGlyphs.h\"\n");
    writeSource(root, QStringLiteral("Tessary/Icons/RoleGlyphs.cpp"), "#include \"Base/Log.h\"\n");
    writeSource(root, QStringLiteral("Tessary/Window/MainWindow.cpp"),
                "#include \"Grid/GridView.h\"\n#include \"Updates/Updater.h\"\n");
    // Lies directly under Tessary, in no layer's folder, and still has to pass.
    writeSource(root, QStringLiteral("Tessary/main.cpp"), "#include \"Window/TessaryApp.h\"\n");
}

} // namespace

class IncludeLayersTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void soundTreePasses()
    {
        QTemporaryDir root;
        writeSoundTree(root);
        const LayerCheck check = checkLayers(root);
        // Compared before the code, so that a failure prints the lines the script reported.
        QCOMPARE(check.report, QString());
        QCOMPARE(check.code, 0);
    }

    void eachForbiddenIncludeIsReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("report");
        QTest::newRow("look includes views")
            << "Tessary/Look/ValueView.cpp" << QByteArray("#include \"Views/PlainText.h\"\n")
            << "Tessary/Look/ValueView.cpp:1: Look may not include Views, a layer above it";
        QTest::newRow("look includes the window")
            << "Tessary/Look/Look.cpp"
            << QByteArray("#include \"Model/Sheet.h\"\n#include \"Window/MainWindow.h\"\n")
            << "Tessary/Look/Look.cpp:2: Look may not include Window, a layer above it";
        QTest::newRow("views include the grid")
            << "Tessary/Views/Hairline.cpp" << QByteArray("#include \"Grid/GridView.h\"\n")
            << "Tessary/Views/Hairline.cpp:1: Views may not include Grid, a layer above it";
        // Neither folder is in the sound tree. Two folders of one layer may not include each
        // other, and the report words this differently from a layer above.
        QTest::newRow("an area includes another")
            << "Tessary/Structure/StructureScreen.cpp"
            << QByteArray("#include \"SQLEditor/SQLEditor.h\"\n")
            << "Tessary/Structure/StructureScreen.cpp:1: Structure may not include SQLEditor, "
               "beside it on its layer";
        QTest::newRow("a service includes a widget header")
            << "Tessary/Shell/Reveal.cpp" << QByteArray("#include <QMessageBox>\n")
            << "Tessary/Shell/Reveal.cpp:1: Shell shows no widget (QMessageBox)";
        QTest::newRow("a service includes the look")
            << "Tessary/Updates/Updater.cpp" << QByteArray("#include \"Look/Look.h\"\n")
            << "Tessary/Updates/Updater.cpp:1: Updates may not include Look, a layer above it";
        QTest::newRow("the model includes a service")
            << "Tessary/Model/AppModel.cpp" << QByteArray("#include \"Shell/Reveal.h\"\n")
            << "Tessary/Model/AppModel.cpp:1: Model may not include Shell, a layer above it";
        QTest::newRow("the model includes a widget view")
            << "Tessary/Model/Sheet.cpp" << QByteArray("#include <QTreeView>\n")
            << "Tessary/Model/Sheet.cpp:1: Model shows no widget (QTreeView)";
        QTest::newRow("an undeclared folder")
            << "Tessary/Gallery/Gallery.cpp" << QByteArray("#include \"Model/Sheet.h\"\n")
            << "Tessary/Gallery:0: Gallery has no layer: declare it in check-layers.pl";
    }

    void eachForbiddenIncludeIsReported()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, text);
        QFETCH(QString, report);
        QTemporaryDir root;
        writeSoundTree(root);
        writeSource(root, path, text);
        const LayerCheck check = checkLayers(root);
        // The whole report is compared, so a second reported line would fail the case too.
        QCOMPARE(check.report, report + u'\n');
        QCOMPARE(check.code, 1);
    }
};

TESSARY_TEST(IncludeLayersTests);
#include "IncludeLayersTests.moc"
