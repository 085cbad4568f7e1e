/*
 * Builds and paints one step of the welcome: a heading and a text that shrink to the width, the
 * caller's content and row, and a footer with dots and pill buttons. StepFrame sets up the whole
 * column once in its constructor and passes the back and next callbacks on to StepFooter, which
 * makes a button for each one present. The painted widgets take their size from font metrics or
 * fixed measures and resolve their dynamic colors against the palette at each paint, so nothing
 * has to be rebuilt when the palette changes.
 */
#include "Onboarding/StepFrame.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Views/Shade.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtMath>

QLabel *stepText(const QString &words, const QFont &font, const DynamicColor &color,
                 QWidget *parent)
{
    auto *label = new QLabel(words, parent);
    // Left to itself, QLabel guesses the format and would render words that look like HTML as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    Shade::follow(label, color);
    return label;
}

FittedLabel::FittedLabel(const QString &text, const QFont &font, qreal minimumScale,
                         const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_minimumScale(minimumScale)
    , m_color(color)
{
    // The text is painted rather than held by a child label, so assistive tools learn it from this
    // name.
    setAccessibleName(text);
    // The width is whatever the layout gives, while the height stays that of the unscaled font, so
    // shrinking the text does not move what stands below.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Scales the point size by available over needed width, but not below the minimum share. A text
// 400 wide in a widget 300 wide gets 0.75; in one 200 wide a minimum of 0.7 wins over 0.5, and
// paintEvent elides the rest. The font must have its size in points, since pointSizeF gives -1 for
// one set in pixels.
QFont FittedLabel::fittedFont() const
{
    QFont font = m_font;
    const qreal width = QFontMetricsF(m_font).horizontalAdvance(m_text);
    if (width <= this->width() || width <= 0)
        return font;
    const qreal scale = std::max(m_minimumScale, this->width() / width);
    font.setPointSizeF(m_font.pointSizeF() * scale);
    return font;
}

QSize FittedLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

// A minimum width of zero lets the layout squeeze the label below its full text, which is when
// fittedFont starts to scale.
QSize FittedLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(m_font).height()};
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = fittedFont();
    painter.setFont(font);
    painter.setPen(m_color.resolve(palette()));
    // These metrics are of the scaled font; the full-size ones would cut a text that shrinking has
    // already made fit.
    const QFontMetrics metrics(font);
    painter.drawText(rect(), Qt::AlignCenter, metrics.elidedText(m_text, Qt::ElideRight, width()));
}

WelcomePill::WelcomePill(const QString &title, bool filled, QWidget *parent)
    : QPushButton(title, parent)
    , m_filled(filled)
{
    setFont(SystemFont::proportional(14.5, QFont::DemiBold));
    // Tab reaches the button but a click does not focus it, so the mouse leaves no focus ring
    // behind.
    setFocusPolicy(Qt::TabFocus);
    // Keeps a surrounding dialog from making this its default button; Return is bound by
    // StepFooter instead.
    setAutoDefault(false);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Leaves 46 beside the title, more than the 40 that paintEvent insets, so nothing is elided at
// this size. A title 60 wide and 18 high gives 106 by 40.
QSize WelcomePill::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {qCeil(metrics.horizontalAdvance(text())) + 44 + 2,
            std::max(40, qCeil(metrics.height()) + 8)};
}

void WelcomePill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : 0.45);
    const QPalette &colors = palette();
    const QRectF capsule = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    const bool pressed = isDown();
    // Pressing thins a filled pill to 0.8 but strengthens a faint one from 0.09 to 0.18.
    const QColor fill = m_filled
                            ? Brand::tint().withAlpha(pressed ? 0.8 : 1).resolve(colors)
                            : SystemColor::label().withAlpha(pressed ? 0.18 : 0.09).resolve(colors);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        painter.setPen(QPen(Brand::tint().withAlpha(0.5).resolve(colors), 2));
        painter.drawPath(shape);
    }
    const DynamicColor ink =
        m_filled ? Themes::selectionInk(Look::shared().theme()) : SystemColor::label();
    painter.setPen(ink.resolve(colors));
    painter.setFont(font());
    // Wider than the title when a minimum width asks; cut only when narrower.
    const QRectF label = capsule.adjusted(20, 0, -20, 0);
    painter.drawText(label, Qt::AlignCenter,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, qCeil(label.width())));
}

KeyCap::KeyCap(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setFont(SystemFont::proportional(12.5, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize KeyCap::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The 14 are the 7 that paintEvent insets on each side: a text 20 wide gives 34, while a
    // single narrow letter stays at 26.
    return {std::max(26, metrics.horizontalAdvance(m_text) + 14), std::max(24, metrics.height())};
}

void KeyCap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    const QRectF cap = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(cap, 6, 6);
    painter.fillPath(shape, SystemColor::label().withAlpha(0.07).resolve(colors));
    painter.setPen(QPen(SystemColor::label().withAlpha(0.12).resolve(colors), 0.5));
    // Inset by half the pen's 0.5, so the stroke lies wholly inside the widget instead of being
    // clipped at its edge.
    painter.drawRoundedRect(cap.adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
    // The keys stand in a line of secondary text.
    painter.setPen(SystemColor::secondaryLabel().resolve(colors));
    painter.setFont(font());
    painter.drawText(cap.adjusted(7, 0, -7, 0), Qt::AlignCenter, m_text);
}

StepDots::StepDots(OnboardingView::Step current, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    //: The welcome's step dots, read aloud
    setAccessibleName(tr("Step %1 of %2").arg(int(current) + 1).arg(OnboardingView::steps));
}

// Adds up the capsules before the step, each with a gap of 6. With step 1 current, step 2 starts
// at 7 + 6 + 22 + 6 = 41.
QRectF StepDots::capsule(OnboardingView::Step step) const
{
    qreal x = 0;
    for (int raw = 0; raw < int(step); ++raw)
        x += (raw == int(m_current) ? 22 : 7) + 6;
    const qreal width = step == m_current ? 22 : 7;
    return {x, (height() - 7) / 2.0, width, 7};
}

QSize StepDots::sizeHint() const
{
    // Must agree with the sums in capsule(): one wide capsule, the rest narrow, and a gap between
    // neighbours. Four steps give 22 + 21 + 18 = 61.
    return {22 + (OnboardingView::steps - 1) * 7 + (OnboardingView::steps - 1) * 6, 7};
}

void StepDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int raw = 0; raw < OnboardingView::steps; ++raw) {
        // The cast relies on the steps being numbered from 0 without gaps.
        const auto step = OnboardingView::Step(raw);
        const QRectF shape = capsule(step);
        DynamicColor fill = Brand::tint();
        if (raw < int(m_current))
            fill = SystemColor::label().withAlpha(0.3);
        else if (raw > int(m_current))
            fill = SystemColor::label().withAlpha(0.12);
        QPainterPath path;
        path.addRoundedRect(shape, 3.5, 3.5);
        painter.fillPath(path, fill.resolve(palette()));
    }
}

// An empty back or an absent next leaves out its button, and the matching getter then returns
// null. The connections keep their own copies of the callbacks and end with the footer.
StepFooter::StepFooter(OnboardingView::Step step, std::function<void()> back,
                       std::optional<StepNext> next, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 30);
    column->setSpacing(16);
    m_dots = new StepDots(step, this);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    if (back) {
        m_back = new WelcomePill(tr("Back"), false, this);
        m_back->setMinimumWidth(80);
        connect(m_back, &QPushButton::clicked, this, [back] { back(); });
        buttons->addWidget(m_back);
    }
    if (next) {
        m_next = new WelcomePill(next->title, true, this);
        m_next->setMinimumWidth(160);
        // The action is copied because the connection outlives the parameter; it must hold a
        // function, as it is called without a test.
        connect(m_next, &QPushButton::clicked, this, [action = next->action] { action(); });
        buttons->addWidget(m_next);
        // Return presses the way forward; no key goes back.
        for (const QKeySequence &key :
             {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
            // Qt treats Return and the keypad's Enter as two keys, so each needs a shortcut. Going
            // through click() means a disabled button ignores them.
            auto *shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, m_next, &QPushButton::click);
        }
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// Takes over content and row, which must not be null: both are reparented into the frame and
// deleted with it.
StepFrame::StepFrame(OnboardingView::Step step, const QString &title, const QString &text,
                     std::function<void()> back, std::optional<StepNext> next, QWidget *content,
                     QWidget *row, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(56, 40, 56, 0);
    column->setSpacing(0);

    QFont heading = SystemFont::proportional(29, QFont::Bold);
    heading.setStretch(QFont::Expanded);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    m_title = new FittedLabel(title, heading, 0.7, SystemColor::label(), this);
    column->addWidget(m_title);
    column->addSpacing(8);
    column->addWidget(new FittedLabel(text, AppFont::interface(15, QFont::Normal), 0.75,
                                      SystemColor::secondaryLabel(), this));
    column->addSpacing(28);

    auto *band = new QWidget(this);
    // The fixed height keeps the row below in place however short the content is; the stretch
    // inside the band takes up the rest.
    band->setFixedHeight(248);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    content->setParent(band);
    bandLayout->addWidget(content, 0, Qt::AlignTop);
    bandLayout->addStretch(1);
    column->addWidget(band);
    column->addSpacing(20);

    row->setParent(this);
    row->setFixedHeight(40);
    column->addWidget(row);
    // Takes the spare height, which pushes the footer to the bottom.
    column->addStretch(1);
    m_footer = new StepFooter(step, std::move(back), std::move(next), this);
    column->addWidget(m_footer);
}
