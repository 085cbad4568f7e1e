#pragma once

#include <QWidget>

class QGraphicsDropShadowEffect;

// The quiet rounded panel that groups a list or a block of text on a page: a faint fill of
// the label colour with a hairline inside its edge, no shadow. Holds one content widget.
class Card final : public QWidget {
    Q_OBJECT
public:
    explicit Card(QWidget *content, qreal padding, QWidget *parent = nullptr);
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_content;
};

// The translucent surface for content that floats over the window, in a capsule or a rounded
// rectangle: the window ground seen through (Qt widgets have no blur), the separator along its
// edge and a soft shadow. interactive changes nothing here.
class Glass final : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        // A radius below 0 is a capsule.
        qreal radius = -1;
        static Shape capsule() { return {-1}; }
        static Shape rounded(qreal radius) { return {radius}; }
    };

    Glass(QWidget *content, Shape shape, bool interactive = false, QWidget *parent = nullptr);
    QWidget *content() const { return m_content; }
    Shape shape() const { return m_shape; }
    QGraphicsDropShadowEffect *shadow() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_content;
    Shape m_shape;
};
