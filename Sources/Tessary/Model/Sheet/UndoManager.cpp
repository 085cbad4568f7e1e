/*
 * Undoes and redoes by running closures, each of which registers its own reverse while it runs;
 * flags set around the call decide which stack that goes on. m_last remembers the stack added to
 * last, for setActionName(), and is cleared around each step and removal. Targets are watched, so
 * their actions go when they are destroyed.
 */
#include "Model/Sheet/UndoManager.h"

#include "Base/Log.h"

#include <QCoreApplication>

UndoManager::UndoManager(QObject *parent)
    : QObject(parent)
{
}

void UndoManager::watch(QObject *target)
{
    if (m_watched.contains(target))
        return;
    m_watched.append(target);
    // The target is already being torn down here, so only its address is used. Forgetting it lets
    // a later object at the same address be watched anew.
    connect(target, &QObject::destroyed, this, [this, target] {
        m_watched.removeAll(target);
        removeAllActions(target);
    });
}

UndoManager::Doing UndoManager::doing() const
{
    if (m_undoing)
        return Doing::undoing;
    return m_redoing ? Doing::redoing : Doing::nothing;
}

void UndoManager::registerUndo(QObject *target, std::function<void()> handler)
{
    registerUndo(target, std::move(handler), doing());
}

void UndoManager::registerUndo(QObject *target, std::function<void()> handler, Doing as)
{
    TESSARY_CHECK(target && handler, return );
    watch(target);
    Action action{target, std::move(handler), QString()};
    if (as == Doing::undoing) {
        m_redos.append(std::move(action));
        m_last = Last::redo;
    } else {
        // A registration made while redoing keeps the remaining redos, so that several steps can
        // be redone in a row.
        if (as == Doing::nothing)
            m_redos.clear();
        m_undos.append(std::move(action));
        m_last = Last::undo;
    }
    Q_EMIT changed();
}

void UndoManager::setActionName(const QString &name)
{
    QList<Action> &actions = m_last == Last::redo ? m_redos : m_undos;
    if (m_last == Last::none || actions.isEmpty())
        return;
    actions.last().name = name;
    Q_EMIT changed();
}

void UndoManager::undo()
{
    dropDead(m_undos);
    // A handler that calls undo() or redo() itself gets nothing.
    if (m_undos.isEmpty() || m_undoing || m_redoing)
        return;
    // Taken off before it runs, so that what the handler registers doesn't end up beneath it.
    const Action action = m_undos.takeLast();
    m_last = Last::none;
    m_undoing = true;
    action.handler();
    m_undoing = false;
    m_last = Last::none;
    Q_EMIT changed();
}

void UndoManager::redo()
{
    dropDead(m_redos);
    if (m_redos.isEmpty() || m_undoing || m_redoing)
        return;
    const Action action = m_redos.takeLast();
    m_last = Last::none;
    m_redoing = true;
    action.handler();
    m_redoing = false;
    m_last = Last::none;
    Q_EMIT changed();
}

void UndoManager::removeAllActions(QObject *target)
{
    auto ofTarget = [target](const Action &action) {
        // A QPointer already reads null when destroyed() is sent, so comparing addresses alone
        // would miss the actions of a dying target.
        return action.target.isNull() || action.target.data() == target;
    };
    m_undos.removeIf(ofTarget);
    m_redos.removeIf(ofTarget);
    m_last = Last::none;
    Q_EMIT changed();
}

void UndoManager::removeAllActions()
{
    m_undos.clear();
    m_redos.clear();
    m_last = Last::none;
    Q_EMIT changed();
}

void UndoManager::dropDead(QList<Action> &actions)
{
    actions.removeIf([](const Action &action) { return action.target.isNull(); });
}

QString UndoManager::undoActionName() const
{
    return m_undos.isEmpty() ? QString() : m_undos.last().name;
}

QString UndoManager::redoActionName() const
{
    return m_redos.isEmpty() ? QString() : m_redos.last().name;
}

QString UndoManager::undoTitle() const
{
    const QString name = undoActionName();
    return name.isEmpty() ? tr("Undo") : tr("Undo %1").arg(name);
}

QString UndoManager::redoTitle() const
{
    const QString name = redoActionName();
    return name.isEmpty() ? tr("Redo") : tr("Redo %1").arg(name);
}
