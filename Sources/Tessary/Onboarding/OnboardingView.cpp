/*
 * Shows one step widget at a time and crossfades between them. The callbacks handed to the steps
 * lead to go(), which stores the target, swaps the widget and lays a cover with two pictures over
 * the window while the animation runs. The real new step is already in place under the cover, so
 * the end of the fade only has to remove it. The last step leads to end(), which records
 * completion and then has the opener close the window.
 */
#include "Onboarding/OnboardingView.h"

#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Look/WindowTint.h"
#include "Model/App/Settings.h"
#include "Onboarding/AgentsStep.h"
#include "Onboarding/FilesStep.h"
#include "Onboarding/LookStep.h"
#include "Onboarding/MeetStep.h"
#include "Onboarding/OnboardingOpener.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

namespace {

// Two pictures of the window, the leaving step fading out while the coming one fades in.
class Crossfade final : public QWidget {
public:
    Crossfade(const QPixmap &leaving, const QPixmap &coming, QWidget *parent)
        : QWidget(parent)
        , m_leaving(leaving)
        , m_coming(coming)
    {
        // The leaving picture fills the whole widget on each paint, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setProgress(qreal progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_leaving);
        // Only the coming picture is blended. At progress 0.25 an opaque pixel is a quarter new
        // and three quarters old; at 1 the old one is gone.
        painter.setOpacity(m_progress);
        painter.drawPixmap(0, 0, m_coming);
    }
    // The steps take no clicks while they fade.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    QPixmap m_leaving;
    QPixmap m_coming;
    qreal m_progress = 0;
};

} // namespace

std::optional<OnboardingView::Step> OnboardingView::step(int raw)
{
    // The range is checked before the cast, since an enum class would take any int.
    if (raw < 0 || raw >= steps)
        return std::nullopt;
    return Step(raw);
}

QString OnboardingView::name(Step step)
{
    switch (step) {
    case Step::meet: return QStringLiteral("meet");
    case Step::files: return QStringLiteral("files");
    case Step::look: return QStringLiteral("look");
    case Step::agents: return QStringLiteral("agents");
    }
    return {};
}

std::optional<OnboardingView::Step> OnboardingView::named(const QString &text)
{
    for (int raw = 0; raw < steps; ++raw)
        if (name(Step(raw)) == text)
            return Step(raw);
    return std::nullopt;
}

DynamicColor OnboardingView::ground(Theme theme)
{
    const auto pair = Themes::ground(theme);
    return pair ? DynamicColor(pair->first, pair->second) : SystemColor::windowBackground();
}

OnboardingView::OnboardingView(Step step, Look &look, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_look(look)
    , m_step(step)
{
    setObjectName(QStringLiteral("onboarding"));
    setWindowTitle(tr("Welcome to Tessary"));
    setFixedSize(860, 600);
    // The main window's close is the quit; this one only hides.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(AppFont::interface(AppFont::TextStyle::body));
    // The ground and the accent of the theme, following every change of either.
    new Themed(look, this);

    m_fade.setDuration(fadeMilliseconds);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The cast holds because go() is the only place that sets m_cover, and it always stores a
        // Crossfade. The pointer is null when no cover exists.
        if (auto *cover = static_cast<Crossfade *>(m_cover.data()))
            cover->setProgress(value.toReal());
    });
    // Runs only when the fade reaches its end. Stopping it early does not emit finished, so go()
    // removes an interrupted cover itself.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (m_cover)
            m_cover->deleteLater();
    });

    // The first step is put in directly, without go(), so nothing is stored, signalled or faded.
    m_view = makeStep(step);
    m_view->setGeometry(rect());
    // The window holds the focus, so no control starts out ringed; Tab reaches them.
    setFocusPolicy(Qt::ClickFocus);
    // Escape closes it as its close button does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

void OnboardingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

OnboardingView::~OnboardingView() = default;

QWidget *OnboardingView::makeStep(Step step)
{
    // Despite its name, this makes the callback for either direction: it moves to whichever step
    // it is given.
    const auto back = [this](Step to) { return [this, to] { go(to); }; };
    QWidget *view = nullptr;
    switch (step) {
    case Step::meet: view = new MeetStep(back(Step::files), m_look, this); break;
    case Step::files: view = new FilesStep(back(Step::meet), back(Step::look), this); break;
    case Step::look:
        view = new LookStep(back(Step::files), back(Step::agents), m_look, this);
        break;
    case Step::agents:
        view = new AgentsStep(
            back(Step::look), [this] { end(); }, this);
        break;
    }
    view->setGeometry(rect());
    // A child added to a window already on show stays hidden until it is shown explicitly.
    view->show();
    return view;
}

void OnboardingView::go(Step target)
{
    Settings &settings = OnboardingOpener::settings();
    if (!settings.rendering())
        settings.setValue(QStringLiteral("onboarding.step"), int(target));
    m_fade.stop();
    if (m_cover) {
        // Hidden at once because deleteLater() acts only later, and the cover would otherwise be
        // in the picture taken next.
        m_cover->hide();
        m_cover->deleteLater();
    }
    const bool fades = isVisible();
    // The leaving picture must be taken before the old step is hidden. A window not on show takes
    // none and changes step without a fade.
    const QPixmap leaving = fades ? grab() : QPixmap();
    if (m_view) {
        m_view->hide();
        // The click that led here may come from a button inside this step, so it must outlive the
        // call.
        m_view->deleteLater();
    }
    m_step = target;
    m_view = makeStep(target);
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    // Sent after m_step and m_view are updated, so listeners see the new step.
    Q_EMIT stepChanged(target);
    if (!fades)
        return;
    // The second picture is taken before the cover exists, so it shows the new step alone.
    auto *cover = new Crossfade(leaving, grab(), this);
    cover->setGeometry(rect());
    cover->show();
    cover->raise();
    // Set before the animation starts, because its value handler reaches the cover through this
    // pointer.
    m_cover = cover;
    m_fade.start();
}

void OnboardingView::end()
{
    // Completion is recorded first, as finish() closes this window and schedules its deletion.
    OnboardingOpener::markDone();
    OnboardingOpener::finish();
}

void OnboardingView::mousePressEvent(QMouseEvent *event)
{
    // The background moves the window, as the title bar does.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return event->accept();
    }
    QWidget::mousePressEvent(event);
}

void OnboardingView::resizeEvent(QResizeEvent *event)
{
    if (m_view)
        m_view->setGeometry(rect());
    QWidget::resizeEvent(event);
}
