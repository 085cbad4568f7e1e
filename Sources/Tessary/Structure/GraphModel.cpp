/*
 * Holds what a graph shows and rebuilds its layout when that changes. Nothing is laid out until
 * start has bound a root; after that, changes to the open paths or a tidy up go through relayout,
 * while a drag edits one frame in place. State is updated before its signal goes out, and requests
 * to the canvas are counters, so asking twice for the same thing still signals twice.
 */
#include "Structure/GraphModel.h"

#include "Model/App/Settings.h"
#include "Structure/GraphCanvas.h"
#include "JSON/JSONNode.h"

namespace {

const QString mapKey = QStringLiteral("graphMap");

} // namespace

GraphModel::GraphModel(Settings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_showsMap(settings.boolean(mapKey, true))
{
}

GraphModel::~GraphModel() = default;

void GraphModel::setScale(qreal value)
{
    if (m_scale == value)
        return;
    m_scale = value;
    Q_EMIT scaleChanged();
}

void GraphModel::setShowsMap(bool value)
{
    // Stored before the comparison, so the setting is written even when the switch already has
    // this value.
    m_settings.setValue(mapKey, value);
    if (m_showsMap == value)
        return;
    m_showsMap = value;
    Q_EMIT showsMapChanged();
}

void GraphModel::fit()
{
    ++m_fitVersion;
    Q_EMIT fitVersionChanged();
}

GraphCanvas *GraphModel::canvas() const
{
    // The weak pointer turns null when the canvas is destroyed, and the cast then gives null too.
    return qobject_cast<GraphCanvas *>(m_canvas.data());
}

void GraphModel::setCanvas(GraphCanvas *canvas)
{
    m_canvas = canvas;
}

void GraphModel::start(std::shared_ptr<JSONNode> root, const std::optional<Path> &table)
{
    if (m_root || !root)
        return;
    m_root = std::move(root);
    QSet<Path> chosen;
    const qsizetype listed = std::min(m_root->count().value_or(0), GraphLayout::rowLimit);
    for (qsizetype at = 0; at < listed && chosen.size() < firstCards; ++at) {
        const std::shared_ptr<JSONNode> child = m_root->child(at).node;
        if (child && child->count().value_or(0) > 0)
            chosen.insert(Path{at});
    }
    // Each prefix is needed, since a card only appears when its parent's card lists it: a table at
    // [2, 5] opens [2] and [2, 5]. These come on top of the firstCards limit.
    if (table)
        for (qsizetype length = 1; length <= table->size(); ++length)
            chosen.insert(table->first(length));
    m_open = std::move(chosen);
    // At this signal layout() still holds the old cards; the new ones are announced by
    // layoutChanged.
    Q_EMIT openChanged();
    relayout();
}

void GraphModel::relayout()
{
    if (!m_root)
        return;
    //: The title of the JSON graph's first card, the file's top level
    m_layout = GraphLayout(m_root, tr("the file"), m_open, m_moved);
    // Counted before the signal, so a listener comparing relayouts() sees the new number.
    ++m_relayouts;
    Q_EMIT layoutChanged();
}

void GraphModel::toggle(const Path &path)
{
    if (m_open.contains(path)) {
        // Closing a card closes everything opened inside it; they open again one by one.
        for (auto at = m_open.begin(); at != m_open.end();) {
            // The size test comes first because first() needs that many elements. Closing [1]
            // removes [1] and [1, 0] but leaves [12].
            if (at->size() >= path.size() && at->first(path.size()) == path)
                at = m_open.erase(at);
            else
                ++at;
        }
    } else {
        m_open.insert(path);
    }
    Q_EMIT openChanged();
    relayout();
}

void GraphModel::reveal(const Path &path)
{
    bool changed = false;
    // Stops short of the path itself: [3, 0, 2] opens [3] and [3, 0], whose card then lists the
    // target as a row.
    for (qsizetype length = 1; length < path.size(); ++length) {
        const Path prefix = path.first(length);
        if (!m_open.contains(prefix)) {
            m_open.insert(prefix);
            changed = true;
        }
    }
    if (changed) {
        Q_EMIT openChanged();
        relayout();
    }
    // Looked up after the relayout, which numbers the cards afresh. It is empty when no card shows
    // the path, for instance past the row limit.
    m_focus = m_layout.card(path);
    ++m_focusVersion;
    Q_EMIT focusVersionChanged();
}

void GraphModel::move(qsizetype card, const QPointF &to)
{
    if (card < 0 || card >= m_layout.cards.size())
        return;
    // Keyed by path, not index, so the corner survives renumbering and a card closed and opened
    // again returns to it.
    m_moved.insert(m_layout.cards.at(card).path, to);
    m_layout.cards[card].frame.moveTopLeft(to);
    Q_EMIT layoutChanged();
}

void GraphModel::tidyUp()
{
    // The corners must go before the relayout, which would apply them again, and the fit comes
    // last so that it concerns the new frames.
    m_moved.clear();
    relayout();
    fit();
}
