#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The first rows of a delimited text file, as the preview shows them. Every row has as many
// fields as the header has names; blank lines are never rows.
struct DelimitedText {
    QStringList header;
    QList<QStringList> rows;
    std::uint8_t delimiter = ',';
    // The file holds more than this: the byte budget cut it, or it has more rows than the budget.
    bool truncated = false;

    static constexpr qint64 byteLimit = 4 << 20;
    static constexpr int rowLimit = 1000;

    // Reads at most byteLimit bytes of the file in one go. Files named .tsv or .tab are split at
    // tabs; any other has its delimiter sniffed. Throws std::system_error when the file can't be
    // opened or read.
    static DelimitedText read(const QString &path, qint64 byteLimit, int rowLimit);
    // Never fails. cut: the bytes are a prefix of a longer file, so their last line is unfinished.
    // The bytes are UTF-16 when utf16 says so, else UTF-8 or, when they aren't, Windows-1252.
    static DelimitedText parse(QByteArrayView bytes, bool cut, int rowLimit,
                               std::optional<std::uint8_t> delimiter);
    // The byte order of text whose first bytes are UTF-16: after a byte-order mark, or, without
    // one, little-endian when most of its first characters are followed by a NUL.
    static std::optional<QStringConverter::Encoding> utf16(QByteArrayView bytes);
    // Comma, tab, semicolon or vertical bar: the one whose count is the same on most of the first
    // 20 lines; the comma when none occurs.
    static std::uint8_t sniff(QByteArrayView bytes);
    // The physical lines of the whole file, read a chunk at a time; none when the file can't be
    // opened or read, or keepGoing (asked before the first chunk and after each) answers no.
    static std::optional<qint64> countLines(const QString &path,
                                            const std::function<bool()> &keepGoing);

    friend bool operator==(const DelimitedText &, const DelimitedText &) = default;
};
