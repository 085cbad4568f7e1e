#include "Engine/FigureText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace FigureText {

QString significant(double value, const QLocale &locale)
{
    if (!std::isfinite(value))
        return locale.toString(value);
    if (value == 0)
        return locale.toString(0);

    // Four significant digits, correctly rounded, as d.ddde±x.
    char buffer[64];
    const auto [stop, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                             std::chars_format::scientific, 3);
    if (error != std::errc())
        return locale.toString(value);
    const std::string scientific(buffer, stop);
    const auto mark = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, mark - 2);
    const int exponent = std::atoi(scientific.c_str() + mark + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // The digits placed around the decimal point: value = 0.digits × 10^(exponent + 1).
    const int point = exponent + 1;
    std::string whole;
    std::string fraction;
    if (point <= 0) {
        whole = "0";
        fraction = std::string(size_t(-point), '0') + digits;
    } else if (size_t(point) >= digits.size()) {
        whole = digits + std::string(size_t(point) - digits.size(), '0');
    } else {
        whole = digits.substr(0, size_t(point));
        fraction = digits.substr(size_t(point));
    }

    const auto digit = [&](char c) { return locale.toString(int(c - '0')); };
    QString text;
    if (whole.size() <= 18) {
        // The locale groups the whole part its own way (some in twos after the first three).
        text = locale.toString(qlonglong(std::stoll(whole)));
    } else {
        const QString group = locale.groupSeparator();
        const bool grouping = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
        for (size_t i = 0; i < whole.size(); ++i) {
            if (grouping && i > 0 && (whole.size() - i) % 3 == 0)
                text += group;
            text += digit(whole[i]);
        }
    }
    if (!fraction.empty()) {
        text += locale.decimalPoint();
        for (char c : fraction)
            text += digit(c);
    }
    if (value < 0)
        text.prepend(locale.negativeSign());
    return text;
}

} // namespace FigureText
