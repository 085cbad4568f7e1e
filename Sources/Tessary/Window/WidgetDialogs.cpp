/*
 * Puts the model's questions to the user as Qt dialogs and hands the answers back through
 * coroutine tasks. File panels and alerts block in a nested event loop, while ask() opens its
 * dialog over the window and suspends until it finishes. Every file panel starts in the folder
 * startFolder() picks and, once answered, leaves its own folder with noteFolder(), so m_lastFolder
 * carries over from one panel to the next. The window is held weakly: once it is gone, panels open
 * without a parent and ask() runs its dialog modally. Approvals are passed to ApprovalPanel, where
 * withdraw() finds an open one by its id.
 */
#include "Window/WidgetDialogs.h"

#include "Agents/ApprovalPanel.h"
#include "Shell/RecentDocuments.h"
#include "Window/MainWindow.h"

#include <QCoro/QCoroSignal>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString nameFilter(const QStringList &extensions, const QString &kind = {})
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    if (!kind.isEmpty())
        return QStringLiteral("%1 (%2)").arg(kind, patterns.join(u' '));
    //: File panel filter: the kinds of file offered
    return QApplication::translate("WidgetDialogs", "Tables (%1)").arg(patterns.join(u' '));
}

// The panel's explanation goes above its own controls, where it can be read whole: the desktop's
// file choosers have no place for one, so the panel is Qt's own.
void explain(QFileDialog &dialog, const QString &message)
{
    // Comes before the layout is asked for: Qt builds the dialog's own widgets, and with them the
    // layout, once the native panel is ruled out.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    auto *label = new QLabel(message, &dialog);
    label->setObjectName(QStringLiteral("panelMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A layout that is no grid has no rows to shift, so the message goes at its end.
    if (!grid) {
        dialog.layout()->addWidget(label);
        return;
    }
    // Every item moves one row down; the message takes the first row across.
    struct Placed {
        QLayoutItem *item;
        int row, column, rows, columns;
    };
    // The grid is emptied before anything is put back, since the loop takes index 0 until none is
    // left and would otherwise meet the moved items again.
    QList<Placed> placed;
    while (grid->count() > 0) {
        Placed one{nullptr, 0, 0, 0, 0};
        // The position is read before takeAt(), which drops it from the grid. The item taken
        // belongs to this code until addItem() gives it back.
        grid->getItemPosition(0, &one.row, &one.column, &one.rows, &one.columns);
        one.item = grid->takeAt(0);
        placed.append(one);
    }
    const int columns = std::max(1, grid->columnCount());
    grid->addWidget(label, 0, 0, 1, columns);
    // An item at row 2, column 1 lands at row 3, column 1, with its spans unchanged.
    for (const Placed &one : std::as_const(placed))
        grid->addItem(one.item, one.row + 1, one.column, one.rows, one.columns);
}

// A question that asks for a text is no warning: its message, its explanation and the field,
// top to bottom, then the buttons; Return answers with the first button.
QDialog *textQuestion(const Dialogs::Question &question, QWidget *window, QLineEdit *&field,
                      QPushButton *&accept)
{
    // The window owns the dialog and may destroy it early; without a window the caller has to
    // delete it. The field is handed out so that its text can be read after the dialog closes.
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("textQuestion"));
    dialog->setWindowTitle(QApplication::applicationDisplayName());
    dialog->setMinimumWidth(380);
    auto *stack = new QVBoxLayout(dialog);
    stack->setContentsMargins(20, 18, 20, 16);
    stack->setSpacing(8);
    auto *message = new QLabel(question.message, dialog);
    // Plain text, so that a name with "<" or "&" in the message shows as written and isn't read as
    // markup.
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
    field = new QLineEdit(question.text.value_or(QString()), dialog);
    field->setMinimumSize(240, 24);
    // The suggested text starts out selected, so typing replaces it.
    field->selectAll();
    stack->addSpacing(4);
    stack->addWidget(field);
    auto *buttons = new QDialogButtonBox(dialog);
    accept = buttons->addButton(question.accept, QDialogButtonBox::AcceptRole);
    buttons->addButton(question.cancel, QDialogButtonBox::RejectRole);
    accept->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    stack->addSpacing(6);
    stack->addWidget(buttons);
    field->setFocus();
    return dialog;
}

} // namespace

QString WidgetDialogs::startFolder(const std::optional<QString> &asked) const
{
    // Checked at each use, because a remembered folder may have been removed or unmounted since; a
    // path that doesn't exist is no directory either.
    const auto usable = [](const QString &folder) {
        return !folder.isEmpty() && QFileInfo(folder).isDir();
    };
    if (asked && usable(*asked))
        return *asked;
    // The cast gives null for a missing window and for one of another class, and the search then
    // moves on to the last folder.
    if (const auto *main = qobject_cast<const MainWindow *>(m_window.data()))
        if (const QString shown = main->tableFolder(); usable(shown))
            return shown;
    if (usable(m_lastFolder))
        return m_lastFolder;
    return QDir::homePath();
}

// Choosing "/data/a.csv" remembers "/data", while a chosen folder is remembered itself. An empty
// choice, from a cancelled panel, leaves the earlier folder in place.
void WidgetDialogs::noteFolder(const QString &chosen, bool isFolder)
{
    if (!chosen.isEmpty())
        m_lastFolder = isFolder ? chosen : QFileInfo(chosen).absolutePath();
}

QCoro::Task<QStringList> WidgetDialogs::open(OpenPanel panel)
{
    const QString folder = startFolder(std::nullopt);
    // A modal panel runs its own event loop; the model's task resumes with its answer.
    if (panel.folders) {
        const QString chosen = QFileDialog::getExistingDirectory(m_window, {}, folder);
        noteFolder(chosen, true);
        co_return QStringList{chosen};
    }
    const QString filter = nameFilter(panel.extensions);
    QStringList chosen;
    // Both branches end in a list, so a single file comes back as a list of one and a cancelled
    // panel as an empty one.
    if (panel.multiple) {
        chosen = QFileDialog::getOpenFileNames(m_window, {}, folder, filter);
    } else if (const QString one = QFileDialog::getOpenFileName(m_window, {}, folder, filter);
               !one.isEmpty()) {
        chosen = {one};
    }
    // The first file's folder stands for the whole selection.
    if (!chosen.isEmpty())
        noteFolder(chosen.constFirst());
    co_return chosen;
}

QString WidgetDialogs::saveFilter(const SavePanel &panel)
{
    return nameFilter(panel.extensions, panel.kind);
}

// Gives the chosen path, or nothing when the panel is cancelled. Parts of the request left empty
// are skipped, so the dialog keeps Qt's own defaults for them.
QCoro::Task<std::optional<QString>> WidgetDialogs::save(SavePanel panel)
{
    QFileDialog dialog(m_window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Set before the name, so that a bare file name is taken within this folder.
    dialog.setDirectory(startFolder(panel.folder));
    if (!panel.name.isEmpty())
        dialog.selectFile(panel.name);
    const QString filter = saveFilter(panel);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    // A name typed without its kind's extension gets it, so the saved file opens again.
    if (!panel.extensions.isEmpty())
        dialog.setDefaultSuffix(panel.extensions.constFirst());
    if (!panel.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    if (!panel.message.isEmpty())
        explain(dialog, panel.message);
    // A modal panel runs its own event loop; the model's task resumes with its answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        co_return std::nullopt;
    noteFolder(dialog.selectedFiles().constFirst());
    co_return dialog.selectedFiles().constFirst();
}

// Answers with the position of the button pressed in alert.buttons. The first accepts, the second
// rejects and further ones are destructive.
QCoro::Task<int> WidgetDialogs::alert(Alert alert)
{
    QMessageBox box(m_window);
    box.setText(alert.message);
    box.setInformativeText(alert.informative);
    // The box arranges its buttons by role and platform, so the order asked for is kept here to
    // turn the click back into an index.
    QList<QAbstractButton *> buttons;
    for (qsizetype at = 0; at < alert.buttons.size(); ++at) {
        const QMessageBox::ButtonRole role =
            at == 0 ? QMessageBox::AcceptRole
                    : (at == 1 ? QMessageBox::RejectRole : QMessageBox::DestructiveRole);
        buttons.append(box.addButton(alert.buttons.at(at), role));
    }
    // An alert without buttons gets OK, which answers 0.
    if (buttons.isEmpty())
        buttons.append(box.addButton(QMessageBox::Ok));
    box.exec();
    const qsizetype index = buttons.indexOf(box.clickedButton());
    // A click that matches no listed button counts as 1, the place of the rejecting button.
    co_return index < 0 ? 1 : int(index);
}

namespace {

// A question without a field: a warning whose accepting button is the destructive one, with
// the box that stops it from being asked again where it offers one.
QMessageBox *warningQuestion(const Dialogs::Question &question, QWidget *window,
                             QPushButton *&accept, QCheckBox *&suppress)
{
    auto *box = new QMessageBox(window);
    box->setIcon(QMessageBox::Warning);
    box->setText(question.message);
    box->setInformativeText(question.informative);
    accept = box->addButton(question.accept, QMessageBox::DestructiveRole);
    box->addButton(question.cancel, QMessageBox::RejectRole);
    // Return presses the accepting button, which its destructive role alone wouldn't bring about.
    box->setDefaultButton(accept);
    // Without a suppression text the pointer stays null, which ask() reads as not ticked.
    if (!question.suppression.isEmpty()) {
        suppress = new QCheckBox(question.suppression, box);
        box->setCheckBox(suppress);
    }
    return box;
}

} // namespace

QCoro::Task<Dialogs::Answer> WidgetDialogs::ask(Question question)
{
    QLineEdit *field = nullptr;
    QPushButton *accept = nullptr;
    QCheckBox *suppress = nullptr;
    // Weak, because the dialog is a child of the window and may be destroyed with it while the
    // task waits.
    QPointer<QDialog> dialog;
    // What counts is whether a text is present, not what it holds: an empty string still asks with
    // a field.
    if (question.text)
        dialog = textQuestion(question, m_window, field, accept);
    else
        dialog = warningQuestion(question, m_window, accept, suppress);
    int result = QDialog::Rejected;
    // Over a window the dialog opens without blocking and the task resumes on finished; without
    // one, exec() blocks until the answer.
    if (m_window) {
        dialog->open();
        result = co_await qCoro(dialog.data(), &QDialog::finished);
    } else {
        result = dialog->exec();
    }
    // The dialog went away unanswered, so there is nothing to read and a default answer goes back.
    if (!dialog)
        co_return Answer{};
    Answer answer;
    if (field) {
        answer = Answer{result == QDialog::Accepted, false, field->text()};
    } else {
        // With custom buttons a message box's result code doesn't tell accepting from rejecting,
        // so the button clicked is compared instead.
        auto *box = qobject_cast<QMessageBox *>(dialog.data());
        answer = Answer{box->clickedButton() == accept, suppress && suppress->isChecked(), {}};
    }
    // Left to the event loop, since the dialog's finished signal may still be under way. The
    // answer was copied out before.
    dialog->deleteLater();
    co_return answer;
}

std::optional<QString> WidgetDialogs::clipboardText()
{
    // A clipboard holding something without a text form, such as an image, also gives an empty
    // string and so counts as no text.
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void WidgetDialogs::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

void WidgetDialogs::noteRecentDocument(const QString &path)
{
    RecentDocuments::note(path, QMimeDatabase().mimeTypeForFile(path).name());
}

void WidgetDialogs::clearRecentDocuments()
{
    RecentDocuments::clear();
}

QCoro::Task<ApprovalDecision> WidgetDialogs::approve(Proposal proposal)
{
    // The proposal moves into the panel, and this task waits for the panel's decision.
    auto asking = ApprovalPanel::ask(std::move(proposal));
    co_return co_await std::move(asking);
}

void WidgetDialogs::withdraw(const QUuid &proposal)
{
    // A proposal with no panel open, such as one already decided, is left alone.
    if (ApprovalPanel *panel = ApprovalPanel::find(proposal))
        panel->finish(ApprovalDecision::withdrawn);
}
