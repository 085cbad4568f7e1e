/*
 * Draws one grid cell, runs its in-place editor and gives its text to assistive technology. Both
 * show calls record the content and run render, which works out a chip or a text; paint only draws
 * that result, for paintEvent or for another painter. While m_isEditing is set, render and paint
 * return at once, and the endField at the start of each show lifts that. The edited text leaves
 * through fieldEnded and is not put into the cell, so new content needs another show.
 */
#include "Look/GridCell.h"

#include "Look/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

// A plain int is enough, since Qt widgets are made and destroyed on the GUI thread.
int cellsAlive = 0;

// A cell reads as static text whose value is what it shows.
class CellAccessible final : public QAccessibleWidget {
public:
    explicit CellAccessible(GridCell *cell)
        : QAccessibleWidget(cell, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || kind == QAccessible::Name)
            return static_cast<GridCell *>(widget())->accessibleValue();
        return QAccessibleWidget::text(kind);
    }
};

// Qt asks with the object's class name; null leaves the request to other factories or a base
// class. The cast rests on the name test.
QAccessibleInterface *cellAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("GridCell") && object && object->isWidgetType())
        return new CellAccessible(static_cast<GridCell *>(object));
    return nullptr;
}

} // namespace

GridCell::GridCell(QWidget *parent)
    : QWidget(parent)
{
    ++cellsAlive;
    // The initialiser runs once, when the first cell is made.
    static const bool installed = [] {
        QAccessible::installFactory(cellAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

GridCell::~GridCell()
{
    --cellsAlive;
}

int GridCell::alive()
{
    return cellsAlive;
}

void GridCell::show(const std::optional<ValueDisplay> &display, bool alignsRight)
{
    // Has to come before render, which would otherwise return early and keep the old content.
    endField();
    m_display = display;
    m_alignsRight = alignsRight;
    // A cell is reused for values and row numbers. A number left behind would win, as render tests
    // it first.
    m_number.reset();
    render();
}

void GridCell::show(qint64 number)
{
    endField();
    m_display.reset();
    m_alignsRight = true;
    m_number = number;
    render();
}

void GridCell::setBackgroundStyle(BackgroundStyle style)
{
    m_backgroundStyle = style;
    render();
}

void GridCell::render()
{
    // A background style set during editing is only stored; the next render after the edit uses
    // it.
    if (m_isEditing)
        return;
    m_badge.reset();
    m_text.reset();
    const bool emphasized = m_backgroundStyle == BackgroundStyle::emphasized;
    const Qt::Alignment alignment = m_alignsRight ? Qt::AlignRight : Qt::AlignLeft;
    if (m_number) {
        AttributedText text;
        text.alignment = alignment;
        const DynamicColor color = emphasized
                                       ? Themes::selectionInk(Look::shared().theme()).withAlpha(0.8)
                                       : SystemColor::tertiaryLabel();
        // The default locale groups the digits, so row 1234567 reads 1,234,567 in US English.
        text.append(
            {QLocale().toString(*m_number), AppFont::current().font(10.5, QFont::Normal), color});
        m_text = text;
    } else if (m_display) {
        m_badge = ValueLook::tag(*m_display, emphasized);
        if (!m_badge) {
            AttributedText text = ValueLook::text(*m_display, emphasized);
            text.alignment = alignment;
            m_text = text;
        }
    }
    update();
}

QString GridCell::accessibleValue() const
{
    if (m_badge)
        return m_badge->text;
    if (m_text)
        return m_text->plainText();
    return {};
}

void GridCell::paint(QPainter *painter, const QRect &rect, const QPalette &palette) const
{
    if (m_isEditing)
        return;
    const QRectF content = QRectF(rect).adjusted(10, 0, -10, 0);
    if (m_badge) {
        ValueLook::draw(*m_badge, content, m_alignsRight, painter, palette);
    } else if (m_text && m_text->length() > 0) {
        const qreal height = std::ceil(m_text->height());
        // In a cell 26 high with its top at 0, a text 14.2 high counts as 15 and starts at
        // floor(13 - 7.5) = 5, a whole pixel.
        const qreal top = std::floor(rect.top() + rect.height() / 2.0 - height / 2);
        m_text->draw(painter, QRectF(content.left(), top, content.width(), height), palette);
    }
}

void GridCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(&painter, rect(), palette());
}

void GridCell::beginEditing(const std::optional<QString> &text)
{
    // From here paint draws nothing, so the old value does not show through the editor's
    // transparent background.
    m_isEditing = true;
    m_badge.reset();
    auto *editor = new QLineEdit(text.value_or(QString()), this);
    editor->setFrame(false);
    editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    // The local palette hides the widget's function of that name, hence this->.
    palette.setColor(QPalette::Text, SystemColor::label().resolve(this->palette()));
    editor->setPalette(palette);
    editor->setAutoFillBackground(false);
    editor->setAlignment((m_alignsRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    const QFont font = Look::shared().textFont();
    editor->setFont(font);
    if (m_fieldDelegate)
        editor->installEventFilter(m_fieldDelegate);
    connect(editor, &QLineEdit::editingFinished, this, [this, editor] {
        if (m_field == editor)
            Q_EMIT fieldEnded(editor->text());
    });
    m_field = editor;
    placeField();
    editor->show();
    update();
    editor->setFocus(Qt::OtherFocusReason);
}

void GridCell::endField()
{
    m_isEditing = false;
    if (!m_field)
        return;
    // m_field is cleared and the connection cut before hide(), because hiding a focused line edit
    // takes its focus and can make it emit editingFinished; merely reusing the cell would then
    // send fieldEnded.
    QLineEdit *editor = m_field;
    m_field = nullptr;
    if (m_fieldDelegate)
        editor->removeEventFilter(m_fieldDelegate);
    editor->disconnect(this);
    editor->hide();
    // Removed after the event being handled, which may come from the editor itself.
    QTimer::singleShot(0, editor, [editor] { editor->deleteLater(); });
}

void GridCell::placeField()
{
    if (!m_field)
        return;
    // The field keeps the cell's width and stays centred as the cell's height changes.
    const QFontMetricsF metrics(m_field->font());
    const int fieldHeight = int(std::ceil(metrics.ascent() + metrics.descent())) + 2;
    // A cell 100 wide gets a field of 84, 8 free on either side. Below a width of 36 the field
    // stays at 20.
    const int fieldWidth = std::max(width() - 16, 20);
    m_field->setGeometry(8, (height() - fieldHeight) / 2, fieldWidth, fieldHeight);
}

void GridCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeField();
}
