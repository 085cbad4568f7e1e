#pragma once

#include <QWidget>

// A tool's name on a ground of the tint.
class ToolChip final : public QWidget {
    Q_OBJECT
public:
    explicit ToolChip(const QString &name, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
};
