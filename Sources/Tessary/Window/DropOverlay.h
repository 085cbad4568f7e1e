#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// "Drop to open" over the whole window while files are dragged onto it: a faint darkening
// with the label on glass in the middle. It takes no mouse or drag events, so the drop lands on
// the window below it, and it fades in and out.
class DropOverlay final : public QWidget {
    Q_OBJECT

public:
    explicit DropOverlay(QWidget *over);

    // Shows or hides it; a change fades.
    void setDropping(bool dropping);
    bool dropping() const { return m_dropping; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_dropping = false;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QPropertyAnimation *m_fading = nullptr;
};
