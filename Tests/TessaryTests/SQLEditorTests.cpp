/*
 * Drives the SQL editor the way a person would and checks what comes back: the highlighter's spans
 * and patterns, the formats the view draws, the completion popup, and the text exchanged with the
 * host. The span and pattern tests call SQLHighlighter directly and need no window, while most of
 * the others build an EditorWindow, send it keys, and then read the view, the coordinator's offer
 * or a signal spy. Data-driven tests pair a "_data" slot that fills a table with a slot of the
 * same name that Qt Test runs once per row. Some tests write to shared state, such as the
 * clipboard, the current table font and the stored defaults, so a new test should set what it
 * relies on.
 */
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Look/WindowTint.h"
#include "SQLEditor/SQLHighlighter.h"
#include "SQLEditor/SQLLook.h"
#include "SQLEditorSupport.h"
#include "TestRegistry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using Tint = SQLHighlighter::Tint;

// One letter per character of the text: p plain, f function, n number, k keyword, s string or
// quoted name, c comment.
QString tints(const QString &text)
{
    // The tint's integer value is the index into this array, so the letters have to stand in the
    // order in which Tint declares its values. A tint added or moved there needs the same change
    // here, or the expected strings below stop meaning what they say.
    static const char letters[] = {'p', 'f', 'n', 'k', 's', 'c'};
    QString out;
    // Each span adds as many letters as it is long and its start is not looked at. The result
    // therefore lines up with the text only when the spans cover it from the first character to
    // the last without gaps, plain stretches included.
    for (const SQLHighlighter::Span &span : SQLHighlighter::spans(text))
        out += QString(span.length, QLatin1Char(letters[int(span.tint)]));
    return out;
}

// The format the view draws at a position of its text.
QTextCharFormat drawnAt(const SQLTextView *view, int position)
{
    // Format ranges count from the start of their block, so the position in the document is first
    // turned into one within its line. In "select 'from' x" followed by a second line, position 16
    // is offset 0 of the second block.
    const QTextBlock block = view->document()->findBlock(position);
    const int inBlock = position - block.position();
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (inBlock >= range.start && inBlock < range.start + range.length)
            return range.format;
    // No range covers the position, for instance when the highlighter set nothing there; the empty
    // format has no colour of its own, so a comparison with a look colour can tell the two apart.
    return {};
}

// The matches of a pattern as (start, length) pairs.
QList<QPair<qsizetype, qsizetype>> matches(const QRegularExpression &pattern, const QString &text)
{
    QList<QPair<qsizetype, qsizetype>> found;
    // A global match goes from left to right and doesn't overlap, so two patterns give equal lists
    // only if they also agree on where the search resumes after each match.
    auto all = pattern.globalMatch(text);
    while (all.hasNext()) {
        const auto match = all.next();
        found.append({match.capturedStart(), match.capturedLength()});
    }
    return found;
}

} // namespace

// The SQL editor: its colours, its edits and what they offer, its keys and the host's text.
class SQLEditorTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("keyword inside a literal") << "select 'from' as x"
                                                  << "kkkkkkpsssssspkkpp";
        // A comment mark wins even inside a literal: the quote and the "a" keep the string tint,
        // and the seven characters from the dashes to the end of the line are comment. The line
        // feed itself is plain, and "from" on the next line is a keyword again.
        QTest::newRow("two dashes inside a literal") << "select 'a--b', 1\nfrom t"
                                                     << "kkkkkkpsscccccccpkkkkpp";
        // Without its closing mark a block comment is no comment at all, so the slash and star
        // stay plain and "from" is still a keyword.
        QTest::newRow("unclosed block comment") << "select /* from t"
                                                << "kkkkkkppppkkkkpp";
        QTest::newRow("block comment across lines") << "a /* from\nx */ from"
                                                    << "ppccccccccccccpkkkk";
        QTest::newRow("line comment ends at its line") << "-- from\nfrom"
                                                       << "cccccccpkkkk";
        QTest::newRow("doubled double quote") << "select \"a\"\"b\" from t"
                                              << "kkkkkkpsssssspkkkkpp";
        QTest::newRow("doubled single quote") << "'it''s' x"
                                              << "ssssssspp";
        // The parenthesis has to follow the name directly. The first "count" has a space before it
        // and stays plain, along with everything up to the second one, which makes eleven plain
        // letters before the five of the function.
        QTest::newRow("function name then a space") << "count (x), count(x)"
                                                    << "pppppppppppfffffppp";
        // "left" fits both the function pattern and the keyword list, and the keyword tint is the
        // one that stays.
        QTest::newRow("function that is a keyword") << "left(x)"
                                                    << "kkkkppp";
        QTest::newRow("decimal number") << "x1 + 3.14"
                                        << "pppppnnnn";
        // The 1 continues a word that starts with an accented letter, so it is not a number; the 2
        // stands alone and is. A test for ASCII letters alone would tint both.
        QTest::newRow("digits after a letter of any script") << "é1 2"
                                                             << "pppn";
        QTest::newRow("keywords in any case") << "SeLeCt Selection"
                                              << "kkkkkkpppppppppp";
        QTest::newRow("number inside a quoted name") << "\"12\""
                                                     << "ssss";
        // The quoted name covers the first five characters, but the comment opens at the third and
        // runs to its closing mark. Two characters stay string, six become comment, and the 1
        // after them is a number again.
        QTest::newRow("comment mark inside a quoted name takes over") << "\"a/*\" */ 1"
                                                                      << "ssccccccpn";
    }
    void spans()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Checks the table row itself first: a miscounted expected string fails here on its
        // length, before it can look like a wrong tint.
        QCOMPARE(expected.size(), text.size());
        QCOMPARE(tints(text), expected);
    }

    void patternsAreTheListedOnes()
    {
        // The keyword list is pinned by its word count and by the length of the pattern built from
        // it, so adding or dropping a word means updating these figures too.
        QCOMPARE(SQLHighlighter::keywordWords().size(), 55);
        QCOMPARE(SQLHighlighter::keywords().pattern().size(), 319);
        // The lookahead leaves the parenthesis out of the match, so only the name is tinted. In
        // the comment pattern the lazy repeat ends a block at its first closing mark, and the
        // class of all characters lets it run across lines.
        QCOMPARE(SQLHighlighter::functions().pattern(),
                 QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*(?=\\()"));
        QCOMPARE(SQLHighlighter::comments().pattern(),
                 QStringLiteral("--[^\\n]*|/\\*[\\s\\S]*?\\*/"));
    }

    // The literal pattern is written unrolled; it must match exactly where the plain one does.
    void stringsMatchThePlainForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("closed") << "'a' and 'b'";
        // The hard case for an unrolled pattern. The doubled quote is first taken as an escaped
        // one, then nothing is left to close the literal, so the match has to step back and end at
        // the first of the two: start 0, length 5, with the last quote left over.
        QTest::newRow("unclosed after a doubled quote") << "'abc''";
        QTest::newRow("four quotes") << "''''";
        // The doubled quote stays inside and the literal closes after "b", giving start 0 and
        // length 6; the quote after "c" then has no partner and matches nothing.
        QTest::newRow("doubled then more") << "'a''b'c'";
        QTest::newRow("quoted name unclosed") << "\"x\"\"";
        QTest::newRow("mixed") << "'a\"b' \"c'd\" 'e";
        QTest::newRow("across lines") << "'a\nb'' \n'";
    }
    void stringsMatchThePlainForm()
    {
        QFETCH(QString, text);
        // The plain form takes one character or one doubled quote at a time. It is easy to read
        // and serves as the reference, for single and double quotes alike.
        const QRegularExpression plain(QStringLiteral("'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\""));
        QCOMPARE(matches(SQLHighlighter::strings(), text), matches(plain, text));
    }

    void longLiteralIsOneString()
    {
        // The literal is 200,002 characters long and full of line feeds. A pattern that repeats a
        // group once per character can run into the regular expression engine's limits at such
        // lengths and match nothing, which is what the unrolled form has to withstand.
        const QString literal = u'\'' + QStringLiteral("x\n").repeated(100000) + u'\'';
        const auto spans = SQLHighlighter::spans(literal + QStringLiteral(" from"));
        // The literal, the plain space and the keyword: plain text gets a span of its own, so
        // "from" is the third.
        QCOMPARE(spans.size(), 3);
        QCOMPARE(spans.at(0), (SQLHighlighter::Span{0, literal.size(), Tint::string}));
        QCOMPARE(spans.at(2).tint, Tint::keyword);
    }

    void viewDrawsTheColours()
    {
        EditorWindow shown(QStringLiteral("select 'from' x"));
        const SQLTextView *view = shown.view();
        const QPalette &palette = view->palette();
        const QTextCharFormat keyword = drawnAt(view, 0);
        QCOMPARE(keyword.foreground().color(), SQLLook::pink().resolve(palette));
        QCOMPARE(keyword.font().weight(), QFont::DemiBold);
        // Position 9 is the "r" of the quoted word. It would be pink and semibold if the keyword
        // inside the literal were tinted; position 14 is the plain "x".
        const QTextCharFormat literal = drawnAt(view, 9);
        QCOMPARE(literal.foreground().color(), SystemColor::green().resolve(palette));
        QCOMPARE(literal.font().weight(), QFont::Normal);
        QCOMPARE(drawnAt(view, 14).foreground().color(), SystemColor::label().resolve(palette));
        QCOMPARE(view->font(), SQLLook::baseFont());

        // Closing a comment at the end recolours a line above it.
        shown.caretToEnd();
        shown.type(QStringLiteral("\n/* a\n*/"));
        // The first line has 15 characters and the line feed is one more, so 16 is the slash that
        // opens the comment. It turns into a comment only once the closing mark is typed on the
        // line below, so highlighting a changed line alone would leave it plain.
        QCOMPARE(drawnAt(view, 16).foreground().color(),
                 SystemColor::tertiaryLabel().resolve(palette));
        QCOMPARE(drawnAt(view, 0).foreground().color(), SQLLook::pink().resolve(palette));
    }

    void darkRecolours()
    {
        EditorWindow shown(QStringLiteral("select 1"));
        // The palette set on the window passes down to the view. The formats are read straight
        // afterwards, with no wait, so the text has to be coloured again while the palette change
        // is being handled.
        shown.window->setPalette(darkPalette());
        QCOMPARE(drawnAt(shown.view(), 0).foreground().color(), SQLLook::pink().resolve(true));
        QCOMPARE(drawnAt(shown.view(), 7).foreground().color(),
                 SystemColor::orange().resolve(true));
    }

    // The look refresher reaches the editor: a new table font colours the text again in it.
    void followsTheTableFont()
    {
        EditorWindow shown(QStringLiteral("select 1"));
        AppFont::setCurrent(FigureFont(FigureFont::Kind::serif));
        LookRefresher::walk(shown.window.get());
        const QFont serif = FigureFont(FigureFont::Kind::serif).font(13, QFont::DemiBold);
        const QFont drawn = drawnAt(shown.view(), 0).font();
        // The default font goes back before the first comparison, because a failing QCOMPARE
        // leaves the test at once and would pass the serif face on to later tests. The view still
        // has the serif font at this point, as the refresher has not walked the window again.
        AppFont::setCurrent(FigureFont());
        QCOMPARE(drawn.family(), serif.family());
        QCOMPARE(shown.view()->font().family(), serif.family());
    }

    void viewDrawsNoGround()
    {
        EditorWindow shown;
        QCOMPARE(shown.view()->frameShape(), QFrame::NoFrame);
        QVERIFY(!shown.view()->viewport()->autoFillBackground());
        QCOMPARE(shown.view()->document()->documentMargin(), 10.0);
        QVERIFY(shown.view()->isUndoRedoEnabled());
    }

    void editorHasTheFocusWhenShown()
    {
        EditorWindow shown;
        shown.field->setFocus();
        // EditorWindow gives its view the focus by itself, which would hide what is tested here.
        // This window is built by hand, with a line edit laid out above the editor and no call to
        // setFocus, so the focus has to come from the editor's own doing.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        EditorAutomation none;
        auto *editor = new SQLEditor(QString(), none, &window);
        layout->addWidget(new QLineEdit(&window));
        layout->addWidget(editor);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(QApplication::focusWidget(), editor->view());
    }

    // What an edit does to the popup. The caret starts at the end of the text; the text in
    // "first" is typed before the action and must show the popup.
    void edits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("shown");
        const QString from = QStringLiteral("select * from ");
        QTest::newRow("a letter offers") << from << ""
                                         << "type:s" << true;
        QTest::newRow("an underscore offers") << "select * from order"
                                              << ""
                                              << "type:_" << true;
        QTest::newRow("a dot offers") << "select * from sales where sales"
                                      << ""
                                      << "type:." << true;
        QTest::newRow("a space dismisses") << from << "s"
                                           << "type: " << false;
        QTest::newRow("a comma dismisses") << from << "s"
                                           << "type:," << false;
        // The next two rows differ in how much is pasted: four letters close the popup that typing
        // opened, while a single pasted letter opens one just as a typed letter does.
        QTest::newRow("a paste dismisses") << from << "s"
                                           << "paste:ales" << false;
        QTest::newRow("a pasted letter offers") << from << ""
                                                << "paste:s" << true;
        // Deleting keeps a popup going but doesn't start one: "sa" shortened to "s" is offered
        // again, while the row after this deletes with no popup shown and still has none.
        QTest::newRow("a deletion offers again") << from << "sa"
                                                 << "backspace" << true;
        QTest::newRow("a deletion offers nothing without a popup") << "select * from sal"
                                                                   << ""
                                                                   << "backspace" << false;
        QTest::newRow("undo dismisses") << from << "s"
                                        << "undo" << false;
        QTest::newRow("a caret move dismisses") << from << "s"
                                                << "left" << false;
        QTest::newRow("escape offers") << "select * from s"
                                       << ""
                                       << "escape" << true;
        QTest::newRow("escape dismisses") << from << "s"
                                          << "escape" << false;
        QTest::newRow("escape over a selection offers nothing") << "select * from s"
                                                                << ""
                                                                << "select-escape" << false;
        QTest::newRow("ctrl+space offers") << "select * from s"
                                           << ""
                                           << "ctrl-space" << true;
        QTest::newRow("ctrl+space with the popup types nothing") << from << "s"
                                                                 << "ctrl-space" << true;
        // The literal is not closed, so the highlighter's string pattern would not match it, but
        // completion already counts the caret as inside one. Outside a literal the "sal" typed
        // here would offer the sales table.
        QTest::newRow("inside a literal offers nothing") << "select 'sa"
                                                         << ""
                                                         << "type:l" << false;
        QTest::newRow("scrolling dismisses") << from << "s"
                                             << "wheel" << false;
        QTest::newRow("the focus leaving dismisses") << from << "s"
                                                     << "focus" << false;
    }
    void edits()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, action);
        QFETCH(bool, shown);
        EditorWindow window(text);
        window.caretToEnd();
        if (!first.isEmpty()) {
            window.type(first);
            // Makes sure there is a popup to dismiss; without this check the rows that expect none
            // afterwards would pass even if it had never opened.
            QVERIFY(window.shown());
        }
        const QString before = window.view()->toPlainText();
        if (action.startsWith(QLatin1StringView("type:"))) {
            window.type(action.mid(5));
        } else if (action.startsWith(QLatin1StringView("paste:"))) {
            // Goes through the clipboard and the paste key, so the view handles it as a person's
            // paste and not as a change made by code.
            QGuiApplication::clipboard()->setText(action.mid(6));
            window.key(Qt::Key_V, Qt::ControlModifier);
        } else if (action == u"backspace") {
            window.key(Qt::Key_Backspace);
        } else if (action == u"undo") {
            window.key(Qt::Key_Z, Qt::ControlModifier);
        } else if (action == u"left") {
            window.key(Qt::Key_Left);
        } else if (action == u"escape") {
            window.key(Qt::Key_Escape);
        } else if (action == u"select-escape") {
            // Selects the last character first, so that Escape arrives while there is a selection.
            window.key(Qt::Key_Left, Qt::ShiftModifier);
            window.key(Qt::Key_Escape);
        } else if (action == u"ctrl-space") {
            window.key(Qt::Key_Space, Qt::ControlModifier);
        } else if (action == u"wheel") {
            // An angle of -120 is one notch of the wheel downwards. The event goes straight to the
            // viewport, and as the text is a single line there is little to scroll: the turn of
            // the wheel has to be enough to dismiss the popup.
            QWheelEvent wheel(QPointF(20, 20), window.view()->mapToGlobal(QPointF(20, 20)),
                              QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(window.view()->viewport(), &wheel);
        } else if (action == u"focus") {
            window.field->setFocus();
        } else {
            QFAIL("unknown action");
        }
        QCOMPARE(window.shown(), shown);
        // The list on screen and the coordinator's offer have to come and go together, so both are
        // compared with the same expectation.
        QCOMPARE(window.coordinator()->offered().has_value(), shown);
        if (action == u"ctrl-space")
            QCOMPARE(window.view()->toPlainText(), before);
        // Whatever the action was, neither mark may still be set once it has been handled.
        QVERIFY(!window.coordinator()->typing());
        QVERIFY(!window.coordinator()->typedName());
    }

    void typingWritesTheHostsText()
    {
        EditorWindow window;
        QSignalSpy edited(window.editor, &SQLEditor::textEdited);
        window.type(QStringLiteral("ab"));
        // The signal comes once per key and carries the whole text, not the character that was
        // added.
        QCOMPARE(edited.size(), 2);
        QCOMPARE(edited.last().first().toString(), QStringLiteral("ab"));
        QCOMPARE(window.editor->text(), QStringLiteral("ab"));
    }

    // A non-breaking space (typed with some layouts, or pasted from a page) reaches the host,
    // and so the engine, as a plain space.
    void nonBreakingSpaceBecomesSpace()
    {
        EditorWindow window(QStringLiteral("select"));
        QSignalSpy edited(window.editor, &SQLEditor::textEdited);
        window.caretToEnd();
        window.type(QString(QChar::Nbsp) + u'1');
        // Only the last signal is compared, after both characters are in: the space was replaced
        // on its way to the host and the "1" typed after it still landed in the right place.
        QCOMPARE(edited.last().first().toString(), QStringLiteral("select 1"));
        QGuiApplication::clipboard()->setText(QStringLiteral("\u00a0from\u00a0t"));
        window.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window.editor->text(), QStringLiteral("select 1 from t"));

        edited.clear();
        // The host's own text is cleaned as well. What the editor then holds differs from what it
        // was given, so it reports the cleaned text back once; text that needs no cleaning is not
        // reported, as the next test checks.
        window.editor->setText(QStringLiteral("select\u00a02"));
        QCOMPARE(window.editor->text(), QStringLiteral("select 2"));
        QCOMPARE(window.view()->toPlainText(), QStringLiteral("select 2"));
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first().first().toString(), QStringLiteral("select 2"));
    }

    void hostTextReplacesAndDismisses()
    {
        EditorWindow window(QStringLiteral("select * from "));
        window.caretToEnd();
        window.type(QStringLiteral("s"));
        QVERIFY(window.shown());
        QSignalSpy edited(window.editor, &SQLEditor::textEdited);
        window.editor->setText(QStringLiteral("select 1 -- from history"));
        QVERIFY(!window.shown());
        QCOMPARE(window.view()->toPlainText(), QStringLiteral("select 1 -- from history"));
        // Position 14 lies in the word "from" within the comment. The comment colour there shows
        // that the new text was highlighted afresh and that the keyword did not win.
        QCOMPARE(drawnAt(window.view(), 14).foreground().color(),
                 SystemColor::tertiaryLabel().resolve(window.view()->palette()));
        QCOMPARE(edited.size(), 0);

        // The same text again changes nothing, not even the undo history.
        const int steps = window.view()->document()->availableUndoSteps();
        window.editor->setText(QStringLiteral("select 1 -- from history"));
        QCOMPARE(window.view()->document()->availableUndoSteps(), steps);
        QCOMPARE(edited.size(), 0);
    }

    // The host's text comes in as one step the person can undo, over their own history.
    void hostTextKeepsTheUndoHistory()
    {
        EditorWindow window;
        window.type(QStringLiteral("abc"));
        window.editor->setText(QStringLiteral("abc sales"));
        QSignalSpy edited(window.editor, &SQLEditor::textEdited);
        // The first undo takes back the host's text alone and is reported as an edit, since the
        // text is no longer what the host set. The second takes back the three typed letters
        // together, which shows that the older history survived.
        window.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.view()->toPlainText(), QStringLiteral("abc"));
        QCOMPARE(edited.size(), 1);
        QCOMPARE(window.editor->text(), QStringLiteral("abc"));
        window.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.view()->toPlainText(), QString());
    }

    void ctrlReturnRuns_data()
    {
        QTest::addColumn<bool>("popupFirst");
        QTest::newRow("popup shown") << true;
        QTest::newRow("no popup") << false;
    }
    void ctrlReturnRuns()
    {
        QFETCH(bool, popupFirst);
        EditorWindow window(QStringLiteral("select * from "));
        window.caretToEnd();
        if (popupFirst) {
            window.type(QStringLiteral("s"));
            QVERIFY(window.shown());
        }
        const QString before = window.view()->toPlainText();
        QSignalSpy run(window.editor, &SQLEditor::run);
        window.key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(run.size(), 1);
        QVERIFY(!window.shown());
        // With the popup shown, Return alone would accept the offer; with Ctrl it runs the query
        // and leaves the typed "s" as it is.
        QCOMPARE(window.view()->toPlainText(), before);
        // Enter on the number pad is a key code of its own and arrives with the keypad modifier,
        // so a comparison with Return or with Ctrl as the sole modifier would miss it.
        window.key(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(run.size(), 2);
    }

    // A window shortcut on the same keys does not take them from the editor.
    void ctrlReturnBeatsAWindowShortcut()
    {
        EditorWindow window(QStringLiteral("select 1"));
        auto *action = new QAction(window.window.get());
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        window.window->addAction(action);
        QSignalSpy triggered(action, &QAction::triggered);
        QSignalSpy run(window.editor, &SQLEditor::run);
        // Qt first asks the focused widget whether it wants a key that is also a shortcut, and
        // triggers the action if it declines. The editor has to claim the key at that stage;
        // handling the key press alone would come too late.
        window.key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(run.size(), 1);
        QCOMPARE(triggered.size(), 0);
    }

    void returnAndTabAccept_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("tab") << int(Qt::Key_Tab);
    }
    void returnAndTabAccept()
    {
        QFETCH(int, key);
        EditorWindow window(QStringLiteral("select * from "));
        window.caretToEnd();
        window.type(QStringLiteral("sal"));
        QVERIFY(window.shown());
        QCOMPARE(window.coordinator()->offered()->items.first().name, QStringLiteral("sales"));
        window.key(Qt::Key(key));
        // The accepted name replaces the "sal" already typed and is not added after it.
        QCOMPARE(window.view()->toPlainText(), QStringLiteral("select * from sales"));
        QVERIFY(!window.shown());

        // Without a popup the keys are the view's own.
        window.key(Qt::Key(key));
        // "select * from sales" has 19 characters; the line feed or the tab typed by the second
        // press is the twentieth.
        QCOMPARE(window.view()->toPlainText().size(), 20);
    }

    void automationOffersAtTheEnd()
    {
        EditorWindow window(
            QStringLiteral("select * from s"),
            {QStringLiteral("tessary"), QStringLiteral("-renderComplete"), QStringLiteral("YES")});
        QVERIFY(!window.shown());
        // No key is pressed here: the offer comes from the launch key alone, some time after the
        // window is shown, hence the wait. It also moves the caret from the start to the end of
        // the text, at 15.
        QTRY_VERIFY_WITH_TIMEOUT(window.shown(), 5000);
        QCOMPARE(window.view()->textCursor().position(), 15);
    }

    // The automation keys are launch arguments only: a stored value is never read.
    void automationKeysComeFromLaunchOnly()
    {
        Defaults &stored = Defaults::standard();
        stored.setValue(QStringLiteral("renderComplete"), true);
        stored.setValue(QStringLiteral("renderCompleteLog"), QStringLiteral("/tmp/report"));
        const EditorAutomation none({QStringLiteral("tessary")});
        QVERIFY(!none.renderComplete());
        QVERIFY(none.renderCompleteLog().isEmpty());
        stored.remove(QStringLiteral("renderComplete"));
        stored.remove(QStringLiteral("renderCompleteLog"));

        // "1" switches the key on here just as "YES" does in the test above, and each key takes
        // the word after it as its value.
        const EditorAutomation given({QStringLiteral("tessary"), QStringLiteral("-renderComplete"),
                                      QStringLiteral("1"), QStringLiteral("-renderCompleteLog"),
                                      QStringLiteral("/tmp/report")});
        QVERIFY(given.renderComplete());
        QCOMPARE(given.renderCompleteLog(), QStringLiteral("/tmp/report"));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so moc's output has
// to be included below it, where the class is fully known.
TESSARY_TEST(SQLEditorTests);
#include "SQLEditorTests.moc"
