/*
 * Feeds path strings to Outline and checks the elements it reads, mostly by comparing the text
 * that Outline::data writes from them. Qt Test pairs a slot with the one of the same name ending
 * in _data and runs it once for each row there. The rows cover repeated numbers, input that stops
 * early, the reflected controls of smooth curves, and arcs. The remaining slots check single
 * cases, ending with the conversion to a QPainterPath.
 */
#include "Outline.h"
#include "TestRegistry.h"

#include <QtTest>

// Reading path text into paths, written back as text so that every element and number shows.
class PathTextTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("numbers after a move repeat as lines") << "M4 4 8 8 12 4"
                                                              << "M4 4L8 8L12 4";
        // The repeated pair is an offset from the point just reached: 4+2 and 4+0 give 6 4.
        QTest::newRow("relative move repeats as relative line") << "m4 4 2 0"
                                                                << "M4 4L6 4";
        QTest::newRow("line without its y is dropped") << "M2 2L5"
                                                       << "M2 2";
        QTest::newRow("numbers ahead of any command") << "5 5L6 6"
                                                      << "";
        QTest::newRow("numbers after a close are ignored") << "M1 1H5Z 3 3"
                                                           << "M1 1L5 1Z";
        // The number ends at the e, leaving the line with an x of 1 and no y, so no line is added.
        QTest::newRow("no exponent") << "M0 0L1e3 0"
                                     << "M0 0";
        QTest::newRow("second full stop starts a number") << "M1.5.5"
                                                          << "M1.5 0.5";
        QTest::newRow("signs touch") << "M-.5-1"
                                     << "M-0.5 -1";
        QTest::newRow("comma") << "M1,2"
                               << "M1 2";
        QTest::newRow("spaced comma") << "M1 , 2"
                                      << "M1 2";
        QTest::newRow("plus sign") << "M+1 +2"
                                   << "M1 2";
        QTest::newRow("trailing full stop") << "M5. 6"
                                            << "M5 6";
        QTest::newRow("tabs and line breaks") << "M1\t2\nL3\r\n4"
                                              << "M1 2L3 4";
        QTest::newRow("unknown letter stops") << "M2 2X4 4"
                                              << "M2 2";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "  \n"
                               << "";
        // Closing moves the current point back to 2 2, so l1 1 ends at 3 3, not at 7 3.
        QTest::newRow("relative after close starts at the subpath start") << "M2 2L6 2Zl1 1"
                                                                          << "M2 2L6 2ZL3 3";
        QTest::newRow("horizontal and vertical") << "M1 1H5V7h-2v-3"
                                                 << "M1 1L5 1L5 7L3 7L3 4";
        // All three points are offset from the curve's start at 1 1, not from one another.
        QTest::newRow("relative cubic offsets every point") << "M1 1c1 0 2 1 3 3"
                                                            << "M1 1C2 1 3 2 4 4";
        // The first control is the last one mirrored through the current point: 2*(8, 2) - (8, 8)
        // = (8, -4).
        QTest::newRow("smooth cubic reflects the last control")
            << "M2 2C2 8 8 8 8 2S14 -4 14 2"
            << "M2 2C2 8 8 8 8 2C8 -4 14 -4 14 2";
        // The line in between clears the earlier control, so the first control is the current
        // point, 10 2.
        QTest::newRow("smooth cubic after a line uses the current point")
            << "M2 2Q5 8 8 2L10 2S12 8 14 2"
            << "M2 2Q5 8 8 2L10 2C10 2 12 8 14 2";
        // The second set mirrors 2 -1, the control of the first set, through 2 0 and gets 2 1.
        QTest::newRow("repeated smooth cubic reflects its own control")
            << "M0 0C0 1 1 1 1 0S2 -1 2 0 3 1 3 0"
            << "M0 0C0 1 1 1 1 0C1 -1 2 -1 2 0C2 1 3 1 3 0";
        QTest::newRow("smooth quadratic reflects the control") << "M0 0Q1 1 2 0T4 0"
                                                               << "M0 0Q1 1 2 0Q3 -1 4 0";
        // The second T mirrors a control that was itself worked out: 3 -1 through 4 0 gives 5 1.
        QTest::newRow("smooth quadratic chain") << "M0 0Q1 1 2 0T4 0T6 0"
                                                << "M0 0Q1 1 2 0Q3 -1 4 0Q5 1 6 0";
        QTest::newRow("smooth quadratic alone uses the current point") << "M0 0T2 0"
                                                                       << "M0 0Q0 0 2 0";
        QTest::newRow("zero radius arc is a line") << "M4 12A0 8 0 0 1 20 12"
                                                   << "M4 12L20 12";
        // The line has no length but is still kept as an element.
        QTest::newRow("arc to its own start is a line") << "M4 12A8 8 0 0 1 4 12"
                                                        << "M4 12L4 12";
        QTest::newRow("arc missing its end stops") << "M4 12A8 8 0 0 1 20"
                                                   << "M4 12";
        QTest::newRow("arc flag must be 0 or 1") << "M4 12A8 8 0 2 1 20 12"
                                                 << "M4 12";
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QCOMPARE(Outline::data(Outline(text).elements()), read);
    }

    void arcs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("absolute") << "M4 12A8 8 0 0 1 20 12";
        // The ends are 16 apart, so a radius of 1 cannot reach; both radii grow to 8, giving the
        // same half circle.
        QTest::newRow("radii scaled up") << "M4 12A1 1 0 0 1 20 12";
        QTest::newRow("relative end point") << "M4 12a8 8 0 0 1 16 0";
    }
    // Each is the upper half circle about (12, 12): two curves of 90 degrees.
    void arcs()
    {
        QFETCH(QString, text);
        const Outline::Elements elements = Outline(text).elements();
        QCOMPARE(elements.size(), 3);
        QCOMPARE(elements[1].kind, Outline::Element::Kind::cubic);
        QCOMPARE(elements[2].kind, Outline::Element::Kind::cubic);
        QCOMPARE(elements[2].points[2], QPointF(20, 12));
        const QPointF top = elements[1].points[2];
        QVERIFY(std::abs(top.x() - 12) < 1e-9);
        QVERIFY(std::abs(top.y() - 4) < 1e-9);
        // The control length of a quarter circle: 4/3 tan(pi/8) of the radius.
        const double k = 8 * 4.0 / 3.0 * std::tan(M_PI / 8);
        // The curve leaves (4, 12) straight up, so its first control lies k, about 4.418, above
        // the start: y is about 7.582.
        QVERIFY(std::abs(elements[1].points[0].y() - (12 - k)) < 1e-9);
        QCOMPARE(Outline::data(elements), QStringLiteral("M4 12C4 7.582 7.582 4 12 4C16.418 4 20 "
                                                         "7.582 20 12"));
    }

    void arcFlagsTouch()
    {
        // The flags 1 and 1 touch each other and the end point's x.
        const Outline::Elements elements = Outline("M0 0a2 2 0 110 10").elements();
        // With only the move read, last() would not be the arc's curve and its points[2] would
        // mean nothing here.
        QVERIFY(elements.size() >= 2);
        QCOMPARE(elements.last().points[2], QPointF(0, 10));
    }

    void hugeArcDoesNotStop()
    {
        // Numbers near the largest double (there is no exponent to write them shorter).
        const QString big(307, u'9');
        // The coordinates are finite, but squaring them overflows a double. The closing L1 1 shows
        // that reading goes on past the arc.
        const Outline huge(QStringLiteral("M-") + big + QStringLiteral(" 0A1 1 0 0 1 ") + big +
                           QStringLiteral(" 0L1 1"));
        const Outline::Elements elements = huge.elements();
        QVERIFY(!elements.isEmpty());
        QCOMPARE(elements.last().points[0], QPointF(1, 1));
    }

    void painterPathWinds()
    {
        const QPainterPath path = Outline("M2 2H6V6H2Z").path();
        // QPainterPath starts with the odd-even rule, so winding has to be set explicitly.
        QCOMPARE(path.fillRule(), Qt::WindingFill);
        QCOMPARE(path.boundingRect(), QRectF(2, 2, 4, 4));
    }
};

TESSARY_TEST(PathTextTests);
#include "PathTextTests.moc"
