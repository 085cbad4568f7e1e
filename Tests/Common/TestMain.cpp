#include "TestRegistry.h"

#include <QtTest>

#ifdef TESSARY_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

std::vector<TestRegistry::Entry> &TestRegistry::entries()
{
    static std::vector<Entry> list;
    return list;
}

int main(int argc, char **argv)
{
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
        failures += QTest::qExec(test.get(), QStringList{program} + arguments);
    }
    if (!ran) {
        qWarning("No test class named %s", qPrintable(only));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
