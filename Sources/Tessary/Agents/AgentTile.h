#pragma once

#include <QWidget>

// The agent icon in white on a rounded tile of the tint's gradient, in a square of side points.
class AgentTile final : public QWidget {
    Q_OBJECT
public:
    AgentTile(int side, int icon, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
};
