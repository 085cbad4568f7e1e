/*
 * Opens the date window on one column of a CSV table, waits until the column has been looked at,
 * then picks forms by key and compares the preview with fixed texts. Most tests go through
 * opened(), check that reading() holds a result, and read the preview with rewritten(). Preview
 * and table change some time after a key press, so those comparisons are retried. The last test
 * carries the change through to the table and undoes it. The default locale is fixed around each
 * test, because texts are compared word for word.
 */
#include "Model/Sheet/UndoManager.h"
#include "ReworkSupport.h"
#include "TestRegistry.h"
#include "Tools/DatesView.h"
#include "Tools/Glimpse.h"
#include "Views/FigureLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// Change Date Format in its window over a table open in the shown main window, driven by keys.
// The rewritten values are Python's strptime and strftime of the same values
// (fixtures/README.md).
class ReworkDatesTests final : public QObject {
    Q_OBJECT

    // The column's rewritten values in the preview.
    static QStringList rewritten(const DatesView &view)
    {
        // A preview row holds the old value at 0 and the new one at 1. Just the first few rows are
        // shown there, so this isn't the whole column. value(1) gives an empty text for a row
        // without a second entry, where an index would fail.
        QStringList values;
        for (const QStringList &row : view.glimpse()->shownTexts())
            values.append(row.value(1));
        return values;
    }

    static QStringList items(const QComboBox *menu)
    {
        // Keeps the menu's order, so a comparison with a list checks the order of the entries too.
        QStringList list;
        for (int at = 0; at < menu->count(); ++at)
            list.append(menu->itemText(at));
        return list;
    }

    static DatesView *opened(ReworkWindowed &w, int column)
    {
        DatesView *view = w.open<DatesView>({Rework::Tool::dates, column});
        // Waits for looked() and not for reading(), because a column that isn't dates ends up
        // looked at without a reading. Running out of time gives a warning and still returns the
        // view, so callers have to check reading() themselves. The view can also be null.
        if (view && !QTest::qWaitFor([view] { return view->looked(); }))
            qWarning("the dates weren't read");
        return view;
    }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row. With US English as the default, text
    // that follows the default locale reads the same on every machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void readForms_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("values");
        // Each day is above 12 (31, 15 and 29), so none of the three can be read with day and
        // month swapped. The last is a leap day.
        const QStringList iso{"2026-12-31", "2027-01-15", "2024-02-29"};
        // This column is already year first, so the preview starts on day/month/year. The other
        // columns start on the year-first form and share the same expected values.
        QTest::newRow("%Y-%m-%d") << 0 << "%Y-%m-%d"
                                  << QStringList{"31/12/2026", "15/01/2027", "29/02/2024"};
        QTest::newRow("%Y/%m/%d") << 1 << "%Y/%m/%d" << iso;
        QTest::newRow("%d/%m/%Y") << 2 << "%d/%m/%Y" << iso;
        QTest::newRow("%m/%d/%Y") << 3 << "%m/%d/%Y" << iso;
        QTest::newRow("%d.%m.%Y") << 4 << "%d.%m.%Y" << iso;
        QTest::newRow("%d-%m-%Y") << 5 << "%d-%m-%Y" << iso;
        QTest::newRow("%m-%d-%Y") << 6 << "%m-%d-%Y" << iso;
        // Two-digit years have to land in this century: 26 is read as 2026.
        QTest::newRow("%d/%m/%y") << 7 << "%d/%m/%y" << iso;
        QTest::newRow("%m/%d/%y") << 8 << "%m/%d/%y" << iso;
        QTest::newRow("%d.%m.%y") << 9 << "%d.%m.%y" << iso;
        QTest::newRow("%d %b %Y") << 10 << "%d %b %Y" << iso;
        QTest::newRow("%b %d, %Y") << 11 << "%b %d, %Y" << iso;
        QTest::newRow("%d %B %Y") << 12 << "%d %B %Y" << iso;
        QTest::newRow("%B %d, %Y") << 13 << "%B %d, %Y" << iso;
        QTest::newRow("%d-%b-%Y") << 14 << "%d-%b-%Y" << iso;
        QTest::newRow("%d-%b-%y") << 15 << "%d-%b-%y" << iso;
        // Eight digits without a separator have to be read as a date and not as a plain number.
        QTest::newRow("%Y%m%d") << 16 << "%Y%m%d" << iso;
    }
    void readForms()
    {
        QFETCH(int, column);
        QFETCH(QString, form);
        QFETCH(QStringList, values);
        ReworkWindowed w(QStringLiteral("dates.csv"));
        DatesView *view = opened(w, column);
        QVERIFY(view);
        QVERIFY(view->reading());
        // Tests for membership, since more than one style can fit the same column, as the "either
        // order" row of readAs shows.
        QVERIFY(view->reading()->styles.contains(DateStyle{form}));
        QCOMPARE(view->reading()->dates, 3);
        // One value in each column isn't a date, and it mustn't keep the column from being read.
        QCOMPARE(view->reading()->others, 1);
        // Nothing has been chosen yet, so this is the form the window starts with.
        QTRY_COMPARE(rewritten(*view), values);
    }

    void writtenForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("keepsTime");
        QTest::addColumn<QStringList>("values");
        // The time follows the date after a space, in the same 24-hour form whichever date form is
        // picked.
        QTest::newRow("%Y-%m-%d") << "%Y-%m-%d" << true
                                  << QStringList{"2026-12-31 18:30:00", "2027-01-15 07:05:09",
                                                 "2024-02-29 00:00:01"};
        QTest::newRow("%d/%m/%Y") << "%d/%m/%Y" << true
                                  << QStringList{"31/12/2026 18:30:00", "15/01/2027 07:05:09",
                                                 "29/02/2024 00:00:01"};
        QTest::newRow("%m/%d/%Y") << "%m/%d/%Y" << true
                                  << QStringList{"12/31/2026 18:30:00", "01/15/2027 07:05:09",
                                                 "02/29/2024 00:00:01"};
        QTest::newRow("%d.%m.%Y") << "%d.%m.%Y" << true
                                  << QStringList{"31.12.2026 18:30:00", "15.01.2027 07:05:09",
                                                 "29.02.2024 00:00:01"};
        // %-d writes the day without a leading zero. These days all have two digits, so the
        // difference shows in storedTimes, where the fifth comes out as "5 Jan 2027".
        QTest::newRow("%-d %b %Y")
            << "%-d %b %Y" << true
            << QStringList{"31 Dec 2026 18:30:00", "15 Jan 2027 07:05:09", "29 Feb 2024 00:00:01"};
        QTest::newRow("%b %-d, %Y") << "%b %-d, %Y" << true
                                    << QStringList{"Dec 31, 2026 18:30:00", "Jan 15, 2027 07:05:09",
                                                   "Feb 29, 2024 00:00:01"};
        QTest::newRow("%-d %B %Y")
            << "%-d %B %Y" << true
            << QStringList{"31 December 2026 18:30:00", "15 January 2027 07:05:09",
                           "29 February 2024 00:00:01"};
        QTest::newRow("%B %-d, %Y")
            << "%B %-d, %Y" << true
            << QStringList{"December 31, 2026 18:30:00", "January 15, 2027 07:05:09",
                           "February 29, 2024 00:00:01"};
        // With the time box unticked the same values lose their time and keep the date form.
        QTest::newRow("%-d %b %Y without the time")
            << "%-d %b %Y" << false << QStringList{"31 Dec 2026", "15 Jan 2027", "29 Feb 2024"};
        QTest::newRow("%d.%m.%Y without the time")
            << "%d.%m.%Y" << false << QStringList{"31.12.2026", "15.01.2027", "29.02.2024"};
    }
    void writtenForms()
    {
        QFETCH(QString, form);
        QFETCH(bool, keepsTime);
        QFETCH(QStringList, values);
        ReworkWindowed w(QStringLiteral("dates.csv"));
        // Columns 0 to 16 are the date-only ones of readForms; this one has times as well.
        DatesView *view = opened(w, 17);
        QVERIFY(view && view->reading());
        QVERIFY(view->reading()->hasTime);
        QVERIFY(view->timeBox()->isVisible());
        QVERIFY(view->timeBox()->isChecked());
        // Already year first: the form to write starts at day/month/year.
        QCOMPARE(view->writeChoice()->currentText(), QStringLiteral("31/12/2026"));
        // The menu lists example dates instead of patterns, so the pattern is turned into its
        // example first: "%d.%m.%Y" is found under "31.12.2026".
        choose(view->writeChoice(), DateStyle{form}.example());
        QCOMPARE(view->style(), DateStyle{form});
        if (!keepsTime) {
            // The box starts ticked, so a single toggle drops the time.
            toggle(view->timeBox());
            QVERIFY(!view->keepsTime());
        }
        QTRY_COMPARE(rewritten(*view), values);
    }

    void readAs_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("choices"); // empty: no choice shown
        QTest::addColumn<QString>("writeAs");
        QTest::addColumn<QStringList>("values");
        // 31/12/2026 rules out month first for the whole column, so 05/01/2027, which alone could
        // be either, is read as 5 January. The n/a passes through unchanged.
        QTest::newRow("day first only")
            << QByteArray("when\n31/12/2026\n05/01/2027\nn/a\n") << QStringList() << "2026-12-31"
            << QStringList{"2026-12-31", "2027-01-05", "n/a"};
        // No value has a part above 12, so both orders fit and the choice appears. Day first is
        // preselected: 01/02/2026 becomes 2026-02-01.
        QTest::newRow("either order")
            << QByteArray("when\n01/02/2026\n03/04/2026\nn/a\n")
            << QStringList{"Day first (31/12/2026)", "Month first (12/31/2026)"} << "2026-12-31"
            << QStringList{"2026-02-01", "2026-04-03", "n/a"};
        QTest::newRow("year first")
            << QByteArray("when\n2026-12-31\n2027-01-05\nn/a\n") << QStringList() << "31/12/2026"
            << QStringList{"31/12/2026", "05/01/2027", "n/a"};
        // The same dates as in the row above, without the n/a among them.
        QTest::newRow("stored dates")
            << QByteArray("when\n2026-12-31\n2027-01-05\n") << QStringList() << "31/12/2026"
            << QStringList{"31/12/2026", "05/01/2027"};
    }
    void readAs()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, choices);
        QFETCH(QString, writeAs);
        QFETCH(QStringList, values);
        ReworkWindowed w(QStringLiteral("d.csv"), file);
        DatesView *view = opened(w, 0);
        QVERIFY(view && view->reading());
        QCOMPARE(view->subject(), QStringLiteral("when"));
        // The reading choice is there just when the column leaves the order open.
        QCOMPARE(view->readChoice()->isVisible(), !choices.isEmpty());
        if (!choices.isEmpty()) {
            QCOMPARE(items(view->readChoice()), choices);
            QCOMPARE(view->readChoice()->currentText(), choices.first());
        }
        // The form to write starts on one that differs from the form read: day/month/year for
        // year-first columns, year first for the others.
        QCOMPARE(view->writeChoice()->currentText(), writeAs);
        QCOMPARE(items(view->writeChoice()),
                 (QStringList{"2026-12-31", "31/12/2026", "12/31/2026", "31.12.2026", "31 Dec 2026",
                              "Dec 31, 2026", "31 December 2026", "December 31, 2026"}));
        // These columns hold no times, so there is no time to keep or drop.
        QVERIFY(!view->timeBox()->isVisible());
        QTRY_COMPARE(rewritten(*view), values);
        QVERIFY(view->actionButton()->isEnabled());
        // Just the "either order" row gets here, so its values can be written out: with month
        // first, 01/02/2026 now becomes 2026-01-02.
        if (choices.size() > 1) {
            choose(view->readChoice(), choices.at(1));
            QTRY_COMPARE(rewritten(*view), (QStringList{"2026-01-02", "2026-03-04", "n/a"}));
        }
    }

    void storedTimes()
    {
        ReworkWindowed w(QStringLiteral("t.csv"), "at\n2026-12-31 18:30:00\n2027-01-05 00:00:00\n");
        // Makes sure the table holds real timestamps. Were the column loaded as text, the test
        // would pass through the reading of texts instead.
        QVERIFY(w.sheet->base().columns.first().type.startsWith(QStringLiteral("TIMESTAMP")));
        DatesView *view = opened(w, 0);
        QVERIFY(view && view->reading());
        QVERIFY(!view->readChoice()->isVisible());
        QVERIFY(view->timeBox()->isVisible());
        QVERIFY(view->timeBox()->isChecked());
        choose(view->writeChoice(), QStringLiteral("31 Dec 2026"));
        // Midnight is still written as 00:00:00 while the time is kept.
        QTRY_COMPARE(rewritten(*view),
                     (QStringList{"31 Dec 2026 18:30:00", "5 Jan 2027 00:00:00"}));
        toggle(view->timeBox());
        QTRY_COMPARE(rewritten(*view), (QStringList{"31 Dec 2026", "5 Jan 2027"}));
    }

    void othersNote_data()
    {
        QTest::addColumn<qint64>("others");
        QTest::addColumn<QString>("note");
        // With no such cells the note is empty, so there is nothing to say.
        QTest::newRow("none") << qint64(0) << QString();
        // One cell takes "isn't", "a date" and "stays"; from there on the whole sentence turns
        // plural, and thousands are grouped.
        QTest::newRow("one") << qint64(1) << "1 cell isn't a date and stays as it is.";
        QTest::newRow("grouped") << qint64(1250)
                                 << "1,250 cells aren't dates and stay as they are.";
    }
    void othersNote()
    {
        QFETCH(qint64, others);
        QFETCH(QString, note);
        QCOMPARE(DatesView::othersNote(others), note);
    }

    void order_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("label");
        // The label names the order when day and month are both numbers, followed by 31 December
        // 2026 written in that pattern.
        QTest::newRow("day first") << "%d/%m/%Y"
                                   << "Day first (31/12/2026)";
        QTest::newRow("month first") << "%m/%d/%Y"
                                     << "Month first (12/31/2026)";
        // A time in the pattern shows up in the example as 18:30, and the separators are kept.
        QTest::newRow("with a time") << "%m-%d-%Y %H:%M"
                                     << "Month first (12-31-2026 18:30)";
        // A month written as a word can't be mistaken for a day, so the label is the example
        // alone.
        QTest::newRow("a day without its zero") << "%-d %b %Y"
                                                << "31 Dec 2026";
        QTest::newRow("no month number") << "%d %B %Y"
                                         << "31 December 2026";
    }
    void order()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, label);
        QCOMPARE(DatesView::order(DateStyle{pattern}), label);
    }

    void notDates_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("column");
        QTest::newRow("numbers") << QByteArray("n\n1\n2\n") << 0;
        // One date among three values is too few for the column to count as dates.
        QTest::newRow("mostly words") << QByteArray("w\n2026-12-31\nx\ny\n") << 0;
        // Column 3 of a table with one column has to end in the same message as a column of words.
        QTest::newRow("a position the table hasn't") << QByteArray("w\n2026-12-31\n") << 3;
    }
    void notDates()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, column);
        ReworkWindowed w(QStringLiteral("n.csv"), file);
        // Past the model's check, as a stale request would come.
        w.m->setReworking(Rework{QUuid::createUuid(), w.sheet, {Rework::Tool::dates, column}});
        // The window is taken without waiting, so it has to exist as soon as setReworking returns.
        // The cast gives null if another kind of window is open.
        auto *view = qobject_cast<DatesView *>(w.window->reworkWindow());
        QVERIFY(view);
        // Looking has to finish here too, although no reading comes out of it.
        QTRY_VERIFY(view->looked());
        QCOMPARE(view->status()->text(),
                 QStringLiteral("Most of this column doesn't read as dates."));
        QVERIFY(view->status()->isVisible());
        QVERIFY(!view->writeChoice()->isVisible());
        QVERIFY(!view->actionButton()->isEnabled());
        // Return does nothing while the button is disabled, so the window stays open. In
        // changeAndUndo the same key carries out the change and closes it.
        press(Qt::Key_Return);
        QVERIFY(w.window->reworkWindow());
    }

    // Until the reading comes: its line, and nothing to press.
    void beforeTheReading()
    {
        ReworkWindowed w(QStringLiteral("d.csv"), "when\n31/12/2026\nn/a\n");
        // The view is built directly and no events are processed before the next checks, so they
        // see it in its waiting state. Going through opened() would wait past that state.
        DatesView view(w.sheet, 0);
        QCOMPARE(view.status()->text(), QStringLiteral("Reading the dates…"));
        QVERIFY(!view.looked());
        QVERIFY(!view.actionButton()->isEnabled());
        QCOMPARE(view.action(), QStringLiteral("Change"));
        view.show();
        // From here events run, so the reading can arrive; it enables the button and takes the
        // status line away.
        QTRY_VERIFY(view.reading());
        QVERIFY(view.actionButton()->isEnabled());
        QVERIFY(view.status()->isHidden());
    }

    // The column keeps its name and place, its dates rewritten in every row, the rest as it was.
    void changeAndUndo()
    {
        ReworkWindowed w(QStringLiteral("d.csv"),
                         "id,when,note\n1,31/12/2026,a\n2,n/a,b\n3,05/01/2027,c\n4,,d\n");
        // Filters the table to its first row. The preview follows the filter, while the note and
        // the change itself cover all four rows.
        auto keeping = w.sheet->keepOnly({0});
        // The filter has to be in place before the window opens, or the preview could start from
        // unfiltered rows.
        await(std::move(keeping));
        DatesView *view = opened(w, 1);
        QVERIFY(view && view->reading());
        // Counts the n/a in the second row although the filter leaves that row out. The empty cell
        // in the fourth row isn't counted.
        QCOMPARE(view->note()->text(), QStringLiteral("1 cell isn't a date and stays as it is."));
        QVERIFY(view->note()->isVisible());
        QTRY_COMPARE(rewritten(*view), QStringList{"2026-12-31"});
        press(Qt::Key_Return);
        // The change is finished some time after the key, and the window closing is the sign to
        // wait for before reading the table.
        QTRY_VERIFY(!w.window->reworkWindow());
        QCOMPARE(w.names(), (QStringList{"id", "when", "note"}));
        // Rows outside the filter are rewritten too: 05/01/2027 becomes 2027-01-05, day first
        // because of the 31/12 in the first row. The n/a stays, and the empty cell, shown as ∅,
        // stays missing.
        QCOMPARE(w.column(QStringLiteral("when")),
                 (QStringList{"2026-12-31", "n/a", "2027-01-05", "∅"}));
        QCOMPARE(w.window->undoManager()->undoTitle(), QStringLiteral("Undo Change Date Format"));
        w.window->undoManager()->undo();
        // Undo brings back the original texts, not dates written again in some form, and it too
        // takes effect after a delay.
        QTRY_COMPARE(w.column(QStringLiteral("when")),
                     (QStringList{"31/12/2026", "n/a", "05/01/2027", "∅"}));
        QCOMPARE(w.names(), (QStringList{"id", "when", "note"}));
    }
};

// The moc file included next needs the full class above it.
TESSARY_TEST(ReworkDatesTests);
#include "ReworkDatesTests.moc"
