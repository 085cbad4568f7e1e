// Transcribed icon data: the sign bases and the icons made of a base and a sign.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

// The board spans y 4.25 to 21.25 and the clip y 2.9 to 5.8, so the clip straddles the board's top
// edge. The free area below the clip has its middle at about 13.5, which is where the clipboard
// icons put their signs.
const QList<Glyph::Part> &clipboardBase()
{
    // A list rather than a single part, so that an icon can append a sign to it with +. The sum is
    // a new list; this one is const and is reused unchanged by the next icon.
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body(Outline::rect(4.5, 4.25, 15, 17, 3.25)),
                    Part::full(Outline::rect(9, 2.9, 6, 2.9, 1.2))};
    return parts;
}

// The toned header is its own path, with its corners and lower edge written as numbers, while the
// outline comes from dayFrame(). If that frame moves or gets other corners, the header, the rule
// at y 9.75 and the two rings at x 8 and 16 have to be changed by hand.
const QList<Glyph::Part> &calendarBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::tone("M3.25 9.75v-1.5A3.75 3.75 0 0 1 7 4.5h10a3.75 3.75 0 0 1 3.75 3.75v1.5Z"),
        Part::line(Shared::dayFrame()), Part::line("M3.25 9.75h17.5M8 2.75v3.5M16 2.75v3.5")};
    return parts;
}

// Wraps the ring that frown() and personCircle() also use in a one-part list, because the icons
// join bases and signs as lists. Changing face() therefore changes these icons too.
const QList<Glyph::Part> &circleBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{Part::body(Shared::face())};
    return parts;
}

// The one-part list around roundBox() serves the square icons, the four arrow squares among them,
// so its shape must leave room for signs drawn at size 1.1 around 12, 12.
const QList<Glyph::Part> &squareBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{Part::body(Shared::roundBox())};
    return parts;
}

// Six sides around 12, 12. The icons draw their signs on this base at size 1, a little smaller
// than the 1.1 used on the circle and the square.
const QList<Glyph::Part> &hexBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body(Outline::sided(12, 12, 6, 10, 0, 2))};
    return parts;
}

// The header is closed at y 9.25, the same height as the rule below it. Change the two together,
// or the tone ends above or below the line. The outline itself comes from frame(), and the
// header's rounded corners are written separately.
const QList<Glyph::Part> &tableBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::tone("M2.75 9.25V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75v1.75Z"),
        Part::line(Shared::frame()), Part::line("M2.75 9.25h18.5")};
    return parts;
}

// Nearly the same header as tableBase(), but it ends at y 9 instead of 9.25 and the outline comes
// from pane(). The window icons answer that with a sign center of 14.65, where the table icons use
// 14.75.
const QList<Glyph::Part> &windowBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::tone("M2.75 9V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V9Z"),
        Part::line(Shared::pane()), Part::line("M2.75 9h18.5")};
    return parts;
}

// The stand's stem starts at y 16.75, the screen's lower edge at 3.5 + 13.25, and ends at 20.5 on
// the foot. The screen's middle is y 10.125, so signs go at 10.1 and not at 12, the middle of the
// whole icon.
const QList<Glyph::Part> &displayBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::soft("M12 16.75v3.75M8 20.5h8"),
                    Part::body(Outline::rect(2.25, 3.5, 19.5, 13.25, 3))};
    return parts;
}

// The body is only 11.5 wide, from 6.25 to 17.75, which is why its signs are drawn at .75. They
// must also stay above the soft bar at y 18.25.
const QList<Glyph::Part> &phoneBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body(Outline::rect(6.25, 2.25, 11.5, 19.5, 3.25)), Part::soft("M10.5 18.25h3")};
    return parts;
}

// Holds the same head and bust as personCheck(), personMinus() and personX() in Icons+People2.cpp.
// The head is shared through figureHead(), but the bust is a copy of the path and has to be edited
// in each place. The figure ends at x 15.5, and signs go to its right.
const QList<Glyph::Part> &personBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body(Shared::figureHead()),
                    Part::body("M2.5 19.5c0-2.8 2.85-4.5 6.5-4.5s6.5 1.7 6.5 4.5c0 .7-.55 "
                               "1.25-1.25 1.25H3.75c-.7 0-1.25-.55-1.25-1.25Z")};
    return parts;
}

// The screen spans y 4.25 to 15.75, so its middle is exactly 10, the sign center of the laptop
// icons. The line at 19.25 is wider than the screen, 2 to 22 against 4 to 20.
const QList<Glyph::Part> &laptopBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body(Outline::rect(4, 4.25, 16, 11.5, 2.75)), Part::line("M2 19.25h20")};
    return parts;
}

// Has the same height and the same soft bar as phoneBase() but is 15.5 wide instead of 11.5, which
// makes room for signs at .95 instead of .75.
const QList<Glyph::Part> &tabletBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body(Outline::rect(4.25, 2.25, 15.5, 19.5, 3.5)), Part::soft("M10.5 18.25h3")};
    return parts;
}

// The dot at 7.5, 8.25 fills the upper left, so the image icons move their signs to 13.25, 13.25,
// which is 1.25 right of and below the frame's center at 12, 12.
const QList<Glyph::Part> &imageBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body(Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75)),
                    Part::solid(Outline::circle(7.5, 8.25, 1.4))};
    return parts;
}

// The lid ends at y 3.75 + 5 = 8.75, where the box begins, so the two parts share that edge. The
// box goes down to 20.25 and has its middle at 14.5, the sign center of the archive icons.
const QList<Glyph::Part> &archiveBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body(Outline::rect(2.75, 3.75, 18.5, 5, 1.75)),
        Part::body("M4.25 8.75h15.5v8.75a2.75 2.75 0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75Z")};
    return parts;
}

// Five corners, starting at the left eave and going over the ridge at 12, 3. The walls are upright
// because the eaves and the floor corners share x 3.25 and 20.75; move them in pairs.
const QList<Glyph::Part> &homeBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{Part::body(Outline::shape(
        {{3.25, 10.5}, {12, 3}, {20.75, 10.5}, {20.75, 20.75}, {3.25, 20.75}}, 2.4))};
    return parts;
}

// The handle ends at 6, 6.75, the very point where the basket starts: 2.5 + 1.7 + 1.47 + .33 = 6.
// Changing any step of the handle breaks that joint. The basket spans y 6.75 to 15.5 and leans to
// the right of x 12, so its signs sit at 13.4, 11.1.
const QList<Glyph::Part> &cartBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::line("M2.5 3.75h1.7c.72 0 1.34.5 1.47 1.2l.33 1.8"),
                    Part::body("M6 6.75h13.5a1.25 1.25 0 0 1 1.22 1.53l-1.3 5.5a2.25 2.25 0 0 "
                               "1-2.2 1.72H9.55a2.25 2.25 0 0 1-2.2-1.83Z"),
                    Part::solid(Outline::circle(9.5, 19.4, 1.65)),
                    Part::solid(Outline::circle(17, 19.4, 1.65))};
    return parts;
}

// One closed path: the tab runs along y 4.25 and slopes down to the body's top edge at 6.44. The
// absolute end 21.25, 9.19 of the next arc depends on that sum, 6.44 + 2.75, so a change to the
// slope needs a new number there.
const QList<Glyph::Part> &folderBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body("M2.75 7A2.75 2.75 0 0 1 5.5 4.25h3.3c.73 0 1.43.29 "
                               "1.94.8l.87.87c.33.33.78.52 1.24.52h5.65A2.75 2.75 0 0 1 21.25 "
                               "9.19V17a2.75 2.75 0 0 1-2.75 2.75h-13A2.75 2.75 0 0 1 2.75 17Z")};
    return parts;
}

// The cut corner runs from 14.89, 3.41 to 18.84, 7.36 and the second part draws the folded flap
// inside it. The flap reaches down to y 8.5, so signs go below it, about midway to the lower edge
// at 21.25.
const QList<Glyph::Part> &fileBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body("M7 2.75h6.3c.6 0 1.17.24 1.59.66l3.95 3.95c.42.42.66.99.66 1.59v9.55a2.75 2.75 "
                   "0 0 1-2.75 2.75H7a2.75 2.75 0 0 1-2.75-2.75v-13A2.75 2.75 0 0 1 7 2.75Z"),
        Part::line("M13.75 3v3.75c0 .97.78 1.75 1.75 1.75h3.75")};
    return parts;
}

// The line over the pages leaves the spine at 4.25, 18.5 and runs along y 15.75. It cuts the
// usable cover to y 2.75 to 15.75, whose middle, 9.25, is the sign center of the book icons.
const QList<Glyph::Part> &bookBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body("M4.25 5.5A2.75 2.75 0 0 1 7 2.75h10.5a2.25 2.25 0 0 1 2.25 "
                               "2.25v14a2.25 2.25 0 0 1-2.25 2.25H7a2.75 2.75 0 0 1-2.75-2.75Z"),
                    Part::line("M4.25 18.5A2.75 2.75 0 0 1 7 15.75h12.75")};
    return parts;
}

// The lower right corner is cut from 20.02, 15.72 to 15.72, 20.02 and the line draws the flap over
// it. The flap's inner corner comes in to about x 14.25, y 14.25, so signs are moved up and left
// to 11, 10.
const QList<Glyph::Part> &noteBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body(
            "M5.75 3.25h12.5a2.5 2.5 0 0 1 2.5 2.5v8.2c0 .66-.26 1.3-.73 1.77l-4.3 "
            "4.3c-.47.47-1.1.73-1.77.73H5.75a2.5 2.5 0 0 1-2.5-2.5V5.75a2.5 2.5 0 0 1 2.5-2.5Z"),
        Part::line("M20.5 14.25h-4a2.25 2.25 0 0 0-2.25 2.25v4")};
    return parts;
}

const QList<Glyph::Part> &trashBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body(
            "M5.5 6.5l.82 11.9a2.6 2.6 0 0 0 2.6 2.35h6.16a2.6 2.6 0 0 0 2.6-2.35l.82-11.9Z"),
        Part::line("M3.5 6.5h17M9 6.5V5.25a2 2 0 0 1 2-2h2a2 2 0 0 1 2 2V6.5")};
    return parts;
}

// A single arc command carries three sets of numbers, one for each bump: radius 4.5 on the left, 6
// on top and 3.75 on the right. Each set starts where the last one ended, so a changed end point
// moves the bumps after it.
const QList<Glyph::Part> &cloudBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{Part::body(
        "M7 19.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z")};
    return parts;
}

const QList<Glyph::Part> &shieldBase()
{
    // The space that ends the first piece is part of the data. Without it "-.8" and the following
    // "0" would be read as the single number -.80, and the curve would be one value short.
    static const QList<Glyph::Part> parts = QList<Part>{Part::body(
        "M12 2.75l6.95 2.5c.48.17.8.63.8 1.13v5.12c0 4.5-2.95 8.2-7.35 9.65-.26.09-.54.09-.8 "
        "0-4.4-1.45-7.35-5.15-7.35-9.65V6.38c0-.5.32-.96.8-1.13L12 2.75Z")};
    return parts;
}

// The dome is a half circle of radius 6.25 from x 5.75 to 18.25, flaring to a rim at y 18.05. Left
// and right flares are written differently, a curve on one side and an arc on the other, so a
// change to one can't simply be copied with its signs flipped.
const QList<Glyph::Part> &bellBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body("M12 3a6.25 6.25 0 0 0-6.25 6.25v3.3c0 .95-.32 1.87-.9 2.6l-.95 "
                               "1.2a1.05 1.05 0 0 0 .82 1.7h14.56a1.05 1.05 0 0 0 "
                               ".82-1.7l-.95-1.2a4.2 4.2 0 0 1-.9-2.6v-3.3A6.25 6.25 0 0 0 12 3Z"),
                    Part::line("M9.6 20.6a2.6 2.6 0 0 0 4.8 0")};
    return parts;
}

// In the arc "a.9.9" the second point starts a new number, so it gives two radii of .9. The
// ribbon's notch is at 12, 17.4, and signs have to stay well above it.
const QList<Glyph::Part> &bookmarkBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body("M5.75 5.5A2.75 2.75 0 0 1 8.5 2.75h7a2.75 2.75 0 0 1 2.75 2.75v14.6a.9.9 0 0 "
                   "1-1.42.73L12 17.4l-4.83 3.43a.9.9 0 0 1-1.42-.73Z")};
    return parts;
}

// The two halves meet at the dip at 12, 5.7 and again at the tip at 12, 20.6. One absolute curve,
// the capital C, stands among relative ones, so shifting the start point alone would bend the left
// side instead of moving the heart.
const QList<Glyph::Part> &heartBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body("M12 20.6c-.45 0-.88-.16-1.22-.45C6.9 16.85 2.75 13.5 2.75 9.1c0-2.95 2.3-5.35 "
                   "5.2-5.35 1.6 0 3.05.74 4.05 1.95 1-1.21 2.45-1.95 4.05-1.95 2.9 0 5.2 2.4 5.2 "
                   "5.35 0 4.4-4.15 7.75-8.03 11.05-.34.29-.77.45-1.22.45Z")};
    return parts;
}

// The top is a half circle of radius 7 around 12, 10, which is why the pin icons center their
// signs there. Below it the sides run together to the tip at y 21.25.
const QList<Glyph::Part> &mapPinBase()
{
    // The space before the closing quote keeps "14" and "0" apart. Joined, they would read as 140
    // and leave the arc without its last value.
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body("M12 21.25c-.4 0-.78-.17-1.05-.47C8.2 17.7 5 13.9 5 10a7 7 0 0 1 14 "
                               "0c0 3.9-3.2 7.7-5.95 10.78-.27.3-.65.47-1.05.47Z")};
    return parts;
}

// The body path bulges up along the back of the top ellipse, and the second part adds its front
// half. Both use the radii 8.25 and 3.25 and the ends 3.75 and 20.25, so they close to a full rim.
// That rim reaches down to y 9.25, and signs belong below it.
const QList<Glyph::Part> &databaseBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body("M3.75 6a8.25 3.25 0 0 1 16.5 0v12a8.25 3.25 0 0 1-16.5 0Z"),
                    Part::line("M3.75 6a8.25 3.25 0 0 0 16.5 0")};
    return parts;
}

// The feet curve outward because their arcs use the sweep flag 0, while the shoulders above use 1.
// With the flags alike, the feet would bulge instead of flaring into the line at y 17.5.
const QList<Glyph::Part> &tabBase()
{
    static const QList<Glyph::Part> parts =
        QList<Part>{Part::body("M2.5 17.5a2.5 2.5 0 0 0 2.5-2.5v-4.5A3.5 3.5 0 0 1 8.5 7h7a3.5 3.5 "
                               "0 0 1 3.5 3.5V15a2.5 2.5 0 0 0 2.5 2.5Z")};
    return parts;
}

// The bump on top leaves the body at 8.5, 5.5 and returns at 15.5, 5.5. Signs ignore it and use
// the middle of the body alone, from y 5.5 to 20, which is 12.75.
const QList<Glyph::Part> &cameraBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body("M8.5 5.5l.95-1.5c.3-.48.82-.75 1.38-.75h2.34c.56 0 1.08.27 1.38.75l.95 "
                   "1.5h2.75A2.75 2.75 0 0 1 21 8.25v9A2.75 2.75 0 0 1 18.25 20H5.75A2.75 2.75 0 0 "
                   "1 3 17.25v-9A2.75 2.75 0 0 1 5.75 5.5H8.5Z")};
    return parts;
}

// The tail hangs below the bubble from x 12.6 to 7.5 and doesn't count for placing signs. The
// bubble itself spans y 3.75 to 17.25, and its middle is 10.5.
const QList<Glyph::Part> &commentBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{Part::body(
        "M6.25 3.75h11.5a3.5 3.5 0 0 1 3.5 3.5v6.5a3.5 3.5 0 0 1-3.5 3.5H12.6l-3.75 3.2a.8.8 0 0 "
        "1-1.35-.6v-2.6h-1.25a3.5 3.5 0 0 1-3.5-3.5v-6.5a3.5 3.5 0 0 1 3.5-3.5Z")};
    return parts;
}

// Two elliptical arcs with radii 8.5 and 7.5 around 12, 11.25 form the bubble, interrupted at the
// lower left by the tail. Signs take that same center, .75 lower than in commentBase().
const QList<Glyph::Part> &chatBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::body("M12 3.75a8.5 7.5 0 0 1 0 15c-.6 0-1.2-.05-1.77-.16l-3.5 1.6a.75.75 0 0 "
                   "1-1.05-.84l.62-2.9A7.2 7.2 0 0 1 3.5 11.25a8.5 7.5 0 0 1 8.5-7.5Z")};
    return parts;
}

// The handle starts and ends at y 8.25, the bag's top edge, at x 8.5 and 15.5. The sides widen
// downward by .75, so the bag is broader at the foot than at the top.
const QList<Glyph::Part> &bagBase()
{
    static const QList<Glyph::Part> parts = QList<Part>{
        Part::line("M8.5 8.25V7a3.5 3.5 0 0 1 7 0v1.25"),
        Part::body("M6.4 8.25h11.2c.65 0 1.19.5 1.24 1.14l.75 8.66a2.5 2.5 0 0 1-2.49 2.7H6.9a2.5 "
                   "2.5 0 0 1-2.49-2.7l.75-8.66c.05-.65.59-1.14 1.24-1.14Z")};
    return parts;
}

} // namespace Shared

// The folder icons put their signs at 12, 13, close to the middle of the body between its top edge
// at y 6.44 and its bottom at 19.75. Each accessor repeats the three numbers, so moving the signs
// means editing the whole group.
const Glyph &folderX()
{
    // Adding the sign's parts to the base gives a new list, base parts first, from which the icon
    // is built. The shared base stays as it was. The base is finished before this icon is, so at
    // program exit it is also destroyed after it.
    static const Glyph icon("folder-x", Shared::folderBase() + Sign::x(12, 13, 1));
    return icon;
}

const Glyph &folderLock()
{
    static const Glyph icon("folder-lock", Shared::folderBase() + Sign::lock(12, 13, 1));
    return icon;
}

const Glyph &folderHeart()
{
    static const Glyph icon("folder-heart", Shared::folderBase() + Sign::heart(12, 13, 1));
    return icon;
}

const Glyph &folderStar()
{
    static const Glyph icon("folder-star", Shared::folderBase() + Sign::star(12, 13, 1));
    return icon;
}

const Glyph &folderClock()
{
    static const Glyph icon("folder-clock", Shared::folderBase() + Sign::clock(12, 13, 1));
    return icon;
}

const Glyph &folderCode()
{
    static const Glyph icon("folder-code", Shared::folderBase() + Sign::code(12, 13, 1));
    return icon;
}

const Glyph &folderUser()
{
    static const Glyph icon("folder-user", Shared::folderBase() + Sign::user(12, 13, 1));
    return icon;
}

const Glyph &folderBolt()
{
    static const Glyph icon("folder-bolt", Shared::folderBase() + Sign::bolt(12, 13, 1));
    return icon;
}

const Glyph &folderAlert()
{
    static const Glyph icon("folder-alert", Shared::folderBase() + Sign::alert(12, 13, 1));
    return icon;
}

// Builds its dot by hand instead of calling Sign. The radius 2.3 belongs to size 1; dotSquare()
// uses 2.53, which is 2.3 times its size of 1.1. A change to one dot should be carried over in
// that ratio.
const Glyph &folderDot()
{
    static const Glyph icon("folder-dot",
                            Shared::folderBase() +
                                QList<Part>{Part::solid(Outline::circle(12, 13, 2.3))});
    return icon;
}

// File signs sit at y 14.75, below the folded corner that reaches down to 8.5, and are drawn at
// .9, as the page is narrower than the folder: about 15 wide against 18.5.
const Glyph &fileHeart()
{
    static const Glyph icon("file-heart", Shared::fileBase() + Sign::heart(12, 14.75, 0.9));
    return icon;
}

const Glyph &fileStar()
{
    static const Glyph icon("file-star", Shared::fileBase() + Sign::star(12, 14.75, 0.9));
    return icon;
}

const Glyph &fileClock()
{
    static const Glyph icon("file-clock", Shared::fileBase() + Sign::clock(12, 14.75, 0.9));
    return icon;
}

const Glyph &fileUser()
{
    static const Glyph icon("file-user", Shared::fileBase() + Sign::user(12, 14.75, 0.9));
    return icon;
}

const Glyph &fileBolt()
{
    static const Glyph icon("file-bolt", Shared::fileBase() + Sign::bolt(12, 14.75, 0.9));
    return icon;
}

const Glyph &fileAlert()
{
    static const Glyph icon("file-alert", Shared::fileBase() + Sign::alert(12, 14.75, 0.9));
    return icon;
}

const Glyph &fileQuestion()
{
    static const Glyph icon("file-question", Shared::fileBase() + Sign::question(12, 14.75, 0.9));
    return icon;
}

// Clipboard signs are centered at y 13.5, between the clip's lower edge at 5.8 and the board's at
// 21.25. Centering them on the whole board, at 12.75, would leave less room under the clip than at
// the foot.
const Glyph &clipboardPlus()
{
    static const Glyph icon("clipboard-plus", Shared::clipboardBase() + Sign::plus(12, 13.5, 0.95));
    return icon;
}

const Glyph &clipboardX()
{
    static const Glyph icon("clipboard-x", Shared::clipboardBase() + Sign::x(12, 13.5, 0.95));
    return icon;
}

const Glyph &clipboardMinus()
{
    static const Glyph icon("clipboard-minus",
                            Shared::clipboardBase() + Sign::minus(12, 13.5, 0.95));
    return icon;
}

const Glyph &clipboardClock()
{
    static const Glyph icon("clipboard-clock",
                            Shared::clipboardBase() + Sign::clock(12, 13.5, 0.95));
    return icon;
}

const Glyph &clipboardAlert()
{
    static const Glyph icon("clipboard-alert",
                            Shared::clipboardBase() + Sign::alert(12, 13.5, 0.95));
    return icon;
}

const Glyph &clipboardSearch()
{
    static const Glyph icon("clipboard-search",
                            Shared::clipboardBase() + Sign::search(12, 13.5, 0.95));
    return icon;
}

const Glyph &clipboardHeart()
{
    static const Glyph icon("clipboard-heart",
                            Shared::clipboardBase() + Sign::heart(12, 13.5, 0.95));
    return icon;
}

const Glyph &clipboardUser()
{
    static const Glyph icon("clipboard-user", Shared::clipboardBase() + Sign::user(12, 13.5, 0.95));
    return icon;
}

// Book signs sit at 12, 9.25, the exact middle of the cover above the page line. Lower down, the
// sign would run into the line at y 15.75.
const Glyph &bookPlus()
{
    static const Glyph icon("book-plus", Shared::bookBase() + Sign::plus(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookCheck()
{
    static const Glyph icon("book-check", Shared::bookBase() + Sign::check(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookX()
{
    static const Glyph icon("book-x", Shared::bookBase() + Sign::x(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookHeart()
{
    static const Glyph icon("book-heart", Shared::bookBase() + Sign::heart(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookStar()
{
    static const Glyph icon("book-star", Shared::bookBase() + Sign::star(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookUser()
{
    static const Glyph icon("book-user", Shared::bookBase() + Sign::user(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookLock()
{
    static const Glyph icon("book-lock", Shared::bookBase() + Sign::lock(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookCode()
{
    static const Glyph icon("book-code", Shared::bookBase() + Sign::code(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookAlert()
{
    static const Glyph icon("book-alert", Shared::bookBase() + Sign::alert(12, 9.25, 0.9));
    return icon;
}

const Glyph &bookSearch()
{
    static const Glyph icon("book-search", Shared::bookBase() + Sign::search(12, 9.25, 0.9));
    return icon;
}

// Image signs are off center on purpose, at 13.25, 13.25, and drawn at .85 to keep clear of the
// dot in the upper left. Both coordinates are moved by the same 1.25, so the sign stays on the
// frame's diagonal.
const Glyph &imagePlus()
{
    static const Glyph icon("image-plus", Shared::imageBase() + Sign::plus(13.25, 13.25, 0.85));
    return icon;
}

const Glyph &imageX()
{
    static const Glyph icon("image-x", Shared::imageBase() + Sign::x(13.25, 13.25, 0.85));
    return icon;
}

const Glyph &imageCheck()
{
    static const Glyph icon("image-check", Shared::imageBase() + Sign::check(13.25, 13.25, 0.85));
    return icon;
}

const Glyph &imageUp()
{
    static const Glyph icon("image-up", Shared::imageBase() + Sign::up(13.25, 13.25, 0.85));
    return icon;
}

const Glyph &imageDown()
{
    static const Glyph icon("image-down", Shared::imageBase() + Sign::down(13.25, 13.25, 0.85));
    return icon;
}

const Glyph &imageLock()
{
    static const Glyph icon("image-lock", Shared::imageBase() + Sign::lock(13.25, 13.25, 0.85));
    return icon;
}

// The size also goes to signs with fine detail such as this one, so it is chosen for the group and
// not for one sign. Changing it here alone would make this icon look out of step with the other
// image icons.
const Glyph &imageSearch()
{
    static const Glyph icon("image-search", Shared::imageBase() + Sign::search(13.25, 13.25, 0.85));
    return icon;
}

const Glyph &imageStar()
{
    static const Glyph icon("image-star", Shared::imageBase() + Sign::star(13.25, 13.25, 0.85));
    return icon;
}

const Glyph &imageHeart()
{
    static const Glyph icon("image-heart", Shared::imageBase() + Sign::heart(13.25, 13.25, 0.85));
    return icon;
}

// Note signs are centered at 11, 10, one unit left of and two above the sheet's center, because
// the folded corner takes up the lower right.
const Glyph &notePlus()
{
    static const Glyph icon("note-plus", Shared::noteBase() + Sign::plus(11, 10, 0.9));
    return icon;
}

const Glyph &noteCheck()
{
    static const Glyph icon("note-check", Shared::noteBase() + Sign::check(11, 10, 0.9));
    return icon;
}

const Glyph &noteX()
{
    static const Glyph icon("note-x", Shared::noteBase() + Sign::x(11, 10, 0.9));
    return icon;
}

const Glyph &noteStar()
{
    static const Glyph icon("note-star", Shared::noteBase() + Sign::star(11, 10, 0.9));
    return icon;
}

const Glyph &noteHeart()
{
    static const Glyph icon("note-heart", Shared::noteBase() + Sign::heart(11, 10, 0.9));
    return icon;
}

const Glyph &noteLock()
{
    static const Glyph icon("note-lock", Shared::noteBase() + Sign::lock(11, 10, 0.9));
    return icon;
}

const Glyph &noteAlert()
{
    static const Glyph icon("note-alert", Shared::noteBase() + Sign::alert(11, 10, 0.9));
    return icon;
}

// Archive signs go into the box under the lid, which is 11.5 high from y 8.75 to 20.25. Its middle
// is 14.5, and the size of .8 leaves a margin to the lid line and the floor.
const Glyph &archiveUp()
{
    static const Glyph icon("archive-up", Shared::archiveBase() + Sign::up(12, 14.5, 0.8));
    return icon;
}

const Glyph &archiveDown()
{
    static const Glyph icon("archive-down", Shared::archiveBase() + Sign::down(12, 14.5, 0.8));
    return icon;
}

const Glyph &archiveX()
{
    static const Glyph icon("archive-x", Shared::archiveBase() + Sign::x(12, 14.5, 0.8));
    return icon;
}

const Glyph &archiveCheck()
{
    static const Glyph icon("archive-check", Shared::archiveBase() + Sign::check(12, 14.5, 0.8));
    return icon;
}

const Glyph &archiveLock()
{
    static const Glyph icon("archive-lock", Shared::archiveBase() + Sign::lock(12, 14.5, 0.8));
    return icon;
}

// Trash signs stand in the bin below the lid line at y 6.5. They are held to .8 because the bin
// narrows from 13 at the top to about 11.4 near the foot.
const Glyph &trashX()
{
    static const Glyph icon("trash-x", Shared::trashBase() + Sign::x(12, 13.6, 0.8));
    return icon;
}

const Glyph &trashCheck()
{
    static const Glyph icon("trash-check", Shared::trashBase() + Sign::check(12, 13.6, 0.8));
    return icon;
}

const Glyph &trashUp()
{
    static const Glyph icon("trash-up", Shared::trashBase() + Sign::up(12, 13.6, 0.8));
    return icon;
}

const Glyph &trashAlert()
{
    static const Glyph icon("trash-alert", Shared::trashBase() + Sign::alert(12, 13.6, 0.8));
    return icon;
}

// Cloud signs sit at y 13.6, below the icon's center, where the cloud is widest. The smaller bumps
// left and right begin only at about y 10 to 12, so a sign placed higher would have less room at
// its sides.
const Glyph &cloudPlus()
{
    static const Glyph icon("cloud-plus", Shared::cloudBase() + Sign::plus(12, 13.6, 0.9));
    return icon;
}

const Glyph &cloudMinus()
{
    static const Glyph icon("cloud-minus", Shared::cloudBase() + Sign::minus(12, 13.6, 0.9));
    return icon;
}

const Glyph &cloudX()
{
    static const Glyph icon("cloud-x", Shared::cloudBase() + Sign::x(12, 13.6, 0.9));
    return icon;
}

const Glyph &cloudLock()
{
    static const Glyph icon("cloud-lock", Shared::cloudBase() + Sign::lock(12, 13.6, 0.9));
    return icon;
}

const Glyph &cloudAlert()
{
    static const Glyph icon("cloud-alert", Shared::cloudBase() + Sign::alert(12, 13.6, 0.9));
    return icon;
}

const Glyph &cloudSearch()
{
    static const Glyph icon("cloud-search", Shared::cloudBase() + Sign::search(12, 13.6, 0.9));
    return icon;
}

const Glyph &cloudCode()
{
    static const Glyph icon("cloud-code", Shared::cloudBase() + Sign::code(12, 13.6, 0.9));
    return icon;
}

// Calendar signs are centered at 12, 15, in the day area below the rule at y 9.75. Anything taller
// than 5.25 above that center would cross into the toned header.
const Glyph &calendarX()
{
    static const Glyph icon("calendar-x", Shared::calendarBase() + Sign::x(12, 15, 0.9));
    return icon;
}

const Glyph &calendarMinus()
{
    static const Glyph icon("calendar-minus", Shared::calendarBase() + Sign::minus(12, 15, 0.9));
    return icon;
}

const Glyph &calendarClock()
{
    static const Glyph icon("calendar-clock", Shared::calendarBase() + Sign::clock(12, 15, 0.9));
    return icon;
}

const Glyph &calendarHeart()
{
    static const Glyph icon("calendar-heart", Shared::calendarBase() + Sign::heart(12, 15, 0.9));
    return icon;
}

const Glyph &calendarStar()
{
    static const Glyph icon("calendar-star", Shared::calendarBase() + Sign::star(12, 15, 0.9));
    return icon;
}

const Glyph &calendarLock()
{
    static const Glyph icon("calendar-lock", Shared::calendarBase() + Sign::lock(12, 15, 0.9));
    return icon;
}

const Glyph &calendarUser()
{
    static const Glyph icon("calendar-user", Shared::calendarBase() + Sign::user(12, 15, 0.9));
    return icon;
}

const Glyph &calendarAlert()
{
    static const Glyph icon("calendar-alert", Shared::calendarBase() + Sign::alert(12, 15, 0.9));
    return icon;
}

const Glyph &calendarSearch()
{
    static const Glyph icon("calendar-search", Shared::calendarBase() + Sign::search(12, 15, 0.9));
    return icon;
}

// Shield signs sit at y 11.25, above the middle of the outline, which is about 12. The shield
// narrows below y 11.5, so the wider upper part gives the sign more room.
const Glyph &shieldPlus()
{
    static const Glyph icon("shield-plus", Shared::shieldBase() + Sign::plus(12, 11.25, 0.95));
    return icon;
}

const Glyph &shieldMinus()
{
    static const Glyph icon("shield-minus", Shared::shieldBase() + Sign::minus(12, 11.25, 0.95));
    return icon;
}

const Glyph &shieldQuestion()
{
    static const Glyph icon("shield-question",
                            Shared::shieldBase() + Sign::question(12, 11.25, 0.95));
    return icon;
}

const Glyph &shieldBolt()
{
    static const Glyph icon("shield-bolt", Shared::shieldBase() + Sign::bolt(12, 11.25, 0.95));
    return icon;
}

const Glyph &shieldUser()
{
    static const Glyph icon("shield-user", Shared::shieldBase() + Sign::user(12, 11.25, 0.95));
    return icon;
}

const Glyph &shieldStar()
{
    static const Glyph icon("shield-star", Shared::shieldBase() + Sign::star(12, 11.25, 0.95));
    return icon;
}

const Glyph &shieldHeart()
{
    static const Glyph icon("shield-heart", Shared::shieldBase() + Sign::heart(12, 11.25, 0.95));
    return icon;
}

const Glyph &shieldSearch()
{
    static const Glyph icon("shield-search", Shared::shieldBase() + Sign::search(12, 11.25, 0.95));
    return icon;
}

// Bell signs are drawn at .75, since the dome is only 12.5 wide where they sit. At y 10.75 they
// stay above the flare that begins at 12.55, and well clear of the clapper line near 20.6.
const Glyph &bellPlus()
{
    static const Glyph icon("bell-plus", Shared::bellBase() + Sign::plus(12, 10.75, 0.75));
    return icon;
}

const Glyph &bellMinus()
{
    static const Glyph icon("bell-minus", Shared::bellBase() + Sign::minus(12, 10.75, 0.75));
    return icon;
}

const Glyph &bellCheck()
{
    static const Glyph icon("bell-check", Shared::bellBase() + Sign::check(12, 10.75, 0.75));
    return icon;
}

const Glyph &bellX()
{
    static const Glyph icon("bell-x", Shared::bellBase() + Sign::x(12, 10.75, 0.75));
    return icon;
}

// Bookmark signs sit at y 9.75 between the top edge at 2.75 and the notch at 17.4. The ribbon is
// 12.5 wide, which holds them to .85.
const Glyph &bookmarkCheck()
{
    static const Glyph icon("bookmark-check", Shared::bookmarkBase() + Sign::check(12, 9.75, 0.85));
    return icon;
}

const Glyph &bookmarkMinus()
{
    static const Glyph icon("bookmark-minus", Shared::bookmarkBase() + Sign::minus(12, 9.75, 0.85));
    return icon;
}

const Glyph &bookmarkX()
{
    static const Glyph icon("bookmark-x", Shared::bookmarkBase() + Sign::x(12, 9.75, 0.85));
    return icon;
}

const Glyph &bookmarkStar()
{
    static const Glyph icon("bookmark-star", Shared::bookmarkBase() + Sign::star(12, 9.75, 0.85));
    return icon;
}

const Glyph &bookmarkHeart()
{
    static const Glyph icon("bookmark-heart", Shared::bookmarkBase() + Sign::heart(12, 9.75, 0.85));
    return icon;
}

// Heart signs are centered at y 11.25, below the dip at 5.7 and above the part where the sides run
// together. At the same size a lower center would bring the sign's corners close to the outline.
const Glyph &heartPlus()
{
    static const Glyph icon("heart-plus", Shared::heartBase() + Sign::plus(12, 11.25, 0.9));
    return icon;
}

const Glyph &heartMinus()
{
    static const Glyph icon("heart-minus", Shared::heartBase() + Sign::minus(12, 11.25, 0.9));
    return icon;
}

const Glyph &heartCheck()
{
    static const Glyph icon("heart-check", Shared::heartBase() + Sign::check(12, 11.25, 0.9));
    return icon;
}

const Glyph &heartX()
{
    static const Glyph icon("heart-x", Shared::heartBase() + Sign::x(12, 11.25, 0.9));
    return icon;
}

const Glyph &heartBolt()
{
    static const Glyph icon("heart-bolt", Shared::heartBase() + Sign::bolt(12, 11.25, 0.9));
    return icon;
}

// Signs on the ring use its own center and the size 1.1, the largest in this group of icons. The
// name puts the sign first, lock-circle, where most bases above come first, as in folder-lock.
const Glyph &lockCircle()
{
    static const Glyph icon("lock-circle", Shared::circleBase() + Sign::lock(12, 12, 1.1));
    return icon;
}

const Glyph &starCircle()
{
    static const Glyph icon("star-circle", Shared::circleBase() + Sign::star(12, 12, 1.1));
    return icon;
}

const Glyph &heartCircle()
{
    static const Glyph icon("heart-circle", Shared::circleBase() + Sign::heart(12, 12, 1.1));
    return icon;
}

const Glyph &codeCircle()
{
    static const Glyph icon("code-circle", Shared::circleBase() + Sign::code(12, 12, 1.1));
    return icon;
}

const Glyph &searchCircle()
{
    static const Glyph icon("search-circle", Shared::circleBase() + Sign::search(12, 12, 1.1));
    return icon;
}

// Squares take the same center and size as the circles, so a sign looks equal in both shapes, as
// in starCircle() and starSquare().
const Glyph &pauseSquare()
{
    static const Glyph icon("pause-square", Shared::squareBase() + Sign::pause(12, 12, 1.1));
    return icon;
}

const Glyph &starSquare()
{
    static const Glyph icon("star-square", Shared::squareBase() + Sign::star(12, 12, 1.1));
    return icon;
}

const Glyph &heartSquare()
{
    static const Glyph icon("heart-square", Shared::squareBase() + Sign::heart(12, 12, 1.1));
    return icon;
}

const Glyph &lockSquare()
{
    static const Glyph icon("lock-square", Shared::squareBase() + Sign::lock(12, 12, 1.1));
    return icon;
}

const Glyph &codeSquare()
{
    static const Glyph icon("code-square", Shared::squareBase() + Sign::code(12, 12, 1.1));
    return icon;
}

const Glyph &userSquare()
{
    static const Glyph icon("user-square", Shared::squareBase() + Sign::user(12, 12, 1.1));
    return icon;
}

const Glyph &alertSquare()
{
    static const Glyph icon("alert-square", Shared::squareBase() + Sign::alert(12, 12, 1.1));
    return icon;
}

const Glyph &questionSquare()
{
    static const Glyph icon("question-square", Shared::squareBase() + Sign::question(12, 12, 1.1));
    return icon;
}

const Glyph &boltSquare()
{
    static const Glyph icon("bolt-square", Shared::squareBase() + Sign::bolt(12, 12, 1.1));
    return icon;
}

// The radius 2.53 is the 2.3 of folderDot() times the 1.1 used for signs on squares. It is written
// as a finished number, so a new sign size for the squares wouldn't reach it.
const Glyph &dotSquare()
{
    static const Glyph icon("dot-square",
                            Shared::squareBase() +
                                QList<Part>{Part::solid(Outline::circle(12, 12, 2.53))});
    return icon;
}

const Glyph &searchSquare()
{
    static const Glyph icon("search-square", Shared::squareBase() + Sign::search(12, 12, 1.1));
    return icon;
}

// Three dots in place of a sign. With the size 1.1 the radius is 1.15 x 1.1 = 1.265 and the step
// is 3.4 x 1.1 = 3.74, giving centers at 8.26, 12 and 15.74. The gaps between the dots come to
// 3.74 - 2.53 = 1.21.
const Glyph &moreSquare()
{
    static const Glyph icon("more-square",
                            Shared::squareBase() +
                                QList<Part>{Part::solid(Outline::circle(8.26, 12, 1.265))} +
                                QList<Part>{Part::solid(Outline::circle(12, 12, 1.265))} +
                                QList<Part>{Part::solid(Outline::circle(15.74, 12, 1.265))});
    return icon;
}

// Hexagon signs use size 1, not the 1.1 of squares and circles, because the sloping sides leave
// less room around the center.
const Glyph &plusHexagon()
{
    static const Glyph icon("plus-hexagon", Shared::hexBase() + Sign::plus(12, 12, 1));
    return icon;
}

const Glyph &minusHexagon()
{
    static const Glyph icon("minus-hexagon", Shared::hexBase() + Sign::minus(12, 12, 1));
    return icon;
}

const Glyph &checkHexagon()
{
    static const Glyph icon("check-hexagon", Shared::hexBase() + Sign::check(12, 12, 1));
    return icon;
}

// The function starts with a small x because the name is built sign first. The icon's own name,
// x-hexagon, is a separate string, so renaming the function doesn't change it.
const Glyph &xHexagon()
{
    static const Glyph icon("x-hexagon", Shared::hexBase() + Sign::x(12, 12, 1));
    return icon;
}

const Glyph &alertHexagon()
{
    static const Glyph icon("alert-hexagon", Shared::hexBase() + Sign::alert(12, 12, 1));
    return icon;
}

const Glyph &questionHexagon()
{
    static const Glyph icon("question-hexagon", Shared::hexBase() + Sign::question(12, 12, 1));
    return icon;
}

const Glyph &boltHexagon()
{
    static const Glyph icon("bolt-hexagon", Shared::hexBase() + Sign::bolt(12, 12, 1));
    return icon;
}

const Glyph &starHexagon()
{
    static const Glyph icon("star-hexagon", Shared::hexBase() + Sign::star(12, 12, 1));
    return icon;
}

// House signs are centered at y 14, about two units below the middle of the outline, since the
// roof narrows toward the ridge at y 3. The upright walls start at 10.5, so most of the sign
// stands between them.
const Glyph &homePlus()
{
    static const Glyph icon("home-plus", Shared::homeBase() + Sign::plus(12, 14, 0.9));
    return icon;
}

const Glyph &homeCheck()
{
    static const Glyph icon("home-check", Shared::homeBase() + Sign::check(12, 14, 0.9));
    return icon;
}

const Glyph &homeX()
{
    static const Glyph icon("home-x", Shared::homeBase() + Sign::x(12, 14, 0.9));
    return icon;
}

const Glyph &homeHeart()
{
    static const Glyph icon("home-heart", Shared::homeBase() + Sign::heart(12, 14, 0.9));
    return icon;
}

const Glyph &homeStar()
{
    static const Glyph icon("home-star", Shared::homeBase() + Sign::star(12, 14, 0.9));
    return icon;
}

const Glyph &homeLock()
{
    static const Glyph icon("home-lock", Shared::homeBase() + Sign::lock(12, 14, 0.9));
    return icon;
}

const Glyph &homeUser()
{
    static const Glyph icon("home-user", Shared::homeBase() + Sign::user(12, 14, 0.9));
    return icon;
}

const Glyph &homeBolt()
{
    static const Glyph icon("home-bolt", Shared::homeBase() + Sign::bolt(12, 14, 0.9));
    return icon;
}

const Glyph &homeSearch()
{
    static const Glyph icon("home-search", Shared::homeBase() + Sign::search(12, 14, 0.9));
    return icon;
}

const Glyph &homeAlert()
{
    static const Glyph icon("home-alert", Shared::homeBase() + Sign::alert(12, 14, 0.9));
    return icon;
}

// Pin signs share the center of the round head, 12, 10. With .7 they are among the smallest signs
// in use, because the head's radius is 7 and the sides draw in below it.
const Glyph &mapPinPlus()
{
    static const Glyph icon("map-pin-plus", Shared::mapPinBase() + Sign::plus(12, 10, 0.7));
    return icon;
}

const Glyph &mapPinCheck()
{
    static const Glyph icon("map-pin-check", Shared::mapPinBase() + Sign::check(12, 10, 0.7));
    return icon;
}

const Glyph &mapPinX()
{
    static const Glyph icon("map-pin-x", Shared::mapPinBase() + Sign::x(12, 10, 0.7));
    return icon;
}

const Glyph &mapPinStar()
{
    static const Glyph icon("map-pin-star", Shared::mapPinBase() + Sign::star(12, 10, 0.7));
    return icon;
}

const Glyph &mapPinHeart()
{
    static const Glyph icon("map-pin-heart", Shared::mapPinBase() + Sign::heart(12, 10, 0.7));
    return icon;
}

// The arrow squares are made like the other square icons, with the same base, center and size, but
// they are collected by arrowsSigns() and not by interfaceSigns().
const Glyph &arrowUpSquare()
{
    static const Glyph icon("arrow-up-square", Shared::squareBase() + Sign::up(12, 12, 1.1));
    return icon;
}

const Glyph &arrowDownSquare()
{
    static const Glyph icon("arrow-down-square", Shared::squareBase() + Sign::down(12, 12, 1.1));
    return icon;
}

const Glyph &arrowLeftSquare()
{
    static const Glyph icon("arrow-left-square", Shared::squareBase() + Sign::left(12, 12, 1.1));
    return icon;
}

const Glyph &arrowRightSquare()
{
    static const Glyph icon("arrow-right-square", Shared::squareBase() + Sign::right(12, 12, 1.1));
    return icon;
}

// Database signs sit at y 14.75 on the front of the cylinder, below the rim that reaches down to
// 9.25. The size of .95 fits the wide body, which is 16.5 across.
const Glyph &databaseMinus()
{
    static const Glyph icon("database-minus",
                            Shared::databaseBase() + Sign::minus(12, 14.75, 0.95));
    return icon;
}

const Glyph &databaseAlert()
{
    static const Glyph icon("database-alert",
                            Shared::databaseBase() + Sign::alert(12, 14.75, 0.95));
    return icon;
}

const Glyph &databaseClock()
{
    static const Glyph icon("database-clock",
                            Shared::databaseBase() + Sign::clock(12, 14.75, 0.95));
    return icon;
}

const Glyph &databaseStar()
{
    static const Glyph icon("database-star", Shared::databaseBase() + Sign::star(12, 14.75, 0.95));
    return icon;
}

const Glyph &databaseUser()
{
    static const Glyph icon("database-user", Shared::databaseBase() + Sign::user(12, 14.75, 0.95));
    return icon;
}

const Glyph &databaseHeart()
{
    static const Glyph icon("database-heart",
                            Shared::databaseBase() + Sign::heart(12, 14.75, 0.95));
    return icon;
}

const Glyph &databaseCode()
{
    static const Glyph icon("database-code", Shared::databaseBase() + Sign::code(12, 14.75, 0.95));
    return icon;
}

const Glyph &databaseQuestion()
{
    static const Glyph icon("database-question",
                            Shared::databaseBase() + Sign::question(12, 14.75, 0.95));
    return icon;
}

// The play and pause signs exist for the database but not for the table icons below, so the two
// groups have different sets although dataSigns() lists them together.
const Glyph &databasePlay()
{
    static const Glyph icon("database-play", Shared::databaseBase() + Sign::play(12, 14.75, 0.95));
    return icon;
}

const Glyph &databasePause()
{
    static const Glyph icon("database-pause",
                            Shared::databaseBase() + Sign::pause(12, 14.75, 0.95));
    return icon;
}

// Table signs go below the header rule at y 9.25 and are drawn at .9. No further cell lines exist
// in tableBase(), so the sign has the whole area under the rule.
const Glyph &tableX()
{
    static const Glyph icon("table-x", Shared::tableBase() + Sign::x(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableMinus()
{
    static const Glyph icon("table-minus", Shared::tableBase() + Sign::minus(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableUp()
{
    static const Glyph icon("table-up", Shared::tableBase() + Sign::up(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableDown()
{
    static const Glyph icon("table-down", Shared::tableBase() + Sign::down(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableBolt()
{
    static const Glyph icon("table-bolt", Shared::tableBase() + Sign::bolt(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableStar()
{
    static const Glyph icon("table-star", Shared::tableBase() + Sign::star(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableClock()
{
    static const Glyph icon("table-clock", Shared::tableBase() + Sign::clock(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableUser()
{
    static const Glyph icon("table-user", Shared::tableBase() + Sign::user(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableAlert()
{
    static const Glyph icon("table-alert", Shared::tableBase() + Sign::alert(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableCode()
{
    static const Glyph icon("table-code", Shared::tableBase() + Sign::code(12, 14.75, 0.9));
    return icon;
}

const Glyph &tableHeart()
{
    static const Glyph icon("table-heart", Shared::tableBase() + Sign::heart(12, 14.75, 0.9));
    return icon;
}

// Window signs are centered at y 14.65, a tenth higher than table signs, following the title bar's
// rule, which is at 9 instead of 9.25.
const Glyph &windowCheck()
{
    static const Glyph icon("window-check", Shared::windowBase() + Sign::check(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowSearch()
{
    static const Glyph icon("window-search", Shared::windowBase() + Sign::search(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowLock()
{
    static const Glyph icon("window-lock", Shared::windowBase() + Sign::lock(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowAlert()
{
    static const Glyph icon("window-alert", Shared::windowBase() + Sign::alert(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowUp()
{
    static const Glyph icon("window-up", Shared::windowBase() + Sign::up(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowDown()
{
    static const Glyph icon("window-down", Shared::windowBase() + Sign::down(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowStar()
{
    static const Glyph icon("window-star", Shared::windowBase() + Sign::star(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowPlay()
{
    static const Glyph icon("window-play", Shared::windowBase() + Sign::play(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowUser()
{
    static const Glyph icon("window-user", Shared::windowBase() + Sign::user(12, 14.65, 0.9));
    return icon;
}

const Glyph &windowBolt()
{
    static const Glyph icon("window-bolt", Shared::windowBase() + Sign::bolt(12, 14.65, 0.9));
    return icon;
}

// Display signs are placed by the screen alone, whose middle is about y 10.1; the stand below
// 16.75 is left out. With a height of 13.25 the screen takes them at .95.
const Glyph &displayCheck()
{
    static const Glyph icon("display-check", Shared::displayBase() + Sign::check(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayX()
{
    static const Glyph icon("display-x", Shared::displayBase() + Sign::x(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayPlus()
{
    static const Glyph icon("display-plus", Shared::displayBase() + Sign::plus(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayMinus()
{
    static const Glyph icon("display-minus", Shared::displayBase() + Sign::minus(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayPlay()
{
    static const Glyph icon("display-play", Shared::displayBase() + Sign::play(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayPause()
{
    static const Glyph icon("display-pause", Shared::displayBase() + Sign::pause(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayAlert()
{
    static const Glyph icon("display-alert", Shared::displayBase() + Sign::alert(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayCode()
{
    static const Glyph icon("display-code", Shared::displayBase() + Sign::code(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayUp()
{
    static const Glyph icon("display-up", Shared::displayBase() + Sign::up(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayDown()
{
    static const Glyph icon("display-down", Shared::displayBase() + Sign::down(12, 10.1, 0.95));
    return icon;
}

const Glyph &displaySearch()
{
    static const Glyph icon("display-search", Shared::displayBase() + Sign::search(12, 10.1, 0.95));
    return icon;
}

const Glyph &displayBolt()
{
    static const Glyph icon("display-bolt", Shared::displayBase() + Sign::bolt(12, 10.1, 0.95));
    return icon;
}

// Tab signs stand between the tab's top at y 7 and its foot at 17.5. That is only 10.5 high, hence
// the size of .85, and the center 12.4 lies just below the middle at 12.25.
const Glyph &tabCheck()
{
    static const Glyph icon("tab-check", Shared::tabBase() + Sign::check(12, 12.4, 0.85));
    return icon;
}

const Glyph &tabLock()
{
    static const Glyph icon("tab-lock", Shared::tabBase() + Sign::lock(12, 12.4, 0.85));
    return icon;
}

const Glyph &tabAlert()
{
    static const Glyph icon("tab-alert", Shared::tabBase() + Sign::alert(12, 12.4, 0.85));
    return icon;
}

const Glyph &tabPlay()
{
    static const Glyph icon("tab-play", Shared::tabBase() + Sign::play(12, 12.4, 0.85));
    return icon;
}

const Glyph &tabStar()
{
    static const Glyph icon("tab-star", Shared::tabBase() + Sign::star(12, 12.4, 0.85));
    return icon;
}

const Glyph &tabUser()
{
    static const Glyph icon("tab-user", Shared::tabBase() + Sign::user(12, 12.4, 0.85));
    return icon;
}

const Glyph &tabBolt()
{
    static const Glyph icon("tab-bolt", Shared::tabBase() + Sign::bolt(12, 12.4, 0.85));
    return icon;
}

const Glyph &tabCode()
{
    static const Glyph icon("tab-code", Shared::tabBase() + Sign::code(12, 12.4, 0.85));
    return icon;
}

const Glyph &tabMinus()
{
    static const Glyph icon("tab-minus", Shared::tabBase() + Sign::minus(12, 12.4, 0.85));
    return icon;
}

// Phone signs must fit the narrow body, so they use .75 and sit at y 10.75, above the soft bar.
// The base is an upright device, not the handset drawn by phoneCall() in Icons+People2.cpp.
const Glyph &phoneCheck()
{
    static const Glyph icon("phone-check", Shared::phoneBase() + Sign::check(12, 10.75, 0.75));
    return icon;
}

const Glyph &phoneX()
{
    static const Glyph icon("phone-x", Shared::phoneBase() + Sign::x(12, 10.75, 0.75));
    return icon;
}

const Glyph &phoneLock()
{
    static const Glyph icon("phone-lock", Shared::phoneBase() + Sign::lock(12, 10.75, 0.75));
    return icon;
}

const Glyph &phoneAlert()
{
    static const Glyph icon("phone-alert", Shared::phoneBase() + Sign::alert(12, 10.75, 0.75));
    return icon;
}

const Glyph &phoneUp()
{
    static const Glyph icon("phone-up", Shared::phoneBase() + Sign::up(12, 10.75, 0.75));
    return icon;
}

const Glyph &phoneDown()
{
    static const Glyph icon("phone-down", Shared::phoneBase() + Sign::down(12, 10.75, 0.75));
    return icon;
}

const Glyph &phonePlay()
{
    static const Glyph icon("phone-play", Shared::phoneBase() + Sign::play(12, 10.75, 0.75));
    return icon;
}

const Glyph &phonePlus()
{
    static const Glyph icon("phone-plus", Shared::phoneBase() + Sign::plus(12, 10.75, 0.75));
    return icon;
}

// Laptop signs sit at y 10, exactly in the middle of the screen. The screen is 11.5 high, less
// than the display's 13.25, so the size goes down from .95 to .85.
const Glyph &laptopCheck()
{
    static const Glyph icon("laptop-check", Shared::laptopBase() + Sign::check(12, 10, 0.85));
    return icon;
}

const Glyph &laptopX()
{
    static const Glyph icon("laptop-x", Shared::laptopBase() + Sign::x(12, 10, 0.85));
    return icon;
}

const Glyph &laptopCode()
{
    static const Glyph icon("laptop-code", Shared::laptopBase() + Sign::code(12, 10, 0.85));
    return icon;
}

const Glyph &laptopLock()
{
    static const Glyph icon("laptop-lock", Shared::laptopBase() + Sign::lock(12, 10, 0.85));
    return icon;
}

const Glyph &laptopAlert()
{
    static const Glyph icon("laptop-alert", Shared::laptopBase() + Sign::alert(12, 10, 0.85));
    return icon;
}

const Glyph &laptopPlay()
{
    static const Glyph icon("laptop-play", Shared::laptopBase() + Sign::play(12, 10, 0.85));
    return icon;
}

const Glyph &laptopBolt()
{
    static const Glyph icon("laptop-bolt", Shared::laptopBase() + Sign::bolt(12, 10, 0.85));
    return icon;
}

const Glyph &laptopSearch()
{
    static const Glyph icon("laptop-search", Shared::laptopBase() + Sign::search(12, 10, 0.85));
    return icon;
}

const Glyph &laptopUp()
{
    static const Glyph icon("laptop-up", Shared::laptopBase() + Sign::up(12, 10, 0.85));
    return icon;
}

const Glyph &laptopDown()
{
    static const Glyph icon("laptop-down", Shared::laptopBase() + Sign::down(12, 10, 0.85));
    return icon;
}

// Tablet signs sit a quarter unit higher than phone signs, at y 10.5, and are larger, at .95. Both
// stay above the same soft bar at 18.25.
const Glyph &tabletCheck()
{
    static const Glyph icon("tablet-check", Shared::tabletBase() + Sign::check(12, 10.5, 0.95));
    return icon;
}

const Glyph &tabletX()
{
    static const Glyph icon("tablet-x", Shared::tabletBase() + Sign::x(12, 10.5, 0.95));
    return icon;
}

const Glyph &tabletLock()
{
    static const Glyph icon("tablet-lock", Shared::tabletBase() + Sign::lock(12, 10.5, 0.95));
    return icon;
}

const Glyph &tabletAlert()
{
    static const Glyph icon("tablet-alert", Shared::tabletBase() + Sign::alert(12, 10.5, 0.95));
    return icon;
}

const Glyph &tabletPlay()
{
    static const Glyph icon("tablet-play", Shared::tabletBase() + Sign::play(12, 10.5, 0.95));
    return icon;
}

const Glyph &tabletCode()
{
    static const Glyph icon("tablet-code", Shared::tabletBase() + Sign::code(12, 10.5, 0.95));
    return icon;
}

// Camera signs take the place of a lens: the base draws none, and the center 12.75 is the middle
// of the body without the bump on top.
const Glyph &cameraPlus()
{
    static const Glyph icon("camera-plus", Shared::cameraBase() + Sign::plus(12, 12.75, 0.95));
    return icon;
}

const Glyph &cameraX()
{
    static const Glyph icon("camera-x", Shared::cameraBase() + Sign::x(12, 12.75, 0.95));
    return icon;
}

const Glyph &cameraCheck()
{
    static const Glyph icon("camera-check", Shared::cameraBase() + Sign::check(12, 12.75, 0.95));
    return icon;
}

// Comment signs are centered on the bubble at y 10.5 and not on the whole shape, because the tail
// would pull them down.
const Glyph &commentPlus()
{
    static const Glyph icon("comment-plus", Shared::commentBase() + Sign::plus(12, 10.5, 0.95));
    return icon;
}

const Glyph &commentCheck()
{
    static const Glyph icon("comment-check", Shared::commentBase() + Sign::check(12, 10.5, 0.95));
    return icon;
}

const Glyph &commentX()
{
    static const Glyph icon("comment-x", Shared::commentBase() + Sign::x(12, 10.5, 0.95));
    return icon;
}

const Glyph &commentAlert()
{
    static const Glyph icon("comment-alert", Shared::commentBase() + Sign::alert(12, 10.5, 0.95));
    return icon;
}

const Glyph &commentQuestion()
{
    static const Glyph icon("comment-question",
                            Shared::commentBase() + Sign::question(12, 10.5, 0.95));
    return icon;
}

const Glyph &commentHeart()
{
    static const Glyph icon("comment-heart", Shared::commentBase() + Sign::heart(12, 10.5, 0.95));
    return icon;
}

const Glyph &commentStar()
{
    static const Glyph icon("comment-star", Shared::commentBase() + Sign::star(12, 10.5, 0.95));
    return icon;
}

const Glyph &commentCode()
{
    static const Glyph icon("comment-code", Shared::commentBase() + Sign::code(12, 10.5, 0.95));
    return icon;
}

// The three dots follow the same rule as in moreSquare(), at size .95: the step is 3.4 x .95 =
// 3.23, so the outer centers are 8.77 and 15.23. The radius is left as the product .95 x 1.15,
// about 1.09, while the centers are already worked out; a new size needs both.
const Glyph &commentDots()
{
    static const Glyph icon(
        "comment-dots", Shared::commentBase() +
                            QList<Part>{Part::solid(Outline::circle(8.77, 10.5, 0.95 * 1.15))} +
                            QList<Part>{Part::solid(Outline::circle(12, 10.5, 0.95 * 1.15))} +
                            QList<Part>{Part::solid(Outline::circle(15.23, 10.5, 0.95 * 1.15))});
    return icon;
}

const Glyph &commentLock()
{
    static const Glyph icon("comment-lock", Shared::commentBase() + Sign::lock(12, 10.5, 0.95));
    return icon;
}

const Glyph &commentUser()
{
    static const Glyph icon("comment-user", Shared::commentBase() + Sign::user(12, 10.5, 0.95));
    return icon;
}

// Uses the dots of commentDots() with the same step and radius, moved down by .75 to y 11.25, the
// center of this bubble.
const Glyph &chatDots()
{
    static const Glyph icon(
        "chat-dots", Shared::chatBase() +
                         QList<Part>{Part::solid(Outline::circle(8.77, 11.25, 0.95 * 1.15))} +
                         QList<Part>{Part::solid(Outline::circle(12, 11.25, 0.95 * 1.15))} +
                         QList<Part>{Part::solid(Outline::circle(15.23, 11.25, 0.95 * 1.15))});
    return icon;
}

// Chat signs use the center of the ellipse, 12, 11.25, and the same size as comment signs, so the
// two kinds of bubble can stand side by side.
const Glyph &chatPlus()
{
    static const Glyph icon("chat-plus", Shared::chatBase() + Sign::plus(12, 11.25, 0.95));
    return icon;
}

const Glyph &chatCheck()
{
    static const Glyph icon("chat-check", Shared::chatBase() + Sign::check(12, 11.25, 0.95));
    return icon;
}

const Glyph &chatX()
{
    static const Glyph icon("chat-x", Shared::chatBase() + Sign::x(12, 11.25, 0.95));
    return icon;
}

const Glyph &chatHeart()
{
    static const Glyph icon("chat-heart", Shared::chatBase() + Sign::heart(12, 11.25, 0.95));
    return icon;
}

const Glyph &chatQuestion()
{
    static const Glyph icon("chat-question", Shared::chatBase() + Sign::question(12, 11.25, 0.95));
    return icon;
}

const Glyph &chatAlert()
{
    static const Glyph icon("chat-alert", Shared::chatBase() + Sign::alert(12, 11.25, 0.95));
    return icon;
}

const Glyph &chatStar()
{
    static const Glyph icon("chat-star", Shared::chatBase() + Sign::star(12, 11.25, 0.95));
    return icon;
}

// Person signs stand beside the figure instead of on it, at 18.75, 9. The head ends at x 12.75 and
// the bust at 15.5, so a size of .75 keeps them free of both. The check, minus and x versions are
// drawn without Sign in Icons+People2.cpp, at about the same place.
const Glyph &personStar()
{
    static const Glyph icon("person-star", Shared::personBase() + Sign::star(18.75, 9, 0.75));
    return icon;
}

const Glyph &personHeart()
{
    static const Glyph icon("person-heart", Shared::personBase() + Sign::heart(18.75, 9, 0.75));
    return icon;
}

const Glyph &personAlert()
{
    static const Glyph icon("person-alert", Shared::personBase() + Sign::alert(18.75, 9, 0.75));
    return icon;
}

const Glyph &personQuestion()
{
    static const Glyph icon("person-question",
                            Shared::personBase() + Sign::question(18.75, 9, 0.75));
    return icon;
}

const Glyph &personUp()
{
    static const Glyph icon("person-up", Shared::personBase() + Sign::up(18.75, 9, 0.75));
    return icon;
}

const Glyph &personDown()
{
    static const Glyph icon("person-down", Shared::personBase() + Sign::down(18.75, 9, 0.75));
    return icon;
}

const Glyph &personBolt()
{
    static const Glyph icon("person-bolt", Shared::personBase() + Sign::bolt(18.75, 9, 0.75));
    return icon;
}

const Glyph &personClock()
{
    static const Glyph icon("person-clock", Shared::personBase() + Sign::clock(18.75, 9, 0.75));
    return icon;
}

const Glyph &personSearch()
{
    static const Glyph icon("person-search", Shared::personBase() + Sign::search(18.75, 9, 0.75));
    return icon;
}

const Glyph &personCode()
{
    static const Glyph icon("person-code", Shared::personBase() + Sign::code(18.75, 9, 0.75));
    return icon;
}

const Glyph &personLock()
{
    static const Glyph icon("person-lock", Shared::personBase() + Sign::lock(18.75, 9, 0.75));
    return icon;
}

// Bag signs sit at y 14.75, a quarter unit below the middle of the body between 8.25 and 20.75,
// and away from the handle, which meets the top edge.
const Glyph &bagPlus()
{
    static const Glyph icon("bag-plus", Shared::bagBase() + Sign::plus(12, 14.75, 0.9));
    return icon;
}

const Glyph &bagCheck()
{
    static const Glyph icon("bag-check", Shared::bagBase() + Sign::check(12, 14.75, 0.9));
    return icon;
}

const Glyph &bagX()
{
    static const Glyph icon("bag-x", Shared::bagBase() + Sign::x(12, 14.75, 0.9));
    return icon;
}

const Glyph &bagHeart()
{
    static const Glyph icon("bag-heart", Shared::bagBase() + Sign::heart(12, 14.75, 0.9));
    return icon;
}

const Glyph &bagStar()
{
    static const Glyph icon("bag-star", Shared::bagBase() + Sign::star(12, 14.75, 0.9));
    return icon;
}

const Glyph &bagMinus()
{
    static const Glyph icon("bag-minus", Shared::bagBase() + Sign::minus(12, 14.75, 0.9));
    return icon;
}

const Glyph &cartPlus()
{
    static const Glyph icon("cart-plus", Shared::cartBase() + Sign::plus(13.4, 11.1, 0.7));
    return icon;
}

const Glyph &cartCheck()
{
    static const Glyph icon("cart-check", Shared::cartBase() + Sign::check(13.4, 11.1, 0.7));
    return icon;
}

const Glyph &cartX()
{
    static const Glyph icon("cart-x", Shared::cartBase() + Sign::x(13.4, 11.1, 0.7));
    return icon;
}

const Glyph &cartMinus()
{
    static const Glyph icon("cart-minus", Shared::cartBase() + Sign::minus(13.4, 11.1, 0.7));
    return icon;
}

} // namespace Icons

// The first call runs 60 accessors, which in turn build the bases they need, and copies the
// finished icons into the list. The order here is the order callers see: folders, files,
// clipboards, books, images, notes, archives, trash.
const QList<Glyph> &Glyph::filesSigns()
{
    static const QList<Glyph> list{
        Icons::folderX(),        Icons::folderLock(),      Icons::folderHeart(),
        Icons::folderStar(),     Icons::folderClock(),     Icons::folderCode(),
        Icons::folderUser(),     Icons::folderBolt(),      Icons::folderAlert(),
        Icons::folderDot(),      Icons::fileHeart(),       Icons::fileStar(),
        Icons::fileClock(),      Icons::fileUser(),        Icons::fileBolt(),
        Icons::fileAlert(),      Icons::fileQuestion(),    Icons::clipboardPlus(),
        Icons::clipboardX(),     Icons::clipboardMinus(),  Icons::clipboardClock(),
        Icons::clipboardAlert(), Icons::clipboardSearch(), Icons::clipboardHeart(),
        Icons::clipboardUser(),  Icons::bookPlus(),        Icons::bookCheck(),
        Icons::bookX(),          Icons::bookHeart(),       Icons::bookStar(),
        Icons::bookUser(),       Icons::bookLock(),        Icons::bookCode(),
        Icons::bookAlert(),      Icons::bookSearch(),      Icons::imagePlus(),
        Icons::imageX(),         Icons::imageCheck(),      Icons::imageUp(),
        Icons::imageDown(),      Icons::imageLock(),       Icons::imageSearch(),
        Icons::imageStar(),      Icons::imageHeart(),      Icons::notePlus(),
        Icons::noteCheck(),      Icons::noteX(),           Icons::noteStar(),
        Icons::noteHeart(),      Icons::noteLock(),        Icons::noteAlert(),
        Icons::archiveUp(),      Icons::archiveDown(),     Icons::archiveX(),
        Icons::archiveCheck(),   Icons::archiveLock(),     Icons::trashX(),
        Icons::trashCheck(),     Icons::trashUp(),         Icons::trashAlert()};
    return list;
}

// Holds the seven cloud icons. An accessor that is missing here can still be called by name but
// isn't found by code that goes through the list.
const QList<Glyph> &Glyph::statusSigns()
{
    static const QList<Glyph> list{Icons::cloudPlus(), Icons::cloudMinus(), Icons::cloudX(),
                                   Icons::cloudLock(), Icons::cloudAlert(), Icons::cloudSearch(),
                                   Icons::cloudCode()};
    return list;
}

// The nine calendar icons. The list is const and built once, so later calls only hand out a
// reference to it.
const QList<Glyph> &Glyph::timeSigns()
{
    static const QList<Glyph> list{
        Icons::calendarX(),     Icons::calendarMinus(), Icons::calendarClock(),
        Icons::calendarHeart(), Icons::calendarStar(),  Icons::calendarLock(),
        Icons::calendarUser(),  Icons::calendarAlert(), Icons::calendarSearch()};
    return list;
}

// The largest of these lists, with 62 icons on nine bases: shield, bell, bookmark, heart, circle,
// square, hexagon, home and map pin. It stays grouped by base, so add a new icon to its group and
// not at the end.
const QList<Glyph> &Glyph::interfaceSigns()
{
    static const QList<Glyph> list{
        Icons::shieldPlus(),    Icons::shieldMinus(),    Icons::shieldQuestion(),
        Icons::shieldBolt(),    Icons::shieldUser(),     Icons::shieldStar(),
        Icons::shieldHeart(),   Icons::shieldSearch(),   Icons::bellPlus(),
        Icons::bellMinus(),     Icons::bellCheck(),      Icons::bellX(),
        Icons::bookmarkCheck(), Icons::bookmarkMinus(),  Icons::bookmarkX(),
        Icons::bookmarkStar(),  Icons::bookmarkHeart(),  Icons::heartPlus(),
        Icons::heartMinus(),    Icons::heartCheck(),     Icons::heartX(),
        Icons::heartBolt(),     Icons::lockCircle(),     Icons::starCircle(),
        Icons::heartCircle(),   Icons::codeCircle(),     Icons::searchCircle(),
        Icons::pauseSquare(),   Icons::starSquare(),     Icons::heartSquare(),
        Icons::lockSquare(),    Icons::codeSquare(),     Icons::userSquare(),
        Icons::alertSquare(),   Icons::questionSquare(), Icons::boltSquare(),
        Icons::dotSquare(),     Icons::searchSquare(),   Icons::moreSquare(),
        Icons::plusHexagon(),   Icons::minusHexagon(),   Icons::checkHexagon(),
        Icons::xHexagon(),      Icons::alertHexagon(),   Icons::questionHexagon(),
        Icons::boltHexagon(),   Icons::starHexagon(),    Icons::homePlus(),
        Icons::homeCheck(),     Icons::homeX(),          Icons::homeHeart(),
        Icons::homeStar(),      Icons::homeLock(),       Icons::homeUser(),
        Icons::homeBolt(),      Icons::homeSearch(),     Icons::homeAlert(),
        Icons::mapPinPlus(),    Icons::mapPinCheck(),    Icons::mapPinX(),
        Icons::mapPinStar(),    Icons::mapPinHeart()};
    return list;
}

// Just the four squares with arrows; the other twelve squares are in interfaceSigns(). Adding
// these there as well would give their names twice to anyone who joins the lists.
const QList<Glyph> &Glyph::arrowsSigns()
{
    static const QList<Glyph> list{Icons::arrowUpSquare(), Icons::arrowDownSquare(),
                                   Icons::arrowLeftSquare(), Icons::arrowRightSquare()};
    return list;
}

// Ten database icons followed by eleven table icons. The two sets differ: question, play and pause
// come with the database only, x, up, down and bolt with the table only.
const QList<Glyph> &Glyph::dataSigns()
{
    static const QList<Glyph> list{
        Icons::databaseMinus(), Icons::databaseAlert(),    Icons::databaseClock(),
        Icons::databaseStar(),  Icons::databaseUser(),     Icons::databaseHeart(),
        Icons::databaseCode(),  Icons::databaseQuestion(), Icons::databasePlay(),
        Icons::databasePause(), Icons::tableX(),           Icons::tableMinus(),
        Icons::tableUp(),       Icons::tableDown(),        Icons::tableBolt(),
        Icons::tableStar(),     Icons::tableClock(),       Icons::tableUser(),
        Icons::tableAlert(),    Icons::tableCode(),        Icons::tableHeart()};
    return list;
}

// Holds 31 icons: ten windows, twelve displays and nine tabs. Displays are kept here and not in
// devicesSigns(), which has the phones, laptops, tablets and cameras.
const QList<Glyph> &Glyph::windowsSigns()
{
    static const QList<Glyph> list{
        Icons::windowCheck(),   Icons::windowSearch(), Icons::windowLock(),   Icons::windowAlert(),
        Icons::windowUp(),      Icons::windowDown(),   Icons::windowStar(),   Icons::windowPlay(),
        Icons::windowUser(),    Icons::windowBolt(),   Icons::displayCheck(), Icons::displayX(),
        Icons::displayPlus(),   Icons::displayMinus(), Icons::displayPlay(),  Icons::displayPause(),
        Icons::displayAlert(),  Icons::displayCode(),  Icons::displayUp(),    Icons::displayDown(),
        Icons::displaySearch(), Icons::displayBolt(),  Icons::tabCheck(),     Icons::tabLock(),
        Icons::tabAlert(),      Icons::tabPlay(),      Icons::tabStar(),      Icons::tabUser(),
        Icons::tabBolt(),       Icons::tabCode(),      Icons::tabMinus()};
    return list;
}

// The 27 icons come from four bases with different sign sizes, .75 for phones, .85 for laptops and
// .95 for tablets and cameras, so the same sign isn't equally large across this list.
const QList<Glyph> &Glyph::devicesSigns()
{
    static const QList<Glyph> list{
        Icons::phoneCheck(),  Icons::phoneX(),      Icons::phoneLock(),   Icons::phoneAlert(),
        Icons::phoneUp(),     Icons::phoneDown(),   Icons::phonePlay(),   Icons::phonePlus(),
        Icons::laptopCheck(), Icons::laptopX(),     Icons::laptopCode(),  Icons::laptopLock(),
        Icons::laptopAlert(), Icons::laptopPlay(),  Icons::laptopBolt(),  Icons::laptopSearch(),
        Icons::laptopUp(),    Icons::laptopDown(),  Icons::tabletCheck(), Icons::tabletX(),
        Icons::tabletLock(),  Icons::tabletAlert(), Icons::tabletPlay(),  Icons::tabletCode(),
        Icons::cameraPlus(),  Icons::cameraX(),     Icons::cameraCheck()};
    return list;
}

// Comments and chats are listed before the people, 11, 8 and 11 icons. personCheck(),
// personMinus() and personX() are missing on purpose of the grouping: they are already in
// peopleMore() in Icons+People2.cpp.
const QList<Glyph> &Glyph::peopleSigns()
{
    static const QList<Glyph> list{
        Icons::commentPlus(),  Icons::commentCheck(),    Icons::commentX(),
        Icons::commentAlert(), Icons::commentQuestion(), Icons::commentHeart(),
        Icons::commentStar(),  Icons::commentCode(),     Icons::commentDots(),
        Icons::commentLock(),  Icons::commentUser(),     Icons::chatDots(),
        Icons::chatPlus(),     Icons::chatCheck(),       Icons::chatX(),
        Icons::chatHeart(),    Icons::chatQuestion(),    Icons::chatAlert(),
        Icons::chatStar(),     Icons::personStar(),      Icons::personHeart(),
        Icons::personAlert(),  Icons::personQuestion(),  Icons::personUp(),
        Icons::personDown(),   Icons::personBolt(),      Icons::personClock(),
        Icons::personSearch(), Icons::personCode(),      Icons::personLock()};
    return list;
}

// Six bags and four carts. The carts have no heart or star version, so don't expect the two sets
// to match.
const QList<Glyph> &Glyph::commerceSigns()
{
    static const QList<Glyph> list{Icons::bagPlus(),  Icons::bagCheck(),  Icons::bagX(),
                                   Icons::bagHeart(), Icons::bagStar(),   Icons::bagMinus(),
                                   Icons::cartPlus(), Icons::cartCheck(), Icons::cartX(),
                                   Icons::cartMinus()};
    return list;
}
