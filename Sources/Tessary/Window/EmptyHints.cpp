/*
 * Keeps a small stack of icon, text and action over its parent in step with a sheet. The
 * constructor makes the parts for both cases, filtered and not, and reconcile() picks which of
 * them show, then whether the whole stack does. place() runs after each reconcile and whenever the
 * parent is resized, since other parts mean another size. The sheet is held by a guarded pointer,
 * so the hints may outlive it.
 */
#include "Window/EmptyHints.h"

#include "Icon.h"
#include "Icons.h"
#include "Look/FigureFont.h"
#include "Model/App/Commands.h"
#include "Model/Sheet/Sheet.h"
#include "Views/CommandKeys.h"
#include "Views/Keys.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EmptyHints::EmptyHints(Sheet *sheet, QWidget *over)
    : QWidget(over)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("emptyHints"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    // A line of the large title's 26 points high.
    const qreal side = QFontMetricsF(AppFont::interface(26, QFont::Normal)).height();
    m_table = new Icon(Icons::table(), side, this);
    m_search = new Icon(Icons::search(), side, this);
    for (Icon *icon : {m_table, m_search}) {
        icon->setForegroundRole(QPalette::PlaceholderText);
        stack->addWidget(icon, 0, Qt::AlignHCenter);
    }
    m_text = new QLabel(this);
    m_text->setFont(AppFont::interface(15, QFont::DemiBold));
    m_text->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_text, 0, Qt::AlignHCenter);
    m_addRow = new KeyHint(addRowKeys().toString(QKeySequence::NativeText),
                           //: shortcut hint over an empty table
                           tr("Add a row"), this);
    stack->addWidget(m_addRow, 0, Qt::AlignHCenter);
    m_clear = new QPushButton(tr("Clear Filters"), this);
    m_clear->setObjectName(QStringLiteral("clearFilters"));
    // The button only asks the sheet; the hints change when the sheet's signals bring reconcile()
    // round.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_sheet)
            m_sheet->clearFiltersAndSearch();
    });
    stack->addWidget(m_clear, 0, Qt::AlignHCenter);

    // One loop can connect them because these signals share a single type; one with other
    // parameters needs its own connect.
    for (auto signal : {&Sheet::shownChanged, &Sheet::busyChanged, &Sheet::filtersChanged,
                        &Sheet::searchChanged, &Sheet::keptRowsChanged, &Sheet::hiddenRowsChanged})
        connect(sheet, signal, this, &EmptyHints::reconcile);
    over->installEventFilter(this);
    // The signals tell only of later changes, so the first state is read here.
    reconcile();
}

QKeySequence EmptyHints::addRowKeys()
{
    return CommandKeys::of(Commands::find(u"action:addRow"));
}

QString EmptyHints::text() const
{
    return m_text->text();
}

QString EmptyHints::glyphName() const
{
    // isHidden() reads the icon's own flag. isVisible() would be false for both icons while the
    // hints themselves are hidden.
    return (m_search->isHidden() ? m_table : m_search)->glyph().name;
}

void EmptyHints::reconcile()
{
    if (!m_sheet)
        return;
    const Sheet &sheet = *m_sheet;
    const bool filtered = sheet.isFiltered();
    m_table->setVisible(!filtered);
    m_search->setVisible(filtered);
    //: over an empty table
    m_text->setText(filtered ? tr("No rows match") : tr("No rows"));
    // The way to add a row is offered only when the sheet has a saving kind, and never under
    // filters, where the clear button takes its place.
    m_addRow->setVisible(!filtered && sheet.savingKind().has_value());
    m_clear->setVisible(filtered);
    // An empty sheet that is still busy shows nothing, so "No rows" doesn't flash up before the
    // rows arrive.
    setVisible(sheet.shown().rowCount == 0 && !sheet.busy());
    place();
}

void EmptyHints::place()
{
    const QWidget *over = parentWidget();
    if (!over)
        return;
    adjustSize();
    // Centred at its preferred size, and worked out afresh each time: a hint of 200 by 100 over a
    // parent of 800 by 600 lands at 300, 250.
    QRect area(QPoint(), sizeHint());
    area.moveCenter(over->rect().center());
    setGeometry(area);
    raise();
}

bool EmptyHints::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}
