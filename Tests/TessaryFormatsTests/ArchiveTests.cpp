/*
 * Checks how Archive reads entries from zip bytes built in memory, some well formed and some
 * patched at fixed header offsets. The bytes go to a temporary book.xlsx, one entry is read both
 * whole and in small steps, and the result or the EngineError becomes a single string. Tests
 * compare that string with the entry's text, with "(absent)", or with one of two sentences: one
 * for a file that isn't a workbook, one for a damaged entry. A patch has to leave the other
 * offsets true, or the refusal would have another cause than the one tested.
 */
#include "Base/EngineError.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Workbook/Archive.h"
#include "WorkbookSupport.h"
#include <QtTest>

using namespace WorkbookSupport;

namespace {

const QString notAWorkbook = QStringLiteral("book.xlsx isn't an Excel workbook Tessary can read.");

// The sentence names the entry, where notAWorkbook names the file, so a test can tell which of the
// two refusals it got.
QString damaged(const QString &name)
{
    return QStringLiteral("The workbook is damaged: ") + name +
           QStringLiteral(" couldn't be read.");
}

// What opening the bytes as book.xlsx and reading the entry gives: its bytes, or the sentence.
QString outcome(const QByteArray &zipBytes, const QString &entry)
{
    // Declared first so that it is destroyed last: the archive and its stream are gone before the
    // directory is removed.
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("book.xlsx"), zipBytes);
    try {
        const Archive archive(path);
        const auto bytes = archive.read(entry);
        if (!bytes)
            return QStringLiteral("(absent)");
        // The streamed form gives the same bytes, or the same refusal.
        QByteArray streamed;
        const auto stream = archive.open(entry);
        // The body is empty because append both adds to streamed and says whether to go on.
        while (stream->append(streamed, 7)) {
        }
        if (streamed != *bytes)
            return QStringLiteral("(streams differently)");
        return QString::fromLatin1(*bytes);
    } catch (const EngineError &error) {
        // Opening, reading and streaming all end here when they throw, so a test can't tell from
        // the string which step refused.
        return error.message;
    }
}

ZipEntry stored(const QString &name, const QByteArray &data)
{
    return ZipEntry{name, data};
}

// The data becomes a DEFLATE stream, method 8, so the uncompressed length has to be given apart:
// it no longer equals the length of the bytes held.
ZipEntry deflated(const QString &name, const QByteArray &data)
{
    return ZipEntry{name, deflateStored(data), 8, data.size()};
}

} // namespace

class ArchiveTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entries()
    {
        // The name a.xml is listed twice with another entry between, so the lookup has two
        // candidates to choose from.
        const QByteArray bytes = zip({stored(QStringLiteral("a.xml"), "stored bytes"),
                                      deflated(QStringLiteral("b.xml"), "deflated bytes"),
                                      stored(QStringLiteral("a.xml"), "second a")});
        QCOMPARE(outcome(bytes, QStringLiteral("b.xml")), QStringLiteral("deflated bytes"));
        QCOMPARE(outcome(bytes, QStringLiteral("a.xml")),
                 QStringLiteral("second a")); // the later one wins
        // Names are matched with their case, so A.xml doesn't find a.xml.
        QCOMPARE(outcome(bytes, QStringLiteral("A.xml")), QStringLiteral("(absent)"));
    }

    void comments()
    {
        const QByteArray base = zip({stored(QStringLiteral("a"), "x")});
        const auto withComment = [&](qsizetype length, const QByteArray &inside = {}) {
            QByteArray bytes = zip({stored(QStringLiteral("a"), "x")}, QByteArray(length, ' '));
            // Writes over the last bytes of the comment and keeps its length; an empty inside
            // changes nothing.
            bytes.replace(bytes.size() - inside.size(), inside.size(), inside);
            return outcome(bytes, QStringLiteral("a"));
        };
        // A comment's length is a 16-bit field, so 65535 is its limit. The 22-byte end record then
        // starts 65557 bytes before the end of the file; one byte further is refused.
        QCOMPARE(withComment(65535), QStringLiteral("x"));
        QCOMPARE(withComment(65536), notAWorkbook);
        // An end signature inside the comment is nearer the end: it is taken, and lists nothing
        // of use here, so its directory offset of 0 finds the local header, not a central one.
        QByteArray fake("PK\x05\x06", 4);
        // The signature's 4 bytes and 18 zeros make 22, a whole end record with no comment, which
        // ends exactly where the file does.
        fake += QByteArray(18, '\0');
        QCOMPARE(withComment(100, fake), notAWorkbook);
    }

    void zip64()
    {
        QByteArray bytes =
            zip({stored(QStringLiteral("a"), "x"), stored(QStringLiteral("b"), "y")});
        const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
        // Two bytes of the four-byte directory offset are enough, since this archive is far
        // shorter than 65536 bytes.
        const qint64 directory = qint64(uchar(bytes[end + 16])) | qint64(uchar(bytes[end + 17]))
                                                                      << 8;
        // The end record claims one entry at 0xFFFFFFFF; the Zip64 record says two, at the real
        // place.
        QByteArray record;
        le32(record, 0x06064B50);
        // These 28 bytes cover the fields from offset 4 up to the total entry count at 32, which
        // follows as 2 in eight bytes, low half first.
        record += QByteArray(28, '\0');
        le32(record, 2);
        le32(record, 0);
        // The directory's size is left at 0; its offset comes next, at 48.
        record += QByteArray(8, '\0');
        le32(record, quint32(directory));
        le32(record, 0);
        QByteArray locator;
        le32(locator, 0x07064B50);
        le32(locator, 0);
        // The Zip64 record is put where the end record used to start, so that old position is what
        // the locator gives.
        le32(locator, quint32(end));
        le32(locator, 0);
        le32(locator, 1);
        QByteArray tail = bytes.mid(end);
        put32(tail, 16, 0xFFFFFFFF);
        tail[10] = char(1);
        tail[11] = char(0);
        // The locator has to stand directly ahead of the end record. Entry b is the second one, so
        // a reader that kept the end record's count of 1 would stop before it.
        const QByteArray patched = bytes.left(end) + record + locator + tail;
        QCOMPARE(outcome(patched, QStringLiteral("b")), QStringLiteral("y"));
    }

    void zip64ExtraField()
    {
        // Both sizes say 0xFFFFFFFF and the extra field carries only the uncompressed size:
        // the compressed size stays 0xFFFFFFFF, past the file's end.
        QByteArray bytes = zip({stored(QStringLiteral("a"), "x")});
        const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
        // In a central header the compressed size is at 20 and the uncompressed size at 24.
        put32(bytes, central + 20, 0xFFFFFFFF);
        put32(bytes, central + 24, 0xFFFFFFFF);
        QByteArray extra;
        le16(extra, 1);
        le16(extra, 8);
        le32(extra, 1);
        le32(extra, 0);
        // The extra field's length is at 30. It is 12 here, a 4-byte heading and an 8-byte value,
        // so setting the low byte is enough.
        bytes[central + 30] = char(extra.size());
        // The extra field follows the 46 fixed bytes and the one-byte name.
        bytes.insert(central + 46 + 1, extra);
        // The end record has moved by 12 bytes, so it is looked up again and its directory size at
        // 12 is renewed. The directory's offset still holds, as the insertion came after its
        // start.
        const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
        put32(bytes, end + 12, quint32(end - central));
        QCOMPARE(outcome(bytes, QStringLiteral("a")), damaged(QStringLiteral("a")));
    }

    void sizes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("result");
        // With a declared size of 0 the result is empty: neither the bytes, which are no DEFLATE
        // stream, nor an unknown method, as in the next entry, leads to a refusal.
        ZipEntry emptyDeflate{QStringLiteral("a"), "garbage", 8, 0};
        ZipEntry method12{QStringLiteral("a"), "", 12, 0};
        ZipEntry method12Full{QStringLiteral("a"), "data", 12};
        ZipEntry short1 = deflated(QStringLiteral("a"), "abcdef");
        // The stream yields 6 bytes where 7 are declared.
        short1.size = 7;
        QTest::newRow("deflate of size 0") << zip({emptyDeflate}) << "";
        QTest::newRow("method 12 of size 0") << zip({method12}) << "";
        QTest::newRow("method 12") << zip({method12Full}) << damaged(QStringLiteral("a"));
        QTest::newRow("one byte short") << zip({short1}) << damaged(QStringLiteral("a"));
        QTest::newRow("stored") << zip({stored(QStringLiteral("a"), "exact")}) << "exact";
    }
    void sizes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, result);
        QCOMPARE(outcome(bytes, QStringLiteral("a")), result);
    }

    void invalidNames()
    {
        QByteArray bytes = zip({stored(QStringLiteral("aXb"), "found")});
        // Three bytes replace three, in the local and the central header alike, so the offsets
        // hold. The literal is split because a b straight after \xFF would be read as another hex
        // digit.
        bytes.replace(QByteArray("aXb"), QByteArray("a\xFF"
                                                    "b"));
        QCOMPARE(outcome(bytes, QStringLiteral("a\uFFFDb")), QStringLiteral("found"));
    }

    // Damage is told, never trusted: a declared size no DEFLATE stream of that length can
    // reach, or a stored entry whose sizes differ, is refused before anything is allocated.
    void lies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        ZipEntry huge = deflated(QStringLiteral("a"), "tiny");
        // Just below 0xFFFFFFFF, which would point to a Zip64 field instead of being a size.
        huge.size = 0xFFFFFFF0;
        ZipEntry storedLie = stored(QStringLiteral("a"), "four");
        storedLie.size = 3000000000;
        ZipEntry storedShort = stored(QStringLiteral("a"), "four");
        storedShort.size = 3;
        ZipEntry pastEnd = stored(QStringLiteral("a"), "four");
        // The two sizes agree here, so the entry can be refused only because its data would run
        // past the end of the file.
        pastEnd.compressed = pastEnd.size = 100000;
        QTest::newRow("huge declared size") << zip({huge});
        QTest::newRow("stored, larger size") << zip({storedLie});
        QTest::newRow("stored, smaller size") << zip({storedShort});
        QTest::newRow("data past the end") << zip({pastEnd});
        QByteArray wrongOffset = zip({stored(QStringLiteral("a"), "four")});
        // The local header's offset is at 42 in the central header; 7 lands inside the first local
        // header, where no signature stands.
        put32(wrongOffset, wrongOffset.indexOf(QByteArray("PK\x01\x02", 4)) + 42, 7);
        QTest::newRow("local header elsewhere") << wrongOffset;
    }
    void lies()
    {
        QFETCH(QByteArray, bytes);
        const Cost cost = measure([&] { return outcome(bytes, QStringLiteral("a")).toUtf8(); });
        QVERIFY(!cost.crashed);
        QCOMPARE(QString::fromUtf8(cost.output), damaged(QStringLiteral("a")));
        // The bound is 67108864, far below the 3000000000 bytes one of the entries declares.
        QVERIFY2(cost.growth < 64 << 20, qPrintable(QString::number(cost.growth)));
    }

    void notZips_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = zip({stored(QStringLiteral("a"), "x")});
        // One byte fewer than the smallest end record.
        QTest::newRow("21 bytes") << QByteArray(21, 'P');
        QTest::newRow("text") << QByteArray("just some text that is long enough to look at\n");
        // Leaves 12 of the end record's 22 bytes: its signature is found but the record is cut
        // short.
        QTest::newRow("truncated") << good.left(good.size() - 10);
        QByteArray noEntries = good;
        // Offset 10 holds the total entry count, which drops from 1 to 0.
        noEntries[noEntries.lastIndexOf(QByteArray("PK\x05\x06", 4)) + 10] = 0;
        QTest::newRow("no entries") << noEntries;
        QByteArray directoryLies = good;
        put32(directoryLies, directoryLies.lastIndexOf(QByteArray("PK\x05\x06", 4)) + 16,
              0x7FFFFFF0);
        QTest::newRow("directory offset past the end") << directoryLies;
    }
    void notZips()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(outcome(bytes, QStringLiteral("a")), notAWorkbook);
    }

    // A directory claiming more entries than it holds lists the ones it has.
    void countLies()
    {
        QByteArray bytes = zip({stored(QStringLiteral("a"), "x")});
        // Sets the low byte of the count, so 200 entries are claimed where one is listed.
        bytes[bytes.lastIndexOf(QByteArray("PK\x05\x06", 4)) + 10] = char(200);
        QCOMPARE(outcome(bytes, QStringLiteral("a")), QStringLiteral("x"));
    }

    void unreadableFile()
    {
        try {
            Archive archive(QStringLiteral("/nonexistent/book.xlsx"));
            QFAIL("opened a file that isn't there");
        } catch (const EngineError &error) {
            QVERIFY2(error.message.contains(QLatin1StringView("book.xlsx")),
                     qPrintable(error.message));
            // A file that can't be opened is told apart from one that opens but isn't a workbook.
            QVERIFY(error.message != notAWorkbook);
        }
    }
};

TESSARY_TEST(ArchiveTests);
#include "ArchiveTests.moc"
