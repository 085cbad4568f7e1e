// The preview's reader of delimited text. The first byte chooses how: from a file (named .csv
// or .tsv, with a small byte budget so that the cut is reached), or from bytes with a given or
// sniffed delimiter, whole or cut; the second byte sets the row budget.
#include "FuzzSupport.h"

#include "DelimitedText.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int how = data[0];
    const int rows = 1 + data[1] % 64;
    const QByteArrayView bytes = Fuzz::bytes(data + 2, size - 2);
    if (how & 1) {
        const QString path =
            Fuzz::write(bytes, how & 2 ? QStringLiteral("in.tsv") : QStringLiteral("in.csv"));
        (void)DelimitedText::read(path, 1 + (how >> 2) * 16, rows);
        (void)DelimitedText::countLines(path, [] { return true; });
    } else {
        static const std::optional<std::uint8_t> delimiters[] = {std::nullopt, ',', '\t', ';', '|'};
        (void)DelimitedText::parse(bytes, how & 2, rows, delimiters[(how >> 2) % 5]);
    }
    return 0;
}
