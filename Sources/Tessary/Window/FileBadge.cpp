/*
 * Paints a rounded square in a kind's colour with that kind's glyph in white on it. The kind is
 * the only state, and the glyph and the colour are looked up from it at each paint. The static
 * functions stand apart from the widget, so other code can ask for a kind, a glyph or a colour
 * without making a badge.
 */
#include "Window/FileBadge.h"

#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Model/Sheet/Sheet.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

FileBadge::FileBadge(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FileBadge::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    update();
}

FileBadge::Kind FileBadge::kindOf(const std::optional<QString> &path)
{
    return fileKind(path);
}

FileBadge::Kind FileBadge::kindOf(const Sheet &sheet)
{
    // Queries and summaries are settled by the sheet's own kind. Only a file's sheet leaves the
    // switch and is judged by its path.
    switch (sheet.kind()) {
    case Sheet::Kind::query: return Kind::query;
    case Sheet::Kind::summary: return Kind::summary;
    case Sheet::Kind::file: break;
    }
    return kindOf(sheet.url());
}

const Glyph &FileBadge::glyph(Kind kind)
{
    switch (kind) {
    case Kind::csv: return Icons::csv();
    case Kind::json: return Role::nested();
    case Kind::parquet: return Icons::columnar();
    case Kind::excel: return Icons::fileSheet();
    case Kind::query: return Role::query();
    case Kind::summary: return Role::summary();
    }
    // Each named kind returns above. A kind added later would end up here and look like csv until
    // it gets its own case, and color() falls back to the tint in the same way.
    return Icons::csv();
}

DynamicColor FileBadge::color(Kind kind)
{
    switch (kind) {
    case Kind::csv: return Brand::tint();
    case Kind::json: return SystemColor::orange();
    case Kind::parquet: return SystemColor::purple();
    case Kind::excel: return SystemColor::green();
    case Kind::query: return SystemColor::pink();
    case Kind::summary: return SystemColor::teal();
    }
    return Brand::tint();
}

void FileBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    // The colour's own gradient: a touch lighter at the top.
    const QColor base = color(m_kind).resolve(palette());
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    // A factor of 118 raises the colour's brightness by 18 percent: a value of 200 becomes 236.
    gradient.setColorAt(0, base.lighter(118));
    gradient.setColorAt(1, base);
    QPainterPath shape;
    shape.addRoundedRect(area, 7, 7);
    painter.fillPath(shape, gradient);
    // In a badge of 24 the icon starts at 12 - 7.5 = 4.5 and ends at 19.5.
    const qreal icon = 15;
    const QRectF frame(area.center().x() - icon / 2, area.center().y() - icon / 2, icon, icon);
    glyph(m_kind).draw(frame, Qt::white, &painter);
}
