/*
 * Lays out one log entry as a row: the time, a middle column with the tool, the client and any
 * detail, and the outcome at the trailing edge. The outcome paints its own text, and it wraps by
 * the same font and the same width for measuring as for painting, so the height given to the
 * layout fits the lines drawn. A row takes its texts from the entry once, when it is made, so a
 * changed entry needs a new row.
 */
#include "Agents/ActivityRow.h"

#include "Look/FigureFont.h"
#include "Views/ClampedLabel.h"
#include "Views/ElidedLabel.h"
#include "Views/FigureText.h"
#include "Views/Shade.h"
#include "Views/ToolChip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QFont outcomeFont()
{
    return AppFont::interface(AppFont::TextStyle::callout);
}

} // namespace

OutcomeText::OutcomeText(const QString &text, const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setToolTip(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMaximumWidth(widest);
}

QStringList OutcomeText::shownLines() const
{
    // A little room is kept for the even digits, which draw wider than the font's own.
    return ClampedLabel::lines(m_text, outcomeFont(), qMax(1, width() - 4), 2);
}

// The natural width is measured at the first call, while m_natural is still -1, and kept. A text
// 100 wide asks for 104; one 400 wide asks for 260 and the height its lines take at that width.
QSize OutcomeText::sizeHint() const
{
    if (m_natural < 0)
        m_natural = qCeil(FigureText::styled(m_text, outcomeFont(), m_color).width()) + 4;
    const int width = qMin(widest, m_natural);
    return {width, heightForWidth(width)};
}

QSize OutcomeText::minimumSizeHint() const
{
    return {qMin(widest, 60), QFontMetrics(outcomeFont()).height()};
}

int OutcomeText::heightForWidth(int width) const
{
    // The 4 taken off here must stay the same as in shownLines(), or the height could be reckoned
    // for fewer lines than are painted.
    return m_heights.at(width, [this](int at) {
        const qsizetype count =
            ClampedLabel::lines(m_text, outcomeFont(), qMax(1, at - 4), 2).size();
        return qCeil(QFontMetricsF(outcomeFont()).lineSpacing() * count);
    });
}

void OutcomeText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal step = QFontMetricsF(outcomeFont()).lineSpacing();
    qreal top = 0;
    for (const QString &line : shownLines()) {
        AttributedText shown = FigureText::styled(line, outcomeFont(), m_color);
        shown.alignment = Qt::AlignRight;
        // Each line gets the full width, so right alignment works line by line, and one line
        // spacing of height, the same step that heightForWidth() multiplies.
        shown.draw(&painter, QRectF(0, top, width(), step), palette());
        top += step;
    }
}

QString ActivityRow::clock(const QDateTime &date)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // The long form ends in the time zone; the log shows times of this day on this machine.
    format.remove(u't');
    return locale.toString(date.time(), format.trimmed());
}

ActivityRow::ActivityRow(const AgentService::Activity &entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(12);

    m_time = new QLabel(clock(entry.date), this);
    m_time->setTextFormat(Qt::PlainText);
    m_time->setFont(AppFont::interface(AppFont::TextStyle::caption, AppFont::Design::monospaced));
    m_time->setFixedWidth(64);
    // As tall as the tool's chip beside it, so the two read on one line.
    m_time->setFixedHeight(18);
    m_time->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Shade::follow(m_time, SystemColor::secondaryLabel());
    row->addWidget(m_time, 0, Qt::AlignTop);

    // The stretch of 1 gives the middle the spare width; the time is fixed and the outcome stops
    // at its widest.
    row->addLayout(makeMiddle(entry), 1);
    row->addSpacing(8);

    m_outcome = new OutcomeText(
        entry.outcome, entry.failed ? SystemColor::red() : SystemColor::secondaryLabel(), this);
    row->addWidget(m_outcome, 0, Qt::AlignTop | Qt::AlignRight);

    setAccessibleName(
        QStringList{m_time->text(), entry.tool, entry.client, entry.detail, entry.outcome}.join(
            QStringLiteral(", ")));
}

// The layout comes back without a parent and the caller's addLayout() takes it over, while the
// widgets in it belong to the row from the start. With an empty detail, m_detail stays null.
QVBoxLayout *ActivityRow::makeMiddle(const AgentService::Activity &entry)
{
    auto *middle = new QVBoxLayout;
    middle->setSpacing(3);
    auto *who = new QHBoxLayout;
    who->setSpacing(7);
    who->addWidget(new ToolChip(entry.tool, this));
    m_client = new ElidedLabel(entry.client, this);
    m_client->setElideMode(Qt::ElideRight);
    m_client->setFont(AppFont::interface(AppFont::TextStyle::callout));
    m_client->setColor(SystemColor::secondaryLabel());
    who->addWidget(m_client, 1);
    middle->addLayout(who);
    if (!entry.detail.isEmpty()) {
        m_detail = new ClampedLabel(entry.detail, 2, this);
        m_detail->setFont(
            AppFont::interface(AppFont::TextStyle::caption, AppFont::Design::monospaced));
        m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Shade::follow(m_detail, SystemColor::secondaryLabel());
        middle->addWidget(m_detail);
    }
    return middle;
}
