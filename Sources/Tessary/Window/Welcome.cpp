#include "Window/Welcome.h"

#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Model/App/AppModel.h"
#include "Shell/Reveal.h"
#include "Views/AppIcon.h"
#include "Views/ElidedLabel.h"
#include "Views/Hairline.h"
#include "Views/HomeFolder.h"
#include "Views/Keys.h"
#include "Views/SectionHeading.h"
#include "Views/Shade.h"
#include "Views/Surfaces.h"
#include "Window/FileBadge.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

namespace WelcomeParts {

// The rounded field the files are invited into: a faint tint with a dashed edge, stronger and
// solid while files are dragged over the window.
class DropArea final : public QWidget {
public:
    using QWidget::QWidget;

    bool dropping = false;

    QColor border() const
    {
        return Brand::tint().withAlpha(dropping ? 0.9 : 0.32).resolve(palette());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = dropping ? 2 : 1.5;
        // The edge is drawn inside the shape.
        const QRectF edge = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 22, 22);
        painter.fillPath(shape,
                         Brand::tint().withAlpha(dropping ? 0.10 : 0.035).resolve(palette()));
        QPen pen(border(), width);
        if (!dropping) {
            // Dashes of 7 on and 6 off, given in pen widths.
            pen.setDashPattern({7 / width, 6 / width});
            pen.setCapStyle(Qt::FlatCap);
        }
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(edge, 22 - width / 2, 22 - width / 2);
    }
};

// The application icon, 88 points, with a glow of the tint under it; a little larger while
// files are dragged over the window.
class AppIconView final : public QWidget {
public:
    explicit AppIconView(QWidget *parent)
        : QWidget(parent)
    {
        // Room for the larger icon, so the drag does not move the texts below.
        setFixedSize(96, 96);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_shadow = new QGraphicsDropShadowEffect(this);
        m_shadow->setBlurRadius(22);
        m_shadow->setOffset(0, 10);
        setGraphicsEffect(m_shadow);
    }

    qreal scale = 1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor glow = Brand::tint().withAlpha(0.3).resolve(palette());
        if (m_shadow->color() != glow)
            m_shadow->setColor(glow);
        const qreal side = 88 * scale;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF frame(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
        painter.drawPixmap(
            frame, AppIcon::pixmap(qCeil(side), devicePixelRatioF()),
            QRectF(QPointF(0, 0), QSizeF(qCeil(side), qCeil(side)) * devicePixelRatioF()));
    }

private:
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};

} // namespace WelcomeParts

using WelcomeParts::AppIconView;
using WelcomeParts::DropArea;

namespace {

// The widget at most 560 wide, centred in the width it is given.
QLayout *centred(QWidget *widget)
{
    widget->setMaximumWidth(560);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(widget, 1000);
    row->addStretch(1);
    return row;
}

} // namespace

RecentRow::RecentRow(const QString &path, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
{
    setObjectName(QStringLiteral("recentRow"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(path);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(10);
    row->addWidget(new FileBadge(FileBadge::kindOf(path), this));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    m_name = new ElidedLabel(QFileInfo(path).fileName(), this);
    m_name->setHelp(path);
    m_folder = new ElidedLabel(folderOf(path), this);
    // The end of a folder tells it apart; its start is the same for most.
    m_folder->setElideMode(Qt::ElideLeft);
    m_folder->setHelp(path);
    m_folder->setFont(AppFont::interface(AppFont::TextStyle::caption));
    m_folder->setColor(SystemColor::tertiaryLabel());
    lines->addWidget(m_name);
    lines->addWidget(m_folder);
    row->addLayout(lines, 1);
    row->addSpacing(12);
    m_facts = new QLabel(facts(path), this);
    m_facts->setTextFormat(Qt::PlainText);
    m_facts->setFont(AppFont::interface(AppFont::TextStyle::caption));
    Shade::follow(m_facts, SystemColor::secondaryLabel());
    row->addWidget(m_facts);
}

QString RecentRow::name() const
{
    return m_name->text();
}

QString RecentRow::folder() const
{
    return m_folder->text();
}

QString RecentRow::factsText() const
{
    return m_facts->text();
}

QString RecentRow::folderOf(const QString &path)
{
    return homeAbbreviated(QFileInfo(path).absolutePath());
}

QString RecentRow::facts(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    QStringList parts;
    parts.append(QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat));
    const QDateTime changed = info.lastModified();
    if (changed.isValid())
        parts.append(relative(changed, now));
    return parts.join(QStringLiteral(" · "));
}

QString RecentRow::relative(const QDateTime &when, const QDateTime &now)
{
    const qint64 seconds = when.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 span = past ? seconds : -seconds;
    constexpr qint64 minute = 60;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    if (span < minute)
        //: how long ago a file changed, abbreviated
        return past ? tr("%1 sec. ago").arg(span) : tr("in %1 sec.").arg(span);
    if (span < hour)
        //: how long ago a file changed, abbreviated
        return past ? tr("%1 min. ago").arg(span / minute) : tr("in %1 min.").arg(span / minute);
    if (span < day)
        //: how long ago a file changed, abbreviated
        return past ? tr("%1 hr. ago").arg(span / hour) : tr("in %1 hr.").arg(span / hour);
    const qint64 days = span / day;
    if (days < 7) {
        if (days == 1)
            //: how long ago a file changed
            return past ? tr("1 day ago") : tr("in 1 day");
        //: how long ago a file changed
        return past ? tr("%1 days ago").arg(days) : tr("in %1 days").arg(days);
    }
    if (days < 30)
        //: how long ago a file changed, abbreviated
        return past ? tr("%1 wk. ago").arg(days / 7) : tr("in %1 wk.").arg(days / 7);
    if (days < 365)
        //: how long ago a file changed, abbreviated
        return past ? tr("%1 mo. ago").arg(days / 30) : tr("in %1 mo.").arg(days / 30);
    //: how long ago a file changed, abbreviated
    return past ? tr("%1 yr. ago").arg(days / 365) : tr("in %1 yr.").arg(days / 365);
}

void RecentRow::paintEvent(QPaintEvent *)
{
    if (!m_hovering)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 9, 9);
    painter.fillPath(shape, SystemColor::label().withAlpha(0.06).resolve(palette()));
}

void RecentRow::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    QWidget::update();
    QWidget::enterEvent(event);
}

void RecentRow::leaveEvent(QEvent *event)
{
    m_hovering = false;
    QWidget::update();
    QWidget::leaveEvent(event);
}

void RecentRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT picked();
    QWidget::mouseReleaseEvent(event);
}

void RecentRow::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("Show in File Manager"), this, [this] { Q_EMIT revealAsked(); });
    menu->popup(event->globalPos());
}

Welcome::Welcome(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("welcome"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The gradients behind are this widget's; the scroll area lets them through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto *column = new QWidget(scroll);
    column->setAutoFillBackground(false);
    auto *across = new QHBoxLayout(column);
    across->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget(column);
    across->addWidget(page);
    auto *stack = new QVBoxLayout(page);
    stack->setSpacing(22);
    stack->setContentsMargins(30, 36, 30, 36);
    scroll->setWidget(column);

    // The drop area and the recent files keep to a readable column; the hints, never
    // squeezed, may reach past it.
    stack->addLayout(centred(makeDropArea(page)));
    stack->addLayout(makeHints(page));
    stack->addLayout(centred(makeRecent(page)));
    stack->addStretch(1);

    connect(&model, &AppModel::recentsChanged, this, &Welcome::refresh);
    connect(&model, &AppModel::openingChanged, this, &Welcome::updateHeading);
    refresh();
}

QWidget *Welcome::makeDropArea(QWidget *page)
{
    m_target = new DropArea(page);
    m_target->setObjectName(QStringLiteral("dropArea"));
    auto *drop = new QVBoxLayout(m_target);
    drop->setContentsMargins(28, 34, 28, 34);
    drop->setSpacing(14);
    m_icon = new AppIconView(m_target);
    drop->addWidget(m_icon, 0, Qt::AlignHCenter);
    drop->addLayout(makeTexts());
    m_open = new QPushButton(tr("Open a File…"), m_target);
    m_open->setDefault(true);
    connect(m_open, &QPushButton::clicked, this, [this] {
        auto choosing = m_model.chooseFiles();
        QCoro::connect(std::move(choosing), this, [] {});
    });
    drop->addSpacing(2);
    drop->addWidget(m_open, 0, Qt::AlignHCenter);
    return m_target;
}

QVBoxLayout *Welcome::makeTexts()
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_heading = new QLabel(m_target);
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setFont(AppFont::interface(17, QFont::DemiBold));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    // A long file name being read wraps or is cut, never widening the pane.
    m_heading->setMinimumWidth(1);
    m_detail = new QLabel(
        tr("CSV, TSV, JSON, Parquet and Excel. Millions of rows open in about a second."),
        m_target);
    m_detail->setFont(AppFont::interface(AppFont::TextStyle::callout));
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    Shade::follow(m_detail, SystemColor::secondaryLabel());
    texts->addWidget(m_heading);
    texts->addWidget(m_detail);
    return texts;
}

QHBoxLayout *Welcome::makeHints(QWidget *page)
{
    auto *hints = new QHBoxLayout;
    hints->setSpacing(18);
    hints->addStretch(1);
    const QList<KeyHint *> keys = {
        //: opens files
        new KeyHint(QStringLiteral("Ctrl+O"), tr("Open"), page),
        //: shortcut hint on the empty window
        new KeyHint(QStringLiteral("Ctrl+N"), tr("New table"), page),
        //: filters the rows: toolbar button and shortcut hint
        new KeyHint(QStringLiteral("Ctrl+F"), tr("Filter"), page),
        //: shortcut hint on the empty window
        new KeyHint(QStringLiteral("Ctrl+E"), tr("Query with SQL"), page),
        //: shortcut hint on the empty window: opens the inspector
        new KeyHint(QStringLiteral("Ctrl+Alt+I"), tr("Read one row"), page)};
    for (KeyHint *hint : keys) {
        Shade::follow(hint->textLabel(), SystemColor::secondaryLabel());
        hints->addWidget(hint);
    }
    hints->addStretch(1);
    return hints;
}

QWidget *Welcome::makeRecent(QWidget *page)
{
    m_recent = new QWidget(page);
    auto *recent = new QVBoxLayout(m_recent);
    recent->setContentsMargins(0, 6, 0, 0);
    recent->setSpacing(12);
    auto *clear = new QPushButton(tr("Clear"), m_recent);
    clear->setFlat(true);
    Shade::follow(clear, SystemColor::secondaryLabel());
    connect(clear, &QPushButton::clicked, this, [this] { m_model.clearRecents(); });
    //: heading over the recently opened files
    recent->addWidget(
        new SectionHeading(Role::recent(), tr("Recent"), std::nullopt, clear, m_recent));
    auto *rows = new QWidget;
    m_list = new QVBoxLayout(rows);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    recent->addWidget(new Card(rows, 4, m_recent));
    return m_recent;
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

QList<RecentRow *> Welcome::rows() const
{
    QList<RecentRow *> found;
    for (int at = 0; at < m_list->count(); ++at)
        if (auto *row = qobject_cast<RecentRow *>(m_list->itemAt(at)->widget()))
            found.append(row);
    return found;
}

QColor Welcome::dropBorder() const
{
    return m_target->border();
}

QWidget *Welcome::dropArea() const
{
    return m_target;
}

QWidget *Welcome::appIcon() const
{
    return m_icon;
}

void Welcome::setDropping(bool dropping)
{
    if (dropping == m_dropping)
        return;
    m_dropping = dropping;
    m_target->dropping = dropping;
    m_icon->scale = dropping ? 1.08 : 1.0;
    m_target->update();
    m_icon->update();
    updateHeading();
}

void Welcome::updateHeading()
{
    const QStringList opening = m_model.opening();
    if (!opening.isEmpty())
        m_heading->setText(reading(opening));
    else if (m_dropping)
        //: over the window while files are dragged onto it
        m_heading->setText(tr("Drop to open"));
    else
        //: heading of the empty window
        m_heading->setText(tr("Drop files here"));
    m_detail->setVisible(opening.isEmpty());
    m_open->setEnabled(opening.isEmpty());
}

void Welcome::refresh()
{
    updateHeading();
    // A click on a row opens its file, which brings us here: the row goes once its event ends.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QStringList files = recents(m_model);
    m_recent->setVisible(!files.isEmpty());
    QWidget *card = m_list->parentWidget();
    for (const QString &path : files) {
        if (m_list->count() > 0) {
            // The rule starts under the names, past the badge.
            auto *rule = new QWidget(card);
            auto *indent = new QHBoxLayout(rule);
            indent->setContentsMargins(46, 0, 0, 0);
            indent->addWidget(new Hairline(rule));
            m_list->addWidget(rule);
        }
        auto *row = new RecentRow(path, card);
        connect(row, &RecentRow::picked, this, [this, path] { m_model.open({path}); });
        connect(row, &RecentRow::revealAsked, this, [path] { Reveal::show(path); });
        m_list->addWidget(row);
    }
}

void Welcome::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect());
    const QPalette shades = palette();
    auto glow = [&](QPointF at, qreal radius, QColor color) {
        QRadialGradient gradient(QPointF(area.width() * at.x(), area.height() * at.y()), radius);
        gradient.setColorAt(0, color);
        color.setAlpha(0);
        gradient.setColorAt(1, color);
        painter.fillRect(area, gradient);
    };
    glow({0.3, 0.25}, 520, Brand::tint().withAlpha(0.16).resolve(shades));
    glow({0.75, 0.8}, 460, SystemColor::pink().withAlpha(0.10).resolve(shades));
}

void Welcome::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchWindow();
}

void Welcome::watchWindow()
{
    // Files dragged anywhere over the window are the window's drop; the pane only shows it.
    QWidget *top = window();
    if (top == this || top == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = top;
    top->installEventFilter(this);
}

bool Welcome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::DragEnter:
            setDropping(static_cast<QDragEnterEvent *>(event)->mimeData()->hasUrls());
            break;
        case QEvent::DragLeave:
        case QEvent::Drop: setDropping(false); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
