/*
 * Checks how the sidebar presents sheets: which badge kind a path maps to, that badges are drawn
 * in their kind's colour, and that the selected row takes the theme's tint with readable text. The
 * window tests open files through a TestModel, let the sidebar settle, then grab widgets as images
 * and compare pixels with the colours resolved from the widget's palette. Theme and appearance
 * live in the shared Look, so cleanup() resets them after each test.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Engine/Engine.h"
#include "Look/Brand.h"
#include "Look/Look.h"
#include "TestRegistry.h"
#include "Views/ElidedLabel.h"
#include "Window/FileBadge.h"
#include "Window/MainWindow.h"
#include "Window/Sidebar.h"
#include "Window/SidebarRow.h"
#include "Workbook/WorkbookWriter.h"

// The sidebar's rows in the window: each table's kind as a coloured badge, and a selection in
// the theme's tint whose texts stay readable on it, light or dark.
class SidebarBadgeTests final : public QObject {
    Q_OBJECT

    static bool near(const QColor &a, const QColor &b, int by = 6)
    {
        // The tolerance applies to each channel on its 0 to 255 scale, so small rounding
        // differences in drawing pass.
        return std::abs(a.red() - b.red()) <= by && std::abs(a.green() - b.green()) <= by &&
               std::abs(a.blue() - b.blue()) <= by;
    }
    static QString rgb(const QColor &color) { return color.name(); }

    // Relative luminance, from 0 for black to 1 for white. Each channel is first turned from its
    // sRGB value into linear light, because the weights, which add up to 1, hold only for linear
    // values.
    static double luminance(const QColor &color)
    {
        auto linear = [](double c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
               0.0722 * linear(color.blueF());
    }
    static double contrast(const QColor &a, const QColor &b)
    {
        // The 0.05 keeps the division defined when one colour is black. Black on white gives 1.05
        // / 0.05 = 21, equal colours give 1, and the order of the arguments doesn't matter.
        const double x = luminance(a) + 0.05;
        const double y = luminance(b) + 0.05;
        return std::max(x, y) / std::min(x, y);
    }
    // The colour a row or badge is filled with, left of its contents.
    static QColor ground(QWidget *widget, int x = 3)
    {
        // The grabbed image is in device pixels while x and the height are in logical ones. At a
        // ratio of 2, x = 3 in a row 40 high reads the pixel at (6, 40).
        return widget->grab().toImage().pixelColor(
            x * widget->devicePixelRatioF(), widget->height() / 2 * widget->devicePixelRatioF());
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, even a failed one, so a theme
    // set by one row can't colour the next.
    void cleanup()
    {
        Look::shared().setTheme(Theme::tessary);
        Look::shared().setAppearance(Appearance::system);
        QCoreApplication::processEvents();
    }

    void kindsByExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        using Kind = FileBadge::Kind;
        // The capitals in several of these names check that the extension is matched without
        // regard to case.
        QTest::newRow("report.JSONL") << QStringLiteral("/d/report.JSONL") << int(Kind::json);
        QTest::newRow("a.ndjson") << QStringLiteral("/d/a.ndjson") << int(Kind::json);
        QTest::newRow("data.PQ") << QStringLiteral("/d/data.PQ") << int(Kind::parquet);
        QTest::newRow("book.XLS") << QStringLiteral("/d/book.XLS") << int(Kind::excel);
        QTest::newRow("m.xlsm") << QStringLiteral("/d/m.xlsm") << int(Kind::excel);
        QTest::newRow("notes.txt") << QStringLiteral("/d/notes.txt") << int(Kind::csv);
        // A name without a known extension falls back to csv.
        QTest::newRow("no extension") << QStringLiteral("/d/README") << int(Kind::csv);
        QTest::newRow("t.tsv") << QStringLiteral("/d/t.tsv") << int(Kind::csv);
        // A compressed file is the kind of the name inside, as the reader takes it.
        QTest::newRow("orders.json.gz") << QStringLiteral("/d/orders.json.gz") << int(Kind::json);
        QTest::newRow("log.JSONL.zst") << QStringLiteral("/d/log.JSONL.zst") << int(Kind::json);
        QTest::newRow("sales.csv.gz") << QStringLiteral("/d/sales.csv.gz") << int(Kind::csv);
        // The name inside isn't followed for every format: a gzipped Parquet file gets the csv
        // badge, not the parquet one.
        QTest::newRow("a.parquet.gz") << QStringLiteral("/d/a.parquet.gz") << int(Kind::csv);
        // Only the last extension counts here, so the dot inside the version number does no harm.
        QTest::newRow("v1.2.json") << QStringLiteral("/d/v1.2.json") << int(Kind::json);
    }
    void kindsByExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QCOMPARE(int(FileBadge::kindOf(path)), kind);
        // A sheet without a path has no extension to go by and gets the same fallback.
        QCOMPARE(int(FileBadge::kindOf(std::nullopt)), int(FileBadge::Kind::csv));
    }

    // Every kind of file and a query result, each with its badge drawn in its colour.
    void everyKindInTheWindow()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString parquet = m.dir.filePath(QStringLiteral("m.parquet"));
        // The engine writes a real Parquet file, and the wait makes sure it exists before it is
        // opened below.
        await(m->engine()->run([parquet](Connection &c) {
            c.execute(QStringLiteral("COPY (SELECT 1 AS a) TO '%1' (FORMAT parquet)").arg(parquet));
        }));
        const QString workbook = m.dir.filePath(QStringLiteral("book.xlsx"));
        WorkbookWriter writer;
        writer.begin(QStringLiteral("Sheet1"), {{QStringLiteral("a"), QStringLiteral("BIGINT")}});
        writer.add({{QStringLiteral("1")}});
        writer.finish(workbook);
        using Kind = FileBadge::Kind;
        const QList<std::pair<QString, Kind>> files = {
            {m.file(QStringLiteral("a.csv"), "a\n1\n"), Kind::csv},
            {m.file(QStringLiteral("b.tsv"), "a\tb\n1\t2\n"), Kind::csv},
            {parquet, Kind::parquet},
            {m.file(QStringLiteral("d.json"), "[{\"a\": 1}]"), Kind::json},
            {m.file(QStringLiteral("e.jsonl"), "{\"a\": 1}\n"), Kind::json},
            {workbook, Kind::excel}};
        QList<std::pair<Sheet *, Kind>> sheets;
        for (const auto &[path, kind] : files) {
            auto opening = m->openFile(path, true, false);
            // Files are opened one after another, each awaited before the next, so every sheet is
            // paired with the kind expected of it.
            Sheet *sheet = await(std::move(opening));
            QVERIFY2(sheet, qPrintable(path));
            sheets.append({sheet, kind});
        }
        QVERIFY(await(m->run(QStringLiteral("select 1 as a"))));
        // The finished query's sheet is the current one, so it has to be picked up before anything
        // else becomes current.
        sheets.append({m->current(), Kind::query});
        // The rows are looked up only after the sidebar has caught up with the sheets just added.
        window.sidebar()->settle();
        QCoreApplication::processEvents();
        for (const auto &[sheet, kind] : sheets) {
            SidebarRow *row = window.sidebar()->row(sheet->id());
            QVERIFY(row);
            QCOMPARE(int(row->badge()->kind()), int(kind));
            QVERIFY(row->badge()->isVisible());
            // The badge is drawn in its kind's colour, the glyph white on it.
            const QColor drawn = ground(row->badge(), 2);
            const QColor meant = FileBadge::color(kind).resolve(row->badge()->palette());
            // Only the hue is compared, so a fill somewhat lighter or darker than the named colour
            // passes. hueF() runs from 0 to 1 round the colour wheel, which makes 0.04 about 14
            // degrees.
            QVERIFY2(std::abs(drawn.hueF() - meant.hueF()) < 0.04,
                     qPrintable(sheet->title() + u' ' + rgb(drawn) + u' ' + rgb(meant)));
        }
    }

    void theSelectionTakesTheAccent_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("appearance");
        QTest::newRow("default, light") << int(Theme::tessary) << int(Appearance::light);
        QTest::newRow("default, dark") << int(Theme::tessary) << int(Appearance::dark);
        QTest::newRow("amber, dark") << int(Theme::amber) << int(Appearance::dark);
        QTest::newRow("paper, light") << int(Theme::paper) << int(Appearance::light);
        QTest::newRow("neon, dark") << int(Theme::neon) << int(Appearance::dark);
    }
    void theSelectionTakesTheAccent()
    {
        QFETCH(int, theme);
        QFETCH(int, appearance);
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto opening = m->openFile(m.file(QStringLiteral("t.csv"), "a\n1\n"), true, false);
        Sheet *sheet = await(std::move(opening));
        window.sidebar()->settle();
        SidebarRow *row = window.sidebar()->row(sheet->id());
        // Opening the file is what selects its row; the test never clicks it.
        QVERIFY(row->isSelected());
        // The look changes while the window is already showing, so this also covers rows
        // repainting in a new theme.
        Look::shared().setTheme(Theme(theme));
        Look::shared().setAppearance(Appearance(appearance));
        QCoreApplication::processEvents();
        const QColor accent = Brand::tint().resolve(row->palette());
        // The default theme's tint is the brand blue, while the other themes tested each bring an
        // accent of their own.
        if (Theme(theme) == Theme::tessary)
            QCOMPARE(accent, Brand::blue().resolve(row->palette()));
        else
            QCOMPARE(accent, Themes::accent(Theme(theme))->resolve(row->palette()));
        const QColor drawn = ground(row);
        QVERIFY2(near(drawn, accent), qPrintable(rgb(drawn) + u' ' + rgb(accent)));
        // The second line and the count read on the tint.
        row->grab();
        // The ratio must reach 3 on the scale of contrast(), measured against the pixel actually
        // drawn rather than the accent it was meant to be.
        for (const ElidedLabel *text : {row->title(), row->detail()})
            QVERIFY2(contrast(text->ink(), drawn) >= 3,
                     qPrintable(text->text() + u' ' + rgb(text->ink()) + u' ' + rgb(drawn)));
    }
};

TESSARY_TEST(SidebarBadgeTests);
#include "SidebarBadgeTests.moc"
