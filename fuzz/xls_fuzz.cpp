// A whole .xls workbook converted into CSV files; bytes that are no compound file are taken as
// the workbook stream itself, so that the record reader is reached without the container.
#include "FuzzSupport.h"

#include "Base/EngineError.h"
#include "Workbook/LegacyWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = Fuzz::bytes(data, size);
    try {
        if (bytes.startsWith(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
            const QString path = Fuzz::write(bytes, QStringLiteral("in.xls"));
            (void)LegacyWorkbook::convert(path, Fuzz::outputs());
        } else {
            (void)LegacyWorkbook::sheets(Bytes{bytes.toByteArray()}, QStringLiteral("in.xls"),
                                         Fuzz::outputs());
        }
    } catch (const EngineError &) {
    }
    return 0;
}
