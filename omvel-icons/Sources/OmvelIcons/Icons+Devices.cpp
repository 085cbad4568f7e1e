// Transcribed icon data: the media, device and window icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

// Three points make a right-pointing triangle, symmetric about y=12 because 3.6 and 20.4 both lie
// 8.4 away from it. play() and playSolid() draw from this one outline, so a change here moves
// both.
const Outline &wedge()
{
    // A function-local static is built on the first call and reused afterwards. An icon that calls
    // wedge() while it is itself being built therefore gets a finished outline, whichever function
    // runs first. The returned reference stays valid until static objects are destroyed at exit.
    static const Outline outline = Outline::shape({{6.5, 3.6}, {20, 12}, {6.5, 20.4}}, 2.2);
    return outline;
}

// The second triangle is the first one moved right by 9.75, which leaves 1.25 between the first
// tip at 11.25 and the second base at 12.5. Joining them with + lets playAll() and playAllSolid()
// pass a single outline to a single Part.
const Outline &wedges()
{
    static const Outline outline = Outline::shape({{2.75, 5.25}, {11.25, 12}, {2.75, 18.75}}, 1.7) +
                                   Outline::shape({{12.5, 5.25}, {21, 12}, {12.5, 18.75}}, 1.7);
    return outline;
}

// The cell spans x 2.25 to 19.5 and y 6.75 to 17.25, so its centre is near (10.9, 12) and not at
// x=12. The extra room on the right is for the terminal stroke at x=22 that the battery icons add
// themselves.
const Outline &batteryCell()
{
    static const Outline outline = Outline::rect(2.25, 6.75, 17.25, 10.5, 3.25);
    return outline;
}

// The frame runs from (2.75, 3.75) to (21.25, 20.25) with corner radius 3.75. The tinted regions
// of the window and tile icons repeat these edges and that radius as literal path numbers, so
// resizing the frame means editing those paths too.
const Outline &pane()
{
    static const Outline outline = Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75);
    return outline;
}

} // namespace Shared

// Shares its outline with playSolid(); the two differ only in the Part factory and the name
// string.
const Glyph &play()
{
    static const Glyph icon("play", Part::body(Shared::wedge()));
    return icon;
}

const Glyph &playSolid()
{
    static const Glyph icon("play-solid", Part::full(Shared::wedge()));
    return icon;
}

const Glyph &playAll()
{
    static const Glyph icon("play-all", Part::body(Shared::wedges()));
    return icon;
}

// Uses the joined pair as one Part::full, where playAll() uses Part::body.
const Glyph &playAllSolid()
{
    static const Glyph icon("play-all-solid", Part::full(Shared::wedges()));
    return icon;
}

// Each bar is 5.25 wide. They cover x 5 to 10.25 and 13.75 to 19, so the 3.5 gap is centred on
// x=12.
const Glyph &pause()
{
    static const Glyph icon("pause", Part::body(Outline::rect(5, 4.25, 5.25, 15.5, 1.9)),
                            Part::body(Outline::rect(13.75, 4.25, 5.25, 15.5, 1.9)));
    return icon;
}

const Glyph &stop()
{
    static const Glyph icon("stop", Part::body(Outline::rect(4.75, 4.75, 14.5, 14.5, 3.75)));
    return icon;
}

// Repeats the square from stop() as literals instead of sharing it, so the two calls must be
// edited together to keep the icons the same size.
const Glyph &stopSolid()
{
    static const Glyph icon("stop-solid", Part::full(Outline::rect(4.75, 4.75, 14.5, 14.5, 3.75)));
    return icon;
}

// Both circles share the centre (12, 12); radii 9.25 and 4.25 leave a ring 5 wide between them.
const Glyph &record()
{
    static const Glyph icon("record", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(12, 12, 4.25)));
    return icon;
}

// The triangle points left, with its tip at x=8.5 and the bar at x=4.75.
const Glyph &skipBack()
{
    static const Glyph icon(
        "skip-back", Part::body(Outline::shape({{19.75, 4.75}, {8.5, 12}, {19.75, 19.25}}, 1.9)),
        Part::line("M4.75 5v14"));
    return icon;
}

// Mirror image of skipBack() about x=12, written out by hand: 24 - 19.75 = 4.25 for the base, 24 -
// 8.5 = 15.5 for the tip and 24 - 4.75 = 19.25 for the bar.
const Glyph &skipForward()
{
    static const Glyph icon(
        "skip-forward", Part::body(Outline::shape({{4.25, 4.75}, {15.5, 12}, {4.25, 19.25}}, 1.9)),
        Part::line("M19.25 5v14"));
    return icon;
}

// The speaker path is symmetric about y=12, its cone reaching 4.95 at the top and 19.05 at the
// bottom. The outer wave is a soft part and the inner one a line. volumeOff() and volumeLow()
// carry copies of the same speaker path.
const Glyph &volume()
{
    static const Glyph icon(
        "volume",
        Part::body("M2.75 9.9c0-.7.56-1.25 1.25-1.25h2.9l4.35-3.7a1 1 0 0 1 1.65.76v12.58a1 1 0 0 "
                   "1-1.65.76l-4.35-3.7H4c-.69 0-1.25-.56-1.25-1.25Z"),
        Part::soft("M18.75 6a8.5 8.5 0 0 1 0 12"), Part::line("M16.25 9a4.25 4.25 0 0 1 0 6"));
    return icon;
}

// The waves of volume() give way to a cross from (16, 9.5) to (21, 14.5), centred on y=12 like the
// speaker.
const Glyph &volumeOff()
{
    static const Glyph icon(
        "volume-off",
        Part::body("M2.75 9.9c0-.7.56-1.25 1.25-1.25h2.9l4.35-3.7a1 1 0 0 1 1.65.76v12.58a1 1 0 0 "
                   "1-1.65.76l-4.35-3.7H4c-.69 0-1.25-.56-1.25-1.25Z"),
        Part::line("M16 9.5l5 5M21 9.5l-5 5"));
    return icon;
}

// A corner radius of 3.5 is half the width of 7, which turns the rectangle into a capsule. The
// cradle is a half circle of radius 6.5 starting at y=11.25, so its lowest point is 17.75, exactly
// where the stem begins.
const Glyph &mic()
{
    static const Glyph icon("mic", Part::body(Outline::rect(8.5, 2.75, 7, 11.75, 3.5)),
                            Part::line("M5.5 11.25a6.5 6.5 0 0 0 13 0M12 17.75v3.5M9 21.25h6"));
    return icon;
}

// Same capsule and stand as mic(), plus a slash from (4, 3.25) to (20, 20.75) whose midpoint is
// (12, 12).
const Glyph &micOff()
{
    static const Glyph icon("mic-off", Part::body(Outline::rect(8.5, 2.75, 7, 11.75, 3.5)),
                            Part::line("M5.5 11.25a6.5 6.5 0 0 0 13 0M12 17.75v3.5M9 21.25h6"),
                            Part::line("M4 3.25l16 17.5"));
    return icon;
}

// Five bars stand 4.25 apart and are each centred on y=12, with heights 3, 9, 16, 9 and 3. The two
// outer bars are split off into a soft part.
const Glyph &waveform()
{
    static const Glyph icon("waveform", Part::soft("M3.5 10.5v3M20.5 10.5v3"),
                            Part::line("M7.75 7.5v9M12 4v16M16.25 7.5v9"));
    return icon;
}

// Each stem meets its note head at the right edge: 6.25 + 2.75 = 9 and 16.75 + 2.75 = 19.5. Moving
// a circle or changing its radius means moving the stem as well.
const Glyph &music()
{
    static const Glyph icon("music", Part::line("M9 17.75V5.5l10.5-2v12.25M9 9.5l10.5-2"),
                            Part::body(Outline::circle(6.25, 17.75, 2.75)),
                            Part::body(Outline::circle(16.75, 15.75, 2.75)));
    return icon;
}

// The lens path starts and ends on x=15.75, the right edge of the case (2.25 + 13.5), so the two
// shapes touch.
const Glyph &video()
{
    static const Glyph icon(
        "video", Part::body(Outline::rect(2.25, 5.75, 13.5, 12.5, 3.25)),
        Part::body("M15.75 10.25l4.4-2.6a1 1 0 0 1 1.6.85v7a1 1 0 0 1-1.6.85l-4.4-2.6Z"));
    return icon;
}

// The lens sits at y=12.75, halfway between 5.5 and 20, the top and bottom of the case without the
// raised viewfinder.
const Glyph &camera()
{
    static const Glyph icon(
        "camera",
        Part::body("M8.5 5.5l.95-1.5c.3-.48.82-.75 1.38-.75h2.34c.56 0 1.08.27 1.38.75l.95 "
                   "1.5h2.75A2.75 2.75 0 0 1 21 8.25v9A2.75 2.75 0 0 1 18.25 20H5.75A2.75 2.75 0 0 "
                   "1 3 17.25v-9A2.75 2.75 0 0 1 5.75 5.5H8.5Z"),
        Part::line(Outline::circle(12, 12.75, 3.5)));
    return icon;
}

// The stand starts at y=16.5, the lower edge of the board (3.75 + 12.75). Its legs meet the post
// at (12, 19.75).
const Glyph &presentation()
{
    static const Glyph icon("presentation",
                            Part::soft("M12 16.5v3.25M8 21l4-1.25 4 1.25M7 12.5l3-3 2.5 2 4-4"),
                            Part::body(Outline::rect(2.75, 3.75, 18.5, 12.75, 2.75)));
    return icon;
}

// The large-arc flag in each arc picks the long way round from y=9.9 to y=12.6, giving two open
// rings with their gaps on the right. The second is the first moved right by 6.25.
const Glyph &captions()
{
    static const Glyph icon(
        "captions", Part::body(Outline::rect(2.75, 4.75, 18.5, 14.5, 3.5)),
        Part::soft("M6.75 15.5h5.5M14.25 15.5h3"),
        Part::line("M10.25 9.9a2.25 2.25 0 1 0 0 2.7M16.5 9.9a2.25 2.25 0 1 0 0 2.7"));
    return icon;
}

// The band ends at y=15 while the cups begin at 13.5, so the ends of the band reach into the cups.
const Glyph &headphones()
{
    static const Glyph icon("headphones", Part::line("M4.25 15v-2.75a7.75 7.75 0 0 1 15.5 0V15"),
                            Part::body(Outline::rect(3.25, 13.5, 4.75, 7.25, 2.1)),
                            Part::body(Outline::rect(16, 13.5, 4.75, 7.25, 2.1)));
    return icon;
}

const Glyph &playSquare()
{
    static const Glyph icon(
        "play-square", Part::body(Outline::rect(2.75, 4.5, 18.5, 15, 4.25)),
        Part::full(Outline::shape({{10.25, 9.1}, {14.75, 12}, {10.25, 14.9}}, 0.6)));
    return icon;
}

// The pins end exactly on the case edges at 5.75 and 18.25, two per side at 9 and 15. A resized
// case needs new pin coordinates.
const Glyph &cpu()
{
    static const Glyph icon(
        "cpu",
        Part::soft(
            "M9 2.75v3M15 2.75v3M9 18.25v3M15 18.25v3M2.75 9h3M2.75 15h3M18.25 9h3M18.25 15h3"),
        Part::body(Outline::rect(5.75, 5.75, 12.5, 12.5, 3)),
        Part::line(Outline::rect(9.5, 9.5, 5, 5, 1.2)));
    return icon;
}

// The contacts hang from y=15.75, which is the lower edge of the board (6 + 9.75).
const Glyph &memory()
{
    static const Glyph icon(
        "memory", Part::soft("M6 15.75v2.75M10 15.75v2.75M14 15.75v2.75M18 15.75v2.75"),
        Part::body(Outline::rect(2.25, 6, 19.5, 9.75, 2.25)),
        Part::line("M6.25 9.25v3.25M10 9.25v3.25M14 9.25v3.25M17.75 9.25v3.25"));
    return icon;
}

// The sides slope outward from the top down to about y=11.9 and then run straight. The line at
// 12.25 separates that upper face from the front, where the small circle sits.
const Glyph &disk()
{
    static const Glyph icon(
        "disk",
        Part::body("M6.1 4.6A2.5 2.5 0 0 1 8.35 3.25h7.3a2.5 2.5 0 0 1 2.25 1.35l3.1 "
                   "6.2c.17.35.25.73.25 1.12v6.33a2.5 2.5 0 0 1-2.5 2.5H5.25a2.5 2.5 0 0 "
                   "1-2.5-2.5v-6.33c0-.39.08-.77.25-1.12Z"),
        Part::line("M2.9 12.25h18.2"), Part::solid(Outline::circle(17.5, 16.1, 1.2)));
    return icon;
}

// The charge bar is 8.5 wide, against 11.75 in batteryFull() and 3 in batteryLow(). It starts at
// x=5 in all three, so the level is set by the width argument alone. The stroke at x=22 is the
// terminal, centred on y=12.
const Glyph &battery()
{
    static const Glyph icon("battery", Part::body(Shared::batteryCell()),
                            Part::solid(Outline::rect(5, 9.5, 8.5, 5, 1.2)),
                            Part::line("M22 10.5v3"));
    return icon;
}

// The bolt spans x 9.25 to 12.5, whose middle is 10.875, the centre of the cell instead of the
// centre of the icon.
const Glyph &batteryCharging()
{
    static const Glyph icon("battery-charging", Part::body(Shared::batteryCell()),
                            Part::line("M11.75 9.25l-2.5 3h3.25l-2.5 3"), Part::line("M22 10.5v3"));
    return icon;
}

const Glyph &batteryLow()
{
    static const Glyph icon("battery-low", Part::body(Shared::batteryCell()),
                            Part::solid(Outline::rect(5, 9.5, 3, 5, 1.2)),
                            Part::line("M22 10.5v3"));
    return icon;
}

// The prongs stop at y=7.25, where the head begins. The arc radius of 5.75 is half the head's
// width of 11.5, so the lower end is a half circle.
const Glyph &plug()
{
    static const Glyph icon("plug", Part::line("M9.25 2.75v4.5M14.75 2.75v4.5M12 17.75v3.5"),
                            Part::body("M6.25 7.25h11.5v3.5a5.75 5.75 0 0 1-11.5 0Z"));
    return icon;
}

// Going from 35 to 325 degrees covers 290 and leaves a 70-degree opening at the top, where the
// vertical stroke stands.
const Glyph &power()
{
    static const Glyph icon("power", Part::line("M12 2.75v8.5"),
                            Part::line(Outline::arc(12, 12.75, 8.25, 35, 325)));
    return icon;
}

// One blade path is used three times, as it stands and turned by 120 and 240 degrees about (12,
// 12). The blade root at y=10.75 lies 1.25 from that centre, inside the hub of radius 1.5. The
// path text is repeated, so a new blade shape has to go into all three copies.
const Glyph &fan()
{
    static const Glyph icon(
        "fan",
        Part::body(
            "M12 10.75C9.6 9.2 8.75 7.6 8.75 6a3.25 3.25 0 0 1 6.5 0c0 1.6-.85 3.2-3.25 4.75Z"),
        Part::body(
            Outline(
                "M12 10.75C9.6 9.2 8.75 7.6 8.75 6a3.25 3.25 0 0 1 6.5 0c0 1.6-.85 3.2-3.25 4.75Z")
                .turned(120, 12, 12)),
        Part::body(
            Outline(
                "M12 10.75C9.6 9.2 8.75 7.6 8.75 6a3.25 3.25 0 0 1 6.5 0c0 1.6-.85 3.2-3.25 4.75Z")
                .turned(240, 12, 12)),
        Part::solid(Outline::circle(12, 12, 1.5)));
    return icon;
}

// The large-arc flag makes the bulb swell below the tube; without it the short arc would only cap
// the tube. The centre line ends at y=15.5, the top of the inner circle (17.4 - 1.9).
const Glyph &thermometer()
{
    static const Glyph icon(
        "thermometer", Part::body("M9.25 5.5a2.75 2.75 0 0 1 5.5 0v8.15a4.75 4.75 0 1 1-5.5 0Z"),
        Part::line("M12 15.5V8.5M16.75 6h2M16.75 9h2"),
        Part::solid(Outline::circle(12, 17.4, 1.9)));
    return icon;
}

// Each h.01 draws a segment 0.01 long to mark a dot, because a move command alone strokes nothing.
// The needle starts at the centre of the small circle.
const Glyph &gauge()
{
    static const Glyph icon("gauge", Part::body("M3 16.75a9.25 9.25 0 1 1 18 0Z"),
                            Part::line("M12 15.25l3.75-5.5M6.25 12.5h.01M8 8.5h.01M12 6.75h.01"),
                            Part::solid(Outline::circle(12, 15.25, 1.6)));
    return icon;
}

// The start angle is larger than the end angle because each arc passes through 0 at the top: 313
// to 47 covers 94 degrees. Swapping the two would describe the long way round, as in power(). The
// radii grow from one common centre at y=18.5.
const Glyph &wifi()
{
    static const Glyph icon("wifi", Part::line(Outline::arc(12, 18.5, 12.25, 313, 47)),
                            Part::line(Outline::arc(12, 18.5, 7.9, 315, 45)),
                            Part::line(Outline::arc(12, 18.5, 3.75, 318, 42)),
                            Part::solid(Outline::circle(12, 18.6, 1.3)));
    return icon;
}

// A single stroke draws the whole sign: down to (17.5, 16.5), on to (12, 21.25), straight up to
// 2.75, then out and back. The diagonals cross at (12, 12).
const Glyph &bluetooth()
{
    static const Glyph icon("bluetooth", Part::line("M6.5 7.5l11 9-5.5 4.75V2.75l5.5 4.75-11 9"));
    return icon;
}

// Four bars share the baseline y=19.5 and stand 5 apart. The Icons namespace keeps this name apart
// from the C library's global signal function.
const Glyph &signal()
{
    static const Glyph icon("signal",
                            Part::line("M4.5 19.5v-2.5M9.5 19.5v-6M14.5 19.5v-9.5M19.5 19.5v-14"));
    return icon;
}

const Glyph &globe()
{
    static const Glyph icon(
        "globe", Part::body(Outline::circle(12, 12, 9.25)),
        Part::soft("M2.75 12h18.5M12 2.75c2.4 2.55 3.6 5.6 3.6 9.25s-1.2 6.7-3.6 9.25M12 2.75C9.6 "
                   "5.3 8.4 8.35 8.4 12s1.2 6.7 3.6 9.25"));
    return icon;
}

// The spokes stop on the rims of the circles. For the lower left one, (6.75, 16) is 1.5 across and
// 2 up from the centre (5.25, 18), a distance of exactly 2.5, the radius.
const Glyph &network()
{
    static const Glyph icon(
        "network", Part::soft("M12 7.75v4.75M12 12.5l-5.25 3.5M12 12.5l5.25 3.5"),
        Part::body(Outline::circle(12, 5.25, 2.5)), Part::body(Outline::circle(5.25, 18, 2.5)),
        Part::body(Outline::circle(18.75, 18, 2.5)));
    return icon;
}

// displayLock(), displayNext() and displayPrevious() repeat this screen and stand as literals, so
// keep the four in step.
const Glyph &display()
{
    static const Glyph icon("display", Part::soft("M12 16.75v3.75M8 20.5h8"),
                            Part::body(Outline::rect(2.25, 3.5, 19.5, 13.25, 3)));
    return icon;
}

const Glyph &laptop()
{
    static const Glyph icon("laptop", Part::body(Outline::rect(4, 4.25, 16, 11.5, 2.75)),
                            Part::line("M2 19.25h20"));
    return icon;
}

const Glyph &phone()
{
    static const Glyph icon("phone", Part::body(Outline::rect(6.25, 2.25, 11.5, 19.5, 3.25)),
                            Part::line("M10.5 18.25h3"));
    return icon;
}

const Glyph &keyboard()
{
    static const Glyph icon(
        "keyboard", Part::body(Outline::rect(1.75, 5.75, 20.5, 12.5, 3.25)),
        Part::soft(
            "M5.5 9.5h.01M9.25 9.5h.01M13 9.5h.01M16.75 9.5h.01M5.5 12.25h.01M18.5 12.25h.01"),
        Part::line("M8 14.75h8"));
    return icon;
}

const Glyph &mouse()
{
    static const Glyph icon("mouse", Part::body(Outline::rect(6.25, 2.75, 11.5, 18.5, 5.75)),
                            Part::line("M12 6.5v3.5"));
    return icon;
}

// The case path is left open between x=6.75 and 17.25 at the bottom, and the lower sheet, with the
// same two edges, fills that opening.
const Glyph &printer()
{
    static const Glyph icon(
        "printer",
        Part::line("M6.75 8.5V4.5a1.75 1.75 0 0 1 1.75-1.75h7a1.75 1.75 0 0 1 1.75 1.75v4"),
        Part::body("M6.75 17.25H5a2.25 2.25 0 0 1-2.25-2.25v-4.25A2.25 2.25 0 0 1 5 8.5h14a2.25 "
                   "2.25 0 0 1 2.25 2.25V15A2.25 2.25 0 0 1 19 17.25h-1.75"),
        Part::line("M6.75 14.25h10.5v5.5a1.5 1.5 0 0 1-1.5 1.5h-7.5a1.5 1.5 0 0 1-1.5-1.5Z"));
    return icon;
}

// The tinted strip follows the frame's rounded top corners and stops at y=9, where the divider
// runs. The frame comes from Shared::pane(). Most icons below use this recipe: a tone region, the
// frame, then dividing lines.
const Glyph &window()
{
    static const Glyph icon(
        "window",
        Part::tone("M2.75 9V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V9Z"),
        Part::line(Shared::pane()), Part::line("M2.75 9h18.5"),
        Part::solid(Outline::circle(6.4, 6.4, 0.95)), Part::solid(Outline::circle(9.4, 6.4, 0.95)));
    return icon;
}

// The rear window is only a top edge and a right edge, ending at y=15, since the front window
// covers the rest.
const Glyph &windowStack()
{
    static const Glyph icon("window-stack", Part::soft("M7.25 3.25h10.5a3.5 3.5 0 0 1 3.5 3.5V15"),
                            Part::body(Outline::rect(2.75, 7, 15, 13.75, 3.25)),
                            Part::line("M2.75 11.25h15"));
    return icon;
}

// The feet use sweep flag 0 and the shoulders sweep flag 1, which makes the feet flare outward
// while the shoulders round inward. tabPlus(), tabClose() and tabSearch() repeat this path.
const Glyph &tab()
{
    static const Glyph icon("tab",
                            Part::body("M2.5 17.5a2.5 2.5 0 0 0 2.5-2.5v-4.5A3.5 3.5 0 0 1 8.5 "
                                       "7h7a3.5 3.5 0 0 1 3.5 3.5V15a2.5 2.5 0 0 0 2.5 2.5Z"));
    return icon;
}

const Glyph &sidebar()
{
    static const Glyph icon(
        "sidebar",
        Part::tone("M9.25 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5v9a3.75 3.75 0 0 0 3.75 3.75h2.75Z"),
        Part::line(Shared::pane()), Part::line("M9.25 3.75v16.5"));
    return icon;
}

// Counterpart of sidebar(), with the divider mirrored about x=12: 24 - 9.25 = 14.75.
const Glyph &panelRight()
{
    static const Glyph icon(
        "panel-right",
        Part::tone("M14.75 3.75h2.75a3.75 3.75 0 0 1 3.75 3.75v9a3.75 3.75 0 0 1-3.75 3.75h-2.75Z"),
        Part::line(Shared::pane()), Part::line("M14.75 3.75v16.5"));
    return icon;
}

const Glyph &panelBottom()
{
    static const Glyph icon(
        "panel-bottom",
        Part::tone("M2.75 14.5h18.5v2a3.75 3.75 0 0 1-3.75 3.75h-11a3.75 3.75 0 0 1-3.75-3.75Z"),
        Part::line(Shared::pane()), Part::line("M2.75 14.5h18.5"));
    return icon;
}

// The tint ends at x=12, the middle of the frame, and the divider runs along the same line. Both
// must move together.
const Glyph &tileLeft()
{
    static const Glyph icon(
        "tile-left",
        Part::tone("M12 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5v9a3.75 3.75 0 0 0 3.75 3.75H12Z"),
        Part::line(Shared::pane()), Part::line("M12 3.75v16.5"));
    return icon;
}

const Glyph &tileRight()
{
    static const Glyph icon(
        "tile-right",
        Part::tone("M12 3.75h5.5a3.75 3.75 0 0 1 3.75 3.75v9a3.75 3.75 0 0 1-3.75 3.75H12Z"),
        Part::line(Shared::pane()), Part::line("M12 3.75v16.5"));
    return icon;
}

const Glyph &tileTop()
{
    static const Glyph icon(
        "tile-top",
        Part::tone("M2.75 12V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V12Z"),
        Part::line(Shared::pane()), Part::line("M2.75 12h18.5"));
    return icon;
}

const Glyph &tileBottom()
{
    static const Glyph icon(
        "tile-bottom",
        Part::tone("M2.75 12h18.5v4.5a3.75 3.75 0 0 1-3.75 3.75h-11a3.75 3.75 0 0 1-3.75-3.75Z"),
        Part::line(Shared::pane()), Part::line("M2.75 12h18.5"));
    return icon;
}

// Only the top left quarter is tinted, but the dividers cross the entire frame. tileTopLeft() has
// the same tint and draws just the two edges that bound it.
const Glyph &tileQuarter()
{
    static const Glyph icon("tile-quarter",
                            Part::tone("M12 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5V12H12Z"),
                            Part::line(Shared::pane()), Part::line("M12 3.75v16.5M2.75 12h18.5"));
    return icon;
}

// The dividers at 8.9 and 15.1 split the 18.5-wide frame into columns of 6.15, 6.2 and 6.15. The
// middle one stays untinted.
const Glyph &columns()
{
    static const Glyph icon(
        "columns",
        Part::tone("M8.9 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5v9a3.75 3.75 0 0 0 3.75 3.75h2.4Z"),
        Part::tone("M15.1 3.75h2.4a3.75 3.75 0 0 1 3.75 3.75v9a3.75 3.75 0 0 1-3.75 3.75h-2.4Z"),
        Part::line(Shared::pane()), Part::line("M8.9 3.75v16.5M15.1 3.75v16.5"));
    return icon;
}

// The 16.5-high frame divides evenly into rows of 5.5, giving dividers at 3.75 + 5.5 = 9.25 and
// 14.75.
const Glyph &rows()
{
    static const Glyph icon(
        "rows",
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::tone(
            "M2.75 14.75h18.5v1.75a3.75 3.75 0 0 1-3.75 3.75h-11a3.75 3.75 0 0 1-3.75-3.75Z"),
        Part::line(Shared::pane()), Part::line("M2.75 9.25h18.5M2.75 14.75h18.5"));
    return icon;
}

// Four separate corner strokes share one path, each side staying open between 9 and 15.
const Glyph &fullscreen()
{
    static const Glyph icon(
        "fullscreen",
        Part::line(
            "M3.75 9V6.5a2.75 2.75 0 0 1 2.75-2.75H9M15 3.75h2.5a2.75 2.75 0 0 1 2.75 2.75V9M20.25 "
            "15v2.5a2.75 2.75 0 0 1-2.75 2.75H15M9 20.25H6.5a2.75 2.75 0 0 1-2.75-2.75V15"));
    return icon;
}

const Glyph &menuBar()
{
    static const Glyph icon("menu-bar", Part::body(Outline::rect(1.75, 7.25, 20.5, 9.5, 3.25)),
                            Part::solid(Outline::circle(6, 12, 1.25)), Part::line("M10 12h8"));
    return icon;
}

const Glyph &dock()
{
    static const Glyph icon("dock", Part::line(Outline::rect(2.25, 3.75, 19.5, 16.5, 3.75)),
                            Part::body(Outline::rect(5.75, 13.5, 12.5, 4, 1.75)));
    return icon;
}

// The notch hangs from y=4.25, the top edge of the screen, and reaches down to 7.5.
const Glyph &notch()
{
    static const Glyph icon(
        "notch", Part::line(Outline::rect(2.25, 4.25, 19.5, 15.5, 3.75)),
        Part::full("M8.5 4.25h7v1.5a1.75 1.75 0 0 1-1.75 1.75h-3.5A1.75 1.75 0 0 1 8.5 5.75Z"));
    return icon;
}

// The inset stays 2.75 from the frame on both sides: it ends at x=18.5 and y=17.5, the frame at
// 21.25 and 20.25.
const Glyph &pictureInPicture()
{
    static const Glyph icon("picture-in-picture", Part::line(Shared::pane()),
                            Part::body(Outline::rect(11.25, 11.5, 7.25, 6, 1.75)));
    return icon;
}

// Nine circles in three rows, with centres 6.5 apart at 5.5, 12 and 18.5.
const Glyph &appGrid()
{
    static const Glyph icon(
        "app-grid", Part::solid(Outline::circle(5.5, 5.5, 1.75)),
        Part::solid(Outline::circle(12, 5.5, 1.75)), Part::solid(Outline::circle(18.5, 5.5, 1.75)),
        Part::solid(Outline::circle(5.5, 12, 1.75)), Part::solid(Outline::circle(12, 12, 1.75)),
        Part::solid(Outline::circle(18.5, 12, 1.75)), Part::solid(Outline::circle(5.5, 18.5, 1.75)),
        Part::solid(Outline::circle(12, 18.5, 1.75)),
        Part::solid(Outline::circle(18.5, 18.5, 1.75)));
    return icon;
}

} // namespace Icons

// The first call builds every icon named here and copies each into the list, so list entries are
// separate objects from the statics the Icons functions return. An icon function that is not named
// here does not appear in this list. The order written is the order callers see.
const QList<Glyph> &Glyph::mediaIcons()
{
    static const QList<Glyph> list{
        Icons::play(),       Icons::playSolid(),   Icons::playAll(),      Icons::playAllSolid(),
        Icons::pause(),      Icons::stop(),        Icons::stopSolid(),    Icons::record(),
        Icons::skipBack(),   Icons::skipForward(), Icons::volume(),       Icons::volumeOff(),
        Icons::mic(),        Icons::micOff(),      Icons::waveform(),     Icons::music(),
        Icons::video(),      Icons::camera(),      Icons::presentation(), Icons::captions(),
        Icons::headphones(), Icons::playSquare()};
    return list;
}

// Built on first use like mediaIcons(). The member is defined outside namespace Icons because a
// class member can be defined only in its class or in a namespace that encloses it.
const QList<Glyph> &Glyph::devicesIcons()
{
    static const QList<Glyph> list{
        Icons::cpu(),         Icons::memory(),          Icons::disk(),
        Icons::battery(),     Icons::batteryCharging(), Icons::batteryLow(),
        Icons::plug(),        Icons::power(),           Icons::fan(),
        Icons::thermometer(), Icons::gauge(),           Icons::wifi(),
        Icons::bluetooth(),   Icons::signal(),          Icons::globe(),
        Icons::network(),     Icons::display(),         Icons::laptop(),
        Icons::phone(),       Icons::keyboard(),        Icons::mouse(),
        Icons::printer()};
    return list;
}

// Holds the 19 window icons of this group in the order they are defined above; windowsMore()
// returns a second, separate list.
const QList<Glyph> &Glyph::windowsIcons()
{
    static const QList<Glyph> list{
        Icons::window(),     Icons::windowStack(),      Icons::tab(),         Icons::sidebar(),
        Icons::panelRight(), Icons::panelBottom(),      Icons::tileLeft(),    Icons::tileRight(),
        Icons::tileTop(),    Icons::tileBottom(),       Icons::tileQuarter(), Icons::columns(),
        Icons::rows(),       Icons::fullscreen(),       Icons::menuBar(),     Icons::dock(),
        Icons::notch(),      Icons::pictureInPicture(), Icons::appGrid()};
    return list;
}
