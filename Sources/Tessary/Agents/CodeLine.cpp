/*
 * Shows a text beside a Copy button and ties the button's whole look to one flag. The constructor
 * builds the row once; after that a press runs copy, which fills the clipboard and goes through
 * setCopied to dress, and a timer later takes the same path back. dress works from the flag and
 * the palette alone, so a palette change can call it at any moment without disturbing a "Copied"
 * that is showing.
 */
#include "Agents/CodeLine.h"

#include "Icons.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Mark.h"
#include "Views/ClampedLabel.h"
#include "Views/GlyphIcon.h"
#include "Views/Ground.h"
#include "Views/Shade.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

CodeLine::CodeLine(const QString &text, const Glyph &symbol, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 10, 10);
    row->setSpacing(8);

    auto *markColumn = new QVBoxLayout;
    markColumn->setContentsMargins(0, 2, 0, 0);
    m_mark = new Mark(symbol, 1, this);
    m_mark->setFont(AppFont::interface(11, QFont::Medium));
    Shade::follow(m_mark, SystemColor::tertiaryLabel());
    markColumn->addWidget(m_mark);
    // The stretch takes the spare height, so the mark stays by the first line when the text runs
    // over several.
    markColumn->addStretch(1);
    row->addLayout(markColumn);

    m_label = new ClampedLabel(text, text.contains(u'\n') ? 0 : 1, this);
    m_label->setElideMode(Qt::ElideMiddle);
    m_label->setFont(AppFont::interface(12, QFont::Normal, AppFont::Design::monospaced));
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_label, 1, Qt::AlignTop);

    m_copy = new QToolButton(this);
    m_copy->setAutoRaise(true);
    m_copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_copy->setCursor(Qt::PointingHandCursor);
    m_copy->setFont(AppFont::interface(11.5, QFont::Medium));
    connect(m_copy, &QToolButton::clicked, this, &CodeLine::copy);
    row->addWidget(m_copy, 0, Qt::AlignTop);
    dress();
}

void CodeLine::copy()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_text);
    setCopied(true);
    // Every press ends its own "Copied"; a later press doesn't put off the first one's end.
    QTimer::singleShot(copiedFor, this, [this] { setCopied(false); });
}

void CodeLine::setCopied(bool copied)
{
    // Timers of quick presses overlap: after presses at 0 and 1000 ms the first timer ends
    // "Copied" at 1500, and the one at 2500 finds the flag already false and stops here.
    if (m_copied == copied)
        return;
    m_copied = copied;
    dress();
}

void CodeLine::dress()
{
    const DynamicColor ink = m_copied ? SystemColor::green() : Brand::tint();
    m_copy->setText(m_copied ?
                             //: Button after a command is copied
                        tr("Copied")
                             //: Button that copies a command
                             : tr("Copy"));
    // The icon grows with the button's font. A font height of 15 gives 16.8, and the icon size is
    // rounded up to 17 so the glyph has its full room.
    const qreal side = QFontMetricsF(m_copy->font()).height() * 1.12;
    m_copy->setIcon(glyphIcon(m_copied ? Icons::check() : Icons::copy(), side, ink));
    m_copy->setIconSize(QSize(qCeil(side), qCeil(side)));
    QPalette palette = m_copy->palette();
    // The colour is resolved against this widget's palette, not the button's, which is changed
    // just below. Setting the button's palette sends no palette change to its parent, so
    // changeEvent doesn't call dress in a circle.
    const QColor color = ink.resolve(this->palette());
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    m_copy->setPalette(palette);
}

void CodeLine::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The button holds colours already resolved for the old palette, so they have to be made
    // again.
    if (event->type() == QEvent::PaletteChange)
        dress();
}

void CodeLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGround(&painter, QRectF(rect()), 10,
               SystemColor::label().withAlpha(0.045).resolve(palette()),
               SystemColor::label().withAlpha(0.07).resolve(palette()), 0.5);
}
