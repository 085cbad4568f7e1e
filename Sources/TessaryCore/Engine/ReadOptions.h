#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// How a delimited text file is read; every field absent means DuckDB guesses it.
struct ReadOptions {
    std::optional<QString> delimiter; // absent or empty: detected
    std::optional<bool> header;       // absent: detected
    std::optional<QString> encoding;  // a name in encodings(); absent or unknown: UTF-8

    struct Encoding {
        QString name;
        QString title;
        QByteArray iconvName; // the name iconv knows the encoding by
    };
    // The encodings offered besides UTF-8, in the order they are shown.
    static const QList<Encoding> &encodings();

    // The iconv name of the chosen encoding; absent for UTF-8 or an unknown name.
    std::optional<QByteArray> textEncoding() const;
    bool isGuess() const { return !delimiter && !header && !encoding; }
    // Extra arguments of read_csv: empty, or beginning with ", ".
    QString arguments() const;

    // The stored form: a JSON object with a key for each present field.
    QByteArray toJson() const;
    // Absent when the text is not an object or a field has the wrong JSON type.
    static std::optional<ReadOptions> fromJson(const QByteArray &json);

    friend bool operator==(const ReadOptions &, const ReadOptions &) = default;
};

inline size_t qHash(const ReadOptions &options, size_t seed = 0)
{
    return qHashMulti(seed, options.delimiter.value_or(QStringLiteral("\x01")),
                      options.header ? int(*options.header) : 2,
                      options.encoding.value_or(QStringLiteral("\x01")));
}
