/*
 * Pictures one window and leaves the process. take() picks it with chosen(), grabs it into an
 * image, has redrawRows() paint the list rows afresh when asked, writes the text of tree() when
 * asked, saves the PNG and leaves through end(), from which nothing returns. The searches for rows
 * and lists and the text dump all step down through subviews(), so they agree on which widgets
 * belong to a window and never cross into another one.
 */
#include "Automation/Snapshot.h"

#include "Automation/Results.h"
#include "Automation/WindowList.h"
#include "Look/DynamicColor.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Onboarding/OnboardingOpener.h"
#include "Platform/Defaults.h"
#include "Settings/SettingsWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace Snapshot {

namespace {

// The deepest level whose children still get lines.
constexpr int deepest = 13;

[[noreturn]] void end(int status)
{
    // Written on a thread of its own: what the run changed of the person's settings (a file's
    // reading options) must reach the file before the process goes.
    Defaults::standard().flush();
    // _exit skips the C library's own flushing at exit, so buffered output would be lost without
    // these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

bool isRow(const QWidget *widget)
{
    // Finds only properties declared in the class or its bases; one set on a single object at run
    // time doesn't make it a row.
    return widget->metaObject()->indexOfProperty("selected") >= 0;
}

QString className(const QObject *object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    // "A::B::C" has its last colons at 4, so the text from 6 on, "C", is kept.
    const qsizetype colons = name.lastIndexOf(QLatin1StringView("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

void collectRows(QWidget *widget, QList<QWidget *> &found)
{
    if (isRow(widget)) {
        found.append(widget);
        return;
    }
    for (QWidget *child : subviews(widget))
        collectRows(child, found);
}

void collectLists(QWidget *widget, QList<QAbstractScrollArea *> &found)
{
    // An area without rows is searched further, so a list nested in it is still found; once an
    // outer area holds a row anywhere below it, the outer one is the result.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget); area && !rows(area).isEmpty()) {
        found.append(area);
        return;
    }
    for (QWidget *child : subviews(widget))
        collectLists(child, found);
}

void walk(const QWidget *view, int depth, const QWidget *root, QStringList &lines)
{
    const QPoint at = view->mapTo(root, QPoint(0, 0));
    lines.append(QStringLiteral("%1%2 %3,%4 %5x%6 layer:-")
                     .arg(QString(2 * depth, u' '), className(view))
                     .arg(at.x())
                     .arg(at.y())
                     .arg(view->width())
                     .arg(view->height()));
    // Tested after the line is added: a widget at level 13 still passes its children on, those at
    // level 14 get their line and stop.
    if (depth > deepest)
        return;
    for (const QWidget *child : subviews(view))
        walk(child, depth + 1, root, lines);
}

// What lies beneath a row: each widget from the root down to the row's parent, drawn alone.
void drawGround(QPainter &painter, QWidget *root, QWidget *row, const QRect &place)
{
    QList<QWidget *> chain;
    for (QWidget *above = row->parentWidget(); above; above = above->parentWidget()) {
        // Outermost first, so that each nearer parent paints over the ones behind it.
        chain.prepend(above);
        if (above == root)
            break;
    }
    for (QWidget *widget : std::as_const(chain)) {
        // The row's rectangle in this widget's own coordinates; that part lands on the row's place
        // in the picture. Without DrawChildren in the flags, neither the row nor its siblings are
        // painted along.
        const QRect there(row->mapTo(widget, QPoint(0, 0)), row->size());
        widget->render(&painter, place.topLeft(), QRegion(there), QWidget::DrawWindowBackground);
    }
}

} // namespace

QList<QWidget *> subviews(const QWidget *widget)
{
    QList<QWidget *> found;
    for (QObject *child : widget->children()) {
        // A dialog can be a child object and still have a window of its own; it isn't part of this
        // picture.
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            found.append(static_cast<QWidget *>(child));
    }
    return found;
}

QList<QWidget *> rows(QWidget *root)
{
    QList<QWidget *> found;
    collectRows(root, found);
    return found;
}

QList<QAbstractScrollArea *> lists(QWidget *root)
{
    QList<QAbstractScrollArea *> found;
    collectLists(root, found);
    return found;
}

void redrawRows(QImage &picture, QWidget *root)
{
    QPainter painter(&picture);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(QGuiApplication::palette());
    const QColor highlight = QColor::fromRgbF(0.3f, 0.42f, 1.0f, dark ? 0.34f : 0.16f);
    for (QWidget *row : rows(root)) {
        if (!row->isVisibleTo(root))
            continue;
        // The row is drawn as unselected, so that the highlight comes from the fill below alone;
        // its state is put back right after the drawing.
        const bool selected = row->property("selected").toBool();
        if (selected)
            row->setProperty("selected", false);
        // Without the window's ground, which grab() would lay under it over the highlight.
        QPixmap drawn(row->size() * picture.devicePixelRatio());
        // At a ratio of 2 a row of 200 by 30 gets 400 by 60 pixels but still measures 200 by 30
        // for the painter, which keeps its text sharp.
        drawn.setDevicePixelRatio(picture.devicePixelRatio());
        drawn.fill(Qt::transparent);
        row->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        if (selected)
            row->setProperty("selected", true);
        const QRect place(row->mapTo(root, QPoint(0, 0)), row->size());
        drawGround(painter, root, row, place);
        if (selected) {
            QPainterPath shape;
            // Inset by 10 at the sides and 1 above and below: a row of 300 by 40 gets a highlight
            // of 280 by 38. It goes over the ground and under the row's content.
            shape.addRoundedRect(QRectF(place).adjusted(10, 1, -10, -1), 10, 10);
            painter.fillPath(shape, highlight);
        }
        painter.drawPixmap(place, drawn);
    }
}

QString tree(QWidget *root)
{
    QStringList lines;
    walk(root, 0, root, lines);
    return lines.join(u'\n');
}

QWidget *chosen(const Carried &carried)
{
    QWidget *welcome = OnboardingOpener::window();
    // A step wins over a section when both were opened. If the window asked for is gone, null is
    // returned rather than another window, and take() ends with status 1.
    if (carried.step)
        return welcome;
    QWidget *settings = SettingsWindow::window();
    if (carried.section)
        return settings;
    for (QWidget *window : WindowList::shared().windows()) {
        if (window->isVisible() && window != welcome && window != settings)
            return window;
    }
    return nullptr;
}

void take(const Carried &carried, Settings &settings)
{
    QWidget *window = chosen(carried);
    if (!window)
        end(1);
    QPixmap grabbed = window->grab();
    if (grabbed.isNull())
        end(1);
    QImage picture = grabbed.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (settings.boolean(QStringLiteral("renderLayers")))
        redrawRows(picture, window);
    // Reached only once the grab has worked, so a run that ends with status 1 leaves no dump.
    if (settings.contains(QStringLiteral("renderTree")))
        Results::write(settings.text(QStringLiteral("renderTree")), tree(window));
    // A plain write; a folder that isn't there means no picture, and the run still ends well.
    QFile file(carried.path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        picture.save(&file, "PNG");
    // Closed by hand because end() never returns: the file's destructor wouldn't run, and bytes
    // still buffered would be lost.
    file.close();
    if (AppModel::made() > 0 && AppModel::shared().engine())
        AppModel::shared().engine()->discard();
    end(0);
}

} // namespace Snapshot
