#pragma once

#include "Model/Sheet.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The line under the table: rows on show, columns, the selection, sort, filters, search, rows
// kept or hidden by hand, the last pass's time, the file's kind and size, where changes go and
// the Save button. Its pieces follow the sheet's signals, coalesced into one update per turn.
class StatusBar final : public QWidget {
    Q_OBJECT

public:
    explicit StatusBar(Sheet *sheet, QWidget *parent = nullptr);

    // "3 of 12,345 rows", "1 row" or "12,345 rows".
    static QString rows(const Sheet &sheet);
    // "Sorted by a, smallest first, then by b, largest first. Click for the file's own order."
    static QString sortHelp(const Sheet &sheet);
    // The file's extension, encoding and size; "Summary" or "Query result"; none for a file
    // sheet without a file.
    static std::optional<QString> about(const Sheet &sheet, const std::optional<QString> &size);
    // "12 ms" or "1.50 s".
    static QString seconds(double seconds);
    // The texts on show now, left to right, for the tests.
    QStringList texts() const;

private:
    void schedule();
    void update();
    void readSize();

    QPointer<Sheet> m_sheet;
    QHBoxLayout *m_layout = nullptr;
    QList<QWidget *> m_pieces;
    std::optional<QString> m_size;
    bool m_scheduled = false;
};
