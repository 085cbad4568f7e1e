/*
 * Asks for completions at the caret, hangs the popup by the word being typed and puts the picked
 * item into the text. offer() keeps the result in m_offered and passes it to show(); a pick comes
 * back as a row index to accept(), which takes both the item and the word's start from that kept
 * result. Accepting, or finding nothing to offer, ends in dismiss(), which drops the list and the
 * result together.
 */
#include "SQLEditor/CompletionList.h"
#include "SQLEditor/SQLEditor.h"

#include "Base/Log.h"

#include <QFile>
#include <QScrollBar>

#include <algorithm>

namespace {

// The completion list is asked for at most this many items.
constexpr int itemLimit = 9;

// A rectangle written as the platform writes one: {{x, y}, {width, height}}.
QString written(const QRectF &rect)
{
    const auto number = [](qreal value) { return QString::number(value, 'g', 12); };
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(rect.x()), number(rect.y()), number(rect.width()), number(rect.height()));
}

} // namespace

void SQLEditor::Coordinator::offer()
{
    // With a selection there is no single caret to complete at, so a popup still open from before
    // goes too.
    if (!m_view || m_view->textCursor().hasSelection()) {
        dismiss();
        return;
    }
    const auto result = SQLComplete::complete(
        m_view->toPlainText(), m_view->textCursor().position(), m_parent->tables(), itemLimit);
    if (!result) {
        dismiss();
        return;
    }
    // Kept before the popup appears, because accept() looks up the picked row in it.
    m_offered = result;
    show(*result, m_view);
}

void SQLEditor::Coordinator::show(const SQLComplete::Result &result, SQLTextView *textView)
{
    // window() gives the view itself when the view has no parent; nothing then surrounds it that
    // could carry the popup.
    QWidget *content = textView ? textView->window() : nullptr;
    if (!content || content == textView)
        return;
    // An open list is filled again rather than replaced, so typing on doesn't rebuild it.
    CompletionList *list = m_list ? m_list.data() : new CompletionList(content);
    if (list->parentWidget() != content)
        list->setParent(content);
    m_list = list;
    // The list belongs to the window and can outlive the coordinator; a pick then finds self null
    // and does nothing.
    QPointer<Coordinator> self(this);
    list->setPick([self](int index) {
        if (self)
            self->accept(index);
    });
    list->setItems(result.items);

    // Hung below the line of the word's start, 30 points left of it, kept 8 points inside the
    // content's sides; above the line when there is no room below.
    QTextCursor at(textView->document());
    // characterCount() includes the final paragraph mark, so the last position is one less: an
    // empty document counts 1 and clamps to 0.
    at.setPosition(
        int(std::clamp<qsizetype>(result.start, 0, textView->document()->characterCount() - 1)));
    const QRect caret = textView->cursorRect(at);
    const QRect word(textView->viewport()->mapTo(content, caret.topLeft()),
                     QSize(0, caret.height()));
    const int contentWidth = content->width();
    const int contentHeight = content->height();
    const int height = CompletionList::fittingHeight(result.items.size());
    // The right-hand limit is applied last and wins in a narrow window. A word at x 20 gives
    // max(-10, 8), so 8.
    const int x =
        std::min(contentWidth - CompletionList::listWidth - 8, std::max(word.x() - 30, 8));
    // A word at y 300, 16 high, puts the list at 320. With a list 150 high in content 400 high,
    // 470 passes 392, so it moves up to 300 - 150 - 4 = 146.
    int y = word.y() + word.height() + 4;
    if (y + height > contentHeight - 8)
        y = word.y() - height - 4;
    list->setGeometry(x, y, CompletionList::listWidth, height);
    list->show();
    list->raise();

    if (!m_reportPath.isEmpty())
        writeReport(word, content);
}

// Reads the list's items and geometry back from the widget, so it has to run after show() has
// placed it.
void SQLEditor::Coordinator::writeReport(const QRect &word, QWidget *content) const
{
    QWidget *viewport = m_view->viewport();
    QStringList items;
    for (const SQLComplete::Item &item : m_list->items())
        items.append(item.text);
    const QString report =
        QStringLiteral("view ") + written(viewport->geometry()) + QStringLiteral(" scroll ") +
        written(m_view->geometry()) + QStringLiteral(" in window ") +
        written(QRect(viewport->mapTo(content, QPoint(0, 0)), viewport->size())) + u'\n' +
        QStringLiteral("content ") + written(content->rect()) + QStringLiteral(" flipped true") +
        QStringLiteral(" word ") + written(word) + QStringLiteral(" list ") +
        written(m_list->geometry()) + u'\n' + QStringLiteral("items ") +
        items.join(QStringLiteral(", "));
    QFile file(m_reportPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(report.toUtf8()) < 0) {
        qCWarning(lcViews) << "Completion report not written:" << file.errorString();
        return;
    }
    file.close();
    if (!m_list->grab().save(m_reportPath + QStringLiteral(".png"), "PNG"))
        qCWarning(lcViews) << "Completion picture not written";
}

void SQLEditor::Coordinator::accept(int index)
{
    if (!m_view || !m_offered || index < 0 || index >= m_offered->items.size()) {
        dismiss();
        return;
    }
    // Copied, as is the start below, because dismiss() resets m_offered.
    const SQLComplete::Item item = m_offered->items.at(index);
    QTextCursor cursor = m_view->textCursor();
    const qsizetype caret = cursor.selectionStart();
    const qsizetype start =
        std::clamp<qsizetype>(m_offered->start, 0, m_view->document()->characterCount() - 1);
    // Closed ahead of the edit: closing afterwards would also take away a popup that the edit
    // itself had opened.
    dismiss();
    // An edit like typed text: undoable, coloured, and offering again only for a single name
    // character. The view's caret follows the insertion.
    shouldChangeText(item.text);
    cursor.beginEditBlock();
    cursor.setPosition(int(start));
    // With the word's start at 7 and the caret at 9, characters 7 to 9 are replaced. A caret
    // before the start gives an empty range, hence a plain insertion.
    cursor.setPosition(int(start + std::max<qsizetype>(0, caret - start)), QTextCursor::KeepAnchor);
    cursor.insertText(item.text);
    cursor.endEditBlock();
    editEnded();
    if (m_view)
        m_view->ensureCursorVisible();
}

void SQLEditor::Coordinator::dismiss()
{
    if (m_list) {
        m_list->hide();
        // Later: a click on the popup may be what dismisses it.
        m_list->deleteLater();
    }
    m_list = nullptr;
    m_offered.reset();
}
