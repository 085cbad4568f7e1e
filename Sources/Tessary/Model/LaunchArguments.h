#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What the command line gives a launch: the automation keys ("render…" and "logGrid") with their
// values, and the files to open. "-key" always takes the next word as its value, whatever that
// word looks like; "--" ends the keys, and every word after it is a file. Keys of other names are
// the person's settings, which a launch never changes: they are dropped with their values.
struct LaunchArguments {
    QHash<QString, QString> settings;
    QStringList files;

    // arguments: the words after the program's own name.
    static LaunchArguments read(const QStringList &arguments);
    // Whether a key comes from the command line alone, never from the stored settings.
    static bool launchOnly(const QString &key);

    // Automation mode: "renderWindow" was given.
    bool rendering() const;
};
