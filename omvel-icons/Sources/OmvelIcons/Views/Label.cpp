/*
 * Lays out a glyph mark and a stretching text widget in a row; the text widget is the only store
 * of the title.
 */
#include "Label.h"

#include "Decoration.h"
#include "Mark.h"

#include <QHBoxLayout>
#include <QLabel>

Label::Label(const QString &title, const Glyph &glyph, QWidget *parent)
    : QWidget(parent)
{
    Decoration::install();
    m_mark = new Mark(glyph, 1.12, this);
    m_title = new QLabel(this);
    // Without this, QLabel could detect markup in a title and render it as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mark, 0, Qt::AlignVCenter);
    layout->addWidget(m_title, 1, Qt::AlignVCenter);
}

QString Label::title() const
{
    return m_title->text();
}
