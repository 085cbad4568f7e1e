#pragma once

#include "Engine/ReadOptions.h"
#include "Workspace/ToolDialog.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Sheet;

// How a delimited file is read: its delimiter, whether the first line names the columns and its
// text encoding, with which the file is read again. The controls are filled from the table's
// options once, when first shown; every choice left automatic is absent from what it reads with.
// It closes itself after a read that succeeded; a read goes on when it is closed meanwhile.
class ReadOptionsView final : public ToolDialog {
    Q_OBJECT
public:
    struct Delimiter {
        QString tag; // the delimiter itself, or the markers "auto" and "other"
        QString title;
    };
    // The delimiter choices in the order offered, their titles localized on first use.
    static const QList<Delimiter> &delimiters();

    explicit ReadOptionsView(Sheet *sheet, QWidget *parent = nullptr);

    Sheet *sheet() const { return m_sheet; }
    // The options the controls describe, worked out afresh.
    ReadOptions chosen() const;
    // A read started here is under way.
    bool reading() const { return m_reading; }
    // The sheet has edits, or is an untitled table holding rows of its own: a read would lose them.
    bool unsaved() const;

    QString delimiter() const;
    QString other() const;
    QString header() const;
    QString encoding() const;

    QComboBox *delimiterPicker() const { return m_delimiterPicker; }
    QLineEdit *otherField() const { return m_otherField; }
    QComboBox *headerPicker() const { return m_headerPicker; }
    QComboBox *encodingPicker() const { return m_encodingPicker; }
    QLabel *note() const { return m_note; }
    QPushButton *guessButton() const { return m_guess; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *readButton() const { return m_read; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The delimiter, header and encoding pickers; the note and the buttons under them.
    void addPickers(const QFont &callout);
    void addNoteAndButtons();
    // What the pickers change, and the sheet's changes the dialog follows.
    void follow(Sheet *sheet);
    void fill();
    void keepOneCharacter();
    void useTheGuess();
    void readAgain();
    void setReading(bool value);
    void reconcile();
    static QCoro::Task<void> read(QPointer<ReadOptionsView> view, QPointer<Sheet> sheet,
                                  ReadOptions options);

    QPointer<Sheet> m_sheet;
    bool m_reading = false;
    bool m_filled = false;
    bool m_filling = false;
    QComboBox *m_delimiterPicker = nullptr;
    QLineEdit *m_otherField = nullptr;
    QComboBox *m_headerPicker = nullptr;
    QComboBox *m_encodingPicker = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_guess = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_read = nullptr;
};
