/*
 * Checks the pieces automation is made of: text settings parsed into sorts, cells, pieces and
 * table drafts, numbers and messages turned into result text, files and logs written to disk, and
 * widgets pictured or listed by a snapshot. Many checks come as a pair, where the slot ending in
 * _data fills a table and Qt Test runs its partner once for each row, reading the columns by name
 * with QFETCH. The helpers at the top build expected values or reduce a widget to a short text
 * that can be compared. Process-wide state, such as the default locale, the palette and the
 * self-check log, is set inside the tests that need it.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Automation/PickScenario.h"
#include "Automation/Results.h"
#include "Automation/SetUp.h"
#include "Automation/Snapshot.h"
#include "Automation/WindowList.h"
#include "Automation/WorkCheck.h"
#include "Look/DynamicColor.h"
#include "TestRegistry.h"
#include "Tools/JoinView.h"
#include "Tools/RepeatsView.h"
#include "Tools/ReworkWindow.h"
#include "Workspace/ReplaceView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

// Test tables store their cells by Qt metatype, so the list type used for a column is declared
// here. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(QList<Sort>)

// A list row as the snapshot finds it: a "selected" property, a ground of its own when
// selected.
class ListRow final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
public:
    using QWidget::QWidget;
    bool isSelected() const { return m_selected; }
    void setSelected(bool value)
    {
        m_selected = value;
        // Only schedules a repaint; the new ground appears when the event loop or a grab next
        // paints the row.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // An unselected row paints nothing, so its parent's ground shows through. Black is far
        // from the blue highlight, which lets a test tell the row's own painting from the redrawn
        // one.
        if (m_selected)
            QPainter(this).fillRect(rect(), Qt::black);
    }

private:
    bool m_selected = false;
};

namespace {

Sort sort(const char *column, bool ascending)
{
    return Sort{QString::fromUtf8(column), ascending};
}

// The colour a highlight of that alpha leaves over white.
QColor over(const QColor &ground, double alpha)
{
    // Blends one channel, given from 0 to 1, and rounds to 0 to 255. Over white at alpha 0.16, red
    // is 255 * (0.3 * 0.16 + 0.84) = 226.44, so 226; green comes to 231 and blue stays 255.
    const auto mix = [alpha](double top, double under) {
        return int(std::lround(255 * (top * alpha + under * (1 - alpha))));
    };
    return QColor(mix(0.3, ground.redF()), mix(0.42, ground.greenF()), mix(1.0, ground.blueF()));
}

// What a rework picture shows: the tool's class and the column it starts on (for Join and Remove
// Duplicates the ticked columns, sorted), or "none".
QString described(QWidget *view)
{
    // A position outside the table gives no view, and that has to be a comparable result and not a
    // crash.
    if (!view)
        return QStringLiteral("none");
    // The meta-object names the class the object really has, although the pointer is a plain
    // QWidget.
    const QString kind = QString::fromLatin1(view->metaObject()->className());
    QStringList picked;
    // Each kind of view offers its column through a different call, so the casts are tried in
    // turn. A widget that matches none of them gives its class name and a space with nothing after
    // it.
    if (auto *replace = qobject_cast<ReplaceView *>(view))
        return kind + u' ' + replace->column();
    if (auto *repeats = qobject_cast<RepeatsView *>(view))
        picked = repeats->picked().values();
    else if (auto *join = qobject_cast<JoinView *>(view))
        picked = join->picked().values();
    else if (auto *tool = qobject_cast<ReworkWindow *>(view))
        return kind + u' ' + tool->subject();
    // Sorting makes the text independent of the order in which values() hands the columns out.
    picked.sort();
    return kind + u' ' + picked.join(u',');
}

// Allows a difference of 2 in each of red, green and blue, since blending and premultiplied
// storage both round. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

class AutomationPartsTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sorts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Sort>>("expected");
        // The middle piece shows the order of steps: "- score " is trimmed to "- score", then the
        // dash is taken off, and the space after it stays in the name as " score". A trailing "
        // desc" is the other way to ask for descending.
        QTest::newRow("plain, dash, desc")
            << "city, - score ,name desc"
            << QList<Sort>{sort("city", true), sort(" score", false), sort("name", false)};
        QTest::newRow("a dash at once") << "-score" << QList<Sort>{sort("score", false)};
        QTest::newRow("tabs are trimmed") << "\tcity\t" << QList<Sort>{sort("city", true)};
        // Trimming takes spaces and tabs but not line feeds, so the line feed becomes part of the
        // column name.
        QTest::newRow("a line break is kept") << "city\n" << QList<Sort>{sort("city\n", true)};
        QTest::newRow("desc needs its space") << "namedesc" << QList<Sort>{sort("namedesc", true)};
        // Pieces with nothing in them are dropped, so commas alone give an empty list, the same as
        // no text.
        QTest::newRow("commas only clear") << ",,," << QList<Sort>{};
        QTest::newRow("empty") << "" << QList<Sort>{};
    }
    void sorts()
    {
        QFETCH(QString, text);
        QFETCH(QList<Sort>, expected);
        QCOMPARE(SetUp::sorts(text), expected);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected"); // empty: nothing runs
        QTest::newRow("four") << "1,1,3,2" << QList<int>{1, 1, 3, 2};
        QTest::newRow("signs") << "-1,+2,3,4" << QList<int>{-1, 2, 3, 4};
        // The piece " 1" doesn't read as a number and is dropped, which leaves three numbers, and
        // three are not enough.
        QTest::newRow("a space spoils a piece") << "1, 1,3,2" << QList<int>{};
        // The count is taken after unreadable pieces are dropped: "x" goes, four numbers remain,
        // and the text is accepted.
        QTest::newRow("five with a word") << "1,x,1,3,2" << QList<int>{1, 1, 3, 2};
        QTest::newRow("an empty piece is dropped") << "1,,2,3,4" << QList<int>{1, 2, 3, 4};
        QTest::newRow("three") << "1,2,3" << QList<int>{};
        // Exactly four are needed; a fifth readable number makes the whole text invalid, and none
        // is cut off to fit.
        QTest::newRow("five") << "1,2,3,4,5" << QList<int>{};
        QTest::newRow("a sign alone") << "-,1,2,3,4" << QList<int>{1, 2, 3, 4};
    }
    void cells()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        const auto cells = SetUp::cells(text);
        // The empty list in the table stands for no value, so presence is compared first and the
        // numbers are read only when there are some.
        QCOMPARE(cells.has_value(), !expected.isEmpty());
        if (cells)
            QCOMPARE(QList<int>(cells->begin(), cells->end()), expected);
    }

    void pieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("find and replacement") << "a=b" << QStringList{"a", "b"};
        // A text without the mark gives one piece, while "a=" gives two with the second empty, so
        // a missing replacement can be told from an empty one.
        QTest::newRow("no mark") << "abc" << QStringList{"abc"};
        QTest::newRow("nothing to find") << "=b" << QStringList{"", "b"};
        QTest::newRow("nothing to put") << "a=" << QStringList{"a", ""};
        // Only the first mark splits; later ones belong to the replacement.
        QTest::newRow("a second mark stays") << "a=b=c" << QStringList{"a", "b=c"};
    }
    void pieces()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(SetUp::pieces(text), expected);
    }

    // Doubles read back to themselves and keep ".0" when whole, as the pick line writes them.
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 42.0 << "42.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative") << -7.5 << "-7.5";
        QTest::newRow("a quarter") << 0.25 << "0.25";
        QTest::newRow("a third") << 1.0 / 3 << "0.3333333333333333";
        // The nearest double to this sum is not the one for 0.3, so all 17 digits are needed to
        // read back the same value.
        QTest::newRow("a sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("large whole") << 123456789012345.0 << "123456789012345.0";
        QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992.0";
        // From here the exponent form is used, without ".0"; 2^53 in the row above is still
        // written out in full.
        QTest::newRow("1e16") << 1e16 << "1e+16";
        QTest::newRow("1e-4") << 0.0001 << "0.0001";
        // The exponent has at least two digits. 0.0001 is the smallest power of ten here still
        // written plainly.
        QTest::newRow("1e-5") << 0.00001 << "1e-05";
        QTest::newRow("small") << 1.5e-7 << "1.5e-07";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Results::number(value), text);
        // Under a locale that writes a decimal comma too.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(Results::number(value), text);
        // The default locale belongs to the whole process, so it is set to C again for the tests
        // that follow.
        QLocale::setDefault(QLocale::c());
    }

    void figures()
    {
        // Count, sum, average, least and greatest: 42.5 / 4 = 10.625. The count prints as a plain
        // integer, while the greatest, a whole double, prints as "14.0".
        const Engine::Figures figures{4, 42.5, 10.625, 7.5, 14};
        QCOMPARE(PickScenario::figures(
                     figures, ColumnInfo{QStringLiteral("score"), QStringLiteral("DOUBLE")}),
                 QStringLiteral("score n4 sum 42.5 avg 10.625 min 7.5 max 14.0"));
        // Without a column to name, a question mark takes the name's place.
        QCOMPARE(PickScenario::figures(figures, std::nullopt),
                 QStringLiteral("? n4 sum 42.5 avg 10.625 min 7.5 max 14.0"));
    }

    // A database message of several lines keeps its result line whole.
    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("line feeds")
            << "Conversion Error: Could not convert string 'x' to INT32\nLINE 1: SELECT"
            << "Conversion Error: Could not convert string 'x' to INT32 / LINE 1: SELECT";
        // A carriage return with its line feed counts as one break, so "\r\n" gives a single " /
        // ".
        QTest::newRow("carriage returns") << "a\r\nb\rc"
                                          << "a / b / c";
        QTest::newRow("one line") << "fine"
                                  << "fine";
    }
    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(Results::failure(text), line);
        QCOMPARE(Results::failure(std::nullopt), QStringLiteral("none"));
        QCOMPARE(Results::orNil(std::nullopt), QStringLiteral("nil"));
    }

    void formatTakesValuesInOnePass()
    {
        // The second value itself contains "%d". Were the result scanned again, that would be
        // taken for a placeholder and the 3 would land in the wrong place.
        QCOMPARE(Results::format(u"a %d b %@ c %d", {"1", "100%d", "3"}),
                 QStringLiteral("a 1 b 100%d c 3"));
        QCOMPARE(Results::format(u"50% of %@", {"x"}), QStringLiteral("50% of x"));
    }

    void resultFilesReplaceWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("result.txt"));
        Results::write(path, QStringLiteral("a much longer first text"));
        // Shorter than the first text on purpose: if the old content weren't cut off, its tail
        // would still be in the file.
        Results::write(path, QStringLiteral("café"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared as bytes, which pins the encoding to UTF-8 and shows that no line feed is
        // added.
        QCOMPARE(file.readAll(), QByteArray("caf\xc3\xa9"));
        // A folder that isn't there: nothing, and no complaint.
        Results::write(dir.filePath(QStringLiteral("missing/result.txt")), QStringLiteral("x"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/result.txt"))));
    }

    void selfCheckLogIsWrittenWholeAfterEveryLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        const auto read = [&path] {
            QFile file(path);
            // The marker keeps a file that can't be opened apart from one that is empty.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
        };
        WorkCheck::setPath(path);
        // The lines outlive any one test, so they are cleared first. Setting them writes the file
        // at once, and a line feed ends the text even when there are no lines.
        WorkCheck::setLines({});
        QCOMPARE(read(), QByteArray("\n"));
        WorkCheck::addLine(QStringLiteral("== opened"));
        WorkCheck::tell(QStringLiteral("escape: none, rows []"));
        // A line may hold a whole file; it is written as it is.
        WorkCheck::addLine(QStringLiteral("a,b\n1,2\n"));
        // The blank line at the end comes from the last entry's own line feed followed by the one
        // the log adds. tell() puts "-- " before its text, and addLine() puts nothing.
        QCOMPARE(read(), QByteArray("== opened\n-- escape: none, rows []\na,b\n1,2\n\n"));
        // A log that can't be written keeps its lines, and the next line writes them all.
        WorkCheck::setPath(dir.filePath(QStringLiteral("missing/log.txt")));
        WorkCheck::addLine(QStringLiteral("lost?"));
        WorkCheck::setPath(path);
        WorkCheck::addLine(QStringLiteral("done"));
        QCOMPARE(read(),
                 QByteArray("== opened\n-- escape: none, rows []\na,b\n1,2\n\nlost?\ndone\n"));
    }

    void drafts_data()
    {
        QTest::addColumn<QString>("variant");
        // The enums travel as int, so they need no metatype of their own to be table columns.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("names");
        const QStringList three{"name", "value", "notes"};
        using Draft = NewTableDraft;
        QTest::newRow("plain") << "" << int(Draft::Format::csv) << int(Draft::Source::empty)
                               << three;
        QTest::newRow("json") << "json" << int(Draft::Format::json) << int(Draft::Source::empty)
                              << QStringList{"name", "age", "member", "joined"};
        // Variants are matched by exact case, and a text that matches none gives the plain draft.
        QTest::newRow("JSON is no variant")
            << "JSON" << int(Draft::Format::csv) << int(Draft::Source::empty) << three;
        QTest::newRow("clipboard")
            << "clipboard" << int(Draft::Format::csv) << int(Draft::Source::clipboard) << three;
    }
    void drafts()
    {
        QFETCH(QString, variant);
        QFETCH(int, format);
        QFETCH(int, source);
        QFETCH(QStringList, names);
        const NewTableDraft draft = SetUp::draft(variant);
        QCOMPARE(int(draft.format), format);
        QCOMPARE(int(draft.source), source);
        QCOMPARE(draft.names(), names);
        QCOMPARE(draft.rows, 3);
        if (variant == QLatin1StringView("json")) {
            // Positions count from 0, so these are age, member and joined.
            QCOMPARE(draft.columns.at(1).kind, NewTableDraft::Kind::number);
            QCOMPARE(draft.columns.at(2).kind, NewTableDraft::Kind::boolean);
            QCOMPARE(draft.columns.at(3).kind, NewTableDraft::Kind::date);
        }
    }

    // The tool by its exact name, started on a position among the table's four columns; a
    // position the table hasn't pictures nothing, and Remove Duplicates from 0 down has no column.
    void reworkViews_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        // Positions count from 0 over name, city, score and joined.
        QTest::newRow("split on the third") << "split" << 2 << "SplitView score";
        // Join starts with two columns ticked, here the first two; the text lists them in
        // alphabetical order.
        QTest::newRow("join from the first") << "join" << 0 << "JoinView city,name";
        QTest::newRow("dates on the last") << "dates" << 3 << "DatesView joined";
        QTest::newRow("replace on the second") << "replace" << 1 << "ReplaceView city";
        // For Remove Duplicates, 0 or less means no particular column, and then all four are
        // ticked.
        QTest::newRow("other text, column 0")
            << "duplicates" << 0 << "RepeatsView city,joined,name,score";
        QTest::newRow("other text, column -3") << "" << -3 << "RepeatsView city,joined,name,score";
        QTest::newRow("other text, the fourth") << "duplicates" << 3 << "RepeatsView joined";
        // An unknown name falls back to Remove Duplicates, so "Split" with a capital opens a
        // different tool and no error.
        QTest::newRow("Split is other text") << "Split" << 1 << "RepeatsView city";
        QTest::newRow("split past the last") << "split" << 4 << "none";
        QTest::newRow("dates before the first") << "dates" << -1 << "none";
        QTest::newRow("replace past the last") << "replace" << 4 << "none";
        QTest::newRow("replace before the first") << "replace" << -1 << "none";
        QTest::newRow("other text past the last") << "duplicates" << 4 << "none";
    }
    void reworkViews()
    {
        QFETCH(QString, tool);
        QFETCH(int, column);
        QFETCH(QString, shown);
        TestModel m;
        Sheet *sheet = await(m->openFile(fixture(QStringLiteral("people.csv")), true, false));
        QVERIFY(sheet);
        // The test owns the view. Being declared after the model, it is destroyed before it.
        const std::unique_ptr<QWidget> view(SetUp::reworkView(sheet, tool, column));
        // The tools take their start when they first come on screen, as in the picture.
        if (view) {
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        }
        QCOMPARE(described(view.get()), shown);
    }

    // Two spaces a level, positions in the root, no line below level 14, no final line feed,
    // and windows parented to a widget are windows of their own.
    void treeDump()
    {
        QWidget root;
        root.resize(300, 200);
        auto *layout = new QVBoxLayout(&root);
        // The margins place the label at 10,20, the position its line must show.
        layout->setContentsMargins(10, 20, 0, 0);
        auto *label = new QLabel(QStringLiteral("Hello"));
        layout->addWidget(label);
        QWidget *deepest = label;
        // The label is level 1, so this chain reaches level 16, two past the deepest level that is
        // written.
        for (int level = 2; level <= 16; ++level)
            deepest = new QWidget(deepest);
        // A child of the root by ownership but a window by its flag; the line count below would be
        // one higher if the tree took it in.
        auto *dialog = new QWidget(&root, Qt::Dialog);
        Q_UNUSED(dialog);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));

        const QString tree = Snapshot::tree(&root);
        QVERIFY(!tree.endsWith(u'\n'));
        const QStringList lines = tree.split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("QWidget 0,0 300x200 layer:-"));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("  QLabel 10,20 ")),
                 qPrintable(lines.at(1)));
        QCOMPARE(lines.size(), 15); // levels 0 to 14; the widgets of levels 15 and 16 are cut
        int widest = 0;
        for (const QString &line : lines) {
            QVERIFY(line.endsWith(QLatin1StringView(" layer:-")));
            // Every line ends in "-", so trimming removes only the indent and the difference is
            // its width.
            widest = std::max<int>(widest, int(line.size() - line.trimmed().size()));
        }
        // Level 14 at two spaces a level.
        QCOMPARE(widest, 28);
    }

    // Windows in the order they first showed; a freed one leaves.
    void windowOrder()
    {
        // Made before either window shows, so it is there to see both appear.
        WindowList list;
        auto first = std::make_unique<QWidget>();
        auto second = std::make_unique<QWidget>();
        second->show();
        first->show();
        // Hiding and showing again must not move a window to the end: the order is that of the
        // first showing.
        second->hide();
        second->show();
        const auto ours = [&] {
            QList<QWidget *> found = list.windows();
            // Other windows of the process may be listed too, so only the two made here are kept.
            // Once second is reset its pointer is null, and a null entry left in the list would
            // pass this filter and fail the comparison.
            found.removeIf([&](QWidget *w) { return w != first.get() && w != second.get(); });
            return found;
        };
        QCOMPARE(ours(), (QList<QWidget *>{second.get(), first.get()}));
        second.reset();
        QCOMPARE(ours(), QList<QWidget *>{first.get()});
    }

    // A selected row is drawn on the ground beneath it with the rounded highlight, inset ten
    // points from its sides; the row keeps its selection.
    void rowsDrawnAgain_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rowsDrawnAgain()
    {
        QFETCH(bool, dark);
        const QPalette before = QGuiApplication::palette();
        QGuiApplication::setPalette(dark ? darkPalette() : lightPalette());
        QWidget root;
        root.resize(200, 100);
        QPalette ground = root.palette();
        // White in both modes, so the expected colour depends only on the highlight's strength.
        ground.setColor(QPalette::Window, Qt::white);
        root.setPalette(ground);
        root.setAutoFillBackground(true);
        auto *plain = new ListRow(&root);
        plain->setGeometry(0, 0, 200, 40);
        auto *selected = new ListRow(&root);
        selected->setGeometry(0, 50, 200, 40);
        selected->setSelected(true);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));

        QImage picture = root.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Confirms the row drew its own black first; otherwise the check after the redraw could
        // pass without anything being replaced.
        QCOMPARE(picture.pixelColor(100, 70), QColor(Qt::black));
        // Both rows are found, selected or not, and come in the order they were made.
        QCOMPARE(Snapshot::rows(&root), (QList<QWidget *>{plain, selected}));
        Snapshot::redrawRows(picture, &root);
        // Restored before the checks below, as a failing one leaves the function at once.
        QGuiApplication::setPalette(before);

        QVERIFY(selected->isSelected());
        // Stronger on dark: 0.34 over white gives about 194, 205, 255, against 226, 231, 255 for
        // 0.16, so a mix-up of the two exceeds the tolerance.
        const QColor highlight = over(Qt::white, dark ? 0.34 : 0.16);
        QVERIFY2(near(picture.pixelColor(100, 70), highlight),
                 qPrintable(picture.pixelColor(100, 70).name()));
        // Outside the inset the ground shows, and an unselected row is as it was.
        QCOMPARE(picture.pixelColor(5, 70), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(100, 20), QColor(Qt::white));
    }
};

// Both Q_OBJECT classes are declared in this source file and not in a header, so their
// meta-objects come from the moc file included below; without it they would not link.
TESSARY_TEST(AutomationPartsTests);

#include "AutomationPartsTests.moc"
