#pragma once

#include <QPointer>
#include <QWidget>

class ReviewForm;

// The review form in a window of its own, with a close button, since while the form asks the
// server even its Cancel is off. One at a time; closing it ends the form, so the next one asks
// the server again.
class ReviewWindow final : public QWidget {
    Q_OBJECT
public:
    // Shows the form for this installation, or brings the open one forward; nothing when the
    // build names no review server (or in automation mode, which has no identity).
    static ReviewWindow *open();
    static ReviewWindow *current() { return s_current; }

    explicit ReviewWindow(ReviewForm *form, QWidget *parent = nullptr);
    ReviewForm *form() const { return m_form; }

private:
    static inline QPointer<ReviewWindow> s_current;
    ReviewForm *m_form;
};
