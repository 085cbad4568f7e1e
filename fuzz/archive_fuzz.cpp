// A zip package: its listing, then every entry read whole and as a stream.
#include "FuzzSupport.h"

#include "Base/EngineError.h"
#include "Workbook/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::write(Fuzz::bytes(data, size), QStringLiteral("in.xlsx"));
    try {
        const Archive archive(path);
        for (auto entry = archive.entries.cbegin(); entry != archive.entries.cend(); ++entry) {
            try {
                (void)archive.read(entry.key());
            } catch (const EngineError &) {
            }
            // A separate try, so that an entry whose whole read throws is still opened as a
            // stream; a failure in either leaves the other entries to be tried.
            try {
                const auto stream = archive.open(entry.key());
                QByteArray buffer;
                // Clearing after each append keeps the pieces from piling up; a null stream skips
                // the loop.
                while (stream && stream->append(buffer, 1 << 16))
                    buffer.clear();
            } catch (const EngineError &) {
            }
        }
    } catch (const EngineError &) {
    }
    return 0;
}
