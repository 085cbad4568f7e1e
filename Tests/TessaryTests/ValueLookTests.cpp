/*
 * Pins how a value is turned into a chip, a coloured text or a web link, and how the chip lands on
 * the pixels. The data functions name styles, fonts and colours by words such as "tinted" or
 * "ink", which the test functions translate into real colours to compare. Some colours are
 * compared as light and dark pairs, others after resolving one side. Drawing is checked on a white
 * image, where any other colour counts as ink. Fonts and the selection ink come from the shared
 * look, which is touched before the first test.
 */
#include "Look/DynamicColor.h"
#include "Look/Look.h"
#include "Look/ValueLook.h"
#include "TestRegistry.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

// Lets a ValueDisplay be stored in a test column and fetched again. The macro specialises a Qt
// template, so it must stand outside any namespace.
Q_DECLARE_METATYPE(ValueDisplay)

namespace {

using Tone = ValueDisplay::Tone;

ValueDisplay label(const QString &text, Tone tone)
{
    // A test row checks the type of what is streamed into it against its column, so the label has
    // to become a ValueDisplay before it gets there.
    return ValueDisplay::Label{text, tone};
}

// A chip drawn on white into a fresh image, light side.
QImage chipImage(const ValueLook::Tag &tag, const QRectF &rect, bool alignsRight, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. White is also the colour that inked() takes for
    // untouched.
    image.fill(Qt::white);
    QPainter painter(&image);
    ValueLook::draw(tag, rect, alignsRight, &painter, lightPalette());
    return image;
}

// The columns and rows an image's non-white pixels cover.
QRect inked(const QImage &image)
{
    // Starts as a null rectangle, and uniting it with a pixel gives that pixel alone. An image
    // with no ink therefore returns an empty rectangle.
    QRect covered;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                covered |= QRect(x, y, 1, 1);
    return covered;
}

} // namespace

// The drawing rules of every kind of value.
class ValueLookTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Look::shared(); }

    void url_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link"); // empty: no link
        QTest::newRow("plain") << "https://example.com/a"
                               << "https://example.com/a";
        // White space at both ends, the line break included, is dropped, while the space inside is
        // kept and percent-encoded.
        QTest::newRow("spaces around and inside") << "  https://example.com/some page \n"
                                                  << "https://example.com/some%20page";
        // QUrl lower-cases the scheme, so the link differs from the text as typed.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com"
                                           << "https://example.com";
        QTest::newRow("http") << "http://example.org/?q=1"
                              << "http://example.org/?q=1";
        // A valid address with a host is still no link when its scheme is neither http nor https.
        QTest::newRow("ftp") << "ftp://example.com/file"
                             << "";
        QTest::newRow("no host") << "https://"
                                 << "";
        // The scheme is right, but three slashes leave the host empty, and a link needs a host.
        QTest::newRow("no host with path") << "https:///path"
                                           << "";
        QTest::newRow("no scheme") << "example.com"
                                   << "";
        QTest::newRow("mail") << "mailto:a@example.com"
                              << "";
        QTest::newRow("words") << "just some words"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void url()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        const auto url = ValueLook::url(text);
        if (link.isEmpty()) {
            // The message shows the unwanted link. The condition in it keeps an empty optional
            // from being dereferenced.
            QVERIFY2(!url, qPrintable(url ? url->toString() : QString()));
            return;
        }
        QVERIFY(url);
        // Compared fully encoded, because QUrl's default form would show "%20" as a plain space.
        QCOMPARE(url->toString(QUrl::FullyEncoded), link);
    }

    void isFigure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("figure");
        QTest::newRow("date") << "2024-03-01" << true;
        QTest::newRow("amount in parentheses") << "(1,234.50)" << true;
        QTest::newRow("minus sign") << "\u22123.5" << true;
        QTest::newRow("time stamp") << "2024-03-01T10:00:00Z" << true;
        QTest::newRow("percent") << "+12%" << true;
        QTest::newRow("exponent") << "1.5e-3" << true;
        // The limit lies between this row and the next: 40 characters still count as a figure, 41
        // do not, although both are digits throughout.
        QTest::newRow("40 digits") << QString(40, u'7') << true;
        QTest::newRow("41 digits") << QString(41, u'7') << false;
        QTest::newRow("word") << "abc" << false;
        QTest::newRow("digits then word") << "12 apples" << false;
        // Signs and punctuation are allowed in a figure but do not make one without a digit.
        QTest::newRow("sign alone") << "-" << false;
        QTest::newRow("empty") << "" << false;
        // Nothing is trimmed here, unlike in url(), so one leading space is enough to refuse the
        // text.
        QTest::newRow("leading space") << " 12" << false;
    }

    void isFigure()
    {
        QFETCH(QString, text);
        QFETCH(bool, figure);
        QCOMPARE(ValueLook::isFigure(text), figure);
    }

    void tag_data()
    {
        QTest::addColumn<ValueDisplay>("display");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style"); // tinted, plain, faint, none
        QTest::addColumn<QColor>("tint");   // light side of the tint colour
        QTest::addColumn<bool>("dot");
        // resolve(false) gives the light side, matching the light palette the chips are resolved
        // against below.
        const QColor green = SystemColor::green().resolve(false);
        QTest::newRow("true") << ValueDisplay(ValueDisplay::Boolean{true}) << "true"
                              << "tinted" << green << true;
        // The two booleans look different on purpose of meaning: true gets colour and a dot, false
        // gets neither.
        QTest::newRow("false") << ValueDisplay(ValueDisplay::Boolean{false}) << "false"
                               << "plain" << QColor() << false;
        QTest::newRow("good") << label("paid", {Tone::Kind::good, 0}) << "paid"
                              << "tinted" << green << true;
        QTest::newRow("bad") << label("lost", {Tone::Kind::bad, 0}) << "lost"
                             << "tinted" << SystemColor::red().resolve(false) << true;
        QTest::newRow("waiting") << label("open", {Tone::Kind::waiting, 0}) << "open"
                                 << "tinted" << SystemColor::orange().resolve(false) << true;
        QTest::newRow("quiet") << label("n/a", {Tone::Kind::quiet, 0}) << "n/a"
                               << "plain" << QColor() << false;
        // Hue tones are tinted like good, bad and waiting, but carry no dot.
        QTest::newRow("hue 0") << label("north", Tone::ofHue(0)) << "north"
                               << "tinted" << SystemColor::blue().resolve(false) << false;
        // Hues wrap around the list of seven: 9 modulo 7 is 2, and the entry at index 2 is teal.
        QTest::newRow("hue 9 is teal") << label("west", Tone::ofHue(9)) << "west"
                                       << "tinted" << SystemColor::teal().resolve(false) << false;
        QTest::newRow("empty") << ValueDisplay(ValueDisplay::Empty{}) << "empty"
                               << "faint" << QColor() << false;
        // Numbers, texts and links get no chip; text() sets them as runs instead. The other
        // columns of these rows are not read, since the test returns early.
        QTest::newRow("number") << ValueDisplay(ValueDisplay::Number{"12", ""}) << ""
                                << "none" << QColor() << false;
        QTest::newRow("text") << ValueDisplay(ValueDisplay::Text{"a"}) << ""
                              << "none" << QColor() << false;
        QTest::newRow("link") << ValueDisplay(ValueDisplay::Link{"https://a.b"}) << ""
                              << "none" << QColor() << false;
    }

    void tag()
    {
        QFETCH(ValueDisplay, display);
        QFETCH(QString, text);
        QFETCH(QString, style);
        QFETCH(QColor, tint);
        QFETCH(bool, dot);
        const auto tag = ValueLook::tag(display, false);
        if (style == QLatin1StringView("none")) {
            QVERIFY(!tag);
            // Selecting a value must not give it a chip that it lacks when unselected.
            QVERIFY(!ValueLook::tag(display, true));
            return;
        }
        QVERIFY(tag);
        QCOMPARE(tag->text, text);
        QCOMPARE(bool(tag->dot), dot);
        const QPalette light = lightPalette();
        const QColor label = light.color(QPalette::WindowText);
        if (style == QLatin1StringView("tinted")) {
            // A tinted ground is the tint itself at 16% opacity, so the row behind shows through.
            QColor fill = tint;
            fill.setAlphaF(0.16f);
            QCOMPARE(tag->fill.resolve(light), fill);
            const QColor ink = tag->ink.resolve(light);
            // The ink lies 38% of the way from the tint to the label colour. With a tint red of
            // 100 and a label red of 0 that is 100 - 38 = 62. The red channel stands for all
            // three.
            QCOMPARE(ink.red(), qRound(tint.red() + (label.red() - tint.red()) * 0.38));
            if (dot)
                QCOMPARE(tag->dot->resolve(light), tint);
        } else if (style == QLatin1StringView("plain")) {
            // Compared as dynamic colours, so the dark side has to match as well as the light one.
            QCOMPARE(tag->fill, SystemColor::label().withAlpha(0.075));
            QCOMPARE(tag->ink, SystemColor::secondaryLabel());
        } else {
            // The style left over is "faint": a weaker ground than plain and a quieter ink.
            QCOMPARE(tag->fill, SystemColor::label().withAlpha(0.045));
            QCOMPARE(tag->ink, SystemColor::tertiaryLabel());
        }
        // Emphasized chips take the selection ink.
        const auto selected = ValueLook::tag(display, true);
        QVERIFY(selected);
        // The selection ink depends on the theme, so it is asked for rather than written out as a
        // fixed colour.
        const DynamicColor ink = Themes::selectionInk(Look::shared().theme());
        // Ground strength still follows the style when selected, so the three kinds of chip stay
        // distinguishable without their own colours.
        const qreal fill = style == QLatin1StringView("tinted")  ? 0.24
                           : style == QLatin1StringView("plain") ? 0.2
                                                                 : 0.14;
        QCOMPARE(selected->fill, ink.withAlpha(fill));
        // Faint chips hold back on a selection too, at 75% of the ink; tinted and plain ones use
        // it in full.
        QCOMPARE(selected->ink, style == QLatin1StringView("faint") ? ink.withAlpha(0.75) : ink);
        if (dot)
            QCOMPARE(*selected->dot, ink);
    }

    void text_data()
    {
        QTest::addColumn<ValueDisplay>("display");
        QTest::addColumn<bool>("emphasized");
        // The pieces of text in order. A number or moment whose second part is empty gives one
        // run, not a second blank one.
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<QString>("font"); // figure or text
        QTest::addColumn<QString>("firstColor");
        QTest::newRow("number") << ValueDisplay(ValueDisplay::Number{"1,234", ""}) << false
                                << QStringList{"1,234"} << "figure"
                                << "label";
        // The sign sits in the first part, and the first run is what turns to the negative colour;
        // ".0" is coloured by the rule for second runs.
        QTest::newRow("negative") << ValueDisplay(ValueDisplay::Number{"-5", ".0"}) << false
                                  << QStringList{"-5", ".0"} << "figure"
                                  << "negative";
        // Selection wins over the negative colour, which could be hard to read on a selected
        // ground.
        QTest::newRow("negative selected")
            << ValueDisplay(ValueDisplay::Number{"-5", ""}) << true << QStringList{"-5"} << "figure"
            << "ink";
        QTest::newRow("moment") << ValueDisplay(ValueDisplay::Moment{"2024-03-01", " 10:00"})
                                << false << QStringList{"2024-03-01", " 10:00"} << "figure"
                                << "label";
        QTest::newRow("link") << ValueDisplay(ValueDisplay::Link{"https://a.b"}) << false
                              << QStringList{"https://a.b"} << "text"
                              << "link";
        // Selection wins over the link colour as well.
        QTest::newRow("link selected") << ValueDisplay(ValueDisplay::Link{"https://a.b"}) << true
                                       << QStringList{"https://a.b"} << "text"
                                       << "ink";
        QTest::newRow("text") << ValueDisplay(ValueDisplay::Text{"Oslo"}) << false
                              << QStringList{"Oslo"} << "text"
                              << "label";
        // The font follows the content and not the kind: a plain text that isFigure() accepts is
        // set in the figure font.
        QTest::newRow("text like a date") << ValueDisplay(ValueDisplay::Text{"2024-03-01"}) << false
                                          << QStringList{"2024-03-01"} << "figure"
                                          << "label";
        // One character over the limit of isFigure(), so the text font is used although the text
        // is all digits.
        QTest::newRow("41 digits") << ValueDisplay(ValueDisplay::Text{QString(41, u'1')}) << false
                                   << QStringList{QString(41, u'1')} << "text"
                                   << "label";
        // Booleans and empty values are shown as chips, so they have no runs. Font and colour are
        // placeholders that the test does not reach.
        QTest::newRow("boolean") << ValueDisplay(ValueDisplay::Boolean{true}) << false
                                 << QStringList{} << "text"
                                 << "";
        QTest::newRow("empty") << ValueDisplay(ValueDisplay::Empty{}) << false << QStringList{}
                               << "text"
                               << "";
    }

    void text()
    {
        QFETCH(ValueDisplay, display);
        QFETCH(bool, emphasized);
        QFETCH(QStringList, runs);
        QFETCH(QString, font);
        QFETCH(QString, firstColor);
        const AttributedText text = ValueLook::text(display, emphasized);
        QStringList texts;
        for (const TextRun &run : text.runs)
            texts.append(run.text);
        QCOMPARE(texts, runs);
        // Must come before the first run is read, since first() requires a list that is not empty.
        if (runs.isEmpty())
            return;
        const Look &look = Look::shared();
        QCOMPARE(text.runs.first().font,
                 font == QLatin1StringView("figure") ? look.figureFont() : look.textFont());
        const DynamicColor ink = Themes::selectionInk(look.theme());
        // Translates the row's word into a colour; any word not listed means the ordinary label
        // colour.
        const DynamicColor expected =
            firstColor == QLatin1StringView("negative") ? ValueLook::negative()
            : firstColor == QLatin1StringView("ink")    ? ink
            : firstColor == QLatin1StringView("link")   ? SystemColor::link()
                                                        : SystemColor::label();
        QCOMPARE(text.runs.first().color, expected);
        // The second run, such as ".0" after "-5" or the time after a date, is quieter than the
        // first.
        if (runs.size() > 1)
            QCOMPARE(text.runs.at(1).color,
                     emphasized ? ink.withAlpha(0.7) : SystemColor::tertiaryLabel());
    }

    void negativeColours()
    {
        // false asks for the light side and true for the dark one, where a paler red stands out
        // better.
        QCOMPARE(ValueLook::negative().resolve(false), QColor::fromRgbF(0.76f, 0.15f, 0.13f));
        QCOMPARE(ValueLook::negative().resolve(true), QColor::fromRgbF(1.0f, 0.5f, 0.47f));
    }

    void structuredPieces()
    {
        const QString json = QStringLiteral("{\"a\": 1, \"b\": [true]}");
        const AttributedText text = ValueLook::text(ValueDisplay::Structured{json}, false);
        // Joining the runs must give back the JSON character for character, spaces and punctuation
        // included.
        QCOMPARE(text.plainText(), json);
        const auto pieces = ValueDisplay::pieces(json);
        // One run per piece in the same order lets the loop use one index for both lists. The
        // sizes are compared first so that at() stays within the runs.
        QCOMPARE(text.runs.size(), pieces.size());
        for (qsizetype at = 0; at < pieces.size(); ++at) {
            // Names and punctuation have colours of their own; strings, numbers and other values
            // fall through to the label colour.
            const DynamicColor expected =
                pieces.at(at).kind == ValueDisplay::Piece::name   ? ValueLook::names()
                : pieces.at(at).kind == ValueDisplay::Piece::mark ? SystemColor::tertiaryLabel()
                                                                  : SystemColor::label();
            QCOMPARE(text.runs.at(at).color, expected);
            QCOMPARE(text.runs.at(at).font, Look::shared().figureFont());
        }
    }

    // The chip is the measured text plus 14 points (10 more with a dot), 18 points high,
    // centred on the rectangle, at its left or right edge.
    void chipSizes_data()
    {
        QTest::addColumn<bool>("dot");
        QTest::addColumn<bool>("alignsRight");
        QTest::newRow("plain at the left") << false << false;
        QTest::newRow("dotted at the right") << true << true;
    }

    void chipSizes()
    {
        QFETCH(bool, dot);
        QFETCH(bool, alignsRight);
        // The colours are opaque, so the pixels read back below equal them exactly without any
        // blending with white.
        ValueLook::Tag tag{QStringLiteral("pending"), DynamicColor(QColor(40, 80, 200)),
                           DynamicColor(QColor(0, 0, 0)), std::nullopt};
        if (dot)
            tag.dot = DynamicColor(QColor(200, 40, 40));
        const QRectF rect(10, 0, 180, 30);
        const QRectF frame = ValueLook::chipFrame(tag, rect, alignsRight);
        // Rounded up to whole points, so that the chip's edges fall on pixel borders and the drawn
        // area can be compared exactly.
        const qreal text =
            std::ceil(QFontMetricsF(Look::shared().tagFont()).horizontalAdvance(tag.text));
        // For a text 45 points wide this gives 59 without a dot and 69 with one.
        QCOMPARE(frame.width(), text + 14 + (dot ? 10 : 0));
        QCOMPARE(frame.height(), 18.0);
        // Centred: (30 - 18) / 2 leaves 6 points above the chip.
        QCOMPARE(frame.top(), 6.0);
        // The rectangle starts at 10 and is 180 wide, so its right edge is at 190.
        QCOMPARE(alignsRight ? frame.right() : frame.left(), alignsRight ? 190.0 : 10.0);
        const QImage image = chipImage(tag, rect, alignsRight, QSize(200, 30));
        const QRect covered = inked(image);
        // Fails both when paint spills outside the frame and when the chip stops short of one of
        // its edges.
        QCOMPARE(covered, frame.toRect());
        // The ground in the middle of the chip's top row is the fill over white.
        const QColor ground = image.pixelColor(int(frame.center().x()), int(frame.top()) + 1);
        QCOMPARE(ground, QColor(40, 80, 200));
        if (dot) {
            // Ten points in from the left edge, at half height, lies inside the dot and before the
            // text.
            const QColor dotColor =
                image.pixelColor(int(frame.left()) + 10, int(frame.center().y()));
            QCOMPARE(dotColor, QColor(200, 40, 40));
        }
    }

    void narrowChipIsNotDrawn()
    {
        const ValueLook::Tag tag{QStringLiteral("true"), DynamicColor(QColor(40, 80, 200)),
                                 DynamicColor(QColor(0, 0, 0)), std::nullopt};
        // 14 points is the padding alone, which leaves no room for text, so the frame comes back
        // empty.
        QVERIFY(ValueLook::chipFrame(tag, QRectF(0, 0, 14, 30), false).isEmpty());
        // Drawing must agree with the frame. The image is wider than the rectangle, so ink
        // spilling to the right would be caught too.
        QVERIFY(inked(chipImage(tag, QRectF(0, 0, 14, 30), false, QSize(30, 30))).isEmpty());
        // Wider than 14 but narrower than the text: the chip fills the rectangle.
        QCOMPARE(ValueLook::chipFrame(tag, QRectF(0, 0, 20, 30), false).width(), 20.0);
    }

    void huesAndWords()
    {
        // The wrap-around in the "hue 9 is teal" row rests on this count and on teal's place at
        // index 2. Adding or moving a hue changes the colour that existing hue numbers get.
        QCOMPARE(ValueLook::hues().size(), 7);
        QCOMPARE(ValueLook::hues().at(2), SystemColor::teal());
        QCOMPARE(ValueLook::emptyWord(), QStringLiteral("empty"));
        // Purple moved 30% toward the label colour, the same dynamic colour that
        // structuredPieces() expects for names.
        QCOMPARE(ValueLook::names(), SystemColor::purple().blendedTowardLabel(0.3));
    }
};

TESSARY_TEST(ValueLookTests);
#include "ValueLookTests.moc"
