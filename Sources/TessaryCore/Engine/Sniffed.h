#pragma once

#include "Base/Cell.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <optional>

// Reading what the database's CSV sniffer said of a file, for the save and the open alike.
namespace Sniffed {

// A sniffed value that says something: not absent, empty, "(empty)" or "\0".
inline bool usable(const Cell &value)
{
    return value && !value->isEmpty() && *value != QLatin1StringView("(empty)") &&
           *value != QLatin1StringView("\\0");
}

// The one byte a mark is, when it is one byte in UTF-8.
inline std::optional<char> singleByte(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() != 1)
        return std::nullopt;
    return bytes.front();
}

} // namespace Sniffed
