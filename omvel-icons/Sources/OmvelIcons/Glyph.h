#pragma once

#include "Outline.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// One icon: a kebab-case name and parts drawn on the 24-unit design square. The parts feed
// four layers: tone (a fading fill), soft (faint strokes), line (strokes) and solid (fills);
// line and solid together make the outline, drawn in the full ink.
struct Glyph {
    struct Part {
        enum class Kind { line, tone, soft, body, full, solid };
        Kind kind = Kind::line;
        Outline outline;

        // Stroked in the ink.
        static Part line(const Outline &outline) { return {Kind::line, outline}; }
        // Filled with the tone gradient, not stroked.
        static Part tone(const Outline &outline) { return {Kind::tone, outline}; }
        // Stroked in the ink at reduced opacity.
        static Part soft(const Outline &outline) { return {Kind::soft, outline}; }
        // Stroked, and its inside filled with the tone gradient.
        static Part body(const Outline &outline) { return {Kind::body, outline}; }
        // Stroked and filled in the ink.
        static Part full(const Outline &outline) { return {Kind::full, outline}; }
        // Filled in the ink, not stroked.
        static Part solid(const Outline &outline) { return {Kind::solid, outline}; }

        friend bool operator==(const Part &, const Part &) = default;
    };

    // One named group of the catalog.
    struct Section {
        QString name;
        QList<Glyph> glyphs;
    };

    QString name;
    QList<Part> parts;

    Glyph() = default;
    explicit Glyph(const QString &name)
        : name(name)
    {
    }
    Glyph(const QString &name, const QList<Part> &parts)
        : name(name)
        , parts(parts)
    {
    }
    template <typename... More>
    Glyph(const QString &name, const Part &first, const More &...more)
        : name(name)
        , parts{first, more...}
    {
    }

    // A name stands for one drawing: identity, equality and hashing use it alone.
    QString id() const { return name; }
    friend bool operator==(const Glyph &a, const Glyph &b) { return a.name == b.name; }

    static constexpr qreal canvas = 24;
    // The stroke weight in design units when no size is known, and in the SVG text.
    static constexpr qreal weight() { return 1.85; }
    static constexpr double toneTop = 0.44;
    static constexpr double toneBottom = 0.16;
    static constexpr double softStrength = 0.42;

    // The stroke weight in design units for an icon drawn side points wide.
    static qreal weight(qreal side);
    // The key under which the outline for side is cached: the name, "@" and the weight
    // rounded to 1/20, in its shortest text with a decimal point.
    QString outlineKey(qreal side) const;

    // Stroked lines merged with the solid fills, scaled to side points from the origin.
    QPainterPath outline(qreal side) const;
    // The soft strokes scaled to side points; empty when the glyph has none.
    QPainterPath soft(qreal side) const;
    // The tone area scaled to side points.
    QPainterPath tone(qreal side) const;
    // What the glyph covers in design units, strokes included.
    QRectF bounds() const;

    // Draws the glyph centred in the rectangle at the side of its shorter edge, in the ink.
    // Design y maps to the painter's y; any thread that owns the painter may call it.
    void draw(const QRectF &rect, const QColor &color, QPainter *painter) const;
    // An icon drawn on demand at every size it is asked for, in the application palette's
    // text colour for its mode, so that it follows the surroundings as a template image does.
    QIcon image(qreal side) const;
    // The glyph as an SVG document on the 24-unit view box.
    QString svg() const;

    // The crossed-out variant of base under the given name.
    static Glyph off(const QString &name, const Glyph &base);

    // The catalog: its sections in order, every glyph of them, and a glyph by exact name.
    static const QList<Section> &sections();
    static const QList<Glyph> &all();
    static std::optional<Glyph> named(const QString &name);

    // The lists of the icon sets that the catalog joins into sections; each is defined in
    // the icon file that draws its glyphs.
    static const QList<Glyph> &interfaceIcons();
    static const QList<Glyph> &interfaceMore();
    static const QList<Glyph> &interfaceSigns();
    static const QList<Glyph> &arrowsIcons();
    static const QList<Glyph> &arrowsMore();
    static const QList<Glyph> &arrowsSigns();
    static const QList<Glyph> &keysIcons();
    static const QList<Glyph> &keysMore();
    static const QList<Glyph> &statusIcons();
    static const QList<Glyph> &statusMore();
    static const QList<Glyph> &statusSigns();
    static const QList<Glyph> &filesIcons();
    static const QList<Glyph> &filesMore();
    static const QList<Glyph> &filesSigns();
    static const QList<Glyph> &dataIcons();
    static const QList<Glyph> &dataMore();
    static const QList<Glyph> &dataSigns();
    static const QList<Glyph> &mediaIcons();
    static const QList<Glyph> &mediaMore();
    static const QList<Glyph> &devicesIcons();
    static const QList<Glyph> &devicesMore();
    static const QList<Glyph> &hardwareIcons();
    static const QList<Glyph> &devicesSigns();
    static const QList<Glyph> &windowsIcons();
    static const QList<Glyph> &windowsMore();
    static const QList<Glyph> &windowsSigns();
    static const QList<Glyph> &peopleIcons();
    static const QList<Glyph> &peopleMore();
    static const QList<Glyph> &peopleSigns();
    static const QList<Glyph> &commerceIcons();
    static const QList<Glyph> &commerceMore();
    static const QList<Glyph> &commerceSigns();
    static const QList<Glyph> &developmentIcons();
    static const QList<Glyph> &developmentMore();
    static const QList<Glyph> &techIcons();
    static const QList<Glyph> &chartsIcons();
    static const QList<Glyph> &chartsMore();
    static const QList<Glyph> &timeIcons();
    static const QList<Glyph> &timeMore();
    static const QList<Glyph> &timeSigns();
    static const QList<Glyph> &textIcons();
    static const QList<Glyph> &textMore();
    static const QList<Glyph> &natureIcons();
    static const QList<Glyph> &objectsIcons();
    static const QList<Glyph> &travelIcons();
    static const QList<Glyph> &foodIcons();
    static const QList<Glyph> &healthIcons();
    static const QList<Glyph> &homeIcons();
    static const QList<Glyph> &symbolsIcons();
    static const QList<Glyph> &designIcons();
    static const QList<Glyph> &offIcons();

private:
    struct Art;
    class Cache;

    Art art() const;
    Art makeArt() const;
    QPainterPath makeOutline(qreal weight) const;
    static qreal roundedWeight(qreal side);
};

size_t qHash(const Glyph &glyph, size_t seed = 0) noexcept;
