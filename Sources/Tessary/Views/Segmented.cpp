/*
 * Draws a row of equally wide segments and lets a click or an arrow key choose one. segmentFrame
 * is the shared geometry: painting and hit testing both use it, so what is seen is what reacts.
 * Input goes through pick, which calls setCurrent and then emits picked, while a direct call to
 * setCurrent stays silent. Sizes derive from the widget's font, so a new font asks the layout for
 * a new size.
 */
#include "Views/Segmented.h"

#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr qreal trackHeight = 24;
constexpr qreal padding = 12;
constexpr qreal inset = 2;

} // namespace

Segmented::Segmented(const QString &label, const QStringList &titles, QWidget *parent)
    : QWidget(parent)
    , m_titles(titles)
{
    // Tab reaches the picker, but a click chooses without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(AppFont::interface(AppFont::TextStyle::body));
    setAccessibleName(label);
    // value(0) gives an empty string when there are no titles, where indexing would be out of
    // range.
    setAccessibleDescription(m_titles.value(0));
}

void Segmented::setCurrent(int index)
{
    if (index < 0 || index >= m_titles.size() || index == m_current)
        return;
    m_current = index;
    setAccessibleDescription(m_titles.value(index));
    update();
}

qreal Segmented::segmentWidth() const
{
    // Every segment as wide as the widest title.
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (const QString &title : m_titles)
        widest = std::max(widest, metrics.horizontalAdvance(title));
    return widest + 2 * padding;
}

QRectF Segmented::segmentFrame(int index) const
{
    const qreal width = segmentWidth();
    const qreal top = (height() - trackHeight) / 2;
    return {inset + index * width, top + inset, width, trackHeight - 2 * inset};
}

// Three titles, the widest 40, give segments of 40 + 24 = 64 and a picker 3 * 64 + 4 = 196 wide
// and 24 high.
QSize Segmented::sizeHint() const
{
    return {qCeil(segmentWidth() * m_titles.size() + 2 * inset), qCeil(trackHeight)};
}

void Segmented::pick(int index)
{
    // Tested here as well because setCurrent does not report whether it changed anything, and
    // picked must not be emitted for the segment already chosen.
    if (index < 0 || index >= m_titles.size() || index == m_current)
        return;
    setCurrent(index);
    Q_EMIT picked(index);
}

void Segmented::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    const bool dark = isDark(colors);
    const QRectF track(0, (height() - trackHeight) / 2, sizeHint().width(), trackHeight);
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, 7, 7);
    painter.fillPath(trackShape, SystemColor::label().withAlpha(dark ? 0.1 : 0.06).resolve(colors));

    const QRectF chosen = segmentFrame(m_current);
    QPainterPath chosenShape;
    chosenShape.addRoundedRect(chosen, 5.5, 5.5);
    if (!dark)
        painter.fillPath(chosenShape.translated(0, 0.5), QColor(0, 0, 0, 28));
    painter.fillPath(chosenShape, dark ? QColor(255, 255, 255, 46) : QColor(Qt::white));

    for (int index = 0; index < m_titles.size(); ++index) {
        const QRectF frame = segmentFrame(index);
        // A hairline between two segments that are not chosen.
        if (index > 0 && index != m_current && index - 1 != m_current) {
            painter.setPen(
                QPen(SystemColor::label().withAlpha(0.12).resolve(colors), 1, Qt::SolidLine));
            painter.drawLine(QPointF(frame.left(), frame.top() + 4),
                             QPointF(frame.left(), frame.bottom() - 4));
        }
        const DynamicColor ink = isEnabled() ? SystemColor::label() : SystemColor::tertiaryLabel();
        // Set for each title, since the hairline above leaves its own pen behind.
        painter.setPen(ink.resolve(colors));
        painter.setFont(font());
        painter.drawText(frame, Qt::AlignCenter, m_titles[index]);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colors.color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the outline, so moving in by 1 keeps the ring within
        // the track.
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), 7, 7);
    }
}

void Segmented::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (int index = 0; index < m_titles.size(); ++index)
        if (segmentFrame(index).adjusted(0, -inset, 0, inset).contains(event->position()))
            return pick(index);
}

void Segmented::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // At either end pick ignores the index beyond the range, yet the key is still accepted and
    // does not pass on to the parent.
    case Qt::Key_Left: pick(m_current - 1); return event->accept();
    case Qt::Key_Right: pick(m_current + 1); return event->accept();
    default: QWidget::keyPressEvent(event);
    }
}

void Segmented::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
