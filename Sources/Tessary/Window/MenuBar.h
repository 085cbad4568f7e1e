#pragma once

#include "Model/Sheet/Sheet.h"
#include "Views/Coalescer.h"

#include <QHash>
#include <QMenuBar>
#include <QPointer>

#include <functional>
#include <initializer_list>

class AppModel;
class QAction;
class UndoManager;
struct Command;

// The menu bar: File, Edit, View and Help, each item a command of the catalogue with its
// title and shortcut, and the standard items Qt leaves to the program (Undo and Redo through
// the window's undo manager, the pasteboard items, Settings, About, Quit), which the window
// runs. Titles and enabling follow the model's and the current sheet's signals, coalesced, so
// shortcuts are right without a menu being opened.
class MenuBar final : public QMenuBar {
    Q_OBJECT

public:
    MenuBar(AppModel &model, UndoManager &undo, QWidget *parent = nullptr);

    // The item of this title, searched through every menu and submenu (tests).
    QAction *item(const QString &title) const;
    // The item of a command, by its id, in the menus and the submenus but Clean Up Column's.
    QAction *action(QStringView id) const;
    QMenu *cleanUp() const { return m_cleanUp; }
    // File › Open Recent: the recent files, then Clear Menu; disabled while there are none.
    QMenu *recent() const { return m_recent; }
    void reconcile();

Q_SIGNALS:
    void quitAsked();
    void settingsAsked();
    void aboutAsked();
    void searchAsked();
    void goToAsked();
    void closeWindowAsked();

private:
    void makeRunners();
    void makeFileMenu();
    void makeEditMenu();
    // View and Help.
    void makeViewMenus();
    void schedule();
    void follow(Sheet *sheet);
    void updateCleanUp();
    void updateRecent();
    // Cut, Copy, Paste, Delete and Select All, as the focused widget can do them now.
    void updatePasteboard();
    // The item of a command in a menu, run by the window or by the catalogue.
    QAction *make(QMenu *menu, const Command &command);
    // Items of the menu itself, which item() finds by title; "|" for a separator.
    QAction *add(QMenu *menu, const QString &id);
    void add(QMenu *menu, std::initializer_list<const char *> ids);
    QMenu *submenu(QMenu *menu, const QString &title, const QStringList &ids);
    void run(const Command &command);

    AppModel &m_model;
    UndoManager &m_undo;
    QPointer<Sheet> m_followed;
    QList<QMetaObject::Connection> m_links;
    QHash<QString, std::function<void()>> m_runners;
    QHash<QString, QAction *> m_items;
    QList<QAction *> m_commands;
    QMenu *m_exportAs = nullptr;
    QMenu *m_copyAs = nullptr;
    QMenu *m_cleanUp = nullptr;
    QMenu *m_recent = nullptr;
    QAction *m_undoItem = nullptr;
    QAction *m_redoItem = nullptr;
    QList<QAction *> m_pasteboard;
    Coalescer m_settling{this, [this] { reconcile(); }};
};
