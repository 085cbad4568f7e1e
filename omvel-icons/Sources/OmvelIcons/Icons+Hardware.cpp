// Transcribed icon data: the hardware and technology icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

const Glyph &desktop()
{
    // A function-local static is built on the first call, with thread-safe initialisation since
    // C++11, and later calls return the same object. The returned reference therefore stays valid
    // until static destruction at program exit. The other accessors follow the same pattern.
    static const Glyph icon("desktop", Part::soft("M9.75 17l-.75 3.5M14.25 17l.75 3.5M7.5 20.75h9"),
                            Part::body(Outline::rect(2.25, 3, 19.5, 14, 3.25)),
                            Part::line("M2.25 13.25h19.5"));
    return icon;
}

const Glyph &tower()
{
    static const Glyph icon("tower", Part::body(Outline::rect(6.25, 2.25, 11.5, 19.5, 3.25)),
                            Part::soft("M9.25 6h5.5M9.25 9h5.5"),
                            Part::solid(Outline::circle(12, 16.75, 1.35)));
    return icon;
}

// The feet start at y 16.25 because the case ends there (8 + 8.25). The line and the light share y
// 12.1, close to the middle of the case at 12.125.
const Glyph &miniComputer()
{
    static const Glyph icon("mini-computer", Part::soft("M5.5 16.25v1.5M18.5 16.25v1.5"),
                            Part::body(Outline::rect(2.75, 8, 18.5, 8.25, 3)),
                            Part::soft("M6 12.1h5"),
                            Part::solid(Outline::circle(17.5, 12.1, 1.15)));
    return icon;
}

const Glyph &desktopBox()
{
    static const Glyph icon("desktop-box", Part::body(Outline::rect(3.75, 5, 16.5, 14, 3.75)),
                            Part::soft("M7.5 8.5h9"), Part::line("M12 19v2.25M8 21.25h8"));
    return icon;
}

const Glyph &serverRack()
{
    static const Glyph icon(
        "server-rack", Part::body(Outline::rect(4.25, 2.25, 15.5, 19.5, 3.25)),
        Part::line("M4.25 8.75h15.5M4.25 15.25h15.5"), Part::solid(Outline::circle(8, 5.5, 1)),
        Part::solid(Outline::circle(8, 12, 1)), Part::solid(Outline::circle(8, 18.5, 1)),
        Part::soft("M11.5 5.5h4.5M11.5 12h4.5M11.5 18.5h4.5"));
    return icon;
}

// The line at 15.75 leaves a strip down to the bottom edge at 19.75, and the light at y 17.75 is
// centred in that strip.
const Glyph &nas()
{
    static const Glyph icon("nas", Part::body(Outline::rect(3.25, 4.25, 17.5, 15.5, 3.5)),
                            Part::soft("M7.5 7.25v7M12 7.25v7M16.5 7.25v7"),
                            Part::line("M3.25 15.75h17.5"),
                            Part::solid(Outline::circle(6.75, 17.75, 0.9)));
    return icon;
}

const Glyph &hardDrive()
{
    static const Glyph icon("hard-drive", Part::body(Outline::rect(4.25, 2.75, 15.5, 18.5, 3.5)),
                            Part::line(Outline::circle(12, 10, 4.5)),
                            Part::solid(Outline::circle(12, 10, 1.25)), Part::soft("M8.5 18h7"));
    return icon;
}

// The plug outline begins and ends at y 17.75, the lower edge of the case (3.25 + 14.5). It stays
// open at the top because the case edge closes it visually.
const Glyph &externalDrive()
{
    static const Glyph icon("external-drive", Part::line("M8 17.75v3.5h8v-3.5"),
                            Part::body(Outline::rect(4.75, 3.25, 14.5, 14.5, 3.75)),
                            Part::soft("M8 8h8"), Part::solid(Outline::circle(15.25, 13.75, 1.15)));
    return icon;
}

const Glyph &hub()
{
    static const Glyph icon("hub", Part::line("M6.5 9V5.5M12 9V3.5M17.5 9V5.5M12 15.75v4.75"),
                            Part::body(Outline::rect(2.75, 9, 18.5, 6.75, 2.75)),
                            Part::soft("M6.5 12.4h.01M9.5 12.4h.01M12.5 12.4h.01"));
    return icon;
}

const Glyph &cable()
{
    static const Glyph icon(
        "cable",
        Part::line(
            "M8.5 11.5v2.75a3.5 3.5 0 0 0 3.5 3.5h3.5a3 3 0 0 1 3 3v.5M7.25 6.5V3.5M9.75 6.5V3.5"),
        Part::body(Outline::rect(5.25, 6.5, 6.5, 5, 1.6)));
    return icon;
}

// The fixed parts are wrapped in one-element lists so that QList's + can append what Sign::bolt
// supplies; the result goes to Glyph as one list. The bolt is placed at (12, 14), the middle of
// the body: 5.25 + 13.5 / 2 = 12 and 7.25 + 13.5 / 2 = 14.
const Glyph &charger()
{
    static const Glyph icon(
        "charger", QList<Part>{Part::line("M9.5 7.25V3.5M14.5 7.25V3.5")} +
                       QList<Part>{Part::body(Outline::rect(5.25, 7.25, 13.5, 13.5, 3.75))} +
                       Sign::bolt(12, 14, 0.9));
    return icon;
}

// Uses the same list joining as charger(). The bolt sits at y 13.75, below the body's middle at
// 12, which keeps it clear of the three dots at y 6.25.
const Glyph &powerBank()
{
    static const Glyph icon("power-bank",
                            QList<Part>{Part::body(Outline::rect(6.25, 2.25, 11.5, 19.5, 3.5))} +
                                QList<Part>{Part::soft("M10 6.25h.01M12 6.25h.01M14 6.25h.01")} +
                                Sign::bolt(12, 13.75, 0.9));
    return icon;
}

const Glyph &powerStrip()
{
    static const Glyph icon("power-strip", Part::body(Outline::rect(1.75, 8, 20.5, 8, 3.25)),
                            Part::line(Outline::circle(6.75, 12, 1.5)),
                            Part::line(Outline::circle(12, 12, 1.5)),
                            Part::solid(Outline::circle(17.5, 12, 1.25)));
    return icon;
}

// Each stem starts at y 11.5, the lowest point of its circle (7.75 + 3.75). The pair mirrors
// around x 12, so the two x values must keep adding up to 24.
const Glyph &earbuds()
{
    static const Glyph icon("earbuds", Part::line("M7.25 11.5v9M16.75 11.5v9"),
                            Part::body(Outline::circle(7.25, 7.75, 3.75)),
                            Part::body(Outline::circle(16.75, 7.75, 3.75)));
    return icon;
}

const Glyph &earbudsCase()
{
    static const Glyph icon("earbuds-case", Part::body(Outline::rect(4.25, 4.75, 15.5, 14.5, 5)),
                            Part::line("M4.25 10.5h15.5"),
                            Part::solid(Outline::circle(12, 13.9, 1.05)));
    return icon;
}

// The corner radius of 6 is half the width of 12, which turns the top and bottom into full half
// circles. The first line is shorter than the others because the outline is already narrowing at
// that height.
const Glyph &smartSpeaker()
{
    static const Glyph icon("smart-speaker", Part::body(Outline::rect(6, 2.75, 12, 18.5, 6)),
                            Part::soft("M9.5 6.25h5M9 10h6M9 13.5h6M9 17h6"));
    return icon;
}

const Glyph &remote()
{
    static const Glyph icon(
        "remote", Part::body(Outline::rect(7.75, 2.25, 8.5, 19.5, 3.75)),
        Part::line(Outline::circle(12, 7.25, 2)),
        Part::soft("M10.25 12.5h.01M13.75 12.5h.01M10.25 15.5h.01M13.75 15.5h.01M12 18.5h.01"));
    return icon;
}

const Glyph &projector()
{
    static const Glyph icon("projector", Part::soft("M6 17v2.5M18 17v2.5"),
                            Part::body(Outline::rect(2.25, 7.5, 19.5, 9.5, 3.25)),
                            Part::line(Outline::circle(15.5, 12.25, 2.75)),
                            Part::soft("M5.25 10.5h5M5.25 13.5h3.5"));
    return icon;
}

// The lower edge is cut by a nose notch: it leaves y 18.5, climbs to 15.6 and returns. The
// compiler joins the adjacent string pieces with nothing in between, so the trailing spaces
// matter. Without the one after "a2 2 " the radius and the next number would fuse into 20 and the
// arc would be misread.
const Glyph &vrHeadset()
{
    static const Glyph icon(
        "vr-headset",
        Part::body("M5.5 6.5h13A3.25 3.25 0 0 1 21.75 9.75v5.5a3.25 3.25 0 0 1-3.25 3.25h-2.6a2 2 "
                   "0 0 1-1.7-.95l-1.2-1.95a.9.9 0 0 0-1.5 0l-1.2 1.95a2 2 0 0 1-1.7.95H5.5a3.25 "
                   "3.25 0 0 1-3.25-3.25v-5.5A3.25 3.25 0 0 1 5.5 6.5Z"),
        Part::soft("M6.25 11.5h3M14.75 11.5h3"));
    return icon;
}

// Each arm starts under the middle of its rotor, 3 + 5.5 / 2 = 5.75 on the left, and ends at
// (8.75, 10.25). That is half a unit inside the body's left edge at 8.25, so no gap opens at the
// joint.
const Glyph &drone()
{
    static const Glyph icon(
        "drone", Part::soft("M3 5.5h5.5M15.5 5.5H21"),
        Part::line(
            "M5.75 5.5v2.25l3 2.5M18.25 5.5v2.25l-3 2.5M8.75 14l-2.25 3.5M15.25 14l2.25 3.5"),
        Part::body(Outline::rect(8.25, 9.25, 7.5, 5.5, 2)));
    return icon;
}

const Glyph &eReader()
{
    static const Glyph icon("e-reader", Part::body(Outline::rect(4.75, 2.25, 14.5, 19.5, 3.5)),
                            Part::soft("M8 6.5h8M8 9.5h8M8 12.5h5"), Part::line("M10.5 18.25h3"));
    return icon;
}

// The pen is written upright around x 12 and then turned. The band is a separate part, so it needs
// the identical turned(40, 12, 12) to stay on the barrel; its width of 3.8 equals 13.9 - 10.1. It
// is wrapped in Outline explicitly because turned() is called on an Outline, not on a path string.
const Glyph &stylus()
{
    static const Glyph icon(
        "stylus",
        Part::body(
            Outline::shape({{10.1, 2.75}, {13.9, 2.75}, {13.9, 16}, {12, 20.75}, {10.1, 16}}, 0.9)
                .turned(40, 12, 12)),
        Part::soft(Outline("M10.1 6.5h3.8").turned(40, 12, 12)));
    return icon;
}

// The l4.5 4.5 step cuts the upper right corner. The last arc ends at (7.25, 2.75), one unit short
// of the start at 8.25, and Z draws that missing piece of the top edge. The cross spans the
// contact plate exactly: 8 wide and 6.25 high.
const Glyph &simCard()
{
    static const Glyph icon("sim-card",
                            Part::body("M8.25 2.75h6.5l4.5 4.5v11.5a2.5 2.5 0 0 1-2.5 2.5h-9.5a2.5 "
                                       "2.5 0 0 1-2.5-2.5V5.25a2.5 2.5 0 0 1 2.5-2.5Z"),
                            Part::soft("M12 11.5v6.25M8 14.6h8"),
                            Part::line(Outline::rect(8, 11.5, 8, 6.25, 1.6)));
    return icon;
}

// The traces run inward from the board edges at 3.25 and 20.75 and stop at 6 and 18. This leaves
// 2.5 units of space around the chip, which covers 8.5 to 15.5.
const Glyph &motherboard()
{
    static const Glyph icon(
        "motherboard", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
        Part::soft("M7 3.25V6M11 3.25V6M3.25 12H6M3.25 16H6M18 12h2.75M12 18v2.75M16 18v2.75"),
        Part::line(Outline::rect(8.5, 8.5, 7, 7, 1.4)));
    return icon;
}

const Glyph &scanner()
{
    static const Glyph icon("scanner", Part::line("M4 10.5l14.5-6.25"),
                            Part::body(Outline::rect(2.75, 10.5, 18.5, 8.25, 3)),
                            Part::soft("M6 14.6h7.5"),
                            Part::solid(Outline::circle(17.5, 14.6, 1.1)));
    return icon;
}

const Glyph &doorbell()
{
    static const Glyph icon("doorbell", Part::body(Outline::rect(7.25, 2.25, 9.5, 19.5, 3.75)),
                            Part::line(Outline::circle(12, 8, 2.25)),
                            Part::solid(Outline::circle(12, 16.25, 1.7)));
    return icon;
}

const Glyph &securityCamera()
{
    static const Glyph icon("security-camera", Part::soft("M3.75 21.25v-5.5M3.75 18.5h3.5l2-6"),
                            Part::body(Outline::rect(2.75, 5.25, 14, 7, 2.75)),
                            Part::body("M16.75 7.25l3.75-1.75v6.5l-3.75-1.75Z"));
    return icon;
}

// Z closes the arc with a straight chord from (14.75, 19.5) back to (4.75, 9.25), forming the face
// of the dish. The arm starts near the middle of that chord and ends at (15.5, 8.5), the centre of
// the solid circle, so those two have to move together.
const Glyph &satelliteDish()
{
    static const Glyph icon("satellite-dish", Part::soft("M3.5 21.25h9"),
                            Part::body("M4.75 9.25a9.5 9.5 0 0 0 10 10.25Z"),
                            Part::line("M9.75 14.25l5.75-5.75M8 17.5v3.75"),
                            Part::solid(Outline::circle(15.5, 8.5, 1.6)));
    return icon;
}

// The sweep line runs 6.5 units across and up from the centre, a length of about 9.19, so it stops
// just inside the outer radius of 9.25.
const Glyph &radar()
{
    static const Glyph icon("radar", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::soft(Outline::circle(12, 12, 5)), Part::line("M12 12l6.5-6.5"),
                            Part::solid(Outline::circle(12, 12, 1.4)),
                            Part::solid(Outline::circle(8.25, 14.75, 1.05)));
    return icon;
}

const Glyph &airConditioner()
{
    static const Glyph icon(
        "air-conditioner",
        Part::soft("M7 16.5c0 1.5-1 2-1 3.25M12 16.5c0 1.5-1 2-1 3.25M17 16.5c0 1.5-1 2-1 3.25"),
        Part::body(Outline::rect(2.25, 5, 19.5, 8.75, 3.25)), Part::line("M5.5 10.5h13"));
    return icon;
}

// A radius of 4 on a height of 8 gives fully round ends.
const Glyph &usbC()
{
    static const Glyph icon("usb-c", Part::body(Outline::rect(4.25, 8, 15.5, 8, 4)),
                            Part::line("M8 12h8"));
    return icon;
}

const Glyph &hdmi()
{
    static const Glyph icon(
        "hdmi",
        Part::body(Outline::shape(
            {{3.25, 8}, {20.75, 8}, {20.75, 12.75}, {18, 16}, {6, 16}, {3.25, 12.75}}, 1.3)),
        Part::soft("M7 11h10"));
    return icon;
}

// The reel link runs from 9.75 to 14.25, which are the facing edges of the two reels: 8 + 1.75 and
// 16 - 1.75. A new reel radius needs a new link length. The trapezoid stands on the lower edge at
// 5.25 + 13.5 = 18.75.
const Glyph &cassette()
{
    static const Glyph icon(
        "cassette", Part::body(Outline::rect(2.25, 5.25, 19.5, 13.5, 3.25)),
        Part::soft("M6.5 18.75l1.5-3.25h8l1.5 3.25"), Part::line(Outline::circle(8, 11.25, 1.75)),
        Part::line(Outline::circle(16, 11.25, 1.75)), Part::line("M9.75 11.25h4.5"));
    return icon;
}

const Glyph &api()
{
    static const Glyph icon("api", Part::soft("M4.75 8L2.5 12l2.25 4M19.25 8l2.25 4-2.25 4"),
                            Part::solid(Outline::circle(8.25, 12, 1.3)),
                            Part::solid(Outline::circle(12, 12, 1.3)),
                            Part::solid(Outline::circle(15.75, 12, 1.3)));
    return icon;
}

const Glyph &markdown()
{
    static const Glyph icon(
        "markdown", Part::body(Outline::rect(1.75, 5.25, 20.5, 13.5, 3.5)),
        Part::line(
            "M5.25 15.25v-6.5l2.75 3.25 2.75-3.25v6.5M16.5 8.75v6.5M14 12.75l2.5 2.5 2.5-2.5"));
    return icon;
}

const Glyph &password()
{
    static const Glyph icon("password", Part::body(Outline::rect(2.25, 7, 19.5, 10, 3.75)),
                            Part::solid(Outline::circle(7.25, 12, 1.3)),
                            Part::solid(Outline::circle(11.25, 12, 1.3)),
                            Part::soft("M15.25 12h.01"), Part::line("M18.25 9.5v5"));
    return icon;
}

// The finger is 3.5 wide and its tip is a half circle of radius 1.75. The last segment ends at
// (9.75, 15), directly below the start, so Z adds a vertical edge back up to 11.5.
const Glyph &handPointer()
{
    static const Glyph icon(
        "hand-pointer",
        Part::body(
            "M9.75 11.5V4.75a1.75 1.75 0 0 1 3.5 0v5.5l4.6.85a2.5 2.5 0 0 1 2 2.85l-.65 3.95a4 4 0 "
            "0 1-3.95 3.35h-3.1a4 4 0 0 1-3.1-1.5L5.4 15.5a1.55 1.55 0 0 1 2.2-2.15l2.15 1.65Z"));
    return icon;
}

const Glyph &resize()
{
    static const Glyph icon("resize", Part::soft("M3.75 20.25h7v-7h-7Z"),
                            Part::line("M13.75 3.75h6.5v6.5M20 4l-6.5 6.5"));
    return icon;
}

const Glyph &testTube()
{
    static const Glyph icon("test-tube", Part::line("M7.5 2.75h9"),
                            Part::body("M9 2.75h6v14a3 3 0 0 1-6 0Z"), Part::soft("M9 11h6"));
    return icon;
}

// The strands are mirror images around x 12. The s command reflects the previous control point,
// which keeps the curve smooth at y 12, where the strands are furthest apart at x 7 and 17. The
// rungs are drawn a little short of the strands' widest spread.
const Glyph &dna()
{
    static const Glyph icon("dna", Part::soft("M8.5 6.5h7M7.5 10h9M7.5 14h9M8.5 17.5h7"),
                            Part::line("M7 2.75c0 5.25 10 5.5 10 9.25s-10 4-10 9.25M17 2.75c0 "
                                       "5.25-10 5.5-10 9.25s10 4 10 9.25"));
    return icon;
}

// The pins end on the edges of the chip body, 5.75 and 5.75 + 12.5 = 18.25. The star path is
// written 18.5 units across, wider than the body, so it relies on placed(0.4, 12, 12) to fit
// inside.
const Glyph &aiChip()
{
    static const Glyph icon(
        "ai-chip",
        Part::soft(
            "M9 2.75v3M15 2.75v3M9 18.25v3M15 18.25v3M2.75 9h3M2.75 15h3M18.25 9h3M18.25 15h3"),
        Part::body(Outline::rect(5.75, 5.75, 12.5, 12.5, 3)),
        Part::full(Outline("M12 2.75c.8 5.5 3.75 8.45 9.25 9.25-5.5.8-8.45 3.75-9.25 "
                           "9.25-.8-5.5-3.75-8.45-9.25-9.25 5.5-.8 8.45-3.75 9.25-9.25Z")
                       .placed(0.4, 12, 12)));
    return icon;
}

// The pins and body repeat the literals of aiChip(), so a change to the chip shape has to be made
// in both. The pulse leaves y 12.25, goes to 9.75, then 14.25, and its relative steps sum to zero,
// bringing it back to 12.25.
const Glyph &cpuPulse()
{
    static const Glyph icon(
        "cpu-pulse",
        Part::soft(
            "M9 2.75v3M15 2.75v3M9 18.25v3M15 18.25v3M2.75 9h3M2.75 15h3M18.25 9h3M18.25 15h3"),
        Part::body(Outline::rect(5.75, 5.75, 12.5, 12.5, 3)),
        Part::line("M7.75 12.25h2l1.25-2.5 2 4.5 1.25-2h2"));
    return icon;
}

// The two lower bars are added into one Outline and so form a single soft part. The bars are 2
// units apart: 8.75 to 10.75 and 14.75 to 16.75.
const Glyph &queue()
{
    static const Glyph icon("queue", Part::body(Outline::rect(3.25, 3.5, 17.5, 5.25, 1.9)),
                            Part::soft(Outline::rect(3.25, 10.75, 17.5, 4, 1.7) +
                                       Outline::rect(3.25, 16.75, 17.5, 4, 1.7)));
    return icon;
}

// The connectors fill exactly the gaps between the shapes: 7 to 9.25 and 14.75 to 17. The 7 is the
// left circle's edge (4.75 + 2.25) and the 17 is the right one's (19.25 - 2.25).
const Glyph &pipeline()
{
    static const Glyph icon("pipeline", Part::soft("M7 12h2.25M14.75 12H17"),
                            Part::body(Outline::circle(4.75, 12, 2.25)),
                            Part::body(Outline::rect(9.25, 9.25, 5.5, 5.5, 1.5)),
                            Part::body(Outline::circle(19.25, 12, 2.25)));
    return icon;
}

// The connector leaves the middle of the box's lower edge at (6.25, 9) and ends at (12.75, 16.5),
// the left corner of the diamond.
const Glyph &workflow()
{
    static const Glyph icon(
        "workflow", Part::soft("M6.25 9v5.5a2 2 0 0 0 2 2h4.5"),
        Part::body(Outline::rect(2.75, 3, 7, 6, 1.9)),
        Part::body(Outline::shape({{17, 12.25}, {21.25, 16.5}, {17, 20.75}, {12.75, 16.5}}, 0.9)));
    return icon;
}

const Glyph &container()
{
    static const Glyph icon("container", Part::body(Outline::rect(2.75, 5.25, 18.5, 13.5, 2.75)),
                            Part::soft("M7.25 8.75v6.5M12 8.75v6.5M16.75 8.75v6.5"));
    return icon;
}

// The pieces join end to end along x: wire to 6, plug to 11.5, prongs to 13.5, socket to 18, wire
// to 21.5. Changing one width shifts the joints after it.
const Glyph &connect()
{
    static const Glyph icon(
        "connect", Part::soft("M2.5 12H6M18 12h3.5"), Part::line("M11.5 10.25h2M11.5 13.75h2"),
        Part::body(Outline::rect(6, 8, 5.5, 8, 2)), Part::body(Outline::rect(13.5, 8, 4.5, 8, 2)));
    return icon;
}

const Glyph &disconnect()
{
    // Derived from the connect() glyph instead of repeating its paths. The call also builds that
    // static first if nothing has asked for it yet.
    static const Glyph icon = Glyph::off("disconnect", connect());
    return icon;
}

// The two halves are the same drawing turned by 180 degrees around (12, 12): (13, 6) becomes (11,
// 18). The branches end on the circle edges at 18 - 2.5 = 15.5 and 6 + 2.5 = 8.5.
const Glyph &gitCompare()
{
    static const Glyph icon(
        "git-compare", Part::soft("M13 6h3a2 2 0 0 1 2 2v7.5M11 18H8a2 2 0 0 1-2-2V8.5"),
        Part::line("M15 3.5L12.5 6 15 8.5M9 15.5l2.5 2.5L9 20.5"),
        Part::body(Outline::circle(6, 6, 2.5)), Part::body(Outline::circle(18, 18, 2.5)));
    return icon;
}

const Glyph &gitFork()
{
    static const Glyph icon(
        "git-fork",
        Part::line("M6.5 7.75v1.5a2.5 2.5 0 0 0 2.5 2.5h6a2.5 2.5 0 0 0 2.5-2.5v-1.5M12 11.75v4.5"),
        Part::body(Outline::circle(6.5, 5.25, 2.5)), Part::body(Outline::circle(17.5, 5.25, 2.5)),
        Part::body(Outline::circle(12, 18.75, 2.5)));
    return icon;
}

// Shared::commentBase() comes first and the bars are appended to it with QList's +. The bars stand
// 3.25 apart and are centred on y 10.5, the middle one running from 8 to 13.
const Glyph &speech()
{
    static const Glyph icon("speech", Shared::commentBase() +
                                          QList<Part>{Part::soft("M8.75 9.5v2M15.25 9.5v2")} +
                                          QList<Part>{Part::line("M12 8v5")});
    return icon;
}

// The cradle is a half circle of radius 4.25 around (7, 9.5), so its lowest point is y 13.75,
// exactly where the stem starts.
const Glyph &transcribe()
{
    static const Glyph icon(
        "transcribe", Part::soft("M13.5 12.5h7M13.5 16h7M13.5 19.5h4.5"),
        Part::line(
            "M7 3.25a2.5 2.5 0 0 1 2.5 2.5v3.5a2.5 2.5 0 0 1-5 0v-3.5A2.5 2.5 0 0 1 7 3.25Z"),
        Part::line("M2.75 9.5a4.25 4.25 0 0 0 8.5 0M7 13.75v2.5"));
    return icon;
}

const Glyph &summary()
{
    static const Glyph icon("summary", Part::soft("M4 6h16M4 10.5h16M4 15h9"),
                            Part::line("M15.5 18.25l2 2 3.5-3.75"));
    return icon;
}

const Glyph &processList()
{
    static const Glyph icon("process-list", Part::body(Outline::rect(3.25, 4.25, 17.5, 15.5, 3.75)),
                            Part::soft("M10.25 8.5h7M10.25 12h7M10.25 15.5h7"),
                            Part::solid(Outline::circle(7.25, 8.5, 1.1)),
                            Part::solid(Outline::circle(7.25, 12, 1.1)),
                            Part::solid(Outline::circle(7.25, 15.5, 1.1)));
    return icon;
}

// The teeth begin at y 19.25, the flat lower edge of the jaw. The outline mirrors around x 12, so
// a change on one side needs its counterpart on the other.
const Glyph &skull()
{
    static const Glyph icon(
        "skull", Part::line("M9 19.25v2M12 19.25v2M15 19.25v2"),
        Part::body("M12 2.75c-4.7 0-8 3.35-8 7.85 0 2.65 1.2 4.75 3 5.95v1.7a1 1 0 0 0 1 1h8a1 1 0 "
                   "0 0 1-1v-1.7c1.8-1.2 3-3.3 3-5.95 0-4.5-3.3-7.85-8-7.85Z"),
        Part::solid(Outline::circle(9, 11.5, 1.7)), Part::solid(Outline::circle(15, 11.5, 1.7)));
    return icon;
}

const Glyph &hook()
{
    static const Glyph icon("hook", Part::line(Outline::circle(14.5, 5, 1.75)),
                            Part::line("M14.5 6.75v8a5 5 0 0 1-10 0v-2l2.75 2.25"));
    return icon;
}

} // namespace Icons

// The braces copy each Glyph into the list, so the entries are separate objects from the
// accessors' statics. The first call builds the list's icons in written order and later calls
// return the same list. A new icon needs an entry here as well as its accessor, or it will be
// absent from this list.
const QList<Glyph> &Glyph::hardwareIcons()
{
    static const QList<Glyph> list{
        Icons::desktop(),       Icons::tower(),         Icons::miniComputer(),
        Icons::desktopBox(),    Icons::serverRack(),    Icons::nas(),
        Icons::hardDrive(),     Icons::externalDrive(), Icons::hub(),
        Icons::cable(),         Icons::charger(),       Icons::powerBank(),
        Icons::powerStrip(),    Icons::earbuds(),       Icons::earbudsCase(),
        Icons::smartSpeaker(),  Icons::remote(),        Icons::projector(),
        Icons::vrHeadset(),     Icons::drone(),         Icons::eReader(),
        Icons::stylus(),        Icons::simCard(),       Icons::motherboard(),
        Icons::scanner(),       Icons::doorbell(),      Icons::securityCamera(),
        Icons::satelliteDish(), Icons::radar(),         Icons::airConditioner(),
        Icons::usbC(),          Icons::hdmi(),          Icons::cassette()};
    return list;
}

// Works like hardwareIcons() for the second group in the namespace above. Listing disconnect()
// after connect() is convenient but not required, since disconnect() fetches its source glyph
// itself.
const QList<Glyph> &Glyph::techIcons()
{
    static const QList<Glyph> list{
        Icons::api(),         Icons::markdown(), Icons::password(),   Icons::handPointer(),
        Icons::resize(),      Icons::testTube(), Icons::dna(),        Icons::aiChip(),
        Icons::cpuPulse(),    Icons::queue(),    Icons::pipeline(),   Icons::workflow(),
        Icons::container(),   Icons::connect(),  Icons::disconnect(), Icons::gitCompare(),
        Icons::gitFork(),     Icons::speech(),   Icons::transcribe(), Icons::summary(),
        Icons::processList(), Icons::skull(),    Icons::hook()};
    return list;
}
