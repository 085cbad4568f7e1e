/*
 * Draws the line under a table: counts, selection, sorts and filters on the left, the file's
 * details and Save on the right. Nearly all of the sheet's signals lead to schedule(), and the
 * coalesced update runs reconcile(), which throws the old pieces away and builds the line again
 * from the sheet's present state. The pieces therefore hold no state, and a pointer to one is good
 * only until the next update. StatusLine shares out the width among them. Clicks change the sheet
 * or call the app's model, and the sheet's signals bring the result back to the line.
 */
#include "Window/StatusBar.h"

#include "Engine/ReadOptions.h"
#include "Grid/GridCoordinator.h"
#include "Icons.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Mark.h"
#include "Model/App/AppModel.h"
#include "Model/Sheet/Sheet.h"
#include "Views/ColumnMenu.h"
#include "Views/ElidedLabel.h"
#include "Views/Shade.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

// Writes the number with the locale's own digit grouping, so 12345 reads 12,345 in US English.
QString grouped(qint64 count)
{
    return QLocale().toString(count);
}

QFont lineFont(QFont::Weight weight = QFont::Normal)
{
    return AppFont::interface(11.5, weight);
}

} // namespace

// The status line's row: pieces at their full width while they fit; short of room, the
// longest give way first, each down to its ellipsis, so "12 rows" stays whole while a long
// error or file name shortens. The stretch takes what is left over.
class StatusLine final : public QLayout {
public:
    explicit StatusLine(QWidget *parent)
        : QLayout(parent)
    {
    }
    ~StatusLine() override
    {
        // A layout owns its items but not their widgets, which belong to the parent widget.
        // Deleting an item here leaves its widget alone.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addSpacing(int width)
    {
        // A Fixed spacer is neither a stretch nor able to shrink, so setGeometry() keeps its whole
        // width even when room is short.
        addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    }
    void addStretch()
    {
        addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // QLayout walks its items until it gets null, and value() gives null past the end.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    // The caller owns the item it gets. The bounds are tested because QList::takeAt() must not be
    // called outside the list, and null is what ends the loops that empty the layout.
    QLayoutItem *takeAt(int index) override
    {
        if (index < 0 || index >= m_items.size())
            return nullptr;
        return m_items.takeAt(index);
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

    QSize sizeHint() const override { return measure(false); }
    // The least width counts each piece that can shorten at its minimum and the rest in full, so
    // the window can be narrowed past the full texts.
    QSize minimumSize() const override { return measure(true); }

    // Works in three passes: pieces of fixed width take theirs, those that can shorten share what
    // is left, and then all are placed from left to right with the stretch filling the gap. The
    // widths are kept by place in shown, so serving the pieces in another order does not change
    // where they stand.
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const QRect room = rect.marginsRemoved(contentsMargins());
        QList<QLayoutItem *> shown;
        for (QLayoutItem *item : std::as_const(m_items))
            if (!item->isEmpty() || item->spacerItem())
                shown.append(item);
        QList<int> widths(shown.size(), 0);
        QList<int> shrinking;
        int stretches = 0;
        int left = room.width();
        for (qsizetype at = 0; at < shown.size(); ++at) {
            QLayoutItem *item = shown.at(at);
            if (isStretch(item)) {
                ++stretches;
            } else if (shrinks(item)) {
                shrinking.append(int(at));
            } else {
                widths[at] = item->sizeHint().width();
                left -= widths[at];
            }
        }
        // The narrowest are served first, each its whole width or a fair share of the rest.
        std::stable_sort(shrinking.begin(), shrinking.end(), [&](int a, int b) {
            return shown.at(a)->sizeHint().width() < shown.at(b)->sizeHint().width();
        });
        // With 300 left and pieces wanting 60, 120 and 400, the first is offered 100 and takes 60,
        // the second is offered half of 240 and takes its 120, and the third gets the remaining
        // 120. Room that a narrow piece leaves over thus goes to the longer ones, which is why the
        // sort comes first.
        for (qsizetype served = 0; served < shrinking.size(); ++served) {
            QLayoutItem *item = shown.at(shrinking.at(served));
            // What is left can fall below zero, through the fixed pieces or through the minimums
            // given out here, and a share must not.
            const int share = std::max(0, left) / int(shrinking.size() - served);
            const int width =
                std::max(item->minimumSize().width(), std::min(item->sizeHint().width(), share));
            widths[shrinking.at(served)] = width;
            left -= width;
        }
        int x = room.left();
        for (qsizetype at = 0; at < shown.size(); ++at) {
            QLayoutItem *item = shown.at(at);
            int width = widths.at(at);
            if (isStretch(item))
                width = std::max(0, left) / stretches;
            const int height = std::min(room.height(), item->sizeHint().height());
            // Centres the piece in the height: one 16 high in a room of 30 starts 7 down.
            item->setGeometry(QRect(x, room.top() + (room.height() - height) / 2, width, height));
            x += width;
        }
    }

private:
    // Told apart from the fixed spacers by its wish to expand sideways.
    static bool isStretch(QLayoutItem *item)
    {
        return item->spacerItem() && (item->expandingDirections() & Qt::Horizontal);
    }
    // A widget whose minimum width equals its hint cannot shorten and is served in full with the
    // fixed ones.
    static bool shrinks(QLayoutItem *item)
    {
        return item->widget() && item->minimumSize().width() < item->sizeHint().width();
    }
    // Must skip and count the same items as setGeometry(), or the size asked for would not match
    // the pieces laid out.
    QSize measure(bool least) const
    {
        const QMargins margins = contentsMargins();
        int width = margins.left() + margins.right();
        int height = 0;
        for (QLayoutItem *item : std::as_const(m_items)) {
            if (item->isEmpty() && !item->spacerItem())
                continue;
            const QSize size = least && shrinks(item) ? item->minimumSize() : item->sizeHint();
            width += size.width();
            height = std::max(height, size.height());
        }
        return QSize(width, height + margins.top() + margins.bottom());
    }

    QList<QLayoutItem *> m_items;
};

StatusBar::StatusBar(Sheet *sheet, QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("statusBar"));
    m_layout = new StatusLine(this);
    m_layout->setContentsMargins(14, 0, 14, 0);
    setFixedHeight(30);
    const auto signals = {
        &Sheet::shownChanged,       &Sheet::baseChanged,       &Sheet::selectionChanged,
        &Sheet::cellsChanged,       &Sheet::sortsChanged,      &Sheet::filtersChanged,
        &Sheet::searchChanged,      &Sheet::keptRowsChanged,   &Sheet::hiddenRowsChanged,
        &Sheet::secondsChanged,     &Sheet::hiddenChanged,     &Sheet::errorChanged,
        &Sheet::optionsChanged,     &Sheet::copyChanged,       &Sheet::changesChanged,
        &Sheet::busyChanged,        &Sheet::isUntitledChanged, &Sheet::figuresChanged,
        &Sheet::figureColumnChanged};
    for (auto signal : signals)
        connect(sheet, signal, this, &StatusBar::schedule);
    // A save can change the file's size, so it is read again before the redraw. The other signals
    // do without this disk access and use the size kept in m_size.
    connect(sheet, &Sheet::savingChanged, this, [this] {
        readSize();
        schedule();
    });
    readSize();
    // The first line is built at once, without waiting for a signal.
    reconcile();
}

QString StatusBar::rows(const Sheet &sheet)
{
    const qint64 shown = sheet.shown().rowCount;
    const qint64 all = sheet.base().rowCount;
    // A filter that happens to let every row through still reads "12 of 12 rows", so that it is
    // clear one is set.
    if (shown != all || sheet.isFiltered())
        //: status line, rows on show of all rows
        return tr("%1 of %2 rows").arg(grouped(shown), grouped(all));
    if (all == 1)
        return tr("1 row");
    return tr("%1 rows").arg(grouped(all));
}

// Builds the tip from the first sort outwards. City ascending and then Age descending gives "City,
// smallest first, then by Age, largest first". The two-value arg() fills both places in one go, so
// a percent sign in a column's name is not taken for a place.
QString StatusBar::sortHelp(const Sheet &sheet)
{
    const QList<Sort> sorts = sheet.sorts();
    if (sorts.isEmpty())
        return {};
    QString folded;
    for (qsizetype at = 0; at < sorts.size(); ++at) {
        const Sort &sort = sorts.at(at);
        const QString key = sort.ascending
                                //: sort tip, a column sorted from smallest
                                ? tr("%1, smallest first").arg(sort.column)
                                //: sort tip, a column sorted from largest
                                : tr("%1, largest first").arg(sort.column);
        //: sort tip, one more column the rows are sorted by
        folded = at == 0 ? key : tr("%1, then by %2").arg(folded, key);
    }
    return tr("Sorted by %1. Click for the file's own order.").arg(folded);
}

// Summaries and query results are told by their kind alone. A file gives its parts in the order
// extension, encoding, size, leaving out those it lacks, as in "CSV · UTF-8 · 1.2 MB". With no url
// there is nothing to tell and the result is empty.
std::optional<QString> StatusBar::about(const Sheet &sheet, const std::optional<QString> &size)
{
    switch (sheet.kind()) {
    case Sheet::Kind::summary:
        //: a table of each column's figures, toolbar button and status line
        return tr("Summary");
    case Sheet::Kind::query:
        //: status line, what the table is
        return tr("Query result");
    case Sheet::Kind::file: break;
    }
    if (!sheet.url())
        return std::nullopt;
    QStringList parts;
    // Just the last suffix is used, so data.csv.gz reads GZ.
    const QString extension = QFileInfo(*sheet.url()).suffix();
    if (!extension.isEmpty())
        parts.append(extension.toUpper());
    const QString encoding = sheet.options().encoding.value_or(QString());
    // The encoding is named only if it is one of those ReadOptions lists.
    for (const ReadOptions::Encoding &known : ReadOptions::encodings())
        if (known.name == encoding)
            parts.append(encoding.toUpper());
    if (size)
        parts.append(*size);
    return parts.join(QStringLiteral(" · "));
}

// 0.25 gives "250 ms" and 1.5 gives "1.50 s". Unlike figure(), the seconds keep a point as decimal
// sign in every locale, as asprintf() does not follow it.
QString StatusBar::seconds(double seconds)
{
    if (seconds < 1)
        //: a time in milliseconds
        return tr("%1 ms").arg(qint64(std::round(seconds * 1000)));
    //: a time in seconds
    return tr("%1 s").arg(QString::asprintf("%.2f", seconds));
}

// Rounds to two decimals and then trims: 12.50 gives 12.5, and 100.00 loses its decimals and then
// the point, giving 100. The trimming stops at the point, so the zeros of the whole number stay.
// Sign, point and digits are the locale's own.
QString StatusBar::figure(double value)
{
    const QLocale locale;
    QString text = locale.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        const QString zero = locale.zeroDigit();
        // The zero's length is used because in some locales a digit takes two QChars.
        while (text.endsWith(zero))
            text.chop(zero.size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A value that rounds to nothing is plain 0, never -0.
    if (text == locale.negativeSign() + locale.zeroDigit())
        return locale.zeroDigit();
    return text;
}

std::optional<QString> StatusBar::figures(const Sheet &sheet)
{
    const std::optional<Engine::Figures> figures = sheet.figures();
    const std::optional<ColumnInfo> column = sheet.figured();
    // One selected row has no figures worth adding up, so at least two are needed. The figures or
    // their column may also be absent, and then the piece is left out.
    if (!figures || !column || sheet.selection().size() < 2)
        return std::nullopt;
    //: status line, a number column's figures over the selected rows; avg, min and max are
    //: short forms
    return tr("%1: sum %2 · avg %3 · min %4 · max %5")
        .arg(column->name, figure(figures->sum), figure(figures->average), figure(figures->least),
             figure(figures->most));
}

QString StatusBar::figuresHelp(const Sheet &sheet)
{
    const std::optional<Engine::Figures> figures = sheet.figures();
    const std::optional<ColumnInfo> column = sheet.figured();
    if (!figures || !column)
        return {};
    QString help = tr("The selected rows' %1, over the %2 that hold a number.")
                       .arg(column->name, grouped(figures->count));
    // With a single number column a click would come back to the same one, so the hint is given
    // only from two upwards.
    if (sheet.figureColumns().size() >= 2)
        help += u' ' + tr("Click for the next number column, or right-click to pick one.");
    return help;
}

// The columns go round in a ring: of three, the one after index 2 is (2 + 1) % 3, the first again.
// If the present column is no longer among the choices, nothing changes.
void StatusBar::nextFigureColumn()
{
    if (!m_sheet)
        return;
    const std::optional<ColumnInfo> column = m_sheet->figured();
    const QList<ColumnInfo> choices = m_sheet->figureColumns();
    if (!column)
        return;
    for (qsizetype at = 0; at < choices.size(); ++at)
        if (choices.at(at).name == column->name) {
            m_sheet->setFigureColumn(choices.at((at + 1) % choices.size()).name);
            return;
        }
}

QMenu *StatusBar::figuresMenu()
{
    auto *menu = new ColumnMenu(this);
    // A new menu is made for each right click. Without this they would gather as children of the
    // bar.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_sheet)
        return menu;
    const std::optional<ColumnInfo> column = m_sheet->figured();
    for (const ColumnInfo &choice : m_sheet->figureColumns()) {
        QAction *item = menu->addAction(ColumnMenu::itemText(choice.name));
        item->setCheckable(true);
        item->setChecked(column && column->name == choice.name);
        // The name is copied, as the loop's column is gone by the time an item is chosen. The
        // sheet may be gone too by then, so it is tested again.
        connect(item, &QAction::triggered, this, [this, name = choice.name] {
            if (m_sheet)
                m_sheet->setFigureColumn(name);
        });
    }
    return menu;
}

// Gives the labels in the order they were added and then the push buttons. The busy sign and the
// Dismiss button are not among them.
QStringList StatusBar::texts() const
{
    QStringList found;
    for (const ElidedLabel *label : m_texts)
        found.append(label->text());
    for (QWidget *widget : m_pieces)
        if (auto *button = qobject_cast<QPushButton *>(widget))
            found.append(button->text());
    return found;
}

// The text must match whole; of several alike the first added is given, and null if there is none.
ElidedLabel *StatusBar::piece(const QString &text) const
{
    for (ElidedLabel *label : m_texts)
        if (label->text() == text)
            return label;
    return nullptr;
}

void StatusBar::schedule()
{
    // Many sheet signals arrive together after one refresh: draw once for all of them.
    m_settling.schedule();
}

void StatusBar::readSize()
{
    if (!m_sheet || !m_sheet->url())
        return;
    const QFileInfo info(*m_sheet->url());
    // If the file is not there, the size read before stays. Units are decimal, so 1,500,000 bytes
    // read as 1.5 MB in US English.
    if (info.exists())
        m_size = QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
}

// The dot, symbol and text sit in one holder, so the line moves and shortens them as one piece and
// a dot is never parted from its text. The label given back belongs to the holder and goes with it
// at the next clearLine().
ElidedLabel *StatusBar::add(const Part &part)
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *text = new ElidedLabel(part.text, holder);
    text->setFont(lineFont());
    if (part.tinted)
        text->setTinted(true);
    else
        text->setColor(part.color.value_or(SystemColor::secondaryLabel()));
    text->setHelp(part.help);
    if (part.dot) {
        //: the separator between two pieces of the status line
        auto *dot = new QLabel(tr("·"), holder);
        dot->setFont(lineFont());
        dot->setContentsMargins(5, 0, 5, 0);
        // The dot keeps its size, so the text beside it does the shortening.
        dot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Shade::follow(dot, SystemColor::tertiaryLabel());
        row->addWidget(dot);
    }
    if (part.symbol) {
        auto *mark = new Mark(*part.symbol, 1, holder);
        mark->setFont(AppFont::interface(9.5, QFont::DemiBold));
        // Copied out because part is often a temporary, while the function given to follow() is
        // called on later. Asking for the tint inside it lets the mark take the tint of the
        // moment.
        const std::optional<DynamicColor> color = part.color;
        const bool tinted = part.tinted;
        Shade::follow(mark, [color, tinted] {
            return tinted ? Brand::tint() : color.value_or(SystemColor::secondaryLabel());
        });
        row->addWidget(mark);
    }
    row->addWidget(text, 1);
    m_pieces.append(holder);
    m_texts.append(text);
    m_layout->addWidget(holder);
    return text;
}

// A plain function pointer takes only lambdas without captures, so the action cannot hold on to a
// sheet or a piece. It gets the bar's sheet at the time of the click.
ElidedLabel *StatusBar::addClickable(const Part &part, void (*act)(Sheet &))
{
    ElidedLabel *piece = add(part);
    piece->setClickable(true);
    connect(piece, &ElidedLabel::clicked, this, [this, act] {
        if (m_sheet)
            act(*m_sheet);
    });
    return piece;
}

void StatusBar::clearLine()
{
    // Hidden now: a question's own event loop (Save before quitting?) leaves them undeleted
    // until it ends, drawn under the line laid out meanwhile.
    for (QWidget *widget : std::as_const(m_pieces)) {
        widget->hide();
        widget->deleteLater();
    }
    m_pieces.clear();
    m_texts.clear();
    // Taking an item out leaves the deletion to the caller. The widgets were dealt with above, so
    // only the items are deleted here.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
}

// For widgets that are not text pieces. Being in m_pieces is what gets them removed at the next
// clearLine(); one added to the layout alone would stay in the bar.
void StatusBar::keep(QWidget *widget)
{
    m_pieces.append(widget);
    m_layout->addWidget(widget);
}

// The order of the calls below is the order on the line, from left to right. The sheet's state is
// read afresh here, so a signal needs to carry nothing.
void StatusBar::reconcile()
{
    // The line is a handful of labels without focus, so it is laid out afresh.
    clearLine();
    if (!m_sheet)
        return;
    const Sheet &sheet = *m_sheet;
    const bool unsaved = !sheet.changes().isEmpty() || (sheet.isUntitled() && sheet.holdsRows());
    // With Save at the right end the margin is smaller, as a button brings its own edge.
    m_layout->setContentsMargins(14, 0, unsaved ? 8 : 14, 0);
    if (sheet.busy() || sheet.saving()) {
        //: status line, the table is being read or saved
        auto *busy = new QLabel(tr("…"), this);
        busy->setContentsMargins(0, 0, 8, 0);
        keep(busy);
    }
    // A failure takes the place of everything that tells about the rows on show.
    if (const std::optional<QString> error = sheet.error()) {
        addError(*error);
    } else {
        addCounts(sheet);
        addFigures(sheet);
        addSorts(sheet);
        addNarrowing(sheet);
    }
    // The stretch can shrink to nothing, and this fixed gap then still keeps the two sides apart.
    m_layout->addSpacing(12);
    m_layout->addStretch();
    addAboutFile(sheet);
    if (unsaved)
        addSave(sheet);
}

// The message is one piece that can shorten, so the Dismiss button after it keeps its width and
// stays in reach.
void StatusBar::addError(const QString &error)
{
    // However long the failure, it shortens to the line; the whole text is its tip.
    ElidedLabel *text = add({.text = error,
                             .symbol = Icons::warning(),
                             .color = SystemColor::red(),
                             .dot = false,
                             .help = error});
    text->setElideMode(Qt::ElideRight);
    auto *dismiss = new QToolButton(this);
    dismiss->setIcon(Icons::close().image(12));
    dismiss->setAutoRaise(true);
    dismiss->setToolTip(tr("Dismiss"));
    dismiss->setAccessibleName(tr("Dismiss"));
    connect(dismiss, &QToolButton::clicked, this, [this] {
        if (m_sheet)
            m_sheet->setError(std::nullopt);
    });
    m_layout->addSpacing(8);
    keep(dismiss);
}

void StatusBar::addCounts(const Sheet &sheet)
{
    add({.text = rows(sheet), .color = SystemColor::label(), .dot = false})
        ->setFont(lineFont(QFont::Medium));
    const int columns = int(sheet.base().columns.size());
    add({.text = columns == 1 ? tr("1 column") : tr("%n columns", nullptr, columns)});
    const std::optional<Sheet::Cells> cells = sheet.cells();
    // Both ends of the row range count, hence the + 1: rows 3 to 5 over two columns are 3 × 2 = 6
    // cells. The cast keeps the product in 64 bits for long tables.
    const qint64 block =
        cells ? (cells->rows.hi - cells->rows.lo + 1) * qint64(cells->columns.size()) : 0;
    // A single cell gets no count. The rows' count below is for a selection made without cells, so
    // the two never show together.
    if (block >= 2)
        //: status line, how many cells are selected
        add({.text = tr("%1 cells").arg(grouped(block)), .tinted = true});
    else if (!cells && !sheet.selection().isEmpty())
        //: status line, how many rows are selected
        add({.text = tr("%1 selected").arg(grouped(sheet.selection().size())), .tinted = true});
}

void StatusBar::addFigures(const Sheet &sheet)
{
    const std::optional<QString> text = figures(sheet);
    if (!text)
        return;
    // Made with add() and not addClickable(), since the click and the menu need the bar's own
    // methods and not just the sheet.
    ElidedLabel *piece = add({.text = *text, .tinted = true, .help = figuresHelp(sheet)});
    piece->setClickable(true);
    connect(piece, &ElidedLabel::clicked, this, &StatusBar::nextFigureColumn);
    piece->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point comes in the piece's coordinates and popup() wants the screen's. popup() also
    // returns at once, so no event loop runs inside this handler.
    connect(piece, &QWidget::customContextMenuRequested, this,
            [this, piece](QPoint at) { figuresMenu()->popup(piece->mapToGlobal(at)); });
}

// Each sorted column has its own piece, but all share one tip and one action: a click on any of
// them clears the whole sort.
void StatusBar::addSorts(const Sheet &sheet)
{
    const QString help = sortHelp(sheet);
    for (const Sort &sort : sheet.sorts())
        addClickable({.text = sort.column,
                      .symbol = sort.ascending ? Icons::arrowUp() : Icons::arrowDown(),
                      .help = help},
                     [](Sheet &clicked) { clicked.setSorts({}); });
}

// Filters, search and rows chosen by hand are independent, so all three may show at once. Each is
// left out while it narrows nothing.
void StatusBar::addNarrowing(const Sheet &sheet)
{
    const int filters = sheet.activeFilters();
    if (filters == 1)
        //: Status line
        add({.text = tr("1 filter"), .symbol = Icons::filter()});
    else if (filters > 1)
        //: Status line
        add({.text = tr("%1 filters").arg(filters), .symbol = Icons::filter()});
    if (!sheet.search().isEmpty())
        add({.text = QStringLiteral("“") + sheet.search() + QStringLiteral("”"),
             .symbol = Icons::search(),
             .help = tr("Searching every column")});
    // Rows kept by hand go before rows hidden by hand: when both are there, just the kept count is
    // shown. A kept count of 0 still shows, because it is the value's presence that is tested.
    if (sheet.keptRows() || sheet.hiddenRows() >= 1) {
        const QString text = sheet.keptRows()
                                 //: status line, rows the person chose to keep
                                 ? tr("%1 kept by hand").arg(grouped(*sheet.keptRows()))
                                 //: status line, rows the person chose to hide
                                 : tr("%1 hidden by hand").arg(grouped(sheet.hiddenRows()));
        addClickable({.text = text,
                      .symbol = Icons::eyeOff(),
                      .help = tr("Rows you chose to keep or hide. Click to show all rows again.")},
                     [](Sheet &clicked) { clicked.showAllRows(); });
    }
}

void StatusBar::addAboutFile(const Sheet &sheet)
{
    // Each piece on the right takes a dot only after one that is on show before it.
    const bool timed = sheet.seconds() && !sheet.error();
    if (timed)
        add({.text = seconds(*sheet.seconds()),
             .color = SystemColor::tertiaryLabel(),
             .dot = false,
             .help = tr("How long the last pass over the file took")});
    const bool hiding = !sheet.hidden().isEmpty();
    if (hiding) {
        const qsizetype count = sheet.hidden().size();
        addClickable(
            {.text = count == 1 ? tr("1 hidden column") : tr("%1 hidden columns").arg(count),
             .symbol = Icons::eyeOff(),
             .dot = timed,
             .help = tr("Show the hidden columns")},
            [](Sheet &clicked) { clicked.setHidden({}); });
    }
    const std::optional<QString> aboutText = about(sheet, m_size);
    if (aboutText) {
        // Delimiter, header row and encoding matter to delimited text alone, so for other kinds
        // the same text is shown but cannot be clicked.
        if (sheet.savingKind() == Sheet::Saving::delimited)
            addClickable({.text = *aboutText,
                          .dot = timed || hiding,
                          .help = tr("Reading options: delimiter, header row and encoding")},
                         [](Sheet &clicked) { AppModel::shared().setSettingOptions(&clicked); });
        else
            add({.text = *aboutText, .dot = timed || hiding});
    }
    addWhereChangesGo(sheet, aboutText.has_value() || sheet.seconds().has_value());
}

// A file with no way of saving is marked read only, with the grid's own reason as its tip.
// Otherwise a sheet that saves to a copy names it, the file name on the line and the full path in
// the tip. A sheet that is neither adds nothing.
void StatusBar::addWhereChangesGo(const Sheet &sheet, bool dot)
{
    if (sheet.kind() == Sheet::Kind::file && !sheet.savingKind()) {
        //: status line, the table can't be edited
        add({.text = tr("Read only"),
             .symbol = Icons::lock(),
             .dot = dot,
             .help = GridView::Coordinator::whyNotEditable(sheet, ColumnInfo())});
    } else if (const std::optional<QString> copy = sheet.copy()) {
        //: status line, the file changes are saved to
        add({.text = tr("Saves to %1").arg(QFileInfo(*copy).fileName()),
             .symbol = Icons::save(),
             .dot = dot,
             .help = tr("Changes are saved to %1. The original workbook is left as it is.")
                         .arg(*copy)});
    }
}

void StatusBar::addSave(const Sheet &sheet)
{
    m_layout->addSpacing(14);
    add({.text = sheet.pending(), .color = SystemColor::orange(), .dot = false});
    auto *save = new QPushButton(tr("Save"), this);
    // While a save runs the button is off, so a second one cannot be started from here. When
    // savingChanged comes, the line is built again and the button with it.
    save->setEnabled(!sheet.saving());
    connect(save, &QPushButton::clicked, this, [this] {
        if (!m_sheet)
            return;
        // The answer is not needed: a failed save leaves its text in the sheet's error.
        auto saving = AppModel::shared().save(m_sheet);
        // The save goes on after the click has returned, and the bar is the context its callback
        // is tied to.
        QCoro::connect(std::move(saving), this, [](bool) {});
    });
    m_layout->addSpacing(8);
    keep(save);
}
