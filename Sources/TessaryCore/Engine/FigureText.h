#pragma once

#include <QLocale>
#include <QString>

// How chart labels and histogram bounds write numbers.
namespace FigureText {

// Rounded to four significant digits, trailing zeros dropped, with the locale's decimal point,
// minus sign and digit grouping: 1234567 as 1,235,000, 0.000123456 as 0.0001235. Never in
// exponent form. Not a number and the infinities as the locale writes them.
QString significant(double value, const QLocale &locale = QLocale());

} // namespace FigureText
