// Transcribed icon data: the file and data icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

// Shared by table(), tableViewStored(), column() and row(), so a change here moves the border of
// all four, while the header, dividers and bands drawn inside it keep coordinates of their own.
const Outline &frame()
{
    // The static is built on the first call and then lives until the program ends, so callers may
    // hold the reference. The numbers give a box from x 2.75 to 21.25 (2.75 + 18.5) and y 3.75 to
    // 20.25 (3.75 + 16.5), edges which the inner lines of the tables rely on.
    static const Outline outline = Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75);
    return outline;
}

} // namespace Shared

// The page outline runs from x 4.25 to 19.5 and y 2.75 to 21.25, with the top right corner cut
// off. The nine file glyphs each hold their own copy of this path and of the fold line, so a
// change to the page must be repeated in each to keep the set alike.
const Glyph &file()
{
    // Path data is SVG syntax split over adjacent string literals, which the compiler joins with
    // nothing between them. The space before the closing quote therefore matters: without it
    // "2.75" and "0" would join into "2.750" and the arc would lose one of its seven arguments.
    static const Glyph icon(
        "file",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"));
    return icon;
}

// Both text lines run from x 8.5 to 15.5; the lower one, at y 16.75, is a soft part and the upper
// one, at 13.25, a line part.
const Glyph &fileText()
{
    static const Glyph icon(
        "file-text",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"), Part::soft("M8.5 16.75h7"),
        Part::line("M8.5 13.25h7"));
    return icon;
}

const Glyph &fileCode()
{
    // Further pairs after "l" are more relative line segments, so the left chevron goes (10,12),
    // (8,14.25), (10,16.5). The right one mirrors it about x 12.
    static const Glyph icon(
        "file-code",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line("M10 12l-2 2.25 2 2.25M14 12l2 2.25-2 2.25"));
    return icon;
}

const Glyph &fileSheet()
{
    // The grid box covers x 7.75 to 16 and y 11.75 to 17.75. The dividers end exactly on those
    // edges, H16 being an absolute x and v6 the full height, so they must change together with the
    // box.
    static const Glyph icon(
        "file-sheet",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line(Outline::rect(7.75, 11.75, 8.25, 6, 1.1)),
        Part::line("M7.75 14.75H16M11.5 11.75v6"));
    return icon;
}

const Glyph &fileImage()
{
    // The ridge starts and ends at y 18.25: (7.5,18.25), (10.5,15), (12.5,17), (14,15.5),
    // (16.5,18.25).
    static const Glyph icon(
        "file-image",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::solid(Outline::circle(9.25, 12, 1.2)),
        Part::line("M7.5 18.25l3-3.25 2 2 1.5-1.5 2.5 2.75"));
    return icon;
}

const Glyph &fileZip()
{
    // Three dashes of length 2 with gaps of 2 go down x 10, and the pull below is centred on the
    // same x: 8.5 + 3 / 2 = 10.
    static const Glyph icon(
        "file-zip",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line("M10 3v2M10 7v2M10 11v2"), Part::line(Outline::rect(8.5, 14.25, 3, 3.75, 1)));
    return icon;
}

// The arrow head is drawn apart from the shaft and has its tip at (12,17.5), a quarter unit below
// the shaft's end at 17.25.
const Glyph &fileDown()
{
    static const Glyph icon(
        "file-down",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line("M12 11v6.25M9.25 14.75L12 17.5l2.75-2.75"));
    return icon;
}

const Glyph &fileUp()
{
    // Unlike the head in fileDown(), this one uses an uppercase L, so both pairs after it are
    // absolute points: the tip (12,11.25) and the right end (14.75,14).
    static const Glyph icon(
        "file-up",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line("M12 17.5v-6.25M9.25 14L12 11.25 14.75 14"));
    return icon;
}

const Glyph &filePlus()
{
    // Both strokes are 6 long and cross at their midpoints, (12,14.25).
    static const Glyph icon(
        "file-plus",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line("M12 11.25v6M9 14.25h6"));
    return icon;
}

const Glyph &folder()
{
    // Numbers are packed as SVG allows: a second decimal point starts a new number, so "1.43.29"
    // reads as 1.43 and 0.29. The tab slopes down to y 6.44, and the corner arc then drops 2.75 to
    // reach 9.19.
    static const Glyph icon(
        "folder", Part::body("M2.75 7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 "
                             "1.94.8l.87.87c.33.33.78.52 1.24.52h5.65A2.75 2.75 0 0 1 21.25 "
                             "9.19V17a2.75 2.75 0 0 1-2.75 2.75h-13A2.75 2.75 0 0 1 2.75 17Z"));
    return icon;
}

const Glyph &folderOpen()
{
    // The back is an open stroke without a closing Z. It stops at (20,10), level with the top edge
    // of the front panel, so the two parts meet there.
    static const Glyph icon(
        "folder-open",
        Part::line("M2.75 16.5V7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 "
                   "1.94.8l.87.87c.33.33.78.52 1.24.52h4.4A2.75 2.75 0 0 1 20 9.19V10"),
        Part::body("M5.85 10h15.1a1.3 1.3 0 0 1 1.23 1.7l-2.1 6.15a2.75 2.75 0 0 1-2.6 1.9H4.5a1.5 "
                   "1.5 0 0 1-1.42-1.97l1.9-5.6A2.25 2.25 0 0 1 5.85 10Z"));
    return icon;
}

// Repeats the outline of folder() with the string broken at other places, so the two must be
// edited together. The plus is centred on (12,12.75).
const Glyph &folderPlus()
{
    static const Glyph icon(
        "folder-plus",
        Part::body("M2.75 7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 1.94.8l.87.87c.33.33.78.52 "
                   "1.24.52h5.65A2.75 2.75 0 0 1 21.25 9.19V17a2.75 2.75 0 0 1-2.75 2.75h-13A2.75 "
                   "2.75 0 0 1 2.75 17Z"),
        Part::line("M12 9.75v6M9 12.75h6"));
    return icon;
}

const Glyph &archive()
{
    // The lid ends at y 3.75 + 5 = 8.75, which is where the box begins. The box is inset 1.5 on
    // both sides, from x 4.25 to 19.75.
    static const Glyph icon(
        "archive", Part::body(Outline::rect(2.75, 3.75, 18.5, 5, 1.75)),
        Part::body("M4.25 8.75h15.5v8.75a2.75 2.75 0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75Z"),
        Part::line("M10 12.5h4"));
    return icon;
}

const Glyph &clipboard()
{
    // The clip spans y 2.9 to 5.8 and so straddles the board's top edge at 4.25.
    static const Glyph icon("clipboard", Part::body(Outline::rect(4.5, 4.25, 15, 17, 3.25)),
                            Part::full(Outline::rect(9, 2.9, 6, 2.9, 1.2)),
                            Part::line("M8.5 11.75h7M8.5 15.75h4.5"));
    return icon;
}

const Glyph &note()
{
    // The bottom right corner is cut along a diagonal from about (20.02,15.72) to (15.72,20.02),
    // and the fold line curves inward behind that cut.
    static const Glyph icon(
        "note",
        Part::body(
            "M5.75 3.25h12.5a2.5 2.5 0 0 1 2.5 2.5v8.2c0 .66-.26 1.3-.73 1.77l-4.3 "
            "4.3c-.47.47-1.1.73-1.77.73H5.75a2.5 2.5 0 0 1-2.5-2.5V5.75a2.5 2.5 0 0 1 2.5-2.5Z"),
        Part::line("M20.5 14.25h-4a2.25 2.25 0 0 0-2.25 2.25v4"), Part::soft("M7.25 12h5"),
        Part::line("M7.25 8h9.5"));
    return icon;
}

const Glyph &book()
{
    // The page curve starts at (4.25,18.5), the point where the cover's lower left corner arc
    // ends, and runs to the right edge at x 7 + 12.75 = 19.75.
    static const Glyph icon(
        "book",
        Part::body("M4.25 5.5A2.75 2.75 0 0 1 7 2.75h10.5a2.25 2.25 0 0 1 2.25 2.25v14a2.25 2.25 0 "
                   "0 1-2.25 2.25H7a2.75 2.75 0 0 1-2.75-2.75Z"),
        Part::line("M4.25 18.5A2.75 2.75 0 0 1 7 15.75h12.75M9 7.5h6"));
    return icon;
}

const Glyph &bookOpen()
{
    // The outline starts at the top of the spine, (12,6.5), passes its foot at (12,20.75) and
    // returns along the right page. The soft spine line stops a little short of the foot, at y
    // 20.3.
    static const Glyph icon(
        "book-open",
        Part::body("M12 6.5c-2.2-1.8-5.1-2.5-8.25-2.25a1 1 0 0 0-.9 1v12.3a1 1 0 0 0 1.1 1c3-.2 "
                   "5.8.5 8.05 2.2 2.25-1.7 5.05-2.4 8.05-2.2a1 1 0 0 0 1.1-1V5.25a1 1 0 0 "
                   "0-.9-1C17.1 4 14.2 4.7 12 6.5Z"),
        Part::soft("M12 6.5v13.8"));
    return icon;
}

const Glyph &image()
{
    // Uses the same numbers as Shared::frame() but its own rectangle, so edits to the shared frame
    // don't reach it. The ridge runs from the left edge, x 2.75, to the right edge: 2.75 + 5.25 +
    // 4.5 + 2.75 + 6 = 21.25.
    static const Glyph icon("image", Part::body(Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75)),
                            Part::solid(Outline::circle(8.25, 9, 1.75)),
                            Part::line("M2.75 16l5.25-5 4.5 4.5 2.75-2.75 6 4.5"));
    return icon;
}

const Glyph &images()
{
    // The rear picture is only the visible part of its border. It starts on the front picture's
    // top edge, y 7, and ends on its right edge, x 17.75, so moving the front rectangle means
    // moving both ends.
    static const Glyph icon(
        "images",
        Part::soft("M6.75 7V6.25A3 3 0 0 1 9.75 3.25h8.5a3 3 0 0 1 3 3v8.5a3 3 0 0 1-3 3h-.5"),
        Part::body(Outline::rect(2.75, 7, 15, 13.75, 3.25)),
        Part::solid(Outline::circle(7.25, 11.5, 1.5)),
        Part::line("M3 18l4.25-4 3 3 2-2 4.75 4.75"));
    return icon;
}

const Glyph &package()
{
    // The lid's corners are taken from a hexagon of radius 9.9 around (12,12) with a corner at the
    // top: 12 - 9.9 = 2.1 for the top, 12 + 9.9 × cos 30° = 20.57 and 12 - 4.95 = 7.05 for the
    // right. A new radius needs new lid corners.
    static const Glyph icon(
        "package",
        Part::tone(Outline::shape({{12, 2.1}, {20.57, 7.05}, {12, 12}, {3.43, 7.05}}, 1.2)),
        Part::line(Outline::sided(12, 12, 6, 9.9, 0, 1.7)),
        Part::line("M4 7.6L12 12l8-4.4M12 12v9.25"));
    return icon;
}

// The function can't be called enum because that is a C++ keyword, though the glyph's name string
// is. Rows are 5.5 apart, and the first one alone is drawn with a full dot and a line part.
const Glyph &enumeration()
{
    static const Glyph icon(
        "enum", Part::soft("M10 12h10.75M10 17.5h10.75"),
        Part::soft(Outline::circle(4.75, 12, 1.5)), Part::soft(Outline::circle(4.75, 17.5, 1.5)),
        Part::full(Outline::circle(4.75, 6.5, 1.5)), Part::line("M10 6.5h10.75"));
    return icon;
}

const Glyph &sequence()
{
    static const Glyph icon("sequence", Part::soft("M6.5 5v14"),
                            Part::line("M11 6.5h8.5M11 12h8.5M11 17.5h8.5"));
    return icon;
}

const Glyph &stepsUp()
{
    // Treads and risers are 4.5 each, except the last tread of 3.5, which ends at x 20.5 in line
    // with the base line.
    static const Glyph icon("steps-up", Part::soft("M3.5 20.5h17"),
                            Part::line("M3.5 17h4.5v-4.5h4.5V8h4.5V3.5h3.5"));
    return icon;
}

// The header band follows the frame's top corners with the same radius of 3.75. The column divider
// begins at the header's lower edge and ends on the frame's bottom, 9.25 + 11 = 20.25.
const Glyph &table()
{
    static const Glyph icon(
        "table",
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::soft("M2.75 14.75h18.5M9.25 9.25v11"), Part::line(Shared::frame()),
        Part::line("M2.75 9.25h18.5"));
    return icon;
}

const Glyph &tableView()
{
    // The soft part is four separate corners, leaving the border open between x 8 and 16 and
    // between y 9 and 15. In the eye, "s" mirrors the previous control point, which keeps the lid
    // smooth at its top, (12,7.75).
    static const Glyph icon(
        "table-view",
        Part::soft(
            "M2.75 9V6.5A2.75 2.75 0 0 1 5.5 3.75H8M16 3.75h2.5a2.75 2.75 0 0 1 2.75 2.75V9M21.25 "
            "15v2.5a2.75 2.75 0 0 1-2.75 2.75H16M8 20.25H5.5a2.75 2.75 0 0 1-2.75-2.75V15"),
        Part::body("M5.5 12c1.4-2.6 3.7-4.25 6.5-4.25s5.1 1.65 6.5 4.25c-1.4 2.6-3.7 4.25-6.5 "
                   "4.25S6.9 14.6 5.5 12Z"),
        Part::solid(Outline::circle(12, 12, 1.9)));
    return icon;
}

// Carries the same eye as tableView(), but inside the closed shared frame.
const Glyph &tableViewStored()
{
    static const Glyph icon("table-view-stored", Part::soft(Shared::frame()),
                            Part::body("M5.5 12c1.4-2.6 3.7-4.25 6.5-4.25s5.1 1.65 6.5 4.25c-1.4 "
                                       "2.6-3.7 4.25-6.5 4.25S6.9 14.6 5.5 12Z"),
                            Part::solid(Outline::circle(12, 12, 1.9)));
    return icon;
}

const Glyph &column()
{
    // The band has square corners because it touches the frame only along straight edges: the
    // frame's corners end at x 6.5 and 17.5, outside 8.75 to 15.25. The two lines retrace the
    // band's sides.
    static const Glyph icon("column", Part::tone(Outline::rect(8.75, 3.75, 6.5, 16.5, 0)),
                            Part::line(Shared::frame()),
                            Part::line("M8.75 3.75v16.5M15.25 3.75v16.5"));
    return icon;
}

const Glyph &row()
{
    // The band fills the frame's whole width, and its edges at y 9 and 15 lie between the rounded
    // corners, which end at 7.5 and 16.5.
    static const Glyph icon("row", Part::tone(Outline::rect(2.75, 9, 18.5, 6, 0)),
                            Part::line(Shared::frame()), Part::line("M2.75 9h18.5M2.75 15h18.5"));
    return icon;
}

const Glyph &database()
{
    // The sweep flag picks the half of the ellipse. With 1 the first body arc passes over the top;
    // with 0 the line arcs pass below, giving the front rims at y 6 and 12.
    static const Glyph icon(
        "database", Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
        Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0M3.75 12a8.25 3.25 0 0 0 16.5 0"));
    return icon;
}

const Glyph &diagram()
{
    static const Glyph icon("diagram", Part::body(Outline::rect(2.75, 3, 9.5, 6.75, 2)),
                            Part::body(Outline::rect(11.75, 14.25, 9.5, 6.75, 2)),
                            Part::line("M7.5 9.75v3a2 2 0 0 0 2 2h2.25"));
    return icon;
}

const Glyph &reference()
{
    // The shaft starts on the ring's edge, since 5.75 + 2.5 × 0.707 is about 7.5, and ends in the
    // corner of the arrow head at (16.75,16.75).
    static const Glyph icon("reference", Part::body(Outline::circle(5.75, 5.75, 2.5)),
                            Part::line("M7.5 7.5l9.25 9.25M11.25 16.75h5.5v-5.5"));
    return icon;
}

const Glyph &steps()
{
    static const Glyph icon("steps", Part::line("M3.5 19.25h5v-5h5v-5h4.5"),
                            Part::solid(Outline::circle(19.5, 4.75, 1.6)));
    return icon;
}

const Glyph &function()
{
    // The stroke is symmetric under a half turn about (11.5,12): its ends are (18.25,5.4) and
    // (4.75,18.6). The crossbar is a second subpath.
    static const Glyph icon(
        "function",
        Part::line("M18.25 5.4c-.5-1.35-1.5-2.15-2.75-2.15-1.7 0-2.85 1.2-3.15 3.1l-1.7 11.3c-.3 "
                   "1.9-1.45 3.1-3.15 3.1-1.25 0-2.25-.8-2.75-2.15M8 10h8.75"));
    return icon;
}

const Glyph &prompt()
{
    static const Glyph icon("prompt", Part::soft("M13.25 17.75h6.25"),
                            Part::line("M4.75 6.5l6.25 5.5-6.25 5.5"));
    return icon;
}

const Glyph &tree()
{
    // The connector ends depend on the boxes: it leaves the root at (12,8.5) and meets the tops of
    // the children, y 15.5, at their centres, x 6.5 and 17.5.
    static const Glyph icon("tree",
                            Part::soft("M12 8.5v3.5M6.5 15.5v-1.25A2.25 2.25 0 0 1 8.75 "
                                       "12h6.5a2.25 2.25 0 0 1 2.25 2.25v1.25"),
                            Part::body(Outline::rect(7.75, 2.75, 8.5, 5.75, 1.75)),
                            Part::body(Outline::rect(2.5, 15.5, 8, 5.75, 1.75)),
                            Part::body(Outline::rect(13.5, 15.5, 8, 5.75, 1.75)));
    return icon;
}

const Glyph &indent()
{
    static const Glyph icon("indent", Part::soft("M11 6.5h9.5M11 12h9.5M11 17.5h9.5"),
                            Part::line("M3.75 8.5L7.25 12l-3.5 3.5"));
    return icon;
}

const Glyph &hash()
{
    // The uprights lean 2 units to the left going down, and the lower bar is shifted 1 unit left
    // to follow them.
    static const Glyph icon(
        "hash", Part::line("M9.75 3.75l-2 16.5M16.25 3.75l-2 16.5M4.5 8.75h16M3.5 15.25h16"));
    return icon;
}

const Glyph &braces()
{
    // One path holds both braces as two subpaths, mirrored about x 12. The points reach x 2.75 and
    // 21.25 at mid height, y 12.
    static const Glyph icon(
        "braces",
        Part::line(
            "M8.75 3.75H8A2.75 2.75 0 0 0 5.25 6.5v2.75c0 1.5-1.1 2.75-2.5 2.75 1.4 0 2.5 1.25 2.5 "
            "2.75v2.75A2.75 2.75 0 0 0 8 20.25h.75M15.25 3.75H16a2.75 2.75 0 0 1 2.75 2.75v2.75c0 "
            "1.5 1.1 2.75 2.5 2.75-1.4 0-2.5 1.25-2.5 2.75v2.75A2.75 2.75 0 0 1 16 20.25h-.75"));
    return icon;
}

const Glyph &brackets()
{
    // The right bracket mirrors the left about x 12, so an x in one is 24 minus the x in the
    // other: 5 and 19, 9 and 15.
    static const Glyph icon(
        "brackets",
        Part::line("M9 3.75H6.75A1.75 1.75 0 0 0 5 5.5v13a1.75 1.75 0 0 0 1.75 1.75H9M15 "
                   "3.75h2.25A1.75 1.75 0 0 1 19 5.5v13a1.75 1.75 0 0 1-1.75 1.75H15"));
    return icon;
}

const Glyph &binary()
{
    // The radius of 2.75 is half the width of 5.5, so each rectangle becomes a pill that reads as
    // a zero. The ones stand at the top right and bottom left.
    static const Glyph icon("binary", Part::soft(Outline::rect(4, 3.5, 5.5, 7.25, 2.75)),
                            Part::soft(Outline::rect(13.25, 13.25, 5.5, 7.25, 2.75)),
                            Part::line("M15.25 3.75h2.25v7M15.25 10.75h4.5"),
                            Part::line("M5.5 13.25h2.25v7M5.5 20.25H10"));
    return icon;
}

const Glyph &hexagon()
{
    // Takes the same hexagon arguments as package(), so the two silhouettes match.
    static const Glyph icon("hexagon", Part::body(Outline::sided(12, 12, 6, 9.9, 0, 1.7)),
                            Part::solid(Outline::circle(12, 12, 2.2)));
    return icon;
}

const Glyph &diamond()
{
    static const Glyph icon(
        "diamond", Part::body(Outline::shape({{12, 2.5}, {21.5, 12}, {12, 21.5}, {2.5, 12}}, 2.2)));
    return icon;
}

const Glyph &typeText()
{
    // The glyph's name string is "type", not the function's name.
    static const Glyph icon(
        "type",
        Part::line(
            "M4.75 7V5.5a.75.75 0 0 1 .75-.75h13a.75.75 0 0 1 .75.75V7M12 4.75v14.5M9 19.25h6"));
    return icon;
}

const Glyph &quote()
{
    // The second mark is the first moved 10 units to the right, in both circle and tail.
    static const Glyph icon("quote", Part::body(Outline::circle(6.75, 14.75, 3.1)),
                            Part::line("M3.75 14.25c0-4.75 1.75-8 5.5-9.5"),
                            Part::body(Outline::circle(16.75, 14.75, 3.1)),
                            Part::line("M13.75 14.25c0-4.75 1.75-8 5.5-9.5"));
    return icon;
}

const Glyph &bolt()
{
    static const Glyph icon("bolt",
                            Part::body("M13.25 2.75L4.75 13.5h6.5l-1 7.75 8.5-10.75h-6.5Z"));
    return icon;
}

const Glyph &pulse()
{
    // The vertical steps cancel out, -6 + 11.5 - 5.5 = 0, so the trace comes back to its base line
    // at y 12.5.
    static const Glyph icon("pulse", Part::line("M2.75 12.5h4l2.5-6 4.5 11.5 2.75-5.5h4.75"));
    return icon;
}

const Glyph &server()
{
    // The two units mirror each other about y 12, as with the lamps at 6.9 and 17.1.
    static const Glyph icon("server", Part::body(Outline::rect(2.75, 3.25, 18.5, 7.25, 2.5)),
                            Part::body(Outline::rect(2.75, 13.5, 18.5, 7.25, 2.5)),
                            Part::solid(Outline::circle(6.75, 6.9, 1.2)),
                            Part::solid(Outline::circle(6.75, 17.1, 1.2)),
                            Part::soft("M11 6.9h6.5M11 17.1h6.5"));
    return icon;
}

const Glyph &cloud()
{
    // A single "a" carries three arcs of seven numbers each, with radii 4.5, 6 and 3.75, before H7
    // draws the flat base.
    static const Glyph icon(
        "cloud",
        Part::body(
            "M7 19.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"));
    return icon;
}

const Glyph &venn()
{
    // The centres are 7 apart and the radii add up to 12.5, so the circles overlap by 5.5, from x
    // 9.25 to 14.75.
    static const Glyph icon("venn", Part::body(Outline::circle(8.5, 12, 6.25)),
                            Part::body(Outline::circle(15.5, 12, 6.25)));
    return icon;
}

const Glyph &sigma()
{
    static const Glyph icon("sigma", Part::line("M17.5 7V4.5h-11L12.75 12 6.5 19.5h11V17"));
    return icon;
}

} // namespace Icons

// The list is filled on the first call, which also builds the glyphs it names, and the same list
// is returned afterwards. It holds copies in the order written here. Defining a new icon function
// isn't enough: it must be entered here to appear in the list.
const QList<Glyph> &Glyph::filesIcons()
{
    static const QList<Glyph> list{
        Icons::file(),      Icons::fileText(),  Icons::fileCode(),   Icons::fileSheet(),
        Icons::fileImage(), Icons::fileZip(),   Icons::fileDown(),   Icons::fileUp(),
        Icons::filePlus(),  Icons::folder(),    Icons::folderOpen(), Icons::folderPlus(),
        Icons::archive(),   Icons::clipboard(), Icons::note(),       Icons::book(),
        Icons::bookOpen(),  Icons::image(),     Icons::images(),     Icons::package()};
    return list;
}

// Works as filesIcons() does, for the glyphs from enumeration() to sigma(). The frame is built
// along the way, when table() is first called.
const QList<Glyph> &Glyph::dataIcons()
{
    static const QList<Glyph> list{
        Icons::enumeration(), Icons::sequence(),  Icons::stepsUp(),
        Icons::table(),       Icons::tableView(), Icons::tableViewStored(),
        Icons::column(),      Icons::row(),       Icons::database(),
        Icons::diagram(),     Icons::reference(), Icons::steps(),
        Icons::function(),    Icons::prompt(),    Icons::tree(),
        Icons::indent(),      Icons::hash(),      Icons::braces(),
        Icons::brackets(),    Icons::binary(),    Icons::hexagon(),
        Icons::diamond(),     Icons::typeText(),  Icons::quote(),
        Icons::bolt(),        Icons::pulse(),     Icons::server(),
        Icons::cloud(),       Icons::venn(),      Icons::sigma()};
    return list;
}
