#include "../TessaryModelTests/ModelSupport.h"
#include "Grid/GridView.h"
#include "Icons/RoleGlyphs.h"
#include "SQLEditor/SQLEditor.h"
#include "TestRegistry.h"
#include "Views/Keys.h"
#include "Window/ColumnLine.h"
#include "Window/DropOverlay.h"
#include "Window/EmptyHints.h"
#include "Window/MainWindow.h"
#include "Window/MenuBar.h"
#include "Window/QueryPane.h"
#include "Window/RowPanel.h"
#include "Window/SheetArea.h"
#include "Window/WidgetDialogs.h"
#include "Workbook/WorkbookWriter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

// What the shown main window draws over a real model and engine: the query pane's icons, the
// inspector's kind tiles, the hints over an empty table, the drop overlay and the dialogs that
// ask for a name or a file.
class WindowLookTests final : public QObject {
    Q_OBJECT

    static Sheet *open(TestModel &m, const QString &name, const QByteArray &bytes)
    {
        auto opening = m->openFile(m.file(name, bytes), true, false);
        return await(std::move(opening));
    }

    // A shown window, active, so that keys reach the focused widget.
    static void show(MainWindow &window)
    {
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    static int inked(const QImage &image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 40;
        return count;
    }

    // The drag of one file over the window, delivered as the desktop delivers it: to the
    // window, which finds the widget under the point.
    static void drag(MainWindow &window, QEvent::Type type, const QMimeData &data, QPoint at)
    {
        QWindow *handle = window.windowHandle();
        const QPointF point(at);
        if (type == QEvent::DragLeave) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(handle, &leave);
        } else if (type == QEvent::Drop) {
            QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &drop);
        } else {
            QDragMoveEvent move(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier, type);
            QCoreApplication::sendEvent(handle, &move);
        }
    }

private Q_SLOTS:
    // The Save and Shelf buttons are drawn glyphs, not characters a font may lack.
    void queryPaneButtonsAreGlyphs()
    {
        TestModel m;
        m->setShowsEditor(true);
        MainWindow window(*m.model);
        show(window);
        open(m, QStringLiteral("q.csv"), "id\n1\n");
        m->setSql(QStringLiteral("SELECT 1"));
        QueryPane *pane = window.queryPane();
        QVERIFY(pane->isVisible());
        for (const auto &[button, name] : {std::pair{pane->saveButton(), "bookmark"},
                                           std::pair{pane->shelfButton(), "history"}}) {
            QVERIFY2(button->text().isEmpty(), qPrintable(button->text()));
            QCOMPARE(button->icon().name(), QString::fromLatin1(name));
            QVERIFY(inked(button->icon().pixmap(16).toImage()) > 10);
            QVERIFY(inked(button->grab().toImage()) > 10);
        }
        // The shelf's glyph takes the tint while the shelf is chosen.
        const QIcon shelf = pane->shelfButton()->icon();
        QVERIFY(shelf.pixmap(16, QIcon::Normal, QIcon::On).toImage() !=
                shelf.pixmap(16, QIcon::Normal, QIcon::Off).toImage());
        QCOMPARE(pane->runButton()->text(), QStringLiteral("Run"));
        QVERIFY(!pane->runButton()->icon().isNull());
    }

    // Each kind of column has a tile of its own: its glyph, not a letter of its type.
    void inspectorTilesShowTheKind()
    {
        TestModel m;
        m->setShowsInspector(true);
        MainWindow window(*m.model);
        show(window);
        Sheet *sheet = open(m, QStringLiteral("kinds.json"),
                            R"([{"ok": true, "day": "2024-01-02", "at": "12:30:00",
                                 "info": {"a": 1}, "name": "Ada", "n": 3}])");
        QVERIFY(sheet);
        QTRY_VERIFY(window.rowInspector() && window.rowInspector()->isVisible());
        RowInspector *inspector = window.rowInspector();
        inspector->settle();
        const QStringList glyphs = {Role::boolean().name, Role::date().name, Role::time().name,
                                    Role::nested().name,  Role::text().name, Role::number().name};
        QList<QImage> tiles;
        for (int offset = 0; offset < glyphs.size(); ++offset) {
            KindTile *tile = inspector->line(offset)->tile();
            QVERIFY(tile->isVisible());
            QCOMPARE(tile->glyph().name, glyphs.at(offset));
            tiles.append(tile->grab().toImage());
        }
        for (int a = 0; a < tiles.size(); ++a)
            for (int b = a + 1; b < tiles.size(); ++b)
                QVERIFY2(tiles.at(a) != tiles.at(b),
                         qPrintable(glyphs.at(a) + u' ' + glyphs.at(b)));
        // The lines fit the column: nothing reaches past it.
        for (int offset = 0; offset < glyphs.size(); ++offset)
            QVERIFY(inspector->line(offset)->width() <= inspector->width());
    }

    // An empty file offers a row; the keys it names add one, and the hints go.
    void emptyTableOffersARow()
    {
        TestModel m;
        MainWindow window(*m.model);
        show(window);
        Sheet *sheet = open(m, QStringLiteral("e.csv"), "id,name\n");
        QTRY_VERIFY(window.sheetArea());
        EmptyHints *hints = window.sheetArea()->hints();
        QTRY_VERIFY(hints->isVisible());
        QCOMPARE(hints->text(), QStringLiteral("No rows"));
        QCOMPARE(hints->glyphName(), QStringLiteral("table"));
        QVERIFY(hints->addRowHint()->isVisible());
        QVERIFY(!hints->clearButton()->isVisible());
        // The hint names the menu bar's own keys.
        QCOMPARE(window.menus()->item(QStringLiteral("Add Row"))->shortcut(),
                 EmptyHints::addRowKeys());
        window.sheetArea()->grid()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(sheet->shown().rowCount, 1);
        QTRY_VERIFY(!hints->isVisible());
    }

    // A view that narrows the rows to none offers to clear it; the button does.
    void filteredToNothingOffersToClear()
    {
        TestModel m;
        MainWindow window(*m.model);
        show(window);
        Sheet *sheet = open(m, QStringLiteral("f.csv"), "id,name\n1,a\n2,b\n");
        QTRY_VERIFY(window.sheetArea());
        sheet->setFilters(
            {Filter(QStringLiteral("name"), Filter::Operation::contains, QStringLiteral("zz"))});
        sheet->setSearch(QStringLiteral("q"));
        sheet->refresh();
        EmptyHints *hints = window.sheetArea()->hints();
        QTRY_VERIFY(hints->isVisible());
        QCOMPARE(hints->text(), QStringLiteral("No rows match"));
        QCOMPARE(hints->glyphName(), QStringLiteral("search"));
        QVERIFY(!hints->addRowHint()->isVisible());
        QVERIFY(hints->clearButton()->isVisible());
        sheet->setFiltersOpen(false);
        QTest::mouseClick(hints->clearButton(), Qt::LeftButton);
        QTRY_COMPARE(sheet->shown().rowCount, 2);
        QCOMPARE(sheet->search(), QString());
        QCOMPARE(sheet->filters().size(), 1);
        QVERIFY(!sheet->filters().first().isComplete());
        QVERIFY(sheet->filtersOpen());
        QTRY_VERIFY(!hints->isVisible());
    }

    // An empty query result can't take rows: no hint, no button.
    void emptyResultSaysNoRows()
    {
        TestModel m;
        MainWindow window(*m.model);
        show(window);
        QVERIFY(await(m->run(QStringLiteral("SELECT 1 AS a WHERE false"))));
        QTRY_VERIFY(window.sheetArea() && window.sheetArea()->sheet() == m->current());
        EmptyHints *hints = window.sheetArea()->hints();
        QTRY_VERIFY(hints->isVisible());
        QCOMPARE(hints->text(), QStringLiteral("No rows"));
        QVERIFY(!hints->addRowHint()->isVisible());
        QVERIFY(!hints->clearButton()->isVisible());
    }

    // Files dragged over a table darken the window under "Drop to open"; the drop opens them.
    void dropOverATableShowsTheOverlay()
    {
        TestModel m;
        MainWindow window(*m.model);
        show(window);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m.file(QStringLiteral("b.csv"), "id\n1\n"))});
        // Over the welcome pane, which draws its own highlight, there is none.
        const QPoint middle = window.rect().center();
        drag(window, QEvent::DragEnter, data, middle);
        QVERIFY(!window.dropOverlay()->isVisible());
        drag(window, QEvent::DragLeave, data, middle);

        open(m, QStringLiteral("a.csv"), "id\n1\n");
        QTRY_VERIFY(window.sheetArea());
        const QPoint grid =
            window.sheetArea()->grid()->mapTo(&window, window.sheetArea()->grid()->rect().center());
        drag(window, QEvent::DragEnter, data, grid);
        DropOverlay *overlay = window.dropOverlay();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), window.rect());
        QCOMPARE(overlay->text(), QStringLiteral("Drop to open"));
        drag(window, QEvent::DragLeave, data, grid);
        QTRY_VERIFY(!overlay->isVisible());

        // The SQL editor takes dragged text, not dragged files.
        m->setShowsEditor(true);
        QTRY_VERIFY(window.queryPane()->isVisible());
        QWidget *editor = window.queryPane()->editor();
        const QPoint query = editor->mapTo(&window, editor->rect().center());
        drag(window, QEvent::DragEnter, data, query);
        drag(window, QEvent::DragMove, data, query);
        QVERIFY(overlay->isVisible());
        drag(window, QEvent::Drop, data, query);
        QTRY_COMPARE(m->sheets().size(), 2);
        QTRY_VERIFY(!overlay->isVisible());
        QCOMPARE(m->current()->title(), QStringLiteral("b.csv"));
        QCOMPARE(m->sql(), QString());
    }

    // Rename asks through the model's dialogs, and the window shows the question with the field
    // under its explanation and above its buttons, with no warning sign; what is typed into it,
    // with Return, is the answer.
    void renameAsksAboveItsButtons()
    {
        TestModel m;
        m->setShowsInspector(true);
        MainWindow window(*m.model);
        show(window);
        Sheet *sheet = open(m, QStringLiteral("r.csv"), "id,name\n1,a\n");
        QTRY_VERIFY(window.rowInspector());
        QMenu *menu = window.rowInspector()->menu(0);
        QAction *rename = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Rename…"))
                rename = action;
        QVERIFY(rename);
        m.dialogs.answer = {true, false, QStringLiteral("code")};
        rename->trigger();
        delete menu;
        QTRY_COMPARE(sheet->base().columns.first().name, QStringLiteral("code"));
        QCOMPARE(m.dialogs.questions.size(), 1);

        WidgetDialogs dialogs;
        dialogs.setWindow(&window);
        auto asking = dialogs.ask(m.dialogs.questions.first());
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *field = dialog->findChild<QLineEdit *>();
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(field && buttons);
        QCOMPARE(field->text(), QStringLiteral("id"));
        QVERIFY(field->mapTo(dialog, QPoint(0, field->height())).y() <=
                buttons->mapTo(dialog, QPoint(0, 0)).y());
        QStringList texts;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            QVERIFY2(label->pixmap().isNull(), "a sign beside the question");
            if (label->isVisible())
                texts.append(label->text());
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("Rename “id”"),
                                     QStringLiteral("The file's first line gets the new name "
                                                    "when you save.")}));
        QVERIFY(!dialog->windowTitle().contains(QStringLiteral("Rename")));
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("label"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const Dialogs::Answer answer = await(std::move(asking));
        QVERIFY(answer.accepted);
        QCOMPARE(answer.text, QStringLiteral("label"));
    }

    // A workbook's save panel explains itself inside the panel, not in its title bar.
    void workbookPanelExplainsInside()
    {
        TestModel m;
        const QString path = m.dir.filePath(QStringLiteral("Budget.xlsx"));
        {
            WorkbookWriter writer;
            writer.begin(QStringLiteral("Jan"), {{QStringLiteral("a"), QStringLiteral("VARCHAR")}});
            writer.add({{QStringLiteral("x")}});
            writer.finish(path);
        }
        Sheet *sheet = await(m->openFile(path, true, true));
        QVERIFY(sheet);
        QVERIFY(!await(m->save(sheet)));
        QCOMPARE(m.dialogs.savePanels.size(), 1);
        const Dialogs::SavePanel asked = m.dialogs.savePanels.first();

        MainWindow window(*m.model);
        show(window);
        WidgetDialogs dialogs;
        dialogs.setWindow(&window);
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!panel)
                return;
            [&] {
                auto *message = panel->findChild<QLabel *>(QStringLiteral("panelMessage"));
                QVERIFY(message);
                QVERIFY(QTest::qWaitForWindowExposed(panel));
                QVERIFY(message->isVisible());
                QCOMPARE(message->text(), asked.message);
                QVERIFY(!panel->windowTitle().contains(asked.message));
                // Above the place where the name is typed.
                auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                QCOMPARE(name->text(), QStringLiteral("Budget edited.xlsx"));
                QVERIFY(message->mapTo(panel, QPoint()).y() < name->mapTo(panel, QPoint()).y());
                seen = true;
            }();
            panel->reject();
        });
        QCOMPARE(await(dialogs.save(asked)), std::nullopt);
        QVERIFY(seen);
    }

    // A name typed in the save panel without an extension gets the one of the kind saved, so
    // the file is one Tessary opens again; a name that has it keeps it as typed.
    void savePanelAddsTheExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("bare") << QStringLiteral("renamed") << QStringLiteral("renamed.xlsx");
        QTest::newRow("with it") << QStringLiteral("Kept.xlsx") << QStringLiteral("Kept.xlsx");
    }
    void savePanelAddsTheExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        TestModel m;
        MainWindow window(*m.model);
        show(window);
        WidgetDialogs dialogs;
        dialogs.setWindow(&window);
        Dialogs::SavePanel asked;
        asked.extensions = {QStringLiteral("xlsx")};
        asked.name = QStringLiteral("Budget edited.xlsx");
        asked.folder = m.dir.path();
        bool typedIn = false;
        QTimer::singleShot(0, this, [&] {
            auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!panel)
                return;
            auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                panel->reject();
                return;
            }
            name->setFocus(Qt::OtherFocusReason);
            name->selectAll();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
            typedIn = true;
        });
        const std::optional<QString> answer = await(dialogs.save(asked));
        QVERIFY(typedIn);
        QCOMPARE(answer, std::optional<QString>(m.dir.filePath(saved)));
    }
};

TESSARY_TEST(WindowLookTests);
#include "WindowLookTests.moc"
