/*
 * Switches between three stacked pages by the model's state: reading, failed and ready. The ready
 * page has a find bar, a viewer that is either the tree or the graph, and a foot line about the
 * selected value or the whole file. The bar's controls only change the model; its signals then
 * bring the widgets up to date. The viewer is rebuilt only for a new generation or a change
 * between tree and graph. All pages must exist before the first showState, which writes into their
 * widgets.
 */
#include "Structure/StructureScreen.h"

#include "Icon.h"
#include "Icons.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/PlainText.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/GraphCanvas.h"
#include "Structure/JSONLook.h"
#include "Structure/StructureGraph.h"
#include "Structure/StructureOutline.h"
#include "Views/FigureLabel.h"
#include "Views/Hairline.h"
#include "JSON/JSONNode.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Digits are grouped as the default locale does it, so 12345 reads 12,345 in English.
QString grouped(qint64 count)
{
    return QLocale().toString(count);
}

// Sets the three text roles together, so one helper serves labels, icons and buttons. The colour
// is resolved once, for the widget as it is now; the palette doesn't follow later changes by
// itself.
void colour(QWidget *widget, const DynamicColor &color)
{
    QPalette palette = widget->palette();
    const QColor resolved = color.resolve(widget);
    palette.setColor(QPalette::WindowText, resolved);
    palette.setColor(QPalette::ButtonText, resolved);
    palette.setColor(QPalette::Text, resolved);
    widget->setPalette(palette);
}

QLabel *label(const QString &text, const QFont &font, const DynamicColor &color, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup in what is shown, which matters for the failure
    // message, as it comes from the model.
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(font);
    colour(shown, color);
    return shown;
}

QToolButton *plain(const Glyph &glyph, const QString &help, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(glyph.image(14));
    button->setIconSize(QSize(14, 14));
    button->setToolTip(help);
    // Without focus of its own, a press on the button leaves the keyboard in the find field, so
    // typing or Return can go on at once.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton *flat(const QString &text, const DynamicColor &color, const QString &help,
                  QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFont(AppFont::interface(11.5, QFont::Normal));
    button->setToolTip(plainToolTip(help));
    button->setCursor(Qt::PointingHandCursor);
    colour(button, color);
    return button;
}

// A glyph in one colour, at the screen's pixel density.
QPixmap tinted(const Glyph &glyph, qreal side, const QColor &ink, qreal ratio)
{
    // The pixmap is measured in device pixels and the drawing in logical ones: side 13 at ratio 2
    // gives 26 by 26 pixels, still drawn as 13 by 13. The ratio must be set before the painter
    // starts. A fraction is cut off, so ratio 1.5 gives 19 pixels, not 19.5.
    QPixmap image(QSize(int(side * ratio), int(side * ratio)));
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    glyph.draw(QRectF(0, 0, side, side), ink, &painter);
    return image;
}

// A place in the file, cut at its head so that its end stays in view.
class Place final : public QLabel {
public:
    Place(const QString &text, QWidget *parent)
        : QLabel(parent)
        , m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setFont(AppFont::interface(11.5, QFont::Normal, AppFont::Design::monospaced));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setText(text);
    }
    // Measures the full text, not the shortened one on show. Otherwise a label once cut would ask
    // for less room and could not grow back when the window widens.
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_full) + 2, QLabel::sizeHint().height()};
    }
    // The small minimum lets the layout squeeze a long path instead of forcing the window wider.
    QSize minimumSizeHint() const override { return {40, QLabel::sizeHint().height()}; }

protected:
    // Always cuts anew from the full text, so the label regains its hidden head when it gets
    // wider. The changed text leaves the width hint as it was, so this doesn't set off a chain of
    // resizes.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideLeft, width()));
    }

private:
    QString m_full;
};

} // namespace

// The order matters: pages first, because the updates write into their widgets, then the
// connections, then one update by hand of each part, since the model may have reached its state
// before this screen was there to hear of it.
StructureScreen::StructureScreen(AppModel &app, Sheet *sheet, std::shared_ptr<StructureModel> model,
                                 QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_sheet(sheet)
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("structureScreen"));
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(makeReadingPage());
    m_pages->addWidget(makeFailedPage());
    m_pages->addWidget(makeReadyPage());
    follow(app, sheet);
    showState();
    updateBar();
}

QWidget *StructureScreen::makeReadingPage()
{
    m_reading = new QWidget(this);
    auto *reading = new QVBoxLayout(m_reading);
    reading->setSpacing(8);
    reading->addStretch(1);
    auto *progress = new QProgressBar(m_reading);
    // An empty range turns the bar into a busy indicator, as the progress of reading isn't known
    // here.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(120, 6);
    reading->addWidget(progress, 0, Qt::AlignHCenter);
    reading->addWidget(label(tr("Reading the file…"), AppFont::interface(12, QFont::Normal),
                             SystemColor::secondaryLabel(), m_reading),
                       0, Qt::AlignHCenter);
    reading->addStretch(1);
    return m_reading;
}

QWidget *StructureScreen::makeFailedPage()
{
    m_failed = new QWidget(this);
    auto *failed = new QVBoxLayout(m_failed);
    failed->setContentsMargins(30, 30, 30, 30);
    failed->setSpacing(10);
    failed->addStretch(1);
    auto *mark = new Icon(Icons::braces(), 26, m_failed);
    colour(mark, SystemColor::tertiaryLabel());
    failed->addWidget(mark, 0, Qt::AlignHCenter);
    failed->addWidget(label(tr("The structure can't be shown"),
                            AppFont::interface(15, QFont::DemiBold), SystemColor::label(),
                            m_failed),
                      0, Qt::AlignHCenter);
    // Starts empty; showState fills in the reason each time the state is failed.
    m_failure = label(QString(), AppFont::interface(12, QFont::Normal),
                      SystemColor::secondaryLabel(), m_failed);
    m_failure->setObjectName(QStringLiteral("structureFailure"));
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignHCenter);
    m_failure->setMaximumWidth(420);
    m_failure->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Between stretches rather than aligned, so that the layout asks the wrapped text its height.
    auto *message = new QHBoxLayout;
    message->addStretch(1);
    // The message takes 10 of 12 parts of the width until it reaches its maximum of 420; the
    // stretches keep it in the middle.
    message->addWidget(m_failure, 10);
    message->addStretch(1);
    failed->addLayout(message);
    auto *back = new QPushButton(tr("Show the Table"), m_failed);
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_sheet)
            m_sheet->setShowsStructure(false);
    });
    failed->addWidget(back, 0, Qt::AlignHCenter);
    failed->addStretch(1);
    return m_failed;
}

// Builds the frame only: the viewer's layout and the foot's row stay empty here and are filled by
// buildViewer and updateFoot. The page widget must be created before makeFindBar, which uses it as
// a parent.
QWidget *StructureScreen::makeReadyPage()
{
    m_ready = new QWidget(this);
    auto *ready = new QVBoxLayout(m_ready);
    ready->setContentsMargins(0, 0, 0, 0);
    ready->setSpacing(0);
    ready->addWidget(makeFindBar());
    ready->addWidget(new Hairline(m_ready));
    m_viewer = new QWidget(m_ready);
    auto *viewer = new QVBoxLayout(m_viewer);
    viewer->setContentsMargins(0, 0, 0, 0);
    ready->addWidget(m_viewer, 1);
    ready->addWidget(new Hairline(m_ready));
    m_foot = new QWidget(m_ready);
    m_foot->setObjectName(QStringLiteral("structureFoot"));
    m_foot->setFixedHeight(28);
    auto *foot = new QHBoxLayout(m_foot);
    foot->setContentsMargins(14, 0, 14, 0);
    foot->setSpacing(10);
    ready->addWidget(m_foot);
    return m_ready;
}

QWidget *StructureScreen::makeFindBar()
{
    auto *bar = new QWidget(m_ready);
    bar->setObjectName(QStringLiteral("findBar"));
    bar->setFixedHeight(34);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    row->addSpacing(4);
    auto *search = new Icon(Icons::search(), 14, bar);
    colour(search, SystemColor::tertiaryLabel());
    row->addWidget(search);
    m_field = new QLineEdit(bar);
    m_field->setObjectName(QStringLiteral("structureFind"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Find a key or a value"));
    m_field->setFont(AppFont::interface(12.5, QFont::Normal));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    row->addWidget(m_field, 1);
    // Reacts to the person's typing only. The signal textEdited isn't sent for setText, so when
    // updateBar copies the model's text into the field it doesn't start another search.
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model->setFind(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_model->step(1); });
    addFindSteps(bar, row);
    addOpenButtons(bar, row);
    return bar;
}

// Adds all parts of the search's state side by side, whatever applies now. Which of them are seen
// is left to updateBar, so a new part needs a line there as well.
void StructureScreen::addFindSteps(QWidget *bar, QHBoxLayout *row)
{
    m_busy = new QProgressBar(bar);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(36, 5);
    row->addWidget(m_busy);
    // Only a container: updateBar puts a new counter label into it after each change.
    m_count = new QWidget(bar);
    auto *counting = new QHBoxLayout(m_count);
    counting->setContentsMargins(0, 0, 0, 0);
    counting->setSpacing(2);
    row->addWidget(m_count);
    m_before = plain(Icons::chevronUp(), tr("The match before"), bar);
    connect(m_before, &QToolButton::clicked, this, [this] { m_model->step(-1); });
    row->addWidget(m_before);
    m_next = plain(Icons::chevronDown(), tr("The next match (Return)"), bar);
    connect(m_next, &QToolButton::clicked, this, [this] { m_model->step(1); });
    row->addWidget(m_next);
    m_notFound = label(tr("Not found"), AppFont::interface(11, QFont::Normal),
                       SystemColor::secondaryLabel(), bar);
    row->addWidget(m_notFound);
    m_clear = plain(Icons::closeCircle(), tr("Clear"), bar);
    // Clears the model's text, not the field. The field follows through findChanged, as do the
    // buttons.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_model->setFind(QString()); });
    row->addWidget(m_clear);
}

void StructureScreen::addOpenButtons(QWidget *bar, QHBoxLayout *row)
{
    // The tree's own: the graph opens its cards one by one.
    m_openAll = plain(Icons::expand(), tr("Open every object and list"), bar);
    m_openAll->setObjectName(QStringLiteral("openEverything"));
    // The direction is set before the counter, because the counter's change is what makes the tree
    // act and it reads the direction then. Counting up makes a second press work too, for example
    // after some rows were closed by hand.
    connect(m_openAll, &QToolButton::clicked, this, [this] {
        m_model->setOpensAll(true);
        m_model->setOpens(m_model->opens() + 1);
    });
    row->addWidget(m_openAll);
    m_closeAll = plain(Icons::collapse(), tr("Close them all"), bar);
    m_closeAll->setObjectName(QStringLiteral("closeEverything"));
    connect(m_closeAll, &QToolButton::clicked, this, [this] {
        m_model->setOpensAll(false);
        m_model->setOpens(m_model->opens() + 1);
    });
    row->addWidget(m_closeAll);
}

// This screen is the receiver of each connection, so they end when it is destroyed, even if the
// model, the sheet or the app lives on.
void StructureScreen::follow(AppModel &app, Sheet *sheet)
{
    StructureModel *observed = m_model.get();
    connect(observed, &StructureModel::stateChanged, this, &StructureScreen::showState);
    // The four signals may come one after another for a single edit. As updateBar works from the
    // model's values alone, running it several times does no harm.
    for (auto signal : {&StructureModel::findChanged, &StructureModel::matchesChanged,
                        &StructureModel::searchingChanged, &StructureModel::currentChanged})
        connect(observed, signal, this, &StructureScreen::updateBar);
    connect(observed, &StructureModel::selectedChanged, this, &StructureScreen::updateFoot);
    if (sheet)
        connect(sheet, &Sheet::baseChanged, this, &StructureScreen::updateFoot);
    connect(&app, &AppModel::structureGraphChanged, this, &StructureScreen::showState);
}

StructureScreen::~StructureScreen() = default;

StructureOutline *StructureScreen::tree() const
{
    return m_tree;
}

StructureGraph *StructureScreen::graph() const
{
    return m_graph;
}

// Safe to call at any time and as often as wanted, as it reads the state afresh. It serves changes
// of the state as well as the switch between tree and graph.
void StructureScreen::showState()
{
    const StructureModel::State &state = m_model->state();
    switch (state.kind) {
    case StructureModel::State::Kind::reading: m_pages->setCurrentWidget(m_reading); return;
    case StructureModel::State::Kind::failed:
        m_failure->setText(state.failure);
        m_pages->setCurrentWidget(m_failed);
        return;
    case StructureModel::State::Kind::ready: break;
    }
    // The viewer is kept as long as the reading and the face are the same, and with it the rows
    // opened and the place scrolled to. While reading or failed, a changed face is only noticed
    // later, when the state is ready again.
    if (m_built != m_model->generation() || m_builtGraph != m_app.structureGraph())
        buildViewer();
    // The page is shown only after the viewer is in place, so an old viewer isn't seen for a
    // moment.
    m_pages->setCurrentWidget(m_ready);
    updateFoot();
}

void StructureScreen::buildViewer()
{
    // A new reading, or the other face, is a new viewer: what the old one opened was its own.
    const bool focused = m_viewer->isAncestorOf(QApplication::focusWidget());
    for (QWidget *old : {static_cast<QWidget *>(m_tree), static_cast<QWidget *>(m_graph)}) {
        if (!old)
            continue;
        old->hide();
        // Deletion waits for the event loop, so a viewer whose own signal led here isn't destroyed
        // in the middle of its call.
        old->deleteLater();
    }
    m_tree = nullptr;
    m_graph = nullptr;
    // Noted before the viewer is made, so a nested call of showState during its construction finds
    // nothing new to build.
    m_built = m_model->generation();
    m_builtGraph = m_app.structureGraph();
    QWidget *made = nullptr;
    if (m_builtGraph) {
        m_graph = new StructureGraph(m_app, *m_model, m_sheet, m_model->state().root, m_viewer);
        // In the graph the keyboard belongs to the canvas; where there is none, the graph widget
        // takes the focus itself.
        made = m_graph->canvas() ? static_cast<QWidget *>(m_graph->canvas()) : m_graph;
        m_viewer->layout()->addWidget(m_graph);
    } else {
        m_tree = new StructureOutline(m_app, *m_model, m_sheet, m_model->state().root, m_viewer);
        made = m_tree;
        m_viewer->layout()->addWidget(m_tree);
    }
    // These two buttons act on the tree alone, so they go away with it.
    m_openAll->setVisible(!m_builtGraph);
    m_closeAll->setVisible(!m_builtGraph);
    if (focused)
        made->setFocus();
}

// Derives everything from the model. With text typed exactly one of three is true: searching shows
// the busy bar, matches show the counter and the steps, and neither shows the words for nothing
// found. With no text all of them are hidden, along with the clear button.
void StructureScreen::updateBar()
{
    // Setting the same text again would move the cursor to the end, which would disturb typing in
    // the middle of a word.
    if (m_field->text() != m_model->find())
        m_field->setText(m_model->find());
    const bool typed = !m_model->find().isEmpty();
    const bool searching = typed && m_model->searching();
    const bool found = typed && !searching && !m_model->matches().isEmpty();
    m_busy->setVisible(searching);
    m_count->setVisible(found);
    m_before->setVisible(found);
    m_next->setVisible(found);
    m_notFound->setVisible(typed && !searching && !found);
    m_clear->setVisible(typed);
    QLayout *counting = m_count->layout();
    // An item taken from a layout belongs to the caller, and deleting it doesn't delete its
    // widget, so both are deleted.
    while (QLayoutItem *item = counting->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (found)
        counting->addWidget(new FigureLabel(counter(), AppFont::interface(11, QFont::Normal),
                                            SystemColor::secondaryLabel(), m_count));
}

// The model counts matches from 0, people from 1: current 0 among 12 reads as 1 of 12. When the
// matches reach the limit the total is given as one less with a plus sign, so a limit of 501 would
// read 500+.
QString StructureScreen::counter() const
{
    const qsizetype count = m_model->matches().size();
    if (m_model->find().isEmpty() || m_model->searching() || count == 0)
        return {};
    const QString all = count >= StructureModel::limit
                            ? grouped(StructureModel::limit - 1) + QStringLiteral("+")
                            : grouped(count);
    //: JSON search: which match is shown, of how many
    return tr("%1 of %2").arg(m_model->current() + 1).arg(all);
}

// Empties the line and builds it anew for the selected value, or for the file when nothing is
// selected or the path leads to no value. The list m_footTexts is kept beside it with the same
// words in the same order.
void StructureScreen::updateFoot()
{
    QLayout *row = m_foot->layout();
    // Spacers and stretches are items without a widget, hence the check; the item itself is
    // deleted in either case.
    while (QLayoutItem *item = row->takeAt(0)) {
        // Hidden now, deleted later (a press on it may be what changed the line): shown until
        // then, it would be drawn under the new line.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_footTexts.clear();
    // Checked after the clearing, so the foot is empty while there is no ready reading. The root
    // is used only past this point.
    if (m_model->state().kind != StructureModel::State::Kind::ready)
        return;
    auto *line = static_cast<QHBoxLayout *>(row);
    const std::shared_ptr<JSONNode> &root = m_model->state().root;
    const std::optional<StructureModel::Path> &selected = m_model->selected();
    const std::shared_ptr<JSONNode> value = selected ? root->value(*selected) : nullptr;
    if (value)
        footOfValue(line, *selected, value);
    else
        footOfFile(line, *root);
}

// Describes the file on the left and, when the model knows a place for the table, offers the way
// back to it on the right.
void StructureScreen::footOfFile(QHBoxLayout *line, const JSONNode &root)
{
    const QFont font = AppFont::interface(11.5, QFont::Normal);
    m_footTexts.append(about(root));
    line->addWidget(new FigureLabel(about(root), font, SystemColor::secondaryLabel(), m_foot));
    line->addStretch(1);
    line->addSpacing(12);
    const std::optional<StructureModel::Path> &table = m_model->tablePath();
    if (!table)
        return;
    // The sheet may be gone or never given; the line then counts 0 rows and a press on it does
    // nothing.
    const qint64 rows = m_sheet ? m_sheet->base().rowCount : 0;
    auto *shown = new FigureLabel(tableLine(m_model->name(*table), rows), font, Brand::tint(),
                                  m_foot, [this] {
                                      if (m_sheet)
                                          m_sheet->setShowsStructure(false);
                                  });
    shown->setToolTip(tr("Show it as a table"));
    m_footTexts.append(shown->text());
    line->addWidget(shown);
}

// From left to right: the icon, the place, what the value is, then the buttons. Of these the place
// is the part that can shrink, so a long path gives way before the buttons do.
void StructureScreen::footOfValue(QHBoxLayout *line, const QList<qint64> &selected,
                                  const std::shared_ptr<JSONNode> &value)
{
    const QString place = m_model->name(selected);
    auto *icon = new QLabel(m_foot);
    // The icon is a finished picture, drawn for the present colours and pixel density; it changes
    // only when the foot is built again.
    icon->setPixmap(tinted(JSONLook::glyph(*value), 13, JSONLook::tint(*value).resolve(this),
                           devicePixelRatioF()));
    line->addWidget(icon);
    line->addWidget(new Place(place, m_foot), 0);
    line->addWidget(new FigureLabel(about(*value), AppFont::interface(11.5, QFont::Normal),
                                    SystemColor::tertiaryLabel(), m_foot));
    m_footTexts.append({place, about(*value)});
    line->addStretch(1);
    line->addSpacing(12);
    auto *path = flat(tr("Copy Path"), SystemColor::secondaryLabel(),
                      tr("Copy where it is in the file: %1").arg(place), m_foot);
    connect(path, &QPushButton::clicked, this,
            [this, place] { m_app.dialogs().setClipboardText(place); });
    line->addWidget(path);
    m_footTexts.append(path->text());
    addCopyButton(line, value);
    if (value->isRecords())
        addTableButton(line, selected, value);
}

// Objects and lists are offered as JSON, other values simply as a value. The text to copy is made
// on the press, not here, so selecting a large list costs nothing for its copy.
void StructureScreen::addCopyButton(QHBoxLayout *line, const std::shared_ptr<JSONNode> &value)
{
    const bool list = value->kind() == JSONNode::Kind::array;
    const bool nested = list || value->kind() == JSONNode::Kind::object;
    const QString copyHelp = !nested ? tr("Copy the value (Ctrl+C)")
                             : list  ? tr("Copy this list as JSON, set out over lines (Ctrl+C)")
                                     : tr("Copy this object as JSON, set out over lines (Ctrl+C)");
    auto *copy = flat(nested ? tr("Copy as JSON") : tr("Copy Value"), SystemColor::secondaryLabel(),
                      copyHelp, m_foot);
    copy->setIcon(Icons::copy().image(12));
    connect(copy, &QPushButton::clicked, this,
            [this, value] { m_app.dialogs().setClipboardText(JSONLook::copied(*value)); });
    line->addWidget(copy);
    m_footTexts.append(copy->text());
}

// Added only for lists of records. Whether the list is the table already shown is settled here,
// for the button's words and its action together, so the two can't disagree.
void StructureScreen::addTableButton(QHBoxLayout *line, const QList<qint64> &selected,
                                     const std::shared_ptr<JSONNode> &value)
{
    const QString place = m_model->name(selected);
    const bool shown = m_model->tablePath() == selected;
    auto *table =
        flat(shown ? tr("Show as Table") : tr("Open as Table"), Brand::tint(), QString(), m_foot);
    connect(table, &QPushButton::clicked, this, [this, shown, value, place] {
        if (shown) {
            if (m_sheet)
                m_sheet->setShowsStructure(false);
            return;
        }
        m_app.openList(value->bytes(), place, m_sheet);
    });
    line->addWidget(table);
    m_footTexts.append(table->text());
}

// One and many are separate sentences instead of a number with an ending, so a translation can
// word each. An object counts its keys, a list its items, and text its characters as JSONLook
// counts them.
QString StructureScreen::about(const JSONNode &value)
{
    const qint64 count = value.count().value_or(0);
    switch (value.kind()) {
    //: what a JSON value is
    case JSONNode::Kind::object:
        return count == 1 ? tr("object of %1 key").arg(grouped(count))
                          : tr("object of %1 keys").arg(grouped(count));
    case JSONNode::Kind::array:
        // A list of records is called so here by the same test that decides whether the table
        // button is offered.
        if (value.isRecords())
            return count == 1 ? tr("list of %1 record").arg(grouped(count))
                              : tr("list of %1 records").arg(grouped(count));
        return count == 1 ? tr("list of %1 item").arg(grouped(count))
                          : tr("list of %1 items").arg(grouped(count));
    case JSONNode::Kind::string: {
        const qint64 characters = JSONLook::characters(value.shallow().text);
        return characters == 1 ? tr("text of %1 character").arg(grouped(characters))
                               : tr("text of %1 characters").arg(grouped(characters));
    }
    case JSONNode::Kind::number: return tr("number");
    case JSONNode::Kind::boolean: return tr("true or false");
    case JSONNode::Kind::null: return QStringLiteral("null");
    }
    // Reached only if the kind is none of those above; it also gives the function a result on
    // every path.
    return {};
}

// Both values go into one call of arg, which replaces them in a single pass. With two calls in a
// row, a key containing %2 in the place would be taken for the spot of the row count.
QString StructureScreen::tableLine(const QString &place, qint64 rows)
{
    //: the first value is where the table is in the JSON file
    return rows == 1 ? tr("The table is %1, %2 row").arg(place, grouped(rows))
                     //: the first value is where the table is in the JSON file
                     : tr("The table is %1, %2 rows").arg(place, grouped(rows));
}
