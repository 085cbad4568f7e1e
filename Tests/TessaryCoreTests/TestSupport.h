#pragma once

#include "Await.h"
#include "EngineError.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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

inline QString fixture(const QString &name)
{
    return QStringLiteral(TESSARY_FIXTURES) + u'/' + name;
}
