#pragma once

#include <QList>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

class Look;

// A small table drawn live in the look: its ground, fonts, row height (a change animates),
// stripes and the selected row in the theme's accent. Decoration: hidden from accessibility.
class TablePreview final : public QWidget {
    Q_OBJECT
public:
    // names: the column titles; rows: each row's texts, one per column; selected: the row
    // drawn as selected, counted from 0. All shown as they are.
    TablePreview(Look &look, const QStringList &names, const QList<QStringList> &rows, int selected,
                 QWidget *parent = nullptr);

    // The sample of the appearance page and the welcome: name, city, orders, total.
    static QStringList sampleNames();
    static QList<QStringList> sampleRows();

    // The row height drawn now; it moves toward the look's after a change.
    qreal rowHeight() const { return m_rowHeight; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void followRows();
    // The frame of a column's cell in a line from top.
    QRectF cellFrame(int column, qreal top, qreal height) const;
    void paintHeader(QPainter &painter) const;
    // A row's band, selected or striped, its number and its cells.
    void paintRow(QPainter &painter, int row) const;

    Look &m_look;
    QStringList m_names;
    QList<QStringList> m_rows;
    int m_selected;
    qreal m_rowHeight;
    QVariantAnimation m_spring;
};
