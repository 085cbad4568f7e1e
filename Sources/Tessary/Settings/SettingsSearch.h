#pragma once

#include "Settings/SettingsView.h"

#include <QList>
#include <QString>

// What the settings search finds: a fixed index of the sections, the switches, the groups and
// choices of the pages and a few words that lead to a page, matched word by word without
// regard to case, accents or width.
namespace SettingsSearch {

struct Entry {
    SettingsView::Section section = SettingsView::Section::general;
    QString title;
    // The section's raw value, "/", the title: the entry's identity in lists.
    QString id() const;
    friend bool operator==(const Entry &, const Entry &) = default;
};

// The index, its titles in the language of the moment, made anew at each call.
QList<Entry> entries();
// The entries whose title or section title holds every word of the text (split at plain
// spaces only, never trimmed), those whose title begins with the first word first, then those
// that hold all words in their title, each group in index order; none for no words.
QList<Entry> results(const QString &text);
// A text as the search compares it: decomposed, its marks dropped, wide and narrow forms made
// plain, case folded.
QString fold(const QString &text);

} // namespace SettingsSearch
