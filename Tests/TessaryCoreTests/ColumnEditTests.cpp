/*
 * Puts columns through adding, dropping, restoring, renaming and moving, and compares the column
 * order the engine returns with the values still in the rows. The edit tests begin with make,
 * which rebuilds t, because each edit changes the table. A dropped column's values wait in a side
 * table, cbin, until a restore puts them back, so drop and restore have to name the same one. The
 * name rules are also tried alone, against a plain list of columns.
 */
#include "EditSupport.h"
#include "TestRegistry.h"

// Column edits and the column-name rules.
class ColumnEditTests final : public QObject {
    Q_OBJECT

    TestEngine m_engine;
    // Built on the engine above, so it has to be declared after it: members are initialized in the
    // order of declaration.
    std::unique_ptr<EditFixture> m_fix = std::make_unique<EditFixture>(EditFixture{*m_engine});

    // Six rows and four columns of different types: whole numbers, text, fractions and a list.
    // Each value depends on its row number, so a value landing in the wrong row would show.
    void make()
    {
        await(m_engine->execute(
            QStringLiteral("CREATE OR REPLACE TABLE t AS SELECT range AS a, 'b' || range AS b, "
                           "range * 1.5 AS c, [range] AS d FROM range(6)")));
    }

    QStringList names(const Relation &relation)
    {
        QStringList list;
        for (const ColumnInfo &column : relation.columns)
            list.append(column.name);
        return list;
    }

    // Reads the columns from the table itself, which shows what a refused edit left behind when
    // there is no returned relation to look at.
    Relation described()
    {
        return await(
            m_engine->run([](Connection &c) { return Engine::describe(QStringLiteral("t"), c); }));
    }

private Q_SLOTS:

    // An empty message means that the name is accepted, and an empty exception means that none is
    // given.
    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("except");
        QTest::addColumn<QString>("message");
        QTest::newRow("trimmed") << "  Memo  "
                                 << ""
                                 << "";
        // The message gives the name after trimming, without the spaces and the tab.
        QTest::newRow("trimmed before comparing") << "  Notes\t"
                                                  << ""
                                                  << "There is already a column named “Notes”.";
        // Names are compared without regard to case, but the message repeats the case that was
        // typed.
        QTest::newRow("clash in other case") << "notes"
                                             << ""
                                             << "There is already a column named “notes”.";
        QTest::newRow("rowid") << "ROWID"
                               << ""
                               << "“ROWID” is a name Tessary keeps for itself.";
        QTest::newRow("hidden prefix") << "__TESSARY_x"
                                       << ""
                                       << "“__TESSARY_x” is a name Tessary keeps for itself.";
        QTest::newRow("empty") << " \t "
                               << ""
                               << "A column needs a name.";
        // The exception is the column being renamed: changing only the case of its own name is no
        // clash.
        QTest::newRow("own name, other case") << "price"
                                              << "Price"
                                              << "";
        QTest::newRow("another's name") << "Cost"
                                        << "Price"
                                        << "There is already a column named “Cost”.";
        // An e followed by the combining accent U+0301 matches the single character é in the
        // column list, so names are compared in a common normal form. The message keeps the form
        // that was typed.
        QTest::newRow("same name, other normal form")
            << QString::fromUtf8("Cafe\xcc\x81") << ""
            << QString::fromUtf8("There is already a column named “Cafe\xcc\x81”.");
        QTest::newRow("a line break is not trimmed") << "x\n"
                                                     << ""
                                                     << "";
        QTest::newRow("a no-break space is") << QString::fromUtf8("\xc2\xa0Notes") << ""
                                             << "There is already a column named “Notes”.";
    }
    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, except);
        QFETCH(QString, message);
        const QList<ColumnInfo> columns = {
            {QStringLiteral("Price"), QStringLiteral("DOUBLE")},
            {QStringLiteral("cost"), QStringLiteral("DOUBLE")},
            {QString::fromUtf8("Caf\xc3\xa9"), QStringLiteral("VARCHAR")},
            {QStringLiteral("Notes"), QStringLiteral("VARCHAR")}};
        QString got;
        // The check reports a bad name by throwing and returns quietly otherwise, so got stays
        // empty for an accepted name and matches the empty message.
        try {
            Engine::check(name, columns, except.isEmpty() ? std::nullopt : std::optional(except));
        } catch (const EngineError &error) {
            got = error.message;
        }
        QCOMPARE(got, message);
    }

    // The position is an index into the present columns. Anything below 0 counts as the front and
    // anything past the count as the end, which is also the place when none is given.
    void addColumn_data()
    {
        QTest::addColumn<int>("at"); // 99: none given
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first") << 0 << QStringList{"Notes", "a", "b", "c", "d"};
        QTest::newRow("negative is first") << -3 << QStringList{"Notes", "a", "b", "c", "d"};
        QTest::newRow("middle") << 2 << QStringList{"a", "b", "Notes", "c", "d"};
        QTest::newRow("at the count") << 4 << QStringList{"a", "b", "c", "d", "Notes"};
        QTest::newRow("beyond") << 7 << QStringList{"a", "b", "c", "d", "Notes"};
        QTest::newRow("none") << 99 << QStringList{"a", "b", "c", "d", "Notes"};
    }
    void addColumn()
    {
        QFETCH(int, at);
        QFETCH(QStringList, order);
        make();
        const Relation relation =
            await(m_engine->addColumn(QStringLiteral("t"), QStringLiteral("  Notes  "),
                                      at == 99 ? std::nullopt : std::optional<int>(at)));
        QCOMPARE(names(relation), order);
        // The column is found by its trimmed name, and its type is text.
        QCOMPARE(relation.columns[order.indexOf(QStringLiteral("Notes"))].type,
                 QStringLiteral("VARCHAR"));
        // The old values have to be in the same rows as before, even when the column went in among
        // them.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT a::VARCHAR FROM t ORDER BY rowid")),
                 range(0, 6));
        // All six rows start with NULL in the new column, not with empty text.
        QCOMPARE(m_fix->column(
                     QStringLiteral("SELECT count(*)::VARCHAR FROM t WHERE \"Notes\" IS NULL")),
                 QStringList{"6"});
    }

    // The position given is where the column stood before the drop, so the restored table can be
    // compared with the original as a whole.
    void dropAndRestore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("at");
        QTest::newRow("first") << "a" << 0;
        QTest::newRow("middle") << "c" << 2;
        QTest::newRow("last, a list") << "d" << 3;
    }
    // Takes a full round trip. The drop moves the values into cbin, and the restore brings back
    // the column with its type, place and contents.
    void dropAndRestore()
    {
        QFETCH(QString, name);
        QFETCH(int, at);
        make();
        const Relation before = described();
        // Casting each column to text lets the list column be compared in the same way as the
        // numbers.
        const Rows values =
            m_fix->rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM t ORDER BY rowid"));
        const Relation dropped =
            await(m_engine->dropColumn(QStringLiteral("t"), name, QStringLiteral("cbin")));
        QVERIFY(!names(dropped).contains(name));
        QCOMPARE(dropped.rowCount, 6);
        const Relation restored =
            await(m_engine->restoreColumn(QStringLiteral("t"), name, at, QStringLiteral("cbin")));
        QCOMPARE(restored, before);
        QCOMPARE(m_fix->rows(QStringLiteral("SELECT COLUMNS(*)::VARCHAR FROM t ORDER BY rowid")),
                 values);
        // A successful restore removes cbin, which leaves the name free for the next drop.
        QCOMPARE(
            m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM information_schema.tables "
                                         "WHERE table_name = 'cbin'")),
            QStringList{"0"});
    }

    // A restore limits the position just as addColumn does: 40 puts b last, and -2 puts it first.
    // The second drop can use cbin again because the first restore removed it.
    void restoreOutOfRange()
    {
        make();
        await(
            m_engine->dropColumn(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("cbin")));
        QCOMPARE(names(await(m_engine->restoreColumn(QStringLiteral("t"), QStringLiteral("b"), 40,
                                                     QStringLiteral("cbin")))),
                 (QStringList{"a", "c", "d", "b"}));
        await(
            m_engine->dropColumn(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("cbin")));
        QCOMPARE(names(await(m_engine->restoreColumn(QStringLiteral("t"), QStringLiteral("b"), -2,
                                                     QStringLiteral("cbin")))),
                 (QStringList{"b", "a", "c", "d"}));
    }

    void restoreWithMissingRows()
    {
        make();
        await(
            m_engine->dropColumn(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("cbin")));
        // Takes one of the six saved values away, so cbin no longer has a value for each row of t.
        await(m_engine->execute(QStringLiteral("DELETE FROM cbin WHERE __tessary_pos = 3")));
        QCOMPARE(failure(m_engine->restoreColumn(QStringLiteral("t"), QStringLiteral("b"), 1,
                                                 QStringLiteral("cbin"))),
                 QStringLiteral("The column couldn't be put back."));
        // The refused restore changes nothing: t stays without b and keeps its six rows, and cbin
        // keeps the five values it has. A restore that filled the gap with NULL would lose data
        // unnoticed.
        QCOMPARE(names(described()), (QStringList{"a", "c", "d"}));
        QCOMPARE(described().rowCount, 6);
        QCOMPARE(m_fix->column(QStringLiteral("SELECT count(*)::VARCHAR FROM cbin")),
                 QStringList{"5"});
    }

    void dropRefusals()
    {
        make();
        // Dropping needs the exact case: "B" doesn't find b, although it would clash with b as a
        // new name.
        QCOMPARE(failure(m_engine->dropColumn(QStringLiteral("t"), QStringLiteral("B"),
                                              QStringLiteral("cbin"))),
                 QStringLiteral("That column is no longer there."));
        await(m_engine->execute(QStringLiteral("CREATE OR REPLACE TABLE one AS SELECT 1 AS x")));
        // The column doesn't exist either, but the message is about the last column, so that rule
        // is checked first.
        QCOMPARE(failure(m_engine->dropColumn(QStringLiteral("one"), QStringLiteral("nope"),
                                              QStringLiteral("cbin"))),
                 QStringLiteral("A table keeps at least one column."));
    }

    void renameAndMove()
    {
        make();
        // Only spaces and case differ from the old name; the column's own name isn't held against
        // it.
        QCOMPARE(names(await(m_engine->renameColumn(QStringLiteral("t"), QStringLiteral("a"),
                                                    QStringLiteral(" A ")))),
                 (QStringList{"A", "b", "c", "d"}));
        QCOMPARE(failure(m_engine->renameColumn(QStringLiteral("t"), QStringLiteral("A"),
                                                QStringLiteral("   "))),
                 QStringLiteral("A column needs a name."));
        QCOMPARE(failure(m_engine->renameColumn(QStringLiteral("t"), QStringLiteral("A"),
                                                QStringLiteral("B"))),
                 QStringLiteral("There is already a column named “B”."));
        // Both refused renames left the names as they were.
        QCOMPARE(names(described()), (QStringList{"A", "b", "c", "d"}));

        // The target is the index the column has after the move: A goes from 0 to 2, with b and c
        // closing up before it.
        QCOMPARE(names(await(m_engine->moveColumn(QStringLiteral("t"), 0, 2))),
                 (QStringList{"b", "c", "A", "d"}));
        QCOMPARE(names(await(m_engine->moveColumn(QStringLiteral("t"), 3, 0))),
                 (QStringList{"d", "b", "c", "A"}));
        // Four columns have indexes 0 to 3, so 4 is one past the last. The source index is refused
        // here, where addColumn would accept the same number as a position.
        QCOMPARE(failure(m_engine->moveColumn(QStringLiteral("t"), 4, 0)),
                 QStringLiteral("That column is no longer there."));
        // After a rename and two moves the values are still those of the old column a, row by row.
        QCOMPARE(m_fix->column(QStringLiteral("SELECT \"A\"::VARCHAR FROM t ORDER BY rowid")),
                 range(0, 6));
    }
};

TESSARY_TEST(ColumnEditTests);
#include "ColumnEditTests.moc"
