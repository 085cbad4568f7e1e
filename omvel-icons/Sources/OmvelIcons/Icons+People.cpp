// Transcribed icon data: the people, commerce, development, chart, time and text icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

const Glyph &person()
{
    // The shoulders start at y 14.5 and the head ends at 7.5 + 4.25 = 11.75, which leaves 2.75
    // between them. The s command mirrors the previous control point, so the two shoulder halves
    // meet smoothly at x 12.
    static const Glyph icon("person", Part::body(Outline::circle(12, 7.5, 4.25)),
                            Part::body("M4.25 19.4c0-3 3.4-4.9 7.75-4.9s7.75 1.9 7.75 4.9a1.35 "
                                       "1.35 0 0 1-1.35 1.35H5.6a1.35 1.35 0 0 1-1.35-1.35Z"));
    return icon;
}

const Glyph &people()
{
    // The second person is only an open arc and a piece of shoulder, both kept to the right of the
    // front figure: its head ends at x 12.75 and its body at 16, while the pieces start at 15.25
    // and 17.75. Widening the front figure would run into them.
    static const Glyph icon(
        "people",
        Part::soft("M15.25 4.5a3.25 3.25 0 0 1 0 6.5M17.75 14.25c2.1.55 3.5 1.95 3.5 4v.75a1 1 0 0 "
                   "1-1 1h-1.5"),
        Part::body(Outline::circle(9, 7.75, 3.75)),
        Part::body("M2 19.25c0-2.75 2.9-4.5 7-4.5s7 1.75 7 4.5a1 1 0 0 1-1 1H3a1 1 0 0 1-1-1Z"));
    return icon;
}

const Glyph &personAdd()
{
    static const Glyph icon(
        "person-add", Part::body(Outline::circle(9.5, 7.75, 3.75)),
        Part::body(
            "M3 19.25c0-2.75 2.65-4.5 6.5-4.5s6.5 1.75 6.5 4.5a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1Z"),
        Part::line("M19 8.5v5.5M16.25 11.25h5.5"));
    return icon;
}

const Glyph &robot()
{
    // The antenna stops at y 5, slightly inside the bulb, whose lower edge is 3.6 + 1.6 = 5.2, so
    // the two stay joined.
    static const Glyph icon("robot", Part::body(Outline::rect(3.25, 7.5, 17.5, 13, 4.25)),
                            Part::solid(Outline::circle(8.75, 13.75, 1.6)),
                            Part::solid(Outline::circle(15.25, 13.75, 1.6)),
                            Part::line("M12 7.5V5"), Part::solid(Outline::circle(12, 3.6, 1.6)));
    return icon;
}

const Glyph &mail()
{
    // The flap is two mirrored slopes joined by a small arc. Sweep flag 0 makes that arc dip,
    // which rounds the point of the V, and both slopes start half a unit inside the envelope's
    // edges.
    static const Glyph icon("mail", Part::body(Outline::rect(2.75, 4.75, 18.5, 14.5, 3.5)),
                            Part::line("M3.25 7.25l7.3 5.1a2.5 2.5 0 0 0 2.9 0l7.3-5.1"));
    return icon;
}

const Glyph &send()
{
    // The plane is symmetric about y 12: 3.75 pairs with 20.25 and 4.7 with 19.3. After the L, the
    // second number pair is a further line, so the path goes to the notch at 4.75 12 and on to the
    // upper tail. The crease starts from that notch.
    static const Glyph icon("send",
                            Part::body("M3.6 3.75l17.15 7.45a.9.9 0 0 1 0 1.6L3.6 20.25a.8.8 0 0 "
                                       "1-1.1-.95L4.75 12 2.5 4.7a.8.8 0 0 1 1.1-.95Z"),
                            Part::line("M4.75 12h6.5"));
    return icon;
}

const Glyph &chat()
{
    // The bubble follows an ellipse with radii 8.5 and 7.5 and breaks off near its lower left for
    // the tail. A separate arc of radius 7.2 leads back to 3.5 11.25, the ellipse's leftmost
    // point, before the last quarter closes at the top.
    static const Glyph icon(
        "chat", Part::body("M12 3.75a8.5 7.5 0 0 1 0 15c-.6 0-1.2-.05-1.77-.16l-3.5 1.6a.75.75 0 0 "
                           "1-1.05-.84l.62-2.9A7.2 7.2 0 0 1 3.5 11.25a8.5 7.5 0 0 1 8.5-7.5Z"));
    return icon;
}

const Glyph &comment()
{
    static const Glyph icon(
        "comment",
        Part::body(
            "M6.25 3.75h11.5a3.5 3.5 0 0 1 3.5 3.5v6.5a3.5 3.5 0 0 1-3.5 3.5H12.6l-3.75 3.2a.8.8 0 "
            "0 1-1.35-.6v-2.6h-1.25a3.5 3.5 0 0 1-3.5-3.5v-6.5a3.5 3.5 0 0 1 3.5-3.5Z"),
        Part::soft("M7.75 12.75h5"), Part::line("M7.75 9.25h8.5"));
    return icon;
}

const Glyph &at()
{
    // The tail starts on the ring's right edge, 12 + 3.75 = 15.75. The outer curve keeps the
    // ring's centre, since its end at 17.25 19 is 5.25 across and 7 down from 12 12, a distance of
    // 8.75. The large-arc flag takes it the long way round, over the top and left.
    static const Glyph icon("at", Part::line(Outline::circle(12, 12, 3.75)),
                            Part::line("M15.75 8.25v5a2.5 2.5 0 0 0 5 0V12a8.75 8.75 0 1 0-3.5 7"));
    return icon;
}

const Glyph &megaphone()
{
    // The horn is symmetric about y 12, from 3.5 to 20.5 at its mouth, and the sound stroke from
    // 9.75 to 14.25 is centred on the same line.
    static const Glyph icon(
        "megaphone",
        Part::body("M3.25 10a2 2 0 0 1 2-2h3.5l8.5-4.5v17L8.75 16h-3.5a2 2 0 0 1-2-2Z"),
        Part::soft("M20 9.75v4.5"), Part::line("M7 16l1.5 4.75"));
    return icon;
}

const Glyph &thumbUp()
{
    // Hand and cuff share the edge x 7.5, which is 2.75 + 4.75, and the same top and bottom, y
    // 10.5 and 20.5. Resizing the cuff means moving the hand's start and its H7.5.
    static const Glyph icon(
        "thumb-up", Part::body(Outline::rect(2.75, 10.5, 4.75, 10, 1.75)),
        Part::body("M7.5 10.5l3.75-7a2.25 2.25 0 0 1 3.25 2.5L13.75 9.5h5.1a2 2 0 0 1 1.95 "
                   "2.45l-1.75 7.25a1.75 1.75 0 0 1-1.7 1.3H7.5Z"));
    return icon;
}

const Glyph &smile()
{
    static const Glyph icon("smile", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(8.9, 9.9, 1.2)),
                            Part::solid(Outline::circle(15.1, 9.9, 1.2)),
                            Part::line("M8 14.25c.9 1.5 2.3 2.25 4 2.25s3.1-.75 4-2.25"));
    return icon;
}

const Glyph &cart()
{
    // The handle's offsets add up to 6 6.75, the basket's first corner, so a change to any one of
    // them detaches it from the basket.
    static const Glyph icon("cart", Part::line("M2.5 3.75h1.7c.72 0 1.34.5 1.47 1.2l.33 1.8"),
                            Part::body("M6 6.75h13.5a1.25 1.25 0 0 1 1.22 1.53l-1.3 5.5a2.25 2.25 "
                                       "0 0 1-2.2 1.72H9.55a2.25 2.25 0 0 1-2.2-1.83Z"),
                            Part::solid(Outline::circle(9.5, 19.4, 1.65)),
                            Part::solid(Outline::circle(17, 19.4, 1.65)));
    return icon;
}

const Glyph &bag()
{
    // The handle's feet stand on the bag's top edge at y 8.25, and its half circle of radius 3.5
    // spans x 8.5 to 15.5, centred on 12.
    static const Glyph icon(
        "bag",
        Part::body("M6.4 8.25h11.2c.65 0 1.19.5 1.24 1.14l.75 8.66a2.5 2.5 0 0 1-2.49 2.7H6.9a2.5 "
                   "2.5 0 0 1-2.49-2.7l.75-8.66c.05-.65.59-1.14 1.24-1.14Z"),
        Part::line("M8.5 8.25V7a3.5 3.5 0 0 1 7 0v1.25"));
    return icon;
}

const Glyph &card()
{
    static const Glyph icon("card", Part::body(Outline::rect(2.25, 4.75, 19.5, 14.5, 3.5)),
                            Part::line("M2.25 9.25h19.5M6 15h3.5"));
    return icon;
}

const Glyph &receipt()
{
    // The torn edge takes six sideways steps, 2.35, 2.3, 2.35, 2.35, 2.3 and 2.35, which add up to
    // the paper's width of 14. The depth switches between 21.25 and 19.75, so the edge starts and
    // ends at full length. The last step is the absolute L5 21.25.
    static const Glyph icon(
        "receipt",
        Part::body("M5 2.75h14v18.5l-2.35-1.5-2.3 1.5-2.35-1.5-2.35 1.5-2.3-1.5L5 21.25Z"),
        Part::soft("M8.5 14.5h4"), Part::line("M8.5 7.5h7M8.5 11h7"));
    return icon;
}

const Glyph &gift()
{
    // After Z the current point returns to the start of the subpath, so "m0 0" begins the second
    // loop of the bow at the knot, 12 7.5. The box is 1.25 narrower than the lid on each side and
    // starts at the lid's bottom, y 12.
    static const Glyph icon(
        "gift", Part::body(Outline::rect(2.75, 7.5, 18.5, 4.5, 1.6)),
        Part::body("M4 12h16v6.75a2.5 2.5 0 0 1-2.5 2.5h-11a2.5 2.5 0 0 1-2.5-2.5Z"),
        Part::line("M12 7.5v13.75M12 7.5C10.5 4 7 3.5 7 5.5 7 7 9.5 7.5 12 7.5Zm0 0c1.5-3.5 5-4 "
                   "5-2 0 1.5-2.5 2-5 2Z"));
    return icon;
}

const Glyph &ticket()
{
    // The side notches have radius 2.5 and sweep flag 0. The path runs down the right side and up
    // the left, so the same flag turns both notches inwards; 1 would make them bulge out.
    static const Glyph icon(
        "ticket",
        Part::body(
            "M2.75 7.5a2.25 2.25 0 0 1 2.25-2.25h14a2.25 2.25 0 0 1 2.25 2.25v2a2.5 2.5 0 0 0 0 "
            "5v2a2.25 2.25 0 0 1-2.25 2.25H5a2.25 2.25 0 0 1-2.25-2.25v-2a2.5 2.5 0 0 0 0-5Z"),
        Part::line("M14.5 5.5v2M14.5 11v2M14.5 16.5v2"));
    return icon;
}

const Glyph &percent()
{
    static const Glyph icon("percent", Part::line("M19 5L5 19"),
                            Part::body(Outline::circle(7, 7, 2.9)),
                            Part::body(Outline::circle(17, 17, 2.9)));
    return icon;
}

const Glyph &coin()
{
    // The upper and lower bars meet the S at its top, y 7.75, and its bottom, y 15.75. The S is
    // one continuous stroke, so changing an early offset moves everything after it away from the
    // lower bar.
    static const Glyph icon(
        "coin", Part::body(Outline::circle(12, 12, 9.25)),
        Part::line("M14.25 9.25c-.35-.95-1.2-1.5-2.25-1.5-1.35 0-2.25.75-2.25 1.85 0 2.65 4.6 1.4 "
                   "4.6 4.35 0 1.1-1 1.8-2.35 1.8-1.1 0-2-.55-2.35-1.5M12 6.25v1.5M12 15.75v2"));
    return icon;
}

const Glyph &crown()
{
    static const Glyph icon("crown", Part::body("M3.25 7.5l4.5 4 4.25-7 4.25 7 4.5-4-1.5 10.25a1.5 "
                                                "1.5 0 0 1-1.5 1.25H6.25a1.5 1.5 0 0 1-1.5-1.25Z"));
    return icon;
}

const Glyph &badgeCheck()
{
    // The numbers after the centre give eight points with outer radius 10 and inner radius 8.3;
    // the small difference is what makes a scalloped badge and not a spiky star.
    static const Glyph icon("badge-check", Part::body(Outline::star(12, 12, 8, 10, 8.3, 1.8)),
                            Part::line("M8.4 12.2l2.5 2.5 4.6-5"));
    return icon;
}

const Glyph &trophy()
{
    // The cup ends in a half circle of radius 5 below y 9.25, so its lowest point is 14.25, where
    // the stem starts. The handles end at y 10.75 about half a unit inside the cup's outline,
    // which keeps them attached.
    static const Glyph icon(
        "trophy",
        Part::line("M7 5.5H4.25v1.75a3.5 3.5 0 0 0 3.5 3.5M17 5.5h2.75v1.75a3.5 3.5 0 0 1-3.5 3.5"),
        Part::body("M7 3.25h10v6a5 5 0 0 1-10 0Z"),
        Part::line("M12 14.25v3.5M8 21h8M9 21l.75-3.25h4.5L15 21"));
    return icon;
}

const Glyph &rocket()
{
    // The right side is written in offsets and the left in absolute positions, but they mirror
    // each other: control point 16.75 8.25 pairs with 7.25 8.25. Both fins end on the hull's lower
    // corners, 9 16.5 and 15 16.5.
    static const Glyph icon(
        "rocket",
        Part::body(
            "M12 2.5c3.25 2.25 4.75 5.75 4.5 10.5l-1.5 3.5H9l-1.5-3.5C7.25 8.25 8.75 4.75 12 2.5Z"),
        Part::line(Outline::circle(12, 9.5, 1.75)),
        Part::line("M7.5 12.75l-2.75 2.5v3.5l4.25-2.25M16.5 12.75l2.75 2.5v3.5L15 16.5M10.5 19l1.5 "
                   "2.5 1.5-2.5"));
    return icon;
}

const Glyph &fire()
{
    static const Glyph icon(
        "fire",
        Part::body(
            "M12 21.25c-3.85 0-6.75-2.75-6.75-6.5 0-3.25 2-5.25 3.5-7 .5 1.5 1.25 2.5 2.5 3 0-3.5 "
            "1.5-6 3.5-8 .25 3.25 1.5 5 3 7 1 1.35 1.5 2.9 1.5 4.75 0 4-2.9 6.75-7.25 6.75Z"));
    return icon;
}

const Glyph &code()
{
    // The slash passes through 12 12, going from 14 4.25 to 10 19.75, and the two brackets mirror
    // each other about that centre.
    static const Glyph icon("code", Part::soft("M14 4.25l-4 15.5"),
                            Part::line("M7.5 7.5L3 12l4.5 4.5M16.5 7.5L21 12l-4.5 4.5"));
    return icon;
}

const Glyph &terminal()
{
    static const Glyph icon("terminal", Part::body(Outline::rect(2.75, 4.25, 18.5, 15.5, 3.75)),
                            Part::soft("M12.75 15h4.25"), Part::line("M7 9.25l3.25 2.75L7 14.75"));
    return icon;
}

const Glyph &bug()
{
    static const Glyph icon(
        "bug",
        Part::soft("M3.25 13h3.5M17.25 13h3.5M4 7.75l3 2M20 7.75l-3 2M4 19l3-2.25M20 19l-3-2.25"),
        Part::body("M12 7.25c2.9 0 5.25 2.35 5.25 5.25v2a5.25 5.25 0 0 1-10.5 0v-2c0-2.9 2.35-5.25 "
                   "5.25-5.25Z"),
        Part::line("M12 11v9.75M9 7.75a3 3 0 0 1 6 0"));
    return icon;
}

const Glyph &gitBranch()
{
    // The straight line joins the edges of the two left nodes: 5.5 + 2.75 = 8.25 and 18.5 - 2.75 =
    // 15.75. The curve leaves the right node at its bottom, 7 + 2.75 = 9.75. Changing the node
    // radius shifts these end points.
    static const Glyph icon(
        "git-branch", Part::line("M6.5 8.25v7.5M17.5 9.75c0 4-4.5 3.25-8.75 6.5"),
        Part::body(Outline::circle(6.5, 5.5, 2.75)), Part::body(Outline::circle(6.5, 18.5, 2.75)),
        Part::body(Outline::circle(17.5, 7, 2.75)));
    return icon;
}

const Glyph &gitCommit()
{
    // The line is left open between x 8 and 16, the edges of the circle of radius 4, so it does
    // not cross the node.
    static const Glyph icon("git-commit", Part::line("M2.75 12H8M16 12h5.25"),
                            Part::body(Outline::circle(12, 12, 4)));
    return icon;
}

const Glyph &puzzle()
{
    // The path runs clockwise, so sweep flag 1 makes the top and right half circles stick out as
    // tabs, and flag 0 makes the bottom and left ones cut in as sockets. The half-unit steps
    // beside the sockets push them slightly deeper than the edge.
    static const Glyph icon(
        "puzzle",
        Part::body("M4.25 7.5a1.5 1.5 0 0 1 1.5-1.5h3a2.5 2.5 0 0 1 5 0h3a1.5 1.5 0 0 1 1.5 "
                   "1.5v3a2.5 2.5 0 0 1 0 5v3a1.5 1.5 0 0 1-1.5 1.5h-3.5v-.5a2.25 2.25 0 0 0-4.5 "
                   "0v.5h-3a1.5 1.5 0 0 1-1.5-1.5v-3.5h.5a2.25 2.25 0 0 0 0-4.5h-.5Z"));
    return icon;
}

const Glyph &flask()
{
    // At y 14.5 the sloping wall is at about x 6.0, so the level line from 6.5 to 17.5 ends just
    // inside the glass on both sides.
    static const Glyph icon(
        "flask",
        Part::body(
            "M9.25 2.75h5.5v6l5.2 9.3a2.2 2.2 0 0 1-1.9 3.2H5.95a2.2 2.2 0 0 1-1.9-3.2l5.2-9.3Z"),
        Part::line("M8 2.75h8M6.5 14.5h11"));
    return icon;
}

const Glyph &wrench()
{
    static const Glyph icon(
        "wrench",
        Part::body("M16.9 3.75a5.3 5.3 0 0 0-6.65 6.65l-6.1 6.1a2.4 2.4 0 0 0 3.4 3.4l6.1-6.1a5.3 "
                   "5.3 0 0 0 6.65-6.65l-3 3a1 1 0 0 1-1.42 0l-1.93-1.93a1 1 0 0 1 0-1.42Z"));
    return icon;
}

const Glyph &link()
{
    // Each half is the other turned by 180 degrees about 12 12: the start 13.75 10.25 becomes
    // 10.25 13.75 and every offset changes sign. Apply an edit to both, with the signs reversed in
    // the second.
    static const Glyph icon(
        "link", Part::soft("M13.75 10.25a4.25 4.25 0 0 0-6 0l-3 3a4.25 4.25 0 0 0 6 6l1.1-1.1"),
        Part::line("M10.25 13.75a4.25 4.25 0 0 0 6 0l3-3a4.25 4.25 0 0 0-6-6l-1.1 1.1"));
    return icon;
}

const Glyph &chartBar()
{
    // All three bars stand on y 20.75, since 12.25 + 8.5, 3.25 + 17.5 and 8.25 + 12.5 give the
    // same sum. A bar is made taller by lowering y and raising the height by the same amount.
    static const Glyph icon("chart-bar", Part::body(Outline::rect(3.25, 12.25, 4.75, 8.5, 1.6)),
                            Part::body(Outline::rect(9.6, 3.25, 4.75, 17.5, 1.6)),
                            Part::body(Outline::rect(16, 8.25, 4.75, 12.5, 1.6)));
    return icon;
}

const Glyph &chartLine()
{
    static const Glyph icon("chart-line",
                            Part::soft("M3.5 3.5v14.25a2.75 2.75 0 0 0 2.75 2.75H20.5"),
                            Part::line("M7.5 15.25l3.6-4.4 3.1 2.75 4.8-6.35"));
    return icon;
}

const Glyph &chartPie()
{
    // The first stroke cuts a quarter slice, from the top of the circle to its centre and out to
    // the right edge. The diagonal reaches about 9.19 from the centre, just within the radius of
    // 9.25.
    static const Glyph icon("chart-pie", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 2.75V12h9.25M12 12l-6.5 6.5"));
    return icon;
}

const Glyph &trendUp()
{
    // The trend's last point, 21 7.25, is also the corner of the arrowhead, so both strokes have
    // to move together.
    static const Glyph icon("trend-up", Part::line("M3 17.25l6-6 4 4 8-8M15.5 7.25H21v5.5"));
    return icon;
}

const Glyph &trendDown()
{
    // Mirrors trend-up about y 12: 17.25 becomes 6.75 and 7.25 becomes 16.75. A change to one icon
    // needs the same mirrored change in the other.
    static const Glyph icon("trend-down", Part::line("M3 6.75l6 6 4-4 8 8M15.5 16.75H21v-5.5"));
    return icon;
}

const Glyph &clock()
{
    static const Glyph icon("clock", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 6.9V12l3.3 2.1"));
    return icon;
}

const Glyph &calendar()
{
    // The header band repeats the frame's left edge, top and corner radius of 3.75, so its upper
    // corners follow the frame, and it ends at y 9.75 where the divider runs. The h.01 strokes are
    // near-zero lengths that show as day dots if the pen has round caps.
    static const Glyph icon(
        "calendar",
        Part::tone("M3.25 9.75v-1.5A3.75 3.75 0 0 1 7 4.5h10a3.75 3.75 0 0 1 3.75 3.75v1.5Z"),
        Part::line(Outline::rect(3.25, 4.5, 17.5, 16.25, 3.75)),
        Part::line("M3.25 9.75h17.5M8 2.75v3.5M16 2.75v3.5"),
        Part::soft("M8 14h.01M12 14h.01M16 14h.01M8 17.25h.01M12 17.25h.01"));
    return icon;
}

const Glyph &timer()
{
    // The winder stem ends at 2.75 + 2.5 = 5.25, the top of the dial, 13.25 - 8. The hand starts
    // at the dial's centre, which is at y 13.25 and not at 12.
    static const Glyph icon("timer", Part::body(Outline::circle(12, 13.25, 8)),
                            Part::line("M9.5 2.75h5M12 2.75v2.5M12 13.25V9.5M18.25 6.5l1.25-1.25"));
    return icon;
}

const Glyph &hourglass()
{
    // One path holds both bulbs as separate closed subpaths that touch at 12 12. The lower bulb is
    // the upper one mirrored about y 12, so 6.25 pairs with 17.75.
    static const Glyph icon(
        "hourglass", Part::line("M5.75 2.75h12.5M5.75 21.25h12.5"),
        Part::body("M7 2.75h10v3.5c0 2.25-1.75 4.25-5 5.75-3.25-1.5-5-3.5-5-5.75ZM12 12c3.25 1.5 5 "
                   "3.5 5 5.75v3.5H7v-3.5c0-2.25 1.75-4.25 5-5.75Z"),
        Part::line("M9.5 18.75h5"));
    return icon;
}

const Glyph &history()
{
    // The arc starts at the arrowhead's corner. 5.75 6.6 is about 8.26 from the centre, matching
    // the radius of 8.25, and lies near 311 degrees clockwise from the top. Changing the radius or
    // start angle means recalculating that corner.
    static const Glyph icon("history", Part::line(Outline::arc(12, 12, 8.25, 311, 260)),
                            Part::line("M5.75 2.5v4.1h4.1"), Part::line("M12 7.75V12l2.9 1.85"));
    return icon;
}

const Glyph &sun()
{
    static const Glyph icon("sun", Part::body(Outline::circle(12, 12, 4.4)),
                            Part::line(Outline::rays(12, 12, 8, 7.6, 9.75, 0)));
    return icon;
}

const Glyph &moon()
{
    // The crescent lies between two arcs that share their end points. The outer one has the
    // large-arc flag and goes the long way round; the inner one returns with the opposite sweep
    // flag, cutting into the disc.
    static const Glyph icon(
        "moon", Part::body("M20.25 14.5A8.75 8.75 0 1 1 9.5 3.75a7 7 0 0 0 10.75 10.75Z"));
    return icon;
}

const Glyph &droplet()
{
    static const Glyph icon(
        "droplet",
        Part::body("M12 2.75c3.5 4 6.5 7.75 6.5 11.5a6.5 6.5 0 0 1-13 0c0-3.75 3-7.5 6.5-11.5Z"));
    return icon;
}

const Glyph &leaf()
{
    static const Glyph icon(
        "leaf",
        Part::body("M5 19c-.5-8.5 4.5-14.5 15-15.5.75 10.5-4.5 16-11.5 15.5-1.25-.1-2.5-.1-3.5 0Z"),
        Part::line("M3.75 20.25c3-4.5 6.5-8.25 11-11"));
    return icon;
}

const Glyph &coffee()
{
    static const Glyph icon(
        "coffee", Part::body("M4.25 9.25h12.5v6.5a5 5 0 0 1-5 5h-2.5a5 5 0 0 1-5-5Z"),
        Part::line("M16.75 11h1.5a2.5 2.5 0 0 1 0 5h-1.75M8 2.75c0 1.25-1 1.25-1 2.5s1 1.25 1 "
                   "2.5M12.5 2.75c0 1.25-1 1.25-1 2.5s1 1.25 1 2.5"));
    return icon;
}

const Glyph &bold()
{
    // Two closed bowls share the edge y 11.75. The lower one is wider and rounder, reaching x 18
    // against 16.75, which gives the letter a heavier base.
    static const Glyph icon(
        "bold",
        Part::line("M7.25 4.75h6a3.5 3.5 0 0 1 0 7h-6ZM7.25 11.75h7a3.75 3.75 0 0 1 0 7.5h-7Z"));
    return icon;
}

const Glyph &italic()
{
    static const Glyph icon("italic", Part::line("M10 4.75h8M6 19.25h8M14.5 4.75l-5 14.5"));
    return icon;
}

const Glyph &underline()
{
    static const Glyph icon("underline", Part::line("M7 4v7a5 5 0 0 0 10 0V4M5 20.25h14"));
    return icon;
}

const Glyph &alignLeft()
{
    static const Glyph icon("align-left", Part::soft("M3.75 10h10M3.75 19h8"),
                            Part::line("M3.75 5.5h16.5M3.75 14.5h16.5"));
    return icon;
}

const Glyph &textCursor()
{
    // The stem belongs to the first stroke alone; the right-hand serifs are two short strokes that
    // join it at y 5.25 and 18.75, so the stem is not drawn twice. The split after "M15 " needs
    // its space, or 15 and 3.75 would run together as 153.75.
    static const Glyph icon(
        "text-cursor",
        Part::line("M9 3.75h1.5A1.5 1.5 0 0 1 12 5.25v13.5a1.5 1.5 0 0 1-1.5 1.5H9M15 "
                   "3.75h-1.5A1.5 1.5 0 0 0 12 5.25M12 18.75a1.5 1.5 0 0 0 1.5 1.5H15M9.5 12h5"));
    return icon;
}

const Glyph &scissors()
{
    static const Glyph icon("scissors", Part::line("M8.75 8.25l11.5 9.5M8.75 15.75l11.5-9.5"),
                            Part::body(Outline::circle(6.25, 6.75, 2.9)),
                            Part::body(Outline::circle(6.25, 17.25, 2.9)));
    return icon;
}

const Glyph &eraser()
{
    // The band's lower end, 16.15 15.25, lies exactly on the edge that runs down from 20.4 11 to
    // 12.15 19.25. The ground line starts at that last corner.
    static const Glyph icon("eraser",
                            Part::body("M13.5 4.1a2 2 0 0 1 2.85 0l4.05 4.05a2 2 0 0 1 0 "
                                       "2.85l-8.25 8.25H7.75l-3.9-3.9a2 2 0 0 1 0-2.85Z"),
                            Part::line("M9.25 8.35l6.9 6.9M12.15 19.25h8.6"));
    return icon;
}

const Glyph &palette()
{
    // Large-arc flag 1 and sweep flag 0 draw the left half of a circle from top to bottom; the
    // remaining curves form the thumb notch and return to 12 2.75. The spaces at the literal
    // breaks matter: joined without one, "-1.65" and "0" would become -1.650 and the curve would
    // lose an argument.
    static const Glyph icon(
        "palette",
        Part::body("M12 2.75a9.25 9.25 0 1 0 0 18.5c1.1 0 1.75-.75 1.75-1.65 "
                   "0-.45-.2-.85-.45-1.2-.25-.35-.45-.75-.45-1.2 0-.95.75-1.7 1.7-1.7h2.2a4.5 4.5 "
                   "0 0 0 4.5-4.5c0-4.55-4.15-8.25-9.25-8.25Z"),
        Part::solid(Outline::circle(7.75, 11.5, 1.3)), Part::solid(Outline::circle(10.5, 7.4, 1.3)),
        Part::solid(Outline::circle(15.25, 7.4, 1.3)));
    return icon;
}

const Glyph &crop()
{
    // The second stroke is the first turned by half a circle about 12 12, so the corners at 6.75
    // 17.25 and 17.25 6.75 stay opposite each other.
    static const Glyph icon(
        "crop", Part::line("M6.75 2.75v12.5a2 2 0 0 0 2 2h12.5M2.75 6.75h12.5a2 2 0 0 1 2 2v12.5"));
    return icon;
}

const Glyph &languages()
{
    // The A's crossbar sits at y 17.5, where its legs are at about x 13.7 and 18.8, so the h5 from
    // 13.75 just fills the space between them.
    static const Glyph icon("languages",
                            Part::line("M3.25 5.75h9M7.75 3.5v2.25M11 5.75c-.75 4.5-3.5 7.5-7.25 "
                                       "9M6 9.25c1.25 2.4 3.25 4.1 5.75 5.25"),
                            Part::line("M12.5 20.5l3.75-9.5 3.75 9.5M13.75 17.5h5"));
    return icon;
}

} // namespace Icons

// Filled from the icon functions above on the first call and kept for the rest of the run. Entries
// are copies of those glyphs, so an entry's address differs from that of the glyph its icon
// function returns; compare by content, not by address.
const QList<Glyph> &Glyph::peopleIcons()
{
    static const QList<Glyph> list{Icons::person(),    Icons::people(),  Icons::personAdd(),
                                   Icons::robot(),     Icons::mail(),    Icons::send(),
                                   Icons::chat(),      Icons::comment(), Icons::at(),
                                   Icons::megaphone(), Icons::thumbUp(), Icons::smile()};
    return list;
}

const QList<Glyph> &Glyph::commerceIcons()
{
    static const QList<Glyph> list{
        Icons::cart(),   Icons::bag(),     Icons::card(), Icons::receipt(), Icons::gift(),
        Icons::ticket(), Icons::percent(), Icons::coin(), Icons::crown(),   Icons::badgeCheck(),
        Icons::trophy(), Icons::rocket(),  Icons::fire()};
    return list;
}

const QList<Glyph> &Glyph::developmentIcons()
{
    static const QList<Glyph> list{Icons::code(),      Icons::terminal(),  Icons::bug(),
                                   Icons::gitBranch(), Icons::gitCommit(), Icons::puzzle(),
                                   Icons::flask(),     Icons::wrench(),    Icons::link()};
    return list;
}

const QList<Glyph> &Glyph::chartsIcons()
{
    static const QList<Glyph> list{Icons::chartBar(), Icons::chartLine(), Icons::chartPie(),
                                   Icons::trendUp(), Icons::trendDown()};
    return list;
}

// The position in the initializer is the position in the list, so reordering these names changes
// the order for any caller that walks or indexes it.
const QList<Glyph> &Glyph::timeIcons()
{
    static const QList<Glyph> list{
        Icons::clock(), Icons::calendar(), Icons::timer(),   Icons::hourglass(), Icons::history(),
        Icons::sun(),   Icons::moon(),     Icons::droplet(), Icons::leaf(),      Icons::coffee()};
    return list;
}

const QList<Glyph> &Glyph::textIcons()
{
    static const QList<Glyph> list{Icons::bold(),      Icons::italic(),     Icons::underline(),
                                   Icons::alignLeft(), Icons::textCursor(), Icons::scissors(),
                                   Icons::eraser(),    Icons::palette(),    Icons::crop(),
                                   Icons::languages()};
    return list;
}
