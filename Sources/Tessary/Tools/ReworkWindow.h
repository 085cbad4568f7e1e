#pragma once

#include "Glyph.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QPointer>

class ClampedLabel;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class Sheet;
class ToolHeading;

// The frame every rework tool stands in, a window over the main one 440 points wide: the tool's
// glyph, title and subject, its fields, the table's failure text in red cut at four lines, and
// Cancel beside the tool's action. The action runs the tool's command; while it runs the frame
// is working (the action disabled, a progress bar, no failure text), and it closes when the
// command is done. The run is the tool's own task, holding only values and the table by a guard:
// closing the window meanwhile neither stops the command nor has it reach back into the window.
class ReworkWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int windowWidth = 440;
    static constexpr int inset = 20;
    static constexpr int failureLines = 4;

    Sheet *sheet() const { return m_sheet; }
    Glyph mark() const { return m_mark; }
    QString title() const;
    QString subject() const;
    QString action() const;
    bool ready() const { return m_ready; }
    bool working() const { return m_working; }

    QWidget *fields() const { return m_fields; }
    ToolHeading *heading() const { return m_heading; }
    QPushButton *actionButton() const { return m_action; }
    QPushButton *cancelButton() const { return m_cancel; }
    ClampedLabel *failure() const { return m_failure; }
    QProgressBar *progress() const { return m_progress; }

    // The action button: runs the tool unless it isn't ready or already runs.
    void start();

protected:
    ReworkWindow(Sheet *sheet, const Glyph &mark, const QString &title, QWidget *parent);

    void setSubject(const QString &subject);
    void setAction(const QString &action);
    void setReady(bool ready);
    // The tool's controls, under the heading, in the frame's callout font.
    void setFields(QWidget *fields);
    // The tool's command through the table's commands; true when done and the window may close.
    virtual QCoro::Task<bool> run() = 0;
    // Once, when the window first comes on screen.
    virtual void appear() {}

    void showEvent(QShowEvent *event) override;

private:
    // The red line of the table's error, a few lines at most.
    ClampedLabel *makeFailure(QWidget *content);
    // The progress while the tool works, Cancel and the tool's action.
    QHBoxLayout *makeFooter(QWidget *content);
    void setWorking(bool working);
    void showState();

    QPointer<Sheet> m_sheet;
    Glyph m_mark;
    bool m_ready = false;
    bool m_working = false;
    bool m_appeared = false;
    QVBoxLayout *m_column = nullptr;
    ToolHeading *m_heading = nullptr;
    QWidget *m_fields = nullptr;
    QWidget *m_failureSpace = nullptr;
    ClampedLabel *m_failure = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_action = nullptr;
};
