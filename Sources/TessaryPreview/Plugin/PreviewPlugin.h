#pragma once

#include "PreviewExtension.h"

#include <QObject>

// The plug-in's entry point: the host reads its metadata, then asks it for the principal class.
class PreviewPlugin final : public QObject, public PreviewExtension {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PreviewExtension_iid FILE "TessaryPreview.json")
    Q_INTERFACES(PreviewExtension)

public:
    QList<const QMetaObject *> classes() const override;
};
