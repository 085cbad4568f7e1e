/*
 * Covers the small shared views, the painted surfaces, the role and column icons and a few
 * helpers. Views are checked by their size hints and, where colour matters, by rendering them onto
 * white and comparing single pixels with the blend worked out by hand. Several tests change
 * settings shared by the whole process, such as the locale, the brand tint and the interface font,
 * and put them back at their end. The column and coalescer tests depend on posted events, so they
 * run the event queue before looking at a result.
 */
#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Mark.h"
#include "TestRegistry.h"
#include "Views/ClampedLabel.h"
#include "Views/Coalescer.h"
#include "Views/CountBadge.h"
#include "Views/FigureText.h"
#include "Views/Hairline.h"
#include "Views/HomeFolder.h"
#include "Views/Keys.h"
#include "Views/SectionHeading.h"
#include "Views/StackColumn.h"
#include "Views/StatusPill.h"
#include "Views/Surfaces.h"
#include "Views/ToolChip.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QtTest>

// Lets run lists and glyphs be stored in test columns and fetched again as values.
Q_DECLARE_METATYPE(QList<FigureText::Run>)
Q_DECLARE_METATYPE(Glyph)

namespace {

using Run = FigureText::Run;

QImage grabbed(QWidget &widget)
{
    // Fixes the light palette, so the expected pixels do not depend on the desktop's own colours.
    widget.setPalette(lightPalette());
    // Takes the larger of hint and present size in both directions, so a size set by the test
    // survives and a smaller widget grows to what it asks for.
    widget.resize(widget.sizeHint().expandedTo(widget.size()));
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Draws without the window background, which would cover the white that the blends are worked
    // out against.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// The shared small views, the surfaces and the role icons.
class ViewsTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void figureRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Run>>("runs");
        // The flag is true for a run of figures. A comma between digits belongs to the number,
        // while the space after it opens the plain run.
        QTest::newRow("grouped count")
            << "12,345 rows" << QList<Run>{{"12,345", true}, {" rows", false}};
        QTest::newRow("version") << "1.2.3" << QList<Run>{{"1.2.3", true}};
        // A stop stays in the number when a digit follows, as in "1.2.3"; here a space follows, so
        // it goes to the text.
        QTest::newRow("lone stop ends the run")
            << "7. Next" << QList<Run>{{"7", true}, {". Next", false}};
        QTest::newRow("leading minus") << "-4 left" << QList<Run>{{"-4", true}, {" left", false}};
        QTest::newRow("minus sign after a space")
            << "to \u22124" << QList<Run>{{"to ", false}, {"\u22124", true}};
        // After a letter the hyphen joins words and stays in the plain run, unlike after a space
        // or at the start.
        QTest::newRow("after a letter") << "a-4" << QList<Run>{{"a-", false}, {"4", true}};
        // After a digit the hyphen ends the first number and is taken as the sign of the second,
        // giving two figure runs side by side.
        QTest::newRow("two numbers joined by a hyphen")
            << "10-20" << QList<Run>{{"10", true}, {"-20", true}};
        // No text gives no runs at all, not a single empty one.
        QTest::newRow("empty") << "" << QList<Run>{};
        QTest::newRow("no digits") << "none here" << QList<Run>{{"none here", false}};
        QTest::newRow("time") << "at 10:30:05" << QList<Run>{{"at ", false}, {"10:30:05", true}};
    }

    void figureRuns()
    {
        QFETCH(QString, text);
        QFETCH(QList<Run>, runs);
        QCOMPARE(FigureText::runs(text), runs);
    }

    void countBadge()
    {
        // The default locale is process-wide. Fixing it to US English makes 12345 appear as
        // "12,345", the text measured below.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CountBadge badge(12345);
        QCOMPARE(badge.sizeHint().height(), 18);
        const QFont font = AppFont::interface(11, QFont::DemiBold);
        // The text plus 14 points of padding, rounded up so the last digit is not cut.
        QCOMPARE(badge.sizeHint().width(),
                 int(std::ceil(EvenDigits::width(QStringLiteral("12,345"), font) + 14)));
        const QImage image = grabbed(badge);
        // The capsule's middle is the label colour at 7% over white.
        const QColor ground = image.pixelColor(badge.width() / 2, 2);
        // With a label red of 0 this is 255 - 17.85, rounded to 237. The check allows 2 either way
        // for rounding while blending.
        const int expected =
            qRound(255 - (255 - lightPalette().color(QPalette::WindowText).red()) * 0.07);
        QVERIFY2(qAbs(ground.red() - expected) <= 2, qPrintable(QString::number(ground.red())));
        // Hands the system locale back to the tests that run after this one.
        QLocale::setDefault(QLocale::system());
    }

    void pillsChipsAndKeys()
    {
        StatusPill pill(QStringLiteral("Running"), SystemColor::green());
        QCOMPARE(pill.sizeHint().height(), 22);
        ToolChip chip(QStringLiteral("open_table"));
        QCOMPARE(chip.sizeHint().height(), 18);
        Keys keys(QStringLiteral("K"));
        // A single letter is enough to pin both the width and the height of a key cap.
        QCOMPARE(keys.sizeHint(), QSize(26, 20));
        KeyHint hint(QStringLiteral("Ctrl+O"), QStringLiteral("Open a file"));
        // Plain format keeps characters such as "<" in a hint from being read as markup.
        QCOMPARE(hint.textLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(hint.textLabel()->text(), QStringLiteral("Open a file"));
    }

    // The tool chip's ground is the tint: the brand blue, or the theme's accent.
    void tintFollowsTheTheme()
    {
        // The themed tint is shared by the whole process. Cleared first, so a value left from
        // elsewhere cannot stand in for the brand blue.
        Brand::themed.reset();
        ToolChip chip(QStringLiteral("x"));
        QImage image = grabbed(chip);
        QColor blue = Brand::blue().resolve(false);
        // Two pixels in from the left at half height hits the ground, clear of the rounded corners
        // and the text.
        QColor ground = image.pixelColor(2, chip.height() / 2);
        // The tint at 12% over white: a channel of 55 gives 255 - 200 * 0.12 = 231. Blue and red
        // are both compared, to tell the tint from a plain grey.
        QVERIFY2(qAbs(ground.blue() - qRound(255 - (255 - blue.blue()) * 0.12)) <= 2 &&
                     qAbs(ground.red() - qRound(255 - (255 - blue.red()) * 0.12)) <= 2,
                 qPrintable(ground.name()));
        // The same chip is drawn again without being rebuilt, so it has to look up the tint when
        // it paints and not when it is made.
        Brand::themed = Themes::accent(Theme::terminal);
        image = grabbed(chip);
        // Dereferenced without a check, so the terminal theme must have an accent for this test to
        // run.
        const QColor accent = Themes::accent(Theme::terminal)->resolve(false);
        ground = image.pixelColor(2, chip.height() / 2);
        QVERIFY2(qAbs(ground.red() - qRound(255 - (255 - accent.red()) * 0.12)) <= 2,
                 qPrintable(ground.name()));
        Brand::themed.reset();
    }

    void sectionHeading()
    {
        auto *trailing = new QLabel(QStringLiteral("end"));
        SectionHeading heading(Role::recent(), QStringLiteral("Recent <b>files</b>"), 0, trailing);
        QVERIFY(heading.badge());
        // A count of zero is still a count and shows a badge; leaving the count out, as in the
        // second heading, gives none.
        QCOMPARE(heading.badge()->count(), 0);
        QCOMPARE(heading.title()->textFormat(), Qt::PlainText);
        QCOMPARE(heading.symbol()->glyph(), Role::recent());
        // The symbol's colour is resolved against the heading's own palette, so the comparison
        // holds in light and dark alike.
        QCOMPARE(heading.symbol()->palette().color(QPalette::WindowText),
                 Brand::blue().resolve(heading.palette()));
        SectionHeading bare(Role::recent(), QStringLiteral("Files"));
        QVERIFY(!bare.badge());
    }

    void nonSystemFontReachesEveryPiece()
    {
        // The chosen font is process-wide and must be set before the fonts and the hint are made,
        // as they are built from it.
        AppFont::setCurrent(FigureFont(FigureFont::Kind::serif));
        const QFont chipFont =
            AppFont::interface(11.5, QFont::DemiBold, AppFont::Design::monospaced);
        // QFontInfo names the family really found, not the one asked for. Even a request for the
        // monospaced design must give way to the serif choice.
        QVERIFY(QFontInfo(chipFont).family().contains(QStringLiteral("Serif")));
        KeyHint hint(QStringLiteral("K"), QStringLiteral("text"));
        QVERIFY(QFontInfo(hint.textLabel()->font()).family().contains(QStringLiteral("Serif")));
        // Back to the default font, or the views built by later tests would be measured in serif.
        AppFont::setCurrent(FigureFont());
    }

    // The card: label colour at 4% inside, a 0.5-point line at 7% within its bounds.
    void cardSurface()
    {
        auto *content = new QWidget;
        content->setFixedSize(60, 30);
        // With no padding the content fills the card, so the sampled points relate directly to the
        // card's own edges.
        Card card(content, 0);
        card.resize(60, 30);
        QCOMPARE(card.content()->geometry(), QRect(0, 0, 60, 30));
        const QImage image = grabbed(card);
        const int label = lightPalette().color(QPalette::WindowText).red();
        const QColor inside = image.pixelColor(30, 15);
        // With a label red of 0 this expects 255 - 10.2, rounded to 245.
        QVERIFY2(qAbs(inside.red() - qRound(255 - (255 - label) * 0.04)) <= 1,
                 qPrintable(inside.name()));
        // The corners outside the radius stay white; the edge line is within the bounds.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        // The edge line is painted over the ground, so the middle of the top row must be darker
        // than the inside.
        QVERIFY(image.pixelColor(30, 0).red() < inside.red());
        Card padded(new QWidget, 16);
        padded.resize(100, 100);
        // A widget that is not shown gets no resize event yet, so the layout has to be run by hand
        // before the geometry is read.
        padded.layout()->activate();
        // 16 points on both sides leave 100 - 32 = 68 for the content.
        QCOMPARE(padded.content()->geometry(), QRect(16, 16, 68, 68));
    }

    void glassSurface()
    {
        Glass glass(new QLabel(QStringLiteral("Drop to open")), Glass::Shape::capsule());
        QVERIFY(glass.shadow());
        QCOMPARE(glass.shadow()->blurRadius(), 8.0);
        QCOMPARE(glass.shadow()->offset(), QPointF(0, 2));
        // 0.12 * 255 is 30.6, which rounds to an alpha of 31.
        QCOMPARE(glass.shadow()->color().alpha(), qRound(0.12 * 255));
        Glass banner(new QLabel(QStringLiteral("Notice")), Glass::Shape::rounded(16));
        QCOMPARE(banner.shape().radius, 16.0);
    }

    void columnGlyphs_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Glyph>("icon");
        QTest::newRow("boolean") << "BOOLEAN" << Icons::toggle();
        // "TIMESTAMP" begins with "TIME" yet takes the calendar, so matching on the shorter name
        // must not come first.
        QTest::newRow("timestamp") << "TIMESTAMP" << Icons::calendar();
        QTest::newRow("date") << "DATE" << Icons::calendar();
        QTest::newRow("time") << "TIME" << Icons::clock();
        QTest::newRow("interval") << "INTERVAL" << Icons::clock();
        // Nested types carry other type names inside them. The struct, map and list rows all
        // contain INTEGER and still must show braces, not the number icon.
        QTest::newRow("struct") << "STRUCT(a INTEGER)" << Icons::braces();
        QTest::newRow("map") << "MAP(VARCHAR, INTEGER)" << Icons::braces();
        QTest::newRow("list") << "INTEGER[]" << Icons::braces();
        QTest::newRow("number") << "DOUBLE" << Icons::hash();
        QTest::newRow("text") << "VARCHAR" << Icons::typeText();
        // A type matching none of the other groups falls back to the text icon.
        QTest::newRow("unknown") << "BLOB" << Icons::typeText();
    }

    void columnGlyphs()
    {
        QFETCH(QString, type);
        QFETCH(Glyph, icon);
        const Glyph &shown = glyph(ColumnInfo{QStringLiteral("c"), type});
        // Name and drawing are compared separately, so a right name on wrong shapes is still
        // caught.
        QCOMPARE(shown.name, icon.name);
        QCOMPARE(shown.parts, icon.parts);
    }

    void rolesAreCatalogIcons_data()
    {
        QTest::addColumn<Glyph>("role");
        QTest::addColumn<Glyph>("icon");
        QTest::newRow("query") << Role::query() << Icons::prompt();
        QTest::newRow("summary") << Role::summary() << Icons::tableSigma();
        QTest::newRow("chart") << Role::chart() << Icons::chartBar();
        QTest::newRow("agent") << Role::agent() << Icons::robot();
        QTest::newRow("recent") << Role::recent() << Icons::history();
        QTest::newRow("text") << Role::text() << Icons::typeText();
        QTest::newRow("number") << Role::number() << Icons::hash();
        QTest::newRow("boolean") << Role::boolean() << Icons::toggle();
        QTest::newRow("date") << Role::date() << Icons::calendar();
        QTest::newRow("time") << Role::time() << Icons::clock();
        QTest::newRow("nested") << Role::nested() << Icons::braces();
        QTest::newRow("export") << Role::exported() << Icons::upload();
        QTest::newRow("inspector") << Role::inspector() << Icons::panelRight();
        QTest::newRow("run") << Role::run() << Icons::play();
        QTest::newRow("add row") << Role::addRow() << Icons::rowPlus();
        QTest::newRow("add column") << Role::addColumn() << Icons::columnPlus();
        QTest::newRow("reading options") << Role::readingOptions() << Icons::fileSliders();
        QTest::newRow("drop") << Role::drop() << Icons::fileDown();
        QTest::newRow("clear") << Role::clear() << Icons::closeCircle();
        QTest::newRow("tools") << Role::tools() << Icons::wrench();
    }

    void rolesAreCatalogIcons()
    {
        QFETCH(Glyph, role);
        QFETCH(Glyph, icon);
        // Two empty drawings would compare equal, so the expected icon must have something in it
        // first.
        QVERIFY(!icon.parts.isEmpty());
        QCOMPARE(role.name, icon.name);
        QCOMPARE(role.parts, icon.parts);
    }

    // The role summary is the table-sigma icon, not the catalog's own summary icon.
    void summaryIsNotTheCatalogsSummary()
    {
        QVERIFY(!(Role::summary() == Icons::summary()));
        // Equal addresses show that the glyph is one lasting object handed out by reference, not
        // built anew on each call.
        QCOMPARE(&Role::summary(), &Role::summary());
    }
    // Asks before the loop comes back share one settling; a drop or a gone owner cancels it.
    // Only a whole leading home folder becomes "~".
    void homeAbbreviated_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("shown");
        const QString al = QStringLiteral("/home/al");
        QTest::newRow("home itself") << "/home/al" << al << "~";
        QTest::newRow("a folder in it") << "/home/al/Documents" << al << "~/Documents";
        // "/home/alice" starts with the same characters as "/home/al", but no slash follows them,
        // so it is another folder.
        QTest::newRow("a longer name") << "/home/alice/docs" << al << "/home/alice/docs";
        // The home path occurs twice here, and just the leading one is replaced.
        QTest::newRow("home again inside") << "/home/al/home/al" << al << "~/home/al";
        QTest::newRow("home not leading") << "/srv/home/al/x" << al << "/srv/home/al/x";
        QTest::newRow("elsewhere") << "/tmp" << al << "/tmp";
        // Treating the root as a home would shorten every absolute path, so it leaves them as they
        // are, and so does an empty home.
        QTest::newRow("root as home") << "/tmp"
                                      << "/"
                                      << "/tmp";
        QTest::newRow("no home") << "/tmp"
                                 << ""
                                 << "/tmp";
    }
    void homeAbbreviated()
    {
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(QString, shown);
        // The leading colons pick the free function; without them the name would mean this test
        // method.
        QCOMPARE(::homeAbbreviated(path, home), shown);
    }

    // A clamped label's height at one width, asked between others, stays that width's height,
    // and a new text is measured again.
    void clampedHeightsByWidth()
    {
        const QString words = QStringLiteral("one two three four five six seven eight nine ten");
        ClampedLabel label(words, 20);
        // 60 and 400 come back after other widths, so a height remembered for the wrong width
        // would show up. The fresh label in the loop has measured nothing before and serves as the
        // reference.
        for (int width : {400, 60, 120, 60, 400, 30, 90, 200, 60, 400}) {
            ClampedLabel once(words, 20);
            QCOMPARE(label.heightForWidth(width), once.heightForWidth(width));
        }
        // Makes sure the text really wraps at 60; with equal heights the loop above would prove
        // little.
        QVERIFY(label.heightForWidth(60) > label.heightForWidth(400));
        label.setFullText(QStringLiteral("one"));
        // One word takes one line at both widths. A height kept from the old text would make them
        // differ.
        QCOMPARE(label.heightForWidth(60), label.heightForWidth(400));
    }

    // Widgets one under another across the column's width, each as tall as it asks at that
    // width; taking one out, deleting one or one asking another size closes up the rest.
    void stackColumn()
    {
        QWidget window;
        auto *column = new StackColumn(&window);
        const auto wrapped = [](const QString &text) {
            auto *label = new QLabel(text);
            label->setWordWrap(true);
            return label;
        };
        const QString many =
            QStringLiteral("words that wrap over lines at a narrow width, ").repeated(4);
        QLabel *first = wrapped(many);
        auto *fixed = new QWidget;
        fixed->setFixedHeight(7);
        QLabel *last = wrapped(QStringLiteral("short"));
        // Inserted out of order on purpose: last, then first before it, then fixed between them,
        // which gives first, fixed, last.
        column->insert(0, last);
        column->insert(0, first);
        column->insert(1, fixed);
        // The height of 10 is far too small for the contents, so the widgets must be placed by
        // what they ask for and not by the room given.
        column->resize(300, 10);
        window.show();
        const auto placed = [&] {
            // Size changes reach the column as posted events, so these are delivered before any
            // position is measured.
            QCoreApplication::sendPostedEvents();
            int top = 0;
            for (int at = 0; at < column->count(); ++at) {
                QWidget *widget = column->widgetAt(at);
                const int height = widget->hasHeightForWidth() ? widget->heightForWidth(300)
                                                               : widget->sizeHint().height();
                // A bare QWidget has a size hint height of -1, so for the fixed one its minimum of
                // 7 is what counts. Other widgets get the height they ask for at width 300.
                if (widget->geometry() != QRect(0, top, 300, qMax(height, widget->minimumHeight())))
                    return false;
                top += widget->height();
            }
            // The running sum is now the height of the whole stack, and the column must ask for
            // exactly that, with no gaps between widgets.
            return column->heightForWidth(300) == top;
        };
        QCOMPARE(column->count(), 3);
        QCOMPARE(column->widgetAt(0), first);
        QCOMPARE(column->widgetAt(1), fixed);
        QVERIFY(placed());
        QVERIFY(first->height() > last->height());
        QCOMPARE(fixed->height(), 7);
        // Asks about a width other than the present 300, which must be answered from the widgets
        // without resizing anything.
        QCOMPARE(column->heightForWidth(150),
                 first->heightForWidth(150) + 7 + last->heightForWidth(150));
        QVERIFY(column->heightForWidth(150) > column->heightForWidth(300));

        QCOMPARE(column->take(1), fixed);
        // A widget taken out is hidden but stays a child of the column, so it is still destroyed
        // along with the window.
        QVERIFY(fixed->isHidden());
        QCOMPARE(fixed->parentWidget(), column);
        QVERIFY(placed());
        // The 7 points of the removed widget are gone, so the last one follows directly on the
        // first.
        QCOMPARE(last->y(), first->height());

        const int before = column->heightForWidth(300);
        // The new text changes the size the label asks for, and the column has to learn of it
        // through events, with no call from the test.
        first->setText(QStringLiteral("now short"));
        QVERIFY(placed());
        QVERIFY(column->heightForWidth(300) < before);
        QCOMPARE(last->y(), first->height());

        // Deleted behind the column's back: the column must drop it from its list by itself. With
        // the fixed one already taken out, one widget is left and moves to the top.
        delete first;
        QCOMPARE(column->count(), 1);
        QVERIFY(placed());
        QCOMPARE(last->y(), 0);
    }

    void coalescerSettlesOnceLater()
    {
        int settled = 0;
        auto owner = std::make_unique<QObject>();
        Coalescer once(owner.get(), [&settled] { ++settled; });
        once.schedule();
        once.schedule();
        // Still zero after two requests, as the work waits for the event loop and is not done
        // inside schedule().
        QCOMPARE(settled, 0);
        QCoreApplication::processEvents();
        // Both requests share one run. Once it has settled, a new request must start another, as
        // the next step checks.
        QCOMPARE(settled, 1);
        once.schedule();
        QCoreApplication::processEvents();
        QCOMPARE(settled, 2);

        once.schedule();
        // Cancels the run already waiting, so the count stays at 2. The request after it shows
        // that dropping does not switch the coalescer off.
        once.drop();
        QCoreApplication::processEvents();
        QCOMPARE(settled, 2);
        once.schedule();
        QCoreApplication::processEvents();
        QCOMPARE(settled, 3);

        auto *gone = new Coalescer(owner.get(), [&settled] { ++settled; });
        gone->schedule();
        // The owner goes while a run is still pending. The coalescer is deleted separately
        // afterwards, so it must cope with outliving its owner, and the callback must not be
        // called.
        owner.reset();
        delete gone;
        QCoreApplication::processEvents();
        QCOMPARE(settled, 3);
    }
};

TESSARY_TEST(ViewsTests);
#include "ViewsTests.moc"
