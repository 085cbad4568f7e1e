#pragma once

#include "Base/ColumnInfo.h"
#include "Engine/Engine.h"
#include "Views/Coalescer.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class Sheet;

// The insight card under a column's line in the row inspector: how full the column is, how
// many different values it holds, its range, average and median, a histogram of its spread
// and its most frequent values, each of which keeps only its rows when clicked. It asks the
// sheet once per key (rows on show, cell values, the shown table, the column's name and type)
// and applies the answers in the order they come, keeping the last insight over a failure.
class InsightView final : public QWidget {
    Q_OBJECT
public:
    InsightView(Sheet &sheet, ColumnInfo column, QWidget *parent = nullptr);
    ~InsightView() override;

    // The same card for the column as it is now; it reloads when its name or type changed.
    void setColumn(const ColumnInfo &column);
    const ColumnInfo &column() const { return m_column; }
    const std::optional<Engine::Insight> &insight() const { return m_insight; }
    const std::optional<QString> &failed() const { return m_failed; }
    std::optional<int> pointed() const { return m_pointed; }
    void setPointed(std::optional<int> bar);

    // What the card shows, for tests and automation: the fill line, each fact as
    // "label: value", the spread's read-out as "left | right", the frequent values as shown
    // and the state line.
    QString fillLine() const;
    QStringList facts() const;
    QString factsTip() const;
    QString readOut() const;
    QStringList frequent() const;
    QStringList frequentTips() const;
    QString stateLine() const;
    // The bars' heights in points, in order.
    QList<qreal> barHeights() const;
    // A click on the frequent value at a position: keeps only its rows.
    void pick(int index);

    // A share as the locale's percentage with up to one fraction digit, never 100% below 1.
    static QString percent(double share);
    // Up to two fraction digits, grouped as the locale groups unless digit grouping is off.
    static QString number(double value);
    // "1 row", "12 rows".
    static QString rows(qint64 count);
    // The different values: the count, "· all different" when every filled cell differs, or
    // "about" and the estimate of a column too long to count.
    static QString different(const Engine::Insight &insight);
    // A range value as the card writes it: numbers by the locale unless they are identifiers,
    // long texts cut at 33 characters and "…".
    static QString shown(const QString &value, const ColumnInfo &column);

Q_SIGNALS:
    // An answer was applied.
    void loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Bars;
    class Frequent;
    class Fill;
    QString key() const;
    void schedule();
    void refresh();
    QCoro::Task<void> load(ColumnInfo column);
    void rebuild();
    // The red line of a column that couldn't be read, and the line while it is read.
    QLabel *failureLine(const QString &failure);
    QHBoxLayout *readingLine();
    QWidget *factsBlock(const Engine::Insight &insight);
    // How much of the column is filled: the words and the bar.
    QVBoxLayout *fillLines(const Engine::Insight &insight, QWidget *block);
    // One line of the facts block: a label and its value.
    void addFact(QVBoxLayout *stack, const QString &label, const QString &value);
    // The least and most values, or first and last, or the only one.
    void addRangeFacts(QVBoxLayout *stack, const Engine::Insight &insight);
    QWidget *spreadBlock(const Engine::Insight &insight);
    QWidget *topBlock(const Engine::Insight &insight);
    void updateReadOut();

    QPointer<Sheet> m_sheet;
    ColumnInfo m_column;
    std::optional<Engine::Insight> m_insight;
    std::optional<QString> m_failed;
    std::optional<int> m_pointed;
    QString m_key;
    // A refresh sends several of the sheet's signals at once: one look at all of them.
    Coalescer m_settle{this, [this] { refresh(); }};
    QWidget *m_card = nullptr;
    QVBoxLayout *m_content = nullptr;
    QWidget *m_shown = nullptr;
    QWidget *m_facts = nullptr;
    Bars *m_bars = nullptr;
    QLabel *m_from = nullptr;
    QLabel *m_to = nullptr;
    QList<Frequent *> m_frequent;
    QStringList m_factLines;
    QString m_fillLine;
    QLabel *m_state = nullptr;
};
