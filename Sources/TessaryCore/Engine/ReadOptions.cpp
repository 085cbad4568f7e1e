/*
 * Turns the settings for reading a delimited text file into an iconv encoding name, extra read_csv
 * arguments and a JSON form that can be read back. The delimiter and header travel through
 * arguments(), while the encoding goes apart from them through textEncoding(), which looks it up
 * in the table from encodings(). A field left absent adds nothing to the arguments or the JSON, so
 * a setting left to detection isn't stored as a choice.
 */
#include "Engine/ReadOptions.h"

#include "Base/SQLText.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

const QList<ReadOptions::Encoding> &ReadOptions::encodings()
{
    // Built once, on the first call, so the titles keep the translation in force at that moment.
    static const QList<Encoding> table = {
        //: A text encoding, as the Mac names it
        {QStringLiteral("latin-1"), QCoreApplication::translate("ReadOptions", "Western (Latin-1)"),
         QByteArrayLiteral("ISO-8859-1")},
        //: A text encoding, as the Mac names it
        {QStringLiteral("windows-1252"),
         QCoreApplication::translate("ReadOptions", "Western (Windows-1252)"),
         QByteArrayLiteral("WINDOWS-1252")},
        //: A text encoding, as the Mac names it
        {QStringLiteral("utf-16"), QCoreApplication::translate("ReadOptions", "Unicode (UTF-16)"),
         QByteArrayLiteral("UTF-16")},
        //: A text encoding, as the Mac names it
        {QStringLiteral("mac-roman"),
         QCoreApplication::translate("ReadOptions", "Western (Mac OS Roman)"),
         QByteArrayLiteral("MACINTOSH")},
    };
    return table;
}

std::optional<QByteArray> ReadOptions::textEncoding() const
{
    if (!encoding)
        return std::nullopt;
    for (const auto &entry : encodings())
        if (entry.name == *encoding)
            return entry.iconvName;
    return std::nullopt;
}

QString ReadOptions::arguments() const
{
    QString text;
    if (delimiter && !delimiter->isEmpty())
        text += QStringLiteral(", delim = ") + SQLText::literal(*delimiter);
    // With no delimiter and header false the result is ", header = false"; a header that is absent
    // adds nothing, which differs from false.
    if (header)
        text += QStringLiteral(", header = ") +
                (*header ? QStringLiteral("true") : QStringLiteral("false"));
    return text;
}

QByteArray ReadOptions::toJson() const
{
    QJsonObject object;
    // An empty delimiter is stored although arguments() skips it, so the options read back compare
    // equal to these.
    if (delimiter)
        object.insert(QStringLiteral("delimiter"), *delimiter);
    if (header)
        object.insert(QStringLiteral("header"), *header);
    if (encoding)
        object.insert(QStringLiteral("encoding"), *encoding);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ReadOptions> ReadOptions::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    ReadOptions options;
    bool fine = true;
    // A missing key and a null both mean no choice. Another type, such as a number, clears fine,
    // which refuses the whole object rather than dropping one field.
    auto text = [&](const char *key) -> std::optional<QString> {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString()) {
            fine = false;
            return std::nullopt;
        }
        return value.toString();
    };
    options.delimiter = text("delimiter");
    options.encoding = text("encoding");
    const QJsonValue header = object.value(QLatin1StringView("header"));
    if (header.isBool())
        options.header = header.toBool();
    else if (!header.isUndefined() && !header.isNull())
        fine = false;
    if (!fine)
        return std::nullopt;
    return options;
}
