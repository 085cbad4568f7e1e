#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One JSON value held whole in memory. Numbers keep their source text and objects keep their
// members in written order, duplicates included, so a value read and written back changes as
// little as possible.
struct JSONValue {
    enum class Kind { object, array, string, number, boolean, null };

    struct Member;

    // Optional escapes of the writer, detected from the file a value is written into.
    struct Escapes {
        bool ascii = false;    // every character above 126 as backslash-u escapes
        bool slashes = false;  // the slash as backslash-slash
        bool capitals = false; // upper-case hexadecimal digits in those escapes

        friend bool operator==(const Escapes &, const Escapes &) = default;
    };

    // The key (absent in a list) and the value of one child.
    struct Child {
        std::optional<QString> key;
        const JSONValue *value = nullptr;
    };

    Kind kind = Kind::null;
    std::vector<Member> members;  // object
    std::vector<JSONValue> items; // array
    QString content;              // string: the decoded text; number: the source text
    bool flag = false;            // boolean

    static JSONValue object(std::vector<Member> members);
    static JSONValue array(std::vector<JSONValue> items);
    static JSONValue string(QString text);
    static JSONValue number(QString text);
    static JSONValue boolean(bool value);
    static JSONValue null();

    // Reads one JSON text; several top-level values read as the array of them. Throws
    // EngineError with "The JSON doesn't read: …" or "The file is empty.".
    static JSONValue parse(QByteArrayView data);
    // The same for a slice of a larger buffer: failures give their line in within.
    static JSONValue parse(QByteArrayView data, QByteArrayView within);

    // How a value's text is laid out, from an indent level on. colon is used only in compact
    // output; inlined keeps short lists of scalars on one line in pretty output.
    struct Layout {
        bool pretty = false;
        int level = 0;
        QStringView indent = u"  ";
        QStringView colon = u":";
        QStringView comma = u",";
        bool inlined = false;
        Escapes escapes = {};
    };
    // Appends the value's text.
    void write(QString &into, const Layout &layout) const;
    // Compact, or pretty with two spaces per level; never ends with a line break.
    QString text(bool pretty) const;

    // A text as a JSON string literal.
    static QString quoted(QStringView text);
    static QString quoted(QStringView text, Escapes escapes);

    // The number of members or items; absent for a scalar.
    std::optional<qsizetype> count() const;
    // The child at a position; absent out of range or for a scalar.
    std::optional<Child> child(qsizetype at) const;
    // The value a path of child positions leads to; null when it leads nowhere.
    const JSONValue *value(const QList<qsizetype> &path) const;
    // A non-empty array whose items are all objects.
    bool isRecords() const;
    // The path to the first list of records, looking down through at most seven objects.
    std::optional<QList<qsizetype>> tablePath() const;

    friend bool operator==(const JSONValue &, const JSONValue &);

private:
    void writeObject(QString &into, const Layout &layout) const;
    void writeArray(QString &into, const Layout &layout) const;
};

struct JSONValue::Member {
    QString key;
    JSONValue value;

    friend bool operator==(const Member &, const Member &) = default;
};

// Defined once Member is whole: building an empty value needs its destructor.
inline JSONValue JSONValue::null()
{
    return {};
}
