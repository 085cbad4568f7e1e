/*
 * Builds the shared dialog around a tool's fields and drives its one action. A subclass passes its
 * controls in once, keeps the subject, action title and readiness up to date, and supplies the
 * command as a task. Pressing the action marks the window as working, waits for the task, then
 * closes on true or stays open on false. Button, progress bar and failure text are all derived in
 * one place from readiness, the working flag and the sheet's error.
 */
#include "Tools/ReworkWindow.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Model/Sheet/Sheet.h"
#include "Views/Buttons.h"
#include "Views/ClampedLabel.h"
#include "Views/ElidedLabel.h"
#include "Views/Shade.h"
#include "Views/ToolHeading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ReworkWindow::ReworkWindow(Sheet *sheet, const Glyph &mark, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_sheet(sheet)
    , m_mark(mark)
{
    setObjectName(QStringLiteral("reworkWindow"));
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(inset, inset, inset, inset);
    // Ties the window to its layout's size hint, so it grows and shrinks as the failure text or a
    // tool's fields appear and go, and can't be resized by hand.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *content = new QWidget(this);
    content->setFixedWidth(windowWidth - 2 * inset);
    outer->addWidget(content);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_heading = new ToolHeading(mark, title, content);
    m_column->addWidget(m_heading);
    m_column->addSpacing(16);

    // The fields go here, then the failure text and the footer.
    m_failureSpace = new QWidget(content);
    m_failureSpace->setFixedHeight(12);
    m_column->addWidget(m_failureSpace);
    m_column->addWidget(makeFailure(content));
    m_column->addSpacing(18);

    m_column->addLayout(makeFooter(content));

    if (sheet) {
        connect(sheet, &Sheet::errorChanged, this, &ReworkWindow::showState);
        // A table closed under the window takes the window with it.
        connect(sheet, &QObject::destroyed, this, &QDialog::reject);
    }
    // Comes last because it uses the action, progress and failure widgets made above.
    showState();
}

ClampedLabel *ReworkWindow::makeFailure(QWidget *content)
{
    m_failure = new ClampedLabel(QString(), failureLines, content);
    m_failure->setFont(AppFont::interface(AppFont::TextStyle::caption));
    Shade::follow(m_failure, SystemColor::red());
    m_failure->setObjectName(QStringLiteral("reworkFailure"));
    m_failure->setFixedWidth(windowWidth - 2 * inset);
    return m_failure;
}

QHBoxLayout *ReworkWindow::makeFooter(QWidget *content)
{
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    m_progress = new QProgressBar(content);
    // A range of 0 to 0 makes Qt show a busy bar with no percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(48, 6);
    footer->addWidget(m_progress);
    m_cancel = new QPushButton(tr("Cancel"), content);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // An auto-default button in a dialog takes over Return when it has focus; this leaves Return
    // to the action.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(m_cancel);
    m_action = new QPushButton(content);
    m_action->setObjectName(QStringLiteral("reworkAction"));
    m_action->setDefault(true);
    prominentButton(m_action, Brand::tint);
    connect(m_action, &QPushButton::clicked, this, &ReworkWindow::start);
    footer->addWidget(m_action);
    return footer;
}

QString ReworkWindow::title() const
{
    return m_heading->title()->text();
}

QString ReworkWindow::subject() const
{
    return m_heading->subtitle()->text();
}

QString ReworkWindow::action() const
{
    return m_action->text();
}

void ReworkWindow::setSubject(const QString &subject)
{
    m_heading->setSubtitle(subject);
}

void ReworkWindow::setAction(const QString &action)
{
    m_action->setText(action);
}

void ReworkWindow::setReady(bool ready)
{
    if (ready == m_ready)
        return;
    m_ready = ready;
    showState();
}

void ReworkWindow::setFields(QWidget *fields)
{
    // The fields are set once: a second call would leave both widgets in the column.
    Q_ASSERT(!m_fields);
    m_fields = fields;
    fields->setParent(m_heading->parentWidget());
    fields->setFont(AppFont::interface(AppFont::TextStyle::callout));
    // Inserted by the spacer's index, which puts the fields above the failure text although the
    // frame was laid out first.
    m_column->insertWidget(m_column->indexOf(m_failureSpace), fields);
}

void ReworkWindow::start()
{
    // The button is disabled in these states, but start() is public and can be called without it.
    if (!m_ready || m_working || !m_sheet)
        return;
    // Set before run() is called, so the guard above already holds should the task finish at once
    // or start() be called again.
    setWorking(true);
    // With this window as context, the callback is not called once the window is gone, even if the
    // command finishes later.
    QCoro::connect(run(), this, [this](bool done) {
        // Cleared first, so that after a false result the sheet's error shows and the action can
        // be tried again.
        setWorking(false);
        if (done)
            accept();
    });
}

void ReworkWindow::setWorking(bool working)
{
    m_working = working;
    showState();
}

void ReworkWindow::showState()
{
    m_action->setEnabled(m_ready && !m_working);
    m_progress->setVisible(m_working);
    const std::optional<QString> error = m_sheet ? m_sheet->error() : std::nullopt;
    // An error from an earlier try is hidden while a new one runs.
    const bool failing = error && !m_working;
    m_failure->setFullText(failing ? *error : QString());
    m_failureSpace->setVisible(failing);
    m_failure->setVisible(failing);
}

// appear() is called from here because a virtual call in the base constructor would not reach the
// subclass. The flag keeps a later hide and show from resetting what the person has chosen.
void ReworkWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    appear();
}
