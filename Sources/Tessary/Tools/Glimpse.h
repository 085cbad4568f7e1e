#pragma once

#include "Base/Cell.h"

#include <QStringList>
#include <QWidget>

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
    Rows m_rows;
};
