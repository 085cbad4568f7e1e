/*
 * Puts the canvas of cards under two floating bars and keeps the bars in step with the graph. The
 * constructor starts the GraphModel, then either shows a single line of text and stops, or builds
 * the canvas, the bars and the shortcuts. Clicks and keys go to the GraphModel or its canvas, and
 * the model's signals come back through updateSummary and updateZoom, which rewrite the bars.
 * Without children to draw, the pointers to the canvas and the bars' parts stay null, which is why
 * the accessors and place() test them. Saving a picture is a coroutine that can outlive the
 * widget.
 */
#include "Structure/StructureGraph.h"

#include "Icon.h"
#include "Icons.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/GraphCanvas.h"
#include "Structure/GraphModel.h"
#include "Views/FigureLabel.h"
#include "Views/GlyphIcon.h"
#include "Views/Surfaces.h"
#include "JSON/JSONNode.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The bar and its tip name the layout's own constant, so their words follow when it changes.
constexpr qsizetype limit = GraphLayout::cardLimit;

// A short upright separator between the items of a bar.
class Rule final : public QWidget {
public:
    explicit Rule(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(1, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The color is resolved at each paint rather than stored, so the rule needs no update when
        // the palette changes.
        painter.fillRect(rect(), SystemColor::label().withAlpha(0.14).resolve(this));
    }
};

// Resolved against the surroundings: the widget's own palette may hold an ink set before.
void ink(QWidget *widget, const DynamicColor &color)
{
    const QWidget *around = widget->parentWidget() ? widget->parentWidget() : widget;
    QPalette palette = widget->palette();
    // Labels draw their text in WindowText and tool buttons in ButtonText; setting both lets one
    // helper serve either.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, color.resolve(around));
    widget->setPalette(palette);
}

// A flat button of a glyph, its help both its tip and its accessible name.
QToolButton *plain(QWidget *parent, const Glyph &glyph, qreal side, const DynamicColor &color,
                   const QString &help)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setIcon(glyphIcon(glyph, side, color));
    button->setIconSize(QSize(int(side), int(side)));
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

QString native(const QKeySequence &sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

const QKeySequence fitKeys(Qt::CTRL | Qt::Key_0);
// The same zoom is bound to Ctrl++ as well in keys(), while inText() names only that second form.
const QKeySequence inKeys(Qt::CTRL | Qt::Key_Equal);
const QKeySequence outKeys(Qt::CTRL | Qt::Key_Minus);

// The zoom keys as the help names them: Ctrl++ for the key that carries "=", and a true minus.
QString inText()
{
    return native(QKeySequence(Qt::CTRL | Qt::Key_Plus));
}

QString outText()
{
    // Just the last character is replaced, as that is the key itself: "Ctrl+-" becomes "Ctrl+−",
    // and a hyphen earlier in the text would stay.
    QString text = native(outKeys);
    if (text.endsWith(u'-'))
        text.replace(text.size() - 1, 1, QChar(0x2212));
    return text;
}

// The legend's popup: closing it with a press on its own button must not open it again.
class LegendFrame final : public QFrame {
public:
    LegendFrame(QWidget *button)
        : QFrame(button, Qt::Popup)
        , m_button(button)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Qt closes a popup on a press outside it and may replay that press to the widget beneath.
        // Replayed to the help button, it would end in a click, and toggleLegend() would open the
        // legend anew. The position is mapped from global coordinates because the press arrives at
        // the popup, not at the button. The attribute has to be set before the base class handles
        // the press, which is what closes the popup.
        if (m_button &&
            m_button->rect().contains(m_button->mapFromGlobal(event->globalPosition().toPoint())))
            setAttribute(Qt::WA_NoMouseReplay);
        QFrame::mousePressEvent(event);
    }

private:
    QPointer<QWidget> m_button;
};

QWidget *line(const Glyph &glyph, const DynamicColor &color, const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *mark = new Icon(glyph, 13, row);
    // The mark's column is 18 wide for a glyph of 13, so the words of all legend lines start at
    // the same x.
    mark->setFixedWidth(18);
    ink(mark, color);
    layout->addWidget(mark, 0, Qt::AlignVCenter);
    auto *words = new QLabel(text, row);
    words->setTextFormat(Qt::PlainText);
    words->setWordWrap(true);
    words->setFont(AppFont::interface(AppFont::TextStyle::callout));
    layout->addWidget(words, 1);
    return row;
}

} // namespace

// Order matters here: the graph model must exist before the canvas and the bars that use it, and
// summary() and zoomBar() must have made their labels and buttons before the update methods write
// to them. The model and the sheet are held by guarded pointers, since this widget does not own
// them, while the root is shared and kept alive for as long as the widget.
StructureGraph::StructureGraph(AppModel &app, StructureModel &model, Sheet *sheet,
                               std::shared_ptr<JSONNode> root, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_model(&model)
    , m_sheet(sheet)
    , m_root(std::move(root))
{
    setObjectName(QStringLiteral("structureGraph"));
    m_graph = new GraphModel(app.settings(), this);
    m_graph->start(m_root, model.tablePath());
    // Taking the counter as it stands means follow() answers only requests made after this point.
    m_shown = model.shows();
    connect(&model, &StructureModel::showsChanged, this, &StructureGraph::follow);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // A null root, a value without a count and an empty object or list all end here. No bars or
    // shortcuts are made for them, though the find's signal is already connected.
    if (!m_root || m_root->count().value_or(0) < 1) {
        m_empty = new QLabel(tr("There is nothing in the file to draw."), this);
        m_empty->setObjectName(QStringLiteral("graphEmpty"));
        m_empty->setTextFormat(Qt::PlainText);
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setFont(AppFont::interface(AppFont::TextStyle::callout));
        ink(m_empty, SystemColor::secondaryLabel());
        stack->addWidget(m_empty);
        return;
    }
    m_canvas = new GraphCanvas(app, m_graph, &model, sheet, this);
    // Only the canvas is in the layout. The bars are plain children that place() sets over it by
    // hand.
    stack->addWidget(m_canvas);
    m_summary = new Glass(summary(), Glass::Shape::capsule(), false, this);
    m_summary->setObjectName(QStringLiteral("graphSummary"));
    m_zoom = new Glass(zoomBar(), Glass::Shape::capsule(), false, this);
    m_zoom->setObjectName(QStringLiteral("graphZoom"));
    keys();
    connect(m_graph, &GraphModel::layoutChanged, this, &StructureGraph::updateSummary);
    connect(m_graph, &GraphModel::scaleChanged, this, &StructureGraph::updateZoom);
    connect(m_graph, &GraphModel::showsMapChanged, this, &StructureGraph::updateZoom);
    // start() ran before the connections were made, so the first state is read here directly.
    updateSummary();
    updateZoom();
}

StructureGraph::~StructureGraph() = default;

QString StructureGraph::cards(qsizetype count)
{
    // The figure is grouped by the locale before it goes into the sentence. Only exactly 1 takes
    // the singular; 0 gives "0 cards".
    const QString figure = QLocale().toString(qint64(count));
    //: How many cards the JSON graph draws
    return count == 1 ? tr("%1 card").arg(figure)
                      //: How many cards the JSON graph draws
                      : tr("%1 cards").arg(figure);
}

QWidget *StructureGraph::summary()
{
    auto *bar = new QWidget(this);
    bar->setFixedHeight(32);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(13, 0, 13, 0);
    row->setSpacing(9);
    const QFont callout = AppFont::interface(AppFont::TextStyle::callout);
    // The text is a placeholder until updateSummary() puts in the real count.
    m_count =
        new FigureLabel(cards(0), AppFont::interface(12, QFont::Medium), SystemColor::label(), bar);
    m_count->setObjectName(QStringLiteral("graphCards"));
    row->addWidget(m_count);
    // Kept as a member because it is shown and hidden together with the limit; left alone it would
    // stand beside another rule.
    m_limitRule = new Rule(bar);
    row->addWidget(m_limitRule);
    //: The most cards the JSON graph draws
    m_limit =
        new FigureLabel(tr("%1 at most").arg(limit), callout, SystemColor::secondaryLabel(), bar);
    m_limit->setObjectName(QStringLiteral("graphLimit"));
    m_limit->setToolTip(
        tr("The graph draws up to %1 cards. Close some, or use the tree for the rest.").arg(limit));
    row->addWidget(m_limit);
    addSummaryButtons(bar, row);
    return bar;
}

void StructureGraph::addSummaryButtons(QWidget *bar, QHBoxLayout *row)
{
    const QFont callout = AppFont::interface(AppFont::TextStyle::callout);
    row->addWidget(new Rule(bar));
    m_tidy = plain(bar, Icons::wand(), 11, SystemColor::label(),
                   tr("Tidy Up: set every card out again, the ones you dragged too"));
    m_tidy->setObjectName(QStringLiteral("graphTidy"));
    // A tool button with an icon shows no text by default, so the style must change for the words
    // to appear.
    m_tidy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tidy->setText(tr("Tidy Up"));
    m_tidy->setFont(callout);
    connect(m_tidy, &QToolButton::clicked, this, [this] { m_graph->tidyUp(); });
    row->addWidget(m_tidy);
    row->addWidget(new Rule(bar));
    QToolButton *picture = plain(bar, Icons::image(), 12, SystemColor::secondaryLabel(),
                                 tr("Save the graph as a picture"));
    picture->setObjectName(QStringLiteral("graphPicture"));
    connect(picture, &QToolButton::clicked, this, &StructureGraph::savePicture);
    row->addWidget(picture);
    m_help = plain(bar, Icons::question(), 13, SystemColor::secondaryLabel(),
                   tr("How to read the graph, and how to move around it"));
    m_help->setObjectName(QStringLiteral("graphHelp"));
    connect(m_help, &QToolButton::clicked, this, &StructureGraph::toggleLegend);
    row->addWidget(m_help);
}

QToolButton *StructureGraph::step(const Glyph &glyph, const QString &help,
                                  std::function<void()> action, QWidget *parent)
{
    QToolButton *button = plain(parent, glyph, 13, SystemColor::secondaryLabel(), help);
    button->setFixedSize(26, 26);
    // With this as the context, the connection ends with the view, so an action that captured it
    // cannot run later.
    connect(button, &QToolButton::clicked, this, std::move(action));
    return button;
}

QWidget *StructureGraph::zoomBar()
{
    auto *bar = new QWidget(this);
    bar->setFixedHeight(32);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(2);
    // The help is empty on purpose: it depends on whether the map is on, and updateZoom() fills it
    // in.
    m_map = step(
        Icons::map(), QString(), [this] { m_graph->setShowsMap(!m_graph->showsMap()); }, bar);
    m_map->setObjectName(QStringLiteral("graphMapSwitch"));
    row->addWidget(m_map);
    const auto rule = [bar, row] {
        row->addSpacing(4);
        row->addWidget(new Rule(bar));
        row->addSpacing(4);
    };
    rule();
    // The factors of the two steps are reciprocals, 0.8 × 1.25 = 1, so a step in cancels a step
    // out: 100% to 80% and back to 100%. The shortcuts in keys() use the same pair; change all
    // four together.
    QToolButton *out = step(
        Icons::minus(), tr("Zoom out (%1)").arg(outText()), [this] { zoomBy(0.8); }, bar);
    out->setObjectName(QStringLiteral("graphZoomOut"));
    row->addWidget(out);
    row->addWidget(makePercent(bar));
    QToolButton *in = step(
        Icons::plus(), tr("Zoom in (%1)").arg(inText()), [this] { zoomBy(1.25); }, bar);
    in->setObjectName(QStringLiteral("graphZoomIn"));
    row->addWidget(in);
    rule();
    QToolButton *fit = step(
        Icons::expand(), tr("Bring every card into view (%1)").arg(native(fitKeys)),
        [this] { m_graph->fit(); }, bar);
    fit->setObjectName(QStringLiteral("graphFit"));
    row->addWidget(fit);
    return bar;
}

FigureLabel *StructureGraph::makePercent(QWidget *bar)
{
    m_percent =
        new FigureLabel(QStringLiteral("100%"), AppFont::interface(AppFont::TextStyle::callout),
                        SystemColor::label(), bar, [this] {
                            // The canvas takes a factor, not a scale, so real size is asked for as
                            // the inverse of the target: at a target of 0.5 the factor is 2, and
                            // 0.5 × 2 = 1.
                            if (GraphCanvas *canvas = m_graph->canvas())
                                canvas->zoom(1 / canvas->targetScale(), std::nullopt, true);
                        });
    m_percent->setObjectName(QStringLiteral("graphPercentage"));
    // The fixed width keeps the bar from growing between "80%" and "125%". updateZoom() counts on
    // this, as it does not call place() after a new text.
    m_percent->setFixedSize(46, 26);
    m_percent->setAlignment(Qt::AlignHCenter);
    m_percent->setCursor(Qt::ArrowCursor);
    m_percent->setToolTip(tr("Show it at its real size"));
    return m_percent;
}

// The shortcuts belong to this widget but have Qt's default window context, so they work wherever
// the focus is in the active window. That matters because the bars' buttons take no focus.
void StructureGraph::keys()
{
    auto *fit = new QShortcut(fitKeys, this);
    connect(fit, &QShortcut::activated, this, [this] { m_graph->fit(); });
    auto *in = new QShortcut(this);
    // The key that carries "=", and the plus the help names.
    in->setKeys({inKeys, QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    connect(in, &QShortcut::activated, this, [this] { zoomBy(1.25); });
    auto *out = new QShortcut(outKeys, this);
    connect(out, &QShortcut::activated, this, [this] { zoomBy(0.8); });
}

void StructureGraph::zoomBy(qreal factor)
{
    // The canvas is asked for at each step, and with none the step does nothing.
    if (GraphCanvas *canvas = m_graph->canvas())
        canvas->zoom(factor, std::nullopt, true);
}

void StructureGraph::updateSummary()
{
    m_count->setText(cards(m_graph->layout().cards.size()));
    const bool cut = m_graph->layout().cut;
    // The limit is named only when the layout left cards out because of it.
    m_limitRule->setVisible(cut);
    m_limit->setVisible(cut);
    const bool moved = !m_graph->moved().isEmpty();
    m_tidy->setEnabled(moved);
    // ink() sets the color for every state of the palette, the disabled one included, so the
    // dimmed look of a disabled button has to be chosen here.
    ink(m_tidy, moved ? SystemColor::label() : SystemColor::secondaryLabel());
    // Last, because the new count and the limit's coming or going change the width the bar needs.
    place();
}

void StructureGraph::updateZoom()
{
    // Rounded to the nearest whole percent: a scale of 0.666 reads 67%.
    m_percent->setText(QString::number(std::lround(m_graph->scale() * 100)) + u'%');
    const bool on = m_graph->showsMap();
    // The button is not checkable; the icon's tint is what shows that the map is on.
    m_map->setIcon(glyphIcon(Icons::map(), 13, on ? Brand::tint() : SystemColor::secondaryLabel()));
    const QString help =
        on ? tr("Hide the small map")
           : tr("Show a small map of the whole graph while part of it is out of view");
    m_map->setToolTip(help);
    m_map->setAccessibleName(help);
}

QString StructureGraph::cardCount() const
{
    return m_count ? m_count->text() : QString();
}

QString StructureGraph::limitNote() const
{
    // isHidden() asks about the label itself. isVisible() would also be false while the window is
    // not yet shown, and the note would then read as empty.
    return m_limit && !m_limit->isHidden() ? m_limit->text() : QString();
}

QString StructureGraph::percentage() const
{
    return m_percent ? m_percent->text() : QString();
}

void StructureGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Sizes both bars to their contents and sets them 14 from the edges. It runs after each resize and
// each change of the summary, and does nothing for bars that were not made.
void StructureGraph::place()
{
    for (Glass *bar : {m_summary, m_zoom}) {
        if (!bar)
            continue;
        // The size must be settled before the moves below, which reckon from it. Raising keeps the
        // bar above the canvas.
        bar->adjustSize();
        bar->raise();
    }
    if (m_summary)
        m_summary->move(14, height() - 14 - m_summary->height());
    // In a view 800 wide a bar of 200 starts at 800 - 14 - 200 = 586.
    if (m_zoom)
        m_zoom->move(width() - 14 - m_zoom->width(), height() - 14 - m_zoom->height());
}

void StructureGraph::follow()
{
    // The signal alone is not proof of a new request; an unchanged counter means it has been
    // followed already.
    if (!m_model || m_model->shows() == m_shown)
        return;
    // Stored before the target is looked at, so a request without a target counts as followed too.
    m_shown = m_model->shows();
    const std::optional<StructureModel::Path> target = m_model->target();
    if (!target)
        return;
    m_model->setSelected(*target);
    m_graph->reveal(*target);
}

void StructureGraph::toggleLegend()
{
    // The pointer is guarded and the frame deletes itself on closing, so it turns null however the
    // legend was closed, and the next click opens a new one.
    if (m_legend) {
        m_legend->close();
        return;
    }
    auto *frame = new LegendFrame(m_help);
    frame->setObjectName(QStringLiteral("graphLegend"));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(9);
    addLegendLines(frame, column);
    // The width is fixed before the size is adjusted, because the height of the wrapped words
    // depends on it. legendPlace() then needs the final size.
    frame->setFixedWidth(330);
    frame->adjustSize();
    frame->move(legendPlace(frame->size()));
    m_legend = frame;
    frame->show();
}

void StructureGraph::addLegendLines(QFrame *frame, QVBoxLayout *column)
{
    column->addWidget(line(Icons::braces(), GraphCanvas::objectTint(),
                           tr("An object: a card listing its keys"), frame));
    column->addWidget(line(
        Icons::brackets(), GraphCanvas::listTint(),
        tr("A list: a card of its items, the first %1 of them").arg(GraphLayout::rowLimit), frame));
    column->addWidget(line(
        Icons::circle(), Brand::tint(),
        tr("A row that holds an object or a list: click it to open its card, again to close it"),
        frame));
    auto *divider = new QFrame(frame);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    ink(divider, SystemColor::separator());
    column->addWidget(divider);
    const QString fit = native(fitKeys);
    // The held key is what stands before the last plus: "Ctrl+0" gives "Ctrl".
    const QString modifier = fit.left(fit.lastIndexOf(u'+'));
    //: The graph's help; %1 is the key held to zoom with the wheel, %2 the keys that fit
    auto *moving = new QLabel(tr("Drag the background or turn the scroll wheel to move the graph; "
                                 "%1 and the wheel zoom. Drag a card to move it. %2 brings every "
                                 "card into view.")
                                  .arg(modifier, fit),
                              frame);
    moving->setTextFormat(Qt::PlainText);
    moving->setWordWrap(true);
    moving->setFont(AppFont::interface(AppFont::TextStyle::callout));
    ink(moving, SystemColor::secondaryLabel());
    column->addWidget(moving);
}

QPoint StructureGraph::legendPlace(QSize size) const
{
    // Above the button, its right edge at the button's, kept on the screen.
    const QPoint anchor = m_help->mapToGlobal(QPoint(m_help->width() / 2, 0));
    // Reckoned from the middle of the button's top edge: with that at x = 500, a frame 330 wide
    // starts at 500 - 165 = 335, and its bottom is 8 above the button.
    QPoint at(anchor.x() - size.width() / 2, anchor.y() - size.height() - 8);
    if (const QScreen *screen = m_help->screen()) {
        const QRect room = screen->availableGeometry();
        // The inner max keeps the upper bound from falling under the lower one on a screen
        // narrower than the frame; std::clamp is undefined for such bounds.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        // Without enough room above, the frame goes 8 below the button instead.
        if (at.y() < room.top())
            at.setY(m_help->mapToGlobal(QPoint(0, m_help->height())).y() + 8);
    }
    return at;
}

QString StructureGraph::pictureName(const Sheet *sheet)
{
    const std::optional<QString> url = sheet ? sheet->url() : std::nullopt;
    // Only the last suffix is dropped, so "a.b.json" offers "a.b graph.png". No sheet, or a sheet
    // without a file, gives "JSON".
    const QString base = url ? QFileInfo(*url).completeBaseName() : QStringLiteral("JSON");
    //: The file name offered for a saved picture of a JSON file's graph; the value is the file's
    //: name
    return tr("%1 graph").arg(base) + QStringLiteral(".png");
}

void StructureGraph::savePicture()
{
    // The slot returns as soon as save() first waits; the rest runs from the event loop.
    QCoro::connect(save(), this, [] {});
}

QCoro::Task<void> StructureGraph::save()
{
    if (!m_graph->canvas())
        co_return;
    // Taken before the first wait, as the view may be destroyed while the save panel is open.
    QPointer<StructureGraph> self(this);
    Dialogs &dialogs = m_app.dialogs();
    Dialogs::SavePanel panel;
    panel.extensions = {QStringLiteral("png")};
    //: The save panel's filter of pictures
    panel.kind = tr("PNG Images");
    panel.name = pictureName(m_sheet);
    auto asking = dialogs.save(panel);
    const std::optional<QString> path = co_await std::move(asking);
    // The guard is tested before any member is touched. An empty path means that no file was
    // chosen, and ends the save without a message.
    if (!self || !path)
        co_return;
    // Fetched again rather than kept across the wait, since the canvas may have gone in the
    // meantime.
    GraphCanvas *canvas = m_graph->canvas();
    if (!canvas)
        co_return;
    const QString name = QFileInfo(*path).fileName();
    Dialogs::Alert alert;
    alert.buttons = {tr("OK")};
    // Drawn after the panel closes, so the picture shows the graph as it is then.
    const std::optional<QByteArray> bytes = canvas->png();
    if (!bytes) {
        alert.message = tr("The file “%1” couldn't be saved.").arg(name);
    } else {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a
        // failure on the way leaves an existing file as it was. A short write counts as a failure
        // too.
        QSaveFile file(*path);
        if (file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit())
            co_return;
        alert.message = tr("The file “%1” couldn't be saved.").arg(name);
        alert.informative = file.errorString();
    }
    auto telling = dialogs.alert(alert);
    // No member is used after this wait, so the guard needs no second test.
    co_await std::move(telling);
}
