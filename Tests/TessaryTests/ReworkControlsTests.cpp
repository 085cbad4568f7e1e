/*
 * Builds a column checklist, a rows preview and a separator field one at a time, works them with
 * key events and compares what they show and signal with fixed values. Each test fills its widget
 * first and then hands it to shown(), which sizes it from its size hint and waits until its window
 * is active, since keys reach the widget that has the focus. Signal spies are attached after the
 * starting state is set, so they count what the test itself causes. The _data functions supply the
 * rows that the test of the same name fetches.
 */
#include "ReworkSupport.h"
#include "TestRegistry.h"
#include "Tools/ColumnTicks.h"
#include "Tools/Glimpse.h"
#include "Tools/SeparatorField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using Names = QSet<QString>;
// Makes Rows known to Qt's metatype system, through which addColumn<Rows> and QFETCH store a test
// row's value and check its type.
Q_DECLARE_METATYPE(Rows)

// The pieces the rework tools share, shown offscreen and driven by keys: the column checklist,
// the preview of the first rows and the separator choice.
class ReworkControlsTests final : public QObject {
    Q_OBJECT

    static QList<ColumnInfo> columns(int count)
    {
        // Names count from one: columns(3) gives c1, c2 and c3, and columns(0) an empty list.
        QList<ColumnInfo> list;
        for (int at = 1; at <= count; ++at)
            list.append({QStringLiteral("c%1").arg(at), QStringLiteral("VARCHAR")});
        return list;
    }

    static void shown(QWidget &widget)
    {
        // The height comes from the size hint at this moment, so content has to be set before the
        // call or the widget keeps the height of its empty state.
        widget.resize(400, widget.sizeHint().height());
        widget.show();
        widget.activateWindow();
        // A failed QVERIFY returns from this helper alone: the failure is recorded, but the
        // calling test carries on.
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }

private Q_SLOTS:
    void ticksHeight_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scrolls");
        // Heights follow 12 + 24 for each column: three give 12 + 72 = 84, eight give 12 + 192 =
        // 204. Nine would need 228, so the list stops at 216 and scrolls from there on.
        QTest::newRow("none") << 0 << 12 << false;
        QTest::newRow("three") << 3 << 84 << false;
        QTest::newRow("eight") << 8 << 204 << false;
        QTest::newRow("nine") << 9 << 216 << true;
        QTest::newRow("forty") << 40 << 216 << true;
    }
    void ticksHeight()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QFETCH(bool, scrolls);
        ColumnTicks ticks;
        ticks.setColumns(columns(count));
        shown(ticks);
        QCOMPARE(ticks.height(), height);
        QScrollArea *area = ticks.findChild<QScrollArea *>();
        // The scroll range is set by the layout, which can settle after the window is active, so
        // this comparison is retried.
        QTRY_COMPARE(area->verticalScrollBar()->maximum() > 0, scrolls);
    }

    // Ticking changes only the name of its box: a name the list doesn't offer stays.
    void ticksKeepWhatTheyDontOffer()
    {
        ColumnTicks ticks;
        ticks.setColumns(columns(3));
        // The name "hidden" has no column, so it gets no box, yet it has to survive in the picked
        // set.
        ticks.setPicked({QStringLiteral("c1"), QStringLiteral("hidden")});
        shown(ticks);
        QVERIFY(ticks.box(QStringLiteral("c1"))->isChecked());
        QVERIFY(!ticks.box(QStringLiteral("c2"))->isChecked());
        QVERIFY(!ticks.box(QStringLiteral("hidden")));
        QSignalSpy changes(&ticks, &ColumnTicks::pickedChanged);
        toggle(ticks.box(QStringLiteral("c2")));
        QCOMPARE(changes.size(), 1);
        // The signal carries the whole new set, not just the name that changed, and "hidden" is
        // still in it.
        QCOMPARE(changes.at(0).at(0).value<Names>(),
                 (Names{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("hidden")}));
        // Toggling left the focus on c2, so Shift+Tab steps back to c1 and Space then unticks that
        // box.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), ticks.box(QStringLiteral("c1")));
        press(Qt::Key_Space);
        QCOMPARE(ticks.picked(), (Names{QStringLiteral("c2"), QStringLiteral("hidden")}));
        // The tool's own set, put back, moves no box by itself.
        ticks.setPicked({});
        // Still two signals, one for c2 and one for c1: setPicked({}) clears c2's box without
        // sending a third.
        QCOMPARE(changes.size(), 2);
        QVERIFY(!ticks.box(QStringLiteral("c2"))->isChecked());
    }

    void aLongNameIsCutInTheMiddle()
    {
        // 10 + 200 + 8 = 218 characters, far more than fits in the 400 pixels that shown() gives.
        const QString name =
            QStringLiteral("beginning_") + QString(200, u'x') + QStringLiteral("_the_end");
        ColumnTicks ticks;
        ticks.setColumns({{name, QStringLiteral("VARCHAR")}});
        shown(ticks);
        // The box is found by the full name, whatever its shortened text says.
        QCheckBox *box = ticks.box(name);
        QTRY_VERIFY(box->text().contains(u'…'));
        QVERIFY(box->text().startsWith(QStringLiteral("beginning_")));
        QVERIFY(box->text().endsWith(QStringLiteral("_the_end")));
        QCOMPARE(box->toolTip(), name);
        QVERIFY(box->width() <= ticks.width());
    }

    void glimpse_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<QStringList>>("texts");
        // Makes a cell that holds a text; a default Cell() is a missing value, which is a
        // different case below.
        const auto cell = [](const char *text) { return Cell(QString::fromUtf8(text)); };
        QTest::newRow("no rows") << Rows() << QList<QStringList>();
        Rows five;
        for (int at = 1; at <= 5; ++at)
            five.push_back({Cell(QString::number(at)), Cell(QStringLiteral("n%1").arg(at))});
        QTest::newRow("five rows, three shown")
            << five << QList<QStringList>{{"1", "n1"}, {"2", "n2"}, {"3", "n3"}};
        // A missing value in the first place shows as an empty text, but in a later place as an en
        // dash, as the next row has it.
        QTest::newRow("a missing old value")
            << Rows{{Cell(), cell("a"), cell("b")}} << QList<QStringList>{{"", "a", "b"}};
        QTest::newRow("a missing new value") << Rows{{cell("a,,b"), cell("a"), Cell(), cell("b")}}
                                             << QList<QStringList>{{"a,,b", "a", "\u2013", "b"}};
        QTest::newRow("only the old value") << Rows{{cell("x")}} << QList<QStringList>{{"x"}};
        // A row without cells still yields one empty text, unlike having no rows at all.
        QTest::newRow("an empty row") << Rows{{}} << QList<QStringList>{{""}};
    }
    void glimpse()
    {
        QFETCH(Rows, rows);
        QFETCH(QList<QStringList>, texts);
        Glimpse preview;
        preview.setRows(rows);
        shown(preview);
        QCOMPARE(preview.shownTexts(), texts);
        // The height is the same for each data row, from no rows to five, so it doesn't follow the
        // content.
        QCOMPARE(preview.height(), 88);
        QCOMPARE(preview.accessibleName(), QStringLiteral("What the first rows become"));
        // Drawn without a fault whatever it holds.
        QVERIFY(!preview.grab().isNull());
    }

    void separatorField_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("chosen"); // a menu entry chosen with the keys, or none
        QTest::addColumn<QString>("typed");  // typed into the field then, or none
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("shown"); // the menu's entry afterwards
        QTest::addColumn<bool>("field");
        QTest::newRow("starts on a space") << " "
                                           << ""
                                           << ""
                                           << " "
                                           << "Space" << false;
        QTest::newRow("comma and space") << " "
                                         << "Comma and space"
                                         << ""
                                         << ", "
                                         << "Comma and space" << false;
        QTest::newRow("line break") << " "
                                    << "Line break"
                                    << ""
                                    << "\n"
                                    << "Line break" << false;
        // Choosing Other drops the space held before: the mark becomes empty and the field
        // appears.
        QTest::newRow("other empties it") << " "
                                          << "Other"
                                          << ""
                                          << ""
                                          << "Other" << true;
        // The typed comma becomes the mark while the menu stays on Other, so the field isn't taken
        // away during typing.
        QTest::newRow("a comma typed after other") << " "
                                                   << "Other"
                                                   << ","
                                                   << ","
                                                   << "Other" << true;
        // No entry stands for "::", so the menu starts on Other with the field showing it.
        QTest::newRow("a mark of its own") << "::"
                                           << ""
                                           << ""
                                           << "::"
                                           << "Other" << true;
        // The text "other" is a mark like any other, not a request for an empty field.
        QTest::newRow("the word other") << "other"
                                        << ""
                                        << ""
                                        << "other"
                                        << "Other" << true;
        QTest::newRow("a known entry hides the field") << "::"
                                                       << "Slash"
                                                       << ""
                                                       << "/"
                                                       << "Slash" << false;
    }
    void separatorField()
    {
        QFETCH(QString, start);
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, mark);
        QFETCH(QString, shown);
        QFETCH(bool, field);
        SeparatorField separator(start);
        // The fetched variable named shown hides the helper of that name, so the class name is
        // needed to call it.
        ReworkControlsTests::shown(separator);
        QSignalSpy changes(&separator, &SeparatorField::markChanged);
        if (!chosen.isEmpty())
            choose(separator.choice(), chosen);
        if (!typed.isEmpty()) {
            // Choosing Other has to move the focus into the field by itself.
            QCOMPARE(QApplication::focusWidget(), separator.field());
            QTest::keyClicks(separator.field(), typed);
        }
        QCOMPARE(separator.mark(), mark);
        QCOMPARE(separator.choice()->currentText(), shown);
        QCOMPARE(separator.field()->isVisible(), field);
        if (field)
            QCOMPARE(separator.field()->text(), mark);
        // Starting on a mark sends no signal; choosing or typing sends at least one.
        QCOMPARE(changes.isEmpty(), chosen.isEmpty() && typed.isEmpty());
        // Choosing Other and then typing can signal more than once, so just the last signal has to
        // carry the final mark.
        if (!changes.isEmpty())
            QCOMPARE(changes.last().at(0).toString(), mark);
        // The count holds for each start, so a mark such as "::" adds no entry of its own.
        QCOMPARE(separator.choice()->count(), 11);
    }
};

// Q_OBJECT in a .cpp file needs its moc output compiled with the class, so the include that
// follows has to stay below it.
TESSARY_TEST(ReworkControlsTests);
#include "ReworkControlsTests.moc"
