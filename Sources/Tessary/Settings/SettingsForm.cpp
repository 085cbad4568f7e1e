/*
 * Lays out a settings page as one scrolling column of sections, each a card of rows with an
 * optional heading above and note below. A page makes its rows with the static helpers, passes
 * them to addSection() in the order they should appear, and calls finish() last. Rows may be made
 * without a parent, since the layouts they are put in give them one.
 */
#include "Settings/SettingsForm.h"

#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Views/Hairline.h"
#include "Views/Shade.h"
#include "Views/Surfaces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SettingsForm::SettingsForm(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Keeps the content at least as large as the viewport, which gives the stretch from finish()
    // room to fill.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar does not stop the wheel from scrolling a page that is too tall.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(20, 14, 20, 20);
    m_column->setSpacing(6);
    // The layout is set before this call; Qt would not show the content if it came later.
    setWidget(m_content);
}

QWidget *SettingsForm::addSection(const QList<QWidget *> &rows, const QString &heading,
                                  const QString &note)
{
    auto *section = new QWidget(m_content);
    auto *stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    // The parameter hides the method of the same name, hence the qualified call.
    if (!heading.isEmpty())
        stack->addWidget(SettingsForm::heading(heading, section));
    auto *content = new QWidget;
    auto *lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    for (QWidget *row : rows) {
        // A line goes before each row but the first: three rows get two lines, and a single row
        // none.
        if (lines->count() > 0)
            lines->addWidget(new Hairline(content));
        lines->addWidget(row);
    }
    stack->addWidget(new Card(content, 12, section));
    if (!note.isEmpty()) {
        QLabel *under = text(note, section);
        under->setFont(AppFont::interface(AppFont::TextStyle::callout));
        under->setWordWrap(true);
        under->setContentsMargins(4, 0, 4, 0);
        Shade::follow(under, SystemColor::secondaryLabel());
        stack->addWidget(under);
    }
    // Sets sections apart by 12 on top of the column's own spacing. The first item gets no gap, so
    // it starts right at the top margin.
    if (m_column->count() > 0)
        m_column->addSpacing(12);
    m_column->addWidget(section);
    return section;
}

void SettingsForm::addWidget(QWidget *widget, Qt::Alignment alignment)
{
    widget->setParent(m_content);
    m_column->addWidget(widget, 0, alignment);
}

// The stretch takes the spare height, so the sections stay together at the top. Anything added
// afterwards would land below it.
void SettingsForm::finish()
{
    m_column->addStretch(1);
}

QLabel *SettingsForm::heading(const QString &title, QWidget *parent)
{
    QLabel *label = text(title, parent);
    label->setFont(AppFont::interface(AppFont::size(AppFont::TextStyle::body), QFont::DemiBold));
    label->setContentsMargins(4, 0, 0, 0);
    return label;
}

QWidget *SettingsForm::row(const QString &title, QWidget *control, QWidget *parent)
{
    return row(text(title), control, parent);
}

// The label takes all spare width, which pushes the control to the far edge at its own size. Both
// become children of the row.
QWidget *SettingsForm::row(QWidget *label, QWidget *control, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    line->addWidget(label, 1);
    line->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

// Gives only the label side; pass it to the row() that takes a widget as its label.
QWidget *SettingsForm::described(const QString &title, const QString &description, QWidget *parent)
{
    auto *label = new QWidget(parent);
    auto *lines = new QVBoxLayout(label);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(text(title, label));
    QLabel *under = text(description, label);
    under->setObjectName(QStringLiteral("description"));
    under->setFont(AppFont::interface(AppFont::TextStyle::callout));
    under->setWordWrap(true);
    Shade::follow(under, SystemColor::secondaryLabel());
    lines->addWidget(under);
    return label;
}

QLabel *SettingsForm::text(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Without this, QLabel guesses the format, and a text such as "<b>x</b>" would appear as bold
    // x instead of as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppFont::interface(AppFont::TextStyle::body));
    return label;
}
