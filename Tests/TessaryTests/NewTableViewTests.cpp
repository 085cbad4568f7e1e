/*
 * Works the New Table window with key presses, clicks and pointer events, and checks what it shows
 * against the draft behind it. Shown makes a model, starts a draft in it and opens a NewTableView
 * over that draft; the tests then act on the view and read its draft, its labels and the model.
 * Creating a table takes the draft out of the model at once, while the sheet arrives later from
 * the engine, so tests wait for it with until(). The last test goes through MainWindow, which
 * opens and closes the view as the model's draft comes and goes.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "TestRegistry.h"
#include "Tools/GlyphButton.h"
#include "Tools/NewTableColumns.h"
#include "Tools/NewTableView.h"
#include "Tools/PastedGrid.h"
#include "Window/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// The New Table window offscreen over a real model and engine: its summary, tabs and keys,
// the clipboard's table, the rows field, the columns' controls, and the window the main window
// presents for the model's draft.
class NewTableViewTests final : public QObject {
    Q_OBJECT

    // The window over the model's starting draft, shown and active so keys reach it.
    struct Shown {
        // Declared before the view, so it is destroyed after it: the view refers to this model for
        // as long as it lives.
        TestModel m;
        std::unique_ptr<NewTableView> view;

        explicit Shown(bool fromClipboard = false, std::optional<QString> clipboard = {})
        {
            // Set before the draft starts, so that a draft started from the clipboard finds its
            // text.
            m.dialogs.clipboard = std::move(clipboard);
            m->startNewTable(fromClipboard);
            view = std::make_unique<NewTableView>(*m.model, *m->newTable());
            view->show();
            view->activateWindow();
            (void)QTest::qWaitForWindowActive(view.get());
        }
        NewTableColumns *columns() const { return view->columns(); }
        // Columns stand in the order of the draft's list, so one index serves both.
        NewTableColumn *column(qsizetype at) const { return columns()->columnViews().at(at); }
    };

    static QString tsv(int lines, int columns)
    {
        QString text;
        for (int line = 0; line < lines; ++line) {
            QStringList cells;
            for (int column = 0; column < columns; ++column)
                cells.append(line == 0 ? QStringLiteral("h%1").arg(column + 1)
                                       : QStringLiteral("r%1c%2").arg(line).arg(column + 1));
            text += cells.join(u'\t') + u'\n';
        }
        return text;
    }

private Q_SLOTS:
    // Runs before each test and each data row. The row counts are expected with US grouping, as in
    // "1,234".
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void startingWindow()
    {
        Shown s;
        QVERIFY(s.view->tab(NewTableDraft::Source::empty)->isChecked());
        QVERIFY(!s.view->tab(NewTableDraft::Source::clipboard)->isChecked());
        QVERIFY(s.view->formatButton(NewTableDraft::Format::csv)->isChecked());
        QCOMPARE(s.view->summaryLabel()->text(),
                 QStringLiteral("Untitled.csv · 3 columns · 3 rows"));
        QCOMPARE(s.view->middle()->objectName(), QStringLiteral("columnEditor"));
        // The first column has the focus from the start, both in the view's own record, kept by
        // column id, and as Qt's focus widget.
        QCOMPARE(s.columns()->focused(), std::optional(s.view->draft().columns.first().id));
        QCOMPARE(QApplication::focusWidget(), s.column(0)->nameField());
        QVERIFY(s.view->createButton()->isEnabled());
        QVERIFY(s.view->createButton()->isDefault());
        QCOMPARE(s.column(0)->nameField()->text(), QStringLiteral("name"));
        // The placeholder is numbered by position from 1, and is there even while the field holds
        // a name.
        QCOMPARE(s.column(0)->nameField()->placeholderText(), QStringLiteral("column_1"));
        QCOMPARE(s.view->tab(NewTableDraft::Source::empty)->toolTip(),
                 QStringLiteral("Empty Rows (Ctrl+1)"));
        // CSV offers no kinds; the sample strip is the header and three rows.
        QVERIFY(s.column(0)->kindButton()->isHidden());
        // 34 for the header and 26 for each of the three rows, 112 in all.
        QCOMPARE(s.column(0)->height(), 34 + 3 * 26);
    }

    void tabsByKeys()
    {
        Shown s(false, tsv(4, 2));
        // Sent to whatever has the focus, a name field here, so the shortcut has to work while a
        // name is being typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(s.view->draft().source, NewTableDraft::Source::clipboard);
        QVERIFY(s.view->tab(NewTableDraft::Source::clipboard)->isChecked());
        QCOMPARE(s.view->summaryLabel()->text(),
                 QStringLiteral("Untitled.csv · 2 columns · 3 rows"));
        // The grid holds the header as its first line: four lines here against the three rows of
        // the summary.
        QCOMPARE(s.view->pastedGrid()->rows().size(), 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(s.view->draft().source, NewTableDraft::Source::empty);
        QVERIFY(s.view->tab(NewTableDraft::Source::empty)->isChecked());
        // The pasted table and the columns stay as they were.
        QVERIFY(s.view->draft().pasted);
        QCOMPARE(s.view->draft().columns.size(), 3);
    }

    void clipboardWithoutTableThenReadAgain()
    {
        Shown s(false, QStringLiteral("just one line"));
        // A single line with no separator is not taken for a table, so the draft has nothing
        // pasted.
        QVERIFY(!s.view->draft().pasted);
        s.view->tab(NewTableDraft::Source::clipboard)->click();
        QCOMPARE(s.view->middle()->objectName(), QStringLiteral("noClipboardTable"));
        QVERIFY(!s.view->createButton()->isEnabled());
        // With no table there is nothing to count, and the summary is the file name alone.
        QCOMPARE(s.view->summaryLabel()->text(), QStringLiteral("Untitled.csv"));
        // Return presses nothing while Create Table is disabled.
        QTest::keyClick(s.view.get(), Qt::Key_Return);
        QVERIFY(s.m->newTable());

        // A new clipboard text changes nothing by itself: the window takes it up when Read Again
        // is pressed. The dashed line of this Markdown table marks the header and is no row, which
        // leaves one row of data.
        s.m.dialogs.clipboard = QStringLiteral("| a | b |\n|---|---|\n| 1 | x |\n");
        s.view->readAgainButton()->click();
        QCOMPARE(s.view->draft().source, NewTableDraft::Source::clipboard);
        QVERIFY(s.view->draft().pasted);
        QVERIFY(s.view->createButton()->isEnabled());
        QCOMPARE(s.view->middle()->objectName(), QStringLiteral("clipboardPreview"));
        QCOMPARE(s.view->summaryLabel()->text(),
                 QStringLiteral("Untitled.csv · 2 columns · 1 row"));
        QCOMPARE(s.view->pastedGrid()->rows(), (QList<QStringList>{{"a", "b"}, {"1", "x"}}));
    }

    void previewCells_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QList<QStringList>>("cells");
        // A doubled quote inside quotes becomes one, the blanks around the unquoted b are dropped,
        // and a pair of quotes with nothing inside gives an empty cell.
        QTest::newRow("quotes taken off")
            << QStringLiteral("name,said\n\"Ann\",\"she said \"\"hi\"\"\"\n  b  ,\"\"\n")
            << QList<QStringList>{{"name", "said"}, {"Ann", "she said \"hi\""}, {"b", ""}};
        // With one column there is no separator to protect, so commas and quotes are ordinary text
        // and stay.
        QTest::newRow("one column, quoted lines")
            << QStringLiteral("just\nsome, \"words\"\nhere\n")
            << QList<QStringList>{{"just"}, {"some, \"words\""}, {"here"}};
        // The line "4, 5" is short and keeps its two cells: it is neither padded to three nor
        // filled from the next line.
        QTest::newRow("rows keep their own cells")
            << QStringLiteral("a\tb\tc\n1\t2\t3\n4\t5\n6\t7\t8\n9\t0\t1\n")
            << QList<QStringList>{
                   {"a", "b", "c"}, {"1", "2", "3"}, {"4", "5"}, {"6", "7", "8"}, {"9", "0", "1"}};
    }
    void previewCells()
    {
        QFETCH(QString, pasted);
        QFETCH(QList<QStringList>, cells);
        // The cells are worked out from the pasted table alone, so no window or model is needed
        // here.
        const std::optional<PastedTable> table = PastedTable::from(pasted);
        QVERIFY(table);
        QCOMPARE(NewTableView::cells(*table), cells);
    }

    void largePastedTable()
    {
        // Larger than the preview in both directions: 20 lines of 15 columns.
        Shown s(true, tsv(20, 15));
        QCOMPARE(s.view->draft().source, NewTableDraft::Source::clipboard);
        const QList<QStringList> rows = s.view->pastedGrid()->rows();
        // The preview stops at the header and eight rows, and at twelve columns. The summary still
        // counts the whole table, 15 columns and 19 rows.
        QCOMPARE(rows.size(), 9);
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), 12);
        QCOMPARE(rows.at(8).at(11), QStringLiteral("r8c12"));
        QCOMPARE(s.view->summaryLabel()->text(),
                 QStringLiteral("Untitled.csv · 15 columns · 19 rows"));
        // Twelve columns of 140 after a margin of 30 make 1710 wide; the header of 34 and eight
        // rows of 26 make 242 high.
        QCOMPARE(s.view->pastedGrid()->sizeHint(), QSize(30 + 12 * 140, 34 + 8 * 26));

        Shown many(true, tsv(1235, 2));
        QCOMPARE(many.view->summaryLabel()->text(),
                 QStringLiteral("Untitled.csv · 2 columns · 1,234 rows"));
        // The rows field and the pasted table are counted apart: this number shows only once the
        // empty tab is chosen. The summary writes it as 1000, without the comma that pasted rows
        // and the rows field get.
        many.columns()->setRows(1000);
        many.view->tab(NewTableDraft::Source::empty)->click();
        QCOMPARE(many.view->summaryLabel()->text(),
                 QStringLiteral("Untitled.csv · 3 columns · 1000 rows"));
    }

    // Values outside 1 to 1000 are moved to the nearer end, and a text that is no number leaves
    // the draft's three rows.
    void rowsField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << QStringLiteral("0") << 1 << QStringLiteral("1");
        QTest::newRow("negative") << QStringLiteral("-7") << 1 << QStringLiteral("1");
        QTest::newRow("too many") << QStringLiteral("5000") << 1000 << QStringLiteral("1,000");
        QTest::newRow("grouped") << QStringLiteral("1,000") << 1000 << QStringLiteral("1,000");
        // Too long for any integer type, yet treated as too large and not as unreadable: it gives
        // 1000, not the old value.
        QTest::newRow("beyond any integer")
            << QStringLiteral("99999999999999999999999") << 1000 << QStringLiteral("1,000");
        QTest::newRow("in range") << QStringLiteral("42") << 42 << QStringLiteral("42");
        QTest::newRow("not a number") << QStringLiteral("many") << 3 << QStringLiteral("3");
    }
    void rowsField()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(QString, shown);
        Shown s;
        QLineEdit *field = s.columns()->rowsField();
        field->setFocus();
        // Selects the old number, so that typing replaces it and doesn't add to it.
        field->selectAll();
        QTest::keyClicks(field, typed);
        // The field takes its value when the focus leaves it.
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(s.view->draft().rows, rows);
        QCOMPARE(field->text(), shown);
        // Leaving the field only takes the value: the draft is still open and no table has been
        // made.
        QVERIFY(s.m->newTable());
        QCOMPARE(s.column(0)->height(), NewTableColumns::stripHeight(rows));
    }

    void stepButtonsStayInRange()
    {
        Shown s;
        // Starts at the lower end, where the button for fewer rows must change nothing.
        s.columns()->setRows(1);
        s.columns()->fewerButton()->click();
        QCOMPARE(s.view->draft().rows, 1);
        s.columns()->moreButton()->click();
        QCOMPARE(s.view->draft().rows, 2);
        s.columns()->setRows(1000);
        s.columns()->moreButton()->click();
        QCOMPARE(s.view->draft().rows, 1000);
        QCOMPARE(s.columns()->rowsField()->text(), QStringLiteral("1,000"));
        // Six rows and more draw five samples and the overflow line.
        QCOMPARE(NewTableColumns::stripHeight(5), 34 + 5 * 26);
        // Five rows need 34 + 130 = 164. The sixth is not drawn but counted in a line of 22,
        // giving 186, and a thousand rows need no more than that.
        QCOMPARE(NewTableColumns::stripHeight(6), 34 + 5 * 26 + 22);
        QCOMPARE(s.column(0)->height(), 34 + 5 * 26 + 22);
    }

    void lastColumnHasNoRemoveControl()
    {
        Shown s;
        // Ids are kept because positions shift as columns are removed.
        const QUuid first = s.view->draft().columns.at(0).id;
        const QUuid second = s.view->draft().columns.at(1).id;
        // The first column is typed in: it shows the control, the others don't.
        QVERIFY(s.column(0)->removeButton()->isVisibleTo(s.view.get()));
        QVERIFY(!s.column(1)->removeButton()->isVisibleTo(s.view.get()));
        // Sent by hand in place of a real pointer, which the test doesn't move. The same event
        // serves a second column further down.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(s.column(1), &enter);
        QCOMPARE(s.columns()->hovered(), std::optional(second));
        QVERIFY(s.column(1)->removeButton()->isVisibleTo(s.view.get()));
        s.column(1)->removeButton()->click();
        QCOMPARE(s.view->draft().columns.size(), 2);
        QCOMPARE(s.view->summaryLabel()->text(),
                 QStringLiteral("Untitled.csv · 2 columns · 3 rows"));
        // After the first removal, index 1 is what began as the third column.
        s.columns()->remove(s.view->draft().columns.at(1).id);
        QCOMPARE(s.view->draft().columns.size(), 1);
        // One column left: neither the focus nor the pointer shows the control, and removing
        // it is refused.
        QCOMPARE(s.columns()->focused(), std::optional(first));
        QApplication::sendEvent(s.column(0), &enter);
        QCOMPARE(s.columns()->hovered(), std::optional(first));
        QVERIFY(!s.column(0)->removeButton()->isVisibleTo(s.view.get()));
        s.columns()->remove(first);
        QCOMPARE(s.view->draft().columns.size(), 1);
    }

    // The order of events is the point: the pointer enters the third column before the second one
    // hears that it has left.
    void hoverMovesStraightToTheNeighbour()
    {
        Shown s;
        const QUuid second = s.view->draft().columns.at(1).id;
        const QUuid third = s.view->draft().columns.at(2).id;
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(s.column(1), &enter);
        QApplication::sendEvent(s.column(2), &enter);
        // The late leave comes from a column that is no longer the hovered one, so it must not
        // clear the third column's hover.
        QApplication::sendEvent(s.column(1), &leave);
        QCOMPARE(s.columns()->hovered(), std::optional(third));
        QVERIFY(!s.column(1)->removeButton()->isVisibleTo(s.view.get()));
        QVERIFY(s.column(2)->removeButton()->isVisibleTo(s.view.get()));
        // This leave comes from the hovered column itself, so the hover ends with no column taking
        // its place.
        QApplication::sendEvent(s.column(2), &leave);
        QCOMPARE(s.columns()->hovered(), std::nullopt);
        Q_UNUSED(second);
    }

    void returnInANameAddsAColumn()
    {
        Shown s;
        NameField *second = s.column(1)->nameField();
        second->setFocus();
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Return);
        // The new column goes right behind the one typed in, at index 2, and moves "notes" from
        // index 2 to 3.
        QCOMPARE(s.view->draft().columns.size(), 4);
        const NewTableDraft::Column added = s.view->draft().columns.at(2);
        QCOMPARE(added.name, QString());
        QCOMPARE(added.kind, NewTableDraft::Kind::text);
        QCOMPARE(s.columns()->focused(), std::optional(added.id));
        QCOMPARE(QApplication::focusWidget(), s.column(2)->nameField());
        QCOMPARE(s.column(2)->nameField()->placeholderText(), QStringLiteral("column_3"));
        QCOMPARE(s.column(3)->nameField()->text(), QStringLiteral("notes"));
        // Placeholders follow the position, so the moved column is renumbered from 3 to 4.
        QCOMPARE(s.column(3)->nameField()->placeholderText(), QStringLiteral("column_4"));
        // Nothing was made, and the window is still up.
        QVERIFY(s.m->newTable());
        QVERIFY(s.view->isVisible());
        // Leaves a moment for a sheet to turn up, since one made by mistake would arrive late and
        // not at once.
        QTest::qWait(20);
        QVERIFY(s.m->sheets().isEmpty());
        // The strip ends at the last column.
        QScrollArea *strip = s.columns()->strip();
        // The strip scrolls after the key press has been handled, so its position is waited for.
        until([&] { return strip->horizontalScrollBar()->value() > 0; });
        // QRect::right() is the last pixel inside the rectangle, hence the one added. Less the
        // scroll offset, the end must meet the viewport's right edge.
        const int end = s.column(3)->geometry().right() + 1;
        QCOMPARE(end - strip->horizontalScrollBar()->value(), strip->viewport()->width());
    }

    // Return in the last name makes the table of the columns typed: no blank column after.
    void returnInTheLastNameMakesTheTable()
    {
        Shown s;
        NameField *last = s.column(2)->nameField();
        last->setFocus();
        last->selectAll();
        QTest::keyClicks(last, QStringLiteral("city"));
        QTest::keyClick(last, Qt::Key_Return);
        // The draft is gone as soon as the key is handled; the sheet comes later and is waited for
        // below.
        QVERIFY(!s.m->newTable());
        until([&] { return s.m->current() != nullptr; });
        Sheet *sheet = s.m->current();
        QVERIFY2(sheet, qPrintable(s.m->notice().value_or(QString())));
        QStringList names;
        for (const ColumnInfo &column : sheet->base().columns)
            names.append(column.name);
        // Three names and not four: Return in the last field adds no column, unlike Return in an
        // earlier one.
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.last(), QStringLiteral("city"));
    }

    // Clicks on the strip's chrome, as on the way to a kind menu, leave the name typed in.
    void clickOnTheStripKeepsTheFocus()
    {
        Shown s;
        QCOMPARE(QApplication::focusWidget(), s.column(0)->nameField());
        // The point lies below the header's 34, among the sample cells of the second column, so a
        // click that took the focus would move it away from the first name.
        QTest::mouseClick(s.column(1), Qt::LeftButton, Qt::NoModifier, QPoint(75, 60));
        QCOMPARE(QApplication::focusWidget(), s.column(0)->nameField());
        QCOMPARE(s.columns()->focused(), std::optional(s.view->draft().columns.at(0).id));
    }

    void typedNamesAndKindsSurviveFormats()
    {
        Shown s;
        // Puts the cursor behind the text, so the typed letters are added to "name" and don't
        // replace it.
        QTest::keyClick(s.column(0)->nameField(), Qt::Key_End);
        QTest::keyClicks(s.column(0)->nameField(), QStringLiteral("_x"));
        QCOMPARE(s.view->draft().columns.at(0).name, QStringLiteral("name_x"));
        s.view->formatButton(NewTableDraft::Format::json)->click();
        QCOMPARE(s.view->draft().format, NewTableDraft::Format::json);
        QCOMPARE(s.view->summaryLabel()->text(),
                 QStringLiteral("Untitled.json · 3 columns · 3 rows"));
        QToolButton *kinds = s.column(1)->kindButton();
        QVERIFY(kinds->isVisibleTo(s.view.get()));
        QCOMPARE(kinds->toolTip(), QStringLiteral("Text. Click to change"));
        // The menu's order is relied on here: the third entry is the boolean kind.
        const QList<QAction *> items = kinds->menu()->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(2)->text(), QStringLiteral("True or False"));
        items.at(2)->trigger();
        QCOMPARE(s.view->draft().columns.at(1).kind, NewTableDraft::Kind::boolean);
        QCOMPARE(kinds->toolTip(), QStringLiteral("True or False. Click to change"));
        s.view->formatButton(NewTableDraft::Format::csv)->click();
        // CSV only hides the button. The kind chosen stays in the draft and is back when JSON is
        // chosen again.
        QVERIFY(!kinds->isVisibleTo(s.view.get()));
        s.view->formatButton(NewTableDraft::Format::json)->click();
        QCOMPARE(s.view->draft().columns.at(1).kind, NewTableDraft::Kind::boolean);
        QCOMPARE(kinds->toolTip(), QStringLiteral("True or False. Click to change"));
    }

    void createHandsTheCopyOver()
    {
        Shown s;
        s.view->formatButton(NewTableDraft::Format::tsv)->click();
        // Return in the rows field takes the value, then presses Create Table.
        QLineEdit *field = s.columns()->rowsField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("2"));
        QTest::keyClick(field, Qt::Key_Return);
        // One Return does both steps: the 2 reaches the draft first, as the row count of the sheet
        // shows, and then the table is made.
        QVERIFY(!s.m->newTable());
        until([&] { return s.m->current() != nullptr; });
        Sheet *sheet = s.m->current();
        QVERIFY2(sheet, qPrintable(s.m->notice().value_or(QString())));
        QCOMPARE(sheet->title(), QStringLiteral("Untitled.tsv"));
        QCOMPARE(sheet->base().rowCount, 2);
        // Its folder is named by a fresh id in capitals, in the private temporary folder.
        const QString folder = QFileInfo(*sheet->url()).dir().dirName();
        // fromString() gives a null id for text that is no UUID, so this proves the form of the
        // name; comparing with toUpper() proves the capitals.
        QVERIFY(!QUuid::fromString(folder).isNull());
        QCOMPARE(folder, folder.toUpper());
        QCOMPARE(QFileInfo(*sheet->url()).dir().absolutePath(),
                 QDir(AppModel::untitledFolder()).filePath(folder));
        // A second table is numbered, while its window's summary keeps the plain name.
        s.m->startNewTable(false);
        // Built directly on the model's new draft and never shown: create() works without the
        // window being on screen.
        NewTableView again(*s.m.model, *s.m->newTable());
        QCOMPARE(again.summaryLabel()->text(), QStringLiteral("Untitled.csv · 3 columns · 3 rows"));
        again.create();
        until([&] { return s.m->sheets().size() == 2; });
        // The number is settled as the table is made, and it counts across formats: the first
        // table was a .tsv, yet this .csv is still the second.
        QCOMPARE(s.m->current()->title(), QStringLiteral("Untitled 2.csv"));
    }

    void mainWindowPresentsTheDraft()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QVERIFY(!window.newTableView());
        m->startNewTable(false);
        // A QPointer turns null when its object is deleted. That comes later than newTableView()
        // letting go of the window, so the two are checked apart.
        QPointer<NewTableView> first = window.newTableView();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowModality(), Qt::WindowModal);
        // The window is tied to the draft by id, which shows that it presents the model's draft
        // and not one of its own.
        QCOMPARE(first->draft().id, m->newTable()->id);
        // A new draft gives a fresh window.
        m->startNewTable(false);
        QPointer<NewTableView> second = window.newTableView();
        // The second start replaces the window even though the first was still open, and the first
        // is then deleted.
        QVERIFY(second && second != first);
        until([&] { return first.isNull(); });
        QVERIFY(!first);
        // Escape cancels: the draft goes and the window with it.
        QTest::keyClick(second.data(), Qt::Key_Escape);
        // Cancelling in the window clears the model's draft, and the main window drops its view in
        // the same step.
        QVERIFY(!m->newTable());
        QVERIFY(!window.newTableView());
        until([&] { return second.isNull(); });
        QVERIFY(!second);
        // The model's draft going closes the window too.
        m->startNewTable(false);
        QPointer<NewTableView> third = window.newTableView();
        QVERIFY(third);
        // The other direction: nothing is pressed in the window, and it still has to go once the
        // model has no draft.
        m->setNewTable(std::nullopt);
        QVERIFY(!window.newTableView());
        until([&] { return third.isNull(); });
        window.m_closing = true;
    }
};

TESSARY_TEST(NewTableViewTests);
#include "NewTableViewTests.moc"
