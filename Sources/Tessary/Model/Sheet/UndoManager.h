#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// A window's undo manager: actions are closures registered on a target with a name. An action
// registered while undoing becomes the redo; one registered while redoing goes back on the
// undo stack; any other registration clears the redo stack. The Edit menu reads canUndo,
// canRedo and the titles, and follows changed().
class UndoManager final : public QObject {
    Q_OBJECT

public:
    explicit UndoManager(QObject *parent = nullptr);

    enum class Doing { nothing, undoing, redoing };
    Doing doing() const;

    void registerUndo(QObject *target, std::function<void()> handler);
    // Registers as it would have while the manager was doing as: for a step asked for then
    // and taken later.
    void registerUndo(QObject *target, std::function<void()> handler, Doing as);
    // Names the action registered last (the redo action while undoing).
    void setActionName(const QString &name);
    void undo();
    void redo();
    // Forgets every action of a target, on both stacks.
    void removeAllActions(QObject *target);
    void removeAllActions();

    bool canUndo() const { return !m_undos.isEmpty(); }
    bool canRedo() const { return !m_redos.isEmpty(); }
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }
    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo Edit Cell", or "Undo" for an action without a name.
    QString undoTitle() const;
    QString redoTitle() const;

Q_SIGNALS:
    void changed();

private:
    struct Action {
        QPointer<QObject> target;
        std::function<void()> handler;
        QString name;
    };
    void watch(QObject *target);
    static void dropDead(QList<Action> &actions);

    QList<Action> m_undos;
    QList<Action> m_redos;
    enum class Last { none, undo, redo };
    Last m_last = Last::none; // the stack whose last action setActionName names
    QList<QObject *> m_watched;
    bool m_undoing = false;
    bool m_redoing = false;
};
