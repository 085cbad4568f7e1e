/*
 * Types into an editor window and checks the completion popup that comes up: its place, selection,
 * drawing, and the text it leaves behind. The coordinator holds the offer, a start position with
 * its items, and the list widget shows them as a child of the window while the text view keeps the
 * focus. Accepting an item replaces the text from the start position to the caret and closes the
 * popup. In these tests typing a letter or pressing Escape opens it, or show() is called with
 * fixed items.
 */
#include "Look/DynamicColor.h"
#include "SQLEditorSupport.h"
#include "TestRegistry.h"

#include <QTemporaryDir>

namespace {

using Item = SQLComplete::Item;

// The rectangle of the caret where a word starts, in the window's coordinates.
QRect wordRect(const SQLTextView *view, int start)
{
    // A cursor of its own on the document, so measuring the word doesn't move the editor's caret.
    QTextCursor at(view->document());
    at.setPosition(start);
    const QRect caret = view->cursorRect(at);
    // cursorRect() answers in viewport coordinates, but the popup's geometry is relative to the
    // window, its parent, so the corner is mapped across.
    return QRect(view->viewport()->mapTo(view->window(), caret.topLeft()), caret.size());
}

// A fixed offer for the key tests, so that the wrapping from 0 to 2 and back doesn't depend on
// what the completion finds.
QList<Item> threeItems()
{
    return {{Item::Kind::table, QStringLiteral("a"), QStringLiteral("a"), QString()},
            {Item::Kind::column, QStringLiteral("b"), QStringLiteral("b"), QString()},
            {Item::Kind::keyword, QStringLiteral("c"), QStringLiteral("c"), QString()}};
}

QImage picture(QWidget *widget)
{
    return widget->grab().toImage();
}

} // namespace

// The completion popup: where it hangs, its keys and clicks, what accepting inserts, its
// drawing and the automation report.
class SQLCompletionTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstLetterShowsNineAtMost()
    {
        EditorWindow window(QStringLiteral("select * from "), {}, QSize(700, 420), 100);
        window.caretToEnd();
        window.type(QStringLiteral("s"));
        CompletionList *list = window.list();
        QVERIFY(list);
        QVERIFY(list->items().size() <= 9);
        QCOMPARE(list->items().size(), window.coordinator()->offered()->items.size());
        QCOMPARE(list->selected(), 0);
        // The text before the typed letter is 14 characters long, so the word starts at position
        // 14.
        QCOMPARE(window.coordinator()->offered()->start, 14);

        // A child of the window over its content, never a window: the editor keeps the keys.
        QCOMPARE(list->parentWidget(), window.window.get());
        QVERIFY(!list->isWindow());
        QVERIFY(list->isVisible());
        QCOMPARE(QApplication::focusWidget(), window.view());
        QCOMPARE(list->focusPolicy(), Qt::NoFocus);

        const QRect word = wordRect(window.view(), 14);
        // Makes sure the left edge doesn't interfere, so the plain position is what gets checked
        // next.
        QVERIFY(word.x() - 30 > 8);
        // The popup hangs 30 to the left of the word and 4 below it. Rows are 24 high with 10 for
        // both margins together, so nine items give 226.
        QCOMPARE(list->geometry(), QRect(word.x() - 30, word.y() + word.height() + 4, 340,
                                         24 * int(list->items().size()) + 10));
        QCOMPARE(list->sizeHint(), list->size());

        // Typing on goes into the text and refills the same popup.
        window.type(QStringLiteral("a"));
        // The same pointer as before: the list is refilled in place, not replaced by a new widget.
        QCOMPARE(window.list(), list);
        QCOMPARE(window.view()->toPlainText(), QStringLiteral("select * from sa"));
    }

    void placementClamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("clamp");
        QTest::newRow("left edge") << "s" << QSize(700, 420) << "left";
        // Forty spaces push the word to the right in a narrow window. The row below uses seven
        // line breaks in a low window to the same end.
        QTest::newRow("right edge") << QString(40, u' ') + u's' << QSize(480, 420) << "right";
        QTest::newRow("bottom edge") << QString(7, u'\n') + u's' << QSize(700, 230) << "above";
    }
    void placementClamps()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(QString, clamp);
        EditorWindow window(text, {}, size);
        window.caretToEnd();
        // Escape opens the popup at the caret without changing the text, so the word stays one
        // letter long.
        window.key(Qt::Key_Escape);
        CompletionList *list = window.list();
        QVERIFY(list);
        // The last character is the whole word, so its index is the word's start: 40 for the right
        // edge row.
        const QRect word = wordRect(window.view(), int(text.size()) - 1);
        const int height = 24 * int(list->items().size()) + 10;
        const int contentWidth = window.window->width();
        const int contentHeight = window.window->height();
        if (clamp == u"left") {
            // Each branch first proves that the unclamped place would break the margin of 8, then
            // checks where the popup went instead.
            QVERIFY(word.x() - 30 < 8);
            QCOMPARE(list->x(), 8);
        } else if (clamp == u"right") {
            // 348 is the popup's width of 340 plus the margin of 8. In a window 480 wide, the
            // popup may start no further right than 132.
            QVERIFY(word.x() - 30 > contentWidth - 348);
            QCOMPARE(list->x() + list->width(), contentWidth - 8);
        }
        if (clamp == u"above") {
            QVERIFY(word.y() + word.height() + 4 + height > contentHeight - 8);
            // When there is no room below, the popup flips over the word and keeps the same gap of
            // 4, so it never covers the line being typed.
            QCOMPARE(list->y(), word.y() - height - 4);
        } else {
            QCOMPARE(list->y(), word.y() + word.height() + 4);
        }
        QCOMPARE(list->height(), height);
    }

    void arrowsWrap()
    {
        EditorWindow window(QStringLiteral("x"));
        window.caretToEnd();
        // Handed straight to the coordinator, past the completion itself. The start 0 is where the
        // word x begins.
        window.coordinator()->show({0, threeItems()}, window.view());
        CompletionList *list = window.list();
        QVERIFY(list);
        QCOMPARE(list->selected(), 0);
        window.key(Qt::Key_Up);
        QCOMPARE(list->selected(), 2);
        window.key(Qt::Key_Down);
        QCOMPARE(list->selected(), 0);
        window.key(Qt::Key_Down);
        window.key(Qt::Key_Down);
        QCOMPARE(list->selected(), 2);
        window.key(Qt::Key_Down);
        QCOMPARE(list->selected(), 0);
        // The arrows moved only the selection; the caret is still behind the x.
        QCOMPARE(window.view()->textCursor().position(), 1);
    }

    void emptyPopup()
    {
        EditorWindow window(QStringLiteral("a\nb"));
        window.moveCaret(2);
        // An offer with no items still shows a popup, made of the two margins alone: 24 * 0 + 10 =
        // 10. The selection must stay at 0, with no row to wrap to.
        window.coordinator()->show({0, {}}, window.view());
        QVERIFY(window.shown());
        QCOMPARE(window.list()->height(), 10);
        window.key(Qt::Key_Up);
        window.key(Qt::Key_Down);
        QCOMPARE(window.list()->selected(), 0);
        QCOMPARE(window.view()->textCursor().position(), 2);
    }

    void acceptKeepsTheTextAfterTheCaret()
    {
        EditorWindow window(QStringLiteral("select * from sa where x"));
        // Position 16 lies just behind sa, so the word to replace runs from 14 to 16 and the rest
        // of the statement is outside it.
        window.moveCaret(16);
        window.key(Qt::Key_Escape);
        QVERIFY(window.shown());
        QCOMPARE(window.list()->items().first().name, QStringLiteral("sales"));
        window.key(Qt::Key_Return);
        QCOMPARE(window.view()->toPlainText(), QStringLiteral("select * from sales where x"));
        // The caret ends behind the inserted word: 14 plus the five letters of sales.
        QCOMPARE(window.view()->textCursor().position(), 19);
        // The editor's own text must follow the view's, so the change has to reach it as typing
        // would.
        QCOMPARE(window.editor->text(), QStringLiteral("select * from sales where x"));
        QVERIFY(!window.shown());

        // An ordinary edit: one undo takes it back.
        window.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.view()->toPlainText(), QStringLiteral("select * from sa where x"));
    }

    void acceptInsertsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // A name with a space goes in with quotes. A function goes in with its opening bracket
        // only, which leaves the caret where the arguments belong.
        QTest::newRow("quoted table") << "select * from my"
                                      << "my sales"
                                      << "select * from \"my sales\"";
        QTest::newRow("function") << "select cou"
                                  << "count()"
                                  << "select count(";
    }
    void acceptInsertsTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        EditorWindow window(text);
        window.caretToEnd();
        window.key(Qt::Key_Escape);
        // Looked up by name, so the test doesn't depend on the order in which items are offered.
        const int index = window.offeredIndex(name);
        QVERIFY(index >= 0);
        // Name and inserted text must differ here, or the test couldn't tell which of them was
        // used.
        QVERIFY(window.coordinator()->offered()->items.at(index).text != name);
        window.coordinator()->accept(index);
        QCOMPARE(window.view()->toPlainText(), expected);
        QVERIFY(!window.shown());
    }

    void acceptOutsideTheItemsOnlyDismisses()
    {
        EditorWindow window(QStringLiteral("select * from s"));
        window.caretToEnd();
        window.key(Qt::Key_Escape);
        QVERIFY(window.shown());
        // An index past the end is allowed: the popup closes and the text stays as typed.
        window.coordinator()->accept(40);
        QVERIFY(!window.shown());
        QCOMPARE(window.view()->toPlainText(), QStringLiteral("select * from s"));
    }

    void clicks_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("picked"); // -1: nothing
        // Rows begin 5 below the top. A click above them still counts as the first row, while one
        // in the bottom margin picks nothing.
        QTest::newRow("top margin") << 2 << 0;
        // The top margin, one whole row and half of the next: 41, the middle of the second row.
        QTest::newRow("second row") << 5 + 24 + 12 << 1;
        QTest::newRow("bottom margin") << -2 << -1;
    }
    void clicks()
    {
        QFETCH(int, y);
        QFETCH(int, picked);
        EditorWindow window(QStringLiteral("select * from "));
        window.caretToEnd();
        window.type(QStringLiteral("s"));
        CompletionList *list = window.list();
        QVERIFY(list);
        // Copied before the click, since accepting closes the popup and its items are needed
        // afterwards.
        const QList<Item> items = list->items();
        // A negative y counts from the bottom edge, because the height depends on how many items
        // were offered.
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(100, y < 0 ? list->height() + y : y));
        QCOMPARE(QApplication::focusWidget(), window.view());
        if (picked < 0) {
            // A click that picks nothing leaves the same popup open and the text untouched.
            QCOMPARE(window.list(), list);
            QCOMPARE(window.view()->toPlainText(), QStringLiteral("select * from s"));
        } else {
            QVERIFY(!window.shown());
            QCOMPARE(window.view()->toPlainText(),
                     QStringLiteral("select * from ") + items.at(picked).text);
        }
    }

    void rowOfAPoint_data()
    {
        QTest::addColumn<qreal>("y");
        QTest::addColumn<int>("row");
        QTest::newRow("top margin") << 0.0 << 0;
        // Row 0 ends at 5 + 24 = 29, so 28.9 is its last part and 29.0 already belongs to row 1.
        QTest::newRow("first row") << 28.9 << 0;
        QTest::newRow("second row") << 29.0 << 1;
        // Well above the popup the row is -1, unlike the top margin, where the small negative
        // distance to the first row still gives 0.
        QTest::newRow("above the popup") << -30.0 << -1;
    }
    void rowOfAPoint()
    {
        QFETCH(qreal, y);
        QFETCH(int, row);
        // The row comes from the point alone, with no number of items given, so a result can lie
        // past the last item and the caller has to check it.
        QCOMPARE(CompletionList::row(QPointF(10, y)), row);
    }

    void drawsAndFollowsDark()
    {
        EditorWindow window(QStringLiteral("select * from "));
        window.window->setPalette(lightPalette());
        window.caretToEnd();
        window.type(QStringLiteral("s"));
        CompletionList *list = window.list();
        QVERIFY(list);
        // One pixel into the first row, above its text, so the pure highlight colour is found
        // there. The ground point lies in the left margin, outside the highlight.
        const QPoint selectedRow(200, 6);
        const QPoint ground(3, list->height() / 2);
        QImage light = picture(list);
        QCOMPARE(light.pixelColor(selectedRow), lightPalette().color(QPalette::Highlight));
        QCOMPARE(light.pixelColor(ground), lightPalette().color(QPalette::Window));

        // Changed while the popup is open: it must take the new colours from its window without
        // being opened again.
        window.window->setPalette(darkPalette());
        QVERIFY(window.shown());
        QImage dark = picture(list);
        QCOMPARE(dark.pixelColor(selectedRow), darkPalette().color(QPalette::Highlight));
        QCOMPARE(dark.pixelColor(ground), darkPalette().color(QPalette::Window));
    }

    void automationReport()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("complete.txt"));
        // The launch arguments carry the key and the path for the report; the popup's picture goes
        // beside it under the same name with .png added.
        EditorWindow window(
            QStringLiteral("select * from "),
            {QStringLiteral("tessary"), QStringLiteral("-renderCompleteLog"), path});
        window.caretToEnd();
        window.type(QStringLiteral("sa"));
        QVERIFY(window.shown());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Three pieces mean no line break at the end, and a single report although two letters
        // were typed.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith(QLatin1StringView("view {{")));
        QVERIFY(lines.at(0).contains(QLatin1StringView(" scroll {{")));
        QVERIFY(lines.at(0).contains(QLatin1StringView(" in window {{")));
        const QRect list = window.list()->geometry();
        // Rectangles are written as origin then size, so a window 700 by 420 would read {{0, 0},
        // {700, 420}}.
        QVERIFY(
            lines.at(1).startsWith(QStringLiteral("content {{0, 0}, {%1, %2}} flipped true word ")
                                       .arg(window.window->width())
                                       .arg(window.window->height())));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(" list {{%1, %2}, {%3, %4}}")
                                         .arg(list.x())
                                         .arg(list.y())
                                         .arg(list.width())
                                         .arg(list.height())));
        QStringList texts;
        for (const Item &item : window.list()->items())
            texts.append(item.text);
        QCOMPARE(lines.at(2), QStringLiteral("items ") + texts.join(QStringLiteral(", ")));
        const QImage png(path + QStringLiteral(".png"));
        QVERIFY(!png.isNull());
        QCOMPARE(png.size(), list.size());
    }

    void noReportWithoutTheLaunchKey()
    {
        QTemporaryDir folder;
        EditorWindow window(QStringLiteral("select * from "));
        window.caretToEnd();
        window.type(QStringLiteral("s"));
        QVERIFY(window.shown());
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void removingTheEditorRemovesThePopup_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("destroyed") << true;
        QTest::newRow("hidden") << false;
    }
    void removingTheEditorRemovesThePopup()
    {
        QFETCH(bool, destroy);
        EditorWindow window(QStringLiteral("select * from "));
        window.caretToEnd();
        window.type(QStringLiteral("s"));
        const QPointer<CompletionList> list = window.list();
        QVERIFY(list);
        // The popup is a child of the window, not of the editor, so deleting or hiding the editor
        // doesn't remove it by itself; it has to be taken down on purpose.
        if (destroy)
            delete window.editor;
        else
            window.editor->hide();
        // Carries out pending deleteLater() calls at once, so the QPointer can be checked without
        // waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list);
    }
};

TESSARY_TEST(SQLCompletionTests);
#include "SQLCompletionTests.moc"
