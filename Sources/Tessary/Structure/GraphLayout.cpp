/*
 * Turns a JSON tree into a flat list of framed cards. The constructor first has add append the
 * cards, a parent before its children and linked to them by index through its rows; place then
 * follows those links to set the frames, and dragged corners override the result last. Because the
 * links are positions in the list, its order must stay as add left it. The queries only read the
 * finished list.
 */
#include "Structure/GraphLayout.h"

#include "JSON/JSONNode.h"

#include <QLocale>

#include <algorithm>

GraphLayout::GraphLayout(const std::shared_ptr<JSONNode> &root, const QString &name,
                         const QSet<Path> &open, const QHash<Path, QPointF> &moved)
{
    if (!root || root->count().value_or(0) < 1)
        return;
    add(root, {}, name, open);
    qreal top = 0;
    place(0, 0, top);
    if (moved.isEmpty())
        return;
    // Runs after place, so a dragged card changes no other card's position, not even its
    // children's.
    for (Card &card : cards) {
        const auto corner = moved.constFind(card.path);
        if (corner != moved.constEnd())
            card.frame.moveTopLeft(*corner);
    }
}

// Two rows with nothing left over give 2 * 23 + 36 + 6 = 88. Any number of unlisted children adds
// a single line, making 111.
qreal GraphLayout::height(qsizetype rows, qsizetype more)
{
    return qreal(rows + (more > 0 ? 1 : 0)) * rowHeight + head + margin;
}

qsizetype GraphLayout::add(const std::shared_ptr<JSONNode> &node, const Path &path,
                           const QString &title, const QSet<Path> &open)
{
    const qsizetype index = cards.size();
    cards.append(Card{path, title, node, {}, 0, {}});
    const qsizetype count = node->count().value_or(0);
    const qsizetype listed = std::min(count, rowLimit);
    // The rows stay in a local list because the recursive add below appends to cards and may
    // reallocate it, which would leave a reference into it dangling. They are stored by index once
    // the recursion is over.
    QList<Row> rows;
    rows.reserve(listed);
    for (qsizetype at = 0; at < listed; ++at) {
        JSONNode::Child child = node->child(at);
        if (!child.node)
            continue;
        Path below = path;
        below.append(at);
        rows.append(Row{child.key ? *child.key : QLocale().toString(qint64(at)),
                        std::move(child.node), std::move(below), std::nullopt});
    }
    cards[index].more = std::max<qsizetype>(count - rowLimit, 0);
    for (Row &row : rows) {
        if (row.value->count().value_or(0) < 1 || !open.contains(row.path))
            continue;
        // At the limit the remaining rows stay listed but get no card.
        if (cards.size() > cardLimit - 1) {
            cut = true;
            break;
        }
        row.child = add(row.value, row.path, row.label, open);
    }
    cards[index].rows = std::move(rows);
    return index;
}

void GraphLayout::place(qsizetype index, qreal x, qreal &top)
{
    const qreal h = height(cards.at(index).rows.size(), cards.at(index).more);
    const qreal start = top;
    bool parent = false;
    for (const Row &row : cards.at(index).rows) {
        if (!row.child)
            continue;
        parent = true;
        place(*row.child, x + columnStep, top);
    }
    if (!parent) {
        cards[index].frame = QRectF(x, start, width, h);
        top = start + h + spacing;
        return;
    }
    const qreal end = top;
    // Centres the card on its children's block. With a height of 88 and two children 65 high,
    // start is 0 and end 170, so the offset is (170 - 20 - 0 - 88) / 2 = 31. A card taller than
    // the block stays at start.
    const qreal offset = std::max((end - spacing - start - h) * 0.5, 0.0);
    cards[index].frame = QRectF(x, start + offset, width, h);
    // A parent taller than its block must push top down itself, or the next card would overlap it.
    top = std::max(end, start + offset + h + spacing);
}

std::optional<GraphLayout::Hit> GraphLayout::hit(const QPointF &point) const
{
    for (qsizetype at = cards.size() - 1; at >= 0; --at) {
        const Card &card = cards.at(at);
        // The top and left edges are inside, the bottom and right ones the next thing's.
        const QRectF &frame = card.frame;
        if (point.x() < frame.left() || point.x() >= frame.right() || point.y() < frame.top() ||
            point.y() >= frame.bottom())
            continue;
        if (point.y() >= frame.top() + head) {
            // A point 86 below the card's top is 50 into the rows, and 50 / 23 gives row 2. On a
            // card with two rows that is past the last one, so the hit names the card alone.
            const qsizetype row = qsizetype((point.y() - frame.top() - head) / rowHeight);
            if (row >= 0 && row < card.rows.size())
                return Hit{at, row};
        }
        return Hit{at, std::nullopt};
    }
    return std::nullopt;
}

std::optional<qsizetype> GraphLayout::card(const Path &showing) const
{
    for (qsizetype at = 0; at < cards.size(); ++at)
        if (cards.at(at).path == showing)
            return at;
    for (qsizetype at = 0; at < cards.size(); ++at)
        for (const Row &row : cards.at(at).rows)
            if (row.path == showing)
                return at;
    return std::nullopt;
}

QRectF GraphLayout::extent() const
{
    QRectF all;
    for (const Card &card : cards)
        all = all.united(card.frame);
    return all;
}
