#pragma once

#include "Look/DynamicColor.h"

#include <QWidget>

// A dot and a text in one colour, on a capsule of that colour.
class StatusPill final : public QWidget {
    Q_OBJECT
public:
    StatusPill(const QString &text, const DynamicColor &color, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    DynamicColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    DynamicColor m_color;
};
