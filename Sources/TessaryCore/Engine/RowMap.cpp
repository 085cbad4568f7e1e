/*
 * Keeps the order of a table's rows as a list of rowid runs and translates between positions and
 * rowids. Edits build a new run list and hand it to rebuild(), which restores the merged runs,
 * their start positions and the row count together. Lookups by position search those starts;
 * lookups by rowid go through a second index, sorted on first use and marked stale by rebuild().
 * The edits leave next as it is, so numbering new rows is up to the caller.
 */
#include "Engine/RowMap.h"

#include <algorithm>

RowMap::RowMap(qint64 rows)
    : next(rows)
    , spine(rows)
{
    if (rows > 0)
        rebuild({{0, rows}});
}

bool RowMap::isIdentity() const
{
    // Comparing next catches rows erased from the end: five rows less the last leave the run {0,
    // 4}, which looks untouched, but next is still 5.
    return next == m_rows && (m_runs.empty() || (m_runs.size() == 1 && m_runs.front().key == 0));
}

void RowMap::rebuild(std::vector<Run> runs)
{
    m_runs.clear();
    for (const Run &run : runs) {
        if (run.count <= 0)
            continue;
        // Neighbours merge when their rowids also follow on: {0, 3} and {3, 2} become {0, 5}.
        // isIdentity() relies on this to find a single run.
        if (!m_runs.empty() && m_runs.back().key + m_runs.back().count == run.key)
            m_runs.back().count += run.count;
        else
            m_runs.push_back(run);
    }
    m_starts.resize(m_runs.size());
    qint64 at = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        m_starts[i] = at;
        at += m_runs[i].count;
    }
    m_rows = at;
    m_indexed = false;
}

size_t RowMap::runAt(qint64 p) const
{
    // The run before the first one starting past p holds it: with starts 0, 3 and 5, position 3
    // gives index 2, less one is run 1. Empty runs are dropped in rebuild(), so no two starts are
    // equal.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), p);
    return size_t(after - m_starts.begin()) - 1;
}

std::optional<qint64> RowMap::keyAt(qint64 position) const
{
    if (position < 0 || position >= m_rows)
        return std::nullopt;
    const size_t i = runAt(position);
    return m_runs[i].key + (position - m_starts[i]);
}

std::vector<RowMap::Keys> RowMap::keysAt(const std::vector<Span> &spans) const
{
    std::vector<Keys> keys;
    for (const Span &span : spans) {
        qint64 p = std::max<qint64>(span.lo, 0);
        const qint64 last = std::min(span.hi, m_rows - 1);
        if (p > last)
            continue;
        // The first run may be entered partway; later ones are entered at their first row, so
        // their offset is 0.
        for (size_t i = runAt(p); p <= last; ++i) {
            const qint64 offset = p - m_starts[i];
            const qint64 n = std::min(m_runs[i].count - offset, last - p + 1);
            keys.push_back({m_runs[i].key + offset, m_runs[i].key + offset + n - 1, p});
            p += n;
        }
    }
    return keys;
}

void RowMap::index() const
{
    if (m_indexed)
        return;
    m_byKey.resize(m_runs.size());
    for (size_t i = 0; i < m_runs.size(); ++i)
        m_byKey[i] = i;
    std::sort(m_byKey.begin(), m_byKey.end(),
              [this](size_t a, size_t b) { return m_runs[a].key < m_runs[b].key; });
    m_indexed = true;
}

std::optional<qint64> RowMap::positionOf(qint64 key) const
{
    const std::vector<Keys> found = positionsOf(key, key);
    if (found.empty())
        return std::nullopt;
    return found.front().at;
}

std::vector<RowMap::Keys> RowMap::positionsOf(qint64 lo, qint64 hi) const
{
    index();
    std::vector<Keys> found;
    // The first run that may hold lo: the last one starting at or below it.
    auto it = std::upper_bound(m_byKey.begin(), m_byKey.end(), lo,
                               [this](qint64 key, size_t run) { return key < m_runs[run].key; });
    if (it != m_byKey.begin())
        --it;
    for (; it != m_byKey.end() && m_runs[*it].key <= hi; ++it) {
        const Run &run = m_runs[*it];
        const qint64 from = std::max(lo, run.key);
        const qint64 to = std::min(hi, run.key + run.count - 1);
        // The run stepped back to may end before lo, which leaves from above to and adds nothing.
        if (from <= to)
            found.push_back({from, to, m_starts[*it] + (from - run.key)});
    }
    return found;
}

void RowMap::erase(const std::vector<Span> &spans)
{
    std::vector<Run> kept;
    kept.reserve(m_runs.size() + spans.size());
    size_t s = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const qint64 start = m_starts[i];
        const qint64 end = start + m_runs[i].count; // past the last
        qint64 p = start;
        while (s < spans.size() && spans[s].hi < p)
            ++s;
        // A separate index leaves s on a span that reaches into the next run, which must be cut by
        // it too. Erasing positions 1 to 2 from a run {10, 5} at position 0 keeps {10, 1}, then
        // {13, 2}.
        for (size_t t = s; p < end; ++t) {
            const qint64 cut = t < spans.size() ? std::max(spans[t].lo, p) : end;
            if (cut >= end) {
                kept.push_back({m_runs[i].key + (p - start), end - p});
                break;
            }
            if (cut > p)
                kept.push_back({m_runs[i].key + (p - start), cut - p});
            p = std::min(end, spans[t].hi + 1);
        }
    }
    rebuild(std::move(kept));
}

void RowMap::insert(qint64 at, qint64 key, qint64 count)
{
    insert(std::vector<Keys>{{key, key + count - 1, at}});
}

void RowMap::insert(const std::vector<Keys> &placed)
{
    std::vector<Run> runs;
    runs.reserve(m_runs.size() + 2 * placed.size());
    qint64 written = 0; // positions of the new map filled so far
    size_t i = 0;
    qint64 used = 0; // rows of run i already written
    for (const Keys &item : placed) {
        // The old rows that stand ahead of this item.
        while (written < item.at && i < m_runs.size()) {
            // Copies old rows up to the item's place, splitting a run if need be. Inserting rowid
            // 5 at position 2 of {0, 5} gives {0, 2}, {5, 1}, {2, 3}.
            const qint64 n = std::min(m_runs[i].count - used, item.at - written);
            runs.push_back({m_runs[i].key + used, n});
            written += n;
            used += n;
            if (used == m_runs[i].count) {
                ++i;
                used = 0;
            }
        }
        runs.push_back({item.lo, item.count()});
        written += item.count();
    }
    // The first run left may be partly written, so used counts for it alone and is then reset.
    for (; i < m_runs.size(); ++i, used = 0)
        runs.push_back({m_runs[i].key + used, m_runs[i].count - used});
    rebuild(std::move(runs));
}
