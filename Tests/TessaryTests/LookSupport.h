#pragma once

#include "Model/App/Settings.h"
#include "Platform/Defaults.h"

#include <QTemporaryDir>

#include <memory>

// A settings store of its own for one test: a fresh JSON file, optional launch arguments.
struct TestSettings {
    QTemporaryDir folder;
    std::unique_ptr<Defaults> store;
    std::unique_ptr<Settings> settings;

    explicit TestSettings(const QStringList &arguments = {})
        : store(std::make_unique<Defaults>(folder.filePath(QStringLiteral("Tessary.json"))))
        , settings(std::make_unique<Settings>(*store))
    {
        settings->setLaunchArguments(arguments);
    }
    // The store as another process would read it from disk.
    Defaults reread() const { return Defaults(store->path()); }
};
