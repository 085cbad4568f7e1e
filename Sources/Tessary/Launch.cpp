#include "Launch.h"

#include "Engine.h"

#include <QCoro/QCoroFuture>
#include <QCoreApplication>
#include <QTextStream>

int launch(const QStringList &files)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Engine::sweep();
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>();
    } catch (const EngineError &error) {
        err << QCoreApplication::translate("Launch", "Tessary's database didn't start.") << ' '
            << error.message << Qt::endl;
        return 1;
    }
    out << "Tessary: engine ready in " << engine->folder() << Qt::endl;
    Q_UNUSED(files);
    engine->discard();
    return 0;
}
