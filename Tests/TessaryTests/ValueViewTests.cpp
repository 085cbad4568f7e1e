/*
 * Checks a single value shown outside the grid, and that text from data is displayed literally
 * instead of being read as markup. A view is built from one value and then asked which form it
 * took: a chip, a label with or without a link, or text it sets itself. The last tests cover tool
 * tips and what a grid cell tells assistive technology as its value changes.
 */
#include "Look/GridCell.h"
#include "Look/Look.h"
#include "Look/PlainText.h"
#include "Look/ValueView.h"
#include "TestRegistry.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QtTest>

// One value outside the grid, by the grid's rules; and texts that stay plain.
class ValueViewTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Look::shared(); }

    void chip()
    {
        ValueView view(
            ValueDisplay::Label{QStringLiteral("paid"), {ValueDisplay::Tone::Kind::good, 0}});
        QVERIFY(view.tag());
        QVERIFY(view.tag()->dot);
        QVERIFY(!view.label());
        QCOMPARE(view.sizeHint().height(), 20);
        // Measured with the same digit-aware helper in the tag font, so the expected width does
        // not depend on the installed fonts.
        const qreal text =
            EvenDigits::width(QStringLiteral("paid"), Look::shared().tagFont(), false);
        // Padding of 7 at both ends and 11 for the dot with its gap. A text of 25.3 points gives
        // 50.3, rounded up to 51 so nothing is cut off.
        QCOMPARE(view.sizeHint().width(), int(std::ceil(7 + 11 + text + 7)));
    }

    void link()
    {
        // Spaces at the ends and inside tell apart the cleaned link and the text as stored: the
        // label and the clipboard keep them.
        const QString text = QStringLiteral(" https://example.com/a b ");
        ValueView view(ValueDisplay::Link{text});
        QVERIFY(view.link());
        QCOMPARE(view.link()->host(), QStringLiteral("example.com"));
        QVERIFY(view.label());
        QCOMPARE(view.label()->textFormat(), Qt::PlainText);
        QCOMPARE(view.label()->text(), text);
        QCOMPARE(view.toolTip(), QStringLiteral("Open example.com in your browser"));
        QCOMPARE(view.cursor().shape(), Qt::PointingHandCursor);
        view.copyLink();
        // The value text goes on the clipboard untrimmed.
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void linkWithoutAWebAddress()
    {
        ValueView view(ValueDisplay::Link{QStringLiteral("ftp://example.com")});
        // A link value whose address is not http or https gets no link, label or tip, so nothing
        // suggests it can be opened.
        QVERIFY(!view.link());
        QVERIFY(!view.label());
        QVERIFY(view.toolTip().isEmpty());
    }

    void wholeText_data()
    {
        QTest::addColumn<QString>("whole");
        QTest::addColumn<bool>("figure");
        // The tags and the line break must appear as typed, which is why the label's format has to
        // be plain text.
        QTest::newRow("words") << "<b>bold</b> words\non two lines" << false;
        QTest::newRow("figure") << "2024-03-01" << true;
    }

    void wholeText()
    {
        QFETCH(QString, whole);
        QFETCH(bool, figure);
        // The second argument is what gets shown, in place of the value's own "short". The font
        // follows it too: "short" is no figure, but "2024-03-01" is.
        ValueView view(ValueDisplay::Text{QStringLiteral("short")}, whole);
        QVERIFY(view.label());
        QCOMPARE(view.label()->textFormat(), Qt::PlainText);
        QCOMPARE(view.label()->text(), whole);
        QCOMPARE(view.label()->font(),
                 figure ? Look::shared().figureFont() : Look::shared().textFont());
    }

    void styledText()
    {
        ValueView view(ValueDisplay::Number{QStringLiteral("-3"), QString()});
        // A number takes none of the three forms, so its size is the sign left that it has
        // something to show.
        QVERIFY(!view.label() && !view.tag() && !view.link());
        QVERIFY(view.sizeHint().width() > 0);
    }

    void toolTipsStayPlain()
    {
        // A text without markup passes through unchanged; the next one must have its special
        // characters escaped, since Qt tool tips would otherwise guess at rich text.
        QCOMPARE(plainToolTip(QStringLiteral("sales.csv")), QStringLiteral("sales.csv"));
        const QString markup = QStringLiteral("<b>x</b> & y");
        const QString tip = plainToolTip(markup);
        QVERIFY(tip.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; y")));
        QVERIFY(!tip.contains(QStringLiteral("<b>")));
    }

    void cellIsStaticText()
    {
        QWidget window;
        auto *cell = new GridCell(&window);
        cell->show(ValueDisplay(ValueDisplay::Boolean{true}), false);
        // Fetched once and asked again after later show() calls, so the interface must read the
        // cell's present value and not keep a copy.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(cell);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::StaticText);
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("true"));
        cell->show(ValueDisplay(ValueDisplay::Text{QStringLiteral("Oslo")}), false);
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("Oslo"));
        // No value at all clears the text, so a reused cell does not go on announcing "Oslo".
        cell->show(std::nullopt, false);
        QCOMPARE(face->text(QAccessible::Value), QString());
    }
};

TESSARY_TEST(ValueViewTests);
#include "ValueViewTests.moc"
