/*
 * Writes open sheets to disk or the clipboard. A save goes from save to saveUntitled for a table
 * that has no file of its own yet, or else through write to the sheet's own save, with a stop at
 * the save panel while a workbook's sheet has no copy to go to. Exports and row copies bypass that
 * path: they hand the engine the name of the table shown and the names of the shown columns. These
 * are coroutines during which a sheet or the model can be deleted, so they hold QPointers and test
 * them again after a wait before touching either.
 */
#include "Model/App/AppModel.h"

#include "Base/EngineError.h"
#include "Model/Sheet/Sheet.h"

#include <QCoro/QCoroFuture>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>

namespace {

// One file by identity: the same device and inode (a link to it counts), or the same path.
bool sameFile(const QString &a, const QString &b)
{
    // Compared as text first, so two spellings of one path match even when no file is there for
    // stat to find.
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    struct stat left {};
    struct stat right {};
    // stat follows symbolic links, so a link and its target give the same inode. A path that can't
    // be read, such as a new name typed in the panel, counts as a different file.
    if (::stat(QFile::encodeName(a).constData(), &left) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &right) != 0)
        return false;
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}

// The panel that asks where an edited workbook's sheets are saved, beside the original.
Dialogs::SavePanel bookCopyPanel(const QString &workbook, qsizetype sheets)
{
    const QFileInfo info(workbook);
    Dialogs::SavePanel panel;
    panel.extensions = {QStringLiteral("xlsx")};
    panel.folder = info.absolutePath();
    //: Suggested file name for an edited copy of a workbook; the start is the original's name
    panel.name = AppModel::tr("%1 edited").arg(info.completeBaseName()) + QStringLiteral(".xlsx");
    // A count of 0, from an empty book, gets the wording for one table too.
    if (sheets < 2)
        panel.message =
            AppModel::tr("Tessary saves this table as a workbook of its own. The original "
                         "keeps its formulas, formatting and other sheets.");
    else
        panel.message =
            AppModel::tr("Tessary saves the %1 sheets as a workbook of their own, your "
                         "edits in them. The original keeps its formulas and formatting.")
                .arg(sheets);
    //: The save panel's button
    panel.prompt = AppModel::tr("Save");
    return panel;
}

// True until setCopy has run for a workbook's sheet; later saves then go to that copy without
// asking.
bool needsDestination(const Sheet &sheet)
{
    return sheet.savingKind() == Sheet::Saving::workbook && !sheet.copy();
}

} // namespace

// Gives false when the person cancels or a sheet is gone. close discards the sheet on true, so a
// path that wrote nothing must not return true.
QCoro::Task<bool> AppModel::save(Sheet *asking)
{
    QPointer<Sheet> sheet(asking);
    QPointer<AppModel> self(this);
    if (!sheet)
        co_return false;
    // saveUntitled asks for the destination itself and calls write, not save, so the two don't
    // call each other in a loop.
    if (sheet->isUntitled()) {
        auto saving = saveUntitled(sheet);
        co_return co_await std::move(saving);
    }
    const QList<Sheet *> book = workbookOf(*sheet);
    // A workbook's sheet saves to the copy another of its sheets saved to.
    if (needsDestination(*sheet)) {
        // With sheets A and B of one workbook, A already saved to a copy and B not, saving B takes
        // A's copy and no panel opens.
        for (const Sheet *each : std::as_const(book)) {
            if (each->copy()) {
                sheet->setCopy(each->copy());
                break;
            }
        }
    }
    if (needsDestination(*sheet) && sheet->url()) {
        auto choosing = chooseBookCopy(sheet, book);
        const bool chosen = co_await std::move(choosing);
        if (!self || !sheet || !chosen)
            co_return false;
    }
    auto writing = write(sheet, book);
    co_return co_await std::move(writing);
}

// The open sheets that share this sheet's file and save as a workbook, in the order of m_sheets,
// the sheet itself among them if it is listed there. Empty for other kinds of saving.
QList<Sheet *> AppModel::workbookOf(const Sheet &sheet) const
{
    QList<Sheet *> book;
    if (sheet.savingKind() != Sheet::Saving::workbook)
        return book;
    for (Sheet *each : std::as_const(m_sheets))
        if (each->url() == sheet.url() && each->savingKind() == Sheet::Saving::workbook)
            book.append(each);
    return book;
}

// The sheet must have a url, which is read here without a check; save tests it before calling.
QCoro::Task<bool> AppModel::chooseBookCopy(QPointer<Sheet> sheet, QList<Sheet *> book)
{
    QPointer<AppModel> self(this);
    const QString workbook = *sheet->url();
    auto choosing = m_dialogs.save(bookCopyPanel(workbook, book.size()));
    const std::optional<QString> chosen = co_await std::move(choosing);
    if (!self || !sheet || !chosen)
        co_return false;
    const QString copy = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    // A link to the workbook is the workbook too.
    if (sameFile(copy, workbook)) {
        sheet->setError(tr("Choose another name: the original workbook is left as it is."));
        co_return false;
    }
    // With an empty book the loop below does nothing, so the sheet gets its copy here.
    if (book.isEmpty())
        sheet->setCopy(copy);
    for (Sheet *each : std::as_const(book))
        each->setCopy(copy);
    co_return true;
}

// saveUntitled calls this too, with an empty book, to put pending edits into the untitled file
// before that file is moved.
QCoro::Task<bool> AppModel::write(Sheet *sheet, QList<Sheet *> book)
{
    // The sheet writes itself back by its file kind; a workbook's open sheets go together.
    auto saving = sheet->save(book);
    co_return co_await std::move(saving);
}

QCoro::Task<void> AppModel::exported(Sheet *asking, Engine::ExportFormat as)
{
    if (!m_engine || !asking)
        co_return;
    QPointer<Sheet> sheet(asking);
    QPointer<AppModel> self(this);
    Dialogs::SavePanel panel;
    panel.extensions = {Engine::fileExtension(as)};
    QString name = QFileInfo(sheet->title()).completeBaseName();
    // A title such as ".csv" has nothing before its last dot, so the whole title is used.
    if (name.isEmpty())
        name = sheet->title();
    if (sheet->isFiltered())
        //: Suggested file name for a filtered table exported; the start is the table's name
        name = tr("%1 filtered").arg(name);
    // A filtered "sales.2024.csv" exported as CSV is offered as "sales.2024 filtered.csv": only
    // the last suffix is dropped.
    panel.name = name + u'.' + Engine::fileExtension(as);
    auto asked = m_dialogs.save(panel);
    const std::optional<QString> chosen = co_await std::move(asked);
    if (!self || !sheet || !chosen)
        co_return;
    const QString table = sheet->shown().name;
    // Stays without a value while no column is hidden; otherwise it lists the shown columns by
    // name.
    std::optional<QStringList> columns;
    if (!sheet->hidden().isEmpty()) {
        QStringList names;
        for (const ColumnInfo &column : sheet->shownColumns())
            names.append(column.name);
        columns = names;
    }
    try {
        auto exporting = m_engine->exported(table, *chosen, as, columns);
        co_await std::move(exporting);
        // A success also clears the notice an earlier failed export left.
        if (self)
            setNotice(std::nullopt);
    } catch (const EngineError &error) {
        if (self)
            setNotice(tr("Export failed: %1").arg(error.message));
    }
}

QCoro::Task<void> AppModel::copyRows(Sheet *asking, RowText::Format as)
{
    QPointer<Sheet> sheet(asking);
    if (!sheet || sheet->selection().isEmpty() || !m_engine)
        co_return;
    const QList<qint64> rows = sheet->selection();
    const QList<ColumnInfo> columns = sheet->shownColumns();
    QStringList names;
    for (const ColumnInfo &column : columns)
        names.append(column.name);
    // Exactly 100000 rows are still copied; 100001 are refused before the engine reads anything.
    constexpr qint64 most = 100000;
    if (rows.size() > most) {
        sheet->setError(tr("%1 rows are too many to copy. Export Selected Rows writes them to a "
                           "file.")
                            .arg(QLocale().toString(qint64(rows.size()))));
        co_return;
    }
    try {
        auto reading = m_engine->rows(sheet->shown().name, Sheet::ranges(rows), names, most);
        const Rows read = co_await std::move(reading);
        if (!sheet)
            co_return;
        m_dialogs.setClipboardText(RowText::write(read, columns, as, true, sheet->base().name));
    } catch (const EngineError &error) {
        if (sheet)
            sheet->setError(error.message);
    }
}

QCoro::Task<void> AppModel::exportRows(Sheet *asking)
{
    QPointer<Sheet> sheet(asking);
    QPointer<AppModel> self(this);
    if (!sheet || sheet->selection().isEmpty() || !m_engine)
        co_return;
    // Copied before the panel opens, so the count in the suggested name and the rows written agree
    // even if the selection changes meanwhile. Twelve rows of "sales.csv" suggest "sales 12
    // rows.csv".
    const QList<qint64> rows = sheet->selection();
    Dialogs::SavePanel panel;
    panel.extensions = {QStringLiteral("csv")};
    //: Suggested file name for selected rows exported; the start is the table's name
    panel.name =
        tr("%1 %2 rows").arg(QFileInfo(sheet->title()).completeBaseName()).arg(rows.size()) +
        QStringLiteral(".csv");
    auto asked = m_dialogs.save(panel);
    const std::optional<QString> chosen = co_await std::move(asked);
    if (!self || !sheet || !chosen)
        co_return;
    QStringList names;
    for (const ColumnInfo &column : sheet->shownColumns())
        names.append(column.name);
    try {
        auto exporting =
            m_engine->exported(sheet->shown().name, Sheet::ranges(rows), names, *chosen);
        co_await std::move(exporting);
    } catch (const EngineError &error) {
        // A failure shows on the sheet, as in copyRows, while exported puts its own in the model's
        // notice.
        if (sheet)
            sheet->setError(error.message);
    }
}
