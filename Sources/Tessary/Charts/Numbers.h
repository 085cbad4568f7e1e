#pragma once

#include <QString>
#include <QStringView>

// Numbers in the person's current locale, written by ICU number skeletons: compact notation
// ("compact-short .#" gives 12K and 1.5M), percentages ("percent scale/100 .#"), grouped
// integers ("precision-integer") and fraction digits (".##").
// Digits are grouped as the "Group Digits in Numbers" setting says (ValueDisplay::groupsDigits).
namespace Numbers {

QString format(double value, QStringView skeleton);
// A count as a whole number.
QString count(qint64 value);

// The ICU locale of QLocale(): its name, en_US for the C locale.
QByteArray locale();

} // namespace Numbers
