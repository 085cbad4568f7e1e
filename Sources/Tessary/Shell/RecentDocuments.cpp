/*
 * Edits the shared XBEL list of recent files as a DOM tree: note(), list() and clear() load the
 * whole file and find this program's application element in a bookmark through ours(), and the two
 * that change something write the whole tree back through save(). Several programs may share one
 * bookmark, so what this code owns is that application element, not the bookmark. A load that
 * fails ends the call before save(). Elements of the desktop's namespaces are matched by namespace
 * and local name, so the prefixes in the file don't matter.
 */
#include "Shell/RecentDocuments.h"

#include "Base/Log.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace RecentDocuments {

namespace {

const QString application = QStringLiteral("Tessary");
const QString bookmarkSpace =
    QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString mimeSpace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// UTC with milliseconds, the form list() parses back to sort by.
QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

bool load(QDomDocument &document)
{
    QFile file(path());
    if (!file.exists()) {
        // No file yet counts as an empty list; nothing reaches the disk until save().
        document.setContent(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                           "xmlns:bookmark=\"%1\" xmlns:mime=\"%2\"/>")
                .arg(bookmarkSpace, mimeSpace));
        return true;
    }
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return false;
    QString problem;
    // Namespace processing, the true here, is what lets elementsByTagNameNS() find elements in a
    // parsed file.
    if (!document.setContent(&file, true, &problem)) {
        // Never overwrite a list we can't read: it belongs to every program.
        qCWarning(lcViews) << "the recent documents list can't be read:" << problem;
        return false;
    }
    return document.documentElement().tagName() == QLatin1StringView("xbel");
}

bool save(const QDomDocument &document)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // Has to be read before commit(), which creates the file.
    const bool existed = QFileInfo::exists(path());
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The list names the person's files: a list we start is theirs alone. One that exists
    // keeps its permissions.
    if (!existed && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // A failed write needs no check here: QSaveFile remembers it, and commit() then returns false
    // and leaves the old list in place.
    file.write(document.toByteArray(2));
    return file.commit();
}

// The element of ours among a bookmark's applications, or a null one.
QDomElement ours(const QDomElement &bookmark)
{
    // Searches at any depth below the bookmark, so the entry is found whichever metadata holds it.
    const QDomNodeList applications =
        bookmark.elementsByTagNameNS(bookmarkSpace, QStringLiteral("application"));
    for (int i = 0; i < applications.size(); ++i) {
        const QDomElement element = applications.at(i).toElement();
        if (element.attribute(QStringLiteral("name")) == application)
            return element;
    }
    return {};
}

QDomElement child(QDomDocument &document, QDomElement parent, const QString &space,
                  const QString &name)
{
    // The lookup uses the part after the colon, mime-type for mime:mime-type, while a new element
    // gets the full name. QDom objects are handles to shared nodes, so appending to the copied
    // parent changes the document itself.
    const QDomNodeList found = parent.elementsByTagNameNS(space, name.section(u':', -1));
    if (!found.isEmpty())
        return found.at(0).toElement();
    QDomElement element = document.createElementNS(space, name);
    parent.appendChild(element);
    return element;
}

QDomElement plainChild(QDomDocument &document, QDomElement parent, const QString &name)
{
    // Looks at direct children only, unlike child().
    QDomElement element = parent.firstChildElement(name);
    if (element.isNull()) {
        element = document.createElement(name);
        parent.appendChild(element);
    }
    return element;
}

} // namespace

QString path()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as if it were unset.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/recently-used.xbel");
}

namespace {

// The file's bookmark, made if the list has none for it.
QDomElement bookmarkOf(QDomDocument &document, const QString &href, const QString &stamp)
{
    QDomElement root = document.documentElement();
    QDomElement bookmark;
    // Compares the href as text, so it has to be encoded just as note() does it. The loop runs to
    // the end: of duplicates the last is used.
    for (QDomElement each = root.firstChildElement(QStringLiteral("bookmark")); !each.isNull();
         each = each.nextSiblingElement(QStringLiteral("bookmark"))) {
        if (each.attribute(QStringLiteral("href")) == href)
            bookmark = each;
    }
    if (bookmark.isNull()) {
        bookmark = document.createElement(QStringLiteral("bookmark"));
        bookmark.setAttribute(QStringLiteral("href"), href);
        bookmark.setAttribute(QStringLiteral("added"), stamp);
        root.appendChild(bookmark);
    }
    return bookmark;
}

// The desktop's metadata of a bookmark, made if it has none.
QDomElement metadataOf(QDomDocument &document, QDomElement &bookmark)
{
    QDomElement metadata;
    QDomElement info = plainChild(document, bookmark, QStringLiteral("info"));
    // Metadata of other owners stays untouched; of several with this owner the last is taken.
    for (QDomElement each = info.firstChildElement(QStringLiteral("metadata")); !each.isNull();
         each = each.nextSiblingElement(QStringLiteral("metadata"))) {
        if (each.attribute(QStringLiteral("owner")) == QLatin1StringView("http://freedesktop.org"))
            metadata = each;
    }
    if (metadata.isNull()) {
        metadata = document.createElement(QStringLiteral("metadata"));
        metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
        info.appendChild(metadata);
    }
    return metadata;
}

// This program's entry among the bookmark's applications, counted once more.
void countOurs(QDomDocument &document, QDomElement &bookmark, QDomElement &metadata,
               const QString &stamp)
{
    QDomElement applications =
        child(document, metadata, bookmarkSpace, QStringLiteral("bookmark:applications"));
    QDomElement mine = ours(bookmark);
    if (mine.isNull()) {
        mine = document.createElementNS(bookmarkSpace, QStringLiteral("bookmark:application"));
        mine.setAttribute(QStringLiteral("name"), application);
        mine.setAttribute(QStringLiteral("exec"), QStringLiteral("'tessary %u'"));
        mine.setAttribute(QStringLiteral("count"), 0);
        applications.appendChild(mine);
    }
    mine.setAttribute(QStringLiteral("modified"), stamp);
    // A new entry goes from 0 to 1, a stored 4 to 5; a count that isn't a number reads as 0 and
    // becomes 1.
    mine.setAttribute(QStringLiteral("count"), mine.attribute(QStringLiteral("count")).toInt() + 1);
}

} // namespace

bool note(const QString &file, const QString &mimeType)
{
    QDomDocument document;
    if (!load(document))
        return false;
    // The absolute, fully encoded URL is the bookmark's key: "a b.pdf" ends in a%20b.pdf. Symbolic
    // links aren't resolved, so a link and its target get separate bookmarks.
    const QString href =
        QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // One stamp serves the whole call, so a new bookmark's added, modified and visited times
    // agree.
    const QString stamp = now();
    QDomElement bookmark = bookmarkOf(document, href, stamp);
    bookmark.setAttribute(QStringLiteral("modified"), stamp);
    bookmark.setAttribute(QStringLiteral("visited"), stamp);
    QDomElement metadata = metadataOf(document, bookmark);
    QDomElement mime = child(document, metadata, mimeSpace, QStringLiteral("mime:mime-type"));
    // A type already recorded, perhaps by another program, is kept.
    if (!mime.hasAttribute(QStringLiteral("type")))
        mime.setAttribute(QStringLiteral("type"), mimeType);
    countOurs(document, bookmark, metadata, stamp);
    return save(document);
}

QStringList list()
{
    QDomDocument document;
    if (!QFile::exists(path()) || !load(document))
        return {};
    QList<QPair<QDateTime, QString>> found;
    for (QDomElement each =
             document.documentElement().firstChildElement(QStringLiteral("bookmark"));
         !each.isNull(); each = each.nextSiblingElement(QStringLiteral("bookmark"))) {
        // URLs that aren't local files are left out too; whether a file still exists isn't
        // checked.
        const QDomElement mine = ours(each);
        const QUrl url(each.attribute(QStringLiteral("href")));
        if (mine.isNull() || !url.isLocalFile())
            continue;
        // The time is that of our own entry, not the bookmark's, which other programs may change
        // too.
        found.append(
            {QDateTime::fromString(mine.attribute(QStringLiteral("modified")), Qt::ISODateWithMs),
             url.toLocalFile()});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList files;
    for (const auto &entry : found)
        files.append(entry.second);
    return files;
}

bool clear()
{
    QDomDocument document;
    if (!QFile::exists(path()))
        return true;
    if (!load(document))
        return false;
    QDomElement root = document.documentElement();
    // Emptied bookmarks are removed after the walk: a removed element has no next sibling, so
    // taking one out inside the loop would end it early.
    QList<QDomElement> emptied;
    for (QDomElement each = root.firstChildElement(QStringLiteral("bookmark")); !each.isNull();
         each = each.nextSiblingElement(QStringLiteral("bookmark"))) {
        QDomElement mine = ours(each);
        if (mine.isNull())
            continue;
        QDomNode applications = mine.parentNode();
        applications.removeChild(mine);
        // A bookmark goes only when no application is left in it. With another program beside ours
        // it stays, less our entry.
        if (applications.toElement()
                .elementsByTagNameNS(bookmarkSpace, QStringLiteral("application"))
                .isEmpty())
            emptied.append(each);
    }
    for (QDomElement &bookmark : emptied)
        root.removeChild(bookmark);
    return save(document);
}

} // namespace RecentDocuments
