/*
 * Finds how a column's dates are written, lets the person choose how to read and rewrite them,
 * previews the result and runs the change. appear starts the reading, which fills in the first
 * choices; from then on each setter stores its value and calls refresh, which brings the controls
 * in line and asks for a new preview when the choices differ from those last previewed. The waits
 * are coroutines, so the window may be gone, or the choices changed, by the time an answer
 * arrives, and both are checked before the answer is used.
 */
#include "Tools/DatesView.h"

#include "Look/FigureFont.h"
#include "Model/Sheet/Sheet.h"
#include "Tools/Glimpse.h"
#include "Views/FigureLabel.h"
#include "Views/Shade.h"

#include "Icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

QLabel *label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A free coroutine that holds its own copies of the column and a guarded pointer to the sheet, so
// the change uses nothing of the view once it is under way.
QCoro::Task<bool> changing(QPointer<Sheet> sheet, Engine::NewColumn column, int at)
{
    if (!sheet)
        co_return false;
    //: An action's name, as Edit › Undo shows it
    auto task = sheet->make({column}, at, {at}, DatesView::tr("Change Date Format"));
    co_return co_await std::move(task);
}

} // namespace

DatesView::DatesView(Sheet *sheet, int column, QWidget *parent)
    : ReworkWindow(sheet, Icons::calendar(), tr("Change Date Format"), parent)
    , m_column(column)
    , m_style(DateStyle::offered().first())
{
    auto *fields = new QWidget;
    auto *stack = new QVBoxLayout(fields);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    m_status = new QLabel(fields);
    m_status->setObjectName(QStringLiteral("datesStatus"));
    Shade::follow(m_status, SystemColor::secondaryLabel());
    stack->addWidget(m_status);

    m_controls = new QWidget(fields);
    auto *controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    controls->addLayout(makeChoices());
    m_glimpse = new Glimpse(m_controls);
    controls->addWidget(m_glimpse);
    m_time = new QCheckBox(tr("Keep the time"), m_controls);
    m_time->setObjectName(QStringLiteral("keepTime"));
    connect(m_time, &QCheckBox::toggled, this, &DatesView::setKeepsTime);
    controls->addWidget(m_time);
    m_note = new FigureLabel(QString(), AppFont::interface(AppFont::TextStyle::caption),
                             SystemColor::secondaryLabel(), m_controls);
    m_note->setObjectName(QStringLiteral("datesNote"));
    controls->addWidget(m_note);
    stack->addWidget(m_controls);
    setFields(fields);

    for (auto signal : {&Sheet::baseChanged, &Sheet::titleChanged})
        connect(sheet, signal, this, &DatesView::refresh);
    // Nothing has been read yet, so this first pass hides the controls and shows the line that the
    // dates are being read.
    refresh();
}

QGridLayout *DatesView::makeChoices()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    m_readLabel = label(tr("Read as"), m_controls);
    grid->addWidget(m_readLabel, 0, 0);
    m_readChoice = new QComboBox(m_controls);
    m_readChoice->setObjectName(QStringLiteral("readAs"));
    m_readChoice->setAccessibleName(tr("Read as"));
    m_readChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes only from the person's choice, not from setCurrentIndex, so refresh can set
    // both combo boxes without calling the setters again. The index fits the reading's styles
    // because refresh adds the items in that order.
    connect(m_readChoice, &QComboBox::activated, this, [this](int index) {
        if (m_reading && index >= 0 && index < m_reading->styles.size())
            setRead(m_reading->styles[index]);
    });
    grid->addWidget(m_readChoice, 0, 1, Qt::AlignLeft);
    grid->addWidget(label(tr("Write as"), m_controls), 1, 0);
    m_writeChoice = new QComboBox(m_controls);
    m_writeChoice->setObjectName(QStringLiteral("writeAs"));
    m_writeChoice->setAccessibleName(tr("Write as"));
    m_writeChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const DateStyle &offered : DateStyle::offered())
        m_writeChoice->addItem(offered.example(), offered.pattern);
    // An index outside the offered forms falls back to the current style, which setStyle then
    // ignores.
    connect(m_writeChoice, &QComboBox::activated, this,
            [this](int index) { setStyle(DateStyle::offered().value(index, m_style)); });
    grid->addWidget(m_writeChoice, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return grid;
}

ColumnInfo DatesView::info() const
{
    const QList<ColumnInfo> columns = sheet() ? sheet()->base().columns : QList<ColumnInfo>();
    if (m_column >= 0 && m_column < columns.size())
        return columns[m_column];
    return {QString(), QStringLiteral("VARCHAR")};
}

QString DatesView::expression() const
{
    // The time is kept only if the reading found one, so the setting can stay on, as it starts,
    // for a column of plain dates.
    return Engine::dated(info(), m_read, m_style, m_keepsTime && m_reading && m_reading->hasTime);
}

void DatesView::setRead(const std::optional<DateStyle> &read)
{
    // An unchanged value ends here, as in the other setters, and causes no refresh.
    if (read == m_read)
        return;
    m_read = read;
    refresh();
}

void DatesView::setStyle(const DateStyle &style)
{
    if (style == m_style)
        return;
    m_style = style;
    refresh();
}

void DatesView::setKeepsTime(bool keepsTime)
{
    if (keepsTime == m_keepsTime)
        return;
    m_keepsTime = keepsTime;
    refresh();
}

// Compares where the day and the month stand in the pattern. In %m/%d/%Y the month is at 0 and the
// day at 3, so it is month first; a pattern lacking either one is labelled by its example alone.
QString DatesView::order(const DateStyle &style)
{
    const qsizetype day = style.pattern.indexOf(QLatin1StringView("%d"));
    const qsizetype month = style.pattern.indexOf(QLatin1StringView("%m"));
    if (day < 0 || month < 0)
        return style.example();
    if (day < month)
        //: How to read a date such as 31/12/2026; the example in brackets
        return tr("Day first (%1)").arg(style.example());
    //: How to read a date such as 12/31/2026; the example in brackets
    return tr("Month first (%1)").arg(style.example());
}

QString DatesView::othersNote(qint64 others)
{
    if (others < 1)
        return {};
    if (others == 1)
        return tr("1 cell isn't a date and stays as it is.");
    return tr("%1 cells aren't dates and stay as they are.").arg(QLocale().toString(others));
}

void DatesView::appear()
{
    QCoro::connect(readColumn(), this, [] {});
}

QCoro::Task<void> DatesView::readColumn()
{
    // The view can be destroyed during the wait, so this guard is tested before any member is
    // touched again.
    QPointer<DatesView> self(this);
    if (!sheet())
        co_return;
    auto task = sheet()->dates(m_column);
    std::optional<Engine::DateReading> reading = co_await std::move(task);
    if (!self)
        co_return;
    m_reading = std::move(reading);
    // The first style found becomes the choice; with no reading, or one without styles, there is
    // none.
    m_read = m_reading && !m_reading->styles.isEmpty() ? std::optional(m_reading->styles.first())
                                                       : std::nullopt;
    // A column already written year-month-day, or stored as dates, starts on day/month/year.
    if (!m_read || m_read->example().startsWith(m_style.example()))
        m_style = DateStyle::offered().at(1);
    // Set before refresh, which until then neither says that the column isn't dates nor starts a
    // preview.
    m_looked = true;
    refresh();
}

// Joins the choices and the number of dates into one text that stands for a preview, such as
// %d/%m/%Y·%Y-%m-%d·true·120. Two equal keys mean the preview needn't be fetched again.
QString DatesView::lookKey() const
{
    const QChar dot(0x00B7);
    return (m_read ? m_read->pattern : QString()) + dot + m_style.pattern + dot +
           (m_keepsTime ? QStringLiteral("true") : QStringLiteral("false")) + dot +
           QString::number(m_reading ? m_reading->dates : 0);
}

QCoro::Task<void> DatesView::look(QString key)
{
    QPointer<DatesView> self(this);
    if (!m_reading || !sheet())
        co_return;
    const QString text = Engine::text(info().name);
    // Asks for two values a row, the text as it is and as it would be rewritten.
    auto task = sheet()->glimpse({text, expression()}, text + QStringLiteral(" <> ''"));
    Rows rows = co_await std::move(task);
    // If a choice changed during the wait, m_lookedKey has moved on and a later call brings the
    // right rows. Dropping this answer keeps a slow older preview from replacing a newer one.
    if (!self || m_lookedKey != key)
        co_return;
    m_rows = std::move(rows);
    m_glimpse->setRows(m_rows);
}

// Brings every control in line with the members and can be called at any time, before the reading
// too. It is the one place that starts a preview.
void DatesView::refresh()
{
    setSubject(info().name);
    //: Button in Change Date Format
    setAction(tr("Change"));
    setReady(m_reading.has_value());
    // Seen only while there is no reading: before the column has been looked at it says so, and
    // afterwards it says that the column doesn't read as dates.
    m_status->setText(m_looked ? tr("Most of this column doesn't read as dates.")
                               : tr("Reading the dates…"));
    m_status->setVisible(!m_reading);
    m_controls->setVisible(m_reading.has_value());
    if (m_reading) {
        const QList<DateStyle> &styles = m_reading->styles;
        if (m_readChoice->count() != styles.size()) {
            m_readChoice->clear();
            for (const DateStyle &style : styles)
                m_readChoice->addItem(order(style), style.pattern);
        }
        m_readChoice->setCurrentIndex(m_read ? int(styles.indexOf(*m_read)) : -1);
        // With a single way to read the dates there is nothing to choose, so the label and its box
        // are hidden together.
        const bool choosing = styles.size() >= 2;
        m_readLabel->setVisible(choosing);
        m_readChoice->setVisible(choosing);
        m_writeChoice->setCurrentIndex(int(DateStyle::offered().indexOf(m_style)));
        m_time->setVisible(m_reading->hasTime);
        {
            // The box reports to setKeepsTime, so it is set quietly here.
            const QSignalBlocker quiet(m_time);
            m_time->setChecked(m_keepsTime);
        }
        m_note->setText(othersNote(m_reading->others));
        m_note->setVisible(m_reading->others >= 1);
    }
    // The preview waits for the reading, then follows every change of the choices.
    const QString key = lookKey();
    if (m_looked && key != m_lookedKey) {
        // Stored before look starts, because look compares its own key with this one after its
        // wait. It also stops a further refresh with the same choices from asking twice.
        m_lookedKey = key;
        QCoro::connect(look(key), this, [] {});
    }
}

QCoro::Task<bool> DatesView::run()
{
    // Name and expression are worked out now, so the change uses the choices as they stand when it
    // is started.
    return changing(sheet(), {info().name, expression()}, m_column);
}
