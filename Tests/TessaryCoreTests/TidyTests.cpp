/*
 * Runs the SQL made for tidying text in DuckDB and compares the resulting cell, then checks the
 * names of the changes, the text form of a column and the message for an unreadable pattern. The
 * tests store nothing: apply puts the text into a SELECT as a literal, so they need no table and
 * can run in any order. The engine is shared only to have a connection to run on.
 */
#include "Engine/TextChange.h"
#include "TestRegistry.h"
#include "TestSupport.h"

// The text tidy operations and the pattern check, run by DuckDB itself.
class TidyTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;

    // Wraps the value in a cast to VARCHAR, so that a bare NULL also reaches the change as text.
    // For upper and x the change is applied to CAST('x' AS VARCHAR).
    Cell apply(TextChange change, const Cell &text)
    {
        const QString value = text ? Engine::literal(*text) : QStringLiteral("NULL");
        const QString sql = QStringLiteral("SELECT ") +
                            TextChanges::sql(change, QStringLiteral("CAST(") + value +
                                                         QStringLiteral(" AS VARCHAR)"));
        return await(m_engine->run([sql](Connection &c) { return c.scalar(sql); }));
    }

private Q_SLOTS:
    void changes_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString nbsp = QString(QChar(0x00A0));
        // Trimming everything away leaves empty text, not NULL: the expected cell has a value.
        QTest::newRow("only spaces and no-break spaces")
            << "trim" << (QStringLiteral("  ") + nbsp + u' ' + nbsp) << "";
        // Line breaks and tabs are stripped at the ends like spaces.
        QTest::newRow("a tab and a line break at the ends") << "trim"
                                                            << "\tab c\n"
                                                            << "ab c";
        QTest::newRow("inner spaces stay") << "trim"
                                           << " two   words "
                                           << "two   words";
        QTest::newRow("upper") << "upper"
                               << "Strasse x"
                               << "STRASSE X";
        // The accented capital shows that letters outside ASCII are changed too.
        QTest::newRow("lower") << "lower"
                               << "ÀB c"
                               << "àb c";
        // An apostrophe starts no new word, so the n stays small, and letters after the first are
        // lowered: ROLL becomes Roll.
        QTest::newRow("capitalize after spaces and hyphens") << "capitalize"
                                                             << "rock'n ROLL-music"
                                                             << "Rock'n Roll-Music";
        // Two spaces in a row enclose an empty word, which must neither fail nor be dropped.
        QTest::newRow("capitalize keeps double spaces") << "capitalize"
                                                        << "a  b"
                                                        << "A  B";
    }
    void changes()
    {
        QFETCH(QString, raw);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto change = TextChanges::fromRawValue(raw);
        // Ends the test on an unknown raw value, before the optional is dereferenced below.
        QVERIFY(change);
        QCOMPARE(apply(*change, text), Cell(expected));
    }

    // Goes through allCases, so a change added there is covered without a new data row.
    void nullStaysNull()
    {
        for (TextChange change : TextChanges::allCases())
            QCOMPARE(apply(change, std::nullopt), Cell());
    }

    void casesAndRawValues()
    {
        QStringList raws;
        QStringList titles;
        for (TextChange change : TextChanges::allCases()) {
            raws.append(TextChanges::rawValue(change));
            titles.append(TextChanges::title(change));
        }
        // Lists are compared as a whole, so the order of allCases is fixed here along with the
        // names.
        QCOMPARE(raws, (QStringList{"trim", "upper", "lower", "capitalize"}));
        QCOMPARE(titles,
                 (QStringList{"Trim Spaces", "Make Upper Case", "Make Lower Case", "Capitalize"}));
        // Raw values are matched with their case, and empty text names no change.
        QVERIFY(!TextChanges::fromRawValue(u"Trim"));
        QVERIFY(!TextChanges::fromRawValue(u""));
    }

    // A quote in the column's name is doubled inside the quoted name, so a"b can't end it early.
    void textForm()
    {
        QCOMPARE(Engine::text(QStringLiteral("a\"b")),
                 QStringLiteral("CAST(\"a\"\"b\" AS VARCHAR)"));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("readable");
        QTest::newRow("an open parenthesis") << "(abc" << false;
        // An empty pattern is a valid regex, so it is no problem to report.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a quote, doubled in the literal") << "a'b" << true;
        QTest::newRow("a class") << "^[a-z]+$" << true;
    }
    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, readable);
        // No value means that the pattern can be read; otherwise it holds the message to show.
        const std::optional<QString> problem = await(m_engine->problem(pattern));
        QCOMPARE(!problem, readable);
        if (problem) {
            QVERIFY2(problem->startsWith(QStringLiteral("That regex can't be read: ")),
                     qPrintable(*problem));
            // Cuts off the fixed opening to leave the database's own reason.
            const QString reason =
                problem->mid(QStringLiteral("That regex can't be read: ").size());
            // DuckDB's messages start with a kind such as "Invalid Input Error: ", which must be
            // gone from the reason, and some reason must remain.
            QVERIFY2(!reason.isEmpty() && !reason.contains(QStringLiteral("Error: ")),
                     qPrintable(*problem));
        }
    }
};

TESSARY_TEST(TidyTests);
#include "TidyTests.moc"
