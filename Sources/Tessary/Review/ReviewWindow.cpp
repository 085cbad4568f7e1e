/*
 * Shows the review form in a single top-level window. open() builds the window and form when none
 * exists, and otherwise brings the existing one forward. The window deletes itself on close, which
 * empties the shared guarded pointer, so a later open() starts with a new form.
 */
#include "Review/ReviewWindow.h"

#include "Model/App/Settings.h"
#include "Review/ReviewClient.h"
#include "Review/ReviewForm.h"
#include "Review/ReviewPrompt.h"

#include <QVBoxLayout>

ReviewWindow *ReviewWindow::open()
{
    if (!s_current) {
        const std::optional<QString> identity = ReviewPrompt::shared().identity();
        if (!ReviewClient::isConfigured() || !identity)
            return nullptr;
        auto *window = new ReviewWindow(nullptr);
        // The window is made first without a form because the form's callback has to capture it.
        // Adding the form to the layout then makes the window its parent and owner.
        window->m_form = new ReviewForm(
            *identity, ReviewClient(), [window] { window->close(); }, nullptr);
        window->layout()->addWidget(window->m_form);
        s_current = window;
        window->show();
    }
    if (!Settings::shared().rendering()) {
        s_current->raise();
        s_current->activateWindow();
    }
    return s_current;
}

ReviewWindow::ReviewWindow(ReviewForm *form, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_form(form)
{
    setWindowTitle(tr("Review Tessary"));
    setAttribute(Qt::WA_DeleteOnClose);
    // This window does not count when Qt decides whether the last window has closed and the
    // program may quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the form's size, which changes with its phase.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (form)
        layout->addWidget(form);
}
