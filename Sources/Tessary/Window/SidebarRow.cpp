/*
 * Shows one sheet as a line in the sidebar and turns clicks and keys on it into calls on the
 * model. The sheet's signals run reconcile(), which rewrites the badge, texts and mark, while the
 * model's renamingChanged runs updateRenaming(), which swaps the title for the field. Whether a
 * rename is going on is held by the model alone: the row sets or clears the model's renaming and
 * lets the signal open or shut the field. The sheet may go before its row does, so m_sheet is
 * tested before it is used.
 */
#include "Window/SidebarRow.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Views/ElidedLabel.h"
#include "Window/FileBadge.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

SidebarRow::SidebarRow(AppModel &model, Sheet *sheet, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("sidebarRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(10);
    m_badge = new FileBadge(FileBadge::kindOf(*sheet), this);
    row->addWidget(m_badge);
    row->addLayout(makeLines(), 1);
    m_count = new ElidedLabel(QString(), this);
    m_count->setFont(AppFont::interface(AppFont::TextStyle::caption2));
    makeClose();
    row->addWidget(m_count);
    row->addWidget(m_close);

    // The loop works because these signals share one type. Each of them redoes the whole row,
    // which is simpler than tracking which text depends on which signal.
    for (auto signal : {&Sheet::titleChanged, &Sheet::baseChanged, &Sheet::changesChanged,
                        &Sheet::isUntitledChanged})
        connect(sheet, signal, this, &SidebarRow::reconcile);
    connect(&model, &AppModel::renamingChanged, this, &SidebarRow::updateRenaming);
    reconcile();
    updateInk();
    // The sheet may already be the one being renamed when its row is made, so the state is read
    // here and not left to the next signal.
    updateRenaming();
}

QVBoxLayout *SidebarRow::makeLines()
{
    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    auto *first = new QHBoxLayout;
    first->setSpacing(5);
    // Long titles shorten in the middle, keeping the extension, so the row count stays.
    m_title = new ElidedLabel(QString(), this);
    m_title->setHelp(tr("Double-click to rename"));
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(tr("Name"));
    m_field->setFrame(false);
    m_field->hide();
    // The field's keys and its loss of focus reach the row through eventFilter().
    m_field->installEventFilter(this);
    m_mark = new QLabel(QStringLiteral("●"), this);
    m_mark->setStyleSheet(QStringLiteral("color: orange; font-size: 6pt"));
    m_mark->setToolTip(tr("Changed, not saved"));
    first->addWidget(m_title);
    first->addWidget(m_field);
    first->addWidget(m_mark);
    // The stretch takes the spare width, so the mark stays beside the title and not at the far
    // edge.
    first->addStretch(1);
    m_detail = new ElidedLabel(QString(), this);
    m_detail->setFont(AppFont::interface(AppFont::TextStyle::caption, AppFont::Design::monospaced));
    lines->addLayout(first);
    lines->addWidget(m_detail);
    return lines;
}

void SidebarRow::makeClose()
{
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("✕"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close"));
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_sheet) {
            // Closing is a coroutine and may end after this click has returned. Nothing here waits
            // for its result, so the callback is empty.
            auto closing = m_model.close(m_sheet);
            QCoro::connect(std::move(closing), this, [] {});
        }
    });
}

// Below 10,000 one rounded decimal is kept and a .0 is cut: 1234 gives 1.2K, 2000 gives 2K, and
// 9999 rounds to 10.0K and so gives 10K. From there whole thousands are cut, not rounded, so
// 999,999 stays 999K and never reads 1000K. Millions round again, 3,040,000 giving 3M.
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
    updateInk();
    QWidget::update();
}

QColor SidebarRow::selectionGround(const QPalette &palette)
{
    return Brand::tint().resolve(palette);
}

QColor SidebarRow::selectionInk(const QPalette &palette, qreal alpha)
{
    return Themes::selectionInk(Look::shared().theme()).withAlpha(alpha).resolve(palette);
}

void SidebarRow::updateInk()
{
    // On the tint the grey shades would sink into it: the texts take the tint's own ink.
    if (m_selected) {
        const QPalette shades = palette();
        m_title->setColor(selectionInk(shades));
        m_detail->setColor(selectionInk(shades, 0.78));
        m_count->setColor(selectionInk(shades, 0.7));
    } else {
        m_title->setColor(SystemColor::label());
        m_detail->setColor(SystemColor::secondaryLabel());
        m_count->setColor(SystemColor::tertiaryLabel());
    }
}

void SidebarRow::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    // The tint is read at each drawing, and the texts' ink with it, so a theme change shows.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, selectionGround(palette()));
    // The title stands for all three texts, since updateInk() colours them together.
    if (m_title->ink() != selectionInk(palette()))
        updateInk();
}

bool SidebarRow::editing() const
{
    // With no rename going on the model's value is empty and equals no id.
    return m_sheet && m_model.renaming() == m_sheet->id();
}

void SidebarRow::reconcile()
{
    if (!m_sheet)
        return;
    const Sheet &sheet = *m_sheet;
    m_badge->setKind(FileBadge::kindOf(sheet));
    m_title->setText(sheet.title());
    // An untitled sheet that holds rows counts as unsaved even without changes.
    // StatusBar::reconcile() makes the same test before it offers Save, so a change here belongs
    // there too.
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
        // With the whole name selected, typing replaces it.
        m_field->selectAll();
        m_field->setFocus(Qt::OtherFocusReason);
    } else {
        m_field->hide();
        m_title->show();
    }
}

// On Escape, finish(false) clears the renaming, the signal hides the field, and the focus lost by
// that calls finish(true). By then editing() is false, so the second call returns and the escaped
// text is not used.
void SidebarRow::finish(bool rename)
{
    // Clearing the model's renaming first hides the field, so its focus loss finds no edit.
    if (!editing())
        return;
    const QString name = m_field->text();
    m_model.setRenaming(std::nullopt);
    // The sheet is tested again because setRenaming() runs other code through its signal.
    if (rename && m_sheet)
        m_model.rename(m_sheet, name);
}

// Return, Enter and Escape end the edit and stop here. A loss of focus is passed on, as the line
// edit has its own work to do then, and it keeps the typed name just as Return does.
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
    // The title's geometry is in its parent's coordinates, so the point is mapped there before the
    // test. A double click elsewhere on the row starts no rename.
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
