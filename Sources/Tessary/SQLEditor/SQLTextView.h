#pragma once

#include <QPlainTextEdit>
#include <QPointer>

#include <optional>

class SQLHighlighter;

// The SQL editor's text view. Key commands reach the editor's coordinator ahead of the view's
// own handling; each edit that comes from the person (typing, deleting, pasting, dropping, an
// input method) is announced to it before it is made, with the text that replaces the selection.
class SQLTextView final : public QPlainTextEdit {
    Q_OBJECT
public:
    // What the view reports to; in practice SQLEditor::Coordinator.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        // True when the key was a command the delegate handled.
        virtual bool doCommand(QKeyEvent *event) = 0;
        // An edit will replace the selection by this text (empty: a deletion).
        virtual void shouldChangeText(const QString &replacement) = 0;
        // The edit announced last is over, whether or not it changed the text.
        virtual void editEnded() = 0;
        virtual void dismiss() = 0;
        virtual void colour(SQLTextView *view) = 0;
    };

    explicit SQLTextView(QWidget *parent = nullptr);

    Delegate *coordinator() const { return m_coordinator; }
    void setCoordinator(Delegate *coordinator) { m_coordinator = coordinator; }
    SQLHighlighter *highlighter() const { return m_highlighter; }

    // The text a key press puts in place of the selection, when it edits at all.
    std::optional<QString> replacement(QKeyEvent *event) const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool claims(const QKeyEvent *event) const;

    Delegate *m_coordinator = nullptr;
    SQLHighlighter *m_highlighter = nullptr;
};
