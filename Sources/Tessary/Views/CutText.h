#pragma once

#include "Look/DynamicColor.h"

#include <QWidget>

class QTextLayout;

// A text wrapped to the width it is given and cut after a number of lines: as tall as the lines
// it shows, never taller. A label can't stop at a line count, so the lines are laid out here.
class CutText final : public QWidget {
    Q_OBJECT
public:
    CutText(int lines, const QFont &font, const DynamicColor &color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The lines drawn at the present width, each as laid out.
    QStringList shownLines() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut(QTextLayout &layout) const;

    int m_lines;
    QString m_text;
    QFont m_font;
    DynamicColor m_color;
};
