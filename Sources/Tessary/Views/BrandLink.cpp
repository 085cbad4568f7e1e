/*
 * A button drawn as a line of text, whose click hands the address to the desktop. Pointer events
 * change only the hover flag, and paintEvent turns that into the underline and adds a frame for
 * the focus.
 */
#include "Views/BrandLink.h"

#include "Look/PlainText.h"

#include <QDesktopServices>
#include <QPainter>

BrandLink::BrandLink(const QString &title, const QUrl &url, const QFont &font,
                     const DynamicColor &tint, QWidget *parent)
    : QAbstractButton(parent)
    , m_url(url)
    , m_tint(tint)
{
    setText(title);
    setFont(font);
    setToolTip(plainToolTip(url.toString()));
    setAccessibleName(title);
    // Reached by the Tab key but not focused by a click, so clicking doesn't bring up the focus
    // frame.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // What the system does with the address is its business: nothing is shown for a failure.
    connect(this, &QAbstractButton::clicked, this, [this] { QDesktopServices::openUrl(m_url); });
}

QSize BrandLink::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The two extra pixels are the one on each side that paintEvent leaves free.
    return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
}

void BrandLink::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

void BrandLink::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void BrandLink::leaveEvent(QEvent *event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void BrandLink::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The underline goes on a copy, as setting the widget's own font while painting would ask for
    // another layout and repaint.
    QFont drawn = font();
    drawn.setUnderline(m_hovered);
    painter.setFont(drawn);
    painter.setPen(m_tint.resolve(palette()));
    painter.drawText(QRectF(rect()).adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
    if (hasFocus()) {
        painter.setPen(QPen(m_tint.withAlpha(0.5).resolve(palette()), 1));
        // Half a pixel in, the thin line stays within the widget: at a width of 40 it runs from
        // 0.5 to 39.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
