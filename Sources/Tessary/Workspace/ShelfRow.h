#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class Glass;
class QMenu;
class QToolButton;

// One statement of the query shelf: a saved query's name (none for a history entry), the
// statement as one line of preview, cut to one line of the row, and a history entry's note, red
// when the run failed. A click puts the statement in the editor;
// under the pointer Run and Delete (Forget without a name) show over the top trailing corner,
// and the row's menu offers the same with Copy. The tool tip is the statement as stored.
class ShelfRow final : public QWidget {
    Q_OBJECT

public:
    // note: worked out whenever the row is drawn (an age goes on), empty for none.
    ShelfRow(std::optional<QString> title, QString sql, std::function<QString()> note, bool failed,
             QWidget *parent = nullptr);

    std::optional<QString> title() const { return m_title; }
    QString sql() const { return m_sql; }
    std::optional<QString> note() const;
    bool failed() const { return m_failed; }
    bool hovering() const { return m_hovering; }

    // The statement on one line: split at every kind of line break (CR LF counting once),
    // empty lines dropped, the rest joined by single spaces, each line's own spaces kept.
    static QString preview(const QString &sql);
    // The preview's lines as drawn at the row's width.
    QStringList previewLines() const;

    // The row's menu: Put in the Editor, Run, Copy, then Delete or Forget. The caller owns it.
    QMenu *makeMenu(QWidget *parent);
    QToolButton *runButton() const { return m_runButton; }
    QToolButton *removeButton() const { return m_removeButton; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void load();
    void run();
    void remove();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHovering(bool value);
    QFont titleFont() const;
    QFont previewFont() const;
    QFont noteFont() const;
    int previewLimit() const { return 1; }
    QStringList linesAt(int width) const;
    void placeButtons();

    std::optional<QString> m_title;
    QString m_sql;
    QString m_preview;
    std::function<QString()> m_note;
    bool m_failed = false;
    bool m_hovering = false;
    bool m_pressed = false;
    Glass *m_buttons = nullptr;
    QToolButton *m_runButton = nullptr;
    QToolButton *m_removeButton = nullptr;
};
