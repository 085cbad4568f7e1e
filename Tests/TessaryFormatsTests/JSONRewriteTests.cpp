/*
 * Checks that JSONRewrite applies table edits to JSON while copying records that no edit touches
 * byte for byte. A rewrite takes the source, the number of records expected in it, steps, the ids
 * to write in order, the column keys and whether to reorder keys. Ids from 0 are the file's
 * records; steps can add others. One form returns bytes, which are compared with an expected text
 * and mostly handed to jq. The other replaces a file, and its tests look at permissions, links,
 * leftover drafts and failures. Style detection and typing of cells are tested on their own.
 */
#include "Base/EngineError.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "JSON/JSONRewrite.h"
#include "JSON/JSONScan.h"
#include <QtTest>

#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

using Step = JSONRewrite::Step;
using Steps = QList<Step>;
using Order = QList<qint64>;

// Ends the whole run if the fixture can't be opened. The data methods call this too, and would
// otherwise build their rows from empty bytes.
QByteArray read(const QString &name)
{
    QFile file(fixture(QStringLiteral("json/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return file.readAll();
}

// Gives the order that keeps all records in place: upTo(3) is 0, 1, 2. A record whose id is left
// out of an order is deleted.
Order upTo(qint64 rows)
{
    Order order;
    for (qint64 i = 0; i < rows; ++i)
        order.append(i);
    return order;
}

// Reads its argument as UTF-8, so accented and Japanese names can stand directly in the rows
// below.
JSONValue text(const char *value)
{
    return JSONValue::string(QString::fromUtf8(value));
}

// The number is handed over as text, so it is written with the digits spelled here.
JSONValue number(const char *value)
{
    return JSONValue::number(QString::fromLatin1(value));
}

// What jq says of bytes: empty when it takes them, else its complaint.
QString jqComplaint(const QByteArray &bytes)
{
    // A missing jq gives a message and not a skip: the comparison with an empty string then fails
    // and shows what to install.
    const QString jq = QStandardPaths::findExecutable(QStringLiteral("jq"));
    if (jq.isEmpty())
        return QStringLiteral("jq is missing: scripts/setup.sh installs it");
    QProcess process;
    process.start(jq, {QStringLiteral(".")});
    process.write(bytes);
    // jq reads until its input ends, so with the channel left open it would wait until the
    // timeout. It takes several values in a row, which lets JSON Lines through as well.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000))
        return QStringLiteral("jq didn't finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError());
    return {};
}

// Gives the message of the refusal, or an empty string when the rewrite succeeds; the bytes it
// returned are dropped.
QString rewriteFailure(const QByteArray &bytes, qsizetype rows, const Steps &steps,
                       const Order &order)
{
    try {
        JSONRewrite::rewrite(bytes, rows, steps, order, {}, false);
    } catch (const EngineError &error) {
        return error.message;
    }
    return {};
}

// The number is formatted by the current locale, so in an English one 1234 reads 1,234.
QString countSentence(qlonglong rows)
{
    return QStringLiteral("The file no longer reads as the same %1 records, so it wasn't saved. "
                          "Use Export to keep your edits in a new file.")
        .arg(QLocale().toString(rows));
}

// Finds drafts left beside the file. Their names start with a dot, so entryList reports them only
// with QDir::Hidden.
QStringList drafts(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.tessary-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class JSONRewriteTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With no steps and the full order, the output has to equal the input in every byte, including
    // line endings and the presence or absence of a final line break.
    void keepsAnUneditedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("rows");
        QTest::newRow("two spaces") << "pretty2.json" << qint64(3);
        QTest::newRow("four spaces") << "pretty4.json" << qint64(2);
        QTest::newRow("tabs, nested") << "tabs.json" << qint64(2);
        QTest::newRow("CR LF") << "crlf.json" << qint64(2);
        QTest::newRow("compact") << "compact.json" << qint64(3);
        QTest::newRow("compact with spaces") << "compact-spaced.json" << qint64(2);
        QTest::newRow("JSON Lines") << "lines.jsonl" << qint64(3);
        QTest::newRow("JSON Lines of one") << "lines-one.jsonl" << qint64(1);
        QTest::newRow("escapes") << "escapes.json" << qint64(2);
        QTest::newRow("upper-case escapes") << "escapes-upper.json" << qint64(2);
        QTest::newRow("one per line") << "perline.json" << qint64(3);
        QTest::newRow("raw UTF-8") << "unicode.json" << qint64(2);
    }
    void keepsAnUneditedFile()
    {
        QFETCH(QString, file);
        QFETCH(qint64, rows);
        const QByteArray bytes = read(file);
        const QByteArray out = JSONRewrite::rewrite(bytes, rows, {}, upTo(rows), {}, false);
        QCOMPARE(out, bytes);
        QCOMPARE(jqComplaint(out), QString());
    }

    // Each edit changes the records it touches and nothing else; those are written in the
    // file's own style.
    void editsOnlyWhatTheyTouch_data()
    {
        // keys are the columns in order. An added record gets each of them, with null where no
        // step has set a value. With reorder they also decide the order of keys in the existing
        // records.
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<Order>("order");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("reorder");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray pretty4 = read(QStringLiteral("pretty4.json"));
        // The expected text is the fixture with one name replaced, so any change outside the
        // edited cell fails the row.
        QTest::newRow("four spaces, one cell")
            << "pretty4.json" << qint64(2) << Steps{Step::set(1, "name", text("Bob"))} << upTo(2)
            << QStringList() << false << QByteArray(pretty4).replace("Alan", "Bob");

        const QByteArray pretty2 = read(QStringLiteral("pretty2.json"));
        QTest::newRow("two spaces, short list kept on its line")
            << "pretty2.json" << qint64(3) << Steps{Step::set(0, "name", text("Ada L."))} << upTo(3)
            << QStringList() << false << QByteArray(pretty2).replace("\"Ada\"", "\"Ada L.\"");

        QByteArray withoutFirst = pretty2;
        // The file starts with a bracket, a line break and two spaces, so the first record begins
        // at 4. The cut runs from its brace to the brace of the second record, which takes the
        // comma and line break between them along.
        withoutFirst.remove(4, withoutFirst.indexOf("{\n    \"id\": 2") - 4);
        QTest::newRow("first record deleted")
            << "pretty2.json" << qint64(3) << Steps{} << Order{1, 2} << QStringList() << false
            << withoutFirst;

        // Id 10 is only a label; the record's place comes from the order. langs is null because no
        // step sets it. The fixture ends in a bracket without a line break after it, so size() - 2
        // is the spot just before the last line break.
        QTest::newRow("record added to four spaces")
            << "pretty4.json" << qint64(2)
            << Steps{Step::add(10), Step::set(10, "id", number("3")),
                     Step::set(10, "name", text("Cy"))}
            << Order{0, 1, 10} << QStringList{"id", "name", "langs"} << false
            << QByteArray(pretty4).insert(pretty4.size() - 2,
                                          ",\n    {\n        \"id\": 3,\n        \"name\": \"Cy\","
                                          "\n        \"langs\": null\n    }");

        // Given as bytes, a single object on one line can gain a second record and is then JSON
        // Lines. When a file is rewritten, its name has a say too, which oneObject() covers.
        QTest::newRow("record added to JSON Lines of one")
            << "lines-one.jsonl" << qint64(1)
            << Steps{Step::add(5), Step::set(5, "id", number("2")),
                     Step::set(5, "name", text("Bo"))}
            << Order{0, 5} << QStringList{"id", "name"} << false
            << QByteArray("{\"id\": 1, \"name\": \"Ada\"}\n{\"id\": 2, \"name\": \"Bo\"}\n");

        // Steps apply in the order given. Record 7 exists when name becomes who, so its value
        // moves along. Record 8 is added later: it gets id and who as null from the keys, and its
        // own name goes after them as an extra key.
        QTest::newRow("rename reaches earlier records only")
            << "lines.jsonl" << qint64(3)
            << Steps{Step::add(7), Step::set(7, "name", text("Early")),
                     Step::renameKey("name", "who"), Step::add(8),
                     Step::set(8, "name", text("Late"))}
            << Order{0, 1, 2, 7, 8} << QStringList{"id", "who"} << false
            << QByteArray("{\"id\":1,\"who\":\"Ada\"}\n{\"id\":2,\"who\":\"Alan\"}\n"
                          "{\"id\":3,\"who\":\"Grace\"}\n{\"id\":null,\"who\":\"Early\"}\n"
                          "{\"id\":null,\"who\":null,\"name\":\"Late\"}\n");

        QTest::newRow("removed key")
            << "lines.jsonl" << qint64(3) << Steps{Step::removeKey("name")} << upTo(3)
            << QStringList{"id"} << false << QByteArray("{\"id\":1}\n{\"id\":2}\n{\"id\":3}\n");

        // There are no steps, so it is reorder alone that rebuilds the records. The count beside
        // the list stays as it was.
        QTest::newRow("reordered, compact")
            << "compact.json" << qint64(3) << Steps{} << upTo(3) << QStringList{"v", "id"} << true
            << QByteArray("{\"count\":3,\"rows\":[{\"v\":\"a\",\"id\":1},{\"v\":\"b\",\"id\":2},{"
                          "\"v\":\"c\",\"id\":3}]}");

        QByteArray tabs = read(QStringLiteral("tabs.json"));
        tabs.replace("\"id\": 1,\n\t\t\t\t\"city\": \"Oslo\"",
                     "\"city\": \"Oslo\",\n\t\t\t\t\"id\": 1")
            .replace("\"id\": 2,\n\t\t\t\t\"city\": \"Lima\"",
                     "\"city\": \"Lima\",\n\t\t\t\t\"id\": 2");
        // Only city is among the keys; id isn't dropped for that but goes after it.
        QTest::newRow("reordered, tabs, keys not columns last")
            << "tabs.json" << qint64(2) << Steps{} << upTo(2) << QStringList{"city"} << true
            << tabs;

        // Setting null on a key that a record lacks adds nothing, so record 0 keeps its bytes. On
        // a key that exists, the key stays and its value becomes null.
        QTest::newRow("null for a missing key, null in place")
            << "lines.jsonl" << qint64(3)
            << Steps{Step::set(0, "gone", JSONValue::null()),
                     Step::set(1, "name", JSONValue::null())}
            << upTo(3) << QStringList() << false
            << QByteArray("{\"id\":1,\"name\":\"Ada\"}\n{\"id\":2,\"name\":null}\n{\"id\":3,"
                          "\"name\":\"Grace\"}\n");

        QTest::newRow("new key goes last")
            << "lines.jsonl" << qint64(3) << Steps{Step::set(2, "age", number("36"))} << upTo(3)
            << QStringList() << false
            << QByteArray("{\"id\":1,\"name\":\"Ada\"}\n{\"id\":2,\"name\":\"Alan\"}\n"
                          "{\"id\":3,\"name\":\"Grace\",\"age\":36}\n");

        const QByteArray escapes = read(QStringLiteral("escapes.json"));
        // The step holds a plain é and the output an escape, because the file writes such
        // characters as escapes.
        QTest::newRow("ASCII escapes and slashes kept")
            << "escapes.json" << qint64(2) << Steps{Step::set(0, "name", text("Café au lait"))}
            << upTo(2) << QStringList() << false
            << QByteArray(escapes).replace("Caf\\u00e9", "Caf\\u00e9 au lait");

        const QByteArray upper = read(QStringLiteral("escapes-upper.json"));
        QTest::newRow("upper-case escapes kept")
            << "escapes-upper.json" << qint64(2) << Steps{Step::set(1, "word", text("Über"))}
            << upTo(2) << QStringList() << false
            << QByteArray(upper).replace("\\u00C9t\\u00E9", "\\u00DCber");

        // Ids of added records may be negative. The new record gets a line of its own, and the
        // closing bracket stays on the line after it.
        QTest::newRow("one per line, added record")
            << "perline.json" << qint64(3)
            << Steps{Step::add(-1), Step::set(-1, "id", number("4")), Step::set(-1, "v", text("d"))}
            << Order{0, 1, 2, -1} << QStringList{"id", "v"} << false
            << QByteArray(
                   "[\n{\"id\":1,\"v\":\"a\"},\n{\"id\":2,\"v\":\"b\"},\n{\"id\":3,\"v\":\"c\"},\n"
                   "{\"id\":4,\"v\":\"d\"}\n]\n");

        // The copy takes record 1 as it is at that step. From then on the two are edited under
        // their own ids, and neither edit reaches the other.
        QTest::newRow("copy, then its source edited")
            << "lines.jsonl" << qint64(3)
            << Steps{Step::copy(-1, 1), Step::set(-1, "name", text("Alan 2")),
                     Step::set(1, "name", text("Alan 1"))}
            << Order{0, 1, -1, 2} << QStringList() << false
            << QByteArray("{\"id\":1,\"name\":\"Ada\"}\n{\"id\":2,\"name\":\"Alan 1\"}\n"
                          "{\"id\":2,\"name\":\"Alan 2\"}\n{\"id\":3,\"name\":\"Grace\"}\n");

        // Only the edited record changes to two-space steps; the other one keeps its own bytes and
        // so its own indentation.
        QTest::newRow("CR LF file: new records in two-space steps, lines end in CR LF")
            << "crlf.json" << qint64(2) << Steps{Step::set(0, "ok", JSONValue::boolean(false))}
            << upTo(2) << QStringList() << false
            << QByteArray(read(QStringLiteral("crlf.json")))
                   .replace("{\r\n        \"id\": 1,\r\n        \"ok\": true\r\n    }",
                            "{\r\n    \"id\": 1,\r\n    \"ok\": false\r\n  }");

        // Id 99 has no record, and both the step and the place in the order are passed over
        // without an error. Record 1 is missing from the order, so it is deleted, and the other
        // two come out swapped.
        QTest::newRow("ids without records are skipped")
            << "lines.jsonl" << qint64(3) << Steps{Step::set(99, "name", text("x"))}
            << Order{2, 99, 0} << QStringList() << false
            << QByteArray("{\"id\":3,\"name\":\"Grace\"}\n{\"id\":1,\"name\":\"Ada\"}\n");

        // The list stays in place as an empty one, and the final line break is kept.
        QTest::newRow("nothing kept") << "pretty2.json" << qint64(3) << Steps{} << Order{}
                                      << QStringList() << false << QByteArray("[]\n");

        // Text that parses as JSON goes in as an object, written with the file's own spacing, so
        // the space after the colon is gone. Text that doesn't parse goes in as a string.
        QTest::newRow("a JSON cell stored as its value")
            << "lines.jsonl" << qint64(3)
            << Steps{Step::set(0, "name",
                               JSONRewrite::value(QStringLiteral("{\"first\": \"Ada\"}"),
                                                  QStringLiteral("JSON"))),
                     Step::set(
                         1, "name",
                         JSONRewrite::value(QStringLiteral("not {json"), QStringLiteral("JSON")))}
            << upTo(3) << QStringList() << false
            << QByteArray(
                   "{\"id\":1,\"name\":{\"first\":\"Ada\"}}\n{\"id\":2,\"name\":\"not {json\"}\n"
                   "{\"id\":3,\"name\":\"Grace\"}\n");

        // The object has id 0 like the first record of a list, and no list is put around it.
        QTest::newRow("one object is one record")
            << "lines-one.jsonl" << qint64(1) << Steps{Step::set(0, "name", text("Ada L."))}
            << upTo(1) << QStringList() << false
            << QByteArray("{\"id\": 1, \"name\": \"Ada L.\"}\n");

        const QByteArray unicode = read(QStringLiteral("unicode.json"));
        QTest::newRow("raw UTF-8 stays raw")
            << "unicode.json" << qint64(2) << Steps{Step::set(1, "name", text("東京"))} << upTo(2)
            << QStringList() << false << QByteArray(unicode).replace("Tōkyō", "東京");
    }
    void editsOnlyWhatTheyTouch()
    {
        QFETCH(QString, file);
        QFETCH(qint64, rows);
        QFETCH(Steps, steps);
        QFETCH(Order, order);
        QFETCH(QStringList, keys);
        QFETCH(bool, reorder);
        QFETCH(QByteArray, expected);
        const QByteArray out = JSONRewrite::rewrite(read(file), rows, steps, order, keys, reorder);
        QCOMPARE(out, expected);
        QCOMPARE(jqComplaint(out), QString());
    }

    void refusesAFileThatChanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QString>("message");
        // The fixture holds three records where two are expected.
        QTest::newRow("one record more")
            << read(QStringLiteral("pretty2.json")) << qint64(2) << countSentence(2);
        // An empty list is refused even when 0 records are expected.
        QTest::newRow("empty list") << QByteArray("[]") << qint64(0) << countSentence(0);
        // A lone object counts as one record, so two don't fit. In the next row one record is
        // expected, but a number can't be one.
        QTest::newRow("one object, two rows")
            << QByteArray("{\"a\":1}") << qint64(2) << countSentence(2);
        QTest::newRow("scalar") << QByteArray("12") << qint64(1) << countSentence(1);
        QTest::newRow("many") << QByteArray("[{}]") << qint64(1234) << countSentence(1234);
        // The number of items would have been right here, so the message has to come from the
        // fault itself: the missing colon in the second record.
        QTest::newRow("no longer JSON")
            << QByteArray("[{\"a\":1},\n{\"a\" 2}]") << qint64(2)
            << QStringLiteral("The JSON doesn't read: a colon was expected after a key on line 2.");
    }
    void refusesAFileThatChanged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, rows);
        QFETCH(QString, message);
        QCOMPARE(rewriteFailure(bytes, rows, {}, upTo(rows)), message);
    }

    // A record to rebuild that the reader refuses fails with its sentence, on the file's line.
    void refusesARecordThatDoesntRead()
    {
        // Finding the records checks their structure but not the spelling of a literal, so nul is
        // noticed only when its record has to be rebuilt. The line in the message counts from the
        // start of the file, not of the record.
        const QByteArray bytes("[\n{\"a\":1},\n{\"a\":nul}\n]\n");
        QCOMPARE(rewriteFailure(bytes, 2, {Step::set(1, "a", number("2"))}, upTo(2)),
                 QStringLiteral("The JSON doesn't read: a value was expected on line 3."));
        // Untouched, it is copied as it is.
        QCOMPARE(JSONRewrite::rewrite(bytes, 2, {}, upTo(2), {}, false), bytes);
    }

    void detectsTheStyle_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("records");
        // top is true when the records are the file's outermost level and false when they lie
        // inside an object, as under the rows key of compact.json.
        QTest::addColumn<bool>("top");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("indent");
        QTest::addColumn<QString>("colon");
        QTest::addColumn<QString>("comma");
        QTest::addColumn<bool>("inlined");
        QTest::addColumn<QString>("escapes"); // a: ascii, s: slashes, c: capitals
        QTest::addColumn<bool>("newline");
        // pretty2.json keeps short lists on one line, hence inlined and a comma with a space after
        // it. The other pretty rows have neither.
        QTest::newRow("two spaces") << "pretty2.json" << qint64(3) << true << "pretty"
                                    << "  "
                                    << ": "
                                    << ", " << true << "" << true;
        QTest::newRow("four spaces") << "pretty4.json" << qint64(2) << true << "pretty"
                                     << "    "
                                     << ": "
                                     << "," << false << "" << false;
        QTest::newRow("tabs") << "tabs.json" << qint64(2) << false << "pretty"
                              << "\t"
                              << ": "
                              << "," << false << "" << true;
        // This two-space indent is the one that editsOnlyWhatTheyTouch() sees when a record of
        // crlf.json is rebuilt.
        QTest::newRow("CR LF") << "crlf.json" << qint64(2) << true << "pretty"
                               << "  "
                               << ": "
                               << "," << false << "" << true;
        QTest::newRow("LF") << "crlf-lf.json" << qint64(2) << true << "pretty"
                            << "    "
                            << ": "
                            << "," << false << "" << true;
        // indent has a value even for a layout that has no indented lines; here it is two spaces.
        QTest::newRow("compact") << "compact.json" << qint64(3) << false << "compact"
                                 << "  "
                                 << ":"
                                 << "," << false << "" << false;
        QTest::newRow("compact with spaces")
            << "compact-spaced.json" << qint64(2) << true << "perLine"
            << "  "
            << ": "
            << ", " << false << "" << true;
        QTest::newRow("JSON Lines") << "lines.jsonl" << qint64(3) << true << "lines"
                                    << "  "
                                    << ":"
                                    << "," << false << "" << true;
        QTest::newRow("escapes") << "escapes.json" << qint64(2) << true << "perLine"
                                 << "  "
                                 << ": "
                                 << ", " << false << "as" << true;
        QTest::newRow("upper-case escapes")
            << "escapes-upper.json" << qint64(2) << false << "pretty"
            << "  "
            << ": "
            << "," << false << "ac" << true;
        QTest::newRow("one per line") << "perline.json" << qint64(3) << true << "perLine"
                                      << "  "
                                      << ":"
                                      << "," << false << "" << true;
        QTest::newRow("raw UTF-8") << "unicode.json" << qint64(2) << true << "pretty"
                                   << "  "
                                   << ": "
                                   << "," << false << "" << true;
    }
    void detectsTheStyle()
    {
        QFETCH(QString, file);
        QFETCH(qint64, records);
        QFETCH(bool, top);
        QFETCH(QString, layout);
        QFETCH(QString, indent);
        QFETCH(QString, colon);
        QFETCH(QString, comma);
        QFETCH(bool, inlined);
        QFETCH(QString, escapes);
        QFETCH(bool, newline);
        const JSONRewrite::Style style(read(file), records, top);
        // The flags are asked in this order, and compact is what remains when none of them is set.
        const QString found = style.lines     ? QStringLiteral("lines")
                              : style.perLine ? QStringLiteral("perLine")
                              : style.pretty  ? QStringLiteral("pretty")
                                              : QStringLiteral("compact");
        QCOMPARE(found, layout);
        QCOMPARE(style.indent, indent);
        QCOMPARE(style.colon, colon);
        QCOMPARE(style.comma, comma);
        QCOMPARE(style.inlined, inlined);
        QCOMPARE(style.escapes.ascii, escapes.contains(u'a'));
        QCOMPARE(style.escapes.slashes, escapes.contains(u's'));
        QCOMPARE(style.escapes.capitals, escapes.contains(u'c'));
        QCOMPARE(style.endsWithNewline, newline);
    }

    // An escape of a character above 126 asks for ASCII output only when the head holds no
    // raw character above 126.
    void asciiOnlyWithoutRawText()
    {
        // The escape alone would ask for ASCII, but the raw é in b shows that the file doesn't
        // keep to it.
        QCOMPARE(JSONRewrite::Style("[{\"a\":\"\\u00e9\",\"b\":\"é\"}]", 1, true).escapes.ascii,
                 false);
        QCOMPARE(JSONRewrite::Style("[{\"a\":\"\\u0041\"}]", 1, true).escapes.ascii, false);
        QCOMPARE(JSONRewrite::Style("[{\"a\":\"\\u0100\"}]", 1, true).escapes.ascii, true);
        // One lower-case hex digit is enough to rule out capitals: aB gives false and AB true.
        QCOMPARE(JSONRewrite::Style("[{\"a\":\"\\u00aB\"}]", 1, true).escapes.capitals, false);
        QCOMPARE(JSONRewrite::Style("[{\"a\":\"\\u00AB\"}]", 1, true).escapes.capitals, true);
    }

    void typesCells_data()
    {
        // Each row pairs a cell's text and column type with the JSON expected for it. Text that
        // doesn't fit its type becomes a JSON string, and the rows spell some types in lower case,
        // as case makes no difference.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("null");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("json");
        QTest::newRow("leading zeros") << "007" << false << "INTEGER"
                                       << "7";
        QTest::newRow("spaces around") << " 12 " << false << "BIGINT"
                                       << "12";
        // The tab and the no-break space are trimmed like plain spaces. A line break isn't, so the
        // row with 12 and a line break gives a string.
        QTest::newRow("tab and no-break space") << "\t12\u00A0" << false << "INTEGER"
                                                << "12";
        // Text that already is a valid JSON number keeps its spelling, so the exponent here and
        // the last zero of 12.50 aren't lost.
        QTest::newRow("exponent kept") << "1e3" << false << "DOUBLE"
                                       << "1e3";
        QTest::newRow("decimal kept") << "12.50" << false << "DECIMAL(18,2)"
                                      << "12.50";
        // JSON allows no plus sign, so the number is read and written anew. The same goes for 007,
        // which becomes 7, and .5, which becomes 0.5.
        QTest::newRow("plus sign") << "+5" << false << "INTEGER"
                                   << "5";
        QTest::newRow("bare dot") << ".5" << false << "DOUBLE"
                                  << "0.5";
        QTest::newRow("big double") << "1.5e300" << false << "DOUBLE"
                                    << "1.5e300";
        QTest::newRow("whole but large") << "1e20" << false << "double"
                                         << "1e20";
        // 2.0e1 is the whole number 20, but it is valid JSON as it stands and is kept. 05.0 in the
        // next row has a leading zero, which JSON forbids, so it is written anew as 5.
        QTest::newRow("whole from a run") << "2.0e1" << false << "FLOAT"
                                          << "2.0e1";
        QTest::newRow("whole, read") << "05.0" << false << "FLOAT"
                                     << "5";
        QTest::newRow("not a number") << "abc" << false << "INTEGER"
                                      << "\"abc\"";
        // The spaces are ignored only in the attempt to read a number; the string that comes out
        // still has them.
        QTest::newRow("not a number, untrimmed") << " abc " << false << "INTEGER"
                                                 << "\" abc \"";
        // JSON has no way to write infinity as a number, so the text stays a string.
        QTest::newRow("infinity") << "inf" << false << "DOUBLE"
                                  << "\"inf\"";
        QTest::newRow("line break kept") << "12\n"
                                         << false << "INTEGER"
                                         << "\"12\\n\"";
        // Booleans are read from words, single letters and digits, whatever their case and the
        // spaces around them. A word that is neither yes nor no in meaning stays text, as maybe
        // does.
        QTest::newRow("yes") << "Yes" << false << "BOOLEAN"
                             << "true";
        QTest::newRow("t") << " t " << false << "boolean"
                           << "true";
        QTest::newRow("zero") << "0" << false << "BOOLEAN"
                              << "false";
        QTest::newRow("no") << "NO" << false << "BOOLEAN"
                            << "false";
        QTest::newRow("maybe") << "maybe" << false << "BOOLEAN"
                               << "\"maybe\"";
        QTest::newRow("text") << "12" << false << "VARCHAR"
                              << "\"12\"";
        // The cell goes in as nullopt and gives null. The next row has the same empty text without
        // being null, and gives an empty string.
        QTest::newRow("null") << "" << true << "INTEGER"
                              << "null";
        QTest::newRow("empty text") << "" << false << "VARCHAR"
                                    << "\"\"";
        QTest::newRow("JSON object") << "{\"a\": [1, 2]}" << false << "JSON"
                                     << "{\"a\":[1,2]}";
        QTest::newRow("JSON list") << " [true,null] " << false << "json"
                                   << "[true,null]";
        QTest::newRow("JSON string") << "\"x\"" << false << "JSON"
                                     << "\"x\"";
        QTest::newRow("JSON number") << "1.50" << false << "JSON"
                                     << "1.50";
        QTest::newRow("not JSON") << "hello" << false << "JSON"
                                  << "\"hello\"";
        // The whole cell has to be one JSON value. Something follows the 1, so all of it is kept
        // as text.
        QTest::newRow("two values aren't JSON") << "1 2" << false << "JSON"
                                                << "\"1 2\"";
        QTest::newRow("NaN isn't JSON") << "NaN" << false << "JSON"
                                        << "\"NaN\"";
        QTest::newRow("leading zero isn't JSON") << "[01]" << false << "JSON"
                                                 << "\"[01]\"";
        QTest::newRow("trailing comma isn't JSON") << "[1,]" << false << "JSON"
                                                   << "\"[1,]\"";
        // JSON forbids a raw tab inside a string, so the cell is stored as text, and there the tab
        // and the quotes are escaped.
        QTest::newRow("raw tab isn't JSON") << "[\"a\tb\"]" << false << "JSON"
                                            << "\"[\\\"a\\tb\\\"]\"";
    }
    void typesCells()
    {
        QFETCH(QString, text);
        QFETCH(bool, null);
        QFETCH(QString, type);
        QFETCH(QString, json);
        const JSONValue value = JSONRewrite::value(null ? std::nullopt : std::optional(text), type);
        QCOMPARE(value.text(false), json);
    }

    // Any run of edits over any of the files gives JSON that reads, holding the records
    // written, with every record no edit touched copied byte for byte.
    void anyEditsGiveJSON()
    {
        const QList<std::pair<QString, qint64>> files = {
            {"pretty2.json", 3}, {"pretty4.json", 2}, {"tabs.json", 2},    {"crlf.json", 2},
            {"compact.json", 3}, {"lines.jsonl", 3},  {"escapes.json", 2}, {"perline.json", 3},
        };
        const QStringList keys = {"id", "name", "v", "note"};
        // The fixed seed draws the same 300 runs each time, so a failing one can be repeated.
        QRandomGenerator random(5);
        for (int round = 0; round < 300; ++round) {
            const auto &[file, rows] = files.at(random.bounded(int(files.size())));
            const QByteArray bytes = read(file);
            Steps steps;
            Order order = upTo(rows);
            QSet<qint64> touched;
            bool keyOps = false;
            // Draws none to four steps. As n counts down it gives each new record its own id:
            // additions get -2 to -5 and copies -11 to -14, so they meet neither each other nor
            // the file's ids from 0 up.
            for (int n = int(random.bounded(5)); n > 0; --n) {
                // The id is one of the file's records, but an earlier round of this loop may have
                // taken it out of the order. A step on a deleted record has to do no harm.
                const qint64 id = qint64(random.bounded(int(rows)));
                switch (random.bounded(5)) {
                case 0:
                    // The slash, the accent and the quote each need care when written, the first
                    // two depending on the file's style of escapes.
                    steps.append(Step::set(id, keys.at(random.bounded(4)),
                                           random.bounded(2) ? text("x/é\"") : JSONValue::null()));
                    touched.insert(id);
                    break;
                case 1:
                    steps.append(Step::add(-1 - n));
                    order.append(-1 - n);
                    break;
                case 2:
                    // A copy leaves its source as it was, so the source isn't marked as touched
                    // and still has to appear byte for byte.
                    steps.append(Step::copy(-10 - n, id));
                    order.insert(random.bounded(int(order.size()) + 1), -10 - n);
                    break;
                case 3:
                    // The rename reaches each record that has an id key, so the comparison of
                    // bytes at the end is skipped for this round.
                    steps.append(Step::renameKey("id", "key"));
                    keyOps = true;
                    break;
                default:
                    if (!order.isEmpty())
                        order.removeAt(random.bounded(int(order.size())));
                    break;
                }
            }
            const QByteArray out = JSONRewrite::rewrite(bytes, rows, steps, order, keys, false);
            const JSONValue value = JSONValue::parse(out);
            QVERIFY(value.kind == JSONValue::Kind::object || value.kind == JSONValue::Kind::array);
            if (!order.isEmpty()) {
                // One record left of JSON Lines is one object, and no list.
                const auto list = JSONScan(out).table();
                // Without a list the comparison with Kind::object gives 1 or 0, so a lone object
                // counts as one record and anything else as none.
                QCOMPARE(list ? list->items.size()
                              : qsizetype(value.kind == JSONValue::Kind::object),
                         order.size());
            }
            if (!keyOps) {
                // Takes the range of each record from the source and looks for those bytes
                // anywhere in the output, as the order may have shifted them. Deleted and edited
                // records are left out.
                const auto original = JSONScan(bytes).table();
                for (qint64 id = 0; id < rows; ++id) {
                    const auto range = original->items.at(id);
                    if (order.contains(id) && !touched.contains(id))
                        QVERIFY(out.contains(bytes.mid(range.start, range.size())));
                }
            }
        }
    }

    void rewritesTheFile()
    {
        const QTemporaryDir dir;
        const QString path =
            writeFile(dir, QStringLiteral("people.json"), read(QStringLiteral("pretty4.json")));
        // A new file commonly gets 0644, so with 0640 the check below fails if the replaced file
        // doesn't keep the mode of the old one.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        JSONRewrite::rewrite(path, 2, {Step::set(0, "name", text("Ada King"))}, upTo(2), {}, false);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(
            written,
            QByteArray(read(QStringLiteral("pretty4.json"))).replace("\"Ada\"", "\"Ada King\""));
        QCOMPARE(jqComplaint(written), QString());
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
        // The mask drops the bits for the file's type, which st_mode holds as well.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QVERIFY(drafts(dir.path()).isEmpty());
    }

    // A file of one object is one record: edits keep its layout and line endings, and a row
    // added or deleted, which would leave two top-level values or none, is refused. A JSON
    // Lines file of one line is a list of records like any other.
    void oneObject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<Order>("order");
        QTest::addColumn<QByteArray>("expected"); // a refused rewrite leaves the file as it was

        // This is a marker, not the content of a file: oneObject() takes it to mean that the
        // rewrite has to throw.
        const QByteArray refused = "refused";
        const QByteArray pretty = "{\n  \"id\": 1,\n  \"name\": \"Ada\"\n}\n";
        const Steps edit{Step::set(0, "name", text("Ada L."))};
        const Steps added{Step::add(5), Step::set(5, "id", number("2"))};
        QTest::newRow("pretty, edited") << "one.json" << pretty << edit << Order{0}
                                        << QByteArray(pretty).replace("Ada", "Ada L.");
        QTest::newRow("pretty, row added")
            << "one.json" << pretty << added << Order{0, 5} << refused;
        QTest::newRow("pretty, row deleted")
            << "one.json" << pretty << Steps{} << Order{} << refused;
        // With no extension to go by, an object spread over several lines is taken for a single
        // JSON object, so the added row is refused.
        QTest::newRow("pretty, no name to go by")
            << "one" << pretty << added << Order{0, 5} << refused;
        QTest::newRow("CR LF, edited")
            << "one.json" << QByteArray(pretty).replace("\n", "\r\n") << edit << Order{0}
            << QByteArray(pretty).replace("Ada", "Ada L.").replace("\n", "\r\n");
        QTest::newRow("one line named JSON, edited")
            << "one.json" << QByteArray("{\"id\": 1, \"name\": \"Ada\"}\n") << edit << Order{0}
            << QByteArray("{\"id\": 1, \"name\": \"Ada L.\"}\n");
        // This row and the next start from the same bytes and the same steps. Only the extension
        // differs: .json refuses the second record, and .jsonl takes it.
        QTest::newRow("one line named JSON, row added")
            << "one.json" << QByteArray("{\"id\":1}\n") << added << Order{0, 5} << refused;
        QTest::newRow("JSON Lines of one, row added")
            << "one.jsonl" << QByteArray("{\"id\":1}\n") << added << Order{0, 5}
            << QByteArray("{\"id\":1}\n{\"id\":2,\"name\":null}\n");
        // An empty JSON Lines file opens as a table of no rows.
        QTest::newRow("JSON Lines, every row deleted")
            << "lines.jsonl" << read(QStringLiteral("lines.jsonl")) << Steps{} << Order{}
            << QByteArray("");
    }
    void oneObject()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(Steps, steps);
        QFETCH(Order, order);
        QFETCH(QByteArray, expected);
        const QTemporaryDir dir;
        const QString path = writeFile(dir, name, bytes);
        // The count has to be right for each file, or the rewrite would be refused with the
        // sentence about the count and not the one checked below.
        const qsizetype rows = name == u"lines.jsonl" ? 3 : 1;
        try {
            JSONRewrite::rewrite(path, rows, steps, order, {"id", "name"}, false);
            QVERIFY2(expected != "refused", "the rewrite went through");
        } catch (const EngineError &error) {
            QVERIFY2(expected == "refused", qPrintable(error.message));
            QCOMPARE(error.message,
                     QStringLiteral("The file holds one JSON object, not a list of records, so "
                                    "it can't gain or lose rows. Use Export to keep your edits "
                                    "in a new file."));
            // After a refusal the file has to hold its old bytes, so from here on both outcomes
            // are checked in the same way.
            expected = bytes;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(written, expected);
        if (!name.endsWith(u"jsonl"))
            QCOMPARE(jqComplaint(written), QString());
    }

    void leavesTheFileWhenItFails()
    {
        const QTemporaryDir dir;
        const QByteArray bytes = read(QStringLiteral("lines.jsonl"));
        const QString path = writeFile(dir, QStringLiteral("lines.jsonl"), bytes);
        try {
            // The file has three records, so a count of 4 makes the rewrite fail, after which the
            // bytes have to be the same and no draft may be left in the folder.
            JSONRewrite::rewrite(path, 4, {}, upTo(4), {}, false);
            QFAIL("the rewrite went through");
        } catch (const EngineError &error) {
            QCOMPARE(error.message, countSentence(4));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QVERIFY(drafts(dir.path()).isEmpty());

        try {
            // For a file that isn't there, the message only has to name it; its wording isn't
            // fixed here.
            JSONRewrite::rewrite(dir.filePath(QStringLiteral("missing.json")), 1, {}, upTo(1), {},
                                 false);
            QFAIL("a missing file was rewritten");
        } catch (const EngineError &error) {
            QVERIFY2(error.message.contains(QStringLiteral("missing.json")),
                     qPrintable(error.message));
        }
    }

    void rewritesThroughALink()
    {
        const QTemporaryDir dir;
        const QString target =
            writeFile(dir, QStringLiteral("real.jsonl"), read(QStringLiteral("lines.jsonl")));
        const QString link = dir.filePath(QStringLiteral("link.jsonl"));
        QVERIFY(QFile::link(target, link));
        // Keeping only record 2 makes the new content easy to tell from the old. The link has to
        // remain a link, which putting a new file at its path would undo, and the change has to
        // arrive in the file it leads to.
        JSONRewrite::rewrite(link, 3, {}, Order{2}, {}, false);
        QVERIFY(QFileInfo(link).isSymLink());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{\"id\":3,\"name\":\"Grace\"}\n"));
    }

    // Larger than the write buffer, so the draft is written in several pieces.
    void rewritesALargerFile()
    {
        QByteArray bytes = "[\n";
        const int rows = 40000;
        for (int i = 0; i < rows; ++i)
            bytes += (i ? ",\n" : "") + QByteArray("  {\"id\": ") + QByteArray::number(i) +
                     ", \"note\": \"" + QByteArray(20, 'x') + "\"}";
        bytes += "\n]\n";
        const QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("big.json"), bytes);
        JSONRewrite::rewrite(path, rows, {Step::set(rows - 1, "note", text("last"))}, upTo(rows),
                             {}, false);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QByteArray expected = bytes;
        // 22 is the 20 letters with both quotes. The last match lies in the last record, the one
        // that the step edits.
        expected.replace(expected.lastIndexOf("\"" + QByteArray(20, 'x') + "\""), 22, "\"last\"");
        // A difference in length shows both sizes. The contents, about 2 MB, are then compared by
        // QVERIFY, which doesn't print them.
        QCOMPARE(written.size(), expected.size());
        QVERIFY(written == expected);
        QCOMPARE(jqComplaint(written), QString());
    }
};

TESSARY_TEST(JSONRewriteTests);
#include "JSONRewriteTests.moc"
