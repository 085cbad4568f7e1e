#pragma once

#include "Model/App/NewTableDraft.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class AppModel;
class NewTableColumns;
class PastedGrid;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

// The New Table window: the format, where the rows come from (empty rows or the clipboard's
// table), the column editor or the clipboard preview, a summary line, Cancel and Create Table.
// It edits its own copy of the draft it is made with; Cancel and Create Table clear the
// model's draft, which makes the main window close it, and Create Table hands the copy to
// AppModel::createTable.
class NewTableView final : public QDialog {
    Q_OBJECT
public:
    NewTableView(AppModel &model, NewTableDraft draft, QWidget *parent = nullptr);

    const NewTableDraft &draft() const { return m_draft; }
    // "Untitled.csv · 3 columns · 3 rows"; the file name never counts other untitled tables.
    QString summary() const;
    // The rows the clipboard preview shows: the header line and up to 8 more, at most 12
    // cells each, quotes taken off.
    static QList<QStringList> cells(const PastedTable &table);
    bool canCreate() const;

    void setSource(NewTableDraft::Source source);
    void setFormat(NewTableDraft::Format format);
    // Reads the clipboard's table again; the source stays.
    void readAgain();
    // Clears the model's draft and makes the table from this copy.
    void create();
    // Escape, Cancel and the window's close button: the model's draft goes.
    void reject() override;
    // The first show leaves every field without the focus, as a picture of the window has it.
    void giveNoFocus() { m_focusGiven = true; }

    NewTableColumns *columns() const { return m_columns; }
    QAbstractButton *tab(NewTableDraft::Source source) const;
    QAbstractButton *formatButton(NewTableDraft::Format format) const;
    QLabel *summaryLabel() const { return m_summary; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *readAgainButton() const { return m_readAgain; }
    PastedGrid *pastedGrid() const { return m_grid; }
    // The middle: the column editor, the clipboard preview or the empty clipboard's note.
    QWidget *middle() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The top: the tile, the title and summary, the source tabs and the format choice.
    QWidget *makeHeader();
    QHBoxLayout *makeTitleLine(QWidget *header);
    void addSourceTabs(QWidget *header, QHBoxLayout *line);
    QWidget *makeFormatChoice(QWidget *header);
    // The middle's three pages, in the order refresh() picks between them.
    QWidget *makeMiddle();
    QWidget *makeEditorPage();
    QWidget *makePreviewPage();
    QWidget *makeNothingPage();
    QHBoxLayout *makeFooter();
    void refresh();

    AppModel &m_model;
    NewTableDraft m_draft;
    bool m_focusGiven = false;
    QWidget *m_tile = nullptr;
    QLabel *m_summary = nullptr;
    QButtonGroup *m_tabs = nullptr;
    QButtonGroup *m_formats = nullptr;
    QStackedWidget *m_middle = nullptr;
    NewTableColumns *m_columns = nullptr;
    QWidget *m_preview = nullptr;
    PastedGrid *m_grid = nullptr;
    QWidget *m_nothing = nullptr;
    QPushButton *m_readAgain = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_create = nullptr;
};
