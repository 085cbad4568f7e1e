// An OLE2 compound file held in memory: its directory, then every stream it lists.
#include "FuzzSupport.h"

#include "Base/EngineError.h"
#include "Workbook/CompoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const CompoundFile file(Bytes{Fuzz::bytes(data, size).toByteArray()});
        for (auto entry = file.entries.cbegin(); entry != file.entries.cend(); ++entry)
            (void)file.read(entry.key());
        (void)file.chain(0, std::nullopt);
    } catch (const EngineError &) {
    }
    return 0;
}
