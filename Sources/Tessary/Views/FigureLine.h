#pragma once

#include "Look/DynamicColor.h"

#include <QWidget>

// One line of text whose numbers take even digits, in a colour resolved at each drawing; its
// tail is cut when it has less room than it needs.
class FigureLine final : public QWidget {
    Q_OBJECT
public:
    explicit FigureLine(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    DynamicColor color() const { return m_color; }
    void set(const QString &text, const DynamicColor &color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    DynamicColor m_color;
};
