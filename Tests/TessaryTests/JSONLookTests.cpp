/*
 * Turns small JSON texts into nodes and checks the preview text, run colours, size text, glyph and
 * tint that JSONLook gives for them. Each text is written to a file, opened as a JSONDocument and
 * passed on as its root node, so the path from bytes on disk to shown text is covered. The slots
 * ending in _data fill tables, and the slot of the same name runs once for each row. The expected
 * group separators depend on the default locale, which is set before the first test and put back
 * after the last.
 */
#include "Icons.h"
#include "Look/Look.h"
#include "Structure/JSONLook.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "JSON/JSONDocument.h"
#include "JSON/JSONNode.h"

#include <QtTest>

#include <memory>

// The previews, size texts, icons and tints of JSON values, on nodes of real documents.
class JSONLookTests final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use, so the files are look_1.json, look_2.json and so on, and no
    // document's file is overwritten while that document is still held.
    int m_files = 0;
    // Keeps every document until the test object goes, so a node returned by node() never outlives
    // the document it came from.
    std::vector<std::unique_ptr<JSONDocument>> m_documents;

    // The root of a document read from a text.
    std::shared_ptr<JSONNode> node(const QByteArray &json)
    {
        const QString path = writeFile(m_dir, QStringLiteral("look_%1.json").arg(++m_files), json);
        m_documents.push_back(std::make_unique<JSONDocument>(path));
        return m_documents.back()->root();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The result is dropped: the call is here so that the shared look is in place before the
        // first test asks for fonts and colours.
        Look::shared();
        // US English gives the comma expected in "[1,234]".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The default locale belongs to the whole process, so it is put back for whatever runs next.
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void line_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("deep");
        QTest::addColumn<QString>("shown");
        // The limit counts the characters between the quotes, not the quotes: five letters fit a
        // limit of 5, and a sixth brings the ellipsis.
        QTest::newRow("string at the limit") << QByteArray("\"abcde\"") << 5 << true << "\"abcde\"";
        QTest::newRow("one over the limit")
            << QByteArray("\"abcdef\"") << 5 << true << "\"abcde…\"";
        QTest::newRow("one under the limit") << QByteArray("\"abcd\"") << 5 << true << "\"abcd\"";
        // Three times an e with a combining accent, two UTF-16 units each. A limit of 2 keeps two
        // whole characters, which is four units. The literal is split because an e right after
        // \x81 would be read as another hex digit.
        QTest::newRow("characters, not units")
            << QByteArray("\"e\xcc\x81"
                          "e\xcc\x81"
                          "e\xcc\x81\"")
            << 2 << false << QStringLiteral("\"e\u0301e\u0301…\"");
        // Each emoji is a surrogate pair, so a limit of 1 has to keep two units together.
        QTest::newRow("emoji whole") << QByteArray("\"\xf0\x9f\x91\x8d\xf0\x9f\x91\x8d\"") << 1
                                     << false << QStringLiteral("\"\U0001F44D…\"");
        QTest::newRow("CRLF as one") << QByteArray("\"a\\r\\nb\"") << 24 << false << "\"a⏎b\"";
        QTest::newRow("line feeds") << QByteArray("\"a\\nb\\n\"") << 24 << false << "\"a⏎b⏎\"";
        QTest::newRow("lone CR stays") << QByteArray("\"a\\rb\"") << 24 << false << "\"a\rb\"";
        QTest::newRow("tab as space") << QByteArray("\"a\\tb\"") << 24 << false << "\"a b\"";
        // The line break counts as one character: a, b and the break fill the limit of 3, and the
        // cut falls behind the mark.
        QTest::newRow("cut before CRLF")
            << QByteArray("\"ab\\r\\ncd\"") << 3 << false << "\"ab⏎…\"";
        QTest::newRow("number as written") << QByteArray("1.50e3") << 24 << true << "1.50e3";
        QTest::newRow("true") << QByteArray("true") << 24 << true << "true";
        QTest::newRow("null") << QByteArray("null") << 24 << true << "null";
        QTest::newRow("empty list deep") << QByteArray("[]") << 24 << true << "[]";
        QTest::newRow("empty list") << QByteArray("[ ]") << 24 << false << "[]";
        QTest::newRow("empty object deep") << QByteArray("{}") << 24 << true << "{}";
        QTest::newRow("list") << QByteArray("[1,2,3]") << 100 << true << "[ 1, 2, 3 ]";
        QTest::newRow("list, not deep") << QByteArray("[1,2,3]") << 100 << false << "[…]";
        QTest::newRow("object") << QByteArray("{\"a\":true,\"b\":null}") << 100 << true
                                << "{ a: true, b: null }";
        QTest::newRow("object, not deep") << QByteArray("{\"a\":true}") << 100 << false << "{…}";
        // "[ 1, 2" is already 6 characters, over the limit of 5: the item that crosses the limit
        // is still shown whole. The ellipsis then stands for the rest, with no comma before it.
        QTest::newRow("budget before each item")
            << QByteArray("[1,2,3,4,5]") << 5 << true << "[ 1, 2… ]";
        QTest::newRow("object budget")
            << QByteArray("{\"ab\":1,\"c\":2}") << 6 << true << "{ ab: 1… }";
        QTest::newRow("limit below 2") << QByteArray("[1,2]") << 1 << true << "[ … ]";
        QTest::newRow("limit 0, object") << QByteArray("{\"a\":1}") << 0 << true << "{ … }";
        QTest::newRow("deep first items")
            << QByteArray("[[[1,2],3],4]") << 60 << true << "[ [ [ 1, 2 ], 3 ], 4 ]";
        // Only an item in first place is opened. Here that is the number 1, so the list and the
        // object after it stay closed although the limit leaves room.
        QTest::newRow("later items never deep")
            << QByteArray("[1,[2],{\"a\":1}]") << 60 << true << "[ 1, […], {…} ]";
        QTest::newRow("records") << QByteArray("[{\"a\":1,\"b\":\"x\"},{\"c\":2},{\"d\":3}]") << 100
                                 << true << "[ { a: 1, b: \"x\" }, {…}, {…} ]";
        // The first item deep at a limit 30 lower, never below 24: its string values are cut
        // at 24 all the same.
        QTest::newRow("first item at 24") << QByteArray("[[\"abcdefghijklmnopqrstuvwxyz\"]]") << 40
                                          << true << "[ [ \"abcdefghijklmnopqrstuvwx…\" ] ]";
        // The limit of 400 leaves ample room, yet 26 letters are cut to 24: a string inside a
        // container has a cap of its own.
        QTest::newRow("values cut at 24") << QByteArray("{\"k\":\"abcdefghijklmnopqrstuvwxyz\"}")
                                          << 400 << true << "{ k: \"abcdefghijklmnopqrstuvwx…\" }";
    }
    void line()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, limit);
        QFETCH(bool, deep);
        QFETCH(QString, shown);
        QCOMPARE(JSONLook::line(*node(json), limit, deep).plainText(), shown);
    }

    // Finds the pieces by their text rather than by position, so the order of the runs doesn't
    // matter here.
    void colours()
    {
        const AttributedText styled = JSONLook::line(*node("{\"a\":1,\"b\":\"x\"}"), 100, true);
        QStringList texts;
        for (const TextRun &run : styled.runs) {
            texts.append(run.text);
            if (run.text == QLatin1StringView("a"))
                QCOMPARE(run.color, JSONLook::key());
            if (run.text == QLatin1StringView("1"))
                QCOMPARE(run.color, JSONLook::number());
            if (run.text == QLatin1StringView("x"))
                QCOMPARE(run.color, JSONLook::text());
            if (run.text == QLatin1StringView(", ") || run.text == QLatin1StringView(": "))
                QCOMPARE(run.color, JSONLook::faint());
            QCOMPARE(run.font, JSONLook::valueFont());
        }
        // The string's content is a run of its own, apart from its quotes.
        QVERIFY(texts.contains(QStringLiteral("x")));
        // The three dynamic colours pick their side as they are drawn.
        for (const DynamicColor &colour : {JSONLook::number(), JSONLook::flag(), JSONLook::text()})
            QVERIFY(colour.resolve(false) != colour.resolve(true));
    }

    // A link keeps its colour and icon when its preview is cut.
    void links()
    {
        const auto link = node("\"https://example.com/a/very/long/path\"");
        const AttributedText styled = JSONLook::line(*link, 5, false);
        QCOMPARE(styled.plainText(), QStringLiteral("\"https…\""));
        // Run 0 is the opening quote, so run 1 is the cut address.
        QCOMPARE(styled.runs.at(1).color, SystemColor::link());
        QCOMPARE(JSONLook::glyph(*link), Icons::link());
        QCOMPARE(JSONLook::tint(*link), JSONLook::text());
        // Without a scheme the text is no link and gets the plain text icon.
        QCOMPARE(JSONLook::glyph(*node("\"example.com\"")), Icons::typeText());
    }

    void sizesAndIcons_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("glyph");
        QByteArray long_ = "[";
        // Counts from 0 to 1233, which makes 1234 items, enough for the size to need a group
        // separator.
        for (int at = 0; at < 1234; ++at)
            long_ += (at ? "," : "") + QByteArray::number(at);
        long_ += "]";
        QTest::newRow("grouped list") << long_ << "[1,234]" << Icons::brackets().name;
        QTest::newRow("object") << QByteArray("{\"a\":1,\"b\":2}") << "{2}" << Icons::braces().name;
        QTest::newRow("empty object") << QByteArray("{}") << "{0}" << Icons::braces().name;
        QTest::newRow("string") << QByteArray("\"a\"") << "" << Icons::typeText().name;
        QTest::newRow("number") << QByteArray("3") << "" << Icons::hash().name;
        QTest::newRow("boolean") << QByteArray("false") << "" << Icons::toggle().name;
        QTest::newRow("null") << QByteArray("null") << "" << Icons::circleDashed().name;
    }
    void sizesAndIcons()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, size);
        QFETCH(QString, glyph);
        const auto value = node(json);
        QCOMPARE(JSONLook::size(*value), size);
        QCOMPARE(JSONLook::glyph(*value).name, glyph);
    }

    void characters()
    {
        QCOMPARE(JSONLook::characters(QString()), 0);
        QCOMPARE(JSONLook::characters(QStringLiteral("ab")), 2);
        // Four UTF-16 units, but two characters: the accented e and the emoji.
        QCOMPARE(JSONLook::characters(QStringLiteral("e\u0301\U0001F44D")), 2);
    }
};

TESSARY_TEST(JSONLookTests);
#include "JSONLookTests.moc"
