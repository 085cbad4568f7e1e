/*
 * Lays out a heading row and keeps its symbol in the tint. The constructor, a palette or style
 * change and each paint can lead to tint(), which recolours the symbol alone.
 */
#include "Views/SectionHeading.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Mark.h"
#include "Views/CountBadge.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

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
    if (count) {
        m_badge = new CountBadge(*count, this);
        layout->addWidget(m_badge);
    }
    layout->addStretch(1);
    // Adding it to the layout makes the heading its parent, and so its owner.
    if (trailing)
        layout->addWidget(trailing);
    setAccessibleName(title);
    // Has to follow the creation of m_symbol, whose palette it reads and sets.
    tint();
}

void SectionHeading::paintEvent(QPaintEvent *)
{
    // The tint follows a change of theme at the next drawing.
    if (m_symbol->palette().color(QPalette::WindowText) != Brand::tint().resolve(palette()))
        tint();
}

// Only the palette of the symbol is written. The heading's own palette, which the colour is
// resolved against, stays as it is, so this does not set off its changeEvent again.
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
