#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The table font the person picks. Every font made from it is drawn with even digits: Qt 6.4
// has no font features, so the look's text drawing (EvenDigits) sets each digit in a cell as
// wide as the font's widest digit whenever the font's own digits differ in width.
class FigureFont final {
public:
    enum class Kind { system, mono, rounded, serif, pixel, family };

    FigureFont() = default;
    explicit FigureFont(Kind kind)
        : m_kind(kind)
    {
    }
    static FigureFont family(const QString &name);
    // Parses a stored form; every unknown text, "system" included, is the system font.
    static FigureFont fromRaw(const QString &raw);

    Kind kind() const { return m_kind; }
    // The family name of a family choice, else empty.
    QString name() const { return m_name; }
    QString raw() const;
    QString title() const;

    // The font of the choice at a size in points (the look's points are logical pixels) and
    // weight; a missing font falls back to the monospaced system font.
    QFont font(qreal size, QFont::Weight weight) const;

    // The font families the person can pick, sorted without regard to letter case.
    static QStringList installedFamilies();
    // Registers the fonts among the program's resources, once per process.
    static void registerBundled();
    // The family the pixel font registered under; empty when it could not be registered.
    static QString pixelFamily();

    friend bool operator==(const FigureFont &a, const FigureFont &b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::family || a.m_name == b.m_name);
    }

private:
    Kind m_kind = Kind::system;
    QString m_name;
};

size_t qHash(const FigureFont &font, size_t seed = 0) noexcept;

// Fonts of the look's sizes, given in logical pixels.
namespace FontSize {
// A Qt font of the platform's system family at that many logical pixels.
void apply(QFont &font, qreal size);
} // namespace FontSize

// The platform's own fonts.
namespace SystemFont {
QFont proportional(qreal size, QFont::Weight weight);
QFont monospaced(qreal size, QFont::Weight weight);
} // namespace SystemFont

// The table font in use for the whole process, and the rule every view's text follows.
namespace AppFont {

// System until the look exists, then always the look's choice.
FigureFont current();
void setCurrent(const FigureFont &font);

// A weight of the interface mapped to the font weight of the same name; regular for others.
QFont::Weight weight(QFont::Weight weight);

enum class Design { standard, monospaced, rounded };
enum class TextStyle { caption, caption2, callout, body, title3, title2 };

// The interface font: with the system table font the system font of that size, weight and
// design; else the table font at that size and weight, the design not used.
QFont interface(qreal size, QFont::Weight weight, Design design = Design::standard);
QFont interface(TextStyle style, Design design = Design::standard);
// The size of a text style in logical pixels.
qreal size(TextStyle style);

} // namespace AppFont
