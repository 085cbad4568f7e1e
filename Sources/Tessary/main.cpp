#include "Model/Launch.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tessary"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("omvelstudio.com"));
    return launch(app.arguments().mid(1));
}
