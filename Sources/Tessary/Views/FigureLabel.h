#pragma once

#include "Look/DynamicColor.h"

#include <QWidget>

#include <functional>

// One line of text whose figures take even digits (FigureText), in the widget's font and a
// colour resolved at each drawing; a text too long for its room loses its tail. Given an
// action, a click on it runs the action.
class FigureLabel final : public QWidget {
    Q_OBJECT
public:
    FigureLabel(const QString &text, const DynamicColor &color, QWidget *parent = nullptr);
    FigureLabel(const QString &text, const QFont &font, const DynamicColor &color, QWidget *parent,
                std::function<void()> pressed = {});

    QString text() const { return m_text; }
    void setText(const QString &text);
    DynamicColor color() const { return m_color; }
    void set(const QString &text, const DynamicColor &color);
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    DynamicColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    std::function<void()> m_pressed;
};
