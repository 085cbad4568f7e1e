/*
 * Paints one row of the query shelf by hand and turns mouse input into the signals load, run and
 * remove; it executes no SQL itself. The statement is flattened to its preview once, in the
 * constructor, while fonts, line cuts and the note are worked out again when needed.
 * heightForWidth and paintEvent build on the same paddings, fonts and lineHeight, so the two must
 * change together. The hover state ties the rest together: it shows the floating buttons and tints
 * the background.
 */
#include "Workspace/ShelfRow.h"

#include "Icons.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Views/ClampedLabel.h"
#include "Views/FigureText.h"
#include "Views/GlyphIcon.h"
#include "Views/Surfaces.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int sidePadding = 10;
// Tight enough for the shelf beside an editor of the first height to list several rows whole.
constexpr int endPadding = 5;
constexpr int lineGap = 2;
constexpr int buttonInset = 5;

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029': return true;
    default: return false;
    }
}

// Rounds up so that a row of text is not cut short: a spacing of 13.2 gives 14. Measuring and
// painting both go through here, which keeps them in step.
int lineHeight(const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font).lineSpacing()));
}

// A quiet button of a glyph side points tall in a 20-point frame, at the end of the row.
QToolButton *iconButton(QWidget *holder, QHBoxLayout *row, const Glyph &glyph, qreal side,
                        const QString &tip)
{
    auto *made = new QToolButton(holder);
    made->setAutoRaise(true);
    made->setFixedSize(20, 20);
    made->setIcon(glyphIcon(glyph, side, SystemColor::secondaryLabel()));
    made->setIconSize(QSize(qRound(side), qRound(side)));
    made->setToolTip(tip);
    row->addWidget(made);
    return made;
}

} // namespace

// The preview is made from m_sql, as the parameter has been moved from by then. Members are
// initialised in the order the class declares them, so m_sql must stay declared before m_preview.
ShelfRow::ShelfRow(std::optional<QString> title, QString sql, std::function<QString()> note,
                   bool failed, QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_sql(std::move(sql))
    , m_preview(preview(m_sql))
    , m_note(std::move(note))
    , m_failed(failed)
{
    setObjectName(QStringLiteral("shelfRow"));
    setToolTip(m_sql);
    // The height is held to what sizeHint gives; only the width follows the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);

    // The icons are a line of their 10-point semibold text tall, each in a 20-point frame.
    const QFont iconFont = AppFont::interface(10, QFont::DemiBold);
    const qreal side = QFontMetricsF(iconFont).height();
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const auto button = [&](const Glyph &glyph, const QString &tip) {
        return iconButton(holder, row, glyph, side, tip);
    };
    //: The help of a query shelf row's run button
    m_runButton = button(Icons::play(), tr("Run it"));
    m_removeButton = button(Icons::trash(), m_title
                                                //: The help of a saved query's delete button
                                                ? tr("Delete it")
                                                //: The help of a history entry's forget button
                                                : tr("Forget it"));
    // Signals are chained to signals, so the buttons and the menu reach the same listeners. A left
    // press on a button is taken by the button and does not count as a click on the row as well.
    connect(m_runButton, &QToolButton::clicked, this, &ShelfRow::run);
    connect(m_removeButton, &QToolButton::clicked, this, &ShelfRow::remove);
    m_buttons = new Glass(holder, Glass::Shape::rounded(6), true, this);
    // Hidden explicitly, or showing the row would show the buttons with it; setHovering brings
    // them up.
    m_buttons->hide();
}

std::optional<QString> ShelfRow::note() const
{
    // Calling an empty std::function throws, so a row without a note stops here.
    if (!m_note)
        return std::nullopt;
    return m_note();
}

// Collects the stretches between breaks and joins them: "a", CR LF, LF, "b" gives the lines "a"
// and "b" and so "a b", the empty line between them adding nothing.
QString ShelfRow::preview(const QString &sql)
{
    QStringList lines;
    qsizetype start = 0;
    // Runs one step past the last character, so the end of the text closes the last line just as a
    // break does. The tests against the size keep sql[at] from being read there.
    for (qsizetype at = 0; at <= sql.size(); ++at) {
        if (at < sql.size() && !isLineBreak(sql[at]))
            continue;
        if (at > start)
            lines.append(sql.mid(start, at - start));
        // CR LF is one break.
        if (at + 1 < sql.size() && sql[at] == u'\r' && sql[at + 1] == u'\n')
            ++at;
        start = at + 1;
    }
    return lines.join(u' ');
}

// Both the measured height and the painted lines come from here. A width of 270 leaves 250 for
// text; 15 would leave -5, so the width is kept to at least 1.
QStringList ShelfRow::linesAt(int width) const
{
    return ClampedLabel::lines(m_preview, previewFont(), qMax(1, width - 2 * sidePadding),
                               previewLimit());
}

QStringList ShelfRow::previewLines() const
{
    return linesAt(width());
}

QFont ShelfRow::titleFont() const
{
    QFont font = AppFont::interface(AppFont::TextStyle::callout);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont ShelfRow::previewFont() const
{
    return AppFont::interface(11, QFont::Normal, AppFont::Design::monospaced);
}

QFont ShelfRow::noteFont() const
{
    return AppFont::interface(AppFont::TextStyle::caption2);
}

// Adds up the parts that paintEvent draws, from top to bottom. With a title line of 16, one
// preview line of 14 and no note, that is 5 + 16 + 2 + 14 + 5 + 1 = 43.
int ShelfRow::heightForWidth(int width) const
{
    int height = endPadding;
    if (m_title)
        height += lineHeight(titleFont()) + lineGap;
    height += int(linesAt(width).size()) * lineHeight(previewFont());
    // Room is kept when there is a note function, without calling it, so the height does not
    // depend on what the note says at the moment.
    if (m_note)
        height += lineGap + lineHeight(noteFont());
    // The divider under the row.
    return height + endPadding + 1;
}

QSize ShelfRow::sizeHint() const
{
    // The height is worked out for a width, and the parent's is the best guess before the row is
    // laid out; 270 serves while there is no parent.
    const int width = parentWidget() ? parentWidget()->width() : 270;
    return {width, heightForWidth(width)};
}

// The actions emit the row's own signals, except Copy, which holds its own copy of the statement
// and fills the clipboard directly. The row is the context of these connections, so they end with
// it.
QMenu *ShelfRow::makeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    //: A query shelf row's menu: puts the statement into the SQL editor
    connect(menu->addAction(tr("Put in the Editor")), &QAction::triggered, this, &ShelfRow::load);
    //: A query shelf row's menu: puts the statement into the SQL editor and runs it
    connect(menu->addAction(tr("Run")), &QAction::triggered, this, &ShelfRow::run);
    //: A query shelf row's menu: copies the statement as plain text
    connect(menu->addAction(tr("Copy")), &QAction::triggered, this,
            [sql = m_sql] { QGuiApplication::clipboard()->setText(sql); });
    menu->addSeparator();
    QAction *remove = menu->addAction(m_title
                                          //: A saved query's menu: deletes the saved query
                                          ? tr("Delete")
                                          //: A history entry's menu: removes it from the history
                                          : tr("Forget"));
    connect(remove, &QAction::triggered, this, &ShelfRow::remove);
    return menu;
}

void ShelfRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    // The last pixel line belongs to the divider, so the hover tint stops above it.
    const int body = height() - 1;
    if (m_hovering)
        painter.fillRect(0, 0, width(), body, SystemColor::label().withAlpha(0.06).resolve(this));
    painter.fillRect(sidePadding, body, width() - sidePadding, 1,
                     SystemColor::label().withAlpha(0.08).resolve(this));

    const int textWidth = width() - 2 * sidePadding;
    // y moves down by the same steps that heightForWidth adds up; a step changed in one place only
    // would cut or misplace the text.
    int y = endPadding;
    if (m_title) {
        const QFont font = titleFont();
        painter.setFont(font);
        painter.setPen(SystemColor::label().resolve(this));
        const QFontMetricsF metrics(font);
        painter.drawText(QRectF(sidePadding, y, textWidth, lineHeight(font)),
                         Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(*m_title, Qt::ElideRight, textWidth));
        y += lineHeight(font) + lineGap;
    }
    const QFont font = previewFont();
    painter.setFont(font);
    // Under a title the preview steps back to the secondary colour; without one it is the row's
    // main text.
    painter.setPen(
        (m_title ? SystemColor::secondaryLabel() : SystemColor::label()).resolve(colours));
    for (const QString &line : linesAt(width())) {
        painter.drawText(QRectF(sidePadding, y, textWidth, lineHeight(font)),
                         Qt::AlignLeft | Qt::AlignTop, line);
        y += lineHeight(font);
    }
    if (const std::optional<QString> text = note()) {
        y += lineGap;
        const DynamicColor ink = m_failed ? SystemColor::red() : SystemColor::tertiaryLabel();
        FigureText::styled(*text, noteFont(), ink)
            .draw(&painter, QRectF(sidePadding, y, textWidth, lineHeight(noteFont())), colours);
    }
}

void ShelfRow::setHovering(bool value)
{
    // Nothing is shown, moved or repainted again when the state stays the same.
    if (m_hovering == value)
        return;
    m_hovering = value;
    m_buttons->setVisible(value);
    if (value) {
        placeButtons();
        m_buttons->raise();
    }
    update();
}

// The size comes first because the place is counted back from the right edge: in a row 270 wide,
// buttons 50 wide go to x = 270 - 5 - 50 = 215.
void ShelfRow::placeButtons()
{
    m_buttons->adjustSize();
    m_buttons->move(width() - buttonInset - m_buttons->width(), buttonInset);
}

void ShelfRow::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void ShelfRow::leaveEvent(QEvent *event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void ShelfRow::mousePressEvent(QMouseEvent *event)
{
    // Another button clears the flag, so a right press while the left one is held calls the click
    // off.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ShelfRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release on the row.
    if (m_pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT load();
    // Written after load has been emitted, so whoever handles load must not delete the row
    // directly; deleteLater is fine.
    m_pressed = false;
    event->accept();
}

void ShelfRow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeMenu(this);
    // popup returns at once, so the menu has to outlive this call. It deletes itself on closing;
    // otherwise each one would stay as a child of the row until the row goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ShelfRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The buttons hang on the right edge, which has just moved.
    placeButtons();
}

void ShelfRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The heights depend on the fonts, so the layout has to ask for the size hint again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}
