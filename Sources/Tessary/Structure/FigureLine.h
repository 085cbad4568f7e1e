#pragma once

#include "Look/AttributedText.h"

#include <QWidget>

#include <functional>

// A line whose numbers have even digits, cut at its tail; clickable when given an action.
class FigureLine final : public QWidget {
    Q_OBJECT
public:
    FigureLine(const QString &text, const QFont &font, const DynamicColor &color, QWidget *parent,
               std::function<void()> pressed = {});

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void setAlignment(Qt::Alignment alignment);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    DynamicColor m_color;
    AttributedText m_styled;
    std::function<void()> m_pressed;
};
