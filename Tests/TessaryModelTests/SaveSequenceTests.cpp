#include "EngineHold.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

namespace {

const QByteArray three = "id,name\n1,Ann\n2,Bea\n3,Cy\n";

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return file.readAll();
}

// Another program's write into the file, in place.
void rewrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A command started and left running, as a key press leaves it.
QCoro::Task<void> start(Sheet *sheet, QString command)
{
    if (command == QLatin1StringView("delete")) {
        auto deleting = sheet->deleteRows(QList<qint64>{0});
        co_await std::move(deleting);
    } else if (command == QLatin1StringView("edit")) {
        auto editing = sheet->edit(1, 1, QStringLiteral("Bo"));
        co_await std::move(editing);
    }
}

} // namespace

// A save against the commands and the undo and redo steps around it: once everything has run,
// the file, the table and the changes left pending agree.
class SaveSequenceTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;
    int m_files = 0;

    QString newFile(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("people%1.csv").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("can't write %s", qPrintable(path));
        return path;
    }

    OpenSheet open(const QString &path)
    {
        return OpenSheet(*m_engine, path, QStringLiteral("sequence_%1").arg(m_files));
    }

    // The base table as the file would hold it.
    static QByteArray table(OpenSheet &s)
    {
        QByteArray text = "id,name\n";
        const QStringList ids = s.column(QStringLiteral("id"));
        const QStringList names = s.column(QStringLiteral("name"));
        for (qsizetype row = 0; row < ids.size(); ++row)
            text += ids[row].toUtf8() + ',' + names.value(row).toUtf8() + '\n';
        return text;
    }

private Q_SLOTS:
    // Undo or Redo chosen while the file is written waits for the save; the save has emptied
    // the log by then, so the step finds nothing left to take back.
    void stepWhileSaving_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("redo");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("undo of a cell edit")
            << "edit" << false << QByteArray("id,name\n1,Ann\n2,Bo\n3,Cy\n");
        QTest::newRow("undo of a row delete")
            << "delete" << false << QByteArray("id,name\n2,Bea\n3,Cy\n");
        QTest::newRow("redo of a cell edit")
            << "edit, edit, undo" << true << QByteArray("id,name\n1,Al\n2,Bea\n3,Cy\n");
    }
    void stepWhileSaving()
    {
        QFETCH(QString, before);
        QFETCH(bool, redo);
        QFETCH(QByteArray, saved);
        const QString path = newFile(three);
        OpenSheet s = open(path);
        if (before == QLatin1StringView("edit")) {
            await(s->edit(1, 1, QStringLiteral("Bo")));
        } else if (before == QLatin1StringView("delete")) {
            QVERIFY(await(s->deleteRows(QList<qint64>{0})));
        } else {
            await(s->edit(0, 1, QStringLiteral("Al")));
            await(s->edit(1, 1, QStringLiteral("Bo")));
            s.undo->undo();
        }
        settle(*s.sheet);

        auto saving = s->save({});
        QVERIFY(s->saving());
        if (redo)
            s.undo->redo();
        else
            s.undo->undo();
        QVERIFY(await(std::move(saving)));
        settle(*s.sheet);
        QCOMPARE(s->error(), std::optional<QString>());
        QCOMPARE(contents(path), saved);
        QCOMPARE(table(s), saved);
        QCOMPARE(s->pending(), QStringLiteral("0 changes"));
        QVERIFY(s->undone().isEmpty());
        QCOMPARE(s.broken(), QString());
    }

    // When the writer refuses, the log is as it was and the waiting undo takes its step.
    void undoWhileARefusedSave()
    {
        const QString path = newFile(three);
        OpenSheet s = open(path);
        await(s->edit(1, 1, QStringLiteral("Bo")));
        // The file changes past the save's own check, while the writer waits for the engine:
        // only the writer can tell.
        EngineHold hold(*m_engine);
        auto saving = s->save({});
        QVERIFY(s->saving());
        rewrite(path, "id,name\n1,Ann\n");
        s.undo->undo();
        hold.release();
        QVERIFY(!await(std::move(saving)));
        settle(*s.sheet);
        QVERIFY(s->error());
        QCOMPARE(table(s), three);
        QVERIFY(s->changes().isEmpty());
        QCOMPARE(s->undone().size(), 1);
        QCOMPARE(s.undo->redoTitle(), QStringLiteral("Redo Edit Cell"));
        s.undo->redo();
        settle(*s.sheet);
        QCOMPARE(s.column(QStringLiteral("name")).value(1), QStringLiteral("Bo"));
        QCOMPARE(s->changes().size(), 1);
    }

    // Save pressed while a command still runs writes what that command does.
    void commandThenSave_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<bool>("edited"); // a change already in the log
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("a row delete")
            << "delete" << false << false << QByteArray("id,name\n2,Bea\n3,Cy\n");
        QTest::newRow("a row delete in a sorted view")
            << "delete" << true << false << QByteArray("id,name\n1,Ann\n2,Bea\n");
        QTest::newRow("a first cell edit")
            << "edit" << false << false << QByteArray("id,name\n1,Ann\n2,Bo\n3,Cy\n");
        QTest::newRow("a cell edit after another")
            << "edit" << false << true << QByteArray("id,name\n1,Al\n2,Bo\n3,Cy\n");
    }
    void commandThenSave()
    {
        QFETCH(QString, command);
        QFETCH(bool, sorted);
        QFETCH(bool, edited);
        QFETCH(QByteArray, saved);
        const QString path = newFile(three);
        OpenSheet s = open(path);
        if (sorted)
            s->setSorts({{QStringLiteral("name"), false}});
        settle(*s.sheet);
        if (edited)
            await(s->edit(0, 1, QStringLiteral("Al")));

        auto running = start(s.sheet.get(), command);
        auto saving = s->save({});
        QVERIFY(await(std::move(saving)));
        await(std::move(running));
        settle(*s.sheet);
        QCOMPARE(s->error(), std::optional<QString>());
        QCOMPARE(contents(path), saved);
        QCOMPARE(table(s), saved);
        QCOMPARE(s->pending(), QStringLiteral("0 changes"));
        QCOMPARE(s.broken(), QString());
    }
};

TESSARY_TEST(SaveSequenceTests);
#include "SaveSequenceTests.moc"
