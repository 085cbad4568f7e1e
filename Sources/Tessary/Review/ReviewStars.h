#pragma once

#include <QLinearGradient>
#include <QRectF>
#include <QStringList>
#include <QWidget>

// The fill of a chosen star: gold, lighter at the top.
namespace ReviewGold {
QLinearGradient fill(const QRectF &star);
}

// One to five stars and the word for the count shown. A click or the keys choose: the arrows
// step within 1 to 5, a digit 1 to 5 sets it, other digits pass on. The pointer over a star
// previews that count without choosing it.
class ReviewStars final : public QWidget {
    Q_OBJECT
public:
    explicit ReviewStars(QWidget *parent = nullptr);

    // The words for 0 to 5 stars.
    static const QStringList &words();
    // "Rating" is read with this: "<n> out of 5", or "Not set".
    static QString valueText(int rating);

    int rating() const { return m_rating; }
    void setRating(int rating);
    int hovered() const { return m_hovered; }
    // The count drawn: the larger of the rating and the star under the pointer.
    int shown() const { return std::max(m_rating, m_hovered); }
    // Where star n (1 to 5) is drawn.
    QRectF starFrame(int n) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void ratingChanged(int rating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int starAt(const QPointF &point) const;
    void setHovered(int star);
    QRectF starsBox() const;
    QFont wordFont() const;

    int m_rating = 0;
    int m_hovered = 0;
};
