/*
 * Table-driven checks of how Workbook classifies number formats and turns serial numbers into
 * text. Qt Test runs the slot ending in _data first to fill a table, then calls the slot of the
 * same base name once per row. The dates() rows pass their DateKind in directly, so they do not
 * depend on the classifying checks. No row relies on another.
 */
#include "TestFiles.h"
#include "TestRegistry.h"

#include "Workbook/Workbook.h"
#include <QtTest>

// QTest::addColumn and QFETCH need the column type known to Qt's meta-type system.
Q_DECLARE_METATYPE(Workbook::DateKind)

using Workbook::DateKind;

class WorkbookDatesTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<DateKind>("kind");
        QTest::newRow("iso date") << "yyyy-mm-dd" << DateKind::date;
        // Here mm means minutes because it follows h, while in the row above it is a month. In
        // mm:ss the seconds after it decide.
        QTest::newRow("date and time") << "d/m/yyyy h:mm" << DateKind::dateTime;
        QTest::newRow("elapsed hours") << "[h]:mm:ss" << DateKind::time;
        QTest::newRow("minutes and seconds") << "mm:ss" << DateKind::time;
        QTest::newRow("am/pm") << "h:mm AM/PM" << DateKind::time;
        QTest::newRow("month alone") << "mmm" << DateKind::date;
        // The E is an exponent. In the rows below, a d inside quotes, in [Red] or after a
        // backslash is no day either, yet brackets cannot all be ignored: [h] above makes a time.
        QTest::newRow("scientific") << "0.00E+00" << DateKind::none;
        QTest::newRow("general") << "General" << DateKind::none;
        QTest::newRow("quoted word") << "\"days\" 0" << DateKind::none;
        QTest::newRow("colour") << "[Red]0.00" << DateKind::none;
        QTest::newRow("locale tag") << "[$-409]m/d/yy h:mm AM/PM" << DateKind::dateTime;
        QTest::newRow("escaped d") << "\\d0" << DateKind::none;
        QTest::newRow("currency tag") << "#,##0.00\\ [$€]" << DateKind::none;
        QTest::newRow("percent") << "0.0%" << DateKind::none;
    }
    void formatCodes()
    {
        QFETCH(QString, code);
        QFETCH(DateKind, kind);
        QCOMPARE(Workbook::kind(code), kind);
    }

    void builtInFormats_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<DateKind>("kind");
        QTest::newRow("14") << 14 << DateKind::date;
        QTest::newRow("20") << 20 << DateKind::time;
        QTest::newRow("22") << 22 << DateKind::dateTime;
        QTest::newRow("47") << 47 << DateKind::time;
        QTest::newRow("48") << 48 << DateKind::none;
        QTest::newRow("49") << 49 << DateKind::none;
        QTest::newRow("58") << 58 << DateKind::date;
        QTest::newRow("59") << 59 << DateKind::none;
        QTest::newRow("0") << 0 << DateKind::none;
    }
    void builtInFormats()
    {
        QFETCH(int, id);
        QFETCH(DateKind, kind);
        QCOMPARE(Workbook::builtInKind(id), kind);
    }

    void dates_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<DateKind>("kind");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QByteArray>("text");
        // The wrapping is needed: Qt Test turns a bare literal into a QString, which would not
        // match a QByteArray column.
        QTest::newRow("date") << QByteArray("45000") << DateKind::date << false
                              << QByteArray("2023-03-15");
        QTest::newRow("date and time") << QByteArray("45000.5") << DateKind::dateTime << false
                                       << QByteArray("2023-03-15 12:00:00");
        QTest::newRow("time of day")
            << QByteArray("0.75") << DateKind::time << false << QByteArray("18:00:00");
        // 1.25 is one day after 1899-12-30 plus 6 hours. From one day up, a time is written with
        // its date.
        QTest::newRow("time with a day")
            << QByteArray("1.25") << DateKind::time << false << QByteArray("1899-12-31 06:00:00");
        // 0.9999999 of a day is 86399.99136 seconds, which rounds to 86400, so the carry goes into
        // the day.
        QTest::newRow("rounds to a day") << QByteArray("0.9999999") << DateKind::time << false
                                         << QByteArray("1899-12-31 00:00:00");
        QTest::newRow("1904 zero")
            << QByteArray("0") << DateKind::date << true << QByteArray("1904-01-01");
        QTest::newRow("1900 zero")
            << QByteArray("0") << DateKind::date << false << QByteArray("1899-12-30");
        // Days count straight on from 1899-12-30, so 28 February and 1 March 1900 are neighbours,
        // at 60 and 61.
        QTest::newRow("serial 60")
            << QByteArray("60") << DateKind::date << false << QByteArray("1900-02-28");
        QTest::newRow("serial 61")
            << QByteArray("61") << DateKind::date << false << QByteArray("1900-03-01");
        // Input that gives no date comes back unchanged: negative serials, 2958466 (the day after
        // 9999-12-31) and text that is not a number.
        QTest::newRow("negative") << QByteArray("-1") << DateKind::date << false
                                  << QByteArray("-1");
        QTest::newRow("past 9999")
            << QByteArray("2958466") << DateKind::date << false << QByteArray("2958466");
        QTest::newRow("not a number")
            << QByteArray("abc") << DateKind::date << false << QByteArray("abc");
        // A date drops its fraction; rounding up here would leave the valid range.
        QTest::newRow("last day") << QByteArray("2958465.99999") << DateKind::date << false
                                  << QByteArray("9999-12-31");
        QTest::newRow("exponent") << QByteArray("4.5E+4") << DateKind::date << false
                                  << QByteArray("2023-03-15");
    }
    void dates()
    {
        QFETCH(QByteArray, number);
        QFETCH(DateKind, kind);
        QFETCH(bool, date1904);
        QFETCH(QByteArray, text);
        QCOMPARE(Workbook::date(number, kind, date1904), text);
    }

    void shortestTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        // Values written without an exponent keep a decimal point, even whole ones. 1e15 is still
        // spelled out and 1e20 is not.
        QTest::newRow("whole") << 3.0 << QByteArray("3.0");
        QTest::newRow("tenth") << 0.3 << QByteArray("0.3");
        QTest::newRow("negative") << -1.25 << QByteArray("-1.25");
        QTest::newRow("large") << 1e20 << QByteArray("1e+20");
        QTest::newRow("small") << 1.5e-7 << QByteArray("1.5e-07");
        QTest::newRow("fifteen digits") << 1e15 << QByteArray("1000000000000000.0");
    }
    void shortestTexts()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(Workbook::shortest(value), text);
    }
};

TESSARY_TEST(WorkbookDatesTests);
#include "WorkbookDatesTests.moc"
