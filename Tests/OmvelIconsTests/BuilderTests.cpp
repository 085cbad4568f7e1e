/*
 * Checks the outline builders mostly by comparing the path text they write with text worked out
 * beforehand, so a changed digit, arc flag or command letter fails even where the drawn shape
 * would look the same. The data slots fill the tables that the slots of the same name read row by
 * row. Winding is measured on the parsed path instead, and the star and cog are checked by their
 * opening corners and by counting commands.
 */
#include "Outline.h"
#include "TestRegistry.h"

#include <QtTest>

#include <cmath>

// The shape builders and transforms, by the exact text they write.
class BuilderTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbers_data()
    {
        // Numbers are expected with at most three decimals and no trailing zeros. A value that
        // rounds to zero must also lose its sign: -0.0004 gives "0", not "-0".
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("negative whole") << -3.0 << "-3";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("rounds to zero") << 0.0004 << "0";
        QTest::newRow("negative rounds to zero") << -0.0004 << "0";
        QTest::newRow("rounds to whole") << 2.0004 << "2";
        QTest::newRow("one third") << 1.0 / 3.0 << "0.333";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("negative") << -3.75 << "-3.75";
        QTest::newRow("half away from zero") << 0.0125 << "0.013";
        QTest::newRow("negative half away from zero") << -0.0125 << "-0.013";
        QTest::newRow("large") << 123456.789 << "123456.789";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Outline::n(value), text);
    }

    void builders_data()
    {
        QTest::addColumn<Outline>("built");
        QTest::addColumn<QString>("text");
        // The circle is two half arcs between its leftmost and rightmost points, 12 - 9.25 = 2.75
        // and 12 + 9.25 = 21.25. The sweep flag, the fifth arc number, is 0 here and 1 for the
        // hole, which makes them run opposite ways.
        QTest::newRow("circle") << Outline::circle(12, 12, 9.25)
                                << "M2.75 12A9.25 9.25 0 1 0 21.25 12A9.25 9.25 0 1 0 2.75 12Z";
        QTest::newRow("hole") << Outline::hole(12, 12, 3)
                              << "M9 12A3 3 0 1 1 15 12A3 3 0 1 1 9 12Z";
        QTest::newRow("ellipse") << Outline::ellipse(12, 13, 9.25, 3.6)
                                 << "M2.75 13A9.25 3.6 0 1 0 21.25 13A9.25 3.6 0 1 0 2.75 13Z";
        QTest::newRow("rect") << Outline::rect(3, 5, 18, 14, 2)
                              << "M5 5H19A2 2 0 0 1 21 7V17A2 2 0 0 1 19 19H5A2 2 0 0 1 3 17V7A2 "
                                 "2 0 0 1 5 5Z";
        QTest::newRow("square rect") << Outline::rect(3, 5, 18, 14, 0) << "M3 5H21V19H3Z";
        // The height is 3, so the radius of 4 is cut to 1.5. The upright sides then have no length
        // left, which is why V6.5 follows an arc that already ends at 6.5.
        QTest::newRow("rect radius cut to half the height")
            << Outline::rect(3, 5, 18, 3, 4)
            << "M4.5 5H19.5A1.5 1.5 0 0 1 21 6.5V6.5A1.5 1.5 0 0 1 19.5 8H4.5A1.5 1.5 0 0 1 3 "
               "6.5V6.5A1.5 1.5 0 0 1 4.5 5Z";
        QTest::newRow("window") << Outline::window(6, 8, 12, 9, 1.5)
                                << "M7.5 8A1.5 1.5 0 0 0 6 9.5V15.5A1.5 1.5 0 0 0 7.5 17H16.5A1.5 "
                                   "1.5 0 0 0 18 15.5V9.5A1.5 1.5 0 0 0 16.5 8Z";
        QTest::newRow("shape") << Outline::shape({{4, 4}, {20, 4}, {12, 18}}, 2)
                               << "M5.71 6.992A2 2 0 0 1 7.446 4L16.554 4A2 2 0 0 1 18.29 "
                                  "6.992L13.736 14.961A2 2 0 0 1 10.264 14.961Z";
        // An open path keeps its two ends sharp and rounds only the corner between them. At (20,
        // 4) the sides meet at about 60.26 degrees, so the arc starts 2 / tan(30.13°) = 3.446
        // before the corner, at x = 16.554.
        QTest::newRow("open path") << Outline::path({{4, 4}, {20, 4}, {12, 18}}, 2)
                                   << "M4 4L16.554 4A2 2 0 0 1 18.29 6.992L12 18";
        QTest::newRow("straight run stays sharp")
            << Outline::path({{4, 4}, {12, 4}, {20, 4}}, 2) << "M4 4L12 4L20 4";
        QTest::newRow("two points ignore the radius")
            << Outline::shape({{4, 4}, {20, 4}}, 2) << "M4 4L20 4Z";
        QTest::newRow("no radius")
            << Outline::shape({{4, 4}, {20, 4}, {12, 18}}, 0) << "M4 4L20 4L12 18Z";
        QTest::newRow("one point") << Outline::shape({{4, 4}}, 2) << "";
        QTest::newRow("no points") << Outline::path({}, 2) << "";
        // The doubled point gives a side of zero length, which has no direction to measure a turn
        // from, so both copies are written as they are.
        QTest::newRow("repeated point stays sharp")
            << Outline::path({{4, 4}, {12, 4}, {12, 4}, {12, 12}}, 2) << "M4 4L12 4L12 4L12 12";
        // The path turns from rightward to upward, so the arc's sweep flag is 0. At a right angle
        // the cut equals the radius: it leaves at (11, 4) and rejoins at (12, 3).
        QTest::newRow("counter-clockwise turn")
            << Outline::path({{4, 4}, {12, 4}, {12, 0}}, 1) << "M4 4L11 4A1 1 0 0 0 12 3L12 0";
        // Angle 0 points straight up and corners follow clockwise. The second one, at 60 degrees,
        // is 12 + 9 sin 60° = 19.794 across and 12 - 9 cos 60° = 7.5 down.
        QTest::newRow("hexagon") << Outline::sided(12, 12, 6, 9, 0, 0)
                                 << "M12 3L19.794 7.5L19.794 16.5L12 21L4.206 16.5L4.206 7.5Z";
        QTest::newRow("no sides") << Outline::sided(12, 12, 0, 9, 0, 0) << "";
        QTest::newRow("rays") << Outline::rays(12, 12, 4, 6, 9, 0)
                              << "M12 6L12 3M18 12L21 12M12 18L12 21M6 12L3 12";
        QTest::newRow("no rays") << Outline::rays(12, 12, 0, 6, 9, 0) << "";
        QTest::newRow("quarter arc") << Outline::arc(12, 12, 8, 0, 90) << "M12 4A8 8 0 0 1 20 12";
        // Arcs run clockwise from the first angle to the second, so 90 to 0 covers 270 degrees and
        // needs the large-arc flag, where 0 to 90 doesn't.
        QTest::newRow("arc backwards sweeps the long way")
            << Outline::arc(12, 12, 8, 90, 0) << "M20 12A8 8 0 1 1 12 4";
        QTest::newRow("full turn")
            << Outline::arc(12, 12, 8, 30, 30) << "M16 5.072A8 8 0 1 1 16 5.072";
        QTest::newRow("joined") << Outline("M1 1") + Outline("M2 2") << "M1 1 M2 2";
        // Mirroring maps x to 24 - x, so 4 becomes 20 and 10 becomes 14, while y stays.
        QTest::newRow("mirrored") << Outline("M4 6L10 6").mirrored() << "M20 6L14 6";
        QTest::newRow("placed") << Outline("M4 4L20 20").placed(0.5, 12, 12) << "M8 8L16 16";
        QTest::newRow("turned") << Outline("M12 4L12 8").turned(90, 12, 12) << "M20 12L16 12";
        // The t command has no control point of its own; it reflects the previous one, (7, 7),
        // through (8, 6) to get (9, 5). Mirrored, that is the 15 5 in the second Q.
        QTest::newRow("transforms write absolute commands and keep closes")
            << Outline("m4 4h2v2q1 1 2 0t2 0z").mirrored()
            << "M20 4L18 4L18 6Q17 7 16 6Q15 5 14 6Z";
        // Even at scale 1 the half circle comes out as two cubic quarters. Their control points
        // lie about 0.5523 of the radius along the tangent: 12 - 8 × 0.5523 = 7.582.
        QTest::newRow("transformed arcs are curves")
            << Outline("M4 12A8 8 0 0 1 20 12").placed(1, 12, 12)
            << "M4 12C4 7.582 7.582 4 12 4C16.418 4 20 7.582 20 12";
    }
    void builders()
    {
        QFETCH(Outline, built);
        QFETCH(QString, text);
        QCOMPARE(built.d, text);
    }

    void star()
    {
        // Tips at distance 9 alternate with inner corners at distance 4, 36 degrees apart. The
        // first inner corner is thus 12 + 4 sin 36° = 14.351 across and 12 - 4 cos 36° = 8.764
        // down.
        const QString text = Outline::star(12, 12, 5, 9, 4, 0).d;
        QVERIFY2(text.startsWith(QStringLiteral("M12 3L14.351 8.764L20.56 9.219")),
                 qPrintable(text));
        // Five tips and five inner corners make ten points; the first is the M, leaving nine
        // lines.
        QCOMPARE(text.count(u'L'), 9);
        QVERIFY(text.endsWith(u'Z'));
    }

    // Every closed builder but the hole and the window runs counter-clockwise or clockwise as
    // its comment says; measured by the signed area of the parsed outline (y downward, so a
    // positive sum runs clockwise on screen).
    void windings_data()
    {
        QTest::addColumn<Outline>("outline");
        QTest::addColumn<bool>("clockwise");
        QTest::newRow("circle") << Outline::circle(12, 12, 9) << false;
        QTest::newRow("ellipse") << Outline::ellipse(12, 12, 9, 4) << false;
        // The hole runs against the circle and the window against the rect, so under a nonzero
        // fill one cuts a gap in the other.
        QTest::newRow("hole") << Outline::hole(12, 12, 3) << true;
        QTest::newRow("rect") << Outline::rect(3, 5, 18, 14, 2) << true;
        QTest::newRow("window") << Outline::window(6, 8, 12, 9, 1.5) << false;
        QTest::newRow("cog") << Outline::cog(12, 12, 8, 9.6, 7.4, 0.36, 0.62, 0.9) << false;
    }
    void windings()
    {
        QFETCH(Outline, outline);
        QFETCH(bool, clockwise);
        const QPainterPath path = outline.path();
        const QPolygonF polygon = path.toFillPolygon();
        // This sum is twice the signed area, but only its sign matters. The square (0,0), (1,0),
        // (1,1), (0,1), (0,0) gives 2, clockwise on screen. No pair joins the last point to the
        // first, so the polygon has to end where it began.
        double area = 0;
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i)
            area += polygon[i].x() * polygon[i + 1].y() - polygon[i + 1].x() * polygon[i].y();
        QCOMPARE(area > 0, clockwise);
    }

    // The gear's corners are those of the tooth table, walked from the first corner the other
    // way round.
    void cogCorners()
    {
        const QString text = Outline::cog(12, 12, 8, 9.6, 7.4, 0.36, 0.62, 0.9).d;
        // Eight teeth with four corners each give 32 corners, each rounded by one arc.
        QCOMPARE(text.count(u'A'), 32);
        const QString sharp = Outline::cog(12, 12, 8, 9.6, 7.4, 0.36, 0.62, 0).d;
        const double pitch = 2 * M_PI / 8;
        const auto corner = [&](double distance, double angle) {
            return Outline::n(12 + distance * std::cos(angle)) + u' ' +
                   Outline::n(12 + distance * std::sin(angle));
        };
        // Straight up, as y grows downward: the first tooth is centred here. The factors 0.31 and
        // 0.18 below are half of the 0.62 and 0.36 passed in, as shares of the 45 degree pitch.
        const double middle = -M_PI / 2;
        // Angles fall along the walk, which is counter-clockwise on screen: from the first tooth's
        // foot at -103.95 degrees, across the gap to the next tooth's foot at -121.05, then out to
        // its tip at -126.9.
        QVERIFY2(sharp.startsWith(u'M' + corner(7.4, middle - pitch * 0.31) + u'L' +
                                  corner(7.4, middle - pitch + pitch * 0.31) + u'L' +
                                  corner(9.6, middle - pitch + pitch * 0.18)),
                 qPrintable(sharp));
        // With no radius the 32 corners are plain points: one M and 31 lines.
        QCOMPARE(sharp.count(u'L'), 31);
    }
};

// The static object made here registers the class before main starts; the test itself is built
// only when main reaches its entry.
TESSARY_TEST(BuilderTests);
#include "BuilderTests.moc"
