#include "JSON/JSONDocument.h"

#include "Base/EngineError.h"
#include "Platform/Files.h"
#include "Platform/TemporaryFolder.h"
#include "JSON/JSONDocumentStorage.h"
#include "JSON/JSONNode.h"
#include "JSON/JSONReasons.h"

#include <QFile>
#include <QUuid>

JSONDocument::Storage::Storage(const QString &path)
    : m_file(Platform::MappedFile::open(path))
{
    size = qsizetype(m_file->size());
    data = QByteArrayView(m_file->data(), size);
}

void JSONDocument::Storage::release(qsizetype before) const
{
    m_file->release(0, before);
}

JSONScan JSONDocument::Storage::scan() const
{
    JSONScan scan(data);
    scan.watch([this](qsizetype before) { release(before); });
    return scan;
}

namespace {

// A private copy of the file at path, mapped. The mapping stays readable once the copy's name
// is gone, and the copy goes with the document.
std::shared_ptr<JSONDocument::Storage> mappedCopy(const QString &path)
{
    const QString copy = Platform::temporaryDirectory() + QStringLiteral("/tessary-structure-") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                         QStringLiteral(".json");
    std::shared_ptr<JSONDocument::Storage> storage;
    try {
        Platform::copyPrivately(path, copy);
        storage = std::make_shared<JSONDocument::Storage>(copy);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    QFile::remove(copy);
    return storage;
}

} // namespace

JSONDocument::JSONDocument(const QString &path)
{
    m_storage = mappedCopy(path);
    Storage &storage = *m_storage;
    const JSONScan scan = storage.scan();
    const qsizetype first = scan.start();
    if (first >= storage.size)
        throw EngineError(JSONReasons::emptyFile());
    // One value is validated whole by the records search, which finds its end on the same walk
    // and hands over the top value's children it passed, which the viewer lists first anyway.
    JSONScan::Opening opening;
    const auto list = scan.table(false, &opening);
    if (!opening.run) {
        if (list)
            m_tablePath = list->path;
        m_root = std::make_shared<JSONNode>(m_storage, first);
        m_root->m_ending = opening.firstEnd;
        if (opening.top &&
            (m_root->kind() == JSONNode::Kind::array || m_root->kind() == JSONNode::Kind::object)) {
            m_root->m_starts = std::move(opening.top->starts);
            m_root->m_keys = std::move(opening.top->keys);
        }
    } else {
        // A run of values, checked only as far as finding their ends.
        bool objects = false;
        storage.lines = scan.run(first, opening.firstEnd, &objects);
        if (objects)
            m_tablePath = QList<qsizetype>{};
        m_root = std::make_shared<JSONNode>(m_storage, 0, storage.lines);
    }
    storage.release(storage.size);
}

JSONDocument::~JSONDocument() = default;

qsizetype JSONDocument::size() const
{
    return m_storage->size;
}

QList<QList<qsizetype>> JSONDocument::find(const QString &text, qsizetype limit,
                                           const std::function<bool()> &stop) const
{
    return m_storage->scan().find(text, limit, m_storage->lines, stop);
}
