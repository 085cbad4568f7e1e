#pragma once

#include "Await.h"
#include "Base/EngineError.h"
#include "Engine/Engine.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// An engine of one test class's own; its folder goes with it.
struct TestEngine {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    ~TestEngine() { engine->discard(); }
    Engine *operator->() const { return engine.get(); }
    Engine &operator*() const { return *engine; }
};

// The message of the EngineError a task ends in, or "(no error)".
template <typename T> QString failure(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const EngineError &error) {
        return error.message;
    }
    return QStringLiteral("(no error)");
}

// The first cell of each row, "∅" for NULL.
inline QStringList firstColumn(const Rows &rows)
{
    QStringList values;
    for (const Row &row : rows)
        values.append(row.at(0).value_or(QStringLiteral("∅")));
    return values;
}
