#pragma once

#include <QString>

#include <optional>

// What a table is, as its badge and its icons tell it: a file by the kind of its name, or a query
// result or a summary, which no file name gives.
enum class FileKind { csv, json, parquet, excel, query, summary };

// The kind of a file by its name's extension, whatever its case, looking through a ".gz" or
// ".zst" after it as the reader does ("orders.json.gz" is JSON); csv for any other or none.
FileKind fileKind(const std::optional<QString> &path);
