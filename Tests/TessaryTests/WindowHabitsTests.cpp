#include "../TessaryModelTests/ModelSupport.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "Model/Queries/QueryLibrary.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/QueryPane.h"
#include "Window/SheetArea.h"
#include "Window/StatusBar.h"
#include "Window/TessaryApp.h"
#include "Window/WidgetDialogs.h"
#include "Workspace/QueryShelf.h"
#include "Workspace/ShelfRow.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// The shown main window worked as a person used to a desktop works it: the row numbers of a wide
// table, the Edit menu after a save, File › Open Recent, where file panels start, the quit
// question, what a failed open or a refused keystroke says and when that goes, the order of a
// hand-over, and the SQL pane's error and shelf.
class WindowHabitsTests final : public QObject {
    Q_OBJECT

    static QByteArray csv(int count) { return numberedCsv(count); }

    // A CSV of 300 numeric columns c1…c300 and 30 rows.
    static QByteArray wide()
    {
        QStringList names;
        for (int column = 1; column <= 300; ++column)
            names.append(QStringLiteral("c%1").arg(column));
        QByteArray bytes = names.join(u',').toUtf8() + '\n';
        for (int row = 1; row <= 30; ++row) {
            QStringList values;
            for (int column = 1; column <= 300; ++column)
                values.append(QString::number(row * 1000 + column));
            bytes += values.join(u',').toUtf8() + '\n';
        }
        return bytes;
    }

    // The window, shown and active, at its first size.
    struct Shown {
        TestModel m;
        MainWindow window{*m.model};

        Shown()
        {
            window.show();
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
        }
        // Opens a file as the person does and waits for its table on show with its first page.
        Sheet *open(const QString &path)
        {
            const qsizetype before = m->sheets().size();
            m->open({path});
            until([&] { return m->opening().isEmpty() && m->sheets().size() > before; });
            until([&] {
                return window.sheetArea() && window.sheetArea()->sheet() == m->current() &&
                       grid().coordinator().pages().contains(0);
            });
            table()->setFocus(Qt::OtherFocusReason);
            return m->current();
        }
        GridView &grid() const { return *window.sheetArea()->grid(); }
        GridTableView *table() const { return grid().table(); }
        MenuBar *menus() const { return window.menus(); }
        void settle() const
        {
            Sheet *sheet = m->current();
            until(
                [&] { return !sheet->busy() && !sheet->saving() && sheet->queued().isFinished(); });
        }
        // A click on a data cell: a block of that one cell.
        void click(int row, int column) const
        {
            const QRect cell = table()->visualRect(table()->model()->index(row, column + 1));
            QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        }
        // The banner's text, when it shows.
        std::optional<QString> banner() const
        {
            const QWidget *notice = window.findChild<QWidget *>(QStringLiteral("notice"));
            if (!notice || notice->isHidden())
                return std::nullopt;
            for (const QLabel *label : notice->findChildren<QLabel *>())
                if (label->wordWrap())
                    return label->text();
            return std::nullopt;
        }
        // The texts of the status line of the table on show.
        QStringList statusLine() const
        {
            QStringList texts;
            for (const ElidedLabel *piece :
                 window.sheetArea()->statusBar()->findChildren<ElidedLabel *>())
                if (!piece->isHidden())
                    texts.append(piece->text());
            return texts;
        }
    };

    // A key as a person types it: to the focused widget, through the window's shortcuts.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, key, modifiers);
    }

    // Text typed key by key, each to whatever has the focus then: the first into the grid
    // opens the cell's field, the rest go to the field.
    static void type(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, c.toLatin1());
        }
    }

    // The menu item, as its menu shows it when opened.
    static QAction *shownItem(const Shown &s, QStringView id)
    {
        QAction *found = s.menus()->action(id);
        if (found)
            if (auto *menu = qobject_cast<QMenu *>(found->parent()))
                Q_EMIT menu->aboutToShow();
        s.menus()->reconcile();
        return found;
    }

    // Whether the row numbers show at the left edge of the table's rows: what lies there is
    // the row-number column of the pane over the table.
    static bool rowNumbersInView(const Shown &s)
    {
        GridTableView *table = s.table();
        GridTableView *pinned = s.grid().pinned();
        const int row = std::max(0, table->rowAt(table->viewport()->height() / 2));
        const int middle = table->rowViewportPosition(row) + table->rowHeight(row) / 2;
        const QPoint edge = table->viewport()->mapTo(table, QPoint(4, middle));
        QWidget *there = table->childAt(edge);
        if (there != pinned->viewport())
            return false;
        const QPoint inPinned = pinned->viewport()->mapFrom(table, edge);
        return pinned->columnAt(inPinned.x()) == 0 && pinned->rowAt(inPinned.y()) == row;
    }

private Q_SLOTS:
    // Ctrl+End takes the view to the last column, Ctrl+Home back to the first; the row numbers
    // stay at the left edge all the way, in cell mode and in row mode.
    void rowNumbersStayInViewOfAWideTable_data()
    {
        QTest::addColumn<bool>("cells");
        QTest::newRow("a cell cursor") << true;
        QTest::newRow("a selected row") << false;
    }
    void rowNumbersStayInViewOfAWideTable()
    {
        QFETCH(bool, cells);
        Shown s;
        s.open(s.m.file(QStringLiteral("wide.csv"), wide()));
        GridTableView *table = s.table();
        QScrollBar *sideways = table->horizontalScrollBar();
        QTRY_VERIFY(sideways->maximum() > 10000);
        if (cells) {
            s.click(3, 2);
            QVERIFY(s.m->current()->cells());
        } else {
            s.grid().coordinator().selectRows({3});
        }
        // The pane comes a turn after the first page is drawn.
        QTRY_VERIFY(rowNumbersInView(s));

        press(Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(sideways->value(), sideways->maximum());
        QVERIFY(rowNumbersInView(s));
        // The last column is in view, clear of the pane.
        const int last = table->model()->columnCount() - 1;
        QVERIFY(table->columnViewportPosition(last) >= s.grid().coordinator().pinnedWidth());
        if (cells) {
            // Its cell opens for editing where it is: the view stays.
            press(Qt::Key_Return);
            QVERIFY(s.grid().coordinator().editor());
            QCOMPARE(sideways->value(), sideways->maximum());
            QVERIFY(
                s.grid().coordinator().editor()->geometry().intersects(table->viewport()->rect()));
            press(Qt::Key_Escape);
            s.table()->setFocus(Qt::OtherFocusReason);
            QVERIFY(rowNumbersInView(s));
        }

        press(Qt::Key_Home, Qt::ControlModifier);
        QTRY_COMPARE(sideways->value(), 0);
        QVERIFY(rowNumbersInView(s));
        QVERIFY(table->columnViewportPosition(1) >= s.grid().coordinator().pinnedWidth());

        // Halfway along by the scroll bar, as a person drags it: still there.
        sideways->setValue(sideways->maximum() / 2);
        QVERIFY(rowNumbersInView(s));
    }

    // After a save Undo offers nothing, as the log it would take back from is written; the
    // next edit is a step again.
    void undoAfterASave()
    {
        Shown s;
        Sheet *sheet = s.open(s.m.file(QStringLiteral("t.csv"), csv(5)));
        s.click(1, 1);
        type(QStringLiteral("Zed"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sheet->changes().size(), 1);
        s.settle();
        QAction *undo = shownItem(s, u"action:undo");
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("Undo Edit Cell"));

        press(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(sheet->changes().isEmpty() && !sheet->saving());
        QTRY_VERIFY(!shownItem(s, u"action:undo")->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("Undo"));
        QVERIFY(!shownItem(s, u"action:redo")->isEnabled());
        press(Qt::Key_Z, Qt::ControlModifier);
        s.settle();
        QCOMPARE(fileBytes(*sheet->url()), QByteArray("id,name\n1,n1\n2,Zed\n3,n3\n4,n4\n5,n5\n"));
        QVERIFY(sheet->changes().isEmpty());

        s.click(2, 1);
        type(QStringLiteral("Ann"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sheet->changes().size(), 1);
        s.settle();
        QTRY_VERIFY(shownItem(s, u"action:undo")->isEnabled());
        press(Qt::Key_Z, Qt::ControlModifier);
        s.settle();
        QVERIFY(sheet->changes().isEmpty());
        QTRY_VERIFY(!shownItem(s, u"action:undo")->isEnabled());
    }

    // Delete Selected Rows waits for rows, as Duplicate does.
    void deleteSelectedRowsWaitsForRows()
    {
        Shown s;
        s.open(s.m.file(QStringLiteral("t.csv"), csv(5)));
        s.grid().coordinator().selectRows({});
        QTRY_VERIFY(!shownItem(s, u"action:deleteRows")->isEnabled());
        QVERIFY(!shownItem(s, u"action:duplicateRows")->isEnabled());
        s.grid().coordinator().selectRows({1, 2});
        QTRY_VERIFY(shownItem(s, u"action:deleteRows")->isEnabled());
        shownItem(s, u"action:deleteRows")->trigger();
        QTRY_COMPARE(s.m->current()->base().rowCount, 3);
    }

    // A refusal shown under the table goes with the next step the person takes: an Undo, a
    // save, or a save with nothing left to write.
    void aRefusalGoesWithTheNextStep_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("undo") << true << Qt::Key_Z;
        QTest::newRow("save") << true << Qt::Key_S;
        QTest::newRow("save of nothing") << false << Qt::Key_S;
    }
    void aRefusalGoesWithTheNextStep()
    {
        QFETCH(bool, edited);
        QFETCH(Qt::Key, key);
        Shown s;
        Sheet *sheet = s.open(s.m.file(QStringLiteral("t.csv"), csv(5)));
        if (edited) {
            s.click(0, 1);
            type(QStringLiteral("Al"));
            press(Qt::Key_Return);
            QTRY_COMPARE(sheet->changes().size(), 1);
            s.settle();
        }
        s.click(1, 0);
        type(QStringLiteral("abc"));
        press(Qt::Key_Return);
        s.settle();
        QTRY_VERIFY(sheet->error().has_value());
        QVERIFY2(sheet->error()->startsWith(QStringLiteral("“abc” doesn't fit id")),
                 qPrintable(*sheet->error()));
        QTRY_VERIFY(s.statusLine().contains(*sheet->error()));

        s.table()->setFocus(Qt::OtherFocusReason);
        press(key, Qt::ControlModifier);
        s.settle();
        QTRY_VERIFY(!sheet->error());
        QTRY_VERIFY(!s.statusLine().join(u' ').contains(QStringLiteral("doesn't fit")));
        QVERIFY(sheet->changes().isEmpty());
    }

    // A failed open's notice is about the table on show when it came: another table shown, it
    // goes.
    void aFailedOpenNoticeStaysWithItsMoment()
    {
        Shown s;
        Sheet *a = s.open(s.m.file(QStringLiteral("a.csv"), csv(2)));
        Sheet *b = s.open(s.m.file(QStringLiteral("b.csv"), csv(3)));
        QCOMPARE(s.m->current(), b);
        s.m->open({s.m.dir.filePath(QStringLiteral("missing.csv"))});
        QTRY_VERIFY(s.banner().has_value());
        QVERIFY(s.banner()->contains(QStringLiteral("missing.csv")));
        // Still on the same table, it stays.
        s.m->setShowsInspector(!s.m->showsInspector());
        QVERIFY(s.banner().has_value());
        s.m->setSelection(a->id());
        QTRY_VERIFY(!s.banner());
        QVERIFY(!s.m->notice());
    }

    // Each failed open says, in a person's words, why the file didn't open.
    void failedOpensSayWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("missing file") << "missing"
                                      << "gone.csv"
                                      << "gone.csv: There's no file at %1.";
        QTest::newRow("truncated Parquet") << "truncated"
                                           << "cut.parquet"
                                           << "cut.parquet: “cut.parquet” isn't a Parquet file "
                                              "Tessary can read: it may be cut short.";
        QTest::newRow("a folder") << "folder"
                                  << "tables.csv"
                                  << "tables.csv: “tables.csv” isn't a file: Tessary reads files, "
                                     "not folders, pipes or devices.";
        QTest::newRow("0-byte file")
            << "empty"
            << "empty.csv"
            << "empty.csv: The file is empty (0 bytes), so there's no table in it.";
        QTest::newRow("damaged workbook")
            << "workbook"
            << "book.xlsx"
            << "book.xlsx: The workbook can't be read: it may be damaged or cut short.";
    }
    void failedOpensSayWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, sentence);
        Shown s;
        Engine &engine = *s.m->engine();
        const QString path = s.m.dir.filePath(name);
        // Half of a whole file: its end, where Parquet and zip keep their indexes, is gone.
        const auto halve = [&](const QString &whole) {
            const QByteArray bytes = fileBytes(whole);
            QVERIFY(bytes.size() > 100);
            writeFile(s.m.dir, name, bytes.left(bytes.size() / 2));
        };
        if (kind == QLatin1StringView("truncated")) {
            const QString whole = s.m.dir.filePath(QStringLiteral("whole.parquet"));
            await(engine.execute(
                QStringLiteral("COPY (SELECT range AS n, 'v' || range AS v FROM range(2000)) TO "
                               "%1 (FORMAT parquet)")
                    .arg(Engine::literal(whole))));
            halve(whole);
        } else if (kind == QLatin1StringView("folder")) {
            QVERIFY(QDir(s.m.dir.path()).mkdir(name));
        } else if (kind == QLatin1StringView("empty")) {
            writeFile(s.m.dir, name, {});
        } else if (kind == QLatin1StringView("workbook")) {
            await(engine.execute(QStringLiteral("CREATE TABLE book_rows AS SELECT range AS n, "
                                                "'row ' || range AS v FROM range(3000)")));
            const QString whole = s.m.dir.filePath(QStringLiteral("whole.xlsx"));
            await(engine.writeWorkbook({{QStringLiteral("Sheet1"), QStringLiteral("book_rows")}},
                                       whole));
            halve(whole);
        }
        const QString expected = sentence.contains(QStringLiteral("%1"))
                                     ? sentence.arg(QDir::cleanPath(path))
                                     : sentence;
        s.m->open({path});
        QTRY_VERIFY(s.m->notice().has_value());
        QCOMPARE(*s.m->notice(), expected);
        QCOMPARE(s.banner(), std::optional(expected));
        QVERIFY(s.m->sheets().isEmpty());
        QVERIFY(s.m->opening().isEmpty());
    }

    // Typing into a cell that can't change says why, in the table's one line.
    void typingWhereNothingChangesSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("a compressed file")
            << "t.csv.gz"
            << "“t.csv.gz” is read only: Tessary doesn't write compressed files. Export the "
               "table to edit a copy.";
        QTest::newRow("a nested value")
            << "t.json"
            << "“tags” holds lists or records, which can't be typed over.";
    }
    void typingWhereNothingChangesSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, sentence);
        Shown s;
        const QString path = s.m.dir.filePath(name);
        if (name.endsWith(QLatin1StringView(".gz")))
            await(s.m->engine()->execute(
                QStringLiteral("COPY (SELECT range AS id, 'n' || range AS tags FROM range(5)) TO "
                               "%1 (FORMAT csv, HEADER, COMPRESSION gzip)")
                    .arg(Engine::literal(path))));
        else
            writeFile(s.m.dir, name, "[{\"id\": 1, \"tags\": [1, 2]}, {\"id\": 2, \"tags\": [3]}]");
        Sheet *sheet = s.open(path);
        QVERIFY(sheet);
        s.click(0, 1);
        type(QStringLiteral("x"));
        QCOMPARE(sheet->error(), std::optional(sentence));
        QVERIFY(!s.grid().coordinator().editor());
        QTRY_VERIFY(s.statusLine().contains(sentence));
        QVERIFY(sheet->changes().isEmpty());
    }

    // File › Open Recent lists the files opened before, newest first, opens one, and empties on
    // Clear Menu.
    void openRecentInTheFileMenu()
    {
        Shown s;
        QMenu *recent = s.menus()->recent();
        QVERIFY(!recent->menuAction()->isEnabled());
        // Under File, after Open….
        auto *file = qobject_cast<QMenu *>(s.menus()->action(u"action:open")->parent());
        const QList<QAction *> items = file->actions();
        QCOMPARE(items.indexOf(recent->menuAction()),
                 items.indexOf(s.menus()->action(u"action:open")) + 1);

        Sheet *a = s.open(s.m.file(QStringLiteral("a.csv"), csv(2)));
        s.open(s.m.file(QStringLiteral("b.csv"), csv(3)));
        QVERIFY(recent->menuAction()->isEnabled());
        const auto titles = [&] {
            QStringList found;
            for (const QAction *item : recent->actions())
                found.append(item->isSeparator() ? QStringLiteral("|") : item->text());
            return found;
        };
        QCOMPARE(titles(), (QStringList{QStringLiteral("b.csv"), QStringLiteral("a.csv"),
                                        QStringLiteral("|"), QStringLiteral("Clear Menu")}));

        await(s.m->close(a));
        QCOMPARE(s.m->sheets().size(), 1);
        recent->actions().at(1)->trigger();
        until([&] { return s.m->sheets().size() == 2; });
        QCOMPARE(s.m->current()->title(), QStringLiteral("a.csv"));
        QCOMPARE(titles().first(), QStringLiteral("a.csv"));

        recent->actions().last()->trigger();
        QVERIFY(s.m->recents().isEmpty());
        QVERIFY(recent->actions().isEmpty());
        QVERIFY(!recent->menuAction()->isEnabled());
        QVERIFY(s.m.dialogs.recentDocuments.isEmpty());
    }

    // The quit question names the changed files: all of a few, then the first three and a count.
    void theQuitQuestionNamesTheFiles_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("names");
        QTest::newRow("two") << 2 << "f1.csv and f2.csv";
        QTest::newRow("four") << 4 << "f1.csv, f2.csv, f3.csv, and f4.csv";
        QTest::newRow("six") << 6 << "f1.csv, f2.csv, f3.csv, and 3 more";
    }
    void theQuitQuestionNamesTheFiles()
    {
        QFETCH(int, count);
        QFETCH(QString, names);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(1);
        TessaryApp app;
        QVERIFY(!app.start({}, &dialogs));
        AppModel &model = *app.model();
        QVERIFY(app.window()->isVisible());
        for (int at = 1; at <= count; ++at) {
            auto opening = model.openFile(writeFile(dir, QStringLiteral("f%1.csv").arg(at), csv(2)),
                                          true, false);
            Sheet *sheet = await(std::move(opening));
            QVERIFY(sheet);
            await(sheet->edit(0, 1, QStringLiteral("changed")));
        }
        // One more, unchanged, is no file the question is about.
        auto opening =
            model.openFile(writeFile(dir, QStringLiteral("kept.csv"), csv(2)), true, false);
        QVERIFY(await(std::move(opening)));

        QAction *quit = app.window()->menus()->item(QStringLiteral("Quit"));
        QVERIFY(quit && quit->isEnabled());
        quit->trigger();
        QTRY_COMPARE(dialogs.alerts.size(), 1);
        QCOMPARE(dialogs.alerts.first().message,
                 QStringLiteral("%1 files have changes that aren't saved.\n").arg(count) + names);
        QTRY_VERIFY(app.window()->isVisible());
        QLocale::setDefault(QLocale::system());
    }

    // Files handed over together land in the sidebar in the order given, a workbook's sheets
    // side by side, though the workbook is read last.
    void aHandOverKeepsItsOrder()
    {
        Shown s;
        Engine &engine = *s.m->engine();
        await(engine.execute(QStringLiteral(
            "CREATE TABLE first_rows AS SELECT range AS n, 'a' || range AS v FROM range(20000)")));
        await(engine.execute(
            QStringLiteral("CREATE TABLE second_rows AS SELECT range AS k FROM range(5000)")));
        const QString book = s.m.dir.filePath(QStringLiteral("book.xlsx"));
        await(engine.writeWorkbook({{QStringLiteral("First"), QStringLiteral("first_rows")},
                                    {QStringLiteral("Second"), QStringLiteral("second_rows")}},
                                   book));
        const QStringList paths = {s.m.file(QStringLiteral("a.csv"), csv(2)), book,
                                   s.m.file(QStringLiteral("b.csv"), csv(3)),
                                   s.m.file(QStringLiteral("c.csv"), csv(4))};
        s.m->open(paths);
        until([&] { return s.m->opening().isEmpty() && s.m->sheets().size() == 5; });
        QStringList titles;
        for (const Sheet *sheet : s.m->sheets())
            titles.append(sheet->title());
        QCOMPARE(titles, (QStringList{QStringLiteral("a.csv"), QStringLiteral("book.xlsx › First"),
                                      QStringLiteral("book.xlsx › Second"), QStringLiteral("b.csv"),
                                      QStringLiteral("c.csv")}));
        QCOMPARE(s.m->current()->title(), QStringLiteral("c.csv"));
    }

    // Only a guessed encoding is news: the byte order mark of a UTF-16 file says it itself.
    void anEncodingIsToldOnlyWhenGuessed_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("byte order mark") << true;
        QTest::newRow("no mark") << false;
    }
    void anEncodingIsToldOnlyWhenGuessed()
    {
        QFETCH(bool, marked);
        Shown s;
        const QString text = QStringLiteral("id,name\n1,Zoë\n2,Ana\n");
        QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        if (marked)
            bytes.prepend("\xff\xfe");
        Sheet *sheet = s.open(s.m.file(QStringLiteral("wide16.csv"), bytes));
        QVERIFY(sheet);
        QCOMPARE(sheet->options().encoding, std::optional(QStringLiteral("utf-16")));
        QCOMPARE(sheet->base().rowCount, 2);
        if (marked) {
            QTest::qWait(50);
            QVERIFY2(!s.banner(), qPrintable(s.banner().value_or(QString())));
        } else {
            QTRY_VERIFY(s.banner().has_value());
            QVERIFY(s.banner()->contains(QStringLiteral("UTF-16")));
        }
    }

    // File panels start in the folder of the table on show, else in the last folder one was
    // answered in, else at home: never in the program's working folder.
    void filePanelsStartWhereTheTablesAre()
    {
        Shown s;
        WidgetDialogs dialogs;
        dialogs.setWindow(&s.window);
        QCOMPARE(dialogs.startFolder(std::nullopt), QDir::homePath());
        QVERIFY(QDir(s.m.dir.path()).mkpath(QStringLiteral("data/more")));
        const QString data = QDir::cleanPath(s.m.dir.filePath(QStringLiteral("data")));
        const QString more = data + QStringLiteral("/more");
        s.open(writeFile(s.m.dir, QStringLiteral("data/t.csv"), csv(2)));

        // What the panel on screen starts in, read as it opens; then cancelled or answered.
        const auto answering = [](std::optional<QString> choose) {
            auto *folder = new QString;
            auto *poll = new QTimer;
            poll->setInterval(10);
            QObject::connect(poll, &QTimer::timeout, poll, [poll, folder, choose] {
                auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!panel)
                    return;
                poll->stop();
                *folder = panel->directory().absolutePath();
                if (choose) {
                    panel->selectFile(*choose);
                    static_cast<QDialog *>(panel)->accept();
                } else {
                    panel->reject();
                }
                poll->deleteLater();
            });
            poll->start();
            return std::unique_ptr<QString>(folder);
        };
        Dialogs::OpenPanel open;
        open.extensions = AppModel::openableExtensions();
        auto seen = answering(std::nullopt);
        QVERIFY(await(dialogs.open(open)).isEmpty());
        QCOMPARE(*seen, data);

        Dialogs::SavePanel exporting;
        exporting.extensions = {QStringLiteral("csv")};
        exporting.name = QStringLiteral("t copy.csv");
        const QString chosen = more + QStringLiteral("/t copy.csv");
        seen = answering(chosen);
        QCOMPARE(await(dialogs.save(exporting)), std::optional(chosen));
        QCOMPARE(*seen, data);
        QCOMPARE(dialogs.lastFolder(), more);

        // A query result has no folder: the last one answered in.
        s.m->setSql(QStringLiteral("SELECT 1 AS one"));
        s.m->runQuery();
        until([&] {
            return !s.m->running() && s.m->current() &&
                   s.m->current()->kind() == Sheet::Kind::query;
        });
        seen = answering(std::nullopt);
        QVERIFY(!await(dialogs.save(exporting)));
        QCOMPARE(*seen, more);
        // A folder the model asks for comes first.
        QCOMPARE(dialogs.startFolder(data), data);
    }

    // A failed run's error shows whole, wrapped under the editor; a statement taken from the
    // history clears it.
    void theQueryErrorShowsWholeUntilAnotherStatement()
    {
        Shown s;
        s.open(s.m.file(QStringLiteral("t.csv"), csv(3)));
        s.m->setShowsEditor(true);
        QueryPane *pane = s.window.queryPane();
        QTRY_VERIFY(pane->isVisible());
        QueryLibrary::shared().setHistory({});
        s.m->setSql(QStringLiteral("SELECT 1 AS fine"));
        s.m->runQuery();
        until([&] { return !s.m->running() && s.m->queryNote(); });
        const QString name =
            QStringLiteral("a_table_that_is_not_there_by_a_long_name_%1").arg(QString(80, u'x'));
        s.m->setSql(QStringLiteral("SELECT * FROM ") + name);
        s.m->runQuery();
        until([&] { return !s.m->running() && s.m->queryError(); });
        const QString error = *s.m->queryError();
        QVERIFY(error.contains(name));
        QLabel *text = pane->errorText();
        QTRY_VERIFY(text->isVisible());
        QCOMPARE(text->text(), QStringLiteral("⚠ ") + error);
        // Wrapped to the pane's width, more than one line tall, not wider than the pane.
        QVERIFY(text->width() <= pane->width());
        QVERIFY(pane->errorArea()->height() > 2 * text->fontMetrics().lineSpacing());

        // The first statement of the history back in the editor: the error was another's.
        QueryShelf *shelf = pane->shelf();
        pane->shelfButton()->setChecked(true);
        shelf->setTab(QStringLiteral("history"));
        QTRY_VERIFY(!shelf->rows().isEmpty());
        ShelfRow *fine = nullptr;
        for (ShelfRow *row : shelf->rows())
            if (row->sql() == QStringLiteral("SELECT 1 AS fine"))
                fine = row;
        QVERIFY(fine);
        Q_EMIT fine->load();
        QCOMPARE(s.m->sql(), QStringLiteral("SELECT 1 AS fine"));
        QVERIFY(!s.m->queryError());
        QTRY_VERIFY(!pane->errorArea()->isVisible());
    }

    // In the window at its first size, beside the editor at its first height, the shelf shows
    // several statements whole.
    void theShelfShowsSeveralRows()
    {
        Shown s;
        s.m->setShowsEditor(true);
        QueryPane *pane = s.window.queryPane();
        QueryLibrary::shared().setHistory({});
        for (int at = 1; at <= 8; ++at)
            QueryLibrary::shared().ran(
                QStringLiteral("SELECT %1 AS number, 'a longer statement' AS words").arg(at), 1,
                0.01, false);
        pane->shelfButton()->setChecked(true);
        QueryShelf *shelf = pane->shelf();
        shelf->setTab(QStringLiteral("history"));
        QTRY_VERIFY(shelf->isVisible() && shelf->rows().size() == 8);
        QTest::qWait(20);
        auto *scroll = shelf->findChild<QScrollArea *>();
        QVERIFY(scroll);
        const QRect seen = scroll->viewport()->rect();
        int whole = 0;
        for (ShelfRow *row : shelf->rows()) {
            const QRect at(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
            if (seen.contains(at))
                ++whole;
        }
        QVERIFY2(whole >= 3, qPrintable(QString::number(whole)));
    }
};

TESSARY_TEST(WindowHabitsTests);
#include "WindowHabitsTests.moc"
