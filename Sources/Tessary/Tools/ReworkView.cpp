#include "Tools/ReworkView.h"

#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Tools/DatesView.h"
#include "Tools/JoinView.h"
#include "Tools/RepeatsView.h"
#include "Tools/SplitView.h"

namespace ReworkView {

ReworkWindow *make(const Rework &rework, QWidget *parent)
{
    Sheet *sheet = rework.sheet;
    if (!sheet)
        return nullptr;
    // A column tool asked without a column gets a position no table has: no column.
    const int column = rework.kind.column.value_or(-1);
    switch (rework.kind.tool) {
    case Rework::Tool::repeats: return new RepeatsView(sheet, rework.kind.column, parent);
    case Rework::Tool::split: return new SplitView(sheet, column, parent);
    case Rework::Tool::join: return new JoinView(sheet, column, parent);
    case Rework::Tool::dates: return new DatesView(sheet, column, parent);
    }
    return nullptr;
}

} // namespace ReworkView
