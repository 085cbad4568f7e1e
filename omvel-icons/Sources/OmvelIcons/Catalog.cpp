// The icon catalog: the lists of the icon sets joined into named sections.
#include "Glyph.h"

#include <QHash>

namespace {

using List = const QList<Glyph> &(*)();

// One row of the table below. The lists are pointers to functions, so naming one here doesn't call
// it.
struct SectionLists {
    const char *name;
    std::initializer_list<List> lists;
};

} // namespace

// Built on the first call and kept until exit; initialising a local static is thread-safe, so
// callers may hold on to the reference.
const QList<Glyph::Section> &Glyph::sections()
{
    static const QList<Section> built = [] {
        // Row order gives the order of the sections, and the order within a row that of their
        // glyphs, which all() carries on. The arrays behind the initializer lists last no longer
        // than this table, so the glyphs are copied into the result.
        const SectionLists table[] = {
            {"Interface", {interfaceIcons, interfaceMore, interfaceSigns}},
            {"Arrows", {arrowsIcons, arrowsMore, arrowsSigns}},
            {"Keys", {keysIcons, keysMore}},
            {"Status", {statusIcons, statusMore, statusSigns}},
            {"Files", {filesIcons, filesMore, filesSigns}},
            {"Data", {dataIcons, dataMore, dataSigns}},
            {"Media", {mediaIcons, mediaMore}},
            {"Devices", {devicesIcons, devicesMore, hardwareIcons, devicesSigns}},
            {"Windows", {windowsIcons, windowsMore, windowsSigns}},
            {"People", {peopleIcons, peopleMore, peopleSigns}},
            {"Commerce", {commerceIcons, commerceMore, commerceSigns}},
            {"Development", {developmentIcons, developmentMore, techIcons}},
            {"Charts", {chartsIcons, chartsMore}},
            {"Time", {timeIcons, timeMore, timeSigns}},
            {"Text", {textIcons, textMore}},
            {"Nature", {natureIcons}},
            {"Objects", {objectsIcons}},
            {"Travel", {travelIcons}},
            {"Food", {foodIcons}},
            {"Health", {healthIcons}},
            {"Home", {homeIcons}},
            {"Symbols", {symbolsIcons}},
            {"Design", {designIcons}},
            {"Off", {offIcons}},
        };
        QList<Section> result;
        for (const SectionLists &entry : table) {
            Section section{QString::fromLatin1(entry.name), {}};
            for (const List list : entry.lists)
                section.glyphs += list();
            result.append(section);
        }
        return result;
    }();
    return built;
}

// The sections flattened in their order. A glyph listed twice stays in twice here.
const QList<Glyph> &Glyph::all()
{
    static const QList<Glyph> built = [] {
        QList<Glyph> result;
        for (const Section &section : sections())
            result += section.glyphs;
        return result;
    }();
    return built;
}

std::optional<Glyph> Glyph::named(const QString &name)
{
    static const QHash<QString, Glyph> byName = [] {
        QHash<QString, Glyph> result;
        for (const Glyph &glyph : all()) {
            // The first glyph of a name wins: if two sections list one name, the earlier section's
            // is found and the later one is passed over.
            if (!result.contains(glyph.name))
                result.insert(glyph.name, glyph);
        }
        return result;
    }();
    const auto found = byName.constFind(name);
    if (found == byName.cend())
        return std::nullopt;
    return *found;
}
