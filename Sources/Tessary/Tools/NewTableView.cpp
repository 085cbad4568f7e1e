/*
 * Builds the New Table dialog and keeps it in step with one draft, which the tabs, the format
 * segments, the column editor and the clipboard reading all write to. The constructor puts header,
 * middle and footer together first and then calls refresh(), which reads widgets from all three.
 * After that a change follows one path: a handler writes the draft, then refresh() derives the
 * selected buttons, the tile, the summary, the visible page and the state of the Create button
 * from it. The column editor works on the same draft object by reference and reports through its
 * changed() signal. Creating first takes in the rows field, then hands a copy of the draft to the
 * model.
 */
#include "Tools/NewTableView.h"

#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Model/App/AppModel.h"
#include "Tools/NewTableColumns.h"
#include "Tools/PastedGrid.h"
#include "Tools/Well.h"
#include "Views/Buttons.h"
#include "Views/Ground.h"
#include "Views/TileGround.h"

#include "Icon.h"
#include "Icons.h"

#include <QCoro/QCoroTask>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int windowWidth = 600;
// The height of a page's content without its margins. The stack adds the inset above and below, so
// it is 286 + 2 * 20 = 326 high.
constexpr int middleHeight = 286;
constexpr int inset = 20;

// The label colour at a given strength, still unresolved: the caller resolves it against the
// widget it paints on.
DynamicColor primary(qreal alpha)
{
    return SystemColor::label().withAlpha(alpha);
}

// Resolves the ink once, at the call, and stores the result in the widget's palette. The painted
// classes below resolve theirs in each paint instead.
void setInk(QWidget *widget, const DynamicColor &ink)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ink.resolve(widget));
    palette.setColor(QPalette::Text, ink.resolve(widget));
    widget->setPalette(palette);
}

// A rule one point high across the window.
class Rule final : public QWidget {
public:
    explicit Rule(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), primary(0.08).resolve(this));
    }
};

// The tile of the format: braces on orange for JSON, the csv glyph on the accent otherwise.
class Tile final : public QWidget {
public:
    // The shadow is made here but gets its colour in paintEvent(), because that depends on the
    // format.
    explicit Tile(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(40, 40);
        m_shadow = new QGraphicsDropShadowEffect(this);
        m_shadow->setBlurRadius(6);
        m_shadow->setOffset(0, 1);
        setGraphicsEffect(m_shadow);
    }
    void setJSON(bool json)
    {
        m_json = json;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is resolved in the paint, so the ground and the shadow come from the same
        // value. Setting a shadow colour that hasn't changed asks for no new paint, so doing it
        // each time causes no loop.
        const QColor colour = (m_json ? SystemColor::orange() : Brand::tint()).resolve(this);
        QColor shade = colour;
        shade.setAlphaF(0.35);
        m_shadow->setColor(shade);
        TileGround::fill(&painter, QRectF(rect()), 11.6, colour);
        QColor edge = Qt::white;
        edge.setAlphaF(0.25);
        QPainterPath inner;
        // The edge is 0.5 wide and centred on its path. Moving the path in by half of that, 0.25,
        // keeps the whole stroke inside the tile, and the radius shrinks with it from 11.6 to
        // 11.35.
        inner.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 11.35, 11.35);
        painter.strokePath(inner, QPen(edge, 0.5));
        const QFont font = AppFont::interface(19, QFont::DemiBold);
        // The glyph's square is as high as a line of this font and is centred: with a side of 24
        // in the 40 point tile it starts at (40 - 24) / 2 = 8.
        const qreal side = QFontMetricsF(font).height();
        const Glyph &glyph = m_json ? Role::nested() : Icons::csv();
        glyph.draw(QRectF(QPointF(width() - side, height() - side) / 2, QSizeF(side, side)),
                   Qt::white, &painter);
    }

private:
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    bool m_json = false;
};

// One source tab: glyph and title on a capsule of the accent when selected.
class SourceTab final : public QAbstractButton {
public:
    SourceTab(const QString &title, const Glyph &glyph, QWidget *parent)
        : QAbstractButton(parent)
        , m_glyph(glyph)
    {
        setText(title);
        setCheckable(true);
        // Without a focus policy a click on a tab leaves the keyboard focus where it was, for
        // instance in a column's name.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(title);
    }
    // Measures the title in the heavier weight of the selected state even when the tab isn't
    // selected, so that selecting it doesn't change its width and move its neighbour. With a glyph
    // of 15 and a title of 70.2 the sum is 12 + 15 + 6 + 70.2 + 12 = 115.2, rounded up to 116.
    QSize sizeHint() const override
    {
        const qreal glyph = QFontMetricsF(glyphFont()).height();
        QFont bold = titleFont();
        bold.setWeight(QFont::DemiBold);
        const qreal title = QFontMetricsF(bold).horizontalAdvance(text());
        return QSize(int(std::ceil(12 + glyph + 6 + title + 12)), 30);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DynamicColor ink = isChecked() ? Brand::tint() : SystemColor::secondaryLabel();
        if (isChecked())
            drawGround(&painter, QRectF(rect()), -1, Brand::tint().withAlpha(0.13).resolve(this));
        const qreal side = QFontMetricsF(glyphFont()).height();
        m_glyph.draw(QRectF(12, (height() - side) / 2, side, side), ink.resolve(this), &painter);
        painter.setFont(titleFont());
        painter.setPen(ink.resolve(this));
        // The 30 taken off are the spaces sizeHint() adds: 12 before the glyph, 6 after it and 12
        // at the end. Change them in both places together.
        painter.drawText(QRectF(12 + side + 6, 0, width() - side - 30, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static QFont glyphFont() { return AppFont::interface(12, QFont::Medium); }
    QFont titleFont() const
    {
        return AppFont::interface(12.5, isChecked() ? QFont::DemiBold : QFont::Normal);
    }
    // A copy of its own, so the tab doesn't depend on how long the constructor's argument lives.
    Glyph m_glyph;
};

// One segment of the format choice.
class Segment final : public QAbstractButton {
public:
    Segment(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setCheckable(true);
        // Reachable with Tab, but a click doesn't move the focus, so the format can be changed
        // while a name is being typed.
        setFocusPolicy(Qt::TabFocus);
    }
    // Measured in one medium weight whatever the state, so the segments keep their widths when the
    // choice moves. A title 24.3 wide gives 25 + 22 = 47.
    QSize sizeHint() const override
    {
        QFont font = AppFont::interface(12, QFont::Medium);
        return QSize(int(std::ceil(QFontMetricsF(font).horizontalAdvance(text()))) + 22, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The selected ground stays 2 points inside the segment, so the shared ground shows around
        // it. Its radius of 5 is the outer 7 less those 2, which keeps the corners parallel.
        if (isChecked())
            drawGround(&painter, QRectF(rect()).adjusted(2, 2, -2, -2), 5,
                       SystemColor::textBackground().resolve(this), primary(0.12).resolve(this),
                       0.5);
        painter.setFont(AppFont::interface(12, isChecked() ? QFont::DemiBold : QFont::Normal));
        painter.setPen(
            (isChecked() ? SystemColor::label() : SystemColor::secondaryLabel()).resolve(this));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The ground of the format choice's segments.
class Segments final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawGround(&painter, QRectF(rect()), 7, primary(0.06).resolve(this),
                   primary(0.08).resolve(this), 0.5);
    }
};

// A preview cell: blanks around it and its quotes taken off.
QString shownField(QStringView field)
{
    // Narrows a window over the view from both ends and copies only what is left. A field of
    // nothing but blanks ends with begin equal to end and gives an empty string.
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && (field[begin] == u' ' || field[begin] == u'\t'))
        ++begin;
    while (end > begin && (field[end - 1] == u' ' || field[end - 1] == u'\t'))
        --end;
    QString text = field.sliced(begin, end - begin).toString();
    // The length check keeps a lone quote as it is, since that one character would count as both
    // the opening and the closing quote. Otherwise the outer pair goes and doubled quotes become
    // single: "a ""b""" is shown as a "b". Blanks inside the quotes stay.
    if (text.size() > 1 && text.startsWith(u'"') && text.endsWith(u'"')) {
        text = text.mid(1, text.size() - 2);
        text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return text;
}

// The first cells of one pasted line.
QStringList shownCells(QStringView line, const PastedTable &table)
{
    constexpr qsizetype shownCount = 12;
    // With one column the line isn't searched for the delimiter, so the character can appear in
    // the text without splitting it.
    if (table.columns == 1)
        return {shownField(line)};
    QStringList row;
    qsizetype start = 0;
    // Stops at the twelfth cell without looking at the rest of the line. A delimiter at the very
    // end still gives a last, empty cell: for "a,b," start reaches 4, the size of the line, and
    // the slice there has length 0, which makes three cells.
    while (row.size() < shownCount) {
        const qsizetype next = line.indexOf(table.delimiter, start);
        row.append(shownField(line.sliced(start, (next < 0 ? line.size() : next) - start)));
        if (next < 0)
            break;
        start = next + 1;
    }
    return row;
}

// The word is looked up in the translation context of AppModel, not in this window's, so it reads
// the same as AppModel's own translation of it.
QString fileName(NewTableDraft::Format format)
{
    //: The name of a new table that hasn't been saved; its file name too
    return QCoreApplication::translate("AppModel", "Untitled") + u'.' +
           NewTableDraft::fileExtension(format);
}

} // namespace

NewTableView::NewTableView(AppModel &model, NewTableDraft draft, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_draft(std::move(draft))
{
    setObjectName(QStringLiteral("newTableWindow"));
    setWindowTitle(tr("New Table"));
    setFixedWidth(windowWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The layout holds the window at its size hint, so it can't be resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(makeHeader());
    column->addWidget(new Rule(this));
    column->addWidget(makeMiddle());
    column->addWidget(new Rule(this));
    column->addLayout(makeFooter());
    // Has to come last: it uses the tabs, the format buttons, the tile, the summary, the pages and
    // the Create button without checking that they exist.
    refresh();
}

QWidget *NewTableView::makeHeader()
{
    auto *header = new QWidget(this);
    header->setFixedWidth(windowWidth);
    auto *rows = new QVBoxLayout(header);
    rows->setContentsMargins(inset, 20, inset, 12);
    rows->setSpacing(16);
    rows->addLayout(makeTitleLine(header));
    // Made without a parent; addLayout() below takes it over. The layouts returned by
    // makeTitleLine() and makeFooter() are handed over in the same way.
    auto *second = new QHBoxLayout;
    second->setSpacing(4);
    addSourceTabs(header, second);
    second->addStretch(1);
    second->addWidget(makeFormatChoice(header));
    rows->addLayout(second);
    return header;
}

QHBoxLayout *NewTableView::makeTitleLine(QWidget *header)
{
    auto *first = new QHBoxLayout;
    first->setSpacing(12);
    auto *tile = new Tile(header);
    // Held as a plain QWidget because Tile is local to this source file. refresh() casts it back
    // without a check, so nothing but a Tile may be stored here.
    m_tile = tile;
    first->addWidget(tile);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *title = new QLabel(tr("New Table"), header);
    title->setObjectName(QStringLiteral("newTableTitle"));
    title->setFont(AppFont::interface(AppFont::size(AppFont::TextStyle::title3), QFont::DemiBold));
    lines->addWidget(title);
    m_summary = new QLabel(header);
    m_summary->setObjectName(QStringLiteral("newTableSummary"));
    m_summary->setFont(AppFont::interface(11.5, QFont::Normal, AppFont::Design::monospaced));
    m_summary->setWordWrap(false);
    setInk(m_summary, SystemColor::secondaryLabel());
    lines->addWidget(m_summary);
    first->addLayout(lines);
    first->addStretch(1);
    first->addSpacing(8);
    return first;
}

void NewTableView::addSourceTabs(QWidget *header, QHBoxLayout *line)
{
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    // The number of the source serves as the button's id in the group, which lets a click be
    // turned back into a source and lets tab() and refresh() find the button.
    const auto addTab = [&](const QString &name, const Glyph &glyph, NewTableDraft::Source source,
                            int key) {
        auto *tab = new SourceTab(name, glyph, header);
        tab->setObjectName(source == NewTableDraft::Source::empty ? QStringLiteral("emptyRowsTab")
                                                                  : QStringLiteral("clipboardTab"));
        //: The help of a source tab: its title, then its key
        tab->setToolTip(tr("%1 (Ctrl+%2)").arg(name).arg(key));
        m_tabs->addButton(tab, int(source));
        line->addWidget(tab);
        // The digit keys follow one another from Key_0, so key 1 gives Ctrl+1. The shortcut sets
        // the source directly, and refresh() then checks the matching tab.
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + key)), this);
        connect(shortcut, &QShortcut::activated, this, [this, source] { setSource(source); });
    };
    //: New Table: start with empty rows
    addTab(tr("Empty Rows"), Icons::rows(), NewTableDraft::Source::empty, 1);
    //: New Table: start with the rows on the clipboard
    addTab(tr("From Clipboard"), Icons::clipboard(), NewTableDraft::Source::clipboard, 2);
    // idClicked comes from clicks, not from setChecked(), so the checking done in refresh()
    // doesn't lead back into setSource().
    connect(m_tabs, &QButtonGroup::idClicked, this,
            [this](int id) { setSource(NewTableDraft::Source(id)); });
}

QWidget *NewTableView::makeFormatChoice(QWidget *header)
{
    auto *segments = new Segments(header);
    segments->setObjectName(QStringLiteral("formatChoice"));
    segments->setAccessibleName(tr("Format"));
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    m_formats = new QButtonGroup(this);
    m_formats->setExclusive(true);
    for (const NewTableDraft::Format format :
         {NewTableDraft::Format::csv, NewTableDraft::Format::tsv, NewTableDraft::Format::json}) {
        // The title is the file extension in capitals, so a segment and the ending of the file
        // name in the summary come from one place.
        auto *segment = new Segment(NewTableDraft::fileExtension(format).toUpper(), segments);
        m_formats->addButton(segment, int(format));
        segmentRow->addWidget(segment);
    }
    connect(m_formats, &QButtonGroup::idClicked, this,
            [this](int id) { setFormat(NewTableDraft::Format(id)); });
    return segments;
}

QWidget *NewTableView::makeMiddle()
{
    m_middle = new QStackedWidget(this);
    m_middle->setObjectName(QStringLiteral("newTableMiddle"));
    // One fixed size for the three pages, so that switching between them doesn't change the height
    // of the window.
    m_middle->setFixedSize(windowWidth, middleHeight + 2 * inset);
    m_middle->addWidget(makeEditorPage());
    m_middle->addWidget(makePreviewPage());
    m_middle->addWidget(makeNothingPage());
    return m_middle;
}

QWidget *NewTableView::makeEditorPage()
{
    auto *editorPage = new QWidget(m_middle);
    editorPage->setObjectName(QStringLiteral("columnEditor"));
    auto *editorLayout = new QVBoxLayout(editorPage);
    editorLayout->setContentsMargins(inset, inset, inset, inset);
    // The editor gets the draft by reference, so its edits are already in m_draft when changed()
    // arrives and refresh() only has to show them.
    m_columns = new NewTableColumns(m_draft, editorPage);
    editorLayout->addWidget(m_columns);
    connect(m_columns, &NewTableColumns::changed, this, &NewTableView::refresh);
    // Answers Return in the last column's name. False tells the editor that nothing was made;
    // otherwise the button is clicked, so the keyboard goes through the same create() as the
    // mouse.
    m_columns->finishing = [this] {
        if (!canCreate())
            return false;
        m_create->click();
        return true;
    };
    return editorPage;
}

QWidget *NewTableView::makePreviewPage()
{
    auto *previewPage = new QWidget(m_middle);
    previewPage->setObjectName(QStringLiteral("clipboardPreview"));
    auto *previewLayout = new QVBoxLayout(previewPage);
    previewLayout->setContentsMargins(inset, inset, inset, inset);
    m_grid = new PastedGrid;
    auto *well = new Well(m_grid, previewPage);
    well->area()->setObjectName(QStringLiteral("pastedPreview"));
    well->area()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    well->area()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    previewLayout->addWidget(well);
    // Kept because refresh() selects the page by its widget, not by its index in the stack.
    m_preview = previewPage;
    return previewPage;
}

QWidget *NewTableView::makeNothingPage()
{
    m_nothing = new QWidget(m_middle);
    m_nothing->setObjectName(QStringLiteral("noClipboardTable"));
    auto *nothing = new QVBoxLayout(m_nothing);
    nothing->setSpacing(10);
    nothing->addStretch(1);
    auto *icon = new Icon(Icons::clipboard(),
                          QFontMetricsF(AppFont::interface(26, QFont::Light)).height(), m_nothing);
    setInk(icon, SystemColor::tertiaryLabel());
    nothing->addWidget(icon, 0, Qt::AlignHCenter);
    auto *note = new QLabel(tr("No rows on the clipboard"), m_nothing);
    setInk(note, SystemColor::secondaryLabel());
    nothing->addWidget(note, 0, Qt::AlignHCenter);
    m_readAgain = new QPushButton(tr("Read Again"), m_nothing);
    m_readAgain->setObjectName(QStringLiteral("readAgain"));
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would then take Return from Create Table. Cancel is set the same way.
    m_readAgain->setAutoDefault(false);
    connect(m_readAgain, &QPushButton::clicked, this, &NewTableView::readAgain);
    nothing->addWidget(m_readAgain, 0, Qt::AlignHCenter);
    nothing->addStretch(1);
    return m_nothing;
}

QHBoxLayout *NewTableView::makeFooter()
{
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(inset, 14, inset, 14);
    footer->setSpacing(8);
    footer->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &NewTableView::reject);
    m_create = new QPushButton(tr("Create Table"), this);
    m_create->setObjectName(QStringLiteral("createTable"));
    // Return pressed in a widget that doesn't use the key itself ends up here.
    m_create->setDefault(true);
    prominentButton(m_create, Brand::tint);
    connect(m_create, &QPushButton::clicked, this, &NewTableView::create);
    footer->addWidget(m_cancel);
    footer->addWidget(m_create);
    return footer;
}

QList<QStringList> NewTableView::cells(const PastedTable &table)
{
    constexpr qsizetype shownLines = 9;
    QList<QStringList> rows;
    // A view of the table's own text: lines and fields are cut from it without copying, and only
    // the cells shown become strings.
    const QStringView text(table.text);
    // Only the first lines are looked at, however large the pasted text.
    qsizetype at = 0;
    // Empty lines are skipped and don't count towards the nine. For "a,b\n\n1,2" the line ends are
    // 3, 4 and, with no further break, the size 8; that gives two rows, and at becomes 9, which
    // ends the loop.
    while (at < text.size() && rows.size() < shownLines) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0)
            end = text.size();
        const QStringView line = text.sliced(at, end - at);
        at = end + 1;
        if (!line.isEmpty())
            rows.append(shownCells(line, table));
    }
    return rows;
}

QString NewTableView::summary() const
{
    const QString file = fileName(m_draft.format);
    const QString dot = QStringLiteral(" · ");
    const auto columns = [](qsizetype count) {
        //: New Table window's summary line
        return count == 1 ? tr("1 column") : tr("%1 columns").arg(count);
    };
    if (m_draft.source == NewTableDraft::Source::clipboard) {
        // With no table read there is nothing to count, so the summary is the file name alone.
        if (!m_draft.pasted)
            return file;
        // The first line counts as the header, so 4 lines are 3 rows and a header alone is 0 rows.
        // The lower limit keeps a count of 0 lines from giving -1.
        const qsizetype rows = std::max<qsizetype>(m_draft.pasted->lines - 1, 0);
        //: New Table window's summary line
        const QString count = rows == 1 ? tr("1 row") : tr("%1 rows").arg(QLocale().toString(rows));
        return file + dot + columns(m_draft.pasted->columns) + dot + count;
    }
    //: New Table window's summary line
    const QString count = m_draft.rows == 1 ? tr("1 row") : tr("%1 rows").arg(m_draft.rows);
    return file + dot + columns(m_draft.columns.size()) + dot + count;
}

// The one condition for making a table: refresh() enables the button by it, the editor's Return
// asks it, and create() checks it again after taking in the rows field.
bool NewTableView::canCreate() const
{
    if (m_draft.source == NewTableDraft::Source::clipboard)
        return m_draft.pasted.has_value();
    return !m_draft.columns.isEmpty();
}

QAbstractButton *NewTableView::tab(NewTableDraft::Source source) const
{
    return m_tabs->button(int(source));
}

QAbstractButton *NewTableView::formatButton(NewTableDraft::Format format) const
{
    return m_formats->button(int(format));
}

QWidget *NewTableView::middle() const
{
    return m_middle->currentWidget();
}

// Changes only the choice. The columns and the pasted table both stay in the draft, so going to
// the other tab and back loses neither.
void NewTableView::setSource(NewTableDraft::Source source)
{
    m_draft.source = source;
    refresh();
}

void NewTableView::setFormat(NewTableDraft::Format format)
{
    m_draft.format = format;
    // The editor shows its kind menus only under JSON and isn't told of a format set here, so it
    // has to be redrawn explicitly; refresh() doesn't do that.
    m_columns->refresh();
    refresh();
}

void NewTableView::readAgain()
{
    const std::optional<QString> text = m_model.dialogs().clipboardText();
    // A clipboard without text clears the table read before, and refresh() then shows the page
    // with the note instead of old rows.
    m_draft.pasted = text ? PastedTable::from(*text) : std::nullopt;
    refresh();
}

void NewTableView::create()
{
    // A number may still stand in the rows field without having been taken. This has to come
    // before the check and the copy, or the table would be made with the previous count.
    m_columns->takeRowsField();
    if (!canCreate())
        return;
    // The copy and the reference to the model are taken before the model's draft is cleared, so
    // the making doesn't read this window's members afterwards.
    const NewTableDraft made = m_draft;
    AppModel &model = m_model;
    model.setNewTable(std::nullopt);
    // The making outlives this window.
    QCoro::connect(model.createTable(made), &model, [] {});
    QDialog::accept();
}

void NewTableView::reject()
{
    m_model.setNewTable(std::nullopt);
    QDialog::reject();
}

void NewTableView::showEvent(QShowEvent *event)
{
    // Once, when the window first shows: the first column's name takes the keys.
    if (!m_focusGiven) {
        // Set whatever the source is, so a window first shown with the clipboard doesn't pull the
        // focus into a name when it is shown again later.
        m_focusGiven = true;
        if (m_draft.source == NewTableDraft::Source::empty && !m_draft.columns.isEmpty())
            m_columns->focus(m_draft.columns.first().id);
    }
    QDialog::showEvent(event);
}

void NewTableView::refresh()
{
    const bool empty = m_draft.source == NewTableDraft::Source::empty;
    // The groups are exclusive, so checking one button unchecks the one selected before.
    if (QAbstractButton *selected = m_tabs->button(int(m_draft.source)))
        selected->setChecked(true);
    for (QAbstractButton *each : m_tabs->buttons())
        each->update();
    if (QAbstractButton *format = m_formats->button(int(m_draft.format)))
        format->setChecked(true);
    static_cast<Tile *>(m_tile)->setJSON(m_draft.format == NewTableDraft::Format::json);
    m_summary->setText(summary());
    if (empty) {
        // The stack knows the page, not the editor inside it, so the page is reached as the
        // editor's parent.
        m_middle->setCurrentWidget(m_columns->parentWidget());
    } else if (m_draft.pasted) {
        // The grid is filled only when its page is about to be shown; a table that has just been
        // read again replaces the earlier rows here.
        m_grid->setRows(cells(*m_draft.pasted));
        m_middle->setCurrentWidget(m_preview);
    } else {
        m_middle->setCurrentWidget(m_nothing);
    }
    m_create->setEnabled(canCreate());
}
