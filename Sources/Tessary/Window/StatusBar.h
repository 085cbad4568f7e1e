#pragma once

#include "Glyph.h"
#include "Look/DynamicColor.h"
#include "Model/Sheet/Sheet.h"
#include "Views/Coalescer.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ElidedLabel;
class StatusLine;
class QLabel;
class QMenu;
class QPushButton;

// The line under the table: rows on show, columns, the selection and its figures, sort,
// filters, search, rows kept or hidden by hand, the last pass's time, the file's kind and
// size, where changes go and the Save button. Its pieces follow the sheet's signals, coalesced
// into one update per turn. Every text shortens in the middle rather than widening the window.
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
    // One figure in the locale's numbers, with at most two decimals and none trailing.
    static QString figure(double value);
    // "amount: sum 1,003.5 · avg 334.5 · min 1 · max 1,000" over two or more selected rows;
    // none while there is nothing to tell.
    static std::optional<QString> figures(const Sheet &sheet);
    static QString figuresHelp(const Sheet &sheet);
    // The menu of the figures piece: one item per number column, the one in use checked.
    QMenu *figuresMenu();
    // Moves the figures on to the number column after the one in use, from the last to the
    // first.
    void nextFigureColumn();

    // The texts on show now, left to right, for the tests.
    QStringList texts() const;
    // The text piece that shows this text, if one does.
    ElidedLabel *piece(const QString &text) const;

private:
    struct Part {
        QString text = {};
        std::optional<Glyph> symbol = {};
        std::optional<DynamicColor> color = {};
        bool dot = true;
        bool tinted = false;
        QString help = {};
    };
    void schedule();
    void reconcile();
    void readSize();
    // One piece of the line: the separator dot, the symbol and the text, in one ink.
    ElidedLabel *add(const Part &part);
    // A piece that acts on the sheet when clicked, while the sheet is still there.
    ElidedLabel *addClickable(const Part &part, void (*act)(Sheet &));
    void clearLine();
    // A widget of the line that is not a text piece (the busy mark, Dismiss, Save).
    void keep(QWidget *widget);
    void addError(const QString &error);
    // Rows on show, columns and what is selected.
    void addCounts(const Sheet &sheet);
    void addFigures(const Sheet &sheet);
    void addSorts(const Sheet &sheet);
    // Filters, the search and rows kept or hidden by hand.
    void addNarrowing(const Sheet &sheet);
    // The right side: the last pass's time, hidden columns, the file's kind and size, and
    // whether and where changes are saved.
    void addAboutFile(const Sheet &sheet);
    void addWhereChangesGo(const Sheet &sheet, bool dot);
    // What is not saved yet and the Save button.
    void addSave(const Sheet &sheet);

    QPointer<Sheet> m_sheet;
    StatusLine *m_layout = nullptr;
    QList<QWidget *> m_pieces;
    QList<ElidedLabel *> m_texts;
    std::optional<QString> m_size;
    Coalescer m_settling{this, [this] { reconcile(); }};
};
