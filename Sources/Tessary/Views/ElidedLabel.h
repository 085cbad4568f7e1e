#pragma once

#include "Look/DynamicColor.h"

#include <QWidget>

#include <optional>

// One line of text that gives way to the space it gets: shortened with an ellipsis (in the
// middle unless told otherwise) rather than widening what holds it, the whole text then as
// its tool tip. Its own help, when given, is the tool tip instead. It may be clickable.
class ElidedLabel final : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Qt::TextElideMode elideMode() const { return m_mode; }
    void setElideMode(Qt::TextElideMode mode);
    // The tool tip in place of the whole text; empty: the whole text while shortened.
    QString help() const { return m_help; }
    void setHelp(const QString &help);
    // The ink: a colour resolved at each drawing, the theme's tint, or the palette's text.
    void setColor(const std::optional<DynamicColor> &color);
    void setTinted(bool tinted);
    QColor ink() const;
    // Clickable labels take the pointing hand and emit clicked() on a left click.
    void setClickable(bool clickable);

    // The text as drawn at the present width.
    QString shownText() const;
    bool isElided() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateTip();

    QString m_text;
    QString m_help;
    Qt::TextElideMode m_mode = Qt::ElideMiddle;
    std::optional<DynamicColor> m_color;
    bool m_tinted = false;
    bool m_clickable = false;
};
