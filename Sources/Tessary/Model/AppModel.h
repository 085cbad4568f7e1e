#pragma once

#include <QObject>

// The application model shared by every window. For now it carries what a sheet reads of it:
// the filter line's switch, automation mode, and the announcement a sheet makes when what
// lists open tables (row counts, titles) is about to change.
class AppModel final : public QObject {
    Q_OBJECT

public:
    static AppModel &shared();
    // True when the user defaults hold a text under "renderWindow".
    static bool rendering();

    bool showsFilters() const { return m_showsFilters; }
    void setShowsFilters(bool value);
    void announce() { Q_EMIT changed(); }

Q_SIGNALS:
    void showsFiltersChanged();
    void changed();

private:
    bool m_showsFilters = false;
};
