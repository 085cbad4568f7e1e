/*
 * Paints small fixed-size labels and builds headings and hints from them. A pill or cap takes its
 * size from pillSize and later draws the same text through drawCentred, so font and padding must
 * agree between sizeHint and paintEvent, or the text no longer fits. These widgets resolve their
 * colours while painting, which keeps them in step with the palette. KeyHint and SectionHeading
 * instead arrange child widgets in a row, and the heading recolours its symbol when the tint
 * changes.
 */
#include "Views/Pieces.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Mark.h"
#include "Views/Capsule.h"
#include "Views/FigureText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

// Rounds the width up, since cutting it down could leave the text a fraction short: 20.3 wide with
// padding 7 makes 34.3, so 35. extra is room for something beside the text, such as the dot of
// StatusPill.
QSize pillSize(const AttributedText &text, qreal padding, qreal height, qreal extra = 0)
{
    return QSize(int(std::ceil(text.width() + 2 * padding + extra)), int(height));
}

// Centres the line vertically only: text 14 high in a rect 18 high starts 2 below its top. Across,
// the text gets the whole width of the rect and its own alignment decides, so a caller sets that
// first.
void drawCentred(QPainter *painter, const AttributedText &text, const QRectF &rect,
                 const QPalette &palette)
{
    const qreal line = text.height();
    text.draw(painter, QRectF(rect.left(), rect.center().y() - line / 2, rect.width(), line),
              palette);
}

AttributedText plainText(const QString &text, const QFont &font, const DynamicColor &color)
{
    AttributedText styled;
    styled.append({text, font, color, false});
    return styled;
}

} // namespace

Hairline::Hairline(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SystemColor::label().withAlpha(0.08).resolve(palette()));
}

CountBadge::CountBadge(qint64 count, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Both sizeHint and paintEvent take the text from here, so the even digits are measured as they
// are drawn.
AttributedText CountBadge::label() const
{
    AttributedText text =
        FigureText::styled(QLocale().toString(m_count), AppFont::interface(11, QFont::DemiBold),
                           SystemColor::secondaryLabel());
    // The badge's digits are always even.
    for (TextRun &run : text.runs)
        run.evenDigits = true;
    text.alignment = Qt::AlignHCenter;
    return text;
}

QSize CountBadge::sizeHint() const
{
    return pillSize(label(), 7, 18);
}

void CountBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), -1,
               SystemColor::label().withAlpha(0.07).resolve(palette()));
    drawCentred(&painter, label(), QRectF(rect()).adjusted(7, 0, -7, 0), palette());
}

StatusPill::StatusPill(const QString &text, const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatusPill::sizeHint() const
{
    // 6 + 5 is the dot and the gap after it, which paintEvent has to leave free by the same
    // amounts.
    return pillSize(plainText(m_text, AppFont::interface(11.5, QFont::DemiBold), m_color), 9, 22,
                    6 + 5);
}

void StatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_color.resolve(palette());
    drawGround(&painter, QRectF(rect()), -1, m_color.withAlpha(0.13).resolve(palette()));
    QPainterPath dot;
    // At the hinted height of 22 the dot spans 8 to 14, level with the middle of the pill.
    dot.addEllipse(QRectF(9, height() / 2.0 - 3, 6, 6));
    painter.fillPath(dot, color);
    // The text starts at 20 and ends 9 before the right edge. With a text 40 wide the pill is 40 +
    // 18 + 11 = 69, and 69 - 29 gives back the 40 needed here.
    drawCentred(&painter, plainText(m_text, AppFont::interface(11.5, QFont::DemiBold), m_color),
                QRectF(9 + 6 + 5, 0, width() - 9 - 11 - 9, height()), palette());
}

ToolChip::ToolChip(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToolChip::sizeHint() const
{
    // This font and the padding of 6 are repeated in paintEvent; change them together.
    const QFont font = AppFont::interface(11.5, QFont::DemiBold, AppFont::Design::monospaced);
    return pillSize(plainText(m_name, font, SystemColor::label()), 6, 18);
}

void ToolChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), 5, Brand::tint().withAlpha(0.12).resolve(palette()));
    const QFont font = AppFont::interface(11.5, QFont::DemiBold, AppFont::Design::monospaced);
    drawCentred(&painter, plainText(m_name, font, SystemColor::label()),
                QRectF(rect()).adjusted(6, 0, -6, 0), palette());
}

Keys::Keys(const QString &keys, QWidget *parent)
    : QWidget(parent)
    , m_keys(keys)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Keys::sizeHint() const
{
    const QFont font = AppFont::interface(11.5, QFont::Medium, AppFont::Design::rounded);
    const QSize size = pillSize(plainText(m_keys, font, SystemColor::secondaryLabel()), 6, 20);
    // A text 8 wide would need 8 + 12 = 20 and is raised to 26, so short keys share one width.
    return QSize(std::max(size.width(), 26), 20);
}

void Keys::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), 5, SystemColor::label().withAlpha(0.06).resolve(palette()),
               SystemColor::label().withAlpha(0.1).resolve(palette()), 0.5);
    const QFont font = AppFont::interface(11.5, QFont::Medium, AppFont::Design::rounded);
    AttributedText text = plainText(m_keys, font, SystemColor::secondaryLabel());
    text.alignment = Qt::AlignHCenter;
    drawCentred(&painter, text, QRectF(rect()).adjusted(6, 0, -6, 0), palette());
}

KeyHint::KeyHint(const QString &keys, const QString &text, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    layout->addWidget(new Keys(keys, this));
    m_text = new QLabel(this);
    // Keeps characters such as < from being read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setText(text);
    m_text->setFont(AppFont::current().kind() == FigureFont::Kind::system
                        ? AppFont::interface(AppFont::TextStyle::callout)
                        : AppFont::current().font(12, QFont::Normal));
    QPalette palette = m_text->palette();
    // this-> is needed because the local palette hides the method of that name.
    palette.setColor(QPalette::WindowText, SystemColor::secondaryLabel().resolve(this->palette()));
    m_text->setPalette(palette);
    layout->addWidget(m_text);
    setAccessibleName(keys + u' ' + text);
}

SectionHeading::SectionHeading(const Glyph &symbol, const QString &title,
                               std::optional<qint64> count, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_symbol = new Mark(symbol, 1, this);
    m_symbol->setFont(AppFont::interface(13, QFont::DemiBold));
    layout->addWidget(m_symbol);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_title->setFont(AppFont::interface(15, QFont::DemiBold));
    layout->addWidget(m_title);
    // A count of 0 still gets a badge; without a count m_badge stays null, and so does what
    // badge() returns.
    if (count) {
        m_badge = new CountBadge(*count, this);
        layout->addWidget(m_badge);
    }
    // Takes the spare width, which pushes the trailing view to the far end and keeps the rest
    // together at the start.
    layout->addStretch(1);
    if (trailing)
        layout->addWidget(trailing);
    setAccessibleName(title);
    tint();
}

// Draws nothing of its own. It compares the colour the symbol has with the tint as it resolves
// now, which catches a new tint that came without a palette or style event.
void SectionHeading::paintEvent(QPaintEvent *)
{
    // The tint follows a change of theme at the next drawing.
    if (m_symbol->palette().color(QPalette::WindowText) != Brand::tint().resolve(palette()))
        tint();
}

void SectionHeading::tint()
{
    QPalette palette = m_symbol->palette();
    palette.setColor(QPalette::WindowText, Brand::tint().resolve(this->palette()));
    m_symbol->setPalette(palette);
}

void SectionHeading::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The tint is read again when the palette or the look changes what the symbol shows.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        tint();
}
