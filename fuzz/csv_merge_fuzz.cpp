// The save's merge of the database's CSV with the untouched source, and its patch of cell edits
// into the source: all outside bytes.
#include "FuzzSupport.h"

#include "Base/EngineError.h"
#include "Platform/Files.h"
#include "Text/CSVMerge.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    // Four bytes choose the dialect and the shape; the rest is the written CSV and the source,
    // parted at the first NUL.
    CSVMerge merge;
    static constexpr char delimiters[] = {',', ';', '\t', '|'};
    merge.delimiter = delimiters[data[0] % 4];
    merge.escape = (data[0] & 4) ? '\\' : '"';
    merge.header = !(data[0] & 8);
    if (data[0] & 16)
        merge.comment = '#';
    merge.skip = data[1] % 3;
    merge.rows = data[2] % 8;
    merge.columns = 1 + data[3] % 4;
    if (data[0] & 32) {
        QList<std::optional<qint64>> sources;
        for (qint64 i = 0; i < merge.columns + 1; ++i)
            sources.append(i % 3 == 2 ? std::nullopt
                                      : std::optional<qint64>((i * 7) % merge.columns));
        merge.sources = sources;
        merge.named = QList<bool>(sources.size(), (data[0] & 64) != 0);
    }
    const QByteArray rest(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    const qsizetype split = rest.indexOf('\0');
    const QByteArray written = split < 0 ? rest : rest.left(split);
    const QByteArray source = split < 0 ? QByteArray() : rest.mid(split + 1);
    const QString to = Fuzz::folder() + QStringLiteral("/merged.csv");
    try {
        CSVMerge::Output out(Platform::createPrivateFile(to), to);
        if (data[0] & 128) {
            // The written part is the text of an edited cell.
            CSVMerge::Edits edits;
            // Now and then the walk and the writing side by side, as for a large file.
            if (data[1] & 64)
                merge.parallelFrom = 0;
            edits[data[1] % 8][data[3] % merge.columns] =
                written.isEmpty() ? std::nullopt : std::optional(written);
            // Now and then the written part is also a list of rows kept and rows added after.
            const bool reshaped = data[2] & 128;
            merge.patch({.source = source.constData(),
                         .sourceSize = source.size(),
                         .kept = reshaped ? written.constData() : nullptr,
                         .keptSize = reshaped ? written.size() : 0,
                         .added = reshaped ? written.constData() : nullptr,
                         .addedSize = reshaped ? written.size() : 0},
                        edits, out);
        } else {
            merge.merge(written.constData(), written.size(), source.constData(), source.size(),
                        out);
        }
        out.close();
    } catch (const EngineError &) {
    }
    return 0;
}
