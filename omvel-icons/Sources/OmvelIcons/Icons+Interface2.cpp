// Transcribed icon data: more interface, arrow, key and status icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

const Outline &roundBox()
{
    static const Outline outline = Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25);
    return outline;
}

} // namespace Shared

const Glyph &plusSquare()
{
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
    static const Glyph icon("close-square", Part::body(Shared::roundBox()),
                            Part::line("M9 9l6 6M15 9l-6 6"));
    return icon;
}

const Glyph &circleDashed()
{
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
    static const Glyph icon("circle-half", Part::line(Outline::circle(12, 12, 9.25)),
                            Part::solid("M12 2.75a9.25 9.25 0 0 0 0 18.5Z"));
    return icon;
}

const Glyph &inbox()
{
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
    static const Glyph icon("log-in", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &logOut()
{
    static const Glyph icon("log-out", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &paperclip()
{
    static const Glyph icon("paperclip", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &magnet()
{
    static const Glyph icon("magnet", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &anchor()
{
    static const Glyph icon("anchor", Part::body(Outline::circle(12, 5.25, 2.5)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &fingerprint()
{
    static const Glyph icon("fingerprint", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &scan()
{
    static const Glyph icon("scan", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &qrCode()
{
    static const Glyph icon("qr-code", Part::body(Outline::rect(3.25, 3.25, 7, 7, 2)),
                            Part::body(Outline::rect(13.75, 3.25, 7, 7, 2)),
                            Part::body(Outline::rect(3.25, 13.75, 7, 7, 2)),
                            Part::solid(Outline::rect(13.25, 13.25, 3.25, 3.25, 0.9)),
                            Part::solid(Outline::rect(18, 18, 3.25, 3.25, 0.9)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &barcode()
{
    static const Glyph icon("barcode", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &crosshair()
{
    static const Glyph icon("crosshair", Part::body(Outline::circle(12, 12, 7)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cursor()
{
    static const Glyph icon("cursor", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &cursorClick()
{
    static const Glyph icon("cursor-click", Part::soft("M12 12h.01"), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &accessibility()
{
    static const Glyph icon("accessibility", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(12, 7, 1.3)), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &award()
{
    static const Glyph icon("award", Part::soft("M12 12h.01"),
                            Part::body(Outline::circle(12, 9, 6.25)));
    return icon;
}

const Glyph &infinity()
{
    static const Glyph icon("infinity", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &sparkle()
{
    static const Glyph icon("sparkle", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &bellRing()
{
    static const Glyph icon("bell-ring", Part::soft("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &bellDot()
{
    static const Glyph icon("bell-dot", Part::body("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::solid(Outline::circle(18.25, 5.5, 3)));
    return icon;
}

const Glyph &bookmarks()
{
    static const Glyph icon("bookmarks", Part::soft("M12 12h.01"), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &bookmarkPlus()
{
    static const Glyph icon("bookmark-plus", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &eyeClosed()
{
    static const Glyph icon("eye-closed", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &shieldAlert()
{
    static const Glyph icon("shield-alert", Part::body("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::solid(Outline::circle(12, 15.5, 1.15)));
    return icon;
}

const Glyph &listPlus()
{
    static const Glyph icon("list-plus", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &listOrdered()
{
    static const Glyph icon("list-ordered", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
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
    static const Glyph icon("select-all", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(7.5, 7.5, 9, 9, 2.25)));
    return icon;
}

const Glyph &umbrella()
{
    static const Glyph icon("umbrella", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &boltCircle()
{
    static const Glyph icon("bolt-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &shareNodes()
{
    static const Glyph icon(
        "share-nodes", Part::soft("M12 12h.01"), Part::body(Outline::circle(18, 5.25, 2.75)),
        Part::body(Outline::circle(6, 12, 2.75)), Part::body(Outline::circle(18, 18.75, 2.75)));
    return icon;
}

const Glyph &rss()
{
    static const Glyph icon("rss", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::solid(Outline::circle(5.4, 18.6, 1.9)));
    return icon;
}

const Glyph &arrowUpLeft()
{
    static const Glyph icon("arrow-up-left", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowDownRight()
{
    static const Glyph icon("arrow-down-right", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowUpCircle()
{
    static const Glyph icon("arrow-up-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowDownCircle()
{
    static const Glyph icon("arrow-down-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowLeftCircle()
{
    static const Glyph icon("arrow-left-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cornerUpRight()
{
    static const Glyph icon("corner-up-right", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cornerDownLeft()
{
    static const Glyph icon("corner-down-left", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowToTop()
{
    static const Glyph icon("arrow-to-top", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowToBottom()
{
    static const Glyph icon("arrow-to-bottom", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowToLeft()
{
    static const Glyph icon("arrow-to-left", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowToRight()
{
    static const Glyph icon("arrow-to-right", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &rotateLeft()
{
    static const Glyph icon("rotate-left", Part::line(Outline::arc(12, 12, 8.25, 100, 49) +
                                                      Outline("M18.25 2.5v4.1h-4.1").mirrored()));
    return icon;
}

const Glyph &repeatArrows()
{
    static const Glyph icon(
        "repeat", Part::soft("M7 21.25L3.75 18 7 14.75M20.25 13v1.5a3.5 3.5 0 0 1-3.5 3.5h-13"),
        Part::line("M17 2.75L20.25 6 17 9.25M3.75 11V9.5a3.5 3.5 0 0 1 3.5-3.5h13"));
    return icon;
}

const Glyph &shuffle()
{
    static const Glyph icon("shuffle", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &chevronsUp()
{
    static const Glyph icon("chevrons-up", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &chevronsDown()
{
    static const Glyph icon("chevrons-down", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &caretUp()
{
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
    static const Glyph icon("sort-up", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &moveHorizontal()
{
    static const Glyph icon("move-horizontal", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &moveVertical()
{
    static const Glyph icon("move-vertical", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &capsLock()
{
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
    static const Glyph icon("fn-key", Part::body(Outline::rect(2.75, 4.25, 18.5, 15.5, 4)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &eject()
{
    static const Glyph icon(
        "eject", Part::body(Outline::shape({{12, 4.25}, {19.75, 13.5}, {4.25, 13.5}}, 1.6)),
        Part::line("M12 12h.01"));
    return icon;
}

const Glyph &forwardDelete()
{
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
    static const Glyph icon("arrow-keys", Part::body(Outline::rect(8.75, 4.25, 6.5, 6.5, 1.9)),
                            Part::body(Outline::rect(1.75, 13.25, 6.5, 6.5, 1.9)),
                            Part::body(Outline::rect(8.75, 13.25, 6.5, 6.5, 1.9)),
                            Part::body(Outline::rect(15.75, 13.25, 6.5, 6.5, 1.9)));
    return icon;
}

const Glyph &keycap()
{
    static const Glyph icon("keycap", Part::body(Outline::rect(2.75, 3.75, 18.5, 16.5, 4.25)),
                            Part::soft(Outline::rect(6.25, 6.75, 11.5, 8.5, 2.25)));
    return icon;
}

const Glyph &loader()
{
    static const Glyph icon("loader", Part::soft(Outline::circle(12, 12, 8.75)),
                            Part::line(Outline::arc(12, 12, 8.75, 0, 105)));
    return icon;
}

const Glyph &progress()
{
    static const Glyph icon("progress", Part::tone("M12 12V2.75a9.25 9.25 0 0 1 8 13.9Z"),
                            Part::line(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 2.75V12l8 4.65"));
    return icon;
}

const Glyph &wifiOff()
{
    static const Glyph icon(
        "wifi-off",
        Part::soft(Outline::arc(12, 18.5, 12.25, 313, 47) + Outline::arc(12, 18.5, 7.9, 315, 45) +
                   Outline::arc(12, 18.5, 3.75, 318, 42)),
        Part::solid(Outline::circle(12, 18.6, 1.3)), Part::line("M4.5 3.5l15 16"));
    return icon;
}

const Glyph &signalLow()
{
    static const Glyph icon("signal-low", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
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
    static const Glyph icon("shield-x", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &checks()
{
    static const Glyph icon("checks", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cloudCheck()
{
    static const Glyph icon("cloud-check", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cloudUp()
{
    static const Glyph icon("cloud-up", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cloudDown()
{
    static const Glyph icon("cloud-down", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cloudOff()
{
    static const Glyph icon(
        "cloud-off",
        Part::soft(
            "M7 19.25a4.5 4.5 0 0 1-.6-8.96 6 6 0 0 1 11.67 1.5 3.75 3.75 0 0 1-.57 7.46H7Z"),
        Part::line("M4.5 3.5l15 17"));
    return icon;
}

} // namespace Icons

const QList<Glyph> &Glyph::interfaceMore()
{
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

const QList<Glyph> &Glyph::statusMore()
{
    static const QList<Glyph> list{Icons::loader(),    Icons::progress(),   Icons::wifiOff(),
                                   Icons::signalLow(), Icons::triangle(),   Icons::shieldX(),
                                   Icons::checks(),    Icons::cloudCheck(), Icons::cloudUp(),
                                   Icons::cloudDown(), Icons::cloudOff()};
    return list;
}
