/*
 * Turns text in the SVG path notation into drawing elements and from there into a QPainterPath.
 * elements() and readsWhole() both run read(), which walks the text once with a Scanner and keeps
 * the current point, the start of the subpath and the last control point between commands. path()
 * hands the elements to painterPath(), and elliptical arcs go through arc(), which leaves only
 * lines and cubics behind. Nothing is cached, so each call reads the text again; a text with a
 * mistake gives the elements before it.
 */
#include "Outline.h"

#include <QHashFunctions>

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// The text as bytes with one read position; every decision is made on a single byte.
class Scanner final {
public:
    explicit Scanner(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    bool atEnd() const { return m_position >= m_bytes.size(); }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = m_bytes[m_position];
            if (c != ' ' && c != ',' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_position;
        }
    }

    std::optional<char> command()
    {
        skipSpace();
        if (atEnd())
            return std::nullopt;
        const char c = m_bytes[m_position];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter || c == 'e' || c == 'E')
            return std::nullopt;
        ++m_position;
        return c;
    }

    // Takes the longest plain decimal and moves past it only on success. A second point or a sign
    // ends the number, so "1.5.9" gives 1.5 and .9, and "3-3" gives 3 and -3. A value outside the
    // range of double makes from_chars fail and counts as no number.
    std::optional<double> number()
    {
        skipSpace();
        const qsizetype start = m_position;
        qsizetype position = start;
        const auto digitAt = [&](qsizetype at) {
            return at < m_bytes.size() && m_bytes[at] >= '0' && m_bytes[at] <= '9';
        };
        if (position < m_bytes.size() && (m_bytes[position] == '-' || m_bytes[position] == '+'))
            ++position;
        bool digits = false;
        if (digitAt(position)) {
            while (digitAt(position))
                ++position;
            digits = true;
            if (position < m_bytes.size() && m_bytes[position] == '.') {
                ++position;
                while (digitAt(position))
                    ++position;
            }
        } else if (position < m_bytes.size() && m_bytes[position] == '.' && digitAt(position + 1)) {
            ++position;
            while (digitAt(position))
                ++position;
            digits = true;
        }
        if (!digits)
            return std::nullopt;
        // from_chars takes no leading plus; it never looks at the locale.
        const char *first = m_bytes.constData() + start;
        if (*first == '+')
            ++first;
        const char *last = m_bytes.constData() + position;
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last)
            return std::nullopt;
        m_position = position;
        return value;
    }

    // An arc flag is one character, so packed text such as "0110" reads as the flags 0 and 1 and
    // then the number 10; number() would swallow all of it.
    std::optional<bool> flag()
    {
        skipSpace();
        if (atEnd())
            return std::nullopt;
        const char c = m_bytes[m_position];
        if (c != '0' && c != '1')
            return std::nullopt;
        ++m_position;
        return c == '1';
    }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
};

using Kind = Outline::Element::Kind;

Outline::Element element(Kind kind, QPointF a = {}, QPointF b = {}, QPointF c = {})
{
    return {kind, {a, b, c}};
}

// Mirrors a control point through the joint, so a smooth curve leaves in the direction the last
// one arrived: (10, 13) about (10.75, 13) gives (11.5, 13).
QPointF reflected(QPointF control, QPointF about)
{
    return {2 * about.x() - control.x(), 2 * about.y() - control.y()};
}

} // namespace

Outline::Elements Outline::elements() const
{
    return read(nullptr);
}

bool Outline::readsWhole() const
{
    bool whole = false;
    read(&whole);
    return whole;
}

Outline::Elements Outline::read(bool *whole) const
{
    // Set first, so that each early return below reports failure; the one place that sets true is
    // the end of the text between two commands. Empty text therefore counts as whole.
    if (whole)
        *whole = false;
    Scanner scanner(d.toUtf8());
    Elements result;
    char command = ' ';
    char previous = ' ';
    QPointF current(0, 0);
    QPointF start(0, 0);
    // The last control point, when the last segment left one.
    QPointF control;
    bool controlled = false;

    for (;;) {
        if (const auto letter = scanner.command()) {
            command = *letter;
        } else {
            if (scanner.atEnd()) {
                if (whole)
                    *whole = true;
                break;
            }
            // Extra pairs after a move are lines, so "M0 0 5 5" moves and then draws. Other
            // commands repeat as they are.
            if (command == 'M')
                command = 'L';
            else if (command == 'm')
                command = 'l';
            // A number with no command before it has no meaning, and Z takes no numbers: repeating
            // Z here would never advance the scanner and would loop forever.
            if (command == ' ' || command == 'Z' || command == 'z')
                break;
        }
        const bool relative = command >= 'a' && command <= 'z';
        // Fixed before the command's points are read, so all points of a relative curve are
        // measured from its start and not from each other.
        const QPointF origin = relative ? current : QPointF(0, 0);
        const auto point = [&]() -> std::optional<QPointF> {
            const auto x = scanner.number();
            if (!x)
                return std::nullopt;
            const auto y = scanner.number();
            if (!y)
                return std::nullopt;
            return QPointF(*x, *y) + origin;
        };

        switch (command) {
        case 'M':
        case 'm': {
            const auto to = point();
            if (!to)
                return result;
            result.append(element(Kind::move, *to));
            current = start = *to;
            controlled = false;
            break;
        }
        case 'L':
        case 'l': {
            const auto to = point();
            if (!to)
                return result;
            result.append(element(Kind::line, *to));
            current = *to;
            controlled = false;
            break;
        }
        case 'H':
        case 'h': {
            const auto x = scanner.number();
            if (!x)
                return result;
            current = QPointF(relative ? current.x() + *x : *x, current.y());
            result.append(element(Kind::line, current));
            controlled = false;
            break;
        }
        case 'V':
        case 'v': {
            const auto y = scanner.number();
            if (!y)
                return result;
            current = QPointF(current.x(), relative ? current.y() + *y : *y);
            result.append(element(Kind::line, current));
            controlled = false;
            break;
        }
        case 'C':
        case 'c': {
            const auto first = point();
            if (!first)
                return result;
            const auto second = point();
            if (!second)
                return result;
            const auto to = point();
            if (!to)
                return result;
            result.append(element(Kind::cubic, *first, *second, *to));
            current = *to;
            control = *second;
            controlled = true;
            break;
        }
        case 'S':
        case 's': {
            const auto second = point();
            if (!second)
                return result;
            const auto to = point();
            if (!to)
                return result;
            // Only a curve of the same kind passes its control point on. After anything else the
            // first control point is the current point.
            const bool smooth =
                previous == 'C' || previous == 'c' || previous == 'S' || previous == 's';
            const QPointF first = smooth && controlled ? reflected(control, current) : current;
            result.append(element(Kind::cubic, first, *second, *to));
            current = *to;
            control = *second;
            controlled = true;
            break;
        }
        case 'Q':
        case 'q': {
            const auto first = point();
            if (!first)
                return result;
            const auto to = point();
            if (!to)
                return result;
            result.append(element(Kind::quad, *first, *to));
            current = *to;
            control = *first;
            controlled = true;
            break;
        }
        case 'T':
        case 't': {
            const auto to = point();
            if (!to)
                return result;
            const bool smooth =
                previous == 'Q' || previous == 'q' || previous == 'T' || previous == 't';
            const QPointF first = smooth && controlled ? reflected(control, current) : current;
            result.append(element(Kind::quad, first, *to));
            current = *to;
            control = first;
            controlled = true;
            break;
        }
        case 'A':
        case 'a': {
            const auto rx = scanner.number();
            if (!rx)
                return result;
            const auto ry = scanner.number();
            if (!ry)
                return result;
            const auto turn = scanner.number();
            if (!turn)
                return result;
            const auto large = scanner.flag();
            if (!large)
                return result;
            const auto sweep = scanner.flag();
            if (!sweep)
                return result;
            const auto to = point();
            if (!to)
                return result;
            arc(result, current, *to, *rx, *ry, *turn, *large, *sweep);
            current = *to;
            controlled = false;
            break;
        }
        case 'Z':
        case 'z':
            result.append(element(Kind::close));
            // Closing moves the pen back to the subpath's start, and a relative command after Z
            // counts from there.
            current = start;
            controlled = false;
            break;
        default: return result;
        }
        previous = command;
    }
    return result;
}

QPainterPath Outline::path() const
{
    return painterPath(elements());
}

QPainterPath Outline::painterPath(const Elements &elements)
{
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (const Element &e : elements) {
        switch (e.kind) {
        case Kind::move: result.moveTo(e.points[0]); break;
        case Kind::line: result.lineTo(e.points[0]); break;
        case Kind::quad: result.quadTo(e.points[0], e.points[1]); break;
        case Kind::cubic: result.cubicTo(e.points[0], e.points[1], e.points[2]); break;
        case Kind::close: result.closeSubpath(); break;
        }
    }
    return result;
}

// Finds the ellipse's centre from the two ends and the flags, then covers the arc with cubics. For
// a quarter circle from (1, 0) to (0, 1) with radii 1, large false and sweep true, a and b are
// .25, the coefficient is 1, the centre comes out at (0, 0), theta1 is 0 and delta 90 degrees,
// which makes one cubic with k about .552.
void Outline::arc(Elements &path, QPointF from, QPointF to, double rx, double ry, double turn,
                  bool large, bool sweep)
{
    const double x1 = from.x(), y1 = from.y(), x2 = to.x(), y2 = to.y();
    // A zero radius would divide by zero below, and equal ends leave no way to place a centre.
    if (rx == 0 || ry == 0 || from == to) {
        path.append(element(Kind::line, to));
        return;
    }
    const double phi = turn * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = -sinPhi * dx + cosPhi * dy;

    rx = std::abs(rx);
    ry = std::abs(ry);
    // Above 1 the radii are too small to reach both ends. Ends 4 apart with radius 1 give lambda
    // 4, so both radii double and the arc becomes a half circle.
    const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }

    const double a = rx * rx * y1p * y1p;
    const double b = ry * ry * x1p * x1p;
    double coefficient = 0;
    if (a + b != 0) {
        // For scaled radii the value under the root is 0 in theory, but rounding can push it
        // below, which would give NaN.
        coefficient = std::sqrt(std::max(0.0, (rx * rx * ry * ry - a - b) / (a + b)));
        // Two ellipses of this size pass through both ends; the sign picks the centre that the
        // flags ask for.
        if (large == sweep)
            coefficient = -coefficient;
    }
    const double cxp = coefficient * rx * y1p / ry;
    const double cyp = -coefficient * ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (x1 + x2) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (y1 + y2) / 2;

    const auto angle = [](double ux, double uy, double vx, double vy) {
        const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
        const double quotient = std::clamp((ux * vx + uy * vy) / lengths, -1.0, 1.0);
        const double value = std::acos(quotient);
        return ux * vy - uy * vx < 0 ? -value : value;
    };
    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    const double theta1 = angle(1, 0, ux, uy);
    double delta = angle(ux, uy, vx, vy);
    // The measured angle is the short way round; a full turn is added or taken off when the sweep
    // asks for the other direction.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;

    // Coordinates too large for doubles can leave no finite angle: draw the chord instead.
    if (!std::isfinite(delta) || !std::isfinite(theta1) || !std::isfinite(cx) ||
        !std::isfinite(cy)) {
        path.append(element(Kind::line, to));
        return;
    }

    // One cubic for each quarter turn or part of one, since a single cubic strays further from the
    // ellipse as the angle grows: 270 degrees takes three. The finite check must come first, as
    // converting NaN to int is undefined.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2))));
    const double step = delta / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto pointAt = [&](double theta) {
        return QPointF(cx + cosPhi * rx * std::cos(theta) - sinPhi * ry * std::sin(theta),
                       cy + sinPhi * rx * std::cos(theta) + cosPhi * ry * std::sin(theta));
    };
    const auto directionAt = [&](double theta) {
        return QPointF(-cosPhi * rx * std::sin(theta) - sinPhi * ry * std::cos(theta),
                       -sinPhi * rx * std::sin(theta) + cosPhi * ry * std::cos(theta));
    };
    for (int i = 0; i < segments; ++i) {
        const double thetaA = theta1 + i * step;
        const double thetaB = thetaA + step;
        // The last piece ends on the given point itself, so rounding leaves no gap before the next
        // segment.
        const QPointF end = i == segments - 1 ? to : pointAt(thetaB);
        path.append(element(Kind::cubic, pointAt(thetaA) + k * directionAt(thetaA),
                            end - k * directionAt(thetaB), end));
    }
}

// The space keeps the last number of the first text apart from a number at the start of the
// second. If the first text has a mistake, reading stops there and the second is never drawn.
Outline operator+(const Outline &first, const Outline &second)
{
    return Outline(first.d + u' ' + second.d);
}

size_t qHash(const Outline &outline, size_t seed) noexcept
{
    return qHash(outline.d, seed);
}
