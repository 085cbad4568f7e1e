/*
 * Shows the palette model as a dimmed layer with a centred panel, and turns typing and clicks into
 * calls on that model. Edits in the field go to setText(); the model's signals then come back to
 * refill the list, move its highlight and resize the panel. The list model keeps its own copy of
 * the matches and must be reset before updateMatches() reads its row count, which holds because it
 * connects to matchesChanged first. Row padding is part of each list item, so painting, hit
 * testing and the panel's height all rely on the same margins.
 */
#include "Palette/PaletteView.h"

#include "Icons.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Mark.h"
#include "Model/App/Commands.h"
#include "Palette/PaletteModel.h"
#include "Palette/PaletteRow.h"
#include "Views/CommandKeys.h"
#include "Views/FigureLabel.h"
#include "Views/Keys.h"
#include "Views/Shade.h"

#include <QAbstractListModel>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The list's padding around the rows and the gap between them.
constexpr int padding = 8;
constexpr int gap = 2;
// Above and below the sentence that stands for no matches.
constexpr int emptyPadding = 28;

// The model's matches as the list reads them.
class Matches final : public QAbstractListModel {
public:
    // Connects to matchesChanged while the list is being built, before PaletteView connects
    // updateMatches() to it. Qt calls slots in the order they were connected, so the rows here are
    // already new when the panel is measured.
    Matches(PaletteModel &palette, QObject *parent)
        : QAbstractListModel(parent)
        , m_palette(palette)
    {
        connect(&palette, &PaletteModel::matchesChanged, this, [this] {
            beginResetModel();
            // Copied between the begin and end of the reset, so the view never sees a row count
            // that disagrees with the rows it has been told about.
            m_matches = m_palette.matches();
            endResetModel();
        });
        // Matches that the model already holds bring no signal, so the first copy is taken by
        // hand.
        m_matches = palette.matches();
    }

    int rowCount(const QModelIndex &parent) const override
    {
        // A flat list: only the invisible root has rows.
        return parent.isValid() ? 0 : int(m_matches.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_matches.size())
            return {};
        const PaletteModel::Item &item = m_matches.at(index.row()).item;
        if (role == Qt::DisplayRole)
            return item.title;
        // Assistive tools get the detail too: title “id” with detail “orders” reads “id, orders”.
        // Painting uses match() and not these roles.
        if (role == Qt::AccessibleTextRole)
            return item.detail.isEmpty() ? item.title
                                         : item.title + QStringLiteral(", ") + item.detail;
        return {};
    }

    // The row must be within the list; unlike data(), this does not check.
    const PaletteModel::Match &match(int row) const { return m_matches.at(row); }

private:
    PaletteModel &m_palette;
    QList<PaletteModel::Match> m_matches;
};

// The room a row takes in the list: its height, the gap above it (the padding above the first)
// and the padding below the last.
QMargins around(int row, int count)
{
    // For three rows the top and bottom margins are 8 and 0, 2 and 0, 2 and 8, so the items are
    // 42, 36 and 44 high, 122 in all. place() reaches the same total with its own sum, so a change
    // here needs one there. A single row gets 8 on both sides.
    return {padding, row == 0 ? padding : gap, padding, row == count - 1 ? padding : 0};
}

// Draws each item through PaletteRow and takes the highlight from the palette model, not from the
// view's selection state, so the two cannot show different rows.
class RowDelegate final : public QStyledItemDelegate {
public:
    RowDelegate(PaletteModel &palette, const Matches &matches, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_palette(palette)
        , m_matches(matches)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The height depends on the row's place and on the count, since the first and last items
        // carry the list's outer padding.
        const QMargins margins = around(index.row(), m_matches.rowCount({}));
        return {option.rect.width(), int(PaletteRow::height) + margins.top() + margins.bottom()};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect rect = option.rect.marginsRemoved(around(index.row(), m_matches.rowCount({})));
        PaletteRow(m_matches.match(index.row()), index.row() == m_palette.selected())
            .paint(painter, QRectF(rect), option.palette);
    }

private:
    PaletteModel &m_palette;
    const Matches &m_matches;
};

// The search field, which leaves the keys of Go to… to the menu bar, so they close the palette
// (a line edit would take Ctrl+K to delete to the end of the line).
class Field final : public QLineEdit {
public:
    explicit Field(QWidget *parent)
        : QLineEdit(parent)
    {
    }

protected:
    bool event(QEvent *event) override
    {
        // Qt offers a key to the focused widget as a ShortcutOverride before it looks for
        // shortcuts, and accepting it claims the key for the widget. Leaving it ignored but
        // returning true skips the line edit's own claim, so the menu shortcut fires.
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QKeySequence goTo = CommandKeys::of(Commands::find(u"action:goTo"));
            // The test for an empty sequence must come first, as a command without keys has no
            // element 0. Only the first key combination is compared.
            if (!goTo.isEmpty() && goTo[0] == key->keyCombination()) {
                event->ignore();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
};

// The panel's surface: the window's ground in a rounded rectangle with a faint edge and the two
// dividers, and a soft shadow; a click on it stays on it.
class Panel final : public QWidget {
public:
    explicit Panel(QWidget *parent)
        : QWidget(parent)
    {
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, qRound(0.28 * 255)));
        shadow->setBlurRadius(30);
        shadow->setOffset(0, 14);
        setGraphicsEffect(shadow);
    }

    // The widgets whose edges place the dividers. They are set after construction, so painting
    // copes with null.
    QWidget *above = nullptr;
    QWidget *below = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the 0.5 pen, so the whole stroke falls inside the widget and is not
        // clipped.
        const QRectF area = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath shape;
        shape.addRoundedRect(area, 24, 24);
        painter.fillPath(shape, palette().color(QPalette::Window));
        painter.strokePath(shape,
                           QPen(SystemColor::label().withAlpha(0.12).resolve(palette()), 0.5));
        const QColor divider = SystemColor::separator().withAlpha(0.6).resolve(palette());
        // QRect's bottom() is the last row inside, so with the field row at 0 to 55 the line lands
        // on 56, the one pixel of spacing the layout leaves there. The lower line uses the pixel
        // just above the footer in the same way.
        if (above)
            painter.fillRect(QRectF(0, above->geometry().bottom() + 1, width(), 1), divider);
        if (below)
            painter.fillRect(QRectF(0, below->geometry().top() - 1, width(), 1), divider);
    }
    // An ignored press would travel up to PaletteView, which closes the palette.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

QWidget *keyHint(const QString &keys, const QString &word, QWidget *parent)
{
    auto *hint = new QWidget(parent);
    auto *row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new Keys(keys, hint));
    auto *text = new QLabel(word, hint);
    text->setTextFormat(Qt::PlainText);
    text->setFont(AppFont::interface(AppFont::TextStyle::caption));
    Shade::follow(text, SystemColor::secondaryLabel());
    row->addWidget(text);
    // Names the pair as a whole, for example “esc close”.
    hint->setAccessibleName(keys + u' ' + word);
    return hint;
}

} // namespace

PaletteList::PaletteList(PaletteModel &palette, QWidget *parent)
    : QListView(parent)
    , m_palette(palette)
{
    setObjectName(QStringLiteral("paletteResults"));
    auto *matches = new Matches(palette, this);
    setModel(matches);
    // The view does not take ownership of a delegate, so the list is given as its parent; the same
    // holds for the model above.
    setItemDelegate(new RowDelegate(palette, *matches, this));
    // Keeps the focus in the field, so typing goes on after a click in the list.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events would come only while a button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection scrolls only when the model's highlight moves.
    setAutoScroll(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Qualified because the parameter named palette hides the widget's own. The transparent base
    // lets the panel's ground show through.
    QPalette clear = QWidget::palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    connect(&palette, &PaletteModel::selectedChanged, this, [this] {
        // The delegate reads the highlight from the model, so both the old row and the new one
        // need repainting, even where the view's own selection does not change.
        viewport()->update();
        const int row = m_palette.selected();
        // The highlight is mirrored into the view's selection in this direction only. An index
        // outside the list clears it.
        if (row >= 0 && row < model()->rowCount())
            selectionModel()->setCurrentIndex(model()->index(row, 0),
                                              QItemSelectionModel::ClearAndSelect);
        else
            selectionModel()->clear();
        reveal();
    });
}

// In viewport coordinates, so it moves with scrolling. It must remove the same margins as the
// delegate's paint(), or clicks would miss what is drawn.
QRect PaletteList::rowRect(int row) const
{
    return visualRect(model()->index(row, 0)).marginsRemoved(around(row, model()->rowCount()));
}

void PaletteList::reveal()
{
    const int row = m_palette.selected();
    if (row >= 0 && row < model()->rowCount())
        scrollTo(model()->index(row, 0), QAbstractItemView::EnsureVisible);
}

int PaletteList::rowAt(const QPoint &point) const
{
    // A point in the padding or a gap belongs to an item but to no row. Unscrolled with two rows,
    // y 8 to 41 gives 0, y 42 and 43 give -1, and y 44 starts row 1.
    const QModelIndex index = indexAt(point);
    return index.isValid() && rowRect(index.row()).contains(point) ? index.row() : -1;
}

void PaletteList::mouseMoveEvent(QMouseEvent *event)
{
    // Only the pointer's own motion picks a row: a list scrolled by the keys under a resting
    // pointer leaves the keys' highlight where it is.
    const QPoint pointer = event->globalPosition().toPoint();
    if (pointer == m_pointer)
        return;
    // Remembered even over a gap, so the next comparison is with the pointer's latest place.
    m_pointer = pointer;
    if (const int row = rowAt(event->position().toPoint()); row >= 0)
        m_palette.hover(row);
}

void PaletteList::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on a row arms it; a press elsewhere or with another button disarms.
    m_pressed = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : -1;
    event->accept();
}

void PaletteList::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int row = rowAt(event->position().toPoint());
    // Press and release must meet on the same row, so dragging to another row runs nothing. The
    // exchange also disarms the row, so one press runs it at most once.
    if (event->button() != Qt::LeftButton || row < 0 || row != std::exchange(m_pressed, -1))
        return;
    // Running closes the palette, and the window then lets this list go.
    const PaletteModel::Match match = static_cast<const Matches *>(model())->match(row);
    // run() takes its match by reference, so it is given the local copy, which outlives any change
    // to the list's model.
    m_palette.run(match);
}

// Taken here without arming a row, so the second press of a double click does not count as a press
// of its own.
void PaletteList::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

PaletteView::PaletteView(PaletteModel &palette, QWidget *over)
    : QWidget(over)
    , m_palette(palette)
{
    setObjectName(QStringLiteral("palette"));
    auto *panel = new Panel(this);
    m_panel = panel;
    m_panel->setObjectName(QStringLiteral("palettePanel"));
    auto *stack = new QVBoxLayout(m_panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The three make functions fill the member pointers that the connections and updateMatches()
    // below use, so they must run first.
    QWidget *fieldRow = makeFieldRow();
    stack->addWidget(fieldRow);
    stack->addSpacing(1);
    stack->addWidget(makeResults());
    stack->addSpacing(1);
    stack->addWidget(makeFooter());
    panel->above = fieldRow;
    panel->below = m_footer;

    // textEdited comes only from the user's edits and not from setText(), so writing the model's
    // text back into the field starts no loop.
    connect(m_field, &QLineEdit::textEdited, &palette, &PaletteModel::setText);
    // Submitting the field runs the highlighted match, for the Return the key watch leaves.
    connect(m_field, &QLineEdit::returnPressed, &palette, [this] { m_palette.run(); });
    // A new text always brings new matches, which update the rest.
    connect(&palette, &PaletteModel::textChanged, this, [this] {
        // QLineEdit's setText() moves the cursor to the end, so an equal text is left alone;
        // otherwise typing in the middle of a word would throw the cursor out of it.
        if (m_field->text() != m_palette.text())
            m_field->setText(m_palette.text());
    });
    connect(&palette, &PaletteModel::matchesChanged, this, &PaletteView::updateMatches);

    over->installEventFilter(this);
    setGeometry(over->rect());
    // The model may have matches already, so the count, the page shown and the size are set once
    // without waiting for a signal.
    updateMatches();
}

QWidget *PaletteView::makeFieldRow()
{
    auto *fieldRow = new QWidget(m_panel);
    fieldRow->setFixedHeight(fieldHeight);
    auto *row = new QHBoxLayout(fieldRow);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    auto *mark = new Mark(Icons::search(), 1, fieldRow);
    mark->setFont(AppFont::interface(17, QFont::Medium));
    Shade::follow(mark, SystemColor::secondaryLabel());
    row->addWidget(mark);
    m_field = new Field(fieldRow);
    m_field->setObjectName(QStringLiteral("paletteField"));
    m_field->setFrame(false);
    m_field->setFont(AppFont::interface(18, QFont::Normal));
    m_field->setPlaceholderText(tr("Go to a table or a column, or do something"));
    QPalette plain = m_field->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(plain);
    m_field->setText(m_palette.text());
    row->addWidget(m_field, 1);
    return fieldRow;
}

QWidget *PaletteView::makeResults()
{
    auto *results = new QWidget(m_panel);
    // Shows either the list or the sentence. The layout's parent widget is the one whose height
    // place() fixes.
    m_results = new QStackedLayout(results);
    m_list = new PaletteList(m_palette, results);
    m_results->addWidget(m_list);
    m_empty = new QLabel(results);
    m_empty->setObjectName(QStringLiteral("paletteEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    // A long search text is quoted in the sentence, so it may need several lines; place() asks for
    // the height at the panel's width.
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(20, 0, 20, 0);
    Shade::follow(m_empty, SystemColor::secondaryLabel());
    m_results->addWidget(m_empty);
    return results;
}

QWidget *PaletteView::makeFooter()
{
    m_footer = new QWidget(m_panel);
    m_footer->setObjectName(QStringLiteral("paletteFooter"));
    m_footer->setFixedHeight(footerHeight);
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(16, 0, 16, 0);
    footer->setSpacing(14);
    //: Go to panel hint: the arrow keys move through the list
    footer->addWidget(keyHint(QStringLiteral("↑↓"), tr("move"), m_footer));
    //: Go to panel hint: Return goes to the item
    footer->addWidget(keyHint(QStringLiteral("↩"), tr("go"), m_footer));
    //: Go to panel hint: Escape closes the panel
    footer->addWidget(keyHint(QStringLiteral("esc"), tr("close"), m_footer));
    // The stretch pushes the count to the right edge, away from the hints.
    footer->addStretch(1);
    m_count = new FigureLabel(QString(), SystemColor::secondaryLabel(), m_footer);
    m_count->setObjectName(QStringLiteral("paletteCount"));
    m_count->setFont(AppFont::interface(AppFont::TextStyle::caption));
    footer->addWidget(m_count);
    return m_footer;
}

void PaletteView::updateMatches()
{
    const qsizetype count = m_palette.matches().size();
    //: Go to panel: how many items match
    m_count->setText(tr("%n found", nullptr, int(count)));
    if (count == 0) {
        // An empty text with no matches means nothing was gathered, which calls for a different
        // sentence from a search that failed.
        m_empty->setText(m_palette.text().isEmpty()
                             ? tr("Nothing to go to yet.")
                             : tr("Nothing matches “%1”.").arg(m_palette.text()));
        m_results->setCurrentWidget(m_empty);
    } else {
        m_results->setCurrentWidget(m_list);
        // A scroll position left from earlier matches would hide the start of the new ones.
        m_list->scrollToTop();
    }
    // Comes last, because the height depends on which page is current.
    place();
}

void PaletteView::place()
{
    // A window 600 wide gives 560, with 20 left at each side; one 1000 wide gives the full 640,
    // placed at x 180. The floor of 0 covers a window narrower than both sides.
    const int width = std::max(0, std::min(panelWidth, this->width() - 2 * side));
    int results = 0;
    if (m_results->currentWidget() == m_empty) {
        results = m_empty->heightForWidth(width) + 2 * emptyPadding;
    } else {
        const int rows = m_list->model()->rowCount();
        // At least one row is sure here, as no matches shows the sentence instead. Three rows give
        // 16 + 102 + 4 = 122.
        const int content = 2 * padding + rows * int(PaletteRow::height) + (rows - 1) * gap;
        // A low window keeps the panel whole and scrolls sooner.
        const int room = height() - top - side - fieldHeight - footerHeight - 2;
        // The smallest limit wins, but one padded row (50) is kept even in a very low window. With
        // 20 rows content is 734: a window 600 high has room 410, so the list takes 380; one 500
        // high has room 310, so it takes 310 and scrolls.
        results =
            std::max(int(PaletteRow::height) + 2 * padding, std::min({listHeight, content, room}));
    }
    m_results->parentWidget()->setFixedHeight(results);
    // The two single pixels are the dividers' spacing: with three rows, 56 + 1 + 122 + 1 + 36 =
    // 216.
    const int height = fieldHeight + 1 + results + 1 + footerHeight;
    m_panel->setGeometry((this->width() - width) / 2, top, width, height);
}

void PaletteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(0.14 * 255)));
}

void PaletteView::mousePressEvent(QMouseEvent *event)
{
    // Only presses outside the panel get here, since Panel accepts its own; any button closes the
    // palette.
    event->accept();
    m_palette.close();
}

bool PaletteView::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event still goes on to the window. The panel is placed again because its
    // width, centring and list height depend on the new size.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placed again with the size at showing, and then the field takes the focus so that typing can
    // start at once.
    place();
    m_field->setFocus(Qt::OtherFocusReason);
}
