// Transcribed icon data: the people, commerce, development, chart, time and text icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

const Glyph &person()
{
    static const Glyph icon("person", Part::body(Outline::circle(12, 7.5, 4.25)),
                            Part::body("M4.25 19.4c0-3 3.4-4.9 7.75-4.9s7.75 1.9 7.75 4.9a1.35 "
                                       "1.35 0 0 1-1.35 1.35H5.6a1.35 1.35 0 0 1-1.35-1.35Z"));
    return icon;
}

const Glyph &people()
{
    static const Glyph icon("people", Part::soft("M12 12h.01"),
                            Part::body(Outline::circle(9, 7.75, 3.75)), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &personAdd()
{
    static const Glyph icon("person-add", Part::body(Outline::circle(9.5, 7.75, 3.75)),
                            Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &robot()
{
    static const Glyph icon("robot", Part::body(Outline::rect(3.25, 7.5, 17.5, 13, 4.25)),
                            Part::solid(Outline::circle(8.75, 13.75, 1.6)),
                            Part::solid(Outline::circle(15.25, 13.75, 1.6)),
                            Part::line("M12 7.5V5"), Part::solid(Outline::circle(12, 3.6, 1.6)));
    return icon;
}

const Glyph &mail()
{
    static const Glyph icon("mail", Part::body(Outline::rect(2.75, 4.75, 18.5, 14.5, 3.5)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &send()
{
    static const Glyph icon("send", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &chat()
{
    static const Glyph icon("chat", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &comment()
{
    static const Glyph icon("comment", Part::body("M12 12h.01"), Part::soft("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &at()
{
    static const Glyph icon("at", Part::line(Outline::circle(12, 12, 3.75)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &megaphone()
{
    static const Glyph icon("megaphone", Part::body("M12 12h.01"), Part::soft("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &thumbUp()
{
    static const Glyph icon("thumb-up", Part::body(Outline::rect(2.75, 10.5, 4.75, 10, 1.75)),
                            Part::body("M12 12h.01"));
    return icon;
}

const Glyph &smile()
{
    static const Glyph icon("smile", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::solid(Outline::circle(8.9, 9.9, 1.2)),
                            Part::solid(Outline::circle(15.1, 9.9, 1.2)), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cart()
{
    static const Glyph icon("cart", Part::line("M2.5 3.75h1.7c.72 0 1.34.5 1.47 1.2l.33 1.8"),
                            Part::body("M6 6.75h13.5a1.25 1.25 0 0 1 1.22 1.53l-1.3 5.5a2.25 2.25 "
                                       "0 0 1-2.2 1.72H9.55a2.25 2.25 0 0 1-2.2-1.83Z"),
                            Part::solid(Outline::circle(9.5, 19.4, 1.65)),
                            Part::solid(Outline::circle(17, 19.4, 1.65)));
    return icon;
}

const Glyph &bag()
{
    static const Glyph icon("bag", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &card()
{
    static const Glyph icon("card", Part::body(Outline::rect(2.25, 4.75, 19.5, 14.5, 3.5)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &receipt()
{
    static const Glyph icon("receipt", Part::body("M12 12h.01"), Part::soft("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &gift()
{
    static const Glyph icon("gift", Part::body(Outline::rect(2.75, 7.5, 18.5, 4.5, 1.6)),
                            Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &ticket()
{
    static const Glyph icon("ticket", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &percent()
{
    static const Glyph icon("percent", Part::line("M12 12h.01"),
                            Part::body(Outline::circle(7, 7, 2.9)),
                            Part::body(Outline::circle(17, 17, 2.9)));
    return icon;
}

const Glyph &coin()
{
    static const Glyph icon("coin", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &crown()
{
    static const Glyph icon("crown", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &badgeCheck()
{
    static const Glyph icon("badge-check", Part::body(Outline::star(12, 12, 8, 10, 8.3, 1.8)),
                            Part::line("M8.4 12.2l2.5 2.5 4.6-5"));
    return icon;
}

const Glyph &trophy()
{
    static const Glyph icon("trophy", Part::line("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &rocket()
{
    static const Glyph icon("rocket", Part::body("M12 12h.01"),
                            Part::line(Outline::circle(12, 9.5, 1.75)), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &fire()
{
    static const Glyph icon("fire", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &code()
{
    static const Glyph icon("code", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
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
    static const Glyph icon("bug", Part::soft("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &gitBranch()
{
    static const Glyph icon(
        "git-branch", Part::line("M12 12h.01"), Part::body(Outline::circle(6.5, 5.5, 2.75)),
        Part::body(Outline::circle(6.5, 18.5, 2.75)), Part::body(Outline::circle(17.5, 7, 2.75)));
    return icon;
}

const Glyph &gitCommit()
{
    static const Glyph icon("git-commit", Part::line("M12 12h.01"),
                            Part::body(Outline::circle(12, 12, 4)));
    return icon;
}

const Glyph &puzzle()
{
    static const Glyph icon("puzzle", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &flask()
{
    static const Glyph icon("flask", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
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
    static const Glyph icon(
        "link", Part::soft("M13.75 10.25a4.25 4.25 0 0 0-6 0l-3 3a4.25 4.25 0 0 0 6 6l1.1-1.1"),
        Part::line("M10.25 13.75a4.25 4.25 0 0 0 6 0l3-3a4.25 4.25 0 0 0-6-6l-1.1 1.1"));
    return icon;
}

const Glyph &chartBar()
{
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
    static const Glyph icon("chart-pie", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &trendUp()
{
    static const Glyph icon("trend-up", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &trendDown()
{
    static const Glyph icon("trend-down", Part::line("M12 12h.01"));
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
    static const Glyph icon("timer", Part::body(Outline::circle(12, 13.25, 8)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &hourglass()
{
    static const Glyph icon("hourglass", Part::line("M12 12h.01"), Part::body("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &history()
{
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
    static const Glyph icon("moon", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &droplet()
{
    static const Glyph icon("droplet", Part::body("M12 12h.01"));
    return icon;
}

const Glyph &leaf()
{
    static const Glyph icon("leaf", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &coffee()
{
    static const Glyph icon("coffee", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &bold()
{
    static const Glyph icon(
        "bold",
        Part::line("M7.25 4.75h6a3.5 3.5 0 0 1 0 7h-6ZM7.25 11.75h7a3.75 3.75 0 0 1 0 7.5h-7Z"));
    return icon;
}

const Glyph &italic()
{
    static const Glyph icon("italic", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &underline()
{
    static const Glyph icon("underline", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &alignLeft()
{
    static const Glyph icon("align-left", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &textCursor()
{
    static const Glyph icon("text-cursor", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &scissors()
{
    static const Glyph icon("scissors", Part::line("M12 12h.01"),
                            Part::body(Outline::circle(6.25, 6.75, 2.9)),
                            Part::body(Outline::circle(6.25, 17.25, 2.9)));
    return icon;
}

const Glyph &eraser()
{
    static const Glyph icon("eraser", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &palette()
{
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
    static const Glyph icon("crop", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &languages()
{
    static const Glyph icon("languages", Part::line("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

} // namespace Icons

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
