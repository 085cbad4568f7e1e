// The parts of an .xlsx package without the zip around them, so that mutations reach the XML
// readers directly. The first byte chooses the reader: a worksheet (whole or streamed in small
// pieces), a shared strings part (whole or streamed), a small part read as elements (workbook,
// relationships, styles), or the escapes of a cell's text.
#include "FuzzSupport.h"

#include "Base/EngineError.h"
#include "Text/CSVWriter.h"
#include "Workbook/ByteSource.h"
#include "Workbook/Elements.h"
#include "Workbook/Workbook.h"

#include <algorithm>

namespace {

// The bytes a few at a time, as an inflating zip entry hands them out.
class Pieces final : public ByteSource {
public:
    Pieces(QByteArrayView bytes, qsizetype piece)
        : m_bytes(bytes)
        , m_piece(piece)
    {
    }
    bool append(QByteArray &buffer, qsizetype) override
    {
        if (m_at >= m_bytes.size())
            return false;
        const qsizetype n = std::min(m_piece, m_bytes.size() - m_at);
        buffer.append(m_bytes.data() + m_at, n);
        m_at += n;
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_piece;
    qsizetype m_at = 0;
};

Workbook::SharedTable sharedTable()
{
    Workbook::SharedTable table;
    table.add("one");
    table.add("\"two, quoted\"");
    table.add("");
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 6;
    const QByteArrayView part = Fuzz::bytes(data + 1, size - 1);
    try {
        switch (mode) {
        case 0:
        case 1: {
            static const Workbook::SharedTable shared = sharedTable();
            const std::vector<Workbook::DateKind> kinds = {
                Workbook::DateKind::none, Workbook::DateKind::date, Workbook::DateKind::time,
                Workbook::DateKind::dateTime};
            CSVWriter writer(Fuzz::outputs() + QStringLiteral("/sheet.csv"));
            if (mode == 0) {
                (void)Workbook::scan(part, shared, kinds, false, writer);
            } else {
                Pieces pieces(part, 7);
                (void)Workbook::scan(pieces, shared, kinds, true, writer);
            }
            writer.close();
            break;
        }
        case 2: (void)Workbook::sharedStrings(part); break;
        case 3: {
            Pieces pieces(part, 5);
            Workbook::sharedStrings(pieces, [](const QString &) {});
            break;
        }
        case 4: {
            const Elements elements = Elements::parse(part);
            (void)Workbook::dateKinds(elements);
            break;
        }
        case 5: (void)Workbook::unescape(part); break;
        }
    } catch (const EngineError &) {
    }
    return 0;
}
