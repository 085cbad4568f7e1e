/*
 * Drives single features of the program from a script and, for all but the approval, notes what
 * came of them as text. The functions act on a given sheet or on the shared AppModel, wait for the
 * work to end, then read the state back, so the lines tell what the model holds and not what was
 * asked for. A table can close while a coroutine is suspended, so a sheet passed in is held by
 * QPointer and tested again before it is read after a wait.
 */
#include "Automation/OtherScenarios.h"

#include "Agents/ApprovalPanel.h"
#include "Automation/Results.h"
#include "Automation/Scripts.h"
#include "Automation/SetUp.h"
#include "Grid/GridTableView.h"
#include "Look/GridCell.h"
#include "Look/Look.h"
#include "Model/Agents/Proposal.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"

namespace OtherScenarios {

namespace {

// The clipboard's table of the "clipboard" variant, so a run never reads the real clipboard.
const char *const pastedSample = "name\tcity\tscore\n"
                                 "Ada\tLondon\t12\n"
                                 "Bo\tOslo\t7.5\n"
                                 "Cy\tLima\t9\n";

// The tail of each line cycle writes, such as ": tables 2 cells 120". The counts come from static
// functions, so they belong to no single table's view.
QString alive()
{
    return QStringLiteral(": tables ") + QString::number(GridTableView::alive()) +
           QStringLiteral(" cells ") + QString::number(GridCell::alive());
}

// A sheet without a url gives "none", so the word after "file" is there for such a table too.
QString file(const Sheet &sheet)
{
    return sheet.url() ? Results::oneLine(*sheet.url()) : QStringLiteral("none");
}

} // namespace

QCoro::Task<void> ask()
{
    auto asking = ApprovalPanel::ask(Proposal::orders());
    // Whatever the wait yields is dropped; awaiting it only keeps the script from going on before
    // the panel is done.
    co_await std::move(asking);
}

QCoro::Task<void> delimiter(QPointer<Sheet> sheet, QString text)
{
    if (!sheet)
        co_return;
    ReadOptions options;
    options.delimiter = text;
    options.header = true;
    auto reopening = sheet->reopen(options);
    const bool reopened = co_await std::move(reopening);
    if (!sheet)
        co_return;
    // A failed reopening is logged too: the flag and the error tell it apart, and the column count
    // is that of whatever the sheet holds then.
    Results::log(
        Results::format(u"reopen: %d columns %d error %@",
                        {Results::flag(reopened), QString::number(sheet->base().columns.size()),
                         Results::failure(sheet->error())}));
}

QCoro::Task<void> newTable(QString variant, Settings *settings)
{
    NewTableDraft draft = SetUp::draft(variant);
    // Only a clipboard draft gets the sample, a heading line and three lines of three values, and
    // it must be in place before createTable takes the draft.
    if (draft.source == NewTableDraft::Source::clipboard)
        draft.pasted = PastedTable::from(QString::fromUtf8(pastedSample));
    AppModel &model = AppModel::shared();
    // The reference can't tell whether the model went away during the waits; the pointer can, and
    // is tested before the model is used again.
    QPointer<AppModel> held(&model);
    auto creating = model.createTable(draft);
    co_await std::move(creating);
    co_await Scripts::pause(0.6);
    const QString log = QStringLiteral("renderNewTableLog");
    if (!held || !settings->contains(log))
        co_return;
    const Sheet *sheet = model.current();
    if (!sheet)
        co_return;
    QStringList columns;
    for (const ColumnInfo &column : sheet->base().columns)
        columns.append(Results::oneLine(column.name) + u' ' + column.type);
    // The sheet's own error goes first. The program's notice stands in only when the sheet has
    // none, so a failure told there still reaches the line.
    const std::optional<QString> error = sheet->error() ? sheet->error() : model.notice();
    Results::write(settings->text(log),
                   Results::oneLine(sheet->title()) + QStringLiteral(" untitled ") +
                       Results::word(sheet->isUntitled()) + QStringLiteral(" unsaved ") +
                       Results::word(Scripts::unsaved(*sheet)) + QStringLiteral(" rows ") +
                       QString::number(sheet->base().rowCount) + QStringLiteral(" columns [") +
                       columns.join(QLatin1StringView(", ")) + QStringLiteral("] file ") +
                       file(*sheet) + QStringLiteral(" error ") + Results::failure(error) + u'\n');
}

void rename(const QString &name, Settings &settings)
{
    AppModel &model = AppModel::shared();
    Sheet *sheet = model.current();
    if (!sheet)
        return;
    // The rename is made whether or not a log is asked for; the setting only decides about the
    // line. The title is then read back from the sheet, so a name that wasn't taken over shows.
    model.rename(sheet, name);
    const QString log = QStringLiteral("renderRenameLog");
    if (!settings.contains(log))
        return;
    Results::write(settings.text(log),
                   QStringLiteral("title ") + Results::oneLine(sheet->title()) +
                       QStringLiteral(" untitled ") + Results::word(sheet->isUntitled()) +
                       QStringLiteral(" file ") + file(*sheet) + QStringLiteral(" error ") +
                       Results::failure(model.notice()) + u'\n');
}

QCoro::Task<void> cycle(QString path)
{
    AppModel &model = AppModel::shared();
    QPointer<AppModel> held(&model);
    QStringList lines;
    // Round 1 goes back to tables that round 0 has already shown, so comparing a table's two lines
    // tells whether returning to it leaves more views alive.
    for (int round = 0; round < 2; ++round) {
        const QList<Sheet *> sheets = model.sheets();
        for (const QPointer<Sheet> sheet : sheets) {
            if (!held || !sheet)
                continue;
            model.setSelection(sheet->id());
            co_await Scripts::pause(0.9);
            if (!held)
                co_return;
            // A table closed during the pause still gets its line, with an empty title, because
            // the counts matter even then.
            lines.append(QStringLiteral("round ") + QString::number(round) + u' ' +
                         (sheet ? Results::oneLine(sheet->title()) : QString()) + alive());
        }
    }
    // The list ends with tessary, so that is the theme the run leaves chosen.
    for (const Theme theme : {Theme::terminal, Theme::neon, Theme::paper, Theme::tessary}) {
        Look::shared().choose(theme);
        co_await Scripts::pause(1.2);
        lines.append(QStringLiteral("theme ") + Themes::title(theme) + alive());
    }
    // Views may be deleted some time after a switch; the longer wait gives them time to go before
    // the last count.
    co_await Scripts::pause(6);
    lines.append(QStringLiteral("6 s later") + alive());
    Results::write(path, lines.join(u'\n'));
}

QCoro::Task<void> replace(QPointer<Sheet> sheet, QStringList pieces, Settings *settings)
{
    if (!sheet || pieces.isEmpty())
        co_return;
    Engine::TextMatch match;
    match.find = pieces.first();
    // A single piece is replaced with empty text, which removes each match: the piece "a" alone
    // turns "cat" into "ct".
    const QString with = pieces.size() > 1 ? pieces.at(1) : QString();
    auto replacing = sheet->replace(match, with, 1);
    const std::optional<qint64> changed = co_await std::move(replacing);
    // One step back and one forward leave the replacement in place, so the save that follows has
    // it. If either step fails, the script ends here without a log line.
    auto undoing = Scripts::undo(sheet, 1, 0.4);
    if (!co_await std::move(undoing))
        co_return;
    auto redoing = Scripts::redo(sheet, 1, 0.4);
    if (!co_await std::move(redoing))
        co_return;
    auto saving = Scripts::save(sheet, settings);
    const bool saved = co_await std::move(saving);
    if (!sheet)
        co_return;
    // A replace that gave no count is logged as -1, which can't be mistaken for a number of
    // changes.
    Results::log(Results::format(u"replace: changed %d saved %d error %@",
                                 {QString::number(changed.value_or(-1)), Results::flag(saved),
                                  Results::failure(sheet->error())}));
    // Column 1 is counted from 0, so it is the second one and at(1) needs at least two columns.
    // The request names it by its name, not its place.
    if (sheet->savingKind() && sheet->base().columns.size() > 1) {
        ReplaceRequest request;
        request.sheet = sheet;
        request.column = sheet->base().columns.at(1).name;
        AppModel::shared().setReplacing(request);
    }
}

} // namespace OtherScenarios
