/*
 * Drives the welcome pane through a real, shown MainWindow and checks what it paints, says and
 * opens. Nearly all the tests build a TestModel first and the window second, so the window is
 * destroyed before the model it was given; howLongAgo needs neither. They reach the pane through
 * welcomeOf(), and the pixel checks read colours through at(). Theme and appearance sit in the
 * shared Look, outside any one test, so cleanup() puts them back after every test function and
 * data row.
 */
#include "../TessaryModelTests/ModelSupport.h"
#include "Look/Brand.h"
#include "Look/Look.h"
#include "TestRegistry.h"
#include "Views/Keys.h"
#include "Window/FileBadge.h"
#include "Window/MainWindow.h"
#include "Window/Welcome.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>

// The welcome pane in the window: the application icon, the drop area that answers files
// dragged over the window in the theme's tint, and the recent files with badge, folder and
// facts.
class WelcomeTests final : public QObject {
    Q_OBJECT

    static Welcome *welcomeOf(MainWindow &window)
    {
        Welcome *welcome = window.findChild<Welcome *>();
        // QVERIFY can't be used here, as it returns without a value; qFatal ends the whole run
        // instead.
        if (!welcome)
            qFatal("no welcome pane");
        return welcome;
    }
    // Renders the widget itself and reads one pixel. The point is in logical coordinates while the
    // grabbed image is in device pixels, hence the scaling: at a ratio of 2, (1, 50) reads pixel
    // (2, 100).
    static QColor at(QWidget *widget, QPoint point)
    {
        const qreal ratio = widget->devicePixelRatioF();
        return widget->grab().toImage().pixelColor(point * ratio);
    }

private Q_SLOTS:
    void cleanup()
    {
        Look::shared().setTheme(Theme::tessary);
        Look::shared().setAppearance(Appearance::system);
        // Lets work queued by the two resets run before the next test starts.
        QCoreApplication::processEvents();
    }

    // Texts in a shade of the label colour take the new side when light and dark change.
    void textsFollowLightAndDark()
    {
        TestModel m;
        // Opened and then closed, the file leaves no sheet behind but one recent entry: the single
        // row counted below.
        auto opening = m->openFile(m.file(QStringLiteral("a.csv"), "a\n1\n"), false, true);
        QVERIFY(await(std::move(opening)));
        auto closing = m->close(m->sheets().first());
        await(std::move(closing));
        // Set before the window exists, so the texts start on the light side whatever the system
        // uses.
        Look::shared().setAppearance(Appearance::light);
        MainWindow window(*m.model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Welcome *welcome = welcomeOf(window);
        // Gathered once and read again after the switch, so the same label objects must take the
        // new colour. If the pane replaced its labels on a switch, these pointers would dangle.
        QList<QLabel *> texts;
        for (KeyHint *hint : welcome->findChildren<KeyHint *>())
            texts.append(hint->textLabel());
        QCOMPARE(texts.size(), 5);
        QCOMPARE(welcome->rows().size(), 1);
        texts += welcome->rows().first()->findChildren<QLabel *>();
        // QColor::lightness() runs from 0 to 255, so 128 parts dark text from light text.
        auto lightness = [](QLabel *label) {
            return label->palette().color(QPalette::WindowText).lightness();
        };
        for (QLabel *text : texts)
            QVERIFY2(lightness(text) < 128, qPrintable(text->text()));
        Look::shared().setAppearance(Appearance::dark);
        QCoreApplication::processEvents();
        for (QLabel *text : texts)
            QVERIFY2(lightness(text) > 128, qPrintable(text->text()));
    }

    void theIconAndTheRecentFiles()
    {
        TestModel m;
        // Nine bytes with the newline, the size the facts line is checked against. It is opened
        // before the CSV, so it comes second in the newest-first list.
        const QString json = m.file(QStringLiteral("report.JSONL"), "{\"a\": 1}\n");
        const QString csv = m.file(QStringLiteral("cities.csv"), "a\n1\n2\n");
        for (const QString &path : {json, csv}) {
            auto opening = m->openFile(path, false, true);
            QVERIFY(await(std::move(opening)));
        }
        for (Sheet *sheet : m->sheets()) {
            auto closing = m->close(sheet);
            await(std::move(closing));
        }
        QFile changed(json);
        QVERIFY(changed.open(QIODevice::ReadWrite));
        // 10,860 seconds back: a minute past three hours, so the time the test itself takes can't
        // push the text to another hour. setFileTime needs the file open.
        QVERIFY(changed.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600 - 60),
                                    QFileDevice::FileModificationTime));
        changed.close();
        MainWindow window(*m.model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Welcome *welcome = welcomeOf(window);
        QVERIFY(welcome->isVisible());
        // The icon: the brand blue in the middle of its square.
        QVERIFY(welcome->appIcon()->isVisible());
        const QColor middle =
            at(welcome->appIcon(), welcome->appIcon()->rect().center() + QPoint(-30, -30));
        // Bounds rather than an exact shade: white fails on its red of 255, black on its blue of
        // 0.
        QVERIFY2(middle.blue() > 180 && middle.red() < 150, qPrintable(middle.name()));
        const QList<RecentRow *> rows = welcome->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->name(), QStringLiteral("cities.csv"));
        QCOMPARE(rows.at(1)->name(), QStringLiteral("report.JSONL"));
        QCOMPARE(rows.at(1)->findChild<FileBadge *>()->kind(), FileBadge::Kind::json);
        QCOMPARE(rows.at(0)->findChild<FileBadge *>()->kind(), FileBadge::Kind::csv);
        // The tests' files live in the private home: the folder reads from "~".
        QVERIFY2(rows.at(1)->folder().startsWith(QStringLiteral("~/")),
                 qPrintable(rows.at(1)->folder()));
        // mid(1) drops the "~", so putting the home path in front must give back the full folder.
        QCOMPARE(QDir::homePath() + rows.at(1)->folder().mid(1), QFileInfo(json).absolutePath());
        QCOMPARE(rows.at(1)->factsText(),
                 QLocale().formattedDataSize(9, 1, QLocale::DataSizeSIFormat) +
                     QStringLiteral(" · 3 hr. ago"));
        QCOMPARE(rows.at(1)->toolTip(), json);
        // This file was never written: a recent file that is gone has empty facts, not an error.
        QCOMPARE(RecentRow::facts(m.dir.filePath(QStringLiteral("gone.csv"))), QString());
        QCOMPARE(RecentRow::folderOf(QStringLiteral("/srv/data/a.csv")),
                 QStringLiteral("/srv/data"));
        // A click opens the file.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        // Opening goes on after the click returns, so the count is waited for.
        QTRY_COMPARE(m->sheets().size(), 1);
        QCOMPARE(m->sheets().first()->url(), std::optional<QString>(json));
    }

    // Positive seconds lie in the past, negative ones ahead. Units are cut down, not rounded: 90
    // seconds is 1 minute, 15 days are 2 weeks. The longer ages stay clear of calendar
    // differences: 65 days exceed any two months (62 at most), 800 days any two years.
    void howLongAgo_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("now") << qint64(0) << QStringLiteral("0 sec. ago");
        QTest::newRow("seconds") << qint64(5) << QStringLiteral("5 sec. ago");
        QTest::newRow("a minute and a half") << qint64(90) << QStringLiteral("1 min. ago");
        QTest::newRow("hours") << qint64(3 * 3600 + 59) << QStringLiteral("3 hr. ago");
        QTest::newRow("a day") << qint64(86400 + 10) << QStringLiteral("1 day ago");
        QTest::newRow("days") << qint64(3 * 86400) << QStringLiteral("3 days ago");
        QTest::newRow("weeks") << qint64(15 * 86400) << QStringLiteral("2 wk. ago");
        QTest::newRow("months") << qint64(65 * 86400) << QStringLiteral("2 mo. ago");
        QTest::newRow("years") << qint64(800 * 86400) << QStringLiteral("2 yr. ago");
        QTest::newRow("ahead") << qint64(-120) << QStringLiteral("in 2 min.");
        QTest::newRow("a day ahead") << qint64(-86400) << QStringLiteral("in 1 day");
    }
    void howLongAgo()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // One clock reading serves both arguments, so the difference is exactly the row's seconds.
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(RecentRow::relative(now.addSecs(-seconds), now), text);
    }

    // Files dragged over the window change the pane; the drop itself is the window's.
    void draggingOverTheWindow()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Welcome *welcome = welcomeOf(window);
        QCOMPARE(welcome->heading(), QStringLiteral("Drop files here"));
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(m.file(QStringLiteral("a.csv"), "a\n1\n"))});
        // The event only points at the mime data, which must therefore outlive it. It is sent to
        // the window, not to the pane.
        QDragEnterEvent enter(QPoint(500, 300), Qt::CopyAction, &files, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(welcome->dropping());
        QCOMPARE(welcome->heading(), QStringLiteral("Drop to open"));
        // QColor keeps alpha as an integer, so 0.9 doesn't come back exactly.
        QVERIFY(std::abs(welcome->dropBorder().alphaF() - 0.9) < 0.01);
        QDragLeaveEvent leave;
        QApplication::sendEvent(&window, &leave);
        QVERIFY(!welcome->dropping());
        QCOMPARE(welcome->heading(), QStringLiteral("Drop files here"));
        // Dragging what is not a file changes nothing.
        QMimeData text;
        text.setText(QStringLiteral("words"));
        QDragEnterEvent words(QPoint(500, 300), Qt::CopyAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &words);
        // The leave event above already cleared the state, so only the text drag could have set it
        // again.
        QVERIFY(!welcome->dropping());
    }

    void theDropAreaTakesTheAccent_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("default") << int(Theme::tessary);
        QTest::newRow("plum") << int(Theme::plum);
        QTest::newRow("terminal") << int(Theme::terminal);
    }
    void theDropAreaTakesTheAccent()
    {
        QFETCH(int, theme);
        TestModel m;
        MainWindow window(*m.model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Changed with the window already shown, so the pane has to follow a live switch; the
        // events are processed before any pixel is read.
        Look::shared().setTheme(Theme(theme));
        QCoreApplication::processEvents();
        Welcome *welcome = welcomeOf(window);
        welcome->setDropping(true);
        QWidget *area = welcome->dropArea();
        // Its solid edge while dragging, halfway down the left side.
        const QColor edge = at(area, QPoint(1, area->height() / 2));
        // The default theme is compared with the brand blue, the others with their own accent,
        // which is dereferenced and so must exist. Both resolve against the area's own palette.
        const QColor accent = Theme(theme) == Theme::tessary
                                  ? Brand::blue().resolve(area->palette())
                                  : Themes::accent(Theme(theme))->resolve(area->palette());
        // The dragging border is about 0.9 opaque, so the ground shows through: a channel of 0
        // over white reads about 26. A margin of 40 leaves room for that.
        QVERIFY2(std::abs(edge.red() - accent.red()) < 40 &&
                     std::abs(edge.green() - accent.green()) < 40 &&
                     std::abs(edge.blue() - accent.blue()) < 40,
                 qPrintable(edge.name() + u' ' + accent.name()));
    }
};

// The Q_OBJECT class is defined in a .cpp, so moc's output has to be included after it.
TESSARY_TEST(WelcomeTests);
#include "WelcomeTests.moc"
