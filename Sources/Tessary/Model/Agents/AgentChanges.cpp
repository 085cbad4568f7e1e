#include "Model/Agents/AgentService.h"

#include "Base/EngineError.h"
#include "Base/SQLText.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

// The agent tools that ask for changes. Nothing changes until the person approves the change in
// the approval window; what is applied is worked out again after that, from the same expression,
// condition or rows. The sentences for the agent are fixed English texts; what the person reads
// in the window is localized.

namespace {

constexpr qsizetype addedRows = 200;
constexpr qsizetype deletedHeadings = 5;
constexpr qsizetype addedHeadings = 6;

const QString closing = QStringLiteral("Tessary is closing.");
const QString tableClosed = QStringLiteral("The table was closed.");
const QString changeNote =
    QStringLiteral("The change is in Tessary's table and not yet in the file. The person saves it "
                   "with Ctrl+S, or takes it back with Ctrl+Z. You can't save it for them.");
const QString needsValue =
    QStringLiteral("edit_cells needs `value` (text, or null to empty the cells) or `expression`.");
const QString needsRows =
    QStringLiteral("add_rows needs `rows`: a list of objects, each a column name and its value.");

const QString withdrawnChange =
    QStringLiteral("The request was withdrawn before the person answered. Nothing was changed.");

// A text argument counts as supplied when something is left after taking spaces and tabs off
// both ends; line breaks count. It is used as sent.
std::optional<QString> supplied(const QJsonObject &args, const char *key)
{
    const QJsonValue value = args.value(QLatin1StringView(key));
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    const bool blank = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\t' || c.category() == QChar::Separator_Space;
    });
    if (blank)
        return std::nullopt;
    return text;
}

// A condition or an expression is pasted into the statements that preview and make a change:
// one that closes a parenthesis it didn't open, or holds two, would read as another condition.
void checkOne(const QString &text, const char *key, const char *example, const char *kind)
{
    if (SQLText::isOneExpression(text))
        return;
    throw EngineError(
        QStringLiteral("`%1` must be one SQL %2 on its own, such as %3: check that its "
                       "parentheses, brackets and quotes each close, and that it holds no comma "
                       "or semicolon outside them.")
            .arg(QLatin1StringView(key), QLatin1StringView(kind), QLatin1StringView(example)));
}

// Nothing lands for an agent that stopped waiting.
void stillWanted(const std::shared_ptr<Withdrawal> &gone)
{
    if (gone && gone->withdrawn())
        throw EngineError(withdrawnChange);
}

QString grouped(qint64 number)
{
    return QLocale().toString(number);
}

QStringList columnNames(const Relation &relation)
{
    QStringList names;
    for (const ColumnInfo &column : relation.columns)
        names.append(column.name);
    return names;
}

int columnOf(const Relation &relation, const QString &name)
{
    for (qsizetype at = 0; at < relation.columns.size(); ++at)
        if (relation.columns[at].name == name)
            return int(at);
    return -1;
}

// A value an agent sent as a cell's text: a number in its decimal form, true and false as 1 and
// 0, a list or an object as compact JSON.
QString plainText(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Whole numbers within a double's exact range read as integers, never as 1e+15.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return value.toString();
}

QJsonObject nothingAsked(const char *unit, const QString &note)
{
    return {{QStringLiteral("approved"), false},
            {QStringLiteral("changed"), 0},
            {QStringLiteral("unit"), QLatin1StringView(unit)},
            {QStringLiteral("note"), note}};
}

QJsonObject changed(const char *unit, qint64 count)
{
    return {{QStringLiteral("approved"), true},
            {QStringLiteral("changed"), count},
            {QStringLiteral("unit"), QLatin1StringView(unit)},
            {QStringLiteral("note"), changeNote}};
}

QString reasonOf(const QJsonObject &args)
{
    return args.value(QLatin1StringView("reason")).toString();
}

// After a wait: the change goes on only while the service and the table are there.
void stillThere(const QPointer<AgentService> &self, const QPointer<Sheet> &sheet)
{
    if (!self)
        throw EngineError(closing);
    if (!sheet)
        throw EngineError(tableClosed);
}

// The position of the column an agent named; EngineError naming the columns there are.
int editedColumn(const Relation &base, const QJsonValue &sent)
{
    const int column = sent.isString() ? columnOf(base, sent.toString()) : -1;
    if (column < 0)
        throw EngineError(QStringLiteral("edit_cells needs `column`, one of: %1.")
                              .arg(columnNames(base).join(QStringLiteral(", "))));
    return column;
}

// What edit_cells puts in the cells: its expression, else its value as a literal.
QString assignment(const QJsonObject &args)
{
    if (const std::optional<QString> sent = supplied(args, "expression")) {
        checkOne(*sent, "expression", "upper(name)", "expression");
        return *sent;
    }
    if (!args.contains(QLatin1StringView("value")))
        throw EngineError(needsValue);
    const QJsonValue value = args.value(QLatin1StringView("value"));
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.isString())
        return Engine::literal(value.toString());
    // A number or a Boolean is its text, as add_rows reads it; nothing else reads as a cell.
    if (value.isDouble() || value.isBool())
        return Engine::literal(plainText(value));
    throw EngineError(needsValue);
}

// The condition an agent sent, checked; none when it sent none.
std::optional<QString> condition(const QJsonObject &args)
{
    const std::optional<QString> where = supplied(args, "where");
    if (where)
        checkOne(*where, "where", "status = 'open'", "condition");
    return where;
}

// Who asks, for which table and why.
Proposal proposalOf(const QString &asker, const Sheet &sheet, const QJsonObject &args)
{
    Proposal proposal;
    proposal.client = asker;
    proposal.table = sheet.title();
    proposal.reason = reasonOf(args);
    return proposal;
}

// An edit's cells as the person is asked about them: each row's number, its first column, the
// value now and the one it becomes.
void showEdit(Proposal &proposal, const Relation &base, const Engine::Assigned &preview)
{
    proposal.headings = {
        //: Column heading in the approval window: the row's number
        AgentService::tr("Row"),
        base.columns.isEmpty() ? QStringLiteral("row") : base.columns.first().name,
        //: Column heading in the approval window: the cell's value today
        AgentService::tr("Now"),
        //: Column heading in the approval window: the cell's value after the change
        AgentService::tr("Becomes")};
    for (const Engine::CellChange &cell : preview.cells)
        proposal.rows.push_back({grouped(cell.row + 1), cell.label, cell.old, cell.updated});
    proposal.count = preview.count;
    proposal.becomes = 3;
}

Proposal editProposal(Proposal proposal, const Relation &base, const QString &name,
                      const QString &expression, const std::optional<QString> &where,
                      const Engine::Assigned &preview)
{
    proposal.title =
        preview.count == 1
            //: Title of the window asking to approve an agent's change; ends with a column name
            ? AgentService::tr("Change 1 cell in %1").arg(name)
            //: Title of the window asking to approve an agent's change; ends with a column name
            : AgentService::tr("Change %1 cells in %2").arg(grouped(preview.count), name);
    proposal.detail =
        where
            ? QStringLiteral("%1 = %2  where  %3").arg(name, expression, *where)
            //: After an SQL assignment in the approval window: it applies to every row
            : QStringLiteral("%1 = %2  %3").arg(name, expression, AgentService::tr("in every row"));
    showEdit(proposal, base, preview);
    return proposal;
}

Proposal deleteProposal(Proposal proposal, const Relation &base, const QString &where,
                        const Engine::Matching &matched)
{
    proposal.title = matched.count == 1
                         //: Title of the window asking to approve an agent's change
                         ? AgentService::tr("Delete 1 row")
                         //: Title of the window asking to approve an agent's change
                         : AgentService::tr("Delete %1 rows").arg(grouped(matched.count));
    proposal.detail = QStringLiteral("where  ") + where;
    proposal.headings = columnNames(base).mid(0, deletedHeadings);
    const std::size_t shown = std::size_t(proposal.headings.size());
    for (const Row &row : matched.rows)
        proposal.rows.emplace_back(row.begin(), row.begin() + std::min(row.size(), shown));
    proposal.count = matched.count;
    proposal.removes = true;
    return proposal;
}

// The person approved what they saw: rows that came to match meanwhile were never shown.
void noMoreThanApproved(const Engine::Matching &now, const Engine::Matching &approved)
{
    if (now.count > approved.count)
        throw EngineError(QStringLiteral("%1 rows match now, more than the %2 the person "
                                         "approved. Nothing was deleted: ask again to delete "
                                         "these rows.")
                              .arg(grouped(now.count), grouped(approved.count)));
}

// The rows add_rows sent, checked: a list of objects, not too many.
QJsonArray sentRows(const QJsonObject &args)
{
    const QJsonValue sent = args.value(QLatin1StringView("rows"));
    const QJsonArray list = sent.toArray();
    if (!sent.isArray() || list.isEmpty())
        throw EngineError(needsRows);
    for (const QJsonValue &row : list)
        if (!row.isObject())
            throw EngineError(needsRows);
    if (list.size() > addedRows)
        throw EngineError(QStringLiteral("add_rows takes up to %1 rows at a time.").arg(addedRows));
    return list;
}

// One sent row as cells by column name, each a column of the table.
QMap<QString, Cell> addedRow(const QJsonObject &object, const QStringList &columns)
{
    QMap<QString, Cell> row;
    for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
        if (!columns.contains(member.key()))
            throw EngineError(QStringLiteral("There is no column called %1. Columns: %2.")
                                  .arg(member.key(), columns.join(QStringLiteral(", "))));
        const QJsonValue value = member.value();
        row.insert(member.key(), value.isNull() ? Cell() : Cell(plainText(value)));
    }
    return row;
}

// The added rows as the person is asked about them: the first columns the rows name, in the
// table's order.
Proposal addProposal(Proposal proposal, const QStringList &columns,
                     const QList<QMap<QString, Cell>> &rows)
{
    proposal.title = rows.size() == 1
                         //: Title of the window asking to approve an agent's change
                         ? AgentService::tr("Add 1 row")
                         //: Title of the window asking to approve an agent's change
                         : AgentService::tr("Add %1 rows").arg(grouped(rows.size()));
    for (const QString &column : columns) {
        const bool named =
            std::any_of(rows.cbegin(), rows.cend(),
                        [&](const QMap<QString, Cell> &row) { return row.contains(column); });
        if (named && proposal.headings.size() < addedHeadings)
            proposal.headings.append(column);
    }
    for (const QMap<QString, Cell> &row : rows) {
        Row shown;
        for (const QString &heading : std::as_const(proposal.headings))
            shown.push_back(row.value(heading));
        proposal.rows.push_back(std::move(shown));
    }
    proposal.count = rows.size();
    return proposal;
}

} // namespace

Sheet *AgentService::editable(const QJsonObject &args) const
{
    if (!canEdit())
        throw EngineError(QStringLiteral("Changes by agents are switched off in Tessary. Only the "
                                         "person can turn them on, in Tessary under Agents."));
    const QString name = table(args);
    Sheet *found = nullptr;
    for (Sheet *sheet : model().sheets())
        if (sheet->kind() != Sheet::Kind::summary && sheet->base().name == name) {
            found = sheet;
            break;
        }
    if (!found)
        throw EngineError(QStringLiteral("There is no table called %1.").arg(name));
    if (!found->savingKind())
        throw EngineError(
            QStringLiteral("%1 can't be changed: it is a query's result or a list from inside a "
                           "file. Changes go to a file's own table.")
                .arg(name));
    if (!found->canChangeRows())
        throw EngineError(QStringLiteral("%1 is busy just now. Try again in a moment.").arg(name));
    return found;
}

QString AgentService::asking(const QString &client) const
{
    if (!client.isEmpty())
        return client;
    if (m_lastClient && !m_lastClient->isEmpty())
        return *m_lastClient;
    //: An agent that didn't give its name
    return tr("An agent");
}

QCoro::Task<void> AgentService::approve(Proposal proposal, QPointer<Sheet> sheet,
                                        std::shared_ptr<Withdrawal> gone)
{
    stillWanted(gone);
    QPointer<AgentService> self(this);
    AppModel &model = this->model();
    QPointer<AppModel> held(&model);
    model.show(sheet);
    auto deciding = model.dialogs().approve(proposal);
    // An agent that stops waiting takes its question back: the window closes unanswered.
    const Withdrawal::Hook hook(gone, [held, id = proposal.id] {
        if (held)
            held->dialogs().withdraw(id);
    });
    const ApprovalDecision decision = co_await std::move(deciding);
    switch (decision) {
    case ApprovalDecision::approved: break;
    case ApprovalDecision::declined:
        throw EngineError(QStringLiteral("The person declined the change. Nothing was changed. "
                                         "Don't try it another way: ask them what they want."));
    case ApprovalDecision::timedOut:
        throw EngineError(QStringLiteral("Nobody answered in Tessary within %1 seconds. Nothing "
                                         "was changed. Tell the person a window is waiting next "
                                         "time, then ask again.")
                              .arg(proposal.seconds()));
    case ApprovalDecision::withdrawn: throw EngineError(withdrawnChange);
    case ApprovalDecision::quitting:
        throw EngineError(QStringLiteral("Tessary began to quit before the person answered. "
                                         "Nothing was changed."));
    }
    stillWanted(gone);
    if (!self || !held)
        throw EngineError(closing);
    if (!sheet)
        throw EngineError(tableClosed);
}

QCoro::Task<QJsonObject> AgentService::editCells(QJsonObject args, QString client,
                                                 std::shared_ptr<Withdrawal> gone)
{
    const QString asker = asking(client);
    QPointer<Sheet> sheet = editable(args);
    QPointer<AgentService> self(this);
    const Relation base = sheet->base();
    const QJsonValue sentColumn = args.value(QLatin1StringView("column"));
    const QString name = sentColumn.toString();
    int column = editedColumn(base, sentColumn);
    const QString expression = assignment(args);
    const std::optional<QString> where = condition(args);

    auto previewing = sheet->preview(expression, where, column);
    const Engine::Assigned preview = co_await std::move(previewing);
    stillThere(self, sheet);
    if (preview.count == 0)
        co_return nothingAsked("cells",
                               QStringLiteral("No cell would change: nothing was asked of the "
                                              "person."));
    auto approving = approve(
        editProposal(proposalOf(asker, *sheet, args), base, name, expression, where, preview),
        sheet, gone);
    co_await std::move(approving);
    // The person may have moved or removed columns while the window waited: the change goes to
    // the column of that name, never to whatever now stands at its old place.
    column = editedColumn(sheet->base(), sentColumn);
    //: Undo menu: Undo Agent Edit
    auto assigning = sheet->assign(expression, where, column, tr("Agent Edit"));
    const qint64 count = co_await std::move(assigning);
    co_return changed("cells", count);
}

QCoro::Task<QJsonObject> AgentService::deleteRows(QJsonObject args, QString client,
                                                  std::shared_ptr<Withdrawal> gone)
{
    const QString asker = asking(client);
    QPointer<Sheet> sheet = editable(args);
    QPointer<AgentService> self(this);
    const std::optional<QString> where = condition(args);
    if (!where)
        throw EngineError(
            QStringLiteral("delete_rows needs `where`: the condition that picks the rows."));

    auto matching = sheet->matching(*where);
    const Engine::Matching matched = co_await std::move(matching);
    stillThere(self, sheet);
    if (matched.count == 0)
        co_return nothingAsked("rows",
                               QStringLiteral("No row matches: nothing was asked of the person."));
    auto approving =
        approve(deleteProposal(proposalOf(asker, *sheet, args), sheet->base(), *where, matched),
                sheet, gone);
    co_await std::move(approving);
    auto again = sheet->matching(*where);
    const Engine::Matching now = co_await std::move(again);
    stillThere(self, sheet);
    noMoreThanApproved(now, matched);
    stillWanted(gone);
    const qint64 before = sheet->base().rowCount;
    auto deleting = sheet->deleteRows(now.ranges, true);
    const bool deleted = co_await std::move(deleting);
    stillThere(self, sheet);
    if (!deleted)
        throw EngineError(sheet->error().value_or(QStringLiteral("The rows couldn't be deleted.")));
    co_return changed("rows", before - sheet->base().rowCount);
}

QCoro::Task<QJsonObject> AgentService::addRows(QJsonObject args, QString client,
                                               std::shared_ptr<Withdrawal> gone)
{
    const QString asker = asking(client);
    QPointer<Sheet> sheet = editable(args);
    const QJsonArray list = sentRows(args);
    const QStringList columns = columnNames(sheet->base());
    QList<QMap<QString, Cell>> rows;
    for (const QJsonValue &item : list)
        rows.append(addedRow(item.toObject(), columns));

    auto approving =
        approve(addProposal(proposalOf(asker, *sheet, args), columns, rows), sheet, gone);
    co_await std::move(approving);
    auto appending = sheet->appendRows(rows);
    const qint64 count = co_await std::move(appending);
    co_return changed("rows", count);
}
