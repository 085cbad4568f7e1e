#pragma once

#include <QWidget>

class AppModel;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The detail area with no table open: the drop area with its Open button, the shortcut hints,
// and the files opened before that still exist.
class Welcome final : public QWidget {
    Q_OBJECT

public:
    explicit Welcome(AppModel &model, QWidget *parent = nullptr);

    // The recent files on show: those that still exist, the first six.
    static QStringList recents(const AppModel &model);
    QString heading() const;
    // The heading while files are read: "Reading " with the first few names and how many more.
    static QString reading(const QStringList &opening);

private:
    void update();
    void showHeading();

    AppModel &m_model;
    QLabel *m_heading = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_open = nullptr;
    QWidget *m_recent = nullptr;
    QVBoxLayout *m_list = nullptr;
};
