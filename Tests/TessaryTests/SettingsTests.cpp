#include "LookSupport.h"
#include "TestRegistry.h"

#include <QtTest>

// The automation keys come from the launch arguments alone and are never written; every other
// key is the person's, and a launch never changes it.
class SettingsTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void launchKeys_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected"); // invalid: not there

        const QVariant none;
        QTest::newRow("a person's key given at launch")
            << QStringList{"tessary", "-theme", "paper"} << "theme" << QVariant("neon")
            << QVariant("neon");
        QTest::newRow("a person's key only given at launch")
            << QStringList{"-agentsOn", "YES"} << "agentsOn" << none << none;
        QTest::newRow("an automation key")
            << QStringList{"-renderDark", "YES"} << "renderDark" << none << QVariant("YES");
        QTest::newRow("an automation key stored")
            << QStringList{} << "renderWindow" << QVariant("x.png") << none;
        QTest::newRow("the grid's log")
            << QStringList{"-logGrid", "1"} << "logGrid" << none << QVariant("1");
        QTest::newRow("the grid's log stored")
            << QStringList{} << "logGrid" << QVariant(true) << none;
        QTest::newRow("a value that looks like a key")
            << QStringList{"-renderSorts", "-city", "-renderFront", "b"} << "renderSorts" << none
            << QVariant("-city");
        QTest::newRow("the word after a value")
            << QStringList{"-renderSorts", "-city", "-renderFront", "b"} << "renderFront" << none
            << QVariant("b");
        QTest::newRow("a key at the end")
            << QStringList{"-renderLonely"} << "renderLonely" << none << none;
        QTest::newRow("after the end of the keys")
            << QStringList{"--", "-renderWindow", "x.png"} << "renderWindow" << none << none;
    }
    void launchKeys()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        TestSettings test(arguments);
        if (stored.isValid())
            test.store->setValue(key, stored);
        QCOMPARE(test.settings->contains(key), expected.isValid());
        QCOMPARE(test.settings->value(key), expected);
        QCOMPARE(test.settings->text(key), expected.toString());
        // Nothing given at launch reached the file.
        QCOMPARE(test.reread().keys(), stored.isValid() ? QStringList{key} : QStringList());
    }

    void storedValuesKeepTheirType()
    {
        TestSettings test({QStringLiteral("-stripedRows"), QStringLiteral("YES")});
        test.store->setValue(QStringLiteral("stripedRows"), false);
        QCOMPARE(test.settings->value(QStringLiteral("stripedRows")).typeId(),
                 int(QMetaType::Bool));
        QVERIFY(!test.settings->boolean(QStringLiteral("stripedRows"), true));
    }

    void writesGoToTheStore()
    {
        TestSettings test({QStringLiteral("-rowSize"), QStringLiteral("roomy")});
        test.settings->setValue(QStringLiteral("rowSize"), QStringLiteral("compact"));
        QCOMPARE(test.settings->text(QStringLiteral("rowSize")), QStringLiteral("compact"));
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
        // A stored one is left from somewhere else and makes no launch an automation run.
        TestSettings stored;
        stored.store->setValue(QStringLiteral("renderWindow"), QStringLiteral("x.png"));
        QVERIFY(!stored.settings->rendering());
    }
};

TESSARY_TEST(SettingsTests);
#include "SettingsTests.moc"
