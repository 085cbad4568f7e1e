/*
 * Tests the geometry of the card graph without a canvas: each case parses a JSON document, builds
 * a GraphLayout from a set of open paths and optional dragged corners, and compares frames, rows,
 * hits or card lookups with numbers worked out by hand. The helpers at the top turn short strings
 * into paths and corners so that a data row can state a whole setup. Cards come out depth first
 * with the top card at index 0, and the tests lean on that order whenever they name a card by
 * index.
 */
#include "GraphSupport.h"
#include "Structure/GraphLayout.h"
#include "TestRegistry.h"

#include <QtTest>

namespace {

using Path = GraphLayout::Path;

// Paths written "0;1;0.2": ";" between paths, "." between positions; "root" is the empty path.
QList<Path> paths(const QString &text)
{
    // Empty text gives an empty list, meaning nothing is open, while "root" gives one path with no
    // positions. "0;0.2" gives {0} and {0, 2}. A position that is not a number would silently
    // become 0, since the result of toLongLong is not checked.
    QList<Path> all;
    for (const QString &one : text.split(u';', Qt::SkipEmptyParts)) {
        Path path;
        if (one != QLatin1StringView("root"))
            for (const QString &position : one.split(u'.'))
                path.append(position.toLongLong());
        all.append(path);
    }
    return all;
}

// Only the first path of the text counts. Empty text and "root" both give the empty path, which
// stands for the top card.
Path path(const QString &text)
{
    const QList<Path> all = paths(text);
    return all.isEmpty() ? Path{} : all.first();
}

// Corners written "1=1000,500;0.2=10,20".
QHash<Path, QPointF> corners(const QString &text)
{
    // Each part must hold one "=" and one ",", as the pieces are taken by index without a check.
    // "0.2=10,20" becomes the path {0, 2} with its top left corner at (10, 20); a path given twice
    // keeps the later corner.
    QHash<Path, QPointF> all;
    for (const QString &one : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList sides = one.split(u'=');
        const QStringList xy = sides.at(1).split(u',');
        all.insert(path(sides.at(0)), QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()));
    }
    return all;
}

GraphLayout layoutOf(const GraphDocument &document, const QString &open, const QString &moved = {})
{
    // The list is kept in a variable because the set is built from a begin and an end iterator,
    // which must come from the same list.
    const QList<Path> opened = paths(open);
    return GraphLayout(document.root(), QStringLiteral("the file"),
                       QSet<Path>(opened.cbegin(), opened.cend()), corners(moved));
}

// Two open objects of the top level, a with 2 members and b with 4.
const QByteArray ab = R"({"a": {"x": 1, "y": 2}, "b": {"p": 1, "q": 2, "r": 3, "s": 4}})";

// A of 31 members, whose first is an open object of one member, then B.
QByteArray tall()
{
    // The object is left unclosed here so that the loop can append to it; its closing brace is
    // added in the return. With x at position 0 and m1 to m30 after it, A has 31 members, one more
    // than a card lists.
    QByteArray a = R"({"x": {"n": 1})";
    for (int at = 1; at < 31; ++at)
        a += ",\"m" + QByteArray::number(at) + "\": " + QByteArray::number(at);
    return "{\"A\": " + a + "}, \"B\": {\"m\": 1}}";
}

} // namespace

// The card layout over real documents: the columns and stacked blocks, the card heights, the
// 400-card cut, dragged corners, hit tests and finding the card that shows a path.
class GraphLayoutTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The default locale holds for the whole process, so it is fixed for these tests and put back
    // to the system's afterwards.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void geometry_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QRectF>("frame");
        // A card is 36 units of head, 23 for each row and 6 under the last: 36 + 30 × 23 + 6 =
        // 732.
        QTest::newRow("30 items") << GraphJSON::numbers(30) << ""
                                  << ""
                                  << "root" << QRectF(0, 0, 300, 732);
        // Item 31 is not listed itself but adds the line that counts the rest, so the height grows
        // by one row to 755. Longer lists grow no further.
        QTest::newRow("31 items, one more line") << GraphJSON::numbers(31) << ""
                                                 << ""
                                                 << "root" << QRectF(0, 0, 300, 755);
        // Columns are 384 apart, a card's width of 300 and a gap of 84. Two rows make a 36 + 46 +
        // 6 = 88 high.
        QTest::newRow("a in the next column") << ab << "0;1"
                                              << ""
                                              << "0" << QRectF(384, 0, 300, 88);
        // Stacked cards stand 20 apart, so b starts at 88 + 20 = 108.
        QTest::newRow("b stacked under a") << ab << "0;1"
                                           << ""
                                           << "1" << QRectF(384, 108, 300, 134);
        // The block of a and b is 88 + 20 + 134 = 242 high, and the top card of 88 is centred on
        // it: (242 - 88) / 2 = 77.
        QTest::newRow("the top centred on its block") << ab << "0;1"
                                                      << ""
                                                      << "root" << QRectF(0, 77, 300, 88);
        // The child is far shorter than its parent, so its column starts at the block's top
        // instead of being centred beside the parent.
        QTest::newRow("a tall card's child") << tall() << "0;0.0;1"
                                             << ""
                                             << "0.0" << QRectF(768, 0, 300, 65);
        QTest::newRow("a tall card stays at its block's top") << tall() << "0;0.0;1"
                                                              << ""
                                                              << "0" << QRectF(384, 0, 300, 755);
        // A block is as high as the taller of a card and its children. A reaches down to 755, so B
        // starts at 775, though A's child ends at 65.
        QTest::newRow("the next block starts under the tall card")
            << tall() << "0;0.0;1"
            << ""
            << "1" << QRectF(384, 775, 300, 65);
        QTest::newRow("a moved card keeps its corner") << ab << "0;1"
                                                       << "1=1000,500"
                                                       << "1" << QRectF(1000, 500, 300, 134);
        // The stacking still reserves b's 134 units, which is why the top card stays at 77; the
        // dragged corner replaces b's own place only.
        QTest::newRow("the others stand as if it hadn't moved") << ab << "0;1"
                                                                << "1=1000,500"
                                                                << "root" << QRectF(0, 77, 300, 88);
        // A corner for a path that is not open adds no card and shifts none: a, now alone in its
        // column, stands at its top.
        QTest::newRow("a closed card's corner is kept for later") << ab << "0"
                                                                  << "1=1000,500"
                                                                  << "0" << QRectF(384, 0, 300, 88);
    }
    void geometry()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, open);
        QFETCH(QString, moved);
        QFETCH(QString, card);
        QFETCH(QRectF, frame);
        const GraphDocument document(json);
        const GraphLayout layout = layoutOf(document, open, moved);
        const GraphLayout::Card *found = cardOf(layout, path(card));
        // Stops the case when the path has no card, before the pointer is read.
        QVERIFY(found);
        QCOMPARE(found->frame, frame);
        QVERIFY(!layout.cut);
    }

    void rows()
    {
        const GraphDocument thirty(GraphJSON::numbers(30));
        const GraphLayout full = layoutOf(thirty, {});
        QCOMPARE(full.cards.size(), qsizetype(1));
        QCOMPARE(full.cards.first().rows.size(), qsizetype(30));
        QCOMPARE(full.cards.first().more, qsizetype(0));
        QCOMPARE(full.cards.first().title, QStringLiteral("the file"));
        QCOMPARE(full.cards.first().rows.at(29).label, QStringLiteral("29"));
        QCOMPARE(full.cards.first().rows.at(29).path, Path{29});
        const GraphDocument longer(GraphJSON::numbers(1234));
        const GraphLayout cut = layoutOf(longer, {});
        QCOMPARE(cut.cards.first().rows.size(), qsizetype(30));
        // The rows listed and the count left over add up to the whole: 30 + 1,204 = 1,234.
        QCOMPARE(cut.cards.first().more, qsizetype(1204));
        // A card takes the label of the row that opened it.
        const GraphDocument pair(ab);
        const GraphLayout opened = layoutOf(pair, QStringLiteral("1"));
        QCOMPARE(opened.cards.size(), qsizetype(2));
        QCOMPARE(opened.cards.at(1).title, QStringLiteral("b"));
        // A row's child is an index into the layout's cards, not a path; it is unset for a closed
        // object such as a.
        QCOMPARE(opened.cards.first().rows.at(1).child, std::optional<qsizetype>(1));
        QCOMPARE(opened.cards.first().rows.at(0).child, std::nullopt);
    }

    void nothingToDraw_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number") << QByteArray("12");
        QTest::newRow("string") << QByteArray("\"text\"");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("empty list") << QByteArray("[]");
    }
    void nothingToDraw()
    {
        QFETCH(QByteArray, json);
        const GraphDocument document(json);
        // The top and its first member are asked to be open, so the missing cards come from the
        // value having no members and not from everything being closed.
        const GraphLayout layout = layoutOf(document, QStringLiteral("root;0"));
        QVERIFY(layout.cards.isEmpty());
        QVERIFY(!layout.cut);
        QVERIFY(layout.extent().isEmpty());
        QCOMPARE(layout.hit(QPointF(1, 1)), std::nullopt);
    }

    // Depth first: the top, then each first-level card followed by its 30 children: 1 + 12 × 31
    // cards, then [12] and 26 of its children make 400. The next open child gets no card.
    void cutAtFourHundredCards()
    {
        const GraphDocument document(GraphJSON::object(30, GraphJSON::object(30, "{\"v\": 1}")));
        QStringList open;
        for (int first = 0; first <= 12; ++first) {
            open.append(QString::number(first));
            // The twelve earlier cards open all 30 children, and the last opens 26, which lands
            // exactly on the limit.
            for (int second = 0; second < (first < 12 ? 30 : 26); ++second)
                open.append(QStringLiteral("%1.%2").arg(first).arg(second));
        }
        const GraphLayout full = layoutOf(document, open.join(u';'));
        QCOMPARE(full.cards.size(), qsizetype(400));
        // Reaching 400 is not a cut; the flag is set only once an open card finds no room.
        QVERIFY(!full.cut);

        // Both added paths come after the 400th card in depth-first order, one as a child of [12]
        // and one at the first level, so neither gets a card.
        open.append(QStringLiteral("12.26"));
        open.append(QStringLiteral("29"));
        const GraphLayout over = layoutOf(document, open.join(u';'));
        QCOMPARE(over.cards.size(), qsizetype(400));
        QVERIFY(over.cut);
        const GraphLayout::Card *twelve = cardOf(over, Path{12});
        QVERIFY(twelve);
        // Row 26 stays listed without a child, while row 25 holds the last card that fitted.
        QCOMPARE(twelve->rows.at(26).child, std::nullopt);
        QCOMPARE(twelve->rows.at(25).child.has_value(), true);
        // The top card still lists the row whose card was not added.
        QCOMPARE(over.cards.first().rows.at(29).child, std::nullopt);
        QCOMPARE(over.cards.first().rows.size(), qsizetype(30));
    }

    void hits_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("card"); // -1: none
        QTest::addColumn<int>("row");  // -1: none
        // The top card at (0, 77), a at (384, 0), b at (384, 108), as above.
        QTest::newRow("the top card's head") << QPointF(10, 80) << 0 << -1;
        QTest::newRow("its corner") << QPointF(0, 77) << 0 << -1;
        QTest::newRow("its first row") << QPointF(10, 77 + 36) << 0 << 0;
        // The point is 83 below b's top; less the head of 36 that is 47, and 47 / 23 falls in row
        // 2. b is card 2 because a comes before it.
        QTest::newRow("b's third row") << QPointF(400, 108 + 36 + 46 + 1) << 2 << 2;
        // 97 units below the head is past the four rows' 92, so the hit names the card but no row.
        QTest::newRow("b's margin under its rows") << QPointF(400, 108 + 134 - 1) << 2 << -1;
        // b spans 384 to 684, and the right edge belongs to no card although the top left corner
        // does.
        QTest::newRow("b's right edge is outside") << QPointF(684, 120) << -1 << -1;
        QTest::newRow("between the columns") << QPointF(350, 100) << -1 << -1;
    }
    void hits()
    {
        QFETCH(QPointF, point);
        QFETCH(int, card);
        QFETCH(int, row);
        const GraphDocument document(ab);
        const GraphLayout layout = layoutOf(document, QStringLiteral("0;1"));
        const std::optional<GraphLayout::Hit> hit = layout.hit(point);
        if (card < 0) {
            QCOMPARE(hit, std::nullopt);
            return;
        }
        QVERIFY(hit);
        QCOMPARE(hit->card, qsizetype(card));
        QCOMPARE(hit->row, row < 0 ? std::nullopt : std::optional<qsizetype>(row));
    }

    void hitTheMoreLineAndOverlaps()
    {
        const GraphDocument longer(GraphJSON::numbers(31));
        const GraphLayout more = layoutOf(longer, {});
        // The line after the 30 rows stands for many items, so it hits the card without naming a
        // row; the point one row higher still gives row 29.
        QCOMPARE(more.hit(QPointF(20, 36 + 23 * 30 + 5)), (GraphLayout::Hit{0, std::nullopt}));
        QCOMPARE(more.hit(QPointF(20, 36 + 23 * 29 + 5)), (GraphLayout::Hit{0, 29}));
        // a dragged over b: the later card, drawn over the other, is hit.
        const GraphDocument document(ab);
        // a now covers 108 to 196 in b's column, and the point at 148 lies in the first row of
        // both cards. Only the card index tells them apart.
        const GraphLayout layout =
            layoutOf(document, QStringLiteral("0;1"), QStringLiteral("0=384,108"));
        QCOMPARE(layout.hit(QPointF(400, 108 + 40)), (GraphLayout::Hit{2, 0}));
    }

    void cardShowing()
    {
        const GraphDocument document(ab);
        const GraphLayout layout = layoutOf(document, QStringLiteral("0"));
        QCOMPARE(layout.card(Path{1}), std::optional<qsizetype>(0)); // closed: the row's card
        QCOMPARE(layout.card(Path{0}), std::optional<qsizetype>(1)); // open: its own card
        QCOMPARE(layout.card(Path{0, 1}), std::optional<qsizetype>(1));
        QCOMPARE(layout.card(Path{}), std::optional<qsizetype>(0));
        // b is closed, so no card lists its members and its third one is not found, although the
        // document has it. The next path fails because the top level has only two members.
        QCOMPARE(layout.card(Path{1, 2}), std::nullopt);
        QCOMPARE(layout.card(Path{5}), std::nullopt);
    }
};

TESSARY_TEST(GraphLayoutTests);
#include "GraphLayoutTests.moc"
