#include "Engine/FigureText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// A magnitude's four significant digits, correctly rounded, without trailing zeros, and its
// decimal exponent; none when they can't be written.
std::optional<std::pair<std::string, int>> fourDigits(double magnitude)
{
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 3);
    if (written.ec != std::errc())
        return std::nullopt;
    // d.ddde±x
    const std::string scientific(buffer, written.ptr);
    const auto mark = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, mark - 2);
    const int exponent = std::atoi(scientific.c_str() + mark + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return std::pair{digits, exponent};
}

// The digits placed around the decimal point, as whole and fraction: value = 0.digits ×
// 10^(exponent + 1).
std::pair<std::string, std::string> aroundPoint(const std::string &digits, int exponent)
{
    const int point = exponent + 1;
    if (point <= 0)
        return {"0", std::string(size_t(-point), '0') + digits};
    if (size_t(point) >= digits.size())
        return {digits + std::string(size_t(point) - digits.size(), '0'), std::string()};
    return {digits.substr(0, size_t(point)), digits.substr(size_t(point))};
}

QString localDigit(char c, const QLocale &locale)
{
    return locale.toString(int(c - '0'));
}

// The whole part in the locale's digits and groups.
QString localWhole(const std::string &whole, const QLocale &locale)
{
    // The locale groups the whole part its own way (some in twos after the first three).
    if (whole.size() <= 18)
        return locale.toString(qlonglong(std::stoll(whole)));
    QString text;
    const QString group = locale.groupSeparator();
    const bool grouping = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    for (size_t i = 0; i < whole.size(); ++i) {
        if (grouping && i > 0 && (whole.size() - i) % 3 == 0)
            text += group;
        text += localDigit(whole[i], locale);
    }
    return text;
}

} // namespace

namespace FigureText {

QString significant(double value, const QLocale &locale)
{
    if (!std::isfinite(value))
        return locale.toString(value);
    if (value == 0)
        return locale.toString(0);
    const std::optional<std::pair<std::string, int>> digits = fourDigits(std::fabs(value));
    if (!digits)
        return locale.toString(value);
    const auto [whole, fraction] = aroundPoint(digits->first, digits->second);
    QString text = localWhole(whole, locale);
    if (!fraction.empty()) {
        text += locale.decimalPoint();
        for (char c : fraction)
            text += localDigit(c, locale);
    }
    if (value < 0)
        text.prepend(locale.negativeSign());
    return text;
}

} // namespace FigureText
