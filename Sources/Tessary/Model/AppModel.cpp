#include "Model/AppModel.h"

#include "Model/Sheet.h"
#include "Platform/Defaults.h"

#include <QCoro/QCoroFuture>

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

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

QCoro::Task<void> AppModel::reload(Sheet *asking)
{
    if (!asking || !asking->url())
        co_return;
    QPointer<Sheet> sheet(asking);
    if (sheet->savingKind() != Sheet::Saving::workbook) {
        auto reading = sheet->reload();
        co_await std::move(reading);
        co_return;
    }
    const QString url = *sheet->url();
    QList<Workbook::Sheet> converted;
    auto removing = qScopeGuard([&converted] {
        for (const Workbook::Sheet &part : std::as_const(converted))
            QFile::remove(part.csv);
    });
    try {
        auto converting = sheet->engine().convertWorkbook(url);
        converted = co_await converting;
    } catch (const EngineError &error) {
        if (sheet)
            sheet->setError(tr("%1 changed on disk and couldn't be read again: %2")
                                .arg(QFileInfo(url).fileName(), error.message));
        co_return;
    }
    if (!sheet)
        co_return;
    const QString name = sheet->workbookSheet().value_or(QString());
    for (const Workbook::Sheet &part : std::as_const(converted)) {
        if (part.name != name)
            continue;
        auto reading = sheet->reload(part.csv);
        co_await std::move(reading);
        co_return;
    }
}
