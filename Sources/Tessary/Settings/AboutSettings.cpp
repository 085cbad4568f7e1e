/*
 * Builds the settings page about the app: icon and version, update controls, help rows and a line
 * of links. The constructor first puts a dash for an empty version or build, since the sections
 * read m_facts while they are built, and calls followUpdater() only once the status widgets exist.
 * Rows and links that need an address are left out when it is missing. Later changes arrive by
 * signal from the updater and the review prompt, while copying the report runs as a coroutine that
 * may outlast the page.
 */
#include "Settings/AboutSettings.h"

#include "Diagnostics/DiagnosticHead.h"
#include "Icons.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Model/App/AppInfo.h"
#include "Model/App/AppModel.h"
#include "Model/App/Commands.h"
#include "Review/ReviewClient.h"
#include "Review/ReviewPrompt.h"
#include "Review/ReviewWindow.h"
#include "Settings/SettingsForm.h"
#include "Updates/Updater.h"
#include "Views/AppIcon.h"
#include "Views/BrandLink.h"
#include "Views/Icon.h"
#include "Views/PopupPlace.h"
#include "Views/Shade.h"
#include "Views/Switch.h"

#include <QCoro/QCoroTimer>

#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QFont callout(QFont::Weight weight = QFont::Normal)
{
    return AppFont::interface(AppFont::size(AppFont::TextStyle::callout), weight);
}

// Made without a parent; the row it is put in takes it over. With autoDefault off, Return in a
// dialog doesn't press it merely because it has focus.
QPushButton *button(const QString &title)
{
    auto *made = new QPushButton(title);
    made->setAutoDefault(false);
    return made;
}

} // namespace

// The values are matched by position, so their order must follow the fields of Facts.
AboutSettings::Facts AboutSettings::Facts::ofBuild()
{
    return {AppInfo::version(),   AppInfo::build(),   AppInfo::website(),
            AppInfo::changelog(), AppInfo::privacy(), AppInfo::support()};
}

QString AboutSettings::orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("–") : text;
}

// Read at the first call and kept for the life of the process.
QString AboutSettings::version()
{
    static const QString read = orDash(AppInfo::version());
    return read;
}

QString AboutSettings::build()
{
    static const QString read = orDash(AppInfo::build());
    return read;
}

// Version 2.1 gives "?subject=Tessary%202.1", where %20 is the space and 2.1 follows. An empty
// address or one that makes no valid URL opens nothing.
void AboutSettings::writeFeedback(const QString &address, const QString &version)
{
    // The version goes in as it is: the subject carries the name and the version, nothing else.
    const QUrl mail(QStringLiteral("mailto:") + address + QStringLiteral("?subject=Tessary%20") +
                        orDash(version),
                    QUrl::StrictMode);
    if (address.isEmpty() || !mail.isValid())
        return;
    QDesktopServices::openUrl(mail);
}

// Bare product names stay outside tr(), while names with an explanation are translated.
// showCredits() lists the entries in this order.
QList<AboutSettings::Credit> AboutSettings::credits()
{
    const QString mit = tr("MIT License");
    return {
        {QStringLiteral("DuckDB"), mit},
        {tr("Qt, for the windows"), tr("GNU LGPL 3.0")},
        {tr("Qt Charts, for the charts"), tr("GNU GPL 3.0")},
        {QStringLiteral("QCoro"), mit},
        {tr("OpenSSL, for secure connections and update signatures"), tr("Apache License 2.0")},
        {tr("ICU, for text in every language"), tr("Unicode License")},
        {tr("Expat, for Excel workbooks"), mit},
        {tr("zlib, for Excel workbooks"), tr("zlib License")},
        {QStringLiteral("libxcb"), mit},
        {tr("JSON for Modern C++, in tessary-mcp"), mit},
        {tr("Geist Pixel, the Pixel font"), tr("SIL Open Font License")},
    };
}

// Keeps references to the model and the updater, so both must outlive the page. The facts are
// copied, and the copy is what gets the dashes.
AboutSettings::AboutSettings(AppModel &model, Updater &updater, const Facts &facts, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_updater(updater)
    , m_facts(facts)
{
    setObjectName(QStringLiteral("aboutSettings"));
    m_facts.version = orDash(facts.version);
    m_facts.build = orDash(facts.build);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(this);
    page->addWidget(form);

    // The order of these calls is the order on the page.
    form->addWidget(hero());
    form->column()->addSpacing(12);
    form->addSection(updateRows(), tr("Updates"));
    form->addSection(helpRows(), tr("Help"),
                     tr("There is no account and no analytics. Tessary goes online only to look "
                        "for updates and to send a review you write."));
    form->addSection({linkRow()});
    form->finish();

    connect(&updater, &Updater::availableVersionChanged, this, &AboutSettings::followUpdater);
    // The signal tells only of changes, so a version found before the page opened is read here.
    followUpdater();
}

QWidget *AboutSettings::hero()
{
    auto *hero = new QWidget;
    auto *stack = new QVBoxLayout(hero);
    stack->setContentsMargins(0, 4, 0, 0);
    stack->setSpacing(6);
    auto *icon = new QLabel(hero);
    // Asked for with the screen's pixel ratio, while the label stays 84 logical pixels wide and
    // high.
    icon->setPixmap(AppIcon::pixmap(84, devicePixelRatioF()));
    icon->setFixedSize(84, 84);
    icon->setAccessibleName(QString());
    stack->addWidget(icon, 0, Qt::AlignHCenter);

    QLabel *name = SettingsForm::text(QStringLiteral("Tessary"), hero);
    name->setFont(AppFont::interface(24, QFont::Bold));
    stack->addWidget(name, 0, Qt::AlignHCenter);

    //: Under the name on the About page: the version, then the build number
    m_versionLine =
        SettingsForm::text(tr("Version %1 (%2)").arg(m_facts.version, m_facts.build), hero);
    // Both values go in by one arg() call, so a percent sign in the version is not taken for a
    // placeholder. Version 2.1 with build 340 reads "Version 2.1 (340)".
    m_versionLine->setFont(AppFont::interface(12.5, QFont::Medium));
    m_versionLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Shade::follow(m_versionLine, SystemColor::secondaryLabel());
    stack->addWidget(m_versionLine, 0, Qt::AlignHCenter);

    QLabel *tagline =
        SettingsForm::text(tr("Open any data file on your computer in seconds."), hero);
    tagline->setAlignment(Qt::AlignHCenter);
    tagline->setWordWrap(true);
    tagline->setContentsMargins(0, 2, 0, 0);
    Shade::follow(tagline, SystemColor::secondaryLabel());
    stack->addWidget(tagline);
    return hero;
}

// Without an updater the rows are still shown, with the button and both switches disabled.
// m_whatsNew and m_changelog are set only when the change log has a valid address.
QList<QWidget *> AboutSettings::updateRows()
{
    const bool configured = Updater::isConfigured();
    QWidget *status = makeStatus();
    m_check = button(tr("Check for Updates…"));
    m_check->setEnabled(configured);
    connect(m_check, &QPushButton::clicked, this, [this] {
        if (Updater::isConfigured())
            m_updater.checkForUpdates();
    });

    // Has to come before the rows are put together, as it creates m_checks and m_installs.
    makeSwitches(configured);

    QList<QWidget *> rows{SettingsForm::row(status, m_check),
                          SettingsForm::row(tr("Check for Updates Automatically"), m_checks),
                          SettingsForm::row(tr("Install Updates Automatically"), m_installs)};
    const QUrl changes(m_facts.changelog);
    if (!m_facts.changelog.isEmpty() && changes.isValid()) {
        //: The row that opens the change log; the version follows
        m_whatsNew = SettingsForm::text(tr("What’s New in %1").arg(m_facts.version));
        m_changelog = button(tr("Show…"));
        // The URL is captured by value, since the local one is gone by the time of a click.
        connect(m_changelog, &QPushButton::clicked, this,
                [changes] { QDesktopServices::openUrl(changes); });
        rows.append(SettingsForm::row(m_whatsNew, m_changelog));
    }
    return rows;
}

// Only builds the line: the label is empty until followUpdater() gives it text and colour and
// decides whether the mark shows.
QWidget *AboutSettings::makeStatus()
{
    auto *status = new QWidget;
    auto *statusLine = new QHBoxLayout(status);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(6);
    auto *mark = new Icon(Icons::arrowDownCircle(), 15, status);
    Shade::follow(mark, Brand::blue());
    m_statusMark = mark;
    m_status = SettingsForm::text(QString(), status);
    statusLine->addWidget(mark);
    statusLine->addWidget(m_status, 1);
    return status;
}

void AboutSettings::makeSwitches(bool configured)
{
    // A build without an updater checks for nothing: its switches read off, greyed.
    m_checks = new Switch(tr("Check for Updates Automatically"));
    // The stored settings are read before the handlers are connected, so filling in the switches
    // writes nothing back.
    m_checks->setChecked(configured && m_updater.automaticallyChecksForUpdates());
    m_checks->setEnabled(configured);
    m_installs = new Switch(tr("Install Updates Automatically"));
    m_installs->setChecked(configured && m_updater.automaticallyDownloadsUpdates());
    // Installing depends on checking: with checks off, this switch shows its stored choice but
    // can't be flipped.
    m_installs->setEnabled(configured && m_checks->isChecked());
    // Only the person's flips are written; switching checks off only greys out the other.
    connect(m_checks, &Switch::clicked, this, [this](bool on) {
        m_updater.setAutomaticallyChecksForUpdates(on);
        // Only the enabled state follows. The install choice stays checked or unchecked, so
        // turning checks on again brings it back as it was.
        m_installs->setEnabled(Updater::isConfigured() && on);
    });
    connect(m_installs, &Switch::clicked, this,
            [this](bool on) { m_updater.setAutomaticallyDownloadsUpdates(on); });
}

// The welcome and report rows are there in any build. Feedback needs a support address, and the
// review row a configured review client; without them m_write, m_review and m_reviewText are not
// set here.
QList<QWidget *> AboutSettings::helpRows()
{
    QList<QWidget *> rows;
    m_welcome = button(tr("Show…"));
    // Runs the welcome through the command of that name, with the model's own dialogs, rather than
    // opening it from here.
    connect(m_welcome, &QPushButton::clicked, this,
            [this] { Commands::find(u"action:welcome").run(m_model, m_model.dialogs()); });
    rows.append(SettingsForm::row(
        SettingsForm::described(tr("Show the Welcome Again"),
                                tr("What Tessary is, the files it opens, a theme and AI agents, "
                                   "as at the first launch.")),
        m_welcome));

    if (!m_facts.support.isEmpty()) {
        m_write = button(tr("Write…"));
        connect(m_write, &QPushButton::clicked, this,
                [this] { writeFeedback(m_facts.support, m_facts.version); });
        rows.append(SettingsForm::row(
            SettingsForm::described(tr("Send Feedback"),
                                    tr("An email to %1. It goes straight to the person who makes "
                                       "Tessary.")
                                        .arg(m_facts.support)),
            m_write));
    }

    rows.append(reportRow());
    if (ReviewClient::isConfigured())
        rows.append(reviewRow());
    return rows;
}

QWidget *AboutSettings::reportRow()
{
    m_copy = button(tr("Copy Report"));
    // Wide enough for either text, so the row keeps its shape when it turns.
    //: Button after the diagnostic report is copied
    const QString copied = tr("Copied");
    // The first text is already on the button when its size is measured. With a hint of 110 and
    // "Copied" 50 wide, 82 loses and 110 stays; a translation 90 wide would need 122 and win.
    m_copy->setMinimumWidth(
        std::max(m_copy->sizeHint().width(), m_copy->fontMetrics().horizontalAdvance(copied) + 32));
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_copy, &QPushButton::clicked, this, [this] { copying(); });
    return SettingsForm::row(
        SettingsForm::described(
            tr("Diagnostic Report"),
            tr("Your Linux version and kernel, the processor, the kinds and sizes of the files "
               "open, agents and Tessary’s recent log, copied so you can paste them into an "
               "email. It names none of your files, columns or values.")),
        m_copy);
}

// The text under the title depends on whether a review was sent, and changes while the page is
// open.
QWidget *AboutSettings::reviewRow()
{
    m_review = button(tr("Review…"));
    connect(m_review, &QPushButton::clicked, this, [] { ReviewWindow::open(); });
    QWidget *label = SettingsForm::described(tr("Review Tessary"), QString());
    // The description is created empty and looked up by its object name, so that name must match
    // the one described() gives it. describe() writes to this label without a test.
    m_reviewText = label->findChild<QLabel *>(QStringLiteral("description"));
    ReviewPrompt &prompt = ReviewPrompt::shared();
    const auto describe = [this, &prompt] {
        m_reviewText->setText(prompt.wasSent()
                                  ? tr("Thank you for your review. You can change it here.")
                                  : tr("A rating and a few words on what Tessary does for you. "
                                       "It is published only if you say so."));
    };
    // Called once for the present state, then again at each revision. With the page as context,
    // the connection ends when the page goes.
    describe();
    connect(&prompt, &ReviewPrompt::revisionChanged, this, describe);
    return SettingsForm::row(label, m_review);
}

// Links come first, then the acknowledgements; the stretch after them pushes the maker's name to
// the far end.
QWidget *AboutSettings::linkRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(18);
    const QFont font = callout(QFont::Medium);
    addLinks(row, line, font);
    addCredits(row, line, font);
    line->addStretch(1);
    QLabel *maker = SettingsForm::text(tr("Made by Omvel Studio"), row);
    maker->setFont(callout());
    Shade::follow(maker, SystemColor::tertiaryLabel());
    line->addWidget(maker, 0, Qt::AlignVCenter);
    return row;
}

// Goes by the table's order and skips an entry whose address is empty or invalid, so the line
// closes up without a gap.
void AboutSettings::addLinks(QWidget *row, QHBoxLayout *line, const QFont &font)
{
    const struct {
        QString title;
        QString address;
    } links[] = {
        //: Link in About
        {tr("Website"), m_facts.website},
        //: Link in About
        {tr("Changelog"), m_facts.changelog},
        //: Link in About: the privacy policy
        {tr("Privacy"), m_facts.privacy},
    };
    for (const auto &link : links) {
        const QUrl url(link.address);
        if (link.address.isEmpty() || !url.isValid())
            continue;
        auto *shown = new BrandLink(link.title, url, font, Brand::blue(), row);
        m_links.append(shown);
        line->addWidget(shown, 0, Qt::AlignVCenter);
    }
}

// A button made to look like the links beside it, because it opens a popup instead of a web
// address. showCredits() also uses it as the popup's anchor.
void AboutSettings::addCredits(QWidget *row, QHBoxLayout *line, const QFont &font)
{
    m_credits = new QPushButton(tr("Acknowledgements"), row);
    m_credits->setFlat(true);
    m_credits->setFont(font);
    m_credits->setCursor(Qt::PointingHandCursor);
    m_credits->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    Shade::follow(m_credits, Brand::blue());
    connect(m_credits, &QPushButton::clicked, this, &AboutSettings::showCredits);
    line->addWidget(m_credits, 0, Qt::AlignVCenter);
}

// Runs at the start and at each change of the available version. With 2.2 found, the line reads
// "Tessary 2.2 is available" beside the mark; with none, it shows the running version and the mark
// is hidden. Both branches set the colour, since the same label serves for either state.
void AboutSettings::followUpdater()
{
    const std::optional<QString> available = m_updater.availableVersion();
    m_statusMark->setVisible(bool(available));
    if (available) {
        //: The update status when an update was found; the version follows the name
        m_status->setText(tr("Tessary %1 is available").arg(*available));
        Shade::follow(m_status, Brand::blue());
    } else {
        m_status->setText(QStringLiteral("Tessary ") + m_facts.version);
        Shade::follow(m_status, SystemColor::label());
    }
}

// Leaves early when nothing changes, so the signal marks real turns only. The field is set before
// the signal, so a listener that asks gets the new state.
void AboutSettings::setReportCopied(bool copied)
{
    if (copied == m_reportCopied)
        return;
    m_reportCopied = copied;
    //: Button after the diagnostic report is copied
    m_copy->setText(copied ? tr("Copied") : tr("Copy Report"));
    Q_EMIT reportCopiedChanged(copied);
}

// Control goes back to the event loop at both waits, and the page may be closed meanwhile. The
// guard is tested after each wait, before a member is touched.
QCoro::Task<void> AboutSettings::copying()
{
    QPointer<AboutSettings> self(this);
    auto copy = DiagnosticReport::copy(m_model);
    co_await std::move(copy);
    if (!self)
        co_return;
    setReportCopied(true);
    // A coarse timer may end up to a twentieth early: "Copied" stays its full time.
    QTimer wait;
    wait.setSingleShot(true);
    wait.setTimerType(Qt::PreciseTimer);
    wait.start(copiedFor);
    co_await wait;
    if (self)
        setReportCopied(false);
}

void AboutSettings::showCredits()
{
    // A second call while the popup is open closes it, so the button works as a toggle.
    if (m_popup) {
        m_popup->close();
        return;
    }
    auto *popup = new QFrame(this, Qt::Popup);
    // The popup frees itself on closing, whether closed here or by a click outside it, so each
    // opening builds a new one.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    popup->setObjectName(QStringLiteral("credits"));
    auto *stack = new QVBoxLayout(popup);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(8);
    QLabel *heading = SettingsForm::text(tr("Acknowledgements"), popup);
    heading->setFont(AppFont::interface(AppFont::size(AppFont::TextStyle::body), QFont::DemiBold));
    stack->addWidget(heading);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(5);
    // The grid row: the name goes in column 0 and its licence beside it in column 1.
    int at = 0;
    for (const Credit &credit : credits()) {
        QLabel *name = SettingsForm::text(credit.name, popup);
        name->setFont(callout());
        QLabel *licence = SettingsForm::text(credit.licence, popup);
        licence->setFont(callout());
        Shade::follow(licence, SystemColor::secondaryLabel());
        grid->addWidget(name, at, 0, Qt::AlignLeft);
        grid->addWidget(licence, at, 1, Qt::AlignLeft);
        ++at;
    }
    // The grid was made without a parent; adding it here ties it to the popup.
    stack->addLayout(grid);
    m_popup = popup;
    // Comes last, when the rows are in and the popup can tell its full size.
    showPopup(popup, m_credits);
}
