#pragma once

#include "Base/Cell.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

// A block of cells to and from plain clipboard text: cells separated by tabs, rows by line
// feeds, and double quotes around a cell that holds tabs, line breaks or a leading quote.
class CellText final {
public:
    CellText() = delete;

    // The rows of cells in a clipboard text, every row as long as the longest; never fails.
    static QList<QStringList> read(const QString &text);
    // The clipboard text of a block; an absent cell is a NULL and is written empty.
    static QString write(const Rows &rows);

private:
    struct Quoted {
        QString text;
        size_t next = 0; // the character after the closing quote
    };
    // The cell whose opening quote is characters[from], when it is a proper quoted cell.
    static std::optional<Quoted> quoted(const std::vector<QStringView> &characters, size_t from);
};
