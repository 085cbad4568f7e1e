/*
 * Measures styled text against Qt's own font metrics and draws it into white images to see where
 * the ink falls. drawn() paints an AttributedText, and inkedColumns() gives the outermost dark
 * columns, which stand for the edges of the text. The digits of EvenDigits are painted straight
 * into images of their own, so that two runs can be compared cell by cell.
 */
#include "Look/AttributedText.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "TestRegistry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

namespace {

// The first and last columns an image's dark pixels reach; -1 when none.
std::pair<int, int> inkedColumns(const QImage &image)
{
    int first = -1;
    int last = -1;
    // Goes column by column and leaves a column at its first dark pixel. Greys of 200 and lighter
    // don't count, so the faint edge of a smoothed letter isn't taken for ink.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 200) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The text gets 20 of the 24 pixels of height, with 2 free above and below. The light palette
// keeps label colours dark on the white ground.
QImage drawn(const AttributedText &text, int width)
{
    QImage image(width, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    text.draw(&painter, QRectF(0, 2, width, 20), lightPalette());
    return image;
}

} // namespace

// Styled text on one line: widths, alignment, the truncated tail and even digits.
class AttributedTextTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widthsAddUp()
    {
        const QFont font = SystemFont::proportional(12.5, QFont::Normal);
        AttributedText text;
        text.append({QStringLiteral("abc"), font, SystemColor::label(), false});
        text.append({QStringLiteral("def"), font, SystemColor::label(), false});
        const QFontMetricsF metrics(font);
        QVERIFY(qAbs(text.width() - metrics.horizontalAdvance(QStringLiteral("abc")) -
                     metrics.horizontalAdvance(QStringLiteral("def"))) < 0.01);
        QCOMPARE(text.plainText(), QStringLiteral("abcdef"));
        QCOMPARE(text.length(), 6);
        // The height is rounded up to a whole number, so that no part of a letter is lost.
        QCOMPARE(text.height(), std::ceil(metrics.ascent() + metrics.descent()));
    }

    void longTextIsCutAtItsTail()
    {
        const QFont font = SystemFont::proportional(12.5, QFont::Normal);
        AttributedText text;
        text.append({QStringLiteral("A rather long text that cannot fit"), font,
                     DynamicColor(QColor(Qt::black))});
        const QImage image = drawn(text, 80);
        const auto [first, last] = inkedColumns(image);
        QVERIFY(first >= 0);
        QVERIFY2(last < 80, qPrintable(QString::number(last)));
        // Something is drawn up to near the edge: the ellipsis.
        QVERIFY2(last > 60, qPrintable(QString::number(last)));
    }

    void rightAlignedEndsAtTheRightEdge()
    {
        AttributedText text;
        text.alignment = Qt::AlignRight;
        text.append({QStringLiteral("42"), SystemFont::monospaced(12, QFont::Normal),
                     DynamicColor(QColor(Qt::black))});
        const auto [first, last] = inkedColumns(drawn(text, 100));
        // The last ink may stop up to 6 pixels short of the edge at 100, since a digit has some
        // blank space at its side.
        QVERIFY2(last >= 94 && last < 100, qPrintable(QString::number(last)));
        QVERIFY(first > 70);
    }

    // Digits drawn with even cells: a run of ones is as wide as a run of eights. The pixel
    // font's own digits differ in width, so it takes the spaced drawing.
    void evenDigitsDrawEvenly()
    {
        // The pixel font comes with the program and has to be registered before a font can be made
        // from it.
        FigureFont::registerBundled();
        const QFont font = FigureFont(FigureFont::Kind::pixel).font(20, QFont::Normal);
        // A cell width above 0 asks for spaced drawing. 0 means the font's digits are even
        // already, as in a monospaced one.
        QVERIFY(EvenDigits::cell(font) > 0);
        QVERIFY(EvenDigits::cell(SystemFont::monospaced(20, QFont::Normal)) == 0);
        QImage ones(200, 40, QImage::Format_ARGB32);
        ones.fill(Qt::white);
        QImage eights = ones;
        {
            QPainter painter(&ones);
            painter.setPen(Qt::black);
            // Both runs end in an 8, so their last inked columns belong to the same shape and
            // differ only if its cell has moved.
            EvenDigits::draw(&painter, QPointF(0, 30), QStringLiteral("11118"), font);
        }
        {
            QPainter painter(&eights);
            painter.setPen(Qt::black);
            EvenDigits::draw(&painter, QPointF(0, 30), QStringLiteral("88888"), font);
        }
        // The last digit stands in the same cell in both.
        const auto [onesFirst, onesLast] = inkedColumns(ones);
        const auto [eightsFirst, eightsLast] = inkedColumns(eights);
        Q_UNUSED(onesFirst);
        Q_UNUSED(eightsFirst);
        QVERIFY2(qAbs(onesLast - eightsLast) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(onesLast).arg(eightsLast)));
        // The room is that of three digits and half a pixel, so a fourth doesn't fit and "12345"
        // is cut to "123".
        QCOMPARE(EvenDigits::fitting(QStringLiteral("12345"), font,
                                     EvenDigits::width(QStringLiteral("123"), font) + 0.5),
                 QStringLiteral("123"));
    }

    void lineBreaksReadAsSpaces()
    {
        const QFont font = SystemFont::proportional(12.5, QFont::Normal);
        AttributedText text;
        text.append({QStringLiteral("a\nb"), font, SystemColor::label()});
        QVERIFY(qAbs(text.width() - QFontMetricsF(font).horizontalAdvance(QStringLiteral("a b"))) <
                0.01);
    }
};

TESSARY_TEST(AttributedTextTests);
#include "AttributedTextTests.moc"
