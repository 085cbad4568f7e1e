#pragma once

#include "Views/WidthMemo.h"

#include <QList>
#include <QWidget>

#include <optional>

// Widgets one under another across its width, each as tall as it asks to be at that width.
// A box layout lays out the whole window again for each widget put in it, and again when that
// widget shows; a long column that changes at one end (the agents' log) would pay for every
// widget at each change. Here a change moves the widgets below it, and the window lays out once.
class StackColumn final : public QWidget {
    Q_OBJECT
public:
    explicit StackColumn(QWidget *parent = nullptr);

    int count() const { return int(m_widgets.size()); }
    QWidget *widgetAt(int index) const { return m_widgets.at(index); }
    // Puts the widget at the index, as a child of the column, and shows it.
    void insert(int index, QWidget *widget);
    // Takes the widget at the index out, hidden; it stays a child of the column.
    QWidget *take(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static int heightOf(const QWidget *widget, int width);
    // Sets every widget's place at the present width.
    void place();
    // The column's widgets changed: its height is asked again, and its widgets placed soon.
    void changed();

    QList<QWidget *> m_widgets;
    // Asked again at each pass of the layout above, which every change of the column brings.
    mutable WidthMemo m_heights;
    struct Widths {
        int natural = 0;
        int least = 0;
    };
    mutable std::optional<Widths> m_widths;
};
