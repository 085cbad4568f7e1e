#pragma once

#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Writes the final bytes of a delimited file being saved. It walks two files side by side:
// the CSV the database wrote of the rows to save, in their new order, each led by the number of
// the source row it came from; and the untouched source. Unchanged rows and fields keep their
// source bytes (and the line ending, blank and comment lines after them); changed fields take
// the source's quoting; deleted rows go with the lines after them; added rows are quoted like
// the row ahead of them. Everything is bytes: no decoding, and single-byte delimiter, quote,
// escape and comment. The stream also walks UTF-16, whose marks and line ends are code units of
// two bytes: records are found unit by unit and kept bytes stay as they are.
struct CSVMerge {
    char delimiter = ',';
    char quote = '"';
    char escape = '"'; // equal to quote for doubled quotes
    std::optional<char> comment;
    // Whether the file is read with quote as a quote at all: when it isn't, a quote left open
    // is only a byte to the reader, and the bytes after it stay fields of their own.
    bool quoting = true;
    bool header = true;
    qint64 skip = 0;    // lines skipped at the start of the source, after a byte-order mark
    qint64 rows = 0;    // data rows the source must hold
    qint64 columns = 0; // columns of the source as read
    // When columns were added, removed, renamed or moved: per output column, the source column
    // it takes its bytes from.
    std::optional<QList<std::optional<qint64>>> sources;
    // Per output column, whether its header field may keep the source's bytes (with sources).
    QList<bool> named;
    // Sources at least this large are walked and written side by side by patch.
    qint64 parallelFrom = qint64(64) << 20;
    // The bytes of one code unit of the source: 1, or 2 for UTF-16 (stream and patch alone),
    // in big-endian order when bigEndian. Texts handed over (edits, names, values) are then in
    // the same form.
    int unit = 1;
    bool bigEndian = false;

    // The destination, written through one 1 MiB buffer.
    class Output final {
    public:
        // Takes an open descriptor; path names it in errors.
        Output(Platform::FileDescriptor handle, QString path);
        // Writes into bytes in memory instead, appended as the buffer fills and at close().
        explicit Output(QByteArray *into);
        // Drops what is still buffered and releases the descriptor when close() didn't run.
        ~Output();
        Output(const Output &) = delete;
        Output &operator=(const Output &) = delete;

        void write(const char *bytes, qint64 n);
        void write(char byte);
        // The n bytes at offset of the file open as source, which bytes holds in memory:
        // copied by the kernel where it can.
        void copy(int source, qint64 offset, const char *bytes, qint64 n);
        // Drops everything written so far, buffered or in the file.
        void restart();
        // Writes out the buffer and closes the descriptor. Throws the system's error.
        void close();

        Platform::FileDescriptor handle;
        // The last byte written and the one before it, or -1 before them.
        int last = -1;
        int before = -1;
        char *buffer = nullptr;
        qint64 size = 1 << 20;
        qint64 used = 0;

    private:
        // Bytes that went to the file since the disk was last asked to start on them.
        static constexpr qint64 hintStep = qint64(16) << 20;
        void flush();
        void written(const char *bytes, qint64 n);
        qint64 m_unhinted = 0;
        QString m_path;
        QByteArray *m_into = nullptr;
    };

    // Merges written and source into a new file at to, replacing one there. File errors are
    // thrown as they come; what was written stays, and the caller removes it.
    void run(const QString &written, const QString &source, const QString &to) const;

    // Cell edits alone, by source row and then source column: the new text in the file's own
    // bytes, or none for no value.
    using Edits = std::map<qint64, std::map<qint64, std::optional<QByteArray>>>;

    // Writes source with the edited cells changed into a new file at to: every byte of every
    // other row stays as it is, so no database round trip is needed. With kept, the path of a
    // file listing the source rows to keep, one number a line in rising order, the others go
    // with the lines after them, as deleted rows do in merge. With added, the path of a CSV in
    // the file's dialect whose records each lead with an empty field, as the database writes
    // them, its rows follow the last one, quoted like the row ahead of them. False when the
    // source doesn't hold the rows and columns expected or the list isn't such a list; what was
    // written then is of no use.
    bool patch(const QString &source, const QString &to, const Edits &edits,
               const std::optional<QString> &kept = std::nullopt,
               const std::optional<QString> &added = std::nullopt) const;
    // What the same patch over bytes in memory reads: the source, which descriptor, when given,
    // holds as a file; kept and added, the lists' bytes, or null. done hears now and then of a
    // range of the source the patch is through with.
    struct Patching {
        const char *source = nullptr;
        qint64 sourceSize = 0;
        std::function<void(qint64, qint64)> done = {};
        int descriptor = -1;
        const char *kept = nullptr;
        qint64 keptSize = 0;
        const char *added = nullptr;
        qint64 addedSize = 0;
    };
    bool patch(const Patching &patching, const Edits &edits, Output &out) const;

    // One row of the table, in its order, as stream() asks for it.
    struct Row {
        // The file row it is; -1 for a row written fresh (added, or a copy).
        qint64 source = -1;
        // Texts, by output column, the file doesn't hold (none for no value): every column of
        // a fresh row; with sources, a file row's columns that have no source column.
        std::vector<std::optional<QByteArray>> values = {};
        // A copy: the file row it copies, whose bytes it keeps in the output columns keep names.
        qint64 copyOf = -1;
        std::vector<bool> keep = {};
    };
    // Hands over the next row; false past the last.
    using Order = std::function<bool(Row &)>;
    // With sources: the header's text of each output column whose source name isn't kept.
    std::vector<QByteArray> names;

    // Writes the table's rows in its order, as order hands them over, from the bytes of the file
    // rows they are (their edited cells spliced in, quoted as the file quotes them) and the
    // texts of the rest, in one pass over the source: no file row may come before one already
    // written. copied names the file rows that copies copy. False when the source doesn't hold
    // the rows and columns expected, the rows come in an order the pass can't write, or a last
    // record whose quote is never closed would be rewritten or have rows after it; what was
    // written then is of no use.
    bool stream(const Patching &patching, const Edits &edits, const Order &order,
                const std::vector<qint64> &copied, Output &out) const;
    // The same from the file at source into a new file at to.
    bool stream(const QString &source, const QString &to, const Edits &edits, const Order &order,
                const std::vector<qint64> &copied) const;

    // One scanned record: each field's range (a quoted field's with its quotes), the record's
    // start, the end of its last field and where the next record begins.
    struct Field {
        qint64 start = 0;
        qint64 end = 0;
        qint64 size() const { return end - start; }
    };
    struct Record {
        std::vector<Field> fields;
        qint64 start = 0;
        qint64 contentEnd = 0;
        qint64 next = 0;
        // A quote in it is never closed: its last field runs to the end of the text.
        bool open = false;
    };

    // The merge over bytes in memory. done, when given, hears now and then how far each input
    // is behind the walk for good (written, source), so mapped pages can be let go.
    void merge(const char *written, qint64 writtenSize, const char *source, qint64 sourceSize,
               Output &out, const std::function<void(qint64, qint64)> &done = {}) const;

    // Counts the records of a text handed over piece by piece, from where its data starts (a
    // header is a record; comment lines are none, blank lines as in the merge), walked as the
    // merge walks the source: a quote opens a quoted field only at a field's start.
    class Records;

    // The steps of stream() that go between threads, defined in CSVMergeStream.h: what the walk
    // found (Event, Job), its hand-over to the writing, and the order's rows made ahead.
    struct Event;
    struct Job;
    class Handover;
    class Ahead;

private:
    struct Bytes {
        const char *data;
        qint64 size;
    };
    void scan(Bytes in, qint64 at, Record &record, bool isSource) const;
    qint64 pastGaps(Bytes in, qint64 at) const;
    // Where the data starts: past a byte-order mark, the skipped lines and any gap.
    qint64 dataStart(Bytes source) const;
    // Where the record starting at at ends (contentEnd) and the next begins, without keeping
    // its fields.
    void pass(Bytes source, qint64 at, qint64 &contentEnd, qint64 &next, Record &scratch) const;
    // The same, for code units U (one byte, or UTF-16 in either order).
    template <class U> void scanIn(Bytes in, qint64 at, Record &record, bool isSource) const;
    // Where the field starting at at ends: past its quoted part, at the delimiter or line end
    // that stops it; open is set when its quote is never closed.
    template <class U> qint64 fieldEndIn(Bytes in, qint64 at, bool &open) const;
    template <class U> qint64 pastGapsIn(Bytes in, qint64 at) const;
    template <class U> qint64 dataStartIn(Bytes source) const;
    template <class U>
    void passIn(Bytes source, qint64 at, qint64 &contentEnd, qint64 &next, Record &scratch) const;
    // The code unit at byte offset p of d.
    unsigned unitAt(const char *d, qint64 p) const;
    // An ASCII mark written as one code unit.
    void mark(char ascii, Output &out) const;
    // The last code unit written, or -1.
    int lastUnit(const Output &out) const;
    // The rest of stream()'s steps: what its header settles, the workers rewriting runs of
    // rows, the walk over the source and the writing.
    struct Opening;
    class Workers;
    class Walk;
    class Writer;
    // The rows a patch hands the stream.
    class Listed;
    // The whole way's walk of merge().
    class Merging;
    // Reads the first record, which must hold the columns expected, and writes the header anew
    // when columns changed; none when the source can't be streamed.
    std::optional<Opening> opening(Bytes source, Output &out) const;
    // The line ending of the file's first record, for the rows written fresh.
    QByteArray endingOf(Bytes source, const Record &first) const;
    void writeHeader(Bytes source, const Record &first, Output &out) const;
    // An ASCII text in code units.
    QByteArray units(const char *ascii) const;
    // Runs the writing on a thread of its own beside the walk.
    static bool together(Walk &walk, Writer &writer, Handover &handover);
    // Maps source and runs body into a new file at to.
    static bool onSource(const QString &source, const QString &to,
                         const std::function<bool(Patching &, Output &)> &body);
    bool needsQuotes(const QByteArray &value) const;
    // A text written into a field: own's bytes when it holds that text, else quoted where own (or
    // like, a field of the row ahead) is quoted or the text needs quotes; count is the number
    // of output columns.
    void put(const std::optional<QByteArray> &text, Bytes source, const Field *own,
             const Field *like, qint64 count, Output &out) const;
    std::optional<qint64> sourceOf(qint64 column) const;
    qint64 outputColumns() const;
    void rewrite(Bytes source, const Record &record,
                 const std::map<qint64, std::optional<QByteArray>> *cells,
                 const std::vector<std::optional<QByteArray>> &values, Output &out) const;
    void writeFresh(Bytes source, const Event &event, Output &out) const;
    void patchRecord(Bytes source, const Record &record,
                     const std::map<qint64, std::optional<QByteArray>> &cells, Output &out) const;
    // Whether the records from from to the end, with counted ones before them, are the rows
    // the source must hold.
    bool countsRows(Bytes source, qint64 from, qint64 counted) const;
    void prepare() const;
    static std::optional<qint64> number(Bytes in, const Field &field);
    bool isQuoted(Bytes in, const Field &field) const;
    // A field's text: a quoted field's inside with its escapes undone.
    QByteArray unquoted(Bytes in, const Field &field) const;
    bool same(Bytes source, const Field &a, Bytes written, const Field &b) const;
    // Whether a written record, past its leading field, holds the texts of the source record
    // over, with empty fields for any the source lacks.
    bool unchanged(Bytes written, const Record &record, Bytes source, const Record &over) const;
    void write(Bytes written, const Record &record, Bytes source, const Record &over,
               Output &out) const;
    void fresh(Bytes written, const Record &record, Bytes source, const Record *last,
               Output &out) const;
    void add(Bytes in, const Field &field, bool quoted, Output &out) const;
    void write(Bytes written, qint64 from, Output &out) const;

    // The bytes that end an unquoted field: the delimiter, CR and LF.
    mutable std::array<bool, 256> m_stops{};
    // The sources as indexes, -1 for none.
    mutable std::vector<qint64> m_sources;
};

class CSVMerge::Records final {
public:
    explicit Records(const CSVMerge &dialect);
    void add(QByteArrayView piece);
    // The count, once every piece was added.
    qint64 finish();

private:
    // Counts the records of in but one that may go on in a later piece; answers where that one
    // starts.
    qint64 walk(QByteArrayView in, bool last);

    CSVMerge m_dialect;
    QByteArray m_held; // from the start of a record not yet known whole
    qint64 m_due = 1 << 20;
    bool m_started = false;
    qint64 m_count = 0;
};
