/*
 * Turns an agent's proposal into a floating window and the person's answer into the result of a
 * coroutine. ask() makes a promise, puts a panel in the registry and shows it; a button, a closed
 * window, the countdown running out and automation then all lead to finish(). That closes the
 * window, takes the panel out of the registry and fulfils the promise, in that order. The registry
 * has no lock, so all of this has to run on the GUI thread, as widgets do.
 */
#include "Agents/ApprovalPanel.h"

#include "Agents/ApprovalView.h"
#include "Base/Log.h"
#include "Model/App/Settings.h"

#include <QCoro/QCoroFuture>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPromise>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int width = 640;

// The registry: the only owner of each waiting panel, oldest first. Never destroyed: a panel
// still waiting at the exit keeps its window, which may not outlive the application object.
std::vector<std::unique_ptr<ApprovalPanel>> &registry()
{
    static auto *panels = new std::vector<std::unique_ptr<ApprovalPanel>>;
    return *panels;
}

Settings *given = nullptr;

Settings &settings()
{
    return given ? *given : Settings::shared();
}

// Asks the X server for the atom's number and waits for the answer. The 0 lets the server create a
// name it doesn't know, so XCB_ATOM_NONE stands for a failed request.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    free(reply);
    return found;
}

// On X11 the window asks to be on every desktop, the window manager's form of every space;
// elsewhere nothing is asked. Set before the window is mapped, as the window manager reads it
// then.
void onEveryDesktop(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t desktop = atom(connection, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE)
        return;
    const uint32_t all = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), desktop,
                        XCB_ATOM_CARDINAL, 32, 1, &all);
    xcb_flush(connection);
}

const char *name(ApprovalDecision decision)
{
    switch (decision) {
    case ApprovalDecision::approved: return "approved";
    case ApprovalDecision::declined: return "declined";
    case ApprovalDecision::timedOut: return "timed out";
    case ApprovalDecision::withdrawn: return "withdrawn";
    case ApprovalDecision::quitting: return "quitting";
    }
    return "";
}

// Each waiting window a step down and right of the last, so none hides another.
constexpr int cascade = 28;

} // namespace

// Tries one diagonal of places, then a second, and takes the first that is free. In an area of
// 1920 x 1080 at the origin a window of 640 x 200 opens at (640, 440), the next at (668, 468);
// after sixteen the next step would cross the lower edge, and the search goes on from (0, 0).
QPoint ApprovalPanel::place(const QSize &size, const QRect &area)
{
    QRect centred(QPoint(), size);
    centred.moveCenter(area.center());
    // A panel holds the place it was given, even after the person drags its window elsewhere. Only
    // equal points count as taken.
    const auto taken = [](const QPoint &at) {
        for (const std::unique_ptr<ApprovalPanel> &panel : registry())
            if (panel->m_window && panel->m_place == at)
                return true;
        return false;
    };
    // Down the screen from the centre, then again from its top left corner.
    for (const QPoint start : {centred.topLeft(), area.topLeft()}) {
        for (QPoint at = start; area.contains(QRect(at, size)); at += QPoint(cascade, cascade))
            if (!taken(at))
                return at;
    }
    // Every step is taken, or the window doesn't fit the area: the centre is used even so.
    return centred.topLeft();
}

// The seconds are read from the member, as the parameter has been moved from by then; this needs
// m_proposal declared before m_countdown.
ApprovalPanel::ApprovalPanel(Proposal proposal, std::function<void(ApprovalDecision)> onDecision)
    : m_proposal(std::move(proposal))
    , m_onDecision(std::move(onDecision))
    , m_countdown(std::make_unique<Countdown>(m_proposal.seconds()))
{
}

// The window goes first, while the countdown given to its view still exists. After finish() the
// pointer is null and nothing is left to delete here.
ApprovalPanel::~ApprovalPanel()
{
    delete m_window;
}

QWidget *ApprovalPanel::window() const
{
    return m_window;
}

ApprovalView *ApprovalPanel::view() const
{
    return m_view;
}

void ApprovalPanel::setSettings(Settings *settings)
{
    given = settings;
}

// A minimum that makeWindow() may raise. With a reason, a detail and two rows shown of nine it is
// 200 + 50 + (2 x 26 + 30) + 26 = 358. The 26 has to stay equal to the view's rowHeight.
QSize ApprovalPanel::size(const Proposal &proposal)
{
    int height = proposal.reason.isEmpty() ? 176 : 200;
    if (!proposal.detail.isEmpty())
        height += 50;
    if (!proposal.rows.empty()) {
        const qint64 shown =
            std::min<qint64>(qint64(proposal.rows.size()), ApprovalView::shownRows);
        height += int(shown) * 26 + 30;
        if (shown < proposal.count)
            height += 26;
    }
    return {width, height};
}

QList<ApprovalPanel *> ApprovalPanel::waiting()
{
    QList<ApprovalPanel *> panels;
    for (const std::unique_ptr<ApprovalPanel> &panel : registry())
        panels.append(panel.get());
    return panels;
}

ApprovalPanel *ApprovalPanel::find(const QUuid &id)
{
    for (const std::unique_ptr<ApprovalPanel> &panel : registry())
        if (panel->m_proposal.id == id)
            return panel.get();
    return nullptr;
}

QCoro::Task<ApprovalDecision> ApprovalPanel::ask(Proposal proposal)
{
    // Shared with the panel's callback: std::function needs a callable it can copy, and a QPromise
    // can only be moved.
    auto promise = std::make_shared<QPromise<ApprovalDecision>>();
    promise->start();
    QFuture<ApprovalDecision> decided = promise->future();
    // A panel still waiting under the same id is declined first, so its caller resumes too.
    if (ApprovalPanel *old = find(proposal.id))
        old->finish(ApprovalDecision::declined);
    std::unique_ptr<ApprovalPanel> panel(
        new ApprovalPanel(std::move(proposal), [promise](ApprovalDecision decision) {
            promise->addResult(decision);
            promise->finish();
        }));
    // Kept before the move empties the owner. The panel is registered before it is shown, because
    // finish() lets go only of a panel it finds there.
    ApprovalPanel *shown = panel.get();
    registry().push_back(std::move(panel));
    shown->show();
    co_return co_await decided;
}

void ApprovalPanel::show()
{
    // Read before the new window exists, so it can't name the new window itself.
    m_before = QApplication::activeWindow();
    QWidget *window = makeWindow();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        m_place = place(window->size(), screen->availableGeometry());
        window->move(m_place);
    }
    window->installEventFilter(this);
    // Set after place(), which skips panels without a window and so passed over this one, and
    // before show(), since eventFilter() compares against it.
    m_window = window;
    qCInfo(lcViews).noquote() << "approval window opened:" << m_proposal.title;
    // Creates the native window, still unmapped, so the desktop property can be set before show()
    // maps it.
    window->winId();
    onEveryDesktop(window);
    window->show();
    QApplication::beep();

    QPointer<ApprovalPanel> self(this);
    auto *timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, [self] {
        if (self)
            self->tick();
    });
    timer->start();
    m_timer = timer;
    automate();
}

QWidget *ApprovalPanel::makeWindow()
{
    const QSize content = size(m_proposal);
    auto *window = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint |
                                            Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint |
                                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("approvalWindow"));
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(QStringLiteral("Tessary"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<ApprovalPanel> self(this);
    m_view = new ApprovalView(
        m_proposal, *m_countdown,
        [self](ApprovalDecision decision) {
            if (self)
                self->finish(decision);
        },
        window);
    layout->addWidget(m_view);
    // The designed height, or more should a long reason need it: the buttons are never cut.
    const int needed = std::max(content.height(), layout->totalHeightForWidth(content.width()));
    window->setFixedSize(content.width(), needed);
    return window;
}

void ApprovalPanel::automate()
{
    Settings &settings = ::settings();
    if (!settings.rendering() || !settings.contains(QStringLiteral("renderApprove")))
        return;
    const QString approve = settings.text(QStringLiteral("renderApprove"));
    const QString picture = settings.text(QStringLiteral("renderApproval"));
    QPointer<ApprovalPanel> self(this);
    QTimer::singleShot(800, this, [self, approve, picture] {
        if (!self)
            return;
        if (!picture.isEmpty() && self->m_view && !self->m_view->grab().save(picture, "PNG"))
            qCWarning(lcViews) << "the approval window's picture wasn't written to" << picture;
        // Just the exact text YES approves; an empty value or "yes" declines. A picture that can't
        // be written is logged and doesn't stop the answer.
        self->finish(approve == QLatin1StringView("YES") ? ApprovalDecision::approved
                                                         : ApprovalDecision::declined);
    });
}

// From 3 seconds the ticks give 2, 1 and 0, and the third times out; a start of 0 or less times
// out on the first.
void ApprovalPanel::tick()
{
    if (m_decided)
        return;
    m_countdown->setRemaining(m_countdown->remaining() - 1);
    if (m_countdown->remaining() < 1)
        finish(ApprovalDecision::timedOut);
}

void ApprovalPanel::finish(ApprovalDecision decision)
{
    if (m_decided)
        return;
    // Set before anything is closed, as closing the window can lead back here.
    m_decided = true;
    qCInfo(lcViews).noquote() << "approval window closed:" << name(decision);
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
    if (m_window) {
        // The close below is the panel's own: it must not come back as the person's.
        m_window->removeEventFilter(this);
        // The window may be handling the very click or close that led here, so it is deleted
        // later. The pointers are cleared at once, and window() and view() give null from here on.
        m_window->close();
        m_window->deleteLater();
        m_window = nullptr;
        m_view = nullptr;
    }
    // Taken out of the registry and deleted later: this may run inside one of its own buttons.
    std::vector<std::unique_ptr<ApprovalPanel>> &panels = registry();
    const auto found = std::find_if(panels.begin(), panels.end(),
                                    [this](const auto &panel) { return panel.get() == this; });
    if (found != panels.end()) {
        // Released before the erase, which would otherwise destroy the panel while this method
        // still runs.
        found->release();
        panels.erase(found);
        deleteLater();
    }
    // Last, so the asker resumes with this panel gone from the registry. The callback is moved out
    // first and can't run twice.
    if (m_onDecision)
        std::exchange(m_onDecision, nullptr)(decision);
}

bool ApprovalPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Close: finish(ApprovalDecision::declined); break;
    case QEvent::WindowActivate:
        // The window takes the focus from nobody; a platform that gave it anyway gives it back.
        if (m_before && m_before != m_window && m_before->isVisible())
            m_before->activateWindow();
        break;
    default: break;
    }
    return false;
}
