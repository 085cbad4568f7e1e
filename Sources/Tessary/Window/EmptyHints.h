#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QWidget>

class Icon;
class KeyHint;
class QLabel;
class QPushButton;
class Sheet;

// What lies over the middle of the grid while no row shows and nothing is loading: "No rows"
// with the way to add one, or, when the view narrows the rows, "No rows match" with a button
// that clears every filter. It sits over its parent, centred, and follows its size.
class EmptyHints final : public QWidget {
    Q_OBJECT

public:
    EmptyHints(Sheet *sheet, QWidget *over);

    // The keys of the menu bar's Add Row, which the hint names.
    static QKeySequence addRowKeys();

    QString text() const;
    // The name of the glyph on show: the search glyph when filtered, else the table.
    QString glyphName() const;
    KeyHint *addRowHint() const { return m_addRow; }
    QPushButton *clearButton() const { return m_clear; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reconcile();
    void place();

    QPointer<Sheet> m_sheet;
    Icon *m_table = nullptr;
    Icon *m_search = nullptr;
    QLabel *m_text = nullptr;
    KeyHint *m_addRow = nullptr;
    QPushButton *m_clear = nullptr;
};
