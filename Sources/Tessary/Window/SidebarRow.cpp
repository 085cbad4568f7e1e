#include "Window/SidebarRow.h"

#include "Model/AppModel.h"
#include "Model/Sheet.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

SidebarRow::SidebarRow(AppModel &model, Sheet *sheet, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("sidebarRow"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(10);
    m_badge = new QLabel(this);
    m_badge->setFixedSize(24, 24);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(QStringLiteral("border-radius: 5px; background: palette(mid); "
                                          "font-size: 7pt; font-weight: 600"));
    row->addWidget(m_badge);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    auto *first = new QHBoxLayout;
    first->setSpacing(5);
    m_title = new QLabel(this);
    m_title->setToolTip(tr("Double-click to rename"));
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(tr("Name"));
    m_field->setFrame(false);
    m_field->hide();
    m_field->installEventFilter(this);
    m_mark = new QLabel(QStringLiteral("●"), this);
    m_mark->setStyleSheet(QStringLiteral("color: orange; font-size: 6pt"));
    m_mark->setToolTip(tr("Changed, not saved"));
    first->addWidget(m_title);
    first->addWidget(m_field);
    first->addWidget(m_mark);
    first->addStretch(1);
    m_detail = new QLabel(this);
    QFont small = m_detail->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    small.setStyleHint(QFont::Monospace);
    m_detail->setFont(small);
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    lines->addLayout(first);
    lines->addWidget(m_detail);
    row->addLayout(lines, 1);
    m_count = new QLabel(this);
    m_count->setFont(small);
    m_count->setForegroundRole(QPalette::PlaceholderText);
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("✕"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close"));
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_sheet) {
            auto closing = m_model.close(m_sheet);
            QCoro::connect(std::move(closing), this, [] {});
        }
    });
    row->addWidget(m_count);
    row->addWidget(m_close);

    for (auto signal : {&Sheet::titleChanged, &Sheet::baseChanged, &Sheet::changesChanged,
                        &Sheet::isUntitledChanged})
        connect(sheet, signal, this, &SidebarRow::update);
    connect(&model, &AppModel::renamingChanged, this, &SidebarRow::updateRenaming);
    update();
    updateRenaming();
}

QString SidebarRow::shortCount(qint64 count)
{
    if (count < 1000)
        return QString::number(count);
    // printf's own rounding and a point, whatever the locale.
    char text[32];
    if (count < 10000) {
        std::snprintf(text, sizeof text, "%.1fK", double(count) / 1000);
        return QString::fromLatin1(text).replace(QStringLiteral(".0K"), QStringLiteral("K"));
    }
    if (count < 1000000)
        return QString::number(count / 1000) + u'K';
    std::snprintf(text, sizeof text, "%.1fM", double(count) / 1000000);
    return QString::fromLatin1(text).replace(QStringLiteral(".0M"), QStringLiteral("M"));
}

QString SidebarRow::titleText() const
{
    return m_title->text();
}

QString SidebarRow::detailText() const
{
    return m_detail->text();
}

QString SidebarRow::countText() const
{
    return m_count->text();
}

void SidebarRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setStyleSheet(selected ? QStringLiteral("#sidebarRow { background: palette(highlight); "
                                            "border-radius: 6px }")
                           : QString());
}

bool SidebarRow::editing() const
{
    return m_sheet && m_model.renaming() == m_sheet->id();
}

void SidebarRow::update()
{
    if (!m_sheet)
        return;
    const Sheet &sheet = *m_sheet;
    switch (sheet.kind()) {
    case Sheet::Kind::file:
        m_badge->setText(sheet.url() ? QFileInfo(*sheet.url()).suffix().toUpper().left(4)
                                     : QStringLiteral("CSV"));
        break;
    case Sheet::Kind::query: m_badge->setText(QStringLiteral("SQL")); break;
    case Sheet::Kind::summary: m_badge->setText(QStringLiteral("Σ")); break;
    }
    m_title->setText(sheet.title());
    m_mark->setVisible(!sheet.changes().isEmpty() || (sheet.isUntitled() && sheet.holdsRows()));
    if (sheet.kind() == Sheet::Kind::summary)
        //: a summary's second line: how many columns it describes
        m_detail->setText(tr("%1 columns").arg(QLocale().toString(sheet.base().rowCount)));
    else
        m_detail->setText(sheet.base().name);
    m_count->setText(shortCount(sheet.base().rowCount));
}

void SidebarRow::updateRenaming()
{
    const bool now = editing();
    if (now == m_field->isVisible())
        return;
    if (now) {
        m_title->hide();
        m_field->setText(m_sheet->title());
        m_field->show();
        m_field->selectAll();
        m_field->setFocus(Qt::OtherFocusReason);
    } else {
        m_field->hide();
        m_title->show();
    }
}

void SidebarRow::finish(bool rename)
{
    // Clearing the model's renaming first hides the field, so its focus loss finds no edit.
    if (!editing())
        return;
    const QString name = m_field->text();
    m_model.setRenaming(std::nullopt);
    if (rename && m_sheet)
        m_model.rename(m_sheet, name);
}

bool SidebarRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                finish(true);
                return true;
            }
            if (key == Qt::Key_Escape) {
                finish(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            finish(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarRow::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT picked();
    QWidget::mousePressEvent(event);
}

void SidebarRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_sheet &&
        m_title->geometry().contains(m_title->parentWidget()->mapFrom(this, event->pos())))
        m_model.setRenaming(m_sheet->id());
    QWidget::mouseDoubleClickEvent(event);
}

void SidebarRow::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT menuAsked(event->globalPos());
}

void SidebarRow::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    m_count->hide();
    m_close->show();
    QWidget::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent *event)
{
    m_hovering = false;
    m_close->hide();
    m_count->show();
    QWidget::leaveEvent(event);
}
