#pragma once

#include "../TessaryModelTests/ModelSupport.h"
#include "Tools/ReworkWindow.h"
#include "Window/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLocale>

// A table opened in the shown main window, and the rework windows it presents for the model's
// requests, active so that keys reach them.
struct ReworkWindowed {
    TestModel m;
    std::unique_ptr<MainWindow> window;
    Sheet *sheet = nullptr;

    // A file of the test's own folder, or a fixture when no bytes are given.
    explicit ReworkWindowed(const QString &name, const std::optional<QByteArray> &bytes = {})
    {
        window = std::make_unique<MainWindow>(*m.model);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window isn't active");
        const QString path = bytes ? m.file(name, *bytes) : fixture(name);
        auto opening = m->openFile(path, true, false);
        sheet = await(std::move(opening));
    }
    ~ReworkWindowed() { window->m_closing = true; }

    // The window of a request, shown and active; the type of its tool.
    template <typename Tool> Tool *open(Rework::Kind kind)
    {
        m->rework(sheet, kind);
        auto *tool = qobject_cast<Tool *>(window->reworkWindow());
        if (!tool)
            return nullptr;
        tool->activateWindow();
        if (!QTest::qWaitForWindowActive(tool) ||
            !QTest::qWaitFor([tool] { return QApplication::activeWindow() == tool; }))
            qWarning("the rework window isn't active");
        return tool;
    }
    // A column of the table in table order, missing values as "∅"; none while the table has
    // no column of that name (in the middle of a change, say).
    QStringList column(const QString &name) const
    {
        const QString sql = QStringLiteral("SELECT CAST(%1 AS VARCHAR) FROM %2 ORDER BY rowid")
                                .arg(Engine::quote(name), Engine::quote(sheet->base().name));
        return await(m->engine()->run([sql](Connection &c) {
            QStringList cells;
            try {
                for (const Row &row : c.rows(sql))
                    cells.append(row.at(0).value_or(QStringLiteral("∅")));
            } catch (const EngineError &) {
                return QStringList();
            }
            return cells;
        }));
    }
    QStringList names() const
    {
        QStringList list;
        for (const ColumnInfo &column : sheet->base().columns)
            list.append(column.name);
        return list;
    }
};

// Keys to the widget that has the focus, as the person's keyboard sends them.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Ticks or unticks a box, or presses a button, with the space bar.
inline void toggle(QAbstractButton *button)
{
    QVERIFY(button);
    button->setFocus();
    press(Qt::Key_Space);
}

// Moves a menu to the entry of that text with the keys, as a person would.
inline void choose(QComboBox *menu, const QString &text)
{
    menu->setFocus();
    QTest::keyClick(menu, Qt::Key_Home);
    for (int step = 0; step < menu->count() && menu->currentText() != text; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->currentText(), text);
}
