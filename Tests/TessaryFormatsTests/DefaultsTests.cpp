#include "TestFiles.h"
#include "TestRegistry.h"

#include "Platform/Defaults.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <sys/stat.h>

// The settings store over its JSON file: each kind of value read back as it was stored, the
// file's own form of dates and data, and a file only its owner reads.
class DefaultsTests final : public QObject {
    Q_OBJECT

    static QJsonObject onDisk(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private Q_SLOTS:
    void valuesReadBackInTheirKind_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("Boolean") << QVariant(true);
        QTest::newRow("integer") << QVariant(qint64(1) << 40);
        QTest::newRow("text") << QVariant(QStringLiteral("Zürich / {\"$data\": 1}"));
        QTest::newRow("date") << QVariant(QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC));
        QTest::newRow("data") << QVariant(QByteArray("[{\"sql\":\"a\\/b\"}]") +
                                          QByteArray("\0\xff", 2));
        QTest::newRow("empty data") << QVariant(QByteArray(""));
        QTest::newRow("list of data")
            << QVariant(QVariantList{QByteArray("x"), QStringLiteral("x")});
    }
    void valuesReadBackInTheirKind()
    {
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tessary.json"));
        {
            Defaults store(path);
            store.setValue(QStringLiteral("key"), value);
        }
        const Defaults again(path);
        const QVariant read = again.value(QStringLiteral("key"));
        QCOMPARE(read.typeId(), value.typeId());
        QCOMPARE(read, value);
    }

    // Data is kept as base64 under a tag; an object that only looks like one stays an object.
    void dataHasATaggedForm()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tessary.json"));
        {
            Defaults store(path);
            store.setValue(QStringLiteral("bytes"), QByteArray("[1]"));
            store.setValue(QStringLiteral("words"), QStringLiteral("[1]"));
        }
        QCOMPARE(onDisk(path).value(QStringLiteral("bytes")).toObject(),
                 (QJsonObject{{QStringLiteral("$data"), QStringLiteral("WzFd")}}));
        QCOMPARE(onDisk(path).value(QStringLiteral("words")).toString(), QStringLiteral("[1]"));

        writeFile(dir, QStringLiteral("Tessary.json"),
                  R"({"bad": {"$data": "not base64!"}, "more": {"$data": "WzFd", "x": 1},
                      "good": {"$data": "WzFd"}, "text": "WzFd", "number": 4})");
        const Defaults store(path);
        QCOMPARE(store.data(QStringLiteral("good")), std::optional<QByteArray>("[1]"));
        QCOMPARE(store.value(QStringLiteral("bad")).typeId(), int(QMetaType::QVariantMap));
        QCOMPARE(store.value(QStringLiteral("more")).typeId(), int(QMetaType::QVariantMap));
        // Another kind of value is no data, and data is no number or text.
        for (const char *key : {"bad", "more", "text", "number", "missing"})
            QCOMPARE(store.data(QString::fromLatin1(key)), std::nullopt);
        QCOMPARE(store.integer(QStringLiteral("good"), -1), qint64(-1));
        QCOMPARE(store.text(QStringLiteral("good"), QStringLiteral("none")),
                 QStringLiteral("none"));
    }

    // The file is written on the store's own thread: reads see a change at once, flush() waits
    // for the file, the last change wins, and a store opened on the file sees every change.
    void writesLandInOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tessary.json"));
        Defaults store(path);
        const int before = store.saves();
        for (int number = 1; number <= 100; ++number) {
            store.setValue(QStringLiteral("n"), number);
            QCOMPARE(store.integer(QStringLiteral("n")), number);
        }
        store.remove(QStringLiteral("absent"));
        QCOMPARE(store.saves() - before, 100);
        const Defaults opened(path);
        QCOMPARE(opened.integer(QStringLiteral("n")), 100);
        store.setValue(QStringLiteral("n"), 101);
        store.flush();
        QCOMPARE(onDisk(path).value(QStringLiteral("n")).toInt(), 101);
        store.remove(QStringLiteral("n"));
        store.flush();
        QVERIFY(!onDisk(path).contains(QStringLiteral("n")));
    }

    void onlyTheOwnerReadsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tessary/Tessary.json"));
        {
            Defaults store(path);
            store.setValue(QStringLiteral("queryHistory"), QByteArray("[]"));
        }
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }
};

TESSARY_TEST(DefaultsTests);
#include "DefaultsTests.moc"
