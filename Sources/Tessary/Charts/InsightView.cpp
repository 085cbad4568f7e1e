/*
 * Asks the sheet for a column's summary and shows it as a stack of small widgets. Signals from the
 * sheet lead through schedule to refresh, which starts load only when key has changed; load stores
 * the answer or the failure and calls rebuild. That deletes the widget tree under m_shown and
 * builds its blocks anew from m_insight, so the pointers to labels, bars and rows are valid only
 * until the next rebuild. Pointing at a bar goes from Bars through setPointed to the bars' colours
 * and the read-out, with no rebuild. A click on a frequent value goes through pick, which adds a
 * filter to the sheet.
 */
#include "Charts/InsightView.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Charts/Numbers.h"
#include "Look/Brand.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Model/Sheet/Sheet.h"
#include "Text/ValueDisplay.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QFont textFont(qreal size, QFont::Weight weight = QFont::Normal)
{
    return AppFont::interface(size, weight);
}

QString grouped(qint64 count)
{
    return Numbers::count(count);
}

// The first n user-perceived characters of a text.
QString firstCharacters(const QString &text, int n, bool *cut)
{
    // Counts graphemes rather than QChars, so an accented letter or an emoji built from several
    // code units is never split. The finder gives -1 past the end, which is why a text shorter
    // than n is returned whole below.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (count < n && (end = finder.toNextBoundary()) > 0)
        ++count;
    // One character over the limit doesn't count as cut, because an ellipsis would take its place
    // anyway. With n at 33, a text of 34 characters reports no cut and one of 35 does; the caller
    // must then use the whole text when cut is false.
    const qsizetype total = [&] {
        QTextBoundaryFinder all(QTextBoundaryFinder::Grapheme, text);
        qsizetype graphemes = 0;
        while (all.toNextBoundary() > 0)
            ++graphemes;
        return graphemes;
    }();
    *cut = total > n + 1;
    return text.left(end < 0 ? text.size() : end);
}

// A label in one font and colour role that cuts its text in the middle to fit.
class Cut final : public QLabel {
public:
    Cut(const QString &text, const QFont &face, bool secondary, QWidget *parent)
        : QLabel(parent)
        , m_full(text)
        , m_secondary(secondary)
    {
        setFont(face);
        setTextFormat(Qt::PlainText);
        // The layout ignores the text's width, so a long value can't widen the card; it gets
        // whatever width is left and is cut to that.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumWidth(0);
        paint();
        fit();
    }
    QString full() const { return m_full; }
    void setFull(const QString &text)
    {
        m_full = text;
        // The size hint depends on the full text, so the layout has to hear of the change. The fit
        // that follows is needed too, as an unchanged width brings no resize event.
        updateGeometry();
        fit();
    }
    QSize sizeHint() const override
    {
        // Measures the full text, not the cut one QLabel holds. A hint taken from the cut text
        // would shrink with it, and the label wouldn't ask for the room to show everything again.
        // The extra point covers rounding.
        return QSize(int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_full))) + 1,
                     QLabel::sizeHint().height());
    }
    void paint()
    {
        // The colours are resolved to fixed values here, so they don't follow a later change of
        // palette; the card's changeEvent builds new labels for that.
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, m_secondary
                                                   ? SystemColor::secondaryLabel().resolve(colours)
                                                   : SystemColor::label().resolve(colours));
        setPalette(colours);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        // Only the text on screen is cut, while m_full keeps the original for the next width and
        // for the read-outs. The half point keeps a text that just fits from being elided by a
        // rounding difference.
        setText(QFontMetricsF(font()).elidedText(m_full, Qt::ElideMiddle, width() + 0.5));
    }
    QString m_full;
    bool m_secondary;
};

Cut *secondaryText(const QString &text, qreal size, QWidget *parent)
{
    return new Cut(text, textFont(size), true, parent);
}

} // namespace

// The fill bar: how much of the width the filled cells take, at least 3 points when any is.
class InsightView::Fill final : public QWidget {
public:
    Fill(double share, QWidget *parent)
        : QWidget(parent)
        , m_share(share)
    {
        setFixedHeight(4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SystemColor::label().withAlpha(0.08).resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
        if (m_share <= 0)
            return;
        // In a bar 200 points wide, a share of 0.005 would be 1 point and is drawn as 3, so a
        // nearly empty column still differs from an empty one, which returned above with the track
        // alone.
        const qreal width = std::max<qreal>(m_share * width_(), 3);
        painter.setBrush(Brand::tint().resolve(this));
        painter.drawRoundedRect(QRectF(0, 0, width, height()), 2, 2);
    }

private:
    // In paintEvent a local named width hides QWidget::width(), even inside its own initializer,
    // so the widget's width is read through this helper.
    qreal width_() const { return qreal(width()); }
    double m_share;
};

// The spread: one bar per bin at the bottom of a slot 44 points tall; the pointer over a
// slot points at its bar.
class InsightView::Bars final : public QWidget {
public:
    Bars(InsightView *card, QList<Engine::Insight::Bar> bars, QString column, QWidget *parent)
        : QWidget(parent)
        , m_card(card)
        , m_bars(std::move(bars))
    {
        setFixedHeight(44);
        // Without tracking, move events come only while a button is held, and hovering wouldn't
        // point at a bar.
        setMouseTracking(true);
        //: Column insight: what the histogram shows; the value is the column's name
        setAccessibleName(tr("How %1 is spread").arg(column));
        for (const Engine::Insight::Bar &bar : std::as_const(m_bars))
            m_most = std::max(m_most, bar.count);
        // Keeps heightOf from dividing by zero when there are no bars or all of them are empty.
        m_most = std::max<qint64>(m_most, 1);
    }
    // Height of a bar: 1 point when empty, else its share of the tallest, 3 points at least.
    qreal heightOf(qint64 count) const
    {
        // With 200 rows in the tallest bar, 50 rows give 11 points, and 5 rows give 3 instead of
        // 1.1.
        return count == 0 ? 1 : std::max(double(count) * 44.0 / double(m_most), 3.0);
    }
    QList<qreal> heights() const
    {
        QList<qreal> all;
        for (const Engine::Insight::Bar &bar : m_bars)
            all.append(heightOf(bar.count));
        return all;
    }
    std::optional<int> slotAt(qreal x) const
    {
        const qsizetype n = m_bars.size();
        if (n == 0 || x < 0 || x >= width())
            return std::nullopt;
        // The width less the 2 point gaps, shared evenly: 20 bars in 238 points get (238 - 38) /
        // 20 = 10 points each. paintEvent uses the same formula, and the two must agree or the
        // pointer would pick a neighbour of the bar under it.
        const qreal slot = (width() - 2.0 * double(n - 1)) / double(n);
        // Each step is a slot and the gap to its right, so a gap belongs to the bar before it.
        // With slots of 10 points, x = 25 gives 25 / 12, slot 2. The minimum below guards the last
        // slot against rounding.
        const auto at = qsizetype(x / (slot + 2));
        return int(std::min(at, n - 1));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qsizetype n = m_bars.size();
        const qreal slot = (width() - 2.0 * double(n - 1)) / double(std::max<qsizetype>(n, 1));
        const QColor accent = Brand::tint().resolve(this);
        QColor dim = accent;
        dim.setAlphaF(accent.alphaF() * 0.4f);
        const std::optional<int> pointed = m_card->pointed();
        for (qsizetype at = 0; at < n; ++at) {
            const qreal tall = heightOf(m_bars.at(at).count);
            // With nothing pointed at, all bars have the full accent; otherwise the pointed one
            // keeps it and the others drop to 40% of its opacity.
            painter.setBrush(!pointed || *pointed == at ? accent : dim);
            painter.drawRoundedRect(QRectF(double(at) * (slot + 2), 44 - tall, slot, tall), 1.5,
                                    1.5);
        }
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const std::optional<int> at = slotAt(event->position().x());
        // Moves within one slot change nothing, so the card repaints the bars and rewrites the
        // read-out only when the pointer crosses into another slot.
        if (at != m_hovered) {
            // setPointed is public, so the card may point at a bar chosen elsewhere. This widget
            // takes back only a pointing that still matches its own last hover.
            if (m_hovered && m_card->pointed() == m_hovered)
                m_card->setPointed(std::nullopt);
            m_hovered = at;
            if (at)
                m_card->setPointed(at);
        }
    }
    void leaveEvent(QEvent *) override
    {
        if (m_hovered && m_card->pointed() == m_hovered)
            m_card->setPointed(std::nullopt);
        m_hovered.reset();
    }
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            if (const std::optional<int> at = slotAt(help->pos().x())) {
                const Engine::Insight::Bar &bar = m_bars.at(*at);
                const QString tip =
                    bar.count == 1
                        //: Column insight: a bar of the spread
                        ? tr("%1 to %2: 1 row").arg(bar.from, bar.to)
                        //: Column insight: a bar of the spread
                        : tr("%1 to %2: %3 rows").arg(bar.from, bar.to, grouped(bar.count));
                QToolTip::showText(help->globalPos(), tip, this);
            } else {
                QToolTip::hideText();
            }
            // The event counts as handled even between tips, so QWidget's own tooltip handling
            // doesn't run for this widget.
            return true;
        }
        return QWidget::event(event);
    }

private:
    InsightView *m_card;
    QList<Engine::Insight::Bar> m_bars;
    qint64 m_most = 1;
    // The slot this widget last saw under the pointer, kept apart from the card's pointed bar,
    // which can be set from outside.
    std::optional<int> m_hovered;
};

// One frequent value: its text and count over a bar of its share of the commonest; a click
// keeps only its rows.
class InsightView::Frequent final : public QWidget {
public:
    Frequent(InsightView *card, int index, Engine::Insight::Value value, qint64 most,
             QString column, QWidget *parent)
        : QWidget(parent)
        , m_card(card)
        , m_index(index)
        , m_value(std::move(value))
        , m_most(most)
    {
        setFixedHeight(20);
        setCursor(Qt::PointingHandCursor);
        // Passing both texts in one arg call fills the places in a single pass, so a column name
        // or value that contains something like %2 isn't substituted again.
        setToolTip(m_value.value.isEmpty()
                       //: Column insight: what a click on a frequent empty text does
                       ? tr("Keep the rows where %1 is empty").arg(column)
                       : tr("Keep the rows where %1 is %2").arg(column, m_value.value));
    }
    QString text() const
    {
        //: Column insight: a value that is text with nothing in it
        return m_value.value.isEmpty() ? tr("(empty text)") : m_value.value;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Brand::tint().resolve(this);
        fill.setAlphaF(fill.alphaF() * 0.14f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // The commonest value fills the row and others are measured against it: in a row of 300
        // points with 50 as the highest count, 20 rows give 120 points. Rare values still get 4.
        const qreal share = std::max(double(width()) * double(m_value.count) / double(m_most), 4.0);
        painter.drawRoundedRect(QRectF(0, 0, share, height()), 4, 4);
        const QFont countFont = textFont(10.5);
        const QString count = grouped(m_value.count);
        const qreal countWidth = QFontMetricsF(countFont).horizontalAdvance(count);
        const QRectF inner = QRectF(rect()).adjusted(6, 0, -6, 0);
        painter.setFont(countFont);
        painter.setPen(SystemColor::secondaryLabel().resolve(this));
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, count);
        const QFont valueFont = textFont(11);
        // The count is measured first and always drawn whole; the value gets what is left after an
        // 8 point gap and is cut in the middle. The maximum keeps the box from a negative width in
        // a very narrow card.
        const QRectF valueBox(inner.left(), inner.top(),
                              std::max<qreal>(0, inner.width() - countWidth - 8), inner.height());
        painter.setFont(valueFont);
        painter.setPen(SystemColor::label().resolve(this));
        painter.drawText(
            valueBox, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(valueFont).elidedText(text(), Qt::ElideMiddle, valueBox.width()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release, and only inside the row, so dragging off the row before letting go
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_card->pick(m_index);
    }

private:
    InsightView *m_card;
    int m_index;
    Engine::Insight::Value m_value;
    qint64 m_most;
};

InsightView::InsightView(Sheet &sheet, ColumnInfo column, QWidget *parent)
    : QWidget(parent)
    , m_sheet(&sheet)
    , m_column(std::move(column))
{
    setObjectName(QStringLiteral("insightView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(45, 0, 14, 10);
    m_card = new QWidget(this);
    m_content = new QVBoxLayout(m_card);
    m_content->setContentsMargins(10, 10, 10, 10);
    m_content->setSpacing(10);
    outer->addWidget(m_card);
    const auto reloads = {&Sheet::versionChanged,    &Sheet::contentVersionChanged,
                          &Sheet::shownChanged,      &Sheet::filtersChanged,
                          &Sheet::searchChanged,     &Sheet::keptRowsChanged,
                          &Sheet::hiddenRowsChanged, &Sheet::labelsVersionChanged};
    // Each of these signals may mean other figures or only another tooltip. None reloads by
    // itself: they all lead to refresh, where the key decides.
    for (auto signal : reloads)
        connect(&sheet, signal, this, &InsightView::schedule);
    // Builds the reading line first so that the card has content while the first answer is under
    // way. m_key starts empty and key() never is, so the refresh that follows always loads.
    rebuild();
    refresh();
}

InsightView::~InsightView() = default;

void InsightView::setColumn(const ColumnInfo &column)
{
    if (column == m_column)
        return;
    // Stored even when the difference lies outside name and type; the key then stays the same, and
    // refresh starts no load.
    m_column = column;
    refresh();
}

QString InsightView::key() const
{
    // The bounds of the spread come written from the engine: grouped digits or not.
    const bool grouping = ValueDisplay::groupsDigits.load(std::memory_order_relaxed);
    return QStringList{QString::number(m_sheet->version()),
                       QString::number(m_sheet->contentVersion()),
                       m_sheet->shown().name,
                       m_column.name,
                       m_column.type,
                       grouping ? QStringLiteral("grouped") : QStringLiteral("plain")}
        .join(u'-');
}

void InsightView::schedule()
{
    m_settle.schedule();
}

void InsightView::refresh()
{
    // This look covers whatever a pending one would have found, as when setColumn calls refresh
    // directly.
    m_settle.drop();
    if (!m_sheet)
        return;
    // key() and load() both use m_sheet without a check, so they must stay behind the test above
    // for a sheet that is gone.
    const QString now = key();
    if (now != m_key) {
        // Set before the answer arrives, so more signals during the wait don't ask the same
        // question again. It also stays after a failure, so a failed read is repeated only once
        // something in the key changes.
        m_key = now;
        QCoro::connect(load(m_column), this, [] {});
    }
    // The facts' tooltip follows the filters without a reload.
    if (m_facts)
        m_facts->setToolTip(factsTip());
}

QCoro::Task<void> InsightView::load(ColumnInfo column)
{
    // The card can be destroyed while the coroutine waits. This guard and the column, taken by
    // value, live in the coroutine's own frame, so they remain usable afterwards; no member may be
    // touched until the guard has been tested.
    QPointer<InsightView> self(this);
    std::optional<Engine::Insight> answer;
    QString failure;
    try {
        auto asking = m_sheet->insight(std::move(column));
        answer = co_await std::move(asking);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    // Answers come in the order they were asked, so the newest key's lands last.
    if (!self)
        co_return;
    if (answer) {
        m_insight = std::move(answer);
        m_failed.reset();
    } else {
        qCInfo(lcViews) << "insight not read:" << failure;
        // m_insight is left alone, and rebuild looks at it before m_failed, so after a failed
        // reload the earlier figures stay up. The failure line appears only when no read has
        // succeeded yet.
        m_failed = failure;
    }
    rebuild();
    // Sent after the rebuild, so a receiver that reads facts() or readOut() gets the new state.
    Q_EMIT loaded();
}

void InsightView::setPointed(std::optional<int> bar)
{
    // Any index is stored as given; updateReadOut checks the range before it reads a bar.
    m_pointed = bar;
    if (m_bars)
        m_bars->update();
    updateReadOut();
}

void InsightView::rebuild()
{
    // Deletes the labels, bars and rows along with their parent, so every pointer into the tree is
    // reset right after, before anything could use it. On the first call m_shown is null and the
    // delete does nothing.
    delete m_shown;
    m_shown = new QWidget(m_card);
    m_facts = nullptr;
    m_bars = nullptr;
    m_from = m_to = nullptr;
    m_state = nullptr;
    m_frequent.clear();
    m_factLines.clear();
    m_fillLine.clear();
    auto *stack = new QVBoxLayout(m_shown);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    if (m_insight) {
        stack->addWidget(factsBlock(*m_insight));
        if (!m_insight->bars.isEmpty())
            stack->addWidget(spreadBlock(*m_insight));
        // A column with a histogram lists its values too only when there are few: 5 different
        // numbers get both blocks, 500 get the histogram alone. Without bars the list is shown
        // whatever the number.
        if (!m_insight->top.isEmpty() && (m_insight->bars.isEmpty() || m_insight->distinct <= 12))
            stack->addWidget(topBlock(*m_insight));
    } else if (m_failed) {
        stack->addWidget(failureLine(*m_failed));
    } else {
        stack->addLayout(readingLine());
    }
    m_content->addWidget(m_shown);
    // A child created under a parent already on screen stays hidden until it is shown.
    m_shown->show();
}

QLabel *InsightView::failureLine(const QString &failure)
{
    m_state = new QLabel(failure, m_shown);
    m_state->setTextFormat(Qt::PlainText);
    m_state->setWordWrap(true);
    m_state->setFont(AppFont::interface(AppFont::TextStyle::caption));
    QPalette red = m_state->palette();
    red.setColor(QPalette::WindowText, SystemColor::red().resolve(this));
    m_state->setPalette(red);
    return m_state;
}

QHBoxLayout *InsightView::readingLine()
{
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    auto *progress = new QProgressBar(m_shown);
    // A range from 0 to 0 makes the bar a busy indicator without a known end.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(28, 5);
    m_state = new Cut(tr("Reading the column…"), AppFont::interface(AppFont::TextStyle::caption),
                      true, m_shown);
    line->addWidget(progress, 0, Qt::AlignVCenter);
    line->addWidget(m_state, 1);
    return line;
}

QString InsightView::factsTip() const
{
    if (m_sheet && m_sheet->isFiltered())
        return tr("Over the rows on show");
    return tr("Over every row");
}

QWidget *InsightView::factsBlock(const Engine::Insight &insight)
{
    auto *block = new QWidget(m_shown);
    // Must be set before the first addFact, which uses m_facts as the parent of its labels.
    m_facts = block;
    block->setToolTip(factsTip());
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(7);
    stack->addLayout(fillLines(insight, block));
    //: Column insight: how many distinct values
    addFact(stack, tr("Different values"), different(insight));
    addRangeFacts(stack, insight);
    // The average of codes reads as the codes do, without grouping.
    const bool codes = m_column.isNumeric() && ValueDisplay::isIdentifier(m_column);
    const auto figure = [codes](double value) {
        return codes ? Numbers::format(value, u".## group-off") : number(value);
    };
    if (insight.average)
        //: Column insight
        addFact(stack, tr("Average"), figure(*insight.average));
    if (insight.median)
        //: Column insight
        addFact(stack, tr("Median"), figure(*insight.median));
    return block;
}

QVBoxLayout *InsightView::fillLines(const Engine::Insight &insight, QWidget *block)
{
    // For 1,000 rows with 920 filled the line reads "92% filled" and "80 empty". Without rows the
    // share is set to 0 to avoid dividing by zero, and the line reads "0% filled" and "no empty
    // cells".
    const qint64 empty = insight.rows - insight.filled;
    const double share = insight.rows >= 1 ? double(insight.filled) / double(insight.rows) : 0;
    auto *fill = new QVBoxLayout;
    fill->setSpacing(4);
    auto *line = new QHBoxLayout;
    //: Column insight: how much of the column has a value, such as “92% filled”
    const QString filled = tr("%1 filled").arg(percent(share));
    const QString emptyText = empty > 0
                                  //: Column insight: how many cells are empty
                                  ? tr("%1 empty").arg(grouped(empty))
                                  //: Column insight
                                  : tr("no empty cells");
    m_fillLine = filled + QStringLiteral(" | ") + emptyText;
    line->addWidget(new Cut(filled, textFont(11, QFont::Medium), false, block), 1);
    auto *right = secondaryText(emptyText, 10.5, block);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(right, 1);
    fill->addLayout(line);
    fill->addWidget(new Fill(share, block));
    return fill;
}

void InsightView::addFact(QVBoxLayout *stack, const QString &label, const QString &value)
{
    QWidget *block = m_facts;
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *name = secondaryText(label, 10.5, block);
    // Overrides the ignored width of Cut so the label asks for the room its text needs. The value
    // beside it keeps the ignored width, takes the rest of the line and is the one that gets cut.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *shownValue = new Cut(value, textFont(11), false, block);
    shownValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shownValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(name);
    row->addSpacing(8);
    row->addWidget(shownValue, 1);
    stack->addLayout(row);
    // Keeps the full value however much of it the label shows, in the order the facts were added.
    m_factLines.append(label + QStringLiteral(": ") + value);
}

void InsightView::addRangeFacts(QVBoxLayout *stack, const Engine::Insight &insight)
{
    if (!insight.least)
        return;
    const QString least = shown(*insight.least, m_column);
    // The two ends are compared as the engine's texts, before shown() rounds or shortens them, so
    // two values that merely look alike on the card still get two lines.
    if (!insight.most || *insight.most == *insight.least) {
        //: Column insight: the column holds one value
        addFact(stack, tr("Only value"), least);
    } else if (m_column.isNumeric()) {
        //: Column insight: the smallest number
        addFact(stack, tr("Least"), least);
        //: Column insight: the largest number
        addFact(stack, tr("Most"), shown(*insight.most, m_column));
    } else {
        //: Column insight: the first value in order
        addFact(stack, tr("First"), least);
        //: Column insight: the last value in order
        addFact(stack, tr("Last"), shown(*insight.most, m_column));
    }
}

QWidget *InsightView::spreadBlock(const Engine::Insight &insight)
{
    auto *block = new QWidget(m_shown);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    m_bars = new Bars(this, insight.bars, m_column.name, block);
    stack->addWidget(m_bars);
    auto *line = new QHBoxLayout;
    // Both must come from secondaryText: updateReadOut and readOut cast them to Cut without a
    // check. They start empty and are filled by the updateReadOut call below.
    m_from = secondaryText(QString(), 10, block);
    m_to = secondaryText(QString(), 10, block);
    m_to->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(m_from, 1);
    line->addWidget(m_to, 1);
    stack->addLayout(line);
    updateReadOut();
    return block;
}

void InsightView::updateReadOut()
{
    if (!m_insight || !m_from || m_insight->bars.isEmpty())
        return;
    const QList<Engine::Insight::Bar> &bars = m_insight->bars;
    QString left;
    QString right;
    // m_pointed outlives a reload, and the new spread may have fewer bars; an index past the end
    // then falls back to the two ends of the whole spread.
    if (m_pointed && *m_pointed >= 0 && *m_pointed < bars.size()) {
        const Engine::Insight::Bar &bar = bars.at(*m_pointed);
        //: Column insight: the range of a bar of the spread
        left = tr("%1 to %2").arg(bar.from, bar.to);
        right = rows(bar.count);
    } else {
        left = bars.first().from;
        right = bars.last().to;
    }
    static_cast<Cut *>(m_from)->setFull(left);
    static_cast<Cut *>(m_to)->setFull(right);
}

QWidget *InsightView::topBlock(const Engine::Insight &insight)
{
    auto *block = new QWidget(m_shown);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    // With 8 values listed out of 40 different ones the heading is "Most often"; when the list
    // covers them all it is "Values".
    stack->addWidget(secondaryText(insight.top.size() < insight.distinct
                                       //: Column insight: heading over the commonest values
                                       ? tr("Most often")
                                       //: Column insight: heading over all the column's values
                                       : tr("Values"),
                                   10.5, block));
    // Takes the first value's count as the highest, so the list has to come commonest first. The
    // minimum of 1 keeps the rows from dividing by zero; first() needs the list to have a value,
    // which rebuild checks.
    const qint64 most = std::max<qint64>(insight.top.first().count, 1);
    for (qsizetype at = 0; at < insight.top.size(); ++at) {
        auto *row = new Frequent(this, int(at), insight.top.at(at), most, m_column.name, block);
        stack->addWidget(row);
        m_frequent.append(row);
    }
    return block;
}

void InsightView::pick(int index)
{
    if (!m_sheet || !m_insight || index < 0 || index >= m_insight->top.size())
        return;
    // Filters by the engine's own value, not by the text on the row, which may be cut or stand for
    // an empty text.
    const QString value = m_insight->top.at(index).value;
    // An empty text is kept by the condition that takes no value: an "is" with nothing to
    // compare would be an unfinished condition and narrow nothing.
    const Filter kept = value.isEmpty()
                            ? Filter(m_column.name, Filter::Operation::isEmpty, QString())
                            : Filter(m_column.name, Filter::Operation::equals, value);
    QList<Filter> filters = m_sheet->filters();
    // Added to the filters already set, so a click narrows the rows on show further and doesn't
    // start over.
    filters.append(kept);
    m_sheet->setFilters(filters);
    m_sheet->refresh();
}

QString InsightView::fillLine() const
{
    return m_fillLine;
}

QStringList InsightView::facts() const
{
    return m_factLines;
}

QString InsightView::readOut() const
{
    if (!m_from)
        return {};
    // Reads the full texts, so the result doesn't depend on how narrow the card is.
    return static_cast<Cut *>(m_from)->full() + QStringLiteral(" | ") +
           static_cast<Cut *>(m_to)->full();
}

QStringList InsightView::frequent() const
{
    QStringList texts;
    for (const Frequent *row : m_frequent)
        texts.append(row->text());
    return texts;
}

QStringList InsightView::frequentTips() const
{
    QStringList tips;
    for (const Frequent *row : m_frequent)
        tips.append(row->toolTip());
    return tips;
}

QString InsightView::stateLine() const
{
    if (!m_state)
        return {};
    // The reading line is a Cut, whose label text may be elided, so its full text is returned; the
    // failure line is an ordinary wrapped label.
    if (auto *cut = dynamic_cast<Cut *>(m_state))
        return cut->full();
    return m_state->text();
}

QList<qreal> InsightView::barHeights() const
{
    return m_bars ? m_bars->heights() : QList<qreal>();
}

QString InsightView::percent(double share)
{
    // 1,999 filled cells of 2,000 are 0.9995, which one fraction digit would round up to 100%.
    // Shares between 0.999 and 1 read 99.9% instead, so 100% appears only when no cell is empty.
    if (share > 0.999 && share < 1)
        return Numbers::format(0.999, u"percent scale/100 .0");
    return Numbers::format(share, u"percent scale/100 .#");
}

QString InsightView::number(double value)
{
    return Numbers::format(value, u".##");
}

QString InsightView::different(const Engine::Insight &insight)
{
    if (!insight.distinctExact)
        //: Column insight: an estimate of how many distinct values, on a very long column
        return tr("about %1").arg(grouped(insight.distinct));
    // Estimates have returned above, so this is claimed only from an exact count. A single filled
    // cell is left out, since one value has nothing to differ from.
    if (insight.distinct == insight.filled && insight.filled >= 2)
        //: Column insight: every value differs
        return tr("%1 · all different").arg(grouped(insight.distinct));
    return grouped(insight.distinct);
}

QString InsightView::rows(qint64 count)
{
    if (count == 1)
        return tr("1 row");
    return tr("%1 rows").arg(grouped(count));
}

QString InsightView::shown(const QString &value, const ColumnInfo &column)
{
    // Stricter than the conversion below: words such as nan or inf and digits with group
    // separators don't match and are shown as text. Being static, the pattern is built once.
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (column.isNumeric() && plain.match(value).hasMatch()) {
        if (ValueDisplay::isIdentifier(column))
            return value;
        // A number too large for a double, such as 1e400, matches the pattern but fails to
        // convert, and goes on to be shown as text.
        bool ok = false;
        const double number = QLocale::c().toDouble(value, &ok);
        if (ok)
            return InsightView::number(number);
    }
    bool cut = false;
    const QString start = firstCharacters(value, 33, &cut);
    return cut ? start + QStringLiteral("…") : value;
}

void InsightView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The card's background is painted here, behind the child m_card, whose geometry is already in
    // this widget's coordinates. The colour is resolved at each paint, so it follows the palette
    // without a rebuild.
    painter.setBrush(SystemColor::label().withAlpha(0.04).resolve(this));
    painter.drawRoundedRect(QRectF(m_card->geometry()), 8, 8);
}

void InsightView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The labels hold colours fixed when they were made, so they are made again, from the insight
    // at hand and without asking the sheet. Rebuilding sets palettes only on child widgets, so it
    // doesn't bring this event back to the card.
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}
