/*
 * QLabel's own wrapping stays off: lines() breaks and cuts the whole text, and relayout() hands
 * QLabel the result joined with line feeds. A change of text, elide mode, font or size runs
 * relayout() again from the whole text in m_text, so a label that grows wider gets its words back.
 * heightForWidth() counts the same lines for widths a layout asks about, before the label has
 * them.
 */
#include "Views/ClampedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextLayout>

ClampedLabel::ClampedLabel(const QString &text, int lines, QWidget *parent)
    : QLabel(parent)
    , m_text(text)
    , m_lines(lines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    relayout();
}

void ClampedLabel::setFullText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The memo is asked by width alone, so whatever else shapes the lines (text, mode, font) has
    // to clear it before the next count.
    m_lineCounts.clear();
    relayout();
    updateGeometry();
}

void ClampedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    m_lineCounts.clear();
    relayout();
}

QStringList ClampedLabel::lines(const QString &text, const QFont &font, int width, int limit,
                                Qt::TextElideMode mode)
{
    const QStringList given = text.split(u'\n');
    if (limit <= 0)
        return given;
    const QFontMetricsF metrics(font);
    // One line is the only case that follows the elide mode; line feeds become spaces first, so
    // later lines run on in it.
    if (limit == 1) {
        QString one = given.join(u' ');
        return {metrics.elidedText(one, mode, width)};
    }
    QStringList found;
    for (qsizetype at = 0; at < given.size(); ++at) {
        QTextLayout layout(given[at], font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // With a limit of 2, "a", "b" and "c" on lines of their own give "a" and then "b c",
            // which elidedText() leaves whole if it fits.
            if (found.size() == limit - 1) {
                // The last line shown holds the rest, cut.
                QStringList rest{given[at].mid(line.textStart())};
                rest += given.mid(at + 1);
                found.append(metrics.elidedText(rest.join(u' '), Qt::ElideRight, width));
                layout.endLayout();
                return found;
            }
            found.append(given[at].mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (given[at].isEmpty())
            found.append(QString());
    }
    return found;
}

void ClampedLabel::relayout()
{
    // Margins can leave no room at all; lines() still gets a width of at least one pixel.
    const int width = qMax(1, contentsRect().width());
    const QStringList shown = lines(m_text, font(), width, m_lines, m_mode);
    const QString text = shown.join(u'\n');
    m_clamped = text != m_text && m_lines > 0;
    setToolTip(m_clamped ? m_text : QString());
    if (QLabel::text() != text)
        setText(text);
}

QSize ClampedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal width = 0;
    for (const QString &line : m_text.split(u'\n'))
        width = qMax(width, metrics.horizontalAdvance(line));
    // The widest given line sets the width: 120.4 becomes 121, and 123 with the two pixels to
    // spare. The height is then the one for that width.
    return {qCeil(width) + 2, heightForWidth(qCeil(width) + 2)};
}

QSize ClampedLabel::minimumSizeHint() const
{
    return {1, QFontMetrics(font()).height()};
}

int ClampedLabel::heightForWidth(int width) const
{
    const int count = m_lineCounts.at(width, [this](int at) {
        return int(lines(m_text, font(), qMax(1, at), m_lines, m_mode).size());
    });
    const QMargins margins = contentsMargins();
    return qCeil(QFontMetricsF(font()).lineSpacing() * count) + margins.top() + margins.bottom();
}

void ClampedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    relayout();
}

void ClampedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_lineCounts.clear();
        relayout();
        updateGeometry();
    }
}
