/*
 * Builds the common frame of a tool dialog: one column holding the heading and a two-column form
 * that derived dialogs fill through addRow. The spinner and the error line are made here but stay
 * hidden and outside the layout, so the derived dialog has to place and show them itself.
 */
#include "Workspace/ToolDialog.h"

#include "Look/FigureFont.h"
#include "Views/Shade.h"
#include "Views/ToolHeading.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ToolDialog::ToolDialog(const Glyph &glyph, const QString &title, int errorLines, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(20, 20, 20, 20);
    // The spacing of 0 leaves each gap to be added by hand. The strut of 400 and the two side
    // margins of 20 make the 440.
    m_body->setSpacing(0);
    // 440 wide, or as wide as wider fonts need; as high as what shows.
    m_body->addStrut(400);
    // Keeps the dialog at its size hint, so it grows and shrinks as lines show or hide, and the
    // user can't resize it.
    m_body->setSizeConstraint(QLayout::SetFixedSize);
    m_heading = new ToolHeading(glyph, title, this);
    m_body->addWidget(m_heading);
    m_body->addSpacing(16);
    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(12);
    m_form->setVerticalSpacing(12);
    m_form->setColumnStretch(1, 1);
    m_body->addLayout(m_form);

    m_spinner = new QProgressBar(this);
    // An empty range makes the bar a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(40, 6);
    m_spinner->hide();
    m_errorLine = text(QString(), true);
    m_errorLine->setWordWrap(true);
    m_errorLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorLine->setContentsMargins(0, 8, 0, 0);
    // The 8 is the top margin set above: three lines at a spacing of 14 give 8 + 42 = 50. It is
    // measured once, so the font must be set before.
    m_errorLine->setMaximumHeight(8 + errorLines * m_errorLine->fontMetrics().lineSpacing());
    Shade::follow(m_errorLine, SystemColor::red());
    m_errorLine->hide();
}

// Leaves m_rows alone, so the field lands beside its label; addRow moves on afterwards.
QLabel *ToolDialog::rowLabel(const QString &label)
{
    QLabel *shown = text(label);
    m_form->addWidget(shown, m_rows, 0, Qt::AlignRight | Qt::AlignVCenter);
    return shown;
}

void ToolDialog::addRow(const QString &label, QWidget *field, bool stretches)
{
    rowLabel(label);
    if (stretches)
        m_form->addWidget(field, m_rows, 1);
    else
        m_form->addWidget(field, m_rows, 1, Qt::AlignLeft | Qt::AlignVCenter);
    ++m_rows;
}

void ToolDialog::addRow(const QString &label, QLayout *fields)
{
    rowLabel(label);
    m_form->addLayout(fields, m_rows, 1, Qt::AlignLeft | Qt::AlignVCenter);
    ++m_rows;
}

QLabel *ToolDialog::text(const QString &words, bool caption)
{
    auto *shown = new QLabel(words, this);
    // Without this, QLabel could take words that look like markup for rich text.
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(
        AppFont::interface(caption ? AppFont::TextStyle::caption : AppFont::TextStyle::callout));
    return shown;
}
