#pragma once

#include "Look/DynamicColor.h"

#include <QWidget>

// One line of text whose figures take even digits (FigureText), in the widget's font and a
// colour resolved at each drawing; a text too long for its room loses its tail.
class FigureLabel final : public QWidget {
    Q_OBJECT
public:
    FigureLabel(const QString &text, const DynamicColor &color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    DynamicColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    DynamicColor m_color;
};
