/*
 * Draws five stars with a word beside them and turns mouse and keyboard input into a rating. Two
 * numbers drive the picture, the chosen rating and the star under the pointer, and painting uses
 * the larger. Clicks and keys go through setRating, which stores the value, repaints and signals a
 * change; pointer moves go through setHovered, which only stores and repaints. Drawing, hit
 * testing and the size hint share the same side, spacing and inset constants, so they stay in
 * step.
 */
#include "Review/ReviewStars.h"

#include "Look/Brand.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr qreal side = 26;   // one star's square
constexpr qreal spacing = 4; // between stars
constexpr qreal inset = 4;   // around the stars, inside the focus outline
constexpr qreal gap = 10;    // between the stars and the word

// Ten points 36 degrees apart, starting straight up, alternate between the outer and inner radius.
// A five-pointed star reaches farther above its centre than below it (12.22 against about 9.9 in a
// 26 square), so the centre is moved down by 1.04 to look balanced.
QPainterPath starPath(const QRectF &square)
{
    const QPointF centre = square.center() + QPointF(0, square.height() * 0.04);
    const qreal outer = square.width() * 0.47;
    const qreal inner = outer * 0.47;
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = centre + QPointF(radius * qCos(angle), radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A star past the count: its outline alone.
void drawEmpty(QPainter &painter, const QPainterPath &star, const QPalette &colors)
{
    // drawGold may have left the painter faint for a preview; the outlines after it must not
    // inherit that.
    painter.setOpacity(1);
    QPen pen(SystemColor::tertiaryLabel().resolve(colors), 1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(star);
}

void drawGold(QPainter &painter, const QPainterPath &star, const QRectF &frame, qreal opacity)
{
    painter.setOpacity(opacity);
    const QLinearGradient gold = ReviewGold::fill(frame);
    // The outline is painted with the same gradient as the inside, so no separate rim shows.
    QPen pen(QBrush(gold), 1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(gold);
    painter.drawPath(star);
}

} // namespace

namespace ReviewGold {

// The gradient runs between fixed points, not relative to the shape painted, so each star must
// pass its own rectangle to get the whole range from top to bottom.
QLinearGradient fill(const QRectF &star)
{
    QLinearGradient gradient(star.topLeft(), star.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(1, 0.78f, 0.22f));
    gradient.setColorAt(1, QColor::fromRgbF(0.96f, 0.58f, 0.10f));
    return gradient;
}

} // namespace ReviewGold

ReviewStars::ReviewStars(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and there would be no
    // preview.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("Rating"));
    setAccessibleDescription(valueText(0));
}

// The index is the star count, so order matters and 0 is the prompt. The words are translated at
// the first call and then kept.
const QStringList &ReviewStars::words()
{
    static const QStringList list = {tr("Choose a rating"), tr("Poor"), tr("Not great"),
                                     tr("It’s fine"),       tr("Good"), tr("Love it")};
    return list;
}

QString ReviewStars::valueText(int rating)
{
    if (rating <= 0)
        //: Review stars: no rating chosen
        return tr("Not set");
    //: Review stars: the rating
    return tr("%1 out of 5").arg(rating);
}

// Out of range values are pulled in, so 9 becomes 5 and -1 becomes 0, which clears the rating. An
// unchanged value returns before the signal, so a receiver can set the same rating back without
// starting a loop.
void ReviewStars::setRating(int rating)
{
    rating = std::clamp(rating, 0, 5);
    if (rating == m_rating)
        return;
    m_rating = rating;
    setAccessibleDescription(valueText(rating));
    update();
    Q_EMIT ratingChanged(rating);
}

QFont ReviewStars::wordFont() const
{
    return AppFont::interface(AppFont::TextStyle::body);
}

QRectF ReviewStars::starsBox() const
{
    // 5 * 26 + 4 * 4 + 2 * 4 = 154 wide, and 34 high below; the box sits at the left edge, centred
    // vertically.
    const qreal width = 5 * side + 4 * spacing + 2 * inset;
    const qreal height = side + 2 * inset;
    return {0, (this->height() - height) / 2, width, height};
}

QRectF ReviewStars::starFrame(int n) const
{
    const QRectF box = starsBox();
    // n counts from 1: star 3 starts at 4 + 2 * 30 = 64.
    return {box.left() + inset + (n - 1) * (side + spacing), box.top() + inset, side, side};
}

// Measures the widest of the words, not the current one, so the widget keeps its width as the
// rating changes.
QSize ReviewStars::sizeHint() const
{
    const QFontMetricsF metrics(wordFont());
    qreal widest = 0;
    for (const QString &word : words())
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return {qCeil(5 * side + 4 * spacing + 2 * inset + gap + widest + 2), qCeil(side + 2 * inset)};
}

int ReviewStars::starAt(const QPointF &point) const
{
    // The gaps belong to the star before them, so the pointer never falls between two.
    for (int n = 1; n <= 5; ++n) {
        // Star 1 covers x from 4 to 34 and star 2 starts at 34; that shared edge goes to star 1,
        // which is tested first. Star 5 has no gap after it and ends at 150.
        const QRectF frame = starFrame(n).adjusted(0, -inset, n < 5 ? spacing : 0, inset);
        if (frame.contains(point))
            return n;
    }
    return 0;
}

void ReviewStars::setHovered(int star)
{
    if (star == m_hovered)
        return;
    m_hovered = star;
    update();
}

void ReviewStars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    if (hasFocus()) {
        painter.setPen(QPen(Brand::tint().withAlpha(0.7).resolve(colors), 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn one point in, so the 2 point stroke stays inside the box.
        painter.drawRoundedRect(starsBox().adjusted(1, 1, -1, -1), 8, 8);
    }
    // With rating 2 and the pointer on star 4, four stars are gold at full strength; with rating 3
    // and the pointer on star 1, three stay.
    const int count = shown();
    // A preview while nothing is chosen is drawn fainter.
    const qreal opacity = m_hovered >= 1 && m_rating == 0 ? 0.6 : 1;
    for (int n = 1; n <= 5; ++n) {
        const QRectF frame = starFrame(n);
        const QPainterPath star = starPath(frame);
        if (count < n)
            drawEmpty(painter, star, colors);
        else
            drawGold(painter, star, frame, opacity);
    }
    painter.setOpacity(1);
    const DynamicColor ink = m_rating != 0 || m_hovered != 0 ? SystemColor::secondaryLabel()
                                                             : SystemColor::tertiaryLabel();
    painter.setPen(ink.resolve(colors));
    painter.setFont(wordFont());
    const qreal left = starsBox().right() + gap;
    painter.drawText(QRectF(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     words().value(count));
}

void ReviewStars::mousePressEvent(QMouseEvent *event)
{
    const int star = starAt(event->position());
    // Other buttons and presses beside the stars, such as on the word, get the default handling
    // and leave the rating alone.
    if (event->button() != Qt::LeftButton || star == 0)
        return QWidget::mousePressEvent(event);
    setRating(star);
    setFocus(Qt::MouseFocusReason);
}

void ReviewStars::mouseMoveEvent(QMouseEvent *event)
{
    const int star = starAt(event->position());
    // Leaving a star clears the preview only when no other star took it.
    if (star != 0 || m_hovered != 0)
        setHovered(star);
    QWidget::mouseMoveEvent(event);
}

void ReviewStars::leaveEvent(QEvent *event)
{
    // No more moves arrive once the pointer is outside, so the preview has to be cleared here.
    setHovered(0);
    QWidget::leaveEvent(event);
}

void ReviewStars::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // The lower limit is 1, so the arrows cannot clear a rating; with none chosen, either arrow
    // gives 1.
    case Qt::Key_Left: setRating(std::clamp(m_rating - 1, 1, 5)); return event->accept();
    case Qt::Key_Right: setRating(std::clamp(m_rating + 1, 1, 5)); return event->accept();
    default: break;
    }
    // toInt would also take signs and surrounding spaces, so each character is checked first. Keys
    // without text, such as Shift, fail the check at once.
    const QString text = event->text();
    bool digits = !text.isEmpty();
    for (const QChar c : text)
        digits = digits && c.isDigit();
    if (digits) {
        bool read = false;
        const int number = text.toInt(&read);
        if (read && number >= 1 && number <= 5) {
            setRating(number);
            return event->accept();
        }
    }
    QWidget::keyPressEvent(event);
}

void ReviewStars::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void ReviewStars::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void ReviewStars::changeEvent(QEvent *event)
{
    // The size hint depends on the measured words, so the layout must ask for it again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
