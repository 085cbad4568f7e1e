// Transcribed icon data: the media, device and window icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

const Outline &wedge()
{
    static const Outline outline = Outline::shape({{6.5, 3.6}, {20, 12}, {6.5, 20.4}}, 2.2);
    return outline;
}

const Outline &wedges()
{
    static const Outline outline = Outline::shape({{2.75, 5.25}, {11.25, 12}, {2.75, 18.75}}, 1.7) +
                                   Outline::shape({{12.5, 5.25}, {21, 12}, {12.5, 18.75}}, 1.7);
    return outline;
}

const Outline &batteryCell()
{
    static const Outline outline = Outline::rect(2.25, 6.75, 17.25, 10.5, 3.25);
    return outline;
}

const Outline &pane()
{
    static const Outline outline = Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75);
    return outline;
}

} // namespace Shared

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

const Glyph &playAllSolid()
{
    static const Glyph icon("play-all-solid", Part::full(Shared::wedges()));
    return icon;
}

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

const Glyph &stopSolid()
{
    static const Glyph icon("stop-solid", Part::full(Outline::rect(4.75, 4.75, 14.5, 14.5, 3.75)));
    return icon;
}

const Glyph &record()
{
    static const Glyph icon("record", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(12, 12, 4.25)));
    return icon;
}

const Glyph &skipBack()
{
    static const Glyph icon(
        "skip-back", Part::body(Outline::shape({{19.75, 4.75}, {8.5, 12}, {19.75, 19.25}}, 1.9)),
        Part::line("M4.75 5v14"));
    return icon;
}

const Glyph &skipForward()
{
    static const Glyph icon(
        "skip-forward", Part::body(Outline::shape({{4.25, 4.75}, {15.5, 12}, {4.25, 19.25}}, 1.9)),
        Part::line("M12 12h.01"));
    return icon;
}

const Glyph &volume()
{
    static const Glyph icon(
        "volume",
        Part::body("M2.75 9.9c0-.7.56-1.25 1.25-1.25h2.9l4.35-3.7a1 1 0 0 1 1.65.76v12.58a1 1 0 0 "
                   "1-1.65.76l-4.35-3.7H4c-.69 0-1.25-.56-1.25-1.25Z"),
        Part::soft("M18.75 6a8.5 8.5 0 0 1 0 12"), Part::line("M16.25 9a4.25 4.25 0 0 1 0 6"));
    return icon;
}

const Glyph &volumeOff()
{
    static const Glyph icon("volume-off", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &mic()
{
    static const Glyph icon("mic", Part::body(Outline::rect(8.5, 2.75, 7, 11.75, 3.5)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &micOff()
{
    static const Glyph icon("mic-off", Part::body(Outline::rect(8.5, 2.75, 7, 11.75, 3.5)),
                            Part::line("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &waveform()
{
    static const Glyph icon("waveform", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &music()
{
    static const Glyph icon("music", Part::line("M12 12h.01"),
                            Part::body(Outline::circle(6.25, 17.75, 2.75)),
                            Part::body(Outline::circle(16.75, 15.75, 2.75)));
    return icon;
}

const Glyph &video()
{
    static const Glyph icon("video", Part::body(Outline::rect(2.25, 5.75, 13.5, 12.5, 3.25)),
                            Part::body("M12 12h.01"));
    return icon;
}

const Glyph &camera()
{
    static const Glyph icon("camera", Part::body("M12 12h.01"),
                            Part::line(Outline::circle(12, 12.75, 3.5)));
    return icon;
}

const Glyph &presentation()
{
    static const Glyph icon("presentation", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(2.75, 3.75, 18.5, 12.75, 2.75)));
    return icon;
}

const Glyph &captions()
{
    static const Glyph icon("captions", Part::body(Outline::rect(2.75, 4.75, 18.5, 14.5, 3.5)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &headphones()
{
    static const Glyph icon("headphones", Part::line("M12 12h.01"),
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

const Glyph &memory()
{
    static const Glyph icon("memory", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(2.25, 6, 19.5, 9.75, 2.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &disk()
{
    static const Glyph icon("disk", Part::body("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::solid(Outline::circle(17.5, 16.1, 1.2)));
    return icon;
}

const Glyph &battery()
{
    static const Glyph icon("battery", Part::body(Shared::batteryCell()),
                            Part::solid(Outline::rect(5, 9.5, 8.5, 5, 1.2)),
                            Part::line("M22 10.5v3"));
    return icon;
}

const Glyph &batteryCharging()
{
    static const Glyph icon("battery-charging", Part::body(Shared::batteryCell()),
                            Part::line("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &batteryLow()
{
    static const Glyph icon("battery-low", Part::body(Shared::batteryCell()),
                            Part::solid(Outline::rect(5, 9.5, 3, 5, 1.2)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &plug()
{
    static const Glyph icon("plug", Part::line("M12 12h.01"), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &power()
{
    static const Glyph icon("power", Part::line("M12 2.75v8.5"),
                            Part::line(Outline::arc(12, 12.75, 8.25, 35, 325)));
    return icon;
}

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

const Glyph &thermometer()
{
    static const Glyph icon("thermometer", Part::body("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::solid(Outline::circle(12, 17.4, 1.9)));
    return icon;
}

const Glyph &gauge()
{
    static const Glyph icon("gauge", Part::body("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::solid(Outline::circle(12, 15.25, 1.6)));
    return icon;
}

const Glyph &wifi()
{
    static const Glyph icon("wifi", Part::line(Outline::arc(12, 18.5, 12.25, 313, 47)),
                            Part::line(Outline::arc(12, 18.5, 7.9, 315, 45)),
                            Part::line(Outline::arc(12, 18.5, 3.75, 318, 42)),
                            Part::solid(Outline::circle(12, 18.6, 1.3)));
    return icon;
}

const Glyph &bluetooth()
{
    static const Glyph icon("bluetooth", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &signal()
{
    static const Glyph icon("signal", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &globe()
{
    static const Glyph icon("globe", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &network()
{
    static const Glyph icon(
        "network", Part::soft("M12 12h.01"), Part::body(Outline::circle(12, 5.25, 2.5)),
        Part::body(Outline::circle(5.25, 18, 2.5)), Part::body(Outline::circle(18.75, 18, 2.5)));
    return icon;
}

const Glyph &display()
{
    static const Glyph icon("display", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(2.25, 3.5, 19.5, 13.25, 3)));
    return icon;
}

const Glyph &laptop()
{
    static const Glyph icon("laptop", Part::body(Outline::rect(4, 4.25, 16, 11.5, 2.75)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &phone()
{
    static const Glyph icon("phone", Part::body(Outline::rect(6.25, 2.25, 11.5, 19.5, 3.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &keyboard()
{
    static const Glyph icon("keyboard", Part::body(Outline::rect(1.75, 5.75, 20.5, 12.5, 3.25)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &mouse()
{
    static const Glyph icon("mouse", Part::body(Outline::rect(6.25, 2.75, 11.5, 18.5, 5.75)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &printer()
{
    static const Glyph icon("printer", Part::line("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &window()
{
    static const Glyph icon(
        "window",
        Part::tone("M2.75 9V7.5A3.75 3.75 0 0 1 6.5 3.75h11a3.75 3.75 0 0 1 3.75 3.75V9Z"),
        Part::line(Shared::pane()), Part::line("M2.75 9h18.5"),
        Part::solid(Outline::circle(6.4, 6.4, 0.95)), Part::solid(Outline::circle(9.4, 6.4, 0.95)));
    return icon;
}

const Glyph &windowStack()
{
    static const Glyph icon("window-stack", Part::soft("M12 12h.01"),
                            Part::body(Outline::rect(2.75, 7, 15, 13.75, 3.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &tab()
{
    static const Glyph icon("tab", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &sidebar()
{
    static const Glyph icon("sidebar", Part::tone("M12 12h.01"), Part::line(Shared::pane()),
                            Part::line("M12 12h.01"));
    return icon;
}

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
    static const Glyph icon("panel-bottom", Part::tone("M12 12h.01"), Part::line(Shared::pane()),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &tileLeft()
{
    static const Glyph icon("tile-left", Part::tone("M12 12h.01"), Part::line(Shared::pane()),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &tileRight()
{
    static const Glyph icon("tile-right", Part::tone("M12 12h.01"), Part::line(Shared::pane()),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &tileTop()
{
    static const Glyph icon("tile-top", Part::tone("M12 12h.01"), Part::line(Shared::pane()),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &tileBottom()
{
    static const Glyph icon("tile-bottom", Part::tone("M12 12h.01"), Part::line(Shared::pane()),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &tileQuarter()
{
    static const Glyph icon("tile-quarter", Part::tone("M12 12h.01"), Part::line(Shared::pane()),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &columns()
{
    static const Glyph icon("columns", Part::tone("M12 12h.01"), Part::tone("M12 12h.01"),
                            Part::line(Shared::pane()), Part::line("M12 12h.01"));
    return icon;
}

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

const Glyph &fullscreen()
{
    static const Glyph icon("fullscreen", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &menuBar()
{
    static const Glyph icon("menu-bar", Part::body(Outline::rect(1.75, 7.25, 20.5, 9.5, 3.25)),
                            Part::solid(Outline::circle(6, 12, 1.25)), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &dock()
{
    static const Glyph icon("dock", Part::line(Outline::rect(2.25, 3.75, 19.5, 16.5, 3.75)),
                            Part::body(Outline::rect(5.75, 13.5, 12.5, 4, 1.75)));
    return icon;
}

const Glyph &notch()
{
    static const Glyph icon("notch", Part::line(Outline::rect(2.25, 4.25, 19.5, 15.5, 3.75)),
                            Part::full("M12 12h.01"));
    return icon;
}

const Glyph &pictureInPicture()
{
    static const Glyph icon("picture-in-picture", Part::line(Shared::pane()),
                            Part::body(Outline::rect(11.25, 11.5, 7.25, 6, 1.75)));
    return icon;
}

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
