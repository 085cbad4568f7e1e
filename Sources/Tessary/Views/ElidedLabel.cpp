#include "Views/ElidedLabel.h"

#include "Look/Brand.h"
#include "Look/PlainText.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Read whole, however it is drawn.
    setAccessibleName(text);
    updateTip();
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    updateTip();
    update();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    updateTip();
    update();
}

void ElidedLabel::setHelp(const QString &help)
{
    m_help = help;
    updateTip();
}

void ElidedLabel::setColor(const std::optional<DynamicColor> &color)
{
    m_color = color;
    update();
}

void ElidedLabel::setTinted(bool tinted)
{
    m_tinted = tinted;
    update();
}

QColor ElidedLabel::ink() const
{
    // Read at each drawing, so a change of theme or of light and dark shows at the next one.
    if (m_tinted)
        return Brand::tint().resolve(palette());
    if (m_color)
        return m_color->resolve(palette());
    return palette().color(foregroundRole());
}

void ElidedLabel::setClickable(bool clickable)
{
    m_clickable = clickable;
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QString ElidedLabel::shownText() const
{
    // Fractional widths: whole pixels would shorten a text that just fits.
    const QFontMetricsF metrics(font());
    const qreal room = contentsRect().width();
    if (metrics.horizontalAdvance(m_text) <= room)
        return m_text;
    return metrics.elidedText(m_text, m_mode, room);
}

bool ElidedLabel::isElided() const
{
    return shownText() != m_text;
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QFontMetricsF metrics(font());
    return QSize(qCeil(metrics.horizontalAdvance(m_text)) + margins.left() + margins.right(),
                 qCeil(metrics.height()) + margins.top() + margins.bottom());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis alone: the text never sets a width of its own.
    const QMargins margins = contentsMargins();
    const QFontMetricsF metrics(font());
    const int least = m_text.isEmpty() ? 0 : qCeil(metrics.horizontalAdvance(QStringLiteral("…")));
    const QSize whole = sizeHint();
    return QSize(std::min(least + margins.left() + margins.right(), whole.width()), whole.height());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(ink());
    painter.setFont(font());
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     shownText());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateTip();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        updateTip();
    }
}

void ElidedLabel::mousePressEvent(QMouseEvent *event)
{
    // Taking the press keeps the release here, where the click is told.
    if (m_clickable && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ElidedLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ElidedLabel::updateTip()
{
    // A file or cell text in the tip stays text, never markup.
    if (!m_help.isEmpty())
        setToolTip(plainToolTip(m_help));
    else
        setToolTip(isElided() ? plainToolTip(m_text) : QString());
}
