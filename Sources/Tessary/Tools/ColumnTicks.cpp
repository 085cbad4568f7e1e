/*
 * Shows a scrolling list of tick boxes and keeps the set of ticked names apart from the boxes
 * themselves. New columns rebuild the boxes and a new set replaces the old one; either way the set
 * is then copied onto the boxes with their signals blocked, so a change is announced only when a
 * box itself is toggled. Boxes are matched to the set by full column name, since the text they
 * show may be shortened.
 */
#include "Tools/ColumnTicks.h"

#include "Look/DynamicColor.h"
#include "Views/Ground.h"

#include <QCheckBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A box whose label is the column's name, cut in the middle to the room it gets.
class TickBox final : public QCheckBox {
public:
    TickBox(const QString &name, QWidget *parent)
        : QCheckBox(name, parent)
        , m_name(name)
    {
        setAccessibleName(name);
        setMinimumHeight(ColumnTicks::rowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QString name() const { return m_name; }
    QSize sizeHint() const override
    {
        return {QCheckBox::sizeHint().width(),
                std::max(ColumnTicks::rowHeight, QCheckBox::sizeHint().height())};
    }
    // A minimum width of zero lets the layout squeeze a box below its label's width. Otherwise a
    // long name would widen the list beyond the viewport, where no horizontal scroll bar could
    // reach it.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    // Shortens from the stored full name each time, so widening the box brings letters back. The
    // text is set only when it differs, because setting it asks for another layout pass. The
    // tooltip carries the full name only while the label is cut.
    void resizeEvent(QResizeEvent *event) override
    {
        QCheckBox::resizeEvent(event);
        const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
                        style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
        const QString shown = fontMetrics().elidedText(m_name, Qt::ElideMiddle, width() - box - 2);
        if (shown != text())
            setText(shown);
        setToolTip(shown == m_name ? QString() : m_name);
    }

private:
    QString m_name;
};

} // namespace

ColumnTicks::ColumnTicks(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("columnTicks"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->viewport()->setAutoFillBackground(false);
    m_area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_list = new QWidget(m_area);
    m_list->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(10, 6, 10, 6);
    m_rows->setSpacing(0);
    // This stretch stays the last item and keeps a short list packed at the top; setColumns
    // inserts boxes in front of it.
    m_rows->addStretch(1);
    m_area->setWidget(m_list);
    layout->addWidget(m_area);
    setFixedHeight(heightFor(0));
}

int ColumnTicks::heightFor(qsizetype columns)
{
    // The 12 is the list's top and bottom margin of 6 each. Three columns give 3 × 24 + 12 = 84;
    // twenty are capped at 8.5 rows, giving 204 + 12 = 216.
    return int(std::lround(std::min<double>(double(columns), 8.5) * rowHeight)) + 12;
}

void ColumnTicks::setColumns(const QList<ColumnInfo> &columns)
{
    QStringList names;
    for (const ColumnInfo &column : columns)
        names.append(column.name);
    QStringList had;
    for (const ColumnInfo &column : std::as_const(m_columns))
        had.append(column.name);
    // The new columns are stored even when the names match, since other details of a column may
    // differ. The boxes depend on names and their order alone, so they then stay as they are.
    m_columns = columns;
    if (names == had && m_boxes.size() == names.size())
        return;
    for (QCheckBox *box : std::as_const(m_boxes))
        delete box;
    m_boxes.clear();
    for (const QString &name : std::as_const(names)) {
        auto *box = new TickBox(name, m_list);
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
            // A toggle that agrees with the set changes nothing and isn't announced.
            if (on == m_picked.contains(name))
                return;
            if (on)
                m_picked.insert(name);
            else
                m_picked.remove(name);
            Q_EMIT pickedChanged(m_picked);
        });
        m_rows->insertWidget(m_rows->count() - 1, box);
        m_boxes.append(box);
    }
    setFixedHeight(heightFor(names.size()));
    // New boxes start unticked, so names picked earlier are ticked here.
    showPicked();
}

void ColumnTicks::setPicked(const QSet<QString> &picked)
{
    m_picked = picked;
    showPicked();
}

void ColumnTicks::showPicked()
{
    for (QCheckBox *box : std::as_const(m_boxes)) {
        // Without the blocker, setting a box from the set would run its toggled handler.
        const QSignalBlocker quiet(box);
        box->setChecked(m_picked.contains(static_cast<TickBox *>(box)->name()));
    }
}

QCheckBox *ColumnTicks::box(const QString &name) const
{
    for (QCheckBox *box : m_boxes)
        if (static_cast<TickBox *>(box)->name() == name)
            return box;
    return nullptr;
}

void ColumnTicks::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawGround(&painter, QRectF(rect()), 8, SystemColor::label().withAlpha(0.04).resolve(this));
}
