/*
 * Builds a page of controls over one shared Look and keeps the two in step. A control's click
 * calls a setter of the look; the look's change signals lead to follow(), which writes the look's
 * values back into the controls, so the look holds the truth and the controls only mirror it. The
 * constructor must run fontRow() and choiceRows() before follow(), which uses the widgets they
 * create. The font tiles paint themselves and are told what to show through present().
 */
#include "Settings/AppearanceSettings.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Settings/SettingsForm.h"
#include "Views/Ground.h"
#include "Views/Segmented.h"
#include "Views/Shade.h"
#include "Views/Switch.h"
#include "Views/TablePreview.h"
#include "Views/ThemePicker.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// One font of the font row: "Ab" and "12.43" in its face on a faint box, its title under it.
// The last tile opens the list of every family and shows the family chosen there.
class FontTile final : public QPushButton {
public:
    FontTile(bool isMenu, QWidget *parent)
        : QPushButton(parent)
        , m_isMenu(isMenu)
    {
        // A click on a checkable button flips its check at once, also on the tile already chosen,
        // so the owner has to call present() again after a click to put the check right.
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(AppFont::interface(AppFont::TextStyle::caption));
    }

    void present(const FigureFont &font, const QString &title, bool selected)
    {
        m_font = font;
        setText(title);
        setAccessibleName(title);
        setChecked(selected);
        update();
    }
    FigureFont figure() const { return m_font; }

    // The height is the box of 36, a gap of 5 and one line of the title: 55 with a caption font 14
    // high. paintEvent() uses the same 36 and 5, so they must change together. The minimum width
    // of 10 lets a narrow row squeeze the tiles; the title is then cut short with an ellipsis.
    QSize sizeHint() const override { return {80, 36 + 5 + QFontMetrics(font()).height()}; }
    QSize minimumSizeHint() const override { return {10, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette &colors = palette();
        const QRectF box(0.5, 0.5, width() - 1, 36);
        QPainterPath shape;
        shape.addRoundedRect(box, 9, 9);
        painter.fillPath(shape, SystemColor::label().withAlpha(0.1 * 0.45).resolve(colors));
        if (isChecked())
            painter.setPen(QPen(Brand::tint().resolve(colors), 2));
        else
            painter.setPen(QPen(SystemColor::label().withAlpha(0.08).resolve(colors), 0.5));
        painter.setBrush(Qt::NoBrush);
        // Moved in by a further half, the outline's centre lies 1 from the left, top and right
        // edges of the widget, so the 2-wide pen of a checked tile covers 0 to 2 and is not
        // clipped.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);

        const QFont figures = m_font.font(15, QFont::Medium);
        // The system font shows its letters in the proportional face and its digits in the table's
        // face; every other kind uses one face for both.
        const QFont letters = m_font.kind() == FigureFont::Kind::system
                                  ? SystemFont::proportional(15, QFont::Medium)
                                  : figures;
        const QString ab = QStringLiteral("Ab");
        const QString number = QStringLiteral("12.43");
        // The gap of 4 and the arrow's width of 8, as drawn further down; without them the text
        // would be centred as if there were no arrow.
        const qreal chevron = m_isMenu ? 8 + 4 : 0;
        const qreal abWidth = QFontMetricsF(letters).horizontalAdvance(ab);
        const qreal numberWidth = EvenDigits::width(number, figures);
        // Centres letters, gap, number and arrow as one group. In a tile 80 wide the box's centre
        // is 40; letters 18 wide and a number 34 wide give (18 + 4 + 34) / 2 = 28, so the text
        // starts at 12, or at 6 with the arrow's 12 added.
        qreal x = box.center().x() - (abWidth + 4 + numberWidth + chevron) / 2;
        const QFontMetricsF metrics(figures);
        // Centres the line's ascent and descent in the box: with 14 and 4 the baseline is 0.5 +
        // (36 + 10) / 2 = 23.5, which leaves 9 above and 9 below. Letters and digits share this
        // baseline even when their faces differ.
        const qreal baseline =
            box.top() + (box.height() + metrics.ascent() - metrics.descent()) / 2;
        const QColor ink = SystemColor::label().resolve(colors);
        painter.setPen(ink);
        painter.setFont(letters);
        painter.drawText(QPointF(x, baseline), ab);
        x += abWidth + 4;
        // Drawn by the same helper that measured the number above; plain text drawing could give
        // another width and push the group off centre.
        EvenDigits::draw(&painter, QPointF(x, baseline), number, figures);
        if (m_isMenu) {
            x += numberWidth + 4;
            QPainterPath down;
            down.moveTo(x, baseline - 5);
            down.lineTo(x + 4, baseline - 1);
            down.lineTo(x + 8, baseline - 5);
            QPen pen(SystemColor::tertiaryLabel().resolve(colors), 1.6);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.drawPath(down);
        }

        const DynamicColor title =
            isChecked() ? SystemColor::label() : SystemColor::secondaryLabel();
        painter.setPen(title.resolve(colors));
        painter.setFont(font());
        const QRectF under(0, box.bottom() + 5, width(), height() - box.bottom() - 5);
        painter.drawText(under, Qt::AlignHCenter | Qt::AlignTop,
                         QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width()));
        if (hasFocus()) {
            painter.setPen(QPen(Brand::tint().withAlpha(0.5).resolve(colors), 2));
            painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 10, 10);
        }
    }

private:
    bool m_isMenu;
    FigureFont m_font;
};

// The order here is the order of the tiles: follow() pairs the font at an index with the tile at
// that index. The list is built at the first call and kept.
const QList<FigureFont> &tileFonts()
{
    static const QList<FigureFont> fonts = {
        FigureFont(FigureFont::Kind::system), FigureFont(FigureFont::Kind::mono),
        FigureFont(FigureFont::Kind::rounded), FigureFont(FigureFont::Kind::serif),
        FigureFont(FigureFont::Kind::pixel)};
    return fonts;
}

} // namespace

AppearanceSettings::AppearanceSettings(Look &look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
    setObjectName(QStringLiteral("appearanceSettings"));
    setFont(AppFont::interface(AppFont::TextStyle::body));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    m_preview =
        new TablePreview(look, TablePreview::sampleNames(), TablePreview::sampleRows(), 2, this);
    auto *top = new QVBoxLayout;
    top->setContentsMargins(20, 6, 20, 2);
    top->addWidget(m_preview);
    page->addLayout(top);

    auto *form = new SettingsForm(this);
    m_themes = new ThemePicker(look, 1);
    form->addSection({m_themes}, tr("Theme"));
    form->addSection({fontRow()}, tr("Font"));

    form->addSection(choiceRows());
    form->finish();
    // The stretch hands the form all height the preview leaves.
    page->addWidget(form, 1);

    // One list can hold these signals because they share one type; a signal with other parameters
    // would not compile in it. Each one refreshes all the controls, not just its own.
    for (auto changed : {&Look::themeChanged, &Look::appearanceChanged, &Look::figuresChanged,
                         &Look::rowsChanged, &Look::stripesChanged})
        connect(&look, changed, this, &AppearanceSettings::follow);
    follow();
}

// The segments are made in the order of all(), so a picked index is a position in that list, and
// follow() turns a value back into a segment with indexOf() on the same list.
QList<QWidget *> AppearanceSettings::choiceRows()
{
    QStringList appearances;
    for (Appearance appearance : Appearances::all())
        appearances.append(Appearances::title(appearance));
    m_appearance = new Segmented(tr("Light or dark"), appearances);
    connect(m_appearance, &Segmented::picked, this,
            [this](int index) { m_look.setAppearance(Appearances::all().value(index)); });
    QStringList sizes;
    for (RowSize size : RowSizes::all())
        sizes.append(RowSizes::title(size));
    m_rows = new Segmented(tr("Rows"), sizes);
    connect(m_rows, &Segmented::picked, this,
            [this](int index) { m_look.setRows(RowSizes::all().value(index)); });
    m_stripes = new Switch(tr("Striped rows"));
    // Bound to clicked, which setChecked() does not emit, so follow() can set the switch without
    // writing to the look again.
    connect(m_stripes, &QAbstractButton::clicked, this, [this](bool on) { m_look.setStripes(on); });
    return {SettingsForm::row(tr("Light or dark"), m_appearance),
            SettingsForm::row(tr("Rows"), m_rows),
            SettingsForm::row(tr("Striped rows"), m_stripes)};
}

// Appends the tiles to m_fontTiles in the order of tileFonts(), with the menu tile last; follow()
// counts on that order. It may run only once, as a second call would append a second set.
QWidget *AppearanceSettings::fontRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    for (const FigureFont &font : tileFonts()) {
        auto *tile = new FontTile(false, row);
        // The click has already flipped the tile's check. Calling follow() here restores it even
        // if the look has no change to announce, as when the font in force is clicked again.
        connect(tile, &QPushButton::clicked, this, [this, font] {
            m_look.setFigures(font);
            follow();
        });
        line->addWidget(tile, 1, Qt::AlignTop);
        m_fontTiles.append(tile);
    }
    auto *other = new FontTile(true, row);
    // setMenu() does not take ownership, so the tile is made the menu's parent.
    m_families = new QMenu(other);
    // Read again at each opening: fonts installed meanwhile appear.
    connect(m_families, &QMenu::aboutToShow, this, &AppearanceSettings::fillFamilies);
    other->setMenu(m_families);
    // Filled now too, so familyMenu() has its entries before the first opening.
    fillFamilies();
    line->addWidget(other, 1, Qt::AlignTop);
    m_fontTiles.append(other);
    return row;
}

// clear() deletes the old actions, which the menu owns, and their connections with them, so
// refilling leaves no duplicates. The tile's new title comes by way of figuresChanged and
// follow().
void AppearanceSettings::fillFamilies()
{
    m_families->clear();
    for (const QString &family : FigureFont::installedFamilies()) {
        QAction *action = m_families->addAction(family);
        connect(action, &QAction::triggered, this,
                [this, family] { m_look.setFigures(FigureFont::family(family)); });
    }
}

void AppearanceSettings::follow()
{
    const FigureFont figures = m_look.figures();
    for (int index = 0; index < tileFonts().size(); ++index) {
        const FigureFont &font = tileFonts()[index];
        // The cast holds because fontRow() appends nothing but FontTiles.
        static_cast<FontTile *>(m_fontTiles[index])->present(font, font.title(), figures == font);
    }
    const bool family = figures.kind() == FigureFont::Kind::family;
    // With a family in force the last tile is checked and shows that family's name and face; with
    // one of the five fonts it is unchecked and reads "Other…" in the default FigureFont.
    static_cast<FontTile *>(m_fontTiles.last())
        ->present(family ? figures : FigureFont(),
                  //: Font tile that opens the list of every font
                  family ? figures.name() : tr("Other…"), family);
    m_appearance->setCurrent(int(Appearances::all().indexOf(m_look.appearance())));
    m_rows->setCurrent(int(RowSizes::all().indexOf(m_look.rows())));
    m_stripes->setChecked(m_look.stripes());
}
