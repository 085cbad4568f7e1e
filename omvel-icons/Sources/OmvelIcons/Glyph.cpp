/*
 * Turns a glyph's parts into painter paths, draws them at a chosen size and writes them as SVG
 * text. Parts are sorted into four layers, and strokes and solid fills are joined into one
 * outline; both results are kept in a process-wide cache, keyed by name and, for outlines, by
 * rounded stroke weight too. Cached paths are in design units, and each request scales a copy to
 * its side. Painting goes from the tone gradient through the faint strokes to the outline on top;
 * the SVG text keeps that order but is written straight from the parts.
 */
#include "Glyph.h"

#include "GlyphIconEngine.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>

#include <charconv>
#include <cmath>
#include <mutex>

// The parts gathered by how they are painted: tone and solid are filled, soft and line are
// stroked. One part may be in two layers.
struct Glyph::Art {
    QPainterPath tone;
    QPainterPath soft;
    QPainterPath line;
    QPainterPath solid;
};

// The layers and outlines of every glyph drawn so far, for the life of the process. The lock
// guards look-ups and stores only: parsing and stroking run outside it, so two threads may
// build one entry at once and the later store replaces an equal value.
class Glyph::Cache final {
public:
    static Cache &shared()
    {
        static Cache cache;
        return cache;
    }

    // The name alone is the key, so glyphs sharing a name must have the same parts: the second
    // would get the first one's layers.
    Art art(const Glyph &glyph)
    {
        {
            std::lock_guard lock(m_lock);
            const auto found = m_arts.constFind(glyph.name);
            if (found != m_arts.cend())
                return *found;
        }
        Art made = glyph.makeArt();
        std::lock_guard lock(m_lock);
        m_arts.insert(glyph.name, made);
        return made;
    }

    QPainterPath outline(const Glyph &glyph, qreal weight, const QString &key)
    {
        {
            std::lock_guard lock(m_lock);
            const auto found = m_outlines.constFind(key);
            if (found != m_outlines.cend())
                return *found;
        }
        // The lock must be released by now: makeOutline() asks for art(), which takes the same
        // lock, and a std::mutex can't be taken twice by one thread.
        QPainterPath made = glyph.makeOutline(weight);
        std::lock_guard lock(m_lock);
        m_outlines.insert(key, made);
        return made;
    }

private:
    std::mutex m_lock;
    QHash<QString, Art> m_arts;
    QHash<QString, QPainterPath> m_outlines;
};

namespace {

// Stroking and the union flatten curves to a tolerance in path units; design units are too
// coarse for that, so both run on the drawing scaled up by this factor.
constexpr qreal fine = 64;

// A QPainterPath computes its bounds lazily into data its copies share; computing them
// before a path is shared across threads keeps later reads from writing.
QPainterPath settled(QPainterPath path)
{
    path.setFillRule(Qt::WindingFill);
    path.boundingRect();
    path.controlPointRect();
    return path;
}

// The result stays in the enlarged units, with the weight enlarged to match: 1.5 becomes a width
// of 96. Callers must divide by fine to get back to design units.
QPainterPath stroked(const QPainterPath &path, qreal weight)
{
    QPainterPathStroker stroker;
    stroker.setWidth(weight * fine);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(10);
    stroker.setDashPattern(Qt::SolidLine);
    QPainterPath result = stroker.createStroke(QTransform::fromScale(fine, fine).map(path));
    result.setFillRule(Qt::WindingFill);
    return result;
}

// The offset is added after scaling, so it is in target units: with factor 2 and offset (10, 0),
// the point (3, 4) lands on (16, 8).
QPainterPath scaled(const QPainterPath &path, qreal factor, QPointF offset = {})
{
    QPainterPath result = QTransform(factor, 0, 0, factor, offset.x(), offset.y()).map(path);
    result.setFillRule(Qt::WindingFill);
    return result;
}

// The area the path's outlines enclose, positive where they run counter-clockwise in the
// y-up sense of the shoelace formula; curves count by their flattened polygons.
qreal signedArea(const QPainterPath &path)
{
    qreal area = 0;
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            // The remainder joins the last point to the first. The square (0,0), (1,0), (1,1),
            // (0,1) sums to 2 and so has area 1; walked backwards it gives -1.
            const QPointF b = polygon[(i + 1) % polygon.size()];
            area += a.x() * b.y() - b.x() * a.y();
        }
    }
    return area / 2;
}

// Whether the stroker's outlines wind positively; it traces every piece the same way round.
bool strokesWindPositively()
{
    static const bool positive = [] {
        QPainterPath segment(QPointF(0, 0));
        segment.lineTo(1, 0);
        return signedArea(stroked(segment, 1)) > 0;
    }();
    return positive;
}

// The shortest text that reads back as the same number, whatever the locale. A whole number gains
// a decimal, so 2 becomes 2.0; the test for n leaves inf and nan alone.
QString weightText(qreal weight)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, weight);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += QStringLiteral(".0");
    return text;
}

QColor faded(const QColor &color, double factor)
{
    QColor result = color.toRgb();
    result.setAlphaF(float(result.alphaF() * factor));
    return result;
}

} // namespace

qreal Glyph::weight(qreal side)
{
    // Written as a negation so that NaN takes this way too.
    if (!(side > 0))
        return weight();
    // The stroke is 1.25 pixels wide at side 16 and grows with the power 0.72 of the side, more
    // slowly than the icon; canvas / side turns pixels into design units. With a canvas of 24, as
    // in the viewBox of svg(), side 16 gives 1.875, and side 64 gives about 1.27, raised to 1.3.
    const qreal w = 1.25 * std::pow(side / 16, 0.72) * canvas / side;
    return std::clamp(w, 1.3, 2.3);
}

qreal Glyph::roundedWeight(qreal side)
{
    // Steps of 0.05 let near sizes share a cached outline: 1.875 becomes 37.5, then 38, then 1.9.
    // The clamp leaves at most 21 steps, from 1.3 to 2.3.
    return std::round(weight(side) * 20) / 20;
}

QString Glyph::outlineKey(qreal side) const
{
    return name + u'@' + weightText(roundedWeight(side));
}

Glyph::Art Glyph::art() const
{
    return Cache::shared().art(*this);
}

Glyph::Art Glyph::makeArt() const
{
    Art art;
    for (const Part &part : parts) {
        const QPainterPath path = part.outline.path();
        switch (part.kind) {
        case Part::Kind::line: art.line.addPath(path); break;
        case Part::Kind::tone: art.tone.addPath(path); break;
        case Part::Kind::soft: art.soft.addPath(path); break;
        case Part::Kind::body:
            art.line.addPath(path);
            art.tone.addPath(path);
            break;
        case Part::Kind::full:
            art.line.addPath(path);
            art.solid.addPath(path);
            break;
        case Part::Kind::solid: art.solid.addPath(path); break;
        }
    }
    art.tone = settled(art.tone);
    art.soft = settled(art.soft);
    art.line = settled(art.line);
    art.solid = settled(art.solid);
    return art;
}

QPainterPath Glyph::makeOutline(qreal weight) const
{
    const Art layers = art();
    QPainterPath outline = stroked(layers.line, weight);
    // The fills join the strokes without a boolean union, which loses pieces of strokes whose
    // caps touch other strokes: each fill part is turned to wind the way the strokes wind, so
    // under the winding rule the overlaps add up and nothing cancels.
    const bool strokesPositive = strokesWindPositively();
    // Goes through the parts, not the joined solid layer, since each may wind its own way.
    // Reversing a part turns its inner outlines as well, so a hole keeps winding against its
    // surround.
    for (const Part &part : parts) {
        if (part.kind != Part::Kind::solid && part.kind != Part::Kind::full)
            continue;
        QPainterPath fill = scaled(part.outline.path(), fine);
        if ((signedArea(fill) > 0) != strokesPositive)
            fill = fill.toReversed();
        outline.addPath(fill);
    }
    outline.setFillRule(Qt::WindingFill);
    return settled(scaled(outline, 1 / fine));
}

QPainterPath Glyph::outline(qreal side) const
{
    const QPainterPath design =
        Cache::shared().outline(*this, roundedWeight(side), outlineKey(side));
    return scaled(design, side / canvas);
}

QPainterPath Glyph::soft(qreal side) const
{
    const Art layers = art();
    if (layers.soft.isEmpty())
        return QPainterPath();
    // Not cached: stroked on each call. The stroke comes back in enlarged units, so one factor
    // takes it down by fine and up to the side.
    return scaled(stroked(layers.soft, roundedWeight(side)), side / canvas / fine);
}

QPainterPath Glyph::tone(qreal side) const
{
    return scaled(art().tone, side / canvas);
}

QRectF Glyph::bounds() const
{
    const Art layers = art();
    QRectF running = layers.tone.isEmpty() ? QRectF() : layers.tone.boundingRect();
    const auto merge = [&](const QRectF &rect) {
        if (running.width() * running.height() <= 0) {
            running = rect;
            return;
        }
        const qreal left = std::min(running.left(), rect.left());
        const qreal top = std::min(running.top(), rect.top());
        const qreal right = std::max(running.right(), rect.right());
        const qreal bottom = std::max(running.bottom(), rect.bottom());
        running = QRectF(QPointF(left, top), QPointF(right, bottom));
    };
    // A round stroke reaches half its weight past the line. The margin also gives a straight
    // horizontal line, whose own box has no height, an area to merge.
    const qreal half = weight() / 2;
    const QMarginsF grown(half, half, half, half);
    if (!layers.soft.isEmpty())
        merge(layers.soft.boundingRect() + grown);
    if (!layers.line.isEmpty())
        merge(layers.line.boundingRect() + grown);
    if (!layers.solid.isEmpty())
        merge(layers.solid.boundingRect());
    return running;
}

void Glyph::draw(const QRectF &rect, const QColor &color, QPainter *painter) const
{
    if (!painter)
        return;
    const qreal side = std::min(rect.width(), rect.height());
    if (!(side > 0))
        return;
    // The icon takes the largest centred square: a 40 by 24 rectangle at the origin gives side 24
    // and corner (8, 0).
    const QPointF corner(rect.center().x() - side / 2, rect.center().y() - side / 2);
    const Art layers = art();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    if (!layers.tone.isEmpty() && color.isValid()) {
        const QPainterPath placed = scaled(layers.tone, side / canvas, corner);
        if (!placed.boundingRect().isEmpty()) {
            // The gradient is placed by the canvas, from 2 to 22 design units down, not by the
            // shape, so a small tone area shows only its part of the fade; svg() uses the same two
            // ends.
            QLinearGradient gradient(QPointF(rect.center().x(), corner.y() + side * 2 / canvas),
                                     QPointF(rect.center().x(), corner.y() + side * 22 / canvas));
            gradient.setColorAt(0, faded(color, toneTop));
            gradient.setColorAt(1, faded(color, toneBottom));
            gradient.setSpread(QGradient::PadSpread);
            painter->fillPath(placed, gradient);
        }
    }
    if (!layers.soft.isEmpty())
        painter->fillPath(soft(side).translated(corner), faded(color, softStrength));
    painter->fillPath(outline(side).translated(corner), color);

    painter->restore();
}

QIcon Glyph::image(qreal side) const
{
    return QIcon(new GlyphIconEngine(*this, side));
}

QString Glyph::svg() const
{
    const QString toneId = name + QStringLiteral("-tone");
    QStringList lines;
    lines << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
                            "viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
                            "stroke-width=\"%1\" stroke-linecap=\"round\" "
                            "stroke-linejoin=\"round\">")
                 .arg(Outline::n(weight()));
    // Tests the same two kinds as the loop below, so the gradient is defined exactly when a path
    // refers to it.
    const bool toned = std::any_of(parts.cbegin(), parts.cend(), [](const Part &part) {
        return part.kind == Part::Kind::tone || part.kind == Part::Kind::body;
    });
    if (toned) {
        lines << QStringLiteral(
                     "  <defs><linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                     "x1=\"0\" y1=\"2\" x2=\"0\" y2=\"22\"><stop offset=\"0\" "
                     "stop-color=\"currentColor\" stop-opacity=\"%2\"/><stop "
                     "offset=\"1\" stop-color=\"currentColor\" stop-opacity=\"%3\"/>"
                     "</linearGradient></defs>")
                     .arg(toneId, Outline::n(toneTop), Outline::n(toneBottom));
    }
    // The drawing fills all tone areas as one and strokes all faint lines as one, so where
    // they overlap it is no darker; each layer is therefore one path here.
    QStringList toneTexts;
    QStringList softTexts;
    for (const Part &part : parts) {
        if (part.kind == Part::Kind::tone || part.kind == Part::Kind::body)
            toneTexts << part.outline.d;
        else if (part.kind == Part::Kind::soft)
            softTexts << part.outline.d;
    }
    if (!toneTexts.isEmpty()) {
        lines << QStringLiteral("  <path d=\"%1\" fill=\"url(#%2)\" stroke=\"none\"/>")
                     .arg(toneTexts.join(u' '), toneId);
    }
    if (!softTexts.isEmpty()) {
        lines << QStringLiteral("  <path d=\"%1\" opacity=\"%2\"/>")
                     .arg(softTexts.join(u' '), Outline::n(softStrength));
    }
    // The stroke and the absence of fill are inherited from the root element, so each kind states
    // only what differs. Tone and soft parts are already written, and a body part adds just its
    // line here.
    for (const Part &part : parts) {
        switch (part.kind) {
        case Part::Kind::line:
        case Part::Kind::body:
            lines << QStringLiteral("  <path d=\"%1\"/>").arg(part.outline.d);
            break;
        case Part::Kind::full:
            lines << QStringLiteral("  <path d=\"%1\" fill=\"currentColor\"/>").arg(part.outline.d);
            break;
        case Part::Kind::solid:
            lines << QStringLiteral("  <path d=\"%1\" fill=\"currentColor\" stroke=\"none\"/>")
                         .arg(part.outline.d);
            break;
        case Part::Kind::tone:
        case Part::Kind::soft: break;
        }
    }
    lines << QStringLiteral("</svg>");
    return lines.join(u'\n') + u'\n';
}

Glyph Glyph::off(const QString &name, const Glyph &base)
{
    QList<Part> parts;
    parts.reserve(base.parts.size() + 1);
    // Each part, filled or not, becomes a faint stroke of its outline, and the slash is the one
    // line at full strength. A base of 3 parts gives 4, and the result has no tone or solid fill.
    for (const Part &part : base.parts)
        parts.append(Part::soft(part.outline));
    parts.append(Part::line("M4.5 3.5l15 17"));
    return Glyph(name, parts);
}

size_t qHash(const Glyph &glyph, size_t seed) noexcept
{
    // Only the name is hashed, so glyphs that compare equal must have equal names.
    return qHash(glyph.name, seed);
}
