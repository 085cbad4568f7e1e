/*
 * Checks that the catalog's two views, the named sections and the flat list, hold the same glyphs
 * in the same order, and that lookup by name agrees with them. The tests read both through static
 * functions of Glyph, so they need no set-up. Glyph equality looks at the name alone, which is why
 * named() compares parts where the drawing itself matters.
 */
#include "Glyph.h"
#include "TestRegistry.h"

#include <QSet>
#include <QtTest>

#include <thread>

// The catalog joins the icon sets' lists into named sections, in the order the sets give.
class CatalogTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sections()
    {
        const QStringList names{"Interface", "Arrows",      "Keys",    "Status",  "Files",
                                "Data",      "Media",       "Devices", "Windows", "People",
                                "Commerce",  "Development", "Charts",  "Time",    "Text",
                                "Nature",    "Objects",     "Travel",  "Food",    "Health",
                                "Home",      "Symbols",     "Design",  "Off"};
        QStringList found;
        for (const Glyph::Section &section : Glyph::sections())
            found << section.name;
        QCOMPARE(found, names);
        // The addresses are compared, not the contents: sections() has to hand out one lasting
        // object, so that references into it stay valid between calls.
        QCOMPARE(&Glyph::sections(), &Glyph::sections());
    }

    void sectionsJoinTheirLists()
    {
        // Returns a copy of the section's list. An unknown name gives an empty list, which then
        // fails the comparison with the joined lists.
        const auto section = [](const QString &name) {
            for (const Glyph::Section &entry : Glyph::sections()) {
                if (entry.name == name)
                    return entry.glyphs;
            }
            return QList<Glyph>();
        };
        QCOMPARE(section("Interface"),
                 Glyph::interfaceIcons() + Glyph::interfaceMore() + Glyph::interfaceSigns());
        QCOMPARE(section("Devices"), Glyph::devicesIcons() + Glyph::devicesMore() +
                                         Glyph::hardwareIcons() + Glyph::devicesSigns());
        QCOMPARE(section("Development"),
                 Glyph::developmentIcons() + Glyph::developmentMore() + Glyph::techIcons());
        QCOMPARE(section("Off"), Glyph::offIcons());
    }

    void allIsEverySectionInOrder()
    {
        QList<Glyph> joined;
        for (const Glyph::Section &section : Glyph::sections())
            joined += section.glyphs;
        QCOMPARE(Glyph::all(), joined);
        QCOMPARE(&Glyph::all(), &Glyph::all());
    }

    void named()
    {
        for (const Glyph &glyph : Glyph::all()) {
            const std::optional<Glyph> found = Glyph::named(glyph.name);
            QVERIFY2(found.has_value(), qPrintable(glyph.name));
            // The first glyph of that name in the catalog wins.
            const auto first = std::find(Glyph::all().cbegin(), Glyph::all().cend(), glyph);
            // The search above matches by name only, so comparing the parts is what shows that
            // lookup returned this very drawing.
            QCOMPARE(found->parts, first->parts);
        }
        QVERIFY(!Glyph::named(QString()).has_value());
        QVERIFY(!Glyph::named(QStringLiteral("Folder-X")).has_value());
        QVERIFY(!Glyph::named(QStringLiteral("no-such-icon")).has_value());
    }

    void namesAreDistinct()
    {
        QSet<QString> names;
        for (const Glyph &glyph : Glyph::all()) {
            // Asked before the insert, so the message names the first repeated icon.
            QVERIFY2(!names.contains(glyph.name), qPrintable(glyph.name));
            names.insert(glyph.name);
        }
    }

    void firstReadFromThreads()
    {
        // Sized before the threads start, so that each thread writes its own element and the list
        // never grows or moves under them.
        QList<qsizetype> counts(8);
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] { counts[i] = Glyph::all().size(); });
        for (auto &thread : threads)
            thread.join();
        // Compared after the joins and on the test's own thread, because a failing QCOMPARE
        // returns only from the function it stands in.
        for (const qsizetype count : counts)
            QCOMPARE(count, Glyph::all().size());
    }
};

TESSARY_TEST(CatalogTests);
#include "CatalogTests.moc"
