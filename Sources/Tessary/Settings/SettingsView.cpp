/*
 * Ties the settings together: a tool bar with back, forward and search, a sidebar of sections or
 * search results, and the page of the current section. Clicks on rows go through show() and the
 * chevrons through go(); both set the section and its place in the history, then call turned(),
 * which rebuilds sidebar and page, updates the buttons and tells listeners. A change of the search
 * text rebuilds the sidebar alone. Rows and pages are replaced rather than altered, and the old
 * ones are deleted later, since one of them may have started the change.
 */
#include "Settings/SettingsView.h"

#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Model/Agents/AgentService.h"
#include "Settings/AboutSettings.h"
#include "Settings/AgentSettings.h"
#include "Settings/AppearanceSettings.h"
#include "Settings/GeneralSettings.h"
#include "Settings/SettingsSearch.h"
#include "Settings/SettingsSidebarRow.h"
#include "Updates/Updater.h"
#include "Views/AppIcon.h"
#include "Views/GlyphIcon.h"
#include "Views/Hairline.h"
#include "Views/Shade.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using Section = SettingsView::Section;

// The search index takes its sections and their order from here, while the sidebar takes them from
// groups(). The list is built once and lives on, so the reference stays valid.
const QList<Section> &SettingsView::sections()
{
    static const QList<Section> all = {Section::general, Section::appearance, Section::agents,
                                       Section::about};
    return all;
}

// Fixed keys, never translated: they name the sidebar rows, begin the ids of search entries and
// are read back by section().
QString SettingsView::raw(Section section)
{
    switch (section) {
    case Section::general: return QStringLiteral("general");
    case Section::appearance: return QStringLiteral("appearance");
    case Section::agents: return QStringLiteral("agents");
    case Section::about: return QStringLiteral("about");
    }
    return {};
}

// The reverse of raw(), by exact comparison: "about" gives the section, "About" or an unknown text
// gives none.
std::optional<Section> SettingsView::section(const QString &raw)
{
    for (Section section : sections())
        if (SettingsView::raw(section) == raw)
            return section;
    return std::nullopt;
}

QString SettingsView::title(Section section)
{
    switch (section) {
    //: Settings section
    case Section::general: return tr("General");
    //: Settings section
    case Section::appearance: return tr("Appearance");
    //: Settings section
    case Section::agents: return tr("AI Agents");
    //: Settings section
    case Section::about: return tr("About");
    }
    return {};
}

const Glyph &SettingsView::glyph(Section section)
{
    switch (section) {
    case Section::general: return Icons::gear();
    case Section::appearance: return Icons::palette();
    case Section::agents: return Role::agent();
    case Section::about: return Icons::info();
    }
    return Icons::info();
}

DynamicColor SettingsView::tint(Section section)
{
    switch (section) {
    case Section::general: return {0x8E8E93, 0x8E8E93};
    case Section::appearance: return {0xE0457B, 0xE0457B};
    case Section::agents: return Brand::blue();
    case Section::about: return {0x5A8CCC, 0x5A8CCC};
    }
    return Brand::blue();
}

// A group without a label gets no heading in the sidebar. A new section has to be added here as
// well as in sections(), or it can be found by searching but is absent from the plain list.
QList<SettingsView::Group> SettingsView::groups()
{
    //: The sidebar's heading over the About section
    return {{QString(), {Section::general, Section::appearance, Section::agents}},
            {tr("App"), {Section::about}}};
}

SettingsView::SettingsView(AppModel &model, Look &look, AgentService &agents, Section start,
                           QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_look(look)
    , m_agents(agents)
    , m_section(start)
    , m_history({start})
{
    setObjectName(QStringLiteral("settingsView"));
    // The window's focus rests here, so that no field holds it when the window comes forward.
    setFocusPolicy(Qt::ClickFocus);

    // The tool bar and the sidebar have to exist before refont() runs below, as it sets the fonts
    // of labels made in both.
    makeToolBar();

    auto *across = new QHBoxLayout(this);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(0);
    across->addWidget(makeSidebar());
    across->addWidget(new Hairline(this, Qt::Vertical));
    auto *detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("settingsDetail"));
    m_detail = new QVBoxLayout(detail);
    m_detail->setContentsMargins(0, 0, 0, 0);
    m_detail->setSpacing(0);
    // The sidebar has a fixed width, so the stretch gives the page all the room that is left.
    across->addWidget(detail, 1);

    // A new table font makes the page and the rows anew, once the change that asked for it
    // has run its course (a font tile of the page itself asks for it).
    connect(&look, &Look::figuresChanged, this, &SettingsView::refont, Qt::QueuedConnection);
    // The first fill: it sets the fonts and makes the rows and the page. turned() is not used
    // here, so opening the view does not announce a change of section.
    refont();
    updateButtons();
}

void SettingsView::makeToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("settingsToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setIconSize({16, 16});
    // An empty widget nearly as wide as the sidebar, so that the chevrons and the title begin
    // about where the page does.
    auto *leading = new QWidget(m_toolBar);
    leading->setFixedWidth(sidebarWidth - 8);
    m_toolBar->addWidget(leading);
    m_back = addChevron(Icons::chevronLeft(), tr("Back"), -1);
    m_forward = addChevron(Icons::chevronRight(), tr("Forward"), 1);
    m_title = new QLabel(m_toolBar);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setContentsMargins(8, 0, 0, 0);
    m_toolBar->addWidget(m_title);
    // Takes up the free width, which pushes the search field to the far end.
    auto *middle = new QWidget(m_toolBar);
    middle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(middle);
    m_search = new QLineEdit(m_toolBar);
    m_search->setObjectName(QStringLiteral("settingsSearch"));
    //: Settings search field placeholder
    m_search->setPlaceholderText(tr("Search"));
    m_search->setToolTip(tr("Search settings"));
    m_search->setAccessibleName(tr("Search settings"));
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(220);
    // textChanged also comes when the clear button empties the field, and that brings the list of
    // sections back.
    connect(m_search, &QLineEdit::textChanged, this, &SettingsView::setQuery);
    m_toolBar->addWidget(m_search);
}

QToolButton *SettingsView::addChevron(const Glyph &glyph, const QString &help, int by)
{
    auto *button = new QToolButton(m_toolBar);
    button->setIcon(glyphIcon(glyph, 16, SystemColor::label()));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The step is captured by value: -1 for back, 1 for forward. go() checks the range itself, so
    // a click at either end of the history does no harm.
    connect(button, &QToolButton::clicked, this, [this, by] { go(by); });
    m_toolBar->addWidget(button);
    return button;
}

QWidget *SettingsView::makeSidebar()
{
    auto *sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("settingsSidebar"));
    sidebar->setFixedWidth(sidebarWidth);
    auto *stack = new QVBoxLayout(sidebar);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addLayout(makeSidebarHeader(sidebar));
    // The stretch gives the list the spare height and so keeps the version at the bottom.
    stack->addWidget(makeSectionList(sidebar), 1);
    m_footer = new QLabel(QStringLiteral("Tessary ") + AboutSettings::version(), sidebar);
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setContentsMargins(20, 14, 20, 14);
    Shade::follow(m_footer, SystemColor::tertiaryLabel());
    stack->addWidget(m_footer);
    return sidebar;
}

QHBoxLayout *SettingsView::makeSidebarHeader(QWidget *sidebar)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(14, 6, 14, 14);
    header->setSpacing(8);
    auto *icon = new QLabel(sidebar);
    icon->setPixmap(AppIcon::pixmap(22, devicePixelRatioF()));
    icon->setFixedSize(22, 22);
    icon->setAccessibleName(QString());
    // No font is set here: refont() sets it for this label, the footer and the page title, so they
    // follow a new font too.
    m_name = new QLabel(QStringLiteral("Tessary"), sidebar);
    m_name->setTextFormat(Qt::PlainText);
    header->addWidget(icon, 0, Qt::AlignVCenter);
    header->addWidget(m_name, 1, Qt::AlignVCenter);
    return header;
}

QScrollArea *SettingsView::makeSectionList(QWidget *sidebar)
{
    auto *scroll = new QScrollArea(sidebar);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so rows fit the sidebar instead of reaching past
    // its edge, where no scroll bar would show it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(8, 0, 8, 8);
    m_listColumn->setSpacing(2);
    // This stretch has to stay the last item: it holds the rows at the top, and place() inserts in
    // front of it.
    m_listColumn->addStretch(1);
    // The list was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(m_list);
    return scroll;
}

void SettingsView::show(Section section)
{
    // Choosing the current section again leaves the history as it is, including the sections
    // ahead.
    if (section == m_section)
        return;
    // Going somewhere new drops what lay ahead. With the history general, appearance, agents and
    // the place at 0, showing about keeps only general and appends about, which leaves two entries
    // and the place at 1.
    m_history = m_history.mid(0, m_place + 1);
    m_history.append(section);
    m_place = int(m_history.size()) - 1;
    m_section = section;
    turned();
}

void SettingsView::go(int by)
{
    // Signed, so that a step back from place 0 gives -1 and is caught by the check below.
    const qsizetype at = qsizetype(m_place) + by;
    if (at < 0 || at >= m_history.size())
        return;
    // Only the place moves and the history keeps its entries, so the way back or forward stays
    // open.
    m_place = int(at);
    m_section = m_history.at(at);
    turned();
}

// Expects m_section and m_place to be set already. The signal comes last, so listeners find the
// sidebar, the page and the buttons up to date.
void SettingsView::turned()
{
    fillSidebar();
    showPage();
    updateButtons();
    Q_EMIT sectionChanged();
}

void SettingsView::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // The page and the history stay as they are; only a click on a result turns the page.
    fillSidebar();
}

void SettingsView::refont()
{
    setFont(AppFont::interface(AppFont::TextStyle::body));
    m_title->setFont(AppFont::interface(15, QFont::DemiBold));
    m_name->setFont(AppFont::interface(15, QFont::DemiBold));
    m_footer->setFont(AppFont::interface(AppFont::TextStyle::caption));
    // The rows and the page take their fonts when they are made, so both are made again instead of
    // being changed in place.
    fillSidebar();
    showPage();
}

void SettingsView::updateButtons()
{
    // In a history of three, place 0 allows only forward, place 1 both and place 2 only back.
    m_back->setEnabled(m_place > 0);
    m_forward->setEnabled(m_place < m_history.size() - 1);
    m_title->setText(title(m_section));
}

void SettingsView::place(QWidget *item)
{
    // The last item is the stretch, so an insertion one before the end puts the new item below the
    // earlier ones. The widget is also noted in m_listItems, from which fillSidebar() clears the
    // list.
    m_listColumn->insertWidget(m_listColumn->count() - 1, item);
    m_listItems.append(item);
}

void SettingsView::fillSidebar()
{
    // Dropped later: a row being clicked is still running its click.
    for (QWidget *item : std::as_const(m_listItems)) {
        m_listColumn->removeWidget(item);
        // Deletion waits for the event loop, so without hiding, the old rows would still show
        // among the new ones.
        item->hide();
        item->deleteLater();
    }
    // The widgets are about to be deleted, so no pointer to them may remain. m_nothing is one of
    // the list items as well and is only forgotten here, not deleted a second time.
    m_listItems.clear();
    m_rows.clear();
    m_nothing = nullptr;
    if (m_query.isEmpty())
        fillSections();
    else
        fillFound();
}

void SettingsView::fillSections()
{
    for (const Group &group : groups()) {
        if (!group.label.isEmpty()) {
            auto *label = new QLabel(group.label, m_list);
            label->setTextFormat(Qt::PlainText);
            label->setFont(AppFont::interface(11, QFont::Medium));
            label->setContentsMargins(10, 16, 10, 4);
            Shade::follow(label, SystemColor::tertiaryLabel());
            place(label);
        }
        for (Section section : group.sections) {
            auto *row = new SettingsSidebarRow(title(section), std::nullopt, glyph(section),
                                               tint(section), section == m_section, m_look, m_list);
            row->setObjectName(raw(section));
            // The click leads through show() and turned() back to fillSidebar(), which discards
            // this very row while its signal is still being sent.
            connect(row, &QAbstractButton::clicked, this, [this, section] { show(section); });
            m_rows.append(row);
            place(row);
        }
    }
}

void SettingsView::fillFound()
{
    const QList<SettingsSearch::Entry> found = SettingsSearch::results(m_query);
    for (const SettingsSearch::Entry &entry : found) {
        const QString sectionTitle = title(entry.section);
        // An entry that is the section's own title needs no detail and can appear selected. Other
        // results name their section below, as "Theme" does with "Appearance", and are never
        // selected, even when their page is showing.
        const bool namesPage = entry.title == sectionTitle;
        auto *row = new SettingsSidebarRow(
            entry.title, namesPage ? std::nullopt : std::optional<QString>(sectionTitle),
            glyph(entry.section), tint(entry.section), namesPage && entry.section == m_section,
            m_look, m_list);
        row->setObjectName(entry.id());
        // Copied for the click handler, since the entry belongs to a local list that is gone by
        // the time of a click.
        const Section section = entry.section;
        // The search text stays, and with it the results.
        connect(row, &QAbstractButton::clicked, this, [this, section] { show(section); });
        m_rows.append(row);
        place(row);
    }
    if (!found.isEmpty())
        return;
    //: The sidebar when the settings search finds nothing; the search text goes between the
    //: quotation marks
    m_nothing = new QLabel(tr("No Results for “%1”").arg(m_query), m_list);
    // The label repeats what was typed; as plain text, a search for "<b>" shows those characters
    // instead of being read as markup.
    m_nothing->setTextFormat(Qt::PlainText);
    m_nothing->setWordWrap(true);
    m_nothing->setFont(AppFont::interface(AppFont::TextStyle::callout));
    m_nothing->setContentsMargins(12, 12, 12, 0);
    Shade::follow(m_nothing, SystemColor::secondaryLabel());
    place(m_nothing);
}

void SettingsView::showPage()
{
    // There is no page yet at the first call, from the constructor.
    if (m_page) {
        m_detail->removeWidget(m_page);
        m_page->hide();
        // A control of the page may have asked for this: it ends its own work first.
        m_page->deleteLater();
    }
    // A page is built anew at each turn, so anything held only in the old page's widgets, such as
    // a scroll position, is lost.
    QWidget *page = nullptr;
    switch (m_section) {
    case Section::general: page = new GeneralSettings(m_model); break;
    case Section::appearance: page = new AppearanceSettings(m_look); break;
    case Section::agents: page = new AgentSettings(m_model, m_agents); break;
    case Section::about: page = new AboutSettings(m_model, Updater::shared()); break;
    }
    page->setFont(AppFont::interface(AppFont::TextStyle::body));
    m_page = page;
    // The page was made without a parent; adding it to the layout makes it a child of the detail
    // widget, which then owns it.
    m_detail->addWidget(page, 1);
}
