#pragma once

#include "Engine/Filter.h"
#include "Model/App/NewTableDraft.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class GridTableView;
class QWidget;
class Settings;
class Sheet;

// The middle step of an automation run: reads the scenario keys one after the other, in a
// fixed order, puts the program into the state each asks for, makes the off-screen pictures
// some ask for and starts the scenario scripts. It never waits: what it starts goes on until
// the snapshot ends the process. A key whose condition isn't met is passed over in silence.
namespace SetUp {

// Runs every step, for the keys in settings.
void run(Settings &settings);

// "renderSorts": the pieces between commas, blanks trimmed; "-name" and "name desc" sort
// descending. Empty pieces are dropped, so commas alone give no sorts.
QList<Sort> sorts(const QString &text);
// "renderCells": the four whole numbers between commas, or none unless exactly four read. A
// piece reads only as an optional sign and digits; others (" 2" too) are passed over.
std::optional<std::array<int, 4>> cells(const QString &text);
// "renderReplace": the text before its first "=" and the rest, either may be empty; the
// whole text alone when it holds no "=".
QStringList pieces(const QString &text);

// The New Table draft of automation's pictures and of its new-table scenario: three text
// columns; "json" makes it a JSON draft of four typed columns, "clipboard" takes its rows from
// the clipboard's table. Other texts, "JSON" too, change nothing.
NewTableDraft draft(const QString &variant);
// The "renderRework" picture's view on sheet, starting at column (a position in its columns,
// hidden ones counted): "split", "join" and "dates" those tools, "replace" find and replace on
// that column, any other text Remove Duplicates on it, or on no column from 0 down. None for a
// position the table hasn't, as the table's own requests are refused.
QWidget *reworkView(Sheet *sheet, const QString &tool, int column);
// The first grid table in root's tree, depth first, or none.
GridTableView *table(QWidget *root);

} // namespace SetUp
