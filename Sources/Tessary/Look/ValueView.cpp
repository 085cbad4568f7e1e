/*
 * Shows one value as a widget, in one of three forms settled once in the constructor: a chip, a
 * child label for a link or the whole text, or styled text. At most one of m_tag, m_label and
 * m_text is set, and sizeHint() and paintEvent() choose by which one it is. The chip and the
 * styled text are painted here, while a label paints itself. m_link is set together with a label
 * and is what turns on the click, the cursor and the menu.
 */
#include "Look/ValueView.h"

#include "Look/Look.h"
#include "Look/PlainText.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel *plainLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Without this, QLabel guesses the format and would render a stored value that looks like HTML
    // as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

bool tagEven()
{
    return Look::shared().figures().kind() != FigureFont::Kind::system;
}

// Padding of 7 on both sides, plus 11 for a dot of 6 and a gap of 5. A text 30.2 wide with a dot
// gives 55.2, which sizeHint() rounds up to 56.
qreal chipWidth(const ValueLook::Tag &tag)
{
    const qreal text = EvenDigits::width(tag.text, Look::shared().tagFont(), tagEven());
    return 7 + (tag.dot ? 11 : 0) + text + 7;
}

} // namespace

ValueView::ValueView(const ValueDisplay &display, const std::optional<QString> &whole,
                     QWidget *parent)
    : QWidget(parent)
    , m_display(display)
{
    const Look &look = Look::shared();
    m_tag = ValueLook::tag(display, false);
    if (m_tag)
        return;
    if (const auto *link = display.as<ValueDisplay::Link>()) {
        // A link whose text url() turns down gets no label, so it falls through to the styled text
        // at the end and can't be clicked.
        m_link = ValueLook::url(link->text);
        if (m_link) {
            m_label = plainLabel(link->text, look.textFont(), this);
            QPalette palette = m_label->palette();
            palette.setColor(QPalette::WindowText, SystemColor::link().resolve(this->palette()));
            m_label->setPalette(palette);
            m_label->setCursor(Qt::PointingHandCursor);
            m_label->setToolTip(plainToolTip(tr("Open %1 in your browser").arg(m_link->host())));
            // Lets presses and hovering pass through to this view, which handles the click and the
            // menu. That is also why the cursor and the tooltip are set again on the view below.
            m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    } else if (display.kind() == ValueDisplay::Kind::text && whole) {
        m_label = plainLabel(
            *whole, ValueLook::isFigure(*whole) ? look.figureFont() : look.textFont(), this);
    }
    if (m_label) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_label);
        if (m_link) {
            setCursor(Qt::PointingHandCursor);
            setToolTip(m_label->toolTip());
        }
        return;
    }
    // Reached by values with neither chip nor label, including a text given without its whole
    // form.
    m_text = ValueLook::text(display, false);
}

QSize ValueView::sizeHint() const
{
    if (m_tag)
        return QSize(int(std::ceil(chipWidth(*m_tag))), 20);
    if (m_label)
        return m_label->sizeHint();
    if (m_text)
        return QSize(int(std::ceil(m_text->width())), int(std::ceil(m_text->height())));
    return {};
}

void ValueView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_tag) {
        // A dot and the text 5 points apart, padded 7 points, 20 points high.
        painter.setRenderHint(QPainter::Antialiasing);
        // A view narrower than its hint cuts the chip to its width, and the text box below shrinks
        // with it, keeping the right padding.
        const QRectF chip(0, 0, std::min<qreal>(chipWidth(*m_tag), width()), 20);
        QPainterPath ground;
        ground.addRoundedRect(chip, 5, 5);
        painter.fillPath(ground, m_tag->fill.resolve(palette()));
        qreal start = 7;
        if (m_tag->dot) {
            QPainterPath dot;
            dot.addEllipse(QRectF(start, 7, 6, 6));
            painter.fillPath(dot, m_tag->dot->resolve(palette()));
            start += 11;
        }
        const QFont font = Look::shared().tagFont();
        const QFontMetricsF metrics(font);
        const qreal line = std::ceil(metrics.ascent() + metrics.descent());
        AttributedText text;
        text.append({m_tag->text, font, m_tag->ink, tagEven()});
        text.draw(&painter, QRectF(start, 10 - line / 2, chip.right() - 7 - start, line),
                  palette());
    } else if (m_text) {
        m_text->draw(&painter, QRectF(rect()), palette());
    }
}

void ValueView::openLink() const
{
    if (m_link)
        QDesktopServices::openUrl(*m_link);
}

void ValueView::copyLink() const
{
    const auto *link = m_display.as<ValueDisplay::Link>();
    if (!m_link || !link)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Copies the text as it was stored, not m_link, which may hold a percent-encoded form of it.
    clipboard->setText(link->text);
}

void ValueView::mousePressEvent(QMouseEvent *event)
{
    if (m_link && event->button() == Qt::LeftButton) {
        openLink();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ValueView::contextMenuEvent(QContextMenuEvent *event)
{
    // Without a link the event goes to the base class, so a parent widget can still offer its own
    // menu.
    if (!m_link) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addAction(tr("Open Link"), this, [this] { openLink(); });
    menu.addAction(tr("Copy Link"), this, [this] { copyLink(); });
    menu.exec(event->globalPos());
}
