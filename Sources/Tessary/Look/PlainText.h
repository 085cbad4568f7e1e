#pragma once

#include <QString>

// A tool tip that shows its text as it is. Qt takes a tool tip that looks like markup for
// markup; such a text is escaped, so a file, column or cell text never turns into markup.
QString plainToolTip(const QString &text);
