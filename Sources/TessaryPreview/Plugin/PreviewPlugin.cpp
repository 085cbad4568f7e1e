/*
 * Answers the host with PreviewController's static meta-object, without creating a controller.
 */
#include "PreviewPlugin.h"

#include "PreviewController.h"

QList<const QMetaObject *> PreviewPlugin::classes() const
{
    return {&PreviewController::staticMetaObject};
}
