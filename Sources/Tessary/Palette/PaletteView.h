#pragma once

#include <QListView>
#include <QPoint>
#include <QWidget>

class FigureLabel;
class PaletteModel;
class QLabel;
class QLineEdit;
class QStackedLayout;

// The palette's list of matches: rows drawn by PaletteRow, highlighted by the model's selection.
// A click runs a row and real pointer motion highlights it; it never takes the focus, which stays
// in the field.
class PaletteList final : public QListView {
    Q_OBJECT
public:
    explicit PaletteList(PaletteModel &palette, QWidget *parent = nullptr);

    // The rectangle a row is drawn in, its padding left out.
    QRect rowRect(int row) const;
    // Shows the highlighted row, moving the least; a highlight outside the list moves nothing.
    void reveal();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The row under a point of the viewport, or -1.
    int rowAt(const QPoint &point) const;

    PaletteModel &m_palette;
    QPoint m_pointer{-1, -1};
    int m_pressed = -1;
};

// The command palette over the whole of its window while open: a dimmed backdrop, whose click
// closes it, under a panel holding the search field, the matches (or why there are none) and a
// footer with the keys and the count. It holds no state of its own: the field writes the model's
// text, and the model's keys, selection and matches drive the rest. Made fresh at each opening,
// with the focus in the field.
class PaletteView final : public QWidget {
    Q_OBJECT
public:
    // Laid over the whole of over, following its size.
    PaletteView(PaletteModel &palette, QWidget *over);

    QWidget *panel() const { return m_panel; }
    QLineEdit *field() const { return m_field; }
    PaletteList *results() const { return m_list; }
    // The text shown instead of the list when nothing matches.
    QLabel *emptyText() const { return m_empty; }
    FigureLabel *count() const { return m_count; }
    QWidget *footer() const { return m_footer; }

    static constexpr int panelWidth = 640;
    static constexpr int top = 76;
    static constexpr int side = 20;
    static constexpr int fieldHeight = 56;
    static constexpr int footerHeight = 36;
    static constexpr int listHeight = 380;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The search field's row, the list or what stands for an empty one, and the keys' foot.
    QWidget *makeFieldRow();
    QWidget *makeResults();
    QWidget *makeFooter();
    void updateMatches();
    void place();

    PaletteModel &m_palette;
    QWidget *m_panel = nullptr;
    QLineEdit *m_field = nullptr;
    QStackedLayout *m_results = nullptr;
    PaletteList *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_footer = nullptr;
    FigureLabel *m_count = nullptr;
};
