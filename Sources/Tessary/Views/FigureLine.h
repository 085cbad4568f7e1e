#pragma once

#include "Look/AttributedText.h"

#include <QWidget>

// One line of text whose figures take even digits, in a font and colour of its own, its tail
// cut when the room is short. The colour is resolved at each drawing, so it follows light and
// dark and the theme's accent.
class FigureLine final : public QWidget {
    Q_OBJECT
public:
    FigureLine(const QFont &font, const DynamicColor &color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    DynamicColor color() const { return m_color; }
    void setColor(const DynamicColor &color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AttributedText styled() const;

    QString m_text;
    QFont m_font;
    DynamicColor m_color;
};
