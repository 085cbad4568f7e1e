#pragma once

#include <QAbstractButton>

// A switch-style toggle: a track in the tint while on, a knob at the side it points to. Its
// label is read by assistive technology and shown as its tool tip, never drawn.
class Switch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(const QString &label, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
