// Draws every catalog icon and times the drawing. Writes, per catalog section, contact sheets
// at 16 and 48 px in a light and a dark look, and the SVG text of every icon; draws each
// section's SVG texts with rsvg-convert (when installed) and compares them with our own
// drawing; then times building every icon's outline at every stroke weight, cold and warm.
//
//   icons_bench [folder]            default ./icon-sheets; prints the figures

#include "Glyph.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

struct Look {
    // Becomes the last part of a sheet's file name, so two looks with the same name would
    // overwrite each other's sheets.
    const char *name;
    QColor ground;
    QColor ink;
};

const Look looks[] = {
    {"light", QColor(0xfb, 0xfb, 0xfd), QColor(0x1d, 0x1d, 0x1f)},
    {"dark", QColor(0x1e, 0x1e, 0x20), QColor(0xf2, 0xf2, 0xf7)},
};

// Shared by the contact sheets and the SVG comparison. In differences() the document's layout and
// the reading back of each cell both rest on it, so they must keep using the same value.
constexpr int columns = 16;

// Turns a section's name into a part of a file name: "Two Words" becomes "two-words". toLower()
// returns a new string, so the section keeps its own name.
QString fileWord(const QString &section)
{
    return section.toLower().replace(u' ', u'-');
}

QImage sheet(const QList<Glyph> &glyphs, int side, const Look &look)
{
    // Half a side of space around each icon: side 16 gives cells of 32 and a sheet 512 pixels
    // wide, side 48 gives cells of 96 and 1,536.
    const int gap = side / 2;
    const int cell = side + 2 * gap;
    // Rounded up, so a part-filled last row counts: 17 glyphs make (17 + 15) / 16 = 2 rows.
    const int rows = int((glyphs.size() + columns - 1) / columns);
    // At least one row, since an image of height 0 would be null and couldn't be painted or saved;
    // an empty section gives a blank strip.
    QImage image(columns * cell, std::max(1, rows) * cell, QImage::Format_ARGB32_Premultiplied);
    image.fill(look.ground);
    QPainter painter(&image);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Whole-number division picks the row: at side 16, glyph 17 sits in column 1, row 1, with
        // its corner at (40, 40).
        const QRectF rect(int(i % columns) * cell + gap, int(i / columns) * cell + gap, side, side);
        glyphs[i].draw(rect, look.ink, &painter);
    }
    return image;
}

QImage ours(const Glyph &glyph, int pixels)
{
    // Side 17 draws at the SVG text's own weight of 1.85; scaled up for finer pixels.
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // With no ground behind the black ink, the alpha channel alone tells how far each pixel is
    // covered, which is all that differences() reads.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(pixels / 17.0, pixels / 17.0);
    glyph.draw(QRectF(0, 0, 17, 17), Qt::black, &painter);
    // The painter must let go of the image before it is converted.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The part of the covered pixels where librsvg's drawing of the glyphs' SVG texts and our
// own differ, per glyph; empty when rsvg-convert is missing or fails.
QList<double> differences(const QList<Glyph> &glyphs, const QString &rsvg)
{
    // Four times 17, so ours() scales by exactly 4. The SVG texts are laid out in 24 units and
    // scaled by 68 / 24, about 2.83, to fill the same cell.
    const int cell = 68;
    const int rows = int((glyphs.size() + columns - 1) / columns);
    QString document = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                      "height=\"%2\">\n")
                           .arg(columns * cell)
                           .arg(rows * cell);
    // All glyphs go into one document, a translated group each, so rsvg-convert runs once per
    // section and not once per icon. The scale is written with 17 digits, enough to give back the
    // same double.
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        document += QStringLiteral("<g transform=\"translate(%1 %2) scale(%3)\">\n")
                        .arg(int(i % columns) * cell)
                        .arg(int(i / columns) * cell)
                        .arg(QString::number(cell / 24.0, 'g', 17));
        document += glyphs[i].svg() + QStringLiteral("</g>\n");
    }
    document += QStringLiteral("</svg>\n");
    QProcess process;
    // Given no file names, rsvg-convert reads the document from standard input and writes the PNG
    // to standard output.
    process.start(rsvg, {QStringLiteral("--format=png")});
    if (!process.waitForStarted())
        return {};
    process.write(document.toUtf8());
    // Marks the end of the input; without it rsvg-convert would go on waiting for more and the
    // wait below would run to its two minutes.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    const QImage theirs = QImage::fromData(process.readAllStandardOutput(), "PNG")
                              .convertToFormat(QImage::Format_ARGB32);
    QList<double> result;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QImage mine = ours(glyphs[i], cell);
        const QPoint origin(int(i % columns) * cell, int(i / columns) * cell);
        double difference = 0;
        double covered = 0;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const int a = qAlpha(mine.pixel(x, y));
                const int b = qAlpha(theirs.pixel(origin + QPoint(x, y)));
                // Summed over the cell, the differences are divided by the larger coverage of each
                // pixel, so the result stays between 0 and 1. A single pixel of 255 against 205
                // gives 50 / 255, about 0.2. Dividing by covered pixels keeps a thin icon's faults
                // from being thinned out by its empty surroundings.
                difference += std::abs(a - b);
                covered += std::max(a, b);
            }
        }
        // A glyph that neither drawing shows counts as wholly different, so a blank icon surfaces
        // as the worst one instead of passing as a perfect match.
        result.append(covered > 0 ? difference / covered : 1);
    }
    return result;
}

// One side for each stroke weight the outline cache tells apart (1.3 to 2.3 by 0.05).
QMap<QString, qreal> sidesByWeight()
{
    QMap<QString, qreal> result;
    const Glyph probe(QStringLiteral("probe"));
    // Steps of an eighth are exact in binary, so the loop meets 512 itself without drift. It tries
    // 4,089 sides.
    for (qreal side = 1; side <= 512; side += 0.125) {
        const QString key = probe.outlineKey(side);
        const QString weight = key.mid(key.indexOf(u'@') + 1);
        // The first side found for a weight is kept, which is the smallest, as the sides rise.
        if (!result.contains(weight))
            result.insert(weight, side);
    }
    return result;
}

double outlinesTime(const QList<Glyph> &glyphs, const QList<qreal> &sides)
{
    QElapsedTimer timer;
    timer.start();
    // Adding up the elements puts each outline to use, so the calls can't be optimized away, and a
    // sum of 0 shows that nothing was drawn at all.
    qsizetype elements = 0;
    for (const qreal side : sides) {
        for (const Glyph &glyph : glyphs)
            elements += glyph.outline(side).elementCount();
    }
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    if (elements == 0)
        std::printf("  (no outline drawn)\n");
    return milliseconds;
}

} // namespace

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept. Either way the variable has to be set before the
    // application object is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("icon-sheets");
    // Makes the folder itself along with its svg subfolder, so the sheets can be saved too.
    QDir().mkpath(folder + QStringLiteral("/svg"));

    // Timed before any other use of Glyph here, so that the figure printed later as the catalog's
    // building time comes from the first call.
    QElapsedTimer timer;
    timer.start();
    const QList<Glyph::Section> &sections = Glyph::sections();
    const double catalogTime = timer.nsecsElapsed() / 1e6;

    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    double worst = 0;
    QString worstName;
    int number = 0;
    for (const Glyph::Section &section : sections) {
        ++number;
        // The number is padded to two digits, so the files sort in the catalog's order: the third
        // section's names begin with 03.
        const QString stem = QStringLiteral("%1/%2-%3")
                                 .arg(folder)
                                 .arg(number, 2, 10, QLatin1Char('0'))
                                 .arg(fileWord(section.name));
        for (const int side : {16, 48}) {
            for (const Look &look : looks) {
                const QString path =
                    QStringLiteral("%1-%2-%3.png").arg(stem).arg(side).arg(look.name);
                if (!sheet(section.glyphs, side, look).save(path, "PNG"))
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            }
        }
        for (const Glyph &glyph : section.glyphs) {
            QFile file(QStringLiteral("%1/svg/%2.svg").arg(folder, glyph.name));
            if (file.open(QIODevice::WriteOnly))
                file.write(glyph.svg().toUtf8());
        }
        QString line = QStringLiteral("%1: %2 icons").arg(section.name).arg(section.glyphs.size());
        if (!rsvg.isEmpty()) {
            const QList<double> found = differences(section.glyphs, rsvg);
            double sectionWorst = 0;
            QString sectionName;
            for (qsizetype i = 0; i < found.size(); ++i) {
                // Strictly greater, so the first of equal glyphs is named, and no name is set when
                // all differences are 0.
                if (found[i] > sectionWorst) {
                    sectionWorst = found[i];
                    sectionName = section.glyphs[i].name;
                }
            }
            if (found.isEmpty())
                line += QStringLiteral(", rsvg-convert failed");
            else
                line += QStringLiteral(", SVG differs at most %1 (%2)")
                            .arg(sectionWorst, 0, 'f', 4)
                            .arg(sectionName);
            // After a failed conversion sectionWorst is still 0, so that section can't change the
            // overall worst.
            if (sectionWorst > worst) {
                worst = sectionWorst;
                worstName = sectionName;
            }
        }
        std::printf("%s\n", qPrintable(line));
    }
    if (!rsvg.isEmpty())
        std::printf("worst SVG difference %.4f (%s)\n", worst, qPrintable(worstName));
    else
        std::printf("rsvg-convert is not installed: SVG texts not compared\n");

    const QMap<QString, qreal> weights = sidesByWeight();
    const QList<qreal> sides = weights.values();
    const QList<Glyph> &all = Glyph::all();
    std::printf("catalog of %lld icons built in %.1f ms\n", qlonglong(all.size()), catalogTime);
    // The outline cache lives for the process: the first pass builds, the second reads.
    const double cold = outlinesTime(all, sides);
    // Given the same icons and sides as the cold pass, so that it asks for the very outlines built
    // there.
    const double warm = outlinesTime(all, sides);
    // The map orders its keys as text, which matches their order as numbers while each has one
    // digit before the point, so the first and last keys are the lightest and heaviest weights.
    std::printf("outlines of every icon at %lld weights (%s to %s): cold %.1f ms, warm %.1f ms\n",
                qlonglong(sides.size()), qPrintable(weights.firstKey()),
                qPrintable(weights.lastKey()), cold, warm);
    std::printf("sheets and SVG texts in %s\n", qPrintable(QDir(folder).absolutePath()));
    return 0;
}
