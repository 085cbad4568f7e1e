#include "Window/WidgetDialogs.h"

#include "Shell/RecentDocuments.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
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
    QString start = panel.name;
    if (panel.folder)
        start = *panel.folder + u'/' + panel.name;
    const QString chosen =
        QFileDialog::getSaveFileName(m_window, panel.message, start, nameFilter(panel.extensions));
    if (chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen;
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
