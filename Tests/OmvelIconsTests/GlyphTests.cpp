/*
 * Holds the glyph model to exact numbers: stroke weights, cached layers, bounds, pixels and SVG
 * text. Shapes are written in a square of 24 units and scaled to the wanted side. Their parts go
 * to a tone layer, a soft layer or the outline, which the drawing tests tell apart by alpha.
 * Layers are cached under the glyph's name, so two test glyphs with one name and different
 * drawings would share the layers of the first; a new test needs a name of its own. Functions
 * ending in _data supply the rows for the test of the same name.
 */
#include "Glyph.h"
#include "TestRegistry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QtTest>

#include <thread>

namespace {

using Part = Glyph::Part;

// Draws on an empty image, so a pixel's alpha comes from the glyph alone. Most callers keep the
// black ink because they measure only alpha.
QImage drawn(const Glyph &glyph, QSize size, const QColor &ink = Qt::black)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    glyph.draw(QRectF(QPointF(0, 0), QSizeF(size)), ink, &painter);
    return image;
}

// Reads the alpha under a point given in design units, for a square image of the given side. The
// division truncates: 5.6 units at side 96 is 22.4, so pixel 22 is read.
int alphaAt(const QImage &image, QPointF design, qreal side)
{
    const QPoint pixel(int(design.x() * side / 24), int(design.y() * side / 24));
    return qAlpha(image.pixel(pixel));
}

} // namespace

// The glyph model: weights, cached outlines, bounds, drawing and the SVG text.
class GlyphTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The weight falls as the side grows and stays between 2.3 and 1.3. A side that is zero,
    // negative or not a number gets 1.85. The key holds the weight rounded to steps of 0.05, so
    // nearby sizes share one cached outline.
    void weights_data()
    {
        QTest::addColumn<qreal>("side");
        QTest::addColumn<qreal>("weight");
        QTest::addColumn<QString>("key");
        QTest::newRow("zero") << 0.0 << 1.85 << "w@1.85";
        QTest::newRow("negative") << -4.0 << 1.85 << "w@1.85";
        QTest::newRow("not a number") << qQNaN() << 1.85 << "w@1.85";
        QTest::newRow("8") << 8.0 << 2.2766 << "w@2.3";
        QTest::newRow("12") << 12.0 << 2.0323 << "w@2.05";
        QTest::newRow("13") << 13.0 << 1.9872 << "w@2.0";
        // 1.875 lies halfway between two steps, 37.5 × 0.05, and goes up to 1.9.
        QTest::newRow("16") << 16.0 << 1.875 << "w@1.9";
        QTest::newRow("20") << 20.0 << 1.7614 << "w@1.75";
        QTest::newRow("24") << 24.0 << 1.6738 << "w@1.65";
        QTest::newRow("32") << 32.0 << 1.5442 << "w@1.55";
        QTest::newRow("48") << 48.0 << 1.3785 << "w@1.4";
        QTest::newRow("64") << 64.0 << 1.3 << "w@1.3";
        QTest::newRow("512") << 512.0 << 1.3 << "w@1.3";
        QTest::newRow("tiny") << 1.0 << 2.3 << "w@2.3";
    }
    void weights()
    {
        QFETCH(qreal, side);
        QFETCH(qreal, weight);
        QFETCH(QString, key);
        // The table gives four decimals, so the tolerance is half a unit of the last one. The
        // message prints the weight found, which QVERIFY2 would not show by itself.
        QVERIFY2(std::abs(Glyph::weight(side) - weight) < 5e-5,
                 qPrintable(QString::number(Glyph::weight(side))));
        QCOMPARE(Glyph("w", Part::line("M2 12H22")).outlineKey(side), key);
    }

    // The outline at a size is the design outline at that size's weight, scaled.
    void outlineFollowsTheWeight()
    {
        const Glyph glyph("bar", Part::line("M2 12H22"));
        const QRectF at16 = glyph.outline(16).boundingRect();
        // The stroke has the rounded weight 1.9, not the exact 1.875: 1.9 × 16 / 24 is about 1.267
        // points.
        QVERIFY(std::abs(at16.height() - 1.9 * 16 / 24) < 1e-3);
        // The round cap reaches half a weight past the line's start at 2, so the left edge is (2 −
        // 0.95) × 16 / 24 = 0.7.
        QVERIFY(std::abs(at16.left() - (2 - 0.95) * 16 / 24) < 1e-3);
        const QRectF at48 = glyph.outline(48).boundingRect();
        QVERIFY(std::abs(at48.height() - 1.4 * 2) < 1e-3);
        // With the winding rule, strokes and fills that overlap in the same direction stay filled;
        // an odd-even rule would open the overlap.
        QCOMPARE(glyph.outline(16).fillRule(), Qt::WindingFill);
    }

    // Bounds are in design units and use the weight 1.85, whatever size is drawn later. Stroked
    // parts therefore grow by 0.925 on each side: the line from x = 2 starts at 1.075. Tone and
    // solid parts have no stroke and keep their own edges.
    void bounds_data()
    {
        QTest::addColumn<Glyph>("glyph");
        QTest::addColumn<QRectF>("bounds");
        QTest::newRow("line") << Glyph("bounds-line", Part::line("M2 12H22"))
                              << QRectF(QPointF(1.075, 11.075), QPointF(22.925, 12.925));
        QTest::newRow("tone only")
            << Glyph("bounds-tone", Part::tone("M4 4H20V20H4Z")) << QRectF(4, 4, 16, 16);
        QTest::newRow("solid unchanged")
            << Glyph("bounds-solid", Part::solid("M4 4H20V20H4Z")) << QRectF(4, 4, 16, 16);
        QTest::newRow("body grows by half a weight")
            << Glyph("bounds-body", Part::body("M4 4H20V20H4Z"))
            << QRectF(QPointF(3.075, 3.075), QPointF(20.925, 20.925));
        // The tone gives the left and top edges at 4. The soft line from (14, 14) to (20, 14)
        // gives the right and bottom edges, 20.925 and 14.925.
        QTest::newRow("soft joins the tone")
            << Glyph("bounds-soft", Part::tone("M4 4H10V10H4Z"), Part::soft("M14 14H20"))
            << QRectF(QPointF(4, 4), QPointF(20.925, 14.925));
        QTest::newRow("empty") << Glyph("bounds-empty", Part::line("")) << QRectF();
    }
    void bounds()
    {
        QFETCH(Glyph, glyph);
        QFETCH(QRectF, bounds);
        const QRectF found = glyph.bounds();
        // An absolute tolerance also works for the empty glyph, whose edges are all 0.
        const auto near = [](qreal a, qreal b) { return std::abs(a - b) < 1e-9; };
        QVERIFY2(near(found.left(), bounds.left()) && near(found.top(), bounds.top()) &&
                     near(found.right(), bounds.right()) && near(found.bottom(), bounds.bottom()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(found.left())
                                .arg(found.top())
                                .arg(found.right())
                                .arg(found.bottom())));
    }

    // Equality, hash and id follow the name only. Parts are different: they compare both their
    // kind and their outline.
    void equalityByName()
    {
        const Glyph first("twin", Part::line("M2 12H22"));
        const Glyph second("twin", Part::line("M12 2V22"));
        QCOMPARE(first, second);
        QCOMPARE(qHash(first), qHash(second));
        QCOMPARE(first.id(), QStringLiteral("twin"));
        QVERIFY(!(first == Glyph("other", Part::line("M2 12H22"))));
        // The first one drawn decides the cached layers of both.
        const QRectF wide = first.bounds();
        // Taken alone, the upright line would be only 1.85 wide. It reports the width of the level
        // line, 21.85, because the name finds the bounds already stored.
        QCOMPARE(second.bounds(), wide);
        QVERIFY(wide.width() > 20);
        QCOMPARE(Part::line("M1 1"), Part::line("M1 1"));
        QVERIFY(!(Part::line("M1 1") == Part::soft("M1 1")));
    }

    // Both constructors have to keep the parts in the order given, since that order decides how
    // they are joined and written.
    void variadicAndListMakeTheSame()
    {
        const Glyph listed("made", {Part::line("M1 1"), Part::tone("M2 2")});
        const Glyph given("made", Part::line("M1 1"), Part::tone("M2 2"));
        QCOMPARE(listed.parts, given.parts);
    }

    void off()
    {
        const Glyph base("camera", Part::body("M3 6H21V19H3Z"), Part::solid("M11 11H13V13H11Z"));
        const Glyph crossed = Glyph::off("camera-off", base);
        QCOMPARE(crossed.name, QStringLiteral("camera-off"));
        // The body and the solid both turn soft with their path text unchanged, and the slash
        // comes last as a full-strength line.
        const QList<Part> expected{Part::soft("M3 6H21V19H3Z"), Part::soft("M11 11H13V13H11Z"),
                                   Part::line("M4.5 3.5l15 17")};
        QCOMPARE(crossed.parts, expected);
    }

    void svgText()
    {
        const Glyph demo("demo", Part::tone("M4 4H20V20H4Z"), Part::line("M4 12H20"));
        // The text is compared to the last character, including line breaks and attribute order.
        // The line's path has no attributes of its own because it inherits the stroke settings of
        // the svg element; the tone has to switch that stroke off.
        const QString expected =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 "
            "24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.85\" "
            "stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
            "  <defs><linearGradient id=\"demo-tone\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
            "y1=\"2\" x2=\"0\" y2=\"22\"><stop offset=\"0\" stop-color=\"currentColor\" "
            "stop-opacity=\"0.44\"/><stop offset=\"1\" stop-color=\"currentColor\" "
            "stop-opacity=\"0.16\"/></linearGradient></defs>\n"
            "  <path d=\"M4 4H20V20H4Z\" fill=\"url(#demo-tone)\" stroke=\"none\"/>\n"
            "  <path d=\"M4 12H20\"/>\n"
            "</svg>\n";
        QCOMPARE(demo.svg(), expected);
    }

    // The drawing fills all tone areas at once and strokes all faint lines at once, so the
    // SVG text gives each layer one path: where parts overlap it is no darker.
    void svgJoinsFaintLayers()
    {
        const Glyph glyph("layers", Part::soft("M2 2h4"), Part::tone("M5 5h2v2Z"),
                          Part::soft("M2 3h4"), Part::body("M1 1h9v9Z"), Part::line("M6 6"));
        const QString text = glyph.svg();
        QCOMPARE(text.count(QStringLiteral("opacity=\"0.42\"")), 1);
        QVERIFY(text.contains(QStringLiteral("  <path d=\"M2 2h4 M2 3h4\" opacity=\"0.42\"/>")));
        // The body adds its inside to the tone layer, so its path follows the tone's in the one
        // joined path, in the order of the parts.
        QCOMPARE(text.count(QStringLiteral("fill=\"url(#layers-tone)\"")), 1);
        QVERIFY(text.contains(QStringLiteral(
            "  <path d=\"M5 5h2v2Z M1 1h9v9Z\" fill=\"url(#layers-tone)\" stroke=\"none\"/>")));
    }

    // Fills join the strokes whichever way they wind, keep their own holes open, and leave
    // strokes whole where a cap touches another stroke (a union of paths lost such pieces).
    void outlineJoinsFillsAndStrokes_data()
    {
        QTest::addColumn<Glyph>("glyph");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        const Glyph touching(
            "touching",
            Part::body("M5.5 6.5l.82 11.9a2.6 2.6 0 0 0 2.6 2.35h6.16a2.6 2.6 0 0 0 "
                       "2.6-2.35l.82-11.9Z"),
            Part::line("M3.5 6.5h17M9 6.5V5.25a2 2 0 0 1 2-2h2a2 2 0 0 1 2 2V6.5"),
            Part::line("M12 11.2V13.92"), Part::solid(Outline::circle(12, 15.76, 0.88)));
        // The body's corner is at 18.5 and its stroke, half of 1.65 wide, ends at 19.325. Only the
        // line that runs on to 20.5 covers x = 19.6, so the point fails if that end piece is lost.
        QTest::newRow("stroke end beside a cap") << touching << QPointF(19.6, 6.5) << true;
        // The upright line's cap ends near 14.75, so only the small circle covers this point. The
        // body does not, since its inside belongs to the tone.
        QTest::newRow("the fill") << touching << QPointF(12, 15.76) << true;
        const Glyph crossing("crossing", Part::line("M4 12H20"),
                             Part::solid(Outline::rect(10, 9, 4, 6, 0)),
                             Part::solid(Outline::circle(12, 12, 1.5)));
        // The rectangle and the stroke overlap here. If they wound in opposite directions and were
        // simply added together, they would cancel and leave a gap.
        QTest::newRow("clockwise fill over a stroke") << crossing << QPointF(13.5, 12) << true;
        // The circle winds against the rectangle around it, yet must not cut it: a hole counts
        // only inside its own part.
        QTest::newRow("counter-clockwise fill") << crossing << QPointF(12, 12) << true;
        const Glyph ring("ring", Part::full(Outline::circle(12, 12, 8) + Outline::hole(12, 12, 4)));
        // The point is 6.5 from the centre. The strokes cover up to 4.825 and from 7.175 on, so
        // only the fill between them can hold it.
        QTest::newRow("ring") << ring << QPointF(12, 5.5) << true;
        QTest::newRow("ring's hole") << ring << QPointF(12, 12) << false;
    }

    void outlineJoinsFillsAndStrokes()
    {
        QFETCH(Glyph, glyph);
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        // At side 24 one design unit is one point, so the design coordinates need no scaling.
        QCOMPARE(glyph.outline(24).contains(point), inside);
    }

    void svgPasses()
    {
        // The parts are mixed on purpose to show the order of writing: the joined tone, the joined
        // soft lines, then the remaining parts in their given order. The body appears twice, once
        // in the tone and once as a stroke.
        const Glyph glyph("mix", Part::full("M1 1Z"), Part::soft("M2 2"), Part::body("M3 3"),
                          Part::solid("M4 4"), Part::tone("M5 5"), Part::line("M6 6"));
        const QStringList lines = glyph.svg().split(u'\n');
        const QStringList expected{
            "  <path d=\"M3 3 M5 5\" fill=\"url(#mix-tone)\" stroke=\"none\"/>",
            "  <path d=\"M2 2\" opacity=\"0.42\"/>",
            "  <path d=\"M1 1Z\" fill=\"currentColor\"/>",
            "  <path d=\"M3 3\"/>",
            "  <path d=\"M4 4\" fill=\"currentColor\" stroke=\"none\"/>",
            "  <path d=\"M6 6\"/>",
        };
        // Skips the svg line and the line with the gradient.
        QCOMPARE(lines.mid(2, 6), expected);
        QCOMPARE(lines.count(QStringLiteral("</svg>")), 1);
        QCOMPARE(glyph.svg().count(QStringLiteral("<defs>")), 1);
        // Without a tone or body part nothing refers to the gradient, so none is written.
        const Glyph plain("plain", Part::line("M6 6"), Part::solid("M4 4"));
        QVERIFY(!plain.svg().contains(QStringLiteral("<defs>")));
    }

    // A rectangle of 30 by 20 takes a 20-point glyph, 5 points in from each side.
    void drawCentred()
    {
        const Glyph square("draw-square", Part::solid("M0 0H24V24H0Z"));
        const QImage image = drawn(square, QSize(30, 20));
        QCOMPARE(qAlpha(image.pixel(4, 10)), 0);
        QCOMPARE(qAlpha(image.pixel(5, 10)), 255);
        QCOMPARE(qAlpha(image.pixel(24, 10)), 255);
        QCOMPARE(qAlpha(image.pixel(25, 10)), 0);
        QCOMPARE(qAlpha(image.pixel(15, 0)), 255);
        QCOMPARE(qAlpha(image.pixel(15, 19)), 255);
    }

    void toneOnly()
    {
        const Glyph glyph("tone-only", Part::tone("M0 0H24V24H0Z"));
        // Tone is kept out of both stroked layers, so callers of outline() must ask for tone()
        // separately.
        QVERIFY(glyph.outline(24).isEmpty());
        QVERIFY(glyph.soft(24).isEmpty());
        const QImage image = drawn(glyph, QSize(48, 48));
        // The fade: 0.44 of the ink above 2/24 of the height, 0.16 below 22/24.
        QVERIFY(std::abs(qAlpha(image.pixel(24, 1)) - 0.44 * 255) <= 2);
        // Row 46 of 48 lies at 23.25 units, past the end of the fade, and gives about 41. Row 1
        // lies at 0.75 units, before its start, and gives about 112.
        QVERIFY(std::abs(qAlpha(image.pixel(24, 46)) - 0.16 * 255) <= 2);
        QVERIFY(qAlpha(image.pixel(24, 24)) > qAlpha(image.pixel(24, 40)));
    }

    void softStrength()
    {
        const Glyph glyph("soft-bar", Part::soft("M2 12H22"));
        const QImage image = drawn(glyph, QSize(48, 48));
        // The stroke is 2.8 pixels high here and covers row 24 whole, so the alpha is the plain
        // strength, 0.42 × 255 or about 107, with no edge smoothing mixed in.
        QVERIFY(std::abs(qAlpha(image.pixel(24, 24)) - 0.42 * 255) <= 2);
        QVERIFY(!glyph.soft(48).isEmpty());
        QCOMPARE(qAlpha(image.pixel(24, 10)), 0);
    }

    void inkColour()
    {
        const Glyph glyph("ink-bar", Part::line("M2 12H22"));
        const QImage image = drawn(glyph, QSize(48, 48), QColor(200, 30, 10));
        QCOMPARE(QColor(image.pixel(24, 24)), QColor(200, 30, 10));
        QCOMPARE(qAlpha(image.pixel(24, 24)), 255);
    }

    // A hole cuts out of the fill it lies in; overlapping fills of the same direction do not.
    void holes_data()
    {
        QTest::addColumn<Glyph>("glyph");
        QTest::addColumn<QPointF>("open");
        QTest::addColumn<QPointF>("filled");
        // In each row the first point lies inside the hole and the second on the material around
        // it. Here the second is 7 units from the centre, between the radii 3.75 and 9.25.
        QTest::newRow("solid circle with a hole")
            << Glyph("hole-solid",
                     Part::solid(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 3.75)))
            << QPointF(12, 12) << QPointF(12, 5);
        QTest::newRow("toned circle with a hole")
            << Glyph("hole-tone",
                     Part::tone(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 3.75)))
            << QPointF(12, 12) << QPointF(12, 5);
        QTest::newRow("full circle with a hole")
            << Glyph("hole-full",
                     Part::full(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 4)))
            << QPointF(12, 12) << QPointF(12, 5.5);
        QTest::newRow("gear") << Glyph("hole-gear", Part::body(Outline::cog(12, 12, 8, 9.6, 7.4,
                                                                            0.36, 0.62, 0.9) +
                                                               Outline::hole(12, 12, 3.1)))
                              << QPointF(12, 12) << QPointF(12, 6);
        QTest::newRow("solid gear")
            << Glyph("hole-gear-solid",
                     Part::solid(Outline::cog(12, 12, 8, 9.6, 7.4, 0.36, 0.62, 0.9) +
                                 Outline::hole(12, 12, 3.1)))
            << QPointF(12, 12) << QPointF(12, 6);
        QTest::newRow("window in a rectangle")
            << Glyph("hole-window",
                     Part::solid(Outline::rect(2, 2, 20, 20, 3) + Outline::window(8, 8, 8, 8, 1)))
            << QPointF(12, 12) << QPointF(4, 12);
    }
    void holes()
    {
        QFETCH(Glyph, glyph);
        QFETCH(QPointF, open);
        QFETCH(QPointF, filled);
        const QImage image = drawn(glyph, QSize(96, 96));
        QCOMPARE(alphaAt(image, open, 96), 0);
        // The limit has to pass for tone as well as for solid ink. The faintest tone is 0.16 ×
        // 255, about 41, so 30 separates it from an empty pixel.
        QVERIFY(alphaAt(image, filled, 96) > 30);
    }

    // Two circles written the same way add up to a winding of 2, which still counts as filled.
    // Only an outline that runs the other way, as from Outline::hole, opens a gap.
    void sameDirectionOverlapStaysFilled()
    {
        const Glyph glyph("overlap",
                          Part::solid(Outline::circle(12, 12, 9) + Outline::circle(12, 12, 4)));
        const QImage image = drawn(glyph, QSize(96, 96));
        QCOMPARE(alphaAt(image, QPointF(12, 12), 96), 255);
    }

    // A full part is its stroke united with its fill.
    void fullIsStrokeAndFill()
    {
        const Glyph glyph("full-box", Part::full("M6 6H18V18H6Z"));
        const QImage image = drawn(glyph, QSize(96, 96));
        QCOMPARE(alphaAt(image, QPointF(12, 12), 96), 255);
        // At side 96 the weight is 1.3, so the stroke reaches 0.65 outside the box, to 5.35. The
        // point at 5.6 is inside it and the one at 5.2 is outside.
        QCOMPARE(alphaAt(image, QPointF(5.6, 12), 96), 255);
        QCOMPARE(alphaAt(image, QPointF(5.2, 12), 96), 0);
    }

    void drawingFromThreads()
    {
        const Glyph glyph("threads", Part::body(Outline::circle(12, 12, 8)), Part::soft("M4 20H20"),
                          Part::solid(Outline::circle(12, 12, 2)));
        // Each thread has its own image and painter; what they share is the glyph and its cached
        // layers. The list is sized first so that no thread makes it grow.
        QList<QImage> images(8);
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] { images[i] = drawn(glyph, QSize(40, 40)); });
        for (auto &thread : threads)
            thread.join();
        for (const QImage &image : images)
            QCOMPARE(image, images[0]);
        // Drawn once more after the threads have ended, to show that the layers left in the cache
        // are whole.
        QCOMPARE(drawn(glyph, QSize(40, 40)), images[0]);
    }

    void imageFollowsThePalette()
    {
        const QPalette saved = QGuiApplication::palette();
        QPalette palette = saved;
        palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 0, 255));
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 255, 0));
        // The palette belongs to the application, so the saved one is put back after the
        // comparisons for the tests that follow.
        QGuiApplication::setPalette(palette);
        // A square that fills the design area makes each pixel carry the palette's colour,
        // whichever one is read.
        const Glyph glyph("icon-square", Part::solid("M0 0H24V24H0Z"));
        const QIcon icon = glyph.image(16);
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
        const QImage normal = icon.pixmap(QSize(16, 16)).toImage();
        QCOMPARE(normal.size(), QSize(16, 16));
        QCOMPARE(QColor(normal.pixel(8, 8)), QColor(0, 0, 255));
        const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        QCOMPARE(QColor(disabled.pixel(8, 8)), QColor(0, 255, 0));
        // At twice the pixel density, 16 points become 32 pixels. A pixel near the lower left
        // corner shows that the drawing fills the larger image too.
        const QImage sharp = icon.pixmap(QSize(16, 16), 2.0).toImage();
        QCOMPARE(sharp.size(), QSize(32, 32));
        QCOMPARE(QColor(sharp.pixel(1, 30)), QColor(0, 0, 255));
        QGuiApplication::setPalette(saved);
    }
};

TESSARY_TEST(GlyphTests);
#include "GlyphTests.moc"
