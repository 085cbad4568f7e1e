// Transcribed icon data: more interface, arrow, key and status icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

// Single outline shared by plusSquare, minusSquare and closeSquare, so a change to its numbers
// reshapes all three frames together. The function hands out a reference to a static, which stays
// valid for callers that keep it.
const Outline &roundBox()
{
    // Starting at 3.25 with a size of 17.5 ends at 20.75, which centres the box on 12, 12. The
    // marks laid over it rely on that centre.
    static const Outline outline = Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25);
    return outline;
}

} // namespace Shared

// Built on the first call and returned by reference from then on, the pattern the other icon
// functions here repeat. C++ guarantees that a local static is initialised once, even when threads
// race to make the first call.
const Glyph &plusSquare()
{
    // The path holds two separate strokes, since the second M lifts the pen. Both run from 8 to
    // 16, so they cross at the centre of the box.
    static const Glyph icon("plus-square", Part::body(Shared::roundBox()),
                            Part::line("M12 8v8M8 12h8"));
    return icon;
}

const Glyph &minusSquare()
{
    static const Glyph icon("minus-square", Part::body(Shared::roundBox()), Part::line("M8 12h8"));
    return icon;
}

const Glyph &closeSquare()
{
    // The diagonals run from 9 to 15 on both axes, shorter than the 8 to 16 of the plus but still
    // crossing at 12, 12.
    static const Glyph icon("close-square", Part::body(Shared::roundBox()),
                            Part::line("M9 9l6 6M15 9l-6 6"));
    return icon;
}

const Glyph &circleDashed()
{
    // Eight dashes of 22 degrees with gaps of 23 fill the circle, because 8 times 45 is 360. The
    // line dashes are centred on 0, 90, 180 and 270 and the soft ones on 45, 135, 225 and 315. The
    // first arc goes from 349 to 11, so its end is smaller than its start and it passes through 0.
    // Changing one dash means shifting both of its angles to keep the gaps even.
    static const Glyph icon(
        "circle-dashed",
        Part::line(Outline::arc(12, 12, 9.25, 349, 11) + Outline::arc(12, 12, 9.25, 79, 101) +
                   Outline::arc(12, 12, 9.25, 169, 191) + Outline::arc(12, 12, 9.25, 259, 281)),
        Part::soft(Outline::arc(12, 12, 9.25, 34, 56) + Outline::arc(12, 12, 9.25, 124, 146) +
                   Outline::arc(12, 12, 9.25, 214, 236) + Outline::arc(12, 12, 9.25, 304, 326)));
    return icon;
}

const Glyph &circleHalf()
{
    // The solid half starts at the top of the circle, 12 minus 9.25 giving 2.75, and drops 18.5 to
    // the bottom. The sweep flag of 0 bends the arc through the left side, and Z closes it along
    // the vertical diameter. A flag of 1 would fill the right half instead.
    static const Glyph icon("circle-half", Part::line(Outline::circle(12, 12, 9.25)),
                            Part::solid("M12 2.75a9.25 9.25 0 0 0 0 18.5Z"));
    return icon;
}

const Glyph &inbox()
{
    // The tray line begins at 3.25, 13.5 and its steps add up to x 20.75 at the same height, which
    // are the two points where the body's slanted sides meet its upright ones. Moving those
    // corners in the body means moving both ends of the line as well.
    static const Glyph icon(
        "inbox",
        Part::body("M3.25 13.5l2.6-7.4a2.75 2.75 0 0 1 2.6-1.85h7.1a2.75 2.75 0 0 1 2.6 1.85l2.6 "
                   "7.4v3.75a2.75 2.75 0 0 1-2.75 2.75H6a2.75 2.75 0 0 1-2.75-2.75Z"),
        Part::line(
            "M3.25 13.5h4.4c.5 0 .92.35 1.02.83a3.4 3.4 0 0 0 6.66 0c.1-.48.52-.83 1.02-.83h4.4"));
    return icon;
}

const Glyph &logIn()
{
    // The bracket is open on the left, and the arrow enters from x 3.75 and stops at 14.25, inside
    // the bracket.
    static const Glyph icon("log-in",
                            Part::soft("M13.5 3.75h3.75a3 3 0 0 1 3 3v10.5a3 3 0 0 1-3 3H13.5"),
                            Part::line("M3.75 12h10.5M10.5 8.25L14.25 12l-3.75 3.75"));
    return icon;
}

const Glyph &logOut()
{
    // The bracket is the logIn bracket mirrored about x 12, for example 13.5 becoming 10.5. The
    // arrow is not mirrored: it is the same right-pointing arrow moved 6 units, so it starts
    // inside the bracket at 9.75 and leaves to 20.25.
    static const Glyph icon("log-out",
                            Part::soft("M10.5 3.75H6.75a3 3 0 0 0-3 3v10.5a3 3 0 0 0 3 3h3.75"),
                            Part::line("M9.75 12h10.5M16.5 8.25L20.25 12l-3.75 3.75"));
    return icon;
}

const Glyph &paperclip()
{
    // One continuous stroke: the three arcs shrink from radius 4.6 to 3.05 to 1.5, so the wire
    // turns inside itself. The segments are relative, so altering one moves everything after it.
    static const Glyph icon(
        "paperclip", Part::line("M19.5 11.25l-7.6 7.6a4.6 4.6 0 0 1-6.5-6.5l7.95-7.95a3.05 3.05 0 "
                                "0 1 4.3 4.3l-7.9 7.9a1.5 1.5 0 0 1-2.15-2.15l7.25-7.25"));
    return icon;
}

const Glyph &magnet()
{
    // The outer radius of 6.75 less the inner radius of 2.75 gives 4, the width of the legs, so
    // the bend keeps the same thickness as the straight parts. The two short lines at y 7.5 span
    // those legs exactly, from 5.25 to 9.25 and from 14.75 to 18.75.
    static const Glyph icon(
        "magnet",
        Part::body("M5.25 3.75h4v7.75a2.75 2.75 0 0 0 5.5 0V3.75h4v7.75a6.75 6.75 0 0 1-13.5 0Z"),
        Part::line("M5.25 7.5h4M14.75 7.5h4"));
    return icon;
}

const Glyph &anchor()
{
    // The shaft starts at y 7.75, the bottom of the ring (5.25 plus 2.5), so no stroke runs
    // through the ring's opening.
    static const Glyph icon("anchor", Part::body(Outline::circle(12, 5.25, 2.5)),
                            Part::line("M12 7.75v13.5M8.5 11h7M4.5 13.5a7.5 7.5 0 0 0 15 0"));
    return icon;
}

const Glyph &fingerprint()
{
    // The h.01 segment is a stroke with almost no length, which shows as a dot when drawn with
    // round caps. Removing it as a leftover would lose that dot.
    static const Glyph icon(
        "fingerprint",
        Part::soft("M5.25 8.5a7.75 7.75 0 0 1 13.5 0M4 14.25h.01M20 14.25c0 2-.3 3.6-.9 5"),
        Part::line("M8.5 20.25c.9-1.9 1.25-4 1.25-6.25a2.25 2.25 0 0 1 4.5 0c0 2.5-.35 4.75-1.25 "
                   "6.75M6.75 18c.6-1.3.75-2.6.75-4a4.5 4.5 0 0 1 9 0c0 1-.05 2-.2 3"));
    return icon;
}

const Glyph &scan()
{
    // Four separate corner strokes, each starting with its own M, leave the middle of every side
    // open. selectAll repeats this same path, so the two should be edited together if the frames
    // are to match.
    static const Glyph icon(
        "scan",
        Part::soft(
            "M3.75 8V6.5a2.75 2.75 0 0 1 2.75-2.75H8M16 3.75h1.5a2.75 2.75 0 0 1 2.75 2.75V8M20.25 "
            "16v1.5a2.75 2.75 0 0 1-2.75 2.75H16M8 20.25H6.5a2.75 2.75 0 0 1-2.75-2.75V16"),
        Part::line("M7.5 12h9"));
    return icon;
}

const Glyph &qrCode()
{
    // The three large squares are 7 wide, so their centres fall at 6.75 and 17.25, where the soft
    // part places its h.01 dots. Moving a square means moving its dot too.
    static const Glyph icon(
        "qr-code", Part::body(Outline::rect(3.25, 3.25, 7, 7, 2)),
        Part::body(Outline::rect(13.75, 3.25, 7, 7, 2)),
        Part::body(Outline::rect(3.25, 13.75, 7, 7, 2)),
        Part::solid(Outline::rect(13.25, 13.25, 3.25, 3.25, 0.9)),
        Part::solid(Outline::rect(18, 18, 3.25, 3.25, 0.9)),
        Part::soft("M6.75 6.75h.01M17.25 6.75h.01M6.75 17.25h.01M18 13.25h3.25M13.25 18v3.25"));
    return icon;
}

const Glyph &barcode()
{
    // Soft and line bars interleave from left to right: 4, 6.5, 8.75, 11, 13, 15, 17.25, 20. The
    // spacing varies between 2 and 2.75, so the bars do not sit on a regular step.
    static const Glyph icon("barcode", Part::soft("M6.5 5v14M11 5v14M15 5v14"),
                            Part::line("M4 5v14M8.75 5v14M13 5v14M17.25 5v14M20 5v14"));
    return icon;
}

const Glyph &crosshair()
{
    // The circle spans 5 to 19, while the ticks run from 2.5 to 8 and from 16 to 21.5. They
    // therefore cross the ring and leave the centre open.
    static const Glyph icon("crosshair", Part::body(Outline::circle(12, 12, 7)),
                            Part::line("M12 2.5v5.5M12 16v5.5M2.5 12H8M16 12h5.5"));
    return icon;
}

const Glyph &cursor()
{
    static const Glyph icon(
        "cursor", Part::body("M5.25 3.6l13.4 6.05a.8.8 0 0 1-.1 1.5l-5.35 1.55a1.5 1.5 0 0 0-1 "
                             "1l-1.55 5.35a.8.8 0 0 1-1.5.1L3.1 5.75a1.6 1.6 0 0 1 2.15-2.15Z"));
    return icon;
}

const Glyph &cursorClick()
{
    static const Glyph icon(
        "cursor-click", Part::soft("M9 2.75v2.5M3.9 4.9l1.75 1.75M2.75 10h2.5M14.1 4.9l-1.75 1.75"),
        Part::body("M9.2 8.6l10.4 4.7a.7.7 0 0 1-.1 1.3l-4.1 1.2a1.3 1.3 0 0 0-.85.85l-1.2 "
                   "4.1a.7.7 0 0 1-1.3.1L7.35 10.45a1.4 1.4 0 0 1 1.85-1.85Z"));
    return icon;
}

const Glyph &accessibility()
{
    // Arms and legs share the spine: both arms meet at 12, 10.5, where the spine begins, and both
    // legs leave from 12, 13.75. The second leg needs its own M to return to that point.
    static const Glyph icon(
        "accessibility", Part::body(Outline::circle(12, 12, 9.25)),
        Part::solid(Outline::circle(12, 7, 1.3)),
        Part::line("M7.25 9.5l4.75 1 4.75-1M12 10.5v3.25l-2.5 4.5M12 13.75l2.5 4.5"));
    return icon;
}

const Glyph &award()
{
    // The ribbon's ends at 8.5, 14.25 and 15.5, 14.25 lie about 6.31 from the medal's centre, just
    // outside its radius of 6.25. A larger medal would overlap them.
    static const Glyph icon("award", Part::soft("M8.5 14.25l-1.75 6.5 5.25-2.5 5.25 2.5-1.75-6.5"),
                            Part::body(Outline::circle(12, 9, 6.25)));
    return icon;
}

const Glyph &infinity()
{
    // The path passes through 12, 12 in the middle and ends there again. The s command reflects
    // the previous control point, which keeps the curve smooth across the centre; replacing it
    // with a c needs 1.75, -2.25 as the first control point.
    static const Glyph icon(
        "infinity",
        Part::line("M12 12c-1.75-2.25-3.25-3.5-5-3.5a3.5 3.5 0 0 0 0 7c1.75 0 3.25-1.25 "
                   "5-3.5s3.25-3.5 5-3.5a3.5 3.5 0 0 1 0 7c-1.75 0-3.25-1.25-5-3.5Z"));
    return icon;
}

const Glyph &sparkle()
{
    static const Glyph icon(
        "sparkle", Part::body("M12 2.75c.8 5.5 3.75 8.45 9.25 9.25-5.5.8-8.45 3.75-9.25 "
                              "9.25-.8-5.5-3.75-8.45-9.25-9.25 5.5-.8 8.45-3.75 9.25-9.25Z"));
    return icon;
}

const Glyph &bellRing()
{
    // The bell and clapper paths are the same as in bellDot, so a change to the bell's shape has
    // to be made in both places.
    static const Glyph icon(
        "bell-ring", Part::soft("M3.25 8.5a9 9 0 0 1 2.5-4.75M20.75 8.5a9 9 0 0 0-2.5-4.75"),
        Part::body("M12 3a6.25 6.25 0 0 0-6.25 6.25v3.3c0 .95-.32 1.87-.9 2.6l-.95 1.2a1.05 1.05 0 "
                   "0 0 .82 1.7h14.56a1.05 1.05 0 0 0 .82-1.7l-.95-1.2a4.2 4.2 0 0 "
                   "1-.9-2.6v-3.3A6.25 6.25 0 0 0 12 3Z"),
        Part::line("M9.6 20.6a2.6 2.6 0 0 0 4.8 0"));
    return icon;
}

const Glyph &bellDot()
{
    // The dot covers x 15.25 to 21.25 and y 2.5 to 8.5, overlapping the bell's upper right
    // shoulder.
    static const Glyph icon(
        "bell-dot",
        Part::body("M12 3a6.25 6.25 0 0 0-6.25 6.25v3.3c0 .95-.32 1.87-.9 2.6l-.95 1.2a1.05 1.05 0 "
                   "0 0 .82 1.7h14.56a1.05 1.05 0 0 0 .82-1.7l-.95-1.2a4.2 4.2 0 0 "
                   "1-.9-2.6v-3.3A6.25 6.25 0 0 0 12 3Z"),
        Part::line("M9.6 20.6a2.6 2.6 0 0 0 4.8 0"), Part::solid(Outline::circle(18.25, 5.5, 3)));
    return icon;
}

const Glyph &bookmarks()
{
    // The rear bookmark is an open stroke showing just its top and right edge, since the front one
    // occupies x 4.75 to 15.75 and would cover the rest.
    static const Glyph icon(
        "bookmarks", Part::soft("M9.5 2.75h6.25a2.75 2.75 0 0 1 2.75 2.75v12.25"),
        Part::body("M4.75 8.25a2.5 2.5 0 0 1 2.5-2.5h6a2.5 2.5 0 0 1 2.5 2.5v11.9a.85.85 0 0 "
                   "1-1.35.7L10.25 18l-4.15 2.85a.85.85 0 0 1-1.35-.7Z"));
    return icon;
}

const Glyph &bookmarkPlus()
{
    static const Glyph icon(
        "bookmark-plus",
        Part::body("M5.75 5.5A2.75 2.75 0 0 1 8.5 2.75h7a2.75 2.75 0 0 1 2.75 2.75v14.6a.9.9 0 0 "
                   "1-1.42.73L12 17.4l-4.83 3.43a.9.9 0 0 1-1.42-.73Z"),
        Part::line("M12 6.75v5.5M9.25 9.5h5.5"));
    return icon;
}

const Glyph &eyeClosed()
{
    static const Glyph icon(
        "eye-closed",
        Part::soft("M4.5 14.5l-1.75 2M19.5 14.5l1.75 2M9.25 16.75L8.5 19.25M14.75 16.75l.75 2.5"),
        Part::line("M2.5 10.5c2 3.4 5.4 5.5 9.5 5.5s7.5-2.1 9.5-5.5"));
    return icon;
}

const Glyph &shieldAlert()
{
    // The shield path is repeated in shieldX, so the two need the same edits. The mark's line
    // stops at y 12.5 and the dot starts at 14.35 (15.5 less 1.15), leaving a gap between them.
    static const Glyph icon(
        "shield-alert",
        Part::body(
            "M12 2.75l6.95 2.5c.48.17.8.63.8 1.13v5.12c0 4.5-2.95 8.2-7.35 9.65-.26.09-.54.09-.8 "
            "0-4.4-1.45-7.35-5.15-7.35-9.65V6.38c0-.5.32-.96.8-1.13L12 2.75Z"),
        Part::line("M12 7.5v5"), Part::solid(Outline::circle(12, 15.5, 1.15)));
    return icon;
}

const Glyph &listPlus()
{
    // The plus is centred on 17.5, 17.5, level with the third row. That row ends at x 11.25, 3
    // units before the plus begins at 14.25.
    static const Glyph icon("list-plus", Part::soft("M3.75 6.5h16.5M3.75 12h10.5"),
                            Part::line("M3.75 17.5h7.5M17.5 14.25v6.5M14.25 17.5h6.5"));
    return icon;
}

const Glyph &listOrdered()
{
    // The numerals are drawn as strokes rather than text, so no font is involved. The 1 spans y
    // 4.5 to 8.5, which centres it on the first row at 6.5.
    static const Glyph icon(
        "list-ordered", Part::soft("M10.5 6.5h10M10.5 12h10M10.5 17.5h10"),
        Part::line(
            "M4.25 5.25l1.25-.75v4M3.75 14.25a1.5 1.5 0 0 1 2.75.75c0 1.25-2.75 2.25-2.75 3.5h3"));
    return icon;
}

const Glyph &moreCircle()
{
    static const Glyph icon("more-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(7.75, 12, 1.2)),
                            Part::solid(Outline::circle(12, 12, 1.2)),
                            Part::solid(Outline::circle(16.25, 12, 1.2)));
    return icon;
}

const Glyph &selectAll()
{
    static const Glyph icon(
        "select-all",
        Part::soft(
            "M3.75 8V6.5a2.75 2.75 0 0 1 2.75-2.75H8M16 3.75h1.5a2.75 2.75 0 0 1 2.75 2.75V8M20.25 "
            "16v1.5a2.75 2.75 0 0 1-2.75 2.75H16M8 20.25H6.5a2.75 2.75 0 0 1-2.75-2.75V16"),
        Part::body(Outline::rect(7.5, 7.5, 9, 9, 2.25)));
    return icon;
}

const Glyph &umbrella()
{
    // The canopy is half a disc of radius 9.25 on a base at y 12.25, so its top is at 3. The tip
    // starts there, and the handle starts at the base.
    static const Glyph icon("umbrella", Part::body("M2.75 12.25a9.25 9.25 0 0 1 18.5 0Z"),
                            Part::line("M12 3v-.5M12 12.25v6.25a2.5 2.5 0 0 0 5 0"));
    return icon;
}

const Glyph &boltCircle()
{
    static const Glyph icon("bolt-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12.75 6.5L8.75 12.75h3.5l-1 4.75 4-6.25h-3.5Z"));
    return icon;
}

const Glyph &shareNodes()
{
    // The links stop at the rims instead of the centres. For the first node, 18 less 15.6 is 2.4
    // and 6.55 less 5.25 is 1.3, a distance of about 2.73 against a radius of 2.75. Moving or
    // resizing a node therefore means recomputing the link ends.
    static const Glyph icon("share-nodes", Part::soft("M15.6 6.55L8.4 10.7M8.4 13.3l7.2 4.15"),
                            Part::body(Outline::circle(18, 5.25, 2.75)),
                            Part::body(Outline::circle(6, 12, 2.75)),
                            Part::body(Outline::circle(18, 18.75, 2.75)));
    return icon;
}

const Glyph &rss()
{
    // Both arcs turn about 4.5, 19.5, with radii of 15 and 8.75, which keeps the bands concentric.
    static const Glyph icon("rss", Part::soft("M4.5 4.5a15 15 0 0 1 15 15"),
                            Part::line("M4.5 10.75a8.75 8.75 0 0 1 8.75 8.75"),
                            Part::solid(Outline::circle(5.4, 18.6, 1.9)));
    return icon;
}

const Glyph &arrowUpLeft()
{
    // The head's corner sits on the shaft's end at 6.75, 6.75, and its arms are 8.75 long.
    // arrowDownRight is this figure turned by half a circle.
    static const Glyph icon("arrow-up-left",
                            Part::line("M17.25 17.25L6.75 6.75M15.5 6.75H6.75v8.75"));
    return icon;
}

const Glyph &arrowDownRight()
{
    static const Glyph icon("arrow-down-right",
                            Part::line("M6.75 6.75l10.5 10.5M8.5 17.25h8.75V8.5"));
    return icon;
}

const Glyph &arrowUpCircle()
{
    // The arrow runs from y 16.25 to 7.75, 4.25 either side of the centre, with head arms stepping
    // 3.5 each way. The down and left versions use the same measures turned to their direction.
    static const Glyph icon("arrow-up-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 16.25v-8.5M8.5 11.25L12 7.75l3.5 3.5"));
    return icon;
}

const Glyph &arrowDownCircle()
{
    static const Glyph icon("arrow-down-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 7.75v8.5M8.5 12.75l3.5 3.5 3.5-3.5"));
    return icon;
}

const Glyph &arrowLeftCircle()
{
    static const Glyph icon("arrow-left-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M16.25 12h-8.5M11.25 8.5L7.75 12l3.5 3.5"));
    return icon;
}

const Glyph &cornerUpRight()
{
    static const Glyph icon(
        "corner-up-right",
        Part::line("M5 19.25v-6.5a3.5 3.5 0 0 1 3.5-3.5h10.75M15 13.5l4.25-4.25L15 5"));
    return icon;
}

const Glyph &cornerDownLeft()
{
    // This is cornerUpRight turned half a circle about 12, 12: each point x, y becomes 24 - x, 24
    // - y, so the tip at 19.25, 9.25 lands on 4.75, 14.75.
    static const Glyph icon(
        "corner-down-left",
        Part::line("M19 4.75v6.5a3.5 3.5 0 0 1-3.5 3.5H4.75M9 10.5l-4.25 4.25L9 19"));
    return icon;
}

const Glyph &arrowToTop()
{
    // The tip stops at 7.5, which is 3.75 short of the bar at 3.75. The other three arrow-to icons
    // keep the same gap, for example 20.25 less 16.5 in arrowToBottom.
    static const Glyph icon("arrow-to-top", Part::soft("M4.5 3.75h15"),
                            Part::line("M12 20.25V7.5M7.5 12L12 7.5l4.5 4.5"));
    return icon;
}

const Glyph &arrowToBottom()
{
    static const Glyph icon("arrow-to-bottom", Part::soft("M4.5 20.25h15"),
                            Part::line("M12 3.75V16.5M7.5 12l4.5 4.5 4.5-4.5"));
    return icon;
}

const Glyph &arrowToLeft()
{
    static const Glyph icon("arrow-to-left", Part::soft("M3.75 4.5v15"),
                            Part::line("M20.25 12H7.5M12 7.5L7.5 12l4.5 4.5"));
    return icon;
}

const Glyph &arrowToRight()
{
    static const Glyph icon("arrow-to-right", Part::soft("M20.25 4.5v15"),
                            Part::line("M3.75 12H16.5M12 7.5l4.5 4.5-4.5 4.5"));
    return icon;
}

const Glyph &rotateLeft()
{
    // Drawn as a clockwise arrow and then flipped. Angles count clockwise from the top, so going
    // from 100 to 49 passes through 0 and covers 309 degrees. The arc ends at about 18.23, 6.59,
    // where the arrowhead's corner sits at 18.25, 6.6. The inner brackets matter: without them the
    // flip would apply to the head alone and part it from the arc.
    static const Glyph icon(
        "rotate-left",
        Part::line(
            (Outline::arc(12, 12, 8.25, 100, 49) + Outline("M18.25 2.5v4.1h-4.1")).mirrored()));
    return icon;
}

const Glyph &repeatArrows()
{
    // The soft half is the line half turned by half a circle, for example the tip at 20.25, 6
    // becoming 3.75, 18. Edit the two as a pair to keep the loop symmetrical.
    static const Glyph icon(
        "repeat", Part::soft("M7 21.25L3.75 18 7 14.75M20.25 13v1.5a3.5 3.5 0 0 1-3.5 3.5h-13"),
        Part::line("M17 2.75L20.25 6 17 9.25M3.75 11V9.5a3.5 3.5 0 0 1 3.5-3.5h13"));
    return icon;
}

const Glyph &shuffle()
{
    // The strand from the upper left breaks at 10.6, 9.25 and resumes at 13.4, 14.75. The other
    // strand runs unbroken through that gap, so it appears to pass over.
    static const Glyph icon(
        "shuffle", Part::soft("M3.5 7h3.25c1.6 0 3.05.85 3.85 2.25M17.75 13.75L21 17l-3.25 3.25"),
        Part::line("M3.5 17h3.25c1.6 0 3.05-.85 3.85-2.25l2.8-5.5A4.5 4.5 0 0 1 17.25 7H21M17.75 "
                   "3.75L21 7l-3.25 3.25M21 17h-3.75c-1.6 0-3.05-.85-3.85-2.25"));
    return icon;
}

const Glyph &chevronsUp()
{
    // The line chevron leads in the direction of travel and the soft one trails 6.5 units behind.
    // chevronsDown is the same pair flipped top to bottom.
    static const Glyph icon("chevrons-up", Part::soft("M6 18.25l6-6 6 6"),
                            Part::line("M6 11.75l6-6 6 6"));
    return icon;
}

const Glyph &chevronsDown()
{
    static const Glyph icon("chevrons-down", Part::soft("M6 5.75l6 6 6-6"),
                            Part::line("M6 12.25l6 6 6-6"));
    return icon;
}

const Glyph &caretUp()
{
    // The box runs from y 8 to 15, half a unit higher than a centred one. A triangle's weight lies
    // near its base, so the shift brings the mean height of the corners from 13.17 to 12.67,
    // closer to 12. The other carets are shifted half a unit towards their tips in the same way.
    static const Glyph icon("caret-up",
                            Part::full(Outline::shape({{12, 8}, {17.25, 15}, {6.75, 15}}, 1.2)));
    return icon;
}

const Glyph &caretDown()
{
    static const Glyph icon("caret-down",
                            Part::full(Outline::shape({{6.75, 9}, {17.25, 9}, {12, 16}}, 1.2)));
    return icon;
}

const Glyph &caretLeft()
{
    static const Glyph icon("caret-left",
                            Part::full(Outline::shape({{15, 6.75}, {15, 17.25}, {8, 12}}, 1.2)));
    return icon;
}

const Glyph &caretRight()
{
    static const Glyph icon("caret-right",
                            Part::full(Outline::shape({{9, 6.75}, {16, 12}, {9, 17.25}}, 1.2)));
    return icon;
}

const Glyph &merge()
{
    // Both branches meet at 12, 12.5 with vertical tangents, so they flow into the stem without a
    // kink. The stem belongs to the line part, which makes the left branch and the stem one
    // stroke.
    static const Glyph icon(
        "merge", Part::soft("M12 12.5c0-3.4 5.5-3.6 5.5-8.75"),
        Part::line("M12 20.25V12.5c0-3.4-5.5-3.6-5.5-8.75M8.5 16.75l3.5 3.5 3.5-3.5"));
    return icon;
}

const Glyph &split()
{
    static const Glyph icon(
        "split", Part::soft("M12 11.5c0 3.4 5.5 3.6 5.5 8.25M14.75 17.25l2.75 2.75 2.75-2.75"),
        Part::line("M12 3.75v7.75c0 3.4-5.5 3.6-5.5 8.25M3.75 17.25L6.5 20l2.75-2.75"));
    return icon;
}

const Glyph &sortUp()
{
    // The rows grow by 3 from top to bottom, with lengths of 3.5, 6.5 and 9.5, while the arrow
    // points up towards the shortest.
    static const Glyph icon("sort-up", Part::soft("M3.5 6.5h3.5M3.5 12h6.5M3.5 17.5h9.5"),
                            Part::line("M17.25 19V4.75M13.75 8.25l3.5-3.5 3.5 3.5"));
    return icon;
}

const Glyph &moveHorizontal()
{
    // After an L, further coordinate pairs continue as lines, so each head is a single stroke
    // through its tip. moveVertical is this path with x and y swapped.
    static const Glyph icon(
        "move-horizontal",
        Part::line("M2.75 12h18.5M6 8.75L2.75 12 6 15.25M18 8.75L21.25 12 18 15.25"));
    return icon;
}

const Glyph &moveVertical()
{
    static const Glyph icon(
        "move-vertical",
        Part::line("M12 2.75v18.5M8.75 6L12 2.75 15.25 6M8.75 18L12 21.25 15.25 18"));
    return icon;
}

const Glyph &capsLock()
{
    // Corners are listed clockwise from the tip, and their order defines the edges. The head is
    // 16.5 wide and the stem 7.5, both centred on x 12.
    static const Glyph icon("caps-lock",
                            Part::body(Outline::shape({{12, 2.75},
                                                       {20.25, 11.25},
                                                       {15.75, 11.25},
                                                       {15.75, 15.25},
                                                       {8.25, 15.25},
                                                       {8.25, 11.25},
                                                       {3.75, 11.25}},
                                                      1.25)),
                            Part::line("M8.5 19.75h7"));
    return icon;
}

const Glyph &fnKey()
{
    // The letters are strokes sharing a baseline at y 15.5. The f needs two strokes, stem with
    // hook and then crossbar, and the n repeats a start on its stem to draw the arch.
    static const Glyph icon("fn-key", Part::body(Outline::rect(2.75, 4.25, 18.5, 15.5, 4)),
                            Part::line("M7.25 15.5V9.75a1.5 1.5 0 0 1 1.5-1.5h1.5M7.25 "
                                       "12h2.75M12.75 15.5v-4.75M12.75 12.5a2 2 0 0 1 4 0v3"));
    return icon;
}

const Glyph &eject()
{
    static const Glyph icon(
        "eject", Part::body(Outline::shape({{12, 4.25}, {19.75, 13.5}, {4.25, 13.5}}, 1.6)),
        Part::line("M4.75 18.75h14.5"));
    return icon;
}

const Glyph &forwardDelete()
{
    // The body is written with its point on the left and then flipped, so the point ends up on the
    // right. The cross is a separate part that the flip does not touch, so its coordinates are
    // already final: it is centred on x 10.5, the mirror of 13.5.
    static const Glyph icon(
        "forward-delete",
        Part::body(
            Outline("M9 5.25h9.5A2.75 2.75 0 0 1 21.25 8v8a2.75 2.75 0 0 1-2.75 2.75H9c-.8 "
                    "0-1.56-.35-2.08-.95l-4-4.5a2 2 0 0 1 0-2.6l4-4.5c.52-.6 1.28-.95 2.08-.95Z")
                .mirrored()),
        Part::line("M8 9.5l5 5M13 9.5l-5 5"));
    return icon;
}

const Glyph &arrowKeys()
{
    // Keys of 6.5 at a step of 7 leave half a unit between neighbours in the lower row. The upper
    // key shares x 8.75 with the middle one to keep the inverted T aligned.
    static const Glyph icon("arrow-keys", Part::body(Outline::rect(8.75, 4.25, 6.5, 6.5, 1.9)),
                            Part::body(Outline::rect(1.75, 13.25, 6.5, 6.5, 1.9)),
                            Part::body(Outline::rect(8.75, 13.25, 6.5, 6.5, 1.9)),
                            Part::body(Outline::rect(15.75, 13.25, 6.5, 6.5, 1.9)));
    return icon;
}

const Glyph &keycap()
{
    // The inner face has a margin of 3 above and 5 below, so it sits high on the key and suggests
    // a raised cap.
    static const Glyph icon("keycap", Part::body(Outline::rect(2.75, 3.75, 18.5, 16.5, 4.25)),
                            Part::soft(Outline::rect(6.25, 6.75, 11.5, 8.5, 2.25)));
    return icon;
}

const Glyph &loader()
{
    // The arc reuses the ring's centre and radius so that it lies exactly on the track, covering
    // 105 of 360 degrees. The position is fixed in the outline; nothing here animates it.
    static const Glyph icon("loader", Part::soft(Outline::circle(12, 12, 8.75)),
                            Part::line(Outline::arc(12, 12, 8.75, 0, 105)));
    return icon;
}

const Glyph &progress()
{
    // The wedge's arc steps 8, 13.9 from 12, 2.75 to 20, 16.65, the same point the second line
    // part reaches. That is about 120 degrees, a third of the circle. A different share needs both
    // places changed, and above 180 degrees the arc's large flag must become 1.
    static const Glyph icon("progress", Part::tone("M12 12V2.75a9.25 9.25 0 0 1 8 13.9Z"),
                            Part::line(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 2.75V12l8 4.65"));
    return icon;
}

const Glyph &wifiOff()
{
    // The bands share the centre 12, 18.5, and their angles run through 0, which points up: 313 to
    // 47 spans 94 degrees. The whole signal is soft, so the slash stands out as the line part.
    static const Glyph icon(
        "wifi-off",
        Part::soft(Outline::arc(12, 18.5, 12.25, 313, 47) + Outline::arc(12, 18.5, 7.9, 315, 45) +
                   Outline::arc(12, 18.5, 3.75, 318, 42)),
        Part::solid(Outline::circle(12, 18.6, 1.3)), Part::line("M4.5 3.5l15 16"));
    return icon;
}

const Glyph &signalLow()
{
    // Four bars stand on y 19.5 at a step of 5. The split between soft and line carries the level:
    // the two short bars are line and the two tall ones soft.
    static const Glyph icon("signal-low", Part::soft("M14.5 19.5v-9.5M19.5 19.5v-14"),
                            Part::line("M4.5 19.5v-2.5M9.5 19.5v-6"));
    return icon;
}

const Glyph &triangle()
{
    static const Glyph icon(
        "triangle", Part::body(Outline::shape({{12, 3.25}, {21.5, 19.75}, {2.5, 19.75}}, 2.6)));
    return icon;
}

const Glyph &shieldX()
{
    static const Glyph icon(
        "shield-x",
        Part::body(
            "M12 2.75l6.95 2.5c.48.17.8.63.8 1.13v5.12c0 4.5-2.95 8.2-7.35 9.65-.26.09-.54.09-.8 "
            "0-4.4-1.45-7.35-5.15-7.35-9.65V6.38c0-.5.32-.96.8-1.13L12 2.75Z"),
        Part::line("M9.5 9.25l5 5M14.5 9.25l-5 5"));
    return icon;
}

const Glyph &checks()
{
    // The second tick's short arm begins at 11, 15.5 instead of at full length, because the first
    // tick's long arm passes x 9.6 at that height. Starting further left would make the strokes
    // cross.
    static const Glyph icon("checks", Part::soft("M13.25 17.5l7.5-8.25M11 15.5l2.25 2"),
                            Part::line("M2.75 12.5l5 5 8-8.75"));
    return icon;
}

const Glyph &cloudCheck()
{
    // The same cloud path appears in cloudUp, cloudDown and cloudOff, so a change to the shape has
    // to be made four times.
    static const Glyph icon(
        "cloud-check",
        Part::body(
            "M7 19.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"),
        Part::line("M9.25 14.75l2 2 3.75-4"));
    return icon;
}

const Glyph &cloudUp()
{
    static const Glyph icon(
        "cloud-up",
        Part::body(
            "M7 19.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"),
        Part::line("M12 17.5v-6M9.5 14L12 11.5l2.5 2.5"));
    return icon;
}

const Glyph &cloudDown()
{
    static const Glyph icon(
        "cloud-down",
        Part::body(
            "M7 19.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"),
        Part::line("M12 11v6M9.5 14.5L12 17l2.5-2.5"));
    return icon;
}

const Glyph &cloudOff()
{
    // Here the cloud is a soft part rather than a body, which leaves the slash as the dominant
    // stroke, as in wifiOff.
    static const Glyph icon(
        "cloud-off",
        Part::soft(
            "M7 19.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"),
        Part::line("M4.5 3.5l15 17"));
    return icon;
}

} // namespace Icons

// Collects the interface icons in the order they are defined above. The first call runs each icon
// function, which builds those glyphs that do not exist yet. An icon function missing from the
// list can still be called directly but will not be found by code that walks this list.
const QList<Glyph> &Glyph::interfaceMore()
{
    // The list stores Glyph values, so its entries are copies of the icons' own statics and have
    // different addresses. Compare them by content, not by pointer.
    static const QList<Glyph> list{
        Icons::plusSquare(), Icons::minusSquare(),  Icons::closeSquare(),   Icons::circleDashed(),
        Icons::circleHalf(), Icons::inbox(),        Icons::logIn(),         Icons::logOut(),
        Icons::paperclip(),  Icons::magnet(),       Icons::anchor(),        Icons::fingerprint(),
        Icons::scan(),       Icons::qrCode(),       Icons::barcode(),       Icons::crosshair(),
        Icons::cursor(),     Icons::cursorClick(),  Icons::accessibility(), Icons::award(),
        Icons::infinity(),   Icons::sparkle(),      Icons::bellRing(),      Icons::bellDot(),
        Icons::bookmarks(),  Icons::bookmarkPlus(), Icons::eyeClosed(),     Icons::shieldAlert(),
        Icons::listPlus(),   Icons::listOrdered(),  Icons::moreCircle(),    Icons::selectAll(),
        Icons::umbrella(),   Icons::boltCircle(),   Icons::shareNodes(),    Icons::rss()};
    return list;
}

// Holds the arrow, chevron, caret and move icons, built on first use like interfaceMore.
const QList<Glyph> &Glyph::arrowsMore()
{
    static const QList<Glyph> list{
        Icons::arrowUpLeft(),     Icons::arrowDownRight(),  Icons::arrowUpCircle(),
        Icons::arrowDownCircle(), Icons::arrowLeftCircle(), Icons::cornerUpRight(),
        Icons::cornerDownLeft(),  Icons::arrowToTop(),      Icons::arrowToBottom(),
        Icons::arrowToLeft(),     Icons::arrowToRight(),    Icons::rotateLeft(),
        Icons::repeatArrows(),    Icons::shuffle(),         Icons::chevronsUp(),
        Icons::chevronsDown(),    Icons::caretUp(),         Icons::caretDown(),
        Icons::caretLeft(),       Icons::caretRight(),      Icons::merge(),
        Icons::split(),           Icons::sortUp(),          Icons::moveHorizontal(),
        Icons::moveVertical()};
    return list;
}

const QList<Glyph> &Glyph::keysMore()
{
    static const QList<Glyph> list{Icons::capsLock(),      Icons::fnKey(),     Icons::eject(),
                                   Icons::forwardDelete(), Icons::arrowKeys(), Icons::keycap()};
    return list;
}

// Closes the set with the status icons. The order of entries is the order a caller sees when
// iterating, so inserting in the middle shifts the indexes of those that follow.
const QList<Glyph> &Glyph::statusMore()
{
    static const QList<Glyph> list{Icons::loader(),    Icons::progress(),   Icons::wifiOff(),
                                   Icons::signalLow(), Icons::triangle(),   Icons::shieldX(),
                                   Icons::checks(),    Icons::cloudCheck(), Icons::cloudUp(),
                                   Icons::cloudDown(), Icons::cloudOff()};
    return list;
}
