/*
 * Names the Qt application, then hands control to TessaryApp and returns its result as the exit
 * code.
 */
#include "Window/TessaryApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    QApplication::setOrganizationDomain(QStringLiteral("omvelstudio.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.omvelstudio.Tessary"));
    // Made after the QApplication, and so destroyed before it.
    TessaryApp tessary;
    return tessary.run(app.arguments().mid(1));
}
