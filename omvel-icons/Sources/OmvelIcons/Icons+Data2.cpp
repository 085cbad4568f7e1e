// Transcribed icon data: more file and data icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

// The page outline used by the file icons here spans x 4.25 to 19.5 and y 2.75 to 21.25, with the
// top right corner cut for the fold. It is repeated as text in each of them, so a change to the
// page has to be made in all.
const Glyph &fileVideo()
{
    // The space that ends the first literal separates two arc values. Without it "2.75" and "0"
    // would join into 2.750, and the arc would be one value short of its seven. The second part
    // draws the fold; it starts at y 3 and ends at x 19.25, a quarter unit inside the page edge,
    // so its ends merge with the edge stroke.
    static const Glyph icon(
        "file-video",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::full(Outline::shape({{10.25, 12}, {14.9, 14.75}, {10.25, 17.5}}, 0.8)));
    return icon;
}

// The note head is two half circles about 10, 18.25, from x 11.75 to 8.25 and back, since a single
// arc that ends where it starts draws nothing. The faint stem rises from the head's right side.
const Glyph &fileAudio()
{
    static const Glyph icon(
        "file-audio",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::soft("M11.75 18.25v-6.5l3.5-1"),
        Part::line("M11.75 18.25a1.75 1.75 0 1 1-3.5 0 1.75 1.75 0 0 1 3.5 0Z"));
    return icon;
}

// The shackle stands on the lock body's top edge at y 14, and its feet at 10.4 and 13.6 are
// centred on x 12 like the body, which runs from 9 to 15. Move the three together.
const Glyph &fileLock()
{
    static const Glyph icon(
        "file-lock",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::full(Outline::rect(9, 14, 6, 4.25, 1.2)),
        Part::line("M10.4 14v-1a1.6 1.6 0 0 1 3.2 0v1"));
    return icon;
}

const Glyph &fileCheck()
{
    static const Glyph icon(
        "file-check",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line("M8.9 15l2.1 2.1 4-4.35"));
    return icon;
}

// The strokes cross at 12, 14.75, the same height as the bar of file-minus and the tip of the
// triangle in file-video.
const Glyph &fileX()
{
    static const Glyph icon(
        "file-x",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line("M9.75 12.5l4.5 4.5M14.25 12.5l-4.5 4.5"));
    return icon;
}

const Glyph &fileMinus()
{
    static const Glyph icon(
        "file-minus",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"), Part::line("M9 14.75h6"));
    return icon;
}

// The handle starts at the lens rim: on the diagonal the rim is 2.6 x 0.707, about 1.84, from the
// centre, so near 13.24, 16.09, and the handle begins at 13.3, 16.15.
const Glyph &fileSearch()
{
    static const Glyph icon(
        "file-search",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line(Outline::circle(11.4, 14.25, 2.6)), Part::line("M13.3 16.15l2.2 2.2"));
    return icon;
}

const Glyph &fileJson()
{
    // Each brace is drawn top to bottom, and the two mirror about x 12, with points at 7.75 and
    // 16.25 on y 14.75. Numbers after a complete curve start another curve without a new letter,
    // and "1.25.65" reads as 1.25 and .65, so the spacing here carries meaning.
    static const Glyph icon(
        "file-json",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::line("M10 11.5c-.9 0-1.25.5-1.25 1.25v.75c0 .6-.35 1.25-1 1.25.65 0 1 .65 1 "
                   "1.25v.75c0 .75.35 1.25 1.25 1.25M14 11.5c.9 0 1.25.5 1.25 1.25v.75c0 .6.35 "
                   "1.25 1 1.25-.65 0-1 .65-1 1.25v.75c0 .75-.35 1.25-1.25 1.25"));
    return icon;
}

// The three bars share a foot at y 15.75 and rise by 2, 4.5 and 3, clear of the faint base line at
// 18.
const Glyph &fileChart()
{
    static const Glyph icon(
        "file-chart",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"), Part::soft("M8.25 18h7.5"),
        Part::line("M9 15.75v-2M12 15.75v-4.5M15 15.75v-3"));
    return icon;
}

// The plus is centred at 12, 13.25 and the faint bar at y 18 stands for the minus.
const Glyph &fileDiff()
{
    static const Glyph icon(
        "file-diff",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"), Part::soft("M9 18h6"),
        Part::line("M12 10.75v5M9.5 13.25h5"));
    return icon;
}

// The back sheet is an open path: it has just the top and right edges that show past the front
// sheet, and stops at y 16.25. Closing it would run a faint line across the front sheet.
const Glyph &files()
{
    static const Glyph icon(
        "files", Part::soft("M9.5 2.75h5.2c.6 0 1.17.24 1.59.66l2.8 2.8c.42.42.66.99.66 1.59v8.45"),
        Part::body("M6 6.25h5.3c.6 0 1.17.24 1.59.66l2.95 2.95c.42.42.66.99.66 1.59v7.05a2.75 2.75 "
                   "0 0 1-2.75 2.75H6a2.75 2.75 0 0 1-2.75-2.75V9A2.75 2.75 0 0 1 6 6.25Z"),
        Part::line("M11.75 6.5v2.75c0 .83.67 1.5 1.5 1.5H16"));
    return icon;
}

// The folder outline shared as text by the folder icons with a mark: x 2.75 to 21.25, y 4.25 to
// 19.75, with the tab stepping down to the top edge at y 6.44. The space ending the second literal
// keeps the two radii apart; "2.752.75" would read as 2.752 and .75.
const Glyph &folderMinus()
{
    static const Glyph icon(
        "folder-minus",
        Part::body("M2.75 7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 1.94.8l.87.87c.33.33.78.52 "
                   "1.24.52h5.65A2.75 2.75 0 0 1 21.25 9.19V17a2.75 2.75 0 0 1-2.75 2.75h-13A2.75 "
                   "2.75 0 0 1 2.75 17Z"),
        Part::line("M9 12.75h6"));
    return icon;
}

const Glyph &folderCheck()
{
    static const Glyph icon(
        "folder-check",
        Part::body("M2.75 7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 1.94.8l.87.87c.33.33.78.52 "
                   "1.24.52h5.65A2.75 2.75 0 0 1 21.25 9.19V17a2.75 2.75 0 0 1-2.75 2.75h-13A2.75 "
                   "2.75 0 0 1 2.75 17Z"),
        Part::line("M8.9 12.75l2.1 2.1 4.1-4.35"));
    return icon;
}

// The arrow mirrors that of folder-down about y 12.75, the height of the bar in folder-minus: a
// shaft of 9.75 to 16.25 here becomes 9.25 to 15.75 there.
const Glyph &folderUp()
{
    static const Glyph icon(
        "folder-up",
        Part::body("M2.75 7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 1.94.8l.87.87c.33.33.78.52 "
                   "1.24.52h5.65A2.75 2.75 0 0 1 21.25 9.19V17a2.75 2.75 0 0 1-2.75 2.75h-13A2.75 "
                   "2.75 0 0 1 2.75 17Z"),
        Part::line("M12 16.25v-6.5M9.25 12.5L12 9.75l2.75 2.75"));
    return icon;
}

const Glyph &folderDown()
{
    static const Glyph icon(
        "folder-down",
        Part::body("M2.75 7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 1.94.8l.87.87c.33.33.78.52 "
                   "1.24.52h5.65A2.75 2.75 0 0 1 21.25 9.19V17a2.75 2.75 0 0 1-2.75 2.75h-13A2.75 "
                   "2.75 0 0 1 2.75 17Z"),
        Part::line("M12 9.25v6.5M9.25 13L12 15.75 14.75 13"));
    return icon;
}

// Here too the handle begins just outside the rim, whose diagonal point is near 13.34, 14.59.
const Glyph &folderSearch()
{
    static const Glyph icon(
        "folder-search",
        Part::body("M2.75 7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 1.94.8l.87.87c.33.33.78.52 "
                   "1.24.52h5.65A2.75 2.75 0 0 1 21.25 9.19V17a2.75 2.75 0 0 1-2.75 2.75h-13A2.75 "
                   "2.75 0 0 1 2.75 17Z"),
        Part::line(Outline::circle(11.5, 12.75, 2.6)), Part::line("M13.45 14.7l2.3 2.3"));
    return icon;
}

// The rear folder is no full outline, only the bottom and right edges left visible by the smaller
// front folder, which ends at x 17.75 and y 16.
const Glyph &folders()
{
    static const Glyph icon(
        "folders", Part::soft("M6.25 20.25h11.5a2.75 2.75 0 0 0 2.75-2.75V10"),
        Part::body("M2.75 5.75A2.25 2.25 0 0 1 5 3.5h2.75c.6 0 1.17.24 1.6.66l.7.7c.28.28.66.44 "
                   "1.06.44h4.39A2.25 2.25 0 0 1 17.75 7.55v6.2A2.25 2.25 0 0 1 15.5 16H5a2.25 "
                   "2.25 0 0 1-2.25-2.25Z"));
    return icon;
}

// The shutter and the label are open paths that end at y 3.5 and 20.5, a quarter unit inside the
// body's edges at 3.25 and 20.75. The body's own stroke closes them, so they must move with it.
const Glyph &save()
{
    static const Glyph icon(
        "save",
        Part::body("M5.75 3.25h9.6c.66 0 1.3.26 1.77.73l2.9 2.9c.47.47.73 1.1.73 1.77v9.6a2.5 2.5 "
                   "0 0 1-2.5 2.5H5.75a2.5 2.5 0 0 1-2.5-2.5V5.75a2.5 2.5 0 0 1 2.5-2.5Z"),
        Part::soft("M7.75 3.5v3.25a1 1 0 0 0 1 1h5a1 1 0 0 0 1-1V3.5"),
        Part::line("M7.5 20.5v-5a1.25 1.25 0 0 1 1.25-1.25h6.5a1.25 1.25 0 0 1 1.25 1.25v5"));
    return icon;
}

// The clip runs from y 2.9 to 5.8 and so straddles the board's top edge at 4.25; as a full part it
// hides that edge in solid ink.
const Glyph &clipboardCheck()
{
    static const Glyph icon("clipboard-check", Part::body(Outline::rect(4.5, 4.25, 15, 17, 3.25)),
                            Part::full(Outline::rect(9, 2.9, 6, 2.9, 1.2)),
                            Part::line("M8.75 13.75l2.25 2.25 4.25-4.5"));
    return icon;
}

// The strokes of length .01 give the pen a place to set its caps, which show as bullets as wide as
// the stroke. The rows are 3.5 apart, and the bullets and faint lines must keep the same three
// heights.
const Glyph &clipboardList()
{
    static const Glyph icon("clipboard-list", Part::body(Outline::rect(4.5, 4.25, 15, 17, 3.25)),
                            Part::full(Outline::rect(9, 2.9, 6, 2.9, 1.2)),
                            Part::soft("M11.5 10.5h4.25M11.5 14h4.25M11.5 17.5h4.25"),
                            Part::line("M8.25 10.5h.01M8.25 14h.01M8.25 17.5h.01"));
    return icon;
}

// The faint rings cross the cover's left edge at x 5.25, running from 3.25 to 6.75.
const Glyph &notebook()
{
    static const Glyph icon("notebook", Part::body(Outline::rect(5.25, 2.75, 14.5, 18.5, 3.25)),
                            Part::soft("M3.25 7h3.5M3.25 12h3.5M3.25 17h3.5"),
                            Part::line("M10 7.5h6M10 11h4"));
    return icon;
}

// The cylinder's two end arcs have radii 8.25 and 3.25, so with centres at y 6 and 18 it fills y
// 2.75 to 21.25. The body's first arc bulges upwards; the line part repeats it with the sweep flag
// 0, which draws the near half of the rim, down to y 9.25. The other database icons repeat both
// paths.
const Glyph &databasePlus()
{
    static const Glyph icon(
        "database-plus", Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
        Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0"), Part::line("M12 12v5.5M9.25 14.75h5.5"));
    return icon;
}

const Glyph &databaseCheck()
{
    static const Glyph icon(
        "database-check", Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
        Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0"), Part::line("M9 14.25l2.1 2.1 4-4.1"));
    return icon;
}

// The padlock has the same numbers as the one in file-lock, which keeps the two marks alike.
const Glyph &databaseLock()
{
    static const Glyph icon("database-lock",
                            Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
                            Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0"),
                            Part::full(Outline::rect(9, 14, 6, 4.25, 1.2)),
                            Part::line("M10.4 14v-1a1.6 1.6 0 0 1 3.2 0v1"));
    return icon;
}

const Glyph &databaseSearch()
{
    static const Glyph icon(
        "database-search", Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
        Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0"), Part::line(Outline::circle(11.4, 14.25, 2.6)),
        Part::line("M13.3 16.15l2.2 2.2"));
    return icon;
}

// Mirrors database-down about y 14.75: the head's wings at 14.25 are at 15.25 there, while both
// shafts cover 11.5 to 18.
const Glyph &databaseUp()
{
    static const Glyph icon("database-up",
                            Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
                            Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0"),
                            Part::line("M12 18v-6.5M9.25 14.25L12 11.5l2.75 2.75"));
    return icon;
}

const Glyph &databaseDown()
{
    static const Glyph icon("database-down",
                            Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
                            Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0"),
                            Part::line("M12 11.5V18M9.25 15.25L12 18l2.75-2.75"));
    return icon;
}

// The bolt is a line part, so it stays hollow. Its relative steps reach 11.75, 14, and Z draws the
// last slanted edge back to 12.75, 10.75.
const Glyph &databaseBolt()
{
    static const Glyph icon("database-bolt",
                            Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
                            Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0"),
                            Part::line("M12.75 10.75l-3 4h3l-1 3.5 3-4.25h-3Z"));
    return icon;
}

const Glyph &databaseX()
{
    static const Glyph icon("database-x",
                            Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
                            Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0"),
                            Part::line("M9.75 12.25l4.5 4.5M14.25 12.25l-4.5 4.5"));
    return icon;
}

// The tone covers the header band alone, y 3.75 to 9.25. Tone parts have no stroke, so the border
// comes from the shared frame and the divider at 9.25, which has to stay on the band's lower edge.
// The plus shares a path with the divider.
const Glyph &tablePlus()
{
    static const Glyph icon(
        "table-plus",
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::line(Shared::frame()), Part::line("M2.75 9.25h18.5M12 12v5.5M9.25 14.75h5.5"));
    return icon;
}

const Glyph &tableCheck()
{
    static const Glyph icon(
        "table-check",
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::line(Shared::frame()), Part::line("M2.75 9.25h18.5M9 14.6l2.1 2.1 4-4.35"));
    return icon;
}

// The lens is smaller than in file-search, 2.4 against 2.6, and the handle is moved to match: the
// rim's diagonal point is near 13.1, 15.8.
const Glyph &tableSearch()
{
    static const Glyph icon(
        "table-search",
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::line(Shared::frame()), Part::line("M2.75 9.25h18.5"),
        Part::line(Outline::circle(11.4, 14.1, 2.4)), Part::line("M13.2 15.9l2.3 2.3"));
    return icon;
}

// A narrower padlock than in file-lock: body x 9.25 to 14.75, shackle feet at 10.5 and 13.5, both
// centred on 12.
const Glyph &tableLock()
{
    static const Glyph icon(
        "table-lock",
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::line(Shared::frame()), Part::line("M2.75 9.25h18.5"),
        Part::full(Outline::rect(9.25, 13.9, 5.5, 3.6, 1.1)),
        Part::line("M10.5 13.9v-.9a1.5 1.5 0 0 1 3 0v.9"));
    return icon;
}

// Two columns 5 wide with a gap of 2, then a plus about 19.5, 12. row-plus swaps x and y for the
// bars, and its plus is centred at 12, 19.5.
const Glyph &columnPlus()
{
    static const Glyph icon("column-plus", Part::soft(Outline::rect(2.25, 3.75, 5, 16.5, 2)),
                            Part::body(Outline::rect(9.25, 3.75, 5, 16.5, 2)),
                            Part::line("M19.5 9v6M16.75 12h5.5"));
    return icon;
}

const Glyph &rowPlus()
{
    static const Glyph icon("row-plus", Part::soft(Outline::rect(3.75, 2.25, 16.5, 5, 2)),
                            Part::body(Outline::rect(3.75, 9.25, 16.5, 5, 2)),
                            Part::line("M12 16.75v5.5M9.25 19.5h5.5"));
    return icon;
}

// The marked cell is the middle one of the faint grid: x 9 to 15 and y 9.25 to 14.75 appear in the
// tone, the grid lines and the outline, so a change to one needs the others.
const Glyph &cell()
{
    static const Glyph icon("cell", Part::tone(Outline::rect(9, 9.25, 6, 5.5, 0)),
                            Part::soft("M2.75 9.25h18.5M2.75 14.75h18.5M9 3.75v16.5M15 3.75v16.5"),
                            Part::line(Shared::frame()),
                            Part::line(Outline::rect(9, 9.25, 6, 5.5, 0.6)));
    return icon;
}

// The connector meets each box at the middle of its side: the left box ends at 9.75 with its
// centre at y 12, and the right ones start at 14.25 with centres at 6.25 and 17.75.
const Glyph &schema()
{
    static const Glyph icon("schema",
                            Part::soft("M9.75 12h2.25M12 6.25v11.5M12 6.25h2.25M12 17.75h2.25"),
                            Part::body(Outline::rect(2.75, 9, 7, 6, 1.9)),
                            Part::body(Outline::rect(14.25, 3.25, 7, 6, 1.9)),
                            Part::body(Outline::rect(14.25, 14.75, 7, 6, 1.9)));
    return icon;
}

// The faint arrow fills the space between the circles exactly: 5.25 + 2.5 = 7.75 and 18.75 - 2.5 =
// 16.25.
const Glyph &range()
{
    static const Glyph icon(
        "range", Part::soft("M7.75 12h8.5M10 9.5L7.75 12 10 14.5M14 9.5l2.25 2.5L14 14.5"),
        Part::body(Outline::circle(5.25, 12, 2.5)), Part::body(Outline::circle(18.75, 12, 2.5)));
    return icon;
}

// Four corner brackets leave the middle of each side open from 8 to 16. The two squares touch at
// 12, 12. The space ending the first literal matters: "20.75" and "16" would otherwise become the
// one number 20.7516.
const Glyph &group()
{
    static const Glyph icon(
        "group",
        Part::soft("M3.25 6A2.75 2.75 0 0 1 6 3.25h2M16 3.25h2A2.75 2.75 0 0 1 20.75 6v2M20.75 "
                   "16v2A2.75 2.75 0 0 1 18 20.75h-2M8 20.75H6A2.75 2.75 0 0 1 3.25 18v-2"),
        Part::body(Outline::rect(6.5, 6.5, 5.5, 5.5, 1.5)),
        Part::body(Outline::rect(12, 12, 5.5, 5.5, 1.5)));
    return icon;
}

// Both sides mirror about x 12, from 4.25 to 19.75, and meet in a short curve at the bottom
// between 11.6 and 12.4. The lock body starts at y 11, where the shackle's feet stand.
const Glyph &shieldLock()
{
    static const Glyph icon(
        "shield-lock",
        Part::body(
            "M12 2.75l6.95 2.5c.48.17.8.63.8 1.13v5.12c0 4.5-2.95 8.2-7.35 9.65-.26.09-.54.09-.8 "
            "0-4.4-1.45-7.35-5.15-7.35-9.65V6.38c0-.5.32-.96.8-1.13L12 2.75Z"),
        Part::full(Outline::rect(9.25, 11, 5.5, 4, 1.1)),
        Part::line("M10.6 11V9.9a1.4 1.4 0 0 1 2.8 0V11"));
    return icon;
}

// Two commas below the header, the second 6.2 to the right of the first. Each drops 1.5 straight
// down and then curls left to y 16.8.
const Glyph &csv()
{
    static const Glyph icon(
        "csv",
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::line(Shared::frame()), Part::line("M2.75 9.25h18.5"),
        Part::line("M9.4 12.6v1.5c0 1.15-.5 2.05-1.45 2.7M15.6 12.6v1.5c0 1.15-.5 2.05-1.45 2.7"));
    return icon;
}

// Three equal bars at a step of 6.95: 3, 9.95 and 16.9, each 4.1 wide, so they end at 21 and leave
// 3 units on both sides. The faint marks repeat those x values.
const Glyph &columnar()
{
    static const Glyph icon("columnar", Part::body(Outline::rect(3, 3.25, 4.1, 17.5, 1.6)),
                            Part::body(Outline::rect(9.95, 3.25, 4.1, 17.5, 1.6)),
                            Part::body(Outline::rect(16.9, 3.25, 4.1, 17.5, 1.6)),
                            Part::soft("M3 8.75h4.1M9.95 8.75h4.1M16.9 8.75h4.1"));
    return icon;
}

// The sigma is one open stroke, symmetric about y 14.75, where its inner point lies at x 12.45.
// The tiny arcs of radius .25 round the corners before the short serifs.
const Glyph &tableSigma()
{
    static const Glyph icon(
        "table-sigma",
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::line(Shared::frame()), Part::line("M2.75 9.25h18.5"),
        Part::line("M14.6 12.9v-.4a.25.25 0 0 0-.25-.25H9.9l2.55 2.5-2.55 2.5h4.45a.25.25 0 0 0 "
                   ".25-.25v-.4"));
    return icon;
}

// Both tracks run from 7.75 to 16.25. The knobs at 10.25 and 13.75 lie the same distance either
// side of x 12, and their centres must stay on the track heights 13 and 17.
const Glyph &fileSliders()
{
    static const Glyph icon(
        "file-sliders",
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75"),
        Part::soft("M7.75 13h8.5M7.75 17h8.5"), Part::solid(Outline::circle(10.25, 13, 1.45)),
        Part::solid(Outline::circle(13.75, 17, 1.45)));
    return icon;
}

} // namespace Icons

// The order here is the order in which callers see the icons. The list keeps its own copies, made
// on the first call.
const QList<Glyph> &Glyph::filesMore()
{
    static const QList<Glyph> list{
        Icons::fileVideo(),   Icons::fileAudio(), Icons::fileLock(),       Icons::fileCheck(),
        Icons::fileX(),       Icons::fileMinus(), Icons::fileSearch(),     Icons::fileJson(),
        Icons::fileChart(),   Icons::fileDiff(),  Icons::files(),          Icons::folderMinus(),
        Icons::folderCheck(), Icons::folderUp(),  Icons::folderDown(),     Icons::folderSearch(),
        Icons::folders(),     Icons::save(),      Icons::clipboardCheck(), Icons::clipboardList(),
        Icons::notebook()};
    return list;
}

// Not only tables and databases: shield-lock and file-sliders belong to this list, so file-sliders
// is absent from filesMore although it is drawn on the same page outline. An icon put in both
// lists would give two entries that compare equal.
const QList<Glyph> &Glyph::dataMore()
{
    static const QList<Glyph> list{
        Icons::databasePlus(),   Icons::databaseCheck(), Icons::databaseLock(),
        Icons::databaseSearch(), Icons::databaseUp(),    Icons::databaseDown(),
        Icons::databaseBolt(),   Icons::databaseX(),     Icons::tablePlus(),
        Icons::tableCheck(),     Icons::tableSearch(),   Icons::tableLock(),
        Icons::columnPlus(),     Icons::rowPlus(),       Icons::cell(),
        Icons::schema(),         Icons::range(),         Icons::group(),
        Icons::shieldLock(),     Icons::csv(),           Icons::columnar(),
        Icons::tableSigma(),     Icons::fileSliders()};
    return list;
}
