#pragma once

#include "Structure/GraphLayout.h"
#include "TestFiles.h"
#include "JSON/JSONDocument.h"
#include "JSON/JSONNode.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// A JSON document read from bytes, in a folder of its own.
struct GraphDocument {
    QTemporaryDir dir;
    std::unique_ptr<JSONDocument> document;

    explicit GraphDocument(const QByteArray &json)
        : document(
              std::make_unique<JSONDocument>(writeFile(dir, QStringLiteral("graph.json"), json)))
    {
    }
    std::shared_ptr<JSONNode> root() const { return document->root(); }
};

namespace GraphJSON {

// A list of the numbers 0 … count − 1.
inline QByteArray numbers(int count)
{
    QByteArray bytes = "[";
    for (int at = 0; at < count; ++at)
        bytes += (at ? "," : "") + QByteArray::number(at);
    return bytes + "]";
}

// An object of count members k0 … whose values are given.
inline QByteArray object(int count, const QByteArray &value)
{
    QByteArray bytes = "{";
    for (int at = 0; at < count; ++at)
        bytes += (at ? ",\"k" : "\"k") + QByteArray::number(at) + "\":" + value;
    return bytes + "}";
}

} // namespace GraphJSON

// The card of a layout with the given path.
inline const GraphLayout::Card *cardOf(const GraphLayout &layout, const GraphLayout::Path &path)
{
    for (const GraphLayout::Card &card : layout.cards)
        if (card.path == path)
            return &card;
    return nullptr;
}
