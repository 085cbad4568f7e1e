// Transcribed icon data: more media, device and window icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

// The triangle's corners average to x=12, since (10 + 16 + 10) / 3 = 12. Its centre of mass is
// therefore on the circle's centre, although its bounding box sits one unit to the right.
const Glyph &playCircle()
{
    static const Glyph icon("play-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::full(Outline::shape({{10, 8.25}, {16, 12}, {10, 15.75}}, 1)));
    return icon;
}

const Glyph &pauseCircle()
{
    static const Glyph icon("pause-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M10 8.75v6.5M14 8.75v6.5"));
    return icon;
}

// The speaker path is the one from volume(), with only the inner wave kept.
const Glyph &volumeLow()
{
    static const Glyph icon(
        "volume-low",
        Part::body("M2.75 9.9c0-.7.56-1.25 1.25-1.25h2.9l4.35-3.7a1 1 0 0 1 1.65.76v12.58a1 1 0 0 "
                   "1-1.65.76l-4.35-3.7H4c-.69 0-1.25-.56-1.25-1.25Z"),
        Part::line("M16.25 9a4.25 4.25 0 0 1 0 6"));
    return icon;
}

// The screen outline is left open at the bottom between x=6 and 18, one unit beyond each end of
// the triangle's base at 7 and 17.
const Glyph &airplay()
{
    static const Glyph icon(
        "airplay",
        Part::line("M6 17.25H5.5a2.75 2.75 0 0 1-2.75-2.75v-8A2.75 2.75 0 0 1 5.5 3.75h13a2.75 "
                   "2.75 0 0 1 2.75 2.75v8a2.75 2.75 0 0 1-2.75 2.75H18"),
        Part::body(Outline::shape({{12, 13.75}, {17, 20.25}, {7, 20.25}}, 1.3)));
    return icon;
}

// The frame is open at the lower left, running from (2.75, 8) round to (13.5, 20.25). The two
// waves and the dot occupy the corner left free.
const Glyph &cast()
{
    static const Glyph icon("cast",
                            Part::line("M2.75 8V6.5A2.75 2.75 0 0 1 5.5 3.75h13a2.75 2.75 0 0 1 "
                                       "2.75 2.75v11a2.75 2.75 0 0 1-2.75 2.75h-5"),
                            Part::soft("M2.75 11.75a8.5 8.5 0 0 1 7.5 7.5"),
                            Part::line("M2.75 15.5a4.75 4.75 0 0 1 3.75 3.75"),
                            Part::solid(Outline::circle(3.6, 19.4, 1.3)));
    return icon;
}

// The glyph's name string is "speaker", not the function's name, so a search by function name will
// not find it.
const Glyph &speakerBox()
{
    static const Glyph icon("speaker", Part::body(Outline::rect(5.25, 2.75, 13.5, 18.5, 3.5)),
                            Part::line(Outline::circle(12, 14.25, 3.4)),
                            Part::solid(Outline::circle(12, 7, 1.3)));
    return icon;
}

// The third line stops at x=11 to leave room for the triangle, which starts at 14.25.
const Glyph &playlist()
{
    static const Glyph icon(
        "playlist", Part::soft("M3.5 6h17M3.5 11h13M3.5 16h7.5"),
        Part::full(Outline::shape({{14.25, 12.25}, {20.5, 16.25}, {14.25, 20.25}}, 1)));
    return icon;
}

// The ticks run from the case edge to the nearer rail: 3.25 + 4.5 = 7.75 on the left and 16.25 +
// 4.5 = 20.75 on the right.
const Glyph &film()
{
    static const Glyph icon("film", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::soft("M7.75 3.25v17.5M16.25 3.25v17.5"),
                            Part::line("M3.25 8.25h4.5M3.25 12h4.5M3.25 15.75h4.5M16.25 "
                                       "8.25h4.5M16.25 12h4.5M16.25 15.75h4.5"));
    return icon;
}

// The triangle is centred on y=13.5, the middle of the lower rectangle (6.75 + 13.5 / 2), and not
// on the icon's own middle.
const Glyph &slides()
{
    static const Glyph icon(
        "slides", Part::soft("M6 3.75h12"), Part::body(Outline::rect(2.75, 6.75, 18.5, 13.5, 3.25)),
        Part::full(Outline::shape({{10.25, 10.75}, {15, 13.5}, {10.25, 16.25}}, 0.9)));
    return icon;
}

// The second bracket is the first turned half a circle about (12, 12): the corner (6.25, 8.25)
// becomes (17.75, 15.75).
const Glyph &aspectRatio()
{
    static const Glyph icon("aspect-ratio", Part::body(Outline::rect(2.75, 4.75, 18.5, 14.5, 3.5)),
                            Part::line("M6.25 11V8.25h2.75M17.75 13v2.75H15"));
    return icon;
}

const Glyph &screenRecord()
{
    static const Glyph icon("screen-record",
                            Part::body(Outline::rect(2.75, 4.25, 18.5, 15.5, 3.75)),
                            Part::solid(Outline::circle(12, 12, 3.6)));
    return icon;
}

// The stand begins at y=17.25, the lowest point of the outer circle (10 + 7.25).
const Glyph &webcam()
{
    static const Glyph icon("webcam", Part::soft("M12 17.25v3.5M7.5 20.75h9"),
                            Part::body(Outline::circle(12, 10, 7.25)),
                            Part::line(Outline::circle(12, 10, 2.75)));
    return icon;
}

// Each track is broken where its knob sits. The first knob covers 8.5 plus or minus 2.5, so that
// track stops at 6 and resumes at 11. Moving a knob means changing the end of one segment and the
// start of the next, or the line will run into the circle.
const Glyph &equalizer()
{
    static const Glyph icon(
        "equalizer", Part::soft("M6 3.5v2.5M6 11v9.5M12 3.5V13M12 18v2.5M18 3.5V8M18 13v7.5"),
        Part::body(Outline::circle(6, 8.5, 2.5)), Part::body(Outline::circle(12, 15.5, 2.5)),
        Part::body(Outline::circle(18, 10.5, 2.5)));
    return icon;
}

// The hole is joined to the disc so that both belong to one outline, and the next part draws a
// line around its rim at the same radius. The two arcs are 60 degrees long and lie opposite each
// other, 285 to 345 being 105 to 165 plus 180.
const Glyph &disc()
{
    static const Glyph icon(
        "disc", Part::body(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 2.75)),
        Part::line(Outline::circle(12, 12, 2.75)),
        Part::soft(Outline::arc(12, 12, 6, 285, 345) + Outline::arc(12, 12, 6, 105, 165)));
    return icon;
}

// The antenna's lowest point, (12, 6.5), rests on the top edge of the case.
const Glyph &tv()
{
    static const Glyph icon("tv", Part::soft("M8.5 3l3.5 3.5L15.5 3"),
                            Part::body(Outline::rect(2.75, 6.5, 18.5, 13.5, 3.25)));
    return icon;
}

// The name string is "frame", unlike the function name. A corner radius of 0 keeps the tinted
// square's corners sharp, so they land exactly where the lines at 7 and 17 cross.
const Glyph &frame16()
{
    static const Glyph icon("frame", Part::tone(Outline::rect(7, 7, 10, 10, 0)),
                            Part::line("M7 2.75v18.5M17 2.75v18.5M2.75 7h18.5M2.75 17h18.5"));
    return icon;
}

// Uses the same case rectangle as phone().
const Glyph &portraitVideo()
{
    static const Glyph icon(
        "portrait-video", Part::body(Outline::rect(6.25, 2.25, 11.5, 19.5, 3.25)),
        Part::full(Outline::shape({{10.4, 9.5}, {14.75, 12}, {10.4, 14.5}}, 0.8)));
    return icon;
}

const Glyph &album()
{
    static const Glyph icon("album", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line(Outline::circle(12, 12, 4)),
                            Part::solid(Outline::circle(12, 12, 1.2)));
    return icon;
}

// The arc ends lie on circles around (12, 12): 7.4 is 4.6 from the centre on each axis, a distance
// of about 6.5, which is the radius given. Sweep flag 0 bends the left arcs outward and flag 1
// does the same for the right ones.
const Glyph &broadcast()
{
    static const Glyph icon("broadcast",
                            Part::soft("M7.4 7.4a6.5 6.5 0 0 0 0 9.2M16.6 7.4a6.5 6.5 0 0 1 0 9.2"),
                            Part::line("M4.2 4.2a11 11 0 0 0 0 15.6M19.8 4.2a11 11 0 0 1 0 15.6"),
                            Part::solid(Outline::circle(12, 12, 2)));
    return icon;
}

// A bar 11.75 wide is the widest that keeps an even margin: it leaves 2.75 to the cell on the
// left, right, top and bottom. Other charge levels can be drawn by narrowing it.
const Glyph &batteryFull()
{
    static const Glyph icon("battery-full", Part::body(Shared::batteryCell()),
                            Part::solid(Outline::rect(5, 9.5, 11.75, 5, 1.2)),
                            Part::line("M22 10.5v3"));
    return icon;
}

// Cell and terminal with no charge bar; the other battery icons add their own content to this
// pair.
const Glyph &batteryEmpty()
{
    static const Glyph icon("battery-empty", Part::body(Shared::batteryCell()),
                            Part::line("M22 10.5v3"));
    return icon;
}

// The mark stands at x=10.9, close to the cell's centre of 10.875. Its upper stroke shares a path
// with the terminal, while the dot is a separate solid circle.
const Glyph &batteryWarning()
{
    static const Glyph icon("battery-warning", Part::body(Shared::batteryCell()),
                            Part::line("M22 10.5v3M10.9 9.4v2.6"),
                            Part::solid(Outline::circle(10.9, 14.6, 1)));
    return icon;
}

// The connector's sides end at y=8.75, the top edge of the body, and the path is left open there.
// The contacts are 0.01-long segments, as in gauge().
const Glyph &usbDrive()
{
    static const Glyph icon("usb-drive",
                            Part::line("M8.75 8.75v-5a1 1 0 0 1 1-1h4.5a1 1 0 0 1 1 1v5"),
                            Part::soft("M10.75 5.5h.01M13.25 5.5h.01"),
                            Part::body(Outline::rect(6.75, 8.75, 10.5, 12.5, 2.75)));
    return icon;
}

// Three corners are arcs of radius 2.5; the upper left one is cut by a 45-degree diagonal with
// softened ends.
const Glyph &sdCard()
{
    static const Glyph icon(
        "sd-card",
        Part::body("M8.3 2.75h8.95a2.5 2.5 0 0 1 2.5 2.5v13.5a2.5 2.5 0 0 1-2.5 2.5H6.75a2.5 2.5 0 "
                   "0 1-2.5-2.5V7.3c0-.66.26-1.3.73-1.77l2.05-2.05c.47-.47 1.1-.73 1.77-.73Z"),
        Part::line("M9.75 6.5v2.5M12.5 6.5v2.5M15.25 6.5v2.5"));
    return icon;
}

const Glyph &ethernet()
{
    static const Glyph icon("ethernet", Part::body(Outline::rect(3.25, 4.25, 17.5, 15.5, 3.5)),
                            Part::line("M8 16v-3M12 16v-3M16 16v-3M7 8.5h2.25V7h5.5v1.5H17"));
    return icon;
}

// The antenna runs from y=9.75 to 12.75 and ends on the top edge of the case. The light and the
// line beside it are at 16.5, the middle of the case.
const Glyph &router()
{
    static const Glyph icon(
        "router", Part::soft("M8.5 8.25a5 5 0 0 1 7 0M5.75 5.5a9 9 0 0 1 12.5 0"),
        Part::line("M12 9.75v3"), Part::body(Outline::rect(2.75, 12.75, 18.5, 7.5, 2.75)),
        Part::solid(Outline::circle(6.75, 16.5, 1.15)), Part::soft("M10.75 16.5h6.5"));
    return icon;
}

const Glyph &airplane()
{
    static const Glyph icon(
        "airplane", Part::body("M10.5 3.75a1.5 1.5 0 0 1 3 0v5.5l7.25 4.25v2l-7.25-2.25v4.5l2 "
                               "1.5v1.5L12 20l-3.5.75v-1.5l2-1.5v-4.5L3.25 15.5v-2l7.25-4.25Z"));
    return icon;
}

const Glyph &tablet()
{
    static const Glyph icon("tablet", Part::body(Outline::rect(4.25, 2.25, 15.5, 19.5, 3.5)),
                            Part::line("M10.5 18.25h3"));
    return icon;
}

// The straps start and end on the case edges at y=6.25 and 17.75. The hands meet at the centre,
// (12, 12).
const Glyph &watch()
{
    static const Glyph icon(
        "watch", Part::soft("M8.5 6.25l.75-3.5h5.5l.75 3.5M8.5 17.75l.75 3.5h5.5l.75-3.5"),
        Part::body(Outline::rect(6.25, 6.25, 11.5, 11.5, 3.5)), Part::line("M12 9.5V12l1.75 1.25"));
    return icon;
}

// The two strokes on the left cross at (7.75, 11.25), each 3.5 long. The circles on the right are
// set diagonally.
const Glyph &gamepad()
{
    static const Glyph icon(
        "gamepad",
        Part::body("M7.25 6.25h9.5a5 5 0 0 1 4.9 4l.85 4.3a2.9 2.9 0 0 1-5.05 "
                   "2.45l-1.7-1.75h-7.5L6.55 17a2.9 2.9 0 0 1-5.05-2.45l.85-4.3a5 5 0 0 1 4.9-4Z"),
        Part::line("M7.75 9.5v3.5M6 11.25h3.5"), Part::solid(Outline::circle(15, 10.25, 1.05)),
        Part::solid(Outline::circle(17.5, 12.5, 1.05)));
    return icon;
}

// The connectors on the right start at x=19.25 and the contacts below start at y=16.25, which are
// the right and lower edges of the card.
const Glyph &gpu()
{
    static const Glyph icon("gpu", Part::soft("M19.25 8.5h2.5M19.25 13.5h2.5"),
                            Part::body(Outline::rect(2.25, 5.75, 17, 10.5, 2.5)),
                            Part::line(Outline::circle(8, 11, 2.6)),
                            Part::soft("M5.5 16.25v2.5M9 16.25v2.5M12.5 16.25v2.5"),
                            Part::line("M13.25 9.25h3M13.25 12.75h3"));
    return icon;
}

// One half is drawn from (12, 5.5) round to (12, 18.75) and closed along x=12, so its mirrored
// copy meets it on that line without a gap. Both copies of the path text must stay identical, or
// the halves no longer match. The folds in the last part are mirrored by hand: 24 - 7.25 = 16.75.
const Glyph &brain()
{
    static const Glyph icon(
        "brain",
        Part::body("M12 5.5c0-1.6-1.2-2.75-2.75-2.75-1.5 0-2.7 1.1-2.75 2.6-1.7.3-3 1.75-3 3.5 0 "
                   ".9.35 1.75.9 2.4-.85.75-1.4 1.85-1.4 3.05 0 1.9 1.3 3.45 3.05 3.9.3 1.75 1.8 "
                   "3.05 3.6 3.05 1.3 0 2.35-1.1 2.35-2.5Z"),
        Part::body(Outline("M12 5.5c0-1.6-1.2-2.75-2.75-2.75-1.5 0-2.7 1.1-2.75 2.6-1.7.3-3 1.75-3 "
                           "3.5 0 .9.35 1.75.9 2.4-.85.75-1.4 1.85-1.4 3.05 0 1.9 1.3 3.45 3.05 "
                           "3.9.3 1.75 1.8 3.05 3.6 3.05 1.3 0 2.35-1.1 2.35-2.5Z")
                       .mirrored()),
        Part::soft("M7.25 14.5a2.75 2.75 0 0 0 2.5-2.75M16.75 14.5a2.75 2.75 0 0 1-2.5-2.75"));
    return icon;
}

const Glyph &ssd()
{
    static const Glyph icon("ssd", Part::body(Outline::rect(3.25, 4.25, 17.5, 15.5, 3.5)),
                            Part::soft("M7 8.25h10M7 11.5h6.5"),
                            Part::solid(Outline::circle(16.75, 15.6, 1.2)));
    return icon;
}

// The shackle starts and ends at y=9.6, the top edge of the lock body, which keeps the two parts
// touching.
const Glyph &displayLock()
{
    static const Glyph icon("display-lock", Part::soft("M12 16.75v3.75M8 20.5h8"),
                            Part::body(Outline::rect(2.25, 3.5, 19.5, 13.25, 3)),
                            Part::full(Outline::rect(9.4, 9.6, 5.2, 3.8, 1.1)),
                            Part::line("M10.75 9.6V8.9a1.25 1.25 0 0 1 2.5 0v.7"));
    return icon;
}

// The rear screen is only the part that shows: its path starts on the front screen's top edge at
// (6.25, 7) and ends on its right edge at (17.75, 15). The stand is centred on x=10, the middle of
// the front screen.
const Glyph &displays()
{
    static const Glyph icon(
        "displays",
        Part::soft("M6.25 7V5.5a2.75 2.75 0 0 1 2.75-2.75h10A2.75 2.75 0 0 1 21.75 5.5v6.75A2.75 "
                   "2.75 0 0 1 19 15h-1.25M10 17.5v3M7 20.5h6"),
        Part::body(Outline::rect(2.25, 7, 15.5, 10.5, 2.75)));
    return icon;
}

// The short divider runs from the line at 14.75 down to 19.75, the lower edge.
const Glyph &trackpad()
{
    static const Glyph icon("trackpad", Part::body(Outline::rect(2.75, 4.25, 18.5, 15.5, 3.75)),
                            Part::soft("M2.75 14.75h18.5M12 14.75v5"));
    return icon;
}

// The band is the same as in headphones(), but the cups are 6 high instead of 7.25. The microphone
// arm starts where the band ends on the right, at (19.75, 15).
const Glyph &headset()
{
    static const Glyph icon("headset", Part::soft("M19.75 15a4.75 4.75 0 0 1-4.75 4.5H12"),
                            Part::line("M4.25 15v-2.75a7.75 7.75 0 0 1 15.5 0V15"),
                            Part::body(Outline::rect(3.25, 13.5, 4.75, 6, 2.1)),
                            Part::body(Outline::rect(16, 13.5, 4.75, 6, 2.1)));
    return icon;
}

// The title strip is the one from window(). The plus is centred on (12, 14.65), about the middle
// of the area between the divider at 9 and the frame's bottom at 20.25.
const Glyph &windowPlus()
{
    static const Glyph icon(
        "window-plus",
        Part::tone("M2.75 9V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V9Z"),
        Part::line(Shared::pane()), Part::line("M2.75 9h18.5M12 11.9v5.5M9.25 14.65h5.5"));
    return icon;
}

// The cross is centred on (12, 14.5), in the content area below the divider. Divider and cross
// share one path.
const Glyph &windowClose()
{
    static const Glyph icon(
        "window-close",
        Part::tone("M2.75 9V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V9Z"),
        Part::line(Shared::pane()),
        Part::line("M2.75 9h18.5M9.75 12.25l4.5 4.5M14.25 12.25l-4.5 4.5"));
    return icon;
}

const Glyph &windowMinimize()
{
    static const Glyph icon(
        "window-minimize",
        Part::tone("M2.75 9V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V9Z"),
        Part::line(Shared::pane()), Part::line("M2.75 9h18.5M8.75 16h6.5"));
    return icon;
}

// The chevrons mirror each other about x=12, with their points at 7 and 17.
const Glyph &windowCode()
{
    static const Glyph icon(
        "window-code",
        Part::tone("M2.75 9V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V9Z"),
        Part::line(Shared::pane()),
        Part::line("M2.75 9h18.5M9.5 12l-2.5 2.5 2.5 2.5M14.5 12l2.5 2.5-2.5 2.5"));
    return icon;
}

// The divider beside the tint is a line, and the other third's divider is only a soft part, which
// sets the chosen region apart.
const Glyph &tileThirdLeft()
{
    static const Glyph icon(
        "tile-third-left",
        Part::tone("M8.9 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5v9a3.75 3.75 0 0 0 3.75 3.75h2.4Z"),
        Part::soft("M15.1 3.75v16.5"), Part::line(Shared::pane()), Part::line("M8.9 3.75v16.5"));
    return icon;
}

// The middle third touches none of the frame's rounded corners, so a plain rectangle with radius 0
// is enough. It spans 8.9 to 15.1.
const Glyph &tileThirdCenter()
{
    static const Glyph icon("tile-third-center", Part::tone(Outline::rect(8.9, 3.75, 6.2, 16.5, 0)),
                            Part::line(Shared::pane()),
                            Part::line("M8.9 3.75v16.5M15.1 3.75v16.5"));
    return icon;
}

// The tint is the path of tileThirdLeft() passed through mirrored(), which moves its inner edge
// from 8.9 to 24 - 8.9 = 15.1. The dividers are not mirrored by that call, so their roles are
// swapped by hand.
const Glyph &tileThirdRight()
{
    static const Glyph icon(
        "tile-third-right",
        Part::tone(
            Outline("M8.9 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5v9a3.75 3.75 0 0 0 3.75 3.75h2.4Z")
                .mirrored()),
        Part::soft("M8.9 3.75v16.5"), Part::line(Shared::pane()), Part::line("M15.1 3.75v16.5"));
    return icon;
}

// The tint is 15.1 - 2.75 = 12.35 wide, two thirds of the frame's 18.5.
const Glyph &tileTwoThirdsLeft()
{
    static const Glyph icon(
        "tile-two-thirds-left",
        Part::tone("M15.1 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5v9a3.75 3.75 0 0 0 3.75 3.75h8.6Z"),
        Part::line(Shared::pane()), Part::line("M15.1 3.75v16.5"));
    return icon;
}

// Mirroring the path of tileTwoThirdsLeft() puts the inner edge at 24 - 15.1 = 8.9, the position
// of the divider.
const Glyph &tileTwoThirdsRight()
{
    static const Glyph icon(
        "tile-two-thirds-right",
        Part::tone(
            Outline("M15.1 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5v9a3.75 3.75 0 0 0 3.75 3.75h8.6Z")
                .mirrored()),
        Part::line(Shared::pane()), Part::line("M8.9 3.75v16.5"));
    return icon;
}

// The line traces just the two inner edges of the quarter, from (2.75, 12) to the centre and up to
// 3.75.
const Glyph &tileTopLeft()
{
    static const Glyph icon("tile-top-left",
                            Part::tone("M12 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5V12H12Z"),
                            Part::line(Shared::pane()), Part::line("M2.75 12H12V3.75"));
    return icon;
}

// Here the tint goes through mirrored(), while the line is written out for the right side,
// starting at 21.25 instead of 2.75.
const Glyph &tileTopRight()
{
    static const Glyph icon(
        "tile-top-right",
        Part::tone(Outline("M12 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5V12H12Z").mirrored()),
        Part::line(Shared::pane()), Part::line("M21.25 12H12V3.75"));
    return icon;
}

const Glyph &tileBottomLeft()
{
    static const Glyph icon("tile-bottom-left",
                            Part::tone("M12 20.25H6.5a3.75 3.75 0 0 1-3.75-3.75V12H12Z"),
                            Part::line(Shared::pane()), Part::line("M2.75 12H12v8.25"));
    return icon;
}

// Mirrors the tint of tileBottomLeft(); as in tileTopRight(), the bounding line has to be changed
// separately.
const Glyph &tileBottomRight()
{
    static const Glyph icon(
        "tile-bottom-right",
        Part::tone(Outline("M12 20.25H6.5a3.75 3.75 0 0 1-3.75-3.75V12H12Z").mirrored()),
        Part::line(Shared::pane()), Part::line("M21.25 12H12v8.25"));
    return icon;
}

// Unlike the other tile icons, this one passes the frame as a soft part. The inner rectangle is
// centred on (12, 12).
const Glyph &tileCenter()
{
    static const Glyph icon("tile-center", Part::soft(Shared::pane()),
                            Part::body(Outline::rect(6.75, 7.25, 10.5, 9.5, 2.25)));
    return icon;
}

// Two arrows point to opposite corners. The second is the first turned half a circle: (7.5, 7.5)
// becomes (16.5, 16.5).
const Glyph &tileMaximize()
{
    static const Glyph icon("tile-maximize", Part::body(Shared::pane()),
                            Part::line("M7.5 10V7.5H10M16.5 14v2.5H14M7.5 7.5l3 3M16.5 16.5l-3-3"));
    return icon;
}

// The arrow lies at y=10.1, close to the middle of the screen (3.5 + 13.25 / 2 = 10.125), not of
// the whole icon.
const Glyph &displayNext()
{
    static const Glyph icon("display-next", Part::soft("M12 16.75v3.75M8 20.5h8"),
                            Part::body(Outline::rect(2.25, 3.5, 19.5, 13.25, 3)),
                            Part::line("M7.75 10.1h8.5M13.5 7.35l2.75 2.75-2.75 2.75"));
    return icon;
}

// Same screen as displayNext(), with the arrow mirrored about x=12 so that its tip is at 24 -
// 16.25 = 7.75.
const Glyph &displayPrevious()
{
    static const Glyph icon("display-previous", Part::soft("M12 16.75v3.75M8 20.5h8"),
                            Part::body(Outline::rect(2.25, 3.5, 19.5, 13.25, 3)),
                            Part::line("M16.25 10.1h-8.5M10.5 7.35L7.75 10.1l2.75 2.75"));
    return icon;
}

// Three thumbnails, each 5 wide with gaps of 1.75, span 2.75 to 21.25, the same width as the large
// rectangle below. They are joined with + into one soft part.
const Glyph &spaces()
{
    static const Glyph icon("spaces",
                            Part::soft(Outline::rect(2.75, 3.25, 5, 3.5, 1.3) +
                                       Outline::rect(9.5, 3.25, 5, 3.5, 1.3) +
                                       Outline::rect(16.25, 3.25, 5, 3.5, 1.3)),
                            Part::body(Outline::rect(2.75, 9.75, 18.5, 11, 3.25)));
    return icon;
}

// Follows window(), but one circle stays and a soft line from 9.25 to 17.75 takes the place of the
// second.
const Glyph &browser()
{
    static const Glyph icon(
        "browser",
        Part::tone("M2.75 9V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V9Z"),
        Part::line(Shared::pane()), Part::line("M2.75 9h18.5"),
        Part::solid(Outline::circle(6.4, 6.4, 0.95)), Part::soft("M9.25 6.4h8.5"));
    return icon;
}

// The rear tab's path begins on x=12.75, the front tab's right edge, and both come down to the
// baseline at 17.5.
const Glyph &tabs()
{
    static const Glyph icon(
        "tabs", Part::soft("M12.75 12v-2A3.25 3.25 0 0 1 16 6.75h2A3.25 3.25 0 0 1 21.25 10v7.5"),
        Part::body("M2.75 17.5V10A3.25 3.25 0 0 1 6 6.75h3.5A3.25 3.25 0 0 1 12.75 10v7.5Z"),
        Part::line("M2.5 17.5h19"));
    return icon;
}

// The plus is centred on (12, 12.25), halfway between the tab's top at 7 and its base at 17.5.
const Glyph &tabPlus()
{
    static const Glyph icon("tab-plus",
                            Part::body("M2.5 17.5a2.5 2.5 0 0 0 2.5-2.5v-4.5A3.5 3.5 0 0 1 8.5 "
                                       "7h7a3.5 3.5 0 0 1 3.5 3.5V15a2.5 2.5 0 0 0 2.5 2.5Z"),
                            Part::line("M12 9.5v5.5M9.25 12.25h5.5"));
    return icon;
}

const Glyph &tabClose()
{
    static const Glyph icon("tab-close",
                            Part::body("M2.5 17.5a2.5 2.5 0 0 0 2.5-2.5v-4.5A3.5 3.5 0 0 1 8.5 "
                                       "7h7a3.5 3.5 0 0 1 3.5 3.5V15a2.5 2.5 0 0 0 2.5 2.5Z"),
                            Part::line("M10 10.25l4 4M14 10.25l-4 4"));
    return icon;
}

// The handle starts at (13.2, 13.6), about 2.4 from the lens centre and so just outside its radius
// of 2.3.
const Glyph &tabSearch()
{
    static const Glyph icon("tab-search",
                            Part::body("M2.5 17.5a2.5 2.5 0 0 0 2.5-2.5v-4.5A3.5 3.5 0 0 1 8.5 "
                                       "7h7a3.5 3.5 0 0 1 3.5 3.5V15a2.5 2.5 0 0 0 2.5 2.5Z"),
                            Part::line(Outline::circle(11.5, 11.9, 2.3)),
                            Part::line("M13.2 13.6l1.8 1.8"));
    return icon;
}

// Two squares of 7.5 with a gap of 2.5 add up to 17.5, the height of the tall tile on the left.
const Glyph &widgets()
{
    static const Glyph icon("widgets", Part::body(Outline::rect(3.25, 3.25, 7.5, 17.5, 2.5)),
                            Part::body(Outline::rect(13.25, 3.25, 7.5, 7.5, 2.5)),
                            Part::soft(Outline::rect(13.25, 13.25, 7.5, 7.5, 2.5)));
    return icon;
}

// The connector leaves the bar's lower edge at y=8.75, turns through an arc of radius 2 and ends
// at x=9.75, the left edge of the panel. Moving either rectangle means redrawing it.
const Glyph &menuDrop()
{
    static const Glyph icon("menu-drop", Part::soft(Outline::rect(1.75, 3.25, 20.5, 5.5, 2.5)),
                            Part::body(Outline::rect(9.75, 11.25, 11.5, 9.5, 2.75)),
                            Part::line("M12.75 14.75h5.5M12.75 17.5h3.5"),
                            Part::soft("M5.5 8.75v6.5a2 2 0 0 0 2 2h2.25"));
    return icon;
}

// Repeats menuBar() with the text line made soft and a slash added through (12, 12).
const Glyph &menuBarHide()
{
    static const Glyph icon("menu-bar-hide", Part::body(Outline::rect(1.75, 7.25, 20.5, 9.5, 3.25)),
                            Part::solid(Outline::circle(6, 12, 1.25)), Part::soft("M10 12h8"),
                            Part::line("M3 3.75l18 16.5"));
    return icon;
}

const Glyph &separator()
{
    static const Glyph icon("separator", Part::soft("M4 5.5h16M4 18.5h16"),
                            Part::line("M2.75 12h18.5"));
    return icon;
}

// The arc's radius of 7.25 is its distance along both edges from the frame's unrounded corner: 10
// - 2.75 and 11 - 3.75. The same arc closes the tint and is drawn again as a line, so change both.
const Glyph &hotCorner()
{
    static const Glyph icon(
        "hot-corner",
        Part::tone("M10 3.75H6.5A3.75 3.75 0 0 0 2.75 7.5V11A7.25 7.25 0 0 0 10 3.75Z"),
        Part::line(Shared::pane()), Part::line("M2.75 11A7.25 7.25 0 0 0 10 3.75"));
    return icon;
}

// A radius of 3.5 is half the height of 7, so both rectangles are capsules. One knob is at the
// right end and the other at the left.
const Glyph &controlCenter()
{
    static const Glyph icon("control-center", Part::body(Outline::rect(2.75, 3.75, 18.5, 7, 3.5)),
                            Part::solid(Outline::circle(17.5, 7.25, 1.7)),
                            Part::body(Outline::rect(2.75, 13.25, 18.5, 7, 3.5)),
                            Part::solid(Outline::circle(6.5, 16.75, 1.7)));
    return icon;
}

// The two lines below the banner shrink from 9 to 5 units, both centred on x=12.
const Glyph &notification()
{
    static const Glyph icon("notification", Part::soft("M7.5 19.75h9M9.5 22h5"),
                            Part::body(Outline::rect(2.75, 4.5, 18.5, 11.5, 3.5)),
                            Part::line("M6.5 8.25h6.5M6.5 11.5h9.5"), Part::soft("M17.5 7.75h.01"));
    return icon;
}

} // namespace Icons

// Works like mediaIcons() but returns its own list of 19 icons; nothing here joins the two, so a
// caller wanting both must read both.
const QList<Glyph> &Glyph::mediaMore()
{
    static const QList<Glyph> list{
        Icons::playCircle(),    Icons::pauseCircle(), Icons::volumeLow(),    Icons::airplay(),
        Icons::cast(),          Icons::speakerBox(),  Icons::playlist(),     Icons::film(),
        Icons::slides(),        Icons::aspectRatio(), Icons::screenRecord(), Icons::webcam(),
        Icons::equalizer(),     Icons::disc(),        Icons::tv(),           Icons::frame16(),
        Icons::portraitVideo(), Icons::album(),       Icons::broadcast()};
    return list;
}

// Copies its 18 icons in on the first call; later calls return the same list without building
// anything.
const QList<Glyph> &Glyph::devicesMore()
{
    static const QList<Glyph> list{
        Icons::batteryFull(), Icons::batteryEmpty(), Icons::batteryWarning(), Icons::usbDrive(),
        Icons::sdCard(),      Icons::ethernet(),     Icons::router(),         Icons::airplane(),
        Icons::tablet(),      Icons::watch(),        Icons::gamepad(),        Icons::gpu(),
        Icons::brain(),       Icons::ssd(),          Icons::displayLock(),    Icons::displays(),
        Icons::trackpad(),    Icons::headset()};
    return list;
}

// A new window icon in this file needs an entry here as well as its function, or this list will
// leave it out. Related icons stand next to each other, so where an entry goes decides where it
// appears.
const QList<Glyph> &Glyph::windowsMore()
{
    static const QList<Glyph> list{Icons::windowPlus(),
                                   Icons::windowClose(),
                                   Icons::windowMinimize(),
                                   Icons::windowCode(),
                                   Icons::tileThirdLeft(),
                                   Icons::tileThirdCenter(),
                                   Icons::tileThirdRight(),
                                   Icons::tileTwoThirdsLeft(),
                                   Icons::tileTwoThirdsRight(),
                                   Icons::tileTopLeft(),
                                   Icons::tileTopRight(),
                                   Icons::tileBottomLeft(),
                                   Icons::tileBottomRight(),
                                   Icons::tileCenter(),
                                   Icons::tileMaximize(),
                                   Icons::displayNext(),
                                   Icons::displayPrevious(),
                                   Icons::spaces(),
                                   Icons::browser(),
                                   Icons::tabs(),
                                   Icons::tabPlus(),
                                   Icons::tabClose(),
                                   Icons::tabSearch(),
                                   Icons::widgets(),
                                   Icons::menuDrop(),
                                   Icons::menuBarHide(),
                                   Icons::separator(),
                                   Icons::hotCorner(),
                                   Icons::controlCenter(),
                                   Icons::notification()};
    return list;
}
