/*
 * Drives an UndoManager directly, with plain QObjects as targets, and checks the names and titles
 * it offers after each step. One test runs an action that registers itself again through undo and
 * redo; the other destroys or clears targets and expects their entries to go without being run.
 */
#include "Model/Sheet/UndoManager.h"
#include "TestRegistry.h"

#include <QtTest>

// The window's undo manager on its own: stacks, names, and targets.
class UndoManagerTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void undoRegistersTheRedo()
    {
        UndoManager manager;
        QObject target;
        QStringList ran;
        // An action that, undone, registers its opposite: the shape a sheet uses.
        std::function<void(QString)> step = [&](QString name) {
            // The name is captured by value because the parameter is gone by the time the closure
            // runs; the locals taken by reference are still alive then.
            manager.registerUndo(&target, [&, name] {
                ran.append(
                    (manager.isUndoing() ? QStringLiteral("undo ") : QStringLiteral("redo ")) +
                    name);
                // Registering again from inside the running closure is what fills the opposite
                // stack: undoing Paste leaves "Redo Paste" behind.
                step(name);
            });
            manager.setActionName(name);
        };
        QVERIFY(!manager.canUndo());
        QCOMPARE(manager.undoTitle(), QStringLiteral("Undo"));
        step(QStringLiteral("Edit Cell"));
        step(QStringLiteral("Paste"));
        QCOMPARE(manager.undoTitle(), QStringLiteral("Undo Paste"));
        manager.undo();
        QCOMPARE(manager.undoActionName(), QStringLiteral("Edit Cell"));
        QCOMPARE(manager.redoTitle(), QStringLiteral("Redo Paste"));
        manager.undo();
        QVERIFY(!manager.canUndo());
        manager.redo();
        // Registered while redoing: back on the undo stack, the other redo stays.
        QCOMPARE(manager.undoActionName(), QStringLiteral("Edit Cell"));
        QCOMPARE(manager.redoActionName(), QStringLiteral("Paste"));
        QCOMPARE(ran, (QStringList{"undo Paste", "undo Edit Cell", "redo Edit Cell"}));
        step(QStringLiteral("Fill Down"));
        QVERIFY(!manager.canRedo()); // a new action ends every redo
    }

    void removedByTarget()
    {
        UndoManager manager;
        QObject one;
        auto two = std::make_unique<QObject>();
        int calls = 0;
        manager.registerUndo(&one, [&] { ++calls; });
        manager.setActionName(QStringLiteral("One"));
        manager.registerUndo(two.get(), [&] { ++calls; });
        manager.setActionName(QStringLiteral("Two"));
        // Made after both registrations, so only the signal caused by the target's destruction can
        // count.
        QSignalSpy changed(&manager, &UndoManager::changed);
        two.reset();
        QVERIFY(!changed.isEmpty());
        QCOMPARE(manager.undoActionName(), QStringLiteral("One"));
        manager.removeAllActions(&one);
        QVERIFY(!manager.canUndo());
        // Undo on an empty stack must do nothing; a count of 0 shows neither closure ran.
        manager.undo();
        QCOMPARE(calls, 0);
    }
};

TESSARY_TEST(UndoManagerTests);
#include "UndoManagerTests.moc"
