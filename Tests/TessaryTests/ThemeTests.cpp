/*
 * Pins the theme tables to literal values: names, grounds, chart colours, appearance and default
 * font, with each colour taken on its light and its dark side. A data-driven test covers the seven
 * themes that bring colours of their own, and a separate one checks that Theme::tessary brings
 * none. The remaining tests cover the mechanism beneath: how a DynamicColor picks its side from a
 * palette, and how blending and alpha change it.
 */
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Look/Theme.h"
#include "TestRegistry.h"

#include <QtTest>

// Makes Theme known to QVariant, through which QFETCH takes the values of the data table. It has
// to stand outside every namespace.
Q_DECLARE_METATYPE(Theme)

namespace {

// Resolves one side by flag, with no palette involved, into a 0xAARRGGBB value.
QRgb rgb(const DynamicColor &color, bool dark)
{
    return color.resolve(dark).rgba();
}

QRgb opaque(quint32 value)
{
    // The tables hold colours without alpha while rgba() includes it, so 0x060B07 has to become
    // 0xFF060B07 before the two can be compared.
    return 0xFF000000u | value;
}

} // namespace

// The eight themes and their colours on both sides.
class ThemeTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rawValues()
    {
        QCOMPARE(Themes::all().size(), 8);
        QCOMPARE(Themes::fromRaw(QStringLiteral("tessary")), std::optional(Theme::tessary));
        // Raw names match by exact case: the capitalised form gives no theme, not a near match.
        QCOMPARE(Themes::fromRaw(QStringLiteral("Paper")), std::nullopt);
        // Each theme must survive the way to its raw name and back, which also proves that no two
        // share a raw name.
        for (Theme theme : Themes::all())
            QCOMPARE(Themes::fromRaw(Themes::raw(theme)), std::optional(theme));
        QCOMPARE(Themes::title(Theme::tessary), QStringLiteral("Tessary"));
        QCOMPARE(Themes::title(Theme::champagne), QStringLiteral("Champagne"));
    }

    // Theme::tessary has no row because its ground and chart are empty, and colours() requires
    // both. A new theme with colours of its own needs a row here and a new count in rawValues().
    void colours_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<quint32>("groundLight");
        QTest::addColumn<quint32>("groundDark");
        QTest::addColumn<QList<quint32>>("chart"); // light, dark, light, dark ...
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("font");
        // The u suffix on the grounds is needed: the columns are quint32, a plain literal of this
        // size is an int, and Qt Test insists on the exact type. The list names its element type,
        // so its literals convert by themselves.
        QTest::newRow("terminal") << Theme::terminal << 0xEDF4EEu << 0x060B07u
                                  << QList<quint32>{0x0A8F3C, 0x39FF7A, 0x0B7F86, 0x2EE6D6,
                                                    0x6E8F00, 0xC6F24E, 0x1F7FA8, 0x5CC8FF,
                                                    0x2E8B2E, 0x7DFF5A, 0xB86E00, 0xFFB000,
                                                    0xA8327E, 0xFF6FD8, 0x6B4FC0, 0xB59CFF}
                                  << Appearance::dark << "pixel";
        QTest::newRow("amber") << Theme::amber << 0xF7F0E4u << 0x0E0A04u
                               << QList<quint32>{0xB86E00, 0xFFB000, 0xB4471C, 0xFF7A3D,
                                                 0x8F7A00, 0xFFE066, 0x3D7F86, 0x7FC8C2,
                                                 0x6E7F1A, 0xC9D86A, 0xA33A12, 0xFF5E2B,
                                                 0x9C3D5A, 0xF08AA8, 0x7A4FA0, 0xC6A0F0}
                               << Appearance::dark << "mono";
        QTest::newRow("midnight") << Theme::midnight << 0xEDF0F8u << 0x0B1120u
                                  << QList<quint32>{0x2F5BD3, 0x6E9BFF, 0x5B3FC4, 0xA68CFF,
                                                    0xB07D10, 0xF5C76B, 0x14857E, 0x4FD8CB,
                                                    0x22864F, 0x62E0A0, 0xC4532E, 0xFF8F6B,
                                                    0xB0457A, 0xF59AC4, 0x7A3FC4, 0xC99BFF}
                                  << Appearance::dark << "rounded";
        QTest::newRow("plum") << Theme::plum << 0xF5EEF5u << 0x150E17u
                              << QList<quint32>{0x7B3FB0, 0xC79BF2, 0xB03F7E, 0xF28CC4,
                                                0xA87A2A, 0xF2C98B, 0x2A7FA0, 0x8BD0F2,
                                                0x3A8A55, 0x9BE3B0, 0xB5533A, 0xF5A08B,
                                                0x9E2F86, 0xE57FD2, 0x6A4FC0, 0xB7A2FF}
                              << Appearance::dark << "rounded";
        QTest::newRow("neon") << Theme::neon << 0xF1EFFAu << 0x2D2B55u
                              << QList<quint32>{0xB38F00, 0xFAD000, 0x7B2FD6, 0xB362FF,
                                                0xC26A00, 0xFF9D00, 0x0B8C96, 0x9EFFFF,
                                                0x2E8A1E, 0xA5FF90, 0xD1305E, 0xFF628C,
                                                0xB03DB8, 0xFB94FF, 0x5B4FC0, 0xA599E9}
                              << Appearance::dark << "mono";
        QTest::newRow("champagne")
            << Theme::champagne << 0xF6F1E7u << 0x15120Cu
            << QList<quint32>{0x9C7424, 0xE6C88E, 0x9E5A52, 0xDDA9A2, 0x8C7A2E, 0xF0DDA6,
                              0x4F7A68, 0xA9C7B8, 0x5E7A2E, 0xBCD392, 0xA65A2E, 0xE8A272,
                              0x94485E, 0xD898AE, 0x6E5A9C, 0xBFA9DE}
            << Appearance::dark << "serif";
        // The one row with a light appearance; the other six ask for dark.
        QTest::newRow("paper") << Theme::paper << 0xF4EEE2u << 0x1A1814u
                               << QList<quint32>{0x1F3A5F, 0x8FB0D9, 0x5E3A6E, 0xC2A0D0,
                                                 0x9A6B12, 0xE0B866, 0x2E6E64, 0x86C7BB,
                                                 0x3E6B2E, 0x9CC98A, 0xB0452A, 0xEE8C6E,
                                                 0x93365A, 0xE08AAE, 0x5A478A, 0xB4A2E0}
                               << Appearance::light << "serif";
    }

    void colours()
    {
        QFETCH(Theme, theme);
        QFETCH(quint32, groundLight);
        QFETCH(quint32, groundDark);
        QFETCH(QList<quint32>, chart);
        QFETCH(Appearance, appearance);
        QFETCH(QString, font);
        const auto ground = Themes::ground(theme);
        // The results are optionals, so each is checked before it is dereferenced; a failed check
        // ends this row there.
        QVERIFY(ground);
        QCOMPARE(ground->first, groundLight);
        QCOMPARE(ground->second, groundDark);
        // Builds a colour from the pair just checked, to show that the first value is the light
        // side and the second the dark one.
        const DynamicColor groundColor(ground->first, ground->second);
        QCOMPARE(rgb(groundColor, false), opaque(groundLight));
        QCOMPARE(rgb(groundColor, true), opaque(groundDark));
        const auto pairs = Themes::chart(theme);
        const auto colors = Themes::chartColors(theme);
        QVERIFY(pairs && colors);
        QCOMPARE(pairs->size(), 8);
        QCOMPARE(colors->size(), 8);
        // The flat list holds two values for each colour, so colour 3 is compared with entries 6
        // and 7, and eight colours use all sixteen. The raw pairs and the finished colours are
        // both checked, so neither can drift from the other.
        for (int at = 0; at < 8; ++at) {
            QCOMPARE(pairs->at(at).first, chart.at(2 * at));
            QCOMPARE(pairs->at(at).second, chart.at(2 * at + 1));
            QCOMPARE(rgb(colors->at(at), false), opaque(chart.at(2 * at)));
            QCOMPARE(rgb(colors->at(at), true), opaque(chart.at(2 * at + 1)));
        }
        // The first chart colour is the accent.
        QCOMPARE(rgb(*Themes::accent(theme), false), opaque(chart.at(0)));
        QCOMPARE(rgb(*Themes::accent(theme), true), opaque(chart.at(1)));
        QCOMPARE(rgb(Themes::selectionInk(theme), false), qRgb(255, 255, 255));
        // Compared as QColor, not through rgb(), because 0.08 of 255 is 20.4 and eight bits would
        // round it. Text on a selection is white on the light side and nearly black on the dark
        // one.
        QCOMPARE(Themes::selectionInk(theme).resolve(true), QColor::fromRgbF(0.08f, 0.08f, 0.08f));
        QCOMPARE(Themes::appearance(theme), appearance);
        QCOMPARE(Themes::defaultFont(theme).raw(), font);
    }

    void defaultThemeHasNoColoursOfItsOwn()
    {
        QVERIFY(!Themes::accent(Theme::tessary));
        QVERIFY(!Themes::chart(Theme::tessary));
        QVERIFY(!Themes::chartColors(Theme::tessary));
        QVERIFY(!Themes::ground(Theme::tessary));
        // Unlike the themes in the table, this one keeps white selection text on the dark side
        // too.
        QCOMPARE(rgb(Themes::selectionInk(Theme::tessary), false), qRgb(255, 255, 255));
        QCOMPARE(rgb(Themes::selectionInk(Theme::tessary), true), qRgb(255, 255, 255));
        QCOMPARE(Themes::appearance(Theme::tessary), Appearance::system);
        QCOMPARE(Themes::defaultFont(Theme::tessary), FigureFont());
    }

    // The terminal ground drawn dark is red 6, green 11, blue 7.
    void darkSideIsExact()
    {
        const DynamicColor ground(0xEDF4EE, 0x060B07);
        QPalette palette = QGuiApplication::palette();
        // With a palette given, the window colour decides the side: a grey of 30 picks the dark
        // value and one of 236 the light value. The system palette this one starts from therefore
        // has no say.
        palette.setColor(QPalette::Window, QColor(30, 30, 30));
        QCOMPARE(ground.resolve(palette), QColor(6, 11, 7));
        palette.setColor(QPalette::Window, QColor(236, 236, 236));
        QCOMPARE(ground.resolve(palette), QColor(0xED, 0xF4, 0xEE));
    }

    void darkIsReadFromTheWindowGround()
    {
        QVERIFY(isDark(darkPalette()));
        QVERIFY(!isDark(lightPalette()));
        QPalette palette;
        // A strongly tinted ground, the dark one of Theme::neon, whose blue is well above its red
        // and green, must still count as dark.
        palette.setColor(QPalette::Window, QColor(0x2D, 0x2B, 0x55));
        QVERIFY(isDark(palette));
    }

    void blendTowardTheLabel()
    {
        QPalette palette = lightPalette();
        // The label is fixed at pure black so that the result can be worked out: halfway from 255
        // to 0 is 127.5, which comes out as 128. Half alpha gives 128 the same way.
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
        const DynamicColor white{QColor(255, 255, 255)};
        QCOMPARE(white.blendedTowardLabel(0.5).resolve(palette).red(), 128);
        QCOMPARE(white.withAlpha(0.5).resolve(palette).alpha(), 128);
        // Equality takes in the blend itself: equal amounts on the same base are equal, and 0.3
        // differs from 0.38 without any palette being resolved.
        QVERIFY(white.blendedTowardLabel(0.3) == white.blendedTowardLabel(0.3));
        QVERIFY(!(white.blendedTowardLabel(0.3) == white.blendedTowardLabel(0.38)));
    }
};

TESSARY_TEST(ThemeTests);
#include "ThemeTests.moc"
