#include "SQLEditor/SQLEditor.h"

#include "SQLEditor/CompletionList.h"
#include "SQLEditor/EditorAutomation.h"
#include "SQLEditor/SQLHighlighter.h"
#include "SQLEditor/SQLLook.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool isNewline(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// One character (as the person sees it) made of letters, marks and digits only, or "." or "_":
// the characters of a name, which keep a completion going.
bool isNameCharacter(const QString &text)
{
    if (text.isEmpty())
        return false;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    if (graphemes.toNextBoundary() != text.size())
        return false;
    if (text == u"." || text == u"_")
        return true;
    for (const char32_t scalar : text.toUcs4()) {
        switch (QChar::category(scalar)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other: break;
        default: return false;
        }
    }
    return true;
}

} // namespace

SQLEditor::SQLEditor(const QString &text, QWidget *parent)
    : SQLEditor(text, EditorAutomation::launched(), parent)
{
}

namespace {

// The coordinator hears the view's edits and moves.
void follow(SQLTextView *view, SQLEditor::Coordinator *coordinator)
{
    QObject::connect(view, &QPlainTextEdit::textChanged, coordinator,
                     [coordinator] { coordinator->textDidChange(); });
    QObject::connect(view, &QPlainTextEdit::cursorPositionChanged, coordinator,
                     [coordinator] { coordinator->selectionDidChange(); });
    QObject::connect(view, &QPlainTextEdit::selectionChanged, coordinator,
                     [coordinator] { coordinator->selectionDidChange(); });
}

// A moment after the editor shows, the caret goes to the end and completions are offered there.
void offerAtEndLater(SQLEditor::Coordinator *coordinator)
{
    QTimer::singleShot(1200, coordinator, [coordinator] {
        SQLTextView *view = coordinator->view();
        if (!view)
            return;
        QTextCursor cursor = view->textCursor();
        cursor.movePosition(QTextCursor::End);
        view->setTextCursor(cursor);
        coordinator->offer();
    });
}

} // namespace

SQLEditor::SQLEditor(const QString &text, const EditorAutomation &automation, QWidget *parent)
    : QWidget(parent)
    , m_text(plain(text))
    , m_coordinator(std::make_unique<Coordinator>(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new SQLTextView(this);
    layout->addWidget(m_view);

    // No border and no ground: the pane's own ground shows through.
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundVisible(false);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setCoordinator(m_coordinator.get());
    m_view->setFont(SQLLook::baseFont());
    m_view->setUndoRedoEnabled(true);
    m_view->document()->setDocumentMargin(10);

    m_coordinator->m_replacing = true;
    m_view->setPlainText(m_text);
    m_coordinator->m_replacing = false;
    m_coordinator->colour(m_view);
    m_coordinator->m_view = m_view;
    m_coordinator->m_reportPath = automation.renderCompleteLog();

    follow(m_view, m_coordinator.get());
    // The editor has the keyboard from the moment it shows.
    QTimer::singleShot(0, m_view, [view = m_view] { view->setFocus(Qt::OtherFocusReason); });
    if (automation.renderComplete())
        offerAtEndLater(m_coordinator.get());
}

SQLEditor::~SQLEditor()
{
    m_coordinator->dismiss();
    m_view->setCoordinator(nullptr);
}

QString SQLEditor::plain(QString text)
{
    return text.replace(QChar::Nbsp, u' ');
}

void SQLEditor::setText(const QString &text)
{
    const QString shown = plain(text);
    m_text = shown;
    if (m_view->toPlainText() != shown) {
        // Through a cursor, not setPlainText, so the person's undo history stays and the
        // replacement itself can be undone.
        m_coordinator->m_replacing = true;
        QTextCursor cursor(m_view->document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(shown);
        cursor.endEditBlock();
        m_coordinator->m_replacing = false;
        m_coordinator->dismiss();
        m_coordinator->colour(m_view);
    }
    if (shown != text)
        Q_EMIT textEdited(shown);
}

void SQLEditor::applyLook()
{
    m_coordinator->colour(m_view);
}

void SQLEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The pane that holds the editor is kept while hidden: each time it shows again, what the
    // person types goes into the editor, not into the table below it.
    if (!event->spontaneous())
        QTimer::singleShot(0, m_view, [view = m_view] { view->setFocus(Qt::OtherFocusReason); });
}

void SQLEditor::hideEvent(QHideEvent *event)
{
    m_coordinator->dismiss();
    QWidget::hideEvent(event);
}

SQLEditor::Coordinator::Coordinator(SQLEditor *parent)
    : m_parent(parent)
{
}

SQLEditor::Coordinator::~Coordinator() = default;

void SQLEditor::Coordinator::colour(SQLTextView *view)
{
    if (!view || !view->document())
        return;
    const QFont base = SQLLook::baseFont();
    const QFont keyword = SQLLook::keywordFont();
    // Colouring changes no text, though the view announces it as a change.
    m_colouring = true;
    if (view->font() != base)
        view->setFont(base); // what newly typed text starts in
    view->highlighter()->colour(base, keyword, view->palette());
    m_colouring = false;
}

void SQLEditor::Coordinator::shouldChangeText(const QString &replacement)
{
    m_typing = true;
    if (isNameCharacter(replacement))
        m_typedName = true;
    else
        m_typedName = replacement.isEmpty() && m_list;
}

void SQLEditor::Coordinator::editEnded()
{
    m_typing = false;
    m_typedName = false;
}

void SQLEditor::Coordinator::textDidChange()
{
    if (m_replacing || m_colouring || !m_view)
        return;
    const QString text = m_view->toPlainText();
    if (!m_typing && text == m_parent->m_text)
        return;
    m_parent->m_text = text;
    Q_EMIT m_parent->textEdited(text);
    colour(m_view);
    if (m_typedName)
        offer();
    else
        dismiss();
    m_typing = false;
    m_typedName = false;
}

void SQLEditor::Coordinator::selectionDidChange()
{
    if (!m_typing)
        dismiss();
}

bool SQLEditor::Coordinator::doCommand(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool shown = m_list;
    // Ctrl+Return comes first: it runs also while the popup shows.
    if (isNewline(key) && modifiers == Qt::ControlModifier) {
        if (shown)
            dismiss();
        Q_EMIT m_parent->run();
        return true;
    }
    if (const std::optional<bool> taken = listKey(key, modifiers))
        return *taken;
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (shown)
            dismiss();
        else
            offer();
        return true;
    }
    // The desktop's completion key; while the popup shows the view has nothing of its own to
    // do with it, and it must not type a space.
    if (key == Qt::Key_Space && modifiers == Qt::ControlModifier) {
        if (!shown)
            offer();
        return true;
    }
    return false;
}

std::optional<bool> SQLEditor::Coordinator::listKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shown = m_list;
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && modifiers == Qt::NoModifier) {
        if (!shown)
            return false;
        select(key == Qt::Key_Down ? 1 : -1);
        return true;
    }
    if ((key == Qt::Key_Tab && modifiers == Qt::NoModifier) ||
        (isNewline(key) && !(modifiers & ~Qt::ShiftModifier))) {
        if (!shown)
            return false;
        accept(m_list->selected());
        return true;
    }
    return std::nullopt;
}

void SQLEditor::Coordinator::select(int step)
{
    const int count = int(m_list->items().size());
    if (count == 0)
        return;
    m_list->setSelected((m_list->selected() + step + count) % count);
}
