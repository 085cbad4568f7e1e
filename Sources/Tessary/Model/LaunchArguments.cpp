/*
 * Sorts the words of a command line in one pass, into launch-only keys with their values and files
 * to open.
 */
#include "Model/LaunchArguments.h"

LaunchArguments LaunchArguments::read(const QStringList &arguments)
{
    LaunchArguments launch;
    bool keys = true;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &word = arguments.at(at);
        if (keys && word == QLatin1StringView("--")) {
            keys = false;
            continue;
        }
        if (!keys || word.size() < 2 || !word.startsWith(u'-')) {
            launch.files.append(word);
            continue;
        }
        // Step over the value before judging the key, so a dropped key's value isn't taken for a
        // file: "-font Menlo a.csv" leaves only a.csv.
        ++at;
        const QString key = word.mid(1);
        if (at < arguments.size() && launchOnly(key))
            launch.settings.insert(key, arguments.at(at));
    }
    return launch;
}

bool LaunchArguments::launchOnly(const QString &key)
{
    return key.startsWith(QLatin1StringView("render")) || key == QLatin1StringView("logGrid");
}

bool LaunchArguments::rendering() const
{
    return settings.contains(QStringLiteral("renderWindow"));
}
