/*
 * Holds the state of the command palette: whether it is open, the typed text, the matches and the
 * selected one. Opening gathers the items once, and later changes of the text search that same
 * list. While open, the model filters the application's events, so the keys it knows move, run or
 * close before the focused widget sees them. Closing takes the filter off again, as does the
 * destructor.
 */
#include "Palette/PaletteModel.h"

#include "Text/Fuzzy.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Spaces and tabs off both ends; a line break stays, and then matches nothing.
QString trimmedOfSpaces(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

PaletteModel::PaletteModel(std::function<QList<Item>()> gathering, QObject *parent)
    : QObject(parent)
    , m_gathering(std::move(gathering))
{
}

// Both arguments are captured by reference and read at each open(), so they must outlive the last
// one.
PaletteModel::PaletteModel(AppModel &model, const QueryLibrary &library, QObject *parent)
    : PaletteModel([&model, &library] { return gather(model, library); }, parent)
{
}

PaletteModel::~PaletteModel()
{
    // At shutdown the application object may already be gone.
    if (m_monitoring && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void PaletteModel::setText(const QString &value)
{
    if (value == m_text)
        return;
    m_text = value;
    Q_EMIT textChanged();
    search();
}

void PaletteModel::open()
{
    if (m_isOpen)
        return;
    m_items = m_gathering ? m_gathering() : QList<Item>();
    setText(QString());
    // setText does nothing if the text was already empty, so the fresh items need this search of
    // their own.
    search();
    m_isOpen = true;
    Q_EMIT isOpenChanged();
    // Watching the application's events, ahead of the shortcuts and the focused widget.
    if (!m_monitoring && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_monitoring = true;
    }
}

void PaletteModel::close()
{
    if (m_monitoring && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_monitoring = false;
    if (!m_isOpen)
        return;
    m_isOpen = false;
    Q_EMIT isOpenChanged();
}

void PaletteModel::move(int delta)
{
    if (m_matches.isEmpty())
        return;
    const qsizetype last = m_matches.size() - 1;
    // Stops at the ends without wrapping, and adds in 64 bits so that no delta overflows. With 5
    // matches and index 3 selected, a move by 8 lands on 4.
    setSelected(int(std::min<qint64>(last, std::max<qint64>(0, qint64(m_selected) + delta))));
}

void PaletteModel::run(const std::optional<Match> &match)
{
    // A copy, so the item survives if closing or the action itself replaces the matches.
    std::optional<Match> taken = match;
    if (!taken) {
        if (m_selected < 0 || m_selected >= m_matches.size())
            return;
        taken = m_matches.at(m_selected);
    }
    // Closing first means the action starts with the key filter already removed.
    close();
    if (taken->item.run)
        taken->item.run();
}

void PaletteModel::hover(int index)
{
    if (index >= 0 && index < m_matches.size() && index != m_selected)
        setSelected(index);
}

void PaletteModel::setSelected(int value)
{
    if (value == m_selected)
        return;
    m_selected = value;
    Q_EMIT selectedChanged();
}

void PaletteModel::search()
{
    const QString query = trimmedOfSpaces(m_text);
    QList<Match> found;
    if (query.isEmpty()) {
        // Without a query the first items up to the cap are shown, columns passed over.
        for (const Item &item : std::as_const(m_items)) {
            if (found.size() == cap)
                break;
            if (item.kind != Kind::column)
                found.append({item, {}});
        }
    } else {
        struct Hit {
            qsizetype order;
            int score;
            QList<int> positions;
        };
        std::vector<Hit> hits;
        for (qsizetype order = 0; order < m_items.size(); ++order)
            if (std::optional<Fuzzy::Match> hit = Fuzzy::match(query, m_items.at(order).title))
                hits.push_back({order, hit->score, std::move(hit->positions)});
        // Equal scores keep the gathering's order.
        const auto better = [](const Hit &a, const Hit &b) { return a.score > b.score; };
        const size_t kept = std::min<size_t>(hits.size(), cap);
        // All hits are sorted before the cut, so a strong match late in the list is not lost.
        std::stable_sort(hits.begin(), hits.end(), better);
        found.reserve(qsizetype(kept));
        for (size_t at = 0; at < kept; ++at)
            found.append({m_items.at(hits[at].order), std::move(hits[at].positions)});
    }
    m_matches = std::move(found);
    Q_EMIT matchesChanged();
    // Set after the new matches are in place. With none the index is still 0, which run() catches
    // by its range test.
    setSelected(0);
}

std::optional<PaletteModel::Effect> PaletteModel::effect(const QKeyEvent &key)
{
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    switch (key.key()) {
    case Qt::Key_Up: return Effect::up;
    case Qt::Key_Down: return Effect::down;
    // Without Control, P and N are left to the text field as letters.
    case Qt::Key_P: return control ? std::optional(Effect::up) : std::nullopt;
    case Qt::Key_N: return control ? std::optional(Effect::down) : std::nullopt;
    case Qt::Key_PageUp: return Effect::pageUp;
    case Qt::Key_PageDown: return Effect::pageDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Effect::run;
    case Qt::Key_Escape: return Effect::close;
    default: return std::nullopt;
    }
}

void PaletteModel::apply(Effect effect)
{
    switch (effect) {
    case Effect::up: move(-1); return;
    case Effect::down: move(1); return;
    case Effect::pageUp: move(-8); return;
    case Effect::pageDown: move(8); return;
    case Effect::run: run(); return;
    case Effect::close: close(); return;
    }
}

bool PaletteModel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!m_isOpen || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    const std::optional<Effect> taken = effect(*static_cast<QKeyEvent *>(event));
    if (!taken)
        return false;
    // Claiming the override keeps a menu shortcut on the same keys from firing; the key press
    // then comes here and goes no further.
    event->accept();
    // One stroke can arrive as an override and then as a press; acting on the press alone moves
    // the selection once.
    if (type == QEvent::KeyPress)
        apply(*taken);
    return true;
}
