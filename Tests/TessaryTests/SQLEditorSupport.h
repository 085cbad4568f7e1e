#pragma once

#include "Base/ColumnInfo.h"
#include "Engine/SQLComplete.h"
#include "SQLEditor/CompletionList.h"
#include "SQLEditor/EditorAutomation.h"
#include "SQLEditor/SQLEditor.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The tables the editor tests offer to completion: two small open files.
inline QList<SQLComplete::Table> testTables()
{
    return {
        {QStringLiteral("sales"),
         {{QStringLiteral("region"), QStringLiteral("VARCHAR")},
          {QStringLiteral("amount"), QStringLiteral("DOUBLE")}}},
        {QStringLiteral("my sales"), {{QStringLiteral("unit price"), QStringLiteral("DOUBLE")}}},
        {QStringLiteral("order_lines"), {{QStringLiteral("id"), QStringLiteral("INTEGER")}}}};
}

// An editor in a window of its own, shown offscreen and active, beside a field that can take
// the focus away. Launched with no automation keys unless some are given.
struct EditorWindow {
    std::unique_ptr<EditorAutomation> automation;
    std::unique_ptr<QWidget> window;
    SQLEditor *editor = nullptr;
    QLineEdit *field = nullptr;

    explicit EditorWindow(const QString &text = {}, const QStringList &arguments = {},
                          QSize size = QSize(700, 420), int leftInset = 0)
        : automation(std::make_unique<EditorAutomation>(arguments))
        , window(std::make_unique<QWidget>())
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(leftInset, 0, 0, 0);
        layout->setSpacing(0);
        editor = new SQLEditor(text, *automation, window.get());
        editor->setTables(testTables());
        field = new QLineEdit(window.get());
        layout->addWidget(editor, 1);
        layout->addWidget(field);
        window->resize(size);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("The editor's window did not become active");
        editor->view()->setFocus();
    }

    SQLTextView *view() const { return editor->view(); }
    SQLEditor::Coordinator *coordinator() const { return editor->coordinator(); }
    CompletionList *list() const { return coordinator()->list(); }
    bool shown() const { return list() != nullptr; }

    void moveCaret(int position) const
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(position);
        view()->setTextCursor(cursor);
    }
    void caretToEnd() const { moveCaret(view()->document()->characterCount() - 1); }
    // Types the text; a line feed is the Return key.
    void type(const QString &text) const
    {
        const QStringList lines = text.split(u'\n');
        for (qsizetype at = 0; at < lines.size(); ++at) {
            if (at > 0)
                QTest::keyClick(view(), Qt::Key_Return);
            QTest::keyClicks(view(), lines.at(at));
        }
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(view(), key, modifiers);
    }
    // The index of the offered item with this name, or -1.
    int offeredIndex(const QString &name) const
    {
        if (!coordinator()->offered())
            return -1;
        const auto &items = coordinator()->offered()->items;
        for (int index = 0; index < items.size(); ++index)
            if (items.at(index).name == name)
                return index;
        return -1;
    }
};
