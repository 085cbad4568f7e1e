/*
 * Switches between a button and a text field stacked in the same place. Which one is on top
 * follows from two things, the m_open flag and whether the field holds text, so each change to
 * either is followed by updateShown(). Typing and Escape are reported through edited(), while
 * setText stays silent.
 */
#include "Window/CompactSearch.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>

CompactSearch::CompactSearch(const QString &prompt, const QString &help, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("compactSearch"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_button = new QToolButton(this);
    //: toolbar button that opens the search field
    m_button->setText(tr("Search"));
    m_button->setToolTip(help);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(prompt);
    m_field->setClearButtonEnabled(true);
    m_field->setFixedWidth(220);
    // Escape and the loss of focus are events of the field, not of this widget, so they are caught
    // by a filter.
    m_field->installEventFilter(this);
    m_stack->addWidget(m_button);
    m_stack->addWidget(m_field);
    connect(m_button, &QToolButton::clicked, this, &CompactSearch::openSearch);
    connect(m_field, &QLineEdit::textEdited, this, &CompactSearch::edited);
    updateShown();
}

QString CompactSearch::text() const
{
    return m_field->text();
}

void CompactSearch::setText(const QString &text)
{
    // Setting an equal text again would move the cursor to the end and drop the undo history.
    if (m_field->text() != text)
        m_field->setText(text);
    updateShown();
}

bool CompactSearch::shown() const
{
    // Text alone keeps the field up, so a search set from outside is never hidden behind the
    // button.
    return m_open || !m_field->text().isEmpty();
}

void CompactSearch::openSearch()
{
    m_open = true;
    updateShown();
    // The field is in its window after this turn.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::ShortcutFocusReason); });
}

void CompactSearch::updateShown()
{
    m_stack->setCurrentWidget(shown() ? static_cast<QWidget *>(m_field) : m_button);
}

bool CompactSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Escape works in two steps: the first clears the text, the next one, on an empty
            // field, folds it away.
            if (m_field->text().isEmpty()) {
                m_field->clearFocus();
                m_open = false;
                updateShown();
            } else {
                m_field->clear();
                // clear() doesn't emit textEdited, so listeners are told by hand.
                Q_EMIT edited(QString());
                updateShown();
            }
            return true;
        }
        if (event->type() == QEvent::FocusOut && m_field->text().isEmpty()) {
            m_open = false;
            updateShown();
        }
    }
    return QWidget::eventFilter(watched, event);
}
