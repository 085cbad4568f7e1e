#pragma once

#include "Platform/MappedFile.h"
#include "JSON/JSONDocument.h"
#include "JSON/JSONScan.h"

#include <QByteArrayView>

#include <mutex>

// The bytes of one open document: a read-only mapping of its private copy.
struct JSONDocument::Storage {
    // Maps the file at a path. Throws the system's sentence when it can't.
    explicit Storage(const QString &path);

    // A scanner over the bytes whose walks let go of the pages they leave behind, so that
    // reading through a large file doesn't keep all of it in memory.
    JSONScan scan() const;
    // Lets go of the mapped pages before a position; they are read again when next touched.
    void release(qsizetype before) const;

    QByteArrayView data;
    std::optional<QList<qsizetype>> lines; // JSON Lines: the start of each value
    qsizetype size = 0;
    mutable std::mutex lock; // guards the caches of every node of the document

private:
    std::shared_ptr<const Platform::MappedFile> m_file;
};
