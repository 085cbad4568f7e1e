#pragma once

#include "Model/Sheet.h"

#include <QHash>
#include <QMenuBar>
#include <QPointer>

class AppModel;
class QAction;
class UndoManager;

// The menu bar: File, Edit, View and Help with their shortcuts, and the standard items Qt
// leaves to the program (Undo and Redo through the window's undo manager, the pasteboard
// items, Settings, About, Quit). Titles and enabling follow the model's and the current
// sheet's signals, coalesced, so shortcuts are right without a menu being opened.
class MenuBar final : public QMenuBar {
    Q_OBJECT

public:
    MenuBar(AppModel &model, UndoManager &undo, QWidget *parent = nullptr);

    // The item of this title, searched through every menu and submenu (tests).
    QAction *item(const QString &title) const;
    QMenu *cleanUp() const { return m_cleanUp; }
    void update();

Q_SIGNALS:
    void quitAsked();
    void settingsAsked();
    void aboutAsked();
    void searchAsked();
    void closeWindowAsked();

private:
    void schedule();
    void follow(Sheet *sheet);
    void updateCleanUp();
    // Cut, Copy, Paste, Delete and Select All, as the focused widget can do them now.
    void updatePasteboard();
    QAction *add(QMenu *menu, const QString &title, const QKeySequence &keys,
                 std::function<void()> action);

    AppModel &m_model;
    UndoManager &m_undo;
    QPointer<Sheet> m_followed;
    QList<QMetaObject::Connection> m_links;
    QHash<QString, QAction *> m_items;
    QMenu *m_exportAs = nullptr;
    QMenu *m_copyAs = nullptr;
    QMenu *m_cleanUp = nullptr;
    QAction *m_undoItem = nullptr;
    QAction *m_redoItem = nullptr;
    QAction *m_chart = nullptr;
    QAction *m_structure = nullptr;
    QAction *m_filterLine = nullptr;
    QList<QAction *> m_pasteboard;
    bool m_scheduled = false;
};
