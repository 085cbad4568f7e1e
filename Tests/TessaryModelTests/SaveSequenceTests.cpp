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
