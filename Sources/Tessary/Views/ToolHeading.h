#pragma once

#include "Glyph.h"

#include <QWidget>

class ElidedLabel;
class QLabel;

// The heading of a tool's dialog: the tool's glyph in white on a tile of the tint's gradient,
// its name above the table's title, which shortens in the middle when it has no room.
class ToolHeading final : public QWidget {
    Q_OBJECT
public:
    ToolHeading(const Glyph &glyph, const QString &title, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    ElidedLabel *subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &text);

private:
    QLabel *m_title;
    ElidedLabel *m_subtitle;
};
