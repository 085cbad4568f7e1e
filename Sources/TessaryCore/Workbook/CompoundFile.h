#pragma once

#include "Workbook/Bytes.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The streams of an OLE2 compound file held in memory (an .xls workbook), flat and read-only:
// every stream under its lower-cased name, whatever storage holds it. Only two things refuse a
// file (not a compound file, an impossible header); chains that leave the file, loop or end
// early just yield fewer bytes.
struct CompoundFile {
    struct Entry {
        qint64 start = 0;
        qint64 size = 0;
    };

    // Throws EngineError "The file isn't an Excel workbook." or "The workbook is damaged.".
    explicit CompoundFile(Bytes file);

    // A stream's bytes by name (any letter case); absent when the directory has no such stream.
    std::optional<QByteArray> read(const QString &name) const;
    // The bytes of the sector chain from a first sector, cut to size when one is given.
    QByteArray chain(qint64 from, std::optional<qint64> size) const;

    Bytes file;
    qint64 sectorSize = 0;
    qint64 miniSize = 0;
    qint64 cutoff = 0;
    std::vector<quint32> table;
    std::vector<quint32> miniTable;
    QByteArray miniStream;
    QHash<QString, Entry> entries;

private:
    // Sectors that start inside the file: no chain or table is longer.
    qint64 m_sectors = 0;
};
