// Transcribed icon data: the hardware and technology icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

const Glyph &desktop()
{
    static const Glyph icon("desktop", Part::soft("M9.75 17l-.75 3.5M14.25 17l.75 3.5M7.5 20.75h9"),
                            Part::body(Outline::rect(2.25, 3, 19.5, 14, 3.25)),
                            Part::line("M2.25 13.25h19.5"));
    return icon;
}

const Glyph &tower()
{
    static const Glyph icon("tower", Part::body(Outline::rect(6.25, 2.25, 11.5, 19.5, 3.25)),
                            Part::soft("M12 12h.01"),
                            Part::solid(Outline::circle(12, 16.75, 1.35)));
    return icon;
}

const Glyph &miniComputer()
{
    static const Glyph icon("mini-computer", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(2.75, 8, 18.5, 8.25, 3)),
                            Part::soft("M12 12h.01"),
                            Part::solid(Outline::circle(17.5, 12.1, 1.15)));
    return icon;
}

const Glyph &desktopBox()
{
    static const Glyph icon("desktop-box", Part::body(Outline::rect(3.75, 5, 16.5, 14, 3.75)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &serverRack()
{
    static const Glyph icon("server-rack", Part::body(Outline::rect(4.25, 2.25, 15.5, 19.5, 3.25)),
                            Part::line("M12 12h.01"), Part::solid(Outline::circle(8, 5.5, 1)),
                            Part::solid(Outline::circle(8, 12, 1)),
                            Part::solid(Outline::circle(8, 18.5, 1)), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &nas()
{
    static const Glyph icon("nas", Part::body(Outline::rect(3.25, 4.25, 17.5, 15.5, 3.5)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::solid(Outline::circle(6.75, 17.75, 0.9)));
    return icon;
}

const Glyph &hardDrive()
{
    static const Glyph icon("hard-drive", Part::body(Outline::rect(4.25, 2.75, 15.5, 18.5, 3.5)),
                            Part::line(Outline::circle(12, 10, 4.5)),
                            Part::solid(Outline::circle(12, 10, 1.25)), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &externalDrive()
{
    static const Glyph icon("external-drive", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(4.75, 3.25, 14.5, 14.5, 3.75)),
                            Part::soft("M12 12h.01"),
                            Part::solid(Outline::circle(15.25, 13.75, 1.15)));
    return icon;
}

const Glyph &hub()
{
    static const Glyph icon("hub", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(2.75, 9, 18.5, 6.75, 2.75)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &cable()
{
    static const Glyph icon("cable", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(5.25, 6.5, 6.5, 5, 1.6)));
    return icon;
}

const Glyph &charger()
{
    static const Glyph icon(
        "charger", QList<Part>{Part::line("M9.5 7.25V3.5M14.5 7.25V3.5")} +
                       QList<Part>{Part::body(Outline::rect(5.25, 7.25, 13.5, 13.5, 3.75))} +
                       Sign::bolt(12, 14, 0.9));
    return icon;
}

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

const Glyph &earbuds()
{
    static const Glyph icon("earbuds", Part::line("M12 12h.01"),
                            Part::body(Outline::circle(7.25, 7.75, 3.75)),
                            Part::body(Outline::circle(16.75, 7.75, 3.75)));
    return icon;
}

const Glyph &earbudsCase()
{
    static const Glyph icon("earbuds-case", Part::body(Outline::rect(4.25, 4.75, 15.5, 14.5, 5)),
                            Part::line("M12 12h.01"), Part::solid(Outline::circle(12, 13.9, 1.05)));
    return icon;
}

const Glyph &smartSpeaker()
{
    static const Glyph icon("smart-speaker", Part::body(Outline::rect(6, 2.75, 12, 18.5, 6)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &remote()
{
    static const Glyph icon("remote", Part::body(Outline::rect(7.75, 2.25, 8.5, 19.5, 3.75)),
                            Part::line(Outline::circle(12, 7.25, 2)), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &projector()
{
    static const Glyph icon("projector", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(2.25, 7.5, 19.5, 9.5, 3.25)),
                            Part::line(Outline::circle(15.5, 12.25, 2.75)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &vrHeadset()
{
    static const Glyph icon("vr-headset", Part::body("M12 12h.01"), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &drone()
{
    static const Glyph icon("drone", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body(Outline::rect(8.25, 9.25, 7.5, 5.5, 2)));
    return icon;
}

const Glyph &eReader()
{
    static const Glyph icon("e-reader", Part::body(Outline::rect(4.75, 2.25, 14.5, 19.5, 3.5)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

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

const Glyph &simCard()
{
    static const Glyph icon("sim-card", Part::body("M12 12h.01"), Part::soft("M12 12h.01"),
                            Part::line(Outline::rect(8, 11.5, 8, 6.25, 1.6)));
    return icon;
}

const Glyph &motherboard()
{
    static const Glyph icon("motherboard", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::soft("M12 12h.01"),
                            Part::line(Outline::rect(8.5, 8.5, 7, 7, 1.4)));
    return icon;
}

const Glyph &scanner()
{
    static const Glyph icon(
        "scanner", Part::line("M12 12h.01"), Part::body(Outline::rect(2.75, 10.5, 18.5, 8.25, 3)),
        Part::soft("M12 12h.01"), Part::solid(Outline::circle(17.5, 14.6, 1.1)));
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
    static const Glyph icon("security-camera", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(2.75, 5.25, 14, 7, 2.75)),
                            Part::body("M12 12h.01"));
    return icon;
}

const Glyph &satelliteDish()
{
    static const Glyph icon("satellite-dish", Part::soft("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::line("M12 12h.01"), Part::solid(Outline::circle(15.5, 8.5, 1.6)));
    return icon;
}

const Glyph &radar()
{
    static const Glyph icon("radar", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::soft(Outline::circle(12, 12, 5)), Part::line("M12 12h.01"),
                            Part::solid(Outline::circle(12, 12, 1.4)),
                            Part::solid(Outline::circle(8.25, 14.75, 1.05)));
    return icon;
}

const Glyph &airConditioner()
{
    static const Glyph icon("air-conditioner", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(2.25, 5, 19.5, 8.75, 3.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &usbC()
{
    static const Glyph icon("usb-c", Part::body(Outline::rect(4.25, 8, 15.5, 8, 4)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &hdmi()
{
    static const Glyph icon(
        "hdmi",
        Part::body(Outline::shape(
            {{3.25, 8}, {20.75, 8}, {20.75, 12.75}, {18, 16}, {6, 16}, {3.25, 12.75}}, 1.3)),
        Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &cassette()
{
    static const Glyph icon("cassette", Part::body(Outline::rect(2.25, 5.25, 19.5, 13.5, 3.25)),
                            Part::soft("M12 12h.01"), Part::line(Outline::circle(8, 11.25, 1.75)),
                            Part::line(Outline::circle(16, 11.25, 1.75)), Part::line("M12 12h.01"));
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
    static const Glyph icon("markdown", Part::body(Outline::rect(1.75, 5.25, 20.5, 13.5, 3.5)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &password()
{
    static const Glyph icon("password", Part::body(Outline::rect(2.25, 7, 19.5, 10, 3.75)),
                            Part::solid(Outline::circle(7.25, 12, 1.3)),
                            Part::solid(Outline::circle(11.25, 12, 1.3)), Part::soft("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &handPointer()
{
    static const Glyph icon("hand-pointer", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &resize()
{
    static const Glyph icon("resize", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &testTube()
{
    static const Glyph icon("test-tube", Part::line("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &dna()
{
    static const Glyph icon("dna", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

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

const Glyph &cpuPulse()
{
    static const Glyph icon("cpu-pulse", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(5.75, 5.75, 12.5, 12.5, 3)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &queue()
{
    static const Glyph icon("queue", Part::body(Outline::rect(3.25, 3.5, 17.5, 5.25, 1.9)),
                            Part::soft(Outline::rect(3.25, 10.75, 17.5, 4, 1.7) +
                                       Outline::rect(3.25, 16.75, 17.5, 4, 1.7)));
    return icon;
}

const Glyph &pipeline()
{
    static const Glyph icon("pipeline", Part::soft("M12 12h.01"),
                            Part::body(Outline::circle(4.75, 12, 2.25)),
                            Part::body(Outline::rect(9.25, 9.25, 5.5, 5.5, 1.5)),
                            Part::body(Outline::circle(19.25, 12, 2.25)));
    return icon;
}

const Glyph &workflow()
{
    static const Glyph icon(
        "workflow", Part::soft("M12 12h.01"), Part::body(Outline::rect(2.75, 3, 7, 6, 1.9)),
        Part::body(Outline::shape({{17, 12.25}, {21.25, 16.5}, {17, 20.75}, {12.75, 16.5}}, 0.9)));
    return icon;
}

const Glyph &container()
{
    static const Glyph icon("container", Part::body(Outline::rect(2.75, 5.25, 18.5, 13.5, 2.75)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &connect()
{
    static const Glyph icon(
        "connect", Part::soft("M2.5 12H6M18 12h3.5"), Part::line("M11.5 10.25h2M11.5 13.75h2"),
        Part::body(Outline::rect(6, 8, 5.5, 8, 2)), Part::body(Outline::rect(13.5, 8, 4.5, 8, 2)));
    return icon;
}

const Glyph &disconnect()
{
    static const Glyph icon = Glyph::off("disconnect", connect());
    return icon;
}

const Glyph &gitCompare()
{
    static const Glyph icon("git-compare", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body(Outline::circle(6, 6, 2.5)),
                            Part::body(Outline::circle(18, 18, 2.5)));
    return icon;
}

const Glyph &gitFork()
{
    static const Glyph icon(
        "git-fork", Part::line("M12 12h.01"), Part::body(Outline::circle(6.5, 5.25, 2.5)),
        Part::body(Outline::circle(17.5, 5.25, 2.5)), Part::body(Outline::circle(12, 18.75, 2.5)));
    return icon;
}

const Glyph &speech()
{
    static const Glyph icon("speech", Shared::commentBase() +
                                          QList<Part>{Part::soft("M8.75 9.5v2M15.25 9.5v2")} +
                                          QList<Part>{Part::line("M12 8v5")});
    return icon;
}

const Glyph &transcribe()
{
    static const Glyph icon("transcribe", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &summary()
{
    static const Glyph icon("summary", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &processList()
{
    static const Glyph icon("process-list", Part::body(Outline::rect(3.25, 4.25, 17.5, 15.5, 3.75)),
                            Part::soft("M12 12h.01"), Part::solid(Outline::circle(7.25, 8.5, 1.1)),
                            Part::solid(Outline::circle(7.25, 12, 1.1)),
                            Part::solid(Outline::circle(7.25, 15.5, 1.1)));
    return icon;
}

const Glyph &skull()
{
    static const Glyph icon("skull", Part::line("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::solid(Outline::circle(9, 11.5, 1.7)),
                            Part::solid(Outline::circle(15, 11.5, 1.7)));
    return icon;
}

const Glyph &hook()
{
    static const Glyph icon("hook", Part::line(Outline::circle(14.5, 5, 1.75)),
                            Part::line("M12 12h.01"));
    return icon;
}

} // namespace Icons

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
