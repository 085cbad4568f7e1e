#pragma once

#include "Model/App/NewTableDraft.h"

#include <QLineEdit>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class GlyphButton;
class NewTableColumns;
class QScrollArea;
class QToolButton;

// A column's name field. It takes Return itself: in a dialog an ignored Return would press the
// default button and make the table.
class NameField final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

Q_SIGNALS:
    void returned();
    void focusEntered();
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// One column of the editor: its header (the kind menu under JSON, the name field, the remove
// control), up to five sample rows and the overflow line. A hover region of its own.
class NewTableColumn final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 150;

    NewTableColumn(NewTableColumns &editor, QUuid id, QWidget *parent = nullptr);

    QUuid id() const { return m_id; }
    NameField *nameField() const { return m_name; }
    QToolButton *kindButton() const { return m_kind; }
    GlyphButton *removeButton() const { return m_remove; }
    // Takes the name, kind, position and rows from the draft again.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The kind menu under JSON and the name field of the header.
    void makeKindMenu(QWidget *header);
    void makeNameField(QWidget *header);
    // This column in the draft; null once it is gone from there.
    NewTableDraft::Column *draftColumn() const;

    NewTableColumns &m_editor;
    QUuid m_id;
    QToolButton *m_kind = nullptr;
    NameField *m_name = nullptr;
    GlyphButton *m_remove = nullptr;
};

// The column editor of the New Table window: a strip that looks like the table to be made (the
// row numbers, one column per draft column, "+" at the end), then the rows control. It changes
// the columns and rows of the window's draft and reads its format.
class NewTableColumns final : public QWidget {
    Q_OBJECT
public:
    static constexpr int fewestRows = 1;
    static constexpr int mostRows = 1000;
    // The sample rows drawn, however many rows are asked for.
    static constexpr int samples = 5;

    explicit NewTableColumns(NewTableDraft &draft, QWidget *parent = nullptr);

    const NewTableDraft &draft() const { return m_draft; }
    // Inserts an empty text column after the column of that id (at the end without one, or
    // when no column has it) and gives its name field the focus.
    void addColumn(std::optional<QUuid> after = std::nullopt);
    // Return typed in a column's name: a column after it, or in the last column the window's
    // own Return when finishing takes it.
    void returnIn(QUuid id);
    // Asked by Return in the last name: whether the window took it (made the table).
    std::function<bool()> finishing;
    // Removes the column unless it is the last one.
    void remove(QUuid id);
    // Within 1 to 1000.
    void setRows(int rows);
    // Reads the rows field by the locale's integer form; text that doesn't read leaves the rows
    // as they were, a number out of range takes the nearest limit.
    void takeRowsField();
    // Gives the column's name field the keyboard focus.
    void focus(QUuid id);
    // Draws again after the draft changed from outside (its format).
    void refresh();

    // The column whose name field has the focus, and the one under the pointer.
    std::optional<QUuid> focused() const { return m_focused; }
    std::optional<QUuid> hovered() const { return m_hovered; }
    // The remove control shows on the column hovered or typed in, never on the last one.
    bool removable(QUuid id) const;
    // The column's position, 0 when it isn't there.
    qsizetype position(QUuid id) const;

    QList<NewTableColumn *> columnViews() const { return m_views; }
    NewTableColumn *columnView(QUuid id) const;
    QScrollArea *strip() const { return m_strip; }
    GlyphButton *addButton() const { return m_add; }
    GlyphButton *fewerButton() const { return m_fewer; }
    GlyphButton *moreButton() const { return m_more; }
    QLineEdit *rowsField() const { return m_rowsField; }
    // The strip's height for a number of rows: the headers, the sample rows and the overflow.
    static int stripHeight(int rows);

Q_SIGNALS:
    // The columns or the rows changed.
    void changed();

private:
    friend class NewTableColumn;
    void setHovered(QUuid id, bool inside);
    void setFocused(QUuid id, bool inside);
    // The strip in its well, and the rows control: fewer, the field, more.
    QWidget *makeStrip();
    QWidget *makeRowsControl();
    void arrange();
    void showRows();
    void scrollToEnd();

    NewTableDraft &m_draft;
    std::optional<QUuid> m_focused;
    std::optional<QUuid> m_hovered;
    QList<NewTableColumn *> m_views;
    QScrollArea *m_strip = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_gutter = nullptr;
    GlyphButton *m_add = nullptr;
    GlyphButton *m_fewer = nullptr;
    GlyphButton *m_more = nullptr;
    QLineEdit *m_rowsField = nullptr;
};
