#pragma once

#include "Base/Cell.h"
#include "Base/ColumnInfo.h"
#include "Engine/Engine.h"
#include "Tools/ReworkWindow.h"

#include <optional>

class FigureLabel;
class Glimpse;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;

// Change Date Format: how the column's dates are written, found first; which order to read them
// in when the values allow more than one; one of eight written forms to write them in; what the
// first rows become; and the change, the column rewritten in place under its own name. Values
// that aren't dates keep their text.
class DatesView final : public ReworkWindow {
    Q_OBJECT
public:
    // column: a position in the table's columns, hidden ones counted; one the table hasn't is
    // no column, which reads as no dates.
    DatesView(Sheet *sheet, int column, QWidget *parent = nullptr);

    // The column; for a position the table hasn't, a text column of no name.
    ColumnInfo info() const;
    const std::optional<Engine::DateReading> &reading() const { return m_reading; }
    bool looked() const { return m_looked; }
    std::optional<DateStyle> read() const { return m_read; }
    void setRead(const std::optional<DateStyle> &read);
    DateStyle style() const { return m_style; }
    void setStyle(const DateStyle &style);
    bool keepsTime() const { return m_keepsTime; }
    void setKeepsTime(bool keepsTime);
    // The SQL of the rewritten values.
    QString expression() const;
    const Rows &rows() const { return m_rows; }

    // The label of a written form in the "Read as" choice: "Day first (31/12/2026)".
    static QString order(const DateStyle &style);
    // The note of values that stay as they are; empty for none.
    static QString othersNote(qint64 others);

    QLabel *status() const { return m_status; }
    QComboBox *readChoice() const { return m_readChoice; }
    QComboBox *writeChoice() const { return m_writeChoice; }
    Glimpse *glimpse() const { return m_glimpse; }
    QCheckBox *timeBox() const { return m_time; }
    FigureLabel *note() const { return m_note; }

protected:
    QCoro::Task<bool> run() override;
    void appear() override;

private:
    // Read as and Write as, each a label and its choice.
    QGridLayout *makeChoices();
    QCoro::Task<void> readColumn();
    QString lookKey() const;
    QCoro::Task<void> look(QString key);
    void refresh();

    int m_column;
    std::optional<Engine::DateReading> m_reading;
    bool m_looked = false;
    std::optional<DateStyle> m_read;
    DateStyle m_style;
    bool m_keepsTime = true;
    Rows m_rows;
    std::optional<QString> m_lookedKey;
    QWidget *m_controls = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_readLabel = nullptr;
    QComboBox *m_readChoice = nullptr;
    QComboBox *m_writeChoice = nullptr;
    Glimpse *m_glimpse = nullptr;
    QCheckBox *m_time = nullptr;
    FigureLabel *m_note = nullptr;
};
