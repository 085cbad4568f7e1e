// Times the SQL editor on a 2,000-line query: measuring the colours of the whole text (the five
// pattern passes), one whole recolouring of the view, and a keystroke as the person makes it
// (the edit, the recolouring and the completion it offers or dismisses). The window is drawn
// offscreen.
//
//   sqleditor_bench [lines] [keystrokes]      defaults 2000 and 200; prints the figures

#include "SQLEditor/EditorAutomation.h"
#include "SQLEditor/SQLEditor.h"
#include "SQLEditor/SQLHighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>

namespace {

// One line of a long analyst's query, with something of every colour in it.
QString line(int number)
{
    return QStringLiteral("  SELECT region, count(id) AS n, sum(amount) * 1.25 AS total, "
                          "'it''s -- %1' AS note FROM sales WHERE \"unit price\" > %1 "
                          "/* kept */ -- line %1\n")
        .arg(number);
}

void press(QWidget *view, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(view, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(view, &up);
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int lines = arguments.size() > 1 ? arguments.at(1).toInt() : 2000;
    const int keystrokes = arguments.size() > 2 ? arguments.at(2).toInt() : 200;

    QString text;
    for (int number = 0; number < lines; ++number)
        text += line(number);
    std::printf("query: %d lines, %lld characters\n", lines, qlonglong(text.size()));

    QElapsedTimer timer;
    const int passes = 20;
    timer.start();
    qsizetype spans = 0;
    for (int pass = 0; pass < passes; ++pass)
        spans += SQLHighlighter::spans(text).size();
    std::printf("measuring the colours:   %8.2f ms per pass (%lld runs)\n",
                milliseconds(timer) / passes, qlonglong(spans / passes));

    const EditorAutomation none;
    QWidget window;
    window.resize(900, 700);
    auto *editor = new SQLEditor(text, none, &window);
    editor->resize(window.size());
    window.show();
    QApplication::processEvents();
    SQLTextView *view = editor->view();

    timer.start();
    for (int pass = 0; pass < passes; ++pass)
        editor->coordinator()->colour(view);
    std::printf("recolouring the view:    %8.2f ms per pass\n", milliseconds(timer) / passes);

    // Typing in the middle of the query: a word, then a space, as one types names.
    QTextCursor caret = view->textCursor();
    caret.setPosition(int(text.size() / 2));
    view->setTextCursor(caret);
    const QString word = QStringLiteral("sales ");
    double slowest = 0;
    timer.start();
    for (int stroke = 0; stroke < keystrokes; ++stroke) {
        const QChar typed = word.at(stroke % word.size());
        QElapsedTimer one;
        one.start();
        press(view, typed == u' ' ? int(Qt::Key_Space) : int(Qt::Key_A) + (typed.unicode() - 'a'),
              QString(typed));
        slowest = std::max(slowest, milliseconds(one));
    }
    const double perStroke = milliseconds(timer) / keystrokes;
    std::printf("a keystroke:             %8.2f ms on average, %.2f ms at most (%d strokes)\n",
                perStroke, slowest, keystrokes);
    if (editor->text().size() != text.size() + keystrokes) {
        std::fprintf(stderr, "the keystrokes did not all reach the text\n");
        return 1;
    }
    return 0;
}
