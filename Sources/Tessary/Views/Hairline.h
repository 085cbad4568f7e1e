#pragma once

#include <QWidget>

// A separator one point thick across the length offered: a row's width, or a column's height
// when vertical.
class Hairline final : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(QWidget *parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);

protected:
    void paintEvent(QPaintEvent *event) override;
};
