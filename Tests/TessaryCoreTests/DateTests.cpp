/*
 * Runs the engine's date detection and its date-rewriting SQL against a one-column table and
 * compares the results with fixed values. Most tests call make() to replace table t, then either
 * reading(), which asks which patterns fit the column, or Engine::dated, whose SQL expression is
 * evaluated over t through glimpse(). Table t is shared by the tests, so each one that reads it
 * has to fill it first. The tests of DateStyle alone touch no table and pin the order of its
 * lists, which other tests here index by position.
 */
#include "EditSupport.h"
#include "TestRegistry.h"

// How a column's dates are written, and the expressions that write them another way.
class DateTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Has to be declared after m_engine: members are initialised in declaration order, and the
    // fixture keeps a reference to the engine.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});

    // t(v) of the given type holding the values (SQL literals or NULL).
    void make(const QStringList &values, const QString &type = QStringLiteral("VARCHAR"))
    {
        QStringList rows;
        for (const QString &value : values)
            rows.append(u'(' + value + u')');
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT CAST(v AS %1) "
                                               "AS v FROM (VALUES %2) x(v)")
                                    .arg(type, rows.join(QStringLiteral(", ")))));
    }

    // The type is only what the engine is told about v, so it must be the one make() cast to. No
    // value means the column isn't read as dates.
    std::optional<Engine::DateReading> reading(const QString &type = QStringLiteral("VARCHAR"))
    {
        return await(m_engine->dates(QStringLiteral("t"), {QStringLiteral("v"), type}));
    }

    static QStringList patterns(const QList<DateStyle> &styles)
    {
        QStringList list;
        for (const DateStyle &style : styles)
            list.append(style.pattern);
        return list;
    }

    // '01/02/2024' to '10/02/2024'. Both leading parts stay within 12, so every value reads day
    // first as well as month first; extra is the one value that can break the tie.
    static QStringList tenDays(const QString &extra = {})
    {
        QStringList values;
        for (int day = 1; day <= 10; ++day)
            values.append(QStringLiteral("'%1/02/2024'").arg(day, 2, 10, QLatin1Char('0')));
        if (!extra.isEmpty())
            values.append(extra);
        return values;
    }

private Q_SLOTS:

    void styles()
    {
        QCOMPARE(DateStyle::offered().size(), 8);
        QCOMPARE(DateStyle::offered().first().pattern, QStringLiteral("%Y-%m-%d"));
        QCOMPARE(DateStyle::read().size(), 136);
        QCOMPARE(DateStyle::read()[0].pattern, QStringLiteral("%Y-%m-%d"));
        QCOMPARE(DateStyle::read()[1].pattern, QStringLiteral("%Y-%m-%d %H:%M:%S"));
        QCOMPARE(DateStyle::read()[8].pattern, QStringLiteral("%Y/%m/%d"));
        QCOMPARE(DateStyle::read().last().pattern, QStringLiteral("%Y%m%d %I:%M:%S %p"));
        QCOMPARE(DateStyle{QStringLiteral("%d.%m.%Y")}.id(), QStringLiteral("%d.%m.%Y"));
        QCOMPARE(qHash(DateStyle{QStringLiteral("%Y")}), qHash(QStringLiteral("%Y")));
    }

    // Examples and offered styles are paired by position, so a change in the order of offered()
    // has to be made here too. Day 31 can't be a month, which keeps the day-first and month-first
    // examples apart.
    void example_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("example");
        const QStringList examples{"2026-12-31",       "31/12/2026",       "12/31/2026",
                                   "31.12.2026",       "31 Dec 2026",      "Dec 31, 2026",
                                   "31 December 2026", "December 31, 2026"};
        for (qsizetype i = 0; i < examples.size(); ++i)
            QTest::newRow(qPrintable(DateStyle::offered()[i].pattern))
                << DateStyle::offered()[i].pattern << examples[i];
        QTest::newRow("with seconds") << "%d.%m.%y %H:%M:%S"
                                      << "31.12.26 18:30:00";
        QTest::newRow("twelve hours") << "%Y-%m-%d %I:%M %p"
                                      << "2026-12-31 06:30 PM";
        // The letters T and Z are no pattern codes and come out as written, and the fraction is
        // shown with three digits.
        QTest::newRow("fraction") << "T%H:%M:%S.%fZ"
                                  << "T18:30:00.000Z";
    }

    void example()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, example);
        QCOMPARE(DateStyle{pattern}.example(), example);
    }

    // One date among three texts is too few for a reading, two among three are enough. In the
    // second table the padded date still counts, while the empty text and the NULL count neither
    // as dates nor as others: five rows give 2 and 1.
    void tooFewDates()
    {
        make({"'2024-01-05'", "'apple'", "'pear'"});
        QVERIFY(!reading());
        make({"'2024-01-05'", "' 2024-02-01 '", "'pear'", "''", "NULL"});
        const auto found = reading();
        QVERIFY(found);
        QCOMPARE(patterns(found->styles), QStringList{"%Y-%m-%d"});
        QCOMPARE(found->dates, 2);
        QCOMPARE(found->others, 1);
        QCOMPARE(found->hasTime, false);
    }

    void tiesKeepEveryStyle()
    {
        make(tenDays());
        auto found = reading();
        QVERIFY(found);
        // Both readings fit all ten values, so the order of the list decides, and day first has to
        // lead it.
        QCOMPARE(found->styles.value(0).pattern, QStringLiteral("%d/%m/%Y"));
        QVERIFY(patterns(found->styles).contains(QStringLiteral("%m/%d/%Y")));
        QCOMPARE(found->dates, 10);
        QCOMPARE(found->others, 0);
        QCOMPARE(found->hasTime, false);

        // No month 13: the month-first reading drops out.
        make(tenDays(QStringLiteral("'13/02/2024'")));
        found = reading();
        QVERIFY(found);
        QCOMPARE(patterns(found->styles), QStringList{"%d/%m/%Y"});
        QCOMPARE(found->dates, 11);
    }

    // The pattern has to cover the whole text: the plain date pattern is not among the styles,
    // although each value starts with such a date.
    void timeOfDay()
    {
        make({"'2024-01-05 10:00'", "'2024-01-06 11:30'"});
        const auto found = reading();
        QVERIFY(found);
        QCOMPARE(patterns(found->styles), QStringList{"%Y-%m-%d %H:%M"});
        QVERIFY(found->hasTime);
    }

    void stored_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("dates"); // -1: no reading
        QTest::addColumn<bool>("hasTime");
        // A timestamp column whose times are all midnight counts as having no time of day; the
        // next row shows that a single noon is enough to change that. The NULL is left out of the
        // count of 2.
        QTest::newRow("midnights") << QStringList{"'2024-01-05'", "'2024-03-01 00:00'", "NULL"}
                                   << "TIMESTAMP" << qint64(2) << false;
        QTest::newRow("one at noon") << QStringList{"'2024-01-05'", "'2024-03-01 12:00'"}
                                     << "TIMESTAMP" << qint64(2) << true;
        QTest::newRow("dates") << QStringList{"'2024-01-05'", "'2024-03-01'"} << "DATE" << qint64(2)
                               << false;
        QTest::newRow("all null date")
            << QStringList{"NULL", "NULL"} << "DATE" << qint64(-1) << false;
        // Numbers are not read as dates, even when their digits would make a year, month and day.
        QTest::newRow("days as a number")
            << QStringList{"20240105", "20240106"} << "BIGINT" << qint64(-1) << false;
    }

    void stored()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, type);
        QFETCH(qint64, dates);
        QFETCH(bool, hasTime);
        make(values, type);
        const auto found = reading(type);
        // A negative count stands for no reading, so the test has to end before found is
        // dereferenced.
        if (dates < 0) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        // Values of a date type have no written form to detect, hence a reading without styles.
        QVERIFY(found->styles.isEmpty());
        QCOMPARE(found->dates, dates);
        QCOMPARE(found->others, 0);
        QCOMPARE(found->hasTime, hasTime);
    }

    // Text is read by the first style and written by the second: ' 01/02/2024 ' is trimmed, taken
    // as 1 February and becomes 2024-02-01. Text that doesn't fit, such as 'soon', passes through
    // unchanged, and NULL stays NULL.
    void rewritten()
    {
        make({"'31/12/2026'", "' 01/02/2024 '", "'soon'", "NULL"});
        const ColumnInfo v{QStringLiteral("v"), QStringLiteral("VARCHAR")};
        const QString expression = Engine::dated(v, DateStyle{QStringLiteral("%d/%m/%Y")},
                                                 DateStyle{QStringLiteral("%Y-%m-%d")}, false);
        QCOMPARE(await(m_engine->glimpse(QStringLiteral("t"), QStringLiteral("t"), {expression},
                                         QStringLiteral("true"), 10)),
                 (Rows{{"2026-12-31"}, {"2024-02-01"}, {"soon"}, {std::nullopt}}));

        // A stored timestamp needs no style to read it by, hence nullopt. The last argument
        // decides about the time: true appends 18:30:00 to the written date, false drops it.
        make({"'2026-12-31 18:30:00'", "NULL"}, QStringLiteral("TIMESTAMP"));
        const ColumnInfo stamp{QStringLiteral("v"), QStringLiteral("TIMESTAMP")};
        QCOMPARE(
            await(m_engine->glimpse(
                QStringLiteral("t"), QStringLiteral("t"),
                {Engine::dated(stamp, std::nullopt, DateStyle{QStringLiteral("%B %-d, %Y")}, true),
                 Engine::dated(stamp, std::nullopt, DateStyle{QStringLiteral("%-d %b %Y")}, false)},
                QStringLiteral("true"), 10)),
            (Rows{{"December 31, 2026 18:30:00", "31 Dec 2026"}, {std::nullopt, std::nullopt}}));
    }

    // A year of two digits is no year of four: "31/12/26" is not the year 26 (nor a day of the
    // year 31), as strptime has it.
    void twoDigitYears()
    {
        make({"'31/12/26'", "'15/01/27'", "'29/02/24'"});
        const auto found = reading();
        QVERIFY(found);
        QCOMPARE(patterns(found->styles), QStringList{"%d/%m/%y"});
        QCOMPARE(found->dates, 3);
        // The four-digit style wins with two dates, and '31/12/26' counts as the one other value.
        // The rewriting expression below has to agree with that count, so it leaves the same text
        // as it is.
        make({"'31/12/2026'", "'15/01/2027'", "'31/12/26'"});
        const auto mixed = reading();
        QVERIFY(mixed);
        QCOMPARE(patterns(mixed->styles), QStringList{"%d/%m/%Y"});
        QCOMPARE(mixed->others, 1);
        const ColumnInfo v{QStringLiteral("v"), QStringLiteral("VARCHAR")};
        const QString expression = Engine::dated(v, DateStyle{QStringLiteral("%d/%m/%Y")},
                                                 DateStyle{QStringLiteral("%Y-%m-%d")}, false);
        QCOMPARE(await(m_engine->glimpse(QStringLiteral("t"), QStringLiteral("t"), {expression},
                                         QStringLiteral("true"), 10)),
                 (Rows{{"2026-12-31"}, {"2027-01-15"}, {"31/12/26"}}));
    }

    void missingColumnFails()
    {
        make({"'2024-01-05'"});
        // Only asks that the call fails, whatever the error text says.
        QVERIFY(failure(m_engine->dates(QStringLiteral("t"),
                                        {QStringLiteral("nope"), QStringLiteral("VARCHAR")})) !=
                QLatin1StringView("(no error)"));
    }
};

TESSARY_TEST(DateTests);
#include "DateTests.moc"
