/*
 * The tests click the Appearance page's controls, or change its look directly, and check that the
 * page, the look and the stored settings agree afterwards. A Page bundles all of these for one
 * test: the page writes into the look, the look stores its values, and changes in the look come
 * back to the page's controls. Since a look also sets the table font and palette of the whole
 * process, the bundle puts both back when it goes out of scope. Some changes arrive by event or by
 * animation, and those are waited for.
 */
#include "Look/Look.h"
#include "LookSupport.h"
#include "Settings/AppearanceSettings.h"
#include "TestRegistry.h"
#include "Views/Segmented.h"
#include "Views/Switch.h"
#include "Views/TablePreview.h"
#include "Views/ThemePicker.h"

#include <QMenu>
#include <QPushButton>
#include <QtTest>

// The Appearance page in a window of its own (the settings window will hold it), over a look
// of its own: every control writes into the look at once, and every control shows the look as
// it is after a change from anywhere.
class AppearanceSettingsTests final : public QObject {
    Q_OBJECT

    struct Page {
        // The order of these members matters, because each is built from the ones above it: the
        // look from the settings, the page from the look and the window. They go in reverse, so
        // the window deletes its child page while the look that the page refers to still exists.
        TestSettings settings;
        Look look{*settings.settings};
        QWidget window;
        AppearanceSettings *page = new AppearanceSettings(look, &window);

        Page()
        {
            // The window has no layout, so the page gets its size by hand.
            window.resize(720, 640);
            page->resize(720, 640);
            window.show();
        }
        ~Page()
        {
            // The look sets the process's table font and palette; put them back.
            AppFont::setCurrent(FigureFont());
            Appearances::apply(Appearance::system);
        }
        // Goes past the look to the stored settings, so a value that was changed only in memory
        // doesn't pass.
        QVariant stored(const QString &key) const { return settings.reread().value(key); }
        // Returns every checked tile and not just the first. Comparing with a list of one title
        // therefore also proves that no second tile is selected.
        QStringList selectedFonts() const
        {
            QStringList titles;
            for (QPushButton *tile : page->fontTiles())
                if (tile->isChecked())
                    titles.append(tile->text());
            return titles;
        }
    };

private Q_SLOTS:
    void paperMakesEverythingLightAndSerif()
    {
        Page p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        QCOMPARE(p.page->themes()->tiles().size(), 8);
        // The tiles are indexed by the Theme values, so their order has to match the enum. This
        // one click has to write three settings: the theme itself and the lightness and font that
        // come with it.
        QTest::mouseClick(p.page->themes()->tiles().at(int(Theme::paper)), Qt::LeftButton);
        QCOMPARE(p.stored(QStringLiteral("theme")), QVariant(QStringLiteral("paper")));
        QCOMPARE(p.stored(QStringLiteral("appearance")), QVariant(QStringLiteral("light")));
        QCOMPARE(p.stored(QStringLiteral("tableFont")), QVariant(QStringLiteral("serif")));
        QCOMPARE(p.page->appearance()->current(), int(Appearance::light));
        QCOMPARE(p.selectedFonts(), QStringList{FigureFont(FigureFont::Kind::serif).title()});

        // The default theme follows the desktop with the system font.
        QTest::mouseClick(p.page->themes()->tiles().at(int(Theme::tessary)), Qt::LeftButton);
        QCOMPARE(p.page->appearance()->current(), int(Appearance::system));
        QCOMPARE(p.look.figures(), FigureFont());
        QVERIFY(p.page->themes()->tiles().at(int(Theme::tessary))->isChecked());
    }

    void aFamilyFromTheListTakesTheLastTile()
    {
        Page p;
        QMenu *families = p.page->familyMenu();
        QVERIFY(!families->actions().isEmpty());
        // Families whose names start with a dot are kept out of the menu.
        for (QAction *action : families->actions())
            QVERIFY(!action->text().startsWith(u'.'));
        QAction *first = families->actions().first();
        first->trigger();
        QCOMPARE(p.look.figures(), FigureFont::family(first->text()));
        // The prefix keeps a family apart from the built-in kinds: "serif" alone is the built-in
        // font, while "family:serif" would be a family of that name.
        QCOMPARE(p.stored(QStringLiteral("tableFont")),
                 QVariant(QStringLiteral("family:") + first->text()));
        QPushButton *other = p.page->fontTiles().last();
        QCOMPARE(p.selectedFonts(), QStringList{first->text()});
        QCOMPARE(other->text(), first->text());

        // A theme brings its own font back, and the tile reads "Other…" again.
        p.look.choose(Theme::amber);
        QCOMPARE(other->text(), QStringLiteral("Other…"));
        QVERIFY(!other->isChecked());
        QCOMPARE(p.selectedFonts(), QStringList{FigureFont(FigureFont::Kind::mono).title()});
    }

    void rowsAndStripes()
    {
        Page p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        QCOMPARE(p.page->rows()->titles(),
                 (QStringList{QStringLiteral("Compact"), QStringLiteral("Standard"),
                              QStringLiteral("Roomy")}));
        QCOMPARE(p.page->rows()->current(), int(RowSize::standard));
        Segmented *rows = p.page->rows();
        // The three segments are one widget, so the click is aimed at the middle of the wanted
        // segment's frame. A plain click on the widget would land in its centre.
        QTest::mouseClick(rows, Qt::LeftButton, {},
                          rows->segmentFrame(int(RowSize::roomy)).center().toPoint());
        QCOMPARE(p.look.rows(), RowSize::roomy);
        QCOMPARE(p.stored(QStringLiteral("rowSize")), QVariant(QStringLiteral("roomy")));
        // The sample rows grow to the new height over a moment.
        QTRY_COMPARE(p.page->preview()->rowHeight(), 32.0);

        QVERIFY(p.page->stripes()->isChecked());
        p.page->stripes()->click();
        QVERIFY(!p.look.stripes());
        QCOMPARE(p.stored(QStringLiteral("stripedRows")), QVariant(false));
        // A change made elsewhere reaches the page.
        p.look.setStripes(true);
        QVERIFY(p.page->stripes()->isChecked());
        p.look.setAppearance(Appearance::dark);
        QCOMPARE(p.page->appearance()->current(), int(Appearance::dark));
    }

    void tilesKeepTheirOwnLightness()
    {
        Page p;
        // The grounds are read before the switch to dark, to have something to compare with.
        const QColor terminal = p.page->themes()->tiles().at(int(Theme::terminal))->ground();
        const QColor paper = p.page->themes()->tiles().at(int(Theme::paper))->ground();
        const QColor tessary = p.page->themes()->tiles().at(int(Theme::tessary))->ground();
        p.look.setAppearance(Appearance::dark);
        // Lets pending events reach the tiles first; otherwise the two fixed tiles could pass just
        // because the change hadn't got to them yet.
        QCoreApplication::processEvents();
        QCOMPARE(p.page->themes()->tiles().at(int(Theme::terminal))->ground(), terminal);
        QCOMPARE(p.page->themes()->tiles().at(int(Theme::paper))->ground(), paper);
        QCOMPARE(terminal, QColor(0x060B07));
        QCOMPARE(paper, QColor(0xF4EEE2));
        // Only the default theme's tile follows light and dark.
        QTRY_VERIFY(p.page->themes()->tiles().at(int(Theme::tessary))->ground() != tessary);
    }

    void theSampleTable()
    {
        QCOMPARE(TablePreview::sampleNames(),
                 (QStringList{QStringLiteral("name"), QStringLiteral("city"),
                              QStringLiteral("orders"), QStringLiteral("total")}));
        const QList<QStringList> rows = TablePreview::sampleRows();
        QCOMPARE(rows.size(), 3);
        // The cells follow the order of the names above: index 3 is the total and index 1 the
        // city.
        QCOMPARE(rows[1].at(3), QStringLiteral("-42.10"));
        QCOMPARE(rows[2].at(1), QStringLiteral("Oslo"));
    }
};

TESSARY_TEST(AppearanceSettingsTests);

#include "AppearanceSettingsTests.moc"
