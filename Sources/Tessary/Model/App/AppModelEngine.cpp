/*
 * Gets the model going again once its database has stopped. A callback from the engine leads to a
 * question, and accepting it runs one sequence: list the files, drop the sheets, stop the old
 * engine, start a new one, open the files and choose the table to show. The list and the shown
 * title must be taken first, because dropping the sheets empties what they are read from.
 * m_restarting stays set through the sequence, so a second request returns at once.
 */
#include "Model/App/AppModel.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Model/Sheet/Sheet.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

#include <QTimer>

#include <chrono>

void AppModel::watchEngine()
{
    Engine *engine = m_engine.get();
    if (!engine)
        return;
    // Told on the engine's thread; the model hears it on its own, and only of its engine now.
    engine->setOnInvalidated([this, engine] {
        QMetaObject::invokeMethod(
            this,
            [this, engine] {
                // The captured pointer is only compared, not followed: the queued call can arrive
                // after that engine was moved out or replaced, and is then ignored.
                if (m_engine.get() == engine)
                    databaseStopped();
            },
            Qt::QueuedConnection);
    });
}

QCoro::Task<void> AppModel::databaseStopped()
{
    // The model can go while the question is open, so self is checked after the wait, before any
    // member is touched.
    QPointer<AppModel> self(this);
    Dialogs::Question question;
    question.message = tr("Tessary's database stopped working.");
    question.informative =
        tr("It can't go on after an error such as a full disk, and nothing can be saved from "
           "it. Tessary can read the open files again in a new database; the changes that "
           "weren't saved are gone.");
    question.accept = tr("Read the Files Again");
    question.cancel = tr("Not Now");
    auto asking = m_dialogs.ask(question);
    const Dialogs::Answer answer = co_await std::move(asking);
    if (!self)
        co_return;
    if (answer.accepted) {
        auto reading = readFilesAgain();
        co_await std::move(reading);
        co_return;
    }
    setNotice(tr("Tessary's database stopped working, so the tables can't be changed or saved. "
                 "Quit Tessary and open the files again to go on."));
}

// What is read again: each file once, in the sidebar's order; new tables from their own
// files. Queries and summaries came from the old database and go with it.
struct AppModel::ReadAgain {
    QString url;
    bool untitled = false;
    bool holdsRows = false;
};

namespace {

// The old engine stops, and goes once no sheet is left to reach it; its folder goes with it,
// which gives back the room the new one needs.
QCoro::Task<void> stopEngine(std::unique_ptr<Engine> old, QList<QPointer<Sheet>> leaving)
{
    QFuture<void> closing = old->close();
    co_await closing;
    // dropSheets() left the sheets to deleteLater(), which needs the event loop. Each short sleep
    // gives control back to it, and the pointer turns null once its sheet is gone.
    for (const QPointer<Sheet> &sheet : std::as_const(leaving))
        while (sheet)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    old->discard();
    old.reset();
}

} // namespace

QCoro::Task<void> AppModel::readFilesAgain()
{
    QPointer<AppModel> self(this);
    if (!m_engine || m_restarting)
        co_return;
    m_restarting = true;
    setRestoring(true);

    const QList<ReadAgain> files = filesToReadAgain();
    const std::optional<QString> front =
        current() ? std::optional(current()->title()) : std::nullopt;
    QList<QPointer<Sheet>> leaving = dropSheets();
    // m_engine is null from here until startEngine(), so in the meantime openNoting() throws and
    // reload() returns at once.
    auto stopping = stopEngine(std::move(m_engine), std::move(leaving));
    co_await std::move(stopping);
    if (!self || !startEngine())
        co_return;
    auto opening = openAgain(files);
    co_await std::move(opening);
    if (!self)
        co_return;
    endReadingAgain(front);
}

QList<AppModel::ReadAgain> AppModel::filesToReadAgain() const
{
    QList<ReadAgain> files;
    for (const Sheet *sheet : m_sheets) {
        if (sheet->kind() != Sheet::Kind::file || !sheet->url())
            continue;
        // A workbook with three sheets open gives one entry, since they share its url, and opening
        // that url lands its sheets together.
        const bool seen = std::any_of(files.cbegin(), files.cend(), [&](const ReadAgain &each) {
            return each.url == *sheet->url();
        });
        if (!seen)
            files.append({*sheet->url(), sheet->isUntitled(), sheet->holdsRows()});
    }
    return files;
}

QList<QPointer<Sheet>> AppModel::dropSheets()
{
    // A copy, because setSheets() empties m_sheets and the sheets must still be reached afterwards
    // for deletion.
    const QList<Sheet *> open = m_sheets;
    QList<QPointer<Sheet>> leaving;
    for (Sheet *sheet : open) {
        sheet->discard();
        leaving.append(sheet);
    }
    setSheets({});
    setSelection(std::nullopt);
    setSettingOptions(nullptr);
    setReworking(std::nullopt);
    setReplacing(std::nullopt);
    for (Sheet *sheet : open)
        sheet->deleteLater();
    return leaving;
}

bool AppModel::startEngine()
{
    try {
        m_engine = std::make_unique<Engine>();
    } catch (const EngineError &error) {
        // readFilesAgain() returns on failure without reaching endReadingAgain(), so both flags
        // are cleared here.
        m_restarting = false;
        setRestoring(false);
        setNotice(tr("Tessary couldn't start its database: %1").arg(error.message));
        return false;
    }
    // The callback belongs to one engine, so a new engine needs its own.
    watchEngine();
    setNotice(std::nullopt);
    return true;
}

QCoro::Task<void> AppModel::openAgain(QList<ReadAgain> files)
{
    QPointer<AppModel> self(this);
    for (const ReadAgain &file : std::as_const(files)) {
        try {
            // One file at a time, so the sheets land in the order of the list. With nothing
            // selected, the first to land is selected even though select is false.
            auto opening = openFile(file.url, false, false);
            Sheet *sheet = co_await std::move(opening);
            if (!self)
                co_return;
            // openFile() makes an ordinary file's sheet, so a new table's marks are put back from
            // the list.
            if (sheet && file.untitled) {
                sheet->setUntitled(true);
                sheet->setHoldsRows(file.holdsRows);
            }
        } catch (const EngineError &error) {
            if (!self)
                co_return;
            qCInfo(lcModel) << "A table didn't open again:" << error.message;
            // A failed file doesn't stop the rest; a later message replaces this one.
            setNotice(error.message);
        }
    }
}

void AppModel::endReadingAgain(const std::optional<QString> &front)
{
    m_restarting = false;
    setRestoring(false);
    // The old sheets are gone, so the one on show is found by its title; without a match the
    // selection made while opening stays.
    for (const Sheet *sheet : std::as_const(m_sheets))
        if (front && sheet->title() == *front)
            setSelection(sheet->id());
    if (!m_selection && !m_sheets.isEmpty())
        setSelection(m_sheets.first()->id());
    remember();
}
