#pragma once

#include <QWidget>

class AppModel;
class QVBoxLayout;

// The detail area with no table open: the name, the ways to start, and the recent files.
class Welcome final : public QWidget {
    Q_OBJECT

public:
    explicit Welcome(AppModel &model, QWidget *parent = nullptr);

private:
    void updateRecents();

    AppModel &m_model;
    QWidget *m_recent = nullptr;
    QVBoxLayout *m_list = nullptr;
};
