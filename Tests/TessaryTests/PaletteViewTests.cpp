#include "Icons.h"
#include "Look/FigureFont.h"
#include "Palette/PaletteModel.h"
#include "Palette/PaletteRow.h"
#include "PaletteSupport.h"
#include "TestRegistry.h"
#include "Views/FigureLabel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

namespace {

using Item = PaletteModel::Item;
using Kind = PaletteModel::Kind;

QList<Item> items(int count, QStringList *ran = nullptr)
{
    QList<Item> made;
    for (int at = 0; at < count; ++at) {
        const QString title = QStringLiteral("row %1").arg(at);
        made.append({QStringLiteral("test:%1").arg(at), Kind::action, title,
                     QStringLiteral("detail %1").arg(at), Icons::table(), [ran, title] {
                         if (ran)
                             ran->append(title);
                     }});
    }
    return made;
}

struct Ran {
    QStringList ran;
};

// The panel over a window of its own, open on count items, which note their runs.
struct Panel : Ran, ShownPalette {
    explicit Panel(int count)
        : ShownPalette([this, count] { return items(count, &ran); })
    {
    }
    PaletteList *list() const { return view->results(); }
    void click(QWidget *widget, const QPoint &point) const
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    }
    // A pointer moved over the list's viewport, with its global position.
    void pointAt(const QPoint &point) const
    {
        QWidget *viewport = list()->viewport();
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
};

struct Emphasis {
    QString text;
    bool bold = false;
    friend bool operator==(const Emphasis &, const Emphasis &) = default;
};

QList<Emphasis> emphasis(const AttributedText &text)
{
    const QFont bold =
        SystemFont::proportional(AppFont::size(AppFont::TextStyle::body), QFont::Bold);
    QList<Emphasis> found;
    for (const TextRun &run : text.runs)
        found.append({run.text, run.font == bold});
    return found;
}

PaletteModel::Match match(const QString &title, const QList<int> &positions,
                          Kind kind = Kind::action, const QString &detail = {})
{
    return {{QStringLiteral("test"), kind, title, detail, Icons::table(), {}}, positions};
}

} // namespace

Q_DECLARE_METATYPE(QList<Emphasis>)

// The palette's panel offscreen: what stands in for no matches, the count, which clicks run a row
// or close the palette, the pointer's highlight, the scrolling to the highlight, and how a row
// draws its title and detail.
class PaletteViewTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { AppFont::setCurrent(FigureFont()); }

    void emptyTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("empty"); // none: the list shows
        QTest::addColumn<QString>("found");
        QTest::newRow("nothing to offer") << 0 << ""
                                          << "Nothing to go to yet."
                                          << "0 found";
        QTest::newRow("no match") << 5 << "abc"
                                  << "Nothing matches “abc”."
                                  << "0 found";
        QTest::newRow("the text as typed") << 5 << "  abc "
                                           << "Nothing matches “  abc ”."
                                           << "0 found";
        QTest::newRow("marks stay text") << 5 << "<b>x"
                                         << "Nothing matches “<b>x”."
                                         << "0 found";
        QTest::newRow("five rows") << 5 << "" << QString() << "5 found";
        QTest::newRow("one match") << 5 << "w 3" << QString() << "1 found";
    }
    void emptyTexts()
    {
        QFETCH(int, count);
        QFETCH(QString, typed);
        QFETCH(QString, empty);
        QFETCH(QString, found);
        Panel panel(count);
        QTRY_COMPARE(QApplication::focusWidget(), panel.view->field());
        QTest::keyClicks(panel.view->field(), typed);
        QCOMPARE(panel.palette.text(), typed);
        QCOMPARE(panel.view->emptyText()->isVisible(), !empty.isNull());
        QCOMPARE(panel.list()->isVisible(), empty.isNull());
        if (!empty.isNull())
            QCOMPARE(panel.view->emptyText()->text(), empty);
        QCOMPARE(panel.view->count()->text(), found);
        QVERIFY(panel.view->count()->isVisible());
    }

    // The panel hangs 76 below the top, centred, 640 wide, as tall as what it holds.
    void placement()
    {
        Panel panel(3);
        QCOMPARE(panel.view->geometry(), panel.window.rect());
        const QRect area = panel.view->panel()->geometry();
        QCOMPARE(area.top(), PaletteView::top);
        QCOMPARE(area.width(), PaletteView::panelWidth);
        QCOMPARE(area.center().x(), panel.window.rect().center().x());
        QCOMPARE(area.height(), 56 + 1 + (8 + 3 * 34 + 2 * 2 + 8) + 1 + 36);
        panel.window.resize(500, 700);
        QTRY_COMPARE(panel.view->panel()->width(), 500 - 2 * PaletteView::side);
        Panel many(60);
        QCOMPARE(many.list()->height(), PaletteView::listHeight);
    }

    // A click anywhere in a row, the empty middle too, runs it.
    void aRowClickRuns()
    {
        Panel panel(4);
        const QRect row = panel.list()->rowRect(2);
        panel.click(panel.list()->viewport(), row.center());
        QCOMPARE(panel.ran, QStringList{QStringLiteral("row 2")});
        QVERIFY(!panel.palette.isOpen());
    }

    // The panel's own surface keeps it open; the dimmed area beside or below it closes it.
    void clicksOutsideClose_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("open");
        QTest::newRow("the footer") << "footer" << true;
        QTest::newRow("beside the field") << "field row" << true;
        QTest::newRow("beside the panel") << "beside" << false;
        QTest::newRow("below the panel") << "below" << false;
    }
    void clicksOutsideClose()
    {
        QFETCH(QString, where);
        QFETCH(bool, open);
        Panel panel(4);
        const QRect area = panel.view->panel()->geometry();
        if (where == QLatin1StringView("footer"))
            panel.click(panel.view->footer(), panel.view->footer()->rect().center());
        else if (where == QLatin1StringView("field row"))
            panel.click(panel.view->panel(), QPoint(8, 10));
        else if (where == QLatin1StringView("beside"))
            panel.click(panel.view.get(), QPoint(area.left() / 2, area.center().y()));
        else
            panel.click(panel.view.get(), QPoint(area.center().x(), area.bottom() + 40));
        QCOMPARE(panel.palette.isOpen(), open);
        QVERIFY(panel.ran.isEmpty());
    }

    // The pointer's motion highlights the row under it; the keys move the highlight away from a
    // resting pointer, and it stays theirs.
    void hoverFollowsThePointer()
    {
        Panel panel(6);
        panel.pointAt(panel.list()->rowRect(2).center());
        QCOMPARE(panel.palette.selected(), 2);
        for (int at = 0; at < 3; ++at)
            QTest::keyClick(panel.view->field(), Qt::Key_Down);
        QCOMPARE(panel.palette.selected(), 5);
        panel.pointAt(panel.list()->rowRect(2).center());
        QCOMPARE(panel.palette.selected(), 5);
        panel.pointAt(panel.list()->rowRect(0).center());
        QCOMPARE(panel.palette.selected(), 0);
    }

    // Moving the highlight below the visible rows scrolls just far enough to show it, and back
    // up again; showing the list scrolls nothing.
    void theHighlightStaysInView()
    {
        Panel panel(30);
        QScrollBar *bar = panel.list()->verticalScrollBar();
        QWidget *viewport = panel.list()->viewport();
        QCOMPARE(bar->value(), 0);
        int row = 0;
        while (panel.list()->rowRect(row + 1).bottom() < viewport->height())
            ++row;
        // The first row not wholly in view.
        ++row;
        for (int at = 0; at < row; ++at)
            QTest::keyClick(panel.view->field(), Qt::Key_Down);
        QCOMPARE(panel.palette.selected(), row);
        const QRect shown = panel.list()->rowRect(row);
        QVERIFY(bar->value() > 0);
        QVERIFY(shown.bottom() < viewport->height());
        QVERIFY(shown.bottom() >= viewport->height() - 2 - 8 - 1);
        QTest::keyClick(panel.view->field(), Qt::Key_PageDown);
        QTest::keyClick(panel.view->field(), Qt::Key_PageDown);
        QVERIFY(viewport->rect().contains(panel.list()->rowRect(panel.palette.selected())));
        for (int at = 0; at < 30; ++at)
            QTest::keyClick(panel.view->field(), Qt::Key_Up);
        QCOMPARE(panel.palette.selected(), 0);
        QCOMPARE(bar->value(), 0);
    }

    void titleEmphasis_data()
    {
        const QString cafe = QStringLiteral("Cafe\u0301");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<Emphasis>>("runs");
        QTest::newRow("an accented last letter")
            << cafe << QList<int>{3}
            << QList<Emphasis>{{"Caf", false}, {QStringLiteral("e\u0301"), true}};
        QTest::newRow("a position twice")
            << cafe << QList<int>{0, 0, 1} << QList<Emphasis>{{"Ca", true}, {"fe\u0301", false}};
        QTest::newRow("past the end") << cafe << QList<int>{4, 9} << QList<Emphasis>{{cafe, false}};
        QTest::newRow("none") << "orders" << QList<int>{} << QList<Emphasis>{{"orders", false}};
        QTest::newRow("runs") << "orders" << QList<int>{0, 1, 4}
                              << QList<Emphasis>{
                                     {"or", true}, {"de", false}, {"r", true}, {"s", false}};
        QTest::newRow("an empty title") << "" << QList<int>{0} << QList<Emphasis>{};
    }
    void titleEmphasis()
    {
        QFETCH(QString, title);
        QFETCH(QList<int>, positions);
        QFETCH(QList<Emphasis>, runs);
        QCOMPARE(emphasis(PaletteRow(match(title, positions), false).title()), runs);
    }

    // A long title loses its middle and keeps the weight of what it keeps; a long detail loses
    // its head.
    void shortening()
    {
        const QString title = QStringLiteral("alpha_beta_gamma_delta_epsilon_zeta_eta_theta");
        const PaletteRow row(match(title, {0, 1, int(title.size()) - 1}, Kind::action,
                                   QStringLiteral("Open · ~/a/very/long/folder/path/to/docs")),
                             false);
        const AttributedText shortTitle = row.title(120);
        QVERIFY(shortTitle.width() <= 120);
        const QList<Emphasis> kept = emphasis(shortTitle);
        QCOMPARE(kept.first(), (Emphasis{"al", true}));
        QCOMPARE(kept.last(), (Emphasis{"a", true}));
        const QString plain = shortTitle.plainText();
        QVERIFY2(plain.startsWith(QStringLiteral("alpha")) && plain.contains(u'…') &&
                     plain.endsWith(QStringLiteral("theta")),
                 qPrintable(plain));
        const QString detail = row.detail(90).plainText();
        QVERIFY2(detail.startsWith(u'…') && detail.endsWith(QStringLiteral("/to/docs")),
                 qPrintable(detail));
        QVERIFY(row.detail(90).width() <= 90);
        QCOMPARE(row.detail(1000).plainText(),
                 QStringLiteral("Open · ~/a/very/long/folder/path/to/docs"));
        // Each text keeps its width in a wide row; in a narrow one both give way.
        const PaletteRow::Layout wide = row.layout(QRectF(0, 0, 900, 34));
        QCOMPARE(wide.title.width(), row.title().width());
        const PaletteRow::Layout narrow = row.layout(QRectF(0, 0, 300, 34));
        QVERIFY(narrow.title.right() + 12 <= narrow.detail.left() + 0.01);
        QVERIFY(narrow.detail.right() <= 300 - 12 + 0.01);
    }

    // A column's title is monospaced while the table font is the system font, and in the table
    // font otherwise; its matched characters are in the bold system font either way.
    void columnTitles()
    {
        const PaletteModel::Match column = match(QStringLiteral("order_id"), {0}, Kind::column);
        QCOMPARE(PaletteRow(column, false).title().runs.at(1).font,
                 AppFont::interface(AppFont::TextStyle::body, AppFont::Design::monospaced));
        AppFont::setCurrent(FigureFont(FigureFont::Kind::serif));
        const AttributedText serif = PaletteRow(column, false).title();
        QCOMPARE(serif.runs.at(1).font,
                 FigureFont(FigureFont::Kind::serif).font(13, QFont::Normal));
        QCOMPARE(emphasis(serif).first(), (Emphasis{"o", true}));
    }
};

TESSARY_TEST(PaletteViewTests);
#include "PaletteViewTests.moc"
