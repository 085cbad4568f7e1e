#pragma once

#include <QStringList>
#include <QWidget>

// A segmented picker: one segment per title, exactly one chosen. A click or the arrow keys
// choose; picked() tells of a choice made here, never of one set from outside.
class Segmented final : public QWidget {
    Q_OBJECT
public:
    // label: what assistive technology reads; the picker never draws it.
    Segmented(const QString &label, const QStringList &titles, QWidget *parent = nullptr);

    QStringList titles() const { return m_titles; }
    int current() const { return m_current; }
    void setCurrent(int index);
    // Where segment index is drawn.
    QRectF segmentFrame(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void pick(int index);
    qreal segmentWidth() const;

    QStringList m_titles;
    int m_current = 0;
};
