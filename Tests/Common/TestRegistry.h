#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Each module has one test program; its test classes register themselves here, and the
// program's main runs them in turn. Run one with: <program> <ClassName> [Qt Test options].
namespace TestRegistry {

struct Entry {
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<Entry> &entries();

struct Add {
    Add(const char *name, std::function<std::unique_ptr<QObject>()> make)
    {
        entries().push_back({name, std::move(make)});
    }
};

} // namespace TestRegistry

#define TESSARY_TEST(Class)                                                                        \
    static const TestRegistry::Add tessaryRegistered##Class(                                       \
        #Class, [] { return std::make_unique<Class>(); })
