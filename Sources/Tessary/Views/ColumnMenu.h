#pragma once

#include <QElapsedTimer>
#include <QMenu>

// A menu that lists a table's columns, however many: past the screen's height it scrolls rather
// than spreading into columns wider than the screen, and typed letters jump to the first item
// whose name begins with them (typed within a moment of each other they make one prefix; the
// same letter again goes on to the next such item).
class ColumnMenu final : public QMenu {
    Q_OBJECT
public:
    explicit ColumnMenu(QWidget *parent = nullptr);
    explicit ColumnMenu(const QString &title, QWidget *parent = nullptr);

    // A column's name as a menu item's text: an ampersand stays an ampersand.
    static QString itemText(const QString &name);
    // The text typed so far.
    QString typed() const { return m_typed; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool jump(const QString &text);

    QString m_typed;
    QElapsedTimer m_since;
};
