/*
 * Checks that JSONScan gives the same answers when helpers share the walk as when one thread does
 * it alone. Generated or randomly damaged JSON texts go through a scan with no helpers and then
 * through scans cut into small pieces, and everything the scan tells is flattened into one string
 * for comparison. Most checks take the lone walk as the reference, so a text needs no known right
 * answer. Two tests also pin exact failure sentences and line numbers, which catches mistakes that
 * both ways of walking would share.
 */
#include "Base/EngineError.h"
#include "JSONTestSupport.h"
#include "TestRegistry.h"
#include "JSON/JSONScan.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

// A long list, or a long run of values, is validated on several threads: whatever the bytes,
// the answers and the failure sentences are those of a walk on one thread.
namespace {

using Path = QList<qsizetype>;

// With no helpers the whole walk stays on the calling thread, which makes this the reference for
// the other settings.
JSONScan::Sharing alone()
{
    JSONScan::Sharing sharing;
    sharing.helpers = 0;
    return sharing;
}

// Small pieces, so that a short text is shared at many places.
JSONScan::Sharing inPieces(qsizetype piece = 512, int helpers = 3)
{
    JSONScan::Sharing sharing;
    sharing.after = 0;
    sharing.least = 0;
    sharing.piece = piece;
    sharing.helpers = helpers;
    return sharing;
}

// Writes positions as plain text, so {3,17} becomes "3,17" and a mismatch can be read straight
// from the QCOMPARE output.
QString joined(const Path &positions)
{
    QStringList parts;
    for (const qsizetype at : positions)
        parts.append(QString::number(at));
    return parts.join(u',');
}

// Everything opening a buffer tells, written out: the end of the first value, the run or
// the top children, where the records are, the top value's shape, the records' ranges; or the
// failure sentence where one of them fails.
QString opened(const QByteArray &bytes, const JSONScan::Sharing &sharing)
{
    // Each call builds its own scan, so nothing found under one sharing can leak into the answers
    // of another.
    JSONScan scan(bytes);
    scan.share(sharing);
    QString out;
    // Text gathered before a throw stays in the result, so two scans agree only if they also fail
    // at the same step and not merely with the same sentence.
    try {
        JSONScan::Opening opening;
        const auto list = scan.table(false, &opening);
        out += QStringLiteral("end %1").arg(opening.firstEnd);
        if (opening.run) {
            bool objects = false;
            const Path starts = scan.run(scan.start(), opening.firstEnd, &objects);
            out += QStringLiteral(" run %1%2").arg(joined(starts), objects ? " objects" : "");
        }
        if (opening.top) {
            Path keys;
            for (const JSONScan::Range &key : std::as_const(opening.top->keys))
                keys << key.start << key.end;
            out += QStringLiteral(" top %1 keys %2").arg(joined(opening.top->starts), joined(keys));
        }
        if (list) {
            out += QStringLiteral(" records %1 %2 %3 at %4")
                       .arg(list->start)
                       .arg(list->end)
                       .arg(list->depth)
                       .arg(joined(list->path));
        }
        // Reached only when the table was read without a failure; the shape is that of the value
        // at the start, at depth 0.
        const JSONScan::Shape shape = scan.shape(scan.start(), 0);
        out += QStringLiteral(" shape %1 %2%3%4")
                   .arg(shape.end)
                   .arg(int(shape.isObject))
                   .arg(int(shape.isRecords))
                   .arg(int(shape.holdsRecords));
    } catch (const EngineError &error) {
        out += QStringLiteral(" fails: ") + error.message;
    }
    // A second try of its own, so this call is compared even when the first block has failed. The
    // item ranges are taken from here, since the first call passes false and its list is read only
    // for its bounds, depth and path.
    try {
        if (const auto list = scan.table()) {
            Path ranges;
            for (const JSONScan::Range &item : std::as_const(list->items))
                ranges << item.start << item.end;
            out += QStringLiteral(" items %1").arg(joined(ranges));
        }
    } catch (const EngineError &error) {
        out += QStringLiteral(" table fails: ") + error.message;
    }
    return out;
}

// Walks one value from a given position and depth. Despite the name it also reports success, as
// "end N", so one string comparison covers both outcomes.
QString shapeFailure(const QByteArray &bytes, qsizetype at, int depth,
                     const JSONScan::Sharing &sharing)
{
    JSONScan scan(bytes);
    scan.share(sharing);
    try {
        const JSONScan::Shape shape = scan.shape(at, depth);
        return QStringLiteral("end %1").arg(shape.end);
    } catch (const EngineError &error) {
        return error.message;
    }
}

// The i-th item of the generated texts, changed by a fault where asked.
using Item = std::function<QByteArray(int)>;

// Item 0 gives {"id":0,"name":"n0","ok":false}. Lengths vary with the number, so items don't fall
// at regular offsets, and there is no line feed inside, which lineOf relies on.
QByteArray record(int i)
{
    return "{\"id\":" + QByteArray::number(i) + ",\"name\":\"n" + QByteArray::number(i * 7) +
           "\",\"ok\":" + (i % 3 ? "true" : "false") + "}";
}

// A list of the items, one a line, or in the given form.
QByteArray listOf(int count, const Item &item, const char *between = ",\n",
                  const char *open = "[\n", const char *close = "\n]\n")
{
    // The separator goes before each item except the first. With open and close empty the result
    // is a bare run of values, which is how the JSON Lines texts are made.
    QByteArray bytes = open;
    for (int i = 0; i < count; ++i)
        bytes += (i ? between : "") + item(i);
    return bytes + close;
}

// The items of the texts compared.
constexpr int count = 600;

// Line n + 2 holds item n in a list written by listOf.
qlonglong lineOf(int item)
{
    return item + 2;
}

} // namespace

// Qt Test runs each private slot as a test; one ending in _data supplies the rows for the slot of
// the same name.
class JSONScanSharingTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Texts of every shape, each whole and with a fault at one item: shared or not, opening
    // them tells the same.
    void agreesWithOneThread_data()
    {
        QTest::addColumn<QByteArray>("input");
        // Not every mix is valid JSON: numbers set back to back run together as "01326...". That
        // is fine here, because the expected text comes from the lone walk and only agreement is
        // tested.
        const QList<std::pair<const char *, std::function<QByteArray(const Item &)>>> shapes = {
            {"records", [](const Item &item) { return listOf(count, item); }},
            {"compact records",
             [](const Item &item) { return listOf(count, item, ",", "[", "]"); }},
            {"indented records",
             [](const Item &item) { return listOf(count, item, ",\n  ", "[\n  ", "\n]"); }},
            {"records in an object",
             [](const Item &item) {
                 return listOf(count, item, ",", "{\"meta\":{\"n\":1},\"rows\":[", "]}");
             }},
            {"records two deep",
             [](const Item &item) {
                 // A second, one-record list follows the long one, so there is more than one
                 // candidate for the records and both scans must settle on the same.
                 return listOf(count, item, ",", "{\"a\":{\"b\":[", "]},\"c\":[{\"d\":1}]}");
             }},
            {"JSON Lines", [](const Item &item) { return listOf(count, item, "\n", "", "\n"); }},
            {"JSON Lines back to back",
             [](const Item &item) { return listOf(count, item, "", "", ""); }},
            {"list in a list",
             [](const Item &item) { return listOf(count, item, ",", "[[", "]]"); }},
        };
        const QList<std::pair<const char *, Item>> items = {
            {"plain", record},
            // Lists of objects inside each item look, compact, like the parting of items.
            {"nested records",
             [](int i) {
                 return "{\"id\":" + QByteArray::number(i) + ",\"k\":[{\"a\":1},{\"b\":[{},{}]}]}";
             }},
            // Strings holding what parts items.
            {"parting in strings",
             [](int i) {
                 // The string "t" ends in an escaped backslash, as in "5\\", so the quote after it
                 // does close the string. Counting only the one backslash before the quote would
                 // get this wrong.
                 return "{\"s\":\"},{\\\"x\\\":1},\\n{\",\"t\":\"" + QByteArray::number(i) +
                        "\\\\\"}";
             }},
            {"numbers", [](int i) { return QByteArray::number(i * 13 % 1000); }},
            {"strings", [](int i) { return "\"s" + QByteArray::number(i) + ",\\\"\""; }},
            {"lists", [](int i) { return "[" + QByteArray::number(i) + ",[],[[]]]"; }},
            {"mixed",
             [](int i) { return i % 4 ? record(i) : QByteArray(i % 8 ? "null" : "[1,2]"); }},
        };
        // The first entry changes nothing and is the sound case for each mix. Fault positions have
        // to stay below count, 600, or the row would silently test an unchanged text.
        const QList<std::pair<const char *, std::function<QByteArray(int, const Item &)>>> faults =
            {
                {"", [](int i, const Item &item) { return item(i); }},
                {"no colon",
                 [](int i, const Item &item) {
                     return i == 440 ? QByteArray("{\"a\" 1}") : item(i);
                 }},
                {"trailing comma",
                 [](int i, const Item &item) { return i == 360 ? item(i) + "," : item(i); }},
                {"two faults",
                 [](int i, const Item &item) {
                     // Two faults far enough apart to land in different pieces; a helper may meet
                     // the one at 520 before the one at 280 has been seen.
                     return i == 280   ? QByteArray("{\"a\":1 \"b\":2}")
                            : i == 520 ? QByteArray("{\"a\" 1}")
                                       : item(i);
                 }},
                {"missing comma",
                 [](int i, const Item &item) { return i == 400 ? item(i) + " 5" : item(i); }},
                {"bare word with brackets",
                 [](int i, const Item &item) {
                     return i == 320 ? QByteArray("{\"a\":x[y}") : item(i);
                 }},
                {"bare word with a quote",
                 [](int i, const Item &item) { return i == 320 ? QByteArray("x\"y") : item(i); }},
                {"unclosed string",
                 [](int i, const Item &item) {
                     // The missing quote turns the rest of the text inside out: what follows as
                     // structure is read as string, and the other way round, up to wherever the
                     // walk stops.
                     return i == 480 ? QByteArray("{\"a\":\"open}") : item(i);
                 }},
                {"unclosed list",
                 [](int i, const Item &item) { return i == 480 ? QByteArray("[[1]") : item(i); }},
                {"stray closing",
                 [](int i, const Item &item) { return i == 480 ? QByteArray("]") : item(i); }},
                {"deep, allowed",
                 [](int i, const Item &item) {
                     // Even in the deepest shape, with three levels around the item, the innermost
                     // list is at depth 507, under the 512 at which a value is refused.
                     return i == 400 ? repeated("[", 505) + repeated("]", 505) : item(i);
                 }},
                {"too deep",
                 [](int i, const Item &item) {
                     return i == 400 ? repeated("[", 600) + repeated("]", 600) : item(i);
                 }},
                {"huge item",
                 [](int i, const Item &item) {
                     // 800 records in one item come to over 20,000 bytes, more than the largest
                     // piece used, 4096, so several pieces begin inside a single item.
                     return i == 240 ? listOf(800, record, ",", "[", "]") : item(i);
                 }},
                {"cut short",
                 [](int i, const Item &item) {
                     // The shape's closing text still follows the cut. A record becomes {"i and
                     // its open string swallows that text, while a number has at most three digits
                     // and stays as it was.
                     return i == count - 1 ? item(i).left(3) : item(i);
                 }},
            };
        // 8 shapes, 7 kinds of item and 14 faults make 784 rows, named like "records of plain, no
        // colon".
        for (const auto &[shapeName, shape] : shapes) {
            for (const auto &[itemName, item] : items) {
                for (const auto &[faultName, fault] : faults) {
                    // Structured bindings are captured through named references, as plain capture
                    // of them is not allowed before C++20. The references hold because shape calls
                    // the item function at once, within this turn of the loop.
                    const Item changed = [&fault = fault, &item = item](int i) {
                        return fault(i, item);
                    };
                    QTest::addRow("%s of %s%s%s", shapeName, itemName, *faultName ? ", " : "",
                                  faultName)
                        << shape(changed);
                }
            }
        }
    }
    void agreesWithOneThread()
    {
        // The lone walk sets the expected text; the others vary both piece size and number of
        // helpers, so the cuts fall at different places in the same input.
        QFETCH(QByteArray, input);
        const QString expected = opened(input, alone());
        QCOMPARE(opened(input, inPieces()), expected);
        QCOMPARE(opened(input, inPieces(4096, 6)), expected);
        // One helper for many pieces: the caller walks many of them itself.
        QCOMPARE(opened(input, inPieces(256, 1)), expected);
    }

    // The fault a walk on one thread meets first is the one reported, with its line.
    void reportsTheFirstFault_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("failure");
        // Copying an initializer_list does not copy its pairs. They, and texts built in the call,
        // live until the end of the full expression, and listOf has copied the bytes by then; the
        // lambda must not be kept longer.
        const auto at = [](std::initializer_list<std::pair<int, const char *>> faults) {
            return listOf(4000, [faults](int i) {
                for (const auto &[item, text] : faults)
                    if (item == i)
                        return QByteArray(text);
                return record(i);
            });
        };
        QTest::newRow("no colon near the end")
            << at({{3900, "{\"a\" 1}"}})
            << sentence("a colon was expected after a key", lineOf(3900));
        QTest::newRow("no colon in the middle")
            << at({{2000, "{\"a\" 1}"}})
            << sentence("a colon was expected after a key", lineOf(2000));
        QTest::newRow("the first of several faults")
            << at({{1500, "{\"a\":1,}"}, {2500, "{\"a\" 1}"}, {3500, "{\"a\":1 2}"}})
            << sentence("a key was expected", lineOf(1500));
        QTest::newRow("a fault between items first")
            << at({{1499, "{\"a\":1} {\"b\":2}"}, {1500, "{\"a\":1,}"}})
            << sentence("a comma or a closing bracket was expected", lineOf(1499));
        // Items of the outer list are at depth 1, so 511 nested lists reach depth 511 and pass,
        // while 512 reach depth 512 and fail. The failure must therefore name item 3000 and not
        // 2200.
        QTest::newRow("too deep in a later item")
            << at({{2200, repeated("[", 511) + repeated("]", 511)},
                   {3000, repeated("[", 512) + repeated("]", 512)}})
            << sentence("it is nested too deep", lineOf(3000));
        // Strings holding "},{" make the helpers guess wrong again and again; each wrong
        // guess fails, and the fault that counts still has its line.
        QTest::newRow("embedded JSON in strings")
            << listOf(
                   4000,
                   [](int i) {
                       if (i == 3700)
                           return QByteArray("{\"a\" 1}");
                       // One line feed an item, so the lines count as in the other rows.
                       return QByteArray("{\"id\":") + QByteArray::number(i) +
                              ",\n\"json\":\"},{\\\"x\\\":[1,{\\\"y\\\":2}]},{\"}";
                   },
                   ",")
            << sentence("a colon was expected after a key", lineOf(3700));
        QTest::newRow("nested too deep in an item")
            << at({{2700, "[{\"deep\":" + repeated("[", 520) + "]}]"}})
            << sentence("it is nested too deep", lineOf(2700));
    }
    void reportsTheFirstFault()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, failure);
        // An input that passes gives an empty string, which matches none of the expected
        // sentences, so a missed fault fails the test too.
        const auto failed = [&input](const JSONScan::Sharing &sharing) {
            JSONScan scan(input);
            scan.share(sharing);
            try {
                scan.shape(scan.start(), 0);
            } catch (const EngineError &error) {
                return error.message;
            }
            return QString();
        };
        QCOMPARE(failed(alone()), failure);
        QCOMPARE(failed(inPieces()), failure);
        QCOMPARE(failed(inPieces(2048, 8)), failure);
    }

    // Items keep their depth: a list validated deep down fails at the same item either way.
    void keepsTheDepth()
    {
        // The item at 2500 holds its number five lists down, the others at most two, so the
        // starting depth decides which item is the first to go too far.
        const QByteArray bytes = listOf(3000, [](int i) {
            return i == 2500 ? QByteArray("[[[[[1]]]]]") : QByteArray("[1,[2]]");
        });
        // The list ends one byte before the end of the text, since listOf puts a line feed after
        // the closing bracket.
        const QString whole = QStringLiteral("end %1").arg(bytes.size() - 1);
        QCOMPARE(shapeFailure(bytes, 0, 505, alone()), whole);
        QCOMPARE(shapeFailure(bytes, 0, 505, inPieces()), whole);
        for (const int depth : {506, 510, 512}) {
            const QString failure = shapeFailure(bytes, 0, depth, alone());
            QCOMPARE(shapeFailure(bytes, 0, depth, inPieces()), failure);
            QCOMPARE(failure, sentence("it is nested too deep", depth == 506   ? lineOf(2500)
                                                                : depth == 510 ? lineOf(0)
                                                                               : 1));
        }
    }

    // Any bytes: shared or not, the same answers.
    void agreesOnAnyBytes()
    {
        // The last seed has items like ["5\"]",{}], where a quote and a bracket sit inside a
        // string; one edit there can swap what counts as string and what as structure.
        const QList<QByteArray> seeds = {
            listOf(300, record),
            listOf(300, record, ",", "{\"x\":[1],\"rows\":[", "]}"),
            listOf(300, record, "\n", "", "\n"),
            listOf(300, [](int i) { return "[\"" + QByteArray::number(i) + "\\\"]\",{}]"; }),
        };
        // The fixed seed gives the same texts on each run, so a failing round can be repeated.
        QRandomGenerator random(5);
        const char noise[] = "[]{}\",:\\ \n";
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = seeds.at(random.bounded(int(seeds.size())));
            // One to four edits a round, each putting in a character that matters to JSON
            // structure or taking out one byte. The bound on noise leaves out its terminating zero
            // byte.
            for (int e = 1 + int(random.bounded(4)); e > 0; --e) {
                const int at = int(random.bounded(int(bytes.size())));
                if (random.bounded(2))
                    bytes.insert(at, noise[random.bounded(int(sizeof noise) - 1)]);
                else
                    bytes.remove(at, 1);
            }
            const QString expected = opened(bytes, alone());
            // Pieces run from 64 to 1024 bytes, doubling, with one to four helpers, so cuts also
            // fall inside keys, strings and escapes.
            const JSONScan::Sharing sharing =
                inPieces(64 << random.bounded(5), 1 + int(random.bounded(4)));
            QCOMPARE(opened(bytes, sharing), expected);
        }
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included
// below; without that the meta-object code would not be defined.
TESSARY_TEST(JSONScanSharingTests);
#include "JSONScanSharingTests.moc"
