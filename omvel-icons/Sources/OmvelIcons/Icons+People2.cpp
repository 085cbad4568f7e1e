// Transcribed icon data: more people, commerce, development and chart icons.
#include "IconsShared.h"

using Part = Glyph::Part;

namespace Icons {

namespace Shared {

const Outline &figureHead()
{
    static const Outline outline = Outline::circle(9, 7.75, 3.75);
    return outline;
}

const Outline &face()
{
    static const Outline outline = Outline::circle(12, 12, 9.25);
    return outline;
}

} // namespace Shared

const Glyph &personCircle()
{
    static const Glyph icon("person-circle", Part::body(Shared::face()),
                            Part::line(Outline::circle(12, 9.75, 3)),
                            Part::line("M6.4 18.5c1-2.3 3.1-3.75 5.6-3.75s4.6 1.45 5.6 3.75"));
    return icon;
}

const Glyph &personCheck()
{
    static const Glyph icon("person-check", Part::body(Shared::figureHead()),
                            Part::body("M2.5 19.5c0-2.8 2.85-4.5 6.5-4.5s6.5 1.7 6.5 4.5c0 .7-.55 "
                                       "1.25-1.25 1.25H3.75c-.7 0-1.25-.55-1.25-1.25Z"),
                            Part::line("M16 9l2 2 3.5-4"));
    return icon;
}

const Glyph &personMinus()
{
    static const Glyph icon("person-minus", Part::body(Shared::figureHead()),
                            Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &personX()
{
    static const Glyph icon("person-x", Part::body(Shared::figureHead()), Part::body("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &team()
{
    static const Glyph icon("team", Part::soft("M12 12h.01"),
                            Part::body(Outline::circle(12, 8, 3.5)), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &idCard()
{
    static const Glyph icon("id-card", Part::body(Outline::rect(2.25, 4.75, 19.5, 14.5, 3.5)),
                            Part::line(Outline::circle(8.25, 10.5, 2)), Part::line("M12 12h.01"),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &frown()
{
    static const Glyph icon("frown", Part::body(Shared::face()),
                            Part::solid(Outline::circle(9, 10, 1.2)),
                            Part::solid(Outline::circle(15, 10, 1.2)), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &meh()
{
    static const Glyph icon("meh", Part::body(Shared::face()),
                            Part::solid(Outline::circle(9, 10, 1.2)),
                            Part::solid(Outline::circle(15, 10, 1.2)), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &mailOpen()
{
    static const Glyph icon("mail-open", Part::body("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &reply()
{
    static const Glyph icon(
        "reply", Part::line("M9.5 5.25L3.75 11l5.75 5.75M3.75 11h9a7.5 7.5 0 0 1 7.5 7.5v.5"));
    return icon;
}

const Glyph &replyAll()
{
    static const Glyph icon("reply-all", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &forward()
{
    static const Glyph icon(
        "forward",
        Part::line(
            Outline("M9.5 5.25L3.75 11l5.75 5.75M3.75 11h9a7.5 7.5 0 0 1 7.5 7.5v.5").mirrored()));
    return icon;
}

const Glyph &phoneCall()
{
    static const Glyph icon("phone-call", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body("M12 12h.01"));
    return icon;
}

const Glyph &chats()
{
    static const Glyph icon("chats", Part::soft("M12 12h.01"), Part::body("M12 12h.01"));
    return icon;
}

const Glyph &wallet()
{
    static const Glyph icon("wallet", Part::soft("M6 5.75l8.9-2.6a1.5 1.5 0 0 1 1.9 1.45v1.15"),
                            Part::body(Outline::rect(2.75, 5.75, 18.5, 14.5, 3.5)),
                            Part::line("M21.25 10.75h-4.5a2.25 2.25 0 0 0 0 4.5h4.5"));
    return icon;
}

const Glyph &bank()
{
    static const Glyph icon("bank",
                            Part::body(Outline::shape({{12, 2.75}, {21, 8.5}, {3, 8.5}}, 1.3)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &dollar()
{
    static const Glyph icon("dollar", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &cash()
{
    static const Glyph icon("cash", Part::body(Outline::rect(2.25, 5.75, 19.5, 12.5, 3)),
                            Part::line(Outline::circle(12, 12, 2.75)), Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &coins()
{
    static const Glyph icon("coins", Part::soft(Outline::arc(15.25, 8.75, 6, 285, 165)),
                            Part::body(Outline::circle(9, 14.5, 6.25)), Part::line("M9 11.9v5.2"));
    return icon;
}

const Glyph &percentCircle()
{
    static const Glyph icon("percent-circle", Part::body(Outline::circle(12, 12, 9.25)),
                            Part::line("M12 12h.01"), Part::solid(Outline::circle(9.1, 9.1, 1.3)),
                            Part::solid(Outline::circle(14.9, 14.9, 1.3)));
    return icon;
}

const Glyph &store()
{
    static const Glyph icon("store", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body("M12 12h.01"));
    return icon;
}

const Glyph &truck()
{
    static const Glyph icon("truck", Part::body(Outline::rect(1.75, 5.5, 12.5, 11, 2.5)),
                            Part::body("M12 12h.01"), Part::full(Outline::circle(6.5, 17.5, 1.75)),
                            Part::full(Outline::circle(17.25, 17.5, 1.75)));
    return icon;
}

const Glyph &certificate()
{
    static const Glyph icon("certificate", Part::body(Outline::rect(2.75, 3.5, 18.5, 13, 3)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::full(Outline::circle(16.25, 13.75, 2.25)));
    return icon;
}

const Glyph &calculator()
{
    static const Glyph icon("calculator", Part::body(Outline::rect(4.25, 2.75, 15.5, 18.5, 3.5)),
                            Part::line(Outline::rect(7.75, 6, 8.5, 3.5, 1.1)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &briefcase()
{
    static const Glyph icon("briefcase", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(2.75, 7, 18.5, 13.25, 3.25)),
                            Part::soft("M12 12h.01"));
    return icon;
}

const Glyph &building()
{
    static const Glyph icon("building", Part::body(Outline::rect(5.25, 2.75, 13.5, 18.5, 3)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &gem()
{
    static const Glyph icon("gem", Part::body("M12 12h.01"), Part::soft("M12 12h.01"),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &gitMerge()
{
    static const Glyph icon(
        "git-merge", Part::line("M6.5 8.25v7.5M6.5 8.25c0 3 2.4 4.25 5.5 4.25h2.75"),
        Part::body(Outline::circle(6.5, 5.5, 2.75)), Part::body(Outline::circle(6.5, 18.5, 2.75)),
        Part::body(Outline::circle(17.5, 12.5, 2.75)));
    return icon;
}

const Glyph &gitPullRequest()
{
    static const Glyph icon("git-pull-request", Part::soft("M12 12h.01"), Part::line("M12 12h.01"),
                            Part::body(Outline::circle(6.5, 5.5, 2.75)),
                            Part::body(Outline::circle(6.5, 18.5, 2.75)),
                            Part::body(Outline::circle(17.5, 18.5, 2.75)));
    return icon;
}

const Glyph &variable()
{
    static const Glyph icon("variable", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &regex()
{
    static const Glyph icon("regex", Part::line("M12 12h.01"),
                            Part::full(Outline::rect(5, 15, 4, 4, 1.1)));
    return icon;
}

const Glyph &diff()
{
    static const Glyph icon("diff", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &hammer()
{
    static const Glyph icon(
        "hammer", Part::body(Outline::rect(10.4, 9.5, 3.2, 10.75, 1.4).turned(40, 12, 12)),
        Part::body(Outline::rect(5.75, 4, 12.5, 5.5, 1.75).turned(40, 12, 12)));
    return icon;
}

const Glyph &breakpoint()
{
    static const Glyph icon(
        "breakpoint",
        Part::body(Outline::shape({{3.25, 7}, {14.5, 7}, {20.75, 12}, {14.5, 17}, {3.25, 17}}, 2)));
    return icon;
}

const Glyph &asterisk()
{
    static const Glyph icon("asterisk", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &wall()
{
    static const Glyph icon("wall", Part::body(Outline::rect(2.75, 4.25, 18.5, 15.5, 3.25)),
                            Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &codeBlock()
{
    static const Glyph icon("code-block", Part::body(Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &lambda()
{
    static const Glyph icon("lambda", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &parentheses()
{
    static const Glyph icon("parentheses", Part::line("M12 12h.01"));
    return icon;
}

const Glyph &slashSquare()
{
    static const Glyph icon("slash-square", Part::body(Outline::rect(3.25, 3.25, 17.5, 17.5, 4.25)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &graph()
{
    static const Glyph icon(
        "graph", Part::soft("M12 12h.01"), Part::body(Outline::circle(5.5, 6, 2.5)),
        Part::body(Outline::circle(18.5, 7.5, 2.5)), Part::body(Outline::circle(8, 18.5, 2.5)),
        Part::body(Outline::circle(17.5, 17, 2.25)));
    return icon;
}

const Glyph &kanban()
{
    static const Glyph icon("kanban", Part::body(Outline::rect(3.25, 3.75, 5, 13, 1.75)),
                            Part::body(Outline::rect(9.5, 3.75, 5, 8, 1.75)),
                            Part::body(Outline::rect(15.75, 3.75, 5, 16.5, 1.75)));
    return icon;
}

const Glyph &chartArea()
{
    static const Glyph icon(
        "chart-area", Part::tone("M3.75 16l4.25-5 3.5 3 4.5-7 4.25 4.5v8.75H3.75Z"),
        Part::soft("M3.5 20.5h17"), Part::line("M3.75 16l4.25-5 3.5 3 4.5-7 4.25 4.5"));
    return icon;
}

const Glyph &chartDonut()
{
    static const Glyph icon(
        "chart-donut", Part::body(Outline::circle(12, 12, 9.25) + Outline::hole(12, 12, 4)),
        Part::line(Outline::circle(12, 12, 4)), Part::line("M12 2.75V8M15.5 14l4.6 2.6"));
    return icon;
}

const Glyph &chartScatter()
{
    static const Glyph icon("chart-scatter", Part::soft("M12 12h.01"),
                            Part::solid(Outline::circle(8.5, 14.75, 1.6)),
                            Part::solid(Outline::circle(12.25, 10.25, 1.6)),
                            Part::solid(Outline::circle(16, 13.25, 1.6)),
                            Part::solid(Outline::circle(18.5, 6.25, 1.6)));
    return icon;
}

const Glyph &chartBarHorizontal()
{
    static const Glyph icon("chart-bar-horizontal",
                            Part::body(Outline::rect(3.25, 3.25, 12, 4.75, 1.6)),
                            Part::body(Outline::rect(3.25, 9.6, 17.5, 4.75, 1.6)),
                            Part::body(Outline::rect(3.25, 16, 8, 4.75, 1.6)));
    return icon;
}

const Glyph &sparkline()
{
    static const Glyph icon("sparkline", Part::soft("M12 12h.01"), Part::line("M12 12h.01"));
    return icon;
}

const Glyph &heatmap()
{
    static const Glyph icon(
        "heatmap", Part::solid(Outline::rect(3.25, 3.25, 5, 5, 1.4)),
        Part::solid(Outline::rect(9.5, 9.5, 5, 5, 1.4)),
        Part::solid(Outline::rect(15.75, 15.75, 5, 5, 1.4)),
        Part::tone(Outline::rect(9.5, 3.25, 5, 5, 1.4)),
        Part::tone(Outline::rect(3.25, 9.5, 5, 5, 1.4)),
        Part::tone(Outline::rect(15.75, 9.5, 5, 5, 1.4)),
        Part::tone(Outline::rect(9.5, 15.75, 5, 5, 1.4)),
        Part::soft(Outline::rect(16.2, 3.7, 4.1, 4.1, 1) + Outline::rect(3.7, 16.2, 4.1, 4.1, 1)));
    return icon;
}

const Glyph &treemap()
{
    static const Glyph icon("treemap", Part::tone("M12 12h.01"), Part::soft("M12 12h.01"),
                            Part::line(Outline::rect(2.75, 3.75, 18.5, 16.5, 3.75)),
                            Part::line("M12 12h.01"));
    return icon;
}

const Glyph &gantt()
{
    static const Glyph icon("gantt", Part::body(Outline::rect(3.25, 4, 9, 4.25, 1.5)),
                            Part::body(Outline::rect(8, 9.9, 10, 4.25, 1.5)),
                            Part::body(Outline::rect(13, 15.75, 7.75, 4.25, 1.5)));
    return icon;
}

const Glyph &dashboard()
{
    static const Glyph icon("dashboard", Part::body(Outline::rect(3.25, 3.25, 7.5, 10.5, 2.4)),
                            Part::body(Outline::rect(13.25, 10.25, 7.5, 10.5, 2.4)),
                            Part::soft(Outline::rect(13.25, 3.25, 7.5, 4.5, 1.9) +
                                       Outline::rect(3.25, 16.25, 7.5, 4.5, 1.9)));
    return icon;
}

const Glyph &candles()
{
    static const Glyph icon("candles", Part::line("M12 12h.01"),
                            Part::body(Outline::rect(4.75, 7, 4.5, 8, 1.3)),
                            Part::full(Outline::rect(14.75, 9, 4.5, 7, 1.3)));
    return icon;
}

const Glyph &chartCombo()
{
    static const Glyph icon("chart-combo", Part::body(Outline::rect(3.25, 13, 4.25, 7.75, 1.4)),
                            Part::body(Outline::rect(9.9, 10.5, 4.25, 10.25, 1.4)),
                            Part::body(Outline::rect(16.5, 14.5, 4.25, 6.25, 1.4)),
                            Part::line("M12 12h.01"));
    return icon;
}

} // namespace Icons

const QList<Glyph> &Glyph::peopleMore()
{
    static const QList<Glyph> list{
        Icons::personCircle(), Icons::personCheck(), Icons::personMinus(), Icons::personX(),
        Icons::team(),         Icons::idCard(),      Icons::frown(),       Icons::meh(),
        Icons::mailOpen(),     Icons::reply(),       Icons::replyAll(),    Icons::forward(),
        Icons::phoneCall(),    Icons::chats()};
    return list;
}

const QList<Glyph> &Glyph::commerceMore()
{
    static const QList<Glyph> list{Icons::wallet(),     Icons::bank(),      Icons::dollar(),
                                   Icons::cash(),       Icons::coins(),     Icons::percentCircle(),
                                   Icons::store(),      Icons::truck(),     Icons::certificate(),
                                   Icons::calculator(), Icons::briefcase(), Icons::building(),
                                   Icons::gem()};
    return list;
}

const QList<Glyph> &Glyph::developmentMore()
{
    static const QList<Glyph> list{
        Icons::gitMerge(),    Icons::gitPullRequest(), Icons::variable(),   Icons::regex(),
        Icons::diff(),        Icons::hammer(),         Icons::breakpoint(), Icons::asterisk(),
        Icons::wall(),        Icons::codeBlock(),      Icons::lambda(),     Icons::parentheses(),
        Icons::slashSquare(), Icons::graph(),          Icons::kanban()};
    return list;
}

const QList<Glyph> &Glyph::chartsMore()
{
    static const QList<Glyph> list{
        Icons::chartArea(), Icons::chartDonut(), Icons::chartScatter(), Icons::chartBarHorizontal(),
        Icons::sparkline(), Icons::heatmap(),    Icons::treemap(),      Icons::gantt(),
        Icons::dashboard(), Icons::candles(),    Icons::chartCombo()};
    return list;
}
