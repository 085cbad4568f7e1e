#pragma once

#include "Engine/SQLComplete.h"
#include "SQLEditor/CompletionList.h"
#include "SQLEditor/SQLTextView.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class EditorAutomation;

// The query pane's SQL editor: the text, coloured as SQL on every change, with completions
// offered while a name is typed and Ctrl+Return to run. The host keeps the text: it hears every
// edit through textEdited and hands its own changes back through setText.
class SQLEditor final : public QWidget {
    Q_OBJECT
public:
    class Coordinator;

    // The host takes text() back once the editor is made: it is the text as shown.
    explicit SQLEditor(const QString &text = {}, QWidget *parent = nullptr);
    // With the automation keys given, in place of the process's own launch arguments.
    SQLEditor(const QString &text, const EditorAutomation &automation, QWidget *parent = nullptr);
    ~SQLEditor() override;

    // The text as the engine gets it: a non-breaking space is a plain space.
    QString text() const { return m_text; }
    // Shows the host's text when it differs from the shown one, as one step the person can
    // undo, and dismisses the popup.
    void setText(const QString &text);

    // The tables completion may offer.
    const QList<SQLComplete::Table> &tables() const { return m_tables; }
    void setTables(const QList<SQLComplete::Table> &tables) { m_tables = tables; }

    SQLTextView *view() const { return m_view; }
    Coordinator *coordinator() const { return m_coordinator.get(); }

    // A text with every non-breaking space made a plain one, which the engine reads as space.
    static QString plain(QString text);

public Q_SLOTS:
    // The table font may have changed: colour again in it.
    void applyLook();

Q_SIGNALS:
    // The person changed the text; the host stores it.
    void textEdited(const QString &text);
    // Ctrl+Return: the host runs the query.
    void run();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class Coordinator;

    QString m_text;
    QList<SQLComplete::Table> m_tables;
    SQLTextView *m_view = nullptr;
    std::unique_ptr<Coordinator> m_coordinator;
};

// The text view's delegate: colours, watches edits and the caret, runs the completion popup.
class SQLEditor::Coordinator final : public QObject, public SQLTextView::Delegate {
public:
    explicit Coordinator(SQLEditor *parent);
    ~Coordinator() override;

    SQLEditor *parent() const { return m_parent; }
    SQLTextView *view() const { return m_view; }
    CompletionList *list() const { return m_list; }
    const std::optional<SQLComplete::Result> &offered() const { return m_offered; }
    bool typing() const { return m_typing; }
    bool typedName() const { return m_typedName; }

    // Colours the whole text of the view.
    void colour(SQLTextView *view) override;

    bool doCommand(QKeyEvent *event) override;
    void shouldChangeText(const QString &replacement) override;
    void editEnded() override;
    void textDidChange();
    void selectionDidChange();

    // Completion: ask at the caret and show, place and fill the popup, take an item, close.
    void offer();
    void show(const SQLComplete::Result &result, SQLTextView *textView);
    void accept(int index);
    void dismiss() override;

private:
    friend class SQLEditor;

    // The keys of the popup's list, Up, Down, Tab and Return: whether the key was taken, or
    // nothing when it isn't one of them.
    std::optional<bool> listKey(int key, Qt::KeyboardModifiers modifiers);
    void select(int step);
    void writeReport(const QRect &word, QWidget *content) const;

    SQLEditor *m_parent;
    QPointer<SQLTextView> m_view;
    QPointer<CompletionList> m_list;
    std::optional<SQLComplete::Result> m_offered;
    bool m_typing = false;
    bool m_typedName = false;
    // The host's text is being put in, or the colours are: neither is an edit.
    bool m_replacing = false;
    bool m_colouring = false;
    QString m_reportPath;
};
