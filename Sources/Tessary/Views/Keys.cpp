/*
 * Draws shortcut keys on a small bordered ground and pairs them with a describing label. Keys
 * measures and paints the same text in the same font, so the fixed size it reports fits what it
 * draws. KeyHint paints nothing itself: it sets a Keys and a QLabel side by side.
 */
#include "Views/Keys.h"

#include "Look/FigureFont.h"
#include "Views/Ground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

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
    // The floor of 26 keeps a single narrow letter from giving a sliver of a cap.
    return QSize(std::max(size.width(), 26), 20);
}

void Keys::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), 5, SystemColor::label().withAlpha(0.06).resolve(palette()),
               SystemColor::label().withAlpha(0.1).resolve(palette()), 0.5);
    const QFont font = AppFont::interface(11.5, QFont::Medium, AppFont::Design::rounded);
    AttributedText text = plainText(m_keys, font, SystemColor::secondaryLabel());
    // The cap can be wider than its text because of that floor, so the text has to be centred in
    // the spare room.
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
    m_text->setTextFormat(Qt::PlainText);
    m_text->setText(text);
    m_text->setFont(AppFont::current().kind() == FigureFont::Kind::system
                        ? AppFont::interface(AppFont::TextStyle::callout)
                        : AppFont::current().font(12, QFont::Normal));
    QPalette palette = m_text->palette();
    // Resolved once, here, against the palette of the hint and not that of the label.
    palette.setColor(QPalette::WindowText, SystemColor::secondaryLabel().resolve(this->palette()));
    m_text->setPalette(palette);
    layout->addWidget(m_text);
    setAccessibleName(keys + u' ' + text);
}
