#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPainter;

// The clipboard's table as the New Table window previews it: a header row and numbered rows
// of fixed-width cells, each row showing only its own cells.
class PastedGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int numberWidth = 30;
    static constexpr int cellWidth = 140;
    static constexpr int headerHeight = 34;
    static constexpr int rowHeight = 26;

    explicit PastedGrid(QWidget *parent = nullptr);

    // Row 0 is the header.
    void setRows(const QList<QStringList> &rows);
    QList<QStringList> rows() const { return m_rows; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // One row's cells in the painter's font, each cut to its column, a rule after each.
    void drawCells(QPainter &painter, const QStringList &cells, int top, int height);

    QList<QStringList> m_rows;
};
