/*
 * Turns a table font choice into a QFont that can be drawn. raw and fromRaw carry the choice to
 * and from its stored text, and font builds it at a size and weight, ending in the monospaced
 * system font when the pixel font or a named family cannot be had. The AppFont functions read one
 * process-wide choice, replaced by setCurrent, and derive the interface fonts from it.
 * registerBundled has to run before the pixel choice can resolve to its own family; until then
 * that choice draws monospaced.
 */
#include "Look/FigureFont.h"

#include "Base/Log.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

#include <algorithm>

namespace {

const QString familyPrefix = QStringLiteral("family:");

// Written by registerBundled and read by pixelFamily; empty until a matching font has been
// registered.
QString &registeredPixel()
{
    static QString family;
    return family;
}

FigureFont &currentFont()
{
    static FigureFont font;
    return font;
}

} // namespace

// A size of 12 becomes 9 points and 12.5 becomes 9.375, so the fractional setter is needed. The
// size must be above zero.
void FontSize::apply(QFont &font, qreal size)
{
    // Qt counts a point as 1/72 inch at 96 logical dots per inch.
    font.setPointSizeF(size * 72.0 / 96.0);
}

QFont SystemFont::proportional(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    FontSize::apply(font, size);
    font.setWeight(weight);
    return font;
}

QFont SystemFont::monospaced(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    FontSize::apply(font, size);
    font.setWeight(weight);
    return font;
}

FigureFont FigureFont::family(const QString &name)
{
    FigureFont font(Kind::family);
    font.m_name = name;
    return font;
}

FigureFont FigureFont::fromRaw(const QString &raw)
{
    if (raw == QLatin1StringView("mono"))
        return FigureFont(Kind::mono);
    if (raw == QLatin1StringView("rounded"))
        return FigureFont(Kind::rounded);
    if (raw == QLatin1StringView("serif"))
        return FigureFont(Kind::serif);
    if (raw == QLatin1StringView("pixel"))
        return FigureFont(Kind::pixel);
    // The prefix is cut off, so "family:Foo" gives the name Foo. A bare "family:" gives a family
    // choice with an empty name, which font() draws monospaced.
    if (raw.startsWith(familyPrefix))
        return family(raw.mid(familyPrefix.size()));
    return FigureFont(Kind::system);
}

// These texts must stay the ones fromRaw compares with, or a saved choice comes back as the system
// font.
QString FigureFont::raw() const
{
    switch (m_kind) {
    case Kind::system: return QStringLiteral("system");
    case Kind::mono: return QStringLiteral("mono");
    case Kind::rounded: return QStringLiteral("rounded");
    case Kind::serif: return QStringLiteral("serif");
    case Kind::pixel: return QStringLiteral("pixel");
    case Kind::family: return familyPrefix + m_name;
    }
    return {};
}

QString FigureFont::title() const
{
    switch (m_kind) {
    case Kind::system: return QStringLiteral("San Francisco");
    case Kind::mono: return QStringLiteral("SF Mono");
    //: Font name: SF Pro Rounded
    case Kind::rounded: return QCoreApplication::translate("FigureFont", "Rounded");
    case Kind::serif: return QStringLiteral("New York");
    //: Font name: Geist Pixel
    case Kind::pixel: return QCoreApplication::translate("FigureFont", "Pixel");
    case Kind::family: return m_name;
    }
    return {};
}

QFont FigureFont::font(qreal size, QFont::Weight weight) const
{
    switch (m_kind) {
    // The system choice is monospaced here. AppFont::interface and Look::makeFonts test for it
    // first where they want the proportional system font.
    case Kind::system:
    case Kind::mono: return SystemFont::monospaced(size, weight);
    case Kind::rounded: {
        // The desktop has no rounded design of its system font: the plain design is used.
        return SystemFont::proportional(size, weight);
    }
    case Kind::serif: {
        QFont font(QStringLiteral("serif"));
        font.setStyleHint(QFont::Serif);
        FontSize::apply(font, size);
        font.setWeight(weight);
        return font;
    }
    case Kind::pixel: {
        const QString pixel = pixelFamily();
        if (pixel.isEmpty())
            return SystemFont::monospaced(size, weight);
        QFont font(pixel);
        // Drawn one logical pixel larger than asked, so 12 becomes 13, or 9.75 points; the weight
        // is not applied.
        FontSize::apply(font, size + 1);
        return font;
    }
    case Kind::family: {
        if (m_name.isEmpty())
            return SystemFont::monospaced(size, weight);
        QFont font(m_name);
        // Without merging, characters the family lacks are not borrowed from another font.
        font.setStyleHint(QFont::AnyStyle, QFont::NoFontMerging);
        FontSize::apply(font, size);
        font.setWeight(weight);
        // Qt silently substitutes another font for a missing family, so the family really matched
        // is compared with the name asked for. The comparison is exact, letter case included.
        if (QFontInfo(font).family() != m_name)
            return SystemFont::monospaced(size, weight);
        return font;
    }
    }
    return SystemFont::monospaced(size, weight);
}

QStringList FigureFont::installedFamilies()
{
    QStringList families;
    // Names with a leading dot are left out; macOS names its hidden system fonts that way.
    for (const QString &name : QFontDatabase::families())
        if (!name.startsWith(u'.'))
            families.append(name);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal, such as two differing only in letter case, keep the order the
    // database gave them.
    std::stable_sort(families.begin(), families.end(), [&](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    return families;
}

void FigureFont::registerBundled()
{
    static bool done = false;
    if (done)
        return;
    // Set before the loop, so a font that fails is not tried again by a later call.
    done = true;
    const QDir fonts(QStringLiteral(":/fonts"));
    const QStringList files =
        fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.woff2")}, QDir::Files);
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id < 0) {
            qCWarning(lcViews) << "The bundled font" << file << "could not be registered";
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // If several files match, the last one listed supplies the family.
        if (file.startsWith(QLatin1StringView("GeistPixel")) && !families.isEmpty())
            registeredPixel() = families.first();
    }
}

QString FigureFont::pixelFamily()
{
    return registeredPixel();
}

// The name is hashed only for a family choice because operator== ignores it for the other kinds,
// and equal values must hash alike.
size_t qHash(const FigureFont &font, size_t seed) noexcept
{
    if (font.kind() == FigureFont::Kind::family)
        return qHashMulti(seed, int(font.kind()), font.name());
    return qHashMulti(seed, int(font.kind()));
}

namespace AppFont {

FigureFont current()
{
    return currentFont();
}

void setCurrent(const FigureFont &font)
{
    currentFont() = font;
}

// Qt 6 weights are plain numbers, so a value such as 450 can arrive; it becomes Normal, by the
// same branch that Normal itself takes.
QFont::Weight weight(QFont::Weight weight)
{
    switch (weight) {
    case QFont::Thin:
    case QFont::ExtraLight:
    case QFont::Light:
    case QFont::Medium:
    case QFont::DemiBold:
    case QFont::Bold:
    case QFont::ExtraBold:
    case QFont::Black: return weight;
    default: return QFont::Normal;
    }
}

QFont interface(qreal size, QFont::Weight weight, Design design)
{
    const FigureFont font = current();
    // Only a chosen table font gets its weight mapped to a named one; the system fonts below
    // receive it as given.
    if (font.kind() != FigureFont::Kind::system)
        return font.font(size, AppFont::weight(weight));
    // The desktop has no rounded system design; rounded is the plain one.
    return design == Design::monospaced ? SystemFont::monospaced(size, weight)
                                        : SystemFont::proportional(size, weight);
}

qreal size(TextStyle style)
{
    switch (style) {
    case TextStyle::caption:
    case TextStyle::caption2: return 10;
    case TextStyle::callout: return 12;
    case TextStyle::body: return 13;
    case TextStyle::title3: return 15;
    case TextStyle::title2: return 17;
    }
    return 13;
}

QFont interface(TextStyle style, Design design)
{
    return interface(size(style), QFont::Normal, design);
}

} // namespace AppFont
