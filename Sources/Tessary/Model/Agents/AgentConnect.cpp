/*
 * Turns a bridge path and a list of environment pairs into a shell command or a JSON entry. Both
 * builders keep no state and differ in quoting: shellWord serves the one, jsonString the other.
 * Their default arguments read the application's folder and the environment anew at each call, so
 * the application object must exist by then.
 */
#include "Model/Agents/AgentConnect.h"

#include <QCoreApplication>
#include <QStringList>

namespace AgentConnect {

namespace {

// A double-quoted shell word. Inside double quotes a shell still reads \ " $ and `, and an
// interactive bash expands ! from its history, which no backslash stops: a ! is given in single
// quotes between two double-quoted parts.
QString shellWord(const QString &text)
{
    QString word = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'!') {
            // Closes the quotes, then reopens them: a!b becomes "a"'!'"b", which the shell joins
            // into one word.
            word += QStringLiteral("\"'!'\"");
            continue;
        }
        if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
            word += u'\\';
        word += c;
    }
    return word + u'"';
}

QString jsonString(const QString &text)
{
    QString contents;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            contents += u'\\';
        if (c.unicode() < 0x20)
            contents += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            contents += c;
    }
    return u'"' + contents + u'"';
}

} // namespace

QString bridgePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tessary-mcp");
}

Environment displayEnvironment()
{
    Environment found;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR"}) {
        const QString value = qEnvironmentVariable(name);
        // A variable set to nothing is left out like an unset one.
        if (!value.isEmpty())
            found.append({QString::fromLatin1(name), value});
    }
    return found;
}

QString command(const QString &bridge, const Environment &environment)
{
    QString options;
    for (const auto &[name, value] : environment)
        options += QStringLiteral("-e %1 ").arg(shellWord(name + u'=' + value));
    // Both texts go in through one arg call, so a %1 or %2 inside a path or value stays as it is.
    return QStringLiteral("claude mcp add tessary %1-- %2").arg(options, shellWord(bridge));
}

QString json(const QString &bridge, const Environment &environment)
{
    QString env;
    if (!environment.isEmpty()) {
        QStringList pairs;
        for (const auto &[name, value] : environment)
            pairs.append(jsonString(name) + QStringLiteral(": ") + jsonString(value));
        // Brings its own leading comma, so an empty environment leaves no stray one after the
        // command.
        env = QStringLiteral(", \"env\": { %1 }").arg(pairs.join(QStringLiteral(", ")));
    }
    return QStringLiteral("{\n  \"mcpServers\": {\n    \"tessary\": { \"command\": %1%2 }\n  }\n}")
        .arg(jsonString(bridge), env);
}

} // namespace AgentConnect
