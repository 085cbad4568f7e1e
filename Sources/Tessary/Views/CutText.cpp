/*
 * Measuring, listing and painting each run layOut() on a layout of their own, so all three break
 * the text alike at the present width. The height hint depends on that width, so a resize has to
 * ask the layout for a new hint.
 */
#include "Views/CutText.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

CutText::CutText(int lines, const QFont &font, const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_lines(lines)
    , m_font(font)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CutText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void CutText::layOut(QTextLayout &layout) const
{
    // Line breaks in the text start new lines, as a label's would.
    QString text = m_text;
    // One character replaces one, so positions in the laid out text are also positions in m_text,
    // which shownLines() relies on.
    text.replace(u'\n', QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal top = 0;
    // Text past the last line allowed is never laid out, so it adds no height and isn't drawn; no
    // ellipsis marks the cut.
    for (int count = 0; count < m_lines; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width comes first: it decides what the line holds, and so the height read below.
        line.setLineWidth(width());
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
}

QStringList CutText::shownLines() const
{
    QTextLayout layout;
    layOut(layout);
    QStringList shown;
    for (int at = 0; at < layout.lineCount(); ++at) {
        const QTextLine line = layout.lineAt(at);
        // Trimming drops the line feed or spaces at a line's end.
        shown.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    return shown;
}

QSize CutText::sizeHint() const
{
    QTextLayout layout;
    layOut(layout);
    return {width(), int(std::ceil(layout.boundingRect().height()))};
}

QSize CutText::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void CutText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateGeometry();
}

void CutText::paintEvent(QPaintEvent *)
{
    QTextLayout layout;
    layOut(layout);
    QPainter painter(this);
    painter.setPen(m_color.resolve(this));
    layout.draw(&painter, QPointF(0, 0));
}
