/*
 * Pins down the parts that the Sign functions return for a centre and a scale. Signs with a plain
 * path are compared whole with parts written out by hand. Question, user and heart are checked by
 * the form of their path text and by its start, with its end as well for user and heart. The last
 * test joins a sign to a base and checks the order of the parts.
 */
#include "Signs.h"
#include "TestRegistry.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

using Part = Glyph::Part;
using Parts = QList<Part>;

} // namespace

// The overlay signs, by the parts they return.
class SignTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Apart from the plus on a file and the badge at a person, the rows use centre 12, 13 and
    // scale 1. Subtracting 12 and 13 from the expected coordinates therefore gives a sign's
    // offsets at full size.
    void signs_data()
    {
        QTest::addColumn<Parts>("sign");
        QTest::addColumn<Parts>("parts");
        // The arms reach 2.75 from the centre: 13 - 2.75 = 10.25 at the top and 12 + 2.75 = 14.75
        // on the right.
        QTest::newRow("plus") << Sign::plus(12, 13, 1)
                              << Parts{Part::line("M12 10.25V15.75M9.25 13H14.75")};
        // Shows that the scale works about the centre given: 2.75 * 0.9 = 2.475, so the upright
        // runs from 14.75 - 2.475 = 12.275 to 17.225.
        QTest::newRow("plus on a file")
            << Sign::plus(12, 14.75, 0.9)
            << Parts{Part::line("M12 12.275V17.225M9.525 14.75H14.475")};
        QTest::newRow("minus") << Sign::minus(12, 13, 1) << Parts{Part::line("M9 13H15")};
        QTest::newRow("x") << Sign::x(12, 13, 1)
                           << Parts{Part::line("M9.75 10.75L14.25 15.25M14.25 10.75L9.75 15.25")};
        QTest::newRow("check") << Sign::check(12, 13, 1)
                               << Parts{Part::line("M8.9 13.15L11.1 15.35L15.2 10.85")};
        QTest::newRow("bolt") << Sign::bolt(12, 13, 1)
                              << Parts{Part::line(
                                     "M12.75 9.75L9.85 13.35H12.15L11.5 16.5L14.4 12.9H12.1Z")};
        // The filled case comes first and the shackle second. The shackle is an open line whose
        // legs end at 12.25, the top edge of the case.
        QTest::newRow("lock")
            << Sign::lock(12, 13, 1)
            << Parts{Part::full("M10.2 12.25H13.8A1.2 1.2 0 0 1 15 13.45V15.3A1.2 1.2 0 0 1 13.8 "
                                "16.5H10.2A1.2 1.2 0 0 1 9 15.3V13.45A1.2 1.2 0 0 1 10.2 12.25Z"),
                     Part::line("M10.4 12.25V11.25A1.6 1.6 0 0 1 13.6 11.25V12.25")};
        // The dot is a solid part of its own with radius 1.1 around 12, 15.7, so only the upright
        // is a line.
        QTest::newRow("alert")
            << Sign::alert(12, 13, 1)
            << Parts{Part::line("M12 10V13.4"),
                     Part::solid("M10.9 15.7A1.1 1.1 0 1 0 13.1 15.7A1.1 1.1 0 1 0 10.9 15.7Z")};
        // The circle is written as two half arcs, from 8.9 to 15.1 and back, because an SVG arc
        // that ends where it starts draws nothing.
        QTest::newRow("clock") << Sign::clock(12, 13, 1)
                               << Parts{Part::line("M8.9 13A3.1 3.1 0 1 0 15.1 13A3.1 3.1 0 1 0 "
                                                   "8.9 13Z"),
                                        Part::line("M12 11.4V13.1L13.15 13.85")};
        // Rounded corners give long fractions, expected here with three decimals. The two halves
        // mirror each other about y 13: 11.653 and 14.347 add up to 26, as do 12.311 and 13.689.
        QTest::newRow("play") << Sign::play(12, 13, 1)
                              << Parts{Part::full(
                                     "M10.25 11.653A0.8 0.8 0 0 1 11.457 10.964L13.736 "
                                     "12.311A0.8 0.8 0 0 1 13.736 13.689L11.457 15.036A0.8 0.8 "
                                     "0 0 1 10.25 14.347Z")};
        QTest::newRow("code") << Sign::code(12, 13, 1)
                              << Parts{Part::line("M10.3 10.5L7.8 13L10.3 15.5M13.7 10.5L16.2 "
                                                  "13L13.7 15.5")};
        QTest::newRow("pause") << Sign::pause(12, 13, 1)
                               << Parts{Part::line("M10.3 10.5V15.5M13.7 10.5V15.5")};
        // The shaft runs from tail to tip and the head passes through the same tip. The other
        // three arrows follow this pattern, with 2.75 from centre to tip and barbs 2.5 back and
        // 2.5 aside.
        QTest::newRow("up") << Sign::up(12, 13, 1)
                            << Parts{Part::line("M12 15.75V10.25M9.5 12.75L12 10.25L14.5 12.75")};
        QTest::newRow("down") << Sign::down(12, 13, 1)
                              << Parts{Part::line("M12 10.25V15.75M9.5 13.25L12 15.75L14.5 13.25")};
        QTest::newRow("left") << Sign::left(12, 13, 1)
                              << Parts{Part::line("M14.75 13H9.25M11.75 10.5L9.25 13L11.75 15.5")};
        QTest::newRow("right") << Sign::right(12, 13, 1)
                               << Parts{
                                      Part::line("M9.25 13H14.75M12.25 10.5L14.75 13L12.25 15.5")};
        QTest::newRow("search")
            << Sign::search(12, 13, 1)
            << Parts{Part::line("M8.8 12.5A2.6 2.6 0 1 0 14 12.5A2.6 2.6 0 1 0 8.8 12.5Z"),
                     Part::line("M13.3 14.4L15.5 16.6")};
        // The expected outline comes from Outline::star, so this row checks only the numbers that
        // the sign passes on, such as a centre lowered by 0.25, and not the star's path.
        QTest::newRow("star") << Sign::star(12, 13, 1)
                              << Parts{Part::full(Outline::star(12, 13.25, 5, 3.3, 1.5, 0.5))};
        // The minus reaches 3 at full size, so 3 * 0.75 = 2.25 to each side of 18.75.
        QTest::newRow("badge at a person")
            << Sign::minus(18.75, 9, 0.75) << Parts{Part::line("M16.5 9H21")};
    }
    void signs()
    {
        QFETCH(Parts, sign);
        QFETCH(Parts, parts);
        // Compares whole lists, so a missing part or a different order fails as well.
        QCOMPARE(sign, parts);
    }

    // The placed signs come back as absolute moves, lines and cubic curves.
    void placed_data()
    {
        QTest::addColumn<Parts>("sign");
        QTest::addColumn<QList<int>>("kinds");
        // The index of the part whose path holds the curves. The other part of question and user
        // is a plain circle, which placedGeometry() checks.
        QTest::addColumn<int>("placedPart");
        QTest::newRow("question") << Sign::question(12, 13, 1)
                                  << QList<int>{int(Part::Kind::line), int(Part::Kind::solid)} << 0;
        QTest::newRow("user") << Sign::user(12, 13, 1)
                              << QList<int>{int(Part::Kind::line), int(Part::Kind::line)} << 1;
        QTest::newRow("heart") << Sign::heart(12, 13, 1) << QList<int>{int(Part::Kind::full)} << 0;
    }
    void placed()
    {
        QFETCH(Parts, sign);
        QFETCH(QList<int>, kinds);
        QFETCH(int, placedPart);
        // Has to come before the loop, which indexes kinds by the positions in sign.
        QCOMPARE(sign.size(), kinds.size());
        for (qsizetype i = 0; i < sign.size(); ++i)
            QCOMPARE(int(sign[i].kind), kinds[i]);
        // Lets through only capital M, L, C and Z with plain numbers and spaces. Relative
        // commands, arcs, H, V, commas and exponents all fail. Straight lines would pass too,
        // hence the separate check for a C.
        static const QRegularExpression placedForm(QStringLiteral("^M[-0-9. MLCZ]*$"));
        const QString text = sign[placedPart].outline.d;
        QVERIFY2(placedForm.match(text).hasMatch(), qPrintable(text));
        QVERIFY(text.contains(u'C'));
    }

    void placedGeometry()
    {
        const Parts question = Sign::question(12, 13, 1);
        QCOMPARE(question[1], Part::solid(Outline::circle(12, 16.1, 1.05)));
        // The C belongs to the text looked for, so that the last number is matched to its end and
        // not just by its first digits.
        QVERIFY(question[0].outline.d.startsWith(QStringLiteral("M9.972 11.806C")));
        const Parts user = Sign::user(12, 13, 1);
        QCOMPARE(user[0], Part::line(Outline::circle(12, 11.4, 1.75)));
        QVERIFY(user[1].outline.d.startsWith(QStringLiteral("M9 16.4C")));
        // The leading space keeps a longer number that ends in 15 from matching. Together with the
        // start at 9, 16.4 this puts the ends 3 to either side of the centre, at one height.
        QVERIFY(user[1].outline.d.endsWith(QStringLiteral(" 15 16.4")));
        const Parts heart = Sign::heart(12, 13, 1);
        QVERIFY(heart[0].outline.d.startsWith(QStringLiteral("M12 15.924C")));
        QVERIFY(heart[0].outline.d.endsWith(u'Z'));
    }

    // A sign icon is the base's parts followed by the sign's.
    void onABase()
    {
        // A base of one part and a sign of one part, so that first() and last() name them without
        // doubt.
        const QList<Part> folder{Part::body("M3 7H21V19H3Z")};
        const Glyph folderX("folder-x", folder + Sign::x(12, 13, 1));
        QCOMPARE(folderX.parts.size(), 2);
        QCOMPARE(folderX.parts.first(), folder.first());
        QCOMPARE(folderX.parts.last(), Sign::x(12, 13, 1).first());
    }
};

TESSARY_TEST(SignTests);
#include "SignTests.moc"
