#pragma once

#include <QList>
#include <QMetaObject>
#include <QtPlugin>

// The root object of a preview plug-in. Its metadata (readable without loading the library)
// holds "identifier", "displayName", "principalClass" and "contentTypes" (the MIME types it
// previews); the host makes one instance of the principal class per preview, through its
// invokable constructor taking an optional parent, and talks to it as a PreviewingController.
class PreviewExtension {
public:
    virtual ~PreviewExtension() = default;

    // The classes the plug-in offers, found by their class names.
    virtual QList<const QMetaObject *> classes() const = 0;
};

#define PreviewExtension_iid "com.omvelstudio.Tessary.PreviewExtension/1"
Q_DECLARE_INTERFACE(PreviewExtension, PreviewExtension_iid)
