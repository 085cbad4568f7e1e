// Transcribed icon data: the arrow, key and status icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

// The glyph is a function-local static, built once on the first call and kept until the program
// ends, so callers may hold the reference. The other icon functions here work the same way.
const Glyph &arrowRight()
{
    // The shaft runs from 4.75 by 14.5 to 19.25, which is also the tip of the head (13.25 + 6);
    // move one and the other must follow.
    static const Glyph icon("arrow-right", Part::line("M4.75 12h14.5M13.25 6l6 6-6 6"));
    return icon;
}

const Glyph &arrowLeft()
{
    static const Glyph icon("arrow-left", Part::line("M19.25 12H4.75M10.75 6l-6 6 6 6"));
    return icon;
}

const Glyph &arrowUp()
{
    static const Glyph icon("arrow-up", Part::line("M12 19.25V4.75M6 10.75l6-6 6 6"));
    return icon;
}

const Glyph &arrowDown()
{
    static const Glyph icon("arrow-down", Part::line("M12 4.75v14.5M6 13.25l6 6 6-6"));
    return icon;
}

const Glyph &arrowUpRight()
{
    static const Glyph icon("arrow-up-right",
                            Part::line("M6.75 17.25l10.5-10.5M8.5 6.75h8.75v8.75"));
    return icon;
}

// A half turn of arrow-up-right about 12, 12: the head's start at 8.5, 6.75 becomes 15.5, 17.25.
const Glyph &arrowDownLeft()
{
    static const Glyph icon("arrow-down-left",
                            Part::line("M17.25 6.75l-10.5 10.5M15.5 17.25H6.75V8.5"));
    return icon;
}

// The soft arrow is the line arrow turned half round: the tip at 19.75, 8 becomes 4.25, 16.
const Glyph &arrowsLeftRight()
{
    static const Glyph icon("arrows-left-right",
                            Part::soft("M19.75 16H4.25M8 12.25L4.25 16 8 19.75"),
                            Part::line("M4.25 8h15.5M16 4.25L19.75 8 16 11.75"));
    return icon;
}

const Glyph &arrowsUpDown()
{
    static const Glyph icon("arrows-up-down",
                            Part::soft("M16 4.25v15.5M12.25 16L16 19.75 19.75 16"),
                            Part::line("M8 19.75V4.25M4.25 8L8 4.25 11.75 8"));
    return icon;
}

// Spans x 9 to 15.75, so its middle, 12.375, lies slightly towards the tip. The left chevron
// mirrors it: 24 - 9 = 15 and 24 - 15.75 = 8.25.
const Glyph &chevronRight()
{
    static const Glyph icon("chevron-right", Part::line("M9 5.25L15.75 12 9 18.75"));
    return icon;
}

const Glyph &chevronLeft()
{
    static const Glyph icon("chevron-left", Part::line("M15 5.25L8.25 12 15 18.75"));
    return icon;
}

const Glyph &chevronUp()
{
    static const Glyph icon("chevron-up", Part::line("M5.25 15L12 8.25 18.75 15"));
    return icon;
}

const Glyph &chevronDown()
{
    static const Glyph icon("chevron-down", Part::line("M5.25 9L12 15.75 18.75 9"));
    return icon;
}

const Glyph &chevronUpDown()
{
    static const Glyph icon("chevron-up-down",
                            Part::line("M7.5 9.5L12 5l4.5 4.5M7.5 14.5L12 19l4.5-4.5"));
    return icon;
}

// The same chevron twice, 7 units apart: the full-ink tip is at 11.5 and the faint one ahead of it
// at 18.5.
const Glyph &chevronsRight()
{
    static const Glyph icon("chevrons-right", Part::soft("M12.5 6l6 6-6 6"),
                            Part::line("M5.5 6l6 6-6 6"));
    return icon;
}

const Glyph &chevronsLeft()
{
    static const Glyph icon("chevrons-left", Part::soft("M11.5 6l-6 6 6 6"),
                            Part::line("M18.5 6l-6 6 6 6"));
    return icon;
}

// Down to y 11.25, a quarter turn of radius 3.5 to 8.5, 14.75, then right to 19.25, 14.75, where
// the tip of the head sits.
const Glyph &cornerDownRight()
{
    static const Glyph icon(
        "corner-down-right",
        Part::line("M5 4.75v6.5a3.5 3.5 0 0 0 3.5 3.5h10.75M15 10.5l4.25 4.25L15 19"));
    return icon;
}

const Glyph &cornerUpLeft()
{
    static const Glyph icon(
        "corner-up-left",
        Part::line("M19 19.25v-6.5a3.5 3.5 0 0 0-3.5-3.5H4.75M9 13.5L4.75 9.25 9 5"));
    return icon;
}

const Glyph &move()
{
    // The path is split across two literals that the compiler joins, so the space after "L12" must
    // stay: without it the point 12, 21.25 would read as the single number 1221.25.
    static const Glyph icon(
        "move",
        Part::line("M12 2.75v18.5M2.75 12h18.5M9.25 5.5L12 2.75l2.75 2.75M9.25 18.5L12 "
                   "21.25l2.75-2.75M5.5 9.25L2.75 12l2.75 2.75M18.5 9.25L21.25 12l-2.75 2.75"));
    return icon;
}

// A centre square from 9 to 15 with a loop at each corner. The first loop leaves 9, 6.25 and takes
// the long way round the centre 6.25, 6.25 to 6.25, 9. The large-arc flag of 1 gives that
// three-quarter turn; with 0 the arc would be a quarter turn about 9, 9.
const Glyph &command()
{
    static const Glyph icon(
        "command",
        Part::line(
            "M9 9h6v6H9ZM9 9V6.25A2.75 2.75 0 1 0 6.25 9ZM15 9h2.75A2.75 2.75 0 1 0 15 6.25ZM15 "
            "15v2.75A2.75 2.75 0 1 0 17.75 15ZM9 15H6.25A2.75 2.75 0 1 0 9 17.75Z"));
    return icon;
}

const Glyph &shift()
{
    static const Glyph icon("shift", Part::body(Outline::shape({{12, 3},
                                                                {20.75, 12.25},
                                                                {15.75, 12.25},
                                                                {15.75, 20.25},
                                                                {8.25, 20.25},
                                                                {8.25, 12.25},
                                                                {3.25, 12.25}},
                                                               1.25)));
    return icon;
}

const Glyph &option()
{
    static const Glyph icon("option", Part::line("M3.5 6.25h5l6.5 11.5h5.5M14.5 6.25h6"));
    return icon;
}

const Glyph &control()
{
    static const Glyph icon("control", Part::line("M6 12.75L12 6.5l6 6.25"));
    return icon;
}

// "return" is a C++ keyword, hence the longer function name; lookup by name still needs "return".
// The same goes for deleteKey and "delete".
const Glyph &returnKey()
{
    static const Glyph icon("return", Part::line("M19.25 5v6.25a3 3 0 0 1-3 3H5M9 10.25l-4 4 4 4"));
    return icon;
}

const Glyph &deleteKey()
{
    // The relative steps of the body add up to its start, 9, 5.25, so the closing Z adds no
    // visible edge. The cross is centred at 13.5, 12, right of the canvas centre, because the left
    // end tapers to a point.
    static const Glyph icon(
        "delete",
        Part::body("M9 5.25h9.5A2.75 2.75 0 0 1 21.25 8v8a2.75 2.75 0 0 1-2.75 2.75H9c-.8 "
                   "0-1.56-.35-2.08-.95l-4-4.5a2 2 0 0 1 0-2.6l4-4.5c.52-.6 1.28-.95 2.08-.95Z"),
        Part::line("M11 9.5l5 5M16 9.5l-5 5"));
    return icon;
}

const Glyph &escape()
{
    static const Glyph icon("escape", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M14.75 9.25h-4.5v5.5h4.5M10.25 12h3.5"));
    return icon;
}

const Glyph &tabKey()
{
    static const Glyph icon("tab-key", Part::line("M4.75 12h12.5M13.25 8l4 4-4 4M20.25 6.5v11"));
    return icon;
}

// Left open at the top: both arms end at y 10.75, with corners of radius 1.75 below them.
const Glyph &space()
{
    static const Glyph icon(
        "space",
        Part::line("M4 10.75v2.5A1.75 1.75 0 0 0 5.75 15h12.5A1.75 1.75 0 0 0 20 13.25v-2.5"));
    return icon;
}

// The dot is a solid part, so it keeps its radius of 1.15 whatever the stroke weight, while the
// stem grows and thins with it.
const Glyph &info()
{
    static const Glyph icon("info", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 11.25v5.25"),
                            Part::solid(Outline::circle(12, 7.75, 1.15)));
    return icon;
}

const Glyph &warning()
{
    static const Glyph icon(
        "warning", Part::body(Outline::shape({{12, 2.75}, {21.75, 20}, {2.25, 20}}, 2.6)),
        Part::line("M12 9.25v4.5"), Part::solid(Outline::circle(12, 16.6, 1.15)));
    return icon;
}

const Glyph &problem()
{
    static const Glyph icon("problem", Part::body(Outline::sided(12, 12, 8, 10, 22.5, 1.6)),
                            Part::line("M9.1 9.1l5.8 5.8M14.9 9.1l-5.8 5.8"));
    return icon;
}

// The hook comes back to the dot's axis: from x 9.3 the arc adds 4.05 and the curve takes off
// 1.35, giving 12. Changing either number tilts the mark away from its dot.
const Glyph &question()
{
    static const Glyph icon(
        "question", Part::body(Outline::circle(12, 12, 9.25)),
        Part::line("M9.3 9.6a2.75 2.75 0 1 1 4.05 2.42c-.82.45-1.35 1.05-1.35 1.9v.33"),
        Part::solid(Outline::circle(12, 17.1, 1.15)));
    return icon;
}

const Glyph &alert()
{
    static const Glyph icon("alert", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 7.25v5.75"),
                            Part::solid(Outline::circle(12, 16.25, 1.15)));
    return icon;
}

const Glyph &stopCircle()
{
    static const Glyph icon("stop-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::rect(8.5, 8.5, 7, 7, 1.5)));
    return icon;
}

// The slash ends 6.5 units from the centre on both axes, about 9.19 along the diagonal, so it just
// meets the ring of radius 9.25.
const Glyph &ban()
{
    static const Glyph icon("ban", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M5.5 5.5l13 13"));
    return icon;
}

// Eight spokes reach from about 5.75 to 9.5 units out. For a diagonal one, 16.07 - 12 = 4.07 on
// each axis, or 5.76 along it. The spokes from upper left round to the right are in full ink, the
// other four faint.
const Glyph &spinner()
{
    static const Glyph icon(
        "spinner",
        Part::soft("M16.07 16.07l2.65 2.65M12 17.75v3.75M7.93 16.07l-2.65 2.65M6.25 12H2.5"),
        Part::line("M7.93 7.93L5.28 5.28M12 6.25V2.5M16.07 7.93l2.65-2.65M17.75 12h3.75"));
    return icon;
}

const Glyph &dot()
{
    static const Glyph icon("dot", Part::solid(Outline::circle(12, 12, 4.5)));
    return icon;
}

// As in ban, the slash stops at the ring: 5.5 on each axis is about 7.78, against a radius of
// 7.75.
const Glyph &empty()
{
    static const Glyph icon("empty", Part::line(Outline::circle(12, 12, 7.75)),
                            Part::line("M6.5 17.5l11-11"));
    return icon;
}

} // namespace Icons

// Holds copies of the glyphs in the order given here. A new icon function has no effect on the
// list until it is added, and its name must differ from the others, since glyphs compare by name
// alone.
const QList<Glyph> &Glyph::arrowsIcons()
{
    static const QList<Glyph> list{
        Icons::arrowRight(),      Icons::arrowLeft(),     Icons::arrowUp(),
        Icons::arrowDown(),       Icons::arrowUpRight(),  Icons::arrowDownLeft(),
        Icons::arrowsLeftRight(), Icons::arrowsUpDown(),  Icons::chevronRight(),
        Icons::chevronLeft(),     Icons::chevronUp(),     Icons::chevronDown(),
        Icons::chevronUpDown(),   Icons::chevronsRight(), Icons::chevronsLeft(),
        Icons::cornerDownRight(), Icons::cornerUpLeft(),  Icons::move()};
    return list;
}

const QList<Glyph> &Glyph::keysIcons()
{
    static const QList<Glyph> list{Icons::command(), Icons::shift(),     Icons::option(),
                                   Icons::control(), Icons::returnKey(), Icons::deleteKey(),
                                   Icons::escape(),  Icons::tabKey(),    Icons::space()};
    return list;
}

// The first call builds the icons it names, as each static is filled on first use.
const QList<Glyph> &Glyph::statusIcons()
{
    static const QList<Glyph> list{
        Icons::info(),       Icons::warning(), Icons::problem(), Icons::question(), Icons::alert(),
        Icons::stopCircle(), Icons::ban(),     Icons::spinner(), Icons::dot(),      Icons::empty()};
    return list;
}
