/*
 * Turns a sheet's change log into rewrite steps through Sheet::plan and compares them as text, one
 * line a step in the order planned. The plan is worked out from the arguments alone: the changes,
 * the names before them, the columns after them and the slots that tie the two together. What has
 * no step of its own shows in reorder and made.
 */
#include "Model/Sheet/Sheet.h"
#include "TestRegistry.h"

#include <QtTest>

namespace {

using Step = JSONRewrite::Step;
using Change = Sheet::Change;

// A step as one line of text, so a list compares and prints plainly.
QString line(const Step &step)
{
    switch (step.kind) {
    case Step::Kind::set:
        // The value prints as JSON text, so a string keeps its quotes ("x") and a number has none
        // (7).
        return QStringLiteral("set %1 %2 %3").arg(step.id).arg(step.key, step.value.text(false));
    case Step::Kind::add: return QStringLiteral("add %1").arg(step.id);
    case Step::Kind::copy: return QStringLiteral("copy %1 of %2").arg(step.id).arg(step.of);
    case Step::Kind::renameKey: return QStringLiteral("rename %1 %2").arg(step.from, step.to);
    case Step::Kind::removeKey: return QStringLiteral("remove %1").arg(step.key);
    }
    return {};
}

QStringList lines(const Sheet::JSONPlan &plan)
{
    QStringList list;
    for (const Step &step : plan.steps)
        list.append(line(step));
    return list;
}

Sheet::Edit edit(qint64 id, int column, const char *text)
{
    // The same number fills both leading fields, so these tests can't tell the two apart.
    return Sheet::Edit{id, id, column, QString::fromUtf8(text), std::nullopt};
}

const QStringList names = {"a", "n"};
const QList<ColumnInfo> columns = {{"a", "VARCHAR"}, {"n", "BIGINT"}};
// For each column after the changes, its index in names; -1 marks a column that was made.
const QList<int> slots = {0, 1};

} // namespace

// What a JSON sheet's change log tells the style-keeping rewrite.
class JSONPlanTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellEditsOnly()
    {
        // The column's type decides the value: in the BIGINT column "7" becomes a number, while
        // "seven" and the empty text stay strings.
        const Sheet::JSONPlan plan =
            Sheet::plan({Change::cell(edit(2, 0, "x")), Change::cell(edit(0, 1, "7")),
                         Change::cells({edit(1, 1, "seven"), edit(3, 1, "")}, "Paste")},
                        names, columns, slots, {}, {});
        QCOMPARE(lines(plan),
                 (QStringList{"set 2 a \"x\"", "set 0 n 7", "set 1 n \"seven\"", "set 3 n \"\""}));
        QVERIFY(!plan.reorder);
        QVERIFY(plan.made.isEmpty());
    }

    void addedAndDuplicatedRows()
    {
        // Three rows added from -5 count down to -7. The duplicate's bin_1 starts at 3 and holds
        // two rows, -3 and -4; -3 has a source and is a copy, -4 has none and is a plain add. The
        // deletion, and bin_3 with no start given, leave no step.
        const Sheet::JSONPlan plan =
            Sheet::plan({Change::added(3, -1, 1), Change::added(4, -2, 1), Change::added(5, -5, 3),
                         Change::duplicated(7, 2, "bin_1"), Change::deleted("bin_2", 1),
                         Change::duplicated(9, 1, "bin_3")},
                        names, columns, slots, {{"bin_1", 3}}, {{-3, 7}});
        QCOMPARE(lines(plan), (QStringList{"add -1", "add -2", "add -5", "add -6", "add -7",
                                           "copy -3 of 7", "add -4"}));
    }

    void renamedThenEdited()
    {
        // The edit comes after the rename, so its step must use the new key b.
        const Sheet::JSONPlan plan =
            Sheet::plan({Change::columnRenamed("a", "b"), Change::cell(edit(1, 0, "x"))}, names,
                        {{"b", "VARCHAR"}, {"n", "BIGINT"}}, slots, {}, {});
        QCOMPARE(lines(plan), (QStringList{"rename a b", "set 1 b \"x\""}));
        QVERIFY(!plan.reorder);
    }

    void deletedColumnTakesItsEditsAlong()
    {
        // One column is left, so the edit at index 1 gets no step.
        const Sheet::JSONPlan plan =
            Sheet::plan({Change::columnDeleted("bin_1", "n", 1, 1), Change::cell(edit(0, 1, "4"))},
                        names, {{"a", "VARCHAR"}}, {0}, {}, {});
        QCOMPARE(lines(plan), QStringList{"remove n"});
    }

    void movedAndMadeColumnsReorder()
    {
        // Slots {1, 0} put n first; a move touches no key, so reorder alone reports it.
        const Sheet::JSONPlan moved = Sheet::plan({Change::columnMoved(0, 1)}, names,
                                                  {columns[1], columns[0]}, {1, 0}, {}, {});
        QVERIFY(lines(moved).isEmpty());
        QVERIFY(moved.reorder);

        // made holds the column's index among the final columns, 2, not its slot of -1.
        const Sheet::JSONPlan made =
            Sheet::plan({Change::columnMade("bin_1", "joined", 2, -1)}, names,
                        {columns[0], columns[1], {"joined", "VARCHAR"}}, {0, 1, -1}, {}, {});
        QVERIFY(lines(made).isEmpty());
        QCOMPARE(made.made, QList<int>{2});
        // Its values are set per record by the save, which also marks a name new to the file.
        QVERIFY(!made.reorder);
    }
};

TESSARY_TEST(JSONPlanTests);
#include "JSONPlanTests.moc"
