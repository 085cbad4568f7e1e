#pragma once

#include <QLoggingCategory>

// The program's logging categories, one per area, through Qt's logging.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)   // tessary.engine
Q_DECLARE_LOGGING_CATEGORY(lcFormats)  // tessary.formats
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // tessary.platform
Q_DECLARE_LOGGING_CATEGORY(lcModel)    // tessary.model
Q_DECLARE_LOGGING_CATEGORY(lcViews)    // tessary.views
Q_DECLARE_LOGGING_CATEGORY(lcChecks)   // tessary.checks

// A programmer's assumption that must hold. When it doesn't, the failure is logged with its
// place and `action` runs (a return, a continue), so a slip never crashes on a user's data; a
// debug build stops there.
#define TESSARY_CHECK(condition, action)                                                           \
    if (Q_LIKELY(condition)) {                                                                     \
    } else {                                                                                       \
        qCCritical(lcChecks, "\"%s\" failed at %s:%d", #condition, __FILE__, __LINE__);            \
        Q_ASSERT(false);                                                                           \
        action;                                                                                    \
    }                                                                                              \
    do {                                                                                           \
    } while (0)
