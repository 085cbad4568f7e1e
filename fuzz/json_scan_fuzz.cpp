// The JSON scanner on one thread: opening a buffer, then the members, items and texts of its
// top value, and a search.
#include "FuzzSupport.h"
#include "JSONOpening.h"

#include "Base/EngineError.h"
#include "JSON/JSONScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = Fuzz::bytes(data, size);
    JSONScan::Sharing alone;
    alone.helpers = 0;
    (void)Fuzz::opened(bytes, alone);

    JSONScan scan(bytes);
    scan.share(alone);
    try {
        const qsizetype top = scan.start();
        // The index is compared before the byte is read, so a start at or past the count is never
        // looked up; a top value that is neither object nor array skips both branches.
        if (top < scan.count() && bytes[top] == '{') {
            for (const JSONScan::Member &member : scan.members(top)) {
                (void)scan.text(member.key);
                (void)scan.end(member.value);
            }
        } else if (top < scan.count() && bytes[top] == '[') {
            const JSONScan::Items items = scan.items(top);
            for (const JSONScan::Range &item : items.items)
                if (bytes[item.start] == '"')
                    (void)scan.text(item);
        }
    } catch (const EngineError &) {
    }
    // Stays unset unless the opening reports a run and its starts are read without an error; the
    // search takes it either way.
    std::optional<QList<qsizetype>> lines;
    // A second try, so that a failure among the members or items above doesn't keep the run from
    // being looked for.
    try {
        JSONScan::Opening opening;
        (void)scan.table(false, &opening);
        if (opening.run)
            lines = scan.run(scan.start(), opening.firstEnd);
    } catch (const EngineError &) {
    }
    (void)scan.find(QStringLiteral("a"), 50, lines, [] { return false; });
    return 0;
}
