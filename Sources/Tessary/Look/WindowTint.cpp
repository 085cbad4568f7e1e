/*
 * Carries the look's colours into live windows by changing palettes. Themed listens to the look
 * and, on each change, hands the ground to its WindowTint, then sets the highlight and the tool
 * bars itself. The tint writes the ground into the palette of whatever window it sits in, and does
 * so again when it is shown or moved to another parent. LookRefresher works apart from both: it
 * walks the widget trees so that tables and views pick up changed fonts and measures.
 */
#include "Look/WindowTint.h"

#include "Look/Brand.h"
#include "Look/Look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QToolBar>

namespace {

// The palette the look resolved its colours against: the application's, never the window's
// own, which this very tint changes.
QPalette appearancePalette()
{
    return QGuiApplication::palette();
}

} // namespace

WindowTint::WindowTint(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(0, 0);
    setAccessibleName(QString());
}

void WindowTint::setColor(const std::optional<DynamicColor> &color)
{
    m_color = color;
    paintWindow();
}

bool WindowTint::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::ApplicationPaletteChange: paintWindow(); break;
    default: break;
    }
    return handled;
}

void WindowTint::paintWindow()
{
    QWidget *top = window();
    // A tint without a parent is its own window, so there is nothing to colour yet; the parent
    // change that follows paints again. The flag stops a nested call if setting the palette leads
    // back here.
    if (!top || top == this || m_painting)
        return;
    m_painting = true;
    const QPalette source = appearancePalette();
    const QColor ground = m_color ? m_color->resolve(source) : source.color(QPalette::Window);
    QPalette palette = top->palette();
    palette.setColor(QPalette::Window, ground);
    top->setPalette(palette);
    // Makes the window fill itself with the palette's Window colour set above.
    top->setAutoFillBackground(true);
    m_painting = false;
}

Themed::Themed(Look &look, QWidget *content)
    : QObject(content)
    , m_look(look)
    , m_content(content)
{
    m_tint = new WindowTint(content);
    m_tint->lower();
    connect(&look, &Look::themeChanged, this, &Themed::apply);
    connect(&look, &Look::appearanceChanged, this, &Themed::apply);
    apply();
}

void Themed::apply()
{
    if (!m_content || !m_tint)
        return;
    const Theme theme = m_look.theme();
    const QPalette source = appearancePalette();
    std::optional<DynamicColor> ground;
    DynamicColor accent = Brand::blue();
    if (theme != Theme::tessary) {
        // Both optionals are read without a check, so each theme other than the default must
        // supply a ground and an accent.
        const auto pair = Themes::ground(theme);
        ground = DynamicColor(pair->first, pair->second);
        accent = *Themes::accent(theme);
    }
    // Has to come before the window's palette is copied below. The copy then already holds the new
    // ground; taken earlier, it would put the old ground back along with the highlight.
    m_tint->setColor(ground);
    QWidget *top = m_content->window();
    QPalette palette = top->palette();
    palette.setColor(QPalette::Highlight, accent.resolve(source));
    top->setPalette(palette);
    for (QToolBar *bar : top->findChildren<QToolBar *>()) {
        QPalette barPalette = bar->palette();
        if (ground) {
            barPalette.setColor(QPalette::Window, ground->resolve(source));
            bar->setAutoFillBackground(true);
        } else {
            barPalette.setColor(QPalette::Window, source.color(QPalette::Window));
            bar->setAutoFillBackground(false);
        }
        bar->setPalette(barPalette);
    }
}

namespace LookRefresher {

void start()
{
    // The application object must exist by now, as it is the context that ends the connection. A
    // second call would add a second observer and refresh twice.
    QObject::connect(&Look::shared(), &Look::changed, QCoreApplication::instance(),
                     [] { refresh(); });
}

void refresh()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        walk(window);
}

void walk(QWidget *widget)
{
    // A grid table offers applyLook(); it takes row height, stripes and ground from the look.
    const QMetaObject *meta = widget->metaObject();
    // The method is looked up by name, so a table needs no shared base class, but applyLook() must
    // be a slot or invokable and take no arguments. A dialog with a parent is both a top-level
    // widget and a child, so it can be walked twice in one refresh, and applyLook() has to bear
    // repeating.
    const int applyLook = meta->indexOfMethod("applyLook()");
    if (applyLook >= 0) {
        meta->method(applyLook).invoke(widget, Qt::DirectConnection);
    } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        // Cells are drawn from the model at each paint, so drawing the visible rows again is
        // reloading them; nothing outside the viewport is touched.
        view->viewport()->update();
    }
    widget->update();
    for (QObject *child : widget->children())
        if (auto *childWidget = qobject_cast<QWidget *>(child))
            walk(childWidget);
}

} // namespace LookRefresher
