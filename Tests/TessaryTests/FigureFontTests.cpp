/*
 * Follows a table font from its stored text to a FigureFont and on to the QFont it gives,
 * including what happens when a family is not installed. The later tests cover AppFont, which
 * applies a chosen font to the interface, and the even digit widths. The bundled pixel font is
 * registered once before the tests, and DejaVu Sans and DejaVu Serif must be installed. AppFont's
 * current font is shared by the whole program, so the test that changes it sets the default again
 * at its end.
 */
#include "FontSupport.h"
#include "Look/AttributedText.h"
#include "Look/FigureFont.h"
#include "TestRegistry.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

// Lets a FigureFont be a column of test data. It has to stand outside any namespace and before the
// first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(FigureFont)

// Table fonts: stored forms, the fonts they give and how missing fonts fall back.
class FigureFontTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { FigureFont::registerBundled(); }

    void parsing_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<FigureFont>("font");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::newRow("system") << "system" << FigureFont() << "system"
                                << "San Francisco";
        // Text that is not recognised reads as the system font and is stored back as "system", so
        // the original text is not kept. The next row shows that case matters: "Mono" is not
        // "mono".
        QTest::newRow("empty") << "" << FigureFont() << "system"
                               << "San Francisco";
        QTest::newRow("capital Mono") << "Mono" << FigureFont() << "system"
                                      << "San Francisco";
        QTest::newRow("mono") << "mono" << FigureFont(FigureFont::Kind::mono) << "mono"
                              << "SF Mono";
        QTest::newRow("rounded") << "rounded" << FigureFont(FigureFont::Kind::rounded) << "rounded"
                                 << "Rounded";
        QTest::newRow("serif") << "serif" << FigureFont(FigureFont::Kind::serif) << "serif"
                               << "New York";
        QTest::newRow("pixel") << "pixel" << FigureFont(FigureFont::Kind::pixel) << "pixel"
                               << "Pixel";
        QTest::newRow("family") << "family:DejaVu Sans"
                                << FigureFont::family(QStringLiteral("DejaVu Sans"))
                                << "family:DejaVu Sans"
                                << "DejaVu Sans";
        // A family without a name stays a family and does not become the system font; only making
        // the QFont falls back, as missingFontsFallBack checks.
        QTest::newRow("family alone") << "family:" << FigureFont::family(QString()) << "family:"
                                      << "";
        // Only the first colon divides the text, so the family here is "a:b".
        QTest::newRow("family keeps colons")
            << "family:a:b" << FigureFont::family(QStringLiteral("a:b")) << "family:a:b"
            << "a:b";
    }

    void parsing()
    {
        QFETCH(QString, raw);
        QFETCH(FigureFont, font);
        QFETCH(QString, stored);
        QFETCH(QString, title);
        const FigureFont parsed = FigureFont::fromRaw(raw);
        QCOMPARE(parsed, font);
        QCOMPARE(parsed.raw(), stored);
        QCOMPARE(parsed.title(), title);
        // Equal fonts must hash alike, or a QHash keyed by them would miss entries.
        QCOMPARE(qHash(parsed), qHash(font));
    }

    void familiesCompareByName()
    {
        QVERIFY(FigureFont::family(QStringLiteral("A")) == FigureFont::family(QStringLiteral("A")));
        QVERIFY(
            !(FigureFont::family(QStringLiteral("A")) == FigureFont::family(QStringLiteral("a"))));
        QVERIFY(!(FigureFont(FigureFont::Kind::mono) == FigureFont()));
    }

    void installedFamilyGivesItsOwnFace()
    {
        const QFont font = FigureFont::family(QStringLiteral("DejaVu Serif")).font(12, QFont::Bold);
        // QFontInfo tells which face was really matched, where the QFont only repeats the request,
        // so a substitute would show up here.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(QFontInfo(font).weight(), int(QFont::Bold));
        // Sizes are given in pixels at 96 to the inch and turned into points: 12 × 0.75 = 9.
        QCOMPARE(font.pointSizeF(), 9.0);
    }

    void missingFontsFallBack_data()
    {
        QTest::addColumn<FigureFont>("font");
        QTest::newRow("no such family") << FigureFont::family(QStringLiteral("No Such Face 42"));
        QTest::newRow("empty family") << FigureFont::family(QString());
        // A name that differs from the installed DejaVu Serif only in case counts as missing.
        QTest::newRow("family in other case") << FigureFont::family(QStringLiteral("dejavu serif"));
    }

    void missingFontsFallBack()
    {
        QFETCH(FigureFont, font);
        const QFont made = font.font(12, QFont::Bold);
        const QFont mono = SystemFont::monospaced(12, QFont::Bold);
        // The fallback is the system's monospaced family, and the weight asked for is kept.
        QCOMPARE(made.family(), mono.family());
        QVERIFY(isMonospaced(made));
        QCOMPARE(made.weight(), QFont::Bold);
    }

    void systemAndMonoAreMonospaced()
    {
        for (FigureFont font : {FigureFont(), FigureFont(FigureFont::Kind::mono)}) {
            const QFont made = font.font(12, QFont::Normal);
            QVERIFY(isMonospaced(made));
        }
    }

    void pixelIsTheBundledFontOnePointLarger()
    {
        QVERIFY2(!FigureFont::pixelFamily().isEmpty(), "the bundled pixel font registers");
        const QFont pixel = FigureFont(FigureFont::Kind::pixel).font(12, QFont::Bold);
        QCOMPARE(QFontInfo(pixel).family(), FigureFont::pixelFamily());
        // The pixel font is made one size larger than asked: 12 becomes 13, and 13 × 0.75 = 9.75
        // points. The bold asked for is dropped, as the next check shows.
        QCOMPARE(pixel.pointSizeF(), 13 * 0.75);
        QCOMPARE(pixel.weight(), QFont::Normal);
        // Registering again does nothing more.
        const int families = int(QFontDatabase::families().size());
        FigureFont::registerBundled();
        QCOMPARE(int(QFontDatabase::families().size()), families);
    }

    void serifIsASerifFace()
    {
        const QFont serif = FigureFont(FigureFont::Kind::serif).font(11, QFont::DemiBold);
        QVERIFY(QFontInfo(serif).family().contains(QStringLiteral("Serif")));
    }

    void installedFamilies()
    {
        const QStringList families = FigureFont::installedFamilies();
        QVERIFY(families.contains(QStringLiteral("DejaVu Sans")));
        for (const QString &name : families)
            QVERIFY(!name.startsWith(u'.'));
        // Compares neighbours, starting at the second name, so an empty or single list passes.
        // Case is ignored, and names equal but for case may stand in either order.
        for (qsizetype at = 1; at < families.size(); ++at)
            QVERIFY(families.at(at - 1).compare(families.at(at), Qt::CaseInsensitive) <= 0);
    }

    void interfaceFontRule()
    {
        // Starts from the default, under which the interface takes the desktop's general font and
        // leaves weights as asked.
        AppFont::setCurrent(FigureFont());
        QCOMPARE(AppFont::weight(QFont::DemiBold), QFont::DemiBold);
        QCOMPARE(AppFont::weight(QFont::Normal), QFont::Normal);
        QFont font = AppFont::interface(11, QFont::DemiBold);
        QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        QCOMPARE(font.weight(), QFont::DemiBold);
        QCOMPARE(AppFont::interface(AppFont::TextStyle::callout).pointSizeF(), 12 * 0.75);
        AppFont::setCurrent(FigureFont(FigureFont::Kind::serif));
        // A chosen font wins over the design: monospaced is asked for, yet the serif face comes
        // back, with its weight kept.
        font = AppFont::interface(11, QFont::DemiBold, AppFont::Design::monospaced);
        QVERIFY(QFontInfo(font).family().contains(QStringLiteral("Serif")));
        QCOMPARE(font.weight(), QFont::DemiBold);
        // Text styles keep their own size under a chosen font: 17 × 0.75 = 12.75 points.
        QCOMPARE(AppFont::interface(AppFont::TextStyle::title2).pointSizeF(), 17 * 0.75);
        AppFont::setCurrent(FigureFont());
    }

    // Digits of any font take one width: the look draws them in even cells.
    void evenDigits()
    {
        const QFont fonts[] = {SystemFont::proportional(12.5, QFont::Normal),
                               FigureFont(FigureFont::Kind::serif).font(12, QFont::Normal),
                               FigureFont(FigureFont::Kind::pixel).font(12, QFont::Normal)};
        for (const QFont &font : fonts) {
            // A narrow and a wide digit, four of each, would differ clearly in a proportional font
            // if drawn at their natural widths. The small tolerance only allows for rounding.
            const qreal ones = EvenDigits::width(QStringLiteral("1111"), font);
            const qreal eights = EvenDigits::width(QStringLiteral("8888"), font);
            QVERIFY2(qAbs(ones - eights) < 0.01, qPrintable(QFontInfo(font).family()));
        }
    }
};

TESSARY_TEST(FigureFontTests);
#include "FigureFontTests.moc"
