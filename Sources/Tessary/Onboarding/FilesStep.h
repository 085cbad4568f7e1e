#pragma once

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>

class StepFrame;
class WelcomePill;

// The second step: drawn pages of the four kinds of file Tessary reads, how to open one, and
// a button that makes Tessary the default application for CSV and TSV files; once it is, a
// check-marked line takes the button's place. Only the CSV default is looked at.
class FilesStep final : public QWidget {
    Q_OBJECT
public:
    FilesStep(std::function<void()> back, std::function<void()> next, QWidget *parent = nullptr);

    // Whether Tessary is the application that opens CSV files; asks the desktop each time and
    // waits for its answer (the step itself asks without waiting).
    static bool tessaryOpensCSV();

    bool opensCSV() const { return m_opensCSV; }
    // Asks the desktop to make Tessary the default for CSV, then TSV files, and reads the CSV
    // answer again after each; a build never installed first installs its desktop entry.
    // Nothing in automation mode.
    void makeDefault();

    StepFrame *frame() const { return m_frame; }
    WelcomePill *defaultButton() const { return m_button; }
    // The line that says CSV files open with Tessary.
    QWidget *confirmation() const { return m_confirmation; }

Q_SIGNALS:
    // The desktop has answered a request and the CSV state was read again.
    void reread();

private:
    // The hint, and the button that makes this program open CSV files or the line that says it
    // does.
    QWidget *makeRow();
    void setOpensCSV(bool opens);
    QCoro::Task<void> askDesktop();

    StepFrame *m_frame = nullptr;
    WelcomePill *m_button = nullptr;
    QWidget *m_confirmation = nullptr;
    bool m_opensCSV = false;
    // The person asked for the default: the first look's answer, late, no longer counts.
    bool m_asking = false;
};
