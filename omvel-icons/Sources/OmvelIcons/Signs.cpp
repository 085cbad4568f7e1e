/*
 * Draws small signs around a point (x, y), with u scaling every offset and radius, so one sign
 * fits badges of different sizes. Each function is independent and returns one or two glyph parts.
 * The geometry comes from three sources: path text chained together with Text, the Outline
 * builders for circles, rectangles, stars and rounded polygons, and fixed drawings on the 24-unit
 * square that Outline::placed shrinks and moves so that (12, 12) lands on or near (x, y).
 */
#include "Signs.h"

namespace {

using Part = Glyph::Part;

// Path text from command letters and numbers: each number is written with Outline::n, one
// space between the numbers of a command and nothing before the next letter.
class Text final {
public:
    // Returns the object itself so that commands can be chained, as in Text()('M', {1, 2})('H',
    // {5}), which gives "M1 2H5".
    Text &operator()(char command, std::initializer_list<qreal> values)
    {
        m_text += QLatin1Char(command);
        return numbers(values);
    }
    // Can also continue a command after raw text. It writes no space before its first number, so
    // the text before must end with one if a number precedes.
    Text &numbers(std::initializer_list<qreal> numbers)
    {
        bool first = true;
        for (const qreal number : numbers) {
            if (!first)
                m_text += u' ';
            m_text += Outline::n(number);
            first = false;
        }
        return *this;
    }
    Text &raw(const char *text)
    {
        m_text += QLatin1StringView(text);
        return *this;
    }
    // Implicit, so that a finished chain can be passed as an outline without a further call.
    operator Outline() const { return Outline(m_text); }

private:
    QString m_text;
};

} // namespace

namespace Sign {

QList<Part> plus(qreal x, qreal y, qreal u)
{
    // Two crossing strokes of 5.5u; at (18, 18) with u = 1 the text is "M18 15.25V20.75M15.25
    // 18H20.75".
    return {Part::line(Text()('M', {x, y - 2.75 * u})('V', {y + 2.75 * u})('M', {x - 2.75 * u, y})(
        'H', {x + 2.75 * u}))};
}

QList<Part> minus(qreal x, qreal y, qreal u)
{
    return {Part::line(Text()('M', {x - 3 * u, y})('H', {x + 3 * u}))};
}

QList<Part> question(qreal x, qreal y, qreal u)
{
    // The hook ends at x = 12, which placed sends to x, so the dot centred on x stands straight
    // below it.
    const Outline hook("M9.4 9.7a2.7 2.7 0 1 1 4 2.35c-.8.45-1.4 1.05-1.4 1.9");
    return {Part::line(hook.placed(0.78 * u, x, y + 0.6 * u)),
            Part::solid(Outline::circle(x, y + 3.1 * u, 1.05 * u))};
}

QList<Part> bolt(qreal x, qreal y, qreal u)
{
    // The corners pair up across (x + 0.125u, y + 0.125u); moving one without its partner breaks
    // the symmetry.
    return {Part::line(Text()('M', {x + 0.75 * u, y - 3.25 * u})('L', {x - 2.15 * u, y + 0.35 * u})(
                           'H', {x + 0.15 * u})('L', {x - 0.5 * u, y + 3.5 * u})(
                           'L', {x + 2.4 * u, y - 0.1 * u})('H', {x + 0.1 * u})
                           .raw("Z"))};
}

QList<Part> user(qreal x, qreal y, qreal u)
{
    // The shoulders peak at y = 13 on the design square, so they come to y + u, below the head,
    // whose circle reaches down to y + 0.15u.
    const Outline shoulders("M9 15.4c.5-1.6 1.6-2.4 3-2.4s2.5.8 3 2.4");
    return {Part::line(Outline::circle(x, y - 1.6 * u, 1.75 * u)),
            Part::line(shoulders.placed(u, x, y))};
}

QList<Part> star(qreal x, qreal y, qreal u)
{
    // A five-pointed star reaches higher above its centre than below it, 3.3u against about 2.67u,
    // so the centre is lowered to balance it around y.
    return {Part::full(Outline::star(x, y + 0.25 * u, 5, 3.3 * u, 1.5 * u, 0.5 * u))};
}

QList<Part> heart(qreal x, qreal y, qreal u)
{
    // The drawing is 18.5 units wide, which the scale of 0.34 brings to about 6.3u.
    const Outline shape("M12 20.6c-.45 0-.88-.16-1.22-.45C6.9 16.85 2.75 13.5 2.75 9.1c0-2.95 "
                        "2.3-5.35 5.2-5.35 1.6 0 3.05.74 4.05 1.95 1-1.21 2.45-1.95 4.05-1.95 "
                        "2.9 0 5.2 2.4 5.2 5.35 0 4.4-4.15 7.75-8.03 11.05-.34.29-.77.45-1.22.45Z");
    return {Part::full(shape.placed(0.34 * u, x, y))};
}

QList<Part> search(qreal x, qreal y, qreal u)
{
    // The handle lies on the diagonal through the ring's centre and starts about 2.69u from it,
    // just outside the radius of 2.6u.
    return {Part::line(Outline::circle(x - 0.6 * u, y - 0.5 * u, 2.6 * u)),
            Part::line(Text()('M', {x + 1.3 * u, y + 1.4 * u})('L', {x + 3.5 * u, y + 3.6 * u}))};
}

QList<Part> check(qreal x, qreal y, qreal u)
{
    return {Part::line(Text()('M', {x - 3.1 * u, y + 0.15 * u})('L', {x - 0.9 * u, y + 2.35 * u})(
        'L', {x + 3.2 * u, y - 2.15 * u}))};
}

QList<Part> x(qreal x, qreal y, qreal u)
{
    // Half the side of the square whose diagonals are the strokes; each arm is about 3.18u long.
    const qreal k = 2.25 * u;
    return {Part::line(Text()('M', {x - k, y - k})('L', {x + k, y + k})('M', {x + k, y - k})(
        'L', {x - k, y + k}))};
}

QList<Part> lock(qreal x, qreal y, qreal u)
{
    const qreal f = 1.6 * u;
    // The shackle starts and ends on the body's top edge, y - 0.75u, so the two must move
    // together. The raw flags carry a space at each end to part them from the radius before and
    // the coordinate after; the final 1 bends the arc upward.
    return {Part::full(Outline::rect(x - 3 * u, y - 0.75 * u, 6 * u, 4.25 * u, 1.2 * u)),
            Part::line(Text()('M', {x - f, y - 0.75 * u})('V', {y - 1.75 * u})('A', {f, f})
                           .raw(" 0 0 1 ")
                           .numbers({x + f, y - 1.75 * u})('V', {y - 0.75 * u}))};
}

QList<Part> code(qreal x, qreal y, qreal u)
{
    return {Part::line(Text()('M', {x - 1.7 * u, y - 2.5 * u})('L', {x - 4.2 * u, y})(
        'L', {x - 1.7 * u, y + 2.5 * u})('M', {x + 1.7 * u, y - 2.5 * u})('L', {x + 4.2 * u, y})(
        'L', {x + 1.7 * u, y + 2.5 * u}))};
}

QList<Part> pause(qreal x, qreal y, qreal u)
{
    return {Part::line(Text()('M', {x - 1.7 * u, y - 2.5 * u})('V', {y + 2.5 * u})(
        'M', {x + 1.7 * u, y - 2.5 * u})('V', {y + 2.5 * u}))};
}

QList<Part> alert(qreal x, qreal y, qreal u)
{
    // The bar ends at y + 0.4u and the dot begins at y + 1.6u, which leaves 1.2u between them for
    // the stroke's width.
    return {Part::line(Text()('M', {x, y - 3 * u})('V', {y + 0.4 * u})),
            Part::solid(Outline::circle(x, y + 2.7 * u, 1.1 * u))};
}

QList<Part> up(qreal x, qreal y, qreal u)
{
    // The shaft and the head are separate subpaths that meet at the tip, so a change to the tip
    // must be made in both. The other three arrows use the same lengths, flipped or with the axes
    // swapped.
    return {Part::line(
        Text()('M', {x, y + 2.75 * u})('V', {y - 2.75 * u})('M', {x - 2.5 * u, y - 0.25 * u})(
            'L', {x, y - 2.75 * u})('L', {x + 2.5 * u, y - 0.25 * u}))};
}

QList<Part> down(qreal x, qreal y, qreal u)
{
    return {Part::line(
        Text()('M', {x, y - 2.75 * u})('V', {y + 2.75 * u})('M', {x - 2.5 * u, y + 0.25 * u})(
            'L', {x, y + 2.75 * u})('L', {x + 2.5 * u, y + 0.25 * u}))};
}

QList<Part> left(qreal x, qreal y, qreal u)
{
    return {Part::line(
        Text()('M', {x + 2.75 * u, y})('H', {x - 2.75 * u})('M', {x - 0.25 * u, y - 2.5 * u})(
            'L', {x - 2.75 * u, y})('L', {x - 0.25 * u, y + 2.5 * u}))};
}

QList<Part> right(qreal x, qreal y, qreal u)
{
    return {Part::line(
        Text()('M', {x - 2.75 * u, y})('H', {x + 2.75 * u})('M', {x + 0.25 * u, y - 2.5 * u})(
            'L', {x + 2.75 * u, y})('L', {x + 0.25 * u, y + 2.5 * u}))};
}

QList<Part> clock(qreal x, qreal y, qreal u)
{
    // Both hands are one polyline, joined at (x, y + 0.1u), slightly below the centre of the face.
    return {Part::line(Outline::circle(x, y, 3.1 * u)),
            Part::line(Text()('M', {x, y - 1.6 * u})('V', {y + 0.1 * u})(
                'L', {x + 1.15 * u, y + 0.85 * u}))};
}

QList<Part> play(qreal x, qreal y, qreal u)
{
    // The tip lies farther from x than the back edge, 2.9u against 1.75u, because a triangle's
    // bulk is near its back. The edges are long enough for every corner to keep the full 0.8u
    // radius: the back corners take about 1.4u of each edge, and half the shortest edge is about
    // 2.7u.
    return {Part::full(Outline::shape(
        {{x - 1.75 * u, y - 2.75 * u}, {x + 2.9 * u, y}, {x - 1.75 * u, y + 2.75 * u}}, 0.8 * u))};
}

} // namespace Sign
