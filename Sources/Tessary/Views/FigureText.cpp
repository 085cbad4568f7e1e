/*
 * runs() cuts a text into figures and the stretches between them, which joined again give the
 * whole text; styled() turns each into a text run. "Q1 -2.5%" gives "Q", "1", " ", "-2.5" and "%".
 */
#include "Views/FigureText.h"

#include <QRegularExpression>

namespace FigureText {

QList<Run> runs(const QString &text)
{
    // A separator counts only with a digit after it: the point in "3." stays plain.
    static const QRegularExpression pattern(QStringLiteral("[0-9]+(?:[.,:][0-9]+)*"));
    QList<Run> result;
    qsizetype rest = 0;
    while (rest < text.size()) {
        const QRegularExpressionMatch match = pattern.match(text, rest);
        if (!match.hasMatch())
            break;
        qsizetype start = match.capturedStart();
        // A minus joins the run when it starts the rest or follows a space.
        const qsizetype sign = start - 1;
        // Testing against rest first keeps the index from going below zero or into the run before.
        if (sign >= rest && (text.at(sign) == u'-' || text.at(sign) == u'\u2212') &&
            (sign == rest || text.at(sign - 1) == u' '))
            start = sign;
        if (start > rest)
            result.append({text.mid(rest, start - rest), false});
        result.append({text.mid(start, match.capturedEnd() - start), true});
        rest = match.capturedEnd();
    }
    if (rest < text.size())
        result.append({text.mid(rest), false});
    return result;
}

AttributedText styled(const QString &text, const QFont &font, const DynamicColor &color)
{
    AttributedText styledText;
    for (const Run &run : runs(text))
        styledText.append({run.text, font, color, run.figure});
    return styledText;
}

} // namespace FigureText
