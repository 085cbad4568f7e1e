#pragma once

#include "Model/Queries/QueryLibrary.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class AppModel;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ShelfRow;

// A tab of the shelf's header: its title, semibold on a faint rounded ground while chosen
// (checked), and its count of entries when there is one.
class ShelfTab final : public QAbstractButton {
    Q_OBJECT

public:
    ShelfTab(const QString &title, QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    int m_count = 0;
};

// The column at the right of the query pane that lists the query library in two tabs, Saved
// and History: a click puts a statement in the editor, and each row runs, copies, deletes or
// forgets its entry. While the host's naming holds a name, a name row under the header edits
// it and saves the editor's statement under it, and the Saved list shows. The chosen tab is kept
// under "queryShelfTab" ("saved" or "history") outside automation mode.
class QueryShelf final : public QWidget {
    Q_OBJECT

public:
    static constexpr int fixedWidth = 270;

    QueryShelf(AppModel &model, QueryLibrary &library, QWidget *parent = nullptr);

    QString tab() const { return m_tab; }
    void setTab(const QString &value);
    // The host's side of the naming: a name given while the shelf shows turns the tab to Saved.
    std::optional<QString> naming() const { return m_naming; }
    void setNaming(const std::optional<QString> &value);
    // Save and Return: the editor's statement saved under the name, and the naming ended,
    // whether or not anything was saved.
    void saveNamed();
    // Whether the Saved list is the one shown.
    bool showsSaved() const;

    // The note of a history entry: "Failed" or its rows, the duration and the age, joined by
    // " · ", in the current locale.
    static QString note(const QueryLibrary::Run &run, const QDateTime &now);
    // How long ago: "just now", "5 min ago", "3 h ago", else the day and month.
    static QString age(const QDateTime &date, const QDateTime &now);

    ShelfTab *savedTab() const { return m_savedTab; }
    ShelfTab *historyTab() const { return m_historyTab; }
    QToolButton *clearButton() const { return m_clear; }
    QLineEdit *nameField() const { return m_nameField; }
    QPushButton *saveButton() const { return m_save; }
    QWidget *nameRow() const { return m_nameRow; }
    // The rows of the list shown, top to bottom; the empty view's title when there are none.
    QList<ShelfRow *> rows() const;
    QLabel *emptyTitle() const { return m_emptyTitle; }

Q_SIGNALS:
    void tabChanged();
    // The shelf changed the naming: typed in its field, saved, or escaped.
    void namingEdited(const std::optional<QString> &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tabs with Clear, the row where a name is entered, and the list.
    QHBoxLayout *makeHeader();
    QWidget *makeNameRow();
    QScrollArea *makeList();
    // What a list with no entries says; a row that loads or runs its statement.
    void addEmpty(const QString &title, const QString &message);
    void addRow(ShelfRow *row, const QString &sql);
    void edit(const std::optional<QString> &value);
    void updateHeader();
    void updateNameRow();
    // The list is built again when its entries change while it shows, else when next shown.
    void listChanged();
    void rebuild();
    void clear();

    AppModel &m_model;
    QueryLibrary &m_library;
    QString m_tab;
    std::optional<QString> m_naming;
    bool m_stale = true;
    bool m_focusesName = false;
    ShelfTab *m_savedTab = nullptr;
    ShelfTab *m_historyTab = nullptr;
    QToolButton *m_clear = nullptr;
    QWidget *m_nameRow = nullptr;
    QLineEdit *m_nameField = nullptr;
    QPushButton *m_save = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_emptyTitle = nullptr;
};
