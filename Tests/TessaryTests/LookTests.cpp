/*
 * Runs the Look model over a settings store made for each test and checks what it reads, what it
 * writes back, what it announces and how it changes the palette, the accent and the table font.
 * Stored values go in before the Look is made, because it reads them as it is made. Results are
 * then compared both on the live model and on the file read afresh. The changed signal is queued,
 * so the event loop has to run before it is counted. The accent, the current font and the palette
 * are shared by the process, so cleanup() resets them after each test.
 */
#include "FontSupport.h"
#include "Look/Brand.h"
#include "Look/Look.h"
#include "LookSupport.h"
#include "TestRegistry.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalSpy>
#include <QtTest>

// Declares the enums to Qt's type system, so they can be column types in the data table below.
Q_DECLARE_METATYPE(Theme)
Q_DECLARE_METATYPE(Appearance)
Q_DECLARE_METATYPE(RowSize)

// The appearance model: what it reads from the settings, what it writes and announces.
class LookTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsStoredSettings_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("font");
        QTest::addColumn<RowSize>("rows");
        QTest::addColumn<bool>("stripes");
        QTest::newRow("nothing stored") << QVariantMap{} << Theme::tessary << Appearance::system
                                        << "system" << RowSize::standard << true;
        // With no font stored, the font comes from the theme: terminal brings pixel. The next row
        // shows that a stored font wins over the theme's.
        QTest::newRow("terminal without a font")
            << QVariantMap{{"theme", "terminal"}} << Theme::terminal << Appearance::system
            << "pixel" << RowSize::standard << true;
        QTest::newRow("terminal with serif")
            << QVariantMap{{"theme", "terminal"}, {"tableFont", "serif"}} << Theme::terminal
            << Appearance::system << "serif" << RowSize::standard << true;
        // Stored names must match exactly. "Paper" is not "paper", so all three values fall back
        // to their defaults.
        QTest::newRow("letter case differs")
            << QVariantMap{{"theme", "Paper"}, {"appearance", "Dark"}, {"rowSize", "Roomy"}}
            << Theme::tessary << Appearance::system << "system" << RowSize::standard << true;
        QTest::newRow("all five") << QVariantMap{{"theme", "paper"},
                                                 {"appearance", "dark"},
                                                 {"tableFont", "family:DejaVu Serif"},
                                                 {"rowSize", "compact"},
                                                 {"stripedRows", false}}
                                  << Theme::paper << Appearance::dark << "family:DejaVu Serif"
                                  << RowSize::compact << false;
        QTest::newRow("unknown row size and appearance")
            << QVariantMap{{"rowSize", "huge"}, {"appearance", "dim"}} << Theme::tessary
            << Appearance::system << "system" << RowSize::standard << true;
        // The text "false" is not a boolean, so the default of true stays. A plain
        // QVariant::toBool() would turn that text into false, so the stored type matters here.
        QTest::newRow("stripes as a text reading false")
            << QVariantMap{{"stripedRows", "false"}} << Theme::tessary << Appearance::system
            << "system" << RowSize::standard << true;
        // Numbers where texts are expected count as nothing stored, for the theme and the font
        // alike.
        QTest::newRow("a number for the theme")
            << QVariantMap{{"theme", 3}, {"tableFont", 7}} << Theme::tessary << Appearance::system
            << "system" << RowSize::standard << true;
        QTest::newRow("light and roomy")
            << QVariantMap{{"appearance", "light"}, {"rowSize", "roomy"}} << Theme::tessary
            << Appearance::light << "system" << RowSize::roomy << true;
    }

    void readsStoredSettings()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(Theme, theme);
        QFETCH(Appearance, appearance);
        QFETCH(QString, font);
        QFETCH(RowSize, rows);
        QFETCH(bool, stripes);
        TestSettings test;
        // Written straight to the store, before the Look exists to read it.
        for (auto it = stored.begin(); it != stored.end(); ++it)
            test.store->setValue(it.key(), it.value());
        const QPalette before = QGuiApplication::palette();
        Look look(*test.settings);
        QSignalSpy changed(&look, &Look::changed);
        QCOMPARE(look.theme(), theme);
        QCOMPARE(look.appearance(), appearance);
        QCOMPARE(look.figures().raw(), font);
        QCOMPARE(look.rows(), rows);
        QCOMPARE(look.stripes(), stripes);
        QCOMPARE(AppFont::current(), look.figures());
        // Holds the theme's accent, and is empty for the tessary theme.
        QCOMPARE(Brand::themed, Themes::accent(theme));
        // Making the model posts nothing, writes nothing and leaves the palette alone.
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
        // In rows without a theme both sides are invalid variants, so a default written back would
        // fail here. In the row with "Paper" the unmatched spelling has to stay on disk as it was.
        QCOMPARE(test.reread().value(QStringLiteral("theme")), stored.value("theme"));
        QCOMPARE(QGuiApplication::palette(), before);
    }

    void defaultFonts()
    {
        TestSettings test;
        Look look(*test.settings);
        QCOMPARE(RowSizes::height(look.rows()), 26);
        QVERIFY(isMonospaced(look.figureFont()));
        // The sizes are scaled by 0.75: 12 gives 9 points, 12.5 gives 9.375 and 11 gives 8.25.
        QCOMPARE(look.figureFont().pointSizeF(), 12 * 0.75);
        QCOMPARE(look.textFont().pointSizeF(), 12.5 * 0.75);
        QCOMPARE(look.tagFont().pointSizeF(), 11 * 0.75);
        QCOMPARE(look.tagFont().weight(), QFont::Medium);
        QCOMPARE(look.textFont().family(),
                 QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        QCOMPARE(look.tableGround(), SystemColor::textBackground());
    }

    void chooseWritesThreeKeysWithThreeNotices()
    {
        TestSettings test;
        // A row size other than the default, so that the checks below can tell whether choosing a
        // theme leaves it alone.
        test.store->setValue(QStringLiteral("rowSize"), QStringLiteral("roomy"));
        Look look(*test.settings);
        QSignalSpy changed(&look, &Look::changed);
        QSignalSpy themed(&look, &Look::themeChanged);
        // Starts at -1 to tell "never called" from "called before any changed signal", which gives
        // 0.
        int seenInside = -1;
        connect(&look, &Look::figuresChanged, this, [&] { seenInside = int(changed.count()); });
        look.choose(Theme::paper);
        // Queued: nothing is delivered inside the choice.
        QCOMPARE(seenInside, 0);
        QCOMPARE(changed.count(), 0);
        // Unlike changed, themeChanged has already arrived when choose() returns.
        QCOMPARE(themed.count(), 1);
        QCoreApplication::processEvents();
        // One notice each for the theme, the appearance and the table font. The row size isn't
        // touched and adds none.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(look.appearance(), Appearance::light);
        QCOMPARE(look.figures(), FigureFont(FigureFont::Kind::serif));
        QCOMPARE(look.rows(), RowSize::roomy);
        const Defaults onDisk = test.reread();
        QCOMPARE(onDisk.text(QStringLiteral("theme")), QStringLiteral("paper"));
        QCOMPARE(onDisk.text(QStringLiteral("appearance")), QStringLiteral("light"));
        QCOMPARE(onDisk.text(QStringLiteral("tableFont")), QStringLiteral("serif"));
        QCOMPARE(onDisk.text(QStringLiteral("rowSize")), QStringLiteral("roomy"));
        QCOMPARE(Brand::themed, Themes::accent(Theme::paper));
        QVERIFY(!isDark(QGuiApplication::palette()));

        look.choose(Theme::tessary);
        QCoreApplication::processEvents();
        // The spy keeps counting over both choices: three from paper and three from tessary.
        QCOMPARE(changed.count(), 6);
        QCOMPARE(look.appearance(), Appearance::system);
        QCOMPARE(look.figures(), FigureFont(FigureFont::Kind::system));
        // The tessary theme has no accent of its own, so the tint falls back to the brand's blue.
        QVERIFY(!Brand::themed);
        QCOMPARE(Brand::tint(), Brand::blue());
    }

    void darkThemeTurnsThePaletteDark()
    {
        TestSettings test;
        Look look(*test.settings);
        look.choose(Theme::neon);
        QVERIFY(isDark(QGuiApplication::palette()));
        QCOMPARE(look.figures(), FigureFont(FigureFont::Kind::mono));
        look.setAppearance(Appearance::system);
        // The appearance can be changed apart from the theme: neon stays chosen while the palette
        // follows the system again. The check relies on the platform's own palette being light.
        QVERIFY(!isDark(QGuiApplication::palette()));
        QCoreApplication::processEvents();
    }

    void everyAssignmentStoresAndAnnounces()
    {
        TestSettings test;
        test.store->setValue(QStringLiteral("theme"), QStringLiteral("plum"));
        Look look(*test.settings);
        QSignalSpy changed(&look, &Look::changed);
        // The theme is plum already. Setting it again still counts as an assignment, which is why
        // four notices are expected below, one for each setter.
        look.setTheme(Theme::plum);
        look.setRows(RowSize::compact);
        look.setStripes(false);
        look.setFigures(FigureFont::family(QStringLiteral("DejaVu Serif")));
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 4);
        const Defaults onDisk = test.reread();
        QCOMPARE(onDisk.text(QStringLiteral("theme")), QStringLiteral("plum"));
        QCOMPARE(onDisk.text(QStringLiteral("rowSize")), QStringLiteral("compact"));
        // Compared as a variant, so the value has to come back as a boolean and not as a text.
        QCOMPARE(onDisk.value(QStringLiteral("stripedRows")), QVariant(false));
        QCOMPARE(onDisk.text(QStringLiteral("tableFont")), QStringLiteral("family:DejaVu Serif"));
        // QFontInfo tells which font is really used, not the one asked for, so this needs DejaVu
        // Serif installed.
        QCOMPARE(QFontInfo(look.textFont()).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(QFontInfo(look.tagFont()).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(AppFont::current(), look.figures());
    }

    void nothingWrittenInAutomationMode()
    {
        // These launch arguments put the settings in the mode where the look's changes are kept
        // from the store.
        TestSettings test({QStringLiteral("-renderWindow"), QStringLiteral("shot.png")});
        // Goes past the settings straight to the store, so it is written in spite of the mode. The
        // flush puts it on disk before the bytes are taken for comparison.
        test.store->setValue(QStringLiteral("theme"), QStringLiteral("amber"));
        test.store->flush();
        const QByteArray before = [&] {
            QFile file(test.store->path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        Look look(*test.settings);
        QSignalSpy changed(&look, &Look::changed);
        look.choose(Theme::midnight);
        look.setRows(RowSize::roomy);
        look.setStripes(false);
        QCoreApplication::processEvents();
        // The model, the palette and the fonts change and notices go out; the file stays.
        QCOMPARE(changed.count(), 5);
        // Three notices come from the choice and one each from the rows and the stripes, the five
        // counted above.
        QCOMPARE(look.theme(), Theme::midnight);
        QCOMPARE(look.figures(), FigureFont(FigureFont::Kind::rounded));
        QVERIFY(isDark(QGuiApplication::palette()));
        // Forces out any pending write, so that a change wrongly passed to the store would show in
        // the file now.
        test.store->flush();
        QFile file(test.store->path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(test.reread().text(QStringLiteral("theme")), QStringLiteral("amber"));
        // Takes the dark palette back while the model still exists, then delivers the notice this
        // queues.
        look.setAppearance(Appearance::system);
        QCoreApplication::processEvents();
    }

    void stripeAndGround()
    {
        TestSettings test;
        test.store->setValue(QStringLiteral("theme"), QStringLiteral("midnight"));
        Look look(*test.settings);
        // The opacities round to whole alpha steps: 0.032 * 255 is 8.16, giving 8, and 0.035 * 255
        // is 8.925, giving 9. The stripe is black on light ground and white on dark.
        QCOMPARE(look.stripe().resolve(false), QColor(0, 0, 0, qRound(0.032 * 255)));
        QCOMPARE(look.stripe().resolve(true), QColor(255, 255, 255, qRound(0.035 * 255)));
        QCOMPARE(look.tableGround().resolve(false), QColor(0xED, 0xF0, 0xF8));
        QCOMPARE(look.tableGround().resolve(true), QColor(0x0B, 0x11, 0x20));
        look.setTheme(Theme::tessary);
        // The tessary theme has no fixed ground: it takes the base colour of the palette it is
        // resolved against.
        QCOMPARE(look.tableGround().resolve(darkPalette()), darkPalette().color(QPalette::Base));
        QCoreApplication::processEvents();
    }

    void titles()
    {
        QCOMPARE(Appearances::title(Appearance::system), QStringLiteral("Automatic"));
        QCOMPARE(RowSizes::title(RowSize::roomy), QStringLiteral("Roomy"));
        QCOMPARE(RowSizes::height(RowSize::compact), 22);
        QCOMPARE(RowSizes::height(RowSize::roomy), 32);
    }

    // Qt Test calls this after each test and each data row, also after a failed one, so a theme
    // left behind can't reach the next.
    void cleanup()
    {
        Brand::themed.reset();
        AppFont::setCurrent(FigureFont());
        Appearances::apply(Appearance::system);
    }
};

TESSARY_TEST(LookTests);
#include "LookTests.moc"
