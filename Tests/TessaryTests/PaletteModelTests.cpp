/*
 * Drives the palette's model with small fixed lists of items, so that ranking, highlight and key
 * handling can be checked without any tables. Tests of pure model behaviour build a PaletteModel
 * from a function that returns the items, open it, change text or highlight and read back
 * matches() and selected(). Tests of keys use Shown, which puts the palette over a real window and
 * sends key events to the palette's field or to a spin box below it. The model gathers when it
 * opens, so items have to be ready before open() is called.
 */
#include "Icons.h"
#include "PaletteSupport.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {

using Item = PaletteModel::Item;
using Kind = PaletteModel::Kind;

// Makes an item with an id of its own, so that two items may share a title, as in ranking(), and
// still differ. Without a run function the item is fit for listing but not for running.
Item item(const QString &title, Kind kind = Kind::action, std::function<void()> run = {})
{
    // Counts on across the tests of one process, so no test may rely on a particular id.
    static int made = 0;
    return {QStringLiteral("test:%1").arg(++made),
            kind,
            title,
            QString(),
            Icons::table(),
            std::move(run)};
}

QStringList titles(const QList<PaletteModel::Match> &matches)
{
    QStringList found;
    for (const PaletteModel::Match &match : matches)
        found.append(match.item.title);
    return found;
}

// A palette over fixed items shown over its window, with a spin box beneath the panel, so that
// a key let through can be seen to arrive.
struct Shown : ShownPalette {
    // The window comes from the base, which is built before this member, and as the parent it
    // deletes the spin box.
    QSpinBox *spin = new QSpinBox(&window);

    explicit Shown(const QList<Item> &offered)
        : ShownPalette([offered] { return offered; })
    {
        // A child added to a window already on screen stays hidden until it is shown itself, and a
        // hidden widget cannot take the focus.
        spin->show();
    }
    QLineEdit *field() const { return view->field(); }
};

} // namespace

// The palette model: the keys it takes while open and those it lets through, the highlight's
// bounds, the ranking (ties, the cap, blank queries) and what opening, closing and running do.
class PaletteModelTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row sends one key to an open palette of twelve matches with text "ab" and the fourth
    // highlighted, then gives the state expected afterwards. Keys and modifiers are held as ints
    // and cast back in keys().
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("selected"); // afterwards, from 3
        QTest::addColumn<QString>("text"); // afterwards, from "ab"
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("ran"); // the highlighted item
        const int none = Qt::NoModifier;
        const int control = Qt::ControlModifier;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 4 << "ab" << true << false;
        QTest::newRow("Up") << int(Qt::Key_Up) << none << 2 << "ab" << true << false;
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 2 << "ab" << true
                                  << false;
        // A page is eight rows: 3 + 8 = 11 is the last of the twelve, and 3 - 8 = -5 is held at 0.
        QTest::newRow("PgDn") << int(Qt::Key_PageDown) << none << 11 << "ab" << true << false;
        QTest::newRow("PgUp") << int(Qt::Key_PageUp) << none << 0 << "ab" << true << false;
        // With Ctrl, P and N move the highlight like Up and Down and must not reach the field, so
        // the text stays "ab". The plain letters further down are typed instead.
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << control << 2 << "ab" << true << false;
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << control << 4 << "ab" << true << false;
        // The same keys add a row when the table has them; an open palette takes them as a move
        // down.
        QTest::newRow("Ctrl+Shift+N")
            << int(Qt::Key_N) << int(Qt::ControlModifier | Qt::ShiftModifier) << 4 << "ab" << true
            << false;
        // Typed, the text changes and the first match is highlighted.
        QTest::newRow("p") << int(Qt::Key_P) << none << 0 << "abp" << true << false;
        QTest::newRow("n") << int(Qt::Key_N) << none << 0 << "abn" << true << false;
        // Closing leaves highlight and text as they were, so 3 and "ab" are still read from the
        // closed palette.
        QTest::newRow("Return") << int(Qt::Key_Return) << none << 3 << "ab" << false << true;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 3 << "ab" << false << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << 3 << "ab" << false << false;
        // The field handles this key. The text becomes "a", and as with any new text the highlight
        // goes back to the first match.
        QTest::newRow("Backspace, passed on")
            << int(Qt::Key_Backspace) << none << 0 << "a" << true << false;
        // Moves the caret only; the text is the same, so the highlight stays at 3.
        QTest::newRow("Left, passed on") << int(Qt::Key_Left) << none << 3 << "ab" << true << false;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(bool, open);
        QFETCH(bool, ran);
        QString run;
        QList<Item> items;
        // Numbers are padded to two digits, so the titles are equally long and tie in the ranking,
        // which keeps them in this order. The titles hold a, b, n and p, so "abn" and "abp" still
        // match after a letter is typed.
        for (int at = 1; at <= 12; ++at) {
            const QString title = QStringLiteral("abnp %1").arg(at, 2, 10, QLatin1Char('0'));
            items.append(item(title, Kind::action, [&run, title] { run = title; }));
        }
        Shown shown(items);
        // Focus arrives through the event loop, and the keys sent next are meant for a field that
        // has it.
        QTRY_COMPARE(QApplication::focusWidget(), shown.field());
        QTest::keyClicks(shown.field(), QStringLiteral("ab"));
        QCOMPARE(shown.palette.text(), QStringLiteral("ab"));
        QCOMPARE(shown.palette.matches().size(), 12);
        // Typing has put the highlight at 0, so this leads to index 3, which is the title "abnp
        // 04" as the titles count from 1.
        shown.palette.move(3);

        QTest::keyClick(shown.field(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown.palette.selected(), selected);
        QCOMPARE(shown.palette.text(), text);
        // The model and the field each hold the text, and the two must agree after keys from
        // either path.
        QCOMPARE(shown.field()->text(), text);
        QCOMPARE(shown.palette.isOpen(), open);
        // An empty string means that no item ran; for the two Enter keys it must be the
        // highlighted item and no other.
        QCOMPARE(run, ran ? QStringLiteral("abnp 04") : QString());
    }

    // Moves that would leave the list stop at its ends and do not wrap around.
    void moves_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("selected");
        QTest::newRow("Up on the first row") << 5 << 0 << -1 << 0;
        QTest::newRow("Down on the last row") << 5 << 4 << 1 << 4;
        QTest::newRow("PgDn from the first of five") << 5 << 0 << 8 << 4;
        QTest::newRow("PgUp from the last of five") << 5 << 4 << -8 << 0;
        // Adding this delta to 2 would overflow an int, so the bound must be applied without
        // forming that sum as an int.
        QTest::newRow("far past the end") << 5 << 2 << std::numeric_limits<int>::max() << 4;
        QTest::newRow("far past the start") << 5 << 2 << std::numeric_limits<int>::min() << 0;
        // With no rows the highlight stays at 0 and does not become -1, so 0 alone does not prove
        // that a row exists.
        QTest::newRow("an empty list") << 0 << 0 << 1 << 0;
    }
    void moves()
    {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, selected);
        QList<Item> items;
        for (int at = 0; at < count; ++at)
            items.append(item(QStringLiteral("row %1").arg(at)));
        PaletteModel palette([items] { return items; });
        palette.open();
        // Opening highlights row 0, so a move by this number lands on the row of the same index;
        // it is checked before the move under test.
        palette.move(from);
        QCOMPARE(palette.selected(), from);
        palette.move(delta);
        QCOMPARE(palette.selected(), selected);
        palette.close();
    }

    // Hover picks a valid row other than the highlighted one, and nothing else.
    void hover()
    {
        PaletteModel palette([] { return QList<Item>{item("a"), item("b"), item("c")}; });
        palette.open();
        // Created after open(), so signals sent while opening are not counted.
        QSignalSpy changes(&palette, &PaletteModel::selectedChanged);
        palette.hover(2);
        QCOMPARE(palette.selected(), 2);
        // Row 2 is highlighted already, 3 is one past the end and -1 lies before the start; none
        // of them may change the highlight or send a signal, which leaves one change in all.
        for (int index : {2, 3, -1})
            palette.hover(index);
        QCOMPARE(palette.selected(), 2);
        QCOMPARE(changes.size(), 1);
        palette.close();
    }

    // Better scores first; equal scores keep the gathering order.
    void ranking()
    {
        // The weakest match is gathered first, so the expected order cannot come from gathering
        // alone. "nothing" has no r and must drop out.
        PaletteModel palette([] {
            return QList<Item>{item("a border"), item("orders", Kind::table),
                               item("order_id", Kind::column), item("orders", Kind::recent),
                               item("nothing")};
        });
        palette.open();
        palette.setText(QStringLiteral("ord"));
        const QList<PaletteModel::Match> matches = palette.matches();
        // The shorter title scores higher; the two "orders" tie.
        QCOMPARE(titles(matches), (QStringList{"orders", "orders", "order_id", "a border"}));
        // The titles are the same, so the kinds show which "orders" came first: the table, as it
        // was gathered.
        QCOMPARE(matches.at(0).item.kind, Kind::table);
        QCOMPARE(matches.at(1).item.kind, Kind::recent);
        // Positions are indexes of the matched letters in the title: "ord" starts "orders" at 0,
        // but in "a border" it starts at 3.
        QCOMPARE(matches.at(0).positions, (QList<int>{0, 1, 2}));
        QCOMPARE(matches.at(3).positions, (QList<int>{3, 4, 5}));
        palette.close();
    }

    // Of more than 60 hits, the 60 best in order, though the weaker ones were gathered first.
    void capsAtSixty()
    {
        // One hundred items match and 60 may stay, so the cut must come after the ranking; made
        // earlier, it would let the thirty weak ones in. Among the strong ones the one-digit
        // titles are shorter and were gathered first, so score and gathering agree on the order 0
        // to 59.
        QList<Item> items;
        for (int at = 0; at < 30; ++at)
            items.append(item(QStringLiteral("weak zx %1").arg(at)));
        for (int at = 0; at < 70; ++at)
            items.append(item(QStringLiteral("zx %1").arg(at)));
        PaletteModel palette([items] { return items; });
        palette.open();
        palette.setText(QStringLiteral("zx"));
        const QList<PaletteModel::Match> matches = palette.matches();
        QCOMPARE(matches.size(), PaletteModel::cap);
        for (int at = 0; at < 60; ++at)
            QCOMPARE(matches.at(at).item.title, QStringLiteral("zx %1").arg(at));
        palette.close();
    }

    void blankQueries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("a tab and spaces") << " \t ";
    }
    // A blank query lists all but the columns, in gathering order, at most 60, nothing bold;
    // a letter brings the columns in, and taking it away hides them again.
    void blankQueries()
    {
        QFETCH(QString, text);
        // With the insertion below, the order is sales.csv, orders.csv, region, then the seventy
        // actions. Without the column, the first 60 are the two files and actions 0 to 57, so
        // "action 57" comes last.
        QList<Item> items = {item("sales.csv", Kind::table), item("region", Kind::column)};
        for (int at = 0; at < 70; ++at)
            items.append(item(QStringLiteral("action %1").arg(at)));
        items.insert(1, item("orders.csv", Kind::recent));
        PaletteModel palette([items] { return items; });
        palette.open();
        // Text that matches is set first, so that the blank text is a real change even in the
        // empty row; an opened palette starts with empty text, and setting the same again would do
        // nothing.
        palette.setText(QStringLiteral("r"));
        QVERIFY(titles(palette.matches()).contains(QStringLiteral("region")));
        palette.setText(text);
        const QList<PaletteModel::Match> matches = palette.matches();
        QCOMPARE(matches.size(), 60);
        QCOMPARE(titles(matches).mid(0, 3), (QStringList{"sales.csv", "orders.csv", "action 0"}));
        QCOMPARE(matches.last().item.title, QStringLiteral("action 57"));
        for (const PaletteModel::Match &match : matches) {
            QVERIFY(match.item.kind != Kind::column);
            QVERIFY(match.positions.isEmpty());
        }
        palette.close();
    }

    // The same text again re-ranks nothing and leaves the highlight.
    void theSameTextChangesNothing()
    {
        PaletteModel palette([] { return QList<Item>{item("ab 1"), item("ab 2"), item("ab 3")}; });
        palette.open();
        palette.setText(QStringLiteral("ab"));
        palette.move(2);
        // Both spies start after the first text is set, so they count just what the repeated text
        // causes.
        QSignalSpy texts(&palette, &PaletteModel::textChanged);
        QSignalSpy matches(&palette, &PaletteModel::matchesChanged);
        palette.setText(QStringLiteral("ab"));
        QCOMPARE(texts.size(), 0);
        QCOMPARE(matches.size(), 0);
        QCOMPARE(palette.selected(), 2);
        // A trailing blank makes a different text, so the items are ranked once more and the
        // highlight returns to the first.
        palette.setText(QStringLiteral("ab "));
        QCOMPARE(matches.size(), 1);
        QCOMPARE(palette.selected(), 0);
        palette.close();
    }

    // Opening an open palette gathers nothing and keeps the text and the highlight; the next
    // opening after a close gathers afresh and clears the text.
    void openingTwice()
    {
        int gathered = 0;
        // Counts how often the palette asks for its items, which is how a needless second
        // gathering would show.
        PaletteModel palette([&gathered] {
            ++gathered;
            return QList<Item>{item("ab 1"), item("ab 2"), item("ab 3")};
        });
        QSignalSpy opened(&palette, &PaletteModel::isOpenChanged);
        palette.open();
        palette.setText(QStringLiteral("ab"));
        palette.move(1);
        // The palette is open already: no second gathering, no second signal, and text and
        // highlight stay.
        palette.open();
        QCOMPARE(gathered, 1);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(palette.text(), QStringLiteral("ab"));
        QCOMPARE(palette.selected(), 1);
        palette.close();
        // Closing keeps the text; it is the next open() that clears it and puts the highlight back
        // to 0.
        QCOMPARE(palette.text(), QStringLiteral("ab"));
        palette.open();
        QCOMPARE(gathered, 2);
        QCOMPARE(palette.text(), QString());
        QCOMPARE(palette.selected(), 0);
        palette.close();
    }

    // When an item runs the palette is closed already and keys reach the window again.
    void runningClosesFirst()
    {
        // Empty until the item runs, so that an item that never ran is told apart from one that
        // ran with the palette closed.
        std::optional<bool> openWhenRun;
        // Set once shown is built. The item cannot run before Return is sent below, so the pointer
        // is valid by then.
        Shown *here = nullptr;
        Shown shown({item("first"), item("second", Kind::action, [&] {
                         openWhenRun = here->palette.isOpen();
                         // Sent from inside the running item: the spin box must get it at once,
                         // not just after run() has returned.
                         QTest::keyClick(here->spin, Qt::Key_Up);
                     })});
        here = &shown;
        // The focus is put beneath the panel on purpose: an open palette must take Down and Return
        // even when they are sent to another widget of the window.
        shown.spin->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), shown.spin);
        QTest::keyClick(shown.spin, Qt::Key_Down);
        QCOMPARE(shown.palette.selected(), 1);
        QCOMPARE(shown.spin->value(), 0);
        QTest::keyClick(shown.spin, Qt::Key_Return);
        QCOMPARE(openWhenRun, std::optional<bool>(false));
        // The spin box starts at 0, so 1 means that the Up sent by the item arrived, and arrived
        // once.
        QCOMPARE(shown.spin->value(), 1);
    }

    // After close no key is taken: the spin box gets Up, and Escape and Return do nothing here.
    void closedTakesNoKey()
    {
        bool ran = false;
        Shown shown({item("only", Kind::action, [&ran] { ran = true; })});
        // Shown starts with its palette open, so it is closed here before any key is sent.
        shown.palette.close();
        shown.spin->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), shown.spin);
        QTest::keyClick(shown.spin, Qt::Key_Up);
        QCOMPARE(shown.spin->value(), 1);
        // An item is there to be run, so a palette that still listened would set ran.
        QTest::keyClick(shown.spin, Qt::Key_Return);
        QTest::keyClick(shown.spin, Qt::Key_Escape);
        QVERIFY(!ran);
        QVERIFY(!shown.palette.isOpen());
    }

    // Return with nothing to run does nothing, and the palette stays open.
    void returnWithNoMatches()
    {
        bool ran = false;
        Shown shown({item("sales", Kind::action, [&ran] { ran = true; })});
        QTRY_COMPARE(QApplication::focusWidget(), shown.field());
        // The title has no q, so nothing matches and the list is empty.
        QTest::keyClicks(shown.field(), QStringLiteral("qqq"));
        QVERIFY(shown.palette.matches().isEmpty());
        QTest::keyClick(shown.field(), Qt::Key_Return);
        QVERIFY(shown.palette.isOpen());
        QVERIFY(!ran);
        // Called directly as well, since run() must itself hold up with an empty list, not just
        // the handling of the key; it may neither run an item nor close the palette.
        shown.palette.run();
        QVERIFY(shown.palette.isOpen());
    }
};

TESSARY_TEST(PaletteModelTests);
#include "PaletteModelTests.moc"
