// The JSON walk shared among threads in small pieces must answer, and fail, exactly as the walk
// on one thread does. The first byte sets the piece size; a difference stops the run.
#include "FuzzSupport.h"
#include "JSONOpening.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView bytes = Fuzz::bytes(data + 1, size - 1);
    JSONScan::Sharing alone;
    alone.helpers = 0;
    JSONScan::Sharing shared;
    shared.after = 0;
    shared.least = 0;
    shared.piece = 8 + data[0];
    shared.helpers = 3;
    const QString one = Fuzz::opened(bytes, alone);
    const QString many = Fuzz::opened(bytes, shared);
    if (one != many) {
        std::fprintf(stderr, "one thread:   %s\nshared walk:  %s\n", qPrintable(one),
                     qPrintable(many));
        std::abort();
    }
    return 0;
}
