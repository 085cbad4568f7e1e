#pragma once

#include "Base/ColumnInfo.h"
#include "Glyph.h"
#include "Look/DynamicColor.h"

#include <QWidget>

#include <optional>

class Mark;
class QLabel;

// The small square that marks a column's kind: its type glyph in the kind's hue, on the same
// hue faintly. Decoration: the line names the column and its type.
class KindTile final : public QWidget {
    Q_OBJECT

public:
    explicit KindTile(QWidget *parent = nullptr);

    void setColumn(const ColumnInfo &column);
    const Glyph &glyph() const { return m_glyph; }
    // The tile's colour for a column's type symbol.
    static DynamicColor hue(const ColumnInfo &column);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
    DynamicColor m_hue;
};

// One column of the row inspector: its kind tile, name, label count, hidden mark, type and
// whether its insight card is open. A click anywhere on it emits shown().
class ColumnLine final : public QWidget {
    Q_OBJECT

public:
    ColumnLine(const ColumnInfo &column, QWidget *parent = nullptr);

    void set(const ColumnInfo &column, std::optional<qint64> labels, bool hidden, bool open);
    QString help() const { return toolTip(); }
    KindTile *tile() const { return m_tile; }

Q_SIGNALS:
    void shown();
    void menuAsked(const QPoint &global);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Elided;

    KindTile *m_tile = nullptr;
    Elided *m_name = nullptr;
    QLabel *m_labels = nullptr;
    QWidget *m_hidden = nullptr;
    Elided *m_type = nullptr;
    Mark *m_closed = nullptr;
    Mark *m_open = nullptr;
};
