/*
 * Puts the grid's questions to the person as dialogs and hands the answer to a callback. A
 * question that carries a text gets a dialog built around a line field; the others become a
 * warning message box. Both kinds delete themselves when closed and call back from their finished
 * signal, so the callback runs after ask has returned when there is a parent window, and before it
 * returns when there is none. A replacement, once set, is handed out instead of these dialogs.
 */
#include "Grid/GridDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class Boxes final : public GridDialogs {
public:
    void ask(const Question &question, QWidget *window, std::function<void(Answer)> then) override
    {
        // An empty text that is present still asks for one: the test is whether the optional holds
        // a value. The suppression label isn't used on that path.
        if (question.text) {
            askText(question, window, std::move(then));
            return;
        }
        auto *box = new QMessageBox(window);
        box->setIcon(QMessageBox::Warning);
        box->setText(question.message);
        box->setInformativeText(question.informative);
        QPushButton *accept = box->addButton(question.accept, QMessageBox::DestructiveRole);
        box->addButton(question.cancel, QMessageBox::RejectRole);
        box->setDefaultButton(accept);
        QCheckBox *suppress = nullptr;
        if (!question.suppression.isEmpty()) {
            suppress = new QCheckBox(question.suppression, box);
            box->setCheckBox(suppress);
        }
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Connected before the box is shown, since show blocks when there is no window. With
        // custom buttons the result code doesn't tell which was pressed, so the clicked button is
        // compared by pointer; the checkbox is reported even after a cancel.
        QObject::connect(box, &QMessageBox::finished, box, [box, accept, suppress, then] {
            then(Answer{box->clickedButton() == accept, suppress && suppress->isChecked(), {}});
        });
        show(box, window);
    }

private:
    // A question that asks for a text is no warning: its message, its explanation and the
    // field, top to bottom, then the buttons; Return answers with the first button.
    static void askText(const Question &question, QWidget *window, std::function<void(Answer)> then)
    {
        auto *dialog = new QDialog(window);
        dialog->setObjectName(QStringLiteral("textQuestion"));
        dialog->setWindowTitle(QApplication::applicationDisplayName());
        dialog->setMinimumWidth(380);
        auto *stack = new QVBoxLayout(dialog);
        stack->setContentsMargins(20, 18, 20, 16);
        stack->setSpacing(8);
        auto *message = new QLabel(question.message, dialog);
        // Plain text, so that markup characters in a message show as they are.
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        QFont bold = message->font();
        bold.setWeight(QFont::DemiBold);
        message->setFont(bold);
        stack->addWidget(message);
        if (!question.informative.isEmpty()) {
            auto *informative = new QLabel(question.informative, dialog);
            informative->setTextFormat(Qt::PlainText);
            informative->setWordWrap(true);
            stack->addWidget(informative);
        }
        auto *field = new QLineEdit(*question.text, dialog);
        field->setMinimumSize(240, 24);
        field->selectAll();
        stack->addSpacing(4);
        stack->addWidget(field);
        auto *buttons = new QDialogButtonBox(dialog);
        QPushButton *accept = buttons->addButton(question.accept, QDialogButtonBox::AcceptRole);
        buttons->addButton(question.cancel, QDialogButtonBox::RejectRole);
        accept->setDefault(true);
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        stack->addSpacing(6);
        stack->addWidget(buttons);
        field->setFocus();
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The field's text is passed on however the dialog ends, so accepted has to be looked at
        // first.
        QObject::connect(dialog, &QDialog::finished, dialog, [field, then](int result) {
            then(Answer{result == QDialog::Accepted, false, field->text()});
        });
        show(dialog, window);
    }

    // Over the window when there is one, else on its own.
    static void show(QDialog *dialog, QWidget *window)
    {
        // open returns at once and blocks only the window; exec runs an event loop of its own
        // until the dialog closes.
        if (window)
            dialog->open();
        else
            dialog->exec();
    }
};

// Not owned: whoever sets it keeps it alive while it is in use. Null brings back the message
// boxes.
GridDialogs *current = nullptr;

} // namespace

GridDialogs &GridDialogs::shared()
{
    static Boxes boxes;
    return current ? *current : boxes;
}

void GridDialogs::replace(GridDialogs *dialogs)
{
    current = dialogs;
}
