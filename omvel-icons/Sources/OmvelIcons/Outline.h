#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <array>

// The path text of one glyph part, in the grammar of SVG path data on the 24-unit design
// square (y downward). Builders write such texts; the glyph engine reads them into paths.
struct Outline {
    // One element of a parsed path. QPainterPath has no close element and keeps quadratic
    // curves as cubic ones, so a path written back as text goes through this form.
    struct Element {
        enum class Kind { move, line, quad, cubic, close };
        Kind kind = Kind::move;
        // The end point last: move and line use [0], quad [0] control and [1] end, cubic
        // [0] and [1] controls and [2] end; close uses none.
        std::array<QPointF, 3> points{};
    };
    using Elements = QList<Element>;

    QString d;

    Outline() = default;
    Outline(const QString &text)
        : d(text)
    {
    }
    Outline(const char *text)
        : d(QString::fromUtf8(text))
    {
    }

    friend bool operator==(const Outline &, const Outline &) = default;

    // The path the text describes. Reading never fails: it stops where the text stops
    // making sense and keeps what it read so far.
    QPainterPath path() const;
    // The same, element by element.
    Elements elements() const;
    // Whether reading gets through the whole text. A slip in a written drawing (a number
    // missing, a stray letter) makes the reading stop early and cut the drawing short.
    bool readsWhole() const;

    // The number written for path output: at most three decimals, no trailing zeros.
    static QString n(double value);

    // A circle, counter-clockwise.
    static Outline circle(double cx, double cy, double r);
    // The same circle clockwise, to cut a hole out of a counter-clockwise fill.
    static Outline hole(double cx, double cy, double r);
    // An axis-aligned ellipse, counter-clockwise.
    static Outline ellipse(double cx, double cy, double rx, double ry);
    // A rounded rectangle, clockwise.
    static Outline rect(double x, double y, double width, double height, double radius);
    // A rounded rectangle counter-clockwise, to cut an opening out of a clockwise fill.
    static Outline window(double x, double y, double width, double height, double radius);
    // A polyline with rounded corners.
    static Outline bend(const QList<QPointF> &points, double radius, bool closed);
    static Outline shape(const QList<QPointF> &points, double radius);
    static Outline path(const QList<QPointF> &points, double radius);
    // Regular shapes about a centre; the first corner stands straight above it.
    static Outline sided(double cx, double cy, int sides, double reach, double turn, double radius);
    static Outline star(double cx, double cy, int points, double outer, double inner,
                        double radius);
    // A gear, counter-clockwise so that a hole inside it stays open.
    static Outline cog(double cx, double cy, int teeth, double outer, double inner, double top,
                       double foot, double radius);
    static Outline rays(double cx, double cy, int count, double inner, double outer, double turn);
    // An open circular arc, clockwise from one angle to the other (degrees from 12 o'clock).
    static Outline arc(double cx, double cy, double r, double from, double to);

    // This outline turned clockwise by the degrees about (x, y).
    Outline turned(double degrees, double aboutX, double y) const;
    // This outline mirrored left to right across x = 12.
    Outline mirrored() const;
    // This outline scaled about (12, 12), then moved so that (12, 12) lands on (x, y).
    Outline placed(double scale, double x, double y) const;

    // A path written as text, with absolute commands only.
    static QString data(const Elements &elements);
    static QString data(const QPainterPath &path);

private:
    // Reads the text; whole, when given, tells whether the reading got to its end.
    Elements read(bool *whole) const;
    static QPainterPath painterPath(const Elements &elements);
    // Appends an SVG elliptical arc from one point to another as cubic curves.
    static void arc(Elements &path, QPointF from, QPointF to, double rx, double ry, double turn,
                    bool large, bool sweep);
    template <typename Map> Outline mapped(Map map) const;
};

// Both texts joined by one space: the result draws both.
Outline operator+(const Outline &first, const Outline &second);

size_t qHash(const Outline &outline, size_t seed = 0) noexcept;
