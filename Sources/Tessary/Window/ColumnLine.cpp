/*
 * Lays out and paints one clickable row that describes a column. The constructor makes every part
 * once, and set() then fills them, so a change of state shows and hides parts instead of building
 * new ones. The name and the type are drawn by a private text widget that shortens itself, and the
 * tile picks its colour from the column's symbol. Clicks and context menu requests leave as
 * signals; the row doesn't change its own open state, which comes back in through set().
 */
#include "Window/ColumnLine.h"

#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Look/FigureFont.h"
#include "Mark.h"
#include "Views/Ground.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

// One line of text cut to the width it is given, never wrapped; it asks for its whole width
// and gives way, when the line is narrow, down to keep letters wide.
class ColumnLine::Elided final : public QWidget {
public:
    // The keep string is never drawn: minimumSizeHint measures it, so its width in the widget's
    // own font is the least the layout should leave.
    Elided(Qt::TextElideMode mode, QString keep, QWidget *parent)
        : QWidget(parent)
        , m_mode(mode)
        , m_keep(std::move(keep))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setText(const QString &text)
    {
        // The same text again would cost a new layout and a repaint for nothing, and set() passes
        // both texts on each call.
        if (text == m_text)
            return;
        m_text = text;
        // The size hint comes from the text, so the layout must ask again; the repaint alone would
        // leave the old width.
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }

    QSize sizeHint() const override
    {
        // The extra pixel leaves slack for rounding, so that a text given its full width isn't
        // cut.
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(m_text) + 1, metrics.height()};
    }
    QSize minimumSizeHint() const override
    {
        // The smaller of the two widths, so a short text isn't padded out. With a keep string 60
        // wide, a text of 40 asks for at least 41 and one of 200 for at least 60.
        const QFontMetrics metrics(font());
        return {std::min(sizeHint().width(), metrics.horizontalAdvance(m_keep)), metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        // The text is cut at each paint from the whole m_text, so it grows back when the row
        // widens.
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(m_text, m_mode, width()));
    }

private:
    QString m_text;
    Qt::TextElideMode m_mode;
    QString m_keep;
};

KindTile::KindTile(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(22, 22);
    // Clicks and hovering pass through to the line below, which handles them for its whole area.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KindTile::setColumn(const ColumnInfo &column)
{
    m_glyph = ::glyph(column);
    m_hue = hue(column);
    update();
}

// Chosen by the symbol the column gives, not by its type's name, so types that share a symbol
// share a colour. A symbol not listed here gets the secondary label colour: a new one needs a case
// only if it should stand out.
DynamicColor KindTile::hue(const ColumnInfo &column)
{
    const QString symbol = column.symbol();
    if (symbol == QLatin1String("number"))
        return SystemColor::blue();
    if (symbol == QLatin1String("calendar") || symbol == QLatin1String("clock"))
        return SystemColor::orange();
    if (symbol == QLatin1String("checkmark.circle"))
        return SystemColor::green();
    if (symbol == QLatin1String("curlybraces"))
        return SystemColor::purple();
    return SystemColor::secondaryLabel();
}

void KindTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ground is the glyph's own hue at 0.13 opacity. Both are resolved against the palette at
    // each paint, so neither holds on to a colour from an earlier theme.
    drawGround(&painter, QRectF(rect()), 6, m_hue.withAlpha(0.13).resolve(palette()));
    // The glyph as a mark in 13 pt semibold would draw it: a line of that font high.
    const qreal side = std::min<qreal>(
        QFontMetricsF(AppFont::interface(13, QFont::DemiBold)).height(), width() - 4);
    // The side is capped at 22 - 4 = 18. At that size the glyph runs from 11 - 9 = 2 to 20, which
    // keeps 2 pixels free on each side.
    const QPointF centre = QRectF(rect()).center();
    m_glyph.draw(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                 m_hue.resolve(palette()), &painter);
}

namespace {

// A mark lets the mouse through, so its help sits on a holder around it.
QWidget *hiddenMark(QWidget *parent)
{
    // The caller shows and hides this holder as a whole; the mark inside is never hidden by
    // itself.
    auto *hidden = new QWidget(parent);
    hidden->setToolTip(ColumnLine::tr("Hidden in the table"));
    auto *eye = new Mark(Icons::eyeOff(), 1, hidden);
    eye->setFont(AppFont::interface(10, QFont::Medium));
    eye->setForegroundRole(QPalette::PlaceholderText);
    auto *holder = new QHBoxLayout(hidden);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(eye);
    return hidden;
}

} // namespace

ColumnLine::ColumnLine(const ColumnInfo &column, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("columnLine"));
    setFixedHeight(32);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(9);
    m_tile = new KindTile(this);
    // The cut falls in the middle, so names that differ only at their end can still be told apart.
    m_name = new Elided(Qt::ElideMiddle, QStringLiteral("xxx…"), this);
    m_name->setFont(AppFont::interface(12.5, QFont::Medium));
    m_labels = new QLabel(this);
    m_labels->setFont(AppFont::interface(10.5, QFont::Normal));
    m_labels->setForegroundRole(QPalette::PlaceholderText);
    m_hidden = hiddenMark(this);
    // Common types stay whole; only a long nested one is cut.
    m_type = new Elided(Qt::ElideRight, QStringLiteral("timestamp…"), this);
    m_type->setFont(AppFont::interface(10.5, QFont::Normal, AppFont::Design::monospaced));
    m_type->setForegroundRole(QPalette::PlaceholderText);
    // Both chevrons are made here and set() shows one of them, so opening a card only swaps which
    // is visible.
    m_closed = new Mark(Icons::chevronRight(), 1, this);
    m_open = new Mark(Icons::chevronDown(), 1, this);
    for (Mark *chevron : {m_closed, m_open}) {
        chevron->setFont(AppFont::interface(9, QFont::DemiBold));
        chevron->setForegroundRole(QPalette::PlaceholderText);
    }
    row->addWidget(m_tile);
    row->addWidget(m_name);
    // The stretch takes the spare width and pushes the parts added after it to the right edge.
    row->addStretch(1);
    row->addSpacing(8 - row->spacing());
    row->addWidget(m_labels);
    row->addWidget(m_hidden);
    row->addWidget(m_type);
    row->addWidget(m_closed);
    row->addWidget(m_open);
    set(column, std::nullopt, false, false);
}

// Brings every part into line with the values given. Nothing is merged with the call before, so
// the caller passes the whole state each time, the hidden and open flags too.
void ColumnLine::set(const ColumnInfo &column, std::optional<qint64> labels, bool hidden, bool open)
{
    m_tile->setColumn(column);
    m_name->setText(column.name);
    // A missing count hides the label, while a count of 0 is still a count and reads as zero
    // values.
    m_labels->setVisible(labels.has_value());
    //: Inspector: how many distinct values a label column repeats
    m_labels->setText(labels ? tr("%1 values").arg(*labels) : QString());
    m_hidden->setVisible(hidden);
    m_type->setText(column.type.toLower());
    m_closed->setVisible(!open);
    m_open->setVisible(open);
    setToolTip(open ? tr("Close what %1 holds").arg(column.name)
                    : tr("See what %1 holds: how full, its range, its spread and its most common "
                         "values")
                          .arg(column.name));
    // Read out as one phrase in which only the type is lowered: a column Price of type DOUBLE
    // becomes "Price, double".
    setAccessibleName(column.name + QStringLiteral(", ") + column.type.toLower());
    // A hidden column's line is drawn faint.
    if (hidden != bool(graphicsEffect())) {
        // Reached only when the hidden state differs from the effect in place, so repeated calls
        // don't build a new effect. Passing null to setGraphicsEffect removes the old one, and Qt
        // deletes it.
        QGraphicsOpacityEffect *faint = nullptr;
        if (hidden) {
            faint = new QGraphicsOpacityEffect(this);
            faint->setOpacity(0.55);
        }
        setGraphicsEffect(faint);
    }
}

void ColumnLine::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must land inside the line, so pressing and then dragging off it cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT shown();
    QWidget::mouseReleaseEvent(event);
}

void ColumnLine::contextMenuEvent(QContextMenuEvent *event)
{
    // The position is global, so a menu can open there without mapping it. The base handler isn't
    // called: it would ignore the event and let it go on to the parent.
    Q_EMIT menuAsked(event->globalPos());
}

void ColumnLine::enterEvent(QEnterEvent *event)
{
    // paintEvent reads underMouse(), and a plain widget isn't repainted when that changes; without
    // this the hover ground would not appear.
    update();
    QWidget::enterEvent(event);
}

void ColumnLine::leaveEvent(QEvent *event)
{
    update();
    QWidget::leaveEvent(event);
}

void ColumnLine::paintEvent(QPaintEvent *)
{
    // The pointer over the line lightly grounds all of it, the empty middle too.
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawGround(&painter, QRectF(rect()).adjusted(6, 0, -6, 0), 7,
               SystemColor::label().withAlpha(0.06).resolve(palette()));
}
