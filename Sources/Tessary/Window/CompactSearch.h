#pragma once

#include <QWidget>

class QLineEdit;
class QStackedLayout;
class QToolButton;

// A search that takes little room: a "Search" button until pressed (or opened by the menu's
// search command), then a field 220 wide with the focus, which folds back into the button when
// editing ends with no text.
class CompactSearch final : public QWidget {
    Q_OBJECT

public:
    CompactSearch(const QString &prompt, const QString &help, QWidget *parent = nullptr);

    QString text() const;
    // An outside change: shown in the field without an edited() signal.
    void setText(const QString &text);
    bool shown() const;
    QLineEdit *field() const { return m_field; }
    QToolButton *button() const { return m_button; }
    // The menu's search command: opens the field, or focuses it when open.
    void openSearch();

Q_SIGNALS:
    void edited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateShown();

    QStackedLayout *m_stack = nullptr;
    QToolButton *m_button = nullptr;
    QLineEdit *m_field = nullptr;
    bool m_open = false;
};
