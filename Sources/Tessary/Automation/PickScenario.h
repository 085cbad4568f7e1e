#pragma once

#include "Engine/Engine.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>

#include <optional>

class Settings;
class Sheet;

// "renderPick": what the program does with selected rows of one table: their figures, a
// Markdown copy, duplicating, filling down, hiding, keeping only some and showing all again,
// undo and redo, a save ("renderNoSave" skips it); one log line. Rows 1 to 4 stay selected for
// the picture.
namespace PickScenario {

QCoro::Task<void> pick(QPointer<Sheet> sheet, Settings *settings);

// The figures as the line shows them: "score n4 sum 42.0 avg 10.5 min 1.0 max 20.0"; the
// column's name is "?" when none is figured.
QString figures(const Engine::Figures &figures, const std::optional<ColumnInfo> &column);

} // namespace PickScenario
