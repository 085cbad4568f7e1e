/*
 * Hosts a SettingsView as the central widget of a window that open() makes once and afterwards
 * turns to other sections through the showSection signal. The view's sectionChanged comes back to
 * set the title. Moving or resizing the visible window starts a short timer that stores the frame,
 * and hiding stores it at once. When the model is destroyed the view is deleted and m_view becomes
 * null, so Escape and present() check it first.
 */
#include "Settings/SettingsWindow.h"

#include "Look/Look.h"
#include "Look/WindowTint.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Platform/Defaults.h"
#include "Views/AppIcon.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>

namespace {

const QString frameKey = QStringLiteral("SettingsWindow");

} // namespace

SettingsWindow::SettingsWindow(AppModel &model, Look &look, AgentService &agents,
                               SettingsView::Section start, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(model.settings())
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowIcon(AppIcon::icon());
    setMinimumSize(fixedWidth, leastHeight);
    setMaximumSize(fixedWidth, mostHeight);
    m_view = new SettingsView(model, look, agents, start, this);
    setCentralWidget(m_view);
    addToolBar(Qt::TopToolBarArea, m_view->toolBar());
    // QMainWindow's own right-click menu would offer to hide the tool bar.
    setContextMenuPolicy(Qt::NoContextMenu);
    // The theme's ground and tint, tool bar included, for the whole window.
    new Themed(look, this);
    // The program's model goes before its last window at the end: the pages that show it go
    // first, so nothing reads it after.
    connect(&model, &QObject::destroyed, this, [this] {
        // addToolBar() made the tool bar a child of the window, so deleting the view wouldn't take
        // it along; it goes first, while the view can still name it.
        delete m_view->toolBar();
        delete m_view;
        m_view = nullptr;
    });
    connect(this, &SettingsWindow::showSection, m_view,
            [this](SettingsView::Section section) { m_view->show(section); });
    connect(m_view, &SettingsView::sectionChanged, this,
            [this] { setWindowTitle(SettingsView::title(m_view->current())); });
    setWindowTitle(SettingsView::title(start));
    placeFrame();
    addShortcuts();
}

void SettingsWindow::placeFrame()
{
    resize(fixedWidth, leastHeight);
    if (!m_settings.rendering()) {
        if (const std::optional<QByteArray> frame = m_settings.store().data(frameKey)) {
            m_restoring = true;
            restoreGeometry(*frame);
            m_restoring = false;
        }
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centring uses the size now in force, so it follows the restore. On a free area of 1920
        // by 1040 at the origin, 880 by 750 goes to (519, 144): the centre (959, 519) less (440,
        // 375).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    m_keep.setSingleShot(true);
    m_keep.setInterval(400);
    connect(&m_keep, &QTimer::timeout, this, &SettingsWindow::keepFrame);
}

void SettingsWindow::addShortcuts()
{
    // Ctrl+W closes the window; so does Escape, once the search field it may clear is empty.
    connect(new QShortcut(QKeySequence::Close, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        QLineEdit *search = m_view ? m_view->search() : nullptr;
        // With text in the field the first Escape clears it and a second closes; once the view is
        // gone, Escape closes at once.
        if (search && !search->text().isEmpty())
            search->clear();
        else
            close();
    });
}

void SettingsWindow::open(std::optional<SettingsView::Section> section)
{
    if (!s_window) {
        s_window = new SettingsWindow(AppModel::shared(), Look::shared(), AgentService::shared(),
                                      section.value_or(SettingsView::Section::general));
    } else if (section) {
        Q_EMIT s_window->showSection(*section);
    }
    s_window->present();
}

void SettingsWindow::present()
{
    show();
    raise();
    if (!m_settings.rendering())
        activateWindow();
    // The focus rests on the content itself, so no field holds it.
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

void SettingsWindow::keepFrame()
{
    if (m_settings.rendering() || m_restoring)
        return;
    m_settings.setValue(frameKey, saveGeometry());
}

void SettingsWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // A change in the last 400 ms would still be waiting on the timer, so the frame is stored now
    // instead.
    m_keep.stop();
    keepFrame();
}

void SettingsWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Moves made before the window is shown start no timer; during a drag each move restarts it,
    // so one write follows the last.
    if (isVisible())
        m_keep.start();
}

void SettingsWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        m_keep.start();
}
