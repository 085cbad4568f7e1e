#pragma once

#include "Look/AttributedText.h"

#include <QList>
#include <QString>

// A text whose figures take fixed-width digits: every run of digit groups joined by a point,
// comma or colon (with a minus ahead of it at the start or after a space) is set with even
// digits, the rest plainly.
namespace FigureText {

struct Run {
    QString text;
    bool figure = false;
    friend bool operator==(const Run &, const Run &) = default;
};

QList<Run> runs(const QString &text);
// The text in the font and colour given, its figure runs with even digits.
AttributedText styled(const QString &text, const QFont &font, const DynamicColor &color);

} // namespace FigureText
