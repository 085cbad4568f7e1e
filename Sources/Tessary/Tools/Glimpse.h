#pragma once

#include "Base/Cell.h"

#include <QStringList>
#include <QWidget>

class QPainter;

// The preview of what the first rows become: for each of the first three rows, its old value,
// an arrow and the new values on chips, a missing new value as a dash. A box 88 points high
// whatever it holds, so the window doesn't jump as previews come and go.
class Glimpse final : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownRows = 3;
    static constexpr int rowHeight = 26;

    explicit Glimpse(QWidget *parent = nullptr);

    // Element 0 of each row is the old value, the rest the new ones.
    const Rows &rows() const { return m_rows; }
    void setRows(Rows rows);
    // The texts drawn: per row shown, the old value then each chip's text.
    QList<QStringList> shownTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A row's values after the change, one chip each across the room.
    void drawChips(QPainter &painter, const Row &row, const QStringList &texts,
                   const QRectF &room) const;

    Rows m_rows;
};
