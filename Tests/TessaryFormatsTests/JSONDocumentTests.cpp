/*
 * Opens JSON and JSON Lines files through JSONDocument and checks the tree of nodes it hands out:
 * kinds, counts, keys, text, paths, search and the sentences of refusals. Most tests write their
 * bytes into a temporary folder, open them, then walk from root() by child position or by a path
 * of positions. JSONValue::parse serves as a second reader that the nodes are held against. Other
 * tests strain lifetime and limits: files altered while open, nodes kept after their document,
 * several threads on one document, very deep nesting, random bytes and files long enough to be
 * shared among threads.
 */
#include "Base/EngineError.h"
#include "JSONTestSupport.h"
#include "Platform/TemporaryFolder.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "JSON/JSONDocument.h"
#include "JSON/JSONNode.h"
#include "JSON/JSONValue.h"
#include <QtTest>

#include <QLocale>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

using Path = QList<qsizetype>;

// Folds the two ways of having no count into a number: -2 is a missing node, -1 a node without a
// count, such as a string. Neither can pass for an empty list, which gives 0.
qsizetype countOf(const std::shared_ptr<JSONNode> &node)
{
    return node ? node->count().value_or(-1) : -2;
}

// A child of a list has no key, and the placeholder keeps that apart from an empty key in a
// comparison.
QString keyOf(const JSONNode::Child &child)
{
    return child.key.value_or(QStringLiteral("(none)"));
}

// Gives the message of the refusal, or an empty string when the file opens. The document is
// dropped at once, and only EngineError is caught here.
QString openFailure(const QString &path)
{
    try {
        JSONDocument document(path);
    } catch (const EngineError &error) {
        return error.message;
    }
    return {};
}

// The value a node stands for, built node by node through the document's own interface.
JSONValue rebuilt(const JSONNode &node)
{
    // Calls itself once per level, so it suits only values of limited depth; the deepest row fed
    // to it has 511 levels.
    const JSONNode::Shallow plain = node.shallow();
    switch (node.kind()) {
    case JSONNode::Kind::object: {
        std::vector<JSONValue::Member> members;
        for (qsizetype i = 0; i < node.count().value_or(0); ++i) {
            const JSONNode::Child child = node.child(i);
            // Members go into a vector in file order, so an object with the same key twice comes
            // out with both.
            members.push_back({child.key.value_or(QString()), rebuilt(*child.node)});
        }
        return JSONValue::object(std::move(members));
    }
    case JSONNode::Kind::array: {
        std::vector<JSONValue> items;
        for (qsizetype i = 0; i < node.count().value_or(0); ++i)
            items.push_back(rebuilt(*node.child(i).node));
        return JSONValue::array(std::move(items));
    }
    case JSONNode::Kind::string: return JSONValue::string(plain.text);
    case JSONNode::Kind::number: return JSONValue::number(plain.text);
    case JSONNode::Kind::boolean: return JSONValue::boolean(plain.flag);
    case JSONNode::Kind::null: return JSONValue::null();
    }
    // Reached only if kind() gives a value outside the enumeration. With no default in the switch,
    // a compiler can warn about a kind that has no case.
    return {};
}

} // namespace

class JSONDocumentTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The number given to sentence() is the line the message names, counted from 1 at the start of
    // the file.
    void refusesWithItsSentence_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "empty.json"
                               << "The file is empty.";
        QTest::newRow("space and mark") << "only-space-and-mark.json"
                                        << "The file is empty.";
        QTest::newRow("trailing comma in a list")
            << "trailing-comma-list.json" << sentence("a value was expected", 4);
        QTest::newRow("trailing comma in an object")
            << "trailing-comma-object.json" << sentence("a key was expected", 4);
        QTest::newRow("missing colon")
            << "missing-colon.json" << sentence("a colon was expected after a key", 3);
        QTest::newRow("missing comma in a list")
            << "missing-comma-list.json"
            << sentence("a comma or a closing bracket was expected", 3);
        QTest::newRow("missing comma in an object")
            << "missing-comma-object.json"
            << sentence("a comma or a closing brace was expected", 3);
        QTest::newRow("unclosed string")
            << "unclosed-string.json" << sentence("a string isn't closed", 4);
        QTest::newRow("unclosed list")
            << "unclosed-list.json" << sentence("an object or a list isn't closed", 5);
        QTest::newRow("too deep") << "too-deep.json" << sentence("it is nested too deep", 1);
        QTest::newRow("broken line") << "broken-line.jsonl" << sentence("a string isn't closed", 4);
        QTest::newRow("stray comma") << "stray-comma.jsonl" << sentence("a value was expected", 2);
    }
    void refusesWithItsSentence()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QCOMPARE(openFailure(fixture(QStringLiteral("json/") + file)), message);
    }

    void refusesWhatItCannotRead()
    {
        const QTemporaryDir dir;
        const QString missing = openFailure(dir.filePath(QStringLiteral("gone.json")));
        // A missing file has to be named in the message, while for a folder any message will do.
        QVERIFY2(missing.contains(QStringLiteral("gone.json")), qPrintable(missing));
        const QString folder = openFailure(dir.path());
        QVERIFY2(!folder.isEmpty(), "a folder opened");
        // Nothing is left behind in the temporary folder.
        const QDir temporary(Platform::temporaryDirectory());
        QVERIFY(
            temporary.entryList({QStringLiteral("tessary-structure-*")}, QDir::Files).isEmpty());
    }

    // Every valid text opens to the nodes of the value it holds.
    void readsValidJSON_data()
    {
        // Each row is read by JSONDocument and by JSONValue::parse, and the results are compared,
        // so a new row needs only its bytes and no expected tree.
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("object") << QByteArray(R"({"a":[1,{"b":null}],"c":{"d":[true,false]}})");
        QTest::newRow("list of records")
            << QByteArray("[\n {\"id\": 1, \"x\": \"a\"},\n {\"id\": 2}\n]\n");
        QTest::newRow("scalar string") << QByteArray(R"(  "solo"  )");
        QTest::newRow("scalar number") << QByteArray("-12.5e3");
        QTest::newRow("false") << QByteArray("false");
        QTest::newRow("empty containers") << QByteArray(R"([{}, [], "", 0])");
        QTest::newRow("escapes") << QByteArray(
            "{\"k\\u00e9y\":\"a\\\"b\\\\c\\/d\\u00e9\\ud83d\\ude00\\n\"}");
        QTest::newRow("raw UTF-8") << QByteArray("{\"Zürich\": \"Tōkyō 😀\"}");
        QTest::newRow("duplicate keys") << QByteArray(R"({"a":1,"a":2})");
        // The three bytes of the mark count in size() but aren't part of the value.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[1,2]");
        // A double would turn 1.50 into 1.5 and lose digits of the last number, so this row holds
        // only if numbers are kept as their text.
        QTest::newRow("numbers kept")
            << QByteArray("[1.50, 1E+2, -0, 123456789012345678901234567890]");
        // 510 lists around [1] make 511 levels, which still open. The row about a record nested
        // too deep in opensLongFiles_data() has 522 and is refused.
        QTest::newRow("deep but allowed")
            << QByteArray("[").repeated(510) + "[1]" + QByteArray("]").repeated(510);
        // The first string repeats x\"] 500 times, 2,000 bytes of escaped quotes and brackets.
        // Taking one of those quotes for the end of the string would make the bracket after it
        // close the list. The second string is 3,000 bytes without an escape.
        QTest::newRow("long strings") << "[\"" + QByteArray("x\\\"]").repeated(500) +
                                             "\", {\"k\": \"" + QByteArray("y").repeated(3000) +
                                             "\"}]";
    }
    void readsValidJSON()
    {
        QFETCH(QByteArray, input);
        const QTemporaryDir dir;
        const JSONDocument document(writeFile(dir, QStringLiteral("v.json"), input));
        QCOMPARE(document.size(), input.size());
        const JSONValue value = JSONValue::parse(input);
        // Takes three routes to the same value: node by node, in one go through value(), and as
        // indented text.
        QCOMPARE(rebuilt(*document.root()), value);
        QCOMPARE(document.root()->value(), value);
        QCOMPARE(document.root()->text(true), value.text(true));
        QVERIFY(document.tablePath() == value.tablePath());
    }

    void browsesNodes()
    {
        // The positions used below are name 0, n 1, ok 2, none 3, rows 4 and k"q 5.
        const QByteArray bytes(R"({"name":"Ada","n":1.50,"ok":true,"none":null,)"
                               "\"rows\":[{\"a\":1},{\"a\":2}],\"k\\\"q\":{\"x\":[]}}");
        const QTemporaryDir dir;
        const JSONDocument document(writeFile(dir, QStringLiteral("b.json"), bytes));
        const auto root = document.root();
        QCOMPARE(root->kind(), JSONNode::Kind::object);
        QCOMPARE(countOf(root), 6);
        QVERIFY(!root->isRecords());
        // The table is the list of objects under rows. Paths are made of positions, not keys,
        // hence {4}.
        QVERIFY(document.tablePath() == Path{4});

        QCOMPARE(keyOf(root->child(0)), QStringLiteral("name"));
        QVERIFY(root->child(0).node->shallow() ==
                (JSONNode::Shallow{JSONNode::Kind::string, "Ada"}));
        QCOMPARE(root->child(1).node->shallow().text, QStringLiteral("1.50"));
        QVERIFY(root->child(2).node->shallow() ==
                (JSONNode::Shallow{JSONNode::Kind::boolean, {}, true}));
        QCOMPARE(root->child(3).node->kind(), JSONNode::Kind::null);
        QCOMPARE(keyOf(root->child(5)), QStringLiteral("k\"q"));

        const auto rows = root->value({4});
        QVERIFY(rows->isRecords());
        // bytes() gives the source as it stands and text(false) writes without spaces; the two
        // agree here because the source has none.
        QCOMPARE(rows->bytes(), QByteArray(R"([{"a":1},{"a":2}])"));
        QCOMPARE(rows->text(false), QStringLiteral(R"([{"a":1},{"a":2}])"));
        QCOMPARE(rows->child(1).node->child(0).node->shallow().text, QStringLiteral("2"));
        QVERIFY(!rows->child(0).key);

        // The same child position gives the same node; out of range gives none.
        QCOMPARE(root->child(4).node.get(), rows.get());
        QVERIFY(!root->child(6).node && !root->child(6).key);
        QVERIFY(!root->child(-1).node);
        // An empty path leads to the node itself. {4, 2} is one past the last row and {0, 0} steps
        // into a string; both give no node instead of throwing.
        QCOMPARE(root->value({}).get(), root.get());
        QVERIFY(!root->value({4, 2}));
        QVERIFY(!root->value({0, 0}));
        // {5, 0} is the empty list under x, which has a count of 0, while the string on the next
        // line has no count at all.
        QCOMPARE(countOf(root->value({5, 0})), 0);
        QVERIFY(!root->child(0).node->count());
    }

    void opensJSONLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("table");
        // No line break is needed between values, as they are told apart by where each one ends.
        QTest::newRow("two objects on one line") << QByteArray(R"({"a":1}{"a":2})") << 2 << true;
        QTest::newRow("three numbers") << QByteArray("1\n2\n3\n") << 3 << false;
        QTest::newRow("records") << QByteArray("{\"a\":1}\n{\"a\":2}\n{\"b\":[3]}\n") << 3 << true;
        QTest::newRow("mixed") << QByteArray("{\"a\":1}\n[1,2]\n\"x\"\n") << 3 << false;
        // Opening looks only for the end of each value here, so nul and an object without a colon
        // still count as two of the three.
        QTest::newRow("odd values pass") << QByteArray("{\"a\":1} nul {\"b\" 2}") << 3 << false;
    }
    void opensJSONLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, count);
        QFETCH(bool, table);
        const QTemporaryDir dir;
        const JSONDocument document(writeFile(dir, QStringLiteral("l.jsonl"), input));
        const auto root = document.root();
        QCOMPARE(root->kind(), JSONNode::Kind::array);
        QCOMPARE(countOf(root), count);
        QCOMPARE(root->isRecords(), table);
        // The table of a JSON Lines file is the root itself, so the path is present but empty. A
        // file that isn't a table has no path at all.
        QCOMPARE(document.tablePath().has_value(), table);
        if (table)
            QVERIFY(document.tablePath()->isEmpty());
        // The root acts as a list, yet its bytes are the whole input, without added brackets or
        // commas.
        QCOMPARE(root->bytes(), input);
    }

    void showsJSONLinesAsAList()
    {
        const QTemporaryDir dir;
        const JSONDocument document(
            writeFile(dir, QStringLiteral("l.jsonl"), R"({"a":1}{"b":[2]})"));
        // Unlike bytes(), text() adds the brackets and commas of a list that the file itself
        // doesn't hold.
        QCOMPARE(document.root()->text(true),
                 QStringLiteral(
                     "[\n  {\n    \"a\": 1\n  },\n  {\n    \"b\": [\n      2\n    ]\n  }\n]"));
        QCOMPARE(document.root()->child(1).node->text(false), QStringLiteral(R"({"b":[2]})"));
    }

    // A node that doesn't read shows its raw text, and its value throws the reader's sentence
    // with the line it has in the file.
    void nodesThatDontRead()
    {
        const QTemporaryDir dir;
        const JSONDocument document(
            writeFile(dir, QStringLiteral("o.jsonl"), "{\"a\":1}\n{\"b\":nul}\n"));
        // Opening the file and asking for the child both succeed, since the faulty line has a
        // clear end; the fault shows only once value() parses it.
        const auto odd = document.root()->child(1).node;
        QCOMPARE(odd->text(true), QStringLiteral("{\"b\":nul}"));
        try {
            odd->value();
            QFAIL("the node read");
        } catch (const EngineError &error) {
            QCOMPARE(error.message, sentence("a value was expected", 2));
        }
        // Its kind comes from its first byte alone.
        QCOMPARE(odd->child(0).node->kind(), JSONNode::Kind::null);
    }

    void searches()
    {
        QByteArray bytes = "[";
        for (int i = 0; i < 10; ++i)
            bytes +=
                (i ? "," : "") + QByteArray("{\"name\":\"match ") + QByteArray::number(i) + "\"}";
        bytes += "]";
        const QTemporaryDir dir;
        const JSONDocument document(writeFile(dir, QStringLiteral("s.json"), bytes));
        // Ten values match when case is ignored, and the limit of 3 keeps the first three in file
        // order. The path {1, 0} leads to member 0 of record 1.
        const auto found = document.find(QStringLiteral("MATCH"), 3, [] { return false; });
        QCOMPARE(found, (QList<Path>{{0, 0}, {1, 0}, {2, 0}}));
        // Here it is the key that matches, and each member counts as one hit.
        QCOMPARE(document.find(QStringLiteral("name"), 100, [] { return false; }).size(), 10);
        QVERIFY(document.find(QStringLiteral("absent"), 100, [] { return false; }).isEmpty());

        const JSONDocument lines(
            writeFile(dir, QStringLiteral("s.jsonl"), "\"x\"\n{\"a\":\"x\"}\n"));
        QCOMPARE(lines.find(QStringLiteral("x"), 10, [] { return false; }),
                 (QList<Path>{{0}, {1, 0}}));
        QCOMPARE(lines.root()->value({1, 0})->shallow().text, QStringLiteral("x"));
    }

    void searchStopsWhenAsked()
    {
        QByteArray bytes = "[" + QByteArray("\"hit\",").repeated(100000) + "\"hit\"]";
        const QTemporaryDir dir;
        const JSONDocument document(writeFile(dir, QStringLiteral("s.json"), bytes));
        // The list holds 100,001 hits and the limit is far above that, so only the callback can
        // end the search early.
        int asked = 0;
        const auto found =
            document.find(QStringLiteral("hit"), 1000000, [&asked] { return ++asked == 1; });
        // The callback is asked at intervals, not for each value. Its first yes comes after 65,534
        // hits, which are returned and not thrown away, and it isn't asked again. Changing the
        // interval changes this number.
        QCOMPARE(asked, 1);
        QCOMPARE(found.size(), 65534);
        QCOMPARE(found.first(), Path{0});
    }

    // A value nested far deeper than a reader allows, in a JSON Lines file (which is checked
    // only as far as finding each value's end): the search gives up on it, and walking down to
    // the bottom and letting go of it all doesn't run out of stack.
    void survivesDeepLines()
    {
        const int deep = 100000;
        const QByteArray bytes = "{\"x\":\"top\"}\n" + QByteArray("[").repeated(deep) + "\"x\"" +
                                 QByteArray("]").repeated(deep) + "\n{\"x\":\"after\"}\n";
        const QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("d.jsonl"), bytes);
        QString bottom;
        QList<Path> found;
        // On a thread with a small stack, so that anything recursing per level would overflow.
        std::unique_ptr<QThread> thread(QThread::create([&] {
            // The document is made and dropped inside the thread, so its destructor too has to
            // manage with the small stack.
            auto document = std::make_unique<JSONDocument>(path);
            found = document->find(QStringLiteral("x"), 10, [] { return false; });
            auto node = document->root()->child(1).node;
            // Each step lets go of the parent and holds just the child. After 30,000 steps some
            // 70,000 brackets are left, so the text still starts with them.
            for (int i = 0; i < 30000 && node; ++i)
                node = node->child(0).node;
            bottom = node ? node->text(false).left(3) : QString();
            node.reset();
            document.reset();
        }));
        // Room for the reader's bounded recursion (deeper frames under sanitizers), far too little
        // for one frame per level of 100,000.
        thread->setStackSize(2 * 1024 * 1024);
        thread->start();
        // The wait comes before found and bottom are read, as the thread writes both by reference.
        // A hang ends as a failure after 60 seconds.
        QVERIFY(thread->wait(60000));
        QCOMPARE(found, (QList<Path>{{0, 0}}));
        QCOMPARE(bottom, QStringLiteral("[[["));
    }

    void keepsWhatItOpened()
    {
        const QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("k.json"), R"({"a":[1,2,3]})");
        const JSONDocument document(path);
        QFile file(path);
        // Truncating changes the same file instead of putting a new one in its place, so a
        // document still reading from it would see the new content.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[]");
        file.close();
        QCOMPARE(countOf(document.root()->child(0).node), 3);
        QVERIFY(QFile::remove(path));
        QCOMPARE(document.root()->text(false), QStringLiteral(R"({"a":[1,2,3]})"));
        QCOMPARE(document.root()->value({0, 2})->shallow().text, QStringLiteral("3"));
    }

    // Nodes live on after their document is dropped, and keep the bytes they need.
    void nodesOutliveTheDocument()
    {
        const QTemporaryDir dir;
        std::shared_ptr<JSONNode> rows;
        {
            const JSONDocument document(
                writeFile(dir, QStringLiteral("n.json"), R"({"rows":[{"a":"kept"}]})"));
            rows = document.root()->child(0).node;
        }
        // The children of rows are first asked for after the document is gone, so the node has to
        // hold on to what it needs to find them.
        QCOMPARE(rows->value({0, 0})->shallow().text, QStringLiteral("kept"));
    }

    void servesSeveralThreads()
    {
        QByteArray bytes = "[";
        for (int i = 0; i < 2000; ++i)
            bytes += (i ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(i) +
                     ",\"v\":[\"a\",\"b\"]}";
        bytes += "]";
        const QTemporaryDir dir;
        const JSONDocument document(writeFile(dir, QStringLiteral("t.json"), bytes));
        // Mismatches are counted here because a failing QCOMPARE would leave only the thread's
        // function, not the test.
        std::atomic<int> wrong = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 2000; ++i) {
                    // 7 shares no factor with 2000, so every thread visits each record once, and t
                    // * 13 gives each its own start: thread 1 goes 13, 20, 27 and so on.
                    const int at = (i * 7 + t * 13) % 2000;
                    const auto record = document.root()->child(at).node;
                    if (record->child(0).node->shallow().text != QString::number(at) ||
                        record->value({1, 1})->shallow().text != QStringLiteral("b"))
                        ++wrong;
                }
                // The quotes are part of the query, and the search looks at decoded strings, where
                // b has none, so nothing may be found.
                if (document.find(QStringLiteral("\"b\""), 10, [] { return false; }).size() != 0)
                    ++wrong;
            });
        }
        for (auto &thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
        // After the threads are done, a position still gives one shared node and not a new one for
        // each caller.
        QCOMPARE(document.root()->child(5).node.get(), document.root()->child(5).node.get());
    }

    // Bytes of any kind open or are refused with a sentence, and whatever opens can be walked,
    // shown and searched without a crash or a hang.
    void survivesAnyBytes()
    {
        const QList<QByteArray> seeds = {
            "{\"a\":[1,2,{\"b\":\"c\\\"d\"}],\"e\":null,\"f\":[true,false,-1.5e3]}",
            "[{\"x\":\"\\u00e9\\ud83d\\ude00\"},{\"y\":[[[]]]}]",
            "{\"a\":1}\n{\"b\":[2]}\n\"s\"\n",
            "\xEF\xBB\xBF [\"\\\\\", \"]\", {}]",
        };
        // The fixed seed makes each run try the same 400 files, so a failure can be repeated.
        QRandomGenerator random(11);
        const char noise[] = "[]{}\",:\\ u0aE.-\n\xFF";
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fuzz.json"));
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes = seeds.at(random.bounded(int(seeds.size())));
            // One to six edits a round. The place drawn may equal the size, where an insertion
            // appends and a removal is skipped.
            for (int e = 1 + int(random.bounded(6)); e > 0; --e) {
                const int at = int(random.bounded(int(bytes.size()) + 1));
                // sizeof noise counts the closing zero byte, which the - 1 keeps out of the draw.
                if (random.bounded(2))
                    bytes.insert(at, noise[random.bounded(int(sizeof noise) - 1)]);
                else if (at < bytes.size())
                    bytes.remove(at, 1);
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            std::unique_ptr<JSONDocument> document;
            try {
                document = std::make_unique<JSONDocument>(path);
            } catch (const EngineError &error) {
                QVERIFY(!error.message.isEmpty());
                continue;
            }
            // Walks level by level and stops after 200 nodes, which bounds the time of a round.
            // Only value() may throw on a faulty node; an exception from the other calls isn't
            // caught.
            QList<std::shared_ptr<JSONNode>> pending{document->root()};
            for (int visited = 0; !pending.isEmpty() && visited < 200; ++visited) {
                const auto node = pending.takeFirst();
                node->shallow();
                node->isRecords();
                node->text(true);
                node->bytes();
                try {
                    node->value();
                } catch (const EngineError &) {
                }
                for (qsizetype i = 0; i < node->count().value_or(0); ++i)
                    pending.append(node->child(i).node);
                // The position just past the last child gives no node. For a node without a count,
                // that is position 0.
                QVERIFY(!node->child(node->count().value_or(0)).node);
            }
            document->find(QStringLiteral("a"), 20, [] { return false; });
        }
    }

    // A file large enough to be read block by block through the mapping, with its pages let go
    // behind the walk.
    void readsALargerFile()
    {
        QByteArray bytes = "{\"meta\":{\"n\":200000},\"rows\":[\n";
        for (int i = 0; i < 200000; ++i)
            bytes += (i ? ",\n" : "") + QByteArray("{\"id\":") + QByteArray::number(i) +
                     ",\"text\":\"caf\\u00e9 \\\"quoted\\\" " + QByteArray::number(i * 3) + "\"}";
        bytes += "\n]}\n";
        const QTemporaryDir dir;
        const JSONDocument document(writeFile(dir, QStringLiteral("big.json"), bytes));
        // meta comes first but is no list of records, so the table is rows at position 1.
        QVERIFY(document.tablePath() == Path{1});
        const auto rows = document.root()->value(*document.tablePath());
        QCOMPARE(countOf(rows), 200000);
        QCOMPARE(rows->child(199999).node->child(1).node->shallow().text,
                 QString::fromUtf8("café \"quoted\" 599997"));
        // The query matches the decoded text, with plain quotes and in another case. 599997 is 3 ×
        // 199999, so only the last row has it.
        QCOMPARE(document.find(QStringLiteral("\"QUOTED\" 599997"), 5, [] { return false; }),
                 (QList<Path>{{1, 199999, 1}}));
    }

    // Files long enough that opening shares the walk among threads: what opens and what fails
    // is what one thread finds, the failure on the line of the first fault.
    void opensLongFiles_data()
    {
        // A file is put together from open, 200,000 records joined by between, and close. faulty
        // is the record replaced by fault, and -1 there or in commaless means none. An empty
        // failure means that the file has to open.
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("between");
        QTest::addColumn<QByteArray>("close");
        QTest::addColumn<int>("faulty");
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<int>("commaless"); // a record without the comma after its id
        QTest::addColumn<QString>("failure");
        // Record i is on line i + 2, or i + 1 in JSON Lines.
        QTest::newRow("list") << QByteArray("[\n") << QByteArray(",\n") << QByteArray("\n]\n") << -1
                              << QByteArray() << -1 << QString();
        QTest::newRow("no colon near the end")
            << QByteArray("[\n") << QByteArray(",\n") << QByteArray("\n]\n") << 190000
            << QByteArray("{\"a\" 1}") << -1
            << sentence("a colon was expected after a key", 190002);
        QTest::newRow("too deep in a record")
            << QByteArray("[\n") << QByteArray(",\n") << QByteArray("\n]\n") << 150000
            << "{\"a\":" + repeated("[", 520) + repeated("]", 520) + "}" << -1
            << sentence("it is nested too deep", 150002);
        QTest::newRow("records in an object")
            << QByteArray("{\"meta\":{\"n\":1},\"rows\":[\n") << QByteArray(",\n")
            << QByteArray("\n]}\n") << -1 << QByteArray() << -1 << QString();
        QTest::newRow("no comma in an object")
            << QByteArray("{\"rows\":[\n") << QByteArray(",\n") << QByteArray("\n]}") << -1
            << QByteArray() << 170000
            << sentence("a comma or a closing brace was expected", 170002);
        // Another thread may meet the missing comma in record 170000 before the fault in record
        // 120000 is found, but the sentence still has to name the earlier one.
        QTest::newRow("the first of two faults")
            << QByteArray("{\"rows\":[\n") << QByteArray(",\n") << QByteArray("\n]}") << 120000
            << QByteArray("{\"a\":1,}") << 170000 << sentence("a key was expected", 120002);
        QTest::newRow("JSON Lines") << QByteArray() << QByteArray("\n") << QByteArray("\n") << -1
                                    << QByteArray() << -1 << QString();
        QTest::newRow("JSON Lines, last line cut")
            << QByteArray() << QByteArray("\n") << QByteArray("\n") << 199999
            << QByteArray("{\"a\":\"cut") << -1 << sentence("a string isn't closed", 200001);
    }
    void opensLongFiles()
    {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, between);
        QFETCH(QByteArray, close);
        QFETCH(int, faulty);
        QFETCH(QByteArray, fault);
        QFETCH(int, commaless);
        QFETCH(QString, failure);
        const int count = 200000; // some 19 MB
        QByteArray bytes = open;
        // Sets aside 100 bytes a record, which spares copying the array as it grows.
        bytes.reserve(count * 100);
        for (int i = 0; i < count; ++i) {
            bytes += i ? between : QByteArray();
            if (i == faulty) {
                bytes += fault;
                continue;
            }
            bytes += "{\"id\":" + QByteArray::number(i) + (i == commaless ? " " : ",") +
                     "\"name\":\"Person " + QByteArray::number(i) +
                     "\",\"tags\":[\"a\",\"b\\u00e9\"],\"address\":{\"zip\":\"" +
                     QByteArray::number(10000 + i % 89999) + "\"},\"on\":true}";
        }
        bytes += close;
        const QTemporaryDir dir;
        // The JSON Lines rows use the same .json name, so they have to be recognized by their
        // content.
        const QString path = writeFile(dir, QStringLiteral("long.json"), bytes);
        bytes.clear();
        if (!failure.isEmpty()) {
            QCOMPARE(openFailure(path), failure);
            return;
        }
        const JSONDocument document(path);
        const auto records = document.root()->value(*document.tablePath());
        QCOMPARE(countOf(records), count);
        // Takes records from both ends and from the middle, as positions would be off after a
        // place where the threads' shares were joined wrongly.
        for (const int i : {0, 1, 123457, count - 1})
            QCOMPARE(records->child(i).node->child(0).node->shallow().text, QString::number(i));
        QCOMPARE(records->child(count - 1).node->text(false),
                 QStringLiteral(R"({"id":199999,"name":"Person 199999","tags":["a","bé"],)"
                                R"("address":{"zip":"30001"},"on":true})"));
    }
};

TESSARY_TEST(JSONDocumentTests);
#include "JSONDocumentTests.moc"
