#pragma once

#include "Look/DynamicColor.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class Look;

// The outline of a page with its top right corner cut off along a diagonal.
struct PageShape {
    qreal corner = 26;
    QPainterPath path(const QRectF &rect) const;
};

// The back of the folded-over corner: the triangle under the diagonal from top left to
// bottom right, its right angle rounded.
struct TurnedCorner {
    QPainterPath path(const QRectF &rect) const;
};

// A drawn page of one kind of data file, with a few lines of sample content in the way that
// kind holds a table, and the file endings under it. Read by its kind's name alone.
class FilePage final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { csv, json, parquet, excel };

    struct JSONLine {
        int indent = 0;
        QString key; // with its quotes; empty on lines without a key
        QString rest;
    };

    static const QList<Kind> &kinds();
    static QString name(Kind kind);
    static QString endings(Kind kind);
    static DynamicColor color(Kind kind);
    // The sample table: a header and eleven rows of id, city and total.
    static const QList<QStringList> &rows();
    // The lines of the JSON page, which stops after the second object.
    static const QList<JSONLine> &json();

    static constexpr qreal pageHeight = 222;

    FilePage(Kind kind, Look &look, QWidget *parent = nullptr);
    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintInside(QPainter &painter, const QRectF &page) const;
    // The kind's name on its colour; where it was drawn.
    QRectF paintBadge(QPainter &painter, const QRectF &page) const;
    // The sample's lines in each kind's way, from origin.
    void paintCSV(QPainter &painter, QPointF origin) const;
    void paintJSON(QPainter &painter, QPointF origin) const;
    void paintParquet(QPainter &painter, QPointF origin) const;
    void paintExcelLine(QPainter &painter, const QStringList &cells, bool heading, int at,
                        QPointF origin) const;

    Kind m_kind;
    Look &m_look;
};
