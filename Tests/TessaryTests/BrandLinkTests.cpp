#include "Look/Brand.h"
#include "OpenedUrls.h"
#include "TestRegistry.h"
#include "Views/BrandLink.h"

#include <QDesktopServices>
#include <QtTest>

// The About page's link: its tool tip, the underline while the pointer is over it, and what a
// click opens.
class BrandLinkTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hoverUnderlinesAndAClickOpens()
    {
        Opened opened;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
        auto restore =
            qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });

        QWidget window;
        const QUrl url(QStringLiteral("https://example.org/tessary/changes?from=0.1"));
        // A title in another language is shown as it is.
        auto *link =
            new BrandLink(QStringLiteral("Änderungen"), url, QFont(), Brand::blue(), &window);
        link->move(20, 20);
        window.resize(240, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(link->text(), QStringLiteral("Änderungen"));
        QCOMPARE(link->toolTip(), url.toString());
        QVERIFY(!link->isHovered());

        QTest::mouseMove(link, link->rect().center());
        QTRY_VERIFY(link->isHovered());
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(opened.urls, QList<QUrl>{url});
        QVERIFY(link->isHovered());
        QTest::mouseMove(&window, QPoint(200, 70));
        QTRY_VERIFY(!link->isHovered());
    }
};

TESSARY_TEST(BrandLinkTests);

#include "BrandLinkTests.moc"
