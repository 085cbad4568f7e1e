/*
 * Finds the bridge beside the executable and wraps its path in a shell command or a JSON entry,
 * each with its own escaping.
 */
#include "Model/AgentConnect.h"

#include <QCoreApplication>

namespace AgentConnect {

QString bridgePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tessary-mcp");
}

QString command(const QString &bridge)
{
    // Inside double quotes a shell still reads these four.
    QString word;
    // One pass over the original characters, so an added backslash is never escaped again: a$b
    // becomes a\$b.
    for (const QChar c : bridge) {
        if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
            word += u'\\';
        word += c;
    }
    return QStringLiteral("claude mcp add tessary -- \"%1\"").arg(word);
}

QString json(const QString &bridge)
{
    QString contents;
    for (const QChar c : bridge) {
        if (c == u'\\' || c == u'"')
            contents += u'\\';
        if (c.unicode() < 0x20)
            contents += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            contents += c;
    }
    return QStringLiteral(
               "{\n  \"mcpServers\": {\n    \"tessary\": { \"command\": \"%1\" }\n  }\n}")
        .arg(contents);
}

} // namespace AgentConnect
