/*
 * Builds and installs a desktop entry that runs this executable, and drives xdg-mime to read or
 * set the default application of a MIME type. installEntry() takes its text from entryText() and
 * its file name from desktopId(), which is also the entry make() sets unless given another.
 * handler() and handlerLater() run the same query, the first blocking its caller, the second as a
 * coroutine. Failures come back as an empty value or false.
 */
#include "Shell/DefaultApplication.h"

#include "Base/Log.h"

#include <QCoreApplication>
#include <QCoro/QCoroProcess>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>

namespace DefaultApplication {

namespace {

constexpr int patience = 5000;

// Expects a finished process; a crash or a non-zero exit code gives an empty string, whatever was
// printed.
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

QString installedEntry()
{
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId());
}

QByteArray entryText(const QString &executable)
{
    QFile shipped(QStringLiteral(":/desktop/com.omvelstudio.Tessary.desktop"));
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    // The executable as one argument of Exec, quoted as the desktop entry format asks: inside
    // double quotes a backslash escapes " ` $ and itself, and the value escapes each backslash.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    QString quoted = executable;
    if (!plain.match(executable).hasMatch()) {
        // The backslash comes first, or the ones added for the other characters would be doubled
        // here too. /opt/a$b becomes /opt/a\$b, then "/opt/a\$b" in quotes, and "/opt/a\\$b" after
        // the value's own escaping.
        for (const QChar special : {u'\\', u'"', u'`', u'$'})
            quoted.replace(special, QStringLiteral("\\") + special);
        quoted = u'"' + quoted + u'"';
        quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    }
    // A lone % would begin a field code, like the %F added below, so 50% is written 50%%.
    quoted.replace(u'%', QStringLiteral("%%"));
    QByteArray text;
    for (const QByteArray &line : shipped.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            text += "Exec=" + quoted.toUtf8() + " %F";
        else
            text += line;
        text += '\n';
    }
    // split() gives one piece more than there are line breaks, so the loop has added one break too
    // many.
    text.chop(1);
    return text;
}

QString installEntry(const QImage &icon)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QByteArray text = entryText(QCoreApplication::applicationFilePath());
    if (data.isEmpty() || folder.isEmpty() || text.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString icons = data + QStringLiteral("/icons/hicolor/%1x%1/apps").arg(icon.width());
    // An icon that can't be saved costs only a warning; the entry is still written.
    if (!icon.isNull() && QDir().mkpath(icons) &&
        !icon.save(icons + QStringLiteral("/com.omvelstudio.Tessary.png"), "PNG"))
        qCWarning(lcPlatform) << "the icon wasn't written into" << icons;
    const QString path = folder + u'/' + desktopId();
    // QSaveFile puts the text in place only on commit(), so a failed write leaves an earlier entry
    // as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qCWarning(lcPlatform) << "the desktop entry wasn't written:" << file.errorString();
        return {};
    }
    return path;
}

QString handler(const QString &mime)
{
    QProcess process;
    process.start(QStringLiteral("xdg-mime"),
                  {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!process.waitForFinished(patience)) {
        process.kill();
        // Collects the killed child before the QProcess is destroyed; the caller may be held for
        // about six seconds in all.
        process.waitForFinished(1000);
        return {};
    }
    return answer(process);
}

// The type is taken by value, since a coroutine can outlive its caller's string; the process stays
// in the coroutine's frame across both waits.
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
    // xdg-mime wants the desktop entry before the MIME type.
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
