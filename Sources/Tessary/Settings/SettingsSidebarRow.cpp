/*
 * Measures and paints a sidebar row and its leading tile directly, without child widgets. The
 * row's height follows from its width: heightForWidth() adds up the title and the wrapped detail,
 * and paintEvent() lays the texts out again with the same helpers, so the room asked for and the
 * room used agree. Colours are resolved while painting, which is why a change of theme needs no
 * more than an update().
 */
#include "Settings/SettingsSidebarRow.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>

namespace {

// Insets of the row's content, inside its rounded ground.
constexpr int sideInset = 8;
constexpr int edgeInset = 5;
constexpr int tileGap = 12;
constexpr int lineGap = 1;

// Lays a text out in lines of a width, a long word broken where it must; the height it takes.
qreal wrap(QTextLayout &layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    // createLine() gives an invalid line once the text is used up. The width must be set before
    // the height is read, since it decides what the line holds.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, height});
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

SettingsTile::SettingsTile(const Glyph &glyph, const DynamicColor &tint, qreal size,
                           QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_tint(tint)
    , m_size(size)
{
    // Needs m_size, which the initializer list has already set.
    setFixedSize(sizeHint());
    setAccessibleName(QString());
}

QSize SettingsTile::sizeHint() const
{
    // One more unit of height than width leaves room for the shadow below the square: a size of 24
    // gives 24 by 25.
    const int side = qCeil(m_size);
    return {side, side + 1};
}

void SettingsTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(&painter, {0, 0}, m_size, m_glyph, m_tint.resolve(this));
}

void SettingsTile::draw(QPainter *painter, QPointF at, qreal size, const Glyph &glyph,
                        const QColor &tint)
{
    // Saved and restored because the row draws the tile with its own painter and goes on using it
    // afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF square(at, QSizeF(size, size));
    const qreal corner = radius(size);
    QPainterPath shape;
    shape.addRoundedRect(square, corner, corner);

    // The shadow: the shape again, half a point lower, faintly black.
    painter->fillPath(shape.translated(0, 0.5), QColor(0, 0, 0, qRound(0.22 * 255)));

    // The upper end keeps 92% of the tint's opacity, so a little of what lies beneath shows
    // through there.
    QColor top = tint;
    top.setAlphaF(tint.alphaF() * 0.92);
    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, tint);
    painter->fillPath(shape, fill);

    // The rim shows along the upper edge and fades out by the middle.
    QPainterPath rim;
    // Half the pen's width inwards, so that the stroke of width 1 stays within the square. The
    // corner shrinks by the same half to stay parallel to the outer one, and is held at 0 for very
    // small tiles.
    const QRectF inner = square.adjusted(0.5, 0.5, -0.5, -0.5);
    rim.addRoundedRect(inner, std::max<qreal>(corner - 0.5, 0), std::max<qreal>(corner - 0.5, 0));
    QLinearGradient fade(square.topLeft(), square.bottomLeft());
    fade.setColorAt(0, QColor(255, 255, 255, qRound(0.22 * 255)));
    fade.setColorAt(0.5, QColor(255, 255, 255, 0));
    painter->strokePath(rim, QPen(QBrush(fade), 1));

    // A tile of 24 gets a glyph of 15.36, which leaves 4.32 free on each side.
    const qreal side = glyphSide(size);
    const QRectF mark(square.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    glyph.draw(mark, Qt::white, painter);
    painter->restore();
}

SettingsSidebarRow::SettingsSidebarRow(const QString &title, const std::optional<QString> &detail,
                                       const Glyph &glyph, const DynamicColor &tint,
                                       bool isSelected, Look &look, QWidget *parent)
    : QAbstractButton(parent)
    , m_detail(detail)
    , m_glyph(glyph)
    , m_tint(tint)
    , m_look(look)
{
    setText(title);
    setAccessibleName(title);
    if (detail)
        setAccessibleDescription(*detail);
    // Checked is what assistive technology reads as selected; a click never changes it.
    setCheckable(true);
    setChecked(isSelected);
    // A click leaves the keyboard focus where it was, for instance in the search field.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A change of theme redraws a selected row in the new accent and ink at once.
    connect(&look, &Look::themeChanged, this, qOverload<>(&QWidget::update));
}

QColor SettingsSidebarRow::fill() const
{
    // A theme without an accent of its own falls back to the brand's blue.
    return Themes::accent(m_look.theme()).value_or(Brand::blue()).resolve(this);
}

QColor SettingsSidebarRow::titleInk() const
{
    if (isSelected())
        return Themes::selectionInk(m_look.theme()).resolve(this);
    return SystemColor::label().withAlpha(0.86).resolve(this);
}

QFont SettingsSidebarRow::titleFont() const
{
    // The weight depends on the selection, so measuring and painting both have to take the font
    // from here.
    return AppFont::interface(13, isSelected() ? QFont::DemiBold : QFont::Medium);
}

QFont SettingsSidebarRow::detailFont() const
{
    return AppFont::interface(AppFont::size(AppFont::TextStyle::caption), QFont::Normal);
}

qreal SettingsSidebarRow::textWidth(int width) const
{
    // A row 194 wide leaves 194 - 16 - 24 - 12 = 142 for the texts. The lower bound of 1 keeps the
    // line width positive in a row narrower than its insets.
    return std::max<qreal>(width - 2 * sideInset - tileSize - tileGap, 1);
}

int SettingsSidebarRow::detailHeight(int width) const
{
    if (!m_detail)
        return 0;
    QTextLayout layout(*m_detail, detailFont());
    // Rounded up, so that a fraction of a line's height is not cut off.
    return qCeil(wrap(layout, textWidth(width)));
}

int SettingsSidebarRow::heightForWidth(int width) const
{
    int texts = QFontMetrics(titleFont()).height();
    if (m_detail)
        texts += lineGap + detailHeight(width);
    // The taller of tile and texts decides, the tile counted with its shadow: a row is at least 10
    // + 25 = 35 high.
    return 2 * edgeInset + std::max(tileSize + 1, texts);
}

QSize SettingsSidebarRow::sizeHint() const
{
    const int width = 194;
    return {width, heightForWidth(width)};
}

QSize SettingsSidebarRow::minimumSizeHint() const
{
    // The least width is 16 + 24 + 12 + 20 = 72, but the height is the one for the hinted width.
    // Measured at 72, a long detail would wrap into many more lines and force a needlessly tall
    // minimum.
    return {2 * sideInset + tileSize + tileGap + 20, heightForWidth(sizeHint().width())};
}

void SettingsSidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ground = QRectF(rect());
    if (isSelected()) {
        QPainterPath shape;
        shape.addRoundedRect(ground, 9, 9);
        painter.fillPath(shape, fill());
    }

    const QFont title = titleFont();
    const QFontMetricsF titleMetrics(title);
    const qreal width = textWidth(this->width());
    qreal texts = titleMetrics.height();
    // The same sum as in heightForWidth(); a change to one has to be made in the other, or the
    // texts leave the row.
    if (m_detail)
        texts += lineGap + detailHeight(this->width());
    const qreal middle = ground.height() / 2;
    SettingsTile::draw(&painter, {qreal(sideInset), middle - tileSize / 2.0}, tileSize, m_glyph,
                       m_tint.resolve(this));

    const qreal left = sideInset + tileSize + tileGap;
    // Title and detail are centred as one block, so a detail moves the title up from the middle.
    qreal top = middle - texts / 2;
    painter.setFont(title);
    painter.setPen(titleInk());
    const QString line = titleMetrics.elidedText(text(), Qt::ElideRight, width);
    painter.drawText(QRectF(left, top, width, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    if (!m_detail)
        return;
    top += titleMetrics.height() + lineGap;
    const QFont detail = detailFont();
    // A QTextLayout can draw only lines it has laid out, so this one is wrapped again, at the
    // width used for measuring.
    QTextLayout lines(*m_detail, detail);
    wrap(lines, width);
    painter.setPen(SystemColor::secondaryLabel().resolve(this));
    lines.draw(&painter, {left, top});
}
