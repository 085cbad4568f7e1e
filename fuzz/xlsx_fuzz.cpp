// A whole .xlsx workbook converted into CSV files, as opening one does.
#include "FuzzSupport.h"

#include "Base/EngineError.h"
#include "Workbook/Workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::write(Fuzz::bytes(data, size), QStringLiteral("in.xlsx"));
    try {
        (void)Workbook::convert(path, Fuzz::outputs());
    } catch (const EngineError &) {
    }
    return 0;
}
