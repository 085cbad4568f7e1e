/*
 * Draws a fixed-width column beside the editor that lists saved queries or past statements and
 * loads, runs or removes them. The library holds the entries and the model the editor's statement;
 * the shelf keeps the chosen tab and the name being entered. A change in the library refreshes the
 * header at once, but the list is rebuilt just while the shelf is visible and is otherwise marked
 * stale for showEvent(). Entering a name brings up the saved list whichever tab is chosen, so code
 * that changes either state compares showsSaved() before and after to see whether the list must
 * change. Edits made in the shelf pass through edit(), which tells the owner, while setNaming()
 * takes the owner's value without echoing it.
 */
#include "Workspace/QueryShelf.h"

#include "Base/SQLText.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Model/App/AppModel.h"
#include "Model/App/Settings.h"
#include "Views/Hairline.h"
#include "Views/Shade.h"
#include "Workspace/ShelfRow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The key and both values are written to the settings, so renaming one loses a choice stored
// earlier.
const QString tabKey = QStringLiteral("queryShelfTab");
const QString savedValue = QStringLiteral("saved");
const QString historyValue = QStringLiteral("history");

QFont titleFontOf(bool chosen)
{
    QFont font = AppFont::interface(AppFont::TextStyle::callout);
    font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
    return font;
}

QFont countFont()
{
    return AppFont::interface(AppFont::TextStyle::caption, AppFont::Design::monospaced);
}

// The day of the month and the short month name, in the order of the locale's short dates.
QString dayAndMonth(const QDate &date, const QLocale &locale)
{
    // Only the order of the letters is read from the pattern. "M/d/yy" has M at 0 and d at 2, so
    // the month leads: "Mar 5". "dd.MM.yy" has d at 0 and M at 3, so the day leads.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = pattern.indexOf(u'd');
    const qsizetype month = pattern.indexOf(u'M');
    if (day < 0 || (month >= 0 && month < day))
        return locale.toString(date, QStringLiteral("MMM d"));
    qsizetype after = day;
    // Steps over the whole run of d's: in "dd.MM.yy" this stops at 2, on the point, and the result
    // is "5. März". In "dd/MM/yyyy" it stops on a slash, which is dropped: "5 Mar".
    while (after < pattern.size() && pattern[after] == u'd')
        ++after;
    // The mark a locale puts after the day number ("5. März") stays.
    const bool point = after < pattern.size() && pattern[after] == u'.';
    return locale.toString(date, point ? QStringLiteral("d. MMM") : QStringLiteral("d MMM"));
}

} // namespace

ShelfTab::ShelfTab(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(title);
    setCheckable(true);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The count is part of the size hint, so a new one needs a fresh layout as well as a repaint.
void ShelfTab::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    updateGeometry();
    update();
}

// A click on a checkable button calls this, and Qt's version would flip the state. Clicking the
// chosen tab would then uncheck it, and setTab(), seeing no change, wouldn't check it again.
void ShelfTab::nextCheckState()
{
    // Chosen only by the shelf: a click asks, the shelf's tab decides.
}

QSize ShelfTab::sizeHint() const
{
    // Measured in the heavier weight of a chosen tab even when it isn't chosen, so that choosing
    // one doesn't shift its neighbour.
    const QFontMetricsF title(titleFontOf(true));
    qreal width = 8 + title.horizontalAdvance(text()) + 8;
    qreal height = title.height();
    // A title 40 wide gives 8 + 40 + 8 = 56; a count 20 wide adds its gap of 4 and makes it 80.
    // Zero is neither measured nor painted.
    if (m_count > 0) {
        const QFontMetricsF count(countFont());
        width += 4 + count.horizontalAdvance(QString::number(m_count));
        height = qMax(height, count.height());
    }
    return {qCeil(width), qCeil(3 + height + 3)};
}

void ShelfTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        QPainterPath ground;
        ground.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(ground, SystemColor::label().withAlpha(0.09).resolve(this));
    }
    const QFont font = titleFontOf(isChecked());
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(SystemColor::label().resolve(this));
    // The same margins as in sizeHint(); the two must change together or the text is cut off.
    const QRectF area = QRectF(rect()).adjusted(8, 3, -8, -3);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (m_count > 0) {
        painter.setFont(countFont());
        painter.setPen(SystemColor::secondaryLabel().resolve(this));
        // Placed after the title as measured in its present weight, so the count keeps its gap of
        // 4 in both states.
        painter.drawText(area.adjusted(metrics.horizontalAdvance(text()) + 4, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_count));
    }
}

// The model and the library are kept by reference and must outlive the shelf. The tab comes from
// the settings, with the history as the default.
QueryShelf::QueryShelf(AppModel &model, QueryLibrary &library, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_library(library)
    , m_tab(model.settings().text(tabKey, historyValue))
{
    setObjectName(QStringLiteral("queryShelfColumn"));
    setFixedWidth(fixedWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(makeHeader());
    column->addWidget(new Hairline(this));
    column->addWidget(makeNameRow());
    column->addWidget(makeList(), 1);
    // Both signals get the same answer: the header shows both counts, whichever list is on show.
    for (auto signal : {&QueryLibrary::historyChanged, &QueryLibrary::savedChanged})
        connect(&m_library, signal, this, [this] {
            updateHeader();
            listChanged();
        });
    // These fill in what the make functions left blank, so they follow once all the widgets exist.
    updateHeader();
    updateNameRow();
}

QHBoxLayout *QueryShelf::makeHeader()
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(8, 6, 8, 6);
    header->setSpacing(2);
    //: The query shelf's tab of saved queries
    m_savedTab = new ShelfTab(tr("Saved"), this);
    m_savedTab->setObjectName(QStringLiteral("shelfSavedTab"));
    //: The query shelf's tab of the statements run
    m_historyTab = new ShelfTab(tr("History"), this);
    m_historyTab->setObjectName(QStringLiteral("shelfHistoryTab"));
    connect(m_savedTab, &ShelfTab::clicked, this, [this] { setTab(savedValue); });
    connect(m_historyTab, &ShelfTab::clicked, this, [this] { setTab(historyValue); });
    header->addWidget(m_savedTab);
    header->addWidget(m_historyTab);
    // Takes the spare width and so pushes Clear to the right edge, never closer than 4 to the
    // tabs.
    header->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("shelfClear"));
    //: Empties the query history
    m_clear->setText(tr("Clear"));
    m_clear->setAutoRaise(true);
    m_clear->setFont(AppFont::interface(AppFont::TextStyle::caption));
    m_clear->setToolTip(tr("Forget every statement run"));
    Shade::follow(m_clear, SystemColor::secondaryLabel());
    connect(m_clear, &QToolButton::clicked, this, &QueryShelf::clear);
    header->addWidget(m_clear);
    return header;
}

QWidget *QueryShelf::makeNameRow()
{
    m_nameRow = new QWidget(this);
    auto *nameColumn = new QVBoxLayout(m_nameRow);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(0);
    auto *nameLine = new QHBoxLayout;
    nameLine->setContentsMargins(8, 8, 8, 8);
    nameLine->setSpacing(6);
    const QFont small = AppFont::interface(11, QFont::Normal);
    m_nameField = new QLineEdit(m_nameRow);
    m_nameField->setObjectName(QStringLiteral("shelfName"));
    //: The field where a saved query's name is entered
    m_nameField->setPlaceholderText(tr("Name"));
    m_nameField->setFont(small);
    // Lets eventFilter() see Escape before the field does.
    m_nameField->installEventFilter(this);
    // textEdited reports typing but not setText(), so the text that updateNameRow() puts in
    // doesn't come back as an edit.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString &text) { edit(text); });
    connect(m_nameField, &QLineEdit::returnPressed, this, &QueryShelf::saveNamed);
    //: Saves the statement in the editor under the name entered
    m_save = new QPushButton(tr("Save"), m_nameRow);
    m_save->setObjectName(QStringLiteral("shelfSave"));
    m_save->setFont(small);
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &QueryShelf::saveNamed);
    nameLine->addWidget(m_nameField, 1);
    nameLine->addWidget(m_save);
    nameColumn->addLayout(nameLine);
    nameColumn->addWidget(new Hairline(m_nameRow));
    return m_nameRow;
}

QScrollArea *QueryShelf::makeList()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list takes the viewport's width, which suits the horizontal scroll bar being off.
    m_scroll->setWidgetResizable(true);
    // Neither the viewport nor the list fills its background, so the tint from paintEvent() shows
    // through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(m_scroll);
    m_list->setObjectName(QStringLiteral("shelfList"));
    m_list->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_scroll->setWidget(m_list);
    return m_scroll;
}

void QueryShelf::setTab(const QString &value)
{
    if (value == m_tab)
        return;
    // Taken before the tab changes. While a name is entered the saved list shows under both tabs,
    // so switching between them then needs no rebuild.
    const bool saved = showsSaved();
    m_tab = value;
    // While the settings report rendering, the tab changes on screen but isn't stored.
    if (!m_model.settings().rendering())
        m_model.settings().setValue(tabKey, value);
    updateHeader();
    if (showsSaved() != saved)
        listChanged();
    Q_EMIT tabChanged();
}

bool QueryShelf::showsSaved() const
{
    return m_tab == savedValue || m_naming.has_value();
}

void QueryShelf::setNaming(const std::optional<QString> &value)
{
    if (value == m_naming)
        return;
    // True just when naming starts. Later changes of the name, as on each key typed, must not take
    // the focus or select the text again.
    const bool opens = value && !m_naming;
    const bool saved = showsSaved();
    // Set before setTab(), which then finds the saved list on show both before and after and
    // leaves the rebuild to this method. From the history tab, showsSaved() goes from false to
    // true here and the list changes once, not twice.
    m_naming = value;
    // Naming while the shelf shows chooses Saved; a shelf opened by the name keeps its tab.
    if (value && !isHidden())
        setTab(savedValue);
    // Comes before the focus is set, since a field in a hidden row can't take it.
    updateNameRow();
    if (showsSaved() != saved)
        listChanged();
    if (opens) {
        // A shelf not yet visible can't take the focus either, so showEvent() does it later.
        m_focusesName = !isVisible();
        if (isVisible()) {
            m_nameField->setFocus();
            m_nameField->selectAll();
        }
    }
}

// The path for changes made in the shelf itself. The new state is in place before the signal, so
// an owner that sets the same value back through setNaming() causes nothing further.
void QueryShelf::edit(const std::optional<QString> &value)
{
    setNaming(value);
    Q_EMIT namingEdited(value);
}

void QueryShelf::saveNamed()
{
    if (!m_naming)
        return;
    m_library.save(m_model.sql(), *m_naming);
    // Ends the naming, which hides the row and brings back the list of the chosen tab.
    edit(std::nullopt);
}

void QueryShelf::clear()
{
    m_library.setHistory({});
    m_library.keep();
}

void QueryShelf::updateHeader()
{
    m_savedTab->setChecked(m_tab == savedValue);
    m_savedTab->setCount(int(m_library.saved().size()));
    m_historyTab->setChecked(m_tab == historyValue);
    m_historyTab->setCount(int(m_library.history().size()));
    m_clear->setVisible(m_tab == historyValue && !m_library.history().isEmpty());
}

void QueryShelf::updateNameRow()
{
    m_nameRow->setVisible(m_naming.has_value());
    // Setting the text moves the cursor to the end, which would disturb typing in the middle of a
    // name, so an equal text is left alone.
    if (m_naming && m_nameField->text() != *m_naming)
        m_nameField->setText(*m_naming);
    // A name made of spaces counts as empty here.
    m_save->setEnabled(m_naming && !SQLText::trimSpaces(*m_naming).isEmpty());
}

void QueryShelf::listChanged()
{
    // Several changes while the shelf is hidden cost one rebuild, at the next show.
    m_stale = true;
    if (isVisible())
        rebuild();
}

QList<ShelfRow *> QueryShelf::rows() const
{
    QList<ShelfRow *> found;
    // The layout also holds the closing stretch, which has no widget, and perhaps the notice for
    // an empty list; the cast passes over both.
    for (int at = 0; at < m_rows->count(); ++at)
        if (auto *row = qobject_cast<ShelfRow *>(m_rows->itemAt(at)->widget()))
            found.append(row);
    return found;
}

void QueryShelf::rebuild()
{
    m_stale = false;
    // A row may be the sender of the change: it goes once its signal has returned.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Deletion waits for the event loop, and until then the old row would still be drawn
            // among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item but not its widget, so the item is freed separately.
        delete item;
    }
    // The label went with its notice above; addEmpty() sets it again if the new list is empty.
    m_emptyTitle = nullptr;
    if (showsSaved()) {
        if (m_library.saved().isEmpty())
            //: The query shelf's Saved list when nothing is saved
            addEmpty(tr("No saved queries"),
                     tr("Save keeps the statement in the editor under a name."));
        for (const QueryLibrary::Saved &entry : m_library.saved()) {
            auto *row = new ShelfRow(entry.name, entry.sql, {}, false, m_list);
            // The entry is captured by value, as the library's list may have changed by the time
            // the row is used.
            connect(row, &ShelfRow::remove, this, [this, entry] { m_library.remove(entry); });
            addRow(row, entry.sql);
        }
    } else {
        if (m_library.history().isEmpty())
            //: The query shelf's History list before anything was run
            addEmpty(tr("Nothing run yet"), tr("Each statement you run is listed here."));
        for (const QueryLibrary::Run &run : m_library.history()) {
            // The row gets a function rather than a finished text, so the age is worked out from
            // the clock at each call.
            auto *row = new ShelfRow(
                std::nullopt, run.sql, [run] { return note(run, QDateTime::currentDateTimeUtc()); },
                run.failed, m_list);
            connect(row, &ShelfRow::remove, this, [this, run] { m_library.forget(run); });
            addRow(row, run.sql);
        }
    }
    // Takes the height left over and keeps a short list at the top.
    m_rows->addStretch(1);
}

void QueryShelf::addEmpty(const QString &title, const QString &message)
{
    auto *view = new QWidget(m_list);
    auto *lines = new QVBoxLayout(view);
    lines->setContentsMargins(14, 18, 14, 18);
    lines->setSpacing(3);
    m_emptyTitle = new QLabel(title, view);
    QFont font = AppFont::interface(AppFont::TextStyle::callout);
    font.setWeight(QFont::Medium);
    m_emptyTitle->setFont(font);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(message, view);
    text->setFont(AppFont::interface(AppFont::TextStyle::caption));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    Shade::follow(text, SystemColor::secondaryLabel());
    lines->addWidget(m_emptyTitle);
    lines->addWidget(text);
    m_rows->addWidget(view);
}

void QueryShelf::addRow(ShelfRow *row, const QString &sql)
{
    connect(row, &ShelfRow::load, this, [this, sql] { m_model.loadSql(sql); });
    connect(row, &ShelfRow::run, this, [this, sql] {
        // runQuery() takes no statement, so the model must hold this one first. Loading a row
        // stops short of running it.
        m_model.setSql(sql);
        m_model.runQuery();
    });
    m_rows->addWidget(row);
}

// A run that gave 1,204 rows five minutes ago starts with "1,204 rows", then its duration, then "5
// min ago". A failed run starts with "Failed" and leaves out any row count; one with neither
// starts with the duration.
QString QueryShelf::note(const QueryLibrary::Run &run, const QDateTime &now)
{
    QStringList parts;
    if (run.failed)
        //: A history entry's note: the statement failed
        parts.append(tr("Failed"));
    else if (run.rows)
        parts.append(*run.rows == 1
                         //: A history entry's note: the statement gave one row
                         ? tr("1 row")
                         //: A history entry's note: the number of rows, such as “1,204 rows”
                         : tr("%1 rows").arg(QLocale().toString(*run.rows)));
    parts.append(AppModel::duration(run.seconds));
    parts.append(age(run.date, now));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString QueryShelf::age(const QDateTime &date, const QDateTime &now)
{
    // Units are whole and rounded down: 59 seconds is "just now", 3599 is "59 min ago" and 7200 is
    // "2 h ago". From 86400 on the date is given.
    const qint64 seconds = date.secsTo(now);
    if (seconds < 60)
        //: A history entry's age below a minute, or when its date is ahead of the clock
        return tr("just now");
    if (seconds < 3600)
        //: A history entry's age in whole minutes
        return tr("%1 min ago").arg(seconds / 60);
    if (seconds < 86400)
        //: A history entry's age in whole hours
        return tr("%1 h ago").arg(seconds / 3600);
    // Runs may be dated in UTC, and near midnight the user's own day can be a different one.
    return dayAndMonth(date.toLocalTime().date(), QLocale());
}

void QueryShelf::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SystemColor::label().withAlpha(0.025).resolve(this));
}

void QueryShelf::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on changes that listChanged() noted while the shelf was hidden.
    if (m_stale)
        rebuild();
    // The request is cleared even when the naming has ended meanwhile, so it can't take the focus
    // at some later show.
    if (std::exchange(m_focusesName, false) && m_naming) {
        m_nameField->setFocus();
        m_nameField->selectAll();
    }
}

bool QueryShelf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape drops the name and ends the naming. Returning true stops the key here, so it
        // doesn't also act on a widget further out.
        edit(std::nullopt);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
