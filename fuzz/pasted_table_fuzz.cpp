// Text from the clipboard read as a table.
#include "FuzzSupport.h"

#include "Text/PastedTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)PastedTable::from(QString::fromUtf8(Fuzz::bytes(data, size)));
    return 0;
}
