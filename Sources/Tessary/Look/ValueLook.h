#pragma once

#include "Look/AttributedText.h"
#include "Look/DynamicColor.h"
#include "Text/ValueDisplay.h"

#include <QList>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <optional>

class QPainter;

// How every kind of value is drawn: fonts and colours of texts, chips ("tags") for booleans,
// labels and empty cells, and when a text counts as a link or a figure.
class ValueLook final {
public:
    ValueLook() = delete;

    // A chip: its text, ground and ink, and a small dot ahead of the text.
    struct Tag {
        QString text;
        DynamicColor fill;
        DynamicColor ink;
        std::optional<DynamicColor> dot;
        friend bool operator==(const Tag &, const Tag &) = default;
    };

    // The seven label colours, in order.
    static const QList<DynamicColor> &hues();
    // What a figure-like text looks like.
    static const QRegularExpression &figure();
    // Names inside nested values.
    static DynamicColor names();
    static DynamicColor negative();
    static QString emptyWord();
    // A chip's ink for its colour: the colour blended 0.38 of the way toward the label.
    static DynamicColor ink(const DynamicColor &of);

    // The value as styled text; emphasized means drawn in a selected row.
    static AttributedText text(const ValueDisplay &display, bool emphasized);
    // The chip of booleans, labels and empty values; none for the other kinds.
    static std::optional<Tag> tag(const ValueDisplay &display, bool emphasized);
    // Draws a chip in rect; nothing when the chip would be 14 points wide or less.
    static void draw(const Tag &tag, const QRectF &rect, bool alignsRight, QPainter *painter,
                     const QPalette &palette);
    // Where draw puts the chip in rect; empty when it draws nothing.
    static QRectF chipFrame(const Tag &tag, const QRectF &rect, bool alignsRight);

    // The web link a text stands for: http or https with a host; none otherwise.
    static std::optional<QUrl> url(const QString &text);
    // At most 40 characters, all of them matching the figure pattern.
    static bool isFigure(const QString &text);
};
