#pragma once

#include "Look/ValueLook.h"
#include "Text/ValueDisplay.h"

#include <QWidget>

#include <optional>

class QLabel;

// One value shown by the rules of the grid, outside the grid: a chip, a link that opens in
// the browser, the whole stored text, or the styled text. Every text is plain, never markup.
class ValueView final : public QWidget {
    Q_OBJECT
public:
    ValueView(const ValueDisplay &display, const std::optional<QString> &whole = std::nullopt,
              QWidget *parent = nullptr);

    ValueDisplay display() const { return m_display; }
    // The link the view opens; none when it shows no link.
    std::optional<QUrl> link() const { return m_link; }
    // The label that shows a link or the whole text; none for a chip or styled text.
    QLabel *label() const { return m_label; }
    std::optional<ValueLook::Tag> tag() const { return m_tag; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The link's menu: "Open Link" and "Copy Link".
    void openLink() const;
    void copyLink() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ValueDisplay m_display;
    std::optional<ValueLook::Tag> m_tag;
    std::optional<QUrl> m_link;
    std::optional<AttributedText> m_text;
    QLabel *m_label = nullptr;
};
