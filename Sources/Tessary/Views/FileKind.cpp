/*
 * Picks a kind by comparing the reader's extension with known names; query and summary are never
 * returned here.
 */
#include "Views/FileKind.h"

#include "Engine/Engine.h"

FileKind fileKind(const std::optional<QString> &path)
{
    if (!path)
        return FileKind::csv;
    // The comparisons below are exact, so ignoring case and looking through a compression ending
    // rest on this call.
    const QString extension = Engine::readerExtension(*path);
    if (extension == QLatin1StringView("json") || extension == QLatin1StringView("jsonl") ||
        extension == QLatin1StringView("ndjson"))
        return FileKind::json;
    if (extension == QLatin1StringView("parquet") || extension == QLatin1StringView("pq"))
        return FileKind::parquet;
    if (extension == QLatin1StringView("xlsx") || extension == QLatin1StringView("xlsm") ||
        extension == QLatin1StringView("xls"))
        return FileKind::excel;
    return FileKind::csv;
}
