/*
 * A checkable button that shows the agent service's state and how many requests are logged. Three
 * of the service's signals lead to refresh(), which brings the badge and the accessible name up to
 * date and asks for a repaint; painting then reads the state again through dot(). The title and
 * the badge are child widgets, while the ground, the icon and the dot are painted under them, the
 * icon in room the layout leaves free. The service is held by reference and must outlive the
 * button.
 */
#include "Agents/AgentsButton.h"

#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Look/DynamicColor.h"
#include "Model/Agents/AgentService.h"
#include "Views/CountBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

AgentsButton::AgentsButton(AgentService &service, QWidget *parent)
    : QAbstractButton(parent)
    , m_service(service)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(34);
    setToolTip(tr("How agents connect, what they can do, and what they did (Ctrl+Shift+A)"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(10, 0, 10, 0);
    m_row->setSpacing(8);
    // The icon is drawn by the button itself, with its dot over the corner.
    m_row->addSpacing(18 + 8);
    auto *title = new QLabel(tr("AI Agents"), this);
    title->setTextFormat(Qt::PlainText);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(title);
    m_row->addStretch(1);
    m_row->addSpacing(4);
    connect(&service, &AgentService::listeningChanged, this, &AgentsButton::refresh);
    connect(&service, &AgentService::problemChanged, this, &AgentsButton::refresh);
    connect(&service, &AgentService::activityChanged, this, &AgentsButton::refresh);
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
    refresh();
}

QSize AgentsButton::sizeHint() const
{
    // The width is what the layout asks for, so it grows with the badge.
    return {QAbstractButton::sizeHint().width(), 34};
}

// A problem is asked about first, so it shows red whatever listening() says.
QColor AgentsButton::dot() const
{
    if (m_service.problem())
        return SystemColor::red().resolve(palette());
    if (m_service.listening())
        return SystemColor::green().resolve(palette());
    return SystemColor::secondaryLabel().resolve(palette());
}

void AgentsButton::refresh()
{
    const qsizetype count = m_service.activity().size();
    // A badge is replaced, not changed: going from 3 to 4 entries drops the old one here and makes
    // a new one below, and going to 0 only drops it. removeWidget() takes it out of the layout but
    // leaves it alive, hence the deletion.
    if (m_badge && (count == 0 || m_badge->count() != count)) {
        m_row->removeWidget(m_badge);
        m_badge->deleteLater();
        m_badge = nullptr;
    }
    if (count > 0 && !m_badge) {
        m_badge = new CountBadge(count, this);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(m_badge);
    }
    setAccessibleName(m_service.listening()
                          //: what assistive technology says for the Agents button while agents
                          //: can connect
                          ? tr("AI Agents, ready")
                          //: the Agents button while agents are off
                          : tr("AI Agents, off"));
    update();
}

void AgentsButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), 10, 10);
    const DynamicColor fill =
        isChecked() ? Brand::tint().withAlpha(0.16) : SystemColor::label().withAlpha(0.05);
    painter.fillPath(ground, fill.resolve(palette()));

    // At a height of 34 the icon fills 11 to 27 across and 9 to 25 down. The spot below is then
    // centred on (30, 7), 3 right of and 2 above the corner at (27, 9).
    const QRectF icon(10 + 1, height() / 2.0 - 8, 16, 16);
    const DynamicColor ink = isChecked() ? Brand::tint() : SystemColor::secondaryLabel();
    Role::agent().draw(icon, ink.resolve(palette()), &painter);
    // The dot over the icon's top trailing corner, 3 right and 2 up.
    const QRectF spot(icon.right() - 3.5 + 3, icon.top() - 3.5 - 2, 7, 7);
    QPainterPath circle;
    circle.addEllipse(spot);
    painter.fillPath(circle, dot());
    painter.setPen(QPen(QColor(255, 255, 255, qRound(0.7 * 255)), 1));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width is taken off each side, so the ring stays within the dot.
    painter.drawEllipse(spot.adjusted(0.5, 0.5, -0.5, -0.5));
}
