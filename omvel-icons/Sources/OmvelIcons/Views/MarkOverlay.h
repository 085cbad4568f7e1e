#pragma once

#include <QPointer>
#include <QWidget>

class Mark;

// Draws a mark's glyph over its neighbours; a sibling of the mark that takes no input.
class MarkOverlay final : public QWidget {
    Q_OBJECT
public:
    MarkOverlay(Mark *mark, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<Mark> m_mark;
};
