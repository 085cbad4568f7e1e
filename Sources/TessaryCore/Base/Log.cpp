#include "Base/Log.h"

Q_LOGGING_CATEGORY(lcEngine, "tessary.engine")
Q_LOGGING_CATEGORY(lcFormats, "tessary.formats")
Q_LOGGING_CATEGORY(lcPlatform, "tessary.platform")
Q_LOGGING_CATEGORY(lcModel, "tessary.model")
Q_LOGGING_CATEGORY(lcViews, "tessary.views")
Q_LOGGING_CATEGORY(lcChecks, "tessary.checks")
