#include "Shell/DefaultApplication.h"

#include "Base/Log.h"

#include <QCoro/QCoroProcess>
#include <QProcess>

#include <memory>

namespace DefaultApplication {

namespace {

constexpr int patience = 5000;

QString answer(QProcess &process)
{
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

QString desktopId()
{
    return QStringLiteral("com.omvelstudio.Tessary.desktop");
}

QString handler(const QString &mime)
{
    QProcess process;
    process.start(QStringLiteral("xdg-mime"),
                  {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!process.waitForFinished(patience)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return answer(process);
}

QCoro::Task<QString> handlerLater(QString mime)
{
    auto process = std::make_unique<QProcess>();
    const QStringList arguments = {QStringLiteral("query"), QStringLiteral("default"), mime};
    // The wrapper lives as long as the whole expression, its wait included.
    if (!co_await qCoro(*process).start(QStringLiteral("xdg-mime"), arguments))
        co_return QString();
    if (!co_await qCoro(*process).waitForFinished(patience)) {
        process->kill();
        co_return QString();
    }
    co_return answer(*process);
}

QCoro::Task<bool> make(QString mime, QString desktopId)
{
    auto process = std::make_unique<QProcess>();
    const QStringList arguments = {QStringLiteral("default"), desktopId, mime};
    if (!co_await qCoro(*process).start(QStringLiteral("xdg-mime"), arguments)) {
        qCWarning(lcPlatform) << "xdg-mime didn't start:" << process->errorString();
        co_return false;
    }
    if (!co_await qCoro(*process).waitForFinished(patience)) {
        process->kill();
        qCWarning(lcPlatform) << "xdg-mime took too long to set the default for" << mime;
        co_return false;
    }
    const bool done = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!done)
        qCWarning(lcPlatform) << "xdg-mime refused the default for" << mime << ":"
                              << process->readAllStandardError().trimmed();
    co_return done;
}

} // namespace DefaultApplication
