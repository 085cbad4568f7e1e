#include "Window/WidgetDialogs.h"

#include "Shell/RecentDocuments.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>

namespace {

QString nameFilter(const QStringList &extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    //: File panel filter: the kinds of file offered
    return QApplication::translate("WidgetDialogs", "Tables (%1)").arg(patterns.join(u' '));
}

// The panel's explanation goes above its own controls, where it can be read whole: the desktop's
// file choosers have no place for one, so the panel is Qt's own.
void explain(QFileDialog &dialog, const QString &message)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    auto *label = new QLabel(message, &dialog);
    label->setObjectName(QStringLiteral("panelMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!grid) {
        dialog.layout()->addWidget(label);
        return;
    }
    // Every item moves one row down; the message takes the first row across.
    struct Placed {
        QLayoutItem *item;
        int row, column, rows, columns;
    };
    QList<Placed> placed;
    while (grid->count() > 0) {
        Placed one{nullptr, 0, 0, 0, 0};
        grid->getItemPosition(0, &one.row, &one.column, &one.rows, &one.columns);
        one.item = grid->takeAt(0);
        placed.append(one);
    }
    const int columns = std::max(1, grid->columnCount());
    grid->addWidget(label, 0, 0, 1, columns);
    for (const Placed &one : std::as_const(placed))
        grid->addItem(one.item, one.row + 1, one.column, one.rows, one.columns);
}

} // namespace

QCoro::Task<QStringList> WidgetDialogs::open(OpenPanel panel)
{
    // A modal panel runs its own event loop; the model's task resumes with its answer.
    if (panel.folders)
        co_return QStringList{QFileDialog::getExistingDirectory(m_window)};
    const QString filter = nameFilter(panel.extensions);
    if (panel.multiple)
        co_return QFileDialog::getOpenFileNames(m_window, {}, {}, filter);
    const QString one = QFileDialog::getOpenFileName(m_window, {}, {}, filter);
    co_return one.isEmpty() ? QStringList{} : QStringList{one};
}

QCoro::Task<std::optional<QString>> WidgetDialogs::save(SavePanel panel)
{
    QFileDialog dialog(m_window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (panel.folder)
        dialog.setDirectory(*panel.folder);
    if (!panel.name.isEmpty())
        dialog.selectFile(panel.name);
    const QString filter = nameFilter(panel.extensions);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!panel.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    if (!panel.message.isEmpty())
        explain(dialog, panel.message);
    // A modal panel runs its own event loop; the model's task resumes with its answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog.selectedFiles().constFirst();
}

QCoro::Task<int> WidgetDialogs::alert(Alert alert)
{
    QMessageBox box(m_window);
    box.setText(alert.message);
    box.setInformativeText(alert.informative);
    QList<QAbstractButton *> buttons;
    for (qsizetype at = 0; at < alert.buttons.size(); ++at) {
        const QMessageBox::ButtonRole role =
            at == 0 ? QMessageBox::AcceptRole
                    : (at == 1 ? QMessageBox::RejectRole : QMessageBox::DestructiveRole);
        buttons.append(box.addButton(alert.buttons.at(at), role));
    }
    if (buttons.isEmpty())
        buttons.append(box.addButton(QMessageBox::Ok));
    box.exec();
    const qsizetype index = buttons.indexOf(box.clickedButton());
    co_return index < 0 ? 1 : int(index);
}

std::optional<QString> WidgetDialogs::clipboardText()
{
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
