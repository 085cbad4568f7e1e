/*
 * Builds the welcome window's page about AI agents and paints the sample card on it. The
 * constructor reads the stored agentsOn setting first, because the switch and the opacity of the
 * card and command both start from it. From then on the switch drives setOn(), which dims the page
 * at once, then stores the choice and applies it to the AgentService unless the settings are
 * rendering. The card takes no input: its paintEvent() lays a clipped ground, the header and the
 * rows, then the border.
 */
#include "Onboarding/AgentsStep.h"

#include "Icons/RoleGlyphs.h"
#include "Layers.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Look/Theme.h"
#include "Model/Agents/AgentConnect.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/Settings.h"
#include "Onboarding/OnboardingOpener.h"
#include "Onboarding/StepFrame.h"
#include "Views/ElidedLabel.h"
#include "Views/Ground.h"
#include "Views/Switch.h"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// The card's height is built from these two: 60 for the header and 32 for each of the three
// samples makes 156. The rows are placed by the same values, so a change here moves both together.
constexpr qreal headerHeight = 60;
constexpr qreal rowHeight = 32;

struct Sample {
    QString order;
    QString city;
};

const QList<Sample> &samples()
{
    // Made at the first call and kept, so the reference handed out stays valid. sizeHint() counts
    // this list: one more sample makes the card 32 taller.
    static const QList<Sample> list = {{QStringLiteral("1041"), QStringLiteral("Oslo")},
                                       {QStringLiteral("1042"), QStringLiteral("Quito")},
                                       {QStringLiteral("1043"), QStringLiteral("Kyoto")}};
    return list;
}

// The command's ground: a faint rounded band.
class CommandBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, SystemColor::label().withAlpha(0.05).resolve(palette()));
    }
};

// A button that is only its title, in the tint.
class TextButton final : public QAbstractButton {
public:
    TextButton(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setFont(SystemFont::proportional(13, QFont::DemiBold));
        // Tab reaches the button, while a click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
        // The fixed policy makes sizeHint() the button's exact size, so the title decides how much
        // width is left for the command beside it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 4, metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        // With no ground to darken, the fade to 0.7 is what shows that the button is held down.
        painter.setPen(Brand::tint().withAlpha(isDown() ? 0.7 : 1).resolve(palette()));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

AgentAsks::AgentAsks(Look &look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
    // The card is painted and has no child widgets for a screen reader to find, so this sentence
    // stands for the whole drawing.
    setAccessibleName(tr("An agent asks before it changes a table, and you approve or decline."));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Colours and fonts are looked up while painting, so a repaint is enough to take up a new
    // look. qOverload<> picks the update() without arguments among QWidget's overloads.
    for (auto changed : {&Look::themeChanged, &Look::appearanceChanged, &Look::figuresChanged})
        connect(&look, changed, this, qOverload<>(&QWidget::update));
}

QSize AgentAsks::sizeHint() const
{
    return {600, qCeil(headerHeight + samples().size() * rowHeight)};
}

QSize AgentAsks::minimumSizeHint() const
{
    // The width may shrink to half of the hint, but the height may not, since the header and rows
    // have fixed heights.
    return {300, sizeHint().height()};
}

// The capsule grows to the left from right, so a caller can place several from the card's edge
// inwards by the returned width. A title 50 wide gives a width of 74; with right at 586 and centre
// at 30 the capsule covers 512 to 586 across and 17 to 43 down.
qreal AgentAsks::pill(QPainter &painter, const QString &title, bool tinted, qreal right,
                      qreal centre) const
{
    const QPalette &colors = palette();
    const QFont font = AppFont::interface(12, QFont::DemiBold);
    const qreal width = QFontMetricsF(font).horizontalAdvance(title) + 24;
    const QRectF capsule(right - width, centre - 13, width, 26);
    QPainterPath shape;
    shape.addRoundedRect(capsule, 13, 13);
    const DynamicColor ink = tinted ? Brand::tint() : SystemColor::label();
    painter.fillPath(shape,
                     (tinted ? Brand::tint().withAlpha(0.16) : SystemColor::label().withAlpha(0.07))
                         .resolve(colors));
    painter.setFont(font);
    painter.setPen(ink.resolve(colors));
    painter.drawText(capsule, Qt::AlignCenter, title);
    return width;
}

void AgentAsks::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    // Half of the 0.5 border falls on each side of its path, so an inset of 0.25 keeps the whole
    // line inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter.save();
    // The ground and the row stripes are plain rectangles, and the clip gives them the card's
    // round corners. It is lifted before the border is drawn, or the outer half of that line would
    // be cut away.
    painter.setClipPath(shape);
    painter.fillRect(rect(), m_look.tableGround().resolve(colors));

    paintHeader(painter);
    paintRows(painter);
    painter.restore();
    painter.setPen(QPen(SystemColor::label().withAlpha(0.14).resolve(colors), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void AgentAsks::paintHeader(QPainter &painter) const
{
    const QPalette &colors = palette();
    // The header: the agent's tile, what it asks, and the two answers.
    const QRectF tile(14, (headerHeight - 34) / 2, 34, 34);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 10, 10);
    painter.fillPath(tileShape, standardGradient(Brand::tint().resolve(colors), tile));
    const qreal glyph = 20;
    // The tile spans 14 to 48 across and 13 to 47 down, so its centre is (31, 30) and the glyph's
    // box starts at (21, 20).
    Layers{Role::agent()}.draw(
        &painter, QRectF(tile.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
        Qt::white);

    const qreal textLeft = tile.right() + 12;
    const QFont asker = AppFont::interface(12, QFont::Normal);
    const QFont ask = AppFont::interface(15, QFont::DemiBold);
    const QFontMetricsF askerMetrics(asker);
    const QFontMetricsF askMetrics(ask);
    // The two lines and the 1 between them are centred as one block. Heights of 15 and 19 give a
    // block of 35 that starts at 12.5.
    const qreal block = askerMetrics.height() + 1 + askMetrics.height();
    const qreal blockTop = (headerHeight - block) / 2;
    painter.setFont(asker);
    painter.setPen(SystemColor::secondaryLabel().resolve(colors));
    // drawText() with a point takes the baseline, so the ascent is added to the line's top.
    painter.drawText(QPointF(textLeft, blockTop + askerMetrics.ascent()),
                     tr("Claude Code wants to change orders"));
    painter.setFont(ask);
    painter.setPen(SystemColor::label().resolve(colors));
    painter.drawText(QPointF(textLeft, blockTop + askerMetrics.height() + 1 + askMetrics.ascent()),
                     tr("Change 3 cells in status"));
    // Approve is placed first because the width of its translated title decides where Decline
    // ends. On a card 600 wide right starts at 586; an Approve 74 wide takes it to 500, which
    // leaves 12 between the capsules.
    qreal right = width() - 14;
    //: Approves an agent's change
    right -= pill(painter, tr("Approve"), true, right, headerHeight / 2) + 12;
    //: Declines an agent's change
    pill(painter, tr("Decline"), false, right, headerHeight / 2);
}

void AgentAsks::paintRows(QPainter &painter) const
{
    const QPalette &colors = palette();
    // The sample rows: the order, its city, the old status struck through and the new one.
    const QFont rowFont = AppFont::interface(12, QFont::Normal, AppFont::Design::monospaced);
    QFont paid = rowFont;
    paid.setWeight(QFont::Medium);
    const QFontMetricsF metrics(rowFont);
    for (int index = 0; index < samples().size(); ++index) {
        const QRectF row(0, headerHeight + index * rowHeight, width(), rowHeight);
        if (index % 2 == 0)
            painter.fillRect(row, SystemColor::label().withAlpha(0.035).resolve(colors));
        // Centres the text's full height in the row. With an ascent of 12 and a descent of 4 the
        // first baseline is 60 + 20 = 80, so the text runs from 68 to 84 around the row's middle
        // at 76.
        const qreal baseline = row.top() + (rowHeight + metrics.ascent() - metrics.descent()) / 2;
        const qreal inner = row.width() - 28;
        // The order and the two statuses keep 110, 130 and 60, and the city takes the rest. On a
        // card 600 wide inner is 572 and the city gets 272, so the columns start at 14, 124, 396
        // and 526.
        const qreal cityWidth = std::max(0.0, inner - 110 - 130 - 60);
        qreal x = 14;
        painter.setFont(rowFont);
        painter.setPen(SystemColor::label().resolve(colors));
        painter.drawText(QPointF(x, baseline), samples()[index].order);
        x += 110;
        painter.drawText(QPointF(x, baseline), samples()[index].city);
        x += cityWidth;
        const QColor secondary = SystemColor::secondaryLabel().resolve(colors);
        painter.setPen(secondary);
        const QString pending = QStringLiteral("pending");
        painter.drawText(QPointF(x, baseline), pending);
        const qreal struck = metrics.horizontalAdvance(pending);
        // The strike crosses at half the height of a small x: with a baseline of 80 and an xHeight
        // of 6 it lies at 77.
        const qreal middle = baseline - metrics.xHeight() / 2;
        painter.drawLine(QPointF(x, middle), QPointF(x + struck, middle));
        x += 130;
        painter.setFont(paid);
        painter.setPen(SystemColor::green().resolve(colors));
        painter.drawText(QPointF(x, baseline), QStringLiteral("paid"));
    }
}

QString AgentsStep::command()
{
    return AgentConnect::command();
}

AgentsStep::AgentsStep(std::function<void()> back, std::function<void()> next, QWidget *parent)
    : QWidget(parent)
{
    const QVariant stored = OnboardingOpener::settings().value(QStringLiteral("agentsOn"));
    // A stored value counts if it is a real bool; an absent one, or one of another type, leaves
    // agents on.
    m_isOn = stored.typeId() == QMetaType::Bool ? stored.toBool() : true;

    // The order matters: makeDimmed() sets m_dimmed, which the frame is given below, and
    // makeSwitchRow() reads m_isOn, which must already hold the stored choice.
    makeDimmed();
    QWidget *row = makeSwitchRow();
    //: Welcome window heading
    m_frame = new StepFrame(OnboardingView::Step::agents, tr("Work with AI agents"),
                            tr("Claude Code, Codex and Cursor can read and query your open files. "
                               "Changes wait for your click."),
                            std::move(back),
                            //: Welcome window button
                            StepNext{tr("Continue"), std::move(next)}, m_dimmed, row, this);
    auto *fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_frame);

    // One effect on the container fades the card, the hint and the command together. The opacity
    // is set here because setOn() does not run for the starting value.
    auto *dim = new QGraphicsOpacityEffect(m_dimmed);
    dim->setOpacity(m_isOn ? 1 : 0.45);
    m_dimmed->setGraphicsEffect(dim);
}

QWidget *AgentsStep::makeDimmed()
{
    m_dimmed = new QWidget;
    auto *column = new QVBoxLayout(m_dimmed);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AgentAsks(Look::shared(), m_dimmed));
    column->addSpacing(18);
    auto *hint = new QHBoxLayout;
    const QFont hintFont = AppFont::interface(12.5, QFont::Normal);
    hint->addWidget(stepText(tr("To connect Claude Code, run this once in a terminal:"), hintFont,
                             SystemColor::secondaryLabel(), m_dimmed));
    hint->addSpacing(12);
    // The gap is at least 12 and takes the spare width, which pushes the second text to the right
    // end.
    hint->addStretch(1);
    hint->addWidget(stepText(tr("Other agents: AI Agents in the sidebar"), hintFont,
                             SystemColor::tertiaryLabel(), m_dimmed));
    column->addLayout(hint);
    column->addSpacing(8);
    column->addWidget(makeCommandBox());
    return m_dimmed;
}

QWidget *AgentsStep::makeCommandBox()
{
    auto *box = new CommandBox(m_dimmed);
    box->setObjectName(QStringLiteral("commandBox"));
    box->setFixedHeight(42);
    auto *boxLine = new QHBoxLayout(box);
    boxLine->setContentsMargins(14, 0, 14, 0);
    boxLine->setSpacing(10);
    m_command = new ElidedLabel(command(), box);
    // A command too long for the box loses its middle, so its start and end stay readable.
    m_command->setElideMode(Qt::ElideMiddle);
    m_command->setFont(SystemFont::monospaced(12, QFont::Normal));
    boxLine->addWidget(m_command, 1);
    boxLine->addSpacing(8);
    //: Button that copies a command
    m_copy = new TextButton(tr("Copy"), box);
    connect(m_copy, &QAbstractButton::clicked, this, &AgentsStep::copy);
    boxLine->addWidget(m_copy);
    return box;
}

QWidget *AgentsStep::makeSwitchRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("Let agents use Tessary"), row);
    label->setTextFormat(Qt::PlainText);
    line->addWidget(label);
    line->addStretch(1);
    m_switch = new Switch(tr("Let agents use Tessary"), row);
    // Set before the signal is connected, so that showing the stored choice does not call setOn().
    m_switch->setChecked(m_isOn);
    connect(m_switch, &QAbstractButton::toggled, this, &AgentsStep::setOn);
    line->addWidget(m_switch);
    return row;
}

void AgentsStep::setOn(bool on)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    if (auto *dim = qobject_cast<QGraphicsOpacityEffect *>(m_dimmed->graphicsEffect()))
        dim->setOpacity(on ? 1 : 0.45);
    Settings &settings = OnboardingOpener::settings();
    // While rendering, the switch and the dimming still respond, but nothing is stored and the
    // service is not touched.
    if (settings.rendering())
        return;
    // apply() is given no value, so the choice is stored before the call.
    settings.setValue(QStringLiteral("agentsOn"), on);
    // The server starts at the first call, agents on or off; a failure shows on the Agents page.
    AgentService::shared().apply();
}

void AgentsStep::copy()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The full command is copied even when the label shows it shortened.
    clipboard->setText(command());
    m_copied = true;
    //: Button after a command is copied
    m_copy->setText(tr("Copied"));
    // The new title is wider and the button's size comes from sizeHint(), so the layout has to ask
    // for it again.
    m_copy->updateGeometry();
}
