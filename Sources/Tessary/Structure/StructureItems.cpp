/*
 * Serves the structure tree to Qt as a model of one column and words its rows. Each index carries
 * a pointer to its StructureNode, so moving between indexes and nodes needs no lookup; the invalid
 * index stands for the top node, which owns the tree and is never a row itself. index() asks a
 * node for its child, while parent() goes back through indexOf(). The wording is shared: data()
 * gives the closed line as plain text, and the cell delegate asks text() for the styled one.
 */
#include "Structure/StructureItems.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/PlainText.h"
#include "Model/Structure/StructureModel.h"
#include "Structure/JSONLook.h"
#include "JSON/JSONNode.h"

#include <QLocale>
#include <QTextBoundaryFinder>

namespace {

void add(AttributedText &into, const AttributedText &more)
{
    for (const TextRun &piece : more.runs)
        into.append(piece);
}

QString grouped(qsizetype count)
{
    return QLocale().toString(qint64(count));
}

// At most count characters of a text, whole grapheme clusters.
QString cut(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // Each pass moves one cluster on. Running out of boundaries means that the text is no longer
    // than count: "abc" cut to 5 comes back whole, cut to 2 it is "ab".
    for (qsizetype seen = 0; seen < count; ++seen) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

} // namespace

StructureItems::StructureItems(StructureModel &model, std::shared_ptr<JSONNode> root,
                               QObject *parent)
    : QAbstractItemModel(parent)
    , m_model(model)
    , m_top(std::make_unique<StructureNode>(std::move(root)))
{
}

StructureItems::~StructureItems() = default;

StructureNode *StructureItems::node(const QModelIndex &index) const
{
    // Falling back to the top lets index() and rowCount() pass an invalid parent straight in. An
    // index of another model must not get further, as its pointer is not a StructureNode.
    if (!index.isValid() || index.model() != this)
        return m_top.get();
    return static_cast<StructureNode *>(index.internalPointer());
}

QModelIndex StructureItems::indexOf(const StructureNode *node) const
{
    if (!node || node == m_top.get())
        return {};
    return createIndex(node->row(), 0, const_cast<StructureNode *>(node));
}

QModelIndex StructureItems::index(int row, int column, const QModelIndex &parent) const
{
    // Only the first column has children. An invalid parent has column -1 and passes the test.
    if (column != 0 || row < 0 || parent.column() > 0)
        return {};
    StructureNode *child = node(parent)->child(row);
    if (!child)
        return {};
    return createIndex(row, 0, child);
}

QModelIndex StructureItems::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    // For a row of the first level the parent node is the top, which indexOf() turns into the
    // invalid index Qt expects.
    return indexOf(node(index)->parent());
}

int StructureItems::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(node(parent)->count());
}

int StructureItems::columnCount(const QModelIndex &) const
{
    return 1;
}

bool StructureItems::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant StructureItems::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const StructureNode &row = *node(index);
    switch (role) {
    case Qt::DisplayRole:
    // The closed form is given even for an open row, so this text does not depend on the view's
    // state.
    case Qt::AccessibleTextRole: return text(row, false).plainText();
    case Qt::ToolTipRole: {
        const QString shown = tip(row);
        return shown.isEmpty() ? QVariant() : QVariant(plainToolTip(shown));
    }
    default: return {};
    }
}

AttributedText StructureItems::groupText(qsizetype first, qsizetype end)
{
    // The end is exclusive, hence the - 1: 3000 and 3001 give "3,000 … 3,000" and "1 item".
    AttributedText line = JSONLook::run(grouped(first) + QStringLiteral(" … ") + grouped(end - 1),
                                        SystemColor::secondaryLabel());
    const qsizetype items = end - first;
    const QString count = items == 1
                              //: a group of a long JSON list's items in the tree
                              ? tr("%1 item").arg(grouped(items))
                              //: a group of a long JSON list's items in the tree
                              : tr("%1 items").arg(grouped(items));
    add(line, JSONLook::run(QStringLiteral("  ") + count, JSONLook::faint(),
                            AppFont::interface(11, QFont::Normal)));
    return line;
}

AttributedText StructureItems::text(const StructureNode &node, bool open) const
{
    const JSONNode &value = *node.value();
    if (const auto &group = node.group())
        return groupText(group->first, group->second);
    // Members of an object go by their key; items of a list have none and go by their position.
    AttributedText line =
        node.key()
            ? JSONLook::run(*node.key(), JSONLook::key(),
                            AppFont::interface(12, QFont::Medium, AppFont::Design::monospaced))
            : JSONLook::run(grouped(node.index()), JSONLook::faint());
    const bool nested =
        value.kind() == JSONNode::Kind::object || value.kind() == JSONNode::Kind::array;
    // A scalar's line ends with its value, so being open or closed makes no difference to it.
    if (!nested) {
        add(line, JSONLook::run(QStringLiteral(": "), JSONLook::faint()));
        add(line, JSONLook::line(value, 400, true));
        return line;
    }
    add(line,
        JSONLook::run(QStringLiteral("  ") + JSONLook::size(value), SystemColor::secondaryLabel()));
    // Tested before the records, so a list of records on show as the table gets that one note and
    // not both.
    if (m_model.tablePath() && *m_model.tablePath() == node.path()) {
        //: beside a JSON list in the tree that is the table on show
        add(line, JSONLook::run(QStringLiteral("  ") + tr("shown as the table"), Brand::tint(),
                                AppFont::interface(11, QFont::Medium)));
    } else if (value.isRecords()) {
        //: beside a JSON list of records in the tree
        add(line, JSONLook::run(QStringLiteral("  ") + tr("records"), JSONLook::faint(),
                                AppFont::interface(11, QFont::Normal)));
    }
    // An open row has its contents listed below it, and an empty one has nothing to preview.
    if (open || value.count().value_or(0) == 0)
        return line;
    add(line, JSONLook::run(QStringLiteral("  "), JSONLook::faint()));
    add(line, JSONLook::line(value, 110, true));
    return line;
}

QString StructureItems::tip(const StructureNode &node) const
{
    if (node.group())
        return {};
    const JSONNode &value = *node.value();
    if (value.kind() == JSONNode::Kind::string) {
        const QString text = value.shallow().text;
        // More than 60 characters, found without counting a long text whole.
        if (cut(text, 60).size() < text.size()) {
            // A string of up to 60 characters skips this and gets its place in the file as its
            // tip. A longer one is shown itself, with the ellipsis added only when it passes 2000
            // characters.
            const QString head = cut(text, 2000);
            return head.size() < text.size() ? head + QStringLiteral("…") : text;
        }
    }
    return m_model.name(node.path());
}
