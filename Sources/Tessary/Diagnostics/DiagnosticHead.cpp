/*
 * Composes a plain-text diagnostic report and puts it on the clipboard. Control runs from the
 * copy() that takes the model, which gathers the sheets and the agent facts, to the copy() that
 * takes those, and on to text(). There state() builds the head at once on the calling thread,
 * since it reads live sheets and screens, while the crashes and the log are read on a worker
 * thread and joined on afterwards. The remaining functions each supply lines or words for the
 * head.
 */
#include "Diagnostics/DiagnosticHead.h"

#include "Model/Agents/AgentService.h"
#include "Model/App/AppInfo.h"
#include "Model/App/AppModel.h"
#include "Model/Diagnostics/DiagnosticReport.h"
#include "Model/Sheet/Sheet.h"
#include "Platform/Defaults.h"
#include "Views/HomeFolder.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QLocale>
#include <QMap>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace DiagnosticReport {

namespace {

// Runs on the worker thread. It takes no arguments, so no sheet or other object of the interface
// is shared with it.
QStringList tail()
{
    QStringList lines{QStringLiteral("## Recent crashes and hangs")};
    lines += recentCrashes(14, 3);
    lines += QString();
    lines += QStringLiteral("## Tessary log, last 30 minutes");
    lines += recentLog(30, 300);
    return lines;
}

} // namespace

QString systemName()
{
    // A product type of "ubuntu" becomes "Ubuntu". The first letter is touched only after the
    // check for an empty name, which has none.
    QString name = QSysInfo::productType();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}

QString runningFrom(const QString &executable, const QString &home)
{
    QString path = executable;
    if (path.endsWith(u'/'))
        path.chop(1);
    // The prefixes end in a slash so that a folder such as /usrdata does not count as /usr. The
    // test uses the full path, before the home folder is shortened for display.
    const bool installed =
        path.startsWith(QLatin1StringView("/usr/")) || path.startsWith(QLatin1StringView("/opt/"));
    return homeAbbreviated(path, home) +
           (installed ? QString() : QStringLiteral(" (not in /usr: it cannot update itself)"));
}

// Walks the process folders of /proc and keeps those of the same user whose executable has the
// wanted file name. The paths are shortened at the home folder before they are compared and
// listed.
QString otherCopies(const QString &name)
{
    const QString ours =
        name.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : name;
    const QString home = QDir::homePath();
    QStringList copies;
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        bool numeric = false;
        const qint64 id = pid.toLongLong(&numeric);
        // Entries such as "sys" or "self" are no process numbers, and this process is not another
        // copy.
        if (!numeric || id == QCoreApplication::applicationPid())
            continue;
        const QString folder = QStringLiteral("/proc/") + pid;
        // The person's own: started by them, the real user of the process, as ps counts it.
        bool mine = false;
        // The Uid line of a status file holds several ids parted by tabs, the real one first;
        // skipping empty sections allows for a tab before it. If no number can be read, mine stays
        // false and the process is passed over.
        const uint user = firstLine(folder + QStringLiteral("/status"), "Uid")
                              .section(u'\t', 0, 0, QString::SectionSkipEmpty)
                              .toUInt(&mine);
        if (!mine || user != ::getuid())
            continue;
        const QString executable = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
        // The link target is empty when it can't be read, and such a process is left out.
        if (executable.isEmpty() || QFileInfo(executable).fileName() != ours)
            continue;
        const QString shown = homeAbbreviated(executable, home);
        // Two processes started from the same place give one entry.
        if (!copies.contains(shown))
            copies.append(shown);
    }
    return copies.isEmpty() ? QStringLiteral("none") : copies.join(QStringLiteral(", "));
}

namespace {

// The machine, the system and where the program runs from.
QStringList machineLines()
{
    // Read once, so the time awake and the time running are reckoned from the same moment.
    const double awake = uptime();
    const QString system = systemName();
    QStringList lines{QStringLiteral("## ") + system};
    lines += QStringLiteral("Tessary: %1 (%2)").arg(AppInfo::version(), AppInfo::build());
    lines += QStringLiteral("Linux: %1, kernel %2")
                 .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
    const QString model = sysctlString(QStringLiteral("hw.model"));
    lines += QStringLiteral("Model: ") + (model.isEmpty() ? QStringLiteral("?") : model);
    const QString chip = sysctlString(QStringLiteral("machdep.cpu.brand_string"));
    lines += QStringLiteral("Chip: %1, %2 cores")
                 .arg(chip.isEmpty() ? QStringLiteral("?") : chip)
                 .arg(QThread::idealThreadCount());
    lines += system + QStringLiteral(" awake for: ") + span(awake);
    lines += QStringLiteral("Tessary running for: ") + span(awake - launchUptime());
    lines += QStringLiteral("Displays: %1").arg(QGuiApplication::screens().size());
    // At most the first three preferred languages are listed.
    const QStringList preferred = QLocale::system().uiLanguages().mid(0, 3);
    lines += QStringLiteral("Language: en (%1 prefers %2)")
                 .arg(system, preferred.join(QStringLiteral(", ")));
    lines += QStringLiteral("Running from: ") +
             runningFrom(QCoreApplication::applicationFilePath(), QDir::homePath());
    lines += QStringLiteral("Other copies running: ") + otherCopies();
    return lines;
}

// The open files by kind and their rows, counted, never named.
QStringList fileLines(const QList<const Sheet *> &sheets)
{
    QMap<QString, int> kinds;
    qint64 largest = 0;
    qint64 total = 0;
    int files = 0;
    for (const Sheet *sheet : sheets) {
        if (sheet->kind() != Sheet::Kind::file)
            continue;
        ++files;
        // A file sheet without an address counts as "new". Suffixes are lowered so that "CSV" and
        // "csv" make one kind.
        const QString word =
            sheet->url() ? QFileInfo(*sheet->url()).suffix().toLower() : QStringLiteral("new");
        ++kinds[word];
        largest = std::max(largest, sheet->base().rowCount);
        total += sheet->base().rowCount;
    }
    QStringList groups;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        groups.append(QStringLiteral("%1 %2").arg(it.value()).arg(it.key()));
    std::sort(groups.begin(), groups.end()); // as text: "10 json" before "2 csv"
    QStringList lines{QStringLiteral("Files open: %1").arg(files) +
                      (groups.isEmpty()
                           ? QString()
                           : QStringLiteral(" (") + groups.join(QStringLiteral(", ")) + u')')};
    // With no file open there is no largest, so the line is left out.
    if (files >= 1)
        lines += QStringLiteral("Rows: largest %1, all together %2").arg(largest).arg(total);
    // Whatever is not of the file kind is counted here: five sheets with three files give 2.
    lines += QStringLiteral("Query results and summaries open: %1").arg(sheets.size() - files);
    return lines;
}

QString agentLine(const AgentFacts &agents)
{
    // One arg() call with all four texts fills the places in a single pass, so a "%1" inside the
    // problem's text stays as it is.
    return QStringLiteral("Agents: %1, changes %2, %3%4")
        .arg(agents.isOn ? QStringLiteral("on") : QStringLiteral("off"),
             agents.canEdit ? QStringLiteral("allowed") : QStringLiteral("off"),
             agents.listening ? QStringLiteral("listening") : QStringLiteral("not listening"),
             agents.problem ? QStringLiteral(" (") + *agents.problem + u')' : QString());
}

} // namespace

QStringList state(const QList<const Sheet *> &sheets, const AgentFacts &agents)
{
    QStringList lines{QStringLiteral("Tessary diagnostic report"), QString()};
    lines += machineLines();
    lines += QString();
    lines += QStringLiteral("## Tessary");
    lines += fileLines(sheets);
    lines += agentLine(agents);
    lines += QStringLiteral("Memory in use: ") + memoryInUse();
    lines += QString();
    lines += QStringLiteral("## Tessary settings");
    lines += settings(Defaults::standard());
    lines += QString();
    // The empty last line sets the head apart from the tail's first heading once text() joins
    // them.
    return lines;
}

// The arguments are taken by value because a coroutine's references could dangle across a
// suspension. The sheets are read before the first co_await and not touched after it, so they may
// close while the log is being read.
QCoro::Task<QString> text(QList<const Sheet *> sheets, AgentFacts agents)
{
    const QStringList head = state(sheets, agents);
    QFuture<QStringList> reading = QtConcurrent::run(tail);
    const QStringList rest = co_await reading;
    co_return (head + rest).join(u'\n');
}

QCoro::Task<void> copy(QList<const Sheet *> sheets, AgentFacts agents)
{
    // Kept in a named local so that the task lives in the coroutine's frame for as long as it is
    // awaited.
    auto building = text(std::move(sheets), std::move(agents));
    const QString report = co_await std::move(building);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard keeps its old content until the report is complete.
    clipboard->clear();
    clipboard->setText(report);
}

// The model is used only before the await; afterwards nothing here refers to it.
QCoro::Task<void> copy(const AppModel &model)
{
    QList<const Sheet *> sheets;
    for (const Sheet *sheet : model.sheets())
        sheets.append(sheet);
    const AgentService &service = AgentService::shared();
    AgentFacts agents{service.isOn(), service.canEdit(), service.listening(), service.problem()};
    auto copying = copy(std::move(sheets), std::move(agents));
    co_await std::move(copying);
}

} // namespace DiagnosticReport
