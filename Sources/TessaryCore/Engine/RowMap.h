#pragma once

#include <QString>

#include <optional>
#include <vector>

// Where each row of a table is while its rowids are pinned: the positions 0 to rows() - 1 in
// the person's order, held as runs of consecutive rowids. A row edit changes only the runs
// around the rows it touches, never the table's other rows.
//
// Rowids below spine were the table's own when the map was made: they keep that order, so
// among themselves their rowid order is their position order. Rows added since (strays) take
// new rowids from next on and may stand anywhere.
class RowMap final {
public:
    struct Run {
        qint64 key = 0; // the first rowid
        qint64 count = 0;
        friend bool operator==(const Run &, const Run &) = default;
    };
    // Rowids lo to hi, standing at positions at to at + hi - lo.
    struct Keys {
        qint64 lo = 0;
        qint64 hi = 0;
        qint64 at = 0;
        qint64 count() const { return hi - lo + 1; }
        friend bool operator==(const Keys &, const Keys &) = default;
    };
    // Positions lo to hi.
    struct Span {
        qint64 lo = 0;
        qint64 hi = 0;
        friend bool operator==(const Span &, const Span &) = default;
    };

    RowMap() = default;
    // Positions 0 to rows - 1 at rowids 0 to rows - 1.
    explicit RowMap(qint64 rows);

    qint64 rows() const { return m_rows; }
    const std::vector<Run> &runs() const { return m_runs; }
    // Every position at its own rowid, and no rowid spent on a row that is gone.
    bool isIdentity() const;

    std::optional<qint64> keyAt(qint64 position) const;
    // The rowids at the positions of spans (clipped to the table), in the spans' order.
    std::vector<Keys> keysAt(const std::vector<Span> &spans) const;
    std::optional<qint64> positionOf(qint64 key) const;
    // The positions of the rowids lo to hi, as far as the map holds them, in rowid order.
    std::vector<Keys> positionsOf(qint64 lo, qint64 hi) const;

    // Takes out the positions of spans, which are sorted and apart.
    void erase(const std::vector<Span> &spans);
    // Puts count rows with rowids from key on at position at (0 to rows()).
    void insert(qint64 at, qint64 key, qint64 count);
    // Many at once: each placed at its Keys::at, counted in the map as it is once the earlier
    // ones stand; sorted by at.
    void insert(const std::vector<Keys> &placed);

    // The rowid the table's next appended row gets, and the first one a stray has.
    qint64 next = 0;
    // DuckDB's own checkpoints wait until the next rows appended are numbered.
    bool checkpointsHeld = false;
    qint64 spine = 0;
    // The origin table pinned beside the table, sharing its rowids; none once it was dropped.
    std::optional<QString> origin;

private:
    void rebuild(std::vector<Run> runs);
    void index() const;
    // The run holding position p (p below rows()).
    size_t runAt(qint64 p) const;

    std::vector<Run> m_runs;
    std::vector<qint64> m_starts; // the position of each run's first row
    qint64 m_rows = 0;
    // Runs by rising rowid, made on the first lookup after a change.
    mutable std::vector<size_t> m_byKey;
    mutable bool m_indexed = false;
};
