/*
 * Builds a list of searchable titles and matches a typed text against it. entries() assembles the
 * index from the section titles and the terms of the pages, and results() splits the text into
 * words, ranks the index against them with rankOf(), sorts by rank and drops repeats by id. Words
 * and titles both pass through fold() before they are compared, so the two sides always meet in
 * the same form. Nothing is kept between calls, so a search reads the titles in the language of
 * that moment.
 */
#include "Settings/SettingsSearch.h"

#include "Look/FigureFont.h"
#include "Look/Theme.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <optional>

namespace SettingsSearch {

namespace {

using Section = SettingsView::Section;

// A text without a translation in this context comes back as written, so the index holds the
// source wording then.
QString term(const char *text)
{
    return QCoreApplication::translate("SettingsSearch", text);
}

// A label the page shows, under the page's own translation.
QString label(const char *page, const char *text)
{
    // Page and text must equal the entry in the translations exactly; otherwise the lookup falls
    // back to the source text and the search shows a different label from the page.
    return QCoreApplication::translate(page, text);
}

} // namespace

namespace {

QStringList themeTitles()
{
    QStringList themes;
    for (Theme theme : Themes::all())
        themes.append(Themes::title(theme));
    return themes;
}

// The list of kinds is written out here, so a new kind is found by the search only once it is
// added to it.
QStringList fontTitles()
{
    QStringList fonts;
    for (FigureFont::Kind kind :
         {FigureFont::Kind::system, FigureFont::Kind::mono, FigureFont::Kind::rounded,
          FigureFont::Kind::serif, FigureFont::Kind::pixel})
        fonts.append(FigureFont(kind).title());
    //: Settings search term: choose another font
    fonts.append(term("Other…"));
    return fonts;
}

QStringList aboutTitles()
{
    return {//: Settings search term
            term("Version"),
            //: Settings search term
            term("Updates"),
            //: Settings search term: the welcome window
            term("Welcome"),
            //: Settings search term
            term("Feedback"), label("AboutSettings", "Diagnostic Report"),
            label("AboutSettings", "Acknowledgements"), QStringLiteral("DuckDB")};
}

} // namespace

// For example "general/Reopen files at launch". The first part is a fixed key but the title is
// translated, so an id holds only within one language.
QString Entry::id() const
{
    return SettingsView::raw(section) + u'/' + title;
}

QList<Entry> entries()
{
    QList<Entry> made;
    // The sections come first, so among matches of equal rank a section's own title stands ahead
    // of the terms inside the pages.
    for (Section section : SettingsView::sections())
        made.append({section, SettingsView::title(section)});
    const auto add = [&made](Section section, const QStringList &titles) {
        for (const QString &title : titles)
            made.append({section, title});
    };
    add(Section::general, {label("GeneralSettings", "Reopen files at launch"),
                           label("GeneralSettings", "Ask before deleting rows"),
                           label("GeneralSettings", "Show the filter line"),
                           label("GeneralSettings", "Group digits in numbers")});
    add(Section::appearance, {
                                 //: Settings search term
                                 term("Theme"),
                                 //: Settings search term
                                 term("Light or dark"),
                                 //: Settings search term
                                 term("Font"),
                                 //: Settings search term: the Rows group in Appearance
                                 term("Rows"),
                                 //: Settings search term
                                 term("Row height"),
                                 //: Settings search term
                                 term("Striped rows"),
                             });
    add(Section::appearance, themeTitles());
    add(Section::appearance, fontTitles());
    add(Section::agents, {label("AgentSettings", "Let agents use Tessary"),
                          label("AgentSettings", "Let agents ask to change tables"),
                          //: Settings search term
                          term("Connect an agent")});
    add(Section::about, aboutTitles());
    return made;
}

QString fold(const QString &text)
{
    // Decomposing splits an accented letter into its base and its marks: "É" becomes "E" and a
    // combining acute, the mark is dropped below and case folding leaves "e".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (qsizetype at = 0; at < decomposed.size(); ++at) {
        char32_t code = decomposed.at(at).unicode();
        qsizetype units = 1;
        // Characters beyond the basic plane take two units and must be classified as one code
        // point. A surrogate without its partner goes through as a single unit.
        if (QChar::isHighSurrogate(code) && at + 1 < decomposed.size() &&
            decomposed.at(at + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(decomposed.at(at), decomposed.at(at + 1));
            units = 2;
        }
        switch (QChar::category(code)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing: break;
        default: {
            const QChar::Decomposition tag = QChar::decompositionTag(code);
            // Canonical decomposition leaves width variants alone, so they are replaced here: the
            // full-width "Ａ" becomes "A", then "a" by the case folding at the end.
            if (tag == QChar::Wide || tag == QChar::Narrow)
                plain += QChar::decomposition(code);
            else
                plain += decomposed.mid(at, units);
        }
        }
        // The loop itself steps by one, so only the second unit of a pair is skipped here.
        at += units - 1;
    }
    return plain.toCaseFolded();
}

namespace {

// Where an entry ranks for the folded words: its title starting with the first, its title
// holding them all, or its title and section holding them between them; none otherwise.
std::optional<int> rankOf(const Entry &entry, const QStringList &words)
{
    const QString title = fold(entry.title);
    const QString section = fold(SettingsView::title(entry.section));
    bool all = true;
    bool inTitle = true;
    for (const QString &word : words) {
        const bool here = title.contains(word);
        // A word may be found in either title, and different words in different ones; one word
        // found in neither rules the entry out.
        all = all && (here || section.contains(word));
        inTitle = inTitle && here;
    }
    if (!all)
        return std::nullopt;
    // Only the first word decides rank 0: "rows appearance" gives "Rows" rank 0 although
    // "appearance" is in the section title alone, while "Striped rows" gets 2. first() needs a
    // non-empty list, which results() ensures.
    return title.startsWith(words.first()) ? 0 : inTitle ? 1 : 2;
}

} // namespace

QList<Entry> results(const QString &text)
{
    QStringList words;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        words.append(fold(word));
    // A text that is empty or only spaces ends here, before rankOf() would ask for a first word.
    if (words.isEmpty())
        return {};

    struct Match {
        int rank;
        Entry entry;
    };
    QList<Match> matches;
    for (const Entry &entry : entries())
        if (const std::optional<int> rank = rankOf(entry, words))
            matches.append({*rank, entry});
    // The sort has to be stable to keep index order within a rank. For "row", "Rows" and "Row
    // height" (rank 0) come ahead of "Ask before deleting rows" and "Striped rows" (rank 1).
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match &a, const Match &b) { return a.rank < b.rank; });
    QList<Entry> found;
    // Two terms of one section can share a title, for instance when they are translated alike. The
    // first is kept, so the sidebar doesn't show the same row twice.
    QSet<QString> met;
    for (const Match &match : std::as_const(matches)) {
        const QString id = match.entry.id();
        if (met.contains(id))
            continue;
        met.insert(id);
        found.append(match.entry);
    }
    return found;
}

} // namespace SettingsSearch
