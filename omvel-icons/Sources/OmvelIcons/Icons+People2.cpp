// Transcribed icon data: more people, commerce, development and chart icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

// Head shared by personCheck(), personMinus() and personX() here and by personBase() in
// Icons+Signs.cpp, so a change moves the head in each of them. It spans x 5.25 to 12.75, which
// leaves the right side free for a mark centered near x = 18.75.
const Outline &figureHead()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Being local to the function, it is ready whenever another source file first asks for it,
    // whatever order the files' statics start up in.
    static const Outline outline = Outline::circle(9, 7.75, 3.75);
    return outline;
}

// Ring behind personCircle(), frown() and meh(), and behind the icons made from circleBase() in
// Icons+Signs.cpp. With radius 9.25 around 12, 12 it spans 2.75 to 21.25 both ways.
// percentCircle() and chartDonut() spell out the same circle themselves, so they don't follow a
// change made here.
const Outline &face()
{
    static const Outline outline = Outline::circle(12, 12, 9.25);
    return outline;
}

} // namespace Shared

// The shoulders run from 6.4, 18.5 over 12, 14.75 to 17.6, 18.5. Their ends lie about 8.6 from the
// center, just inside the ring's radius of 9.25, so widening them soon makes them cross the ring.
const Glyph &personCircle()
{
    static const Glyph icon("person-circle", Part::body(Shared::face()),
                            Part::line(Outline::circle(12, 9.75, 3)),
                            Part::line("M6.4 18.5c1-2.3 3.1-3.75 5.6-3.75s4.6 1.45 5.6 3.75"));
    return icon;
}

// The bust path is repeated in personMinus(), personX() and personBase(), so edit the four copies
// together. The tick covers x 16 to 21.5 and y 7 to 11, which centers it on 18.75, 9, the point
// where the personBase() icons put their signs.
const Glyph &personCheck()
{
    // Adjacent literals join into one string, so the space that ends a piece matters. Without it
    // "-.55" and "1.25" would run together and be read as -.551 and .25.
    static const Glyph icon("person-check", Part::body(Shared::figureHead()),
                            Part::body("M2.5 19.5c0-2.8 2.85-4.5 6.5-4.5s6.5 1.7 6.5 4.5c0 .7-.55 "
                                       "1.25-1.25 1.25H3.75c-.7 0-1.25-.55-1.25-1.25Z"),
                            Part::line("M16 9l2 2 3.5-4"));
    return icon;
}

// The bar runs from 16.25 to 21.25, again centered on x = 18.75 to line up with the tick of
// personCheck().
const Glyph &personMinus()
{
    static const Glyph icon("person-minus", Part::body(Shared::figureHead()),
                            Part::body("M2.5 19.5c0-2.8 2.85-4.5 6.5-4.5s6.5 1.7 6.5 4.5c0 .7-.55 "
                                       "1.25-1.25 1.25H3.75c-.7 0-1.25-.55-1.25-1.25Z"),
                            Part::line("M16.25 9.25h5"));
    return icon;
}

// Two strokes of 4 by 4 cross at 18.75, 8.75, each starting with its own M so that no line joins
// them.
const Glyph &personX()
{
    static const Glyph icon("person-x", Part::body(Shared::figureHead()),
                            Part::body("M2.5 19.5c0-2.8 2.85-4.5 6.5-4.5s6.5 1.7 6.5 4.5c0 .7-.55 "
                                       "1.25-1.25 1.25H3.75c-.7 0-1.25-.55-1.25-1.25Z"),
                            Part::line("M16.75 6.75l4 4M20.75 6.75l-4 4"));
    return icon;
}

// The side figures are mirror images about x = 12, so paired x values add up to 24, as 5.5 with
// 18.5 and 2.25 with 21.75. Their heads are half circles: a radius of 2.5 over a chord of 5, with
// the sweep flag 0 on the left and 1 on the right turning each bulge outward.
const Glyph &team()
{
    static const Glyph icon(
        "team",
        Part::soft("M5.5 6.25a2.5 2.5 0 0 0 0 5M18.5 6.25a2.5 2.5 0 0 1 0 5M2.25 18.5c0-1.9 "
                   "1.2-3.25 3.25-3.75M21.75 18.5c0-1.9-1.2-3.25-3.25-3.75"),
        Part::body(Outline::circle(12, 8, 3.5)),
        Part::body("M5.75 19.25c0-2.75 2.75-4.5 6.25-4.5s6.25 1.75 6.25 4.5a1 1 0 0 1-1 1H6.75a1 1 "
                   "0 0 1-1-1Z"));
    return icon;
}

// Head and shoulders share the axis x = 8.25, the shoulders running from 5.25 to 11.25. The two
// text lines both start at x = 14 and are 4.5 long.
const Glyph &idCard()
{
    static const Glyph icon("id-card", Part::body(Outline::rect(2.25, 4.75, 19.5, 14.5, 3.5)),
                            Part::line(Outline::circle(8.25, 10.5, 2)),
                            Part::line("M5.25 15.5c.5-1.25 1.6-2 3-2s2.5.75 3 2M14 9.5h4.5"),
                            Part::soft("M14 13h4.5"));
    return icon;
}

// y grows downward, so the mouth frowns because its middle, at 14.35, has a smaller y than its
// ends at 16.25. The eyes sit 3 to either side of x = 12.
const Glyph &frown()
{
    static const Glyph icon("frown", Part::body(Shared::face()),
                            Part::solid(Outline::circle(9, 10, 1.2)),
                            Part::solid(Outline::circle(15, 10, 1.2)),
                            Part::line("M8.25 16.25c.9-1.25 2.2-1.9 3.75-1.9s2.85.65 3.75 1.9"));
    return icon;
}

// Uses the same eyes as frown(), written out again, so moving them in one icon leaves the other
// behind.
const Glyph &meh()
{
    static const Glyph icon("meh", Part::body(Shared::face()),
                            Part::solid(Outline::circle(9, 10, 1.2)),
                            Part::solid(Outline::circle(15, 10, 1.2)), Part::line("M8.5 15h7"));
    return icon;
}

// The fold starts and ends at y 9.75, x 3.25 and 20.75, a quarter unit inside the envelope's sides
// at 3 and 21.
const Glyph &mailOpen()
{
    static const Glyph icon(
        "mail-open",
        Part::body("M3 9.5l7.85-5.6a2 2 0 0 1 2.3 0L21 9.5v8.75a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2Z"),
        Part::line("M3.25 9.75l7.3 5.1a2.5 2.5 0 0 0 2.9 0l7.3-5.1"));
    return icon;
}

// The head's tip and the shaft's start are the same point, 3.75, 11, which makes the two subpaths
// meet. forward() holds a copy of this path.
const Glyph &reply()
{
    static const Glyph icon(
        "reply", Part::line("M9.5 5.25L3.75 11l5.75 5.75M3.75 11h9a7.5 7.5 0 0 1 7.5 7.5v.5"));
    return icon;
}

// The front arrow's tip sits at 6.25 instead of the 3.75 of reply(), and its shaft is 6.5 long
// instead of 9. Both therefore reach x = 12.75 before the bend, and the tail ends at 20.25, 19 in
// both icons.
const Glyph &replyAll()
{
    static const Glyph icon(
        "reply-all", Part::soft("M7.5 5.25L1.75 11l5.75 5.75"),
        Part::line("M12 5.25L6.25 11 12 16.75M6.25 11h6.5a7.5 7.5 0 0 1 7.5 7.5v.5"));
    return icon;
}

// Flips the path of reply() instead of writing new numbers. The string has to become an Outline
// first, since mirrored() is called on that type. The path is a copy, so a change to reply() must
// be repeated here.
const Glyph &forward()
{
    static const Glyph icon(
        "forward",
        Part::line(
            Outline("M9.5 5.25L3.75 11l5.75 5.75M3.75 11h9a7.5 7.5 0 0 1 7.5 7.5v.5").mirrored()));
    return icon;
}

// The two waves are quarter circles with nearly the same center, 14.5, 9.5 for the outer and
// 14.25, 9.75 for the inner, so they look parallel.
const Glyph &phoneCall()
{
    static const Glyph icon(
        "phone-call", Part::soft("M14.5 2.75a6.75 6.75 0 0 1 6.75 6.75"),
        Part::line("M14.25 6.25a3.5 3.5 0 0 1 3.5 3.5"),
        Part::body(
            "M5.9 3.25h2.35a1.5 1.5 0 0 1 1.45 1.1l.7 2.6a1.5 1.5 0 0 1-.45 1.5l-1.4 1.25a11 11 0 "
            "0 0 5.75 5.75l1.25-1.4a1.5 1.5 0 0 1 1.5-.45l2.6.7a1.5 1.5 0 0 1 1.1 1.45v2.35a1.75 "
            "1.75 0 0 1-1.9 1.75C10.6 20.3 3.7 13.4 4.15 5.15A1.75 1.75 0 0 1 5.9 3.25Z"));
    return icon;
}

// The back bubble is an open path that shows just what sticks out. It starts at x = 16.5, which is
// also how far right the front bubble's half ellipse reaches: 9.5 plus its radius of 7.
const Glyph &chats()
{
    static const Glyph icon(
        "chats",
        Part::soft("M16.5 7.25a5.75 5 0 0 1 4.75 8.25l.5 2.5-2.75-1.1a6.2 6.2 0 0 1-2.5.85"),
        Part::body("M9.5 3.25a7 6 0 0 1 0 12c-.6 0-1.2-.05-1.75-.2L4.5 16.5l.6-2.6A5.8 5.8 0 0 1 "
                   "2.5 9.25a7 6 0 0 1 7-6Z"));
    return icon;
}

// The flap leaves the wallet's top edge at 6, 5.75 and comes back to it at 16.8, 5.75. The clasp
// begins and ends on the right edge, 2.75 + 18.5 = 21.25. Moving the rectangle means moving both.
const Glyph &wallet()
{
    static const Glyph icon("wallet", Part::soft("M6 5.75l8.9-2.6a1.5 1.5 0 0 1 1.9 1.45v1.15"),
                            Part::body(Outline::rect(2.75, 5.75, 18.5, 14.5, 3.5)),
                            Part::line("M21.25 10.75h-4.5a2.25 2.25 0 0 0 0 4.5h4.5"));
    return icon;
}

// The columns at 6, 10, 14 and 18 are 4 apart and even about x = 12. Roof and ground line both run
// from 3 to 21.
const Glyph &bank()
{
    static const Glyph icon(
        "bank", Part::body(Outline::shape({{12, 2.75}, {21, 8.5}, {3, 8.5}}, 1.3)),
        Part::soft("M6 11.5v6M10 11.5v6M14 11.5v6M18 11.5v6"), Part::line("M3 20.5h18"));
    return icon;
}

// The curve passes x = 12 at y 4.5 on top and 18.5 below, exactly where the upper bar ends and the
// lower one starts. The bars thus touch the S without crossing it.
const Glyph &dollar()
{
    static const Glyph icon(
        "dollar",
        Part::line("M16.25 7c-.6-1.6-2.15-2.5-4.25-2.5-2.5 0-4.25 1.35-4.25 3.35 0 4.6 8.6 2.55 "
                   "8.6 7.35 0 2-1.9 3.3-4.35 3.3-2.15 0-3.75-.95-4.35-2.6M12 2.5v2M12 18.5v3"));
    return icon;
}

// The two corner marks are strokes only .01 long, so they show as dots. They sit opposite each
// other through the center: 5.75 + 18.25 and 9 + 15 both give 24.
const Glyph &cash()
{
    static const Glyph icon("cash", Part::body(Outline::rect(2.25, 5.75, 19.5, 12.5, 3)),
                            Part::line(Outline::circle(12, 12, 2.75)),
                            Part::soft("M5.75 9v.01M18.25 15v.01"));
    return icon;
}

// The back coin is an arc, not a whole circle, because the two would overlap: their centers are
// about 8.5 apart, while the radii add up to 12.25.
const Glyph &coins()
{
    static const Glyph icon("coins", Part::soft(Outline::arc(15.25, 8.75, 6, 285, 165)),
                            Part::body(Outline::circle(9, 14.5, 6.25)), Part::line("M9 11.9v5.2"));
    return icon;
}

const Glyph &percentCircle()
{
    static const Glyph icon(
        "percent-circle", Part::body(Outline::circle(12, 12, 9.25)), Part::line("M15.5 8.5l-7 7"),
        Part::solid(Outline::circle(9.1, 9.1, 1.3)), Part::solid(Outline::circle(14.9, 14.9, 1.3)));
    return icon;
}

// The awning's last two scallops have no letter of their own; numbers after a finished arc repeat
// the command. The middle scallop spans 6.5 with a radius of 3, which is too short, so by the SVG
// arc rule the radius grows to 3.25 and gives a half circle.
const Glyph &store()
{
    static const Glyph icon(
        "store", Part::soft("M5 12.25v7a1.5 1.5 0 0 0 1.5 1.5h11a1.5 1.5 0 0 0 1.5-1.5v-7"),
        Part::line("M10 20.75v-4.5h4v4.5"),
        Part::body("M4.25 3.25h15.5l1.5 5a3 3 0 0 1-6 .75 3 3 0 0 1-6.5 0 3 3 0 0 1-6-.75Z"));
    return icon;
}

// The cab starts at x 14.25, the right edge of the load box at 1.75 + 12.5, so the two shapes
// share that side.
const Glyph &truck()
{
    static const Glyph icon("truck", Part::body(Outline::rect(1.75, 5.5, 12.5, 11, 2.5)),
                            Part::body("M14.25 9h3.9c.5 0 .95.25 1.25.65l2.1 "
                                       "2.85c.2.25.25.55.25.85v2.65a1.5 1.5 0 0 1-1.5 1.5h-6Z"),
                            Part::full(Outline::circle(6.5, 17.5, 1.75)),
                            Part::full(Outline::circle(17.25, 17.5, 1.75)));
    return icon;
}

// The ribbon is even about x = 16.25, the seal's center. Its ends at 14.75 and 17.75, y 15.75 lie
// 2.5 from that center, just outside the seal's radius of 2.25.
const Glyph &certificate()
{
    static const Glyph icon("certificate", Part::body(Outline::rect(2.75, 3.5, 18.5, 13, 3)),
                            Part::soft("M6.5 7.5h11M6.5 11h6"),
                            Part::line("M14.75 15.75l-.75 5 2.25-1.25 2.25 1.25-.75-5"),
                            Part::full(Outline::circle(16.25, 13.75, 2.25)));
    return icon;
}

// The keys stand in columns at x 8, 12 and 16. The lower row has dots in the first two columns
// only, since the upright stroke from y 16 to 18 takes the third.
const Glyph &calculator()
{
    static const Glyph icon("calculator", Part::body(Outline::rect(4.25, 2.75, 15.5, 18.5, 3.5)),
                            Part::line(Outline::rect(7.75, 6, 8.5, 3.5, 1.1)),
                            Part::soft("M8 13h.01M12 13h.01M16 13h.01M8 16.75h.01M12 16.75h.01"),
                            Part::line("M16 16v2"));
    return icon;
}

// The handle ends at y 7, the top edge of the case, and the seam runs its full width from 2.75 to
// 21.25.
const Glyph &briefcase()
{
    static const Glyph icon(
        "briefcase", Part::line("M8.5 7V5a1.75 1.75 0 0 1 1.75-1.75h3.5A1.75 1.75 0 0 1 15.5 5v2"),
        Part::body(Outline::rect(2.75, 7, 18.5, 13.25, 3.25)),
        Part::soft("M2.75 12.5h18.5M10.5 12.5v1.5h3v-1.5"));
    return icon;
}

// The lowest window row leaves out the middle one, above the door. The door's posts stand on y
// 21.25, the bottom edge of the rectangle.
const Glyph &building()
{
    static const Glyph icon("building", Part::body(Outline::rect(5.25, 2.75, 13.5, 18.5, 3)),
                            Part::soft("M8.5 6.5h.01M12 6.5h.01M15.5 6.5h.01M8.5 10h.01M12 "
                                       "10h.01M15.5 10h.01M8.5 13.5h.01M15.5 13.5h.01"),
                            Part::line("M10 21.25v-4.5h4v4.5"));
    return icon;
}

// The inner facets end at y 20.25, half a unit above the stone's tip at 20.75, which keeps the
// strokes from piling up there.
const Glyph &gem()
{
    static const Glyph icon("gem", Part::body("M7.5 3.75h9l4.25 5.5L12 20.75 3.25 9.25Z"),
                            Part::soft("M3.25 9.25h17.5"),
                            Part::line("M9.25 9.25L12 20.25l2.75-11L12 3.75Z"));
    return icon;
}

// Lines stop at the rims of the nodes: 5.5 + 2.75 = 8.25, 18.5 - 2.75 = 15.75, and 17.5 - 2.75 =
// 14.75 for the branch. If a radius changes, these ends must follow.
const Glyph &gitMerge()
{
    static const Glyph icon(
        "git-merge", Part::line("M6.5 8.25v7.5M6.5 8.25c0 3 2.4 4.25 5.5 4.25h2.75"),
        Part::body(Outline::circle(6.5, 5.5, 2.75)), Part::body(Outline::circle(6.5, 18.5, 2.75)),
        Part::body(Outline::circle(17.5, 12.5, 2.75)));
    return icon;
}

// The soft branch starts on the lower right node's rim at y 15.75 and ends at 11.5, 6.5, which is
// also the tip of the arrowhead.
const Glyph &gitPullRequest()
{
    static const Glyph icon("git-pull-request", Part::soft("M17.5 15.75V9.5a3 3 0 0 0-3-3h-3"),
                            Part::line("M6.5 8.25v7.5M13.75 4.25L11.5 6.5l2.25 2.25"),
                            Part::body(Outline::circle(6.5, 5.5, 2.75)),
                            Part::body(Outline::circle(6.5, 18.5, 2.75)),
                            Part::body(Outline::circle(17.5, 18.5, 2.75)));
    return icon;
}

const Glyph &variable()
{
    static const Glyph icon(
        "variable",
        Part::soft("M4.5 4c-1.5 2.5-2 5.25-2 8s.5 5.5 2 8M19.5 4c1.5 2.5 2 5.25 2 8s-.5 5.5-2 8"),
        Part::line("M8 8.5l8 7M16 8.5l-8 7"));
    return icon;
}

const Glyph &regex()
{
    static const Glyph icon("regex", Part::line("M16 3.5v9M12.1 5.75l7.8 4.5M12.1 10.25l7.8-4.5"),
                            Part::full(Outline::rect(5, 15, 4, 4, 1.1)));
    return icon;
}

const Glyph &diff()
{
    static const Glyph icon("diff", Part::soft("M5 19.5h14"),
                            Part::line("M12 3.75v9M7.5 8.25h9M8 16h8"));
    return icon;
}

// The head's lower edge, 4 + 5.5, meets the handle's top at 9.5. Both pieces are turned by the
// same angle about the same point, which keeps them joined; change the two turned() calls
// together.
const Glyph &hammer()
{
    static const Glyph icon(
        "hammer", Part::body(Outline::rect(10.4, 9.5, 3.2, 10.75, 1.4).turned(40, 12, 12)),
        Part::body(Outline::rect(5.75, 4, 12.5, 5.5, 1.75).turned(40, 12, 12)));
    return icon;
}

const Glyph &breakpoint()
{
    static const Glyph icon(
        "breakpoint",
        Part::body(Outline::shape({{3.25, 7}, {14.5, 7}, {20.75, 12}, {14.5, 17}, {3.25, 17}}, 2)));
    return icon;
}

// The strokes cross at 12, 12 and look equally long because 14.7 by 8.5 gives about 17, the length
// of the upright one.
const Glyph &asterisk()
{
    static const Glyph icon("asterisk",
                            Part::line("M12 3.5v17M4.65 7.75l14.7 8.5M4.65 16.25l14.7-8.5"));
    return icon;
}

// The joints change sides from row to row, 9, 15, 9, and each spans exactly one row between the
// lines at 9.5 and 14.5.
const Glyph &wall()
{
    static const Glyph icon("wall", Part::body(Outline::rect(2.75, 4.25, 18.5, 15.5, 3.25)),
                            Part::soft("M2.75 9.5h18.5M2.75 14.5h18.5"),
                            Part::line("M9 4.25V9.5M15 9.5v5M9 14.5v5.25"));
    return icon;
}

const Glyph &codeBlock()
{
    static const Glyph icon("code-block", Part::body(Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75)),
                            Part::line("M9.75 9L7 12l2.75 3M14.25 9L17 12l-2.75 3"));
    return icon;
}

const Glyph &lambda()
{
    static const Glyph icon(
        "lambda", Part::soft("M3.5 20.5h17"),
        Part::line("M6.5 18l5.25-9.5M8.5 3.5h1.25c1.1 0 2 .6 2.45 1.6l5.3 12.9"));
    return icon;
}

const Glyph &parentheses()
{
    static const Glyph icon("parentheses",
                            Part::line("M8.25 3.5C5.9 5.9 4.75 8.75 4.75 12s1.15 6.1 3.5 8.5M15.75 "
                                       "3.5c2.35 2.4 3.5 5.25 3.5 8.5s-1.15 6.1-3.5 8.5"));
    return icon;
}

const Glyph &slashSquare()
{
    static const Glyph icon("slash-square", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line("M14.5 7.5l-5 9"));
    return icon;
}

const Glyph &graph()
{
    static const Glyph icon(
        "graph", Part::soft("M8 6.3l8 .9M6 8.45l1.5 7.6M10.5 18.25l4.75-.95M18.3 10l-.6 4.75"),
        Part::body(Outline::circle(5.5, 6, 2.5)), Part::body(Outline::circle(18.5, 7.5, 2.5)),
        Part::body(Outline::circle(8, 18.5, 2.5)), Part::body(Outline::circle(17.5, 17, 2.25)));
    return icon;
}

const Glyph &kanban()
{
    static const Glyph icon("kanban", Part::body(Outline::rect(3.25, 3.75, 5, 13, 1.75)),
                            Part::body(Outline::rect(9.5, 3.75, 5, 8, 1.75)),
                            Part::body(Outline::rect(15.75, 3.75, 5, 16.5, 1.75)));
    return icon;
}

// The ridge is written twice: once closed down to y 20.25 for the toned area and once open for the
// line. Change both strings together or the line leaves the area's edge.
const Glyph &chartArea()
{
    static const Glyph icon(
        "chart-area", Part::tone("M3.75 16l4.25-5 3.5 3 4.5-7 4.25 4.5v8.75H3.75Z"),
        Part::soft("M3.5 20.5h17"), Part::line("M3.75 16l4.25-5 3.5 3 4.5-7 4.25 4.5"));
    return icon;
}

// Adding the hole to the disc makes a ring, and the line circle of radius 4 draws its inner rim.
// The upper divider runs from 2.75 to 8, which is 12 - 9.25 to 12 - 4.
const Glyph &chartDonut()
{
    static const Glyph icon(
        "chart-donut", Part::body(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 4)),
        Part::line(Outline::circle(12, 12, 4)), Part::line("M12 2.75V8M15.5 14l4.6 2.6"));
    return icon;
}

const Glyph &chartScatter()
{
    static const Glyph icon("chart-scatter",
                            Part::soft("M3.5 3.5v14.25a2.75 2.75 0 0 0 2.75 2.75H20.5"),
                            Part::solid(Outline::circle(8.5, 14.75, 1.6)),
                            Part::solid(Outline::circle(12.25, 10.25, 1.6)),
                            Part::solid(Outline::circle(16, 13.25, 1.6)),
                            Part::solid(Outline::circle(18.5, 6.25, 1.6)));
    return icon;
}

const Glyph &chartBarHorizontal()
{
    static const Glyph icon("chart-bar-horizontal",
                            Part::body(Outline::rect(3.25, 3.25, 12, 4.75, 1.6)),
                            Part::body(Outline::rect(3.25, 9.6, 17.5, 4.75, 1.6)),
                            Part::body(Outline::rect(3.25, 16, 8, 4.75, 1.6)));
    return icon;
}

const Glyph &sparkline()
{
    static const Glyph icon("sparkline", Part::soft("M2.75 20.25h18.5"),
                            Part::line("M2.75 14.5l3.5-4 3 2.5 3.5-6.5 3.25 5 2.5-2.5 2.75 1.75"));
    return icon;
}

// Cells of 5 stand at 3.25, 9.5 and 15.75. The two soft corners are inset by .45 on each side, so
// 15.75 becomes 16.2 and 5 becomes 4.1.
const Glyph &heatmap()
{
    static const Glyph icon(
        "heatmap", Part::solid(Outline::rect(3.25, 3.25, 5, 5, 1.4)),
        Part::solid(Outline::rect(9.5, 9.5, 5, 5, 1.4)),
        Part::solid(Outline::rect(15.75, 15.75, 5, 5, 1.4)),
        Part::tone(Outline::rect(9.5, 3.25, 5, 5, 1.4)),
        Part::tone(Outline::rect(3.25, 9.5, 5, 5, 1.4)),
        Part::tone(Outline::rect(15.75, 9.5, 5, 5, 1.4)),
        Part::tone(Outline::rect(9.5, 15.75, 5, 5, 1.4)),
        Part::soft(Outline::rect(16.2, 3.7, 4.1, 4.1, 1) + Outline::rect(3.7, 16.2, 4.1, 4.1, 1)));
    return icon;
}

// The toned left pane repeats the frame's corner radius of 3.75 but ends square at x 11.5, under
// the upright divider.
const Glyph &treemap()
{
    static const Glyph icon(
        "treemap",
        Part::tone("M11.5 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5v9a3.75 3.75 0 0 0 3.75 3.75h5Z"),
        Part::soft("M11.5 12h9.75M16.5 12v8.25"),
        Part::line(Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75)), Part::line("M11.5 3.75v16.5"));
    return icon;
}

const Glyph &gantt()
{
    static const Glyph icon("gantt", Part::body(Outline::rect(3.25, 4, 9, 4.25, 1.5)),
                            Part::body(Outline::rect(8, 9.9, 10, 4.25, 1.5)),
                            Part::body(Outline::rect(13, 15.75, 7.75, 4.25, 1.5)));
    return icon;
}

// The gaps are 2.5 in both directions: 10.75 to 13.25 between the columns, 13.75 to 16.25 on the
// left and 7.75 to 10.25 on the right.
const Glyph &dashboard()
{
    static const Glyph icon("dashboard", Part::body(Outline::rect(3.25, 3.25, 7.5, 10.5, 2.4)),
                            Part::body(Outline::rect(13.25, 10.25, 7.5, 10.5, 2.4)),
                            Part::soft(Outline::rect(13.25, 3.25, 7.5, 4.5, 1.9) +
                                       Outline::rect(3.25, 16.25, 7.5, 4.5, 1.9)));
    return icon;
}

// Wicks stop where the bodies begin, at 7 and 15 on the left and at 9 and 16 on the right, so they
// don't run through the body.
const Glyph &candles()
{
    static const Glyph icon("candles", Part::line("M7 3.5V7M7 15v5.5M17 5.5V9M17 16v3"),
                            Part::body(Outline::rect(4.75, 7, 4.5, 8, 1.3)),
                            Part::full(Outline::rect(14.75, 9, 4.5, 7, 1.3)));
    return icon;
}

// The bars differ in height but share a floor: 13 + 7.75, 10.5 + 10.25 and 14.5 + 6.25 all give
// 20.75. When changing a height, change y by the same amount.
const Glyph &chartCombo()
{
    static const Glyph icon("chart-combo", Part::body(Outline::rect(3.25, 13, 4.25, 7.75, 1.4)),
                            Part::body(Outline::rect(9.9, 10.5, 4.25, 10.25, 1.4)),
                            Part::body(Outline::rect(16.5, 14.5, 4.25, 6.25, 1.4)),
                            Part::line("M3.5 9.5l6.5-5 6.5 3.5 4.5-3.25"));
    return icon;
}

} // namespace Icons

// The first call builds the 14 icons through their accessors and copies them into the list, in the
// order written. A new accessor above stays out of the list until it is added here.
const QList<Glyph> &Glyph::peopleMore()
{
    static const QList<Glyph> list{
        Icons::personCircle(), Icons::personCheck(), Icons::personMinus(), Icons::personX(),
        Icons::team(),         Icons::idCard(),      Icons::frown(),       Icons::meh(),
        Icons::mailOpen(),     Icons::reply(),       Icons::replyAll(),    Icons::forward(),
        Icons::phoneCall(),    Icons::chats()};
    return list;
}

// Holds 13 icons, gem() last. Later calls return the same list, so its order and contents don't
// change while the program runs.
const QList<Glyph> &Glyph::commerceMore()
{
    static const QList<Glyph> list{Icons::wallet(),     Icons::bank(),      Icons::dollar(),
                                   Icons::cash(),       Icons::coins(),     Icons::percentCircle(),
                                   Icons::store(),      Icons::truck(),     Icons::certificate(),
                                   Icons::calculator(), Icons::briefcase(), Icons::building(),
                                   Icons::gem()};
    return list;
}

// The 15 entries include graph() and kanban(), which are therefore found with the development
// icons and not in chartsMore().
const QList<Glyph> &Glyph::developmentMore()
{
    static const QList<Glyph> list{
        Icons::gitMerge(),    Icons::gitPullRequest(), Icons::variable(),   Icons::regex(),
        Icons::diff(),        Icons::hammer(),         Icons::breakpoint(), Icons::asterisk(),
        Icons::wall(),        Icons::codeBlock(),      Icons::lambda(),     Icons::parentheses(),
        Icons::slashSquare(), Icons::graph(),          Icons::kanban()};
    return list;
}

// Collects the 11 chart icons. Keep one entry for each accessor, since a repeated call would put
// the same icon in the list twice.
const QList<Glyph> &Glyph::chartsMore()
{
    static const QList<Glyph> list{
        Icons::chartArea(), Icons::chartDonut(), Icons::chartScatter(), Icons::chartBarHorizontal(),
        Icons::sparkline(), Icons::heatmap(),    Icons::treemap(),      Icons::gantt(),
        Icons::dashboard(), Icons::candles(),    Icons::chartCombo()};
    return list;
}
