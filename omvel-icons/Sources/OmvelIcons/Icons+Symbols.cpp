// Transcribed icon data: the symbol, design and off icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

// The static is built on the first call and the same object is returned by reference afterwards,
// so callers share one immutable outline. Since C++11 that first construction is thread-safe.
// Other accessors here follow the same pattern, which lets one icon use another while being built
// without depending on static initialisation order between source files.
const Outline &flipSide()
{
    // A right triangle whose upright edge lies at x = 8.75, 3.25 left of the axis x = 12 that
    // flipHorizontal() draws. Keep all three points left of 12, or the triangle will run into that
    // axis.
    static const Outline outline = Outline::shape({{8.75, 5.5}, {8.75, 18.5}, {2.75, 18.5}}, 1.3);
    return outline;
}

// One diamond centred on (12, 6.25), reaching 3.5 from its centre in each direction. component()
// turns it about (12, 12), so the distance from that point sets how far apart the four copies end
// up: the lowest corner, y = 9.75, stays 2.25 away from the middle.
const Outline &chip()
{
    static const Outline outline =
        Outline::shape({{12, 2.75}, {15.5, 6.25}, {12, 9.75}, {8.5, 6.25}}, 0.9);
    return outline;
}

} // namespace Shared

const Glyph &equal()
{
    // Path strings use SVG path syntax: capital letters take absolute coordinates, small letters
    // offsets from the current point. Here each M starts a separate bar and h14 runs it from x = 5
    // to x = 19.
    static const Glyph icon("equal", Part::line("M5 9h14M5 15h14"));
    return icon;
}

const Glyph &notEqual()
{
    // The bars repeat the path of equal() as a separate string, so a change to the spacing there
    // has to be made here too. The slash runs from (15.5, 5) to (8.5, 19), which puts its midpoint
    // on (12, 12).
    static const Glyph icon("not-equal", Part::soft("M5 9h14M5 15h14"),
                            Part::line("M15.5 5l-7 14"));
    return icon;
}

const Glyph &lessThan()
{
    // The pair after the L point has no letter of its own: SVG repeats the line command, so both
    // arms come from one L and meet at (6.5, 12).
    static const Glyph icon("less-than", Part::line("M17 5.5L6.5 12 17 18.5"));
    return icon;
}

const Glyph &greaterThan()
{
    // This is lessThan() reflected about x = 12, where each x becomes 24 - x: 17 turns into 7 and
    // 6.5 into 17.5. The two are written separately and match only if edited together.
    static const Glyph icon("greater-than", Part::line("M7 5.5L17.5 12 7 18.5"));
    return icon;
}

const Glyph &lessEqual()
{
    // The chevron is moved up so that its tip is at y = 10 and its arms end at y = 16, leaving 4
    // units above the bar at y = 20.
    static const Glyph icon("less-equal", Part::soft("M6.5 20h11"),
                            Part::line("M17 4L6.5 10 17 16"));
    return icon;
}

const Glyph &greaterEqual()
{
    static const Glyph icon("greater-equal", Part::soft("M6.5 20h11"),
                            Part::line("M7 4l10.5 6L7 16"));
    return icon;
}

const Glyph &plusMinus()
{
    // The upright runs from y = 3.75 to 13.75, so its middle is 8.75, the height of the crossbar.
    // Moving one stroke means moving the other to keep the plus even.
    static const Glyph icon("plus-minus", Part::line("M12 3.75v10M7 8.75h10M7 19.25h10"));
    return icon;
}

const Glyph &divide()
{
    // Both dots are 5.75 from the bar at y = 12, one at 6.25 and one at 17.75.
    static const Glyph icon("divide", Part::line("M5 12h14"),
                            Part::solid(Outline::circle(12, 6.25, 1.6)),
                            Part::solid(Outline::circle(12, 17.75, 1.6)));
    return icon;
}

const Glyph &pi()
{
    // The two legs end level although they are built differently: the left one drops 12.5 from
    // 7.25 to 19.75, the right one drops 10 and then gains the last 2.5 through its quarter-circle
    // foot.
    static const Glyph icon(
        "pi", Part::line("M4.5 7.25h15M9 7.25v12.5M15.25 7.25v10a2.5 2.5 0 0 0 2.5 2.5"));
    return icon;
}

const Glyph &squareRoot()
{
    // After the opening h3 the offsets lead through (5.75, 13), (9.5, 20.25) and (14.5, 3.75) to
    // (21.25, 3.75). Because they are relative, changing one of them shifts everything that
    // follows.
    static const Glyph icon("square-root", Part::line("M2.75 13h3l3.75 7.25 5-16.5h6.75"));
    return icon;
}

const Glyph &approx()
{
    // The s command mirrors the previous control point, which makes the first half of each wave
    // rise and the second half dip without a kink at x = 12. Both waves use the same offsets, 7
    // units apart in y.
    static const Glyph icon("approx", Part::soft("M5 15.5c2.3-1.8 4.6-1.8 7 0s4.7 1.8 7 0"),
                            Part::line("M5 8.5c2.3-1.8 4.6-1.8 7 0s4.7 1.8 7 0"));
    return icon;
}

const Glyph &euro()
{
    // The large-arc flag (the 1 in "0 1 0") picks the long way round between the two ends at x =
    // 18. The arc then reaches left to about x = 7.7, where the bars starting at x = 4.5 cross it.
    // With 0 there it would be a shallow bow that never gets left of about 14.8.
    static const Glyph icon("euro", Part::soft("M4.5 10h9M4.5 14h8"),
                            Part::line("M18 6.25a6.75 6.75 0 1 0 0 11.5"));
    return icon;
}

const Glyph &pound()
{
    // The ends of the hook are about 7.57 apart, slightly more than twice the radius of 3.75. SVG
    // rules then scale the radius up just enough to span them, giving a half circle of about 3.78.
    static const Glyph icon(
        "pound", Part::soft("M5.5 13h8.5"),
        Part::line("M17.25 6.5A3.75 3.75 0 0 0 9.75 7.5v6.25c0 2.5-1 4.5-3.5 5.75h11.5"));
    return icon;
}

const Glyph &yen()
{
    // The arms meet at (12, 12), which is also where the stem starts. Both bars lie below that
    // point, at y = 13 and 16.5, so they cross the stem and not the arms.
    static const Glyph icon("yen", Part::soft("M7 13h10M7 16.5h10"),
                            Part::line("M6 3.75l6 8.25 6-8.25M12 12v8.25"));
    return icon;
}

const Glyph &copyright()
{
    // The inner arc has its ends 5 apart with a radius of 3.75, which places its centre at about
    // (11.95, 12), so it sits practically concentric with the ring.
    static const Glyph icon("copyright", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M14.75 9.5a3.75 3.75 0 1 0 0 5"));
    return icon;
}

const Glyph &pentagon()
{
    static const Glyph icon("pentagon", Part::body(Outline::sided(12, 12.6, 5, 10, 0, 2.2)));
    return icon;
}

const Glyph &octagon()
{
    // Corners of an octagon are 45 degrees apart, so 22.5 is half a step: it swaps the places of
    // corners and edge middles compared with an angle of 0.
    static const Glyph icon("octagon", Part::body(Outline::sided(12, 12, 8, 10, 22.5, 1.6)));
    return icon;
}

const Glyph &rectangle()
{
    static const Glyph icon("rectangle", Part::body(Outline::rect(2.75, 6, 18.5, 12, 3.25)));
    return icon;
}

const Glyph &rectangleVertical()
{
    static const Glyph icon("rectangle-vertical",
                            Part::body(Outline::rect(6, 2.75, 12, 18.5, 3.25)));
    return icon;
}

const Glyph &capsule()
{
    // The last value, 4.5, is half of the height 9, which makes the ends full half circles. If the
    // height changes, this must change with it.
    static const Glyph icon("capsule", Part::body(Outline::rect(2.75, 7.5, 18.5, 9, 4.5)));
    return icon;
}

const Glyph &cylinder()
{
    // Each arc spans 14.5, twice its horizontal radius of 7.25, so it is exactly half an ellipse.
    // The body takes the upper half of the top rim (sweep flag 1); the extra line has the same
    // ends but sweep flag 0, which adds the lower half and completes the rim.
    static const Glyph icon("cylinder",
                            Part::body("M4.75 6a7.25 2.75 0 0 1 14.5 0v12a7.25 2.75 0 0 1-14.5 0Z"),
                            Part::line("M4.75 6a7.25 2.75 0 0 0 14.5 0"));
    return icon;
}

const Glyph &cone()
{
    // The body closes with the lower half of the base ellipse, from (19.75, 17.5) back to (4.25,
    // 17.5). The soft arc runs between the same two points along the upper half, so the radii and
    // the 15.5 span have to stay equal in both.
    static const Glyph icon("cone", Part::body("M12 2.75l7.75 14.75a7.75 3 0 0 1-15.5 0Z"),
                            Part::soft("M4.25 17.5a7.75 3 0 0 1 15.5 0"));
    return icon;
}

const Glyph &pyramid()
{
    // The middle edge runs from y = 3.5 to 20.5, stopping half a unit inside the corners at 3 and
    // 21.
    static const Glyph icon(
        "pyramid", Part::body(Outline::shape({{12, 3}, {21.25, 17}, {12, 21}, {2.75, 17}}, 1.3)),
        Part::soft("M12 3.5v17"));
    return icon;
}

const Glyph &sphere()
{
    // The ellipse has the same horizontal radius as the circle, 9.25, so the two touch at x = 2.75
    // and x = 21.25.
    static const Glyph icon("sphere", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::soft(Outline::ellipse(12, 12, 9.25, 3.75)));
    return icon;
}

const Glyph &heartBroken()
{
    // The adjacent string literals join into one path, and the space before each closing quote
    // matters: without it "-5.35" and "5.2" would run together and be read as other numbers. The
    // notch of the heart is at (12, 5.7), and the crack starts right below it at 5.75, so moving
    // the notch means moving the crack.
    static const Glyph icon(
        "heart-broken",
        Part::body("M12 20.6c-.45 0-.88-.16-1.22-.45C6.9 16.85 2.75 13.5 2.75 9.1c0-2.95 2.3-5.35 "
                   "5.2-5.35 1.6 0 3.05.74 4.05 1.95 1-1.21 2.45-1.95 4.05-1.95 2.9 0 5.2 2.4 5.2 "
                   "5.35 0 4.4-4.15 7.75-8.03 11.05-.34.29-.77.45-1.22.45Z"),
        Part::line("M12 5.75l-2 3.5 3.5 2.25-2.5 3.5"));
    return icon;
}

const Glyph &curve()
{
    static const Glyph icon("curve", Part::line("M3.5 19.5C6 9 9.5 4.5 20.5 4.5"));
    return icon;
}

const Glyph &zigzag()
{
    static const Glyph icon("zigzag", Part::line("M2.75 16.5l4.5-9 4.75 9 4.75-9 4.5 9"));
    return icon;
}

const Glyph &sineWave()
{
    // Four quarter waves of 4.75 each lead from x = 2.5 to 21.5, with the crest at y = 5.6 and the
    // trough at 18.4. The number groups after the first s still belong to that command, and it
    // mirrors the preceding control point so the joins stay smooth.
    static const Glyph icon("sine-wave",
                            Part::line("M2.5 12c1.6-4.25 3.2-6.4 4.75-6.4s3.15 2.15 4.75 6.4 3.2 "
                                       "6.4 4.75 6.4 3.15-2.15 4.75-6.4"));
    return icon;
}

const Glyph &spiral()
{
    // The radius grows by 1.5 per arc: 1.5, 3, 4.5, 6, 7.5. The first arc is a half circle from
    // (12, 12) to (15, 12), the others are quarter circles. Each arc starts where the last one
    // stopped, and the A6 step is absolute, so an earlier change alters its shape but not its end
    // point.
    static const Glyph icon("spiral",
                            Part::line("M12 12a1.5 1.5 0 0 1 3 0 3 3 0 0 1-3 3 4.5 4.5 0 0 "
                                       "1-4.5-4.5A6 6 0 0 1 13.5 4.5a7.5 7.5 0 0 1 7.5 7.5"));
    return icon;
}

const Glyph &exclamation()
{
    static const Glyph icon("exclamation", Part::line("M12 4.25v10"),
                            Part::solid(Outline::circle(12, 18.75, 1.5)));
    return icon;
}

const Glyph &questionMark()
{
    // The hook finishes with a short vertical at x = 12, ending at y = 15.5, directly above the
    // dot.
    static const Glyph icon(
        "question-mark",
        Part::line("M7.75 8.5a4.25 4.25 0 1 1 6.3 3.7c-1.25.7-2.05 1.6-2.05 2.9v.4"),
        Part::solid(Outline::circle(12, 19.25, 1.5)));
    return icon;
}

const Glyph &burst()
{
    static const Glyph icon("burst", Part::body(Outline::star(12, 12, 10, 10, 7.9, 1.3)));
    return icon;
}

const Glyph &alignStart()
{
    // Both boxes start at x = 7, which is 3.5 from the guide. Only their widths differ, and this
    // is what shows the alignment.
    static const Glyph icon("align-start", Part::line("M3.5 3.5v17"),
                            Part::body(Outline::rect(7, 5.5, 13, 5, 1.6)),
                            Part::body(Outline::rect(7, 13.5, 8, 5, 1.6)));
    return icon;
}

const Glyph &alignEnd()
{
    // Boxes are placed by their left edge, so the shared right edge has to be worked out: 4 + 13
    // and 9 + 8 both give 17, again 3.5 from the guide. A new width needs a new x.
    static const Glyph icon("align-end", Part::line("M20.5 3.5v17"),
                            Part::body(Outline::rect(4, 5.5, 13, 5, 1.6)),
                            Part::body(Outline::rect(9, 13.5, 8, 5, 1.6)));
    return icon;
}

const Glyph &alignMiddle()
{
    // Each box is centred on the guide: 4.5 + 15 / 2 and 7.5 + 9 / 2 are both 12. Widening a box
    // by 2 means lowering its x by 1.
    static const Glyph icon("align-middle", Part::soft("M12 3v18"),
                            Part::body(Outline::rect(4.5, 5.5, 15, 5, 1.6)),
                            Part::body(Outline::rect(7.5, 13.5, 9, 5, 1.6)));
    return icon;
}

const Glyph &alignTop()
{
    static const Glyph icon("align-top", Part::line("M3.5 3.5h17"),
                            Part::body(Outline::rect(5.5, 7, 5, 13, 1.6)),
                            Part::body(Outline::rect(13.5, 7, 5, 8, 1.6)));
    return icon;
}

const Glyph &alignBottom()
{
    // The lower edges must agree, not the y values: 4 + 13 and 9 + 8 are both 17.
    static const Glyph icon("align-bottom", Part::line("M3.5 20.5h17"),
                            Part::body(Outline::rect(5.5, 4, 5, 13, 1.6)),
                            Part::body(Outline::rect(13.5, 9, 5, 8, 1.6)));
    return icon;
}

const Glyph &alignCenterVertical()
{
    static const Glyph icon("align-center-vertical", Part::soft("M3 12h18"),
                            Part::body(Outline::rect(5.5, 4.5, 5, 15, 1.6)),
                            Part::body(Outline::rect(13.5, 7.5, 5, 9, 1.6)));
    return icon;
}

const Glyph &distributeHorizontal()
{
    // The box covers x = 9 to 15, leaving 5.5 to the guide on either side. distributeVertical() is
    // the same drawing with x and y exchanged.
    static const Glyph icon("distribute-horizontal", Part::soft("M3.5 3.5v17M20.5 3.5v17"),
                            Part::body(Outline::rect(9, 6, 6, 12, 1.9)));
    return icon;
}

const Glyph &distributeVertical()
{
    static const Glyph icon("distribute-vertical", Part::soft("M3.5 3.5h17M3.5 20.5h17"),
                            Part::body(Outline::rect(6, 9, 12, 6, 1.9)));
    return icon;
}

const Glyph &bringForward()
{
    // The rear square, 8.75 to 20.75 both ways, is an open path that leaves out the corner covered
    // by the front square. Its ends stop at 17.25, 2 units clear of the front edge at 15.25, so
    // resizing the front box means moving both ends.
    static const Glyph icon(
        "bring-forward",
        Part::soft("M17.25 8.75h.5a3 3 0 0 1 3 3v6a3 3 0 0 1-3 3h-6a3 3 0 0 1-3-3v-.5"),
        Part::body(Outline::rect(3.25, 3.25, 12, 12, 2.75)));
    return icon;
}

const Glyph &sendBackward()
{
    // Here the full box is the lower right one and the open path the upper left one. The path
    // covers 3.25 to 15.25 and breaks off at 6.25, 2.5 units before the box that begins at 8.75.
    static const Glyph icon("send-backward", Part::body(Outline::rect(8.75, 8.75, 12, 12, 2.75)),
                            Part::soft("M6.25 15.25H6a2.75 2.75 0 0 1-2.75-2.75V6A2.75 2.75 0 0 1 "
                                       "6 3.25h6.5A2.75 2.75 0 0 1 15.25 6v.25"));
    return icon;
}

const Glyph &ungroup()
{
    static const Glyph icon("ungroup", Part::body(Outline::rect(3.25, 3.25, 8.5, 8.5, 2.1)),
                            Part::body(Outline::rect(12.25, 12.25, 8.5, 8.5, 2.1)));
    return icon;
}

const Glyph &flipHorizontal()
{
    // Both halves come from flipSide(), so an edit there changes them together. They are even
    // about the line at x = 12 only if mirrored() reflects about that same x, taking 8.75 to 15.25
    // and 2.75 to 21.25.
    static const Glyph icon("flip-horizontal", Part::soft(Shared::flipSide().mirrored()),
                            Part::line("M12 3v18"), Part::body(Shared::flipSide()));
    return icon;
}

const Glyph &flipVertical()
{
    // These triangles are spelled out point by point and are reflections about y = 12: 15.25 pairs
    // with 8.75 and 21.25 with 2.75. The upper one is flipSide() with x and y exchanged, but
    // nothing links them, so changes have to be repeated by hand.
    static const Glyph icon(
        "flip-vertical",
        Part::soft(Outline::shape({{5.5, 15.25}, {18.5, 15.25}, {18.5, 21.25}}, 1.3)),
        Part::line("M3 12h18"),
        Part::body(Outline::shape({{5.5, 8.75}, {18.5, 8.75}, {18.5, 2.75}}, 1.3)));
    return icon;
}

const Glyph &component()
{
    // Quarter turns about (12, 12) carry the diamond's centre from (12, 6.25) to (12, 17.75) and
    // to x = 6.25 and 17.75 at y = 12. As both 90 and 270 are used, the direction of turning makes
    // no difference to the whole picture.
    static const Glyph icon("component", Part::body(Shared::chip()),
                            Part::body(Shared::chip().turned(90, 12, 12)),
                            Part::body(Shared::chip().turned(180, 12, 12)),
                            Part::body(Shared::chip().turned(270, 12, 12)));
    return icon;
}

const Glyph &paintBucket()
{
    // The short line ends at (10.5, 3.5), exactly where the body path begins, so the two join. In
    // the body string the space after "-3.9" separates it from the "0" on the next line; without
    // it the arc would lack its last coordinate.
    static const Glyph icon(
        "paint-bucket", Part::line("M7.5 6.5l3-3"),
        Part::body("M10.5 3.5l8.6 8.6a1.5 1.5 0 0 1 0 2.1l-5.3 5.3a2.75 2.75 0 0 1-3.9 "
                   "0l-5.4-5.4a2.75 2.75 0 0 1 0-3.9Z"),
        Part::solid(
            "M20 15.5c.95 1.25 1.6 2.2 1.6 3.05a1.6 1.6 0 0 1-3.2 0c0-.85.65-1.8 1.6-3.05Z"));
    return icon;
}

const Glyph &shadow()
{
    // Two equal squares of 13.5, the toned one shifted by 4 in both directions. Together they span
    // 3.25 to 20.75, which keeps the pair centred on 12.
    static const Glyph icon("shadow", Part::tone(Outline::rect(7.25, 7.25, 13.5, 13.5, 3.25)),
                            Part::body(Outline::rect(3.25, 3.25, 13.5, 13.5, 3.25)));
    return icon;
}

const Glyph &gridLines()
{
    // Lines at 9.1 and 14.9 divide the frame, 3.25 to 20.75, into cells of 5.85, 5.8 and 5.85.
    static const Glyph icon(
        "grid-lines", Part::soft("M9.1 3.25v17.5M14.9 3.25v17.5M3.25 9.1h17.5M3.25 14.9h17.5"),
        Part::line(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)));
    return icon;
}

const Glyph &swatches()
{
    // The tilted card starts and ends on x = 10.75, the right edge of the upright card, so only
    // its visible part is drawn. The lower card also starts there, but its bottom edge runs on to
    // x = 7 along the upright card's own bottom edge at y = 20.75.
    static const Glyph icon(
        "swatches",
        Part::soft("M10.75 7.4l3-3a2.5 2.5 0 0 1 3.5 0l2.6 2.6a2.5 2.5 0 0 1 0 3.5l-9.1 9.1M10.75 "
                   "14.75h7.5a2.5 2.5 0 0 1 2.5 2.5v1a2.5 2.5 0 0 1-2.5 2.5H7"),
        Part::body(Outline::rect(3.25, 3.25, 7.5, 17.5, 2.5)),
        Part::solid(Outline::circle(7, 17, 1.25)));
    return icon;
}

const Glyph &textBox()
{
    static const Glyph icon("text-box", Part::body(Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75)),
                            Part::line("M8 8.25h8M12 8.25v8"));
    return icon;
}

const Glyph &sticker()
{
    // The lower right corner is cut diagonally from (20.75, 13.5) to (13.5, 20.75). The fold line
    // runs between the same two places, a quarter unit inside each, so the cut and the fold must
    // be moved together.
    static const Glyph icon("sticker",
                            Part::body("M7 3.25h10A3.75 3.75 0 0 1 20.75 7v6.5l-7.25 7.25H7A3.75 "
                                       "3.75 0 0 1 3.25 17V7A3.75 3.75 0 0 1 7 3.25Z"),
                            Part::line("M20.5 13.5h-4.25a2.75 2.75 0 0 0-2.75 2.75v4.25"));
    return icon;
}

const Glyph &stamp()
{
    // The handle closes at y = 13.5, the top edge of the plate, so the two parts meet there.
    static const Glyph icon(
        "stamp",
        Part::body(
            "M9.5 13.5v-3.25a2.5 2.5 0 0 0-.9-1.9 3.5 3.5 0 1 1 6.8 0 2.5 2.5 0 0 0-.9 1.9v3.25Z"),
        Part::body(Outline::rect(4.25, 13.5, 15.5, 4, 1.5)), Part::soft("M5.25 20.75h13.5"));
    return icon;
}

const Glyph &spacing()
{
    // The arrow tips, 7.25 and 16.75, are each 3.75 from their guide.
    static const Glyph icon(
        "spacing", Part::soft("M3.5 3.5v17M20.5 3.5v17"),
        Part::line("M7.5 12h9M9.5 9.75L7.25 12l2.25 2.25M14.5 9.75L16.75 12l-2.25 2.25"));
    return icon;
}

const Glyph &cornerRadius()
{
    // The soft strokes lie on top of the straight ends of the main line: x = 4 from y = 14 to 20,
    // and y = 4 from x = 14 to 20. They stay clear of the curve, which spans 4 to 12, and would
    // need shortening if the radius of 8 grew past 10.
    static const Glyph icon("corner-radius", Part::soft("M4 14v6M14 4h6"),
                            Part::line("M4 20V12a8 8 0 0 1 8-8h8"));
    return icon;
}

const Glyph &lineHeight()
{
    // The barbs of the arrowheads end at y = 6.5 and 17.5, level with the first and last text
    // rows.
    static const Glyph icon("line-height", Part::soft("M10.5 6.5h10M10.5 12h10M10.5 17.5h10"),
                            Part::line("M5.5 4v16M3 6.5L5.5 4 8 6.5M3 17.5L5.5 20 8 17.5"));
    return icon;
}

const Glyph &letterSpacing()
{
    // The crossbar at y = 11.25 is sized to the legs, which are at about x = 8.67 and 15.33 at
    // that height. Moving it up or down calls for a new start and length.
    static const Glyph icon(
        "letter-spacing",
        Part::soft("M3 19.5h18M4.75 17.75L3 19.5l1.75 1.75M19.25 17.75L21 19.5l-1.75 1.75"),
        Part::line("M7 15l5-11.25L17 15M8.75 11.25h6.5"));
    return icon;
}

const Glyph &cameraOff()
{
    // Off icons are derived from their base icon instead of being drawn again, so an edit to the
    // base artwork reaches them too. The base accessor runs inside this initialiser, hence the
    // base is complete before it is used. The derivation happens once, on the first call.
    static const Glyph icon = Glyph::off("camera-off", camera());
    return icon;
}

const Glyph &videoOff()
{
    static const Glyph icon = Glyph::off("video-off", video());
    return icon;
}

const Glyph &bluetoothOff()
{
    static const Glyph icon = Glyph::off("bluetooth-off", bluetooth());
    return icon;
}

const Glyph &linkOff()
{
    static const Glyph icon = Glyph::off("link-off", link());
    return icon;
}

const Glyph &pinOff()
{
    static const Glyph icon = Glyph::off("pin-off", pin());
    return icon;
}

const Glyph &starOff()
{
    static const Glyph icon = Glyph::off("star-off", star());
    return icon;
}

const Glyph &shieldOff()
{
    static const Glyph icon = Glyph::off("shield-off", shield());
    return icon;
}

const Glyph &filterOff()
{
    static const Glyph icon = Glyph::off("filter-off", filter());
    return icon;
}

const Glyph &syncOff()
{
    static const Glyph icon = Glyph::off("sync-off", sync());
    return icon;
}

const Glyph &signalOff()
{
    static const Glyph icon = Glyph::off("signal-off", signal());
    return icon;
}

const Glyph &mapPinOff()
{
    static const Glyph icon = Glyph::off("map-pin-off", mapPin());
    return icon;
}

const Glyph &imageOff()
{
    static const Glyph icon = Glyph::off("image-off", image());
    return icon;
}

const Glyph &boltOff()
{
    static const Glyph icon = Glyph::off("bolt-off", bolt());
    return icon;
}

const Glyph &tagOff()
{
    static const Glyph icon = Glyph::off("tag-off", tag());
    return icon;
}

const Glyph &plugOff()
{
    static const Glyph icon = Glyph::off("plug-off", plug());
    return icon;
}

const Glyph &globeOff()
{
    static const Glyph icon = Glyph::off("globe-off", globe());
    return icon;
}

const Glyph &databaseOff()
{
    static const Glyph icon = Glyph::off("database-off", database());
    return icon;
}

const Glyph &bookmarkOff()
{
    static const Glyph icon = Glyph::off("bookmark-off", bookmark());
    return icon;
}

const Glyph &flagOff()
{
    static const Glyph icon = Glyph::off("flag-off", flag());
    return icon;
}

const Glyph &calendarOff()
{
    static const Glyph icon = Glyph::off("calendar-off", calendar());
    return icon;
}

const Glyph &clockOff()
{
    static const Glyph icon = Glyph::off("clock-off", clock());
    return icon;
}

const Glyph &personOff()
{
    static const Glyph icon = Glyph::off("person-off", person());
    return icon;
}

const Glyph &keyOff()
{
    static const Glyph icon = Glyph::off("key-off", key());
    return icon;
}

const Glyph &chatOff()
{
    static const Glyph icon = Glyph::off("chat-off", chat());
    return icon;
}

const Glyph &displayOff()
{
    static const Glyph icon = Glyph::off("display-off", display());
    return icon;
}

const Glyph &lockOff()
{
    static const Glyph icon = Glyph::off("lock-off", lock());
    return icon;
}

} // namespace Icons

// The first call builds every icon listed, and the list holds copies, so its elements have other
// addresses than the objects the accessors return. Registration is by hand: an accessor that is
// not added here still works on its own but is missing from the list. Entries follow the order of
// the definitions above.
const QList<Glyph> &Glyph::symbolsIcons()
{
    static const QList<Glyph> list{Icons::equal(),
                                   Icons::notEqual(),
                                   Icons::lessThan(),
                                   Icons::greaterThan(),
                                   Icons::lessEqual(),
                                   Icons::greaterEqual(),
                                   Icons::plusMinus(),
                                   Icons::divide(),
                                   Icons::pi(),
                                   Icons::squareRoot(),
                                   Icons::approx(),
                                   Icons::euro(),
                                   Icons::pound(),
                                   Icons::yen(),
                                   Icons::copyright(),
                                   Icons::pentagon(),
                                   Icons::octagon(),
                                   Icons::rectangle(),
                                   Icons::rectangleVertical(),
                                   Icons::capsule(),
                                   Icons::cylinder(),
                                   Icons::cone(),
                                   Icons::pyramid(),
                                   Icons::sphere(),
                                   Icons::heartBroken(),
                                   Icons::curve(),
                                   Icons::zigzag(),
                                   Icons::sineWave(),
                                   Icons::spiral(),
                                   Icons::exclamation(),
                                   Icons::questionMark(),
                                   Icons::burst()};
    return list;
}

const QList<Glyph> &Glyph::designIcons()
{
    static const QList<Glyph> list{Icons::alignStart(),
                                   Icons::alignEnd(),
                                   Icons::alignMiddle(),
                                   Icons::alignTop(),
                                   Icons::alignBottom(),
                                   Icons::alignCenterVertical(),
                                   Icons::distributeHorizontal(),
                                   Icons::distributeVertical(),
                                   Icons::bringForward(),
                                   Icons::sendBackward(),
                                   Icons::ungroup(),
                                   Icons::flipHorizontal(),
                                   Icons::flipVertical(),
                                   Icons::component(),
                                   Icons::paintBucket(),
                                   Icons::shadow(),
                                   Icons::gridLines(),
                                   Icons::swatches(),
                                   Icons::textBox(),
                                   Icons::sticker(),
                                   Icons::stamp(),
                                   Icons::spacing(),
                                   Icons::cornerRadius(),
                                   Icons::lineHeight(),
                                   Icons::letterSpacing()};
    return list;
}

// Building this list also builds each base icon that has not been used yet, since every entry runs
// its accessor and that in turn calls the base accessor. A new off icon needs both a function
// above and an entry here.
const QList<Glyph> &Glyph::offIcons()
{
    static const QList<Glyph> list{
        Icons::cameraOff(),   Icons::videoOff(),    Icons::bluetoothOff(), Icons::linkOff(),
        Icons::pinOff(),      Icons::starOff(),     Icons::shieldOff(),    Icons::filterOff(),
        Icons::syncOff(),     Icons::signalOff(),   Icons::mapPinOff(),    Icons::imageOff(),
        Icons::boltOff(),     Icons::tagOff(),      Icons::plugOff(),      Icons::globeOff(),
        Icons::databaseOff(), Icons::bookmarkOff(), Icons::flagOff(),      Icons::calendarOff(),
        Icons::clockOff(),    Icons::personOff(),   Icons::keyOff(),       Icons::chatOff(),
        Icons::displayOff(),  Icons::lockOff()};
    return list;
}
