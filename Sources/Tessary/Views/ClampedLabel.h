#pragma once

#include "Views/WidthMemo.h"

#include <QLabel>

// A text kept to a number of lines at the width it is given: wrapped at word boundaries (or
// anywhere in a long word) and cut with an ellipsis at the end of its last line; kept to one
// line, it is cut where the elide mode says. Line feeds in the text start new lines. The whole
// text is the tool tip while it is cut. Plain text, never markup.
class ClampedLabel final : public QLabel {
    Q_OBJECT
public:
    // lines: the most lines shown; 0 shows every line, never cut.
    ClampedLabel(const QString &text, int lines, QWidget *parent = nullptr);

    QString fullText() const { return m_text; }
    void setFullText(const QString &text);
    void setElideMode(Qt::TextElideMode mode);
    bool isClamped() const { return m_clamped; }

    // The lines a text takes in a font at a width, at most limit of them (0: all), the last cut
    // with an ellipsis when the text goes on.
    static QStringList lines(const QString &text, const QFont &font, int width, int limit,
                             Qt::TextElideMode mode = Qt::ElideRight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();

    QString m_text;
    int m_lines;
    Qt::TextElideMode m_mode = Qt::ElideRight;
    bool m_clamped = false;
    // The lines taken at the widths last asked about.
    mutable WidthMemo m_lineCounts;
};
