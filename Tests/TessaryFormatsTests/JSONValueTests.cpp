/*
 * Feeds JSON bytes to JSONValue::parse and checks three things: the value read, the text written
 * back from it, and the exact message when reading fails. Most tests are tables: a _data slot
 * fills named columns and the slot it is named after runs once per row, fetching the columns by
 * name. Numbers are compared as text throughout, because the value keeps a number as it was
 * spelled. Expected failures are built with sentence(), so the line number follows the current
 * locale on both sides of a comparison. The later tests cover writing styles, quoting, walking by
 * child index and locating a table inside a value.
 */
#include "Base/EngineError.h"
#include "JSONTestSupport.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "JSON/JSONScan.h"
#include "JSON/JSONValue.h"
#include <QtTest>

#include <QLocale>

namespace {

// The message of what parsing throws, or an empty text when it reads.
QString parseFailure(const QByteArray &bytes)
{
    // Only EngineError is caught, so an exception of another type fails the test instead of
    // passing for a refusal.
    try {
        JSONValue::parse(bytes);
    } catch (const EngineError &error) {
        // The message is compared whole, wording and line number included, so rewording a parser
        // message breaks the rows that expect it.
        return error.message;
    }
    // An empty text means the bytes were read, so a row that expects a message fails when its
    // input is accepted.
    return {};
}

} // namespace

// Qt Test calls the private slots and pairs each with its _data slot by name, so the two must be
// renamed together. A column's type must match its QFETCH exactly. A bare literal streamed into a
// row is stored as a QString, which is why byte inputs are wrapped in QByteArray.
class JSONValueTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Texts every JSON reader must take, read to the right value (shown compact).
    void readsValidJSON_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("compact");
        QTest::newRow("empty object") << QByteArray("{}") << "{}";
        QTest::newRow("empty array") << QByteArray("[]") << "[]";
        QTest::newRow("spaces everywhere") << QByteArray(" \t\r\n[ 1 ,\n\t2 ] \r\n") << "[1,2]";
        QTest::newRow("nested") << QByteArray(R"({"a":[1,{"b":null}],"c":{"d":[true,false]}})")
                                << R"({"a":[1,{"b":null}],"c":{"d":[true,false]}})";
        QTest::newRow("scalar string") << QByteArray(R"("asd")") << R"("asd")";
        QTest::newRow("scalar number") << QByteArray("42") << "42";
        QTest::newRow("scalar true") << QByteArray("true") << "true";
        QTest::newRow("scalar null") << QByteArray(" null ") << "null";
        // As an integer the minus sign would be lost; the text keeps it.
        QTest::newRow("negative zero") << QByteArray("[-0]") << "[-0]";
        QTest::newRow("exponents")
            << QByteArray("[1E+2,1e-5,2E5,0.5e1]") << "[1E+2,1e-5,2E5,0.5e1]";
        QTest::newRow("trailing zeros kept") << QByteArray("[1.50]") << "[1.50]";
        // 1e400 is beyond the largest double, about 1.8e308, so converting it would give infinity.
        // Only keeping the text lets it be written back.
        QTest::newRow("huge exponent") << QByteArray("[1e400]") << "[1e400]";
        // Thirty digits fit neither a 64-bit integer nor a double without loss.
        QTest::newRow("huge integer")
            << QByteArray("123456789012345678901234567890") << "123456789012345678901234567890";
        QTest::newRow("tiny") << QByteArray("[-1e-400]") << "[-1e-400]";
        // Members are an ordered list, not a map: both "a" entries survive, in their order.
        QTest::newRow("duplicate keys kept")
            << QByteArray(R"({"a":1,"a":2})") << R"({"a":1,"a":2})";
        QTest::newRow("empty key") << QByteArray(R"({"":0})") << R"({"":0})";
        QTest::newRow("short escapes")
            << QByteArray("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]")
            << QString::fromUtf8("[\"\\\"\\\\/\\u0008\\u000c\\n\\r\\t\"]");
        QTest::newRow("unicode escape")
            << QByteArray(R"(["\u00e9\u00C9"])") << QString::fromUtf8("[\"éÉ\"]");
        QTest::newRow("raw UTF-8")
            << QByteArray("[\"日本語 😀\"]") << QString::fromUtf8("[\"日本語 😀\"]");
        QTest::newRow("surrogate pair")
            << QByteArray(R"(["\ud83d\ude00"])") << QString::fromUtf8("[\"😀\"]");
        // The NUL must not end the text early, and it is written back as an escape.
        QTest::newRow("escaped NUL") << QByteArray(R"(["a\u0000b"])") << R"(["a\u0000b"])";
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}") << R"({"a":1})";
        // The mark is skipped after white space as well, not just as the very first bytes.
        QTest::newRow("space then mark") << QByteArray(" \xEF\xBB\xBF [1]") << "[1]";
        // 512 nested lists are the deepest that read, and here the innermost is empty. The refusal
        // table puts a number inside the same 512 lists, which is one level too many.
        QTest::newRow("deep but allowed")
            << repeated("[", 512) + repeated("]", 512)
            << QString::fromLatin1(repeated("[", 512) + repeated("]", 512));
    }
    void readsValidJSON()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, compact);
        const JSONValue value = JSONValue::parse(input);
        // text(false) writes without any spacing, so the expected column also shows which
        // spellings are kept and which are normalized.
        QCOMPARE(value.text(false), compact);
        // What is written reads back to the same value, compact and pretty.
        QCOMPARE(JSONValue::parse(value.text(false).toUtf8()), value);
        QCOMPARE(JSONValue::parse(value.text(true).toUtf8()), value);
        // The scanner takes every valid text too, and finds the value's end.
        const JSONScan scan(input);
        // The shape of the value at start() gives its end, and after skipping white space that
        // must be the last byte. This works because each row here holds exactly one value; the
        // lenient rows, some with several, aren't put through it.
        QCOMPARE(scan.skipSpace(scan.shape(scan.start(), 0).end), input.size());
    }

    // The reader's own leniency: number runs, NaN and Infinity, raw control characters in
    // strings, any escaped byte, and several values in a row.
    void readsLenientText_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("compact");
        // The characters of a number are taken as one run without checking its grammar, so two
        // dots, two minuses or a leading zero stay in the text as they were.
        QTest::newRow("dotted run") << QByteArray("1.2.3") << "1.2.3";
        QTest::newRow("double minus") << QByteArray("[--1]") << "[--1]";
        QTest::newRow("leading zero") << QByteArray("[012]") << "[012]";
        QTest::newRow("plus sign") << QByteArray("[+1]") << "[+1]";
        QTest::newRow("bare dot") << QByteArray("[.5,5.]") << "[.5,5.]";
        // The letter e belongs to the number characters, so it can start a run or be the whole of
        // it.
        QTest::newRow("letter e alone") << QByteArray("[e5,E]") << "[e5,E]";
        QTest::newRow("NaN") << QByteArray("NaN") << "NaN";
        QTest::newRow("minus Infinity")
            << QByteArray("[-Infinity,Infinity]") << "[-Infinity,Infinity]";
        QTest::newRow("minus NaN") << QByteArray("[-NaN]") << "[-NaN]";
        // Raw control characters are accepted in a string but never written raw: the tab and line
        // feed come out as \t and \n.
        QTest::newRow("raw tab and line feed") << QByteArray("[\"a\tb\nc\"]") << R"(["a\tb\nc"])";
        QTest::newRow("raw control byte") << QByteArray("[\"\x01\"]") << R"(["\u0001"])";
        // An escape that isn't known drops its backslash and keeps the byte after it, so \x gives
        // x and takes no digits.
        QTest::newRow("unknown escape") << QByteArray(R"(["\x\q"])") << R"(["xq"])";
        // Several values in a row become the items of one list. A single value isn't wrapped, as
        // the "scalar number" row shows, and no separator is needed between them, as "{}{}" shows.
        QTest::newRow("three numbers") << QByteArray("1 2 3") << "[1,2,3]";
        QTest::newRow("objects back to back") << QByteArray("{}{}") << "[{},{}]";
        QTest::newRow("JSON Lines")
            << QByteArray("{\"a\":1}\n{\"a\":2}\n") << R"([{"a":1},{"a":2}])";
        QTest::newRow("lists in a row") << QByteArray("[1] [2]") << "[[1],[2]]";
        QTest::newRow("string then number") << QByteArray("\"a\"1") << R"(["a",1])";
        // Half a surrogate pair can't be a character, so it becomes U+FFFD and reading goes on.
        QTest::newRow("lone high surrogate")
            << QByteArray(R"(["\ud83d"])") << QString::fromUtf8("[\"\uFFFD\"]");
        QTest::newRow("lone low surrogate")
            << QByteArray(R"(["\ude00x"])") << QString::fromUtf8("[\"\uFFFDx\"]");
        QTest::newRow("high then letter")
            << QByteArray(R"(["\ud83d\u0041"])") << QString::fromUtf8("[\"\uFFFDA\"]");
        // The first high surrogate is replaced alone; the second is then free to pair with the low
        // one that follows.
        QTest::newRow("two highs")
            << QByteArray(R"(["\ud83d\ud83d\ude00"])") << QString::fromUtf8("[\"\uFFFD😀\"]");
        // The literal is split after \xFF because b is a hex digit too and would be taken into the
        // escape.
        QTest::newRow("invalid UTF-8") << QByteArray("[\"a\xFF"
                                                     "b\"]")
                                       << QString::fromUtf8("[\"a\uFFFDb\"]");
        // 0xC3 announces a two-byte character, but a backslash follows. The bad byte is replaced
        // by itself, and the escape after it must not be swallowed.
        QTest::newRow("invalid UTF-8 with escape")
            << QByteArray("[\"\xC3\\n\"]") << QString::fromUtf8("[\"\uFFFD\\n\"]");
        // These three bytes encode the surrogate U+D800, which UTF-8 forbids, so each byte gives
        // its own U+FFFD.
        QTest::newRow("encoded surrogate")
            << QByteArray("[\"\xED\xA0\x80\"]") << QString::fromUtf8("[\"\uFFFD\uFFFD\uFFFD\"]");
        QTest::newRow("word then bracket") << QByteArray("true[]") << "[true,[]]";
    }
    void readsLenientText()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, compact);
        QCOMPARE(JSONValue::parse(input).text(false), compact);
    }

    // The number in each message is the line where reading stopped, counted from 1. The wording
    // depends on what was due at that point, so inputs that look alike can give different
    // sentences.
    void refusesWithItsSentence_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        // With nothing but white space or a mark there is no place to point at, so this message
        // has no line.
        QTest::newRow("empty") << QByteArray("") << "The file is empty.";
        QTest::newRow("white space") << QByteArray(" \n\t\r ") << "The file is empty.";
        QTest::newRow("mark and line feed") << QByteArray("\xEF\xBB\xBF\n") << "The file is empty.";
        QTest::newRow("list trailing comma")
            << QByteArray("[1,]") << sentence("a value was expected", 1);
        QTest::newRow("object trailing comma")
            << QByteArray(R"({"a":1,})") << sentence("a key was expected", 1);
        QTest::newRow("no colon") << QByteArray(R"({"a" 1})")
                                  << sentence("a colon was expected after a key", 1);
        QTest::newRow("key on line 3")
            << QByteArray("{\n\n1:2}") << sentence("a key was expected", 3);
        // The two objects before the list read as values of their own, and the line count runs on
        // through them to 3.
        QTest::newRow("unclosed list on line 3")
            << QByteArray("{}\n{}\n[1") << sentence("a list isn't closed", 3);
        QTest::newRow("CR LF lines") << QByteArray("[\r\n1,\r\n") << sentence("it ends early", 3);
        // After [ a value may come, so the end of the input is what is reported. After { only a
        // key or a closing brace will do, so the next row names the key.
        QTest::newRow("lone bracket") << QByteArray("[") << sentence("it ends early", 1);
        QTest::newRow("lone brace") << QByteArray("{") << sentence("a key was expected", 1);
        QTest::newRow("object cut")
            << QByteArray(R"({"a":1)") << sentence("an object isn't closed", 1);
        QTest::newRow("object cut after key")
            << QByteArray(R"({"a")") << sentence("a colon was expected after a key", 1);
        QTest::newRow("object cut after colon")
            << QByteArray(R"({"a":)") << sentence("it ends early", 1);
        QTest::newRow("missing comma in list")
            << QByteArray("[1 2]") << sentence("a comma or a closing bracket was expected", 1);
        QTest::newRow("missing comma in object")
            << QByteArray(R"({"a":1 "b":2})")
            << sentence("a comma or a closing brace was expected", 1);
        QTest::newRow("single quotes")
            << QByteArray("['a']") << sentence("a value was expected", 1);
        QTest::newRow("unquoted key") << QByteArray("{a:1}") << sentence("a key was expected", 1);
        QTest::newRow("string cut") << QByteArray("\"abc") << sentence("a string isn't closed", 1);
        QTest::newRow("string cut after backslash")
            << QByteArray("[\"\\") << sentence("a string isn't closed", 1);
        QTest::newRow("two digits, more bytes")
            << QByteArray(R"(["\u12"])") << sentence("a \\u needs four digits", 1);
        QTest::newRow("two digits, buffer ends")
            << QByteArray(R"("\u12")") << sentence("a string isn't closed", 1);
        QTest::newRow("bad digit")
            << QByteArray(R"(["\u00G0"])") << sentence("a \\u needs four digits", 1);
        QTest::newRow("word cut") << QByteArray("tru") << sentence("a value was expected", 1);
        QTest::newRow("misspelt null")
            << QByteArray("[nul]") << sentence("a value was expected", 1);
        // The word null is matched without looking at what follows. The x is then met where a
        // comma or bracket is due. At the top level, as in "1x", the leftover is tried as another
        // value instead.
        QTest::newRow("letter after null")
            << QByteArray("[nullx]") << sentence("a comma or a closing bracket was expected", 1);
        QTest::newRow("number then letter")
            << QByteArray("1x") << sentence("a value was expected", 1);
        QTest::newRow("number then N")
            << QByteArray("[1Nope]") << sentence("a value was expected", 1);
        // Values in a row may touch or have white space between them, but a comma at the top level
        // isn't a separator.
        QTest::newRow("comma between values")
            << QByteArray("1,2") << sentence("a value was expected", 1);
        QTest::newRow("closing bracket extra")
            << QByteArray("[1]]") << sentence("a value was expected", 1);
        QTest::newRow("lone closing") << QByteArray("}") << sentence("a value was expected", 1);
        QTest::newRow("comment") << QByteArray("[1]//c") << sentence("a value was expected", 1);
        QTest::newRow("number inside 512 lists") << repeated("[", 512) + "1" + repeated("]", 512)
                                                 << sentence("it is nested too deep", 1);
        // The depth limit must stop this at level 513. Recursing through all 100,000 could exhaust
        // the stack.
        QTest::newRow("100,000 open brackets")
            << repeated("[", 100000) << sentence("it is nested too deep", 1);
        QTest::newRow("100,000 open braces")
            << repeated("{\"a\":", 100000) << sentence("it is nested too deep", 1);
        QTest::newRow("deep over lines")
            << repeated("[\n", 600) << sentence("it is nested too deep", 513);
        QTest::newRow("line 1,234")
            << repeated("\n", 1233) + "[1,]" << sentence("a value was expected", 1234);
    }
    void refusesWithItsSentence()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        QCOMPARE(parseFailure(input), message);
    }

    void failureInASliceCountsLinesOfTheWhole()
    {
        // The object with the missing colon starts after two line feeds, at byte 11 of the whole.
        const QByteArray whole("[\n{\"a\":1},\n{\"b\" 2}\n]");
        const qsizetype from = whole.indexOf("{\"b\"");
        // The view points into the buffer of whole, without a copy, so its place there can be told
        // from its address. It runs up to and including the closing brace: 17 + 1 - 11 is 7 bytes,
        // {"b" 2}.
        const QByteArrayView slice(whole.constData() + from, whole.indexOf('}', from) + 1 - from);
        try {
            JSONValue::parse(slice, whole);
            QFAIL("the slice read");
        } catch (const EngineError &error) {
            QCOMPARE(error.message, sentence("a colon was expected after a key", 3));
        }
        // The same seven bytes copied out and parsed alone have no text before them, so the count
        // starts at 1.
        QCOMPARE(parseFailure(slice.toByteArray()),
                 sentence("a colon was expected after a key", 1));
    }

    void keepsNumberText_data()
    {
        QTest::addColumn<QString>("number");
        // Each text serves as its own row name. All of them would change or be lost if they went
        // through a double and back.
        for (const char *text : {"-0", "1.50", "1E+2", "NaN", "-Infinity", "1e400", "0.1000"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void keepsNumberText()
    {
        QFETCH(QString, number);
        const JSONValue value = JSONValue::parse(number.toUtf8());
        QCOMPARE(value.kind, JSONValue::Kind::number);
        QCOMPARE(value.content, number);
        // The pretty style adds nothing around a lone scalar.
        QCOMPARE(value.text(true), number);
    }

    void writesInStyle()
    {
        const JSONValue value = JSONValue::parse(R"({"a":[1,2],"b":{}})");
        QString inlined;
        // With inlined set, a list of scalars stays on one line while the object around it is
        // still broken up. The text(true) check below shows the same value without it.
        value.write(inlined, {.pretty = true, .inlined = true});
        QCOMPARE(inlined, QStringLiteral("{\n  \"a\": [1, 2],\n  \"b\": {}\n}"));
        QCOMPARE(value.text(true),
                 QStringLiteral("{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}"));
        QString spaced;
        // Without pretty there are no line breaks; the colon and comma texts alone decide the
        // spacing.
        value.write(spaced, {.colon = u": ", .comma = u", "});
        QCOMPARE(spaced, QStringLiteral(R"({"a": [1, 2], "b": {}})"));
        QString tabs;
        // level is the depth the value already sits at. The opening bracket gets no indent, the
        // items get two tabs and the closing bracket one, so the result can be put after text that
        // is already indented.
        JSONValue::parse(R"([{"k":[true]}])")
            .write(tabs, {.pretty = true, .level = 1, .indent = u"\t", .inlined = true});
        QCOMPARE(tabs, QStringLiteral("[\n\t\t{\n\t\t\t\"k\": [true]\n\t\t}\n\t]"));
        // A list holding a container is never put on one line.
        QString nested;
        JSONValue::parse("[[1]]").write(nested, {.pretty = true, .inlined = true});
        QCOMPARE(nested, QStringLiteral("[\n  [1]\n]"));
    }

    void quotes_data()
    {
        QTest::addColumn<QString>("text");
        // These three flags are passed to quoted() by position, as ascii, slashes, capitals, so
        // their order matters in the braces of the test below.
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<bool>("slashes");
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<QString>("quoted");
        const QString e = QString::fromUtf8("é");
        const QString smile = QString::fromUtf8("😀");
        QTest::newRow("plain") << "abc" << false << false << false << "\"abc\"";
        QTest::newRow("short escapes")
            << "\t\n\r\"\\" << false << false << false << "\"\\t\\n\\r\\\"\\\\\"";
        QTest::newRow("backspace as u") << "\b\f" << false << false << false << R"("\u0008\u000c")";
        QTest::newRow("control") << "\x01\x1f" << false << false << false << R"("\u0001\u001f")";
        QTest::newRow("control with capitals") << "\x1f" << true << false << true << R"("\u001f")";
        QTest::newRow("slash kept") << "a/b" << false << false << false << "\"a/b\"";
        QTest::newRow("slash escaped") << "a/b" << false << true << false << R"("a\/b")";
        QTest::newRow("accent raw") << e << false << false << false << "\"" + e + "\"";
        QTest::newRow("accent ascii") << e << true << false << false << R"("\u00e9")";
        QTest::newRow("accent capitals") << e << true << false << true << R"("\u00E9")";
        // U+1F600 needs two UTF-16 units: less 0x10000 it is 0xF600, whose upper ten bits give
        // D83D and lower ten DE00. Each unit is escaped on its own.
        QTest::newRow("astral ascii") << smile << true << false << false << R"("\ud83d\ude00")";
        QTest::newRow("astral capitals") << smile << true << false << true << R"("\uD83D\uDE00")";
        // DEL is 7-bit, yet ascii escapes it; the tilde just below it, 0x7E, stays as it is.
        QTest::newRow("DEL ascii") << "\x7f" << true << false << false << R"("\u007f")";
        QTest::newRow("DEL raw") << "\x7f" << false << false << false << "\"\x7f\"";
        QTest::newRow("tilde stays") << "~" << true << false << false << "\"~\"";
    }
    void quotes()
    {
        QFETCH(QString, text);
        QFETCH(bool, ascii);
        QFETCH(bool, slashes);
        QFETCH(bool, capitals);
        QFETCH(QString, quoted);
        QCOMPARE(JSONValue::quoted(text, {ascii, slashes, capitals}), quoted);
        // Whatever the flags, the quoted text must read back to the original.
        QCOMPARE(JSONValue::parse(quoted.toUtf8()).content, text);
    }

    void navigates()
    {
        const JSONValue value = JSONValue::parse(R"({"a":[10,{"b":"x"}],"c":null})");
        QVERIFY(value.count() == 2);
        QVERIFY(value.child(0)->key == QStringLiteral("a"));
        // An index past the end or below zero gives nothing instead of failing.
        QVERIFY(!value.child(2));
        QVERIFY(!value.child(-1));
        // Items of a list have no key, which sets them apart from members with an empty one.
        QVERIFY(!value.child(0)->value->child(0)->key);
        // An empty path names the value itself.
        QCOMPARE(value.value({})->text(false), value.text(false));
        // The path takes one child index a step: member 0 is the list, its item 1 is {"b":"x"},
        // and that object's member 0 is "x".
        QCOMPARE(value.value({0, 1, 0})->content, QStringLiteral("x"));
        QVERIFY(!value.value({0, 2}));
        // Member 1 is null, which has no children, so a path through it leads nowhere.
        QVERIFY(!value.value({1, 0}));
        QVERIFY(!value.value({1})->count());
        // Equality goes by the text of numbers and the order of members, not by their meaning.
        QVERIFY(JSONValue::parse("1.0") != JSONValue::parse("1"));
        QVERIFY(JSONValue::parse(R"({"a":1,"b":2})") != JSONValue::parse(R"({"b":2,"a":1})"));
    }

    void findsTheTable_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("found");
        // The path is a chain of child indexes. It is empty both when the value itself is the
        // table and when there is none, so found has to tell the two apart. records is true just
        // for the first case.
        QTest::addColumn<QList<qsizetype>>("path");
        QTest::addColumn<bool>("records");
        QTest::newRow("list of objects")
            << QByteArray(R"([{"a":1},{}])") << true << QList<qsizetype>{} << true;
        QTest::newRow("list of numbers")
            << QByteArray("[1,2]") << false << QList<qsizetype>{} << false;
        QTest::newRow("empty list") << QByteArray("[]") << false << QList<qsizetype>{} << false;
        // One item that isn't an object is enough for a list not to count as a table.
        QTest::newRow("objects and a number")
            << QByteArray("[{},1]") << false << QList<qsizetype>{} << false;
        QTest::newRow("second member")
            << QByteArray(R"({"n":1,"rows":[{}]})") << true << QList<qsizetype>{1} << false;
        QTest::newRow("nested") << QByteArray(R"({"meta":{},"data":{"x":1,"rows":[{"a":1}]}})")
                                << true << QList<qsizetype>{1, 1} << false;
        // A list directly in an object wins over one inside an earlier member: [1] is chosen, not
        // [0, 0].
        QTest::newRow("direct list wins over deeper")
            << QByteArray(R"({"d":{"r":[{}]},"top":[{}]})") << true << QList<qsizetype>{1} << false;
        // The search goes down through objects but not into lists, so the inner [{}] isn't found.
        QTest::newRow("list of lists")
            << QByteArray(R"({"a":[[{}]]})") << false << QList<qsizetype>{} << false;
        QTest::newRow("empty object") << QByteArray("{}") << false << QList<qsizetype>{} << false;
        // Six wrappers and the object holding "rows" make seven, the deepest the search goes. One
        // wrapper more and the same table is no longer found.
        QByteArray seven = repeated("{\"k\":", 6) + "{\"rows\":[{}]}" + repeated("}", 6);
        QByteArray eight = "{\"k\":" + seven + "}";
        // The parentheses make seven zeros, one for each object on the way; braces would make a
        // list of the two numbers 7 and 0.
        QTest::newRow("seven objects deep") << seven << true << QList<qsizetype>(7, 0) << false;
        QTest::newRow("eight objects deep") << eight << false << QList<qsizetype>{} << false;
    }
    void findsTheTable()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, found);
        QFETCH(QList<qsizetype>, path);
        QFETCH(bool, records);
        const JSONValue value = JSONValue::parse(input);
        QCOMPARE(value.isRecords(), records);
        QCOMPARE(value.tablePath().has_value(), found);
        // An empty optional must not be dereferenced, so the path is compared only when one is
        // due.
        if (found)
            QCOMPARE(*value.tablePath(), path);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
TESSARY_TEST(JSONValueTests);
#include "JSONValueTests.moc"
