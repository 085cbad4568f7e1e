#include "ModelSupport.h"
#include "TestRegistry.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QByteArray people = "id,name\n1,Ann\n2,Bea\n3,Cy\n";

// DuckDB's words once a checkpoint failed on a full disk, as every statement after it says.
const QString fatal = QStringLiteral(
    "FATAL Error: Failed: database has been invalidated because of a previous fatal error. The "
    "database must be restarted prior to being used again.");

QString stoppedSentence()
{
    return QStringLiteral("Tessary's database stopped working after an error it can't recover "
                          "from, such as a full disk. Nothing more can be changed or saved until "
                          "the files are read again.");
}

QString notSaved(const QString &name)
{
    return QStringLiteral("%1 wasn't saved: Tessary's database stopped working, so the edits "
                          "can't be written. Read the file again to go on.")
        .arg(name);
}

// What a step on a sheet of a stopped database says.
std::optional<QString> editRefusal(Sheet *sheet)
{
    try {
        await(sheet->edit(0, 1, QStringLiteral("Dee")));
    } catch (const EngineError &error) {
        return error.message;
    }
    return std::nullopt;
}

} // namespace

// A database DuckDB gave up on after a fatal error: said once in plain words, never saved from,
// and the open files read again into a new one, their unsaved changes gone.
class StoppedDatabaseTests final : public QObject {
    Q_OBJECT

    // What the model shows and refuses once its database stopped, the person having answered
    // "Not Now"; then the files read again, as the question's other button does.
    static void stoppedThenReadAgain(TestModel &m, Sheet *edited, const QString &path)
    {
        QTRY_COMPARE(m.dialogs.questions.size(), 1);
        const Dialogs::Question &question = m.dialogs.questions.first();
        QCOMPARE(question.message, QStringLiteral("Tessary's database stopped working."));
        QCOMPARE(question.informative,
                 QStringLiteral("It can't go on after an error such as a full disk, and nothing "
                                "can be saved from it. Tessary can read the open files again in "
                                "a new database; the changes that weren't saved are gone."));
        QCOMPARE(question.accept, QStringLiteral("Read the Files Again"));
        QCOMPARE(question.cancel, QStringLiteral("Not Now"));
        QTRY_VERIFY(m->notice().has_value());
        QVERIFY(m->engine()->invalidated());

        // Nothing is saved from it, and the file stays as it was.
        const QByteArray before = fileBytes(path);
        QVERIFY(!await(m->save(edited)));
        QCOMPARE(edited->error(), notSaved(QFileInfo(path).fileName()));
        QCOMPARE(fileBytes(path), before);
        // Every step says the one plain sentence, and the question isn't asked again.
        QCOMPARE(editRefusal(edited), std::optional(stoppedSentence()));
        QTest::qWait(50);
        QCOMPARE(m.dialogs.questions.size(), 1);
        // Nothing is left to save: closing and quitting don't ask about it.
        QVERIFY(!AppModel::pendingWork(edited));

        const QString oldFolder = m->engine()->folder();
        const QStringList titles = [&] {
            QStringList names;
            for (const Sheet *sheet : m->sheets())
                names.append(sheet->title());
            return names;
        }();
        await(m->readFilesAgain());
        QVERIFY(m->engine());
        QVERIFY(!m->engine()->invalidated());
        QVERIFY(m->engine()->folder() != oldFolder);
        QVERIFY(!QFileInfo::exists(oldFolder));
        QVERIFY(!m->notice());
        QStringList reopened;
        for (const Sheet *sheet : m->sheets()) {
            reopened.append(sheet->title());
            QVERIFY(sheet->changes().isEmpty());
        }
        QCOMPARE(reopened, titles);
        // The new database works: an edit is saved.
        Sheet *again = m->sheets().first();
        QCOMPARE(again->url(), std::optional(path));
        QCOMPARE(m->current(), again);
        await(again->edit(0, 1, QStringLiteral("Ada")));
        QVERIFY(await(m->save(again)));
        QVERIFY(fileBytes(path).contains("1,Ada\n"));
    }

private Q_SLOTS:
    // The fatal error as DuckDB reports it, reached without filling a disk.
    void fatalErrorStopsTheDatabase()
    {
        TestModel m;
        m.dialogs.answer = {false, false, {}};
        const QString path = m.file(QStringLiteral("people.csv"), people);
        Sheet *sheet = await(m->openFile(path, true, false));
        QVERIFY(sheet);
        await(m->createTable([] {
            NewTableDraft draft;
            draft.columns.append(
                {QUuid::createUuid(), QStringLiteral("a"), NewTableDraft::Kind::text});
            draft.rows = 1;
            return draft;
        }()));
        Sheet *untitled = m->current();
        QVERIFY(untitled && untitled->isUntitled());
        m->setSelection(sheet->id());
        await(sheet->edit(0, 1, QStringLiteral("Ann B")));

        std::optional<QString> failure;
        try {
            await(m->engine()->run([](Connection &) { throw EngineError(fatal); }));
        } catch (const EngineError &error) {
            failure = error.message;
        }
        QCOMPARE(failure, std::optional(stoppedSentence()));
        stoppedThenReadAgain(m, sheet, path);
        // The new table is read again from its own file, and is still a new table.
        const QList<Sheet *> sheets = m->sheets();
        QCOMPARE(sheets.size(), 2);
        QVERIFY(sheets.at(1)->isUntitled());
    }

    // A small private file system filled while the engine's folder is on it: the checkpoint
    // after the next read fails, and DuckDB invalidates the database.
    void fullDiskDuringACheckpoint()
    {
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        const QByteArray point = QFile::encodeName(cache.path());
        if (::mount("tmpfs", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=16m,mode=0700") != 0)
            QSKIP("no file system of its own can be mounted here");
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        auto restore = qScopeGuard([&] {
            ::umount2(point.constData(), MNT_DETACH);
            qputenv("XDG_CACHE_HOME", saved);
        });
        qputenv("XDG_CACHE_HOME", point);

        TestModel m;
        QVERIFY(m->engine());
        QVERIFY(m->engine()->folder().startsWith(cache.path()));
        m.dialogs.answer = {false, false, {}};
        QByteArray bytes = "id,name\n";
        for (int at = 1; at <= 20000; ++at)
            bytes += QByteArray::number(at) + ",name number " + QByteArray::number(at) + '\n';
        const QString path = m.file(QStringLiteral("people.csv"), bytes);
        Sheet *sheet = await(m->openFile(path, true, false));
        QVERIFY(sheet);
        await(sheet->edit(1, 1, QStringLiteral("changed")));

        // Everything left of the file system taken.
        const QString filler = cache.filePath(QStringLiteral("filler"));
        {
            struct statvfs room {};
            QCOMPARE(::statvfs(point.constData(), &room), 0);
            const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::posix_fallocate(fd, 0, off_t(room.f_bavail * room.f_frsize)), 0);
            ::close(fd);
        }
        QByteArray more = "id,value\n";
        for (int at = 1; at <= 20000; ++at)
            more += QByteArray::number(at) + ",value " + QByteArray::number(at) + '\n';
        try {
            await(m->openFile(m.file(QStringLiteral("more.csv"), more), false, false));
        } catch (const EngineError &) {
            // No room for it: that read fails, and the checkpoint after it.
        }
        QTRY_VERIFY_WITH_TIMEOUT(m->engine()->invalidated(), 10000);
        QVERIFY(QFile::remove(filler));
        stoppedThenReadAgain(m, sheet, path);
    }
};

TESSARY_TEST(StoppedDatabaseTests);
#include "StoppedDatabaseTests.moc"
