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

// Steps of a script, by the rows they name: "d2" deletes row 2, "a" adds a row at the end, "a1"
// one after row 1, "c0" duplicates row 0, "e3:1=t" types t into row 3, column 1, "u" and "r"
// undo and redo, "h1" hides row 1, "k0,2" keeps only rows 0 and 2, "s" saves.
QString play(OpenSheet &s, const QString &script)
{
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        const QChar kind = step.front();
        const QString rest = step.mid(1);
        bool done = true;
        if (kind == u'd') {
            done = await(s->deleteRows(QList<qint64>{rest.toLongLong()}));
        } else if (kind == u'a') {
            if (!rest.isEmpty())
                s->setSelection({rest.toLongLong()});
            done = await(s->addRow(rest.isEmpty()));
        } else if (kind == u'c') {
            done = await(s->duplicateRows(QList<qint64>{rest.toLongLong()}));
        } else if (kind == u'e') {
            const QString place = rest.section(u'=', 0, 0);
            await(s->edit(place.section(u':', 0, 0).toLongLong(), place.section(u':', 1).toInt(),
                          rest.section(u'=', 1)));
        } else if (kind == u'h') {
            await(s->hide({rest.toLongLong()}));
        } else if (kind == u'k') {
            QList<qint64> rows;
            for (const QString &row : rest.split(u','))
                rows.append(row.toLongLong());
            await(s->keepOnly(rows));
        } else if (kind == u'u') {
            s.undo->undo();
        } else if (kind == u'r') {
            s.undo->redo();
        } else if (kind == u's') {
            done = await(s->save({}));
        }
        settle(*s.sheet);
        if (!done || s->error())
            return step + QStringLiteral(": ") + s->error().value_or(QStringLiteral("refused"));
    }
    return {};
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

    // Edits go on after each save in the same open sheet, and every later save writes exactly
    // the rows shown: a row's identity after a save is its place in the saved file.
    void savesInARow_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QByteArray>("then"); // after the first row on show is deleted and saved
        QTest::newRow("delete, save, delete, save")
            << "d1 s d2 s" << QByteArray("id,v\n1,x\n3,z\n5,v\n6,u\n")
            << QByteArray("id,v\n3,z\n5,v\n6,u\n");
        QTest::newRow("delete, save, add a row, save")
            << "d1 s a e5:0=7 s" << QByteArray("id,v\n1,x\n3,z\n4,w\n5,v\n6,u\n7,\n")
            << QByteArray("id,v\n3,z\n4,w\n5,v\n6,u\n7,\n");
        QTest::newRow("duplicate, save, delete, undo, save")
            << "c0 s d2 u s" << QByteArray("id,v\n1,x\n1,x\n2,y\n3,z\n4,w\n5,v\n6,u\n")
            << QByteArray("id,v\n1,x\n2,y\n3,z\n4,w\n5,v\n6,u\n");
        QTest::newRow("delete, save, duplicate, delete, save")
            << "d0 s c3 d1 s" << QByteArray("id,v\n2,y\n4,w\n5,v\n5,v\n6,u\n")
            << QByteArray("id,v\n4,w\n5,v\n5,v\n6,u\n");
        QTest::newRow("three saves, a row added in the middle")
            << "d4 s a1 e2:1=n s d0 e0:1=q s" << QByteArray("id,v\n2,q\n,n\n3,z\n4,w\n6,u\n")
            << QByteArray("id,v\n,n\n3,z\n4,w\n6,u\n");
        QTest::newRow("undo after a save takes back only later steps")
            << "d1 s d0 e0:1=k u s u s" << QByteArray("id,v\n3,z\n4,w\n5,v\n6,u\n")
            << QByteArray("id,v\n4,w\n5,v\n6,u\n");
        QTest::newRow("a hidden row kept through saves")
            << "d0 h1 s d0 s" << QByteArray("id,v\n3,z\n4,w\n5,v\n6,u\n")
            << QByteArray("id,v\n3,z\n5,v\n6,u\n");
        QTest::newRow("rows kept through saves")
            << "d0 k0,2,3 s d1 s" << QByteArray("id,v\n2,y\n3,z\n5,v\n6,u\n")
            << QByteArray("id,v\n3,z\n5,v\n6,u\n");
        QTest::newRow("a row added among kept rows")
            << "d0 k1,2 a e2:1=n s" << QByteArray("id,v\n2,y\n3,z\n4,w\n5,v\n6,u\n,n\n")
            << QByteArray("id,v\n2,y\n4,w\n5,v\n6,u\n,n\n");
    }
    void savesInARow()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, saved);
        QFETCH(QByteArray, then);
        const QString path = newFile("id,v\n1,x\n2,y\n3,z\n4,w\n5,v\n6,u\n");
        OpenSheet s = open(path);
        const QString wrong = play(s, script);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(contents(path), saved);
        // Once more after the last save: the file and the rows on show still agree.
        const QString again = play(s, QStringLiteral("d0 s"));
        QVERIFY2(again.isEmpty(), qPrintable(again));
        QCOMPARE(contents(path), then);
    }
};

TESSARY_TEST(SaveSequenceTests);
#include "SaveSequenceTests.moc"
