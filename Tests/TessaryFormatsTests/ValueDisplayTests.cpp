/*
 * Checks how a cell's raw text, with its column's name and type, becomes one display form: empty,
 * boolean, label, number, moment, structured, link or text. ValueDisplay::labels decides from
 * counted values whether a column is shown as labels and gives each value a slot; ValueDisplay::of
 * takes such a map by pointer, null meaning no labels. Other tests cover which columns count as
 * identifiers, whose digits aren't grouped, and how structured text is cut into coloured pieces.
 * Digit grouping is a static switch shared by the tests, so it is set back after each one.
 */
#include "TestRegistry.h"
#include "Text/ValueDisplay.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString describe(const ValueDisplay::Tone &tone)
{
    // Indexed by the number of the tone's kind, so the names must follow the order of the enum,
    // and a kind added there needs a name here or the read runs past the end.
    static const char *const names[] = {"hue", "good", "bad", "waiting", "quiet"};
    QString text = QString::fromLatin1(names[int(tone.kind)]);
    // The number is printed for a hue alone; the other kinds have a fixed meaning without one.
    if (tone.kind == ValueDisplay::Tone::Kind::hue)
        text += u'(' + QString::number(tone.hue) + u')';
    return text;
}

// Tries the forms in turn, as the pointer from as is null unless that form is held. What matches
// none is reported as empty, so a form added later needs a branch here to be told apart in failure
// messages.
QString describe(const ValueDisplay &display)
{
    // The condition tests the pointer, not the value, so a false boolean still enters the branch.
    if (auto v = display.as<ValueDisplay::Boolean>())
        return v->value ? u"boolean(true)"_s : u"boolean(false)"_s;
    if (auto v = display.as<ValueDisplay::Label>())
        return u"label("_s + v->text + u", "_s + describe(v->tone) + u')';
    // The bar shows where main ends and rest begins, so 1,234,567 with .0 set apart reads
    // differently from the same text in one part.
    if (auto v = display.as<ValueDisplay::Number>())
        return u"number("_s + v->main + u" | "_s + v->rest + u')';
    if (auto v = display.as<ValueDisplay::Moment>())
        return u"moment("_s + v->main + u" | "_s + v->rest + u')';
    if (auto v = display.as<ValueDisplay::Structured>())
        return u"structured("_s + v->text + u')';
    if (auto v = display.as<ValueDisplay::Link>())
        return u"link("_s + v->text + u')';
    if (auto v = display.as<ValueDisplay::Text>())
        return u"text("_s + v->text + u')';
    return u"empty"_s;
}

using LabelMap = std::optional<QHash<QString, int>>;

} // namespace

// Gives Qt Test readable text for a failed comparison. It stands outside the unnamed namespace so
// that argument-dependent lookup finds it, and returns a qstrdup copy because Qt Test releases it
// with delete[].
char *toString(const ValueDisplay &display)
{
    return qstrdup(describe(display).toUtf8().constData());
}

class ValueDisplayTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failure. A
    // failed QCOMPARE leaves its function at once, so a reset at the end of groupingOff could be
    // skipped and upset later tests.
    void cleanup() { ValueDisplay::groupsDigits = true; }

    void forms_data()
    {
        QTest::addColumn<Cell>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<LabelMap>("labels");
        QTest::addColumn<ValueDisplay>("display");
        using V = ValueDisplay;
        // An empty optional means the column has no labels. That differs from a map without
        // entries, used further down, which turns labels on but gives no value a slot.
        const LabelMap none;
        // One character over the 300 that are shown in full.
        const QString longText = QString(301, u'x');
        // Three hundred letters each carrying a combining accent: 600 units, 300 characters.
        QString accented;
        for (int i = 0; i < 300; ++i)
            accented += u"e\u0301"_s;

        // Null comes before the type: a boolean and a text column both give the empty form.
        QTest::newRow("null boolean") << Cell() << "BOOLEAN"
                                      << "b" << none << V(V::Empty{});
        QTest::newRow("null text") << Cell() << "VARCHAR"
                                   << "t" << none << V(V::Empty{});
        QTest::newRow("true") << Cell(u"true"_s) << "BOOLEAN"
                              << "b" << none << V(V::Boolean{true});
        QTest::newRow("false") << Cell(u"false"_s) << "BOOLEAN"
                               << "b" << none << V(V::Boolean{false});
        // The type name matches in lower case too, but the value is compared exactly: anything
        // other than true, even TRUE or an empty string, shows as false.
        QTest::newRow("capital TRUE") << Cell(u"TRUE"_s) << "boolean"
                                      << "b" << none << V(V::Boolean{false});
        QTest::newRow("empty boolean") << Cell(u""_s) << "BOOLEAN"
                                       << "b" << none << V(V::Boolean{false});

        // A fraction of exactly .0 goes to rest, apart from the digits that matter. Any other
        // fraction, such as the .56 below, stays in main.
        QTest::newRow("grouped with .0")
            << Cell(u"1234567.0"_s) << "DOUBLE"
            << "amount" << none << V(V::Number{u"1,234,567"_s, u".0"_s});
        QTest::newRow("negative fraction") << Cell(u"-1234.56"_s) << "DECIMAL(18,2)"
                                           << "amount" << none << V(V::Number{u"-1,234.56"_s, {}});
        QTest::newRow("three digits") << Cell(u"123"_s) << "INTEGER"
                                      << "n" << none << V(V::Number{u"123"_s, {}});
        // The sign isn't a digit: counting it would make four places and give -,123.
        QTest::newRow("negative three digits") << Cell(u"-123"_s) << "BIGINT"
                                               << "n" << none << V(V::Number{u"-123"_s, {}});
        // Six digits split evenly, so no comma may come before the first group.
        QTest::newRow("six digits") << Cell(u"123456"_s) << "BIGINT"
                                    << "n" << none << V(V::Number{u"123,456"_s, {}});
        // Text that isn't an optional minus, digits and a plain fraction is shown as it came. An
        // exponent, a plus sign or a letter on either side of the point stops the grouping.
        QTest::newRow("exponent") << Cell(u"1e+20"_s) << "DOUBLE"
                                  << "n" << none << V(V::Number{u"1e+20"_s, {}});
        QTest::newRow("plus sign") << Cell(u"+1234"_s) << "INTEGER"
                                   << "n" << none << V(V::Number{u"+1234"_s, {}});
        QTest::newRow("letter inside") << Cell(u"12a45"_s) << "INTEGER"
                                       << "n" << none << V(V::Number{u"12a45"_s, {}});
        QTest::newRow("letter in fraction") << Cell(u"1234.5x"_s) << "DOUBLE"
                                            << "n" << none << V(V::Number{u"1234.5x"_s, {}});
        // An empty string in a number column is still a number, with both parts empty; the empty
        // form is kept for null.
        QTest::newRow("empty number") << Cell(u""_s) << "INTEGER"
                                      << "n" << none << V(V::Number{{}, {}});
        // A name that reads as an identifier stops the grouping: 12345 stays whole. This holds for
        // zip and for names ending in id in several spellings.
        QTest::newRow("zip") << Cell(u"12345"_s) << "INTEGER"
                             << "zip" << none << V(V::Number{u"12345"_s, {}});
        QTest::newRow("orderId") << Cell(u"12345"_s) << "INTEGER"
                                 << "orderId" << none << V(V::Number{u"12345"_s, {}});
        QTest::newRow("USER_ID") << Cell(u"12345"_s) << "INTEGER"
                                 << "USER_ID" << none << V(V::Number{u"12345"_s, {}});
        QTest::newRow("Customer id") << Cell(u"12345"_s) << "INTEGER"
                                     << "Customer id" << none << V(V::Number{u"12345"_s, {}});
        // A DOUBLE column isn't taken for an identifier whatever its name, so 12345 is grouped.
        QTest::newRow("double id") << Cell(u"12345"_s) << "DOUBLE"
                                   << "id" << none << V(V::Number{u"12,345"_s, {}});
        // Both rules at once: the four digits are grouped and the .0 goes to rest.
        QTest::newRow("identifier keeps .0 apart")
            << Cell(u"2024.0"_s) << "DOUBLE"
            << "year" << none << V(V::Number{u"2,024"_s, u".0"_s});

        // The text is cut before the space, which stays at the front of rest, so the two parts
        // joined give the original text.
        QTest::newRow("timestamp") << Cell(u"2024-03-15 12:30:00"_s) << "TIMESTAMP"
                                   << "t" << none << V(V::Moment{u"2024-03-15"_s, u" 12:30:00"_s});
        QTest::newRow("timestamp with zone")
            << Cell(u"2024-03-15 12:30:00+01"_s) << "TIMESTAMP WITH TIME ZONE"
            << "t" << none << V(V::Moment{u"2024-03-15"_s, u" 12:30:00+01"_s});
        // With no space there is nothing to cut at, so the value falls back to plain text.
        QTest::newRow("timestamp without space") << Cell(u"infinity"_s) << "TIMESTAMP"
                                                 << "t" << none << V(V::Text{u"infinity"_s});
        QTest::newRow("date") << Cell(u"2024-03-15"_s) << "DATE"
                              << "d" << none << V(V::Text{u"2024-03-15"_s});

        QTest::newRow("list type") << Cell(u"[1, 2]"_s) << "INTEGER[]"
                                   << "l" << none << V(V::Structured{u"[1, 2]"_s});
        QTest::newRow("struct type") << Cell(u"{'a': 1}"_s) << "STRUCT(a INTEGER)"
                                     << "s" << none << V(V::Structured{u"{'a': 1}"_s});
        QTest::newRow("map type") << Cell(u"{a=1}"_s) << "MAP(VARCHAR, INTEGER)"
                                  << "m" << none << V(V::Structured{u"{a=1}"_s});
        // For list, struct, map and JSON types the type alone decides, so even a bare 42 is
        // structured.
        QTest::newRow("json type") << Cell(u"42"_s) << "JSON"
                                   << "j" << none << V(V::Structured{u"42"_s});
        // In a text column the content decides. A list of plain numbers stays text, while an
        // object, or a list of objects, is structured.
        QTest::newRow("text in brackets") << Cell(u"[1, 2]"_s) << "VARCHAR"
                                          << "t" << none << V(V::Text{u"[1, 2]"_s});
        QTest::newRow("text in braces") << Cell(u"{\"a\": 1}"_s) << "VARCHAR"
                                        << "t" << none << V(V::Structured{u"{\"a\": 1}"_s});
        QTest::newRow("list of objects") << Cell(u"[{\"a\": 1}]"_s) << "VARCHAR"
                                         << "t" << none << V(V::Structured{u"[{\"a\": 1}]"_s});

        QTest::newRow("link") << Cell(u"https://example.org"_s) << "VARCHAR"
                              << "u" << none << V(V::Link{u"https://example.org"_s});
        QTest::newRow("plain http") << Cell(u"http://x"_s) << "VARCHAR"
                                    << "u" << none << V(V::Link{u"http://x"_s});
        // Labels come before links: once there is a map, even one without entries, an address
        // becomes a label with a hue worked out from its text.
        QTest::newRow("link among labels")
            << Cell(u"https://example.org"_s) << "VARCHAR"
            << "u" << LabelMap(QHash<QString, int>{})
            << V(V::Label{u"https://example.org"_s, V::Tone::ofHue(85)});
        // An empty string never becomes a label, since there would be nothing to show in it.
        QTest::newRow("empty among labels")
            << Cell(u""_s) << "VARCHAR"
            << "s" << LabelMap(QHash<QString, int>{{u"a"_s, 0}}) << V(V::Text{{}});
        // A known word sets the tone before the slot is looked at, so slot 4 goes unused. Blanks
        // and capitals are ignored in matching, but the label keeps the text as it was.
        QTest::newRow("word beats slot") << Cell(u" Paid "_s) << "VARCHAR"
                                         << "s" << LabelMap(QHash<QString, int>{{u" Paid "_s, 4}})
                                         << V(V::Label{u" Paid "_s, {V::Tone::Kind::good}});
        QTest::newRow("bad word") << Cell(u"Refunded"_s) << "VARCHAR"
                                  << "s" << LabelMap(QHash<QString, int>{})
                                  << V(V::Label{u"Refunded"_s, {V::Tone::Kind::bad}});
        QTest::newRow("waiting words") << Cell(u"in progress"_s) << "VARCHAR"
                                       << "s" << LabelMap(QHash<QString, int>{})
                                       << V(V::Label{u"in progress"_s, {V::Tone::Kind::waiting}});
        QTest::newRow("quiet dash") << Cell(u"-"_s) << "VARCHAR"
                                    << "s" << LabelMap(QHash<QString, int>{})
                                    << V(V::Label{u"-"_s, {V::Tone::Kind::quiet}});
        // With no known word, the value's slot in the map is used directly as its hue.
        QTest::newRow("slot") << Cell(u"x"_s) << "VARCHAR"
                              << "s" << LabelMap(QHash<QString, int>{{u"x"_s, 3}})
                              << V(V::Label{u"x"_s, V::Tone::ofHue(3)});
        // 5381 × 33 + 'x' = 177693, and 177693 mod 97 = 86.
        QTest::newRow("hue from bytes") << Cell(u"x"_s) << "VARCHAR"
                                        << "s" << LabelMap(QHash<QString, int>{{u"y"_s, 3}})
                                        << V(V::Label{u"x"_s, V::Tone::ofHue(86)});

        // The cut keeps 300 characters and then adds the ellipsis, so the result is 301 long.
        QTest::newRow("301 characters")
            << Cell(longText) << "VARCHAR"
            << "t" << none << V(V::Text{QString(300, u'x') + u'\u2026'});
        // Length is counted in characters as a reader sees them. Counting the 600 units would cut
        // this text in half.
        QTest::newRow("300 accented characters") << Cell(accented) << "VARCHAR"
                                                 << "t" << none << V(V::Text{accented});
        // A run of breaks becomes one mark with a space on each side: both CR LF pairs give a
        // single sign.
        QTest::newRow("line breaks") << Cell(u"one\r\n\r\ntwo"_s) << "VARCHAR"
                                     << "t" << none << V(V::Text{u"one \u23CE two"_s});
        // Line feed, vertical tab, form feed, carriage return, U+0085, U+2028 and U+2029 each
        // count as a break.
        QTest::newRow("every break")
            << Cell(u"a\nb\u000Bc\u000Cd\re\u0085f\u2028g\u2029h"_s) << "VARCHAR"
            << "t" << none << V(V::Text{u"a ⏎ b ⏎ c ⏎ d ⏎ e ⏎ f ⏎ g ⏎ h"_s});
        QTest::newRow("plain") << Cell(u"hello"_s) << "VARCHAR"
                               << "t" << none << V(V::Text{u"hello"_s});
    }
    void forms()
    {
        QFETCH(Cell, value);
        QFETCH(QString, type);
        QFETCH(QString, name);
        // The alias matters here: QFETCH is a macro, and the comma inside QHash<QString, int>
        // would split its arguments.
        QFETCH(LabelMap, labels);
        QFETCH(ValueDisplay, display);
        // The column takes its name first, though the data rows list the type first. The pointer
        // leads into the local optional, which outlives the call.
        QCOMPARE(ValueDisplay::of(value, {name, type}, labels ? &*labels : nullptr), display);
    }

    void groupingOff()
    {
        // Switching grouping off drops the commas alone; the .0 is still set apart in rest.
        ValueDisplay::groupsDigits = false;
        QCOMPARE(ValueDisplay::of(u"1234567.0"_s, {u"amount"_s, u"DOUBLE"_s}),
                 ValueDisplay(ValueDisplay::Number{u"1234567"_s, u".0"_s}));
        QCOMPARE(ValueDisplay::of(u"-1234.56"_s, {u"amount"_s, u"DOUBLE"_s}),
                 ValueDisplay(ValueDisplay::Number{u"-1234.56"_s, {}}));
    }

    void groupingIgnoresLocale()
    {
        // A default-constructed QLocale copies the current default, which is what gets restored
        // below.
        const QLocale before;
        // German writes this number as 9.876.543,25, so any use of the default locale would show
        // in the result.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const ValueDisplay display = ValueDisplay::of(u"9876543.25"_s, {u"n"_s, u"DOUBLE"_s});
        // Restored before the comparison, because a failed QCOMPARE returns at once and would
        // leave German set for later tests.
        QLocale::setDefault(before);
        QCOMPARE(display, ValueDisplay(ValueDisplay::Number{u"9,876,543.25"_s, {}}));
    }

    void labels_data()
    {
        // values and counts run side by side, one count for each value, and sampled is the number
        // of rows looked at. A default LabelMap means the column gets no labels.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::addColumn<qint64>("sampled");
        QTest::addColumn<LabelMap>("map");
        QTest::newRow("one seen once")
            << QStringList{"a"} << QList<qint64>{1} << qint64(1) << LabelMap();
        QTest::newRow("numbers only")
            << QStringList{"1", "2.5"} << QList<qint64>{5, 5} << qint64(10) << LabelMap();
        // These words parse as floating-point numbers, so a column of them counts as numeric and
        // gets no labels.
        QTest::newRow("nan and inf read as numbers")
            << QStringList{"nan", "inf", "1e5"} << QList<qint64>{5, 5, 5} << qint64(15)
            << LabelMap();
        // Slots follow the sorted order of the values, not their counts: open comes before paid
        // although it is rarer.
        QTest::newRow("paid and open")
            << QStringList{"paid", "open"} << QList<qint64>{3, 2} << qint64(5)
            << LabelMap(QHash<QString, int>{{"open", 0}, {"paid", 1}});
        // The same value seen twice is enough in a sample of 3 but not, in the next row, in a
        // sample of 5.
        QTest::newRow("few rows, small sample") << QStringList{"a"} << QList<qint64>{2} << qint64(3)
                                                << LabelMap(QHash<QString, int>{{"a", 0}});
        QTest::newRow("few rows, large sample")
            << QStringList{"a"} << QList<qint64>{2} << qint64(5) << LabelMap();
        // Nine different values are one too many, however often each occurs; the next row shows
        // that eight still fit.
        QTest::newRow("nine values")
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i"}
            << QList<qint64>{9, 9, 9, 9, 9, 9, 9, 9, 9} << qint64(81) << LabelMap();
        // Given in reverse, so slots 0 to 7 can't come from the order of the input.
        QTest::newRow("eight values")
            << QStringList{"h", "g", "f", "e", "d", "c", "b", "a"}
            << QList<qint64>{9, 9, 9, 9, 9, 9, 9, 9} << qint64(72)
            << LabelMap(QHash<QString, int>{
                   {"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 4}, {"f", 5}, {"g", 6}, {"h", 7}});
        // One unfit value rules out the whole column, though x alone would do. The same holds for
        // the length, line break and address cases below.
        QTest::newRow("three words")
            << QStringList{"on hold now", "x"} << QList<qint64>{3, 3} << qint64(6) << LabelMap();
        // Repeated blanks don't add words, so this counts as two. The key keeps its blanks, since
        // the map is looked up with the cell's text as it stands.
        QTest::newRow("two words, extra spaces")
            << QStringList{"  on   hold ", "x"} << QList<qint64>{3, 3} << qint64(6)
            << LabelMap(QHash<QString, int>{{"  on   hold ", 0}, {"x", 1}});
        QTest::newRow("25 characters") << QStringList{QString(25, u'a'), "x"} << QList<qint64>{3, 3}
                                       << qint64(6) << LabelMap();
        QTest::newRow("line break")
            << QStringList{"a\nb", "x"} << QList<qint64>{3, 3} << qint64(6) << LabelMap();
        QTest::newRow("address") << QStringList{"a@b", "x"} << QList<qint64>{3, 3} << qint64(6)
                                 << LabelMap();
        QTest::newRow("web address")
            << QStringList{"http://x", "x"} << QList<qint64>{3, 3} << qint64(6) << LabelMap();
        // Sorted by character code, not by alphabet: B is 66, a is 97 and b is 98.
        QTest::newRow("capitals sort first")
            << QStringList{"b", "B", "a"} << QList<qint64>{2, 2, 2} << qint64(6)
            << LabelMap(QHash<QString, int>{{"B", 0}, {"a", 1}, {"b", 2}});
        QTest::newRow("empty list") << QStringList{} << QList<qint64>{} << qint64(0) << LabelMap();
    }
    void labels()
    {
        QFETCH(QStringList, values);
        QFETCH(QList<qint64>, counts);
        QFETCH(qint64, sampled);
        QFETCH(LabelMap, map);
        QList<ValueDisplay::Count> pairs;
        // The loop runs over values and reads counts at the same index, so a data row must give
        // both lists the same length.
        for (qsizetype i = 0; i < values.size(); ++i)
            pairs.append({values[i], counts[i]});
        const auto found = ValueDisplay::labels(pairs, sampled);
        // Checked before the maps are compared, so that found isn't dereferenced while empty.
        QCOMPARE(found.has_value(), map.has_value());
        if (map)
            QCOMPARE(*found, *map);
    }

    void hueIsStable()
    {
        // A map without entries turns labels on but offers no slot, so the hue has to come from
        // the text itself. The same text must give the same hue on each call.
        const QHash<QString, int> none;
        const ColumnInfo column{u"s"_s, u"VARCHAR"_s};
        const auto first = ValueDisplay::of(u"Berlin"_s, column, &none);
        QCOMPARE(ValueDisplay::of(u"Berlin"_s, column, &none), first);
        const auto *label = first.as<ValueDisplay::Label>();
        // The pointer is null if another form came back, so it is checked before the tone is read.
        QVERIFY(label);
        QCOMPARE(label->tone.kind, ValueDisplay::Tone::Kind::hue);
        // The hue is a remainder after dividing by 97, so it runs from 0 to 96.
        QVERIFY(label->tone.hue >= 0 && label->tone.hue < 97);
    }

    void identifiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("identifier");
        // Capitals in the whole name don't matter: ID counts just as id does.
        QTest::newRow("id") << "ID"
                            << "BIGINT" << true;
        // Types that can hold fractions are ruled out before the name counts, even DECIMAL(10,0)
        // with no decimal places.
        QTest::newRow("double id") << "id"
                                   << "DOUBLE" << false;
        QTest::newRow("decimal id") << "id"
                                    << "DECIMAL(10,0)" << false;
        QTest::newRow("float code") << "code"
                                    << "FLOAT" << false;
        QTest::newRow("postal code") << "Postal_Code"
                                     << "INTEGER" << true;
        QTest::newRow("trailing Id") << "orderId"
                                     << "INTEGER" << true;
        QTest::newRow("trailing ID") << "orderID"
                                     << "INTEGER" << true;
        QTest::newRow("trailing id, lower") << "paid"
                                            << "INTEGER" << false;
        QTest::newRow("quantity") << "amount"
                                  << "INTEGER" << false;
        // A text type doesn't rule an identifier out; here the name number is enough.
        QTest::newRow("text column") << "number"
                                     << "VARCHAR" << true;
    }
    void identifiers()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(bool, identifier);
        QCOMPARE(ValueDisplay::isIdentifier({name, type}), identifier);
    }

    void pieces_data()
    {
        using P = ValueDisplay::Piece;
        using F = ValueDisplay::Fragment;
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<F>>("pieces");
        // Brackets, colons and commas are pieces of their own. Text before a colon is a name and
        // the rest are values. A blank joins the bare text after it, as in " 1", but stands alone
        // before a quote or bracket, because those start a new piece.
        QTest::newRow("struct") << u"{'a': 1, 'b': [2, 3]}"_s
                                << QList<F>{{"{", P::mark},   {"'a'", P::name}, {":", P::mark},
                                            {" 1", P::value}, {",", P::mark},   {" ", P::value},
                                            {"'b'", P::name}, {":", P::mark},   {" ", P::value},
                                            {"[", P::mark},   {"2", P::value},  {",", P::mark},
                                            {" 3", P::value}, {"]", P::mark},   {"}", P::mark}};
        // The equals sign doesn't separate, so k=v is one value. A bare name keeps the blanks
        // around it, as in " key ".
        QTest::newRow("map with bare keys")
            << u"{k=v, key : 1}"_s
            << QList<F>{{"{", P::mark}, {"k=v", P::value}, {",", P::mark}, {" key ", P::name},
                        {":", P::mark}, {" 1", P::value},  {"}", P::mark}};
        // A quote after a backslash doesn't end the string. The blank between the closing quote
        // and the colon is a value piece of its own and doesn't stop the string from being a name.
        QTest::newRow("escaped quote")
            << u"{\"a\\\"b\" :\"c\"}"_s
            << QList<F>{{"{", P::mark}, {"\"a\\\"b\"", P::name}, {" ", P::value},
                        {":", P::mark}, {"\"c\"", P::value},     {"}", P::mark}};
        // A quote that is never closed runs to the end of the text and counts as a value.
        QTest::newRow("unclosed quote") << u"['ab"_s << QList<F>{{"[", P::mark}, {"'ab", P::value}};
        // A blank alone before a colon isn't a name.
        QTest::newRow("blank before colon") << u"{ :1}"_s
                                            << QList<F>{{"{", P::mark},
                                                        {" ", P::value},
                                                        {":", P::mark},
                                                        {"1", P::value},
                                                        {"}", P::mark}};
        QTest::newRow("empty") << QString() << QList<F>{};
    }
    void pieces()
    {
        QFETCH(QString, text);
        QFETCH(QList<ValueDisplay::Fragment>, pieces);
        const auto found = ValueDisplay::pieces(text);
        QString joined;
        for (const auto &piece : found)
            joined += piece.text;
        // The pieces joined must give back the text exactly, so colouring can't lose, add or
        // reorder a character.
        QCOMPARE(joined, text);
        // Checked before the loop, as a longer found would read past the end of the expected list.
        QCOMPARE(found.size(), pieces.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].text, pieces[i].text);
            QCOMPARE(found[i].kind, pieces[i].kind);
        }
    }
};

TESSARY_TEST(ValueDisplayTests);
#include "ValueDisplayTests.moc"
