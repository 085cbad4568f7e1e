/*
 * Draws the catalog's glyphs and a set of samples in two ways. One test lays them out at three
 * sizes on a PNG contact sheet and fails if a glyph leaves no ink. The other gives their SVG text
 * to rsvg-convert and compares the alpha of the result with the painter's drawing, pixel by pixel.
 * Both take their list from glyphs() and their own pictures from ours(), so a sample added to
 * samples() is covered by both. The pictures go to OMVEL_ICONS_SHEET_FOLDER, which has to be a
 * string literal because it is joined to the file names at compile time.
 */
#include "Glyph.h"
#include "Signs.h"
#include "TestRegistry.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

using Part = Glyph::Part;

// Glyphs that use every kind of part, builder, transform and sign, drawn beside the catalog's
// own so that the sheet and the SVG comparison cover every one of them.
QList<Glyph> samples()
{
    // The outline runs from 3 to 21 across and from 5 to 20 down, with the tab on the upper left.
    // The signs below sit at 12, 13: the middle across, and a little under the middle down to
    // clear the tab.
    const QList<Part> folder{
        Part::body("M3 7.5A2.5 2.5 0 0 1 5.5 5h3.6c.6 0 1.2.25 1.6.7l1.1 1.3h6.7A2.5 2.5 0 0 1 "
                   "21 9.5v8a2.5 2.5 0 0 1-2.5 2.5h-13A2.5 2.5 0 0 1 3 17.5Z")};
    // The second part is the fold. It starts and ends on the body's cut corner, at 13.5, 2.75 and
    // 18.25, 7.5. Signs centred at y 14.75 stay below it.
    const QList<Part> file{Part::body("M6.5 2.75h7l4.75 4.75v11.75a2 2 0 0 1-2 2h-9.75a2 2 0 0 "
                                      "1-2-2v-14.5a2 2 0 0 1 2-2Z"),
                           Part::line("M13.5 2.75v4.75h4.75")};
    const QList<Part> ring{Part::line(Outline::circle(12, 12, 9.25))};
    // The figure is centred on x 10 and ends at 16.5, which leaves room on the right for a badge
    // at 18.75. A plus at scale 0.75 reaches 2.75 * 0.75 = 2.06 to each side, so it starts at
    // about 16.7.
    const QList<Part> person{Part::line(Outline::circle(10, 8, 3.5)),
                             Part::line("M3.5 20c.6-3.6 3.1-5.5 6.5-5.5s5.9 1.9 6.5 5.5")};
    // Kept in a variable because it is used twice: as a sample, and as the base from which
    // Glyph::off builds the crossed icon.
    const Glyph camera("sample-camera", Part::body(Outline::rect(3, 6.5, 18, 13, 2.5)),
                       Part::line(Outline::circle(12, 13, 3.5)), Part::solid("M16.5 9.5h1"));
    return {
        Glyph("sample-folder-x", folder + Sign::x(12, 13, 1)),
        Glyph("sample-folder-plus", folder + Sign::plus(12, 13, 1)),
        Glyph("sample-folder-lock", folder + Sign::lock(12, 13, 1)),
        Glyph("sample-file-check", file + Sign::check(12, 14.75, 0.9)),
        Glyph("sample-file-alert", file + Sign::alert(12, 14.75, 0.9)),
        Glyph("sample-file-clock", file + Sign::clock(12, 14.75, 0.9)),
        Glyph("sample-file-code", file + Sign::code(12, 14.75, 0.9)),
        Glyph("sample-file-minus", file + Sign::minus(12, 14.75, 0.9)),
        Glyph("sample-ring-play", ring + Sign::play(12, 12, 1.1)),
        Glyph("sample-ring-pause", ring + Sign::pause(12, 12, 1.1)),
        Glyph("sample-ring-question", ring + Sign::question(12, 12, 1.1)),
        Glyph("sample-ring-bolt", ring + Sign::bolt(12, 12, 1.1)),
        Glyph("sample-ring-up", ring + Sign::up(12, 12, 1.1)),
        Glyph("sample-ring-down", ring + Sign::down(12, 12, 1.1)),
        Glyph("sample-ring-left", ring + Sign::left(12, 12, 1.1)),
        Glyph("sample-ring-right", ring + Sign::right(12, 12, 1.1)),
        Glyph("sample-ring-star", ring + Sign::star(12, 12, 1.1)),
        Glyph("sample-ring-heart", ring + Sign::heart(12, 12, 1.1)),
        Glyph("sample-ring-search", ring + Sign::search(12, 12, 1.1)),
        Glyph("sample-person-user", person + Sign::user(18.75, 9, 0.75)),
        Glyph("sample-person-plus", person + Sign::plus(18.75, 9, 0.75)),
        Glyph("sample-gear", Part::body(Outline::cog(12, 12, 8, 9.6, 7.4, 0.36, 0.62, 0.9) +
                                        Outline::hole(12, 12, 3.1))),
        Glyph("sample-disc",
              Part::body(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 2.75)),
              Part::line(Outline::circle(12, 12, 2.75)),
              Part::soft(Outline::arc(12, 12, 6, 285, 345) + Outline::arc(12, 12, 6, 105, 165))),
        Glyph("sample-lifebuoy",
              Part::body(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 3.75)),
              Part::line("M5.5 5.5l3.85 3.85M14.65 14.65l3.85 3.85M18.5 5.5l-3.85 "
                         "3.85M9.35 14.65L5.5 18.5")),
        Glyph("sample-sun", Part::body(Outline::circle(12, 12, 4.25)),
              Part::line(Outline::rays(12, 12, 8, 7.6, 9.75, 0))),
        Glyph("sample-star", Part::body(Outline::star(12, 12.6, 5, 10, 4.6, 1.3))),
        Glyph("sample-hexagon", Part::body(Outline::sided(12, 12, 6, 9.9, 0, 1.7))),
        Glyph("sample-octagon", Part::full(Outline::sided(12, 12, 8, 10, 22.5, 1.6))),
        Glyph("sample-ufo", Part::body(Outline::ellipse(12, 13, 9.25, 3.6)),
              Part::line("M7.5 11a4.5 4.5 0 0 1 9 0")),
        Glyph("sample-hammer",
              Part::body(Outline::rect(10.4, 9.5, 3.2, 10.75, 1.4).turned(40, 12, 12)),
              Part::full(Outline::rect(5.75, 4, 12.5, 5.5, 1.75).turned(40, 12, 12))),
        Glyph("sample-back", Part::line(Outline("M14.5 6l-6 6 6 6").mirrored())),
        Glyph("sample-history", Part::line(Outline::arc(12, 12, 8.25, 311, 260)),
              Part::line("M5.75 2.5v4.1h4.1"), Part::line("M12 7.5V12l3 2")),
        Glyph("sample-window", Part::solid(Outline::rect(2.75, 4.75, 18.5, 14.5, 3) +
                                           Outline::window(5.5, 9, 13, 7.5, 1.5))),
        Glyph("sample-tone", Part::tone(Outline::rect(3, 3, 18, 18, 4)), Part::line("M7 12h10")),
        Glyph("sample-soft",
              Part::soft(Outline::rect(3, 3, 8, 8, 2) + Outline::rect(13, 13, 8, 8, 2)),
              Part::body(Outline::rect(13, 3, 8, 8, 2)), Part::body(Outline::rect(3, 13, 8, 8, 2))),
        Glyph("sample-dots",
              Part::solid(Outline::circle(6, 12, 1.5) + Outline::circle(12, 12, 1.5) +
                          Outline::circle(18, 12, 1.5))),
        Glyph("sample-curves", Part::line("M3 18C6 6 9 6 12 12S18 18 21 6"),
              Part::line("M3 21Q7.5 15 12 21T21 21")),
        camera,
        Glyph::off("sample-camera-off", camera),
    };
}

QList<Glyph> glyphs()
{
    return Glyph::all() + samples();
}

// sheet() counts on exactly these sizes, with 48 as the largest. Its cell width adds them up by
// hand and its cell height is taken from 48, so a change here needs the same change there.
constexpr int sizes[] = {16, 24, 48};

// Draws the glyph as an icon of the given side, enlarged or reduced to fill the pixels. The glyph
// still sees the side, not the pixel count: side 17 on 68 pixels gives the shapes of a 17 unit
// icon at four pixels per unit, which is not the same as drawing it at side 68.
QImage ours(const Glyph &glyph, qreal side, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before alpha can be read as
    // ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(pixels / side, pixels / side);
    glyph.draw(QRectF(0, 0, side, side), Qt::black, &painter);
    return image;
}

// Looks at alpha alone, since black ink on a transparent ground differs from it only there. Stops
// at the first pixel with any ink, however faint.
bool drawsSomething(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

} // namespace

// Every icon of the catalog on one sheet, and its SVG text drawn by librsvg against our own
// drawing.
class SheetTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fills the sheet row by row, one cell per glyph with its three sizes side by side. The first
    // glyph that leaves no ink at some size ends the test, and then no sheet is saved.
    void sheet()
    {
        const QList<Glyph> all = glyphs();
        const int gap = 8;
        // Three pictures with a gap before, between and after them: 88 + 32 = 120 pixels wide, and
        // 48 + 16 = 64 high.
        const int cellWidth = 16 + 24 + 48 + 4 * gap;
        const int cellHeight = 48 + 2 * gap;
        const int columns = 12;
        // Rounds up so that a part-filled last row gets its space: 12 glyphs give 23 / 12 = 1 row,
        // 13 give 24 / 12 = 2.
        const int rows = int((all.size() + columns - 1) / columns);
        QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (qsizetype i = 0; i < all.size(); ++i) {
            const int left = int(i % columns) * cellWidth;
            const int top = int(i / columns) * cellHeight;
            int x = left + gap;
            for (const int side : sizes) {
                const QImage image = ours(all[i], side, side);
                QVERIFY2(drawsSomething(image),
                         qPrintable(QStringLiteral("%1 at %2").arg(all[i].name).arg(side)));
                // Centres each picture on the height of the largest one: side 16 is moved down by
                // 16, side 24 by 12 and side 48 by 0. Across, they start 8, 32 and 64 pixels into
                // the cell.
                painter.drawImage(QPoint(x, top + gap + (48 - side) / 2), image);
                x += side + gap;
            }
        }
        // The painter lives until the end of the function, so painting is ended by hand before the
        // image is written out.
        painter.end();
        const QString path = QStringLiteral(OMVEL_ICONS_SHEET_FOLDER "/icon-sheet.png");
        QVERIFY(sheet.save(path, "PNG"));
        // The casts make the arguments match %lld, as the width of qsizetype depends on the
        // platform.
        qInfo("%lld glyphs (%lld in the catalog) on %s", qlonglong(all.size()),
              qlonglong(Glyph::all().size()), qPrintable(path));
    }

    // librsvg draws each glyph's SVG text close to our own drawing. Ours is drawn at side 17,
    // whose rounded weight is the SVG's 1.85, four times over for finer pixels.
    void svgMatchesTheDrawing()
    {
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (rsvg.isEmpty())
            QSKIP("rsvg-convert (librsvg2-bin) is not installed");
        // Guards the choice of side 17. If the weight for that side changes, the test stops here
        // with a clear cause instead of reporting glyphs that differ in line width.
        QVERIFY(Glyph("any").outlineKey(17).endsWith(QStringLiteral("@1.85")));

        const QList<Glyph> all = glyphs();
        // Four pixels for each of the 17 units.
        const int cell = 68;
        const int columns = 16;
        const int rows = int((all.size() + columns - 1) / columns);
        // One document holds every glyph's own SVG text, each in its cell, so that librsvg
        // runs once.
        QString document = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                          "width=\"%1\" height=\"%2\">\n")
                               .arg(columns * cell)
                               .arg(rows * cell);
        // A point is scaled first and moved second, so the translation counts in sheet pixels
        // while the glyph keeps its 24 unit coordinates. The factor is 68 / 24 = 2.8333...,
        // written with 17 digits so that the double survives as text.
        for (qsizetype i = 0; i < all.size(); ++i) {
            document += QStringLiteral("<g transform=\"translate(%1 %2) scale(%3)\">\n")
                            .arg(int(i % columns) * cell)
                            .arg(int(i / columns) * cell)
                            .arg(QString::number(cell / 24.0, 'g', 17));
            document += all[i].svg();
            document += QStringLiteral("</g>\n");
        }
        document += QStringLiteral("</svg>\n");

        QProcess process;
        // With no file named, rsvg-convert reads the document from standard input and writes the
        // PNG to standard output.
        process.start(rsvg, {QStringLiteral("--format=png")});
        QVERIFY(process.waitForStarted());
        process.write(document.toUtf8());
        // Sends the end of input. Without it the converter would keep waiting for more of the
        // document until the wait below times out.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        // Output that can't be decoded gives a null image, which the size check catches. That
        // check also keeps the pixel reads further down inside the image.
        const QImage theirs = QImage::fromData(process.readAllStandardOutput(), "PNG")
                                  .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(theirs.size(), QSize(columns * cell, rows * cell));
        // Saved before the comparison, so that the picture is there to look at when a glyph fails.
        theirs.save(QStringLiteral(OMVEL_ICONS_SHEET_FOLDER "/icon-sheet-rsvg.png"), "PNG");

        double worst = 0;
        QString worstName;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QImage mine = ours(all[i], 17, cell).convertToFormat(QImage::Format_ARGB32);
            const QPoint origin(int(i % columns) * cell, int(i / columns) * cell);
            double difference = 0;
            double covered = 0;
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    const int a = qAlpha(mine.pixel(x, y));
                    const int b = qAlpha(theirs.pixel(origin + QPoint(x, y)));
                    difference += std::abs(a - b);
                    covered += std::max(a, b);
                }
            }
            // The summed alpha difference as a share of the ink, taking the stronger of the two at
            // each pixel: 0 for equal pictures, 1 for pictures that don't overlap. A pixel of 255
            // against 245 alone gives 10 / 255 = 0.039. Dividing by ink and not by the cell's area
            // keeps a thin glyph from passing on its empty space. Two blank pictures count as 1
            // and fail.
            const double measure = covered > 0 ? difference / covered : 1;
            if (measure > worst) {
                worst = measure;
                worstName = all[i].name;
            }
            QVERIFY2(measure < 0.05,
                     qPrintable(QStringLiteral("%1 differs by %2").arg(all[i].name).arg(measure)));
        }
        // Reached only when no glyph went over the limit, since a failed check returns from the
        // test at once. It shows how much room is left below 0.05.
        qInfo("worst difference %.4f (%s)", worst, qPrintable(worstName));
    }
};

TESSARY_TEST(SheetTests);
#include "SheetTests.moc"
