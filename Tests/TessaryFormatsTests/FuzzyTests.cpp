/*
 * Checks Fuzzy::match against a table of queries and candidates: whether there is a match, which
 * characters it takes and what it scores. Each data row feeds one run of matches(), which looks at
 * positions and score only where a match is expected. The scores are worked out by hand as four
 * times the points, less the candidate's length, so a change of a weight has to be carried into
 * these rows. A separate test pins the ranking of two candidates.
 */
#include "TestRegistry.h"
#include "Text/Fuzzy.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class FuzzyTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<int>("score");
        QTest::addColumn<QList<int>>("positions");

        QTest::newRow("empty query") << u""_s << u"Open File"_s << true << 0 << QList<int>{};
        // A query of nothing but white space counts as empty: the score is 0, where the length of
        // x would otherwise have cost 1.
        QTest::newRow("white space query") << u" \t\n"_s << u"x"_s << true << 0 << QList<int>{};
        QTest::newRow("empty query, empty candidate")
            << u""_s << u""_s << true << 0 << QList<int>{};
        // O: 1 + 8 + 4, p: 6, prefix 12: 4 × 31 − 9.
        QTest::newRow("op in Open File")
            << u"op"_s << u"Open File"_s << true << 115 << QList<int>{0, 1};
        // O: 13, F after a space: 1 + 8: 4 × 22 − 9.
        QTest::newRow("of in Open File")
            << u"of"_s << u"Open File"_s << true << 79 << QList<int>{0, 5};
        // The space in the query is dropped, so positions and score equal those of the row above.
        QTest::newRow("O F is of") << u"O F"_s << u"Open File"_s << true << 79 << QList<int>{0, 5};
        // F after a lower-case n: 1 + 8, i: 6: 4 × 15 − 8.
        QTest::newRow("fi in openFile")
            << u"fi"_s << u"openFile"_s << true << 52 << QList<int>{4, 5};
        // 13 + 6 + 12 + 20: 4 × 51 − 2.
        QTest::newRow("whole text") << u"ab"_s << u"ab"_s << true << 202 << QList<int>{0, 1};
        QTest::newRow("longer than candidate") << u"abc"_s << u"ab"_s << false << 0 << QList<int>{};
        // Both letters occur, but query letters have to be found from left to right.
        QTest::newRow("out of order") << u"ba"_s << u"ab"_s << false << 0 << QList<int>{};
        QTest::newRow("missing character")
            << u"oz"_s << u"Open File"_s << false << 0 << QList<int>{};
        // 13 + 12, less the 60 the length may cost at most.
        QTest::newRow("long candidate")
            << u"a"_s << u"a"_s + QString(99, u'x') << true << 40 << QList<int>{0};
        QTest::newRow("first occurrence taken")
            << u"e"_s << u"free"_s << true << 4 * 1 - 4 << QList<int>{2};

        // One candidate character never stands for two query characters.
        QTest::newRow("repeated letter, one in candidate")
            << u"oo"_s << u"Open"_s << false << 0 << QList<int>{};
        QTest::newRow("doubled query letter") << u"iif"_s << u"if"_s << false << 0 << QList<int>{};
        QTest::newRow("single a for aa") << u"aa"_s << u"a"_s << false << 0 << QList<int>{};
        // e: 1, e: 6: 4 × 7 − 4.
        QTest::newRow("two e, two positions")
            << u"ee"_s << u"free"_s << true << 24 << QList<int>{2, 3};

        // Positions count user-perceived characters; composed and decomposed forms are equal.
        QTest::newRow("decomposed accent")
            << u"\u00E9"_s << u"Cafe\u0301 bar"_s << true << 4 * 1 - 8 << QList<int>{3};
        // The emoji is two UTF-16 units but one character, so b is at 2, not 3, and the length
        // costs 3: 36 − 3 = 33.
        QTest::newRow("emoji before")
            << u"b"_s << u"\U0001F600 b"_s << true << 4 * 9 - 3 << QList<int>{2};
        QTest::newRow("capital query accent") << u"\u00C9T"_s << u"\u00E9t\u00E9"_s << true
                                              << 4 * (13 + 6 + 12) - 3 << QList<int>{0, 1};
    }
    void matches()
    {
        QFETCH(QString, query);
        QFETCH(QString, candidate);
        QFETCH(bool, matches);
        QFETCH(int, score);
        QFETCH(QList<int>, positions);
        const auto found = Fuzzy::match(query, candidate);
        // QCOMPARE leaves the method when it fails, so found is dereferenced below only when it
        // holds a match.
        QCOMPARE(found.has_value(), matches);
        if (!matches)
            return;
        QCOMPARE(found->positions, positions);
        QCOMPARE(found->score, score);
    }

    void shorterRanksHigher()
    {
        const auto shorter = Fuzzy::match(u"sa"_s, u"Save"_s);
        const auto longer = Fuzzy::match(u"sa"_s, u"Save As…"_s);
        QVERIFY(shorter && longer);
        // Both start with the query and earn the same 31 points, so length alone decides: 124 − 4
        // = 120 against 124 − 8 = 116.
        QVERIFY(shorter->score > longer->score);
    }
};

TESSARY_TEST(FuzzyTests);
#include "FuzzyTests.moc"
