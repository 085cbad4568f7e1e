/*
 * Checks how settings combine two sources, the words given at launch and the stored values, and
 * how a launch word is read as a Boolean or a number. Each test builds a TestSettings with its
 * launch arguments, puts stored values straight into its store, and reads through the settings
 * object. Reading the store again shows what was really written. The tables give both sources side
 * by side, so a row shows which one wins or that neither counts.
 */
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
        // Both sources give this key and the stored "neon" wins; in the next row the key is given
        // at launch alone and counts as not there at all. For a key of this kind the launch word
        // is ignored, not used as a default.
        QTest::newRow("a person's key given at launch")
            << QStringList{"tessary", "-theme", "paper"} << "theme" << QVariant("neon")
            << QVariant("neon");
        QTest::newRow("a person's key only given at launch")
            << QStringList{"-agentsOn", "YES"} << "agentsOn" << none << none;
        QTest::newRow("an automation key")
            << QStringList{"-renderDark", "YES"} << "renderDark" << none << QVariant("YES");
        // The reverse of the rows above: an automation key that is only stored counts as missing.
        QTest::newRow("an automation key stored")
            << QStringList{} << "renderWindow" << QVariant("x.png") << none;
        QTest::newRow("the grid's log")
            << QStringList{"-logGrid", "1"} << "logGrid" << none << QVariant("1");
        QTest::newRow("the grid's log stored")
            << QStringList{} << "logGrid" << QVariant(true) << none;
        // Words are taken in pairs, so the one after a key is its value even when it starts with a
        // dash. "-city" is therefore a value here, and reading goes on at "-renderFront", which
        // the next row checks with the same arguments.
        QTest::newRow("a value that looks like a key")
            << QStringList{"-renderSorts", "-city", "-renderFront", "b"} << "renderSorts" << none
            << QVariant("-city");
        QTest::newRow("the word after a value")
            << QStringList{"-renderSorts", "-city", "-renderFront", "b"} << "renderFront" << none
            << QVariant("b");
        // With no word after it the key has no value and counts as not given.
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
        // Written to the store directly and not through the settings, so even an automation key
        // can be put there for the rows that expect it to be ignored.
        if (stored.isValid())
            test.store->setValue(key, stored);
        QCOMPARE(test.settings->contains(key), expected.isValid());
        QCOMPARE(test.settings->value(key), expected);
        // An invalid QVariant turns into an empty string, so the same expectation covers keys that
        // aren't there.
        QCOMPARE(test.settings->text(key), expected.toString());
        // Nothing given at launch reached the file.
        QCOMPARE(test.reread().keys(), stored.isValid() ? QStringList{key} : QStringList());
    }

    void storedValuesKeepTheirType()
    {
        TestSettings test({QStringLiteral("-stripedRows"), QStringLiteral("YES")});
        test.store->setValue(QStringLiteral("stripedRows"), false);
        // The stored false comes back as a Boolean and not as a word. The launch's "YES" and the
        // fallback of true both point the other way, so the last check can pass only on the stored
        // value.
        QCOMPARE(test.settings->value(QStringLiteral("stripedRows")).typeId(),
                 int(QMetaType::Bool));
        QVERIFY(!test.settings->boolean(QStringLiteral("stripedRows"), true));
    }

    void writesGoToTheStore()
    {
        TestSettings test({QStringLiteral("-rowSize"), QStringLiteral("roomy")});
        // The launch gives "roomy" for the same key; what is read after the write is "compact",
        // both at once and when the store is read again.
        test.settings->setValue(QStringLiteral("rowSize"), QStringLiteral("compact"));
        QCOMPARE(test.settings->text(QStringLiteral("rowSize")), QStringLiteral("compact"));
        QCOMPARE(test.reread().text(QStringLiteral("rowSize")), QStringLiteral("compact"));
    }

    // A launch word reads as scripts spell a Boolean: its first letter or digit after spaces,
    // a sign and zeros decides; the fallback answers only for a key that isn't given.
    void launchBooleans_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        // Pairs the word with the one key these rows use, so a row states only the word itself.
        const auto given = [](const char *word) {
            return QStringList{QStringLiteral("-renderLayers"), QString::fromUtf8(word)};
        };
        // In the rows where a word is given, the fallback is the opposite of the expected value,
        // so a word that was wrongly passed over would fail the row.
        QTest::newRow("YES") << given("YES") << false << true;
        QTest::newRow("yes") << given("yes") << false << true;
        QTest::newRow("true") << given("true") << false << true;
        QTest::newRow("T") << given("T") << false << true;
        QTest::newRow("1") << given("1") << false << true;
        QTest::newRow("7") << given("7") << false << true;
        // The space, the sign and three zeros are skipped and the 1 decides, which gives true.
        QTest::newRow("spaces, a sign and zeros") << given(" +0001") << false << true;
        QTest::newRow("a negative number") << given("-2") << false << true;
        QTest::newRow("NO") << given("NO") << true << false;
        QTest::newRow("false") << given("false") << true << false;
        QTest::newRow("0") << given("0") << true << false;
        QTest::newRow("zeros") << given("000") << true << false;
        // The zero is skipped and the next character is a point, neither a letter nor a digit, so
        // the answer is false although the number is not zero.
        QTest::newRow("zero then a point") << given("0.5") << true << false;
        QTest::newRow("other word") << given("maybe") << true << false;
        // An empty word is still a given one: it reads as false, and the fallback of true is not
        // used.
        QTest::newRow("empty") << given("") << true << false;
        QTest::newRow("not given") << QStringList() << true << true;
    }

    void launchBooleans()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        TestSettings test(arguments);
        QCOMPARE(test.settings->boolean(QStringLiteral("renderLayers"), fallback), expected);
    }

    // A launch word reads as its leading number in the C locale, under every locale.
    void launchNumbers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<double>("expected");
        const auto given = [](const char *word) {
            return QStringList{QStringLiteral("-renderAfter"), QString::fromUtf8(word)};
        };
        QTest::newRow("whole") << given("8") << 8.0;
        QTest::newRow("a unit after it") << given("8s") << 8.0;
        QTest::newRow("a point") << given("2.5") << 2.5;
        // Reading stops at the comma and keeps the 2, even for a person whose locale writes
        // decimals with one.
        QTest::newRow("a comma is no point") << given("2,5") << 2.0;
        QTest::newRow("spaces and a sign") << given("  -2") << -2.0;
        QTest::newRow("plus") << given("+4") << 4.0;
        // The exponent belongs to the number and the "x" ends it: 2.5 times 10 is 25.
        QTest::newRow("an exponent") << given("2.5e1x") << 25.0;
        QTest::newRow("a leading point") << given(".5") << 0.5;
        QTest::newRow("letters") << given("abc") << 0.0;
        // Common number parsers accept this word as infinity; here it reads as 0, like other
        // letters.
        QTest::newRow("infinity is no number") << given("inf") << 0.0;
        QTest::newRow("empty") << given("") << 0.0;
        QTest::newRow("not given") << QStringList() << -1.0;
    }

    void launchNumbers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(double, expected);
        TestSettings test(arguments);
        // The fallback of -1 differs from the 0 that an unreadable word gives, so a key that is
        // missing and one that holds no number can be told apart.
        QCOMPARE(test.settings->number(QStringLiteral("renderAfter"), -1), expected);
    }

    void renderingIsTheRenderWindowKey()
    {
        TestSettings none;
        QVERIFY(!none.settings->rendering());
        // It is enough that the key is given at launch with a value; the test writes no image to
        // that path.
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
