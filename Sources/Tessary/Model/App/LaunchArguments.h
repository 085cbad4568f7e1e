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

    // A launch word read as a Boolean, as scripts spell one: true when, after leading white
    // space, an optional sign and any zeros, it goes on with Y, y, T, t or a digit 1 to 9
    // ("YES", "true", " +0001"); false for anything else ("NO", "0", "maybe", "").
    static bool boolean(const QString &word);
    // A launch word read as a number: its leading decimal number after white space and an
    // optional sign, in the C locale ("8s" is 8, "2.5e1x" is 25); 0 when it has none ("abc").
    static double number(const QString &word);

    // Automation mode: "renderWindow" was given.
    bool rendering() const;
};
