// Transcribed icon data: more time and text icons, and the nature and object icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

// One frame for the calendar icons below. The arguments run left, top, width, height, corner
// radius: x 3.25 to 20.75, y 4.5 to 20.75. The tone band in those icons repeats these edges and
// the 3.75 radius as path text, so a change here has to be carried into each band.
const Outline &dayFrame()
{
    static const Outline outline = Outline::rect(3.25, 4.5, 17.5, 16.25, 3.75);
    return outline;
}

} // namespace Shared

// Like the other icon functions here, it keeps its Glyph in a function-local static: the first
// call builds it, once even with several threads, and later calls return the same object. The
// clock hands meet at (12, 13), the centre of the circle, so face and hands must move together.
const Glyph &alarm()
{
    static const Glyph icon("alarm", Part::soft("M4.25 5.5L7 3.25M19.75 5.5L17 3.25"),
                            Part::body(Outline::circle(12, 13, 7.75)),
                            Part::line("M12 9.25V13l2.5 1.5"));
    return icon;
}

// The band starts at (3.25, 9.75), rises to y 8.25, turns two 3.75 corners along the top edge at
// 4.5 and comes down to 9.75 at x 20.75. That is exactly the part of the day frame above the
// divider. The plus is centred on (12, 15) in the space below.
const Glyph &calendarPlus()
{
    static const Glyph icon(
        "calendar-plus",
        Part::tone("M3.25 9.75v-1.5A3.75 3.75 0 0 1 7 4.5h10a3.75 3.75 0 0 1 3.75 3.75v1.5Z"),
        Part::line(Shared::dayFrame()), Part::line("M3.25 9.75h17.5M8 2.75v3.5M16 2.75v3.5"),
        Part::line("M12 12.5v5M9.5 15h5"));
    return icon;
}

const Glyph &calendarCheck()
{
    static const Glyph icon(
        "calendar-check",
        Part::tone("M3.25 9.75v-1.5A3.75 3.75 0 0 1 7 4.5h10a3.75 3.75 0 0 1 3.75 3.75v1.5Z"),
        Part::line(Shared::dayFrame()), Part::line("M3.25 9.75h17.5M8 2.75v3.5M16 2.75v3.5"),
        Part::line("M9 15.1l2.1 2.1 3.9-4.2"));
    return icon;
}

// The bar spans x 6.75 to 17.25, centred on 12. Its radius of 2.1 stays just under half its
// height, 4.25 / 2 = 2.125, which makes the ends almost full half circles.
const Glyph &calendarRange()
{
    static const Glyph icon(
        "calendar-range",
        Part::tone("M3.25 9.75v-1.5A3.75 3.75 0 0 1 7 4.5h10a3.75 3.75 0 0 1 3.75 3.75v1.5Z"),
        Part::line(Shared::dayFrame()), Part::line("M3.25 9.75h17.5M8 2.75v3.5M16 2.75v3.5"),
        Part::body(Outline::rect(6.75, 13, 10.5, 4.25, 2.1)));
    return icon;
}

const Glyph &calendarToday()
{
    static const Glyph icon(
        "calendar-today",
        Part::tone("M3.25 9.75v-1.5A3.75 3.75 0 0 1 7 4.5h10a3.75 3.75 0 0 1 3.75 3.75v1.5Z"),
        Part::line(Shared::dayFrame()), Part::line("M3.25 9.75h17.5M8 2.75v3.5M16 2.75v3.5"),
        Part::solid(Outline::circle(12, 15.1, 2.4)));
    return icon;
}

// The arc's chord of 10.5 is twice its radius, so it is a half circle around (12, 18.25), and
// sweep flag 1 takes it over the top, up to y 13. The horizon shares y 18.25 with the flat side of
// the sun; move one and the other must follow.
const Glyph &sunrise()
{
    static const Glyph icon(
        "sunrise", Part::soft("M12 5.75v2.5M4.6 10.6l1.75 1.75M19.4 10.6l-1.75 1.75"),
        Part::body("M6.75 18.25a5.25 5.25 0 0 1 10.5 0Z"), Part::line("M2.75 18.25h18.5"));
    return icon;
}

// The moon's second arc has no letter of its own: numbers left over after a full set repeat the
// last command. Its ends lie 13.43 apart, more than twice the radius of 6, so Outline::arc()
// scales the radius up to about 6.71 and the inner edge becomes a half circle.
const Glyph &sleep()
{
    static const Glyph icon(
        "sleep", Part::soft("M15.5 3.25h4l-4 4.5h4"),
        Part::line("M12.5 5.25a7.75 7.75 0 1 0 6.5 11.75 6 6 0 0 1-6.5-11.75Z"));
    return icon;
}

const Glyph &strikethrough()
{
    // The space before the closing quote matters, since the compiler joins the two literals.
    // Without it 2.4 and 3.1 would become 2.43.1, which reads as 2.43 and .1 and bends the curve
    // without an error. The same care is needed in the other split strings below.
    static const Glyph icon(
        "strikethrough",
        Part::soft(
            "M16.5 7.25c-.55-1.65-2.2-2.75-4.5-2.75-2.7 0-4.5 1.4-4.5 3.4 0 1.5.9 2.45 2.4 "
            "3.1M15.25 14.25c.35.5.5 1.05.5 1.7 0 2.1-1.75 3.55-4.6 3.55-2.4 0-4.2-1.1-4.75-2.95"),
        Part::line("M3.75 12h16.5"));
    return icon;
}

const Glyph &heading()
{
    static const Glyph icon("heading", Part::soft("M17.75 12.25l2.25-1.75v9"),
                            Part::line("M4 4.5v15M4 12h9.5M13.5 4.5v15"));
    return icon;
}

// The bowl leaves the top bar at x 10 and falls by 8.5, twice its radius, so it is a half circle.
// Sweep 0 makes it bulge to the left, and h3 ends it on the first stem at x 13.
const Glyph &paragraph()
{
    static const Glyph icon(
        "paragraph", Part::line("M13 19.5V4.5M17.5 19.5V4.5M19.5 4.5H10a4.25 4.25 0 0 0 0 8.5h3"));
    return icon;
}

const Glyph &alignCenter()
{
    static const Glyph icon("align-center", Part::soft("M7 10h10M8 19h8"),
                            Part::line("M3.75 5.5h16.5M3.75 14.5h16.5"));
    return icon;
}

// Both short rows end where the full rows end: 9.75 + 10.5 and 11.75 + 8.5 are each 20.25.
// Changing a start means changing its length by the same amount.
const Glyph &alignRight()
{
    static const Glyph icon("align-right", Part::soft("M9.75 10h10.5M11.75 19h8.5"),
                            Part::line("M3.75 5.5h16.5M3.75 14.5h16.5"));
    return icon;
}

const Glyph &alignJustify()
{
    static const Glyph icon("align-justify", Part::soft("M3.75 10h16.5M3.75 19h16.5"),
                            Part::line("M3.75 5.5h16.5M3.75 14.5h16.5"));
    return icon;
}

// Both letters stand on y 19.25. A crossbar has to start on the slanted leg: at y 14.25 the large
// A's leg has risen 5 of its 14.5 units, so x is 2.75 + 4.75 * 5 / 14.5, about 4.4.
const Glyph &textSize()
{
    static const Glyph icon("text-size", Part::soft("M14.5 19.25l3.25-8.5 3.25 8.5M15.5 16.75h4.5"),
                            Part::line("M2.75 19.25L7.5 4.75l4.75 14.5M4.4 14.25h6.2"));
    return icon;
}

const Glyph &letterCase()
{
    static const Glyph icon("letter-case", Part::line("M2.75 18.5L7 6l4.25 12.5M4.25 14.25h5.5"),
                            Part::line(Outline::circle(17, 14.75, 3.25)),
                            Part::line("M20.25 11.25v7.25"));
    return icon;
}

const Glyph &penNib()
{
    static const Glyph icon(
        "pen-nib",
        Part::body(
            Outline::shape({{7.25, 3.25}, {16.75, 3.25}, {18.75, 12}, {12, 21}, {5.25, 12}}, 1.4)),
        Part::line("M12 20.5v-7"), Part::solid(Outline::circle(12, 11.25, 1.7)));
    return icon;
}

const Glyph &paintbrush()
{
    static const Glyph icon("paintbrush",
                            Part::line("M9.75 14.25l9.6-9.6a1.5 1.5 0 0 1 2.1 2.1l-9.6 9.6"),
                            Part::body("M7.75 13.5a3.25 3.25 0 0 1 3.25 3.25c0 2.5-2.25 4-5.75 "
                                       "4H2.75c1.25-1 1.5-2 1.5-3.75a3.5 3.5 0 0 1 3.5-3.5Z"));
    return icon;
}

// In the second body a single l is followed by seven pairs, each a line from the point before, so
// changing one pair shifts the points after it. Together they add up to zero, which brings the
// path back to (15.5, 8.5).
const Glyph &pipette()
{
    static const Glyph icon(
        "pipette",
        Part::body("M14.1 5.1l1.55-1.55a2.6 2.6 0 0 1 3.7 0l1.1 1.1a2.6 2.6 0 0 1 0 3.7L18.9 9.9Z"),
        Part::body("M15.5 8.5l-9 9-.75 2.25-1.5 1.5-1.5-1.5 1.5-1.5 2.25-.75 9-9"));
    return icon;
}

// The ruler is laid out level, with its centre at (12, 12) and the ticks starting on its edge at y
// 8, and only then turned. Body and ticks need the same angle and pivot, or the ticks leave the
// edge.
const Glyph &ruler()
{
    static const Glyph icon(
        "ruler", Part::body(Outline::rect(2.25, 8, 19.5, 8, 2.25).turned(-45, 12, 12)),
        Part::soft(Outline("M6.5 8v3.25M10.2 8v2M13.8 8v3.25M17.5 8v2").turned(-45, 12, 12)));
    return icon;
}

const Glyph &shapes()
{
    static const Glyph icon("shapes",
                            Part::body(Outline::shape({{12, 2.75}, {17, 10.25}, {7, 10.25}}, 1.3)),
                            Part::body(Outline::circle(7.5, 16.75, 4)),
                            Part::body(Outline::rect(13.25, 12.75, 7.5, 7.5, 2)));
    return icon;
}

// The curve starts at (4.5, 16.75), the middle of the lower node's top side, and ends at (18,
// 5.5), the middle of the upper node's left side. Moving a node means moving the curve's end and
// the handle lines with it.
const Glyph &bezier()
{
    static const Glyph icon("bezier", Part::soft("M4.5 16.75C4.5 10 9 5.5 18 5.5"),
                            Part::line("M6 18.25h4.5M13.5 5.5H18M9 12.5L4.5 16.75"),
                            Part::full(Outline::rect(3, 16.75, 3, 3, 0.9)),
                            Part::full(Outline::rect(18, 4, 3, 3, 0.9)));
    return icon;
}

const Glyph &spellCheck()
{
    static const Glyph icon("spell-check", Part::soft("M12.75 17.25l2.5 2.5 5-5.25"),
                            Part::line("M3 14.25L7 3.75l4 10.5M4.5 10.5h5"));
    return icon;
}

const Glyph &textSelect()
{
    static const Glyph icon(
        "text-select",
        Part::soft("M5 3.75h-.5A1.25 1.25 0 0 0 3.25 5v.5M9 3.75h2M13 3.75h2M19 3.75h.5A1.25 1.25 "
                   "0 0 1 20.75 5v.5M20.75 9.5v2M3.25 9.5v2M3.25 15.5v.5"),
        Part::line("M12.5 9.5l7.25 2.75-3.25 1.25-1.25 3.25Z"));
    return icon;
}

// An s takes its first control point by mirroring the one before. At (10.75, 13) the last control
// point was (10, 13), so the next curve starts towards (11.5, 13) and the line stays smooth
// through the joint.
const Glyph &signature()
{
    static const Glyph icon(
        "signature", Part::soft("M3 20.25h18"),
        Part::line("M3.5 16.5c2.25-1.5 4-4.25 4-7.25 0-2-.75-3-1.75-3-1.5 0-2 2.5-1.25 6 .75 3.25 "
                   "3 4.75 4.25 3.5.9-.9 1.25-2.75 2-2.75s.75 2 1.75 2c1.25 0 1.75-1.75 "
                   "2.75-1.75s1.25 1.5 4.25 1.5"));
    return icon;
}

// In the cloud one a carries three arcs of seven numbers each, and Z draws the flat base from
// (17.25, 20.75) back to (8.5, 20.75). The sun is left as an open arc above it.
const Glyph &cloudSun()
{
    static const Glyph icon(
        "cloud-sun",
        Part::soft("M8.5 2.5v1.5M3.1 4.75l1.05 1.05M13.9 4.75l-1.05 1.05M1.75 9.5h1.5"),
        Part::line("M5.5 12.1a3.5 3.5 0 1 1 6.15-3.35"),
        Part::body("M8.5 20.75a3.5 3.5 0 0 1-.5-6.97 5 5 0 0 1 9.7 1.2 2.9 2.9 0 0 1-.45 5.77Z"));
    return icon;
}

// Rain, snow and the bolt use the same cloud text, with its base at y 16.25, so a new cloud shape
// has to go into all three. The drops begin at 19.25, below that base.
const Glyph &rain()
{
    static const Glyph icon(
        "rain",
        Part::body(
            "M7 16.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"),
        Part::soft("M12 19.25v2.25"), Part::line("M8.5 19.25v2.25M15.5 19.25v2.25"));
    return icon;
}

const Glyph &snow()
{
    static const Glyph icon(
        "snow",
        Part::body(
            "M7 16.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"),
        Part::line("M8.5 19.25h.01M15.5 19.25h.01"), Part::soft("M12 21.25h.01M8.5 21.75h.01"));
    return icon;
}

const Glyph &cloudBolt()
{
    static const Glyph icon(
        "cloud-bolt",
        Part::body(
            "M7 16.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"),
        Part::line("M12.75 13.5l-2.25 3.75h3l-2 4"));
    return icon;
}

// Each gust ends in a three-quarter circle. The lowest turns at (14.5, 16) around (14.5, 18.75)
// and ends at (11.75, 18.75); the large-arc flag 1 picks the 270 degree way over the 90 degree
// one. Sweep 1 curls it down, sweep 0 curls the two above it up.
const Glyph &wind()
{
    static const Glyph icon("wind", Part::soft("M3 16h11.5a2.75 2.75 0 1 1-2.75 2.75"),
                            Part::line("M3 12h15.25a3 3 0 1 0-3-3M3 8h7.25a2.5 2.5 0 1 0-2.5-2.5"));
    return icon;
}

const Glyph &snowflake()
{
    static const Glyph icon(
        "snowflake", Part::soft("M5.5 8.25l13 7.5M5.5 15.75l13-7.5"),
        Part::line("M12 2.75v18.5M9.5 4.5L12 6.75l2.5-2.25M9.5 19.5L12 17.25l2.5 2.25"));
    return icon;
}

const Glyph &mountain()
{
    static const Glyph icon(
        "mountain",
        Part::body(Outline::shape(
            {{2.5, 19.75}, {9.25, 7.25}, {12.25, 12.5}, {15, 7.5}, {21.5, 19.75}}, 1.6)));
    return icon;
}

const Glyph &treeRound()
{
    static const Glyph icon("tree-round", Part::body(Outline::circle(12, 9.5, 6.75)),
                            Part::line("M12 10.75v10.5M12 14.25l2.5-2.5M8.75 21.25h6.5"));
    return icon;
}

// The petal centres lie 5.25 from (12, 12). With a petal radius of 3.25 that leaves exactly 2, the
// radius of the core, so petals and core touch.
const Glyph &flower()
{
    static const Glyph icon(
        "flower", Part::body(Outline::circle(12, 6.75, 3.25)),
        Part::body(Outline::circle(17.25, 12, 3.25)), Part::body(Outline::circle(12, 17.25, 3.25)),
        Part::body(Outline::circle(6.75, 12, 3.25)), Part::full(Outline::circle(12, 12, 2)));
    return icon;
}

const Glyph &paw()
{
    static const Glyph icon(
        "paw",
        Part::body("M12 12.5c-2.6 0-5 2.2-5 4.6 0 1.6 1.2 2.65 2.75 2.65.85 0 1.5-.35 "
                   "2.25-.35s1.4.35 2.25.35c1.55 0 2.75-1.05 2.75-2.65 0-2.4-2.4-4.6-5-4.6Z"),
        Part::body(Outline::ellipse(5.75, 10.25, 1.6, 2.1)),
        Part::body(Outline::ellipse(9.6, 5.9, 1.6, 2.2)),
        Part::body(Outline::ellipse(14.4, 5.9, 1.6, 2.2)),
        Part::body(Outline::ellipse(18.25, 10.25, 1.6, 2.1)));
    return icon;
}

// The same wave is drawn at y 12, 7 and 17. The first and third are relative after their M, so one
// number moves them. The wave at 7 also uses S with absolute points, and these must be changed
// along with its start.
const Glyph &waves()
{
    static const Glyph icon(
        "waves",
        Part::line("M2.75 12c1.5 0 1.5-1.25 3.1-1.25s1.5 1.25 3.05 1.25 1.55-1.25 3.1-1.25 1.5 "
                   "1.25 3.05 1.25 1.55-1.25 3.1-1.25 1.6 1.25 3.1 1.25"),
        Part::soft("M2.75 7c1.5 0 1.5-1.25 3.1-1.25S7.35 7 8.9 7s1.55-1.25 3.1-1.25S13.5 7 15.05 "
                   "7s1.55-1.25 3.1-1.25S19.75 7 21.25 7"),
        Part::soft("M2.75 17c1.5 0 1.5-1.25 3.1-1.25s1.5 1.25 3.05 1.25 1.55-1.25 3.1-1.25 1.5 "
                   "1.25 3.05 1.25 1.55-1.25 3.1-1.25 1.6 1.25 3.1 1.25"));
    return icon;
}

const Glyph &planet()
{
    static const Glyph icon("planet", Part::body(Outline::circle(12, 12, 6.5)),
                            Part::line("M7.4 9.1C4 10.9 2.1 12.85 2.65 14.3c.75 2 6.1 1.55 "
                                       "11.95-1s10-5.4 9.25-7.4c-.5-1.35-3-1.6-6.35-.95"));
    return icon;
}

const Glyph &sprout()
{
    static const Glyph icon(
        "sprout", Part::line("M12 21.25v-9"),
        Part::body("M12 12.25c0-4.25 2.5-6.75 7.5-7 0 4.5-2.5 7-7.5 7Z"),
        Part::body("M12 14.25c0-3.5-2-5.5-6.75-5.75 0 3.75 2.25 5.75 6.75 5.75Z"));
    return icon;
}

// The corners go round the sheet in order. The folds share x 8.75 and 15.25 with the middle
// corners and stop .25 short of the outline at both ends, as in 4.25 to 17.75 between the corners
// at 4 and 18.
const Glyph &map()
{
    static const Glyph icon("map",
                            Part::body(Outline::shape({{3.25, 6.25},
                                                       {8.75, 4},
                                                       {15.25, 6},
                                                       {20.75, 4},
                                                       {20.75, 17.75},
                                                       {15.25, 20},
                                                       {8.75, 18},
                                                       {3.25, 20}},
                                                      1.5)),
                            Part::soft("M8.75 4.25v13.5M15.25 6.25v13.5"));
    return icon;
}

const Glyph &navigation()
{
    static const Glyph icon(
        "navigation",
        Part::body(Outline::shape({{12, 2.75}, {19.75, 20.5}, {12, 16.75}, {4.25, 20.5}}, 1.5)));
    return icon;
}

// The line at y 10.75 joins the body's two corners at x 5 and 19. The wheel strokes start at 17.5,
// just inside the body's lower edge at 17.65, so they show no gap.
const Glyph &car()
{
    static const Glyph icon(
        "car", Part::soft("M5 17.5v2.25M19 17.5v2.25"),
        Part::body(
            "M6.75 6.25a2 2 0 0 1 1.85-1.25h6.8a2 2 0 0 1 1.85 1.25l1.75 4.5 1.1.9c.45.4.65.9.65 "
            "1.5v3a1.5 1.5 0 0 1-1.5 1.5H4.75a1.5 1.5 0 0 1-1.5-1.5v-3c0-.6.2-1.1.65-1.5l1.1-.9Z"),
        Part::line("M5 10.75h14"), Part::solid(Outline::circle(7.25, 14.1, 1.15)),
        Part::solid(Outline::circle(16.75, 14.1, 1.15)));
    return icon;
}

const Glyph &lamp()
{
    static const Glyph icon("lamp", Part::soft("M12 11.75v8.5M8 20.75h8M14.5 11.75v2.5"),
                            Part::body(Outline::shape(
                                {{8.5, 3.25}, {15.5, 3.25}, {18.75, 11.75}, {5.25, 11.75}}, 1.4)));
    return icon;
}

// The lenses' inner edges are at 6.75 + 3.75 = 10.5 and 17.25 - 3.75 = 13.5, and the bridge is the
// half circle of radius 1.5 between them. The side strokes start at the outer edges, x 3 and 21.
const Glyph &glasses()
{
    static const Glyph icon("glasses", Part::soft("M3 14.25L4.75 5.5h2M21 14.25L19.25 5.5h-2"),
                            Part::body(Outline::circle(6.75, 14.25, 3.75)),
                            Part::body(Outline::circle(17.25, 14.25, 3.75)),
                            Part::line("M10.5 14.25a1.5 1.5 0 0 1 3 0"));
    return icon;
}

// A radius of 3.75, half the height of 7.5, gives fully round ends. The dividing line is turned by
// the same angle about the same centre, so it stays square to the pill.
const Glyph &pill()
{
    static const Glyph icon("pill",
                            Part::body(Outline::rect(3, 8.25, 18, 7.5, 3.75).turned(-45, 12, 12)),
                            Part::line(Outline("M12 8.25v7.5").turned(-45, 12, 12)));
    return icon;
}

const Glyph &firstAid()
{
    static const Glyph icon("first-aid", Part::body(Outline::shape({{9.25, 3.25},
                                                                    {14.75, 3.25},
                                                                    {14.75, 9.25},
                                                                    {20.75, 9.25},
                                                                    {20.75, 14.75},
                                                                    {14.75, 14.75},
                                                                    {14.75, 20.75},
                                                                    {9.25, 20.75},
                                                                    {9.25, 14.75},
                                                                    {3.25, 14.75},
                                                                    {3.25, 9.25},
                                                                    {9.25, 9.25}},
                                                                   1.5)));
    return icon;
}

// The heart is relative except for its M and one C, so moving it means changing the C's points
// too.
const Glyph &heartPulse()
{
    static const Glyph icon(
        "heart-pulse",
        Part::body("M12 20.6c-.45 0-.88-.16-1.22-.45C6.9 16.85 2.75 13.5 2.75 9.1c0-2.95 2.3-5.35 "
                   "5.2-5.35 1.6 0 3.05.74 4.05 1.95 1-1.21 2.45-1.95 4.05-1.95 2.9 0 5.2 2.4 5.2 "
                   "5.35 0 4.4-4.15 7.75-8.03 11.05-.34.29-.77.45-1.22.45Z"),
        Part::line("M5.75 12.25h3l1.6-2.75 2.6 5 1.55-2.25h3.75"));
    return icon;
}

const Glyph &atom()
{
    static const Glyph icon(
        "atom", Part::soft(Outline::ellipse(12, 12, 9.5, 3.9).turned(60, 12, 12)),
        Part::soft(Outline::ellipse(12, 12, 9.5, 3.9).turned(120, 12, 12)),
        Part::line(Outline::ellipse(12, 12, 9.5, 3.9)), Part::solid(Outline::circle(12, 12, 1.7)));
    return icon;
}

const Glyph &graduationCap()
{
    static const Glyph icon(
        "graduation-cap", Part::soft("M20 10.25v5.5"),
        Part::line("M6.25 11.75v4.5c1.5 1.4 3.5 2.25 5.75 2.25s4.25-.85 5.75-2.25v-4.5"),
        Part::body(Outline::shape({{12, 4}, {21.75, 9.25}, {12, 14.5}, {2.25, 9.25}}, 1.2)));
    return icon;
}

const Glyph &dice()
{
    static const Glyph icon(
        "dice", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
        Part::solid(Outline::circle(8.5, 8.5, 1.25)), Part::solid(Outline::circle(15.5, 8.5, 1.25)),
        Part::solid(Outline::circle(12, 12, 1.25)), Part::solid(Outline::circle(8.5, 15.5, 1.25)),
        Part::solid(Outline::circle(15.5, 15.5, 1.25)));
    return icon;
}

const Glyph &broom()
{
    static const Glyph icon(
        "broom", Part::line("M19.75 4.25l-7.4 7.4"),
        Part::body("M9.6 9.4l5 5-1.8 4.6c-.5 1.3-2.2 1.65-3.2.65L4.35 14.4c-1-1-.65-2.7.65-3.2Z"),
        Part::soft("M7.9 14l2.1 2.1"));
    return icon;
}

// The second pan is the first pan's text mirrored, so an edit to one string must be made in the
// other too. The beam's left end at x 4.75 lies above the tip of the first pan.
const Glyph &scale()
{
    static const Glyph icon(
        "scale", Part::soft("M7 20.5h10"), Part::line("M12 4v16.5M4.75 7h14.5"),
        Part::body("M2.25 13.75l2.5-6.25 2.5 6.25a2.5 2.5 0 0 1-5 0Z"),
        Part::body(Outline("M2.25 13.75l2.5-6.25 2.5 6.25a2.5 2.5 0 0 1-5 0Z").mirrored()));
    return icon;
}

const Glyph &medal()
{
    static const Glyph icon("medal", Part::soft("M7.5 2.75l3 6.75M16.5 2.75l-3 6.75"),
                            Part::line("M12 12.75v4.5M10.75 13.75l1.25-1"),
                            Part::body(Outline::circle(12, 15, 5.75)));
    return icon;
}

const Glyph &door()
{
    static const Glyph icon(
        "door", Part::soft("M3.25 21.25h17.5"),
        Part::body("M6.25 21.25V4.5a1.75 1.75 0 0 1 1.75-1.75h8a1.75 1.75 0 0 1 1.75 1.75v16.75Z"),
        Part::solid(Outline::circle(14.6, 12.5, 1.15)));
    return icon;
}

// The wheel's centre (12, 11.5) is also the middle of the box. The spokes end on its rim, for
// example at 11.5 - 3.25 = 8.25 and 12 + 3.25 = 15.25, and the feet start at the box's lower edge,
// 3.25 + 16.5 = 19.75.
const Glyph &vault()
{
    static const Glyph icon(
        "vault", Part::body(Outline::rect(3.25, 3.25, 17.5, 16.5, 4)),
        Part::soft(
            "M6.5 19.75v1.5M17.5 19.75v1.5M12 5.75v2.5M12 14.75v2.5M6.25 11.5h2.5M15.25 11.5h2.5"),
        Part::line(Outline::circle(12, 11.5, 3.25)));
    return icon;
}

const Glyph &ghost()
{
    static const Glyph icon(
        "ghost",
        Part::body(
            "M5 10.5a7 7 0 0 1 14 0v10.25l-2.35-1.75-2.3 1.75L12 19l-2.35 1.75-2.3-1.75L5 20.75Z"),
        Part::solid(Outline::circle(9.5, 10.75, 1.25)),
        Part::solid(Outline::circle(14.5, 10.75, 1.25)));
    return icon;
}

} // namespace Icons

// The list stores copies of the glyphs, since a braced list copies from const references, so its
// elements are not the objects the icon functions return. Building it calls those functions. An
// icon left out of the braces is missing from the list, and the order here is the order callers
// see.
const QList<Glyph> &Glyph::timeMore()
{
    static const QList<Glyph> list{Icons::alarm(),         Icons::calendarPlus(),
                                   Icons::calendarCheck(), Icons::calendarRange(),
                                   Icons::calendarToday(), Icons::sunrise(),
                                   Icons::sleep()};
    return list;
}

const QList<Glyph> &Glyph::textMore()
{
    static const QList<Glyph> list{
        Icons::strikethrough(), Icons::heading(),      Icons::paragraph(),  Icons::alignCenter(),
        Icons::alignRight(),    Icons::alignJustify(), Icons::textSize(),   Icons::letterCase(),
        Icons::penNib(),        Icons::paintbrush(),   Icons::pipette(),    Icons::ruler(),
        Icons::shapes(),        Icons::bezier(),       Icons::spellCheck(), Icons::textSelect(),
        Icons::signature()};
    return list;
}

const QList<Glyph> &Glyph::natureIcons()
{
    static const QList<Glyph> list{Icons::cloudSun(),  Icons::rain(),      Icons::snow(),
                                   Icons::cloudBolt(), Icons::wind(),      Icons::snowflake(),
                                   Icons::mountain(),  Icons::treeRound(), Icons::flower(),
                                   Icons::paw(),       Icons::waves(),     Icons::planet(),
                                   Icons::sprout()};
    return list;
}

const QList<Glyph> &Glyph::objectsIcons()
{
    static const QList<Glyph> list{Icons::map(),           Icons::navigation(), Icons::car(),
                                   Icons::lamp(),          Icons::glasses(),    Icons::pill(),
                                   Icons::firstAid(),      Icons::heartPulse(), Icons::atom(),
                                   Icons::graduationCap(), Icons::dice(),       Icons::broom(),
                                   Icons::scale(),         Icons::medal(),      Icons::door(),
                                   Icons::vault(),         Icons::ghost()};
    return list;
}
