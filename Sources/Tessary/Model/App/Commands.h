#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class Dialogs;
class Sheet;

// A key the desktop assigns itself (Undo, Copy, Quit…), which the window takes as the desktop
// has it rather than from text.
enum class StandardKey { none, undo, redo, cut, copy, paste, selectAll, quit };

// One command of the application, as every place that offers it names it: the menu bar, the
// toolbar and the grid's menus build their items from it. Most run on the model and the
// current table; those that work on the focused widget, the undo manager or the window itself
// have no `run` here, and the window runs them.
struct Command {
    QString id = {};       // "action:" and a verb, never shown
    QString title = {};    // as the menu bar shows it
    QString shortcut = {}; // portable key text, such as "Ctrl+Shift+N"; empty for none
    StandardKey standard = StandardKey::none;
    bool checkable = false;
    // The toolbar's own name for it, where the toolbar offers it; empty: the title.
    QString label = {};
    // Empty: always enabled.
    std::function<bool(const AppModel &)> enabled = {};
    std::function<void(AppModel &, Dialogs &)> run = {};
    // The title for the state of the moment, for a command that names what it turns ("Hide
    // Chart"); empty: the title.
    std::function<QString(const AppModel &)> retitled = {};
    // Whether a check item is on.
    std::function<bool(const AppModel &)> checked = {};
    // The title in a grid's menu, which works on the rows it was opened on: for their number,
    // or for the number of hidden columns; empty: the title.
    std::function<QString(qint64 count)> inGrid = {};

    bool isEnabled(const AppModel &model) const { return !enabled || enabled(model); }
    QString titleFor(const AppModel &model) const { return retitled ? retitled(model) : title; }
    QString gridTitle(qint64 count) const { return inGrid ? inGrid(count) : title; }
    QString toolbarLabel() const { return label.isEmpty() ? title : label; }
};

// Every command once, in the menu bar's order, with the submenus' items after their parent.
namespace Commands {

const QList<Command> &all();
// The command of an id; an unknown id is a programmer's slip, answered by an inert command.
const Command &find(QStringView id);

// The ids of a family: "action:export:" and each format but CSV, "action:copyAs:" and each row
// text format, "action:tidy:" and each text change, in their own orders.
QStringList exportIds();
QStringList copyAsIds();
QStringList tidyIds();

// The one column of the sheet's cell block, which the column commands work on; none without a
// block or with a block of more than one column.
std::optional<int> pickedColumn(const Sheet &sheet);

} // namespace Commands
