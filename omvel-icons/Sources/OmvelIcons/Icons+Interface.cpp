// Transcribed icon data: the interface icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

const Glyph &home()
{
    static const Glyph icon(
        "home",
        Part::body(Outline::shape(
            {{3.25, 10.5}, {12, 3}, {20.75, 10.5}, {20.75, 20.75}, {3.25, 20.75}}, 2.4)),
        Part::line("M9.5 20.75v-5a1.25 1.25 0 0 1 1.25-1.25h2.5a1.25 1.25 0 0 1 1.25 1.25v5"));
    return icon;
}

const Glyph &search()
{
    static const Glyph icon("search", Part::body(Outline::circle(10.75, 10.75, 7.25)),
                            Part::line("M16.1 16.1l4.9 4.9"));
    return icon;
}

const Glyph &gear()
{
    static const Glyph icon("gear", Part::body(Outline::cog(12, 12, 8, 9.6, 7.4, 0.36, 0.62, 0.9) +
                                               Outline::hole(12, 12, 3.1)));
    return icon;
}

const Glyph &sliders()
{
    static const Glyph icon(
        "sliders", Part::soft("M12 12h.01"), Part::body(Outline::circle(14.25, 6.5, 2.5)),
        Part::body(Outline::circle(9.25, 12, 2.5)), Part::body(Outline::circle(14.25, 17.5, 2.5)));
    return icon;
}

const Glyph &menu()
{
    static const Glyph icon("menu", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &more()
{
    static const Glyph icon("more", Part::solid(Outline::circle(5.25, 12, 1.7)),
                            Part::solid(Outline::circle(12, 12, 1.7)),
                            Part::solid(Outline::circle(18.75, 12, 1.7)));
    return icon;
}

const Glyph &moreVertical()
{
    static const Glyph icon("more-vertical", Part::solid(Outline::circle(12, 5.25, 1.7)),
                            Part::solid(Outline::circle(12, 12, 1.7)),
                            Part::solid(Outline::circle(12, 18.75, 1.7)));
    return icon;
}

const Glyph &grid()
{
    static const Glyph icon("grid", Part::body(Outline::rect(3.25, 3.25, 7.25, 7.25, 2.25)),
                            Part::line(Outline::rect(13.5, 3.25, 7.25, 7.25, 2.25)),
                            Part::line(Outline::rect(3.25, 13.5, 7.25, 7.25, 2.25)),
                            Part::body(Outline::rect(13.5, 13.5, 7.25, 7.25, 2.25)));
    return icon;
}

const Glyph &list()
{
    static const Glyph icon("list", Part::solid(Outline::circle(4.5, 6.5, 1.4)),
                            Part::solid(Outline::circle(4.5, 12, 1.4)),
                            Part::solid(Outline::circle(4.5, 17.5, 1.4)), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &checklist()
{
    static const Glyph icon("checklist", Part::line("M12 12h.01"), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &plus()
{
    static const Glyph icon("plus", Part::line("M12 4.75v14.5M4.75 12h14.5"));
    return icon;
}

const Glyph &minus()
{
    static const Glyph icon("minus", Part::line("M4.75 12h14.5"));
    return icon;
}

const Glyph &close()
{
    static const Glyph icon("close", Part::line("M6 6l12 12M18 6L6 18"));
    return icon;
}

const Glyph &check()
{
    static const Glyph icon("check", Part::line("M4.5 12.75l4.75 4.75L19.5 6.75"));
    return icon;
}

const Glyph &plusCircle()
{
    static const Glyph icon("plus-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &minusCircle()
{
    static const Glyph icon("minus-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &closeCircle()
{
    static const Glyph icon("close-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M9 9l6 6M15 9l-6 6"));
    return icon;
}

const Glyph &checkCircle()
{
    static const Glyph icon("check-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &arrowCircle()
{
    static const Glyph icon("arrow-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &circle()
{
    static const Glyph icon("circle", Part::line(Outline::circle(12, 12, 9.25)));
    return icon;
}

const Glyph &radio()
{
    static const Glyph icon("radio", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(12, 12, 4.25)));
    return icon;
}

const Glyph &square()
{
    static const Glyph icon("square", Part::line(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)));
    return icon;
}

const Glyph &checkSquare()
{
    static const Glyph icon("check-square", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &toggle()
{
    static const Glyph icon("toggle", Part::body(Outline::rect(1.75, 6.25, 20.5, 11.5, 5.75)),
                            Part::solid(Outline::circle(16.5, 12, 3.1)));
    return icon;
}

const Glyph &toggleOff()
{
    static const Glyph icon("toggle-off", Part::line(Outline::rect(1.75, 6.25, 20.5, 11.5, 5.75)),
                            Part::body(Outline::circle(7.75, 12, 2.6)));
    return icon;
}

const Glyph &eye()
{
    static const Glyph icon("eye",
                            Part::body("M2.5 12c1.95-4.1 5.4-6.75 9.5-6.75s7.55 2.65 9.5 "
                                       "6.75c-1.95 4.1-5.4 6.75-9.5 6.75S4.45 16.1 2.5 12Z"),
                            Part::solid(Outline::circle(12, 12, 2.9)));
    return icon;
}

const Glyph &eyeOff()
{
    static const Glyph icon("eye-off",
                            Part::body("M2.5 12c1.95-4.1 5.4-6.75 9.5-6.75s7.55 2.65 9.5 "
                                       "6.75c-1.95 4.1-5.4 6.75-9.5 6.75S4.45 16.1 2.5 12Z"),
                            Part::line("M4.5 3.5l15 17"));
    return icon;
}

const Glyph &pin()
{
    static const Glyph icon("pin", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &bookmark()
{
    static const Glyph icon(
        "bookmark",
        Part::body("M5.75 5.5A2.75 2.75 0 0 1 8.5 2.75h7a2.75 2.75 0 0 1 2.75 2.75v14.6a.9.9 0 0 "
                   "1-1.42.73L12 17.4l-4.83 3.43a.9.9 0 0 1-1.42-.73Z"));
    return icon;
}

const Glyph &bookmarkSolid()
{
    static const Glyph icon("bookmark-solid", Part::full("M12 12h.01"));
    return icon;
}

const Glyph &star()
{
    static const Glyph icon("star", Part::body(Outline::star(12, 12.6, 5, 10, 4.6, 1.3)));
    return icon;
}

const Glyph &starSolid()
{
    static const Glyph icon("star-solid", Part::full(Outline::star(12, 12.6, 5, 10, 4.6, 1.3)));
    return icon;
}

const Glyph &heart()
{
    static const Glyph icon("heart", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &heartSolid()
{
    static const Glyph icon("heart-solid", Part::full("M12 12h.01"));
    return icon;
}

const Glyph &flag()
{
    static const Glyph icon("flag", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &tag()
{
    static const Glyph icon("tag", Part::body("M12 12h.01"),
                            Part::solid(Outline::circle(8.1, 8.1, 1.5)));
    return icon;
}

const Glyph &bell()
{
    static const Glyph icon("bell", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &bellOff()
{
    static const Glyph icon("bell-off", Part::body("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &filter()
{
    static const Glyph icon(
        "filter",
        Part::body(
            "M3.5 5.35a1.1 1.1 0 0 1 1.1-1.1h14.8a1.1 1.1 0 0 1 .85 1.8l-5.75 7v5.1c0 "
            ".4-.21.76-.55.96l-2.8 1.6a1.1 1.1 0 0 1-1.65-.96v-6.7l-5.75-7a1.1 1.1 0 0 1-.25-.7Z"));
    return icon;
}

const Glyph &sort()
{
    static const Glyph icon("sort", Part::soft("M16.75 19.25V4.75M13.25 8.25l3.5-3.5 3.5 3.5"),
                            Part::line("M7.25 4.75v14.5M3.75 15.75l3.5 3.5 3.5-3.5"));
    return icon;
}

const Glyph &sortDown()
{
    static const Glyph icon("sort-down", Part::soft("M3.5 6.5h9.5M3.5 12h6.5M3.5 17.5h3.5"),
                            Part::line("M17.25 5v14.25M13.75 15.75l3.5 3.5 3.5-3.5"));
    return icon;
}

const Glyph &externalLink()
{
    static const Glyph icon("external-link", Part::tone("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &share()
{
    static const Glyph icon("share", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &download()
{
    static const Glyph icon("download", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &upload()
{
    static const Glyph icon(
        "upload",
        Part::body(
            "M3.5 14.75v2.75a3.25 3.25 0 0 0 3.25 3.25h10.5a3.25 3.25 0 0 0 3.25-3.25v-2.75"),
        Part::line("M12 14.5V3.5M7.75 7.5L12 3.25l4.25 4.25"));
    return icon;
}

const Glyph &refresh()
{
    static const Glyph icon("refresh", Part::line(Outline::arc(12, 12, 8.25, 100, 49)),
                            Part::line("M18.25 2.5v4.1h-4.1"));
    return icon;
}

const Glyph &sync()
{
    static const Glyph icon(
        "sync", Part::soft(Outline::arc(12, 12, 8.25, 105, 252)), Part::soft("M4.1 19.1v-4.6h4.6"),
        Part::line(Outline::arc(12, 12, 8.25, 285, 72)), Part::line("M19.9 4.9v4.6h-4.6"));
    return icon;
}

const Glyph &undo()
{
    static const Glyph icon("undo", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &redo()
{
    static const Glyph icon("redo", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &copy()
{
    static const Glyph icon("copy",
                            Part::soft("M5.75 15.75A2.5 2.5 0 0 1 3.25 13.25v-7.5a2.5 2.5 0 0 1 "
                                       "2.5-2.5h7.5a2.5 2.5 0 0 1 2.5 2.5"),
                            Part::body(Outline::rect(8.25, 8.25, 12.5, 12.5, 3)));
    return icon;
}

const Glyph &pencil()
{
    static const Glyph icon("pencil", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &trash()
{
    static const Glyph icon("trash", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &lock()
{
    static const Glyph icon("lock", Part::line("M7.75 10.25V7.5a4.25 4.25 0 0 1 8.5 0v2.75"),
                            Part::body(Outline::rect(4.25, 10.25, 15.5, 10.5, 3.25)),
                            Part::line("M12 14.4v2.2"));
    return icon;
}

const Glyph &unlock()
{
    static const Glyph icon("unlock", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(4.25, 10.25, 15.5, 10.5, 3.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &key()
{
    static const Glyph icon("key", Part::body(Outline::circle(7.75, 16.25, 4.75)),
                            Part::line("M11.1 12.9l9.4-9.4M16.75 7.25l3 3M13.75 10.25l2.25 2.25"));
    return icon;
}

const Glyph &shield()
{
    static const Glyph icon("shield", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &shieldCheck()
{
    static const Glyph icon("shield-check", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &bulb()
{
    static const Glyph icon("bulb", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &wand()
{
    static const Glyph icon(
        "wand", Part::soft("M20.25 11.5v3M18.75 13h3M8.5 3.5v2.5M7.25 4.75h2.5"),
        Part::line("M3.75 20.25L14 10"), Part::line("M17.25 2.75v4M15.25 4.75h4"));
    return icon;
}

const Glyph &sparkles()
{
    static const Glyph icon("sparkles", Part::body("M12 12h.01"), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &layers()
{
    static const Glyph icon(
        "layers", Part::soft("M3.5 12.25l8.5 4.5 8.5-4.5M3.5 16.5l8.5 4.5 8.5-4.5"),
        Part::body(Outline::shape({{12, 3}, {21.25, 8}, {12, 13}, {2.75, 8}}, 1.1)));
    return icon;
}

const Glyph &expand()
{
    static const Glyph icon("expand",
                            Part::line("M14.25 3.75h6v6M20 4l-6 6M9.75 20.25h-6v-6M4 20l6-6"));
    return icon;
}

const Glyph &collapse()
{
    static const Glyph icon("collapse", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &zoomIn()
{
    static const Glyph icon("zoom-in", Part::body(Outline::circle(10.75, 10.75, 7.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &zoomOut()
{
    static const Glyph icon("zoom-out", Part::body(Outline::circle(10.75, 10.75, 7.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &grip()
{
    static const Glyph icon(
        "grip", Part::solid(Outline::circle(8.5, 5.5, 1.6)),
        Part::solid(Outline::circle(15.5, 5.5, 1.6)), Part::solid(Outline::circle(8.5, 12, 1.6)),
        Part::solid(Outline::circle(15.5, 12, 1.6)), Part::solid(Outline::circle(8.5, 18.5, 1.6)),
        Part::solid(Outline::circle(15.5, 18.5, 1.6)));
    return icon;
}

const Glyph &target()
{
    static const Glyph icon("target", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::soft(Outline::circle(12, 12, 5)),
                            Part::solid(Outline::circle(12, 12, 1.6)));
    return icon;
}

const Glyph &mapPin()
{
    static const Glyph icon("map-pin", Part::body("M12 12h.01"),
                            Part::line(Outline::circle(12, 10, 2.5)));
    return icon;
}

const Glyph &compass()
{
    static const Glyph icon("compass", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &lifebuoy()
{
    static const Glyph icon(
        "lifebuoy", Part::body(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 3.75)),
        Part::line(
            "M5.5 5.5l3.85 3.85M14.65 14.65l3.85 3.85M18.5 5.5l-3.85 3.85M9.35 14.65L5.5 18.5"));
    return icon;
}

} // namespace Icons

const QList<Glyph> &Glyph::interfaceIcons()
{
    static const QList<Glyph> list{
        Icons::home(),        Icons::search(),        Icons::gear(),         Icons::sliders(),
        Icons::menu(),        Icons::more(),          Icons::moreVertical(), Icons::grid(),
        Icons::list(),        Icons::checklist(),     Icons::plus(),         Icons::minus(),
        Icons::close(),       Icons::check(),         Icons::plusCircle(),   Icons::minusCircle(),
        Icons::closeCircle(), Icons::checkCircle(),   Icons::arrowCircle(),  Icons::circle(),
        Icons::radio(),       Icons::square(),        Icons::checkSquare(),  Icons::toggle(),
        Icons::toggleOff(),   Icons::eye(),           Icons::eyeOff(),       Icons::pin(),
        Icons::bookmark(),    Icons::bookmarkSolid(), Icons::star(),         Icons::starSolid(),
        Icons::heart(),       Icons::heartSolid(),    Icons::flag(),         Icons::tag(),
        Icons::bell(),        Icons::bellOff(),       Icons::filter(),       Icons::sort(),
        Icons::sortDown(),    Icons::externalLink(),  Icons::share(),        Icons::download(),
        Icons::upload(),      Icons::refresh(),       Icons::sync(),         Icons::undo(),
        Icons::redo(),        Icons::copy(),          Icons::pencil(),       Icons::trash(),
        Icons::lock(),        Icons::unlock(),        Icons::key(),          Icons::shield(),
        Icons::shieldCheck(), Icons::bulb(),          Icons::wand(),         Icons::sparkles(),
        Icons::layers(),      Icons::expand(),        Icons::collapse(),     Icons::zoomIn(),
        Icons::zoomOut(),     Icons::grip(),          Icons::target(),       Icons::mapPin(),
        Icons::compass(),     Icons::lifebuoy()};
    return list;
}
