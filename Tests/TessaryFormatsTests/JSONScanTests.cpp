/*
 * Checks how JSONScan reads JSON by byte offset: where a value starts and ends, whether its
 * structure holds, what it lists, where its list of records lies and which paths match a search.
 * The free helpers turn a thrown EngineError into a plain result, so a row can compare a sentence,
 * an offset or a list. Slots ending in _data feed rows to the slot of the same name without that
 * ending. Two tests generate input from fixed seeds: one compares end() with the simple walk in
 * walkedEnd, the other damages sample texts and checks that nothing but EngineError is thrown. The
 * slots share no state.
 */
#include "Base/EngineError.h"
#include "JSONTestSupport.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "JSON/JSONScan.h"
#include "JSON/JSONValue.h"
#include <QtTest>

#include <QLocale>
#include <QRandomGenerator>

namespace {

using Path = QList<qsizetype>;

// The end of a value by the plain byte walk, or -1 where the walk fails.
qsizetype walkedEnd(const QByteArray &bytes, qsizetype at)
{
    const qsizetype n = bytes.size();
    // Covers the empty text as well, and guards the read of the first byte below.
    if (at >= n)
        return -1;
    const char first = bytes[at];
    if (first == '"') {
        // A backslash makes the loop step over the byte after it, so only an unescaped quote ends
        // the string. In "a\"b" the quote at 3 is skipped and the one at 5 gives the end 6, one
        // past the closing quote.
        for (qsizetype i = at + 1; i < n; ++i) {
            if (bytes[i] == '\\')
                ++i;
            else if (bytes[i] == '"')
                return i + 1;
        }
        return -1;
    }
    // Brackets and braces share one depth count and their kinds aren't matched, so [} is a
    // complete value of two bytes. Checking the kinds here would make this walk differ from the
    // end() it is compared with.
    if (first == '[' || first == '{') {
        qsizetype depth = 0;
        // Starts on the opening bracket itself, which raises the depth to 1. The count can
        // therefore reach zero only at the bracket that closes this value, and it never goes below
        // zero.
        for (qsizetype i = at; i < n; ++i) {
            const char c = bytes[i];
            if (c == '"') {
                // Leaves i on the closing quote, which the outer loop then steps over. Brackets
                // inside the string are passed without being counted. An escape at the very end
                // can carry i beyond n, hence the test for >= below.
                for (++i; i < n && bytes[i] != '"'; ++i)
                    if (bytes[i] == '\\')
                        ++i;
                if (i >= n)
                    return -1;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && --depth == 0) {
                return i + 1;
            }
        }
        return -1;
    }
    // A bare token runs up to white space, a comma or a closing bracket of either kind. An opening
    // bracket doesn't stop it: 1x[2] read from 0 ends at 4, on the closing bracket.
    qsizetype i = at;
    while (i < n && !QByteArrayView(" \t\n\r,]}").contains(bytes[i]))
        ++i;
    // No progress means that a delimiter stands where a value should begin, as in a lone comma.
    // That is a failure, not an empty value.
    return i == at ? -1 : i;
}

// Folds a throw into -1 so that a failure compares equal to a failure of walkedEnd. Which message
// was thrown is lost here; findsEnds compares the messages.
qsizetype scannedEnd(const QByteArray &bytes, qsizetype at)
{
    try {
        return JSONScan(bytes).end(at);
    } catch (const EngineError &) {
        return -1;
    }
}

// Gives the message table() throws, or a null string when it returns. QCOMPARE takes a null and an
// empty QString as equal, so a row without a failure can use either.
QString tableFailure(const QByteArray &bytes)
{
    try {
        JSONScan(bytes).table();
    } catch (const EngineError &error) {
        return error.message;
    }
    return {};
}

// Validates from the first byte past space and mark, at nesting level 0. The level matters because
// the depth limit is counted from it.
QString shapeFailure(const QByteArray &bytes)
{
    try {
        const JSONScan scan(bytes);
        scan.shape(scan.start(), 0);
    } catch (const EngineError &error) {
        return error.message;
    }
    return {};
}

// Searches with a stop callback that always answers no, so only the limit, a fault or the end of
// the text ends the walk. Without lines the bytes are searched as a single value.
QList<Path> find(const QByteArray &bytes, const QString &query, qsizetype limit = 100,
                 const std::optional<Path> &lines = std::nullopt)
{
    return JSONScan(bytes).find(query, limit, lines, [] { return false; });
}

// The starts of a JSON Lines text's values, as its document lists them.
Path lineStarts(const QByteArray &bytes)
{
    const JSONScan scan(bytes);
    Path starts;
    // A fault ends the list but keeps what was gathered. Since a start is appended before its end
    // is sought, the start of the value that has no end is still in the result.
    try {
        for (qsizetype at = scan.start(); at < bytes.size(); at = scan.skipSpace(scan.end(at)))
            starts.append(at);
    } catch (const EngineError &) {
    }
    return starts;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a _data partner runs once for each row.
// The columns are fetched by name, so a column's name and type must agree with the QFETCH in the
// partner slot.
class JSONScanTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsPastSpaceAndMark_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qsizetype>("start");
        QTest::newRow("at once") << QByteArray("[1]") << qsizetype(0);
        QTest::newRow("white space") << QByteArray(" \t\r\n[1]") << qsizetype(4);
        QTest::newRow("mark") << QByteArray("\xEF\xBB\xBF[1]") << qsizetype(3);
        // One newline, the three bytes of the mark and two spaces put the start at 6, so space is
        // skipped on both sides of the mark.
        QTest::newRow("space, mark, space") << QByteArray("\n\xEF\xBB\xBF  {}") << qsizetype(6);
        // With nothing but space the start equals the size of the text. It is then no valid index,
        // and a caller must check it before reading a byte there.
        QTest::newRow("only space") << QByteArray("   ") << qsizetype(3);
        // Only the complete three-byte mark is skipped; its first two bytes count as the beginning
        // of a value.
        QTest::newRow("half a mark") << QByteArray("\xEF\xBB") << qsizetype(0);
    }
    void startsPastSpaceAndMark()
    {
        QFETCH(QByteArray, input);
        QFETCH(qsizetype, start);
        QCOMPARE(JSONScan(input).start(), start);
    }

    // The end of a value, over the tricky bytes: strings with brackets and escapes, mismatched
    // kinds, bare tokens, and texts longer than one block of the fast walk.
    void findsEnds_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qsizetype>("end");
        QTest::addColumn<QString>("failure");
        QTest::newRow("string") << QByteArray(R"("ab" 1)") << qsizetype(4) << QString();
        QTest::newRow("escaped quote") << QByteArray("\"a\\\"b\"x") << qsizetype(6) << QString();
        // The bracket at 2 is inside a string, so the list closes at 4 and ends at 5.
        QTest::newRow("brackets in a string")
            << QByteArray("[\"]\"] x") << qsizetype(5) << QString();
        QTest::newRow("kinds not matched") << QByteArray("[}") << qsizetype(2) << QString();
        QTest::newRow("bare word") << QByteArray("nul,") << qsizetype(3) << QString();
        QTest::newRow("word with bracket") << QByteArray("1x[2]") << qsizetype(4) << QString();
        QTest::newRow("empty token")
            << QByteArray(",") << qsizetype(-1) << sentence("a value was expected", 1);
        QTest::newRow("nothing") << QByteArray("") << qsizetype(-1) << sentence("it ends early", 1);
        QTest::newRow("string cut")
            << QByteArray("[\n\"ab") << qsizetype(-1) << sentence("a string isn't closed", 2);
        QTest::newRow("list cut") << QByteArray("[1,\n[2]") << qsizetype(-1)
                                  << sentence("an object or a list isn't closed", 2);
        // Each repeated piece has a key ending in an escaped backslash, whose next quote does
        // close the string, and a value with an escaped quote, whose next quote closes it too.
        // Misjudging either would turn strings inside out for the rest of the text.
        const QByteArray big = "[" + repeated("{\"k\\\\\":\"v]\\\"\"},", 40) + "{}]";
        QTest::newRow("long with escapes") << big << qsizetype(big.size()) << QString();
        const QByteArray strings =
            "[" + repeated("\"]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]\",", 30) + "1]";
        QTest::newRow("long strings of brackets")
            << strings << qsizetype(strings.size()) << QString();
        QTest::newRow("100,000 open brackets") << repeated("[", 100000) << qsizetype(-1)
                                               << sentence("an object or a list isn't closed", 1);
        // end() has no depth limit, unlike shape(), which refuses such nesting. It has to get
        // through 100,000 levels and still give the full size.
        const QByteArray deep = repeated("[", 100000) + repeated("]", 100000);
        QTest::newRow("100,000 nested lists") << deep << qsizetype(deep.size()) << QString();
    }
    void findsEnds()
    {
        QFETCH(QByteArray, input);
        QFETCH(qsizetype, end);
        QFETCH(QString, failure);
        const JSONScan scan(input);
        // Either outcome is checked in full. If end() returns for a row that expects a failure,
        // the comparison with -1 fails; if it throws for a row that expects success, the message
        // fails against the empty string.
        try {
            QCOMPARE(scan.end(scan.start()), end);
            QVERIFY(failure.isEmpty());
        } catch (const EngineError &error) {
            QCOMPARE(error.message, failure);
        }
    }

    // The fast walk gives what the plain byte walk gives, wherever block edges fall.
    void endAgreesWithTheByteWalk()
    {
        // The fixed seed makes the same texts come up in each run, so a mismatch can be
        // reproduced.
        QRandomGenerator random(20240611);
        // A third of the texts have no backslash, a third have them only inside strings (as
        // runs of escapes), so whole blocks go through the bit masks; the rest have them
        // anywhere.
        const QByteArray plain("[]{}\"ab,:  \n");
        // The quote is listed twice to make strings open and close more often among the stray
        // backslashes.
        const QByteArray anywhere("[]{}\"\\ab,:  \n\"");
        // Each piece is complete in itself: its backslashes escape something within the piece.
        // Joined in any order, they neither close the string early nor escape the quote added
        // after them. A piece ending in an odd backslash would break that.
        const QList<QByteArray> inString = {"a",    "]",        "{",       "\\\\",
                                            "\\\"", "\\\\\\\"", "\\u00e9", " "};
        const QList<QByteArray> outside = {"[", "]", "{", "}", ",", " ", "1", "\n"};
        for (int round = 0; round < 6000; ++round) {
            const int size = 1 + int(random.bounded(700));
            QByteArray bytes;
            if (round % 3 == 2) {
                bytes = random.bounded(2) ? "[" : "{";
                while (bytes.size() < size) {
                    if (random.bounded(3) == 0) {
                        bytes += '"';
                        for (int k = int(random.bounded(40)); k > 0; --k)
                            bytes += inString.at(random.bounded(int(inString.size())));
                        bytes += '"';
                    } else {
                        bytes += outside.at(random.bounded(int(outside.size())));
                    }
                }
            } else {
                // Round 0 of each three draws from the set with backslashes, round 1 from the set
                // without. Round 2 took the branch above.
                const QByteArray &alphabet = round % 3 ? plain : anywhere;
                bytes = QByteArray(size, ' ');
                for (int i = 0; i < size; ++i)
                    bytes[i] = alphabet.at(random.bounded(int(alphabet.size())));
                // A leading bracket makes the walk from offset 0 a container walk, which can cross
                // many blocks. A random first byte would often be a token or a delimiter and end
                // at once.
                bytes[0] = random.bounded(2) ? '[' : '{';
            }
            // The second offset may fall inside a string, after a backslash or on a delimiter. The
            // two walks must agree there as well, including on failure, as end() judges only the
            // bytes from the offset onward.
            for (const qsizetype at : {qsizetype(0), qsizetype(random.bounded(int(bytes.size())))})
                QCOMPARE(scannedEnd(bytes, at), walkedEnd(bytes, at));
        }
    }

    void validates_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("failure");
        QTest::newRow("nested records")
            << QByteArray(R"({"a":[{"b":[1,2]},{}],"c":"x"})") << QString();
        // Validation covers structure alone: brackets, commas, colons and string keys. The
        // spelling of bare tokens and raw control bytes in strings are let through, as this row
        // and the next two show.
        QTest::newRow("bare words") << QByteArray("[nul, 1x2, tru]") << QString();
        QTest::newRow("numbers of any shape") << QByteArray("[1.2.3, --1, NaN]") << QString();
        QTest::newRow("raw control in string") << QByteArray("[\"a\x01\tb\"]") << QString();
        // The outermost list is at level 0, so 512 lists take up levels 0 to 511, the deepest
        // allowed. The number in the next row would be at level 512 and is refused.
        QTest::newRow("512 lists, innermost empty")
            << repeated("[", 512) + repeated("]", 512) << QString();
        QTest::newRow("number inside 512 lists") << repeated("[", 512) + "1" + repeated("]", 512)
                                                 << sentence("it is nested too deep", 1);
        QTest::newRow("100,000 open brackets")
            << repeated("[", 100000) << sentence("it is nested too deep", 1);
        QTest::newRow("trailing comma in list")
            << QByteArray("[1,]") << sentence("a value was expected", 1);
        QTest::newRow("trailing comma in object")
            << QByteArray("{\"a\":1,}") << sentence("a key was expected", 1);
        QTest::newRow("object cut after comma")
            << QByteArray("{\"a\":1,") << sentence("a key was expected", 1);
        QTest::newRow("no colon on line 3") << QByteArray("{\n\"a\":1,\n\"b\" 2}")
                                            << sentence("a colon was expected after a key", 3);
        QTest::newRow("key not a string")
            << QByteArray("{1:2}") << sentence("a key was expected", 1);
        // An open brace with nothing after it misses a key, while an open bracket with nothing
        // after it ends early. The two cuts have different messages, and the rows fix which is
        // which.
        QTest::newRow("lone brace") << QByteArray("{") << sentence("a key was expected", 1);
        QTest::newRow("lone bracket") << QByteArray("[") << sentence("it ends early", 1);
        QTest::newRow("list cut") << QByteArray("[1") << sentence("a list isn't closed", 1);
        QTest::newRow("object cut")
            << QByteArray("{\"a\":1") << sentence("an object isn't closed", 1);
        QTest::newRow("missing comma")
            << QByteArray("[1 2]") << sentence("a comma or a closing bracket was expected", 1);
        QTest::newRow("missing object comma")
            << QByteArray("{\"a\":1 \"b\":2}")
            << sentence("a comma or a closing brace was expected", 1);
        QTest::newRow("colon in a list")
            << QByteArray("[\"a\":1]") << sentence("a comma or a closing bracket was expected", 1);
        QTest::newRow("cut in a string")
            << QByteArray("{\n\"a\":\n\"abc") << sentence("a string isn't closed", 3);
    }
    void validates()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, failure);
        QCOMPARE(shapeFailure(input), failure);
    }

    void shapes()
    {
        // Three lists tell the flags apart. The list under a has only objects and is records
        // itself; the one under b merely holds such a list one level down; the one under c mixes a
        // number with an object and counts as neither.
        const QByteArray bytes(R"({"a":[{"x":1}],"b":[[{}]],"c":[1,{}]})");
        const JSONScan scan(bytes);
        // The second argument is the nesting level of the value: 0 for the top, 1 for its members'
        // values below.
        const JSONScan::Shape top = scan.shape(0, 0);
        QCOMPARE(top.end, bytes.size());
        QVERIFY(top.isObject && !top.isRecords && top.holdsRecords);
        const QList<JSONScan::Member> members = scan.members(0);
        QCOMPARE(members.size(), 3);
        QCOMPARE(scan.text(members.at(1).key), QStringLiteral("b"));
        const auto a = scan.shape(members.at(0).value, 1);
        QVERIFY(a.isRecords && a.holdsRecords && !a.isObject);
        const auto b = scan.shape(members.at(1).value, 1);
        QVERIFY(!b.isRecords && b.holdsRecords);
        const auto c = scan.shape(members.at(2).value, 1);
        QVERIFY(!c.isRecords && !c.holdsRecords);
    }

    void listsMembersAndItems()
    {
        const QByteArray bytes("{ \"k\" : [ 1 , \"two\" ,{\"x\":[]} ] , \"\\u00e9\":null }");
        const JSONScan scan(bytes);
        const auto members = scan.members(0);
        QCOMPARE(members.size(), 2);
        // A key's range includes its quotes and excludes its end: the key "k" has quotes at 2 and
        // 4, giving 2 to 5. A member's value, by contrast, is only the offset where it begins.
        QCOMPARE(members.at(0).key, (JSONScan::Range{2, 5}));
        QCOMPARE(bytes.at(members.at(0).value), '[');
        QCOMPARE(scan.text(members.at(1).key), QString::fromUtf8("é"));
        const JSONScan::Items items = scan.items(members.at(0).value);
        QCOMPARE(items.items.size(), 3);
        // An item's range leaves out the white space around it, so its bytes are exactly the
        // item's own text.
        QCOMPARE(bytes.mid(items.items.at(1).start, items.items.at(1).size()),
                 QByteArray("\"two\""));
        QCOMPARE(bytes.mid(items.items.at(2).start, items.items.at(2).size()),
                 QByteArray("{\"x\":[]}"));
        QCOMPARE(bytes.at(items.closing), ']');
        QVERIFY(JSONScan(QByteArray("[ ]")).items(0).items.isEmpty());
        // The closing offset is given for an empty list too, here 2, past the space.
        QCOMPARE(JSONScan(QByteArray("[ ]")).items(0).closing, 2);
        QVERIFY(JSONScan(QByteArray("{\n}")).members(0).isEmpty());
    }

    void listingFails_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("failure");
        QTest::newRow("list cut") << QByteArray("[1, 2") << sentence("a list isn't closed", 1);
        QTest::newRow("list without comma")
            << QByteArray("[1 2]") << sentence("a comma or a closing bracket was expected", 1);
        QTest::newRow("object cut")
            << QByteArray("{\"a\":1") << sentence("an object isn't closed", 1);
        QTest::newRow("object without colon")
            << QByteArray("{\"a\" 1}") << sentence("a colon was expected after a key", 1);
        QTest::newRow("object key")
            << QByteArray("{\"a\":1,2}") << sentence("a key was expected", 1);
        QTest::newRow("object without comma")
            << QByteArray("{\"a\":1 \"b\":1}")
            << sentence("a comma or a closing brace was expected", 1);
    }
    void listingFails()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, failure);
        const JSONScan scan(input);
        try {
            // The inputs begin at offset 0 with their bracket, which selects the listing to call.
            // Both listings take the offset of the opening bracket.
            if (input.startsWith('['))
                scan.items(0);
            else
                scan.members(0);
            // Reached only when no exception came, which would otherwise let the row pass without
            // comparing anything.
            QFAIL("the listing succeeded");
        } catch (const EngineError &error) {
            QCOMPARE(error.message, failure);
        }
    }

    void decodesText_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("\"abc\"") << "abc";
        QTest::newRow("escape") << QByteArray(R"("caf\u00e9")") << QString::fromUtf8("café");
        // A byte that isn't valid UTF-8 becomes the replacement character, and decoding goes on
        // without an error.
        QTest::newRow("invalid UTF-8") << QByteArray("\"a\xFF\"") << QString::fromUtf8("a\uFFFD");
        QTest::newRow("short escapes") << QByteArray("\"a\\nb\\\\\"") << "a\nb\\";
        // An escape with bad hex digits stays in the text as written, backslash included, so a
        // faulty string can still be shown.
        QTest::newRow("bad escape kept raw") << QByteArray(R"("x\u12zz")") << "x\\u12zz";
        QTest::newRow("empty") << QByteArray("\"\"") << "";
    }
    void decodesText()
    {
        QFETCH(QByteArray, token);
        QFETCH(QString, text);
        // The range covers the whole token with its quotes, as the key ranges from members() do.
        QCOMPARE(JSONScan(token).text({0, token.size()}), text);
    }

    void findsTheRecords_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<Path>("path");
        QTest::newRow("empty") << QByteArray() << false << 0 << 0 << false << Path{};
        QTest::newRow("white space") << QByteArray(" \n ") << false << 0 << 0 << false << Path{};
        QTest::newRow("top list") << QByteArray("[{\"a\":1},{\"a\":2}]") << true << 2 << 0 << false
                                  << Path{};
        QTest::newRow("empty list") << QByteArray("[]") << false << 0 << 0 << false << Path{};
        QTest::newRow("number among objects")
            << QByteArray("[{},1,{}]") << false << 0 << 0 << false << Path{};
        QTest::newRow("JSON Lines")
            << QByteArray("{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n") << true << 3 << 0 << true << Path{};
        // No line break is needed between the objects: two values following each other at the top
        // are already taken as JSON Lines.
        QTest::newRow("two objects on one line")
            << QByteArray("{\"a\":1}{\"a\":2}") << true << 2 << 0 << true << Path{};
        QTest::newRow("third line a list")
            << QByteArray("{}\n{}\n[1]\n") << false << 0 << 0 << false << Path{};
        QTest::newRow("first line a number")
            << QByteArray("1\n{}\n") << false << 0 << 0 << false << Path{};
        // Path steps are positions among the children, not names: data is member 1 of the top
        // object and rows is member 1 of data. Depth is the number of steps.
        QTest::newRow("data rows") << QByteArray(R"({"meta":1,"data":{"n":2,"rows":[{"a":1}]}})")
                                   << true << 1 << 2 << false << Path{1, 1};
        // The shallower list is chosen although it comes later and has fewer items: one step to
        // list against two steps to rows.
        QTest::newRow("direct list wins") << QByteArray(R"({"x":{"rows":[{},{}]},"list":[{}]})")
                                          << true << 1 << 1 << false << Path{1};
        QTest::newRow("list of lists not followed")
            << QByteArray(R"({"a":[[{}]]})") << false << 0 << 0 << false << Path{};
        // Six wrapping objects and the one holding rows make seven, which is as far as the search
        // for records goes. The expected Path(7, 0) needs round brackets, as they give seven zeros
        // where braces would give the two steps 7 and 0.
        const QByteArray seven = repeated("{\"k\":", 6) + "{\"rows\":[{}]}" + repeated("}", 6);
        QTest::newRow("seven objects") << seven << true << 1 << 7 << false << Path(7, 0);
        QTest::newRow("eight objects")
            << "{\"k\":" + seven + "}" << false << 0 << 0 << false << Path{};
        QTest::newRow("object without members")
            << QByteArray("{}") << false << 0 << 0 << false << Path{};
        // The token's bracket counts towards the depth when a container is walked as bytes. The
        // object then closes at offset 9 and the list at 10, which still leaves one item.
        QTest::newRow("bare token with a bracket")
            << QByteArray("[{\"a\":x[}]]") << true << 1 << 0 << false << Path{};
        QTest::newRow("scalar") << QByteArray("12") << false << 0 << 0 << false << Path{};
    }
    void findsTheRecords()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, found);
        QFETCH(int, items);
        QFETCH(int, depth);
        QFETCH(bool, lines);
        QFETCH(Path, path);
        const auto list = JSONScan(input).table();
        QCOMPARE(list.has_value(), found);
        // For a row without records the other columns are only fillers and aren't compared.
        if (!list)
            return;
        QCOMPARE(list->items.size(), items);
        QCOMPARE(list->depth, depth);
        QCOMPARE(list->lines, lines);
        QCOMPARE(list->path, path);
        for (const auto &item : list->items)
            QCOMPARE(input.at(item.start), '{');
        // For JSON Lines there is no enclosing bracket, so the end is the size of the input. For a
        // list, start is the byte just after its opening bracket and end is the offset of the
        // closing one.
        if (lines) {
            QCOMPARE(list->end, input.size());
        } else {
            QCOMPARE(input.at(list->start - 1), '[');
            QCOMPARE(input.at(list->end), ']');
        }
        // Asked only where the list lies, the answer is the same without the items.
        const auto bare = JSONScan(input).table(false);
        // Also stops the test when no list came back, before the lines below read through it.
        QVERIFY(bare && bare->items.isEmpty());
        QCOMPARE(bare->path, path);
        QCOMPARE(bare->start, list->start);
        QCOMPARE(bare->end, list->end);
    }

    // The top value's children, gathered while it is validated, are what a listing gives.
    void gathersTheTopChildren_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("gathered");
        QTest::newRow("list") << QByteArray("[ {\"a\":1}, 2 , \"x\",[3]]") << true;
        QTest::newRow("object") << QByteArray("{\"a\" : [1], \"b\":{\"c\":2},\"d\":null}") << true;
        QTest::newRow("empty list") << QByteArray("[ ]") << true;
        // Here two ways of reading disagree. Read as a token, x[ stops at the next closing
        // bracket, so the inner list closes there; read as bytes, its bracket adds a level and the
        // inner list runs on past the 2. No children are gathered then, and the same holds for a
        // token with a quote.
        QTest::newRow("bare token with a bracket") << QByteArray("[[x[], 2]]") << false;
        QTest::newRow("bare token with a quote") << QByteArray("{\"a\":x\"y\"}") << false;
    }
    void gathersTheTopChildren()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, gathered);
        const JSONScan scan(input);
        JSONScan::Opening opening;
        // The opening is filled as a by-product of table(), whose own result isn't needed here.
        scan.table(false, &opening);
        const std::optional<JSONScan::Children> &top = opening.top;
        QCOMPARE(top.has_value(), gathered);
        if (!top)
            return;
        // For a list the keys stay empty, so the comparison below also requires that no keys were
        // gathered for it.
        Path starts;
        QList<JSONScan::Range> keys;
        if (input.startsWith('[')) {
            scan.items(0, [&](const JSONScan::Range &item) { starts.append(item.start); });
        } else {
            scan.members(0, [&](const JSONScan::Member &member) {
                starts.append(member.value);
                keys.append(member.key);
            });
        }
        QCOMPARE(top->starts, starts);
        QCOMPARE(top->keys, keys);
    }

    void recordsFailures_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("failure");
        QTest::newRow("single value broken") << QByteArray("[{\"a\":1},\n{\"b\" 2}]")
                                             << sentence("a colon was expected after a key", 2);
        QTest::newRow("JSON Lines line cut")
            << QByteArray("{}\n{\"a\":\"x}\n") << sentence("a string isn't closed", 3);
        QTest::newRow("JSON Lines list cut")
            << QByteArray("{}\n{\"a\":[1}\n") << sentence("an object or a list isn't closed", 3);
        QTest::newRow("deep in a single value")
            << repeated("[", 600) + repeated("]", 600) << sentence("it is nested too deep", 1);
    }
    void recordsFailures()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, failure);
        QCOMPARE(tableFailure(input), failure);
    }

    void searches_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("query");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QList<Path>>("paths");
        const QByteArray people(
            R"([{"name":"Ada","city":"London"},{"name":"Alan","tags":["london","x"]}])");
        // A path names the position at each level: 1, 1, 0 is the second person, its second member
        // and the first item in that list. Case is ignored in the comparison.
        QTest::newRow("upper-case query")
            << people << "LONDON" << qsizetype(10) << false << QList<Path>{{0, 1}, {1, 1, 0}};
        QTest::newRow("key names a container")
            << people << "tag" << qsizetype(10) << false << QList<Path>{{1, 1}};
        // A member whose key and value both match is reported once.
        QTest::newRow("key and value") << QByteArray(R"({"name":"name"})") << "name"
                                       << qsizetype(10) << false << QList<Path>{{0}};
        QTest::newRow("container before its insides")
            << QByteArray(R"({"abc":{"abc":1}})") << "abc" << qsizetype(10) << false
            << QList<Path>{{0}, {0, 0}};
        QTest::newRow("after empty containers")
            << QByteArray(R"({"a":[],"b":{},"c":[[],{}],"d":"x"})") << "x" << qsizetype(10) << false
            << QList<Path>{{3}};
        QTest::newRow("top value never")
            << QByteArray(R"("london")") << "london" << qsizetype(10) << false << QList<Path>{};
        // In document order the hits are Ada's name, Alan's name and the tags key. The limit of 2
        // cuts off the third.
        QTest::newRow("limit") << people << "a" << qsizetype(2) << false
                               << QList<Path>{{0, 0}, {1, 0}};
        QTest::newRow("numbers and words") << QByteArray("[12345, true, null, 1.5e3]") << "E3"
                                           << qsizetype(10) << false << QList<Path>{{3}};
        QTest::newRow("null text")
            << QByteArray("[1, null]") << "ULL" << qsizetype(10) << false << QList<Path>{{1}};
        // Escapes are decoded before the comparison, while accents still count: the plain cafe
        // isn't a hit.
        QTest::newRow("escaped string") << QByteArray(R"(["caf\u00e9", "cafe"])") << "CAFÉ"
                                        << qsizetype(10) << false << QList<Path>{{0}};
        QTest::newRow("escaped ascii")
            << QByteArray(R"(["\u0041BC"])") << "abc" << qsizetype(10) << false << QList<Path>{{0}};
        QTest::newRow("escaped key") << QByteArray(R"({"k\u00e9y":1})") << QString::fromUtf8("KÉY")
                                     << qsizetype(10) << false << QList<Path>{{0}};
        QTest::newRow("non-ASCII raw")
            << QByteArray("[\"Ørsted\", \"x\"]") << QString::fromUtf8("ør") << qsizetype(10)
            << false << QList<Path>{{0}};
        // With line starts given, the first step is the line's number. A scalar line can match as
        // a whole, though the top value of a single text never does.
        QTest::newRow("JSON Lines scalar line")
            << QByteArray("\"hit\"\n{\"a\":\"hit\"}\n7\n") << "hit" << qsizetype(10) << true
            << QList<Path>{{0}, {1, 0}};
        QTest::newRow("JSON Lines limit") << QByteArray("1\n1\n1\n1\n") << "1" << qsizetype(3)
                                          << true << QList<Path>{{0}, {1}, {2}};
        // The second line has balanced brackets, so lineStarts lists all three lines. The search
        // itself meets the missing colon, keeps its earlier hit and doesn't go on to the third
        // line.
        QTest::newRow("fault ends the walk")
            << QByteArray("{\"a\":\"x\"}\n{\"x\" 1}\n{\"b\":\"x\"}\n") << "x" << qsizetype(10)
            << true << QList<Path>{{0, 0}};
        // Nesting beyond the limit ends the walk just as a fault does, so the hit on the second
        // line isn't reported.
        QTest::newRow("deep line") << repeated("[", 100000) + repeated("]", 100000) + "\n[\"x\"]\n"
                                   << "x" << qsizetype(10) << true << QList<Path>{};
        // The level is counted from the line's own value: the string inside 511 lists is at level
        // 511, the last one allowed. Its path has 512 steps, the line number and one for each
        // list.
        QTest::newRow("deep but allowed line")
            << repeated("[", 511) + "\"x\"" + repeated("]", 511) + "\n[\"x\"]\n"
            << "x" << qsizetype(10) << true << QList<Path>{Path(512, 0), {1, 0}};
    }
    void searches()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, query);
        QFETCH(qsizetype, limit);
        QFETCH(bool, lines);
        QFETCH(QList<Path>, paths);
        const auto found =
            find(input, query, limit, lines ? std::optional(lineStarts(input)) : std::nullopt);
        QCOMPARE(found, paths);
    }

    void searchStopsWhenAsked()
    {
        // The 200,001 items and the limit of a million are both out of reach, so only the callback
        // can end this search.
        QByteArray bytes = "[" + repeated("1,", 200000) + "1]";
        int asked = 0;
        const auto found =
            JSONScan(bytes).find(QStringLiteral("1"), 1000000, std::nullopt, [&asked] {
                ++asked;
                return true;
            });
        // The callback is asked at intervals, not on each visit, and isn't asked again once it
        // says stop. The hits found until then are returned, so the count below depends on the
        // length of that interval.
        QCOMPARE(asked, 1);
        QCOMPARE(found.size(), 65535 - 1); // the list itself is the first visit
    }

    // Bytes of any kind: every routine answers or throws EngineError, and never hangs.
    void survivesAnyBytes()
    {
        const QList<QByteArray> seeds = {
            "{\"a\":[1,2,{\"b\":\"c\\\"d\"}],\"e\":null,\"f\":[true,false,-1.5e3]}",
            "[{\"x\":\"\\u00e9\\ud83d\\ude00\"},{\"y\":[[[]]]}]",
            "{\"a\":1}\n{\"b\":[2]}\n\"s\"\n",
            "\xEF\xBB\xBF [\"\\\\\", \"]\", {}]",
        };
        QRandomGenerator random(7);
        const char noise[] = "[]{}\",:\\ u0aE.-\n\xFF";
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = seeds.at(random.bounded(int(seeds.size())));
            const int edits = 1 + int(random.bounded(6));
            for (int e = 0; e < edits; ++e) {
                // Adding 1 allows an insertion at the very end, and keeps the bound above zero
                // once a truncation has emptied the text.
                const int at = int(random.bounded(int(bytes.size()) + 1));
                switch (random.bounded(3)) {
                // Taking 1 from the size leaves the literal's terminating zero out of the draw.
                case 0: bytes.insert(at, noise[random.bounded(int(sizeof noise) - 1)]); break;
                case 1:
                    if (at < bytes.size())
                        bytes.remove(at, 1);
                    break;
                default: bytes.truncate(at); break;
                }
            }
            const JSONScan scan(bytes);
            // Each routine has its own try, so a throw from one doesn't keep the next from
            // running. Nothing is compared: the test fails through another kind of exception, a
            // crash or a hang.
            try {
                scan.table();
            } catch (const EngineError &) {
            }
            try {
                JSONValue::parse(bytes);
            } catch (const EngineError &) {
            }
            for (qsizetype at = 0; at < bytes.size(); ++at) {
                try {
                    // A throw here skips the rest of this offset. The text() call below therefore
                    // gets only ranges whose end was found, while items() and members() may still
                    // throw on what lies inside.
                    scan.end(at);
                    if (bytes.at(at) == '[')
                        scan.items(at);
                    if (bytes.at(at) == '{')
                        scan.members(at);
                    if (bytes.at(at) == '"')
                        scan.text({at, scan.end(at)});
                } catch (const EngineError &) {
                }
            }
            // Both searches stand outside a try on purpose of the check: find() must report a
            // fault by ending its walk, not by throwing. The second one may be handed the start of
            // a broken last value, which lineStarts keeps.
            scan.find(QStringLiteral("a"), 50, std::nullopt, [] { return false; });
            scan.find(QStringLiteral("é"), 50, lineStarts(bytes), [] { return false; });
        }
    }
};

TESSARY_TEST(JSONScanTests);
#include "JSONScanTests.moc"
