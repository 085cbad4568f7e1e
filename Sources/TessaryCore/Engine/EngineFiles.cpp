#include "Engine/Engine.h"

#include "Base/Log.h"
#include "Platform/TextEncoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <zlib.h>
#include <zstd.h>

#include <memory>

#include <functional>

namespace {

QString shortId()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

bool isCompression(const QString &suffix)
{
    return suffix == QLatin1StringView("gz") || suffix == QLatin1StringView("zst");
}

// The last suffixes of a file's name, lower-cased: "csv", "gz" for "Sales.CSV.gz".
QStringList suffixes(const QString &file)
{
    const QStringList pieces = QFileInfo(file).fileName().toLower().split(u'.');
    if (pieces.size() < 2)
        return {};
    return pieces.mid(std::max<qsizetype>(1, pieces.size() - 2));
}

// The engine's own names keep only a short, plain suffix of the source's name, so a long name or
// one with odd characters never makes them too long or a pattern.
QString plainSuffix(const QStringList &kept)
{
    QString suffix;
    for (const QString &piece : kept) {
        const bool plain = !piece.isEmpty() && piece.size() <= 12 &&
                           std::all_of(piece.begin(), piece.end(), [](QChar c) {
                               return c.isLetterOrNumber() && c.unicode() < 128;
                           });
        if (plain)
            suffix += u'.' + piece;
    }
    return suffix;
}

QString cutShort(const QString &name)
{
    return QCoreApplication::translate(
               "Engine", "The file “%1” ends in the middle of its compressed data; it may not "
                         "have been copied whole.")
        .arg(name);
}

QString notGzip(const QString &name)
{
    return QCoreApplication::translate("Engine", "The file “%1” isn't gzip data.").arg(name);
}

// A file that starts as its kind says but whose compressed data doesn't read.
QString damaged(const QString &name)
{
    return QCoreApplication::translate(
               "Engine", "The file “%1” is damaged: part of its compressed data can't be read.")
        .arg(name);
}

QString cutValue(const QString &name)
{
    return QCoreApplication::translate(
               "Engine",
               "The file “%1” ends in the middle of a value; it may not have been copied whole.")
        .arg(name);
}

// Where the inflation of one piece of input left the data: inside a member, between members,
// or past the last one, in padding.
enum class Inflated { Inside, Between, Padded };

// Inflates the input stream holds to take, through output; throws EngineError on bytes that
// don't inflate, as damage when the file starts as gzip does (marked).
Inflated inflatePiece(z_stream &stream, QByteArray &output,
                      const std::function<void(QByteArrayView)> &take, bool marked,
                      const QString &name)
{
    bool inside = true;
    do {
        stream.next_out = reinterpret_cast<Bytef *>(output.data());
        stream.avail_out = uInt(output.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw EngineError(marked ? damaged(name) : notGzip(name));
        take(QByteArrayView(output.constData(), output.size() - stream.avail_out));
        if (result == Z_STREAM_END) {
            inside = false;
            if (stream.avail_in == 0)
                break;
            // Another member may follow; anything else after the first is padding.
            if (*stream.next_in != 0x1f)
                return Inflated::Padded;
            inflateReset(&stream);
            inside = true;
        }
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    } while (stream.avail_in > 0 || stream.avail_out == 0);
    return inside ? Inflated::Inside : Inflated::Between;
}

// Hands the decompressed bytes of a gzip file to take, member after member. False when the data
// ends inside a member; throws EngineError on bytes that aren't gzip.
bool inflateFile(QFile &source, const std::function<void(QByteArrayView)> &take)
{
    const QString name = QFileInfo(source.fileName()).fileName();
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        throw EngineError(notGzip(name));
    struct End {
        z_stream &stream;
        ~End() { inflateEnd(&stream); }
    } end{stream};
    QByteArray output(1 << 18, Qt::Uninitialized);
    bool inside = false;
    std::optional<bool> marked; // whether the file starts as gzip does
    for (;;) {
        QByteArray input = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError)
            throw EngineError(source.errorString());
        if (input.isEmpty())
            return !inside;
        if (!marked)
            marked = input.startsWith("\x1f\x8b");
        stream.next_in = reinterpret_cast<Bytef *>(input.data());
        stream.avail_in = uInt(input.size());
        const Inflated state = inflatePiece(stream, output, take, *marked, name);
        if (state == Inflated::Padded)
            return true;
        inside = state == Inflated::Inside;
    }
}

using ZstdStream = std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream *)>;

// Decompresses one piece of input to take, through output: what the frame still holds back,
// nonzero while it is open. Throws EngineError on bytes that don't decompress, as damage when
// the file starts as zstd does (marked).
size_t unzstdPiece(const ZstdStream &stream, const QByteArray &input, QByteArray &output,
                   const std::function<void(QByteArrayView)> &take, bool marked,
                   const QString &name)
{
    size_t pending = 0;
    ZSTD_inBuffer in{input.constData(), size_t(input.size()), 0};
    while (in.pos < in.size) {
        ZSTD_outBuffer out{output.data(), size_t(output.size()), 0};
        pending = ZSTD_decompressStream(stream.get(), &out, &in);
        if (ZSTD_isError(pending))
            throw EngineError(
                marked ? damaged(name)
                       : QCoreApplication::translate("Engine", "The file “%1” isn't zstd data.")
                             .arg(name));
        take(QByteArrayView(output.constData(), qsizetype(out.pos)));
    }
    return pending;
}

// Hands take what a frame still holds back once all its input went in; what it holds after.
size_t drained(const ZstdStream &stream, size_t pending, QByteArray &output,
               const std::function<void(QByteArrayView)> &take)
{
    while (pending != 0) {
        ZSTD_outBuffer out{output.data(), size_t(output.size()), 0};
        ZSTD_inBuffer none{nullptr, 0, 0};
        pending = ZSTD_decompressStream(stream.get(), &out, &none);
        if (ZSTD_isError(pending) || out.pos == 0)
            break;
        take(QByteArrayView(output.constData(), qsizetype(out.pos)));
    }
    return pending;
}

// Hands the decompressed bytes of a zstd file to take, frame after frame. False when the data
// ends inside a frame; throws EngineError on bytes that aren't zstd.
bool unzstdFile(QFile &source, const std::function<void(QByteArrayView)> &take)
{
    const QString name = QFileInfo(source.fileName()).fileName();
    const ZstdStream stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream)
        throw std::bad_alloc();
    QByteArray output(qsizetype(ZSTD_DStreamOutSize()), Qt::Uninitialized);
    size_t pending = 0; // nonzero while a frame is open
    bool any = false;
    std::optional<bool> marked; // whether the file starts as zstd does
    for (;;) {
        const QByteArray input = source.read(qint64(ZSTD_DStreamInSize()));
        if (source.error() != QFileDevice::NoError)
            throw EngineError(source.errorString());
        if (input.isEmpty())
            return any && pending == 0;
        any = true;
        if (!marked)
            marked = input.startsWith("\x28\xb5\x2f\xfd");
        pending = unzstdPiece(stream, input, output, take, *marked, name);
        pending = drained(stream, pending, output, take);
    }
}

// The first and last bytes of a text that aren't white space.
struct Ends {
    char first = 0;
    char last = 0;
    void see(QByteArrayView piece)
    {
        for (char c : piece) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                continue;
            if (!first)
                first = c;
            last = c;
        }
    }
    // A list of values is closed at its end; a cut one is not.
    bool isCut() const { return first == '[' && last != ']'; }
};

// Where a sample of text read from offset on may end: past its last line end, found in the
// encoding's own code units (a UTF-16 line end is two bytes, and a 0x0A byte alone may be half
// of another character); -1 when it holds none. bigEndian gives UTF-16's byte order.
qsizetype pastLastLine(QByteArrayView piece, qint64 offset, const std::optional<bool> &bigEndian)
{
    if (!bigEndian) {
        const qsizetype at = piece.lastIndexOf('\n');
        return at < 0 ? -1 : at + 1;
    }
    qsizetype i = piece.size() - 2;
    if ((offset + i) % 2 != 0)
        --i;
    for (; i >= 0; i -= 2) {
        const char low = *bigEndian ? piece[i + 1] : piece[i];
        const char high = *bigEndian ? piece[i] : piece[i + 1];
        if (low == '\n' && high == '\0')
            return i + 2;
    }
    return -1;
}

} // namespace

bool Engine::compressed(const QString &file)
{
    const QStringList kept = suffixes(file);
    return !kept.isEmpty() && isCompression(kept.last());
}

QString Engine::readerExtension(const QString &file)
{
    const QStringList kept = suffixes(file);
    if (kept.isEmpty())
        return QString();
    static const QStringList inner = {QStringLiteral("csv"),   QStringLiteral("tsv"),
                                      QStringLiteral("tab"),   QStringLiteral("txt"),
                                      QStringLiteral("psv"),   QStringLiteral("json"),
                                      QStringLiteral("jsonl"), QStringLiteral("ndjson")};
    if (kept.size() == 2 && isCompression(kept.last()) && inner.contains(kept.first()))
        return kept.first();
    return kept.last();
}

bool Engine::isReserved(const QString &name)
{
    return name.compare(QLatin1StringView("rowid"), Qt::CaseInsensitive) == 0 ||
           name.startsWith(QLatin1StringView("__tessary"), Qt::CaseInsensitive);
}

namespace {

EngineError notReadAs(const QString &name, const ReadOptions &options)
{
    //: Stands in for an encoding's name in “file doesn't read as …”
    const QString which = options.encoding ? *options.encoding
                                           : QCoreApplication::translate("Engine", "that encoding");
    return EngineError(
        QCoreApplication::translate("Engine", "%1 doesn't read as %2.").arg(name, which));
}

EngineError copyNotWritten(const QString &name, const QSaveFile &copy)
{
    return EngineError(
        QCoreApplication::translate("Engine", "Tessary can't write its copy of %1: %2")
            .arg(name, copy.errorString()));
}

// Hands on a file that isn't compressed in pieces, the last one marked. With a sample, reading
// ends at the first line end past that many bytes.
void readPlain(QFile &source, const QByteArray &encoding, qint64 sample,
               const std::function<void(QByteArrayView, bool)> &write,
               const std::function<EngineError()> &fail)
{
    qint64 read = 0;
    std::optional<bool> bigEndian; // UTF-16's byte order
    for (;;) {
        QByteArray piece = source.read(4 << 20);
        if (source.error() != QFileDevice::NoError)
            throw fail();
        if (read == 0 && encoding == "UTF-16")
            bigEndian = Platform::writtenForm(piece, encoding).encoding == "UTF-16BE";
        const qint64 offset = read;
        read += piece.size();
        const bool enough = sample >= 0 && read >= sample && !piece.isEmpty();
        if (const qsizetype cut = enough ? pastLastLine(piece, offset, bigEndian) : -1; cut >= 0)
            piece.truncate(cut);
        write(piece, piece.isEmpty());
        if (enough)
            write({}, true);
        if (piece.isEmpty() || enough)
            break;
    }
}

// The file's last suffix, when it says gzip or zstd.
std::optional<QString> packing(const QString &file)
{
    const QString compression = suffixes(file).value(suffixes(file).size() - 1);
    if (compression == QLatin1StringView("gz") || compression == QLatin1StringView("zst"))
        return compression;
    return std::nullopt;
}

// Hands the unpacked bytes of a file packed as packing says to take; throws EngineError when
// the data is cut short.
void unpack(QFile &source, const QString &packing, const QString &name,
            const std::function<void(QByteArrayView)> &take)
{
    const bool whole =
        packing == QLatin1StringView("gz") ? inflateFile(source, take) : unzstdFile(source, take);
    if (!whole)
        throw EngineError(cutShort(name));
}

void openForReading(QFile &source, const QString &name)
{
    if (!source.open(QIODevice::ReadOnly))
        throw EngineError(QCoreApplication::translate("Engine", "%1 can't be read: %2")
                              .arg(name, source.errorString()));
}

// Hands a plain file's bytes to take, a few MiB at a time.
void readAll(QFile &source, const QString &name, const std::function<void(QByteArrayView)> &take)
{
    for (;;) {
        const QByteArray bytes = source.read(4 << 20);
        if (source.error() != QFileDevice::NoError)
            throw EngineError(QCoreApplication::translate("Engine", "%1 can't be read: %2")
                                  .arg(name, source.errorString()));
        if (bytes.isEmpty())
            break;
        take(bytes);
    }
}

// A new name in folder for a copy in UTF-8. Decompressed and re-encoded: the copy is plain text
// whatever the source was.
QString copyPath(const QString &folder, const QString &extension)
{
    return folder + QStringLiteral("/utf8-") + shortId() +
           plainSuffix(isCompression(extension) ? QStringList{QStringLiteral("csv")}
                                                : QStringList{extension});
}

// Opens the copy of the file name for writing, for its owner alone.
void openCopy(QSaveFile &copy, const QString &name)
{
    if (!copy.open(QIODevice::WriteOnly))
        throw copyNotWritten(name, copy);
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The copy kept in its place, unless it is JSON whose list of values was cut short.
void keepCopy(QSaveFile &copy, const Ends &ends, const QString &extension, const QString &name)
{
    if (ends.isCut() && extension.startsWith(QLatin1StringView("json")))
        throw EngineError(cutValue(name));
    if (!copy.commit())
        throw copyNotWritten(name, copy);
}

} // namespace

std::optional<QString> Engine::utf8Copy(const QString &of, const ReadOptions &options,
                                        qint64 sample) const
{
    const std::optional<QByteArray> encoding = options.textEncoding();
    if (!encoding)
        return std::nullopt;
    const QString name = QFileInfo(of).fileName();
    const QString extension = readerExtension(of);
    const QString path = copyPath(m_folder, extension);
    const auto fail = [&] { return notReadAs(name, options); };
    QFile source(of);
    openForReading(source, name);
    QSaveFile copy(path);
    openCopy(copy, name);
    Platform::TextConverter converter(*encoding);
    if (!converter.isValid())
        throw fail();
    QByteArray converted;
    Ends ends;
    auto write = [&](QByteArrayView piece, bool last) {
        // A copy for an engine that closes is never read.
        m_state->mayStart();
        if (!converter.convert(piece, converted, last))
            throw fail();
        ends.see(converted);
        if (copy.write(converted) != converted.size())
            throw copyNotWritten(name, copy);
        converted.clear();
    };
    if (const std::optional<QString> packed = packing(of)) {
        unpack(source, *packed, name, [&](QByteArrayView piece) { write(piece, false); });
        write({}, true);
    } else {
        readPlain(source, *encoding, sample, write, fail);
    }
    keepCopy(copy, ends, extension, name);
    return path;
}

void Engine::readText(const QString &file, const std::optional<QByteArray> &encoding,
                      const std::function<void(QByteArrayView)> &take)
{
    const QString name = QFileInfo(file).fileName();
    QFile source(file);
    openForReading(source, name);
    std::optional<Platform::TextConverter> converter;
    if (encoding) {
        converter.emplace(*encoding);
        if (!converter->isValid())
            throw EngineError(QCoreApplication::translate("Engine", "%1 doesn't read as %2.")
                                  .arg(name, QString::fromLatin1(*encoding)));
    }
    QByteArray converted;
    const auto give = [&](QByteArrayView piece, bool last) {
        if (!converter) {
            take(piece);
            return;
        }
        if (!converter->convert(piece, converted, last))
            throw EngineError(QCoreApplication::translate("Engine", "%1 doesn't read as %2.")
                                  .arg(name, QString::fromLatin1(*encoding)));
        take(converted);
        converted.clear();
    };
    const auto piece = [&](QByteArrayView bytes) { give(bytes, false); };
    if (const std::optional<QString> packed = packing(file))
        unpack(source, *packed, name, piece);
    else
        readAll(source, name, piece);
    give({}, true);
}

QByteArray Engine::firstBytes(const QString &file, qsizetype count)
{
    // Ends the reading once there are enough.
    struct Enough {};
    QByteArray head;
    try {
        readText(file, std::nullopt, [&](QByteArrayView piece) {
            head += piece.first(std::min(piece.size(), count - head.size()));
            if (head.size() >= count)
                throw Enough();
        });
    } catch (const Enough &) {
    } catch (const EngineError &) {
    }
    return head;
}

std::optional<QString> Engine::plainLink(const QString &file) const
{
    if (!file.contains(u'*') && !file.contains(u'?') && !file.contains(u'['))
        return std::nullopt;
    const QString link =
        m_folder + QStringLiteral("/link-") + shortId() + plainSuffix(suffixes(file));
    if (!QFile::link(QFileInfo(file).absoluteFilePath(), link))
        throw EngineError(QCoreApplication::translate("Engine", "%1 can't be read.")
                              .arg(QFileInfo(file).fileName()));
    return link;
}

namespace {

// What a first look at a file's text finds: its first two bytes, its size, and whether a JSON
// file ends inside a value.
struct FirstLook {
    QByteArray head;
    Ends ends;
    qint64 size = 0;
};

// Decompressed files are read whole; a plain one only at its start, and a JSON one at its end
// too. A file that can't be opened plain is left for the reader to tell.
FirstLook lookAt(const QString &file, bool json, const std::function<void()> &mayGoOn)
{
    const QString name = QFileInfo(file).fileName();
    const QStringList kept = suffixes(file);
    const QString last = kept.value(kept.size() - 1);
    FirstLook found;
    auto look = [&](QByteArrayView piece) {
        mayGoOn();
        found.size += piece.size();
        if (found.head.size() < 2)
            found.head += piece.first(std::min<qsizetype>(piece.size(), 2 - found.head.size()));
        if (json)
            found.ends.see(piece);
    };
    QFile source(file);
    const bool compressed = last == QLatin1StringView("gz") || last == QLatin1StringView("zst");
    if (compressed) {
        if (!source.open(QIODevice::ReadOnly))
            throw EngineError(QCoreApplication::translate("Engine", "%1 can't be read: %2")
                                  .arg(name, source.errorString()));
        const bool whole =
            last == QLatin1StringView("gz") ? inflateFile(source, look) : unzstdFile(source, look);
        if (!whole)
            throw EngineError(cutShort(name));
    } else if (source.open(QIODevice::ReadOnly)) {
        look(source.read(4096));
        found.size = source.size();
        if (json && found.size > 4096 && source.seek(std::max<qint64>(4096, found.size - 4096)))
            found.ends.see(source.read(4096));
    }
    return found;
}

} // namespace

Engine::Prepared Engine::prepare(const QString &file, const ReadOptions &options,
                                 bool copying) const
{
    const bool json = readerExtension(file).startsWith(QLatin1StringView("json"));
    // DuckDB decodes Latin-1 and little-endian UTF-16 itself; other encodings, and UTF-16 that
    // doesn't say it is little-endian, go through a copy. A file DuckDB's own decoder refuses
    // (Latin-1's control range, UTF-16 beyond the basic plane) is copied after all.
    std::optional<QString> native;
    if (!copying && !json && options.encoding == QLatin1StringView("latin-1"))
        native = QStringLiteral("latin-1");
    if (!copying && !json && options.encoding == QLatin1StringView("utf-16"))
        native = QStringLiteral("utf-16");
    const FirstLook look = lookAt(file, json, [this] {
        // A file an engine that closes would read is checked no further.
        if (m_state->closing())
            throw EngineError(EngineState::closedMessage());
    });
    if (json && look.ends.isCut())
        throw EngineError(cutValue(QFileInfo(file).fileName()));
    Prepared prepared;
    if (!options.textEncoding())
        return prepared;
    if (native == QLatin1StringView("utf-16") &&
        (look.head != QByteArrayView("\xff\xfe") || look.size % 2 != 0))
        native.reset();
    if (native) {
        prepared.encoding = native;
        return prepared;
    }
    prepared.copy = utf8Copy(file, options);
    return prepared;
}
