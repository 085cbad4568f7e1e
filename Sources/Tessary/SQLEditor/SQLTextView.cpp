/*
 * Puts a pair of calls around the person's edits: shouldChangeText() before the base class acts
 * and editEnded() after it. Whether an event edits is decided once, beforehand, so the two calls
 * stay paired even when the text ends up unchanged. Key presses are first offered to doCommand(),
 * and a taken one never reaches the base class. Without a coordinator the view behaves as an
 * ordinary plain text editor.
 */
#include "SQLEditor/SQLTextView.h"

#include "SQLEditor/SQLHighlighter.h"

#include <QKeyEvent>
#include <QMimeData>

namespace {

bool isNewline(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The highlighter is a child of the document and goes with it.
SQLTextView::SQLTextView(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(new SQLHighlighter(document()))
{
}

// An empty string means a deletion, while nullopt means that the key press is not announced as an
// edit.
std::optional<QString> SQLTextView::replacement(QKeyEvent *event) const
{
    if (isReadOnly())
        return std::nullopt;
    // The same keys the view itself takes as deletions.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event == QKeySequence::Cut || event == QKeySequence::Delete ||
        event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord ||
        event == QKeySequence::DeleteEndOfLine || event == QKeySequence::DeleteCompleteLine ||
        (event->key() == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier)))
        return QString();
    // A paste is announced by insertFromMimeData(), which knows the text; naming it here as well
    // would announce it twice. Undo and redo are not announced.
    if (event == QKeySequence::Paste || event == QKeySequence::Undo || event == QKeySequence::Redo)
        return std::nullopt;
    if (isNewline(event->key()) && !(modifiers & ~Qt::ShiftModifier))
        return QStringLiteral("\n");
    const QString text = event->text();
    // Ctrl with a letter yields a control character or no text, so it doesn't count as typing; Tab
    // is let through by name.
    if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t'))
        return text;
    return std::nullopt;
}

bool SQLTextView::claims(const QKeyEvent *event) const
{
    // The keypad flag is dropped so that Ctrl with the keypad's Enter counts as Ctrl+Return.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (isNewline(event->key()) && modifiers == Qt::ControlModifier)
        return true;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        return true;
    return event->key() == Qt::Key_Space && modifiers == Qt::ControlModifier;
}

bool SQLTextView::event(QEvent *event)
{
    // The editor's own commands come before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride && claims(static_cast<QKeyEvent *>(event))) {
        // Accepting the override makes Qt send the key as an ordinary press, which reaches
        // doCommand() instead of a window shortcut.
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void SQLTextView::keyPressEvent(QKeyEvent *event)
{
    if (m_coordinator && m_coordinator->doCommand(event)) {
        event->accept();
        return;
    }
    const std::optional<QString> text = replacement(event);
    if (m_coordinator && text)
        m_coordinator->shouldChangeText(*text);
    QPlainTextEdit::keyPressEvent(event);
    if (m_coordinator && text)
        m_coordinator->editEnded();
}

void SQLTextView::inputMethodEvent(QInputMethodEvent *event)
{
    // An event that only updates the text being composed commits and replaces nothing, so it isn't
    // an edit.
    const bool edits =
        !isReadOnly() && (!event->commitString().isEmpty() || event->replacementLength() > 0);
    if (m_coordinator && edits)
        m_coordinator->shouldChangeText(event->commitString());
    QPlainTextEdit::inputMethodEvent(event);
    if (m_coordinator && edits)
        m_coordinator->editEnded();
}

void SQLTextView::insertFromMimeData(const QMimeData *source)
{
    // Pasted and dropped text both arrive here.
    const bool edits = !isReadOnly() && source && source->hasText();
    if (m_coordinator && edits)
        m_coordinator->shouldChangeText(source->text());
    QPlainTextEdit::insertFromMimeData(source);
    if (m_coordinator && edits)
        m_coordinator->editEnded();
}

void SQLTextView::focusOutEvent(QFocusEvent *event)
{
    if (m_coordinator)
        m_coordinator->dismiss();
    QPlainTextEdit::focusOutEvent(event);
}

void SQLTextView::wheelEvent(QWheelEvent *event)
{
    // The popup stays where it was placed in the window, so scrolling would part it from its word.
    if (m_coordinator)
        m_coordinator->dismiss();
    QPlainTextEdit::wheelEvent(event);
}

void SQLTextView::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // Colours are resolved against the palette: a change between light and dark recolours.
    if (event->type() == QEvent::PaletteChange && m_coordinator)
        m_coordinator->colour(this);
}
