#pragma once

#include "Look/AttributedText.h"
#include "Palette/PaletteModel.h"

#include <QRectF>

class QPainter;
class QPalette;

// One result of the palette as drawn: the item's icon, its title with the matched characters in
// bold, and its detail at the right; on the tint's gradient, in white, when selected.
class PaletteRow final {
public:
    PaletteRow(const PaletteModel::Match &match, bool isSelected);

    static constexpr qreal height = 34;

    // The title in runs, each matched character (a grapheme) in the bold system font; positions
    // past the end are ignored, and a position listed twice counts once.
    AttributedText title() const;
    // The title shortened in its middle to fit width: the characters kept keep their weight.
    AttributedText title(qreal width) const;
    // The detail with even digits, shortened at its head to fit width.
    AttributedText detail(qreal width) const;

    // Where the parts go in a row's rectangle.
    struct Layout {
        QRectF symbol;
        QRectF title;
        QRectF detail;
    };
    Layout layout(const QRectF &rect) const;
    void paint(QPainter *painter, const QRectF &rect, const QPalette &palette) const;

private:
    QFont titleFont() const;
    DynamicColor ink() const;
    DynamicColor detailInk() const;

    PaletteModel::Match m_match;
    bool m_isSelected;
};
