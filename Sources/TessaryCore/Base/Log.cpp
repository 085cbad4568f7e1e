#include "Base/Log.h"

// Debug messages of our own are off unless QT_LOGGING_RULES turns them on.

Q_LOGGING_CATEGORY(lcEngine, "tessary.engine", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFormats, "tessary.formats", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlatform, "tessary.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(lcModel, "tessary.model", QtInfoMsg)
Q_LOGGING_CATEGORY(lcViews, "tessary.views", QtInfoMsg)
Q_LOGGING_CATEGORY(lcChecks, "tessary.checks", QtInfoMsg)
