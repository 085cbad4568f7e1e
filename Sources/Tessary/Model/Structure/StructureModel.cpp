/*
 * Reads a JSON file on a pool thread, holds the document and its state for the interface, and
 * finds paths in it. read() and gone() raise m_reads, and search() raises m_asked; a result whose
 * number is no longer the latest is dropped on its return. Reports from the file watch lead to a
 * new read or to gone(), and a read that lands starts the current search again. The pool jobs are
 * given copies and shared pointers, not the model, which may be destroyed while they run.
 */
#include "Model/Structure/StructureModel.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "JSON/JSONDocument.h"
#include "JSON/JSONNode.h"
#include "JSON/JSONValue.h"

#include <QCoro/QCoroFuture>

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QThreadPool>

namespace {

// What a read hands back to the GUI thread: the document, or the sentence to show.
struct Loaded {
    std::shared_ptr<JSONDocument> document;
    // May be empty, for an error with no sentence of its own; read() then shows its general one.
    std::optional<QString> failure;
};

// Runs work on the shared pool; its result comes back through the future. Nothing is thrown
// across: each job catches what it can meet itself.
template <typename T> QFuture<T> background(std::function<T()> work)
{
    // A QPromise can only be moved, so it is shared to let the closure holding it be copied.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

bool blank(QChar c)
{
    // A tab is a control character in Unicode, not a space separator, so it is named by itself.
    // Line breaks aren't blank here.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

StructureModel::Jobs StructureModel::Jobs::standard()
{
    Jobs jobs;
    jobs.read = [](const QString &path) { return std::make_shared<JSONDocument>(path); };
    jobs.find = [](const JSONDocument &document, const QString &query, qsizetype limit,
                   const std::function<bool()> &stop) { return document.find(query, limit, stop); };
    return jobs;
}

StructureModel::StructureModel(QString url, QObject *parent)
    : StructureModel(std::move(url), Jobs::standard(), parent)
{
}

StructureModel::StructureModel(QString url, Jobs jobs, QObject *parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_jobs(std::move(jobs))
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        // The document can have gone during the pause, as gone() doesn't stop the timer.
        if (m_document)
            scan(m_asked, m_document, query(m_find));
    });
    // Watching from the start: a change while the first read runs is read again after it.
    rewatch();
    read();
}

StructureModel::~StructureModel()
{
    // A scan under way stops at its next look.
    m_latest->store(-1);
}

namespace {

// Reads the document away from the GUI thread: the root's and the table list's children are
// indexed here, not on the GUI thread when the tree first asks.
Loaded loadDocument(const std::function<std::shared_ptr<JSONDocument>(const QString &)> &reader,
                    const QString &url)
{
    Loaded loaded;
    try {
        loaded.document = reader(url);
        const std::shared_ptr<JSONNode> root = loaded.document->root();
        root->count();
        if (const auto &path = loaded.document->tablePath())
            if (const std::shared_ptr<JSONNode> list = root->value(*path))
                list->count();
    } catch (const EngineError &error) {
        // Both fields are replaced, so a document that failed while being indexed isn't handed
        // back.
        loaded = {nullptr, error.message};
    } catch (const std::exception &error) {
        qCWarning(lcModel) << "a JSON structure didn't read:" << error.what();
        loaded = {nullptr, QString()};
    } catch (...) {
        loaded = {nullptr, QString()};
    }
    return loaded;
}

} // namespace

QCoro::Task<void> StructureModel::read()
{
    QPointer<StructureModel> self(this);
    const qint64 ticket = ++m_reads;
    // Taken before the read: if the file is written meanwhile, its date differs from this one and
    // changed() reads it again.
    m_date = FileWatch::date(m_url);
    auto reader = m_jobs.read;
    QFuture<Loaded> loading =
        background<Loaded>([reader, url = m_url] { return loadDocument(reader, url); });
    const Loaded loaded = co_await loading;
    if (!self)
        co_return;
    // Done even by a read that is out of date. It changes nothing while the watch is still
    // attached.
    rewatch();
    if (ticket != m_reads)
        co_return;
    if (!loaded.document) {
        m_document.reset();
        setState({State::Kind::failed, nullptr,
                  loaded.failure && !loaded.failure->isEmpty() ? *loaded.failure
                                                               : tr("The file couldn't be read.")});
        co_return;
    }
    m_document = loaded.document;
    m_tablePath = m_document->tablePath();
    const std::shared_ptr<JSONNode> root = m_document->root();
    // The new contents may no longer have the selected path.
    if (m_selected && !root->value(*m_selected)) {
        m_selected.reset();
        Q_EMIT selectedChanged();
    }
    // Raised once the document, table path and selection agree, so that listeners don't see a mix
    // of old and new.
    ++m_generation;
    Q_EMIT generationChanged();
    setState({State::Kind::ready, root, QString()});
    if (!m_find.isEmpty())
        search();
}

void StructureModel::rewatch()
{
    if (m_watch && m_watch->attached())
        return;
    // The old watch may be the one whose report brought us here: it goes after that report.
    if (m_watch)
        m_watch->deleteLater();
    QPointer<StructureModel> self(this);
    m_watch = new FileWatch(
        m_url,
        [self] {
            if (self)
                self->changed();
        },
        this);
    m_watch->setGone([self] {
        if (self)
            self->gone();
    });
}

void StructureModel::changed()
{
    const std::optional<FileDate> date = FileWatch::date(m_url);
    if (!date) {
        gone();
        return;
    }
    // The application coming to the front reports too; a file of the same date reads nothing.
    if (date == m_date)
        return;
    read();
}

void StructureModel::gone()
{
    // A read under way read a file that is no longer there.
    ++m_reads;
    // Forgotten so that a file coming back with its old date still counts as changed.
    m_date.reset();
    if (m_watch)
        m_watch->deleteLater();
    m_watch = nullptr;
    m_document.reset();
    setState({State::Kind::failed, nullptr, tr("The file is no longer there.")});
}

void StructureModel::setFind(const QString &text)
{
    if (text == m_find)
        return;
    m_find = text;
    Q_EMIT findChanged();
    search();
}

// Trims blanks at both ends and lowers the case: two spaces, "Name" and a tab become "name". Text
// of blanks only gives an empty query, which search() takes as no search.
QString StructureModel::query(const QString &find)
{
    qsizetype from = 0;
    qsizetype to = find.size();
    while (from < to && blank(find.at(from)))
        ++from;
    while (to > from && blank(find.at(to - 1)))
        --to;
    return find.mid(from, to - from).toLower();
}

void StructureModel::search()
{
    // Raised for an empty query too: a scan under way compares its number with m_latest and stops.
    const qint64 ticket = ++m_asked;
    m_latest->store(ticket);
    if (query(m_find).isEmpty() || !m_document) {
        m_pause.stop();
        setMatches({});
        setSearching(false);
        return;
    }
    setSearching(true);
    // Starting a running timer sets it back, so while text is being typed only the last change
    // leads to a scan.
    m_pause.start(m_jobs.pause);
}

QCoro::Task<void> StructureModel::scan(qint64 ticket, std::shared_ptr<JSONDocument> document,
                                       QString query)
{
    QPointer<StructureModel> self(this);
    auto finder = m_jobs.find;
    // The job shares m_latest instead of reaching into the model, so it can still see the stop
    // that the destructor stores there.
    QFuture<QList<Path>> finding =
        background<QList<Path>>([finder, document, query, latest = m_latest, ticket] {
            return finder(*document, query, limit,
                          [&latest, ticket] { return latest->load() != ticket; });
        });
    const QList<Path> found = co_await finding;
    if (!self || m_asked != ticket)
        co_return;
    setMatches(found);
    setSearching(false);
    // Set to 0 even when nothing was found; target() checks the range and then gives no path.
    setCurrent(0);
    if (!found.isEmpty())
        setShows(m_shows + 1);
}

std::optional<StructureModel::Path> StructureModel::target() const
{
    if (m_current < 0 || m_current >= m_matches.size())
        return std::nullopt;
    return m_matches.at(m_current);
}

void StructureModel::step(int by)
{
    const qsizetype count = m_matches.size();
    if (count == 0)
        return;
    // The count is added because % keeps the sign in C++: from match 0 of 5, a step of -1 gives 4,
    // the last one.
    setCurrent(int((m_current + by % count + count) % count));
    // Goes up even if the current match stays the same, as with a single match, so that it is
    // shown again.
    setShows(m_shows + 1);
}

void StructureModel::setSelected(const std::optional<Path> &path)
{
    if (path == m_selected)
        return;
    m_selected = path;
    Q_EMIT selectedChanged();
}

void StructureModel::setOpens(int value)
{
    if (value == m_opens)
        return;
    m_opens = value;
    Q_EMIT opensChanged();
}

// Writes a path the way code would: "items", then position 2, then "name" gives items[2].name.
// Keys that aren't plain identifiers are quoted in brackets. It gives an empty string unless a
// document is ready.
QString StructureModel::name(const Path &path) const
{
    if (m_state.kind != State::Kind::ready)
        return {};
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QString text;
    std::shared_ptr<JSONNode> node = m_state.root;
    for (const qsizetype position : path) {
        const JSONNode::Child child = node->child(position);
        // A path that leads out of the document is named as far as it goes.
        if (!child.node)
            break;
        if (!child.key) {
            text += u'[' + QString::number(position) + u']';
        } else if (identifier.match(*child.key).hasMatch()) {
            if (!text.isEmpty())
                text += u'.';
            text += *child.key;
        } else {
            text += u'[' + JSONValue::quoted(*child.key) + u']';
        }
        node = child.node;
    }
    if (text.isEmpty())
        //: how the JSON structure names the root of a file
        return tr("the whole file");
    return text;
}

void StructureModel::setState(State state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void StructureModel::setMatches(const QList<Path> &value)
{
    // Signals without comparing, so a new search that finds the same paths is still reported.
    m_matches = value;
    Q_EMIT matchesChanged();
}

void StructureModel::setSearching(bool value)
{
    if (value == m_searching)
        return;
    m_searching = value;
    Q_EMIT searchingChanged();
}

void StructureModel::setCurrent(int value)
{
    m_current = value;
    Q_EMIT currentChanged();
}

void StructureModel::setShows(int value)
{
    m_shows = value;
    Q_EMIT showsChanged();
}
