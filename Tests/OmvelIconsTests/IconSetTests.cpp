/*
 * Holds the icon functions, the catalog's lists and lookup by name against the second account in
 * IconSetData, then checks the drawings themselves. Glyph equality sees only names, so the tests
 * compare parts wherever a drawing matters. Sign icons and off icons are rebuilt here from their
 * bases and compared with what the icon functions return. Later tests read each path strictly,
 * stroke the whole catalog at each cached weight, and compare chosen path texts character by
 * character. Adding, removing or moving an icon means changing the counts here and the tables in
 * IconSetData together.
 */
#include "IconSetData.h"
#include "TestRegistry.h"

#include <QSet>
#include <QtTest>

#include <thread>

namespace {

using Part = Glyph::Part;

// One side for each stroke weight that the outline cache tells apart.
QList<qreal> sidesByWeight()
{
    // Ordered by the weight's text, which for these values is also the order of the numbers. The
    // sides therefore come out from the lightest stroke to the heaviest, which means from large to
    // small.
    QMap<QString, qreal> found;
    const Glyph probe(QStringLiteral("probe"));
    // The step 0.125 is exact in binary, so adding it thousands of times gathers no rounding
    // error. Only the first, smallest side is kept for each weight.
    for (qreal side = 1; side <= 512; side += 0.125) {
        const QString key = probe.outlineKey(side);
        // Takes what follows the @ in the key. The probe needs no parts, since the key is made
        // from the name and the weight.
        const QString weight = key.mid(key.indexOf(u'@') + 1);
        if (!found.contains(weight))
            found.insert(weight, side);
    }
    return found.values();
}

// Writes parts as one comparable key. The kind goes in front of each path, so the same path as a
// line and as a tone gives two different keys.
QString text(const QList<Part> &parts)
{
    QStringList pieces;
    for (const Part &part : parts)
        pieces << QString::number(int(part.kind)) + u':' + part.outline.d;
    return pieces.join(u'|');
}

// Returns a reference into the catalog's own sections. An unknown name needs something to refer to
// after the call ends, hence the static empty list.
const QList<Glyph> &section(const QString &name)
{
    static const QList<Glyph> none;
    for (const Glyph::Section &entry : Glyph::sections()) {
        if (entry.name == name)
            return entry.glyphs;
    }
    return none;
}

} // namespace

// The icon sets: their lists as the catalog joins them, the names, the signs and off icons
// made from other drawings, and every drawing read and stroked at every weight.
class IconSetTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The counts are written by hand, apart from the tables in IconSetData, so an icon dropped
    // from both the code and the table still shows. Each row carries an index, and the test looks
    // the list up again.
    void lists_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        const QHash<QString, int> counts{
            {"arrowsIcons", 18},    {"keysIcons", 9},       {"statusIcons", 10},
            {"filesMore", 21},      {"dataMore", 23},       {"mediaIcons", 22},
            {"devicesIcons", 22},   {"windowsIcons", 19},   {"mediaMore", 19},
            {"devicesMore", 18},    {"windowsMore", 30},    {"filesIcons", 20},
            {"dataIcons", 30},      {"hardwareIcons", 33},  {"techIcons", 23},
            {"interfaceIcons", 70}, {"interfaceMore", 36},  {"arrowsMore", 25},
            {"keysMore", 6},        {"statusMore", 11},     {"travelIcons", 19},
            {"foodIcons", 13},      {"healthIcons", 11},    {"homeIcons", 14},
            {"peopleIcons", 12},    {"commerceIcons", 13},  {"developmentIcons", 9},
            {"chartsIcons", 5},     {"timeIcons", 10},      {"textIcons", 10},
            {"peopleMore", 14},     {"commerceMore", 13},   {"developmentMore", 15},
            {"chartsMore", 11},     {"filesSigns", 60},     {"statusSigns", 7},
            {"timeSigns", 9},       {"interfaceSigns", 62}, {"arrowsSigns", 4},
            {"dataSigns", 21},      {"windowsSigns", 31},   {"devicesSigns", 27},
            {"peopleSigns", 30},    {"commerceSigns", 10},  {"symbolsIcons", 32},
            {"designIcons", 25},    {"offIcons", 26},       {"timeMore", 7},
            {"textMore", 17},       {"natureIcons", 13},    {"objectsIcons", 17},
        };
        // Catches a list missing from the table; the check in the loop catches one that has no
        // count here.
        QCOMPARE(IconSetData::lists().size(), 51);
        for (int i = 0; i < IconSetData::lists().size(); ++i) {
            const char *name = IconSetData::lists()[i].name;
            QVERIFY2(counts.contains(QString::fromLatin1(name)), name);
            QTest::newRow(name) << i << counts.value(QString::fromLatin1(name));
        }
    }

    // Each list holds its icons in order, each equal to the icon's own function.
    void lists()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        const IconSetData::List &list = IconSetData::lists()[index];
        const QList<Glyph> &glyphs = list.glyphs();
        // The three lengths are checked before the loop, which uses one index for the glyphs, the
        // functions and the names.
        QCOMPARE(glyphs.size(), count);
        QCOMPARE(list.icons.size(), count);
        QCOMPARE(list.names.size(), count);
        // A second call must return the same list, not one built again.
        QCOMPARE(&list.glyphs(), &glyphs);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(glyphs[i].name, list.names[i]);
            QCOMPARE(list.icons[i]().name, list.names[i]);
            // The names already agree at this point. This line shows that the list holds the
            // function's drawing and not another one under the same name.
            QCOMPARE(glyphs[i].parts, list.icons[i]().parts);
            QVERIFY2(!glyphs[i].parts.isEmpty(), qPrintable(glyphs[i].name));
        }
    }

    // Each count is the sum of the lists joined in that section. Files, for example, is 20 + 21 +
    // 60 = 101. An icon added to a list changes its count here, its count in lists_data() and the
    // total of 1032.
    void sections_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        const std::pair<const char *, int> table[] = {
            {"Interface", 168}, {"Arrows", 47},  {"Keys", 15},     {"Status", 28},
            {"Files", 101},     {"Data", 74},    {"Media", 41},    {"Devices", 100},
            {"Windows", 80},    {"People", 56},  {"Commerce", 36}, {"Development", 47},
            {"Charts", 16},     {"Time", 26},    {"Text", 27},     {"Nature", 13},
            {"Objects", 17},    {"Travel", 19},  {"Food", 13},     {"Health", 11},
            {"Home", 14},       {"Symbols", 32}, {"Design", 25},   {"Off", 26},
        };
        for (const auto &[name, count] : table)
            QTest::newRow(name) << QString::fromLatin1(name) << count;
    }

    void sections()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QCOMPARE(section(name).size(), count);
    }

    void catalogEnds()
    {
        // Fixes the total and both ends of the catalog, so a section moved to the front or the
        // back shows even when the counts still agree.
        QCOMPARE(Glyph::sections().size(), 24);
        QCOMPARE(Glyph::all().size(), 1032);
        QCOMPARE(Glyph::all().first().name, QStringLiteral("home"));
        QCOMPARE(Glyph::all().first().parts, Icons::home().parts);
        QCOMPARE(Glyph::all().last().name, QStringLiteral("lock-off"));
        QCOMPARE(Glyph::all().last().parts, Icons::lockOff().parts);
        // The 22 and 18 icons of the first two device lists come before the hardware icons, so
        // these start at index 40.
        QCOMPARE(section("Devices").mid(40, 33), Glyph::hardwareIcons());
        // The tech icons come after 9 + 15 = 24 others and run to the end of the section.
        QCOMPARE(section("Development").mid(24), Glyph::techIcons());
        QCOMPARE(section("Time"), Glyph::timeIcons() + Glyph::timeMore() + Glyph::timeSigns());
    }

    // Every name of every list finds its icon, and finds only it.
    void namesFindTheirIcons()
    {
        QSet<QString> seen;
        for (const IconSetData::List &list : IconSetData::lists()) {
            for (int i = 0; i < list.names.size(); ++i) {
                const std::optional<Glyph> found = Glyph::named(list.names[i]);
                QVERIFY2(found.has_value(), qPrintable(list.names[i]));
                QCOMPARE(found->parts, list.icons[i]().parts);
                // Lookup can return only one icon for a name, so a name used twice would hide the
                // second icon from callers.
                QVERIFY2(!seen.contains(list.names[i]), qPrintable(list.names[i]));
                seen.insert(list.names[i]);
            }
        }
        // Together with the check for repeats, this shows that the lists account for the whole
        // catalog.
        QCOMPARE(seen.size(), 1032);
    }

    // A name cannot be worked out from its function in these cases. The conversion to Icon gives
    // each row the exact pointer type of its column, which Qt Test requires.
    void namesThatDifferFromTheirFunctions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<IconSetData::Icon>("icon");
        // The words return, delete and enum are C++ keywords, so the functions for those icons
        // need other names.
        QTest::newRow("return") << "return" << IconSetData::Icon(Icons::returnKey);
        QTest::newRow("delete") << "delete" << IconSetData::Icon(Icons::deleteKey);
        QTest::newRow("speaker") << "speaker" << IconSetData::Icon(Icons::speakerBox);
        QTest::newRow("frame") << "frame" << IconSetData::Icon(Icons::frame16);
        QTest::newRow("type") << "type" << IconSetData::Icon(Icons::typeText);
        QTest::newRow("enum") << "enum" << IconSetData::Icon(Icons::enumeration);
        QTest::newRow("repeat") << "repeat" << IconSetData::Icon(Icons::repeatArrows);
        QTest::newRow("tab-key") << "tab-key" << IconSetData::Icon(Icons::tabKey);
        QTest::newRow("e-reader") << "e-reader" << IconSetData::Icon(Icons::eReader);
    }

    void namesThatDifferFromTheirFunctions()
    {
        QFETCH(QString, name);
        QFETCH(IconSetData::Icon, icon);
        QCOMPARE(icon().name, name);
        QCOMPARE(Glyph::named(name)->parts, icon().parts);
    }

    // Lookup takes the exact name and nothing close to it. The rows try spellings of the function
    // names, names of shared shapes that are no icons, a capital letter, a space at the end and
    // camel case.
    void namesOfNoIcon_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"frame16",   "frame-16",    "return-key",    "delete-key", "speaker-box",
              "type-text", "enumeration", "repeat-arrows", "tableBase",  "table-base",
              "roundBox",  "round-box",   "pane",          "dayFrame",   "day-frame",
              "wedge",     "figureHead",  "face",          "chip",       "Home",
              "home ",     "arrowRight"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void namesOfNoIcon()
    {
        QFETCH(QString, name);
        QVERIFY(!Glyph::named(name).has_value());
    }

    // The placement is part of the row's name, so families that put signs in different places on
    // one base can be told apart in the output.
    void signFamilies_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < IconSetData::families().size(); ++i) {
            const IconSetData::Family &family = IconSetData::families()[i];
            QTest::addRow("%s at %g %g", family.base, family.x, family.y) << i;
        }
    }

    // A sign icon is its base's parts followed by the sign at its family's placement.
    void signFamilies()
    {
        QFETCH(int, index);
        const IconSetData::Family &family = IconSetData::families()[index];
        // A copy, because the last line compares it with the base again. A reference to the same
        // list would agree with itself whatever had happened to it.
        const QList<Part> base = family.parts();
        QVERIFY(!base.isEmpty());
        for (const auto &[icon, mark] : family.members) {
            const QList<Part> expected = base + mark(family.x, family.y, family.unit);
            // The lists are compared inside QVERIFY2 so that a failure names the icon; the row's
            // name gives only the family.
            QVERIFY2(icon().parts == expected, qPrintable(icon().name));
        }
        // Appending a sign leaves the base as it was.
        QCOMPARE(family.parts(), base);
    }

    // Works in both directions: each icon in the sign lists belongs to a family or is one of the
    // five named below, and no family has a member from outside these lists.
    void signFamiliesCoverTheSignLists()
    {
        // The underscore is needed because signed is a C++ keyword.
        QSet<QString> signed_;
        for (const IconSetData::Family &family : IconSetData::families()) {
            for (const auto &member : family.members)
                signed_.insert(member.first().name);
        }
        const QList<Glyph> lists = Glyph::filesSigns() + Glyph::statusSigns() + Glyph::timeSigns() +
                                   Glyph::interfaceSigns() + Glyph::arrowsSigns() +
                                   Glyph::dataSigns() + Glyph::windowsSigns() +
                                   Glyph::devicesSigns() + Glyph::peopleSigns() +
                                   Glyph::commerceSigns();
        // Dots stand in for a sign in five of them.
        QStringList dotted;
        for (const Glyph &glyph : lists) {
            if (!signed_.contains(glyph.name))
                dotted << glyph.name;
        }
        QCOMPARE(dotted, QStringList({"folder-dot", "dot-square", "more-square", "comment-dots",
                                      "chat-dots"}));
        // The lists hold 261 icons, so with five dotted ones the families must account for 256. A
        // family member from outside the lists would make the sum too large.
        QCOMPARE(signed_.size() + dotted.size(), lists.size());
    }

    // These five have a base like the sign icons but no sign function, so the expected dots are
    // written out in full. In each row of three, the outer dots lie equally far from the middle
    // one: 12 − 3.74 = 8.26 and 12 + 3.74 = 15.74.
    void dotsInPlaceOfSigns_data()
    {
        QTest::addColumn<IconSetData::Icon>("icon");
        QTest::addColumn<QList<Part>>("expected");
        using namespace Icons;
        // Kept as a product on purpose. The literal 1.0925 may be a slightly different double and
        // could round to other text, and the outlines are compared as text.
        const qreal r = 0.95 * 1.15;
        QTest::newRow("folder-dot")
            << IconSetData::Icon(folderDot)
            << Shared::folderBase() + QList<Part>{Part::solid(Outline::circle(12, 13, 2.3))};
        QTest::newRow("dot-square")
            << IconSetData::Icon(dotSquare)
            << Shared::squareBase() + QList<Part>{Part::solid(Outline::circle(12, 12, 2.53))};
        QTest::newRow("more-square")
            << IconSetData::Icon(moreSquare)
            << Shared::squareBase() + QList<Part>{Part::solid(Outline::circle(8.26, 12, 1.265)),
                                                  Part::solid(Outline::circle(12, 12, 1.265)),
                                                  Part::solid(Outline::circle(15.74, 12, 1.265))};
        QTest::newRow("comment-dots")
            << IconSetData::Icon(commentDots)
            << Shared::commentBase() + QList<Part>{Part::solid(Outline::circle(8.77, 10.5, r)),
                                                   Part::solid(Outline::circle(12, 10.5, r)),
                                                   Part::solid(Outline::circle(15.23, 10.5, r))};
        QTest::newRow("chat-dots")
            << IconSetData::Icon(chatDots)
            << Shared::chatBase() + QList<Part>{Part::solid(Outline::circle(8.77, 11.25, r)),
                                                Part::solid(Outline::circle(12, 11.25, r)),
                                                Part::solid(Outline::circle(15.23, 11.25, r))};
    }

    void dotsInPlaceOfSigns()
    {
        QFETCH(IconSetData::Icon, icon);
        QFETCH(QList<Part>, expected);
        QCOMPARE(icon().parts, expected);
    }

    // The radius 0.95 × 1.15 lies just below 1.0925 in doubles, so it is written 1.092.
    void dotRadiusText()
    {
        // Only the last dot is read. The text keeps three decimals, and a radius rounded up would
        // read 1.093.
        QVERIFY(
            Icons::commentDots().parts.last().outline.d.contains(QStringLiteral("A1.092 1.092 ")));
    }

    // Bases repeat the icons they are taken from.
    void basesMatchTheirIcons_data()
    {
        QTest::addColumn<QList<Part>>("base");
        QTest::addColumn<QList<Part>>("icon");
        using namespace Icons;
        // Takes an icon's leading parts. Many icons begin with the base and then add details of
        // their own, which must not enter the comparison.
        const auto first = [](const Glyph &glyph, qsizetype count) {
            return glyph.parts.mid(0, count);
        };
        QTest::newRow("folder") << Shared::folderBase() << folder().parts;
        QTest::newRow("file") << Shared::fileBase() << first(file(), 2);
        QTest::newRow("cloud") << Shared::cloudBase() << cloud().parts;
        QTest::newRow("note") << Shared::noteBase() << first(note(), 2);
        QTest::newRow("shield") << Shared::shieldBase() << shield().parts;
        QTest::newRow("bell") << Shared::bellBase() << bell().parts;
        QTest::newRow("bookmark") << Shared::bookmarkBase() << bookmark().parts;
        QTest::newRow("heart") << Shared::heartBase() << heart().parts;
        QTest::newRow("map pin") << Shared::mapPinBase() << first(mapPin(), 1);
        // Compared with an icon that carries a sign, so this also shows that the sign comes after
        // the base's two parts.
        QTest::newRow("database") << Shared::databaseBase() << first(databasePlus(), 2);
        QTest::newRow("table") << Shared::tableBase() << first(csv(), 3);
        // The browser's third part begins with this title line but need not end with it, so the
        // line is written out here instead of being taken from the icon.
        QTest::newRow("window") << Shared::windowBase()
                                << first(browser(), 2) + QList<Part>{Part::line("M2.75 9h18.5")};
        QTest::newRow("clipboard") << Shared::clipboardBase() << first(clipboard(), 2);
        QTest::newRow("calendar") << Shared::calendarBase() << first(calendarPlus(), 3);
        QTest::newRow("circle") << Shared::circleBase() << first(plusCircle(), 1);
        QTest::newRow("square") << Shared::squareBase() << first(plusSquare(), 1);
        QTest::newRow("hexagon") << Shared::hexBase()
                                 << QList<Part>{Part::body(Outline::sided(12, 12, 6, 10, 0, 2))};
        QTest::newRow("home") << Shared::homeBase() << first(home(), 1);
        QTest::newRow("cart") << Shared::cartBase() << cart().parts;
        QTest::newRow("person") << Shared::personBase() << first(personCheck(), 2);
        QTest::newRow("display") << Shared::displayBase() << display().parts;
        // Only the frame is taken from the icon. The base's dot is stated by itself, with its own
        // centre and radius.
        QTest::newRow("image") << Shared::imageBase()
                               << QList<Part>{first(image(), 1).first(),
                                              Part::solid(Outline::circle(7.5, 8.25, 1.4))};
        QTest::newRow("tab") << Shared::tabBase() << tab().parts;
        QTest::newRow("camera") << Shared::cameraBase() << first(camera(), 1);
        QTest::newRow("comment") << Shared::commentBase() << first(comment(), 1);
        QTest::newRow("chat") << Shared::chatBase() << chat().parts;
        // The base holds the bag's two parts in the opposite order, so they are swapped before
        // comparing.
        QTest::newRow("bag") << Shared::bagBase()
                             << QList<Part>{bag().parts.at(1), bag().parts.at(0)};
        QTest::newRow("speech") << Shared::commentBase() << first(speech(), 1);
        // The icon's second part is the base's path with one more stroke in the same text. It is
        // joined without a space, since the texts must agree exactly.
        QTest::newRow("book") << QList<Part>{Shared::bookBase().at(0),
                                             Part::line(Shared::bookBase().at(1).outline.d +
                                                        QStringLiteral("M9 7.5h6"))}
                              << book().parts;
        // As with the book, the two upright strokes belong to the icon's second path and are
        // absent from the base, which leaves room for a sign.
        QTest::newRow("trash") << QList<Part>{Shared::trashBase().at(0),
                                              Part::line(Shared::trashBase().at(1).outline.d +
                                                         QStringLiteral("M10 11v5.25M14 11v5.25"))}
                               << trash().parts;
    }

    void basesMatchTheirIcons()
    {
        QFETCH(QList<Part>, base);
        QFETCH(QList<Part>, icon);
        QCOMPARE(base, icon);
    }

    // An off icon is its base's parts made soft, then the slash.
    void offIcons()
    {
        QCOMPARE(IconSetData::struck().size(), 27);
        for (const IconSetData::Struck &entry : IconSetData::struck()) {
            const Glyph &off = entry.off();
            const Glyph &base = entry.base();
            QList<Part> expected;
            // Only the outline is kept. A body, a solid or a line becomes soft in the same way, so
            // the base's fills turn into faint strokes.
            for (const Part &part : base.parts)
                expected << Part::soft(part.outline);
            expected << Part::line("M4.5 3.5l15 17");
            QVERIFY2(off.parts == expected, qPrintable(off.name));
            // The first comparison uses parts built by hand, this one uses Glyph::off. Together
            // they hold both the icon and the function to the same rule.
            QCOMPARE(off.parts, Glyph::off(off.name, base).parts);
            QVERIFY(off.name.endsWith(QStringLiteral("-off")) || off.name == "disconnect");
        }
        // Each size is the base's number of parts plus one for the slash: 2 + 1, 1 + 1 and 4 + 1.
        QCOMPARE(Icons::databaseOff().parts.size(), 3);
        QCOMPARE(Icons::bluetoothOff().parts.size(), 2);
        QCOMPARE(Icons::disconnect().parts.size(), 5);
    }

    // Icons that draw their own slash or cloud are not made by the off variant.
    void drawnSlashes()
    {
        using namespace Icons;
        QCOMPARE(bellOff().parts.size(), 3);
        // This slash runs from (4, 3.25) to (20, 20.75), while the one from Glyph::off runs from
        // (4.5, 3.5) to (19.5, 20.5). The two must not be exchanged.
        QCOMPARE(bellOff().parts.last(), Part::line("M4 3.25l16 17.5"));
        QCOMPARE(micOff().parts.last(), Part::line("M4 3.25l16 17.5"));
        // The slash is the usual one, but the eye keeps its first part at full strength instead of
        // turning soft.
        QCOMPARE(eyeOff().parts, QList<Part>({eye().parts.first(), Part::line("M4.5 3.5l15 17")}));
        QCOMPARE(wifiOff().parts.size(), 3);
        QCOMPARE(wifiOff().parts.last(), Part::line("M4.5 3.5l15 16"));
        // Uses only the cloud's first outline. Making it a body has no effect on the result, since
        // Glyph::off turns any kind soft.
        QCOMPARE(cloudOff().parts,
                 Glyph::off("cloud-off", Glyph("cloud", Part::body(cloud().parts.first().outline)))
                     .parts);
    }

    // A slip in a written drawing stops the reading early; every part reads to its end.
    void everyPartReadsWhole()
    {
        for (const Glyph &glyph : Glyph::all()) {
            for (qsizetype i = 0; i < glyph.parts.size(); ++i) {
                QVERIFY2(glyph.parts[i].outline.readsWhole(),
                         qPrintable(QStringLiteral("%1, part %2").arg(glyph.name).arg(i + 1)));
                // Empty text also counts as read to its end, so a part without any drawing needs
                // this second check.
                QVERIFY2(!glyph.parts[i].outline.elements().isEmpty(),
                         qPrintable(QStringLiteral("%1, part %2").arg(glyph.name).arg(i + 1)));
            }
        }
    }

    // Rows marked false stop before the end of the text. Reading is stricter than the SVG path
    // grammar in one point: numbers with an exponent are refused.
    void strictReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("line") << "M4.75 12h14.5" << true;
        // The pairs after the first one are lines, so this is a move to (1, 2), lines to (3, 4)
        // and (5, 6), and a close.
        QTest::newRow("repeated pairs") << "M1 2 3 4 5 6Z" << true;
        QTest::newRow("arc") << "M2 2a1 1 0 0 1 2 0" << true;
        QTest::newRow("spaces at the end") << "M1 2L3 4 " << true;
        // L takes two numbers and finds one.
        QTest::newRow("number missing") << "M1 2L3" << false;
        QTest::newRow("stray letter") << "M1 2L3 4x" << false;
        QTest::newRow("exponent") << "M1 2L3e2 4" << false;
        // A close takes no numbers, so there is no command that the 5 could repeat.
        QTest::newRow("number after close") << "M1 2L3 4Z 5" << false;
        // The large-arc and sweep flags may only be 0 or 1. Here the second flag is 2.
        QTest::newRow("arc flag") << "M2 2a1 1 0 2 1 2 0" << false;
    }

    void strictReading()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QCOMPARE(Outline(text).readsWhole(), whole);
    }

    // Every icon strokes to something at each weight the outline cache tells apart.
    void drawsAtEveryWeight()
    {
        const QList<qreal> sides = sidesByWeight();
        // The steps of 0.05 from 1.3 to 2.3 give 1.0 / 0.05 + 1 = 21 weights. A change to the
        // range or the step of the weights has to change this number.
        QCOMPARE(sides.size(), 21);
        // The first side belongs to the lightest stroke. This also confirms that sorting by text
        // has put the weights in the expected order.
        QVERIFY(Glyph().outlineKey(sides.first()).endsWith(QStringLiteral("@1.3")));
        QVERIFY(Glyph().outlineKey(sides.last()).endsWith(QStringLiteral("@2.3")));
        for (const qreal side : sides) {
            for (const Glyph &glyph : Glyph::all()) {
                const QRectF bounds = glyph.outline(side).boundingRect();
                // The outline holds neither tone nor soft lines, so an icon needs at least one
                // line, body, full or solid part to pass. A single straight line does pass, since
                // its stroke has width.
                QVERIFY2(bounds.width() > 0 && bounds.height() > 0,
                         qPrintable(QStringLiteral("%1 at %2").arg(glyph.name).arg(side)));
            }
        }
    }

    // No icon stands in for another. The recording dot and the chosen radio button are one
    // drawing by their tables: a ring with a dot in the middle.
    void noTwoIconsShareTheirParts()
    {
        // Maps a drawing's key to the first icon that used it. A later icon with the same key is
        // reported as first=later, in catalog order.
        QHash<QString, QString> byParts;
        QStringList alike;
        for (const Glyph &glyph : Glyph::all()) {
            const QString key = text(glyph.parts);
            if (byParts.contains(key))
                alike << byParts.value(key) + u'=' + glyph.name;
            else
                byParts.insert(key, glyph.name);
        }
        // Compares the whole list of pairs, so one more pair fails, and so does the loss of this
        // one.
        QCOMPARE(alike, QStringList{QStringLiteral("radio=record")});
    }

    // Holes and openings cut through what they sit on, in the tone and in the outline.
    void holesCutThrough_data()
    {
        QTest::addColumn<IconSetData::Icon>("icon");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("gear") << IconSetData::Icon(Icons::gear) << QPointF(12, 12);
        QTest::newRow("disc") << IconSetData::Icon(Icons::disc) << QPointF(12, 12);
        QTest::newRow("lifebuoy") << IconSetData::Icon(Icons::lifebuoy) << QPointF(12, 12);
        QTest::newRow("chart-donut") << IconSetData::Icon(Icons::chartDonut) << QPointF(12, 12);
    }

    void holesCutThrough()
    {
        QFETCH(IconSetData::Icon, icon);
        QFETCH(QPointF, point);
        const Glyph &glyph = icon();
        // Tone and outline are asked separately because they are filled separately: a hole could
        // be open in one and closed in the other. At side 24 the points are plain design
        // coordinates.
        QVERIFY(!glyph.tone(24).contains(point));
        QVERIFY(!glyph.outline(24).contains(point));
        // The ring itself is filled.
        QVERIFY(glyph.tone(24).contains(QPointF(12, 3.5)));
    }

    // Texts that follow from the builders and transforms for the stated arguments.
    void builtTexts_data()
    {
        QTest::addColumn<IconSetData::Icon>("icon");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("text");
        using namespace Icons;
        // This local name hides the icon function row, which the using directive above also brings
        // in. Arcs and joined shapes are written with at most three decimals and no zeros at the
        // end.
        const auto row = [](const char *name, IconSetData::Icon icon, int part, const char *text) {
            QTest::newRow(name) << icon << part << QString::fromLatin1(text);
        };
        // The circle has its centre at (12, 12.75) and radius 8.25. The ends lie 35 degrees to
        // either side of the top: 8.25 × sin 35° is 4.732, giving x = 16.732 and 7.268. The first
        // flag picks the longer way round and leaves the gap at the top.
        row("power", power, 1, "M16.732 5.992A8.25 8.25 0 1 1 7.268 5.992");
        row("wifi, wide", wifi, 0, "M3.041 10.146A12.25 12.25 0 0 1 20.959 10.146");
        row("wifi, middle", wifi, 1, "M6.414 12.914A7.9 7.9 0 0 1 17.586 12.914");
        row("wifi, narrow", wifi, 2, "M9.491 15.713A3.75 3.75 0 0 1 14.509 15.713");
        // Two arcs joined into one outline, with a single space between their texts. The second is
        // the first turned half round: 24 − 6.204 = 17.796.
        row("disc", disc, 2,
            "M6.204 10.447A6 6 0 0 1 10.447 6.204 M17.796 13.553A6 6 0 0 1 "
            "13.553 17.796");
        row("cell", cell, 0, "M9 9.25H15V14.75H9Z");
        // Eight rays, 45 degrees apart and clockwise from the top, run from radius 7.6 to 9.75. On
        // the diagonals 7.6 × 0.7071 is 5.374, so the second ray starts at 12 + 5.374 = 17.374.
        row("sun", sun, 1,
            "M12 4.4L12 2.25M17.374 6.626L18.894 5.106M19.6 12L21.75 12M17.374 17.374L18.894 "
            "18.894M12 19.6L12 21.75M6.626 17.374L5.106 18.894M4.4 12L2.25 12M6.626 6.626L5.106 "
            "5.106");
        row("history", history, 0, "M5.774 6.588A8.25 8.25 0 1 1 3.875 13.433");
        // The mirror image of history: 24 − 3.875 = 20.125 and 24 − 5.774 = 18.226. The ends are
        // exchanged as well, so the arc still runs clockwise.
        row("refresh", refresh, 0, "M20.125 13.433A8.25 8.25 0 1 1 18.226 6.588");
        // Written with its namespace, because system headers may declare a global function sync,
        // and the bare name would then be ambiguous.
        row("sync, soft", Icons::sync, 0, "M19.969 14.135A8.25 8.25 0 0 1 4.154 14.549");
        // The soft arc turned by half a turn about (12, 12): 24 − 19.969 = 4.031 and 24 − 14.135 =
        // 9.865.
        row("sync, line", Icons::sync, 2, "M4.031 9.865A8.25 8.25 0 0 1 19.846 9.451");
        row("loader", loader, 1, "M12 3.25A8.75 8.75 0 0 1 20.452 14.265");
        row("coins", coins, 0, "M9.454 7.197A6 6 0 1 1 16.803 14.546");
        // The eight soft spikes start 22.5 degrees from the top, so none falls on the four
        // full-strength ones of the next row. Both sets begin at radius 5.75.
        row("virus, soft", virus, 0,
            "M14.2 6.688L15.635 3.223M17.312 9.8L20.777 8.365M17.312 14.2L20.777 15.635M14.2 "
            "17.312L15.635 20.777M9.8 17.312L8.365 20.777M6.688 14.2L3.223 15.635M6.688 "
            "9.8L3.223 8.365M9.8 6.688L8.365 3.223");
        row("virus, line", virus, 1,
            "M12 6.25L12 2.25M17.75 12L21.75 12M12 17.75L12 21.75M6.25 12L2.25 12");
        row("rings, outer", rings, 1, "M12 3.25A8.75 8.75 0 1 1 3.778 14.993");
        row("rings, inner", rings, 2, "M12 7.5A4.5 4.5 0 0 1 14.25 15.897");
        // The ends lie 45 degrees to either side of the bottom, 5.5 × 0.7071 = 3.889 from the
        // centre line, so the arc covers three quarters of the circle.
        row("thermostat", thermostat, 1, "M8.111 15.889A5.5 5.5 0 1 1 15.889 15.889");
        row("pill", pill, 1, "M9.348 9.348L14.652 14.652");
        row("ruler", ruler, 1,
            "M5.282 13.061L7.581 15.359M7.899 10.444L9.313 11.859M10.444 7.899L12.742 "
            "10.197M13.061 5.282L14.475 6.697");
        // Ellipses run counter-clockwise, as the builder writes them.
        row("ufo", ufo, 2, "M2.75 13A9.25 3.6 0 1 0 21.25 13A9.25 3.6 0 1 0 2.75 13Z");
        // The path starts at the left end, 12 − 9.5 = 2.5, goes to the right end and returns in a
        // second arc. One arc cannot do it, since an SVG arc with equal ends draws nothing.
        row("atom", atom, 2, "M2.5 12A9.5 3.9 0 1 0 21.5 12A9.5 3.9 0 1 0 2.5 12Z");
        row("sphere", sphere, 1, "M2.75 12A9.25 3.75 0 1 0 21.25 12A9.25 3.75 0 1 0 2.75 12Z");
        row("paw, outer left", paw, 1,
            "M4.15 10.25A1.6 2.1 0 1 0 7.35 10.25A1.6 2.1 0 1 0 4.15 10.25Z");
        row("paw, inner left", paw, 2, "M8 5.9A1.6 2.2 0 1 0 11.2 5.9A1.6 2.2 0 1 0 8 5.9Z");
        row("paw, inner right", paw, 3, "M12.8 5.9A1.6 2.2 0 1 0 16 5.9A1.6 2.2 0 1 0 12.8 5.9Z");
        row("paw, outer right", paw, 4,
            "M16.65 10.25A1.6 2.1 0 1 0 19.85 10.25A1.6 2.1 0 1 0 16.65 10.25Z");
        // The null text becomes an empty string, which sends the row to the separate branch in
        // builtTexts(). The gear's path is too long to write out here.
        row("gear", gear, 0, nullptr);
        // Four dashes centred on the top, right, bottom and left. The soft row below fills in the
        // diagonals between them on the same circle of radius 9.25.
        row("circle-dashed", circleDashed, 0,
            "M10.235 2.92A9.25 9.25 0 0 1 13.765 2.92 M21.08 10.235A9.25 9.25 0 0 1 21.08 "
            "13.765 M13.765 21.08A9.25 9.25 0 0 1 10.235 21.08 M2.92 13.765A9.25 9.25 0 0 1 2.92 "
            "10.235");
        row("circle-dashed, soft", circleDashed, 1,
            "M17.173 4.331A9.25 9.25 0 0 1 19.669 6.827 M19.669 17.173A9.25 9.25 0 0 1 17.173 "
            "19.669 M6.827 19.669A9.25 9.25 0 0 1 4.331 17.173 M4.331 6.827A9.25 9.25 0 0 1 "
            "6.827 4.331");
    }

    void builtTexts()
    {
        QFETCH(IconSetData::Icon, icon);
        QFETCH(int, part);
        QFETCH(QString, text);
        const Glyph &glyph = icon();
        // Checked first, so that a wrong part number fails the row instead of reading past the end
        // of the list.
        QVERIFY(part < glyph.parts.size());
        if (text.isEmpty()) {
            // The gear: 32 rounded tooth corners, then the hole after one space.
            QCOMPARE(glyph.parts[part].outline, Outline::cog(12, 12, 8, 9.6, 7.4, 0.36, 0.62, 0.9) +
                                                    Outline::hole(12, 12, 3.1));
            // The hole starts at 12 − 3.1 = 8.9. Its sweep flag is 1, where the ellipses above
            // have 0, and this opposite direction is what makes it cut.
            QVERIFY(glyph.parts[part].outline.d.endsWith(
                QStringLiteral(" M8.9 12A3.1 3.1 0 1 1 15.1 12A3.1 3.1 0 1 1 8.9 12Z")));
            return;
        }
        QCOMPARE(glyph.parts[part].outline.d, text);
    }

    // Transformed parts are written back with absolute commands only.
    void transformedTexts_data()
    {
        QTest::addColumn<IconSetData::Icon>("icon");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("start");
        // Arcs become cubic curves when an outline is transformed, so a C follows the starting
        // point where other texts have an A.
        QTest::newRow("rotate-left")
            << IconSetData::Icon(Icons::rotateLeft) << 0 << "M3.875 13.433C";
        QTest::newRow("forward") << IconSetData::Icon(Icons::forward) << 0 << "M14.5 5.25L";
        QTest::newRow("forward-delete") << IconSetData::Icon(Icons::forwardDelete) << 0 << "M15 ";
        // Where only the first letter is given, the row is there for the check of the commands,
        // not for the position.
        QTest::newRow("stylus") << IconSetData::Icon(Icons::stylus) << 0 << "M";
        QTest::newRow("fan") << IconSetData::Icon(Icons::fan) << 1 << "M";
        QTest::newRow("tile-third-right")
            << IconSetData::Icon(Icons::tileThirdRight) << 0 << "M15.1 3.75L17.5 3.75C";
    }

    void transformedTexts()
    {
        QFETCH(IconSetData::Icon, icon);
        QFETCH(int, part);
        QFETCH(QString, start);
        const QString text = icon().parts.at(part).outline.d;
        QVERIFY2(text.startsWith(start), qPrintable(text));
        for (const QChar c : text) {
            // Lower-case letters fail too, because the search respects case. That rules out
            // relative commands as well as H, V and A.
            if (c.isLetter())
                QVERIFY2(QStringLiteral("MLQCZ").contains(c), qPrintable(text));
        }
    }

    // Outlines shared between files are one text wherever they are drawn.
    void sharedOutlines()
    {
        using namespace Icons;
        const Outline frame = Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75);
        QCOMPARE(Shared::frame(), frame);
        // Two functions give the same shape, so changing one of them alone fails here.
        QCOMPARE(Shared::pane(), frame);
        QCOMPARE(&Shared::frame(), &Shared::frame());
        QCOMPARE(table().parts.at(2).outline, frame);
        // Pointers into the icons stay valid during the loop because each function returns a
        // reference to its one lasting glyph.
        for (const Glyph *glyph : {&column(), &row(), &csv(), &tableSigma(), &tablePlus(),
                                   &tableCheck(), &tableSearch(), &tableLock()})
            QVERIFY2(glyph->parts.at(1).outline == frame, qPrintable(glyph->name));
        QCOMPARE(cell().parts.at(2).outline, frame);
        QCOMPARE(tableViewStored().parts.at(0), Part::soft(frame));
        QCOMPARE(image().parts.at(0).outline, frame);
        QCOMPARE(window().parts.at(1).outline, Shared::pane());
        QCOMPARE(tileCenter().parts.at(0), Part::soft(Shared::pane()));
        QCOMPARE(tileMaximize().parts.at(0), Part::body(Shared::pane()));
        QCOMPARE(Shared::roundBox(), Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25));
        QCOMPARE(plusSquare().parts.at(0).outline, Shared::roundBox());
        QCOMPARE(Shared::dayFrame(), Outline::rect(3.25, 4.5, 17.5, 16.25, 3.75));
        QCOMPARE(calendarToday().parts.at(1).outline, Shared::dayFrame());
        // Comparing outlines instead of parts leaves the kinds free to differ between the two
        // icons.
        QCOMPARE(package().parts.at(1).outline, hexagon().parts.at(0).outline);
        QCOMPARE(star().parts.at(0).outline, starSolid().parts.at(0).outline);
        QCOMPARE(bookmark().parts.at(0).outline, bookmarkSolid().parts.at(0).outline);
        QCOMPARE(heart().parts.at(0).outline, heartSolid().parts.at(0).outline);
        // Both icons have the same wedge as their only part. Just the kind differs: a toned body
        // with a stroke against a full fill.
        QCOMPARE(play().parts, QList<Part>{Part::body(Shared::wedge())});
        QCOMPARE(playSolid().parts, QList<Part>{Part::full(Shared::wedge())});
        QCOMPARE(volumeLow().parts.at(0), volume().parts.at(0));
        QCOMPARE(aiChip().parts.mid(0, 2), cpuPulse().parts.mid(0, 2));
        // The parts after the two of the base agree, so the sign has the same placement on both
        // bases.
        QCOMPARE(fileLock().parts.mid(2), databaseLock().parts.mid(2));
        QCOMPARE(fileSearch().parts.mid(2), databaseSearch().parts.mid(2));
    }

    // Icons of one family repeat the same outlines, each in its own parts.
    void familiesRepeatTheirOutlines()
    {
        using namespace Icons;
        const Part terminal = Part::line("M22 10.5v3");
        for (const Glyph *glyph : {&battery(), &batteryCharging(), &batteryLow()})
            QVERIFY2(glyph->parts.last() == terminal, qPrintable(glyph->name));
        // These three show the whole cell and may carry on the terminal's path with more strokes,
        // or have one more part after it. That is why the last two parts are searched for a path
        // that begins with it.
        for (const Glyph *glyph : {&batteryFull(), &batteryEmpty(), &batteryWarning()}) {
            QVERIFY2(glyph->parts.at(0) == Part::body(Shared::batteryCell()),
                     qPrintable(glyph->name));
            QVERIFY2(glyph->parts.last().outline.d.startsWith(terminal.outline.d) ||
                         glyph->parts.at(glyph->parts.size() - 2)
                             .outline.d.startsWith(terminal.outline.d),
                     qPrintable(glyph->name));
        }
        for (const Glyph *glyph :
             {&windowPlus(), &windowClose(), &windowMinimize(), &windowCode(), &browser()}) {
            QVERIFY2(glyph->parts.mid(0, 2) == window().parts.mid(0, 2), qPrintable(glyph->name));
            // Only the beginning is compared, since an icon can add its own strokes to the same
            // path after the title line.
            QVERIFY2(glyph->parts.at(2).outline.d.startsWith(QStringLiteral("M2.75 9h18.5")),
                     qPrintable(glyph->name));
        }
        const QString handle = QStringLiteral("M16.1 16.1l4.9 4.9");
        for (const Glyph *glyph : {&search(), &zoomIn(), &zoomOut()}) {
            QCOMPARE(glyph->parts.at(0), Part::body(Outline::circle(10.75, 10.75, 7.25)));
            QVERIFY2(glyph->parts.at(1).outline.d.startsWith(handle), qPrintable(glyph->name));
        }
        // Lock and unlock may differ in the first part alone, and the next line makes sure that
        // they do.
        QCOMPARE(unlock().parts.mid(1), lock().parts.mid(1));
        QVERIFY(unlock().parts.at(0) != lock().parts.at(0));
        QCOMPARE(bellOff().parts.mid(0, 2), bell().parts);
        // The ring's strokes come before the bell and the dot comes after it, so the bell is found
        // at different places in the two icons.
        QCOMPARE(bellRing().parts.mid(1), bell().parts);
        QCOMPARE(bellDot().parts.mid(0, 2), bell().parts);
        for (const Glyph *glyph : {&tabPlus(), &tabClose(), &tabSearch()})
            QCOMPARE(glyph->parts.at(0), tab().parts.at(0));
        for (const Glyph *glyph : {&displayLock(), &displayNext(), &displayPrevious()})
            QCOMPARE(glyph->parts.mid(0, 2), display().parts);
        // Only the first part is shared, so the rest of each icon remains free to change.
        QCOMPARE(volumeOff().parts.at(0), volume().parts.at(0));
        QCOMPARE(micOff().parts.mid(0, 2), mic().parts);
        for (const Glyph *glyph : {&cloudCheck(), &cloudUp(), &cloudDown()})
            QCOMPARE(glyph->parts.at(0), cloud().parts.at(0));
        QCOMPARE(headset().parts.at(1), headphones().parts.at(0));
        QCOMPARE(eyeOff().parts.at(0), eye().parts.at(0));
        QCOMPARE(snow().parts.at(0), rain().parts.at(0));
        QCOMPARE(cloudBolt().parts.at(0), rain().parts.at(0));
        for (const Glyph *glyph :
             {&calendarPlus(), &calendarCheck(), &calendarRange(), &calendarToday()})
            QCOMPARE(glyph->parts.mid(0, 3), Shared::calendarBase());
        QCOMPARE(calendar().parts.at(0), Shared::calendarBase().at(0));
        QCOMPARE(selectAll().parts.at(0), scan().parts.at(0));
        for (const Glyph *glyph : {&personCheck(), &personMinus(), &personX()})
            QCOMPARE(glyph->parts.mid(0, 2), Shared::personBase());
    }

    // An icon is built once: every thread that reaches it first at the same time gets the one
    // value.
    void firstUseFromThreads()
    {
        const IconSetData::Icon icons[] = {Icons::tabletCode, Icons::ghost, Icons::lockOff,
                                           Icons::signature, Icons::cassette};
        for (const IconSetData::Icon icon : icons) {
            // Sized first, so that each thread stores into its own place and nothing moves while
            // they run.
            std::vector<const Glyph *> seen(8);
            std::vector<std::thread> threads;
            for (int i = 0; i < 8; ++i)
                threads.emplace_back([&, i] { seen[i] = &icon(); });
            for (auto &thread : threads)
                thread.join();
            // Addresses are compared, since two separate copies of an icon would have equal names
            // and equal parts and so go unnoticed.
            for (const Glyph *glyph : seen)
                QCOMPARE(glyph, &icon());
        }
    }
};

TESSARY_TEST(IconSetTests);
#include "IconSetTests.moc"
