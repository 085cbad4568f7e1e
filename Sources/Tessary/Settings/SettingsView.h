#pragma once

#include "Glyph.h"
#include "Look/DynamicColor.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AgentService;
class AppModel;
class Look;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class SettingsSidebarRow;

// The settings window's content: a sidebar of the sections (or, while the search field holds
// any text, of the settings that match it) beside the page of the section on show, and the
// tool bar with Back and Forward over the pages visited and the search field. The page is made
// afresh, with its own first state, whenever it comes into view and when the table font changes.
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    enum class Section { general, appearance, agents, about };
    // One group of the sidebar: an optional heading over its sections.
    struct Group {
        QString label;
        QList<Section> sections;
    };

    static const QList<Section> &sections();
    static QString raw(Section section);
    // The section of a raw value ("general", "appearance", "agents", "about"), compared exactly;
    // none for any other text.
    static std::optional<Section> section(const QString &raw);
    static QString title(Section section);
    static const Glyph &glyph(Section section);
    static DynamicColor tint(Section section);
    static QList<Group> groups();

    // The sidebar's width.
    static constexpr int sidebarWidth = 210;

    // agents: the service the AI Agents page governs.
    SettingsView(AppModel &model, Look &look, AgentService &agents, Section start,
                 QWidget *parent = nullptr);

    Section current() const { return m_section; }
    QList<Section> history() const { return m_history; }
    int place() const { return m_place; }
    QString query() const { return m_query; }

    using QWidget::show;
    // Turns to a section: a new entry after the page on show, every later one dropped; nothing
    // when it is on show already.
    void show(Section section);
    // Moves through the history by an offset; nothing past either end.
    void go(int by);

    // The tool bar the window shows: Back, Forward, the page's title and the search field.
    QToolBar *toolBar() const { return m_toolBar; }
    QToolButton *back() const { return m_back; }
    QToolButton *forward() const { return m_forward; }
    QLineEdit *search() const { return m_search; }
    // The rows of the sidebar as shown now.
    QList<SettingsSidebarRow *> rows() const { return m_rows; }
    // The sidebar's line when the search finds nothing; hidden otherwise.
    QLabel *nothingFound() const { return m_nothing; }
    QWidget *page() const { return m_page; }

Q_SIGNALS:
    // The page on show changed, through any step.
    void sectionChanged();

private:
    // Back and Forward, the section's title and the search field.
    void makeToolBar();
    QToolButton *addChevron(const Glyph &glyph, const QString &help, int by);
    QWidget *makeSidebar();
    // The program's icon and name over the list of sections.
    QHBoxLayout *makeSidebarHeader(QWidget *sidebar);
    QScrollArea *makeSectionList(QWidget *sidebar);
    // After a step of navigation: the rows, the page, the buttons and the window's title.
    void turned();
    void setQuery(const QString &query);
    // The fonts of the moment, then the rows and the page made anew in them.
    void refont();
    void place(QWidget *item);
    void fillSidebar();
    void fillSections();
    void fillFound();
    void showPage();
    void updateButtons();

    AppModel &m_model;
    Look &m_look;
    AgentService &m_agents;
    Section m_section;
    QList<Section> m_history;
    int m_place = 0;
    QString m_query;

    QToolBar *m_toolBar = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QList<SettingsSidebarRow *> m_rows;
    QList<QWidget *> m_listItems;
    QLabel *m_nothing = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_footer = nullptr;
    QVBoxLayout *m_detail = nullptr;
    QPointer<QWidget> m_page;
};
