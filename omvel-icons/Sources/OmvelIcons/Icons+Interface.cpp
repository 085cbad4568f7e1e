// Transcribed icon data: the interface icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

// The door path starts and ends on the floor line at y 20.75 and is left open there, so the house
// outline supplies its lower edge. The wall x values 3.25 and 20.75 mirror around the roof peak at
// 12.
const Glyph &home()
{
    static const Glyph icon(
        "home",
        Part::body(Outline::shape(
            {{3.25, 10.5}, {12, 3}, {20.75, 10.5}, {20.75, 20.75}, {3.25, 20.75}}, 2.4)),
        Part::line("M9.5 20.75v-5a1.25 1.25 0 0 1 1.25-1.25h2.5a1.25 1.25 0 0 1 1.25 1.25v5"));
    return icon;
}

// The handle starts at (16.1, 16.1), about 7.57 from the lens centre. That is just outside the
// radius of 7.25, so the handle does not reach into the lens.
const Glyph &search()
{
    static const Glyph icon("search", Part::body(Outline::circle(10.75, 10.75, 7.25)),
                            Part::line("M16.1 16.1l4.9 4.9"));
    return icon;
}

// The hole is added to the cog's own Outline and not passed as a separate part, because an opening
// has to belong to the same path as the area it is cut from.
const Glyph &gear()
{
    static const Glyph icon("gear", Part::body(Outline::cog(12, 12, 8, 9.6, 7.4, 0.36, 0.62, 0.9) +
                                               Outline::hole(12, 12, 3.1)));
    return icon;
}

// Each track stops at the knob's left edge and resumes at its right edge. For the top row the knob
// covers 14.25 - 2.5 = 11.75 to 16.75, and the first segment ends at 3.5 + 8.25 = 11.75. Moving a
// knob therefore means changing both segment lengths while keeping the right end at 20.5.
const Glyph &sliders()
{
    static const Glyph icon(
        "sliders",
        Part::soft(
            "M3.5 6.5h8.25M16.75 6.5h3.75M3.5 12h3.25M11.75 12h8.75M3.5 17.5h8.25M16.75 17.5h3.75"),
        Part::body(Outline::circle(14.25, 6.5, 2.5)), Part::body(Outline::circle(9.25, 12, 2.5)),
        Part::body(Outline::circle(14.25, 17.5, 2.5)));
    return icon;
}

const Glyph &menu()
{
    static const Glyph icon("menu", Part::line("M4 6.5h16M4 12h16M4 17.5h16"));
    return icon;
}

const Glyph &more()
{
    static const Glyph icon("more", Part::solid(Outline::circle(5.25, 12, 1.7)),
                            Part::solid(Outline::circle(12, 12, 1.7)),
                            Part::solid(Outline::circle(18.75, 12, 1.7)));
    return icon;
}

const Glyph &moreVertical()
{
    static const Glyph icon("more-vertical", Part::solid(Outline::circle(12, 5.25, 1.7)),
                            Part::solid(Outline::circle(12, 12, 1.7)),
                            Part::solid(Outline::circle(12, 18.75, 1.7)));
    return icon;
}

// The tiles are 7.25 wide with a gap of 3, from 10.5 to 13.5. One diagonal pair uses Part::body
// and the other Part::line, which gives the checkered look.
const Glyph &grid()
{
    static const Glyph icon("grid", Part::body(Outline::rect(3.25, 3.25, 7.25, 7.25, 2.25)),
                            Part::line(Outline::rect(13.5, 3.25, 7.25, 7.25, 2.25)),
                            Part::line(Outline::rect(3.25, 13.5, 7.25, 7.25, 2.25)),
                            Part::body(Outline::rect(13.5, 13.5, 7.25, 7.25, 2.25)));
    return icon;
}

const Glyph &list()
{
    static const Glyph icon("list", Part::solid(Outline::circle(4.5, 6.5, 1.4)),
                            Part::solid(Outline::circle(4.5, 12, 1.4)),
                            Part::solid(Outline::circle(4.5, 17.5, 1.4)),
                            Part::line("M8.5 6.5h11.5M8.5 12h11.5M8.5 17.5h11.5"));
    return icon;
}

// The second tick is the first moved down by 9, the same distance as between the lines at y 7 and
// 16. The first tick ends with an absolute L and the second with a relative l, so they need
// different edits when moved.
const Glyph &checklist()
{
    static const Glyph icon(
        "checklist", Part::line("M3.5 6.75l1.75 1.75L8.5 5.25M3.5 15.75l1.75 1.75 3.25-3.25"),
        Part::soft("M11.5 7h9M11.5 16h9"));
    return icon;
}

const Glyph &plus()
{
    static const Glyph icon("plus", Part::line("M12 4.75v14.5M4.75 12h14.5"));
    return icon;
}

const Glyph &minus()
{
    static const Glyph icon("minus", Part::line("M4.75 12h14.5"));
    return icon;
}

const Glyph &close()
{
    static const Glyph icon("close", Part::line("M6 6l12 12M18 6L6 18"));
    return icon;
}

// The start and the final L point are absolute, but the corner between them is relative. Changing
// the start also moves the corner, here (9.25, 17.5), while the upper end stays put.
const Glyph &check()
{
    static const Glyph icon("check", Part::line("M4.5 12.75l4.75 4.75L19.5 6.75"));
    return icon;
}

const Glyph &plusCircle()
{
    static const Glyph icon("plus-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 8v8M8 12h8"));
    return icon;
}

const Glyph &minusCircle()
{
    static const Glyph icon("minus-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M8 12h8"));
    return icon;
}

const Glyph &closeCircle()
{
    static const Glyph icon("close-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M9 9l6 6M15 9l-6 6"));
    return icon;
}

// The tick is the same path string as in checkSquare(), which keeps the mark in one place when the
// round and square forms are swapped.
const Glyph &checkCircle()
{
    static const Glyph icon("check-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M8 12.25l2.75 2.75L16.25 9.5"));
    return icon;
}

const Glyph &arrowCircle()
{
    static const Glyph icon("arrow-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M7.75 12h8.5M12.75 8.5L16.25 12l-3.5 3.5"));
    return icon;
}

// A bare ring made with Part::line. radio() draws the same circle with Part::body and adds the
// inner dot, so the two line up as the off and on states.
const Glyph &circle()
{
    static const Glyph icon("circle", Part::line(Outline::circle(12, 12, 9.25)));
    return icon;
}

const Glyph &radio()
{
    static const Glyph icon("radio", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(12, 12, 4.25)));
    return icon;
}

const Glyph &square()
{
    static const Glyph icon("square", Part::line(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)));
    return icon;
}

const Glyph &checkSquare()
{
    static const Glyph icon("check-square", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line("M8 12.25l2.75 2.75L16.25 9.5"));
    return icon;
}

// The radius 5.75 is half the height of 11.5, giving round ends. The knob at x 16.5 is concentric
// with the right end: 1.75 + 20.5 - 5.75 = 16.5.
const Glyph &toggle()
{
    static const Glyph icon("toggle", Part::body(Outline::rect(1.75, 6.25, 20.5, 11.5, 5.75)),
                            Part::solid(Outline::circle(16.5, 12, 3.1)));
    return icon;
}

// Has the same track as toggle() but drawn as a line. The knob is smaller and sits at x 7.75, a
// quarter unit inward from the centre of the left end at 7.5.
const Glyph &toggleOff()
{
    static const Glyph icon("toggle-off", Part::line(Outline::rect(1.75, 6.25, 20.5, 11.5, 5.75)),
                            Part::body(Outline::circle(7.75, 12, 2.6)));
    return icon;
}

// The outline passes through (12, 5.25), (21.5, 12) and (12, 18.75) before returning to (2.5, 12).
// The lowercase s takes relative points and the final uppercase S absolute ones, so a shift of the
// start has to be applied to the S values too.
const Glyph &eye()
{
    static const Glyph icon("eye",
                            Part::body("M2.5 12c1.95-4.1 5.4-6.75 9.5-6.75s7.55 2.65 9.5 "
                                       "6.75c-1.95 4.1-5.4 6.75-9.5 6.75S4.45 16.1 2.5 12Z"),
                            Part::solid(Outline::circle(12, 12, 2.9)));
    return icon;
}

// Repeats the outline of eye() and replaces the pupil with a slash. The slash runs from (4.5, 3.5)
// to (19.5, 20.5) and so crosses the centre at (12, 12). The lid shape must be edited in both
// functions to keep them matching.
const Glyph &eyeOff()
{
    static const Glyph icon("eye-off",
                            Part::body("M2.5 12c1.95-4.1 5.4-6.75 9.5-6.75s7.55 2.65 9.5 "
                                       "6.75c-1.95 4.1-5.4 6.75-9.5 6.75S4.45 16.1 2.5 12Z"),
                            Part::line("M4.5 3.5l15 17"));
    return icon;
}

// One path string holds two pieces: the top bar and, after the second M, the body hanging from it.
// The body has no Z because the bar already covers its open top. The needle starts at y 14.25, the
// body's lower edge.
const Glyph &pin()
{
    static const Glyph icon("pin",
                            Part::body("M9 3.25h6M10 3.25v5.5l-3.25 3.5v2h10.5v-2L14 8.75v-5.5"),
                            Part::line("M12 14.25v6.5"));
    return icon;
}

// Path numbers may touch when a sign or a second decimal point separates them, so "1-1.42.73"
// reads as 1, -1.42 and .73. The lower edge rises to the notch at (12, 17.4) between the two
// rounded tips.
const Glyph &bookmark()
{
    static const Glyph icon(
        "bookmark",
        Part::body("M5.75 5.5A2.75 2.75 0 0 1 8.5 2.75h7a2.75 2.75 0 0 1 2.75 2.75v14.6a.9.9 0 0 "
                   "1-1.42.73L12 17.4l-4.83 3.43a.9.9 0 0 1-1.42-.73Z"));
    return icon;
}

// Holds the same path as bookmark() but through Part::full. The string is a copy, so both have to
// change together or the shape will jump when one icon replaces the other.
const Glyph &bookmarkSolid()
{
    static const Glyph icon(
        "bookmark-solid",
        Part::full("M5.75 5.5A2.75 2.75 0 0 1 8.5 2.75h7a2.75 2.75 0 0 1 2.75 2.75v14.6a.9.9 0 0 "
                   "1-1.42.73L12 17.4l-4.83 3.43a.9.9 0 0 1-1.42-.73Z"));
    return icon;
}

const Glyph &star()
{
    static const Glyph icon("star", Part::body(Outline::star(12, 12.6, 5, 10, 4.6, 1.3)));
    return icon;
}

// Takes the same six numbers as star(); they must stay equal for the filled and unfilled forms to
// overlap.
const Glyph &starSolid()
{
    static const Glyph icon("star-solid", Part::full(Outline::star(12, 12.6, 5, 10, 4.6, 1.3)));
    return icon;
}

// After a c command, further groups of six numbers continue as more curves without repeating the
// letter. The path climbs the left lobe, dips to (12, 5.7) between the lobes and descends on the
// right. heartSolid() carries a copy of this string for the filled form.
const Glyph &heart()
{
    static const Glyph icon(
        "heart",
        Part::body("M12 20.6c-.45 0-.88-.16-1.22-.45C6.9 16.85 2.75 13.5 2.75 9.1c0-2.95 2.3-5.35 "
                   "5.2-5.35 1.6 0 3.05.74 4.05 1.95 1-1.21 2.45-1.95 4.05-1.95 2.9 0 5.2 2.4 5.2 "
                   "5.35 0 4.4-4.15 7.75-8.03 11.05-.34.29-.77.45-1.22.45Z"));
    return icon;
}

const Glyph &heartSolid()
{
    static const Glyph icon(
        "heart-solid",
        Part::full("M12 20.6c-.45 0-.88-.16-1.22-.45C6.9 16.85 2.75 13.5 2.75 9.1c0-2.95 2.3-5.35 "
                   "5.2-5.35 1.6 0 3.05.74 4.05 1.95 1-1.21 2.45-1.95 4.05-1.95 2.9 0 5.2 2.4 5.2 "
                   "5.35 0 4.4-4.15 7.75-8.03 11.05-.34.29-.77.45-1.22.45Z"));
    return icon;
}

// Z closes the cloth with a straight left edge from (4.75, 13.75) up to (4.75, 4.25). The pole
// therefore has to draw just the piece below, down to y 20.75.
const Glyph &flag()
{
    static const Glyph icon("flag",
                            Part::body("M4.75 4.25c2.9-1.5 5.5-1.5 7.75 0s4.85 1.5 7.75 0v9.5c-2.9 "
                                       "1.5-5.5 1.5-7.75 0s-4.85-1.5-7.75 0Z"),
                            Part::line("M4.75 13.75v7"));
    return icon;
}

const Glyph &tag()
{
    static const Glyph icon(
        "tag",
        Part::body("M3.25 5.25a2 2 0 0 1 2-2h6.1c.53 0 1.04.21 1.41.59l7.9 7.9a2 2 0 0 1 0 "
                   "2.82l-6.1 6.1a2 2 0 0 1-2.82 0l-7.9-7.9a2 2 0 0 1-.59-1.41Z"),
        Part::solid(Outline::circle(8.1, 8.1, 1.5)));
    return icon;
}

const Glyph &bell()
{
    static const Glyph icon(
        "bell",
        Part::body("M12 3a6.25 6.25 0 0 0-6.25 6.25v3.3c0 .95-.32 1.87-.9 2.6l-.95 1.2a1.05 1.05 0 "
                   "0 0 .82 1.7h14.56a1.05 1.05 0 0 0 .82-1.7l-.95-1.2a4.2 4.2 0 0 "
                   "1-.9-2.6v-3.3A6.25 6.25 0 0 0 12 3Z"),
        Part::line("M9.6 20.6a2.6 2.6 0 0 0 4.8 0"));
    return icon;
}

// Repeats both parts of bell() and adds a slash from (4, 3.25) to (20, 20.75), whose midpoint is
// (12, 12). Since the strings are copied here, unlike in disconnect(), a change to the bell must
// be made in both functions.
const Glyph &bellOff()
{
    static const Glyph icon(
        "bell-off",
        Part::body("M12 3a6.25 6.25 0 0 0-6.25 6.25v3.3c0 .95-.32 1.87-.9 2.6l-.95 1.2a1.05 1.05 0 "
                   "0 0 .82 1.7h14.56a1.05 1.05 0 0 0 .82-1.7l-.95-1.2a4.2 4.2 0 0 "
                   "1-.9-2.6v-3.3A6.25 6.25 0 0 0 12 3Z"),
        Part::line("M9.6 20.6a2.6 2.6 0 0 0 4.8 0"), Part::line("M4 3.25l16 17.5"));
    return icon;
}

// The sloping sides meet the spout at the same height on both sides, (14.5, 13.05) and (9.5,
// 13.05). The slanted lower end comes from the right side stopping at 18.15 while the left side
// reaches 19.75.
const Glyph &filter()
{
    static const Glyph icon(
        "filter",
        Part::body(
            "M3.5 5.35a1.1 1.1 0 0 1 1.1-1.1h14.8a1.1 1.1 0 0 1 .85 1.8l-5.75 7v5.1c0 "
            ".4-.21.76-.55.96l-2.8 1.6a1.1 1.1 0 0 1-1.65-.96v-6.7l-5.75-7a1.1 1.1 0 0 1-.25-.7Z"));
    return icon;
}

// The two arrows point in opposite directions and mirror around x 12, at 7.25 and 16.75. The
// downward one is a line part and the upward one a soft part.
const Glyph &sort()
{
    static const Glyph icon("sort", Part::soft("M16.75 19.25V4.75M13.25 8.25l3.5-3.5 3.5 3.5"),
                            Part::line("M7.25 4.75v14.5M3.75 15.75l3.5 3.5 3.5-3.5"));
    return icon;
}

const Glyph &sortDown()
{
    static const Glyph icon("sort-down", Part::soft("M3.5 6.5h9.5M3.5 12h6.5M3.5 17.5h3.5"),
                            Part::line("M17.25 5v14.25M13.75 15.75l3.5 3.5 3.5-3.5"));
    return icon;
}

// The frame appears twice with the same coordinates. The tone copy ends in Z so that its area is
// closed, while the line copy stays open. Closing the line would stroke a diagonal from (19.75,
// 13.25) to (10.75, 4.25), straight across the corner where the arrow leaves.
const Glyph &externalLink()
{
    static const Glyph icon("external-link",
                            Part::tone("M10.75 4.25H7a3.25 3.25 0 0 0-3.25 3.25V17A3.25 3.25 0 0 0 "
                                       "7 20.25h9.5A3.25 3.25 0 0 0 19.75 17v-3.75Z"),
                            Part::line("M10.75 4.25H7a3.25 3.25 0 0 0-3.25 3.25V17A3.25 3.25 0 0 0 "
                                       "7 20.25h9.5A3.25 3.25 0 0 0 19.75 17v-3.75"),
                            Part::line("M14.5 3.75h5.75V9.5M20 4l-8 8"));
    return icon;
}

// The box is left open along the top between x 8.5 and 15.5, so the arrow shaft can pass through
// at x 12. Adding a Z would draw an edge across it.
const Glyph &share()
{
    static const Glyph icon(
        "share",
        Part::body("M8.5 8.75H7a2.5 2.5 0 0 0-2.5 2.5v7.25A2.5 2.5 0 0 0 7 21h10a2.5 2.5 0 0 0 "
                   "2.5-2.5v-7.25A2.5 2.5 0 0 0 17 8.75h-1.5"),
        Part::line("M12 14V2.75M8.5 6.25L12 2.75l3.5 3.5"));
    return icon;
}

// The tray has no closing Z, which leaves its top open. The shaft ends at y 14.5, the same point
// as the tip of the arrowhead. upload() uses the same tray string, with the arrow reversed.
const Glyph &download()
{
    static const Glyph icon(
        "download",
        Part::body(
            "M3.5 14.75v2.75a3.25 3.25 0 0 0 3.25 3.25h10.5a3.25 3.25 0 0 0 3.25-3.25v-2.75"),
        Part::line("M12 3.5v11M7.75 10.25L12 14.5l4.25-4.25"));
    return icon;
}

const Glyph &upload()
{
    static const Glyph icon(
        "upload",
        Part::body(
            "M3.5 14.75v2.75a3.25 3.25 0 0 0 3.25 3.25h10.5a3.25 3.25 0 0 0 3.25-3.25v-2.75"),
        Part::line("M12 14.5V3.5M7.75 7.5L12 3.25l4.25 4.25"));
    return icon;
}

// The last two numbers of Outline::arc are start and end angles in degrees, clockwise from the
// top. From 100 the arc runs through 360 and on to 49, covering 309 degrees. The arrowhead's
// corner at (18.25, 6.6) lies at that end: about 49 degrees round and 8.25 from the centre. A new
// end angle needs a recomputed corner.
const Glyph &refresh()
{
    static const Glyph icon("refresh", Part::line(Outline::arc(12, 12, 8.25, 100, 49)),
                            Part::line("M18.25 2.5v4.1h-4.1"));
    return icon;
}

// The second arc is the first turned by 180 degrees: 105 + 180 = 285 and 252 - 180 = 72, so each
// covers 147 degrees. The arrowhead corners (4.1, 14.5) and (19.9, 9.5) are opposite points too,
// as both coordinate pairs add up to 24.
const Glyph &sync()
{
    static const Glyph icon(
        "sync", Part::soft(Outline::arc(12, 12, 8.25, 105, 252)), Part::soft("M4.1 19.1v-4.6h4.6"),
        Part::line(Outline::arc(12, 12, 8.25, 285, 72)), Part::line("M19.9 4.9v4.6h-4.6"));
    return icon;
}

const Glyph &undo()
{
    static const Glyph icon("undo",
                            Part::line("M8.25 5L3.75 9.5 8.25 14M3.75 9.5h10.5a6 6 0 0 1 0 12H11"));
    return icon;
}

const Glyph &redo()
{
    static const Glyph icon(
        "redo", Part::line("M15.75 5l4.5 4.5-4.5 4.5M20.25 9.5H9.75a6 6 0 0 0 0 12H13"));
    return icon;
}

// The back sheet is drawn as an open path covering its left and top edges, since the front sheet
// occupies the rest. Both sheets are 12.5 units square, with the front one shifted by 5.
const Glyph &copy()
{
    static const Glyph icon("copy",
                            Part::soft("M5.75 15.75A2.5 2.5 0 0 1 3.25 13.25v-7.5a2.5 2.5 0 0 1 "
                                       "2.5-2.5h7.5a2.5 2.5 0 0 1 2.5 2.5"),
                            Part::body(Outline::rect(8.25, 8.25, 12.5, 12.5, 3)));
    return icon;
}

const Glyph &pencil()
{
    static const Glyph icon(
        "pencil", Part::body("M15.6 4.15a2.6 2.6 0 0 1 3.7 3.7L8.2 18.95l-4.7 1.55 1.55-4.7Z"),
        Part::line("M13.75 6l4.25 4.25"));
    return icon;
}

// The can narrows by 0.82 on each side towards the bottom. Its top corners, 5.5 and 18.5, lie on
// the lid line at y 6.5, which extends 2 units past them.
const Glyph &trash()
{
    static const Glyph icon(
        "trash",
        Part::body(
            "M5.5 6.5l.82 11.9a2.6 2.6 0 0 0 2.6 2.35h6.16a2.6 2.6 0 0 0 2.6-2.35l.82-11.9Z"),
        Part::line(
            "M3.5 6.5h17M9 6.5V5.25a2 2 0 0 1 2-2h2a2 2 0 0 1 2 2V6.5M10 11v5.25M14 11v5.25"));
    return icon;
}

const Glyph &lock()
{
    static const Glyph icon("lock", Part::line("M7.75 10.25V7.5a4.25 4.25 0 0 1 8.5 0v2.75"),
                            Part::body(Outline::rect(4.25, 10.25, 15.5, 10.5, 3.25)),
                            Part::line("M12 14.4v2.2"));
    return icon;
}

// Uses the body and keyhole of lock() unchanged. The shackle arc stops at (15.85, 5.7) instead of
// coming back down to the body at y 10.25, and that free end is what shows it as open.
const Glyph &unlock()
{
    static const Glyph icon("unlock", Part::line("M7.75 10.25V7.5a4.25 4.25 0 0 1 8.1-1.8"),
                            Part::body(Outline::rect(4.25, 10.25, 15.5, 10.5, 3.25)),
                            Part::line("M12 14.4v2.2"));
    return icon;
}

const Glyph &key()
{
    static const Glyph icon("key", Part::body(Outline::circle(7.75, 16.25, 4.75)),
                            Part::line("M11.1 12.9l9.4-9.4M16.75 7.25l3 3M13.75 10.25l2.25 2.25"));
    return icon;
}

const Glyph &shield()
{
    static const Glyph icon(
        "shield",
        Part::body(
            "M12 2.75l6.95 2.5c.48.17.8.63.8 1.13v5.12c0 4.5-2.95 8.2-7.35 9.65-.26.09-.54.09-.8 "
            "0-4.4-1.45-7.35-5.15-7.35-9.65V6.38c0-.5.32-.96.8-1.13L12 2.75Z"));
    return icon;
}

// The outline is a copy of the string in shield(), so the two need the same edits. The tick's
// lowest point is (11, 14.25).
const Glyph &shieldCheck()
{
    static const Glyph icon(
        "shield-check",
        Part::body(
            "M12 2.75l6.95 2.5c.48.17.8.63.8 1.13v5.12c0 4.5-2.95 8.2-7.35 9.65-.26.09-.54.09-.8 "
            "0-4.4-1.45-7.35-5.15-7.35-9.65V6.38c0-.5.32-.96.8-1.13L12 2.75Z"),
        Part::line("M8.75 12l2.25 2.25 4.25-4.5"));
    return icon;
}

const Glyph &bulb()
{
    static const Glyph icon("bulb",
                            Part::body("M12 2.75a6.5 6.5 0 0 0-4 11.6c.6.5 1 1.2 1 "
                                       "2v.4h6v-.4c0-.8.4-1.5 1-2a6.5 6.5 0 0 0-4-11.6Z"),
                            Part::line("M9.25 19.5h5.5M10.5 21.75h3"));
    return icon;
}

// Each spark is a plus made of two strokes crossing at their midpoints, such as (20.25, 13) for
// the first. Moving a spark means changing both of its M points.
const Glyph &wand()
{
    static const Glyph icon(
        "wand", Part::soft("M20.25 11.5v3M18.75 13h3M8.5 3.5v2.5M7.25 4.75h2.5"),
        Part::line("M3.75 20.25L14 10"), Part::line("M17.25 2.75v4M15.25 4.75h4"));
    return icon;
}

const Glyph &sparkles()
{
    static const Glyph icon("sparkles",
                            Part::body("M10 3.5c.6 3.75 2.5 5.65 6.25 6.25-3.75.6-5.65 2.5-6.25 "
                                       "6.25-.6-3.75-2.5-5.65-6.25-6.25C7.5 9.15 9.4 7.25 10 3.5Z"),
                            Part::body("M17.5 14.5c.3 1.8 1.2 2.7 3 3-1.8.3-2.7 1.2-3 "
                                       "3-.3-1.8-1.2-2.7-3-3 1.8-.3 2.7-1.2 3-3Z"));
    return icon;
}

// The lower sheets show just their front edges as open chevrons 4.25 apart, because the diamond
// above would cover the rest.
const Glyph &layers()
{
    static const Glyph icon(
        "layers", Part::soft("M3.5 12.25l8.5 4.5 8.5-4.5M3.5 16.5l8.5 4.5 8.5-4.5"),
        Part::body(Outline::shape({{12, 3}, {21.25, 8}, {12, 13}, {2.75, 8}}, 1.1)));
    return icon;
}

const Glyph &expand()
{
    static const Glyph icon("expand",
                            Part::line("M14.25 3.75h6v6M20 4l-6 6M9.75 20.25h-6v-6M4 20l6-6"));
    return icon;
}

// The arrows of expand() turned inward: the corners now sit near the middle, at (9.75, 14.25) and
// (14.25, 9.75), with the tails running out to the icon's corners. The two arrows are 180-degree
// turns of each other around (12, 12).
const Glyph &collapse()
{
    static const Glyph icon(
        "collapse",
        Part::line("M4.25 14.25h5.5v5.5M4 20l5.75-5.75M19.75 9.75h-5.5v-5.5M20 4l-5.75 5.75"));
    return icon;
}

// Reuses the lens and handle of search(). The plus is centred on the lens at 10.75, not on the
// icon's middle at 12, so each arm spans 7.75 to 13.75. zoomOut() keeps just the horizontal arm.
const Glyph &zoomIn()
{
    static const Glyph icon("zoom-in", Part::body(Outline::circle(10.75, 10.75, 7.25)),
                            Part::line("M16.1 16.1l4.9 4.9M10.75 7.75v6M7.75 10.75h6"));
    return icon;
}

const Glyph &zoomOut()
{
    static const Glyph icon("zoom-out", Part::body(Outline::circle(10.75, 10.75, 7.25)),
                            Part::line("M16.1 16.1l4.9 4.9M7.75 10.75h6"));
    return icon;
}

const Glyph &grip()
{
    static const Glyph icon(
        "grip", Part::solid(Outline::circle(8.5, 5.5, 1.6)),
        Part::solid(Outline::circle(15.5, 5.5, 1.6)), Part::solid(Outline::circle(8.5, 12, 1.6)),
        Part::solid(Outline::circle(15.5, 12, 1.6)), Part::solid(Outline::circle(8.5, 18.5, 1.6)),
        Part::solid(Outline::circle(15.5, 18.5, 1.6)));
    return icon;
}

const Glyph &target()
{
    static const Glyph icon("target", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::soft(Outline::circle(12, 12, 5)),
                            Part::solid(Outline::circle(12, 12, 1.6)));
    return icon;
}

// The head is a half circle of radius 7 from (5, 10) to (19, 10), so its centre is (12, 10). The
// inner ring uses that point and must follow if the head moves.
const Glyph &mapPin()
{
    static const Glyph icon("map-pin",
                            Part::body("M12 21.25c-.4 0-.78-.17-1.05-.47C8.2 17.7 5 13.9 5 10a7 7 "
                                       "0 0 1 14 0c0 3.9-3.2 7.7-5.95 10.78-.27.3-.65.47-1.05.47Z"),
                            Part::line(Outline::circle(12, 10, 2.5)));
    return icon;
}

// The needle is a four-cornered shape that maps onto itself when turned 180 degrees around (12,
// 12), which keeps it balanced in the dial.
const Glyph &compass()
{
    static const Glyph icon("compass", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M15.75 8.25l-2 5.5-5.5 2 2-5.5Z"));
    return icon;
}

// The hole shares the ring's Outline, as in gear(). Each spoke bridges the ring: (5.5, 5.5) is
// about 9.19 from the centre, just inside the 9.25 rim, and (9.35, 9.35) is about 3.75 away, on
// the edge of the hole. Changing either radius means recomputing the spoke ends.
const Glyph &lifebuoy()
{
    static const Glyph icon(
        "lifebuoy", Part::body(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 3.75)),
        Part::line(
            "M5.5 5.5l3.85 3.85M14.65 14.65l3.85 3.85M18.5 5.5l-3.85 3.85M9.35 14.65L5.5 18.5"));
    return icon;
}

} // namespace Icons

// Builds its list once, on first use, from copies of the glyphs the accessors return. The entries
// follow the order of the definitions above, and code that walks the list sees that order. A new
// accessor does not join by itself; it has to be added here.
const QList<Glyph> &Glyph::interfaceIcons()
{
    static const QList<Glyph> list{
        Icons::home(),        Icons::search(),        Icons::gear(),         Icons::sliders(),
        Icons::menu(),        Icons::more(),          Icons::moreVertical(), Icons::grid(),
        Icons::list(),        Icons::checklist(),     Icons::plus(),         Icons::minus(),
        Icons::close(),       Icons::check(),         Icons::plusCircle(),   Icons::minusCircle(),
        Icons::closeCircle(), Icons::checkCircle(),   Icons::arrowCircle(),  Icons::circle(),
        Icons::radio(),       Icons::square(),        Icons::checkSquare(),  Icons::toggle(),
        Icons::toggleOff(),   Icons::eye(),           Icons::eyeOff(),       Icons::pin(),
        Icons::bookmark(),    Icons::bookmarkSolid(), Icons::star(),         Icons::starSolid(),
        Icons::heart(),       Icons::heartSolid(),    Icons::flag(),         Icons::tag(),
        Icons::bell(),        Icons::bellOff(),       Icons::filter(),       Icons::sort(),
        Icons::sortDown(),    Icons::externalLink(),  Icons::share(),        Icons::download(),
        Icons::upload(),      Icons::refresh(),       Icons::sync(),         Icons::undo(),
        Icons::redo(),        Icons::copy(),          Icons::pencil(),       Icons::trash(),
        Icons::lock(),        Icons::unlock(),        Icons::key(),          Icons::shield(),
        Icons::shieldCheck(), Icons::bulb(),          Icons::wand(),         Icons::sparkles(),
        Icons::layers(),      Icons::expand(),        Icons::collapse(),     Icons::zoomIn(),
        Icons::zoomOut(),     Icons::grip(),          Icons::target(),       Icons::mapPin(),
        Icons::compass(),     Icons::lifebuoy()};
    return list;
}
