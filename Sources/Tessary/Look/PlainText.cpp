/*
 * Escapes tool tip text that Qt would render as markup, keeping its line breaks and spaces.
 */
#include "Look/PlainText.h"

#include <QTextDocument>

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}
