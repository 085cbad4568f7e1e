/*
 * Turns a display value into what gets drawn: text() builds runs of styled text, while tag()
 * builds a chip for booleans, labels and empty values. Emphasis swaps the ordinary colours for the
 * theme's selection ink at several strengths, so a selected row keeps its main and lesser parts
 * apart. Colours stay unresolved descriptions until draw() resolves them against a palette; the
 * theme and fonts are read from Look::shared() at each call. draw() gets its place from
 * chipFrame(), so measuring and drawing agree. url() and isFigure() classify raw text and touch no
 * look.
 */
#include "Look/ValueLook.h"

#include "Look/Look.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

DynamicColor selectionInk()
{
    return Themes::selectionInk(Look::shared().theme());
}

// The tag font is the plain system font for the system table font, else the table font,
// whose digits are even.
bool tagDigitsEven()
{
    return Look::shared().figures().kind() != FigureFont::Kind::system;
}

// When emphasized, the given colour is ignored: ground, ink and dot are all taken from the
// selection ink, so good and bad labels then differ by their text alone. Otherwise one colour
// gives all three: 0.16 of it as the ground, a blend toward the label as the ink, and the full
// colour as the dot.
ValueLook::Tag tinted(const QString &text, const DynamicColor &color, bool dot, bool emphasized)
{
    ValueLook::Tag tag;
    tag.text = text;
    if (emphasized) {
        tag.fill = selectionInk().withAlpha(0.24);
        tag.ink = selectionInk();
        if (dot)
            tag.dot = selectionInk();
    } else {
        tag.fill = color.withAlpha(0.16);
        tag.ink = ValueLook::ink(color);
        if (dot)
            tag.dot = color;
    }
    return tag;
}

// A chip without a hue or a dot, for false and quiet labels. The ground is a thin layer of the
// ink's own family, so it works on light and dark alike.
ValueLook::Tag plain(const QString &text, bool emphasized)
{
    if (emphasized)
        return {text, selectionInk().withAlpha(0.2), selectionInk(), std::nullopt};
    return {text, SystemColor::label().withAlpha(0.075), SystemColor::secondaryLabel(),
            std::nullopt};
}

// One step weaker than plain() in both ground and ink, so an empty cell stays distinct from a
// quiet label that happens to hold the same word.
ValueLook::Tag faint(const QString &text, bool emphasized)
{
    if (emphasized)
        return {text, selectionInk().withAlpha(0.14), selectionInk().withAlpha(0.75), std::nullopt};
    return {text, SystemColor::label().withAlpha(0.045), SystemColor::tertiaryLabel(),
            std::nullopt};
}

} // namespace

const QList<DynamicColor> &ValueLook::hues()
{
    static const QList<DynamicColor> list = {
        SystemColor::blue(),  SystemColor::purple(), SystemColor::teal(), SystemColor::indigo(),
        SystemColor::brown(), SystemColor::cyan(),   SystemColor::mint()};
    return list;
}

const QRegularExpression &ValueLook::figure()
{
    // An optional sign or opening parenthesis, then a digit that must be there, then digits and
    // the marks of numbers, dates and times. "-1,234.50", "(12)" and "2024-05-01T10:00Z" match;
    // "v2", a lone "-" and empty text don't. The anchors take in the whole text, so a trailing
    // line break fails too.
    static const QRegularExpression pattern(
        QStringLiteral("\\A(?:[-+\u2212(]?[0-9][0-9.,:/ +()TZ%eE-]*)\\z"));
    return pattern;
}

DynamicColor ValueLook::names()
{
    static const DynamicColor color = SystemColor::purple().blendedTowardLabel(0.3);
    return color;
}

DynamicColor ValueLook::negative()
{
    static const DynamicColor color = DynamicColor::pair(QColor::fromRgbF(0.76f, 0.15f, 0.13f),
                                                         QColor::fromRgbF(1.0f, 0.5f, 0.47f));
    return color;
}

QString ValueLook::emptyWord()
{
    //: shown in a table cell that holds no value
    return QCoreApplication::translate("ValueLook", "empty");
}

DynamicColor ValueLook::ink(const DynamicColor &of)
{
    // A blend is a description resolved at drawing, so making it again costs nothing worth
    // keeping.
    return of.blendedTowardLabel(0.38);
}

namespace {

// Numbers, moments, structures and texts that read as figures take the figures' font.
bool figureLike(const ValueDisplay &display)
{
    switch (display.kind()) {
    case ValueDisplay::Kind::number:
    case ValueDisplay::Kind::moment:
    case ValueDisplay::Kind::structured: return true;
    case ValueDisplay::Kind::text:
        return ValueLook::isFigure(display.as<ValueDisplay::Text>()->text);
    default: return false;
    }
}

// The inks of a value's parts: the main one, and the one of its rest and marks.
struct Inks {
    DynamicColor primary;
    DynamicColor secondary;
    // Keeps the colours for negative numbers and for names from replacing the selection ink in a
    // selected row.
    bool emphasized = false;
};

void appendMainAndRest(AttributedText &text, const QString &main, const QString &rest,
                       bool isNumber, const QFont &font, const Inks &inks)
{
    DynamicColor color = inks.primary;
    // The sign is looked for in main alone, and rest keeps the secondary ink even when main turns
    // to the negative colour. Moments pass isNumber as false, so a leading minus there is not
    // coloured.
    if (isNumber && !inks.emphasized && main.startsWith(u'-'))
        color = ValueLook::negative();
    text.append({main, font, color});
    if (!rest.isEmpty())
        text.append({rest, font, inks.secondary});
}

// A structured value's names and marks told apart from its values.
void appendStructured(AttributedText &text, const QString &structured, const QFont &font,
                      const Inks &inks)
{
    for (const ValueDisplay::Fragment &piece : ValueDisplay::pieces(structured)) {
        DynamicColor color = inks.primary;
        if (piece.kind == ValueDisplay::Piece::name)
            color = inks.emphasized ? selectionInk() : ValueLook::names();
        else if (piece.kind == ValueDisplay::Piece::mark)
            color = inks.secondary;
        text.append({piece.text, font, color});
    }
}

} // namespace

// Booleans, labels and empty values match no branch below and give a text without runs; their look
// comes from tag(), so a caller should try that first.
AttributedText ValueLook::text(const ValueDisplay &display, bool emphasized)
{
    const Inks inks{emphasized ? selectionInk() : SystemColor::label(),
                    emphasized ? selectionInk().withAlpha(0.7) : SystemColor::tertiaryLabel(),
                    emphasized};
    const Look &look = Look::shared();
    const QFont font = figureLike(display) ? look.figureFont() : look.textFont();
    AttributedText text;
    if (const auto *number = display.as<ValueDisplay::Number>())
        appendMainAndRest(text, number->main, number->rest, true, font, inks);
    else if (const auto *moment = display.as<ValueDisplay::Moment>())
        appendMainAndRest(text, moment->main, moment->rest, false, font, inks);
    else if (const auto *structured = display.as<ValueDisplay::Structured>())
        appendStructured(text, structured->text, font, inks);
    else if (const auto *link = display.as<ValueDisplay::Link>())
        text.append({link->text, font, emphasized ? selectionInk() : SystemColor::link()});
    else if (const auto *plainText = display.as<ValueDisplay::Text>())
        text.append({plainText->text, font, inks.primary});
    return text;
}

std::optional<ValueLook::Tag> ValueLook::tag(const ValueDisplay &display, bool emphasized)
{
    if (const auto *boolean = display.as<ValueDisplay::Boolean>()) {
        if (boolean->value)
            return tinted(QStringLiteral("true"), SystemColor::green(), true, emphasized);
        return plain(QStringLiteral("false"), emphasized);
    }
    if (const auto *label = display.as<ValueDisplay::Label>()) {
        using Kind = ValueDisplay::Tone::Kind;
        switch (label->tone.kind) {
        case Kind::good: return tinted(label->text, SystemColor::green(), true, emphasized);
        case Kind::bad: return tinted(label->text, SystemColor::red(), true, emphasized);
        case Kind::waiting: return tinted(label->text, SystemColor::orange(), true, emphasized);
        case Kind::quiet: return plain(label->text, emphasized);
        case Kind::hue: {
            // The remainder in C++ keeps the sign of the dividend, so 7 is added and the remainder
            // taken again to land in 0 to 6. A hue of 9 gives 2, teal; a hue of -1 gives -1, then
            // 6, mint. The 7 has to equal the length of hues(), or at() would go out of range or
            // leave colours unreached.
            const int hue = ((label->tone.hue % 7) + 7) % 7;
            return tinted(label->text, hues().at(hue), false, emphasized);
        }
        }
    }
    if (display.kind() == ValueDisplay::Kind::empty)
        return faint(emptyWord(), emphasized);
    return std::nullopt;
}

QRectF ValueLook::chipFrame(const Tag &tag, const QRectF &rect, bool alignsRight)
{
    const QFont font = Look::shared().tagFont();
    // The 14 is the 7 points of padding draw() leaves on either side. Text is measured with the
    // same even-digits flag it is drawn with; a different flag could make the chip too narrow for
    // its text.
    qreal width = std::ceil(EvenDigits::width(tag.text, font, tagDigitsEven())) + 14;
    // The dot is 6 points wide with 4 points after it, the same 10 that draw() moves the text by.
    // A text 30.2 wide with a dot gives 31 + 14 + 10 = 55.
    if (tag.dot)
        width += 10;
    width = std::min(width, rect.width());
    // With the padding alone there is no room for text. This covers a narrow rect as well as an
    // empty text without a dot, whose width is exactly 14.
    if (width <= 14)
        return {};
    const qreal left = alignsRight ? rect.right() - width : rect.left();
    const qreal top = rect.center().y() - 9;
    // Edges are rounded outward to whole points, so the chip can grow by up to a point or so but
    // never shrinks below its measured width. Right-aligned to 100.5 with a width of 40, left is
    // 60.5, x becomes 60 and the right edge 101, which makes it 41 wide.
    const qreal x = std::floor(left);
    const qreal y = std::floor(top);
    return QRectF(x, y, std::ceil(left + width) - x, std::ceil(top + 18) - y);
}

void ValueLook::draw(const Tag &tag, const QRectF &rect, bool alignsRight, QPainter *painter,
                     const QPalette &palette)
{
    const QRectF chip = chipFrame(tag, rect, alignsRight);
    if (chip.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(chip, 5, 5);
    painter->fillPath(ground, tag.fill.resolve(palette));
    qreal start = chip.left() + 7;
    if (tag.dot) {
        QPainterPath dot;
        dot.addEllipse(QRectF(start, chip.center().y() - 3, 6, 6));
        painter->fillPath(dot, tag.dot->resolve(palette));
        start += 10;
    }
    const QFont font = Look::shared().tagFont();
    const QFontMetricsF metrics(font);
    // The line box is centred on the chip by the font's own ascent and descent, so the text stays
    // in the middle for whichever tag font is chosen.
    const qreal line = std::ceil(metrics.ascent() + metrics.descent());
    AttributedText text;
    text.append({tag.text, font, tag.ink, tagDigitsEven()});
    text.draw(painter, QRectF(start, chip.center().y() - line / 2, chip.right() - 7 - start, line),
              palette);
    painter->restore();
}

std::optional<QUrl> ValueLook::url(const QString &text)
{
    const QString trimmed = text.trimmed();
    QUrl url(trimmed, QUrl::StrictMode);
    // A text that parses strictly is kept as it is, with its own escapes. One that doesn't, or
    // that holds a space, is encoded and parsed again, so a path "a b" becomes "a%20b". The
    // encoded bytes are ASCII, so reading them as Latin-1 loses nothing.
    if (!url.isValid() || trimmed.contains(u' ')) {
        // Characters a fragment may hold stay; the rest is percent-encoded.
        const QByteArray encoded =
            QUrl::toPercentEncoding(trimmed, QByteArrayLiteral("!$&'()*+,-./:;=?@_~"));
        url = QUrl(QString::fromLatin1(encoded), QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    // The host check turns away texts such as "http:", which have the right scheme but lead
    // nowhere.
    if ((scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https")) ||
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool ValueLook::isFigure(const QString &text)
{
    // The length is tested first, so a long text never reaches the pattern.
    return text.size() <= 40 && figure().match(text).hasMatch();
}
