#pragma once

#include "Glyph.h"

#include <QWidget>

class ElidedLabel;
class QLabel;

// The head of a tool's window: the tool's glyph in white on a tile of the accent, the title,
// and under it the subject, on one line with its middle cut out when long.
class ToolHeading final : public QWidget {
    Q_OBJECT
public:
    ToolHeading(const Glyph &glyph, const QString &title, QWidget *parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    QString title() const;
    QString subject() const;
    void setSubject(const QString &subject);
    QLabel *titleLabel() const { return m_title; }
    ElidedLabel *subjectLabel() const { return m_subject; }

private:
    Glyph m_glyph;
    QLabel *m_title = nullptr;
    ElidedLabel *m_subject = nullptr;
};
