/*
 * Runs expat over a document and collects its start tags in a flat list. The callbacks share a
 * Reader through the user data: started records an element and pushes its name, ended pops it, so
 * the last open name is the next element's parent. Text content has no handler and is dropped.
 */
#include "Workbook/Elements.h"

#include <expat.h>

namespace {

struct Reader {
    Elements result;
    QStringList open; // the local names of the open elements, shared with the elements
};

void started(void *user, const XML_Char *name, const XML_Char **attributes)
{
    auto *reader = static_cast<Reader *>(user);
    Elements::Element element;
    element.name = Elements::localName(QString::fromUtf8(name));
    if (!reader->open.isEmpty())
        element.parent = reader->open.last();
    for (const XML_Char **a = attributes; a && a[0]; a += 2)
        element.attributes.insert(QString::fromUtf8(a[0]), QString::fromUtf8(a[1]));
    // Must come after the parent is read and before the element is moved away.
    reader->open.append(element.name);
    reader->result.elements.append(std::move(element));
}

void ended(void *user, const XML_Char *)
{
    auto *reader = static_cast<Reader *>(user);
    if (!reader->open.isEmpty())
        reader->open.removeLast();
}

} // namespace

QString Elements::localName(const QString &name)
{
    const qsizetype colon = name.lastIndexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

Elements Elements::parse(QByteArrayView bytes)
{
    Reader reader;
    // No namespace processing (names keep their prefixes until localName drops them);
    // external entities stay unread.
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return {};
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, started, ended);
    constexpr qsizetype piece = 1 << 20;
    // Pieces of 1 MiB keep the length within int. Empty input still makes one final call.
    for (qsizetype at = 0;;) {
        const qsizetype length = std::min(piece, bytes.size() - at);
        const bool last = at + length >= bytes.size();
        // On an error, the elements collected so far are kept and returned.
        if (XML_Parse(parser, bytes.data() + at, int(length), last) == XML_STATUS_ERROR)
            break;
        at += length;
        if (last)
            break;
    }
    XML_ParserFree(parser);
    return std::move(reader.result);
}
