/*
 * Runs the test classes registered before main, in turn, and turns their failures into one exit
 * status. A private home and its environment are set up first if TESSARY_TEST_HOME is unset, then
 * the application object is made, then each chosen entry builds its test and hands it to Qt Test.
 */
#include "TestRegistry.h"

#include <QtTest>

#include <memory>

#ifdef TESSARY_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

std::vector<TestRegistry::Entry> &TestRegistry::entries()
{
    // Built on first use, so a registration in another source file can add to it during static
    // initialisation, whatever order the files initialise in.
    static std::vector<Entry> list;
    return list;
}

namespace {

// A test program started by hand, not through ctest, must not write into the person's home
// either: it makes a private one of its own, removed when it ends.
struct PrivateHome {
    QTemporaryDir folder;
    PrivateHome()
        : folder(QDir::tempPath() + QStringLiteral("/tessary-test.XXXXXX"))
    {
        const QByteArray home = QFile::encodeName(folder.path());
        for (const char *sub : {"config", "cache", "data", "state", "runtime", "tmp"})
            QDir(folder.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(folder.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/config");
        qputenv("XDG_CACHE_HOME", home + "/cache");
        qputenv("XDG_DATA_HOME", home + "/data");
        qputenv("XDG_STATE_HOME", home + "/state");
        qputenv("XDG_RUNTIME_DIR", home + "/runtime");
        qputenv("TMPDIR", home + "/tmp");
        qputenv("TESSARY_TEST_HOME", home);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Declared before the application so that Qt starts with the new environment, and the folder
    // outlives the application, as locals go in reverse order.
    std::unique_ptr<PrivateHome> privateHome;
    if (qEnvironmentVariableIsEmpty("TESSARY_TEST_HOME"))
        privateHome = std::make_unique<PrivateHome>();
    TestApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const QString program = arguments.takeFirst();
    QString only;
    if (!arguments.isEmpty() && !arguments.first().startsWith(u'-'))
        only = arguments.takeFirst();

    int failures = 0;
    bool ran = false;
    for (const auto &entry : TestRegistry::entries()) {
        if (!only.isEmpty() && only != QLatin1StringView(entry.name))
            continue;
        ran = true;
        auto test = entry.make();
        // Qt Test takes the first argument as the program's name, so it is put back after the
        // class name was removed.
        failures += QTest::qExec(test.get(), QStringList{program} + arguments);
    }
    if (!ran) {
        qWarning("No test class named %s", qPrintable(only));
        return 1;
    }
    // An exit status keeps only eight bits on Unix: 256 failures returned as they are would read
    // as success.
    return failures == 0 ? 0 : 1;
}
