#include "Text/Fuzzy.h"

#include "Base/TextRules.h"

#include <vector>

namespace {

char32_t firstCodePoint(QStringView character)
{
    if (character.size() >= 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character.isEmpty() ? 0 : character[0].unicode();
}

bool isAscii(QStringView character)
{
    return character.size() == 1 && character[0].unicode() < 0x80;
}

// Equal under canonical equivalence; ASCII needs no normalising.
bool same(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    if (isAscii(a) && isAscii(b))
        return false;
    return a.toString().normalized(QString::NormalizationForm_C) ==
           b.toString().normalized(QString::NormalizationForm_C);
}

// The query's characters, lowered, without its spaces.
std::vector<QStringView> queryCharacters(const QString &loweredQuery)
{
    std::vector<QStringView> q;
    for (const QStringView character : TextRules::characters(loweredQuery))
        if (!QChar::isSpace(firstCodePoint(character)))
            q.push_back(character);
    return q;
}

// What a candidate character j matching a query character is worth: more when it follows the
// last match, starts a word, or starts the candidate.
int points(const std::vector<QStringView> &original, const std::vector<QStringView> &lowered,
           size_t j, std::optional<size_t> previous)
{
    int points = previous && j == *previous + 1 ? 6 : 1;
    const bool wordStart = j == 0 || !QChar::isLetterOrNumber(firstCodePoint(lowered[j - 1])) ||
                           (QChar::isUpper(firstCodePoint(original[j])) &&
                            QChar::isLower(firstCodePoint(original[j - 1])));
    if (wordStart)
        points += 8;
    if (j == 0)
        points += 4;
    return points;
}

// The candidate's characters (original and lowered) that match the query's in order, each at
// its first chance, as positions, and what they are worth; absent when a query character finds
// none. Each candidate character matches at most one query character.
std::optional<int> inOrder(const std::vector<QStringView> &q, const std::vector<QStringView> &o,
                           const std::vector<QStringView> &w, QList<int> &positions)
{
    const size_t m = q.size();
    positions.reserve(qsizetype(m));
    int sum = 0;
    size_t i = 0;
    std::optional<size_t> previous;
    for (size_t j = 0; j < w.size() && i < m; ++j) {
        if (!same(w[j], q[i]))
            continue;
        sum += points(o, w, j, previous);
        positions.append(int(j));
        previous = j;
        ++i;
    }
    if (i < m)
        return std::nullopt;
    return sum;
}

// More for a match of the candidate's start, the most for all of a candidate of n characters.
int leadBonus(const QList<int> &positions, size_t m, size_t n)
{
    if (size_t(positions.back()) != m - 1)
        return 0;
    return n == m ? 32 : 12;
}

} // namespace

std::optional<Fuzzy::Match> Fuzzy::match(const QString &query, const QString &in)
{
    const QString loweredQuery = query.toLower();
    const std::vector<QStringView> q = queryCharacters(loweredQuery);
    const size_t m = q.size();
    if (m == 0)
        return Match{};

    const QString lowered = in.toLower();
    const std::vector<QStringView> o = TextRules::characters(in);
    const std::vector<QStringView> w = TextRules::characters(lowered);
    if (o.size() != w.size())
        return std::nullopt;
    const size_t n = w.size();
    if (m > n)
        return std::nullopt;

    Match result;
    const std::optional<int> sum = inOrder(q, o, w, result.positions);
    if (!sum)
        return std::nullopt;
    result.score = 4 * (*sum + leadBonus(result.positions, m, n)) - int(std::min<size_t>(n, 60));
    return result;
}
