#include "Window/Welcome.h"

#include "Model/AppModel.h"
#include "Shell/Reveal.h"
#include "Views/Keys.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

Welcome::Welcome(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("welcome"));
    auto *outer = new QHBoxLayout(this);
    auto *page = new QVBoxLayout;
    page->setSpacing(22);
    page->setContentsMargins(30, 36, 30, 36);
    outer->addStretch(1);
    outer->addLayout(page, 0);
    outer->addStretch(1);

    auto *target = new QWidget(this);
    target->setObjectName(QStringLiteral("dropArea"));
    target->setAttribute(Qt::WA_StyledBackground);
    target->setStyleSheet(
        QStringLiteral("#dropArea { border: 1.5px dashed rgba(0, 122, 255, 82); "
                       "border-radius: 22px; background: rgba(0, 122, 255, 9) }"));
    target->setMinimumWidth(480);
    auto *drop = new QVBoxLayout(target);
    drop->setContentsMargins(28, 34, 28, 34);
    drop->setSpacing(14);
    m_heading = new QLabel(target);
    QFont big = m_heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setWeight(QFont::DemiBold);
    m_heading->setFont(big);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    m_detail = new QLabel(
        tr("CSV, TSV, JSON, Parquet and Excel. Millions of rows open in about a second."), target);
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    m_open = new QPushButton(tr("Open a File…"), target);
    m_open->setDefault(true);
    connect(m_open, &QPushButton::clicked, this, [this] {
        auto choosing = m_model.chooseFiles();
        QCoro::connect(std::move(choosing), this, [] {});
    });
    drop->addWidget(m_heading);
    drop->addWidget(m_detail);
    drop->addWidget(m_open, 0, Qt::AlignHCenter);
    page->addWidget(target);

    auto *hints = new QHBoxLayout;
    hints->setSpacing(18);
    //: opens files
    hints->addWidget(new KeyHint(QStringLiteral("Ctrl+O"), tr("Open"), this));
    //: shortcut hint on the empty window
    hints->addWidget(new KeyHint(QStringLiteral("Ctrl+N"), tr("New table"), this));
    //: filters the rows: toolbar button and shortcut hint
    hints->addWidget(new KeyHint(QStringLiteral("Ctrl+F"), tr("Filter"), this));
    //: shortcut hint on the empty window
    hints->addWidget(new KeyHint(QStringLiteral("Ctrl+E"), tr("Query with SQL"), this));
    //: shortcut hint on the empty window: opens the inspector
    hints->addWidget(new KeyHint(QStringLiteral("Ctrl+Alt+I"), tr("Read one row"), this));
    page->addLayout(hints);

    m_recent = new QWidget(this);
    auto *recent = new QVBoxLayout(m_recent);
    recent->setContentsMargins(0, 6, 0, 0);
    recent->setSpacing(12);
    auto *head = new QHBoxLayout;
    //: heading over the recently opened files
    auto *title = new QLabel(tr("Recent"), m_recent);
    title->setFont(big);
    auto *clear = new QPushButton(tr("Clear"), m_recent);
    clear->setFlat(true);
    connect(clear, &QPushButton::clicked, this, [this] { m_model.clearRecents(); });
    head->addWidget(title);
    head->addStretch(1);
    head->addWidget(clear);
    recent->addLayout(head);
    auto *card = new QWidget(m_recent);
    m_list = new QVBoxLayout(card);
    m_list->setContentsMargins(4, 4, 4, 4);
    m_list->setSpacing(0);
    recent->addWidget(card);
    page->addWidget(m_recent);
    page->addStretch(1);

    connect(&model, &AppModel::recentsChanged, this, &Welcome::update);
    connect(&model, &AppModel::openingChanged, this, &Welcome::showHeading);
    update();
}

QStringList Welcome::recents(const AppModel &model)
{
    QStringList found;
    for (const QString &url : model.recents())
        if (QFileInfo::exists(url))
            found.append(url);
    return found.mid(0, 6);
}

QString Welcome::heading() const
{
    return m_heading->text();
}

QString Welcome::reading(const QStringList &opening)
{
    // A few names and a count, so the heading stays short however many files are handed over.
    constexpr qsizetype named = 3;
    const QString names = opening.mid(0, named).join(QStringLiteral(", "));
    if (opening.size() <= named)
        return tr("Reading %1…").arg(names);
    //: files being read: the first names, then how many others
    return tr("Reading %1 and %Ln more…", nullptr, int(opening.size() - named)).arg(names);
}

void Welcome::showHeading()
{
    const QStringList opening = m_model.opening();
    if (!opening.isEmpty())
        m_heading->setText(reading(opening));
    else
        //: heading of the empty window
        m_heading->setText(tr("Drop files here"));
    m_detail->setVisible(opening.isEmpty());
    m_open->setEnabled(opening.isEmpty());
}

void Welcome::update()
{
    showHeading();
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList files = recents(m_model);
    m_recent->setVisible(!files.isEmpty());
    const QString home = QDir::homePath();
    for (const QString &url : files) {
        const QFileInfo info(url);
        QString folder = info.absolutePath();
        if (folder.startsWith(home))
            folder = u'~' + folder.mid(home.size());
        QStringList facts;
        facts.append(QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat));
        auto *row = new QPushButton(m_list->parentWidget());
        row->setFlat(true);
        row->setToolTip(url);
        row->setText(info.fileName() + QStringLiteral("   ") + folder + QStringLiteral("   ") +
                     facts.join(QStringLiteral(" · ")));
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(row, &QPushButton::clicked, this, [this, url] { m_model.open({url}); });
        connect(row, &QWidget::customContextMenuRequested, row, [row, url](QPoint at) {
            auto *menu = new QMenu(row);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addAction(tr("Show in File Manager"), row, [url] { Reveal::show(url); });
            menu->popup(row->mapToGlobal(at));
        });
        m_list->addWidget(row);
    }
}
