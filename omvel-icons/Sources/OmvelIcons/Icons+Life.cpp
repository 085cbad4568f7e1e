// Transcribed icon data: the travel, food, health and home icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

// The glyph is a function-local static, so it is built on the first call, C++ makes that first
// build thread-safe, and later calls return the same object. Callers get a const reference that
// stays valid until static destruction at exit. The string is the icon's own name, separate from
// the function name; a two-word function such as trafficLight uses a hyphenated one,
// traffic-light. Path strings use SVG path syntax, where capitals are absolute positions and small
// letters are offsets from the current point.
const Glyph &train()
{
    // Shapes are tied together by shared numbers. The rect's arguments are x, y, width, height and
    // corner radius, so it spans x 5.25 to 18.75 and its bottom is 2.75 + 14.5 = 17.25, which is
    // where both legs start. Moving or resizing the rect means changing the legs and the h13.5
    // crossbar too.
    static const Glyph icon("train", Part::soft("M8 17.25l-2 3.5M16 17.25l2 3.5"),
                            Part::body(Outline::rect(5.25, 2.75, 13.5, 14.5, 3.5)),
                            Part::line("M5.25 10.5h13.5"),
                            Part::solid(Outline::circle(8.75, 13.75, 1.15)),
                            Part::solid(Outline::circle(15.25, 13.75, 1.15)));
    return icon;
}

const Glyph &bus()
{
    static const Glyph icon("bus", Part::soft("M7 17.75v2.75M17 17.75v2.75"),
                            Part::body(Outline::rect(4.25, 3.25, 15.5, 14.5, 3.25)),
                            Part::line("M4.25 11h15.5M9 6.25h6"),
                            Part::solid(Outline::circle(8, 14.4, 1.15)),
                            Part::solid(Outline::circle(16, 14.4, 1.15)));
    return icon;
}

const Glyph &bike()
{
    // The frame ends on the wheel centres: from 5.75 15.75 the offsets 3.5 -7.5, then 6 across,
    // then 3 7.5 lead to 18.25 15.75. The second stroke returns to the first centre with h-6.25.
    // If a wheel moves, these path numbers have to follow it.
    static const Glyph icon(
        "bike", Part::body(Outline::circle(5.75, 15.75, 3.5)),
        Part::body(Outline::circle(18.25, 15.75, 3.5)),
        Part::line(
            "M5.75 15.75l3.5-7.5h6l3 7.5M9.25 8.25L12 15.75h-6.25M8 5.25h2.75M15.25 8.25l1-3h2"));
    return icon;
}

const Glyph &ship()
{
    // The mast runs from y 3 down 4.5 to 7.5, the peak of the hull outline. The wave's six curve
    // steps add up to 18.5, so it runs from x 2.75 to 21.25 and stays centred on 12. The space
    // before the closing quote matters, because C++ joins the two literals directly and "1"
    // followed by "1.5" would read as 11.5.
    static const Glyph icon("ship", Part::line("M12 3v4.5M8.5 5.25h7"),
                            Part::body("M5 9.75l7-2.25 7 2.25 1.25 5.5-8.25 1.5-8.25-1.5Z"),
                            Part::soft("M2.75 19.5c1.5 0 1.5 1 3.1 1s1.5-1 3.05-1 1.55 1 3.1 1 "
                                       "1.5-1 3.05-1 1.55 1 3.1 1 1.6-1 3.1-1"));
    return icon;
}

const Glyph &fuel()
{
    // The hose leaves the right edge of the pump, 3.75 + 10.5 = 14.25. Its 1.5 radius arc spans 3
    // units, a half circle, and sweep flag 0 makes a left-to-right arc hang below its ends; flag 1
    // would turn the loop upwards.
    static const Glyph icon(
        "fuel",
        Part::line("M14.25 9.25h2.25a1.75 1.75 0 0 1 1.75 1.75v5.75a1.5 1.5 0 0 0 3 0V8.5L18.5 6"),
        Part::body(Outline::rect(3.75, 3.25, 10.5, 17.5, 2.75)),
        Part::line(Outline::rect(6.5, 6.25, 5, 4, 1.1)));
    return icon;
}

const Glyph &parking()
{
    // The bowl of the P is a half circle of radius 3 from y 7.25 to 13.25. Sweep flag 1 on a
    // downward arc pushes it to the right, as far as x 16.25, before H9.5 returns to the stem.
    static const Glyph icon("parking", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line("M9.5 17V7.25h3.75a3 3 0 0 1 0 6H9.5"));
    return icon;
}

const Glyph &suitcase()
{
    // The handle starts and ends at y 6.75, the top edge of the case, with feet at x 9 and 15,
    // equally far from the centre at 12.
    static const Glyph icon(
        "suitcase", Part::line("M9 6.75V5a1.75 1.75 0 0 1 1.75-1.75h2.5A1.75 1.75 0 0 1 15 5v1.75"),
        Part::body(Outline::rect(4.25, 6.75, 15.5, 13.5, 3.25)),
        Part::soft("M8.5 10v6.75M15.5 10v6.75"));
    return icon;
}

const Glyph &tent()
{
    static const Glyph icon(
        "tent", Part::body(Outline::shape({{12, 3.75}, {21.5, 20.25}, {2.5, 20.25}}, 1.6)),
        Part::line("M12 3.75v2M12 12.5l-3.25 7.75h6.5Z"));
    return icon;
}

const Glyph &signpost()
{
    // The post is drawn in three pieces that fill just the space around the boards: 2.75 to 4.75,
    // 10.25 to 12.25, and from 17.75 down. The boards cover 4.75 to 10.25 and 12.25 to 17.75. The
    // lower board is the upper one mirrored about x 12 and moved down 7.5, so 19.5 becomes 4.5 at
    // the tip.
    static const Glyph icon(
        "signpost", Part::line("M12 2.75v2M12 10.25v2M12 17.75v3.5"),
        Part::body(
            Outline::shape({{5, 4.75}, {16.5, 4.75}, {19.5, 7.5}, {16.5, 10.25}, {5, 10.25}}, 1.2)),
        Part::body(Outline::shape({{19, 12.25}, {7.5, 12.25}, {4.5, 15}, {7.5, 17.75}, {19, 17.75}},
                                  1.2)));
    return icon;
}

const Glyph &bridge()
{
    // With sweep flag 0 the arc between the two towers sags. A chord of 19 and a radius of 14 put
    // its lowest point about 3.7 below its ends, near y 11.7.
    static const Glyph icon(
        "bridge", Part::soft("M6 12v8.25M18 12v8.25M12 8.5v11.75"),
        Part::line("M2.5 20.25h19M2.5 8a14 14 0 0 0 19 0M2.5 4v16.25M21.5 4v16.25"));
    return icon;
}

const Glyph &bed()
{
    static const Glyph icon("bed", Part::body(Outline::rect(5.25, 7, 5.25, 4.25, 1.5)),
                            Part::soft("M12.5 7.25h5.75a2.5 2.5 0 0 1 2.5 2.5v3.25"),
                            Part::line("M3.25 4.5v15.75M3.25 13h17.5v7.25M3.25 17h17.5"));
    return icon;
}

const Glyph &binoculars()
{
    // The right half mirrors the left about x 12, so matching x values add up to 24, as 6.75 and
    // 17.25 do. The literal is split between the two radii of an arc; without the trailing space,
    // "1.51.5" would be read as 1.51 and .5 and spoil the arc.
    static const Glyph icon("binoculars",
                            Part::line("M6.75 8.5V5.25a1.5 1.5 0 0 1 3 0V8.5M14.25 8.5V5.25a1.5 "
                                       "1.5 0 0 1 3 0V8.5M10.5 11.5h3"),
                            Part::body(Outline::rect(3, 8.5, 7.5, 11.75, 3)),
                            Part::body(Outline::rect(13.5, 8.5, 7.5, 11.75, 3)));
    return icon;
}

const Glyph &backpack()
{
    // The body is a written path because its top corners have radius 3.5 and its bottom ones 2.5,
    // while the rect calls here pass a single radius. The handle ends at y 4.75 on the body's top
    // edge.
    static const Glyph icon(
        "backpack",
        Part::line("M9.25 4.75V4a1.25 1.25 0 0 1 1.25-1.25h3A1.25 1.25 0 0 1 14.75 4v.75"),
        Part::body("M8.5 4.75h7A3.5 3.5 0 0 1 19 8.25v10.5a2.5 2.5 0 0 1-2.5 2.5h-9A2.5 2.5 0 0 1 "
                   "5 18.75V8.25a3.5 3.5 0 0 1 3.5-3.5Z"),
        Part::soft("M8.75 9.5h6.5"), Part::line(Outline::rect(8.75, 13, 6.5, 4.5, 1.3)));
    return icon;
}

const Glyph &road()
{
    // The two edges mirror each other although one is written with an absolute L and the other
    // with a relative l: 16 + 4 gives 20, the counterpart of 4 about x 12. Edit both when changing
    // the slope.
    static const Glyph icon("road", Part::soft("M12 4v2.5M12 10.75v2.5M12 17.5V20"),
                            Part::line("M8 3.5L4 20.5M16 3.5l4 17"));
    return icon;
}

const Glyph &trafficLight()
{
    static const Glyph icon("traffic-light", Part::body(Outline::rect(7.25, 2.25, 9.5, 19.5, 4)),
                            Part::solid(Outline::circle(12, 7, 1.7)),
                            Part::soft(Outline::circle(12, 12, 1.1)),
                            Part::soft(Outline::circle(12, 17, 1.1)));
    return icon;
}

const Glyph &passport()
{
    static const Glyph icon("passport", Part::body(Outline::rect(4.75, 2.75, 14.5, 18.5, 3.25)),
                            Part::line(Outline::circle(12, 10, 3.25)),
                            Part::soft("M8.75 17.25h6.5"));
    return icon;
}

const Glyph &ufo()
{
    // The dome is a half circle of radius 4.5 whose top is at y 6.25. Its ends at y 10.75 lie
    // inside the ellipse, whose top edge at those x positions is near 9.9, so no space opens
    // between dome and disc.
    static const Glyph icon("ufo", Part::soft("M8 17.25l-1 3M12 17.75v3M16 17.25l1 3"),
                            Part::line("M7.5 10.75a4.5 4.5 0 0 1 9 0"),
                            Part::body(Outline::ellipse(12, 13, 9.25, 3.6)));
    return icon;
}

const Glyph &sailboat()
{
    // The mast ends at 2.75 + 14.5 = 17.25, the deck line of the hull. In the hull path "-1.65.85"
    // is two numbers, since a second decimal point starts a new one in SVG paths; putting in or
    // taking out a dot there shifts every later argument.
    static const Glyph icon(
        "sailboat", Part::line("M11 2.75v14.5M11 4.5L4.75 14.5H11"),
        Part::body(Outline::shape({{13, 3}, {19, 13.5}, {13, 13.5}}, 1.1)),
        Part::body("M2.75 17.25h18.5l-1.75 2.5a2 2 0 0 1-1.65.85H6.15a2 2 0 0 1-1.65-.85Z"));
    return icon;
}

const Glyph &route()
{
    // The road begins and ends on the edges of the two markers: 5.5 + 2.5 = 8 and 18.5 - 2.5 = 16.
    // Its two bends use opposite sweep flags, 0 to swing right and 1 to swing left, which makes
    // the S shape.
    static const Glyph icon(
        "route", Part::soft("M8 18h7.5a3.25 3.25 0 0 0 0-6.5h-7a3.25 3.25 0 0 1 0-6.5H16"),
        Part::body(Outline::circle(5.5, 18, 2.5)), Part::body(Outline::circle(18.5, 5, 2.5)));
    return icon;
}

const Glyph &apple()
{
    // The outline starts and ends at 12 7.25, where the stem also begins. The offsets of its
    // curves cancel out, so changing one alone would leave Z to draw a straight edge across the
    // difference.
    static const Glyph icon(
        "apple", Part::line("M12 7.25c0-2 .9-3.5 2.75-4.5"),
        Part::body("M12 7.25c-1.2-.9-2.4-1.25-3.6-1.25-2.7 0-4.65 2.2-4.65 5.6 0 4.2 2.6 9.15 5.4 "
                   "9.15 1.05 0 1.85-.5 2.85-.5s1.8.5 2.85.5c2.8 0 5.4-4.95 5.4-9.15 "
                   "0-3.4-1.95-5.6-4.65-5.6-1.2 0-2.4.35-3.6 1.25Z"));
    return icon;
}

const Glyph &glass()
{
    // The closing Z draws the left wall, which matches the right one because the base corners, x
    // 6.85 and 17.15, add up to 24. At y 9.5 the wall is at about x 5.9, so the level line
    // starting at 6.1 stays just inside.
    static const Glyph icon(
        "glass",
        Part::body("M5.25 3.25h13.5l-1.6 15.6a2.5 2.5 0 0 1-2.5 2.25h-5.3a2.5 2.5 0 0 1-2.5-2.25Z"),
        Part::soft("M6.1 9.5h11.8"));
    return icon;
}

const Glyph &wine()
{
    // The bowl ends in a half circle of radius 5.25 below y 7, so its lowest point is 12.25, where
    // the stem starts.
    static const Glyph icon("wine", Part::body("M7.25 2.75h9.5l.5 4.25a5.25 5.25 0 0 1-10.5 0Z"),
                            Part::line("M12 12.25v8.5M8.5 20.75h7"));
    return icon;
}

const Glyph &bottle()
{
    static const Glyph icon(
        "bottle",
        Part::body("M10 2.75h4v3.5l1.85 2.4c.45.6.65 1.3.65 2v8.35a2.25 2.25 0 0 1-2.25 "
                   "2.25h-4.5A2.25 2.25 0 0 1 7.5 19v-8.35c0-.7.2-1.4.65-2L10 6.25Z"),
        Part::soft("M7.5 12.5h9M7.5 17h9"));
    return icon;
}

const Glyph &pizza()
{
    // The crust arc has radius 19 over a chord of 17, which lifts its middle about 2 units above y
    // 6.25. A larger radius would flatten it.
    static const Glyph icon("pizza", Part::body("M3.5 6.25a19 19 0 0 1 17 0L12 21.25Z"),
                            Part::solid(Outline::circle(9.75, 9.25, 1.25)),
                            Part::solid(Outline::circle(14.25, 10.75, 1.25)),
                            Part::solid(Outline::circle(11.75, 14.25, 1.15)));
    return icon;
}

const Glyph &burger()
{
    // The bun's top is half an ellipse with radii 8.25 and 6.5, so it peaks at 10.25 - 6.5 = 3.75.
    // The wave below takes six steps of 3, from x 3 to 21, and six is even, so it finishes at the
    // height where it started.
    static const Glyph icon(
        "burger", Part::body("M3.75 10.25a8.25 6.5 0 0 1 16.5 0Z"),
        Part::line("M3 13.75c1.5 0 1.5-1 3-1s1.5 1 3 1 1.5-1 3-1 1.5 1 3 1 1.5-1 3-1 1.5 1 3 1"),
        Part::body("M4.25 16.5h15.5v.75a3 3 0 0 1-3 3H7.25a3 3 0 0 1-3-3Z"));
    return icon;
}

const Glyph &egg()
{
    static const Glyph icon(
        "egg",
        Part::body(
            "M12 2.75c3.85 0 7 5.6 7 10.5 0 4.4-3.1 8-7 8s-7-3.6-7-8c0-4.9 3.15-10.5 7-10.5Z"));
    return icon;
}

const Glyph &cake()
{
    // The icing crosses the cake in six steps of 2.75, 16.5 in all, which is the rect's width; it
    // therefore ends on the right edge at x 20.25. A different cake width needs new step lengths.
    static const Glyph icon(
        "cake", Part::line("M12 11.5V8.5"), Part::solid(Outline::circle(12, 5.5, 1.5)),
        Part::body(Outline::rect(3.75, 11.5, 16.5, 9.25, 2.75)),
        Part::line("M3.75 15.75c1.4 0 1.4 1.25 2.75 1.25s1.35-1.25 2.75-1.25 1.4 1.25 2.75 1.25 "
                   "1.35-1.25 2.75-1.25 1.4 1.25 2.75 1.25 1.35-1.25 2.75-1.25"));
    return icon;
}

const Glyph &cookie()
{
    static const Glyph icon("cookie", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(8.75, 9, 1.25)),
                            Part::solid(Outline::circle(14.5, 8.25, 1.1)),
                            Part::solid(Outline::circle(15.75, 14, 1.25)),
                            Part::solid(Outline::circle(10, 15.25, 1.25)),
                            Part::solid(Outline::circle(12.25, 11.75, 0.9)));
    return icon;
}

const Glyph &iceCream()
{
    // The scoop reaches down to 8.25 + 5.5 = 13.75 and the cone starts at 12.5, so they overlap by
    // 1.25 and meet without a gap.
    static const Glyph icon("ice-cream",
                            Part::body(Outline::shape({{7, 12.5}, {17, 12.5}, {12, 21.5}}, 1.3)),
                            Part::body(Outline::circle(12, 8.25, 5.5)));
    return icon;
}

const Glyph &utensils()
{
    static const Glyph icon(
        "utensils", Part::line("M5.5 2.75v5.5a2.75 2.75 0 0 0 5.5 0v-5.5M8.25 2.75v18.5M18.5 "
                               "21.25V2.75c-2.25 1.25-3.5 3.75-3.5 7v4.5h3.5"));
    return icon;
}

const Glyph &bowl()
{
    // Both sides lie on one circle of radius 9.25 centred at 12 10.25, cut off at y 18.7 by the
    // foot. Changing the radius or the foot's width alone would make the two sides stop matching
    // that circle.
    static const Glyph icon(
        "bowl", Part::soft("M9 6.5c0-1.25 1-1.25 1-2.5M13 6.5c0-1.25 1-1.25 1-2.5"),
        Part::body("M2.75 10.25h18.5a9.25 9.25 0 0 1-5.5 8.45v.8a1.75 1.75 0 0 1-1.75 1.75h-4a1.75 "
                   "1.75 0 0 1-1.75-1.75v-.8a9.25 9.25 0 0 1-5.5-8.45Z"));
    return icon;
}

const Glyph &mug()
{
    static const Glyph icon(
        "mug",
        Part::line("M15.75 9.5h2a2.75 2.75 0 0 1 2.75 2.75v1.5a2.75 2.75 0 0 1-2.75 2.75h-2"),
        Part::body(Outline::rect(4.25, 6.25, 11.5, 14.5, 2.75)),
        Part::soft("M7.5 2.5v1.5M10 2.5v1.5M12.5 2.5v1.5"));
    return icon;
}

const Glyph &stethoscope()
{
    // The tube hangs from the lowest point of the ear loop, 8.75 + 5 = 13.75, and ends at 19 - 4.5
    // = 14.5, the bottom edge of the chest piece at 12 + 2.5.
    static const Glyph icon(
        "stethoscope",
        Part::line("M5 3h-.5a1.5 1.5 0 0 0-1.5 1.5v4.25a5 5 0 0 0 10 0V4.5A1.5 1.5 0 0 0 11.5 "
                   "3H11M8 13.75v1.5a5.75 5.75 0 0 0 10 3.75v-4.5"),
        Part::body(Outline::circle(18, 12, 2.5)));
    return icon;
}

const Glyph &syringe()
{
    // The barrel is described upright and then turned 45 degrees about 12 12, while the plunger
    // and needle strokes are written at their final slanted positions. A new angle changes the
    // barrel only, so the strokes must be recalculated by hand.
    static const Glyph icon(
        "syringe", Part::line("M17.5 2.75l3.75 3.75M19.4 4.6l-2.9 2.9M5.6 18.4l-2.85 2.85"),
        Part::body(Outline::rect(9, 5, 6, 13.5, 1.6).turned(45, 12, 12)));
    return icon;
}

const Glyph &bandage()
{
    // Strip and pad are centred on 12 12 and turned by the same angle about that point, which
    // keeps the pad square to the strip. The strip's radius of 4 is half its height of 8, giving
    // fully round ends.
    static const Glyph icon(
        "bandage", Part::body(Outline::rect(2.5, 8, 19, 8, 4).turned(-45, 12, 12)),
        Part::line(Outline::rect(9.25, 9.25, 5.5, 5.5, 1.1).turned(-45, 12, 12)));
    return icon;
}

const Glyph &tooth()
{
    static const Glyph icon(
        "tooth", Part::body("M12 5.75c-1.5-1.5-3.25-2.5-5.25-2.5-2.5 0-4 2-4 4.75 0 2.5 1 4.25 2 "
                            "6.25.9 1.8 1.1 4.5 1.9 6.25.35.75 1.6.75 1.95-.1l1.5-3.9c.4-1.05 "
                            "1.4-1.05 1.8 0l1.5 3.9c.35.85 1.6.85 1.95.1.8-1.75 1-4.45 1.9-6.25 "
                            "1-2 2-3.75 2-6.25 0-2.75-1.5-4.75-4-4.75-2 0-3.75 1-5.25 2.5Z"));
    return icon;
}

const Glyph &dumbbell()
{
    static const Glyph icon("dumbbell", Part::soft("M2.75 10v4M21.25 10v4"),
                            Part::line("M8.5 12h7M5 9.5H3.5v5H5M19 9.5h1.5v5H19"),
                            Part::body(Outline::rect(5, 6.5, 3.5, 11, 1.6)),
                            Part::body(Outline::rect(15.5, 6.5, 3.5, 11, 1.6)));
    return icon;
}

const Glyph &football()
{
    // The seams start at the corners of the five-sided patch, which has radius 3.9 and one corner
    // at the top. The next corner works out at about 15.7 10.8, and its seam starts at 15.6 10.8.
    // Resizing or turning the patch means moving all five seams.
    static const Glyph icon(
        "football", Part::body(Outline::circle(12, 12, 9.25)),
        Part::soft("M12 8.25V3M15.6 10.8l5-1.6M14.2 15l3 4.2M9.8 15l-3 4.2M8.4 10.8l-5-1.6"),
        Part::line(Outline::sided(12, 12, 5, 3.9, 0, 0.6)));
    return icon;
}

const Glyph &basketball()
{
    static const Glyph icon(
        "basketball", Part::body(Outline::circle(12, 12, 9.25)),
        Part::soft("M12 2.75v18.5M2.75 12h18.5"),
        Part::line(
            "M5.5 5.5c2 2 3 4.25 3 6.5s-1 4.5-3 6.5M18.5 5.5c-2 2-3 4.25-3 6.5s1 4.5 3 6.5"));
    return icon;
}

const Glyph &tennis()
{
    // The arcs start and end about 9.24 from the centre, practically on the ball's outline of
    // radius 9.25. Opposite sweep flags bend them both inwards, to about x 8.7 on the left and its
    // mirror on the right.
    static const Glyph icon(
        "tennis", Part::body(Outline::circle(12, 12, 9.25)),
        Part::line("M5.75 5.2a9.25 9.25 0 0 1 0 13.6M18.25 5.2a9.25 9.25 0 0 0 0 13.6"));
    return icon;
}

const Glyph &virus()
{
    // Eight rays are 45 degrees apart, and starting them at 22.5 puts them at 22.5, 67.5 and so
    // on, so none falls on the four rays at 0, 90, 180 and 270. All start at 5.75, just outside
    // the body's radius of 5.5.
    static const Glyph icon("virus", Part::soft(Outline::rays(12, 12, 8, 5.75, 9.5, 22.5)),
                            Part::line(Outline::rays(12, 12, 4, 5.75, 9.75, 0)),
                            Part::body(Outline::circle(12, 12, 5.5)),
                            Part::solid(Outline::circle(10.5, 10.75, 1)),
                            Part::solid(Outline::circle(13.75, 13, 1)));
    return icon;
}

const Glyph &rings()
{
    // The + joins two circles into one outline, so one part holds both tracks. The arcs repeat the
    // radii 8.75 and 4.5 and must keep them to lie on the tracks.
    static const Glyph icon(
        "rings", Part::soft(Outline::circle(12, 12, 8.75) + Outline::circle(12, 12, 4.5)),
        Part::line(Outline::arc(12, 12, 8.75, 0, 250)),
        Part::line(Outline::arc(12, 12, 4.5, 0, 150)));
    return icon;
}

const Glyph &podium()
{
    // The steps differ in height but share a floor: 6.5 + 14.25, 11.5 + 9.25 and 14 + 6.75 are
    // each 20.75. To change a height, move y by the opposite amount. Sideways they touch at x 8.5
    // and 15.5.
    static const Glyph icon("podium", Part::body(Outline::rect(8.5, 6.5, 7, 14.25, 1.6)),
                            Part::body(Outline::rect(2.25, 11.5, 6.25, 9.25, 1.6)),
                            Part::body(Outline::rect(15.5, 14, 6.25, 6.75, 1.6)));
    return icon;
}

const Glyph &sofa()
{
    static const Glyph icon("sofa", Part::soft("M5.5 18.5v2M18.5 18.5v2"),
                            Part::body(Outline::rect(4.75, 4.75, 14.5, 9.5, 3)),
                            Part::body("M2.25 12a2.25 2.25 0 0 1 4.5 0v2.25h10.5V12a2.25 2.25 0 0 "
                                       "1 4.5 0v4.5a2 2 0 0 1-2 2H4.25a2 2 0 0 1-2-2Z"));
    return icon;
}

const Glyph &chair()
{
    static const Glyph icon("chair",
                            Part::soft("M6.75 15.75v5.5M17.25 15.75v5.5M9 12.25v3.5M15 12.25v3.5"),
                            Part::body(Outline::rect(7, 3.25, 10, 9, 2.4)),
                            Part::body(Outline::rect(5.25, 12.25, 13.5, 3.5, 1.6)));
    return icon;
}

const Glyph &fridge()
{
    // The h.01 stroke has almost no length, so with round line caps it appears as a dot as wide as
    // the pen.
    static const Glyph icon("fridge", Part::body(Outline::rect(5.25, 2.75, 13.5, 18.5, 3.25)),
                            Part::line("M5.25 9.5h13.5M8.5 5.5v1.75M8.5 12.25v3"),
                            Part::soft("M7.75 18.75h.01"));
    return icon;
}

const Glyph &washingMachine()
{
    static const Glyph icon("washing-machine",
                            Part::body(Outline::rect(4.25, 2.75, 15.5, 18.5, 3.5)),
                            Part::soft("M4.25 6.75h15.5M7.25 4.75h.01M10 4.75h.01M15 4.75h2"),
                            Part::line(Outline::circle(12, 13.25, 4.25)));
    return icon;
}

const Glyph &outlet()
{
    static const Glyph icon("outlet", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line("M9.25 8.5v2.75M14.75 8.5v2.75"),
                            Part::soft("M10.25 16a1.75 1.75 0 0 1 3.5 0v.5h-3.5Z"));
    return icon;
}

const Glyph &bathtub()
{
    // The tub's bottom is at 11.25 + 2.5 + 5.75 = 19.5, where both feet start, and the pipe rises
    // from the rim at y 11.25.
    static const Glyph icon(
        "bathtub", Part::soft("M6.5 19.5l-1 1.75M17.5 19.5l1 1.75"),
        Part::line("M5 11.25V5.5a2.25 2.25 0 0 1 4.25-1M8 6.25l2.5-1.5"),
        Part::body("M2.75 11.25h18.5v2.5a5.75 5.75 0 0 1-5.75 5.75h-7a5.75 5.75 0 0 1-5.75-5.75Z"));
    return icon;
}

const Glyph &bucket()
{
    static const Glyph icon(
        "bucket", Part::line("M5.75 8a6.25 6.25 0 0 1 12.5 0"),
        Part::body(
            "M3.75 8.5h16.5l-1.6 10.4a2.75 2.75 0 0 1-2.7 2.35H8.05a2.75 2.75 0 0 1-2.7-2.35Z"));
    return icon;
}

const Glyph &plantPot()
{
    // The leaves join the stem at different heights, the right one at its tip, y 8.5, and the left
    // one a unit lower at 9.5. The stem itself begins on the pot's rim at 13.25.
    static const Glyph icon(
        "plant-pot", Part::line("M12 13.25V8.5"),
        Part::body("M12 8.5c0-3 1.75-4.75 5.25-5 0 3.25-1.75 5-5.25 5Z"),
        Part::body("M12 9.5C12 6.75 10.5 5.25 7.25 5c0 3 1.5 4.5 4.75 4.5Z"),
        Part::body(
            "M5.75 13.25h12.5l-1.4 6.1a2.5 2.5 0 0 1-2.45 1.9h-4.8a2.5 2.5 0 0 1-2.45-1.9Z"));
    return icon;
}

const Glyph &mailbox()
{
    static const Glyph icon(
        "mailbox", Part::soft("M16.25 11.5V3.25h3.5v2.5h-3.5"),
        Part::body("M7 7.25h10.75a3.5 3.5 0 0 1 3.5 3.5v7H2.75v-6.5A4.25 4.25 0 0 1 7 7.25Z"),
        Part::line("M7 7.25a4.25 4.25 0 0 1 4.25 4.25v6.25M12 17.75v3.5M5.25 11.5h3.25"));
    return icon;
}

const Glyph &candle()
{
    static const Glyph icon(
        "candle", Part::body("M12 2.75c1.25 1.25 2 2.3 2 3.4a2 2 0 0 1-4 0c0-1.1.75-2.15 2-3.4Z"),
        Part::line("M12 8.25v2.25"), Part::body(Outline::rect(8.25, 10.5, 7.5, 10.25, 1.9)));
    return icon;
}

const Glyph &windowPane()
{
    static const Glyph icon("window-pane", Part::body(Outline::rect(4.25, 2.75, 15.5, 18.5, 2.75)),
                            Part::line("M12 2.75v18.5M4.25 12h15.5"));
    return icon;
}

const Glyph &thermostat()
{
    static const Glyph icon("thermostat", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::soft(Outline::arc(12, 12, 5.5, 225, 135)),
                            Part::line("M12 12l2.6-3.1"),
                            Part::solid(Outline::circle(12, 12, 1.5)));
    return icon;
}

const Glyph &hanger()
{
    // The large-arc flag 1 makes the hook three quarters of a circle around 12 5.5; with 0 it
    // would be a short quarter bend. Z closes the triangle back at 12 8.5, where the hook's stem
    // starts.
    static const Glyph icon("hanger",
                            Part::line("M12 8.5V7.75a2.25 2.25 0 1 0-2.25-2.25M12 8.5L3.3 15.4a1.5 "
                                       "1.5 0 0 0 .95 2.6h15.5a1.5 1.5 0 0 0 .95-2.6Z"));
    return icon;
}

const Glyph &shirt()
{
    // The last arc is the neckline, a half circle of radius 3.25 from the right shoulder back to
    // the starting point. Sweep flag 1 makes a right-to-left arc dip, here to y 6.5.
    static const Glyph icon(
        "shirt", Part::body("M8.75 3.25L3 6.25l1.75 4.5 2.5-1v10.5a1.5 1.5 0 0 0 1.5 1.5h6.5a1.5 "
                            "1.5 0 0 0 1.5-1.5V9.75l2.5 1L21 6.25l-5.75-3a3.25 3.25 0 0 1-6.5 0Z"));
    return icon;
}

} // namespace Icons

// The list is also a static built on first use, and building it calls each icon function named in
// it, so those glyphs are created then if they were not already. An initializer list copies its
// elements, so the entries are separate Glyph objects from the ones the icon functions return.
const QList<Glyph> &Glyph::travelIcons()
{
    static const QList<Glyph> list{
        Icons::train(),    Icons::bus(),      Icons::bike(),         Icons::ship(),
        Icons::fuel(),     Icons::parking(),  Icons::suitcase(),     Icons::tent(),
        Icons::signpost(), Icons::bridge(),   Icons::bed(),          Icons::binoculars(),
        Icons::backpack(), Icons::road(),     Icons::trafficLight(), Icons::passport(),
        Icons::ufo(),      Icons::sailboat(), Icons::route()};
    return list;
}

// Entries keep the order written here. A new icon function does not join a category by itself; it
// has to be named in a list like this one.
const QList<Glyph> &Glyph::foodIcons()
{
    static const QList<Glyph> list{
        Icons::apple(),    Icons::glass(), Icons::wine(), Icons::bottle(), Icons::pizza(),
        Icons::burger(),   Icons::egg(),   Icons::cake(), Icons::cookie(), Icons::iceCream(),
        Icons::utensils(), Icons::bowl(),  Icons::mug()};
    return list;
}

const QList<Glyph> &Glyph::healthIcons()
{
    static const QList<Glyph> list{Icons::stethoscope(), Icons::syringe(),  Icons::bandage(),
                                   Icons::tooth(),       Icons::dumbbell(), Icons::football(),
                                   Icons::basketball(),  Icons::tennis(),   Icons::virus(),
                                   Icons::rings(),       Icons::podium()};
    return list;
}

// Callers share one const list, so code that wants to sort or filter it must work on its own copy.
const QList<Glyph> &Glyph::homeIcons()
{
    static const QList<Glyph> list{
        Icons::sofa(),    Icons::chair(),   Icons::fridge(),     Icons::washingMachine(),
        Icons::outlet(),  Icons::bathtub(), Icons::bucket(),     Icons::plantPot(),
        Icons::mailbox(), Icons::candle(),  Icons::windowPane(), Icons::thermostat(),
        Icons::hanger(),  Icons::shirt()};
    return list;
}
