#pragma once

#include "Base/EngineError.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

// Reads JSON text as raw bytes without building values: where values start and end, whether a
// document is well formed, the members and items of a container as positions, the records a
// file holds, and a search. It views the caller's bytes (often a mapped file of any size) and
// copies nothing; the caller keeps them alive and unchanged while it is used.
class JSONScan final {
public:
    // A half-open range of byte positions.
    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;

        qsizetype size() const { return end - start; }
        friend bool operator==(const Range &, const Range &) = default;
    };

    struct Shape {
        qsizetype end = 0; // just after the value
        bool isObject = false;
        bool isRecords = false;    // a non-empty list whose items are all objects
        bool holdsRecords = false; // a list of records lies somewhere in the value
    };

    struct Member {
        Range key;           // quotes included
        qsizetype value = 0; // the first byte of the value
    };

    struct Items {
        QList<Range> items;
        qsizetype closing = 0; // the position of the "]"
    };

    // Where the records of a buffer are.
    struct List {
        qsizetype start = 0;   // the first object of a JSON Lines run, or just after the "["
        qsizetype end = 0;     // the end of the buffer for JSON Lines, else the "]"
        QList<Range> items;    // each record's bytes
        int depth = 0;         // object keys between the top value and the list
        bool lines = false;    // a run of top-level objects
        QList<qsizetype> path; // member positions from the top object down to the list
    };

    // The deepest a value may lie; the top value has depth 0.
    static constexpr int deepest = 511;

    explicit JSONScan(QByteArrayView bytes)
        : m_bytes(bytes.data())
        , m_count(bytes.size())
    {
    }

    qsizetype count() const { return m_count; }

    // How the rest of a long list, or of a long run of values, is shared among threads: once
    // its walk has passed `after` bytes, its items averaging no more than an eighth of a piece,
    // and at least `least` bytes remain, other threads take `piece` bytes each. helpers is the
    // most threads asked for besides the caller's (-1: one fewer than the processor has).
    // The answers and failures are those of a walk on one thread, and a watch is told only on
    // the caller's thread.
    struct Sharing {
        qsizetype after = qsizetype(1) << 20;
        qsizetype least = qsizetype(16) << 20;
        qsizetype piece = qsizetype(1) << 20;
        int helpers = -1;
    };
    void share(const Sharing &sharing) { m_sharing = sharing; }

    // Tells passed, every 16 MiB or so of a walk, how far the walk has read, so that the owner
    // of mapped bytes can let go of the pages behind it. Such a scanner serves one thread.
    void watch(std::function<void(qsizetype)> passed);

    // The first value's position, past white space and a byte order mark.
    qsizetype start() const;
    // Just after the value that starts at a position; checks only what it needs to.
    qsizetype end(qsizetype at) const;
    // Validates the value at a position and everything in it.
    Shape shape(qsizetype at, int depth) const;
    // The members of the object whose "{" is at a position; values are skipped, not validated.
    QList<Member> members(qsizetype objectAt) const;
    // The same, one member at a time, without building the list.
    void members(qsizetype objectAt, const std::function<void(const Member &)> &each) const;
    // The items of the list whose "[" is at a position; items are skipped, not validated.
    Items items(qsizetype listAt) const;
    // The same, one item at a time; gives the position of the "]".
    qsizetype items(qsizetype listAt, const std::function<void(const Range &)> &each) const;
    // The decoded text of a string token, quotes included in the range.
    QString text(Range token) const;
    // Just after the string whose opening quote is at a position.
    qsizetype stringEnd(qsizetype quote) const;
    // The first position at or after a position that is not JSON white space.
    qsizetype skipSpace(qsizetype at) const
    {
        progress(at);
        while (at < m_count && (m_bytes[at] == ' ' || m_bytes[at] == '\n' || m_bytes[at] == '\r' ||
                                m_bytes[at] == '\t'))
            ++at;
        return at;
    }
    // "The JSON doesn't read: <reason> on line <n>." for a position.
    EngineError failure(const QString &reason, qsizetype at) const;

    // The children of a container as members and items list them: where each value starts,
    // and for an object the range of each key.
    struct Children {
        QList<qsizetype> starts;
        QList<Range> keys;
    };

    // What opening a document learns on the way to the records: the end of the first value,
    // whether more values follow it (a run, which table() then leaves for run() to walk), and
    // the top value's children as a listing would give them, unless they could differ from it.
    struct Opening {
        qsizetype firstEnd = -1; // given when known, else found
        bool run = false;
        std::optional<Children> top;
    };

    // Where the records are, or nothing. Without withItems, the list's items stay empty (for
    // callers that need only where it lies). A single top value is validated on the way.
    std::optional<List> table(bool withItems = true, Opening *opening = nullptr) const;

    // The start of each value of a run, from a position to the end of the buffer, each found
    // with end(); firstEnd, when known, is the end of the first. objects tells whether every
    // value is an object.
    QList<qsizetype> run(qsizetype from, qsizetype firstEnd = -1, bool *objects = nullptr) const;

    // Paths of values whose text or key holds the query, in document order, at most limit of
    // them. lines gives the starts of a JSON Lines document's values; stop is asked every
    // 65,536 values whether to give up. Never fails: a fault ends the walk with what it found.
    QList<QList<qsizetype>> find(const QString &query, qsizetype limit,
                                 const std::optional<QList<qsizetype>> &lines,
                                 const std::function<bool()> &stop) const;

private:
    struct Memo;

    // One item of a list or a run, and where the walk goes on: the next item, or for a list
    // the position of its "]" when last is set.
    struct Step {
        qsizetype next = 0;
        qsizetype itemEnd = 0;
        bool last = false;
        quint8 marks = 0; // notObject | holdsRecords | oddToken
    };
    static constexpr quint8 notObject = 1;
    static constexpr quint8 holdsRecords = 2;
    static constexpr quint8 oddToken = 4;
    // What the shared part of a walk found: where it ended, and the marks of its items.
    struct Shared {
        qsizetype next = 0;
        quint8 marks = 0;
    };

    Step listStep(qsizetype at, int depth, Memo *memo) const;
    Step runStep(qsizetype at) const;
    bool shareable(qsizetype from, qsizetype at, qsizetype items) const;
    template <typename Walk>
    Shared shared(qsizetype at, qsizetype firstEnd, qsizetype second, const Walk &walk,
                  QList<qsizetype> *keep) const;
    // The steps of a shared walk: a helper's thread, its work on one piece and from one guess
    // in it, and the caller's use of what a helper found.
    struct Region;
    template <typename Walk> static void help(Region &region, const Walk &walk);
    template <typename Walk>
    static void walkPiece(Region &region, qint64 index, const JSONScan &local, const Walk &walk,
                          Memo &scratch);
    template <typename Walk>
    static void walkGuess(Region &region, qint64 index, qsizetype guess, const JSONScan &local,
                          const Walk &walk, Memo &scratch);
    bool reuse(const Region &region, qint64 index, qsizetype &h, Shared &result, bool &over,
               QList<qsizetype> *keep) const;
    qsizetype plainEnd(qsizetype at) const;
    qsizetype containerEnd(qsizetype at) const;
    Shape validate(qsizetype at, int depth, Memo *memo, bool chain) const;
    qsizetype scalarEnd(qsizetype at, Memo *memo) const;
    template <typename Each, typename Ending>
    void listMembers(qsizetype objectAt, Each &&each, Ending &&ending) const;
    template <typename Each> void listMembers(qsizetype objectAt, Each &&each) const
    {
        listMembers(objectAt, each, [this](qsizetype value) { return end(value); });
    }
    template <typename Each> qsizetype listItems(qsizetype listAt, Each &&each) const;
    void progress(qsizetype at) const
    {
        if (at >= m_reportAt || at < m_reported)
            report(at);
    }
    void report(qsizetype at) const;

    const char *m_bytes;
    qsizetype m_count;
    std::function<void(qsizetype)> m_passed;
    Sharing m_sharing;
    mutable qsizetype m_reported = 0;
    mutable qsizetype m_reportAt = std::numeric_limits<qsizetype>::max();
};
