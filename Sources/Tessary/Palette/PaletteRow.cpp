/*
 * Measures, shortens and draws one match as a row. paint() asks layout() for three rectangles,
 * which come from the natural widths of title and detail, and then asks title(width) and
 * detail(width) for text cut to those rectangles. Both cuts share one binary search,
 * mostThatFit(), which builds candidate texts and measures them. Measuring and drawing must use
 * the same fonts, so both go through the same small font functions.
 */
#include "Palette/PaletteRow.h"

#include "Base/TextRules.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Views/FigureText.h"
#include "Views/Ground.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const QString ellipsis = QStringLiteral("\u2026");

constexpr qreal padding = 12;
constexpr qreal spacing = 10;
constexpr qreal symbolWidth = 20;
constexpr qreal leastGap = 12;

// The text is a view into the match's title or into the ellipsis, so a Character must not outlive
// either string.
struct Character {
    QStringView text;
    bool bold = false;
};

// Always the proportional system face, so matched characters of a monospaced column title change
// face as well as weight.
QFont boldFont()
{
    return SystemFont::proportional(AppFont::size(AppFont::TextStyle::body), QFont::Bold);
}

QFont detailFont()
{
    return AppFont::interface(AppFont::TextStyle::callout);
}

// The characters in runs of one weight.
AttributedText runsOf(const std::vector<Character> &characters, const QFont &font,
                      const DynamicColor &ink)
{
    AttributedText text;
    const QFont bold = boldFont();
    bool lastBold = false;
    for (const Character &character : characters) {
        // Neighbours of equal weight share a run: “orders” matched at 0 and 1 becomes “or” in bold
        // and “ders” in the title's font. lastBold means nothing until a first run exists.
        if (!text.runs.isEmpty() && lastBold == character.bold) {
            text.runs.last().text += character.text;
            continue;
        }
        text.append({character.text.toString(), character.bold ? bold : font, ink, false});
        lastBold = character.bold;
    }
    return text;
}

// The most of count pieces, kept by keep(k), whose text still fits width.
template <typename Keep> qsizetype mostThatFit(qsizetype count, qreal width, Keep keep)
{
    // A binary search, so the width must not shrink as k grows. 0 comes back when nothing larger
    // fits, without being measured. With count 5 and room for 3, it tries 3 (fits), then 4 (too
    // wide), and returns 3.
    qsizetype low = 0;
    qsizetype high = count;
    while (low < high) {
        // Rounded up so that low = middle always advances; rounded down, low 3 and high 4 could
        // loop forever.
        const qsizetype middle = (low + high + 1) / 2;
        // The slack keeps rounding from cutting a text that is given exactly its own width, as
        // layout() does when both fit.
        if (keep(middle).width() <= width + 0.01)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

PaletteRow::PaletteRow(const PaletteModel::Match &match, bool isSelected)
    : m_match(match)
    , m_isSelected(isSelected)
{
}

QFont PaletteRow::titleFont() const
{
    return AppFont::interface(AppFont::TextStyle::body,
                              m_match.item.kind == PaletteModel::Kind::column
                                  ? AppFont::Design::monospaced
                                  : AppFont::Design::standard);
}

DynamicColor PaletteRow::ink() const
{
    return m_isSelected ? SystemColor::white() : SystemColor::label();
}

DynamicColor PaletteRow::detailInk() const
{
    return m_isSelected ? SystemColor::white().withAlpha(0.85) : SystemColor::secondaryLabel();
}

AttributedText PaletteRow::title() const
{
    return title(std::numeric_limits<qreal>::max());
}

AttributedText PaletteRow::title(qreal width) const
{
    const QString &whole = m_match.item.title;
    const QSet<int> bold(m_match.positions.begin(), m_match.positions.end());
    std::vector<Character> characters;
    int at = 0;
    for (const QStringView character : TextRules::characters(whole))
        characters.push_back({character, bold.contains(at++)});
    const QFont font = titleFont();
    const AttributedText full = runsOf(characters, font, ink());
    if (full.width() <= width + 0.01)
        return full;
    // Half the characters kept from the start and half from the end, around an ellipsis.
    const auto keep = [&](qsizetype count) {
        // The start gets the odd character: 5 kept of “customers” gives “cus…rs”. count stays
        // below the number of characters, so the halves cannot overlap.
        std::vector<Character> kept(characters.begin(), characters.begin() + (count + 1) / 2);
        kept.push_back({ellipsis, false});
        kept.insert(kept.end(), characters.end() - count / 2, characters.end());
        return runsOf(kept, font, ink());
    };
    return keep(mostThatFit(qsizetype(characters.size()) - 1, width, keep));
}

AttributedText PaletteRow::detail(qreal width) const
{
    const QString &whole = m_match.item.detail;
    const QFont font = detailFont();
    const AttributedText full = FigureText::styled(whole, font, detailInk());
    if (full.width() <= width + 0.01)
        return full;
    // The end kept: a folder's last names, a count's figures.
    const std::vector<QStringView> characters = TextRules::characters(whole);
    const auto keep = [&](qsizetype count) {
        // The distance between the two pointers is the UTF-16 index where the kept end begins, so
        // no character is split. Keeping 2 of “a/b/c” starts at 3 and gives “…/c”. For 0 there is
        // no character to point at, so the string's length stands in.
        const qsizetype from =
            count == 0 ? whole.size()
                       : characters[characters.size() - size_t(count)].data() - whole.data();
        return FigureText::styled(ellipsis + whole.mid(from), font, detailInk());
    };
    return keep(mostThatFit(qsizetype(characters.size()) - 1, width, keep));
}

PaletteRow::Layout PaletteRow::layout(const QRectF &rect) const
{
    Layout parts;
    const qreal left = rect.left() + padding;
    const qreal right = rect.right() - padding;
    parts.symbol = QRectF(left, rect.top(), symbolWidth, rect.height());
    const qreal start = left + symbolWidth + spacing;
    const qreal titleWidth = title().width();
    const qreal detailWidth =
        m_match.item.detail.isEmpty()
            ? 0
            : FigureText::styled(m_match.item.detail, detailFont(), detailInk()).width();
    // A row 600 wide from 0 has right 588 and start 42, so with a detail room is 534. The floor of
    // 0 keeps a very narrow row from giving negative widths.
    const qreal room = std::max<qreal>(0, right - start - (detailWidth > 0 ? leastGap : 0));
    // Each text its own width while both fit; else the shorter keeps its own, up to half.
    qreal forTitle = titleWidth;
    qreal forDetail = detailWidth;
    // With room 534, half is 267: title 400 and detail 200 become 334 and 200; title 400 and
    // detail 300 become 267 each.
    if (titleWidth + detailWidth > room) {
        const qreal half = room / 2;
        if (titleWidth <= half)
            forDetail = room - titleWidth;
        else if (detailWidth <= half)
            forTitle = room - detailWidth;
        else
            forTitle = forDetail = half;
    }
    const qreal lineHeight = title().height();
    const qreal titleTop = rect.center().y() - lineHeight / 2;
    parts.title = QRectF(start, titleTop, forTitle, lineHeight);
    const qreal detailHeight = QFontMetricsF(detailFont()).height();
    parts.detail =
        QRectF(right - forDetail, rect.center().y() - detailHeight / 2, forDetail, detailHeight);
    return parts;
}

void PaletteRow::paint(QPainter *painter, const QRectF &rect, const QPalette &palette) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_isSelected) {
        QPainterPath shape;
        shape.addRoundedRect(rect, 10, 10);
        painter->fillPath(shape, standardGradient(Brand::tint().resolve(palette), rect));
    }
    const Layout parts = layout(rect);
    const QFont symbolFont = AppFont::interface(12, QFont::Medium);
    const qreal side = QFontMetricsF(symbolFont).height();
    const QPointF centre = parts.symbol.center();
    const QColor symbolInk =
        (m_isSelected ? SystemColor::white() : SystemColor::secondaryLabel()).resolve(palette);
    m_match.item.symbol.draw(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                             symbolInk, painter);
    title(parts.title.width()).draw(painter, parts.title, palette);
    if (!m_match.item.detail.isEmpty())
        detail(parts.detail.width()).draw(painter, parts.detail, palette);
    painter->restore();
}
