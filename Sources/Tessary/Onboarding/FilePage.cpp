/*
 * Paints a small picture of a file in one of four formats: a page with a turned corner, a name
 * badge, sample contents and the file endings below. paintEvent() works from back to front:
 * shadow, ground, contents clipped to the page, fold, outline, endings. paintInside() draws the
 * badge first, since its lower edge decides where the contents start, then hands over to the
 * painting for the kind. CSV, Parquet and Excel show the same rows() in their own ways, while JSON
 * has its own lines.
 */
#include "Onboarding/FilePage.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Look/Theme.h"
#include "Views/Ground.h"

#include <QPainter>
#include <QtMath>

namespace {

// The platform's tangent arc for the square corners of these shapes: from the current point
// toward corner, turning toward next, with this radius.
void arcTo(QPainterPath &path, const QPointF &corner, const QPointF &next, qreal radius)
{
    // The path must already have a point, since its current position tells from which side the
    // corner is reached.
    const QPointF from = path.currentPosition();
    auto toward = [](const QPointF &a, const QPointF &b, qreal length) {
        const QPointF d = b - a;
        const qreal norm = std::hypot(d.x(), d.y());
        // Two equal points give no direction, so the result is a itself and nothing is divided by
        // zero.
        return norm > 0 ? a + d * (length / norm) : a;
    };
    // At a right angle the arc touches both sides at the radius from the corner. For corner (0,
    // 0), reached from (0, 80) and turning toward (86, 0) with radius 10, it runs from (0, 10) to
    // (10, 0). The length is not limited here, so both sides must be at least as long as the
    // radius.
    const QPointF start = toward(corner, from, radius);
    const QPointF end = toward(corner, next, radius);
    path.lineTo(start);
    // A quarter circle as a cubic.
    constexpr qreal k = 0.5523;
    // Each control point lies 0.5523 of the way from an end to the corner: (0, 4.477) and (4.477,
    // 0) in that example.
    path.cubicTo(start + (corner - start) * k, end + (corner - end) * k, end);
}

const QFont &mono()
{
    // Made at the first call and shared by measuring and drawing, so that both use the same font.
    static const QFont font = SystemFont::monospaced(10, QFont::Normal);
    return font;
}

// Takes its font by value, so the shared one from mono() stays as it is.
QFont bold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

// The step from one line of contents to the next in all four formats; the twelve rows take 192.
constexpr qreal lineHeight = 16;

} // namespace

QPainterPath PageShape::path(const QRectF &rect) const
{
    const qreal c = corner;
    QPainterPath path;
    // Starts in the middle of the left side, so that the first arc has a straight side to come
    // from, and goes clockwise. Closing the path joins the last arc to this point.
    path.moveTo(rect.left(), rect.center().y());
    arcTo(path, rect.topLeft(), QPointF(rect.center().x(), rect.top()), 10);
    // The top right corner is cut straight. With a corner of 26, a right edge at 171.5 and a top
    // at 0.5, the cut runs from (145.5, 0.5) to (171.5, 26.5).
    path.lineTo(rect.right() - c, rect.top());
    path.lineTo(rect.right(), rect.top() + c);
    arcTo(path, rect.bottomRight(), QPointF(rect.center().x(), rect.bottom()), 10);
    arcTo(path, rect.bottomLeft(), QPointF(rect.left(), rect.center().y()), 10);
    path.closeSubpath();
    return path;
}

QPainterPath TurnedCorner::path(const QRectF &rect) const
{
    QPainterPath path;
    path.moveTo(rect.topLeft());
    // This diagonal falls on the page's cut when rect is a square of the cut's size at the page's
    // top right. The rounded tip then points down and left, into the page.
    path.lineTo(rect.bottomRight());
    arcTo(path, rect.bottomLeft(), rect.topLeft(), 6);
    path.closeSubpath();
    return path;
}

const QList<FilePage::Kind> &FilePage::kinds()
{
    static const QList<Kind> list = {Kind::csv, Kind::json, Kind::parquet, Kind::excel};
    return list;
}

QString FilePage::name(Kind kind)
{
    // There is no default, so a compiler that checks enum switches can point out a kind without a
    // name. The return below covers a value outside the four cases.
    switch (kind) {
    case Kind::csv: return QStringLiteral("CSV");
    case Kind::json: return QStringLiteral("JSON");
    case Kind::parquet: return QStringLiteral("Parquet");
    case Kind::excel: return QStringLiteral("Excel");
    }
    return {};
}

QString FilePage::endings(Kind kind)
{
    switch (kind) {
    case Kind::csv: return QStringLiteral(".csv .tsv .txt");
    case Kind::json: return QStringLiteral(".json .jsonl");
    case Kind::parquet: return QStringLiteral(".parquet");
    case Kind::excel: return QStringLiteral(".xlsx .xls");
    }
    return {};
}

DynamicColor FilePage::color(Kind kind)
{
    switch (kind) {
    case Kind::csv: return Brand::tint();
    case Kind::json: return SystemColor::orange();
    case Kind::parquet: return SystemColor::purple();
    case Kind::excel: return SystemColor::green();
    }
    return Brand::tint();
}

const QList<QStringList> &FilePage::rows()
{
    // Row 0 is the header, and each row needs three cells, as paintParquet() indexes them without
    // a check. The order matters too: paintExcelLine() marks Oslo by its position, 3.
    static const QList<QStringList> list = {
        {QStringLiteral("id"), QStringLiteral("city"), QStringLiteral("total")},
        {QStringLiteral("1041"), QStringLiteral("Lahore"), QStringLiteral("120.50")},
        {QStringLiteral("1042"), QStringLiteral("Lima"), QStringLiteral("86.00")},
        {QStringLiteral("1043"), QStringLiteral("Oslo"), QStringLiteral("42.10")},
        {QStringLiteral("1044"), QStringLiteral("Cork"), QStringLiteral("310.00")},
        {QStringLiteral("1045"), QStringLiteral("Bonn"), QStringLiteral("18.75")},
        {QStringLiteral("1046"), QStringLiteral("Kyoto"), QStringLiteral("64.20")},
        {QStringLiteral("1047"), QStringLiteral("Quito"), QStringLiteral("95.00")},
        {QStringLiteral("1048"), QStringLiteral("Accra"), QStringLiteral("27.40")},
        {QStringLiteral("1049"), QStringLiteral("Porto"), QStringLiteral("73.90")},
        {QStringLiteral("1050"), QStringLiteral("Dakar"), QStringLiteral("51.60")},
        {QStringLiteral("1051"), QStringLiteral("Turin"), QStringLiteral("88.00")}};
    return list;
}

const QList<FilePage::JSONLine> &FilePage::json()
{
    // A line is an indent level, a key that may be empty and the rest, kept apart so that the key
    // can have its own colour. The values are those of the first two records in rows(), with
    // 120.50 and 86.00 written as the numbers 120.5 and 86.
    static const QList<JSONLine> list = {
        {0, {}, QStringLiteral("{")},
        {1, QStringLiteral("\"orders\""), QStringLiteral(": [")},
        {2, {}, QStringLiteral("{")},
        {3, QStringLiteral("\"id\""), QStringLiteral(": 1041,")},
        {3, QStringLiteral("\"city\""), QStringLiteral(": \"Lahore\",")},
        {3, QStringLiteral("\"total\""), QStringLiteral(": 120.5")},
        {2, {}, QStringLiteral("},")},
        {2, {}, QStringLiteral("{")},
        {3, QStringLiteral("\"id\""), QStringLiteral(": 1042,")},
        {3, QStringLiteral("\"city\""), QStringLiteral(": \"Lima\",")},
        {3, QStringLiteral("\"total\""), QStringLiteral(": 86")},
        {2, {}, QStringLiteral("},")}};
    return list;
}

FilePage::FilePage(Kind kind, Look &look, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_look(look)
{
    setAccessibleName(name(kind));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (auto changed : {&Look::themeChanged, &Look::appearanceChanged})
        connect(&look, changed, this, qOverload<>(&QWidget::update));
}

QSize FilePage::sizeHint() const
{
    const QFont under = SystemFont::monospaced(11.5, QFont::Normal);
    // The page, a gap of 11 and one line of endings with 1 to spare. paintEvent() places the
    // endings by the same figures, so the two must change together.
    return {172, qCeil(pageHeight + 11 + QFontMetricsF(under).height() + 1)};
}

QSize FilePage::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

void FilePage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    const bool dark = isDark(colors);
    // The inset of 0.5 leaves room for the outline, and the 4 taken off the height leaves some for
    // the shadow below.
    const QRectF page(0.5, 0.5, width() - 1, pageHeight - 4);
    const QPainterPath outline = PageShape{26}.path(page);

    // A soft shadow a little below the page.
    const QPainterPath below = outline.translated(0, 3);
    // Seven strokes, the widest first, add up to a shadow that is darkest near the edge. Ring 7 is
    // 14 wide with an alpha of 1 out of 255, ring 1 is 2 wide with an alpha of 6. The page is
    // painted afterwards, over the part that falls inside it.
    for (int ring = 7; ring >= 1; --ring) {
        painter.setPen(QPen(QColor(0, 0, 0, qRound(255 * 0.1 * (8 - ring) / 8 / 4)), ring * 2,
                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(below);
    }

    painter.save();
    // Contents too wide or too long for the page end at its outline, the cut corner included. The
    // clip is lifted before the outline is drawn, so that line keeps its full width.
    painter.setClipPath(outline);
    painter.fillRect(page, m_look.tableGround().resolve(colors));
    // A white wash sets the page off from the table's ground: an alpha of 13 out of 255 in dark,
    // 128 in light.
    painter.fillRect(page, QColor(255, 255, 255, qRound(255 * (dark ? 0.05 : 0.5))));
    paintInside(painter, page);
    painter.restore();

    const QColor kind = color(m_kind).resolve(colors);
    QColor fold = kind;
    fold.setAlphaF(0.28f);
    painter.setPen(Qt::NoPen);
    // The square's side is the 26 given to PageShape above; with another size the fold would no
    // longer meet the cut edge.
    painter.fillPath(TurnedCorner{}.path(QRectF(page.right() - 26, page.top(), 26, 26)), fold);
    painter.setPen(QPen(SystemColor::label().withAlpha(0.14).resolve(colors), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    const QFont under = SystemFont::monospaced(11.5, QFont::Normal);
    painter.setFont(under);
    painter.setPen(SystemColor::secondaryLabel().resolve(colors));
    painter.drawText(QRectF(0, pageHeight + 11, width(), QFontMetricsF(under).height() + 1),
                     Qt::AlignHCenter | Qt::AlignTop, endings(m_kind));
}

namespace {

// The baseline of the line at lineTop, its text centred on the line.
qreal baselineAt(qreal lineTop)
{
    const QFontMetricsF metrics(mono());
    // With an ascent of 9 and a descent of 3 the baseline lies 11 below lineTop, so the text runs
    // from 2 to 14 in the 16 of the line. Bold text is placed by the same metrics.
    return lineTop + (lineHeight + metrics.ascent() - metrics.descent()) / 2;
}

// Draws text from x on the baseline y, and moves x past it.
void drawRun(QPainter &painter, qreal &x, qreal y, const QString &text, const QFont &font,
             const QColor &ink)
{
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPointF(x, y), text);
    // x is the caller's own variable, so runs drawn in turn join without a gap. An empty text
    // leaves it where it was.
    x += QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

void FilePage::paintInside(QPainter &painter, const QRectF &page) const
{
    // With the page's top at 0.5 the badge lies from 14.5 to 33.5 and the contents start at 44.5.
    const qreal top = paintBadge(painter, page).bottom() + 11;
    // The Excel grid begins at the page's edge with its row numbers; the other kinds keep a margin
    // of 14.
    const QPointF origin(page.left() + (m_kind == Kind::excel ? 0 : 14), top);
    switch (m_kind) {
    case Kind::csv: paintCSV(painter, origin); break;
    case Kind::json: paintJSON(painter, origin); break;
    case Kind::parquet: paintParquet(painter, origin); break;
    case Kind::excel:
        // The column letters are the grid's first line. Their position of -1 matches neither the
        // header row, 0, nor the chosen row, 3.
        paintExcelLine(painter,
                       {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                       true, -1, origin);
        // The letters take one line, so each row sits one line lower than its index and is
        // numbered from 1: Oslo, at index 3, has the number 4 and lies 64 below the origin.
        for (int index = 0; index < rows().size(); ++index)
            paintExcelLine(painter, QStringList{QString::number(index + 1)} + rows()[index], false,
                           index, origin + QPointF(0, (index + 1) * lineHeight));
        break;
    }
}

QRectF FilePage::paintBadge(QPainter &painter, const QRectF &page) const
{
    // The name badge, on the kind colour's gradient.
    const QPalette &colors = palette();
    const QFont badgeFont = SystemFont::proportional(11, QFont::Bold);
    const QFontMetricsF badgeMetrics(badgeFont);
    const QRectF badge(page.left() + 14, page.top() + 14,
                       badgeMetrics.horizontalAdvance(name(m_kind)) + 14, 19);
    QPainterPath badgeShape;
    badgeShape.addRoundedRect(badge, 6, 6);
    painter.fillPath(badgeShape, standardGradient(color(m_kind).resolve(colors), badge));
    painter.setFont(badgeFont);
    // The CSV badge lies on the tint, so its ink is asked of the theme; the orange, purple and
    // green badges take white.
    painter.setPen(m_kind == Kind::csv ? Themes::selectionInk(m_look.theme()).resolve(colors)
                                       : QColor(Qt::white));
    painter.drawText(badge, Qt::AlignCenter, name(m_kind));
    return badge;
}

void FilePage::paintCSV(QPainter &painter, QPointF origin) const
{
    const QPalette &colors = palette();
    const QColor kind = color(m_kind).resolve(colors);
    const QColor primary = SystemColor::label().resolve(colors);
    const QColor secondary = SystemColor::secondaryLabel().resolve(colors);
    for (int index = 0; index < rows().size(); ++index) {
        const bool header = index == 0;
        const QFont font = header ? bold(mono()) : mono();
        qreal x = origin.x();
        const qreal y = baselineAt(origin.y() + index * lineHeight);
        const QStringList &cells = rows()[index];
        for (int cell = 0; cell < cells.size(); ++cell) {
            // The comma comes before each cell but the first, so no line ends in one.
            if (cell > 0)
                drawRun(painter, x, y, QStringLiteral(","), font, kind);
            drawRun(painter, x, y, cells[cell], font, header ? primary : secondary);
        }
    }
}

void FilePage::paintJSON(QPainter &painter, QPointF origin) const
{
    const QPalette &colors = palette();
    const QColor kind = color(m_kind).resolve(colors);
    const QColor secondary = SystemColor::secondaryLabel().resolve(colors);
    for (int index = 0; index < json().size(); ++index) {
        const JSONLine &line = json()[index];
        qreal x = origin.x();
        const qreal y = baselineAt(origin.y() + index * lineHeight);
        // The indent is a run of spaces, two for each level, which moves x on: level 3 gives six.
        // A line without a key then draws an empty run and goes straight on to the rest.
        drawRun(painter, x, y, QString(line.indent * 2, u' '), mono(), secondary);
        drawRun(painter, x, y, line.key, mono(), kind);
        drawRun(painter, x, y, line.rest, mono(), secondary);
    }
}

// Three columns, each a tinted block, as a column store keeps them.
void FilePage::paintParquet(QPainter &painter, QPointF origin) const
{
    const QPalette &colors = palette();
    const QColor kind = color(m_kind).resolve(colors);
    const QColor secondary = SystemColor::secondaryLabel().resolve(colors);
    const qreal top = origin.y();
    qreal x = origin.x();
    for (int column = 0; column < 3; ++column) {
        // Measured in bold for all rows, because the header is drawn bold and may be the widest
        // text of its column.
        qreal widest = 0;
        for (const QStringList &row : rows())
            widest = std::max(widest, QFontMetricsF(bold(mono())).horizontalAdvance(row[column]));
        // Leaves 6 on each side of the text and 3 above and below the rows, so twelve rows give a
        // height of 198. With a widest text of 36 and x at 14.5 the block ends at 62.5, and the
        // next one starts at 68.5.
        const QRectF block(x, top, widest + 12, rows().size() * lineHeight + 6);
        QColor ground = kind;
        ground.setAlphaF(0.1f);
        QPainterPath shape;
        shape.addRoundedRect(block, 5, 5);
        painter.fillPath(shape, ground);
        for (int index = 0; index < rows().size(); ++index) {
            // drawRun() moves the x it is given, so each cell gets a fresh one and the column's
            // own x stays put.
            qreal cellX = x + 6;
            const bool header = index == 0;
            drawRun(painter, cellX, baselineAt(top + 3 + index * lineHeight), rows()[index][column],
                    header ? bold(mono()) : mono(), header ? kind : secondary);
        }
        x = block.right() + 6;
    }
}

void FilePage::paintExcelLine(QPainter &painter, const QStringList &cells, bool heading, int at,
                              QPointF origin) const
{
    const QPalette &colors = palette();
    const QColor kind = color(m_kind).resolve(colors);
    const QColor primary = SystemColor::label().resolve(colors);
    const QColor secondary = SystemColor::secondaryLabel().resolve(colors);
    const QColor rule = SystemColor::label().withAlpha(0.09).resolve(colors);
    // The row number and the three data columns add up to 172, the width that sizeHint() asks for.
    static const qreal widths[] = {24, 46, 50, 52};
    qreal x = origin.x();
    for (int c = 0; c < std::min<qsizetype>(4, cells.size()); ++c) {
        const QRectF cell(x, origin.y(), widths[c], lineHeight);
        // The line of letters and the column of row numbers share one style: small centred text on
        // a faint ground.
        const bool headingCell = heading || c == 0;
        if (headingCell)
            painter.fillRect(cell, SystemColor::label().withAlpha(0.05).resolve(colors));
        QFont font = headingCell ? SystemFont::proportional(9, QFont::Normal) : mono();
        const bool header = !headingCell && at == 0;
        if (header)
            font = bold(font);
        painter.setFont(font);
        painter.setPen(header ? primary : secondary);
        const QRectF text = headingCell ? cell : cell.adjusted(5, 0, -5, 0);
        // Column 3 holds the totals, set to the right so that their decimals line up.
        const Qt::Alignment align = headingCell ? Qt::AlignCenter
                                    : c == 3    ? Qt::AlignRight | Qt::AlignVCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter;
        painter.drawText(text, align, cells[c]);
        // A cell draws its lower and right rules and leaves the other two to its neighbours, so no
        // rule is doubled.
        painter.fillRect(QRectF(cell.left(), cell.bottom() - 0.5, cell.width(), 0.5), rule);
        painter.fillRect(QRectF(cell.right() - 0.5, cell.top(), 0.5, cell.height()), rule);
        // The one chosen cell: Oslo.
        if (c == 2 && at == 3) {
            // c counts the row number as 0, so 2 is the city. Half of the 1.5 pen is 0.75, and the
            // inset of that size keeps the frame inside the cell.
            painter.setPen(QPen(kind, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(0.75, 0.75, -0.75, -0.75));
        }
        x += widths[c];
    }
}
