/*
 * Runs Dumped's two functions over tables of texts, one Qt Test row per case, with nlohmann as the
 * measure. A row marked true must also survive a parse and dump byte for byte, while a row marked
 * false says no more than that isDumped declines the text. The quoting tests compare with
 * nlohmann's dump of the same string and expect no value for bytes that aren't UTF-8.
 */
#include "Dumped.h"
#include "TestRegistry.h"

#include <QtTest>

#include <nlohmann/json.hpp>

using nlohmann::json;

// Text the bridge takes as written the way nlohmann writes JSON is exactly what nlohmann writes
// again after reading it; text in any other form is left to nlohmann.
class DumpedTests final : public QObject {
    Q_OBJECT

    static std::optional<std::string> writtenAgain(const QByteArray &text)
    {
        // With exceptions off, unreadable text yields a discarded value, so a text wrongly taken
        // fails the comparison instead of throwing.
        const json value = json::parse(text.toStdString(), nullptr, false);
        if (value.is_discarded())
            return std::nullopt;
        // An indent of -1 gives the compact form, and false leaves UTF-8 unescaped.
        return value.dump(-1, ' ', false, json::error_handler_t::strict);
    }

private Q_SLOTS:
    void isDumped_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("dumped");
        const auto row = [](const char *name, const QByteArray &text, bool dumped) {
            QTest::newRow(name) << text << dumped;
        };
        row("an answer's result",
            R"({"columns":["a"],"row_count":1,"rows":[["1",null]],)"
            R"("truncated":false})",
            true);
        row("short escapes", "[\"\\\"\\\\\\b\\f\\n\\r\\t\"]", true);
        row("a control character", R"(["\u0001\u001f"])", true);
        row("DEL and UTF-8", "[\"\x7f\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"]", true);
        // nlohmann's default object is a sorted map, so keys come out by byte: the empty key, then
        // 0x41, 0x61 and 0xC3.
        row("keys in byte order", "{\"\":0,\"A\":1,\"a\":2,\"\xc3\xa9\":3}", true);
        row("keys out of byte order", "{\"\xc3\xa9\":3,\"a\":2}", false);
        // The parsed object holds one "a", so a dump would give {"a":1}.
        row("a key twice", R"({"a":1,"a":1})", false);
        row("keys equal once unescaped", R"({"\n":1,"\u000a":2})", false);
        row("white space", R"({"a": 1})", false);
        row("a slash escaped", R"(["\/"])", false);
        row("a letter escaped", R"(["\u0041"])", false);
        row("a control character in capitals", R"(["\u001F"])", false);
        row("a line feed escaped long", R"(["\u000a"])", false);
        row("an escaped surrogate pair", R"(["\ud83d\ude00"])", false);
        row("half a pair", R"(["\ud800"])", false);
        row("a raw control character", QByteArray("[\"\x01\"]", 5), false);
        row("bytes that aren't UTF-8", "[\"\xff\"]", false);
        row("an encoded surrogate", "[\"\xed\xa0\x80\"]", false);
        row("an overlong encoding", "[\"\xc0\xaf\"]", false);
        row("whole numbers", "[0,-1,42,123456789012345678,-123456789012345678]", true);
        // nlohmann would write 1.5 back unchanged; false here means that isDumped doesn't vouch
        // for fractions.
        row("a fraction", "[1.5]", false);
        row("an exponent", "[1e2]", false);
        row("minus zero", "[-0]", false);
        row("a leading zero", "[01]", false);
        // The eighteen digits above are taken and nineteen aren't, though this value still fits in
        // 64 bits.
        row("nineteen digits", "[1234567890123456789]", false);
        row("literals and empties", R"([true,false,null,{},[],""])", true);
        row("a misspelt literal", "[nul]", false);
        row("more after the value", "{}{}", false);
        row("an unclosed string", "[\"a", false);
        row("nothing", "", false);
        row("deep", QByteArray(64, '[') + QByteArray(64, ']'), true);
        row("deeper than taken", QByteArray(65, '[') + QByteArray(65, ']'), false);
    }
    void isDumped()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, dumped);
        QCOMPARE(Dumped::isDumped(text.toStdString()), dumped);
        // Taken as written so, it is so.
        if (dumped)
            QCOMPARE(writtenAgain(text), std::optional(text.toStdString()));
    }

    void quotedAsDumpWrites_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << QByteArray("plain text");
        QTest::newRow("quotes and backslashes") << QByteArray(R"(a "b" \c\)");
        QByteArray controls;
        // The loop starts at NUL, which the byte array and std::string both carry by length.
        for (char c = 0; c < 0x20; ++c)
            controls += c;
        QTest::newRow("every control character") << controls + "\x7f";
        QTest::newRow("UTF-8") << QByteArray("\xc3\xa9\xe2\x80\xa8\xf0\x9f\x98\x80 /");
        QTest::newRow("JSON") << QByteArray(R"({"a":["\n"]})");
    }
    void quotedAsDumpWrites()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(Dumped::quoted(text.toStdString()),
                 std::optional(json(text.toStdString()).dump(-1, ' ', false)));
    }

    void quotedRefusesWhatIsntUTF8()
    {
        // In turn: a byte UTF-8 has no use for, a sequence cut short, an encoded surrogate, and
        // U+110000, one past the last code point.
        for (const char *bad : {"\xff", "a\xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
            QCOMPARE(Dumped::quoted(bad), std::nullopt);
    }
};

TESSARY_TEST(DumpedTests);
#include "DumpedTests.moc"
