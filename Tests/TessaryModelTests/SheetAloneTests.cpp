#include "Model/App/AppModel.h"
#include "SheetSupport.h"
#include "TestRegistry.h"

#include <QSignalSpy>

namespace {

const QByteArray people = "id,name,city\n1,Ann,Rome\n2,Bea,Oslo\n";

void rewrite(const QString &path, const QByteArray &bytes, const QDateTime &when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // A time of its own, so the change shows even within the clock's last tick.
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// A sheet with no application model: what it asks of an owner goes out as signals nobody has
// to answer, and no application model (with an engine of its own) is made behind its back.
class SheetAloneTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void worksWithNoApplicationModel()
    {
        const int models = AppModel::made();
        const QString path = writeFile(m_dir, QStringLiteral("alone.csv"), people);
        OpenSheet s(*m_engine, path, QStringLiteral("alone"));
        QSignalSpy announced(s.sheet.get(), &Sheet::announced);
        QSignalSpy filters(s.sheet.get(), &Sheet::filtersWanted);

        QVERIFY(await(s->addRow(true)));
        QCOMPARE(s->base().rowCount, 3);
        QCOMPARE(announced.size(), 1);

        // The lists hear of a selection after the turn that made it.
        s->setSelection({0});
        QCOMPARE(announced.size(), 1);
        QVERIFY(announced.wait(1000));

        s->focusFilter();
        QVERIFY(!filters.isEmpty());
        QCOMPARE(s->filters().size(), 1);
        QCOMPARE(s->filterFocus(), std::optional(s->filters().first().id));

        rewrite(path, "id,name,city\n1,Ann,Rome\n", QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
        QVERIFY(await(s->reload()));
        settle(*s.sheet);
        QCOMPARE(s->base().rowCount, 1);
        QVERIFY(s->changes().isEmpty());

        // The watch reads an unedited delimited file again by itself.
        rewrite(path, people, QDateTime(QDate(2021, 1, 2), QTime(3, 4)));
        s->watch()->becameActive();
        QTRY_COMPARE(s->base().rowCount, 2);
        QVERIFY(!s->changedOnDisk());

        QCOMPARE(AppModel::made(), models);
    }
};

TESSARY_TEST(SheetAloneTests);
#include "SheetAloneTests.moc"
