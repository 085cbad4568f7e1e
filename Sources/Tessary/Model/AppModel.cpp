/*
 * Keeps one application model, made at first use and never deleted, and signals the filter switch
 * only when its value really changes.
 */
#include "Model/AppModel.h"

#include "Platform/Defaults.h"

AppModel &AppModel::shared()
{
    static AppModel *model = new AppModel;
    return *model;
}

bool AppModel::rendering()
{
    return Defaults::standard().value(QStringLiteral("renderWindow")).typeId() ==
           QMetaType::QString;
}

void AppModel::setShowsFilters(bool value)
{
    if (m_showsFilters == value)
        return;
    m_showsFilters = value;
    Q_EMIT showsFiltersChanged();
}
