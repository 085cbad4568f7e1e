/*
 * Checks that WorkCheck writes a widget's picture to a file: at the size wanted once the delay is
 * over, over a file already there, and not into a missing folder. Each test uses a temporary
 * folder of its own and looks for the file afterwards. draw() finishes later, so its test polls
 * for the file, while snapshot() is checked as soon as it returns.
 */
#include "Automation/WorkCheck.h"
#include "TestRegistry.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A view whose wish for size the test sets.
class Box final : public QWidget {
public:
    QSize wish{120, 40};
    QSize sizeHint() const override { return wish; }
};

} // namespace

class WorkCheckTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPictureHasTheSizeMeasuredAtTheStep()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("view.png"));
        auto *box = new Box;
        WorkCheck::draw(box, path, 0.05);
        // If the size were taken at the call, the picture would be 120 by 40 and the comparison
        // below would fail.
        box->wish = QSize(200, 64); // grows during the delay
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 5000);
        const QImage image(path);
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(200, 64));
        QVERIFY(!box->window()->isVisible());
    }

    void anExistingFileIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("view.png"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a picture");
        old.close();
        QWidget window;
        auto *label = new QLabel(QStringLiteral("Hello"), &window);
        label->setFixedSize(80, 30);
        WorkCheck::snapshot(&window, label, path);
        QVERIFY(!QImage(path).isNull());
    }

    void aMissingFolderWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nowhere/view.png"));
        QWidget window;
        // Shown first, so that the last check proves snapshot() hid the window although no picture
        // could be written.
        window.show();
        auto *label = new QLabel(QStringLiteral("Hello"), &window);
        WorkCheck::snapshot(&window, label, path);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!window.isVisible());
    }
};

TESSARY_TEST(WorkCheckTests);

#include "WorkCheckTests.moc"
