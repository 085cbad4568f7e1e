#pragma once

#include "Base/ColumnInfo.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;

// One column of the row inspector: its kind tile, name, label count, hidden mark, type and
// whether its insight card is open. A click anywhere on it emits shown().
class ColumnLine final : public QWidget {
    Q_OBJECT

public:
    ColumnLine(const ColumnInfo &column, QWidget *parent = nullptr);

    void set(const ColumnInfo &column, std::optional<qint64> labels, bool hidden, bool open);
    // The tile's colour for a column's type symbol.
    static QColor hue(const ColumnInfo &column);
    QString help() const { return toolTip(); }

Q_SIGNALS:
    void shown();
    void menuAsked(const QPoint &global);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_tile = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_labels = nullptr;
    QLabel *m_hidden = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_chevron = nullptr;
};
