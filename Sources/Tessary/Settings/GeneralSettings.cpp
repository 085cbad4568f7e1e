/*
 * Ties four switches to two stores: two flips are written to the settings by key, two go through
 * the model's setters. Changes come back by the signals of both, and follow() then reads all four
 * values again. The switches are bound to clicked, which setChecked() does not emit, so a refresh
 * never writes anything back.
 */
#include "Settings/GeneralSettings.h"

#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Settings/SettingsForm.h"
#include "Views/Switch.h"

#include <QVBoxLayout>

namespace {

const QString reopenKey = QStringLiteral("reopenFiles");
const QString deleteKey = QStringLiteral("deleteWithoutAsking");

} // namespace

GeneralSettings::GeneralSettings(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("generalSettings"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(this);
    page->addWidget(form);

    Settings &settings = model.settings();
    m_reopens = new Switch(tr("Reopen files at launch"));
    connect(m_reopens, &Switch::clicked, this,
            [&settings](bool on) { settings.setValue(reopenKey, on); });
    m_asks = new Switch(tr("Ask before deleting rows"));
    m_asks->setToolTip(tr("Asks when more than 10 rows are deleted at once"));
    // The switch asks the opposite of what the key says: switched on, it stores false, and
    // follow() negates again to show it on.
    connect(m_asks, &Switch::clicked, this,
            [&settings](bool on) { settings.setValue(deleteKey, !on); });
    form->addSection({SettingsForm::row(tr("Reopen files at launch"), m_reopens),
                      SettingsForm::row(tr("Ask before deleting rows"), m_asks)});

    m_filters = new Switch(tr("Show the filter line"));
    connect(m_filters, &Switch::clicked, this, [this](bool on) { m_model.setShowsFilters(on); });
    m_digits = new Switch(tr("Group digits in numbers"));
    connect(m_digits, &Switch::clicked, this, [this](bool on) { m_model.setGroupsDigits(on); });
    form->addSection({SettingsForm::row(tr("Show the filter line"), m_filters),
                      SettingsForm::row(tr("Group digits in numbers"), m_digits)},
                     tr("Tables"));
    form->finish();

    connect(&settings, &Settings::valueChanged, this, [this](const QString &key) {
        // Other keys pass through the same signal and need no refresh here.
        if (key == reopenKey || key == deleteKey)
            follow();
    });
    connect(&model, &AppModel::showsFiltersChanged, this, &GeneralSettings::follow);
    connect(&model, &AppModel::groupsDigitsChanged, this, &GeneralSettings::follow);
    // The switches are made without a state; this first call gives them theirs.
    follow();
}

void GeneralSettings::follow()
{
    const Settings &settings = m_model.settings();
    // Read through the model, while the click above stores the key directly.
    m_reopens->setChecked(m_model.reopens());
    m_asks->setChecked(!settings.boolean(deleteKey));
    m_filters->setChecked(m_model.showsFilters());
    m_digits->setChecked(m_model.groupsDigits());
}
