/*
 * Gathers the palette's items from a real app model in chosen states and compares them, line by
 * line, with the exact lists expected. Tables builds the files, the saved query and the recent
 * files. A test then opens sheets or flips settings, and gathered() turns the items into text in
 * which changing ids and paths have become names in braces. states() runs through the data rows
 * this way, while symbols() looks at the glyphs and itemsRun() calls the items' own run functions.
 * Items are gathered at one moment and may run later, so the state must be set up, and its
 * background work finished, before gathering.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Model/Queries/QueryLibrary.h"
#include "Palette/PaletteModel.h"
#include "TestRegistry.h"
#include "Views/HomeFolder.h"

#include <QDir>
#include <QLocale>

namespace {

using Item = PaletteModel::Item;

// Tables opened from small files written for each case: sales.csv (2,500 rows), orders.csv (one
// row, a text column to pick), events.parquet and state.json; with one saved query and three
// recent files, of which one is open and one is gone.
struct Tables {
    // Declared before library, whose constructor takes this model's settings; members are built in
    // the order of declaration.
    TestModel m;
    QueryLibrary library{*m.settings};
    // Sheets by the name gathered() writes in place of their ids. open() fills it; a sheet made in
    // another way, such as a summary or a pasted table, has to be inserted by hand or its random
    // id stays in the lines.
    QHash<QString, Sheet *> sheets;

    Tables()
    {
        // Regions run from r0 to r6 and amounts from 0 to 2499, so the columns are read as varchar
        // and bigint. The row count is above a thousand so that the digit grouping in "2,500 rows"
        // is tested too.
        QByteArray sales = "region,amount\n";
        for (int at = 0; at < 2500; ++at)
            sales += "r" + QByteArray::number(at % 7) + "," + QByteArray::number(at) + "\n";
        m.file(QStringLiteral("sales.csv"), sales);
        m.file(QStringLiteral("orders.csv"), "order_id,customer,ordered_on\n7,Ann,2024-05-01\n");
        m.file(QStringLiteral("state.json"), "[{\"kind\": \"a\", \"n\": 1}, {\"kind\": \"b\", "
                                             "\"n\": 2}]");
        // Parquet is a binary format, so the engine writes this file itself. The literal 1 is
        // stored as an integer, which is why column n is listed as integer here but as bigint for
        // the JSON file. The write is awaited, as a test may open the file right after
        // construction.
        const QString parquet = m.dir.filePath(QStringLiteral("events.parquet"));
        await(m->engine()->run([parquet](Connection &c) {
            c.execute(QStringLiteral("COPY (SELECT 'x' AS kind, 1 AS n) TO '%1' (FORMAT parquet)")
                          .arg(parquet));
        }));
        // The one saved query; gathered() and itemsRun() reach it as the first of saved().
        library.save(QStringLiteral("SELECT 1"), QStringLiteral("Totals"));
        // The folder has to exist before the file in it can be opened for writing.
        QDir::home().mkpath(QStringLiteral("Documents"));
        QFile old(QDir::home().filePath(QStringLiteral("Documents/old.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("a\n1\n");
        old.close();
        // Noted from oldest to newest: the expected lists put old.csv before sales.csv, the latest
        // first. gone.csv is noted but never written, so it must not be offered.
        m->noteRecent(QDir::home().filePath(QStringLiteral("gone.csv")));
        m->noteRecent(m.dir.filePath(QStringLiteral("sales.csv")));
        m->noteRecent(old.fileName());
    }
    // Opens a file of the test folder, waits until its sheet is there and records it under the
    // file name. The sheet opened last is the current one, which the expected lists depend on.
    Sheet *open(const QString &name)
    {
        auto opening = m->openFile(m.dir.filePath(name), true, false);
        Sheet *sheet = await(std::move(opening));
        sheets.insert(name, sheet);
        return sheet;
    }
    // Each item as "id | title | detail", the tables' ids written as their names in braces.
    QStringList gathered() const
    {
        QStringList lines;
        for (const Item &item : PaletteModel::gather(*m.model, library)) {
            QString line =
                item.id + QStringLiteral(" | ") + item.title + QStringLiteral(" | ") + item.detail;
            // Item ids spell a sheet's id in upper case without braces, so the search text must
            // have the same form. Each known sheet is tried on each line, because a column's id
            // holds the id of its table: "column:<id>:region" becomes "column:{sales.csv}:region".
            for (auto at = sheets.cbegin(); at != sheets.cend(); ++at)
                line.replace(at.value()->id().toString(QUuid::WithoutBraces).toUpper(),
                             u'{' + at.key() + u'}');
            line.replace(library.saved().first().id.toString(QUuid::WithoutBraces).toUpper(),
                         QStringLiteral("{Totals}"));
            // The order matters. Details show folders shortened with ~, ids show them in full, so
            // both forms of the test folder are replaced. The home folder comes last: were the
            // test folder inside it, replacing home first would leave "{home}/..." where {dir} is
            // expected.
            line.replace(homeAbbreviated(m.dir.path()), QStringLiteral("{dir}"));
            line.replace(m.dir.path(), QStringLiteral("{dir}"));
            line.replace(QDir::homePath(), QStringLiteral("{home}"));
            lines.append(line);
        }
        return lines;
    }
};

} // namespace

// What the palette offers, over real sheets of small files: the groups in order, and in each the
// exact ids, titles and details of the moment.
class PaletteActionsTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Details hold numbers grouped by the default locale, so "2,500 rows" needs a fixed one. Qt
    // Test calls init and cleanup around each data row, and cleanup puts the system's locale back.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Builds each expected list from shared pieces in the order the palette shows them: tables,
    // columns, actions, recent files. The state column repeats the row's name, as states() picks
    // its set-up by that text; a new row needs a branch there as well.
    void states_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("items");
        const QStringList start = {
            "action:open | Open a File… | Ctrl+O",
            "action:new | New Table… | Ctrl+N",
            "action:paste-table | New Table from Clipboard | Ctrl+Alt+V",
        };
        // Needs a table on show: it is missing from the rows without a table and with the agents
        // screen.
        const QString filter = "action:filter | Filter the Rows | Ctrl+F";
        const QString query = "action:query | Write a Query | Ctrl+E";
        const QString saved = "action:saved:{Totals} | Run “Totals” | Saved query";
        // The titles while the chart is hidden. The toggles row writes out its own pair, since a
        // shown chart turns the first title into "Hide the Chart".
        const QStringList chart = {
            "action:chart | Chart the Rows on Show | ",
            "action:summary | Summarize Columns | ",
        };
        const QString inspector = "action:inspector | Read One Row in the Inspector | Ctrl+Alt+I";
        // Actions that change the table, left out for a summary. The order counts: the toggles row
        // cuts the list after the second entry to slip the JSON structure action in between.
        const QStringList changing = {
            "action:addRow | Add a Row | Ctrl+Shift+N",
            "action:addColumn | Add a Column | Ctrl+Alt+N",
            "action:replace | Find and Replace in a Column… | Ctrl+Alt+Shift+F",
            "action:duplicates | Remove Duplicates… | ",
        };
        // Actions on a picked text column, whose name is part of the title. They are expected just
        // in the two rows that select a cell.
        const auto tools = [](const QString &column) {
            return QStringList{
                "action:tidy:trim | Trim Spaces in “" + column + "” | ",
                "action:tidy:upper | Make Upper Case in “" + column + "” | ",
                "action:tidy:lower | Make Lower Case in “" + column + "” | ",
                "action:tidy:capitalize | Capitalize in “" + column + "” | ",
                "action:split | Split “" + column + "”… | ",
                "action:join | Join “" + column + "” with Other Columns… | ",
            };
        };
        // Expected for tables read from delimited text, the pasted one included, but not for
        // Parquet, JSON or a summary.
        const QString reading =
            "action:readOptions | Reading Options: Delimiter, Header, Encoding | ";
        const QStringList exports = {
            "action:export | Export as CSV… | Ctrl+Shift+E",
            "action:export:tsv | Export as Tab-Separated… | ",
            "action:export:json | Export as JSON… | ",
            "action:export:parquet | Export as Parquet… | ",
            "action:export:excel | Export as Excel… | ",
        };
        const QString agents = "action:agents | AI Agents | Ctrl+Shift+A";
        const QString close = "action:close | Close This Table | Ctrl+W";
        // The open sales.csv is no recent item, nor the gone file.
        const QString old = "recent:{home}/Documents/old.csv | old.csv | Open · ~/Documents";
        // Expected where sales.csv is not open; once it is, its table item stands for it.
        const QString sales = "recent:{dir}/sales.csv | sales.csv | Open · {dir}";
        const QStringList salesTable = {
            "table:{sales.csv} | sales.csv | sales · 2,500 rows",
        };
        const QStringList salesColumns = {
            "column:{sales.csv}:region | region | varchar · in sales.csv",
            "column:{sales.csv}:amount | amount | bigint · in sales.csv",
        };
        // Tables keep the order they were opened in, but the current table's columns come first:
        // orders.csv was opened second, yet its columns precede those of sales.csv.
        const QStringList ordersFirst =
            QStringList{
                "table:{sales.csv} | sales.csv | sales · 2,500 rows",
                "table:{orders.csv} | orders.csv | orders · 1 row",
                "column:{orders.csv}:order_id | order_id | bigint · in orders.csv",
                "column:{orders.csv}:customer | customer | varchar · in orders.csv",
                "column:{orders.csv}:ordered_on | ordered_on | date · in orders.csv",
            } +
            salesColumns;

        // With nothing open there are no table or column items, and the actions that work on a
        // table are gone. The query, the saved query and the inspector are still offered.
        QTest::newRow("no table") << "no table" << start + QStringList{query,  saved, inspector,
                                                                       agents, old,   sales};
        // Both tables are open and listed with their columns, but no table is on show, so filter,
        // chart, changing, export and close actions are missing, as they are with no table.
        QTest::newRow("agents screen")
            << "agents screen"
            << ordersFirst + start + QStringList{query, saved, inspector, agents, old};
        // The cell picked is in customer, so the column tools name it. The date format action
        // comes with them here but not for the picked column of the Parquet file.
        QTest::newRow("picked text column")
            << "picked text column"
            << ordersFirst + start + QStringList{filter, query, saved} + chart +
                   QStringList{inspector} + changing + tools("customer") +
                   QStringList{"action:dates | Change the Date Format in “customer”… | ", reading} +
                   exports + QStringList{agents, close, old};
        QTest::newRow("parquet file")
            << "parquet file"
            << QStringList{"table:{events.parquet} | events.parquet | events · 1 row",
                           "column:{events.parquet}:kind | kind | varchar · in events.parquet",
                           "column:{events.parquet}:n | n | integer · in events.parquet"} +
                   start + QStringList{filter, query, saved} + chart + QStringList{inspector} +
                   changing + tools("kind") + exports + QStringList{agents, close, old, sales};
        // No cell is selected, so no column tools are listed. This is the one row with Save: the
        // table came from the clipboard and has no file yet.
        QTest::newRow("untitled from the clipboard")
            << "untitled from the clipboard"
            << QStringList{"table:{untitled} | Untitled.csv | untitled · 1 row",
                           "column:{untitled}:a | a | bigint · in Untitled.csv",
                           "column:{untitled}:b | b | bigint · in Untitled.csv"} +
                   start + QStringList{filter, query, saved} + chart + QStringList{inspector} +
                   changing + QStringList{reading, "action:save | Save | Ctrl+S"} + exports +
                   QStringList{agents, close, old, sales};
        // Selecting whole rows adds the row actions between the changing actions and the reading
        // options; the column tools stay away, as no column is picked.
        QTest::newRow("selected rows")
            << "selected rows"
            << salesTable + salesColumns + start + QStringList{filter, query, saved} + chart +
                   QStringList{inspector} + changing +
                   QStringList{
                       "action:duplicateRows | Duplicate the Selected Rows | Ctrl+D",
                       "action:copyAs:tsv | Copy the Selected Rows as Tab-Separated | ",
                       "action:copyAs:csv | Copy the Selected Rows as CSV | ",
                       "action:copyAs:json | Copy the Selected Rows as JSON | ",
                       "action:copyAs:markdown | Copy the Selected Rows as Markdown Table | ",
                       "action:copyAs:sql | Copy the Selected Rows as SQL Insert | ",
                       "action:exportRows | Export the Selected Rows… | ",
                       "action:keepRows | Keep Only the Selected Rows | ",
                       "action:hideRows | Hide the Selected Rows | ",
                       reading} +
                   exports + QStringList{agents, close, old};
        // A summary is a table, its columns are not listed, and it changes nothing.
        QTest::newRow("summary")
            << "summary"
            << salesTable +
                   QStringList{"table:{summary} | Summary sales.csv | _summary_1 · 2 rows"} +
                   salesColumns + start + QStringList{filter, query, saved} + chart +
                   QStringList{inspector} + exports + QStringList{agents, close, old};
        // Panels already shown turn their titles into "Hide ...", the search adds Clear Filters,
        // the kept row adds Show All Rows and the hidden column adds Show Hidden Columns. The
        // table still counts 2 rows and still lists n, so neither the filter nor hiding changes
        // what the table and column items say.
        QTest::newRow("toggles on a JSON file")
            << "toggles on a JSON file"
            << QStringList{"table:{state.json} | state.json | state · 2 rows",
                           "column:{state.json}:kind | kind | varchar · in state.json",
                           "column:{state.json}:n | n | bigint · in state.json"} +
                   start +
                   QStringList{filter,
                               "action:clear | Clear Filters | Ctrl+Shift+F",
                               "action:query | Hide the Query Editor | Ctrl+E",
                               saved,
                               "action:chart | Hide the Chart | ",
                               "action:summary | Summarize Columns | ",
                               "action:inspector | Hide the Inspector | Ctrl+Alt+I"} +
                   changing.mid(0, 2) +
                   QStringList{"action:structure | Show the JSON Structure | Ctrl+Alt+J"} +
                   changing.mid(2) +
                   QStringList{"action:showAllRows | Show All Rows | ",
                               "action:showHidden | Show Hidden Columns | "} +
                   exports + QStringList{agents, close, old, sales};
    }
    // Brings a new set of tables into the named state, then compares the gathered lines. "no
    // table" has no branch, because freshly built Tables are that state.
    void states()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, items);
        Tables t;
        if (state == QLatin1StringView("agents screen")) {
            t.open(QStringLiteral("sales.csv"));
            t.open(QStringLiteral("orders.csv"));
            t.m->setShowsAgents(true);
        } else if (state == QLatin1StringView("picked text column")) {
            t.open(QStringLiteral("sales.csv"));
            Sheet *orders = t.open(QStringLiteral("orders.csv"));
            // The second part holds the columns: 1 is customer in orders.csv, and 0 in the Parquet
            // branch is kind.
            orders->setCells(Sheet::Cells{{0, 0}, {1}});
        } else if (state == QLatin1StringView("parquet file")) {
            Sheet *events = t.open(QStringLiteral("events.parquet"));
            events->setCells(Sheet::Cells{{0, 0}, {0}});
        } else if (state == QLatin1StringView("untitled from the clipboard")) {
            // Pasted text is split at tabs, and its first line becomes the header: columns a and b
            // with the single row 1, 2.
            NewTableDraft draft;
            draft.source = NewTableDraft::Source::clipboard;
            draft.pasted = PastedTable::from(QStringLiteral("a\tb\n1\t2\n"));
            await(t.m->createTable(draft));
            // The sheet is recorded from current(), so it must have become current first; a null
            // pointer in the hash would crash gathered().
            until([&] { return t.m->current() != nullptr; });
            t.sheets.insert(QStringLiteral("untitled"), t.m->current());
        } else if (state == QLatin1StringView("selected rows")) {
            Sheet *sales = t.open(QStringLiteral("sales.csv"));
            sales->setSelection({0, 1});
        } else if (state == QLatin1StringView("summary")) {
            Sheet *sales = t.open(QStringLiteral("sales.csv"));
            // Counted before summarize() is called. The summary arrives later, as a sheet of its
            // own, so the test waits for the count to grow and then takes the last sheet.
            const qsizetype before = t.m->sheets().size();
            t.m->summarize(sales);
            until([&] { return t.m->sheets().size() > before; });
            t.sheets.insert(QStringLiteral("summary"), t.m->sheets().last());
            // The expected list is that of a summary on show, with no changing actions, so the
            // summary must be current and not just open.
            QCOMPARE(t.m->current(), t.m->sheets().last());
        } else if (state == QLatin1StringView("toggles on a JSON file")) {
            Sheet *json = t.open(QStringLiteral("state.json"));
            json->setSearch(QStringLiteral("a"));
            json->applySearch();
            // The search runs in the background. Rows are picked after it has settled, so that the
            // two steps do not overlap.
            until([&] { return json->isFiltered() && !json->busy(); });
            await(json->keepOnly({0}));
            QVERIFY(json->picksRows());
            json->setHidden({QStringLiteral("n")});
            json->setShowsChart(true);
            t.m->setShowsEditor(true);
            t.m->setShowsInspector(true);
        }
        const QStringList gathered = t.gathered();
        // QCOMPARE names just the first differing entry of two lists, so the whole gathered list
        // is printed when they differ.
        if (gathered != items)
            qDebug().noquote() << gathered.join(u'\n');
        QCOMPARE(gathered, items);
    }

    // Each table's icon by what it is, a column's by its type, a recent file's the history.
    void symbols()
    {
        Tables t;
        Sheet *sales = t.open(QStringLiteral("sales.csv"));
        t.open(QStringLiteral("state.json"));
        t.open(QStringLiteral("events.parquet"));
        // As in states(), the summary arrives after the call returns, so the sheet count is taken
        // first and awaited.
        const qsizetype before = t.m->sheets().size();
        t.m->summarize(sales);
        until([&] { return t.m->sheets().size() > before; });
        // Columns are keyed by title alone, other items by the first part of the id and the title:
        // "recent:/some/path/old.csv" gives "recent old.csv". A later column of the same title
        // replaces an earlier one, as kind does here; the two columns looked up below are found in
        // sales.csv alone.
        QHash<QString, Glyph> symbols;
        for (const Item &item : PaletteModel::gather(*t.m.model, t.library))
            symbols.insert(item.kind == PaletteModel::Kind::column
                               ? item.title
                               : item.id.section(u':', 0, 0) + u' ' + item.title,
                           item.symbol);
        QCOMPARE(symbols.value("table sales.csv"), Icons::csv());
        QCOMPARE(symbols.value("table state.json"), Role::nested());
        QCOMPARE(symbols.value("table events.parquet"), Icons::columnar());
        QCOMPARE(symbols.value("table Summary sales.csv"), Role::summary());
        QCOMPARE(symbols.value("amount"), Role::number());
        QCOMPARE(symbols.value("region"), Role::text());
        QCOMPARE(symbols.value("recent old.csv"), Role::recent());
        QCOMPARE(symbols.value("action Open a File…"), Icons::plus());
    }

    // The items work on what they were gathered for: a column shows its table and brings the
    // column into view, a saved query runs in the shown editor, find and replace opens on the
    // table current at gathering; an item whose table has closed since does nothing.
    void itemsRun()
    {
        Tables t;
        Sheet *sales = t.open(QStringLiteral("sales.csv"));
        Sheet *orders = t.open(QStringLiteral("orders.csv"));
        // orders.csv is current and the agents screen covers it, so the column item has two things
        // to change: the current table and the screen.
        t.m->setShowsAgents(true);
        // This list is kept to the end and used again after tables have come and gone, which is
        // how an outdated item gets tested.
        const QList<Item> items = PaletteModel::gather(*t.m.model, t.library);
        // Runs the first item with this id and returns. An id that was not gathered records a
        // failure naming it, so a missing item cannot pass as one that did nothing.
        const auto run = [&items](const QString &id) {
            for (const Item &item : items)
                if (item.id == id)
                    return item.run();
            QFAIL(qPrintable(id));
        };
        const QString salesId = sales->id().toString(QUuid::WithoutBraces).toUpper();
        // Compared as a difference, so the test does not depend on how often the sheet was asked
        // to reveal a column before.
        const qint64 revealing = sales->revealing();
        run(QStringLiteral("column:") + salesId + QStringLiteral(":amount"));
        QCOMPARE(t.m->current(), sales);
        QVERIFY(!t.m->showsAgents());
        QCOMPARE(sales->revealed(), std::optional<QString>(QStringLiteral("amount")));
        QCOMPARE(sales->revealing(), revealing + 1);

        // Gathered anew because the first list was made with the agents screen on show and so has
        // no replace action. sales.csv is current now, so the action must open on it; with no cell
        // picked, it names no column.
        const QList<Item> onSales = PaletteModel::gather(*t.m.model, t.library);
        for (const Item &item : onSales)
            if (item.id == QLatin1StringView("action:replace"))
                item.run();
        QVERIFY(t.m->replacing());
        QCOMPARE(t.m->replacing()->sheet, sales);
        QCOMPARE(t.m->replacing()->column, std::nullopt);

        run(QStringLiteral("action:saved:") +
            t.library.saved().first().id.toString(QUuid::WithoutBraces).toUpper());
        QVERIFY(t.m->showsEditor());
        QCOMPARE(t.m->sql(), QStringLiteral("SELECT 1"));
        // The query has to finish before the sheets are counted, since its result adds one:
        // sales.csv, orders.csv and the result make 3.
        until([&] { return !t.m->running(); });

        // Read while the sheet is open; the orders pointer is not used after the close below.
        const QString ordersId = orders->id().toString(QUuid::WithoutBraces).toUpper();
        // The query's rows came as a table of their own.
        QCOMPARE(t.m->sheets().size(), 3);
        await(t.m->close(orders));
        QCOMPARE(t.m->sheets().size(), 2);
        // Taken after the close, which may itself change the current table, so that the comparison
        // below shows the effect of the outdated item alone.
        Sheet *const current = t.m->current();
        run(QStringLiteral("table:") + ordersId);
        QCOMPARE(t.m->current(), current);

        // Opening goes on in the background: two sheets are left after the close, and the third is
        // old.csv.
        run(QStringLiteral("recent:") + QDir::home().filePath(QStringLiteral("Documents/old.csv")));
        until([&] { return t.m->sheets().size() == 3; });
        QCOMPARE(t.m->current()->title(), QStringLiteral("old.csv"));
    }
};

// Registers the class with the test program. The moc file included below it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
TESSARY_TEST(PaletteActionsTests);
#include "PaletteActionsTests.moc"
