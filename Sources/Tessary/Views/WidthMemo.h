#pragma once

#include <array>

// What a wrapped text answers at the last few widths asked about. One pass of a layout asks a
// text's height at a few widths over and over (its own, and those the minimum sizes around it
// are worked out at), and each answer lays the whole text out: a memo of one width is asked
// about another at almost every call.
class WidthMemo final {
public:
    // The answer at the width, from measure(width) when it isn't remembered.
    template <typename Measure> int at(int width, Measure measure)
    {
        for (const Known &known : m_known)
            if (known.width == width)
                return known.value;
        Known &made = m_known[m_next];
        m_next = (m_next + 1) % kept;
        made = {width, measure(width)};
        return made.value;
    }
    // The text, its font or its way of wrapping changed.
    void clear() { m_known.fill({}); }

private:
    struct Known {
        int width = -1;
        int value = 0;
    };
    static constexpr int kept = 4;
    std::array<Known, kept> m_known{};
    int m_next = 0;
};
