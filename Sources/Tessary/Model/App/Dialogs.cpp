/*
 * Builds two ready-made questions, for deleting rows and for renaming a column, on top of the
 * virtual ask(), and gives the default answers to an agent's proposal. The wording and the reading
 * of the answer stay here, so an implementation of ask() just shows a Question and fills in an
 * Answer.
 */
#include "Model/App/Dialogs.h"

#include "Model/App/Settings.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString says(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("Grid", text, comment);
}

} // namespace

QCoro::Task<ApprovalDecision> Dialogs::approve(Proposal)
{
    co_return ApprovalDecision::declined;
}

void Dialogs::withdraw(const QUuid &) {}

QCoro::Task<bool> Dialogs::confirmDeleting(qint64 count)
{
    const QString key = QStringLiteral("deleteWithoutAsking");
    // Ten rows pass unasked and 11 bring the question; the stored choice skips it for any count.
    if (count <= 10 || Settings::shared().boolean(key))
        co_return true;
    Question question;
    question.message = says("Delete %1 rows?").arg(QLocale().toString(count));
    question.informative =
        says("They leave the file when you save. Until then, Undo brings them back.");
    question.accept = says("Delete");
    question.cancel = says("Cancel");
    question.suppression = says("Don't ask again");
    const Answer answer = co_await ask(question);
    if (!answer.accepted)
        co_return false;
    // Reached only after acceptance, so ticking the box and then cancelling stores nothing.
    if (answer.suppress)
        Settings::shared().setValue(key, true);
    co_return true;
}

QCoro::Task<std::optional<QString>> Dialogs::askForName(QString current)
{
    Question question;
    question.message =
        says("Rename “%1”", "The title of the sheet that renames a column; the value is the "
                            "column's name")
            .arg(current);
    question.informative = says("The file's first line gets the new name when you save.");
    question.accept = says("Rename");
    question.cancel = says("Cancel");
    question.text = current;
    const Answer answer = co_await ask(question);
    if (!answer.accepted)
        co_return std::nullopt;
    // Spaces and tabs go from both ends; inner spaces stay.
    const QString &name = answer.text;
    // The kept part runs from first up to, but not including, last: " \tAge " ends with 2 and 5.
    // Blanks alone make the two meet, which counts as no name.
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && (name[first] == u' ' || name[first] == u'\t'))
        ++first;
    while (last > first && (name[last - 1] == u' ' || name[last - 1] == u'\t'))
        --last;
    if (first == last)
        co_return std::nullopt;
    co_return name.mid(first, last - first);
}
