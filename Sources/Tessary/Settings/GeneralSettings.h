#pragma once

#include <QWidget>

class AppModel;
class Switch;

// The General page: whether the last run's files open again at launch and whether deleting
// many rows asks first, both stored straight in the settings, and the table pane's filter line
// and digit grouping, which the model keeps. Every switch shows the value in force, also when
// it is changed elsewhere while the page is on show, and a flip takes effect at once.
class GeneralSettings final : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSettings(AppModel &model, QWidget *parent = nullptr);

    Switch *reopens() const { return m_reopens; }
    // Shows the inverse of "deleteWithoutAsking".
    Switch *asksBeforeDeleting() const { return m_asks; }
    Switch *showsFilters() const { return m_filters; }
    Switch *groupsDigits() const { return m_digits; }

private:
    void follow();

    AppModel &m_model;
    Switch *m_reopens = nullptr;
    Switch *m_asks = nullptr;
    Switch *m_filters = nullptr;
    Switch *m_digits = nullptr;
};
