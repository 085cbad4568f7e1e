/*
 * Builds the Agents page: a header with the service's state and main switch, then sections on
 * connecting an agent, on the tools, and on the log of requests. build() makes the whole page, at
 * first and again for applyLook(), and ends by running the refresh functions that fill in what
 * depends on state. Later the service's signals run refreshHeader() and refreshLog() on the page
 * as it stands. m_isOn and m_canEdit carry the switches over a rebuild. The list's widgets, m_rows
 * and m_shown describe the same log rows and must change together.
 */
#include "Agents/AgentsScreen.h"

#include "Agents/ActivityRow.h"
#include "Agents/AgentTile.h"
#include "Agents/CodeLine.h"
#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Mark.h"
#include "Model/Agents/AgentConnect.h"
#include "Model/Agents/AgentService.h"
#include "Model/App/Settings.h"
#include "Views/ClampedLabel.h"
#include "Views/CountBadge.h"
#include "Views/Hairline.h"
#include "Views/SectionHeading.h"
#include "Views/Shade.h"
#include "Views/StackColumn.h"
#include "Views/StatusPill.h"
#include "Views/Surfaces.h"
#include "Views/Switch.h"
#include "Views/ToolChip.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QLabel *text(const QString &words, const QFont &font, const DynamicColor &color, QWidget *parent)
{
    auto *label = new QLabel(words, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    Shade::follow(label, color);
    return label;
}

QFont callout(QFont::Weight weight = QFont::Normal)
{
    return AppFont::interface(AppFont::size(AppFont::TextStyle::callout), weight);
}

// Adding the line to the layout makes it a child of the holder, so a line made without a parent
// gets its owner here.
QWidget *indented(QWidget *line, int indent, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(indent, 0, 0, 0);
    row->addWidget(line);
    return holder;
}

// Goes by the end of the name: edit_cells, delete_rows and add_rows match, query doesn't. A new
// tool that changes tables needs one of these endings to be dimmed while changes are off.
bool changesTool(const QString &tool)
{
    return tool.endsWith(QLatin1StringView("_cells")) || tool.endsWith(QLatin1StringView("_rows"));
}

} // namespace

const QList<AgentsScreen::Ability> &AgentsScreen::abilities()
{
    // Made at the first call, so tr() runs once and the texts stay in the language of that moment.
    // The tool's name serves as the chip's text and as the row's object name too.
    static const QList<Ability> list = {
        {QStringLiteral("list_tables"),
         //: What the list_tables agent tool does
         tr("See which files are open, with their columns and row counts.")},
        {QStringLiteral("open_file"),
         //: What the open_file agent tool does
         tr("Open another file by its full path. It joins the sidebar without taking the front.")},
        {QStringLiteral("summarize"),
         //: What the summarize agent tool does
         tr("Get each column's type, range, distinct values and share of empty values.")},
        {QStringLiteral("query"),
         //: What the query agent tool does
         tr("Run one read-only SQL statement and get up to 200 rows back.")},
        {QStringLiteral("show"),
         //: What the show agent tool does
         tr("Run a statement and put its rows in this window for you to look at.")},
        {QStringLiteral("edit_cells"),
         //: What the edit_cells agent tool does
         tr("Ask to set a column's cells in the rows a condition picks. You approve each "
            "change.")},
        {QStringLiteral("delete_rows"),
         //: What the delete_rows agent tool does
         tr("Ask to delete the rows a condition picks. You approve each change.")},
        {QStringLiteral("add_rows"),
         //: What the add_rows agent tool does
         tr("Ask to add rows. You approve each change.")}};
    return list;
}

AgentsScreen::Pill AgentsScreen::pill(const AgentService &service)
{
    if (service.problem())
        //: Agents status pill: the agent server couldn't start
        return {tr("Can't listen"), SystemColor::red()};
    if (service.listening())
        //: Agents status pill
        return {tr("Ready"), SystemColor::green()};
    //: Agents status pill
    return {tr("Off"), SystemColor::secondaryLabel()};
}

// The first case that holds gives the line: a problem, then being off, then the last request, then
// what agents may do. Once an agent has asked something, the line no longer tells whether changes
// are allowed while the service listens.
QString AgentsScreen::status(const AgentService &service)
{
    if (const std::optional<QString> problem = service.problem())
        return *problem;
    if (!service.listening())
        return tr("Switched off. An agent that asks is told so.");
    if (service.lastClient() && service.lastAsked())
        //: Agents status: the agent's name, then a time
        return tr("Last asked by %1 at %2.")
            .arg(*service.lastClient(),
                 QLocale().toString(service.lastAsked()->time(), QLocale::ShortFormat));
    if (service.canEdit())
        return tr("Claude Code, Codex, Cursor and other agents can read the files open here, and "
                  "ask to change them: you approve each change.");
    return tr("Claude Code, Codex, Cursor and other agents can read the files open here. They "
              "can't change one.");
}

AgentsScreen::AgentsScreen(AgentService &service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
    , m_isOn(service.isOn())
    , m_canEdit(service.canEdit())
{
    setObjectName(QStringLiteral("agentsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's ground is this widget's; the scroll area lets it through.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    shadeScrollBar();
    build();

    // The list works because these signals share one signature; a signal with other parameters
    // needs a connect of its own.
    for (auto changed : {&AgentService::listeningChanged, &AgentService::problemChanged,
                         &AgentService::lastClientChanged, &AgentService::lastAskedChanged})
        connect(&service, changed, this, &AgentsScreen::refreshHeader);
    connect(&service, &AgentService::activityChanged, this, &AgentsScreen::refreshLog);
    // The ground is chosen by theme in paintEvent(), so a new theme needs a repaint of this
    // widget.
    connect(&Look::shared(), &Look::themeChanged, this, qOverload<>(&QWidget::update));
}

void AgentsScreen::applyLook()
{
    shadeScrollBar();
    build();
}

void AgentsScreen::shadeScrollBar()
{
    // On the page's ground the style's light handle between two grey stretches of groove read
    // as two thumbs: one shaded handle on a clear groove, in the label's colour, light or dark.
    const QColor handle = SystemColor::label().withAlpha(0.28).resolve(palette());
    // A style sheet holds plain numbers and doesn't follow the palette, so the colour is resolved
    // now, and applyLook() has to set the sheet again.
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 12px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; "
                       "min-height: 28px; margin: 2px 3px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical "
                       "{ height: 0; border: none; background: none; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical "
                       "{ background: none; }")
            .arg(QStringLiteral("rgba(%1, %2, %3, %4)")
                     .arg(handle.red())
                     .arg(handle.green())
                     .arg(handle.blue())
                     .arg(handle.alpha())));
}

void AgentsScreen::build()
{
    // This goes first. Rows left in m_abilityRows would put a hairline above the first tool, and a
    // heading left in m_activityHeading would be looked for in a layout it was never in.
    forgetPage();
    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *across = new QHBoxLayout(column);
    across->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget(column);
    // The margins come on top of 860 for the content, 916 in all. The stretches of 1, 1000 and 1
    // give the page nearly the whole width until it reaches that, and then the two sides share the
    // rest and keep it centred.
    page->setMaximumWidth(860 + 2 * 28);
    across->addStretch(1);
    across->addWidget(page, 1000);
    across->addStretch(1);
    m_stack = new QVBoxLayout(page);
    m_stack->setContentsMargins(28, 24, 28, 24);
    m_stack->setSpacing(28);
    m_stack->addLayout(makeHeader(page));

    m_connect = connectSection(page);
    m_abilities = abilitiesSection(page);
    m_activity = activitySection(page);
    m_stack->addWidget(m_connect);
    m_stack->addWidget(m_abilities);
    m_stack->addWidget(m_activity);
    m_stack->addStretch(1);
    m_scroll->setWidget(column);

    // These use the pointers set above, so they come after the header and the sections. The switch
    // for changes has no say in the pill, but it sets how the tool rows look, hence all three.
    refreshHeader();
    refreshChanges();
    refreshLog();
}

// Drops the old page and what points into it. The members not cleared here are set anew while the
// next page is made.
void AgentsScreen::forgetPage()
{
    // takeWidget() hands the page back to the caller, who has to delete it. Deleting later lets a
    // call that came from one of the page's own widgets return first.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_rows.clear();
    m_shown.clear();
    // A new page starts with its sections in a fixed order, so refreshLog() must place them again
    // even if the log is as it was.
    m_logFirst.reset();
    m_abilityRows.clear();
    m_codeLines.clear();
    m_clear = nullptr;
    m_activityHeading = nullptr;
}

QHBoxLayout *AgentsScreen::makeHeader(QWidget *page)
{
    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new AgentTile(44, 26, 12, page), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_titleRow = new QHBoxLayout;
    m_titleRow->setSpacing(8);
    auto *title =
        text(tr("AI Agents"), AppFont::interface(17, QFont::DemiBold), SystemColor::label(), page);
    title->setWordWrap(false);
    m_titleRow->addWidget(title);
    // The old pill went with the old page. Null makes refreshHeader() insert a new one rather than
    // replace one that is gone.
    m_pill = nullptr;
    m_titleRow->addStretch(1);
    texts->addLayout(m_titleRow);
    // Left empty here; refreshHeader() sets the words at the end of build().
    m_status = new ClampedLabel(QString(), 2, page);
    m_status->setFont(callout());
    Shade::follow(m_status, SystemColor::secondaryLabel());
    texts->addWidget(m_status);
    header->addLayout(texts, 1);
    header->addSpacing(12);
    m_agentsSwitch = new Switch(tr("Let agents use Tessary"), page);
    m_agentsSwitch->setChecked(m_isOn);
    // Only the person's click stores the switch: making the page changes nothing.
    connect(m_agentsSwitch, &Switch::clicked, this, [this](bool on) {
        // Kept for the switch that the next build() makes.
        m_isOn = on;
        m_service.settings().setValue(QStringLiteral("agentsOn"), on);
        m_service.apply();
    });
    header->addWidget(m_agentsSwitch, 0, Qt::AlignVCenter);
    return header;
}

QWidget *AgentsScreen::connectSection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("connect"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    //: Heading on the Agents page
    column->addWidget(
        new SectionHeading(Icons::link(), tr("Connect an agent"), std::nullopt, nullptr, section));
    auto *content = new QWidget;
    auto *blocks = new QVBoxLayout(content);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(14);
    // Both snippets are made from this one path, so they lead to the same bridge.
    const QString bridge = AgentConnect::bridgePath();
    const struct {
        QString hint;
        QString code;
        const Glyph &symbol;
    } lines[] = {{tr("Claude Code: run this once in a terminal."), AgentConnect::command(bridge),
                  Icons::terminal()},
                 {tr("Codex, Cursor and others: add this to the agent's MCP settings."),
                  AgentConnect::json(bridge), Role::nested()}};
    for (const auto &line : lines) {
        auto *block = new QVBoxLayout;
        block->setSpacing(8);
        block->addWidget(text(line.hint, callout(), SystemColor::secondaryLabel(), content));
        auto *code = new CodeLine(line.code, line.symbol, content);
        m_codeLines.append(code);
        block->addWidget(code);
        blocks->addLayout(block);
    }
    column->addWidget(new Card(content, 16, section));
    return section;
}

// The heading's count and the rows both come from abilities(), now 8, so a tool added there shows
// in both. The rows are gathered in m_abilityRows for refreshChanges().
QWidget *AgentsScreen::abilitiesSection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("abilities"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SectionHeading(Role::tools(), tr("What agents can do"),
                                         abilities().size(), nullptr, section));
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const Ability &ability : abilities()) {
        // A hairline goes between tools, not above the first: 8 rows get 7 indented ones, and a
        // full one follows before the switch.
        if (!m_abilityRows.isEmpty())
            rows->addWidget(indented(new Hairline, 14, content));
        QWidget *row = abilityRow(ability, content);
        m_abilityRows.append(row);
        rows->addWidget(row);
    }
    rows->addWidget(new Hairline(content));
    rows->addWidget(changesRow(content));
    column->addWidget(new Card(content, 0, section));
    return section;
}

QWidget *AgentsScreen::abilityRow(const Ability &ability, QWidget *content)
{
    auto *row = new QWidget(content);
    row->setObjectName(ability.tool);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 9, 14, 9);
    line->setSpacing(12);
    // The chips differ in width with their names; a slot of fixed width makes the descriptions
    // begin at one edge.
    auto *slot = new QWidget(row);
    slot->setFixedWidth(96);
    auto *slotLine = new QHBoxLayout(slot);
    slotLine->setContentsMargins(0, 0, 0, 0);
    slotLine->addWidget(new ToolChip(ability.tool, slot), 0, Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(slot, 0, Qt::AlignTop);
    line->addWidget(text(ability.what, callout(), SystemColor::secondaryLabel(), row), 1,
                    Qt::AlignTop);
    // The effect also marks the row: refreshChanges() finds the rows to dim by it. The row owns
    // the effect.
    if (changesTool(ability.tool))
        row->setGraphicsEffect(new QGraphicsOpacityEffect(row));
    return row;
}

QWidget *AgentsScreen::changesRow(QWidget *content)
{
    auto *changes = new QWidget(content);
    auto *line = new QHBoxLayout(changes);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    const QString title = tr("Let agents ask to change tables");
    words->addWidget(text(title, callout(QFont::Medium), SystemColor::label(), changes));
    words->addWidget(text(tr("Each change is shown to you first and happens on your click. It "
                             "lands unsaved, and an agent can't save a file."),
                          AppFont::interface(AppFont::TextStyle::caption),
                          SystemColor::secondaryLabel(), changes));
    line->addLayout(words, 1);
    line->addSpacing(12);
    m_changesSwitch = new Switch(title, changes);
    m_changesSwitch->setChecked(m_canEdit);
    connect(m_changesSwitch, &Switch::clicked, this, [this](bool on) {
        m_canEdit = on;
        // The service reads it when an agent asks.
        m_service.settings().setValue(QStringLiteral("agentsCanEdit"), on);
        // Both values are set before this: refreshChanges() dims by m_canEdit, while
        // refreshHeader() asks the service.
        refreshChanges();
        refreshHeader();
    });
    line->addWidget(m_changesSwitch, 0, Qt::AlignVCenter);
    return changes;
}

// Makes both the list and the note for an empty log; refreshLog() shows one of them at a time. The
// heading isn't made here, since it depends on the count: refreshHeading() puts it in at index 0,
// above both.
QWidget *AgentsScreen::activitySection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("activity"));
    m_activityColumn = new QVBoxLayout(section);
    m_activityColumn->setContentsMargins(0, 0, 0, 0);
    m_activityColumn->setSpacing(12);

    // Rows come at the top one at a time, and the oldest go at the end.
    m_listRows = new StackColumn;
    m_list = new Card(m_listRows, 0, section);

    auto *note = new QWidget;
    auto *stack = new QVBoxLayout(note);
    stack->setContentsMargins(16, 26, 16, 26);
    stack->setSpacing(6);
    auto *mark = new Mark(Icons::history(), 1, note);
    mark->setFont(AppFont::interface(AppFont::TextStyle::title2));
    Shade::follow(mark, SystemColor::tertiaryLabel());
    stack->addWidget(mark, 0, Qt::AlignHCenter);
    auto *nothing = text(tr("Nothing yet"), callout(QFont::Medium), SystemColor::label(), note);
    nothing->setAlignment(Qt::AlignHCenter);
    stack->addWidget(nothing);
    auto *every = text(tr("Every file an agent opens and every query it runs shows up here."),
                       callout(), SystemColor::secondaryLabel(), note);
    every->setAlignment(Qt::AlignHCenter);
    stack->addWidget(every);
    m_empty = new Card(note, 0, section);
    m_activityColumn->addWidget(m_list);
    m_activityColumn->addWidget(m_empty);
    return section;
}

// Gives the sections' object names from top to bottom. The header is a layout and the end is a
// stretch, so neither has a widget and both are passed over. With an empty log the answer is
// connect, abilities, activity.
QStringList AgentsScreen::order() const
{
    QStringList names;
    for (int at = 0; at < m_stack->count(); ++at)
        if (QWidget *widget = m_stack->itemAt(at)->widget())
            names.append(widget->objectName());
    return names;
}

// The list holds hairlines in plain holders between the rows; the cast leaves them out.
QList<ActivityRow *> AgentsScreen::rows() const
{
    QList<ActivityRow *> found;
    for (int at = 0; at < m_listRows->count(); ++at)
        if (auto *row = qobject_cast<ActivityRow *>(m_listRows->widgetAt(at)))
            found.append(row);
    return found;
}

void AgentsScreen::refreshHeader()
{
    const Pill shown = pill(m_service);
    m_status->setFullText(status(m_service));
    // Every request changes the line, seldom the pill: a pill made again lays the page out again.
    if (m_pill && m_pill->text() == shown.text && m_pill->color() == shown.color)
        return;
    // A pill holds its text and colour for life: a new state gets a new one.
    auto *made = new StatusPill(shown.text, shown.color, m_titleRow->parentWidget());
    if (m_pill) {
        // The layout's item of the old pill comes back to be deleted.
        delete m_titleRow->replaceWidget(m_pill, made);
        m_pill->deleteLater();
    } else {
        // Index 1 is between the title and the stretch, so the pill stays next to the title.
        m_titleRow->insertWidget(1, made, 0, Qt::AlignVCenter);
    }
    m_pill = made;
}

// Rows without an effect are those of tools that only read, and they stay as they are. With
// changes off the others are drawn at 0.45; with changes on the effect is disabled, so they are
// drawn directly.
void AgentsScreen::refreshChanges()
{
    for (QWidget *row : std::as_const(m_abilityRows))
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(row->graphicsEffect())) {
            effect->setOpacity(m_canEdit ? 1.0 : 0.45);
            effect->setEnabled(!m_canEdit);
        }
}

void AgentsScreen::refreshLog()
{
    const QList<AgentService::Activity> entries = m_service.activity();
    const bool any = !entries.isEmpty();

    // A heading made again lays the page out again: it is made when its count changes, which a
    // full log's doesn't.
    const std::optional<qint64> count = any ? std::optional<qint64>(entries.size()) : std::nullopt;
    const CountBadge *badge = m_activityHeading ? m_activityHeading->badge() : nullptr;
    const std::optional<qint64> shown =
        badge ? std::optional<qint64>(badge->count()) : std::nullopt;
    if (!m_activityHeading || shown != count)
        refreshHeading(count);

    // addNewRows() touches nothing when it returns false, so placeRows() starts from the rows as
    // they were.
    if (!addNewRows(entries))
        placeRows(entries);
    m_list->setVisible(any);
    m_empty->setVisible(!any);

    // Once agents asked something, what they did comes first.
    if (m_logFirst && *m_logFirst == any)
        return;
    m_logFirst = any;
    const QList<QWidget *> sections = any ? QList<QWidget *>{m_activity, m_connect, m_abilities}
                                          : QList<QWidget *>{m_connect, m_abilities, m_activity};
    // All three come out before any goes in, which leaves the header at 0 and the stretch after
    // it. Inserting at 1, 2 and 3 then puts them between the two. The widgets stay children of the
    // page meanwhile.
    for (QWidget *section : sections)
        m_stack->removeWidget(section);
    for (qsizetype at = 0; at < sections.size(); ++at)
        m_stack->insertWidget(int(at) + 1, sections[at]);
}

// Without a count the heading gets neither a number nor a Clear button, and m_clear becomes null.
void AgentsScreen::refreshHeading(std::optional<qint64> count)
{
    // The heading's count and its Clear button come and go with the entries.
    QAbstractButton *clear = nullptr;
    if (count) {
        auto *button = new QPushButton(tr("Clear"));
        button->setFlat(true);
        Shade::follow(button, SystemColor::secondaryLabel());
        connect(button, &QPushButton::clicked, this, [this] { m_service.setActivity({}); });
        clear = button;
    }
    auto *heading =
        new SectionHeading(Icons::history(), tr("What agents did"), count, clear, m_activity);
    if (m_activityHeading) {
        // The layout's item of the old heading comes back to be deleted.
        delete m_activityColumn->replaceWidget(m_activityHeading, heading);
        // Deleted later, because a click on the old heading's Clear button may still be running
        // when the change it made to the log arrives here.
        m_activityHeading->deleteLater();
    } else {
        m_activityColumn->insertWidget(0, heading);
    }
    m_activityHeading = heading;
    m_clear = clear;
}

// Returns true once the list is up to date, or false with nothing changed. With c, b, a shown and
// e, d, c, b as entries, fresh is 2 and b follows c in both, so a goes with its hairline, then d
// and e are put on top.
bool AgentsScreen::addNewRows(const QList<AgentService::Activity> &entries)
{
    // The usual change: entries new at the top, and the oldest gone past the log's length. Any
    // other (the log cleared or set) places every row again.
    if (m_shown.isEmpty())
        return false;
    qsizetype fresh = 0;
    while (fresh < entries.size() && entries[fresh].id != m_shown.first())
        ++fresh;
    // Either the top row's entry is no longer in the log, or more entries follow it than are
    // shown. The second test also keeps the index into m_shown below within its range.
    if (fresh == entries.size() || entries.size() - fresh > m_shown.size())
        return false;
    for (qsizetype at = fresh; at < entries.size(); ++at)
        if (entries[at].id != m_shown[at - fresh])
            return false;

    // Rows alternate with hairlines (row, hairline, row, …): a row at the end goes with the
    // hairline above it.
    const qsizetype keep = entries.size() - fresh;
    while (m_shown.size() > keep) {
        const int items = m_shown.size() == 1 ? 1 : 2;
        for (int taken = 0; taken < items; ++taken)
            m_listRows->take(m_listRows->count() - 1)->deleteLater();
        // takeLast() gives the id of the row just removed, so m_shown and m_rows shrink by the
        // same entry.
        m_rows.remove(m_shown.takeLast());
    }
    // Runs from the oldest new entry to the newest. Each goes in at 0, so the newest ends at the
    // top.
    for (qsizetype at = fresh - 1; at >= 0; --at) {
        const AgentService::Activity &entry = entries[at];
        // The hairline goes in before the row, so that the row lands above it.
        if (!m_shown.isEmpty())
            m_listRows->insert(0, indented(new Hairline, 90, m_listRows));
        auto *row = new ActivityRow(entry, m_listRows);
        m_listRows->insert(0, row);
        m_rows.insert(entry.id, row);
        m_shown.prepend(entry.id);
    }
    return true;
}

// Places the whole list again. With rows for a and b and the entries b, c, the row of b is used
// again, c gets a new one and a is deleted. Rows are matched by id alone, so an entry with a known
// id keeps the row's old texts, and each id must occur once, since the map holds one row for it.
void AgentsScreen::placeRows(const QList<AgentService::Activity> &entries)
{
    // Rows are kept by entry and moved; only new entries are made.
    QHash<QUuid, ActivityRow *> kept;
    // Empties the list. Hairlines are deleted, while the rows live on and stay within reach
    // through m_rows.
    while (m_listRows->count() > 0)
        if (QWidget *widget = m_listRows->take(0); !qobject_cast<ActivityRow *>(widget))
            widget->deleteLater();
    m_shown.clear();
    for (const AgentService::Activity &entry : entries) {
        if (!kept.isEmpty())
            m_listRows->insert(m_listRows->count(), indented(new Hairline, 90, m_listRows));
        // Taking the row out of m_rows, not just looking it up, leaves there only the rows whose
        // entries are gone, which the loop at the end deletes. An empty log leaves them all.
        ActivityRow *row = m_rows.take(entry.id);
        if (!row)
            row = new ActivityRow(entry, m_listRows);
        kept.insert(entry.id, row);
        m_shown.append(entry.id);
        m_listRows->insert(m_listRows->count(), row);
    }
    for (ActivityRow *gone : std::as_const(m_rows))
        gone->deleteLater();
    m_rows = kept;
}

// Paints the ground that shows through the scroll area. The colour is resolved at each paint, so
// it follows the palette.
void AgentsScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const DynamicColor ground = Look::shared().theme() == Theme::tessary
                                    ? SystemColor::windowBackground()
                                    : Look::shared().tableGround();
    painter.fillRect(rect(), ground.resolve(palette()));
}
