/*
 * Keeps settings in memory by key and saves them to a JSON file from a background thread. Readers
 * copy values out under m_lock; setValue() and remove() alter the map under the same lock and
 * count the change in m_saves. The thread in write() then saves a snapshot of the whole map and
 * moves m_written up to the count it covered, which flush() waits for. The list of open stores has
 * its own lock, taken before m_lock when both are needed.
 */
#include "Platform/Defaults.h"

#include "Base/Log.h"
#include "Platform/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace {

// Dates and data have no JSON form of their own: they are kept as {"$date": ISO text} and
// {"$data": base64 text}.
const QString dateTag = QStringLiteral("$date");
const QString dataTag = QStringLiteral("$data");

QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        // A plain date is widened to a date and time here and comes back as one.
        return QJsonObject{{dateTag, value.toDateTime().toString(Qt::ISODateWithMs)}};
    case QMetaType::QByteArray:
        return QJsonObject{{dataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(toJson(item));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    default: return QJsonValue::fromVariant(value);
    }
}

// The reverse of toJson(). An object counts as a date or as data only if the tag is its sole key
// and holds a string.
QVariant fromJson(const QJsonValue &value)
{
    if (value.isArray()) {
        QVariantList list;
        for (const QJsonValue &item : value.toArray())
            list.append(fromJson(item));
        return list;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.size() == 1 && object.value(dateTag).isString())
            return QDateTime::fromString(object.value(dateTag).toString(), Qt::ISODateWithMs);
        if (object.size() == 1 && object.value(dataTag).isString()) {
            const auto decoded =
                QByteArray::fromBase64Encoding(object.value(dataTag).toString().toLatin1(),
                                               QByteArray::AbortOnBase64DecodingErrors);
            // Text that isn't valid base64 falls through and is kept as an ordinary map.
            if (decoded)
                return *decoded;
        }
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    return value.toVariant();
}

// Numbers are never read out of a text or data value.
bool textless(const QVariant &value)
{
    return value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray;
}

// The stores open in this process, so one opened on a file waits for the writes of the others.
std::mutex openLock;
std::vector<Defaults *> &open()
{
    // Built during the first store's constructor, so it is destroyed after a static store such as
    // the one in standard(), whose destructor still removes itself from it.
    static std::vector<Defaults *> stores;
    return stores;
}

} // namespace

Defaults &Defaults::standard()
{
    static Defaults store(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          QStringLiteral("/Tessary/Tessary.json"));
    return store;
}

Defaults::Defaults(QString path)
    : m_path(std::move(path))
{
    std::lock_guard guard(openLock);
    for (Defaults *other : open())
        if (other->m_path == m_path)
            other->flush();
    open().push_back(this);
    load();
}

Defaults::~Defaults()
{
    {
        // Set under the lock, or the writer could test its condition, miss the flag and sleep on
        // through the notification.
        std::lock_guard guard(m_lock);
        m_ending = true;
    }
    m_wake.notify_one();
    // There is no thread if nothing was ever changed. Otherwise the join waits until the pending
    // changes have been through write().
    if (m_writer.joinable())
        m_writer.join();
    // m_lock is free again by now. The constructor takes openLock and then, in flush(), m_lock, so
    // holding them here in the opposite order could deadlock. Staying listed until now lets a new
    // store on the same path wait for the last write.
    std::lock_guard guard(openLock);
    std::erase(open(), this);
}

// Runs inside the constructor, before callers can reach the store, hence without m_lock. A file
// that can't be opened leaves the store empty.
void Defaults::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        m_values.insert(it.key(), fromJson(it.value()));
}

// Must be called with m_lock held. The first change starts the writer thread, so a store that is
// only read never has one.
void Defaults::changed()
{
    ++m_saves;
    if (!m_writer.joinable())
        m_writer = std::thread([this] { write(); });
    m_wake.notify_one();
}

void Defaults::write()
{
    std::unique_lock hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_written < m_saves || m_ending; });
        // Reached with nothing pending only when the store is ending; changes still outstanding
        // then are written first.
        if (m_written == m_saves)
            return;
        // The whole store as it stands; later changes wait for the next write.
        const QHash<QString, QVariant> values = m_values;
        const int change = m_saves;
        // Converting and writing run unlocked on the snapshot, so readers and setters don't wait
        // for the disk. Three changes made meanwhile move m_saves from 1 to 4 and are covered by a
        // single further write.
        hold.unlock();
        QJsonObject object;
        for (auto it = values.begin(); it != values.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        // The settings hold the person's queries and files: their folder is private too.
        if (!QFileInfo::exists(QFileInfo(m_path).absolutePath()))
            Platform::makePrivateFolder(QFileInfo(m_path).absolutePath());
        // Writes to a temporary file that replaces the old one on commit, so an interrupted save
        // leaves the former settings whole.
        QSaveFile file(m_path);
        bool written = file.open(QIODevice::WriteOnly);
        if (written) {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
            written = file.commit();
        }
        if (!written)
            qCWarning(lcPlatform, "The settings file %s wasn't written: %s", qPrintable(m_path),
                      qPrintable(file.errorString()));
        hold.lock();
        // A failed write counts as done too; otherwise flush() would wait for it without end.
        m_written = change;
        m_done.notify_all();
    }
}

void Defaults::flush()
{
    std::unique_lock hold(m_lock);
    // Fixes the goal at the time of the call, so changes made later by other threads don't prolong
    // the wait.
    const int change = m_saves;
    m_done.wait(hold, [&] { return m_written >= change; });
}

QVariant Defaults::value(const QString &key) const
{
    std::lock_guard guard(m_lock);
    return m_values.value(key);
}

QStringList Defaults::keys() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_values.keys();
}

bool Defaults::contains(const QString &key) const
{
    std::lock_guard guard(m_lock);
    return m_values.contains(key);
}

void Defaults::setValue(const QString &key, const QVariant &value)
{
    std::lock_guard guard(m_lock);
    m_values.insert(key, value);
    changed();
}

void Defaults::remove(const QString &key)
{
    std::lock_guard guard(m_lock);
    // Removing an absent key causes no write.
    if (m_values.remove(key))
        changed();
}

// A stored value of another type gives the fallback, so a number 1 isn't taken as true.
bool Defaults::boolean(const QString &key, bool fallback) const
{
    const QVariant stored = value(key);
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : fallback;
}

qint64 Defaults::integer(const QString &key, qint64 fallback) const
{
    const QVariant stored = value(key);
    bool fine = false;
    const qint64 result = stored.toLongLong(&fine);
    // A text such as "42" would convert, so textless() has to rule it out. A missing key fails the
    // conversion and gives the fallback.
    return fine && textless(stored) ? result : fallback;
}

double Defaults::number(const QString &key, double fallback) const
{
    const QVariant stored = value(key);
    bool fine = false;
    const double result = stored.toDouble(&fine);
    return fine && textless(stored) ? result : fallback;
}

QString Defaults::text(const QString &key, const QString &fallback) const
{
    const QVariant stored = value(key);
    // A stored empty text is returned as it is; the fallback stands in for a missing key or
    // another type.
    return stored.typeId() == QMetaType::QString ? stored.toString() : fallback;
}

std::optional<QByteArray> Defaults::data(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}
