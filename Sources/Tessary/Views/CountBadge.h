#pragma once

#include "Look/AttributedText.h"

#include <QWidget>

// A whole number, grouped by the locale, on a faint capsule.
class CountBadge final : public QWidget {
    Q_OBJECT
public:
    explicit CountBadge(qint64 count, QWidget *parent = nullptr);
    qint64 count() const { return m_count; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AttributedText label() const;
    qint64 m_count;
};
