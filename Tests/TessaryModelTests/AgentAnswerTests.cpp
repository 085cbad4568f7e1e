#include "AgentSupport.h"
#include "TessaryWire/Wire.h"
#include "TestRegistry.h"

#include <QLocale>

#include <thread>

// An agent's query answered over the real socket, compared byte for byte with the line agents
// have always been sent: every kind of value's text, NULL, the cut of a long value, escaped
// control characters and raw non-ASCII ones, column names, the truncation and the errors.
class AgentAnswerTests final : public QObject {
    Q_OBJECT

    // The answer line to a query, as the agent reads it from the socket.
    static QByteArray answer(AgentModel &m, const QString &statement)
    {
        const std::string path = QFile::encodeName(m.socket()).toStdString();
        const std::string line =
            AgentModel::request(QStringLiteral("query"), {{QStringLiteral("sql"), statement}})
                .toStdString();
        std::string answer;
        bool done = false;
        // The exchange blocks its thread while this one runs the event loop that answers it.
        std::thread client([&] {
            try {
                answer = Wire::send(line, path, std::chrono::seconds(60));
            } catch (const Wire::WireError &error) {
                answer = error.description();
            }
            done = true;
        });
        until([&] { return done; });
        client.join();
        return QByteArray::fromStdString(answer);
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void theLineAsEver_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("whole numbers")
            << QStringLiteral("SELECT 42::TINYINT AS t, '-9223372036854775808'::BIGINT AS b, "
                              "170141183460469231731687303715884105727::HUGEINT AS h, "
                              "18446744073709551615::UBIGINT AS u, "
                              "340282366920938463463374607431768211455::UHUGEINT AS uh")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"t\",\"b\",\"h\",\"u\",\"uh\"]"
                          ",\"row_count\":1,\"rows\":[[\"42\",\"-9223372036854775808\",\"1701411"
                          "83460469231731687303715884105727\",\"18446744073709551615\",\"3402823"
                          "66920938463463374607431768211455\"]],\"truncated\":false}}");
        QTest::newRow("floating point")
            << QStringLiteral("SELECT 'nan'::DOUBLE AS nan, 'inf'::DOUBLE AS inf, '-inf'::DOUBLE "
                              "AS minf, 0.1::DOUBLE AS tenth, 1e300 AS big, -0.0::DOUBLE AS "
                              "negzero, 1.5::FLOAT AS f, 1 / 3 AS third, 5e-324::DOUBLE AS tiny")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"nan\",\"inf\",\"minf\",\"tent"
                          "h\",\"big\",\"negzero\",\"f\",\"third\",\"tiny\"],\"row_count\":1,\"r"
                          "ows\":[[\"nan\",\"inf\",\"-inf\",\"0.1\",\"1e+300\",\"-0.0\",\"1.5\","
                          "\"0.3333333333333333\",\"5e-324\"]],\"truncated\":false}}");
        QTest::newRow("decimals")
            << QStringLiteral("SELECT 123.4500::DECIMAL(10,4) AS d, -0.001::DECIMAL(18,3) AS "
                              "small, 12345678901234567890.1234567890::DECIMAL(38,10) AS wide")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"d\",\"small\",\"wide\"],\"row"
                          "_count\":1,\"rows\":[[\"123.4500\",\"-0.001\",\"12345678901234567890."
                          "1234567890\"]],\"truncated\":false}}");
        QTest::newRow("dates and times")
            << QStringLiteral("SELECT DATE '2026-01-31' AS d, TIMESTAMP '2026-01-31 "
                              "12:34:56.789' AS ts, TIME '23:59:59.5' AS t, INTERVAL 90 MINUTE "
                              "AS i, 'infinity'::DATE AS forever, DATE '0044-03-15' AS ides")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"d\",\"ts\",\"t\",\"i\",\"fore"
                          "ver\",\"ides\"],\"row_count\":1,\"rows\":[[\"2026-01-31\",\"2026-01-3"
                          "1 12:34:56.789\",\"23:59:59.5\",\"01:30:00\",\"infinity\",\"0044-03-1"
                          "5\"]],\"truncated\":false}}");
        QTest::newRow("nested")
            << QStringLiteral("SELECT [1, 2, NULL] AS l, {'a': 1, 'b': 'x y'} AS s, MAP {'k': "
                              "[1]} AS m, [[1], []] AS ll, ['it''s', NULL]::VARCHAR[] AS texts")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"l\",\"s\",\"m\",\"ll\",\"text"
                          "s\"],\"row_count\":1,\"rows\":[[\"[1, 2, NULL]\",\"{'a': 1, 'b': x y}"
                          "\",\"{k=[1]}\",\"[[1], []]\",\"['it\\\\'s', NULL]\"]],\"truncated\":f"
                          "alse}}");
        QTest::newRow("null, empty and others")
            << QStringLiteral("SELECT NULL AS n, '' AS e, true AS yes, false AS no, "
                              "'\\xAA\\xFF'::BLOB AS b, "
                              "'a1b2c3d4-0000-4000-8000-000000000000'::UUID AS id, "
                              "'101'::BIT AS bits")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"n\",\"e\",\"yes\",\"no\",\"b"
                          "\",\"id\",\"bits\"],\"row_count\":1,\"rows\":[[null,\"\",\"true\",\"f"
                          "alse\",\"\\\\xAA\\\\xFF\",\"a1b2c3d4-0000-4000-8000-000000000000\",\""
                          "101\"]],\"truncated\":false}}");
        QTest::newRow("non-ASCII")
            << QStringLiteral("SELECT 'Zürich 😀 ' || chr(8232) || chr(133) || chr(65279) AS u, "
                              "'e' || chr(769) AS combining, chr(127) AS del")
            << QStringLiteral("{\"ok\":true,\"result\":{\"columns\":[\"u\",\"combining\",\"del\"],"
                              "\"row_count\":1,\"rows\":[[\"Zürich 😀 \u2028\u0085\uFEFF\","
                              "\"e\u0301\",\"\x7f\"]],\"truncated\":false}}")
                   .toUtf8();
        QTest::newRow("control characters")
            << QStringLiteral("SELECT chr(1) || chr(7) || chr(8) || chr(9) || chr(10) || chr(11) "
                              "|| chr(12) || chr(13) || chr(27) || chr(31) AS ctl, 'a' || chr(0) "
                              "|| 'b' AS nul, '\"quoted\" \\ back/slash' AS q")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"ctl\",\"nul\",\"q\"],\"row_co"
                          "unt\":1,\"rows\":[[\"\\u0001\\u0007\\b\\t\\n\\u000b\\f\\r\\u001b\\u00"
                          "1f\",\"a\\u0000b\",\"\\\"quoted\\\" \\\\ back/slash\"]],\"truncated\""
                          ":false}}");
        QTest::newRow("column names")
            << QStringLiteral("SELECT 1 AS \"naïve \"\"name\"\"\", 2 AS a, 3 AS a, 1 + 1, 'x', "
                              "4 AS \"tab\tand\nbreak\"")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"naïve \\\"name\\\"\",\"a\",\""
                          "a_1\",\"(1 + 1)\",\"'x'\",\"tab\\tand\\nbreak\"],\"row_count\":1,\"ro"
                          "ws\":[[\"1\",\"2\",\"3\",\"2\",\"x\",\"4\"]],\"truncated\":false}}");
        const QByteArray e = QStringLiteral("é").toUtf8();
        QTest::newRow("a long value cut between characters")
            << QStringLiteral("SELECT repeat('é', 1999) || '😀😀' AS cut, repeat('x', 2000) AS whole")
            << "{\"ok\":true,\"result\":{\"columns\":[\"cut\",\"whole\"],\"row_count\":1,"
               "\"rows\":[[\"" +
                   e.repeated(1999) + QStringLiteral("😀…").toUtf8() + "\",\"" +
                   QByteArray(2000, 'x') + "\"]],\"truncated\":false}}";
        QByteArray rows;
        for (int n = 0; n < 200; ++n)
            rows += (n ? ",[\"" : "[\"") + QByteArray::number(n) + "\"," +
                    (n % 2 ? "\"false\"]" : "\"true\"]");
        QTest::newRow("201 rows give 200")
            << QStringLiteral("SELECT range AS n, range % 2 = 0 AS even FROM range(201)")
            << "{\"ok\":true,\"result\":{\"columns\":[\"n\",\"even\"],\"row_count\":200,"
               "\"rows\":[" +
                   rows + "],\"truncated\":true}}";
        QTest::newRow("a table's rows")
            << QStringLiteral("SELECT * FROM people WHERE id < 5 ORDER BY id DESC")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"id\",\"name\",\"city\",\"scor"
                          "e\"],\"row_count\":4,\"rows\":[[\"4\",\"Dan\",\"Lima\",null],[\"3\","
                          "\"Cleo\",\"Paris\",\"9.0\"],[\"2\",\"Ben\",\"Oslo\",\"3.0\"],[\"1\","
                          "\"Ada\",\"Paris\",\"7.5\"]],\"truncated\":false}}");
        QTest::newRow("describe")
            << QStringLiteral("DESCRIBE people")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"column_name\",\"column_type\""
                          ",\"null\",\"key\",\"default\",\"extra\"],\"row_count\":4,\"rows\":[["
                          "\"id\",\"BIGINT\",\"YES\",null,null,null],[\"name\",\"VARCHAR\",\"YES"
                          "\",null,null,null],[\"city\",\"VARCHAR\",\"YES\",null,null,null],[\"s"
                          "core\",\"DOUBLE\",\"YES\",null,null,null]],\"truncated\":false}}");
        QTest::newRow("no rows")
            << QStringLiteral("SELECT 1 AS x WHERE false")
            << QByteArray("{\"ok\":true,\"result\":{\"columns\":[\"x\"],\"row_count\":0,\"rows\""
                          ":[],\"truncated\":false}}");
        QTest::newRow("a binder error")
            << QStringLiteral("SELECT nme FROM people")
            << QByteArray("{\"error\":\"Binder Error: Referenced column \\\"nme\\\" not found in"
                          " FROM clause! Candidate bindings: \\\"name\\\"\",\"ok\":false}");
        QTest::newRow("a syntax error")
            << QStringLiteral("SELECT 1 +")
            << QByteArray("{\"error\":\"Parser Error: syntax error at end of input\",\"ok\":fals"
                          "e}");
        QTest::newRow("not a read")
            << QStringLiteral("SELEC 1")
            << QByteArray("{\"error\":\"query only reads: send one SELECT, WITH, DESCRIBE, SHOW "
                          "or SUMMARIZE statement.\",\"ok\":false}");
        QTest::newRow("two statements")
            << QStringLiteral("SELECT 1; SELECT 2")
            << QByteArray("{\"error\":\"query only reads: send one SELECT, WITH, DESCRIBE, SHOW "
                          "or SUMMARIZE statement.\",\"ok\":false}");
        QTest::newRow("a file")
            << QStringLiteral("SELECT * FROM read_csv('/etc/passwd')")
            << QByteArray("{\"error\":\"query reads only the database's tables: the table functi"
                          "on read_csv isn't among those it may call.\",\"ok\":false}");
        QTest::newRow("a file named as a table")
            << QStringLiteral("SELECT * FROM 'elsewhere/x.csv'")
            << QByteArray("{\"error\":\"query reads only the database's tables: elsewhere/x.csv "
                          "names a file.\",\"ok\":false}");
        QTest::newRow("a failure while it runs")
            << QStringLiteral("SELECT CAST('x' || range AS INTEGER) FROM range(3)")
            << QByteArray("{\"error\":\"Conversion Error: Could not convert string 'x0' to INT32"
                          "\",\"ok\":false}");
    }
    void theLineAsEver()
    {
        QFETCH(QString, statement);
        QFETCH(QByteArray, line);
        AgentModel m;
        m.service->apply();
        await(m->openFile(fixture(QStringLiteral("people.csv")), true, false));
        const QByteArray given = answer(m, statement);
        QCOMPARE(given, line);
    }
};

TESSARY_TEST(AgentAnswerTests);
#include "AgentAnswerTests.moc"
