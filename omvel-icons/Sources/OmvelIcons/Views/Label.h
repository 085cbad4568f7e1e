#pragma once

#include "Glyph.h"

#include <QWidget>

class Mark;
class QLabel;

// A title with a glyph beside it: the glyph as a mark 1.12 times the line height, the title
// shown as it is (plain text, not looked up for translation). Read by its title alone.
class Label final : public QWidget {
    Q_OBJECT
public:
    Label(const QString &title, const Glyph &glyph, QWidget *parent = nullptr);

    QString title() const;
    Mark *mark() const { return m_mark; }

private:
    Mark *m_mark;
    QLabel *m_title;
};
