/*
 * Builds the row of controls over a chart and keeps it in step with the sheet. The constructor
 * makes the widgets once; refresh then writes titles, glyphs and states from the sheet, its
 * effective setup and the data the pane has loaded, and arrange decides whether the controls stand
 * beside the words or under them. Picks of a measure, group, split, shape or order go through
 * change, which stores a new setup on the sheet and leaves the heading as it is until refresh is
 * called. The measure, group and split menus are filled as they are about to open, while copying
 * and saving the picture are handed to ChartPane.
 */
#include "Charts/ChartHeading.h"

#include "Charts/ChartPane.h"
#include "Charts/ChartPlan.h"
#include "Charts/ChartWords.h"
#include "Icons.h"
#include "Icons/RoleGlyphs.h"
#include "Look/Brand.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Model/Sheet/Sheet.h"
#include "Views/ColumnMenu.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Measure = Engine::ChartSpec::Measure;

QColor faded(QColor color, qreal alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// The look of the measure, group and split menus: icon, title and a chevron on a faint ground.
class ChoiceButton final : public QToolButton {
public:
    explicit ChoiceButton(QWidget *parent)
        : QToolButton(parent)
    {
        // The button has no action of its own, so a press anywhere on it opens the menu.
        setPopupMode(QToolButton::InstantPopup);
        setAutoRaise(true);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    void set(const QString &title, const Glyph &glyph)
    {
        // The width follows the title, so the layout has to be told to ask for sizeHint again;
        // update alone would repaint the new title in the old width.
        m_glyph = glyph;
        setText(title);
        updateGeometry();
        update();
    }
    Glyph glyph() const { return m_glyph; }
    QSize sizeHint() const override
    {
        const qreal title = QFontMetricsF(titleFont()).horizontalAdvance(text());
        // From left to right: margin 9, icon 11, gap 5, the title, gap 5, chevron 8, margin 9.
        // That is 47 and the title, rounded up: a title 60.2 wide asks for 108. paintEvent places
        // its parts by the same numbers, so the two must change together.
        return QSize(int(std::ceil(9 + 11 + 5 + title + 5 + 8 + 9)), 26);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Draws the whole button without the base class, so the style adds no frame or menu arrow of
    // its own. The ground is a little stronger under the mouse.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette &colours = palette();
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            SystemColor::label().withAlpha(underMouse() ? 0.11 : 0.07).resolve(colours));
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
        const QColor secondary = SystemColor::secondaryLabel().resolve(colours);
        const qreal middle = height() / 2.0;
        m_glyph.draw(QRectF(9, middle - 5.5, 11, 11), secondary, &painter);
        painter.setFont(titleFont());
        painter.setPen(SystemColor::label().resolve(colours));
        // Measured again with the font sizeHint used, because the chevron's place depends on it.
        // The text starts at 25, which is 9 + 11 + 5, and its box is one wider than the measure so
        // that rounding does not cut the last letter.
        const qreal title = QFontMetricsF(titleFont()).horizontalAdvance(text());
        painter.drawText(QRectF(25, 0, title + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text());
        Icons::chevronDown().draw(QRectF(25 + title + 5, middle - 4, 8, 8), secondary, &painter);
    }

private:
    static QFont titleFont() { return AppFont::interface(12, QFont::Medium); }
    Glyph m_glyph = Role::text();
};

// A button that is only an icon in a cell, on a faint ground when chosen.
class GlyphButton final : public QToolButton {
public:
    GlyphButton(const Glyph &glyph, QSize cell, qreal side, QWidget *parent)
        : QToolButton(parent)
        , m_glyph(glyph)
        , m_cell(cell)
        , m_side(side)
    {
        setAutoRaise(true);
        setFixedSize(cell);
        setCursor(Qt::PointingHandCursor);
    }
    void setGlyph(const Glyph &glyph)
    {
        m_glyph = glyph;
        update();
    }
    // Chosen: the accent over a faint ground. Accented: the accent alone.
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        update();
    }
    void setAccented(bool accented)
    {
        m_accented = accented;
        update();
    }
    bool chosen() const { return m_chosen; }
    Glyph glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette &colours = palette();
        // The chosen ground wins over the hover ground, and a disabled button shows no hover at
        // all.
        if (m_chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(SystemColor::label().withAlpha(0.09).resolve(colours));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        } else if (underMouse() && isEnabled()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(SystemColor::label().withAlpha(0.05).resolve(colours));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        // Chosen and accented give the same ink; they differ only in the ground drawn above. The
        // fading for a disabled button comes last, so it works on whichever ink was picked.
        QColor ink = m_chosen || m_accented ? Brand::tint().resolve(colours)
                                            : SystemColor::secondaryLabel().resolve(colours);
        if (!isEnabled())
            ink = faded(ink, 0.4);
        // QRect::center rounds down to whole numbers, and the half added makes up for it in cells
        // of even size. In a 28 by 24 cell the centre is (13, 11), so a glyph of side 13 starts at
        // (13.5 - 6.5, 11.5 - 6.5) = (7, 5), on whole points.
        const QRectF square(QPointF(), QSizeF(m_side, m_side));
        m_glyph.draw(square.translated(rect().center() - square.center() + QPointF(0.5, 0.5)), ink,
                     &painter);
    }

private:
    Glyph m_glyph;
    QSize m_cell;
    qreal m_side;
    bool m_chosen = false;
    bool m_accented = false;
};

// The five shape buttons on one faint ground.
class ShapeRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SystemColor::label().withAlpha(0.06).resolve(palette()));
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
    }
};

// The switch has no default, so a compiler can warn when a kind is added without a glyph. The
// return after it serves a value outside the enum.
const Glyph &shapeGlyph(ChartSetup::Kind kind)
{
    switch (kind) {
    case ChartSetup::Kind::column: return Icons::chartBar();
    case ChartSetup::Kind::bar: return Icons::chartBarHorizontal();
    case ChartSetup::Kind::line: return Icons::chartLine();
    case ChartSetup::Kind::area: return Icons::chartArea();
    case ChartSetup::Kind::donut: return Icons::chartDonut();
    }
    return Icons::chartBar();
}

} // namespace

// Everything refresh writes to has to exist first, so it is called last. The controls start in row
// 0, column 1, which is the place that m_stacked = false stands for; arrange relies on the two
// agreeing.
ChartHeading::ChartHeading(ChartPane &pane, QWidget *parent)
    : QWidget(parent)
    , m_pane(pane)
{
    setObjectName(QStringLiteral("chartHeading"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    m_grid->addLayout(makeWords(), 0, 0);
    // Only the words' column stretches, so spare width goes to them and the controls keep their
    // own size.
    m_grid->setColumnStretch(0, 1);

    auto *controls = new QHBoxLayout;
    // Kept because arrange moves this layout between two cells and measures its width.
    m_controls = controls;
    controls->setSpacing(6);
    addChoices(controls);
    controls->addWidget(makeShapes(), 0, Qt::AlignVCenter);
    addEndButtons(controls);
    m_grid->addLayout(controls, 0, 1, Qt::AlignTop);
    refresh();
}

QVBoxLayout *ChartHeading::makeWords()
{
    auto *words = new QVBoxLayout;
    words->setSpacing(3);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("chartTitle"));
    m_title->setFont(AppFont::interface(15, QFont::DemiBold));
    m_title->setTextFormat(Qt::PlainText);
    m_sentence = new QLabel(this);
    m_sentence->setObjectName(QStringLiteral("chartMeaning"));
    const QFont caption = AppFont::interface(AppFont::TextStyle::caption);
    m_sentence->setFont(caption);
    m_sentence->setTextFormat(Qt::PlainText);
    m_sentence->setWordWrap(true);
    m_sentence->setForegroundRole(QPalette::PlaceholderText);
    // Two lines, always their full height.
    m_sentence->setFixedHeight(int(std::ceil(QFontMetricsF(caption).lineSpacing() * 2)));
    m_sentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With the width ignored, a long sentence or title does not widen the heading's minimum. The
    // labels take what the grid gives them, and arrange sees to it that this is enough.
    m_sentence->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    words->addWidget(m_title);
    words->addWidget(m_sentence);
    return words;
}

void ChartHeading::addChoices(QHBoxLayout *controls)
{
    auto *measure = new ChoiceButton(this);
    measure->setObjectName(QStringLiteral("chartMeasure"));
    measure->setToolTip(tr("What is measured"));
    m_measure = measure;
    auto *group = new ChoiceButton(this);
    group->setObjectName(QStringLiteral("chartGroup"));
    group->setToolTip(tr("The column the rows are grouped by"));
    m_group = group;
    auto *split = new ChoiceButton(this);
    split->setObjectName(QStringLiteral("chartSplit"));
    split->setToolTip(tr("Split each group by a second column, a colour to each of its values"));
    m_split = split;
    for (QToolButton *button : {m_measure, m_group, m_split}) {
        // The measure menu is a plain one because a table's columns stand in its submenus, which
        // are ColumnMenus themselves. Group and split list the columns directly.
        QMenu *menu = button == m_measure ? new QMenu(button) : new ColumnMenu(button);
        button->setMenu(menu);
        controls->addWidget(button, 0, Qt::AlignVCenter);
    }
    // Filling on aboutToShow means the entries come from the sheet's columns at that moment, so
    // nothing has to rebuild the menus when the columns change.
    connect(m_measure->menu(), &QMenu::aboutToShow, this,
            [this] { fillMeasures(m_measure->menu()); });
    connect(m_group->menu(), &QMenu::aboutToShow, this, [this] { fillGroups(m_group->menu()); });
    connect(m_split->menu(), &QMenu::aboutToShow, this, [this] { fillSplits(m_split->menu()); });
}

QWidget *ChartHeading::makeShapes()
{
    auto *shapes = new ShapeRow(this);
    auto *shapeLine = new QHBoxLayout(shapes);
    shapeLine->setContentsMargins(1, 1, 1, 1);
    shapeLine->setSpacing(0);
    // The buttons are appended in the order of allCases. shapeButton and refreshButtons find a
    // button by its kind's place in that list, so this order must not differ from it.
    for (ChartSetup::Kind kind : ChartSetup::allCases()) {
        auto *button = new GlyphButton(shapeGlyph(kind), QSize(28, 24), 13, shapes);
        button->setObjectName(QStringLiteral("chartShape-") + ChartSetup::rawValue(kind));
        button->setToolTip(ChartSetup::title(kind));
        // The kind is captured by value, since the loop variable is gone by the time of a click.
        connect(button, &QToolButton::clicked, this,
                [this, kind] { change([kind](ChartSetup &setup) { setup.kind = kind; }); });
        shapeLine->addWidget(button);
        m_shapes.append(button);
    }
    return shapes;
}

void ChartHeading::addEndButtons(QHBoxLayout *controls)
{
    m_order = new GlyphButton(Icons::sort(), QSize(26, 24), 13, this);
    m_order->setObjectName(QStringLiteral("chartOrder"));
    // Flips whatever order is in effect at the click, because change hands the lambda the
    // effective setup.
    connect(m_order, &QToolButton::clicked, this,
            [this] { change([](ChartSetup &setup) { setup.byName = !setup.byName; }); });
    controls->addWidget(m_order, 0, Qt::AlignVCenter);

    m_picture = new GlyphButton(Icons::image(), QSize(26, 24), 13, this);
    m_picture->setObjectName(QStringLiteral("chartPicture"));
    m_picture->setToolTip(tr("Copy the chart as a picture, or save it"));
    m_picture->setPopupMode(QToolButton::InstantPopup);
    auto *picture = new QMenu(m_picture);
    picture->addAction(tr("Copy Chart"), this, [this] { m_pane.copyPicture(); });
    picture->addAction(tr("Save Chart as PNG…"), this, [this] { m_pane.savePicture(); });
    m_picture->setMenu(picture);
    controls->addWidget(m_picture, 0, Qt::AlignVCenter);

    m_close = new GlyphButton(Icons::close(), QSize(22, 24), 10, this);
    m_close->setObjectName(QStringLiteral("chartClose"));
    m_close->setToolTip(tr("Close the chart"));
    // Only the sheet's flag is changed here; the heading does not hide or delete the pane itself.
    connect(m_close, &QToolButton::clicked, this, [this] { m_pane.sheet().setShowsChart(false); });
    controls->addWidget(m_close, 0, Qt::AlignVCenter);
}

bool ChartHeading::stacked() const
{
    return m_stacked;
}

// The width decides where the controls stand, so each resize has to ask again.
void ChartHeading::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ChartHeading::arrange()
{
    // The words keep room for the whole title and a sentence of two readable lines; when the
    // controls leave less, they move under the words.
    const qreal title = QFontMetricsF(m_title->font()).horizontalAdvance(m_title->text());
    // Two lines of wrapped words hold a little less than half the sentence's length each.
    const qreal sentence =
        QFontMetricsF(m_sentence->font()).horizontalAdvance(m_sentence->text()) * 0.56;
    // The widest need wins, with 300 as the least. A title of 180 and a sentence 700 long give
    // max(180, 392, 300) = 392. The factor is 0.56 and not 0.5 because wrapped lines break at
    // words and seldom fill up.
    const int wanted = int(std::ceil(std::max({title, sentence, 300.0})));
    // The 12 is the grid's horizontal spacing from the constructor. With 392 wanted and controls
    // 420 wide, a heading of 900 leaves 468 and keeps one row, while one of 800 leaves 368 and
    // stacks.
    const bool stack = width() - m_controls->sizeHint().width() - 12 < wanted;
    // Most calls change nothing, and returning here spares the grid a new layout on every step of
    // a resize.
    if (stack == m_stacked)
        return;
    m_stacked = stack;
    // removeItem takes the layout out of its cell without deleting it, and it has to leave the
    // grid before it can be added again. Stacked, it spans both columns of row 1; otherwise it
    // goes back to row 0, column 1.
    m_grid->removeItem(m_controls);
    if (stack)
        m_grid->addLayout(m_controls, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    else
        m_grid->addLayout(m_controls, 0, 1, Qt::AlignTop);
}

QToolButton *ChartHeading::shapeButton(ChartSetup::Kind kind) const
{
    // A kind that is not in the list gives the index -1, for which value returns null instead of
    // failing.
    return m_shapes.value(ChartSetup::allCases().indexOf(kind));
}

// Counting rows needs no column and so has no submenu: count gives an empty string. The overload
// without an argument is another thing, the filled menu itself.
QString ChartHeading::measureMenu(Engine::ChartSpec::Measure measure)
{
    switch (measure) {
    case Measure::sum:
        //: A chart's submenu of number columns: Sum of › a column
        return tr("Sum of");
    case Measure::average:
        //: A chart's submenu of number columns: Average of › a column
        return tr("Average of");
    case Measure::least:
        //: A chart's submenu of number columns: Min of › a column
        return tr("Min of");
    case Measure::most:
        //: A chart's submenu of number columns: Max of › a column
        return tr("Max of");
    case Measure::count: break;
    }
    return {};
}

// The edit touches only its own fields; the others are stored as they were in effect. The heading
// is not refreshed here: ChartPane listens to Sheet::chartChanged for that.
void ChartHeading::change(const std::function<void(ChartSetup &)> &edit)
{
    Sheet &sheet = m_pane.sheet();
    ChartSetup setup = Chart::effective(sheet);
    edit(setup);
    sheet.setChart(setup);
}

// Works before any data has loaded, with a blank sentence and without its tooltip. It ends with
// arrange because new texts can need more or less room although the width stayed the same.
void ChartHeading::refresh()
{
    const Sheet &sheet = m_pane.sheet();
    const std::optional<Engine::ChartData> &data = m_pane.data();
    const ChartSetup setup = Chart::effective(sheet);

    m_title->setText(Chart::title(sheet, data));
    m_title->setToolTip(m_title->text());
    // A blank line keeps the row's height until the first load.
    m_sentence->setText(data ? Chart::meaning(sheet, *data) : QStringLiteral(" "));
    // The label shows no more than two lines, so the tooltip holds the whole sentence.
    m_sentence->setToolTip(data ? m_sentence->text() : QString());
    refreshChoices(setup);
    refreshButtons(setup);
    arrange();
}

void ChartHeading::refreshChoices(const ChartSetup &setup)
{
    const Sheet &sheet = m_pane.sheet();
    const bool summary = sheet.kind() == Sheet::Kind::summary;
    // The members are plain QToolButtons because ChoiceButton is known only in this source. The
    // casts hold because addChoices makes all three as ChoiceButtons.
    static_cast<ChoiceButton *>(m_measure)->set(Chart::measured(sheet, m_pane.data()),
                                                Role::number());
    // Empty when no column is found for the group; the button then shows the text glyph but still
    // names the group.
    const std::optional<ColumnInfo> group = Chart::groupColumn(sheet);
    const QString groupTitle = summary && setup.group == QLatin1StringView("column_name")
                                   //: A chart's menu of the column its rows are grouped by
                                   ? tr("by column")
                                   //: A chart's menu of the column its rows are grouped by; the
                                   //: value is that column's name
                                   : tr("by %1").arg(setup.group);
    static_cast<ChoiceButton *>(m_group)->set(groupTitle, group ? glyph(*group) : Role::text());
    // A summary cannot be split from here, so the button goes away, though its title is still kept
    // up to date.
    m_split->setVisible(!summary);
    static_cast<ChoiceButton *>(m_split)->set(
        setup.split
            //: A chart's menu of a second column that splits each group; the value is that
            //: column's name
            ? tr("split by %1").arg(*setup.split)
            //: A chart's menu of a second column that splits each group, with none picked
            : tr("split"),
        Icons::layers());
}

void ChartHeading::refreshButtons(const ChartSetup &setup)
{
    const std::optional<Engine::ChartData> &data = m_pane.data();
    // The button to mark is that of the shape actually drawn. setup.kind can be unset, as after a
    // new group is picked, and Chart::kind then still gives one.
    const ChartSetup::Kind drawn = Chart::kind(m_pane.sheet(), data);
    for (qsizetype at = 0; at < m_shapes.size(); ++at)
        static_cast<GlyphButton *>(m_shapes.at(at))
            ->setChosen(ChartSetup::allCases().at(at) == drawn);

    auto *order = static_cast<GlyphButton *>(m_order);
    // Hidden until data has loaded, and for data that reports itself as ordered, where the toggle
    // has nothing to choose.
    order->setVisible(data && !data->ordered);
    order->setGlyph(setup.byName ? Icons::sortDown() : Icons::sort());
    order->setAccented(setup.byName);
    order->setToolTip(setup.byName ? tr("In the order of their names. Click for the largest first")
                                   : tr("The largest first. Click for the order of their names"));
    // Without points there is no picture to make; ChartPane::picture refuses in the same case.
    m_picture->setEnabled(data && !data->points.isEmpty());
}

// Fills the menu directly, since aboutToShow comes only when a menu really opens. groupMenu and
// splitMenu work the same way.
QMenu *ChartHeading::measureMenu()
{
    fillMeasures(m_measure->menu());
    return m_measure->menu();
}

QMenu *ChartHeading::groupMenu()
{
    fillGroups(m_group->menu());
    return m_group->menu();
}

QMenu *ChartHeading::splitMenu()
{
    fillSplits(m_split->menu());
    return m_split->menu();
}

void ChartHeading::fillMeasures(QMenu *menu)
{
    menu->clear();
    const Sheet &sheet = m_pane.sheet();
    // An unset value stands for counting rows. The measure is left as it was, and picking a column
    // later sets it again.
    menu->addAction(tr("Rows: how many"), this,
                    [this] { change([](ChartSetup &setup) { setup.value.reset(); }); });
    menu->addSeparator();
    // A summary offers its own figures in one flat list, so the submenus by measure are not made
    // for it.
    if (sheet.kind() == Sheet::Kind::summary) {
        fillSummaryMeasures(menu);
        return;
    }
    const QList<ColumnInfo> columns = sheet.base().columns;
    for (Measure measure : {Measure::sum, Measure::average, Measure::least, Measure::most}) {
        auto *sub = new ColumnMenu(measureMenu(measure), menu);
        menu->addMenu(sub);
        for (const ColumnInfo &column : columns) {
            // Applies to all four submenus, so a text or date column is not offered for the least
            // and the most either.
            if (!column.isNumeric())
                continue;
            // Copied for the lambdas, because the list of columns is local and gone before an
            // action is triggered.
            const QString name = column.name;
            sub->addAction(ColumnMenu::itemText(name), this, [this, name, measure] {
                // Column and measure are set in one edit, so the sheet never gets the new column
                // with the old measure.
                change([name, measure](ChartSetup &setup) {
                    setup.value = name;
                    setup.measure = measure;
                });
            });
        }
    }
}

void ChartHeading::fillSummaryMeasures(QMenu *menu)
{
    const Sheet &sheet = m_pane.sheet();
    const QList<ColumnInfo> columns = sheet.base().columns;
    for (const ColumnInfo &column : columns) {
        // Only the summary's columns that have an entry in summaryNames are offered; the others
        // are passed over without a trace in the menu.
        const bool friendly =
            std::any_of(Chart::summaryNames().begin(), Chart::summaryNames().end(),
                        [&](const auto &entry) { return entry.first == column.name; });
        if (!friendly)
            continue;
        const QString name = column.name;
        menu->addAction(ColumnMenu::itemText(Chart::name(sheet, name)), this, [this, name] {
            change([name](ChartSetup &setup) {
                setup.value = name;
                // Set outright, so that an average or another measure in the setup so far does not
                // carry over to the figure.
                setup.measure = Measure::sum;
            });
        });
    }
}

void ChartHeading::fillGroups(QMenu *menu)
{
    menu->clear();
    for (const ColumnInfo &column : m_pane.sheet().base().columns) {
        const QString name = column.name;
        menu->addAction(glyph(column).image(16), ColumnMenu::itemText(name), this, [this, name] {
            change([name](ChartSetup &setup) {
                setup.group = name;
                // A shape picked for the old group may not suit the new one. Unsetting it lets
                // Chart::kind choose for the new data; split, order and measure stay.
                setup.kind.reset();
            });
        });
    }
}

void ChartHeading::fillSplits(QMenu *menu)
{
    menu->clear();
    // Read only to learn the group in effect. The actions below read the setup anew through
    // change, so a menu left open does not write back old choices.
    const ChartSetup setup = Chart::effective(m_pane.sheet());
    menu->addAction(tr("Not Split"), this,
                    [this] { change([](ChartSetup &chosen) { chosen.split.reset(); }); });
    menu->addSeparator();
    for (const ColumnInfo &column : m_pane.sheet().base().columns) {
        // Splitting a group by its own column would give each group a single part, itself.
        if (column.name == setup.group)
            continue;
        const QString name = column.name;
        menu->addAction(glyph(column).image(16), ColumnMenu::itemText(name), this, [this, name] {
            change([name](ChartSetup &chosen) {
                chosen.split = name;
                // Only a donut is given up when a split is picked; a column, bar, line or area
                // stays as chosen. An unset kind does not equal donut and is left unset.
                if (chosen.kind == ChartSetup::Kind::donut)
                    chosen.kind.reset();
            });
        });
    }
}
