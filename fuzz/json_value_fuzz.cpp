// A JSON text read whole into values, written back compact and pretty, and read again: what is
// written reads back as the same value.
#include "FuzzSupport.h"

#include "Base/EngineError.h"
#include "JSON/JSONValue.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    JSONValue value;
    try {
        value = JSONValue::parse(Fuzz::bytes(data, size));
    } catch (const EngineError &) {
        return 0;
    }
    if (const auto path = value.tablePath())
        (void)value.value(*path);
    (void)value.isRecords();
    for (const bool pretty : {false, true}) {
        const QString text = value.text(pretty);
        try {
            if (!(JSONValue::parse(text.toUtf8()) == value)) {
                std::fprintf(stderr, "written as %s\nreads back differently\n", qPrintable(text));
                std::abort();
            }
        } catch (const EngineError &error) {
            std::fprintf(stderr, "written as %s\ndoesn't read: %s\n", qPrintable(text),
                         error.what());
            std::abort();
        }
    }
    return 0;
}
