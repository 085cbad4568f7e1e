// Transcribed icon data: the travel, food, health and home icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

const Glyph &train()
{
    static const Glyph icon("train", Part::soft("M8 17.25l-2 3.5M16 17.25l2 3.5"),
                            Part::body(Outline::rect(5.25, 2.75, 13.5, 14.5, 3.5)),
                            Part::line("M5.25 10.5h13.5"),
                            Part::solid(Outline::circle(8.75, 13.75, 1.15)),
                            Part::solid(Outline::circle(15.25, 13.75, 1.15)));
    return icon;
}

const Glyph &bus()
{
    static const Glyph icon("bus", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(4.25, 3.25, 15.5, 14.5, 3.25)),
                            Part::line("M12 12h.01"), Part::solid(Outline::circle(8, 14.4, 1.15)),
                            Part::solid(Outline::circle(16, 14.4, 1.15)));
    return icon;
}

const Glyph &bike()
{
    static const Glyph icon("bike", Part::body(Outline::circle(5.75, 15.75, 3.5)),
                            Part::body(Outline::circle(18.25, 15.75, 3.5)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &ship()
{
    static const Glyph icon("ship", Part::line("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &fuel()
{
    static const Glyph icon("fuel", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(3.75, 3.25, 10.5, 17.5, 2.75)),
                            Part::line(Outline::rect(6.5, 6.25, 5, 4, 1.1)));
    return icon;
}

const Glyph &parking()
{
    static const Glyph icon("parking", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &suitcase()
{
    static const Glyph icon("suitcase", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(4.25, 6.75, 15.5, 13.5, 3.25)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &tent()
{
    static const Glyph icon(
        "tent", Part::body(Outline::shape({{12, 3.75}, {21.5, 20.25}, {2.5, 20.25}}, 1.6)),
        Part::line("M12 12h.01"));
    return icon;
}

const Glyph &signpost()
{
    static const Glyph icon(
        "signpost", Part::line("M12 12h.01"),
        Part::body(
            Outline::shape({{5, 4.75}, {16.5, 4.75}, {19.5, 7.5}, {16.5, 10.25}, {5, 10.25}}, 1.2)),
        Part::body(Outline::shape({{19, 12.25}, {7.5, 12.25}, {4.5, 15}, {7.5, 17.75}, {19, 17.75}},
                                  1.2)));
    return icon;
}

const Glyph &bridge()
{
    static const Glyph icon("bridge", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &bed()
{
    static const Glyph icon("bed", Part::body(Outline::rect(5.25, 7, 5.25, 4.25, 1.5)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &binoculars()
{
    static const Glyph icon("binoculars", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(3, 8.5, 7.5, 11.75, 3)),
                            Part::body(Outline::rect(13.5, 8.5, 7.5, 11.75, 3)));
    return icon;
}

const Glyph &backpack()
{
    static const Glyph icon("backpack", Part::line("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::soft("M12 12h.01"),
                            Part::line(Outline::rect(8.75, 13, 6.5, 4.5, 1.3)));
    return icon;
}

const Glyph &road()
{
    static const Glyph icon("road", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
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
                            Part::line(Outline::circle(12, 10, 3.25)), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &ufo()
{
    static const Glyph icon("ufo", Part::soft("M8 17.25l-1 3M12 17.75v3M16 17.25l1 3"),
                            Part::line("M7.5 10.75a4.5 4.5 0 0 1 9 0"),
                            Part::body(Outline::ellipse(12, 13, 9.25, 3.6)));
    return icon;
}

const Glyph &sailboat()
{
    static const Glyph icon("sailboat", Part::line("M12 12h.01"),
                            Part::body(Outline::shape({{13, 3}, {19, 13.5}, {13, 13.5}}, 1.1)),
                            Part::body("M12 12h.01"));
    return icon;
}

const Glyph &route()
{
    static const Glyph icon("route", Part::soft("M12 12h.01"),
                            Part::body(Outline::circle(5.5, 18, 2.5)),
                            Part::body(Outline::circle(18.5, 5, 2.5)));
    return icon;
}

const Glyph &apple()
{
    static const Glyph icon(
        "apple", Part::line("M12 7.25c0-2 .9-3.5 2.75-4.5"),
        Part::body("M12 7.25c-1.2-.9-2.4-1.25-3.6-1.25-2.7 0-4.65 2.2-4.65 5.6 0 4.2 2.6 9.15 5.4 "
                   "9.15 1.05 0 1.85-.5 2.85-.5s1.8.5 2.85.5c2.8 0 5.4-4.95 5.4-9.15 "
                   "0-3.4-1.95-5.6-4.65-5.6-1.2 0-2.4.35-3.6 1.25Z"));
    return icon;
}

const Glyph &glass()
{
    static const Glyph icon("glass", Part::body("M12 12h.01"), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &wine()
{
    static const Glyph icon("wine", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &bottle()
{
    static const Glyph icon("bottle", Part::body("M12 12h.01"), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &pizza()
{
    static const Glyph icon("pizza", Part::body("M12 12h.01"),
                            Part::solid(Outline::circle(9.75, 9.25, 1.25)),
                            Part::solid(Outline::circle(14.25, 10.75, 1.25)),
                            Part::solid(Outline::circle(11.75, 14.25, 1.15)));
    return icon;
}

const Glyph &burger()
{
    static const Glyph icon("burger", Part::body("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body("M12 12h.01"));
    return icon;
}

const Glyph &egg()
{
    static const Glyph icon("egg", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &cake()
{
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
    static const Glyph icon("ice-cream",
                            Part::body(Outline::shape({{7, 12.5}, {17, 12.5}, {12, 21.5}}, 1.3)),
                            Part::body(Outline::circle(12, 8.25, 5.5)));
    return icon;
}

const Glyph &utensils()
{
    static const Glyph icon("utensils", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &bowl()
{
    static const Glyph icon("bowl", Part::soft("M12 12h.01"), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &mug()
{
    static const Glyph icon("mug", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(4.25, 6.25, 11.5, 14.5, 2.75)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &stethoscope()
{
    static const Glyph icon("stethoscope", Part::line("M12 12h.01"),
                            Part::body(Outline::circle(18, 12, 2.5)));
    return icon;
}

const Glyph &syringe()
{
    static const Glyph icon(
        "syringe", Part::line("M17.5 2.75l3.75 3.75M19.4 4.6l-2.9 2.9M5.6 18.4l-2.85 2.85"),
        Part::body(Outline::rect(9, 5, 6, 13.5, 1.6).turned(45, 12, 12)));
    return icon;
}

const Glyph &bandage()
{
    static const Glyph icon(
        "bandage", Part::body(Outline::rect(2.5, 8, 19, 8, 4).turned(-45, 12, 12)),
        Part::line(Outline::rect(9.25, 9.25, 5.5, 5.5, 1.1).turned(-45, 12, 12)));
    return icon;
}

const Glyph &tooth()
{
    static const Glyph icon("tooth", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &dumbbell()
{
    static const Glyph icon("dumbbell", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body(Outline::rect(5, 6.5, 3.5, 11, 1.6)),
                            Part::body(Outline::rect(15.5, 6.5, 3.5, 11, 1.6)));
    return icon;
}

const Glyph &football()
{
    static const Glyph icon(
        "football", Part::body(Outline::circle(12, 12, 9.25)),
        Part::soft("M12 8.25V3M15.6 10.8l5-1.6M14.2 15l3 4.2M9.8 15l-3 4.2M8.4 10.8l-5-1.6"),
        Part::line(Outline::sided(12, 12, 5, 3.9, 0, 0.6)));
    return icon;
}

const Glyph &basketball()
{
    static const Glyph icon("basketball", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &tennis()
{
    static const Glyph icon("tennis", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &virus()
{
    static const Glyph icon("virus", Part::soft(Outline::rays(12, 12, 8, 5.75, 9.5, 22.5)),
                            Part::line(Outline::rays(12, 12, 4, 5.75, 9.75, 0)),
                            Part::body(Outline::circle(12, 12, 5.5)),
                            Part::solid(Outline::circle(10.5, 10.75, 1)),
                            Part::solid(Outline::circle(13.75, 13, 1)));
    return icon;
}

const Glyph &rings()
{
    static const Glyph icon(
        "rings", Part::soft(Outline::circle(12, 12, 8.75) + Outline::circle(12, 12, 4.5)),
        Part::line(Outline::arc(12, 12, 8.75, 0, 250)),
        Part::line(Outline::arc(12, 12, 4.5, 0, 150)));
    return icon;
}

const Glyph &podium()
{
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
    static const Glyph icon("chair", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(7, 3.25, 10, 9, 2.4)),
                            Part::body(Outline::rect(5.25, 12.25, 13.5, 3.5, 1.6)));
    return icon;
}

const Glyph &fridge()
{
    static const Glyph icon("fridge", Part::body(Outline::rect(5.25, 2.75, 13.5, 18.5, 3.25)),
                            Part::line("M12 12h.01"), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &washingMachine()
{
    static const Glyph icon("washing-machine",
                            Part::body(Outline::rect(4.25, 2.75, 15.5, 18.5, 3.5)),
                            Part::soft("M12 12h.01"), Part::line(Outline::circle(12, 13.25, 4.25)));
    return icon;
}

const Glyph &outlet()
{
    static const Glyph icon("outlet", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line("M12 12h.01"), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &bathtub()
{
    static const Glyph icon("bathtub", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body("M12 12h.01"));
    return icon;
}

const Glyph &bucket()
{
    static const Glyph icon("bucket", Part::line("M12 12h.01"), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &plantPot()
{
    static const Glyph icon("plant-pot", Part::line("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::body("M12 12h.01"), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &mailbox()
{
    static const Glyph icon("mailbox", Part::soft("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &candle()
{
    static const Glyph icon("candle", Part::body("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body(Outline::rect(8.25, 10.5, 7.5, 10.25, 1.9)));
    return icon;
}

const Glyph &windowPane()
{
    static const Glyph icon("window-pane", Part::body(Outline::rect(4.25, 2.75, 15.5, 18.5, 2.75)),
                            Part::line("M12 12h.01"));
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
    static const Glyph icon("hanger", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &shirt()
{
    static const Glyph icon("shirt", Part::body("M12 12h.01"));
    return icon;
}

} // namespace Icons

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

const QList<Glyph> &Glyph::homeIcons()
{
    static const QList<Glyph> list{
        Icons::sofa(),    Icons::chair(),   Icons::fridge(),     Icons::washingMachine(),
        Icons::outlet(),  Icons::bathtub(), Icons::bucket(),     Icons::plantPot(),
        Icons::mailbox(), Icons::candle(),  Icons::windowPane(), Icons::thermostat(),
        Icons::hanger(),  Icons::shirt()};
    return list;
}
