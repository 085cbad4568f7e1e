#pragma once

#include "Glyph.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class QKeyEvent;
class QueryLibrary;

// The command palette: whether it is open, the text typed, the ranked matches and the highlighted
// one, over the items gathered when it opens (tables, columns, actions and recent files). While
// open it watches every key of the application: the keys that move the highlight, run it or
// close the palette are taken before the menu bar's shortcuts and the field see them (Ctrl+N moves
// down and starts no New Table); all others pass. Lives on the GUI thread and shows no widget.
class PaletteModel final : public QObject {
    Q_OBJECT

public:
    enum class Kind { table, column, recent, action };

    // One thing the palette offers; id is unique in one gathering.
    struct Item {
        QString id;
        Kind kind = Kind::action;
        QString title;
        QString detail; // may be empty
        Glyph symbol;
        std::function<void()> run;
    };

    // An item that matched, with the matched characters of its title (graphemes, from 0,
    // ascending; none for an empty query).
    struct Match {
        Item item;
        QList<int> positions;
        QString id() const { return item.id; }
    };

    // The most matches listed.
    static constexpr int cap = 60;

    // A palette over what gathering gives at each opening.
    explicit PaletteModel(std::function<QList<Item>()> gathering, QObject *parent = nullptr);
    // The window's palette: the model's tables and commands and the library's saved queries.
    PaletteModel(AppModel &model, const QueryLibrary &library, QObject *parent = nullptr);
    ~PaletteModel() override;

    // Everything the palette can offer now, in its fixed order: the tables, their columns (the
    // selected table's first), the actions that apply, the recent files not open.
    static QList<Item> gather(AppModel &model, const QueryLibrary &library);

    bool isOpen() const { return m_isOpen; }
    QString text() const { return m_text; }
    // A different text ranks the items again and highlights the first match.
    void setText(const QString &value);
    QList<Match> matches() const { return m_matches; }
    int selected() const { return m_selected; }

    // Gathers afresh, clears the text and starts watching the keys; nothing when open already.
    void open();
    // Hides the palette and stops watching the keys; the text and matches stay until next open.
    void close();
    // Moves the highlight, kept within the matches.
    void move(int delta);
    // Closes the palette, then runs the match's item, or the highlighted one; with no valid
    // highlight nothing happens and the palette stays open.
    void run(const std::optional<Match> &match = std::nullopt);
    // Highlights a row the pointer moved over.
    void hover(int index);

Q_SIGNALS:
    void isOpenChanged();
    void textChanged();
    void matchesChanged();
    void selectedChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a key does while open; none passes it on.
    enum class Effect { up, down, pageUp, pageDown, run, close };
    static std::optional<Effect> effect(const QKeyEvent &key);
    void apply(Effect effect);
    void search();
    void setSelected(int value);

    std::function<QList<Item>()> m_gathering;
    bool m_isOpen = false;
    QString m_text;
    QList<Match> m_matches;
    int m_selected = 0;
    QList<Item> m_items;
    bool m_monitoring = false;
};
