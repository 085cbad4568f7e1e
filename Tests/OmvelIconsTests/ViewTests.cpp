/*
 * Checks what the shapes and widgets make of a glyph: where it is placed, which pixels carry ink,
 * and what accessibility tools are told. The shapes are compared with the glyph's own paths, and
 * Icon with a picture drawn straight from the glyph. The Mark tests use a glyph that fills its
 * whole box, so that a pixel in the ink colour shows where the frame reaches. Tests that need a
 * window on screen wait until it is exposed before they grab it.
 */
#include "Glyph.h"
#include "Icon.h"
#include "Label.h"
#include "Layers.h"
#include "Mark.h"
#include "TestRegistry.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QtTest>

namespace {

using Part = Glyph::Part;

// The reference picture for icon(), drawn without a widget. The ground stays transparent so that
// alpha can be compared.
QImage glyphImage(const Glyph &glyph, int side, const QColor &ink)
{
    QImage image(QSize(side, side), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    glyph.draw(QRectF(0, 0, side, side), ink, &painter);
    return image;
}

} // namespace

// The widgets that show glyphs.
class ViewTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shapesCentreTheGlyph()
    {
        const Glyph glyph("view-bar", Part::line("M2 12H22"), Part::tone("M4 4H20V20H4Z"));
        // Wider than high on purpose: the glyph takes the shorter side, 20, and the 10 left over
        // are split into 5 on each side.
        const QRectF rect(0, 0, 30, 20);
        QCOMPARE(GlyphShape{glyph}.path(rect).boundingRect(),
                 glyph.outline(20).boundingRect().translated(5, 0));
        // The tone box runs from 4 to 20 in 24 units. At side 20 it starts 4 * 20 / 24 = 3.33 in,
        // which the shift of 5 makes 8.33 across, and it is 13.33 wide.
        QCOMPARE(ToneShape{glyph}.path(rect).boundingRect(),
                 QRectF(5 + 4 * 20 / 24.0, 4 * 20 / 24.0, 16 * 20 / 24.0, 16 * 20 / 24.0));
        // Each shape takes only its own kind of part, and this glyph has no soft one.
        QVERIFY(SoftShape{glyph}.path(rect).isEmpty());
        const Glyph soft("view-soft", Part::soft("M2 12H22"));
        QCOMPARE(SoftShape{soft}.path(rect).boundingRect(),
                 soft.soft(20).boundingRect().translated(5, 0));
    }

    // An Icon draws the glyph at its own size's weight in its foreground ink.
    void icon()
    {
        const Glyph glyph("view-icon", Part::body(Outline::circle(12, 12, 8)),
                          Part::line("M8 12H16"), Part::solid("M10 10H14V14H10Z"));
        QWidget host;
        // The ink is set on the parent, so the icon has to get it by palette inheritance.
        QPalette palette = host.palette();
        palette.setColor(QPalette::WindowText, QColor(20, 90, 160));
        host.setPalette(palette);
        Icon icon(glyph, 16, &host);
        QCOMPARE(icon.size(), QSize(16, 16));
        QCOMPARE(icon.sizeHint(), QSize(16, 16));
        QImage shown(icon.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise make the
        // picture opaque and the alpha comparison useless.
        icon.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage expected = glyphImage(glyph, 16, QColor(20, 90, 160));
        int worst = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                worst = std::max(
                    worst, std::abs(qAlpha(shown.pixel(x, y)) - qAlpha(expected.pixel(x, y))));
        }
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
        // The comparison above looks only at alpha, so the colour needs its own check. Pixel 7
        // covers 7 * 1.5 = 10.5 to 12 in glyph units, well inside the solid square from 10 to 14,
        // so no edge blends into it.
        QCOMPARE(QColor(shown.pixel(7, 7)).rgb(), QColor(20, 90, 160).rgb());
    }

    void mark_data()
    {
        QTest::addColumn<qreal>("scale");
        // The second scale is the one that labelReadsItsTitle() expects of a label's mark.
        QTest::newRow("line height") << 1.0;
        QTest::newRow("label size") << 1.12;
    }
    void mark()
    {
        QFETCH(qreal, scale);
        QWidget host;
        QFont font = host.font();
        font.setPixelSize(20);
        host.setFont(font);
        auto *layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *mark = new Mark(Glyph("view-mark", Part::solid("M0 0H24V24H0Z")), scale);
        layout->addWidget(mark);
        // Takes up the spare width so that the layout doesn't stretch the mark beyond its hint.
        layout->addStretch();
        host.resize(200, 60);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        const QFontMetricsF metrics(mark->font());
        // The width is that of an em space, U+2003, in the mark's font and the height is that of a
        // line, both rounded up to whole pixels.
        QCOMPARE(mark->sizeHint(), QSize(int(std::ceil(metrics.horizontalAdvance(QChar(0x2003)))),
                                         int(std::ceil(metrics.height()))));
        QCOMPARE(mark->size(), mark->sizeHint());
        const QRectF frame = mark->glyphFrame();
        QVERIFY(std::abs(frame.width() - scale * mark->height()) < 1e-9);
        QCOMPARE(frame.center(), QRectF(mark->rect()).center());

        // Past the em box, the glyph shows anyway, over what is beside it.
        const QImage shown = host.grab().toImage();
        const QPoint centre = mark->geometry().center();
        const QColor ink = mark->palette().color(QPalette::WindowText);
        QCOMPARE(QColor(shown.pixel(centre)), ink);
        // The last pixel column well inside the frame, which must lie outside the mark's own
        // width. With an em of 20 and a line height of 24, for example, the frame at scale 1 runs
        // from -2 to 22, so reach is 21. Three pixels further, at 24, the ink must have ended.
        const int reach = int(frame.right()) - 1;
        QVERIFY(reach >= mark->width());
        QCOMPARE(QColor(shown.pixel(mark->x() + reach, centre.y())), ink);
        QVERIFY(QColor(shown.pixel(mark->x() + reach + 3, centre.y())) != ink);
    }

    // A mark hidden before it was ever shown draws nothing, and shows once shown again; also
    // when its parent joins a window already on screen.
    void markHiddenBeforeShown_data()
    {
        QTest::addColumn<bool>("late");
        QTest::newRow("with its window") << false;
        QTest::newRow("into a shown window") << true;
    }
    void markHiddenBeforeShown()
    {
        QFETCH(bool, late);
        QWidget window;
        window.setAutoFillBackground(true);
        auto *outer = new QHBoxLayout(&window);
        window.resize(160, 60);
        if (late) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        auto *host = new QWidget(&window);
        auto *layout = new QHBoxLayout(host);
        auto *mark = new Mark(Glyph("view-hidden", Part::solid("M0 0H24V24H0Z")), 1, host);
        layout->addWidget(mark);
        // An explicit hide, so showing the parent later must not bring the mark back.
        mark->setVisible(false);
        // What draws the glyph goes with it at once, not only when a style event comes.
        for (QWidget *child : host->findChildren<QWidget *>())
            if (child != mark)
                QVERIFY(child->isHidden());
        outer->addWidget(host);
        // A child added to a window already on screen stays hidden until it is shown itself. In
        // the other case, showing the window shows its children too.
        if (late)
            host->show();
        else
            window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QColor ink = mark->palette().color(QPalette::WindowText);
        // Grabs the window afresh on each call. An exact colour match is enough because the glyph
        // is a full square, whose inner pixels aren't blended.
        auto inked = [&] {
            const QImage shown = window.grab().toImage();
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (QColor(shown.pixel(x, y)) == ink)
                        return true;
            return false;
        };
        QVERIFY(!inked());
        mark->setVisible(true);
        // Tried repeatedly, since showing the mark may need a turn of the event loop before the
        // ink appears.
        QTRY_VERIFY(inked());
    }

    void decorationIsHidden()
    {
        QWidget host;
        Icon icon(Glyph("view-hidden", Part::line("M2 12H22")), 16, &host);
        Mark mark(Glyph("view-hidden", Part::line("M2 12H22")), 1, &host);
        // The casts give both list entries one type, without which the loop's type can't be
        // deduced.
        for (QWidget *widget : {static_cast<QWidget *>(&icon), static_cast<QWidget *>(&mark)}) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(face);
            // Icons and marks are decoration: they report themselves as invisible, with no
            // children and no name, so that assistive tools have nothing to announce.
            QVERIFY(face->state().invisible);
            QCOMPARE(face->childCount(), 0);
            QVERIFY(face->text(QAccessible::Name).isEmpty());
        }
    }

    void labelReadsItsTitle()
    {
        // Shown as it is: not rich text, not a key to translate.
        const QString title = QStringLiteral("<b>Open</b> file");
        Label label(title, Glyph("view-label", Part::line("M2 12H22")));
        QCOMPARE(label.title(), title);
        QCOMPARE(label.mark()->scale(), 1.12);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&label);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), title);
        QCOMPARE(face->role(), QAccessible::StaticText);
        // The text and the mark inside aren't offered separately, so the title is read once, from
        // the label.
        QCOMPARE(face->childCount(), 0);
    }
};

TESSARY_TEST(ViewTests);
#include "ViewTests.moc"
