/*
 * Turns the command line into one preview run and its exit status. Parsing comes before the
 * application object, because Qt picks its platform plug-in from the environment while
 * QApplication is being constructed.
 */
#include "PreviewHost.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<PreviewHost::Command> command = PreviewHost::parse(arguments);
    if (!command || command->mode == PreviewHost::Mode::Help) {
        // Requested help exits 0; rejected arguments get the same text on stderr and 2.
        std::fputs(qUtf8Printable(PreviewHost::usage()), command ? stdout : stderr);
        return command ? 0 : 2;
    }
    // Pictures need no screen: file managers run thumbnailers without one.
    if (command->mode != PreviewHost::Mode::Window)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessary-preview"));
    QApplication::setOrganizationDomain(QStringLiteral("omvelstudio.com"));
    return PreviewHost().run(*command);
}
