#include "GraphSupport.h"
#include "Model/App/Settings.h"
#include "Platform/Defaults.h"
#include "Structure/GraphModel.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Path = GraphModel::Path;

// Settings of the test's own, in a folder of their own.
struct Store {
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("settings.json"))};
    Settings settings{defaults};
};

// 40 members: of the first 30, every third a number and the others non-empty objects (20 of
// them), then objects only.
QByteArray forty()
{
    QByteArray bytes = "{";
    for (int at = 0; at < 40; ++at) {
        const QByteArray value = at < 30 && at % 3 == 0 ? QByteArray("7") : QByteArray("{\"v\":1}");
        bytes += (at ? ",\"m" : "\"m") + QByteArray::number(at) + "\":" + value;
    }
    return bytes + "}";
}

// [4] an object whose [4, 2] is a list of 40 items, each an object.
QByteArray deep()
{
    return "[0, 1, 2, 3, {\"a\": 1, \"b\": 2, \"c\": [" + QByteArray("{\"x\": 1}, ").repeated(39) +
           "{\"x\": 1}]}]";
}

QSet<Path> set(const QList<Path> &paths)
{
    return QSet<Path>(paths.cbegin(), paths.cend());
}

} // namespace

// The state of one graph: the first opening, opening and closing, revealing a match, dragged
// corners and Tidy Up, and the mini map's stored switch, without any widget.
class GraphModelTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstOpening()
    {
        Store store;
        const GraphDocument document(forty());
        GraphModel graph(store.settings);
        QSignalSpy laid(&graph, &GraphModel::layoutChanged);
        graph.start(document.root(), std::nullopt);
        // The first 12 non-empty objects among the first 30; never the 31st member.
        QList<Path> expected;
        for (qsizetype at = 0; expected.size() < 12; ++at)
            if (at % 3 != 0)
                expected.append(Path{at});
        QCOMPARE(graph.open(), set(expected));
        QCOMPARE(graph.layout().cards.size(), qsizetype(13));
        QCOMPARE(graph.layout().cards.first().title, QStringLiteral("the file"));
        QCOMPARE(laid.count(), 1);

        // A graph starts once: another root changes nothing.
        const GraphDocument other(GraphJSON::numbers(3));
        graph.start(other.root(), Path{1});
        QCOMPARE(graph.root(), document.root());
        QCOMPARE(graph.open(), set(expected));
    }

    void tableIsOpenDownToIt()
    {
        Store store;
        const GraphDocument document(
            R"({"a": 1, "b": 2, "c": [[0, 1, 2, 3, 4, [{"x": 1}, {"x": 2}]]]})");
        GraphModel graph(store.settings);
        graph.start(document.root(), Path{2, 0, 5});
        QCOMPARE(graph.open(), set({Path{2}, Path{2, 0}, Path{2, 0, 5}}));
        QVERIFY(cardOf(graph.layout(), Path{2, 0, 5}));
    }

    // Paths are lists of integers: closing [1] closes [1, 3] and [1, 3, 0] but not [12].
    void closingClosesWhatIsInside()
    {
        Store store;
        const GraphDocument document(GraphJSON::object(14, GraphJSON::object(4, "{\"v\": [1]}")));
        GraphModel graph(store.settings);
        graph.start(document.root(), std::nullopt);
        for (const Path &path : {Path{1, 3}, Path{1, 3, 0}, Path{12}})
            graph.toggle(path);
        QVERIFY(graph.open().contains(Path{1, 3, 0}));
        QVERIFY(cardOf(graph.layout(), Path{1, 3, 0}));
        QSignalSpy opened(&graph, &GraphModel::openChanged);
        graph.toggle(Path{1});
        QCOMPARE(opened.count(), 1);
        for (const Path &path : {Path{1}, Path{1, 3}, Path{1, 3, 0}})
            QVERIFY(!graph.open().contains(path));
        QVERIFY(graph.open().contains(Path{12}));
        QVERIFY(graph.open().contains(Path{10}));
        QVERIFY(!cardOf(graph.layout(), Path{1}));
        // Opened again, only its own card comes back.
        graph.toggle(Path{1});
        QVERIFY(cardOf(graph.layout(), Path{1}));
        QVERIFY(!cardOf(graph.layout(), Path{1, 3}));
    }

    void reveal()
    {
        Store store;
        const GraphDocument document(deep());
        GraphModel graph(store.settings);
        graph.start(document.root(), std::nullopt);
        QCOMPARE(graph.open(), set({Path{4}}));
        QSignalSpy asked(&graph, &GraphModel::focusVersionChanged);
        graph.reveal(Path{4, 2, 7});
        QVERIFY(graph.open().contains(Path{4, 2}));
        QVERIFY(!graph.open().contains(Path{4, 2, 7}));
        const GraphLayout::Card *list = cardOf(graph.layout(), Path{4, 2});
        QVERIFY(list);
        QVERIFY(graph.focus());
        QCOMPARE(graph.layout().cards.at(*graph.focus()).path, (Path{4, 2}));
        QCOMPARE(graph.focusVersion(), 1);
        // The same match again asks again.
        graph.reveal(Path{4, 2, 7});
        QCOMPARE(graph.focusVersion(), 2);
        QCOMPARE(asked.count(), 2);
        // With a card of its own, the match is centred on that card.
        graph.toggle(Path{4, 2, 7});
        graph.reveal(Path{4, 2, 7});
        QCOMPARE(graph.layout().cards.at(*graph.focus()).path, (Path{4, 2, 7}));
        // Past the 30th item no card shows it: no focus, and the request still counts.
        graph.reveal(Path{4, 2, 35});
        QCOMPARE(graph.focus(), std::nullopt);
        QCOMPARE(graph.focusVersion(), 4);
    }

    void movesAndTidyUp()
    {
        Store store;
        const GraphDocument document(R"({"a": {"x": 1}, "b": {"y": 2}, "c": {"z": 3}})");
        GraphModel graph(store.settings);
        graph.start(document.root(), std::nullopt);
        const qsizetype b = *graph.layout().card(Path{1});
        const QRectF laid = graph.layout().cards.at(b).frame;
        QSignalSpy changed(&graph, &GraphModel::layoutChanged);
        graph.move(b, QPointF(900, 40));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(graph.layout().cards.at(b).frame.topLeft(), QPointF(900, 40));
        QCOMPARE(graph.moved().value(Path{1}), QPointF(900, 40));
        graph.move(-1, QPointF(1, 1));
        graph.move(99, QPointF(1, 1));
        QCOMPARE(graph.moved().size(), qsizetype(1));
        // Other cards closing keep the dragged card where it was put.
        graph.toggle(Path{0});
        QCOMPARE(cardOf(graph.layout(), Path{1})->frame.topLeft(), QPointF(900, 40));
        graph.toggle(Path{0});
        const int fits = graph.fitVersion();
        graph.tidyUp();
        QVERIFY(graph.moved().isEmpty());
        QCOMPARE(cardOf(graph.layout(), Path{1})->frame, laid);
        QCOMPARE(graph.fitVersion(), fits + 1);
    }

    void mapSwitch_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<bool>("shows");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("a text") << QVariant(QStringLiteral("false")) << true;
        QTest::newRow("a number") << QVariant(0) << true;
    }
    void mapSwitch()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shows);
        Store store;
        if (stored.isValid())
            store.settings.setValue(QStringLiteral("graphMap"), stored);
        GraphModel graph(store.settings);
        QCOMPARE(graph.showsMap(), shows);
        graph.setShowsMap(!shows);
        QCOMPARE(store.settings.value(QStringLiteral("graphMap")), QVariant(!shows));
        // A later graph, or a later launch, starts as it was left.
        GraphModel later(store.settings);
        QCOMPARE(later.showsMap(), !shows);
    }
};

TESSARY_TEST(GraphModelTests);
#include "GraphModelTests.moc"
