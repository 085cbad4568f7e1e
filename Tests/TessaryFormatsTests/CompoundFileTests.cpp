#include "Base/EngineError.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Workbook/CompoundFile.h"
#include "Workbook/Workbook.h"
#include "WorkbookSupport.h"
#include <QtTest>

using namespace WorkbookSupport;

namespace {

QString failure(const QByteArray &bytes)
{
    try {
        CompoundFile file(Bytes{bytes});
        return QString();
    } catch (const EngineError &error) {
        return error.message;
    }
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The FAT of a file made by compound(): its first sector.
qsizetype fatAt(int shift)
{
    return qsizetype(1) << shift;
}

} // namespace

class CompoundFileTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gates()
    {
        const QByteArray valid = compound({});
        QCOMPARE(failure(valid.left(511)), QStringLiteral("The file isn't an Excel workbook."));
        QCOMPARE(failure(QByteArray(600, 'x')),
                 QStringLiteral("The file isn't an Excel workbook."));
        QCOMPARE(failure(valid.left(512)), QString()); // opens, with no streams
        QVERIFY(CompoundFile(Bytes{valid.left(512)}).entries.isEmpty());

        const auto withShifts = [&](int shift, int mini) {
            QByteArray bytes = valid;
            bytes[30] = char(shift);
            bytes[32] = char(mini);
            return failure(bytes);
        };
        QCOMPARE(withShifts(17, 6), QStringLiteral("The workbook is damaged."));
        QCOMPARE(withShifts(9, 1), QStringLiteral("The workbook is damaged."));
        QCOMPARE(withShifts(9, 10), QStringLiteral("The workbook is damaged."));
        QCOMPARE(withShifts(9, 9), QString());
    }

    void streams()
    {
        const QByteArray data(1500, 'w');
        const CompoundFile file(Bytes{compound(
            {{QStringLiteral("WORKBOOK"), data}, {QStringLiteral("Empty"), QByteArray()}})});
        QCOMPARE(file.read(QStringLiteral("Workbook")), std::optional<QByteArray>(data));
        QCOMPARE(file.read(QStringLiteral("empty")), std::optional<QByteArray>(QByteArray()));
        QVERIFY(!file.read(QStringLiteral("Book")).has_value());
    }

    void laterNameWins()
    {
        const CompoundFile file(
            Bytes{compound({{QStringLiteral("Workbook"), QByteArray(600, 'a')},
                            {QStringLiteral("book"), QByteArray(10, 'c')},
                            {QStringLiteral("workbook"), QByteArray(700, 'b')}})});
        QCOMPARE(file.read(QStringLiteral("Workbook")),
                 std::optional<QByteArray>(QByteArray(700, 'b')));
        QCOMPARE(file.read(QStringLiteral("Book")), std::optional<QByteArray>(QByteArray(10, 'c')));
    }

    void headerDifatGaps()
    {
        QByteArray bytes = compound({{QStringLiteral("Workbook"), QByteArray(600, 'a')}});
        // The one FAT sector listed second, after a free entry.
        put32(bytes, 76, 0xFFFFFFFF);
        put32(bytes, 80, 0);
        const CompoundFile file(Bytes{bytes});
        QCOMPARE(file.read(QStringLiteral("Workbook")),
                 std::optional<QByteArray>(QByteArray(600, 'a')));
    }

    void chainCycle()
    {
        // Workbook starts at sector 2 (after the FAT and the directory); make 3 point back to 2.
        QByteArray bytes = compound({{QStringLiteral("Workbook"), QByteArray(2048, 'a')}});
        put32(bytes, fatAt(9) + 3 * 4, 2);
        const CompoundFile file(Bytes{bytes});
        const QByteArray read = file.chain(2, std::nullopt);
        QVERIFY(read.size() <= qsizetype(file.table.size() + 1) * 512);
        QVERIFY(read.size() <= bytes.size());
        QCOMPARE(file.read(QStringLiteral("Workbook"))->size(), qsizetype(2048)); // cut to its size
    }

    void sizeHalves()
    {
        for (const int shift : {9, 12}) {
            QByteArray bytes =
                compound({{QStringLiteral("Workbook"), QByteArray(100, 'z')}}, shift);
            put32(bytes, fatAt(shift) * 2 + 128 + 124, 1); // the high half of the stream's size
            const CompoundFile file(Bytes{bytes});
            QCOMPARE(file.entries.value(QStringLiteral("workbook")).size,
                     shift == 9 ? qint64(100) : (qint64(1) << 32) + 100);
        }
    }

    // A size whose top bit is set would read as negative, and so as an empty stream.
    void sizePastSigned()
    {
        QByteArray bytes = compound({{QStringLiteral("Workbook"), QByteArray(100, 'z')}}, 12);
        put32(bytes, fatAt(12) * 2 + 128 + 124, 0x80000000);
        QCOMPARE(failure(bytes), QStringLiteral("The workbook is damaged."));
        // Files of 512-byte sectors keep only the low half, as the format has it.
        bytes = compound({{QStringLiteral("Workbook"), QByteArray(100, 'z')}}, 9);
        put32(bytes, fatAt(9) * 2 + 128 + 124, 0x80000000);
        QCOMPARE(failure(bytes), QString());
    }

    void shortStreamWithoutRoot()
    {
        QByteArray bytes = compound({{QStringLiteral("Workbook"), QByteArray(100, 'z')}}, 9, 4096);
        bytes[fatAt(9) * 2 + 66] = char(1); // the root entry becomes a plain storage
        const CompoundFile file(Bytes{bytes});
        QCOMPARE(file.read(QStringLiteral("Workbook")), std::optional<QByteArray>(QByteArray()));
    }

    // A few kilobytes whose DIFAT chain points at itself: the walk stops at the sector it has
    // seen, and no table outgrows the file.
    void difatLoop()
    {
        // A real workbook stream, so the whole conversion runs through the damaged file.
        QByteArray sheet = WorkbookSupport::record(0x0203, u16s({0, 0, 15}) + QByteArray(7, '\0') +
                                                               QByteArray("\x40", 1));
        QByteArray bytes =
            compound({{QStringLiteral("Workbook"), biff({}, {{QStringLiteral("S"), sheet}})}});
        const qsizetype loop = bytes.size() / 512 - 1; // a new last sector, pointing at itself
        QByteArray difat;
        for (int i = 0; i < 127; ++i)
            le32(difat, 0); // every entry names the FAT sector again
        le32(difat, quint32(loop));
        bytes += difat;
        put32(bytes, 68, quint32(loop));
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("loop.xls"), bytes);
        const Cost cost = measure([&] {
            const CompoundFile file(Bytes{bytes});
            const auto sheets = Workbook::convert(path, dir.path());
            return QByteArray::number(qint64(file.table.size())) + ' ' +
                   QByteArray::number(sheets.size()) + ' ' + contents(sheets.value(0).csv);
        });
        QVERIFY(!cost.crashed);
        const QList<QByteArray> fields = cost.output.split(' ');
        QCOMPARE(fields.size(), qsizetype(3));
        QVERIFY2(fields[0].toLongLong() <= bytes.size() / 4, cost.output.constData());
        QCOMPARE(fields[1], QByteArray("1"));
        QCOMPARE(fields[2], QByteArray("2\n"));
        QVERIFY2(cost.growth < 64 << 20, qPrintable(QString::number(cost.growth)));
    }
};

TESSARY_TEST(CompoundFileTests);
#include "CompoundFileTests.moc"
