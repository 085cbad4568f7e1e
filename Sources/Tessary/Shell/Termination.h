#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT arrive as a Qt signal on the GUI thread, so a request to stop from outside
// quits the way the window would: asking about unsaved changes first.
class Termination final : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on; once per process.
    explicit Termination(QObject *parent = nullptr);
    ~Termination() override;

Q_SIGNALS:
    void requested(int signal);

private:
    QSocketNotifier *m_notifier = nullptr;
};
