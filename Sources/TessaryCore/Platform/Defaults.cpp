#include "Platform/Defaults.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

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
    load();
}

void Defaults::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        m_values.insert(it.key(), fromJson(it.value()));
}

void Defaults::save() const
{
    QJsonObject object;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    ++m_saves;
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    file.commit();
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
    save();
}

void Defaults::remove(const QString &key)
{
    std::lock_guard guard(m_lock);
    if (m_values.remove(key))
        save();
}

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
    return stored.typeId() == QMetaType::QString ? stored.toString() : fallback;
}

std::optional<QByteArray> Defaults::data(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}
