/*
 * Checks a new table's draft in two ways. The first compares the text of its empty file with the
 * exact text expected in CSV, TSV and JSON. The second has the model create the table and reads
 * the column names, types and row count from the sheet that opens. The drafts come from one helper
 * that makes text columns; a test that needs other kinds changes them afterwards.
 */
#include "ModelSupport.h"
#include "TestRegistry.h"

// Lets a draft be a column of test data, since QTest keeps such values by their meta type.
Q_DECLARE_METATYPE(NewTableDraft)

// The text of a new table's empty file, and the table the engine reads back from it: every
// name the person can type comes back as the column it was meant to be.
class NewTableDraftTests final : public QObject {
    Q_OBJECT

    static NewTableDraft draft(NewTableDraft::Format format, const QStringList &names, int rows)
    {
        // Each column gets a fresh id, so columns with the same name stay distinct in the draft.
        NewTableDraft made;
        made.format = format;
        made.rows = rows;
        for (const QString &name : names)
            made.columns.append({QUuid::createUuid(), name, NewTableDraft::Kind::text});
        return made;
    }

    static const QStringList &starting()
    {
        // Built at the first call and kept, so the reference returned stays valid.
        static const QStringList names{QStringLiteral("name"), QStringLiteral("value"),
                                       QStringLiteral("notes")};
        return names;
    }

private Q_SLOTS:
    void emptyFile_data()
    {
        using F = NewTableDraft::Format;
        QTest::addColumn<NewTableDraft>("draft");
        QTest::addColumn<QString>("text");
        // A row of three empty cells is two separators, so three rows give three lines of two
        // commas.
        QTest::newRow("starting csv")
            << draft(F::csv, starting(), 3) << QStringLiteral("name,value,notes\n,,\n,,\n,,\n");
        QTest::newRow("starting tsv") << draft(F::tsv, starting(), 3)
                                      << QStringLiteral("name\tvalue\tnotes\n\t\t\n\t\t\n\t\t\n");
        QTest::newRow("starting json")
            << draft(F::json, starting(), 3)
            << QStringLiteral("[\n"
                              "  {\"name\": null, \"value\": null, \"notes\": null},\n"
                              "  {\"name\": null, \"value\": null, \"notes\": null},\n"
                              "  {\"name\": null, \"value\": null, \"notes\": null}\n"
                              "]\n");
        QTest::newRow("json, one row")
            << draft(F::json, starting(), 1)
            << QStringLiteral("[\n  {\"name\": null, \"value\": null, \"notes\": null}\n]\n");
        QTest::newRow("json, no columns")
            << draft(F::json, {}, 2) << QStringLiteral("[\n  {},\n  {}\n]\n");
        // A single empty cell needs no separator, so each row is a bare line feed: one ends the
        // header and three more are the rows.
        QTest::newRow("one id column")
            << draft(F::csv, {QStringLiteral("id")}, 3) << QStringLiteral("id\n\n\n\n");
        // A comma or a quote puts the name in quotes, and quotes inside are doubled. A tab alone
        // becomes a space without quoting, but in the last name, quoted for its quotes, the tab
        // stays.
        QTest::newRow("csv quoting")
            << draft(F::csv, {"a,b", "say \"hi\"", "tab\there", "q\t\"x\""}, 1)
            << QStringLiteral("\"a,b\",\"say \"\"hi\"\"\",tab here,\"q\t\"\"x\"\"\"\n,,,\n");
        // The tab would split the name in two, so it becomes a space; commas and quotes mean
        // nothing special here and stay bare.
        QTest::newRow("tsv never quotes")
            << draft(F::tsv, {"a\tb", "c,\"d\""}, 1) << QStringLiteral("a b\tc,\"d\"\n\t\n");
        // Control characters are written as the JSON text of the rest of the program writes
        // them: \u escapes with small letters, never \b or \f.
        QTest::newRow("json keys escaped")
            << draft(F::json, {"q\"b\\", "\b\f\x01", "tab\tline\nret\r/é"}, 1)
            << QStringLiteral("[\n  {\"q\\\"b\\\\\": null, \"\\u0008\\u000c\\u0001\": null, "
                              "\"tab\\tline\\nret\\r/é\": null}\n]\n");
        // A break the reader would take for the end of the header becomes a space; CSV keeps
        // a lone line feed inside quotes.
        QTest::newRow("csv line breaks") << draft(F::csv, {"a\nb", "c\r\nd", "e\rf", "g\r\n\nh"}, 1)
                                         << QStringLiteral("\"a\nb\",c d,e f,\"g \nh\"\n,,,\n");
        // CR LF counts as one break and gives one space, so the last name, with CR LF and then LF,
        // gets two.
        QTest::newRow("tsv line breaks") << draft(F::tsv, {"a\nb", "c\r\nd", "e\rf", "g\r\n\nh"}, 1)
                                         << QStringLiteral("a b\tc d\te f\tg  h\n\t\t\t\n");
    }
    void emptyFile()
    {
        QFETCH(NewTableDraft, draft);
        QFETCH(QString, text);
        QCOMPARE(draft.emptyFile(), text);
    }

    // Each name made into a table in each format, and read back by the engine.
    void madeAndReadBack_data()
    {
        using F = NewTableDraft::Format;
        // The format travels as an int and is cast back in the test.
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("read");
        const QList<std::pair<F, const char *>> formats{
            {F::csv, "csv"}, {F::tsv, "tsv"}, {F::json, "json"}};
        for (const auto &each : formats) {
            const F format = each.first;
            // Puts the format's name before the row's, as in "csv: tab", so the tags of the three
            // rounds differ.
            const auto row = [&](const char *name, const QStringList &typed,
                                 const QStringList &read) {
                QTest::addRow("%s: %s", each.second, name) << int(format) << typed << read;
            };
            const bool tsv = format == F::tsv;
            row("starting", starting(), starting());
            // A blank name is called after its position. " total " is trimmed, then clashes with
            // "Total" when case is ignored, so it gets _2 and keeps its own small letters.
            row("blank and repeats", {" ", "Total", " total "}, {"column_1", "Total", "total_2"});
            row("comma and quotes", {"a,b", "say \"hi\"", "semi;colon"},
                {"a,b", "say \"hi\"", "semi;colon"});
            row("tab", {"a\tb"}, {format == F::json ? "a\tb" : "a b"});
            row("letters outside ASCII", {"Größe", "値", "emoji 🙂"},
                {"Größe", "値", "emoji 🙂"});
            row("line feed", {"a\nb", "c"}, {tsv ? "a b" : "a\nb", "c"});
            // A lone carriage return survives in JSON alone, where it is escaped; CSV keeps line
            // feeds but not this.
            row("carriage return", {"a\rb", "c"}, {format == F::json ? "a\rb" : "a b", "c"});
            // One space, not two, in CSV and TSV.
            row("CR LF", {"a\r\nb", "c"}, {format == F::json ? "a\r\nb" : "a b", "c"});
            row("one column", {"id"}, {"id"});
        }
    }
    void madeAndReadBack()
    {
        QFETCH(int, format);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, read);
        TestModel m;
        // A failure to create or open the table shows as a notice, which the next check prints.
        await(m->createTable(draft(NewTableDraft::Format(format), typed, 4)));
        QVERIFY2(!m->notice(), qPrintable(m->notice().value_or(QString())));
        Sheet *sheet = m->current();
        QVERIFY(sheet);
        QStringList names;
        for (const ColumnInfo &column : sheet->base().columns)
            names.append(column.name);
        QCOMPARE(names, read);
        // For the one-column CSV and TSV tables these rows are blank lines, which the reader must
        // count and not skip.
        QCOMPARE(sheet->base().rowCount, 4);
    }

    // A JSON table's columns take the types of their kinds, whatever their names hold.
    void jsonKindsReadBack()
    {
        TestModel m;
        // The last three names need escapes in JSON, so a kind must still find its column when the
        // written name differs from the typed one.
        NewTableDraft made =
            draft(NewTableDraft::Format::json, {"text", "number\n", "yes \"or\" no", "day\r\n"}, 2);
        made.columns[1].kind = NewTableDraft::Kind::number;
        made.columns[2].kind = NewTableDraft::Kind::boolean;
        made.columns[3].kind = NewTableDraft::Kind::date;
        await(m->createTable(made));
        QVERIFY2(!m->notice(), qPrintable(m->notice().value_or(QString())));
        // Waits for the types to arrive. The sheet and its column count are tested first because
        // at(3) needs four columns. Running out of time is no failure in itself; the comparisons
        // below then report it.
        until([&] {
            return m->current() && m->current()->base().columns.size() == 4 &&
                   m->current()->base().columns.at(3).type == QStringLiteral("DATE");
        });
        QStringList names;
        QStringList types;
        for (const ColumnInfo &column : m->current()->base().columns) {
            names.append(column.name);
            types.append(column.type);
        }
        // made.names() is the draft's own list of names, so nothing may be lost between the draft
        // and the sheet.
        QCOMPARE(names, made.names());
        QCOMPARE(types, (QStringList{QStringLiteral("VARCHAR"), QStringLiteral("DOUBLE"),
                                     QStringLiteral("BOOLEAN"), QStringLiteral("DATE")}));
        QCOMPARE(m->current()->base().rowCount, 2);
    }
};

TESSARY_TEST(NewTableDraftTests);
#include "NewTableDraftTests.moc"
