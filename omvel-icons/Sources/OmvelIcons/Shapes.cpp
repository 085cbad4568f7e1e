// The builders and transforms of Outline: geometry computed here and written as path text.
#include "Outline.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Both coordinates pass through n, so nearly equal corners can come out as the same text once they
// are rounded to thousandths.
QString point(QPointF p)
{
    return Outline::n(p.x()) + u' ' + Outline::n(p.y());
}

// The angle is in radians from 3 o'clock. With y downward it grows clockwise, so -pi / 2 points
// straight up; that is the offset the builders below subtract.
QPointF around(double cx, double cy, double distance, double angle)
{
    return {cx + distance * std::cos(angle), cy + distance * std::sin(angle)};
}

} // namespace

// The result has no exponent and no locale-dependent separator, so it can stand directly in path
// text: 2.5 gives "2.5", 3.0004 gives "3".
QString Outline::n(double value)
{
    const double v = std::round(value * 1000) / 1000;
    char buffer[64];
    // This also catches negative zero, which a value such as -0.0002 rounds to, and so keeps "-0"
    // out of the text.
    if (v == 0)
        return QStringLiteral("0");
    // Whole numbers are printed without decimals and skip the trimming below, which would
    // otherwise turn "100" into "1".
    const bool whole = v == std::trunc(v);
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, whole ? 0 : 3);
    // A number too long for the buffer is written as "0".
    if (result.ec != std::errc())
        return QStringLiteral("0");
    const char *end = result.ptr;
    if (!whole) {
        // A value that is not whole has a nonzero digit among its three decimals, so the trimming
        // stops before it reaches the decimal point.
        while (end > buffer && end[-1] == '0')
            --end;
    }
    return QString::fromLatin1(buffer, end - buffer);
}

Outline Outline::circle(double cx, double cy, double r)
{
    return ellipse(cx, cy, r, r);
}

Outline Outline::hole(double cx, double cy, double r)
{
    // Two half circles are needed because an SVG arc that ends where it starts draws nothing. The
    // last flag, 1, sends the first half from the left over the top; ellipse has 0 there and goes
    // under the bottom, which gives the opposite winding.
    const QString arc = u'A' + n(r) + u' ' + n(r) + QStringLiteral(" 0 1 1 ");
    return Outline(u'M' + n(cx - r) + u' ' + n(cy) + arc + n(cx + r) + u' ' + n(cy) + arc +
                   n(cx - r) + u' ' + n(cy) + u'Z');
}

Outline Outline::ellipse(double cx, double cy, double rx, double ry)
{
    const QString arc = u'A' + n(rx) + u' ' + n(ry) + QStringLiteral(" 0 1 0 ");
    return Outline(u'M' + n(cx - rx) + u' ' + n(cy) + arc + n(cx + rx) + u' ' + n(cy) + arc +
                   n(cx - rx) + u' ' + n(cy) + u'Z');
}

Outline Outline::rect(double x, double y, double width, double height, double radius)
{
    // The radius can't exceed half the shorter side, or the corner arcs would overlap: a 4 by 2
    // rectangle with radius 5 gets f = 1 and fully round ends.
    const double f = std::min(height / 2, std::min(width / 2, radius));
    const double right = x + width;
    const double bottom = y + height;
    if (f <= 0) {
        return Outline(u'M' + n(x) + u' ' + n(y) + u'H' + n(right) + u'V' + n(bottom) + u'H' +
                       n(x) + u'Z');
    }
    const QString c = u'A' + n(f) + u' ' + n(f) + QStringLiteral(" 0 0 1 ");
    return Outline(u'M' + n(x + f) + u' ' + n(y) + u'H' + n(right - f) + c + n(right) + u' ' +
                   n(y + f) + u'V' + n(bottom - f) + c + n(right - f) + u' ' + n(bottom) + u'H' +
                   n(x + f) + c + n(x) + u' ' + n(bottom - f) + u'V' + n(y + f) + c + n(x + f) +
                   u' ' + n(y) + u'Z');
}

Outline Outline::window(double x, double y, double width, double height, double radius)
{
    // The limit is the same as in rect, so equal arguments give the same corners. Here the path
    // leaves the top edge to the left and its arcs have sweep flag 0, which reverses the winding.
    const double e = std::min(height / 2, std::min(width / 2, radius));
    const QString c = u'A' + n(e) + u' ' + n(e) + QStringLiteral(" 0 0 0 ");
    return Outline(u'M' + n(x + e) + u' ' + n(y) + c + n(x) + u' ' + n(y + e) + u'V' +
                   n(y + height - e) + c + n(x + e) + u' ' + n(y + height) + u'H' +
                   n(x + width - e) + c + n(x + width) + u' ' + n(y + height - e) + u'V' +
                   n(y + e) + c + n(x + width - e) + u' ' + n(y) + u'Z');
}

// Each inner corner is replaced by an arc tangent to both its edges. Fewer than two points give an
// empty outline; two points have no corner to round and stay a straight line, even when closed.
Outline Outline::bend(const QList<QPointF> &points, double radius, bool closed)
{
    const qsizetype count = points.size();
    if (count < 2)
        return Outline();
    if (radius <= 0 || count == 2) {
        QString text = u'M' + point(points[0]);
        for (qsizetype i = 1; i < count; ++i)
            text += u'L' + point(points[i]);
        if (closed)
            text += u'Z';
        return Outline(text);
    }

    // Writes one corner: the letter leads to the point where the arc begins, and the arc ends on
    // the next edge. The indices wrap round for closed shapes; open ones call this for inner
    // points only.
    const auto corner = [&](qsizetype i, QChar letter) -> QString {
        const QPointF p = points[i];
        const QPointF e1 = points[(i - 1 + count) % count] - p;
        const QPointF e2 = points[(i + 1) % count] - p;
        const double l1 = std::hypot(e1.x(), e1.y());
        const double l2 = std::hypot(e2.x(), e2.y());
        const QString sharp = letter + point(p);
        // Repeated points give an edge of length zero, which has no direction and would be divided
        // by below.
        if (l1 == 0 || l2 == 0)
            return sharp;
        // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN, hence the
        // clamp. Edges that fold back on themselves or run almost straight on keep a sharp corner.
        const double a =
            std::acos(std::clamp((e1.x() * e2.x() + e1.y() * e2.y()) / (l1 * l2), -1.0, 1.0));
        if (a <= 0.01 || a >= pi - 0.01)
            return sharp;
        const double half = std::tan(a / 2);
        // The arc touches each edge at radius / tan(a / 2) from the corner. Half an edge is the
        // most a corner may take, so that neighbouring arcs can't overlap.
        const double t = std::min(radius / half, std::min(l1 / 2, l2 / 2));
        const QPointF start = p + e1 * (t / l1);
        const QPointF end = p + e2 * (t / l2);
        // The radius is worked out again from the shortened distance, so the arc still meets both
        // edges smoothly. A right angle with radius 1 and edges of length 1 gives t = 0.5 and r =
        // 0.5.
        const double r = half * t;
        // The sign of the cross product tells which way the path turns; a clockwise turn on screen
        // needs sweep flag 1.
        const bool sweep = e1.y() * e2.x() > e1.x() * e2.y();
        return letter + point(start) + u'A' + n(r) + u' ' + n(r) + QStringLiteral(" 0 0 ") +
               (sweep ? u'1' : u'0') + u' ' + point(end);
    };

    QString text;
    if (closed) {
        for (qsizetype i = 0; i < count; ++i)
            text += corner(i, i == 0 ? u'M' : u'L');
        // The first corner began at its own arc, so the close draws the remaining edge from the
        // last arc back to there.
        text += u'Z';
    } else {
        text = u'M' + point(points[0]);
        for (qsizetype i = 1; i < count - 1; ++i)
            text += corner(i, u'L');
        text += u'L' + point(points[count - 1]);
    }
    return Outline(text);
}

Outline Outline::shape(const QList<QPointF> &points, double radius)
{
    return bend(points, radius, true);
}

Outline Outline::path(const QList<QPointF> &points, double radius)
{
    return bend(points, radius, false);
}

Outline Outline::sided(double cx, double cy, int sides, double reach, double turn, double radius)
{
    QList<QPointF> points;
    // The turn is in degrees, clockwise. With four sides and no turn the corners lie above, right,
    // below and left; with no sides the list stays empty and so does the outline.
    for (int i = 0; i < sides; ++i)
        points.append(around(cx, cy, reach, turn * pi / 180 - pi / 2 + i * 2 * pi / sides));
    return bend(points, radius, true);
}

Outline Outline::star(double cx, double cy, int points, double outer, double inner, double radius)
{
    QList<QPointF> corners;
    // Outer and inner corners alternate at half the angle between tips: five points make ten
    // corners 36 degrees apart.
    for (int i = 0; i < 2 * points; ++i)
        corners.append(around(cx, cy, i % 2 == 0 ? outer : inner, i * pi / points - pi / 2));
    return bend(corners, radius, true);
}

Outline Outline::cog(double cx, double cy, int teeth, double outer, double inner, double top,
                     double foot, double radius)
{
    QList<QPointF> corners;
    // The angle one tooth takes up; top and foot are fractions of it. With 8 teeth the pitch is 45
    // degrees, and a top of 0.5 makes each tip 22.5 degrees wide.
    const double pitch = teeth > 0 ? 2 * pi / teeth : 0;
    for (int i = 0; i < teeth; ++i) {
        const double middle = i * pitch - pi / 2;
        corners.append(around(cx, cy, inner, middle - pitch * foot / 2));
        corners.append(around(cx, cy, outer, middle - pitch * top / 2));
        corners.append(around(cx, cy, outer, middle + pitch * top / 2));
        corners.append(around(cx, cy, inner, middle + pitch * foot / 2));
    }
    // The corners run clockwise, as a hole does; walked the other way round (first corner
    // kept first) the gear leaves a hole inside it open under the winding fill.
    if (corners.size() > 1)
        std::reverse(corners.begin() + 1, corners.end());
    return bend(corners, radius, true);
}

Outline Outline::rays(double cx, double cy, int count, double inner, double outer, double turn)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        const double angle = turn * pi / 180 - pi / 2 + i * 2 * pi / count;
        // Each ray is an open subpath of its own, so no line joins one ray to the next.
        text +=
            u'M' + point(around(cx, cy, inner, angle)) + u'L' + point(around(cx, cy, outer, angle));
    }
    return Outline(text);
}

Outline Outline::arc(double cx, double cy, double r, double from, double to)
{
    // fmod keeps the sign of the difference, so a negative result is brought round to a clockwise
    // sweep: from 350 to 20 gives -330, then 30. A sweep over 180 needs the large-arc flag below.
    double sweep = std::fmod(to - from, 360.0);
    if (sweep <= 0)
        sweep += 360;
    const QPointF start = around(cx, cy, r, (from - 90) * pi / 180);
    const QPointF end = around(cx, cy, r, (from + sweep - 90) * pi / 180);
    return Outline(u'M' + point(start) + u'A' + n(r) + u' ' + n(r) + QStringLiteral(" 0 ") +
                   (sweep > 180 ? u'1' : u'0') + QStringLiteral(" 1 ") + point(end));
}

// Works on parsed elements because those hold arcs as cubic curves, whose points can be moved one
// by one, unlike the radii and flags of a written arc. The map must be affine for the curves to
// keep their shape. Unused points are mapped too, but data doesn't write them.
template <typename Map> Outline Outline::mapped(Map map) const
{
    Elements parsed = elements();
    for (Element &e : parsed) {
        for (QPointF &p : e.points)
            p = map(p);
    }
    return Outline(data(parsed));
}

Outline Outline::turned(double degrees, double aboutX, double y) const
{
    const double theta = degrees * pi / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    // With y downward this rotation runs clockwise: (12, 2) turned by 90 degrees about (12, 12)
    // lands on (22, 12).
    return mapped([&](QPointF p) {
        const double dx = p.x() - aboutX, dy = p.y() - y;
        return QPointF(aboutX + dx * c - dy * s, y + dx * s + dy * c);
    });
}

Outline Outline::mirrored() const
{
    // Mirroring also reverses the winding of every subpath, so a hole still runs against the fill
    // around it when both are in the same outline.
    return mapped([](QPointF p) { return QPointF(24 - p.x(), p.y()); });
}

Outline Outline::placed(double scale, double x, double y) const
{
    // With scale 0.5 and target (18, 18), the point (24, 12) goes to (24, 18).
    return mapped(
        [&](QPointF p) { return QPointF(x + scale * (p.x() - 12), y + scale * (p.y() - 12)); });
}

// A command letter ends the number before it, so spaces are needed only between numbers.
// Coordinates are rounded here, so each transform in a chain rounds once more.
QString Outline::data(const Elements &elements)
{
    QString text;
    for (const Element &e : elements) {
        switch (e.kind) {
        case Element::Kind::move: text += u'M' + point(e.points[0]); break;
        case Element::Kind::line: text += u'L' + point(e.points[0]); break;
        case Element::Kind::quad:
            text += u'Q' + point(e.points[0]) + u' ' + point(e.points[1]);
            break;
        case Element::Kind::cubic:
            text +=
                u'C' + point(e.points[0]) + u' ' + point(e.points[1]) + u' ' + point(e.points[2]);
            break;
        case Element::Kind::close: text += u'Z'; break;
        }
    }
    return text;
}

QString Outline::data(const QPainterPath &path)
{
    // QPainterPath keeps no closes and stores quadratic curves as cubic ones, so its text has
    // moves, lines and cubic curves only.
    QString text;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: text += u'M' + point(e); break;
        case QPainterPath::LineToElement: text += u'L' + point(e); break;
        case QPainterPath::CurveToElement:
            // A cubic curve takes up three elements, the first control point and two data
            // elements. All three are read here and the index then skips the data.
            if (i + 2 < path.elementCount()) {
                text += u'C' + point(e) + u' ' + point(path.elementAt(i + 1)) + u' ' +
                        point(path.elementAt(i + 2));
            }
            i += 2;
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return text;
}
