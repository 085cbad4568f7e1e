#pragma once

#include <QWidget>

class QScrollArea;

// The rounded panel of the text background that the New Table window's strip and preview
// scroll in: corners of radius 10, a faint border inside the edge, the content clipped to it.
class Well final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 10;

    explicit Well(QWidget *content, QWidget *parent = nullptr);
    QScrollArea *area() const { return m_area; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollArea *m_area = nullptr;
};
