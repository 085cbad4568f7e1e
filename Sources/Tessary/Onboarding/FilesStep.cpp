#include "Onboarding/FilesStep.h"

#include "Base/Log.h"
#include "Icons.h"
#include "Label.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Model/App/Settings.h"
#include "Onboarding/FilePage.h"
#include "Onboarding/OnboardingOpener.h"
#include "Onboarding/StepFrame.h"
#include "Shell/DefaultApplication.h"
#include "Views/AppIcon.h"
#include "Views/Shade.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

const QString csv = QStringLiteral("text/csv");
const QString tsv = QStringLiteral("text/tab-separated-values");

} // namespace

bool FilesStep::tessaryOpensCSV()
{
    return DefaultApplication::handler(csv) == DefaultApplication::desktopId();
}

namespace {

// "Drop files on the window, or press Ctrl O".
QWidget *makeHint(QWidget *row)
{
    auto *hint = new QWidget(row);
    auto *hintLine = new QHBoxLayout(hint);
    hintLine->setContentsMargins(0, 0, 0, 0);
    hintLine->setSpacing(6);
    auto *words =
        stepText(FilesStep::tr("Drop files on the window, or press"),
                 AppFont::interface(AppFont::TextStyle::body), SystemColor::secondaryLabel(), hint);
    words->setContentsMargins(0, 0, 2, 0);
    hintLine->addWidget(words);
    hintLine->addWidget(new KeyCap(FilesStep::tr("Ctrl"), hint));
    hintLine->addWidget(new KeyCap(QStringLiteral("O"), hint));
    return hint;
}

} // namespace

FilesStep::FilesStep(std::function<void()> back, std::function<void()> next, QWidget *parent)
    : QWidget(parent)
{
    auto *pages = new QWidget;
    auto *across = new QHBoxLayout(pages);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(20);
    for (FilePage::Kind kind : FilePage::kinds())
        across->addWidget(new FilePage(kind, Look::shared(), pages), 1);

    QWidget *row = makeRow();
    //: Welcome window heading
    m_frame = new StepFrame(OnboardingView::Step::files, tr("Open any data file"),
                            tr("From a few rows to millions. Every file stays in the sidebar, and "
                               "one query can join them."),
                            std::move(back),
                            //: Welcome window button
                            StepNext{tr("Continue"), std::move(next)}, pages, row, this);
    auto *fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_frame);
    setOpensCSV(false);
    // xdg-mime may take seconds to answer: the window doesn't wait for it.
    QCoro::connect(DefaultApplication::handlerLater(csv), this, [this](const QString &handler) {
        if (!m_asking)
            setOpensCSV(handler == DefaultApplication::desktopId());
    });
}

QWidget *FilesStep::makeRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(makeHint(row));
    line->addStretch(1);

    auto *confirmation = new Label(tr("CSV files open with Tessary"), Icons::check(), row);
    Shade::follow(confirmation, SystemColor::secondaryLabel());
    m_confirmation = confirmation;
    line->addWidget(m_confirmation);
    m_button = new WelcomePill(tr("Open CSV Files with Tessary"), false, row);
    m_button->setToolTip(tr("A double-click on a CSV file in the file manager then opens it here"));
    connect(m_button, &QPushButton::clicked, this, &FilesStep::makeDefault);
    line->addWidget(m_button);
    return row;
}

void FilesStep::setOpensCSV(bool opens)
{
    m_opensCSV = opens;
    // Automation may picture the line whatever the desktop says.
    const bool shown =
        opens || OnboardingOpener::settings().boolean(QStringLiteral("renderOpensCSV"));
    m_confirmation->setVisible(shown);
    m_button->setVisible(!shown);
}

void FilesStep::makeDefault()
{
    if (OnboardingOpener::settings().rendering())
        return;
    askDesktop();
}

QCoro::Task<void> FilesStep::askDesktop()
{
    QPointer<FilesStep> self(this);
    m_asking = true;
    // A default must name an entry the desktop can find: a build never installed puts its
    // own into the person's applications folder first.
    if (DefaultApplication::installedEntry().isEmpty() &&
        DefaultApplication::installEntry(AppIcon::pixmap(256).toImage()).isEmpty()) {
        qCWarning(lcViews) << "no desktop entry to make the default for CSV files";
        Q_EMIT reread();
        co_return;
    }
    // One after the other: xdg-mime writes the whole defaults file each time, and two at once
    // can lose a line.
    for (const QString &mime : {csv, tsv}) {
        auto making = DefaultApplication::make(mime);
        co_await std::move(making);
        auto reading = DefaultApplication::handlerLater(csv);
        const QString handler = co_await std::move(reading);
        // A step already left still sends its second request; only the showing goes.
        if (!self)
            continue;
        self->setOpensCSV(handler == DefaultApplication::desktopId());
        Q_EMIT self->reread();
    }
}
