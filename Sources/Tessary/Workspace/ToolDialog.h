#pragma once

#include "Glyph.h"

#include <QDialog>

class QGridLayout;
class QLabel;
class QLayout;
class QProgressBar;
class QVBoxLayout;
class ToolHeading;

// The frame the workspace tools' dialogs share: 20 of margin, at least 440 wide and as high as
// what shows, the tool's heading, then a form of labels aligned to their fields, to which the
// dialog adds its rows before the rest of its column.
class ToolDialog : public QDialog {
    Q_OBJECT
public:
    ToolHeading *heading() const { return m_heading; }
    // The small busy bar the dialog shows beside its buttons while the tool works.
    QProgressBar *spinner() const { return m_spinner; }
    // The red line under the buttons, wrapped, never cut through a line.
    QLabel *errorLine() const { return m_errorLine; }

protected:
    // errorLines: how many lines the error line shows at the most.
    ToolDialog(const Glyph &glyph, const QString &title, int errorLines, QWidget *parent);

    // The dialog's column, into which it adds what follows its form.
    QVBoxLayout *body() const { return m_body; }
    // A row of the form: its label, then a field (at its own width unless it stretches) or
    // a row of fields.
    void addRow(const QString &label, QWidget *field, bool stretches = false);
    void addRow(const QString &label, QLayout *fields);
    // A plain text in the interface font of the callout or the caption style.
    QLabel *text(const QString &words, bool caption = false);

private:
    QLabel *rowLabel(const QString &label);

    ToolHeading *m_heading = nullptr;
    QVBoxLayout *m_body = nullptr;
    QGridLayout *m_form = nullptr;
    QProgressBar *m_spinner = nullptr;
    QLabel *m_errorLine = nullptr;
    int m_rows = 0;
};
