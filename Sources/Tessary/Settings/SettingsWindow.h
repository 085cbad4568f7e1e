#pragma once

#include "Settings/SettingsView.h"

#include <QMainWindow>
#include <QTimer>

#include <optional>

class AgentService;
class AppModel;
class Look;
class Settings;

// The one settings window of the process: 880 wide, 750 to 2,000 high, the SettingsView in it.
// Closing it only hides it, so it opens again as it was: the page, the history and the search.
// Outside automation mode its frame is kept under "SettingsWindow".
class SettingsWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 880;
    static constexpr int leastHeight = 750;
    static constexpr int mostHeight = 2000;

    // The window once opened, else none; never cleared again. (It hides QWidget::window(),
    // which for this top-level window is the window itself.)
    static SettingsWindow *window() { return s_window; }
    // Opens the window on a section, or without one on General when it is new and on the page
    // it shows otherwise, and brings it forward.
    static void open(std::optional<SettingsView::Section> section = std::nullopt);

    // A window of its own over a model, a look and an agent service; open() makes the
    // program's one over the shared ones.
    SettingsWindow(AppModel &model, Look &look, AgentService &agents, SettingsView::Section start,
                   QWidget *parent = nullptr);

    // None once the model it was made over is gone: the pages went with it.
    SettingsView *view() const { return m_view; }
    // Comes to the front, activating the application unless in automation mode; then no
    // widget of it holds the keyboard focus.
    void present();

Q_SIGNALS:
    // "Tessary.showSettingsSection": sent by open() to turn the window's view to a section.
    void showSection(SettingsView::Section section);

protected:
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The frame kept from the last time, on the primary screen, and kept again as it changes.
    void placeFrame();
    void addShortcuts();
    void keepFrame();

    static inline SettingsWindow *s_window = nullptr;
    // The model's settings, which outlive it.
    Settings &m_settings;
    SettingsView *m_view;
    // Settles the frame to store after a move or resize.
    QTimer m_keep;
    bool m_restoring = false;
};
