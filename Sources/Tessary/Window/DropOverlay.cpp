/*
 * Covers its parent with a faint dark layer and a label, and fades both through one opacity
 * effect. setDropping starts each fade from the opacity reached so far, and the end of a fade out
 * hides the widget. An event filter on the parent keeps the layer at the parent's size.
 */
#include "Window/DropOverlay.h"

#include "Icons/RoleGlyphs.h"
#include "Label.h"
#include "Look/FigureFont.h"
#include "Views/Surfaces.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

DropOverlay::DropOverlay(QWidget *over)
    : QWidget(over)
{
    setObjectName(QStringLiteral("dropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    //: over the window while files are dragged onto it
    auto *label = new Label(tr("Drop to open"), Role::drop());
    label->setFont(AppFont::interface(17, QFont::DemiBold));
    auto *inset = new QWidget;
    auto *margins = new QVBoxLayout(inset);
    margins->setContentsMargins(26, 16, 26, 16);
    margins->addWidget(label);
    auto *glass = new Glass(inset, Glass::Shape::capsule(), false, this);
    auto *centre = new QVBoxLayout(this);
    centre->addWidget(glass, 0, Qt::AlignCenter);

    m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(0);
    // The effect covers the widget with its children, so the darkening and the label fade as one.
    setGraphicsEffect(m_fade);
    m_fading = new QPropertyAnimation(m_fade, "opacity", this);
    m_fading->setDuration(160);
    connect(m_fading, &QPropertyAnimation::finished, this, [this] {
        // A fade in ends here too; only after a fade out is the flag false and the widget hidden.
        if (!m_dropping)
            hide();
    });
    hide();
    over->installEventFilter(this);
}

void DropOverlay::setDropping(bool dropping)
{
    if (dropping == m_dropping)
        return;
    m_dropping = dropping;
    m_fading->stop();
    // Dragging out halfway through a fade in starts the way back at about 0.5, not with a jump to
    // 1.
    m_fading->setStartValue(m_fade->opacity());
    m_fading->setEndValue(dropping ? 1.0 : 0.0);
    if (dropping) {
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }
    m_fading->start();
}

QString DropOverlay::text() const
{
    const Label *label = findChild<Label *>();
    return label ? label->title() : QString();
}

void DropOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The alpha is 0.12 * 255 = 30.6, rounded to 31.
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(0.12 * 255)));
}

bool DropOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
