/*
 * Edits the columns and row count of a new table's draft, shown as a strip of sample columns with
 * a rows control beneath. The draft is the one shared state: the widgets write to it, and arrange
 * matches the column views to its list by id. Changes to columns or rows end in changed(), while
 * hover and focus only refresh the views. A structural change must run arrange before anything
 * looks for the new column's view, and the gutter and columns share the same heights so their rows
 * line up.
 */
#include "Tools/NewTableColumns.h"

#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Tools/GlyphButton.h"
#include "Tools/Well.h"
#include "Views/Ground.h"

#include "Icons.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The gutter, the columns' painting and stripHeight all measure from these, so a change here moves
// the row numbers and the sample cells together.
constexpr int headerHeight = 34;
constexpr int sampleHeight = 26;
constexpr int overflowHeight = 22;
constexpr int gutterWidth = 30;

DynamicColor primary(qreal alpha)
{
    return SystemColor::label().withAlpha(alpha);
}

const Glyph &glyph(NewTableDraft::Kind kind)
{
    switch (kind) {
    case NewTableDraft::Kind::number: return Role::number();
    case NewTableDraft::Kind::boolean: return Role::boolean();
    case NewTableDraft::Kind::date: return Role::date();
    case NewTableDraft::Kind::text: break;
    }
    return Role::text();
}

// Caps the rows drawn at the sample limit, and takes a negative count as none.
int shownSamples(int rows)
{
    return std::clamp(rows, 0, NewTableColumns::samples);
}

// The kind menu's face: the kind's glyph alone, no arrow.
class KindButton final : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Set by NewTableColumn::refresh, which then asks for the repaint itself.
    Glyph face = Role::text();

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = AppFont::interface(11, QFont::DemiBold);
        const qreal side = QFontMetricsF(font).height();
        face.draw(QRectF(QPointF(width() - side, height() - side) / 2, QSizeF(side, side)),
                  SystemColor::secondaryLabel().resolve(this), &painter);
    }
};

// The row numbers at the left of the strip.
class Gutter final : public QWidget {
public:
    explicit Gutter(const NewTableDraft &draft, QWidget *parent)
        : QWidget(parent)
        , m_draft(draft)
    {
        setFixedWidth(gutterWidth);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), primary(0.025).resolve(this));
        const QFont font = AppFont::interface(10.5, QFont::Normal, AppFont::Design::monospaced);
        painter.setFont(font);
        painter.setPen(SystemColor::tertiaryLabel().resolve(this));
        const int shown = shownSamples(m_draft.rows);
        // Row index 1 is drawn as 2, at 34 + 26 = 60 from the top, level with the second sample
        // cell.
        for (int row = 0; row < shown; ++row)
            painter.drawText(QRect(0, headerHeight + row * sampleHeight, width(), sampleHeight),
                             Qt::AlignCenter, QString::number(row + 1));
        // One ellipsis stands for all rows past the samples. stripHeight adds overflowHeight on
        // the same condition, which makes the room for it.
        if (m_draft.rows > NewTableColumns::samples)
            painter.drawText(QRect(0, headerHeight + shown * sampleHeight, width(), overflowHeight),
                             Qt::AlignCenter, QStringLiteral("\u2026"));
    }

private:
    // A reference, so each repaint reads the current row count; the draft must outlive this
    // widget.
    const NewTableDraft &m_draft;
};

// The rounded capsule that holds the rows field between its step buttons.
class Capsule final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawGround(&painter, QRectF(rect()), -1, primary(0.05).resolve(this),
                   primary(0.07).resolve(this), 0.5);
    }
};

// A whole number as the person typed it, read by the locale: with its digit grouping or
// without, a sign allowed. Too large to hold is still a number, out of range.
std::optional<qint64> readInteger(const QString &typed)
{
    const QString text = typed.trimmed();
    const QLocale locale;
    bool ok = false;
    const qint64 value = locale.toLongLong(text, &ok);
    if (ok)
        return value;
    // Plain ASCII digits are accepted even where the locale writes numbers with digits of its own.
    const qint64 plain = QLocale::c().toLongLong(text, &ok);
    if (ok)
        return plain;
    QString digits = text;
    // Digits that neither reading could take still count as a number, and the sign picks the end
    // of the range. 99999999999999999999 gives the largest qint64, which takeRowsField then brings
    // down to mostRows.
    digits.remove(locale.groupSeparator());
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (whole.match(digits).hasMatch())
        return digits.startsWith(u'-') ? std::numeric_limits<qint64>::min()
                                       : std::numeric_limits<qint64>::max();
    return std::nullopt;
}

} // namespace

void NameField::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter carries KeypadModifier, so that one is ignored. Return with Shift or
    // another modifier goes on to QLineEdit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        // Accepting the key and not calling the base keeps it from reaching the window, where it
        // could press a default button.
        event->accept();
        Q_EMIT returned();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NameField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT focusEntered();
}

void NameField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A menu or another window taking the keys leaves the field the focused one.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        Q_EMIT focusLeft();
}

NewTableColumn::NewTableColumn(NewTableColumns &editor, QUuid id, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_id(id)
{
    setObjectName(QStringLiteral("newTableColumn"));
    setFixedWidth(columnWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    // These two calls set m_kind and m_name, which the layout below and the closing refresh both
    // use.
    makeKindMenu(header);
    makeNameField(header);
    m_remove = new GlyphButton(Icons::close(), AppFont::interface(8, QFont::Bold), QSize(16, 16),
                               SystemColor::secondaryLabel(), header);
    m_remove->setObjectName(QStringLiteral("removeColumn"));
    m_remove->setToolTip(NewTableColumns::tr("Remove this column"));
    // The id is captured and not a position, since positions shift as columns are added and
    // removed.
    connect(m_remove, &QAbstractButton::clicked, this, [this] { m_editor.remove(m_id); });
    row->addWidget(m_kind);
    row->addWidget(m_name, 1);
    row->addWidget(m_remove);
    layout->addWidget(header);
    layout->addStretch(1);
    refresh();
}

// Finds this view's column in the draft, or null once it has been removed. The pointer goes into
// the list, so it holds only until columns are next inserted or removed.
NewTableDraft::Column *NewTableColumn::draftColumn() const
{
    QList<NewTableDraft::Column> &columns = m_editor.m_draft.columns;
    const qsizetype at = m_editor.position(m_id);
    // position answers 0 for an unknown id, so the id is compared again. Without that, a view
    // waiting to be deleted would edit the first column.
    return at < columns.size() && columns.at(at).id == m_id ? &columns[at] : nullptr;
}

void NewTableColumn::makeKindMenu(QWidget *header)
{
    auto *kind = new KindButton(header);
    m_kind = kind;
    m_kind->setObjectName(QStringLiteral("kindMenu"));
    m_kind->setFixedSize(16, 20);
    m_kind->setAutoRaise(true);
    m_kind->setPopupMode(QToolButton::InstantPopup);
    m_kind->setFocusPolicy(Qt::NoFocus);
    auto *menu = new QMenu(m_kind);
    for (const NewTableDraft::Kind each :
         {NewTableDraft::Kind::text, NewTableDraft::Kind::number, NewTableDraft::Kind::boolean,
          NewTableDraft::Kind::date}) {
        QAction *action = menu->addAction(glyph(each).image(16), NewTableDraft::title(each));
        action->setData(int(each));
        // The column is looked up when the action fires, as the list may have changed since the
        // menu was built.
        connect(action, &QAction::triggered, this, [this, each] {
            if (NewTableDraft::Column *column = draftColumn()) {
                column->kind = each;
                refresh();
                Q_EMIT m_editor.changed();
            }
        });
    }
    m_kind->setMenu(menu);
}

void NewTableColumn::makeNameField(QWidget *header)
{
    m_name = new NameField(header);
    m_name->setObjectName(QStringLiteral("columnName"));
    m_name->setFrame(false);
    m_name->setFont(AppFont::interface(12.5, QFont::DemiBold));
    m_name->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Only typing arrives here; the setText in refresh does not, so showing the draft's name is
    // never reported as a change.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (NewTableDraft::Column *column = draftColumn()) {
            column->name = text;
            Q_EMIT m_editor.changed();
        }
    });
    connect(m_name, &NameField::returned, this, [this] { m_editor.returnIn(m_id); });
    connect(m_name, &NameField::focusEntered, this, [this] { m_editor.setFocused(m_id, true); });
    connect(m_name, &NameField::focusLeft, this, [this] { m_editor.setFocused(m_id, false); });
}

// Brings the view in line with the draft and with the editor's hover and focus. It emits nothing,
// so the editor can call it on every view after any change.
void NewTableColumn::refresh()
{
    const NewTableDraft &draft = m_editor.m_draft;
    const qsizetype at = m_editor.position(m_id);
    const bool here = at < draft.columns.size() && draft.columns.at(at).id == m_id;
    if (here) {
        const NewTableDraft::Column &column = draft.columns.at(at);
        // Setting the same text again would send the cursor to the end while the person types.
        if (m_name->text() != column.name)
            m_name->setText(column.name);
        // makeKindMenu puts a KindButton in m_kind, which is what this cast relies on.
        auto *kind = static_cast<KindButton *>(m_kind);
        kind->face = glyph(column.kind);
        //: The help of a column's kind menu; the kind's title first
        m_kind->setToolTip(
            NewTableColumns::tr("%1. Click to change").arg(NewTableDraft::title(column.kind)));
        kind->update();
    }
    // Positions count from 0, so the first column suggests column_1. The number follows the column
    // when others are added or removed before it.
    m_name->setPlaceholderText(QStringLiteral("column_") + QString::number(at + 1));
    // Outside JSON the menu is hidden, but the kind stays in the draft and shows again if the
    // format returns.
    m_kind->setVisible(draft.format == NewTableDraft::Format::json);
    m_remove->setVisible(m_editor.removable(m_id));
    setFixedHeight(NewTableColumns::stripHeight(draft.rows));
    update();
}

void NewTableColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    painter.fillRect(QRectF(0, 0, w, headerHeight), primary(0.045).resolve(this));
    if (m_editor.focused() == m_id)
        painter.fillRect(QRectF(0, headerHeight - 2, w, 2), Brand::tint().resolve(this));
    else
        painter.fillRect(QRectF(0, headerHeight - 0.5, w, 0.5), primary(0.10).resolve(this));

    const QFont font = AppFont::interface(10.5, QFont::Medium);
    //: A sample cell of a new table, which starts empty
    const AttributedText chip =
        plainText(NewTableColumns::tr("empty"), font, SystemColor::tertiaryLabel());
    // The 6 matches the inset taken from each side when the text is drawn below; change both
    // together.
    const QSize chipSize = pillSize(chip, 6, 17);
    const int shown = shownSamples(m_editor.m_draft.rows);
    for (int row = 0; row < shown; ++row) {
        const QRectF line(0, headerHeight + row * sampleHeight, w, sampleHeight);
        // Shades the second, fourth and later even rows, counted from 1.
        if (row % 2 == 1)
            painter.fillRect(line, primary(0.025).resolve(this));
        const QRectF ground(10, line.center().y() - chipSize.height() / 2.0, chipSize.width(),
                            chipSize.height());
        drawGround(&painter, ground, 4, primary(0.05).resolve(this));
        drawCentred(&painter, chip, ground.adjusted(6, 0, -6, 0), palette());
    }
    painter.fillRect(QRectF(w - 0.5, 0, 0.5, height()), primary(0.07).resolve(this));
}

void NewTableColumn::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_editor.setHovered(m_id, true);
}

void NewTableColumn::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_editor.setHovered(m_id, false);
}

NewTableColumns::NewTableColumns(NewTableDraft &draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
{
    setObjectName(QStringLiteral("newTableColumns"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(makeStrip());

    auto *rows = new QHBoxLayout;
    rows->setSpacing(10);
    auto *label = new QLabel(tr("Rows"), this);
    label->setFont(AppFont::interface(AppFont::TextStyle::callout));
    QPalette secondary = label->palette();
    secondary.setColor(QPalette::WindowText, SystemColor::secondaryLabel().resolve(this));
    label->setPalette(secondary);
    rows->addWidget(label);
    rows->addWidget(makeRowsControl());
    rows->addStretch(1);
    layout->addLayout(rows);
    layout->addStretch(1);

    // The draft may arrive with a count outside the limits. It is corrected without a changed()
    // signal, and before the views and the rows field read it.
    m_draft.rows = std::clamp(m_draft.rows, fewestRows, mostRows);
    arrange();
    // Also sets the final heights, as makeStrip measured the strip before the count was clamped.
    showRows();
}

QWidget *NewTableColumns::makeStrip()
{
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("stripContent"));
    auto *strip = new QHBoxLayout(m_content);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_gutter = new Gutter(m_draft, m_content);
    // The gutter must stay first in this layout, since arrange inserts the columns from index 1,
    // between it and the add button.
    strip->addWidget(m_gutter, 0, Qt::AlignTop);
    m_add = new GlyphButton(Icons::plus(), AppFont::interface(11, QFont::Bold), QSize(40, 34),
                            SystemColor::secondaryLabel(), m_content);
    m_add->setObjectName(QStringLiteral("addColumn"));
    m_add->setToolTip(tr("Add a column (Return in a name adds one after it)"));
    connect(m_add, &QAbstractButton::clicked, this, [this] { addColumn(); });
    strip->addWidget(m_add, 0, Qt::AlignTop);
    strip->addStretch(1);

    auto *well = new Well(m_content, this);
    m_strip = well->area();
    m_strip->setObjectName(QStringLiteral("columnStrip"));
    m_strip->setWidgetResizable(true);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The strip grows by the scroll bar when it shows, so the rows stay in view.
    connect(m_strip->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this, well] {
        // A maximum above 0 means the columns are wider than the view, so the bar is showing.
        const int bar = m_strip->horizontalScrollBar()->maximum() > 0
                            ? m_strip->horizontalScrollBar()->sizeHint().height()
                            : 0;
        well->setFixedHeight(stripHeight(m_draft.rows) + bar + 2);
    });
    well->setFixedHeight(stripHeight(m_draft.rows) + 2);
    return well;
}

QWidget *NewTableColumns::makeRowsControl()
{
    auto *capsule = new Capsule(this);
    capsule->setFixedHeight(26);
    auto *inside = new QHBoxLayout(capsule);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    const QFont steps = AppFont::interface(10, QFont::Bold);
    m_fewer = new GlyphButton(Icons::minus(), steps, QSize(26, 26), SystemColor::secondaryLabel(),
                              capsule);
    m_fewer->setObjectName(QStringLiteral("fewerRows"));
    m_fewer->setToolTip(tr("One row fewer"));
    connect(m_fewer, &QAbstractButton::clicked, this, [this] {
        // The button takes no focus, so a number still being typed has not been read yet. With 5
        // in the draft and 20 typed, this click should lead to 19, not 4.
        takeRowsField();
        setRows(m_draft.rows - 1);
    });
    m_rowsField = new QLineEdit(capsule);
    m_rowsField->setObjectName(QStringLiteral("rowsField"));
    m_rowsField->setFrame(false);
    m_rowsField->setFixedWidth(46);
    m_rowsField->setAlignment(Qt::AlignCenter);
    m_rowsField->setFont(AppFont::interface(13, QFont::Medium, AppFont::Design::monospaced));
    m_rowsField->setPlaceholderText(tr("Rows"));
    m_rowsField->setAccessibleName(tr("Rows"));
    m_rowsField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Sent on Return and when the field loses focus, so a half-typed number is not clamped under
    // the person's hands.
    connect(m_rowsField, &QLineEdit::editingFinished, this, &NewTableColumns::takeRowsField);
    m_more = new GlyphButton(Icons::plus(), steps, QSize(26, 26), SystemColor::secondaryLabel(),
                             capsule);
    m_more->setObjectName(QStringLiteral("moreRows"));
    m_more->setToolTip(tr("One row more"));
    connect(m_more, &QAbstractButton::clicked, this, [this] {
        takeRowsField();
        setRows(m_draft.rows + 1);
    });
    inside->addWidget(m_fewer);
    inside->addWidget(m_rowsField);
    inside->addWidget(m_more);
    return capsule;
}

// Two rows within the sample limit need 34 + 2 * 26 = 86. Past the limit the ellipsis adds 22 and
// the height grows no further.
int NewTableColumns::stripHeight(int rows)
{
    return headerHeight + shownSamples(rows) * sampleHeight + (rows > samples ? overflowHeight : 0);
}

// An unknown id gives 0, the same as the first column, so a caller that needs to be sure must
// compare the id found there.
qsizetype NewTableColumns::position(QUuid id) const
{
    for (qsizetype at = 0; at < m_draft.columns.size(); ++at)
        if (m_draft.columns.at(at).id == id)
            return at;
    return 0;
}

NewTableColumn *NewTableColumns::columnView(QUuid id) const
{
    // Null means no view has been made yet; arrange uses that to decide when to build one.
    for (NewTableColumn *view : m_views)
        if (view->id() == id)
            return view;
    return nullptr;
}

bool NewTableColumns::removable(QUuid id) const
{
    // The button shows on the hovered column and the focused one, and on neither when just one
    // column is left. remove checks the count again.
    return (m_hovered == id || m_focused == id) && m_draft.columns.size() >= 2;
}

void NewTableColumns::returnIn(QUuid id)
{
    // In the last name Return is the window's, as in any dialog's last field: the table is
    // done, and no blank column is left behind it.
    const bool last = !m_draft.columns.isEmpty() && m_draft.columns.last().id == id;
    // finishing may be unset, and it may answer false; in both cases Return adds a column after
    // the last one, as it does elsewhere.
    if (last && finishing && finishing())
        return;
    addColumn(id);
}

void NewTableColumns::addColumn(std::optional<QUuid> after)
{
    const NewTableDraft::Column column{QUuid::createUuid(), QString(), NewTableDraft::Kind::text};
    // The end is the fallback, both without an id and for an id that isn't found. After the column
    // at index 1, the new one goes to 2.
    qsizetype at = m_draft.columns.size();
    if (after)
        for (qsizetype each = 0; each < m_draft.columns.size(); ++each)
            if (m_draft.columns.at(each).id == *after) {
                at = each + 1;
                break;
            }
    m_draft.columns.insert(at, column);
    // The view has to exist before focus can find its name field, so arrange comes first.
    arrange();
    focus(column.id);
    scrollToEnd();
    Q_EMIT changed();
}

void NewTableColumns::remove(QUuid id)
{
    if (m_draft.columns.size() <= 1)
        return;
    const qsizetype before = m_draft.columns.size();
    m_draft.columns.removeIf([&](const NewTableDraft::Column &column) { return column.id == id; });
    // No column had this id, so nothing is rearranged or signalled.
    if (m_draft.columns.size() == before)
        return;
    arrange();
    scrollToEnd();
    Q_EMIT changed();
}

void NewTableColumns::setRows(int rows)
{
    const int kept = std::clamp(rows, fewestRows, mostRows);
    const bool moved = kept != m_draft.rows;
    m_draft.rows = kept;
    // Runs even when the count is unchanged, because the field may still hold text such as a
    // number out of range that must give way to the kept one.
    showRows();
    if (moved)
        Q_EMIT changed();
}

void NewTableColumns::takeRowsField()
{
    const std::optional<qint64> typed = readInteger(m_rowsField->text());
    if (!typed) {
        // Text that isn't a whole number is replaced by the draft's count.
        showRows();
        return;
    }
    // Clamped as 64 bits before the cast, since a number such as 5000000000 doesn't fit an int.
    setRows(int(std::clamp<qint64>(*typed, fewestRows, mostRows)));
}

void NewTableColumns::focus(QUuid id)
{
    // Set ahead of setFocus, so the column is marked even if its focus event comes later, and the
    // old field's leaving doesn't clear the new mark.
    m_focused = id;
    if (NewTableColumn *view = columnView(id))
        view->nameField()->setFocus(Qt::OtherFocusReason);
    for (NewTableColumn *view : std::as_const(m_views))
        view->refresh();
}

void NewTableColumns::refresh()
{
    for (NewTableColumn *view : std::as_const(m_views))
        view->refresh();
}

void NewTableColumns::setHovered(QUuid id, bool inside)
{
    // Leaving clears the mark only if it is still this column's, so a late leave can't wipe out
    // the column entered since.
    if (inside)
        m_hovered = id;
    else if (m_hovered == id)
        m_hovered.reset();
    // All views refresh, as the remove button may go from one column and appear on another.
    refresh();
}

void NewTableColumns::setFocused(QUuid id, bool inside)
{
    if (inside)
        m_focused = id;
    else if (m_focused == id)
        m_focused.reset();
    refresh();
}

// Makes the views match the draft's columns in number and order. Views are reused by id, so a name
// field keeps its cursor and focus when other columns come or go.
void NewTableColumns::arrange()
{
    auto *strip = static_cast<QHBoxLayout *>(m_content->layout());
    QList<NewTableColumn *> views;
    for (const NewTableDraft::Column &column : std::as_const(m_draft.columns)) {
        NewTableColumn *view = columnView(column.id);
        if (!view)
            view = new NewTableColumn(*this, column.id, m_content);
        views.append(view);
    }
    // m_views still holds the former list here; columnView searched it above, so it is replaced
    // only at the end.
    for (NewTableColumn *view : std::as_const(m_views))
        if (!views.contains(view)) {
            // Without this the editor would keep the id of a column that is gone.
            if (m_hovered == view->id())
                m_hovered.reset();
            view->hide();
            // Deletion waits for the event loop because this can run inside a click on the view's
            // own remove button.
            view->deleteLater();
        }
    // All kept views come out of the layout before any goes back, so the indexes below are right.
    // removeWidget doesn't delete them.
    for (NewTableColumn *view : std::as_const(views))
        strip->removeWidget(view);
    for (qsizetype at = 0; at < views.size(); ++at) {
        // Index 0 is the gutter's, so the third column goes in at 3 and the add button moves
        // right.
        strip->insertWidget(int(at) + 1, views.at(at), 0, Qt::AlignTop);
        views.at(at)->show();
    }
    m_views = views;
    refresh();
}

void NewTableColumns::showRows()
{
    m_rowsField->setText(QLocale().toString(m_draft.rows));
    const int height = stripHeight(m_draft.rows);
    m_gutter->setFixedHeight(height);
    if (auto *well = qobject_cast<Well *>(m_strip->parentWidget())) {
        // Worked out here as well as on rangeChanged, because a new row count can change the
        // height without changing the horizontal range.
        const int bar = m_strip->horizontalScrollBar()->maximum() > 0
                            ? m_strip->horizontalScrollBar()->sizeHint().height()
                            : 0;
        well->setFixedHeight(height + bar + 2);
    }
    m_gutter->update();
    refresh();
}

void NewTableColumns::scrollToEnd()
{
    // After the layout has taken the new width, so the last column's edge meets the strip's.
    QTimer::singleShot(0, this, [this] {
        if (m_views.isEmpty())
            return;
        // Forces any pending layout, so the geometry read next is current.
        m_content->layout()->activate();
        QScrollBar *bar = m_strip->horizontalScrollBar();
        // QRect's right() is one less than the true edge, hence the 1. An edge at 900 in a view
        // 600 wide scrolls to 300; columns that fit give 0.
        const int end = m_views.last()->geometry().right() + 1;
        bar->setValue(std::clamp(end - m_strip->viewport()->width(), 0, bar->maximum()));
    });
}
