/*
 * Builds the SQL area and keeps it in step with the application model. Edits and chip clicks go
 * into the model's text, and the model's signals come back to refresh the editor, the chips and
 * the outcome of a run. Table changes are scheduled through a coalescer, while text and outcome
 * changes are applied at once. Shelf visibility is worked out from three inputs, so code that
 * changes one of them has to call updateShelf. The drag handle at the end is a separate widget
 * that clamps a stored or dragged height and announces each change by signal.
 */
#include "Window/QueryPane.h"

#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Model/Queries/QueryLibrary.h"
#include "Model/Sheet/Sheet.h"
#include "Platform/Defaults.h"
#include "SQLEditor/SQLEditor.h"
#include "SQLEditor/SQLTextView.h"
#include "Views/GlyphIcon.h"
#include "Views/Hairline.h"
#include "Workspace/QueryShelf.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// "renderShelf" comes from the launch arguments alone, never from the stored settings.
bool renderShelf()
{
    // Worked out at the first call and then kept for the life of the process, so the settings
    // object behind it is built once and not at every visibility check.
    static const bool value = QueryPane::forcesShelf(QCoreApplication::arguments());
    return value;
}

// Whitespace alone counts as blank, so a text of "  \n" leaves Run and Save disabled.
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QueryPane::QueryPane(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("queryPane"));
    auto *sides = new QHBoxLayout(this);
    sides->setContentsMargins(0, 0, 0, 0);
    sides->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    sides->addLayout(column, 1);

    // The editor, error area and bar are built before any update method runs, because those
    // methods use their widgets without null checks.
    addEditor(column);
    // A failed run's error, whole, under the editor: wrapped to the pane, and past a few lines
    // scrolled rather than cut.
    column->addWidget(makeErrorArea());
    column->addWidget(makeBar());

    // The shelf of saved queries and history, after a divider; the name being entered is ours,
    // edited in the shelf's name row.
    m_divider = new Hairline(this, Qt::Vertical);
    sides->addWidget(m_divider);
    m_shelfView = new QueryShelf(model, QueryLibrary::shared(), this);
    sides->addWidget(m_shelfView);
    connect(m_shelfView, &QueryShelf::namingEdited, this, &QueryPane::setNaming);
    // Reads the shelf button's checked state, so it has to come after makeBar as well as after the
    // shelf itself.
    updateShelf();

    connect(&model, &AppModel::sqlChanged, this, &QueryPane::updateText);
    // Neither signal rebuilds the chips directly: both ask the coalescer, whose callback is
    // updateTables, so a burst of opened files need not update the row for each one.
    for (auto signal : {&AppModel::sheetsChanged, &AppModel::changed})
        connect(&model, signal, this, [this] { m_settling.schedule(); });
    for (auto signal :
         {&AppModel::runningChanged, &AppModel::queryErrorChanged, &AppModel::queryNoteChanged})
        connect(&model, signal, this, &QueryPane::updateOutcome);
    // The signals report only later changes, so what the model already holds is shown by calling
    // the three updates once here.
    updateTables();
    updateText();
    updateOutcome();
}

void QueryPane::addEditor(QVBoxLayout *column)
{
    m_editor = new SQLEditor(m_model.sql(), this);
    column->addWidget(m_editor, 1);
    // The editor hands over its text with non-breaking spaces made plain.
    connect(m_editor, &SQLEditor::textEdited, &m_model, &AppModel::setSql);
    connect(m_editor, &SQLEditor::run, &m_model, &AppModel::runQuery);
    // Files dragged over the editor are files to open, not text: they pass on to the window.
    m_editor->view()->viewport()->installEventFilter(this);

    // A child of the editor that sits in no layout, so it floats over the text. Its size therefore
    // has to be adjusted by hand whenever its text or the pane changes.
    m_placeholder = new QLabel(m_editor);
    m_placeholder->setObjectName(QStringLiteral("queryPlaceholder"));
    // A click on the example reaches the editor beneath it and places the cursor there.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    QFont mono = QFont(QStringLiteral("monospace"), 13);
    mono.setStyleHint(QFont::Monospace);
    m_placeholder->setFont(mono);
    m_placeholder->move(15, 10);
}

QScrollArea *QueryPane::makeErrorArea()
{
    m_errorArea = new QScrollArea(this);
    m_errorArea->setObjectName(QStringLiteral("queryErrorArea"));
    m_errorArea->setFrameShape(QFrame::NoFrame);
    // Lets the label take the width of the viewport, which is what makes its word wrap follow the
    // pane.
    m_errorArea->setWidgetResizable(true);
    m_errorArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_errorArea->viewport()->setAutoFillBackground(false);
    m_error = new QLabel(m_errorArea);
    m_error->setObjectName(QStringLiteral("queryError"));
    // A QLabel left to itself guesses at rich text, and an error quoting something like "<b>"
    // could lose those characters.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_error->setContentsMargins(12, 6, 12, 2);
    m_error->setStyleSheet(QStringLiteral("color: red"));
    m_errorArea->setWidget(m_error);
    m_errorArea->hide();
    return m_errorArea;
}

QWidget *QueryPane::makeBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);

    row->addWidget(makeChips(bar), 1);
    row->addSpacing(8);

    m_progress = new QProgressBar(bar);
    // An empty range turns the bar into a busy indicator: how far a query has come isn't known,
    // only that it runs.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(60, 8);
    row->addWidget(m_progress);

    m_outcome = new QLabel(bar);
    m_outcome->setObjectName(QStringLiteral("queryOutcome"));
    m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_outcome->setWordWrap(false);
    row->addWidget(m_outcome);

    addButtons(bar, row);
    return bar;
}

QScrollArea *QueryPane::makeChips(QWidget *bar)
{
    auto *scroll = new QScrollArea(bar);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // With a fixed height and both scroll bars off, the bar stays one line high however many
    // tables are open.
    scroll->setFixedHeight(26);
    m_chips = new QWidget(scroll);
    m_chipRow = new QHBoxLayout(m_chips);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(6);
    scroll->setWidget(m_chips);
    return scroll;
}

void QueryPane::addButtons(QWidget *bar, QHBoxLayout *row)
{
    m_save = new QToolButton(bar);
    m_save->setObjectName(QStringLiteral("querySave"));
    m_save->setIcon(glyphIcon(Icons::bookmark(), 16, SystemColor::secondaryLabel()));
    m_save->setIconSize(QSize(16, 16));
    m_save->setAutoRaise(true);
    m_save->setFixedSize(22, 22);
    m_save->setToolTip(tr("Save this query under a name"));
    connect(m_save, &QToolButton::clicked, this, &QueryPane::save);
    row->addWidget(m_save);

    m_shelf = new QToolButton(bar);
    m_shelf->setObjectName(QStringLiteral("queryShelf"));
    // In the tint while the shelf is chosen, else quiet.
    m_shelf->setIcon(glyphIcon(Icons::history(), 16, SystemColor::secondaryLabel(), true));
    m_shelf->setIconSize(QSize(16, 16));
    m_shelf->setAutoRaise(true);
    m_shelf->setCheckable(true);
    m_shelf->setFixedSize(22, 22);
    m_shelf->setToolTip(tr("Saved queries and history"));
    // Set before toggled is connected. The handler calls updateShelf, which uses the divider and
    // the shelf view, and the constructor makes those only after this bar.
    m_shelf->setChecked(m_model.settings().boolean(QStringLiteral("showsQueryShelf")));
    // Unchecking stores the choice but need not close the shelf: a name still being entered keeps
    // it open.
    connect(m_shelf, &QToolButton::toggled, this, [this](bool on) {
        m_model.settings().setValue(QStringLiteral("showsQueryShelf"), on);
        updateShelf();
    });
    row->addWidget(m_shelf);

    //: The query pane's button that runs the statement
    m_run = new QPushButton(tr("Run"), bar);
    m_run->setObjectName(QStringLiteral("queryRun"));
    m_run->setIcon(Role::run().image(14));
    m_run->setDefault(false);
    m_run->setToolTip(tr("Run (Ctrl+Return)"));
    connect(m_run, &QPushButton::clicked, &m_model, &AppModel::runQuery);
    row->addWidget(m_run);
}

QList<SQLComplete::Table> QueryPane::tables(const AppModel &model)
{
    QList<SQLComplete::Table> result;
    for (const Sheet *sheet : model.sheets()) {
        // Leaving summaries out here keeps them from the editor's completion, from the chips and
        // from the names handed over when a query is saved.
        if (sheet->kind() == Sheet::Kind::summary)
            continue;
        const Relation base = sheet->base();
        result.append({base.name, base.columns});
    }
    return result;
}

QString QueryPane::placeholder(const AppModel &model)
{
    // The example needs the first two names only, however many files are open.
    QStringList names;
    for (const Sheet *sheet : model.sheets()) {
        if (sheet->kind() == Sheet::Kind::file)
            names.append(sheet->base().name);
        if (names.size() == 2)
            break;
    }
    // The hint starts with "-- ", so it reads as an SQL comment in the same way as the line under
    // an example query.
    if (names.isEmpty())
        return QStringLiteral("-- ") +
               //: SQL editor placeholder
               QCoreApplication::translate(
                   "QueryPane", "Open a file, then query it here. Each file is a table named "
                                "after it.");
    // With one file named a this gives "SELECT * FROM a LIMIT 100"; with a and b it gives "SELECT
    // * FROM a JOIN b USING (id) LIMIT 100".
    const QString query =
        names.size() == 1
            ? QStringLiteral("SELECT * FROM ") + names[0] + QStringLiteral(" LIMIT 100")
            : QStringLiteral("SELECT * FROM ") + names[0] + QStringLiteral(" JOIN ") + names[1] +
                  QStringLiteral(" USING (id) LIMIT 100");
    return query + QStringLiteral("\n-- ") +
           //: SQL editor placeholder, under an example query
           QCoreApplication::translate(
               "QueryPane", "Ctrl+Return runs it. Names are offered as you type: Tab takes "
                            "one.");
}

// "SELECT * FROM" and a give "SELECT * FROM a", and an empty text gives just "a". Only a space
// counts as a separator, so after a line break a space is still put in.
QString QueryPane::appending(const QString &text, const QString &name)
{
    const bool bare = text.isEmpty() || text.endsWith(QLatin1Char(' '));
    return text + (bare ? QString() : QStringLiteral(" ")) + name;
}

bool QueryPane::forcesShelf(const QStringList &arguments)
{
    Defaults nothing(QStringLiteral("/dev/null")); // reads as empty; nothing here ever writes
    Settings settings(nothing);
    // Going through Settings means the argument is read as a boolean by the same code as other
    // settings.
    settings.setLaunchArguments(arguments);
    return settings.boolean(QStringLiteral("renderShelf"));
}

// Any one of the three is enough. With the button unchecked, starting a save opens the shelf, and
// it closes again when the naming is reset.
bool QueryPane::shelfOpen() const
{
    return m_shelf->isChecked() || m_naming.has_value() || renderShelf();
}

void QueryPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The placeholder and the error's height aren't managed by a layout alone: a narrower pane
    // wraps the error into more lines, so both are fitted again.
    m_placeholder->adjustSize();
    fitError();
}

void QueryPane::fitError()
{
    // isHidden asks only whether this widget was hidden itself. isVisible would also be false
    // while the window isn't shown yet, and the first error would then go unfitted.
    if (m_errorArea->isHidden())
        return;
    // As tall as the wrapped text, up to four lines; the rest scrolls.
    const int most = 4 * m_error->fontMetrics().lineSpacing() + 8;
    // The limit above is four lines plus the label's top and bottom margins, 6 + 2: at a line
    // spacing of 18 that is 80. The width is kept to at least 1 because the editor may not have
    // been laid out yet.
    const int width = std::max(1, m_editor->width());
    m_errorArea->setFixedHeight(std::min(m_error->heightForWidth(width), most));
}

void QueryPane::updateText()
{
    const QString sql = m_model.sql();
    m_editor->setText(sql);
    // Only an exactly empty text shows the example: a single space already hides it.
    m_placeholder->setVisible(sql.isEmpty());
    m_save->setEnabled(!blank(sql));
    // updateOutcome applies the same rule. Text and running state arrive by different signals, so
    // a change to the condition has to be made in both places.
    m_run->setEnabled(!blank(sql) && !m_model.running());
}

void QueryPane::updateTables()
{
    // This call does the work of an update still waiting, so that one is dropped.
    m_settling.drop();
    const QList<SQLComplete::Table> now = tables(m_model);
    m_editor->setTables(now);
    m_placeholder->setText(placeholder(m_model));
    m_placeholder->adjustSize();
    // Chips of tables gone go; the rest stay, so an open makes one chip. Tables added at the
    // end (every open) get theirs before the stretch, the others untouched, so a hand-over of
    // thousands of files costs a comparison of names per file; any other change lays the row
    // out again.
    QStringList order;
    order.reserve(now.size());
    for (const SQLComplete::Table &table : now)
        order.append(table.name);
    // The row holds the laid chips and one stretch, hence laid + 1. Going from a, b to a, b, c,
    // the count is 3 and the first two names agree, so only c is added. On the first call the
    // count is 0 instead of 1, so the row is laid out in full and gets its stretch. The length
    // check comes first, which keeps std::equal from reading past the shorter list.
    const qsizetype laid = m_chipOrder.size();
    const bool appended = laid <= order.size() && m_chipRow->count() == laid + 1 &&
                          std::equal(m_chipOrder.cbegin(), m_chipOrder.cend(), order.cbegin());
    if (appended)
        appendChips(order, laid);
    else
        layChips(order);
    m_chipOrder = std::move(order);
}

void QueryPane::appendChips(const QStringList &order, qsizetype laid)
{
    for (qsizetype at = laid; at < order.size(); ++at) {
        // Looking up a new name inserts a null entry, which is filled through the reference.
        // makeChip doesn't touch the hash, so the reference stays valid.
        QToolButton *&chip = m_chipOf[order[at]];
        if (!chip)
            chip = makeChip(order[at]);
        // The position in the order is also the position in the row, which places the chip just
        // before the stretch.
        m_chipRow->insertWidget(int(at), chip);
    }
}

void QueryPane::layChips(const QStringList &order)
{
    QHash<QString, QToolButton *> kept;
    kept.reserve(order.size());
    // Chips still wanted are taken out of the old hash, so what is left in it afterwards belongs
    // to tables that are gone.
    for (const QString &name : order) {
        QToolButton *chip = m_chipOf.take(name);
        kept.insert(name, chip ? chip : makeChip(name));
    }
    for (QToolButton *gone : std::as_const(m_chipOf))
        delete gone;
    m_chipOf = std::move(kept);
    // This frees only the layout's items. The chips are children of m_chips and survive to be
    // added again in the new order.
    while (QLayoutItem *item = m_chipRow->takeAt(0))
        delete item;
    for (const QString &name : order)
        m_chipRow->addWidget(m_chipOf.value(name));
    // updateTables counts on this stretch when it decides whether chips can simply be appended.
    m_chipRow->addStretch(1);
}

QToolButton *QueryPane::makeChip(const QString &name)
{
    auto *chip = new QToolButton(m_chips);
    chip->setObjectName(QStringLiteral("tableChip"));
    chip->setText(name);
    chip->setAutoRaise(true);
    QFont font(QStringLiteral("monospace"), 10);
    font.setStyleHint(QFont::Monospace);
    chip->setFont(font);
    chip->setStyleSheet(QStringLiteral("QToolButton { padding: 3px 8px; border-radius: 9px;"
                                       " background: rgba(128, 128, 128, 30); }"));
    //: Help of a table chip in the query pane
    chip->setToolTip(tr("Add %1 to the query").arg(name));
    // The click changes the model, not the editor: the new text reaches the editor through
    // sqlChanged and updateText.
    connect(chip, &QToolButton::clicked, this,
            [this, name] { m_model.setSql(appending(m_model.sql(), name)); });
    return chip;
}

void QueryPane::updateOutcome()
{
    m_progress->setVisible(m_model.running());
    m_run->setEnabled(!blank(m_model.sql()) && !m_model.running());
    const std::optional<QString> error = m_model.queryError();
    m_error->setText(error ? QStringLiteral("⚠ ") + *error : QString());
    m_errorArea->setVisible(error.has_value());
    // Has to follow setVisible, since fitError returns early for a hidden area and a newly shown
    // error would keep its old height.
    fitError();
    // An error wins over a note, and because it has its own area the label in the bar is hidden
    // for it.
    if (error) {
        m_outcome->clear();
        m_outcome->hide();
    } else if (const std::optional<QString> note = m_model.queryNote()) {
        m_outcome->setText(*note);
        m_outcome->setToolTip({});
        m_outcome->setStyleSheet({});
        m_outcome->setForegroundRole(QPalette::PlaceholderText);
        m_outcome->show();
    } else {
        m_outcome->clear();
        m_outcome->hide();
    }
}

// Only proposes a name and so opens the shelf for it; nothing is stored until saveNamed. The table
// names go along with the statement when the fresh name is chosen.
void QueryPane::save()
{
    const QString sql = m_model.sql();
    if (blank(sql))
        return;
    QStringList names;
    for (const SQLComplete::Table &table : tables(m_model))
        names.append(table.name);
    setNaming(QueryLibrary::shared().freshName(sql, names));
}

// An empty value ends the naming. The shelf also reports its edits here, and as m_naming is set
// before the shelf is told, an echo of the same value stops at the comparison.
void QueryPane::setNaming(const std::optional<QString> &value)
{
    if (value == m_naming)
        return;
    m_naming = value;
    // The shelf learns the name before it shows, so a shelf opened by it keeps its tab.
    m_shelfView->setNaming(value);
    updateShelf();
    Q_EMIT namingChanged();
}

void QueryPane::saveNamed()
{
    m_shelfView->saveNamed();
}

QLineEdit *QueryPane::nameField() const
{
    return m_shelfView->nameField();
}

void QueryPane::updateShelf()
{
    const bool open = shelfOpen();
    m_divider->setVisible(open);
    m_shelfView->setVisible(open);
}

bool QueryPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor->view()->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop)) {
        // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves all
        // three types.
        auto *drag = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = drag->mimeData()->urls();
        // One local file among the URLs is enough. A dragged web link or plain text goes on to the
        // editor as usual.
        if (std::any_of(urls.begin(), urls.end(),
                        [](const QUrl &url) { return url.isLocalFile(); })) {
            // Both halves are needed: returning true keeps the event from the editor, and ignoring
            // it makes Qt offer it to the parent widgets.
            drag->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

EditorHandle::EditorHandle(Settings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_height(170)
{
    const QVariant stored = settings.value(QStringLiteral("editorHeight"));
    bool number = false;
    const double value = stored.toDouble(&number);
    // A missing, non-numeric, zero or negative value leaves the 170 set above; any other is
    // brought into range, so 30 becomes 90 and 900 becomes 520.
    if (number && value > 0)
        m_height = std::clamp(value, least, most);
    setObjectName(QStringLiteral("editorHandle"));
    setFixedHeight(9);
    setCursor(Qt::SizeVerCursor);
}

// Takes the value as given; a drag passes it through clamped first. Pulling on past a limit gives
// the same height again, and the comparison then saves a write and a signal for every mouse move.
void EditorHandle::setEditorHeight(double value)
{
    if (value == m_height)
        return;
    m_height = value;
    // Stored at once, so the height survives a restart.
    m_settings.setValue(QStringLiteral("editorHeight"), value);
    Q_EMIT editorHeightChanged(value);
}

// Works from the height at the start of the drag, not the current one. From 500, a pull of 100
// gives 520, and going back to 10 gives 510, so the handle picks up the pointer again without
// drift.
double EditorHandle::clamped(double start, double translation)
{
    return std::clamp(start + translation, least, most);
}

void EditorHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    const int middle = height() / 2;
    painter.drawLine(0, middle, width(), middle);
}

void EditorHandle::mousePressEvent(QMouseEvent *event)
{
    // Only the position is noted. m_start stays empty until the pointer has really moved, so a
    // plain click changes nothing.
    m_pressY = event->globalPosition().y();
    event->accept();
}

void EditorHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Measured on the screen: the strip itself moves as the pane grows.
    const double translation = event->globalPosition().y() - m_pressY;
    // The one-point threshold only holds back the start of a drag. Once begun, smaller distances
    // count too, so the height can return to exactly where it was.
    if (!m_start && std::abs(translation) < 1)
        return;
    if (!m_start)
        m_start = m_height;
    setEditorHeight(clamped(*m_start, translation));
}

void EditorHandle::mouseReleaseEvent(QMouseEvent *event)
{
    // Makes the next drag start from the height reached by then.
    m_start.reset();
    event->accept();
}
