#pragma once

#include "Look/DynamicColor.h"

#include <QAbstractButton>
#include <QUrl>

// A line of text that opens a web address in the default browser: drawn in its tint, underlined
// while the pointer is over it, the whole address as its tool tip. The title is shown as it is.
class BrandLink final : public QAbstractButton {
    Q_OBJECT
public:
    BrandLink(const QString &title, const QUrl &url, const QFont &font, const DynamicColor &tint,
              QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    DynamicColor tint() const { return m_tint; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    QUrl m_url;
    DynamicColor m_tint;
    bool m_hovered = false;
};
