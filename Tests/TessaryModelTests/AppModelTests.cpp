/*
 * Drives a whole AppModel, with its engine and sheets, through the steps a user or a launch would
 * cause, then compares the sheets, the selection, the notice and the stored settings. Each slot
 * builds its own TestModel, writes its files into that model's folder and puts earlier settings
 * straight into the store where a past run is needed. Calls that return a task are run to their
 * end with await; plain calls such as open and openList go on after they return, so until waits
 * for a condition on the model. The checks after a wait decide the result. Helpers write and date
 * the three-sheet workbook and look for CSV files left in the engine's folder.
 */
#include "ModelSupport.h"
#include "TestRegistry.h"
#include "Workbook/WorkbookWriter.h"

#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>

#include <sys/stat.h>
#include <unistd.h>

// The application model's state, settings, opening files, workbooks and JSON lists, through the
// real engine and sheets.
class AppModelTests final : public QObject {
    Q_OBJECT

    static QByteArray csv(const QByteArray &name) { return "id,name\n1," + name + "\n2,b\n"; }

    // A workbook of three sheets, Jan, Feb and Mar, of two rows each; the first cell of each
    // is its name and the mark.
    static void budget(const QString &path, const QString &mark = {})
    {
        WorkbookWriter writer;
        // The second column is declared BIGINT, yet its cells are handed to the writer as text,
        // like those of the first.
        const std::vector<ColumnInfo> columns = {
            {QStringLiteral("item"), QStringLiteral("VARCHAR")},
            {QStringLiteral("cost"), QStringLiteral("BIGINT")}};
        // This is the order of the sheets in the book, and tests count on it: sheets().at(1) is
        // Feb and at(2) is Mar.
        for (const QString &month :
             {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar")}) {
            writer.begin(month, columns);
            // The mark goes on the first row's item alone. With " again" the first cell of Jan
            // reads "Jan again" while rent and both costs stay the same, so cell 0, 0 tells an old
            // reading from a new one.
            writer.add({{month + mark, QStringLiteral("1")},
                        {QStringLiteral("rent"), QStringLiteral("2")}});
        }
        writer.finish(path);
    }

    // The workbook written again, " again" after each first cell, under a date of its own
    // however soon after the first writing.
    static bool rewriteBudget(const QString &path)
    {
        budget(path, QStringLiteral(" again"));
        // The date comes after the writing, which would put the present time in its place. It lies
        // in the past, so the change shows as a different date and not as a later one.
        QFile file(path);
        // Qt sets a file's time only while the file is open, so the order of the two calls
        // matters. False means that it couldn't be opened or dated, and callers check for that
        // before they wait for a reload.
        return file.open(QIODevice::ReadWrite) &&
               file.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4)),
                                QFileDevice::FileModificationTime);
    }

    static QStringList csvFilesIn(const QString &folder)
    {
        // Subfolders are searched too, so a conversion left at any depth is found. QDirIterator
        // gives no sorted order; callers only ask whether the list is empty.
        QStringList found;
        QDirIterator it(folder, {QStringLiteral("*.csv")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        return found;
    }

private Q_SLOTS:
    void firstLaunchDefaults()
    {
        // The test stores nothing beforehand, so each getter has to give its own default: filters,
        // digit grouping and reopening on, the editor and the inspector off.
        TestModel m;
        QVERIFY(m->engine());
        QVERIFY(m->showsFilters());
        QVERIFY(!m->showsEditor());
        QVERIFY(!m->showsInspector());
        QVERIFY(m->groupsDigits());
        QVERIFY(m->recents().isEmpty());
        QVERIFY(m->sql().isEmpty());
        QVERIFY(m->reopens());
        QVERIFY(!m->notice());
    }

    void settingsAreStored()
    {
        TestModel m;
        m->setShowsEditor(true);
        m->setSql(QStringLiteral("select 1"));
        m->setGroupsDigits(false);
        // The store is read right after the setters with no wait between, so the model has to
        // write a setting when it's set and not when it ends.
        QCOMPARE(m.store->value(QStringLiteral("showsEditor")), QVariant(true));
        QCOMPARE(m.store->value(QStringLiteral("lastQuery")), QVariant(QStringLiteral("select 1")));
        QCOMPARE(m.store->value(QStringLiteral("groupsDigits")), QVariant(false));
        m->setGroupsDigits(true);
    }

    // The query pane's text is stored as the history is: never a statement that creates a
    // secret, whose text holds its credential.
    void lastQueryKeepsNoSecret_data()
    {
        // Qt Test runs lastQueryKeepsNoSecret once for each row added here, and QTest::newRow's
        // values must follow the order of these columns.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        QTest::newRow("a query") << "select 1" << true;
        QTest::newRow("a secret") << "CREATE SECRET s3 (TYPE s3, KEY_ID 'k', SECRET 'x')" << false;
        // The secret comes second, in lower case and with "or replace persistent" between its
        // words. A check of the text's start, or for one exact spelling, would let it through.
        QTest::newRow("a secret after a query")
            << "select 1;\ncreate or replace persistent secret a (TYPE s3, SECRET 'x')" << false;
        // Here the words stand inside a string literal, so nothing is created and the text may be
        // stored. A plain search for the words would drop it.
        QTest::newRow("the words quoted") << "select 'CREATE SECRET a'" << true;
    }
    void lastQueryKeepsNoSecret()
    {
        QFETCH(QString, text);
        QFETCH(bool, stored);
        TestModel m;
        // A harmless text is stored first. Without it, a setter that merely skipped a secret would
        // pass too, as there would be nothing in the store to take away.
        m->setSql(QStringLiteral("select 0"));
        m->setSql(text);
        // The pane shows the secret's text unchanged: it's kept out of the store, not out of the
        // model.
        QCOMPARE(m->sql(), text);
        // What was stored before goes too: it isn't the pane's text any more.
        QCOMPARE(m.store->value(QStringLiteral("lastQuery")), stored ? QVariant(text) : QVariant());
        // A text stored by an earlier run is read by the same rule.
        m.store->setValue(QStringLiteral("lastQuery"), text);
        // The second model isn't held by TestModel, so the test removes its engine's folder
        // itself. The path is taken while the model lives, and the folder goes after the inner
        // scope has ended the model that uses it.
        QString folder;
        {
            // A second model on the same settings plays the next launch. The text went into the
            // store directly, past setSql, so the constructor has to apply the rule: for a secret
            // it starts with an empty pane and drops the stored key, which the last check looks
            // for.
            AppModel later(*m.settings, m.dialogs, false);
            folder = later.engine()->folder();
            QCOMPARE(later.sql(), stored ? text : QString());
        }
        QDir(folder).removeRecursively();
        QCOMPARE(m.store->contains(QStringLiteral("lastQuery")), stored);
    }

    void automationStoresOnlyDigitGrouping()
    {
        // With -renderWindow among the arguments the model accepts the same calls but leaves the
        // editor, the query and the recent files out of the store. Digit grouping is the exception
        // and is written as in a normal run.
        TestModel m({QStringLiteral("-renderWindow"), QStringLiteral("x")});
        QVERIFY(!m->showsEditor());
        m->setShowsEditor(true);
        m->setSql(QStringLiteral("select 2"));
        m->noteRecent(QStringLiteral("/a.csv"));
        m->setGroupsDigits(false);
        QVERIFY(!m.store->contains(QStringLiteral("showsEditor")));
        QVERIFY(!m.store->contains(QStringLiteral("lastQuery")));
        QVERIFY(!m.store->contains(QStringLiteral("recentFiles")));
        QCOMPARE(m.store->value(QStringLiteral("groupsDigits")), QVariant(false));
        m->setGroupsDigits(true);
    }

    void recentsMoveToTheFrontAndKeepEight()
    {
        TestModel m;
        for (int n = 1; n <= 9; ++n)
            m->noteRecent(QStringLiteral("/f%1.csv").arg(n));
        QCOMPARE(m->recents().size(), 8);
        QCOMPARE(m->recents().first(), QStringLiteral("/f9.csv"));
        QVERIFY(!m->recents().contains(QStringLiteral("/f1.csv")));
        // /f5.csv is still in the list, so noting it again moves it to the front. A count of one
        // shows that its old place was given up.
        m->noteRecent(QStringLiteral("/f5.csv"));
        QCOMPARE(m->recents().first(), QStringLiteral("/f5.csv"));
        QCOMPARE(m->recents().count(QStringLiteral("/f5.csv")), 1);
        QCOMPARE(m.store->value(QStringLiteral("recentFiles")).toStringList(), m->recents());
        // Clearing takes the key out of the store instead of leaving an empty list under it.
        m->clearRecents();
        QVERIFY(!m.store->contains(QStringLiteral("recentFiles")));
    }

    void sameNamesGetTwoTableNames()
    {
        TestModel m;
        QDir(m.dir.path()).mkdir(QStringLiteral("a"));
        QDir(m.dir.path()).mkdir(QStringLiteral("b"));
        const QString a = m.file(QStringLiteral("a/sales.csv"), csv("x"));
        const QString b = m.file(QStringLiteral("b/sales.csv"), csv("y"));
        m->open({a, b});
        // Two sheets alone don't end the wait. The list of files being opened must be empty as
        // well, so the reserved names are looked at after both opens are done.
        until([&] { return m->sheets().size() == 2 && m->opening().isEmpty(); });
        QCOMPARE(m->sheets().size(), 2);
        // Both files would be called sales. A set is compared because either one may get to the
        // name first, leaving sales_2 for the other.
        QSet<QString> names;
        for (const Sheet *sheet : m->sheets())
            names.insert(sheet->base().name);
        QCOMPARE(names, (QSet<QString>{QStringLiteral("sales"), QStringLiteral("sales_2")}));
        // A name reserved during a read has to be given back at its end, or it would stay taken
        // with no reservation needed any more.
        QVERIFY(m->reserved().isEmpty());
        QVERIFY(!m->notice());
    }

    void queryResultIsNeverTaken()
    {
        TestModel m;
        const QString path = m.file(QStringLiteral("query_result.csv"), csv("x"));
        // This model has opened nothing else, and still the file gets the suffix _2: the name
        // query_result is kept from files even when no table holds it yet.
        Sheet *sheet = await(m->openFile(path, true, true));
        QCOMPARE(sheet->base().name, QStringLiteral("query_result_2"));
    }

    void twoOpensOfOneFileLeaveOneSheet()
    {
        TestModel m;
        const QString path = m.file(QStringLiteral("one.csv"), csv("x"));
        // The tables present before the first open are noted, so the test doesn't depend on what a
        // fresh engine holds.
        const QStringList before = tablesIn(*m->engine());
        // Both opens are started before either is awaited, so the second is asked for while no
        // sheet exists for the path that it could simply select.
        auto first = m->openFile(path, true, true);
        auto second = m->openFile(path, false, true);
        Sheet *a = await(std::move(first));
        Sheet *b = await(std::move(second));
        QCOMPARE(a, b);
        QCOMPARE(m->sheets().size(), 1);
        // Whichever read finished second dropped its own table.
        until([&] { return tablesIn(*m->engine()).size() == before.size() + 1; });
        // The whole list is compared, so a table left by the losing read would show under whatever
        // name it had.
        QCOMPARE(tablesIn(*m->engine()), before + QStringList{a->base().name});
        QVERIFY(m->opening().isEmpty());
        // Already open: selected, not read again.
        m->setSelection(std::nullopt);
        QCOMPARE(await(m->openFile(path, true, true)), a);
        QCOMPARE(m->selection(), std::optional<QUuid>(a->id()));
    }

    void openWithoutSelectSelectsWhenNothingIs()
    {
        TestModel m;
        // Both opens pass false for the selecting argument. The first sheet is selected all the
        // same since nothing was, and the second leaves that selection alone.
        Sheet *a = await(m->openFile(m.file(QStringLiteral("a.csv"), csv("x")), false, true));
        QCOMPARE(m->selection(), std::optional<QUuid>(a->id()));
        await(m->openFile(m.file(QStringLiteral("b.csv"), csv("x")), false, true));
        QCOMPARE(m->selection(), std::optional<QUuid>(a->id()));
    }

    void failingFileShowsItsNameInTheNotice()
    {
        TestModel m;
        const QString good = m.file(QStringLiteral("good.csv"), csv("x"));
        // The extension says Parquet, but the bytes lack the PAR1 mark that such a file begins and
        // ends with, so it's taken as a data file by its name and fails on its content.
        const QString bad = m.file(QStringLiteral("bad.parquet"), "not parquet");
        m->open({good});
        until([&] { return m->sheets().size() == 1; });
        m->open({bad});
        until([&] { return m->opening().isEmpty() && m->notice(); });
        QCOMPARE(m->sheets().size(), 1);
        QVERIFY(m->notice());
        QCOMPARE(*m->notice(), QStringLiteral("bad.parquet: “bad.parquet” isn't a Parquet file "
                                              "Tessary can read: it may be cut short."));
        // What DuckDB said is for the notice's tooltip.
        QVERIFY(!m->noticeDetail().isEmpty());
        // good.csv is open already, so no sheet is added; the successful open still takes away the
        // notice and the detail of the failure before it.
        m->open({good});
        until([&] { return !m->notice(); });
        QVERIFY(m->noticeDetail().isEmpty());
    }

    // A folder or a pipe named like a table is refused at once with a sentence that says why:
    // a pipe's read would wait for a writer for ever, and the program's quit with it.
    void notAFileIsRefused_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("folder") << false;
        QTest::newRow("pipe") << true;
    }
    void notAFileIsRefused()
    {
        QFETCH(bool, pipe);
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("odd.csv"));
        // mkfifo takes bytes in the file system's encoding, hence encodeName, and gives 0 when the
        // pipe was made. If neither pipe nor folder were there, the open would meet a missing
        // path, which is another case.
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(path));
        m->open({path});
        until([&] { return m->opening().isEmpty() && m->notice(); });
        // Both rows expect one sentence. The name ends in .csv each time, so the refusal has to
        // rest on what the path is and not on its extension.
        QCOMPARE(*m->notice(), QStringLiteral("odd.csv: “odd.csv” isn't a file: Tessary reads "
                                              "files, not folders, pipes or devices."));
        QCOMPARE(m->sheets().size(), 0);
    }

    // A file that isn't UTF-8, with no encoding chosen, opens as Windows-1252, says so once,
    // and saves back in it: the untouched rows keep their bytes.
    void westernFileOpensAndSavesAsRead()
    {
        TestModel m;
        // In Windows-1252 \xe9 is é and \xf6 is ö. As UTF-8 each would need continuation bytes,
        // but a semicolon and an l follow, so the text can't be read as UTF-8. A hex escape takes
        // in every hex digit behind it: a letter from a to f right after one would become part of
        // it.
        const QByteArray head = "name;city\nJos\xe9;K\xf6ln\n";
        const QString path = m.file(QStringLiteral("west.csv"), head + "M\xfcller;Z\xfcrich\n");
        m->open({path});
        until([&] { return m->sheets().size() == 1 && m->opening().isEmpty(); });
        QCOMPARE(m->notice(), std::optional<QString>(QStringLiteral(
                                  "“west.csv” isn't UTF-8 text, so it was read as Western "
                                  "(Windows-1252).")));
        Sheet *sheet = m->sheets().front();
        // The sheet works with the encoding that was found, while the options kept for the path
        // still count as a guess, since nobody chose them.
        QCOMPARE(sheet->options().encoding, std::optional<QString>(QStringLiteral("windows-1252")));
        QVERIFY(Sheet::keptOptions(path).isGuess());
        QCOMPARE(sheet->base().rowCount, 2);

        // Rows and columns count from 0, so this is Zürich. The edit is Unicode text and its è
        // must reach the file as the single byte \xe8; head, which wasn't touched, has to come
        // back byte for byte.
        await(sheet->edit(1, 1, QStringLiteral("Genève")));
        QVERIFY(await(m->save(sheet)));
        QVERIFY(!sheet->error());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), head + "M\xfcller;Gen\xe8ve\n");

        // Read again from disk, the file keeps its encoding and its text.
        QVERIFY(await(sheet->reload()));
        QCOMPARE(sheet->base().rowCount, 2);
        QCOMPARE(sheet->options().encoding, std::optional<QString>(QStringLiteral("windows-1252")));
    }

    // UTF-16 without a byte order mark opens as UTF-16, whether its text is all ASCII (which
    // DuckDB would take for UTF-8 with a NUL in every value) or not, and saves back unmarked.
    void unmarkedUtf16OpensAndSavesAsRead_data()
    {
        // The texts differ in their zero bytes. Each letter of Ada and of Grüße has a zero high
        // byte, while 日本語 has no zero byte at all, so in the last row the zeros come from the rest
        // of the file only.
        QTest::addColumn<QString>("first");
        QTest::newRow("ascii") << QStringLiteral("Ada");
        QTest::newRow("latin") << QStringLiteral("Grüße");
        QTest::newRow("some cjk") << QStringLiteral("日本語");
    }
    void unmarkedUtf16OpensAndSavesAsRead()
    {
        QFETCH(QString, first);
        const auto utf16 = [](const QString &text) {
            // size() counts 16-bit units, so the length in bytes is twice that: "Ada" gives 6. The
            // units are taken in the machine's byte order with no mark in front, and QByteArray
            // copies them, so the string needn't outlive the call.
            return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        };
        TestModel m;
        const QString head = QStringLiteral("id,name\n1,") + first + u'\n';
        const QString path =
            m.file(QStringLiteral("wide.csv"), utf16(head + QStringLiteral("2,Bo\n")));
        m->open({path});
        until([&] { return m->sheets().size() == 1 && m->opening().isEmpty(); });
        Sheet *sheet = m->sheets().front();
        QCOMPARE(sheet->options().encoding, std::optional<QString>(QStringLiteral("utf-16")));
        QCOMPARE(m->notice(), std::optional<QString>(QStringLiteral(
                                  "“wide.csv” isn't UTF-8 text, so it was read as Unicode "
                                  "(UTF-16).")));
        // Two columns and two rows show that the commas and line ends were found as 16-bit
        // characters.
        QCOMPARE(sheet->base().columns.size(), 2);
        QCOMPARE(sheet->base().rowCount, 2);

        await(sheet->edit(1, 1, QStringLiteral("Zoë")));
        QVERIFY(await(m->save(sheet)));
        QVERIFY(!sheet->error());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing the whole file also catches a byte order mark put in front by saving.
        QCOMPARE(file.readAll(), utf16(head + QStringLiteral("2,Zoë\n")));
    }

    void restoreSkipsADeletedFile()
    {
        TestModel m;
        const QString a = m.file(QStringLiteral("a.csv"), csv("x"));
        const QString gone = m.file(QStringLiteral("gone.csv"), csv("y"));
        const QString c = m.file(QStringLiteral("c.csv"), csv("z"));
        // The store is filled as an earlier run would have left it, and the file is removed
        // afterwards: its path is still listed when restore starts, but leads nowhere.
        m.store->setValue(QStringLiteral("openFiles"), QStringList{a, gone, c});
        m.store->setValue(QStringLiteral("frontTable"), QStringLiteral("c.csv"));
        QFile::remove(gone);
        await(m->restore());
        QCOMPARE(m->sheets().size(), 2);
        QCOMPARE(m->current()->title(), QStringLiteral("c.csv"));
        // The missing path leaves the stored list too, so the next launch won't look for it.
        QCOMPARE(m.store->value(QStringLiteral("openFiles")).toStringList(), (QStringList{a, c}));
        QCOMPARE(m.store->value(QStringLiteral("frontTable")), QVariant(QStringLiteral("c.csv")));
    }

    // The front table of the last run opens first and is selected; the other files are read
    // once its first page was asked (as the grid asks), and take their places in the list.
    void restoreOpensTheFrontTableFirst()
    {
        TestModel m;
        QStringList paths;
        // Each file holds its own letter as a value, so a page shows which file it was read from.
        for (const char *name : {"a", "b", "c", "d"})
            paths.append(m.file(QString::fromLatin1(name) + QStringLiteral(".csv"), csv(name)));
        m.store->setValue(QStringLiteral("openFiles"), paths);
        m.store->setValue(QStringLiteral("frontTable"), QStringLiteral("c.csv"));
        // -1 stands for "no sheet shown yet". The first selection with a current sheet puts the
        // number of open sheets here, and later ones return early, so the figure describes the
        // moment the first sheet appeared.
        qsizetype openWhenAsked = -1;
        std::optional<Rows> page;
        connect(m.model.get(), &AppModel::selectionChanged, m.model.get(), [&] {
            Sheet *shown = m->current();
            if (!shown || openWhenAsked >= 0)
                return;
            openWhenAsked = m->sheets().size();
            // The page is asked for inside the signal but not awaited there, as the handler has to
            // return before restore can go on. The rows arrive in page later.
            QCoro::connect(shown->page(0, 200), m.model.get(), [&](Rows rows) { page = rows; });
        });
        await(m->restore());
        // One open sheet means that c.csv was shown before any of the other three had been added.
        QCOMPARE(openWhenAsked, 1);
        QVERIFY(page);
        QCOMPARE(page->at(0).at(1), std::optional(QStringLiteral("c")));
        QCOMPARE(m->current()->title(), QStringLiteral("c.csv"));
        // c.csv opened first and still ends up third, because the list follows the stored paths
        // and not the order of opening.
        QStringList titles;
        for (const Sheet *sheet : m->sheets())
            titles.append(sheet->title());
        QCOMPARE(titles, (QStringList{"a.csv", "b.csv", "c.csv", "d.csv"}));
        QCOMPARE(m.store->value(QStringLiteral("openFiles")).toStringList(), paths);
    }

    void restoreLeavesTheSelectionToAskedFiles()
    {
        TestModel m;
        const QString a = m.file(QStringLiteral("a.csv"), csv("x"));
        const QString b = m.file(QStringLiteral("b.csv"), csv("y"));
        m.store->setValue(QStringLiteral("openFiles"), QStringList{a});
        m.store->setValue(QStringLiteral("frontTable"), QStringLiteral("a.csv"));
        // restore is left running while b.csv is asked for. The stored front table is a.csv, so
        // b.csv can be the current one at the end only if the request outranks what was stored.
        auto restoring = m->restore();
        m->open({b});
        await(std::move(restoring));
        // The end of restore says nothing about b.csv, since open gives no task to wait for.
        until([&] { return m->sheets().size() == 2; });
        QCOMPARE(m->current()->title(), QStringLiteral("b.csv"));
    }

    void openPanelOffersTheDataFiles()
    {
        TestModel m;
        // The answer is set beforehand, and the dialogs object records the panel it was asked for,
        // so the test can look at its settings afterwards.
        m.dialogs.opens = {m.file(QStringLiteral("p.csv"), csv("x"))};
        await(m->chooseFiles());
        QCOMPARE(m.dialogs.openPanels.size(), 1);
        const Dialogs::OpenPanel panel = m.dialogs.openPanels.first();
        QCOMPARE(panel.extensions, (QStringList{"csv", "tsv", "tab", "txt", "psv", "parquet", "pq",
                                                "json", "jsonl", "ndjson", "xlsx", "xlsm", "xls"}));
        // Several files may be picked at once but no folder, which the model would refuse to open,
        // as notAFileIsRefused shows.
        QVERIFY(panel.multiple);
        QVERIFY(!panel.folders);
        until([&] { return m->sheets().size() == 1; });
        QVERIFY(m->asked());
    }

    void automationArrangesTheWindow()
    {
        // The order names b.csv and a.csv and leaves c.csv out. Of the three filters, split at
        // semicolons, just name|is|x is usable: bad has no further fields, and nope isn't an
        // operation. The other two have to be passed over without losing the first.
        TestModel m({QStringLiteral("-renderWindow"), QStringLiteral("x"),
                     QStringLiteral("-renderOrder"), QStringLiteral("b.csv,a.csv"),
                     QStringLiteral("-renderFront"), QStringLiteral("a.csv"),
                     QStringLiteral("-renderFilters"), QStringLiteral("name|is|x;bad;id|nope|1")});
        await(m->openFile(m.file(QStringLiteral("a.csv"), csv("x")), true, true));
        await(m->openFile(m.file(QStringLiteral("c.csv"), csv("x")), true, true));
        await(m->openFile(m.file(QStringLiteral("b.csv"), csv("x")), true, true));
        // The arranging works on open sheets, so it follows the three opens. They came as a, c, b
        // and become b, a, c: named ones first, the rest behind them. a.csv comes to the front
        // although b.csv was opened last.
        m->renderSetUp();
        QStringList titles;
        for (const Sheet *sheet : m->sheets())
            titles.append(sheet->title());
        QCOMPARE(titles, (QStringList{"b.csv", "a.csv", "c.csv"}));
        QCOMPARE(m->current()->title(), QStringLiteral("a.csv"));
        QCOMPARE(m->current()->filters().size(), 1);
        QCOMPARE(m->current()->filters().first().column, QStringLiteral("name"));
        QCOMPARE(m->current()->filters().first().operation, Filter::Operation::equals);
        QVERIFY(!m.store->contains(QStringLiteral("openFiles")));
    }

    void workbookOpensOneTablePerSheet()
    {
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("Budget.xlsx"));
        budget(path);
        // One call opens the three sheets and gives back the first of them, which is also the one
        // selected.
        Sheet *first = await(m->openFile(path, true, true));
        QStringList titles;
        for (const Sheet *sheet : m->sheets())
            titles.append(sheet->title());
        QCOMPARE(titles, (QStringList{QStringLiteral("Budget.xlsx \u203A Jan"),
                                      QStringLiteral("Budget.xlsx \u203A Feb"),
                                      QStringLiteral("Budget.xlsx \u203A Mar")}));
        QCOMPARE(first, m->sheets().first());
        QCOMPARE(m->current(), first);
        // The table's name joins the file's and the sheet's in lower case: Budget.xlsx and Jan
        // give budget_jan.
        QCOMPARE(first->base().name, QStringLiteral("budget_jan"));
        QCOMPARE(first->workbookSheet(), std::optional<QString>(QStringLiteral("Jan")));
        QCOMPARE(first->base().rowCount, 2);
        QCOMPARE(m->recents(), QStringList{path});
        // The sheets pass through CSV files in the engine's folder, which have to be gone once the
        // tables are read.
        QVERIFY(csvFilesIn(m->engine()->folder()).isEmpty());
        // The three tables share one file: it is stored once.
        QCOMPARE(m.store->value(QStringLiteral("openFiles")).toStringList(), QStringList{path});
    }

    void twoOpensOfOneWorkbookOpenItOnce()
    {
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("Budget.xlsx"));
        budget(path);
        // Both opens are started before either is awaited. Three sheets instead of six, and the
        // same first sheet for both callers, show that one book was opened.
        auto first = m->openFile(path, true, true);
        auto second = m->openFile(path, true, true);
        Sheet *a = await(std::move(first));
        Sheet *b = await(std::move(second));
        QCOMPARE(m->sheets().size(), 3);
        QCOMPARE(a, b);
        QVERIFY(csvFilesIn(m->engine()->folder()).isEmpty());
    }

    void workbookReloadReadsTheSheetsAgain()
    {
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("Budget.xlsx"));
        budget(path);
        await(m->openFile(path, true, true));
        // No CSV file of the book is left after the opening, so Feb has nothing of its own to read
        // again: the model must convert the book anew, here on behalf of a sheet that isn't the
        // first.
        Sheet *feb = m->sheets().at(1);
        await(m->reload(feb));
        QCOMPARE(feb->base().rowCount, 2);
        QVERIFY(!feb->error());
        QVERIFY(csvFilesIn(m->engine()->folder()).isEmpty());
    }

    void workbookReloadLeavesEditedSheetsAlone()
    {
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("Budget.xlsx"));
        budget(path);
        Sheet *jan = await(m->openFile(path, true, true));
        Sheet *feb = m->sheets().at(1);
        Sheet *mar = m->sheets().at(2);
        // Feb and Mar get the same kind of edit in the same cell, so what sets them apart later is
        // which of them asked for the reload.
        await(feb->edit(0, 0, QStringLiteral("mine")));
        await(mar->edit(0, 0, QStringLiteral("asked")));
        QCOMPARE(feb->changes().size(), 1);
        // Mar asks: it and the unedited Jan are read again, the edited Feb keeps its edit.
        await(m->reload(mar));
        QVERIFY(mar->changes().isEmpty());
        QCOMPARE(feb->changes().size(), 1);
        QCOMPARE(await(feb->page(0, 1)).at(0).at(0), Cell(QStringLiteral("mine")));
        QCOMPARE(await(mar->page(0, 1)).at(0).at(0), Cell(QStringLiteral("Mar")));
        QVERIFY(!jan->error());
        QVERIFY(csvFilesIn(m->engine()->folder()).isEmpty());
    }

    void sheetsAskTheModelTheyBelongTo()
    {
        TestModel m;
        // Filters show by default, so they're hidden first; otherwise the last check would hold
        // whatever focusFilter did.
        m->setShowsFilters(false);
        Sheet *sheet = await(m->openFile(m.file(QStringLiteral("asks.csv"), csv("a")), true, true));
        // The spy starts after the opening, whose own signals would be counted otherwise. One
        // added row has to give exactly one.
        QSignalSpy changed(m.model.get(), &AppModel::changed);
        QVERIFY(await(sheet->addRow(true)));
        QCOMPARE(changed.size(), 1);
        sheet->focusFilter();
        QVERIFY(m->showsFilters());
    }

    void workbookWatchReadsTheBookAgain()
    {
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("Budget.xlsx"));
        budget(path);
        Sheet *jan = await(m->openFile(path, true, true));
        Sheet *feb = m->sheets().at(1);
        QVERIFY(rewriteBudget(path));
        // Feb's watch asks; the model converts the book and reads its sheets again.
        feb->watch()->becameActive();
        // The sheets are read one after another: Feb may still be reading when Jan shows.
        until([&] {
            return await(jan->page(0, 1)).at(0).at(0) == Cell(QStringLiteral("Jan again")) &&
                   await(feb->page(0, 1)).at(0).at(0) == Cell(QStringLiteral("Feb again"));
        });
        // The values are compared once more after the wait, so a wait that ran out fails here with
        // the cell it found.
        QCOMPARE(await(jan->page(0, 1)).at(0).at(0), Cell(QStringLiteral("Jan again")));
        QCOMPARE(await(feb->page(0, 1)).at(0).at(0), Cell(QStringLiteral("Feb again")));
        QVERIFY(!feb->changedOnDisk());
        // The file's own watch may have asked too: the conversions are gone once both end.
        QVERIFY(
            QTest::qWaitFor([&] { return csvFilesIn(m->engine()->folder()).isEmpty(); }, 10000));
    }

    // A test that ends while a workbook is read again (one whose check failed, say) ends its
    // model under the reload: what the engine still had to read was there to be read.
    void aModelEndingUnderAReloadReadsNoRemovedSheet()
    {
        // The message handler is a plain function pointer, so its lambda can't capture anything
        // and reaches these as statics. Statics outlive the slot, hence the clear before use.
        static QMutex lock;
        static QStringList unread;
        unread.clear();
        // The engine's queue logs from its own thread.
        const QtMessageHandler before =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
                // These two wordings tell of a file that was missing when it was to be read. Other
                // messages are dropped while this handler is in place, not passed on to the one
                // before it.
                if (text.contains(QLatin1StringView("file not read")) ||
                    text.contains(QLatin1StringView("No files found"))) {
                    const QMutexLocker locked(&lock);
                    unread.append(text);
                }
            });
        // QVERIFY and QCOMPARE return from the slot when they fail, so a guard puts the old
        // handler back on each way out. It's declared before the model's scope and so acts after
        // the model has ended.
        const auto restore = qScopeGuard([before] { qInstallMessageHandler(before); });
        {
            // The model has to end within this scope, so that what its ending logs is in the list
            // before the list is checked.
            TestModel m;
            const QString path = m.dir.filePath(QStringLiteral("Budget.xlsx"));
            budget(path);
            Sheet *jan = await(m->openFile(path, true, true));
            QVERIFY(rewriteBudget(path));
            m->sheets().at(1)->watch()->becameActive();
            // Feb and Mar are read after Jan: still to read when the model goes.
            until([&] {
                return await(jan->page(0, 1)).at(0).at(0) == Cell(QStringLiteral("Jan again"));
            });
            QCOMPARE(await(jan->page(0, 1)).at(0).at(0), Cell(QStringLiteral("Jan again")));
        }
        // Declared after the guard, this lock is released before the old handler returns.
        const QMutexLocker locked(&lock);
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(u'\n')));
    }

    void listOfAJSONDocumentOpensAsATable()
    {
        TestModel m;
        const QByteArray list = R"([{"a": 1}, {"a": 2}, {"a": 3}])";
        const QString path = m.file(QStringLiteral("orders.json"), R"({"items": )" + list + "}");
        Sheet *document = await(m->openFile(path, true, true));
        // The caller hands over the list's bytes, its path within the document and the document's
        // sheet. The last two make up the names: the title "orders.json › .items" and the table
        // orders_items.
        m->openList(list, QStringLiteral(".items"), document);
        until([&] { return m->sheets().size() == 2; });
        Sheet *items = m->sheets().at(1);
        QCOMPARE(items->title(), QStringLiteral("orders.json \u203A .items"));
        QVERIFY(items->isPart());
        QCOMPARE(items->base().rowCount, 3);
        QCOMPARE(items->base().name, QStringLiteral("orders_items"));
        QCOMPARE(m->current(), items);
        // Again: the open table is selected, nothing is read.
        m->setSelection(document->id());
        m->openList(list, QStringLiteral(".items"), document);
        QCOMPARE(m->current(), items);
        QCOMPARE(m->sheets().size(), 2);
        // Its copy was in the private temporary folder, and is gone.
        QDir temporary(Platform::temporaryDirectory());
        QVERIFY(temporary.entryList({QStringLiteral("tessary-list-*")}).isEmpty());
        // The system's shared temporary folder is looked at too, as a copy written there by
        // mistake wouldn't show in the private one.
        QVERIFY(QDir::temp().entryList({QStringLiteral("tessary-list-*")}).isEmpty());
    }

    void listThatCantBeReadSaysWhy()
    {
        TestModel m;
        const QString path = m.file(QStringLiteral("orders.json"), R"({"items": [1]})");
        Sheet *document = await(m->openFile(path, true, true));
        // The document is valid JSON, but the list given here breaks off inside an object, so the
        // document's sheet stays open and just the list fails.
        m->openList("[{\"a\": ", QStringLiteral(".items"), document);
        until([&] { return bool(m->notice()); });
        // Only the start is fixed, the list's path in place of a file name. The whole notice is
        // printed if it differs.
        QVERIFY2(m->notice()->startsWith(QStringLiteral(".items: ")), qPrintable(*m->notice()));
        QCOMPARE(m->sheets().size(), 1);
        // A failed read has to remove its temporary copy just as a successful one does.
        QVERIFY(QDir(Platform::temporaryDirectory())
                    .entryList({QStringLiteral("tessary-list-*")})
                    .isEmpty());
    }
};

// A Q_OBJECT class defined in a .cpp file needs its .moc included after it; otherwise the
// meta-object, through which Qt Test finds the slots, isn't compiled in.
TESSARY_TEST(AppModelTests);
#include "AppModelTests.moc"
