#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class JSONNode;

// The cards of a JSON graph and where they stand: one card for the file's top level and one for
// each opened object or list, each listing the first children of its node. Cards are laid out
// in columns, a card's open children in the next column to its right, stacked in file order,
// and a parent centred on the block of its descendants. Units are canvas points, y downwards.
// A plain value, made whole from the document, the open paths and the dragged corners.
struct GraphLayout {
    // Child positions from the root. Compared as whole lists of integers, never as text, so
    // [1] is no prefix of [12].
    using Path = QList<qsizetype>;

    struct Row {
        QString label; // the member's key, or the item's position in the locale's digits
        std::shared_ptr<JSONNode> value;
        Path path;
        std::optional<qsizetype> child; // the card this row opened
    };

    struct Card {
        Path path;
        QString title;
        std::shared_ptr<JSONNode> value;
        QList<Row> rows;
        qsizetype more = 0; // children not listed
        QRectF frame;
    };

    // The card under a point, and the row when the point is on one.
    struct Hit {
        qsizetype card = 0;
        std::optional<qsizetype> row;
        friend bool operator==(const Hit &, const Hit &) = default;
    };

    static constexpr qsizetype rowLimit = 30;
    static constexpr qsizetype cardLimit = 400;
    static constexpr qreal width = 300;
    static constexpr qreal head = 36;
    static constexpr qreal rowHeight = 23;
    static constexpr qreal margin = 6;
    static constexpr qreal columnStep = 384;
    static constexpr qreal spacing = 20;

    QList<Card> cards;
    // An open child got no card because the layout held cardLimit cards already.
    bool cut = false;

    GraphLayout() = default;
    // The layout of root with name as the top card's title; open names the objects and lists
    // whose cards show, moved the corners of the cards the person dragged, by their paths.
    GraphLayout(const std::shared_ptr<JSONNode> &root, const QString &name, const QSet<Path> &open,
                const QHash<Path, QPointF> &moved);

    // Rows, then the line of the children not listed, under the head, with a margin below.
    static qreal height(qsizetype rows, qsizetype more);
    // The later card wins where cards overlap.
    std::optional<Hit> hit(const QPointF &point) const;
    // The card whose path it is, else the first card listing it as a row.
    std::optional<qsizetype> card(const Path &showing) const;
    // The union of every card's frame; empty without cards.
    QRectF extent() const;

private:
    qsizetype add(const std::shared_ptr<JSONNode> &node, const Path &path, const QString &title,
                  const QSet<Path> &open);
    void place(qsizetype index, qreal x, qreal &top);
};
