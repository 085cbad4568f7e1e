// A JSON or JSON Lines file opened for browsing: its nodes walked breadth first (a bounded
// number of them), their texts and values, and a search.
#include "FuzzSupport.h"

#include "Base/EngineError.h"
#include "JSON/JSONDocument.h"
#include "JSON/JSONNode.h"

#include <deque>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::write(Fuzz::bytes(data, size), QStringLiteral("in.json"));
    try {
        const JSONDocument document(path);
        if (const auto &table = document.tablePath())
            (void)document.root()->value(*table);
        std::deque<std::shared_ptr<JSONNode>> waiting{document.root()};
        int visited = 0;
        // Breadth first from the root. The cap of 2000 visits bounds the work on large inputs,
        // whatever is still waiting.
        while (!waiting.empty() && visited < 2000) {
            const std::shared_ptr<JSONNode> node = waiting.front();
            waiting.pop_front();
            ++visited;
            (void)node->shallow();
            (void)node->isRecords();
            (void)node->text(visited % 2 == 0);
            // Its own try, so that a node whose value throws doesn't end the walk of the others.
            try {
                (void)node->value();
            } catch (const EngineError &) {
            }
            // A node without a count is taken to have no children. At most 64 are queued, so of
            // 100 only 0 to 63 are walked; the call after the loop asks for the index just past
            // the count, 0 for an empty node.
            const qsizetype count = node->count().value_or(0);
            for (qsizetype i = 0; i < count && i < 64; ++i)
                if (auto child = node->child(i).node)
                    waiting.push_back(std::move(child));
            (void)node->child(count);
        }
        (void)document.find(QStringLiteral("a"), 50, [] { return false; });
    } catch (const EngineError &) {
    }
    return 0;
}
