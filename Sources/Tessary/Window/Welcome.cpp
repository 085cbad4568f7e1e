#include "Window/Welcome.h"

#include "Model/AppModel.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Welcome::Welcome(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("welcome"));
    auto *page = new QVBoxLayout(this);
    page->addStretch(1);
    auto *name = new QLabel(QStringLiteral("Tessary"), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setWeight(QFont::DemiBold);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    page->addWidget(name);
    auto *open = new QPushButton(tr("Open…"), this);
    connect(open, &QPushButton::clicked, this, [this] {
        auto choosing = m_model.chooseFiles();
        QCoro::connect(std::move(choosing), this, [] {});
    });
    page->addWidget(open, 0, Qt::AlignHCenter);
    m_recent = new QWidget(this);
    m_list = new QVBoxLayout(m_recent);
    page->addWidget(m_recent, 0, Qt::AlignHCenter);
    page->addStretch(2);
    connect(&model, &AppModel::recentsChanged, this, &Welcome::updateRecents);
    updateRecents();
}

void Welcome::updateRecents()
{
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList recents = m_model.recents();
    m_recent->setVisible(!recents.isEmpty());
    for (const QString &url : recents) {
        auto *button = new QPushButton(QFileInfo(url).fileName(), m_recent);
        button->setFlat(true);
        button->setToolTip(url);
        connect(button, &QPushButton::clicked, this, [this, url] { m_model.open({url}); });
        m_list->addWidget(button);
    }
}
