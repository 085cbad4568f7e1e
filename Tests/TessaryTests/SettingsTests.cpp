#include "LookSupport.h"
#include "TestRegistry.h"

#include <QtTest>

// Settings given at launch lie over the stored ones in memory and are never written.
class SettingsTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void launchArgumentsOverStoredValues()
    {
        TestSettings test({QStringLiteral("tessary"), QStringLiteral("-theme"),
                           QStringLiteral("paper"), QStringLiteral("-renderDark"),
                           QStringLiteral("YES"), QStringLiteral("-lonely")});
        test.store->setValue(QStringLiteral("theme"), QStringLiteral("neon"));
        test.store->setValue(QStringLiteral("stripedRows"), false);
        QCOMPARE(test.settings->value(QStringLiteral("theme")), QVariant(QStringLiteral("paper")));
        QCOMPARE(test.settings->text(QStringLiteral("theme")), QStringLiteral("paper"));
        QVERIFY(test.settings->boolean(QStringLiteral("renderDark")));
        QVERIFY(!test.settings->contains(QStringLiteral("lonely")));
        // A stored boolean stays a boolean.
        QCOMPARE(test.settings->value(QStringLiteral("stripedRows")).typeId(),
                 int(QMetaType::Bool));
        QVERIFY(!test.settings->boolean(QStringLiteral("stripedRows"), true));
        // Nothing given at launch reached the file.
        const Defaults onDisk = test.reread();
        QCOMPARE(onDisk.text(QStringLiteral("theme")), QStringLiteral("neon"));
        QVERIFY(!onDisk.contains(QStringLiteral("renderDark")));
    }

    void writesGoToTheStore()
    {
        TestSettings test({QStringLiteral("-rowSize"), QStringLiteral("roomy")});
        test.settings->setValue(QStringLiteral("rowSize"), QStringLiteral("compact"));
        // The launch value still stands for this run; the store keeps the write.
        QCOMPARE(test.settings->text(QStringLiteral("rowSize")), QStringLiteral("roomy"));
        QCOMPARE(test.reread().text(QStringLiteral("rowSize")), QStringLiteral("compact"));
    }

    void launchBooleans_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("YES") << "YES" << false << true;
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("NO") << "NO" << true << false;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("other word") << "maybe" << true << true;
    }

    void launchBooleans()
    {
        QFETCH(QString, word);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        TestSettings test({QStringLiteral("-renderLayers"), word});
        QCOMPARE(test.settings->boolean(QStringLiteral("renderLayers"), fallback), expected);
    }

    void renderingIsTheRenderWindowKey()
    {
        TestSettings none;
        QVERIFY(!none.settings->rendering());
        TestSettings given({QStringLiteral("-renderWindow"), QStringLiteral("/tmp/window.png")});
        QVERIFY(given.settings->rendering());
        TestSettings stored;
        stored.store->setValue(QStringLiteral("renderWindow"), QStringLiteral("x.png"));
        QVERIFY(stored.settings->rendering());
    }
};

TESSARY_TEST(SettingsTests);
#include "SettingsTests.moc"
