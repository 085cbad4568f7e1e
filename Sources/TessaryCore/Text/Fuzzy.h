#pragma once

#include <QList>
#include <QString>

#include <optional>

// Palette matching: whether a typed query's characters appear in a candidate in order, and how
// well, so that candidates can be ranked and their matched characters highlighted.
class Fuzzy final {
public:
    Fuzzy() = delete;

    struct Match {
        int score = 0;        // higher is better
        QList<int> positions; // matched characters of the candidate, ascending, from 0
        friend bool operator==(const Match &, const Match &) = default;
    };

    // None when the query doesn't match the candidate. Case and white space in the query don't
    // matter; positions count user-perceived characters.
    static std::optional<Match> match(const QString &query, const QString &in);
};
