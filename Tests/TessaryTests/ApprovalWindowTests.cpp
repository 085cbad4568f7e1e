#include "../TessaryModelTests/ModelSupport.h"
#include "Agents/ApprovalPanel.h"
#include "Agents/ApprovalView.h"
#include "Grid/GridCoordinator.h"
#include "Grid/GridTableView.h"
#include "Grid/GridView.h"
#include "TestRegistry.h"
#include "Window/MainWindow.h"
#include "Window/SheetArea.h"
#include "Window/WidgetDialogs.h"

#include <QApplication>
#include <QPushButton>

// The approval window over the shown main window, as the person meets it: it opens without
// taking the focus or the active window from the table, a key meant for the table never answers
// it, and a click on its button does.
class ApprovalWindowTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itTakesNeitherTheFocusNorTheKeys()
    {
        TestModel m;
        MainWindow window(*m.model);
        window.resize(1100, 700);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Sheet *sheet =
            await(m->openFile(m.file(QStringLiteral("t.csv"), "id,name\n1,a\n2,b\n"), true, false));
        QVERIFY(sheet);
        GridView *grid = window.sheetArea()->grid();
        until([&] { return grid->coordinator().pages().contains(0); });
        grid->table()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), grid->table());

        WidgetDialogs dialogs;
        dialogs.setWindow(&window);
        std::optional<ApprovalDecision> decision;
        auto asking = [](WidgetDialogs &d, std::optional<ApprovalDecision> &into) -> QCoro::Task<> {
            into = co_await d.approve(Proposal::orders());
        }(dialogs, decision);
        QCOMPARE(ApprovalPanel::waiting().size(), 1);
        QWidget *approval = ApprovalPanel::waiting().first()->window();
        QTRY_VERIFY(approval->isVisible());
        QVERIFY(approval->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(approval->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(approval->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!approval->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!approval->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(approval->windowTitle(), QStringLiteral("Tessary"));

        // Let whatever activation the platform does come and go.
        QTest::qWait(100);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QTRY_COMPARE(QApplication::focusWidget(), grid->table());
        for (const QPushButton *button : approval->findChildren<QPushButton *>()) {
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
            QVERIFY(button->shortcut().isEmpty());
        }

        // A stray Return and Space go to the table, and answer nothing.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape})
            QTest::keyClick(QApplication::focusWidget(), key);
        QTest::qWait(50);
        QVERIFY(!decision);
        QCOMPARE(ApprovalPanel::waiting().size(), 1);

        QTest::mouseClick(ApprovalPanel::waiting().first()->view()->approveButton(),
                          Qt::LeftButton);
        QTRY_COMPARE(decision, std::optional(ApprovalDecision::approved));
        QVERIFY(ApprovalPanel::waiting().isEmpty());
        QCOMPARE(QApplication::activeWindow(), &window);
    }
};

TESSARY_TEST(ApprovalWindowTests);
#include "ApprovalWindowTests.moc"
