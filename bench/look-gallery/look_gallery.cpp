/*
 * Renders a sheet of sample grid cells and small views to PNG files, one image for each theme in
 * light and in dark, in the folder named on the command line. For each pair, main sets the shared
 * Look, then page builds a fresh widget tree, which is shown, given its pending events, grabbed
 * and destroyed. That order matters because Look::shared() is read both while the strips are
 * built, for their height, and while they paint, for their colours. The list from samples() feeds
 * cellTable, which draws each value twice, on a plain strip and on a selected one.
 */
#include "Icons/RoleGlyphs.h"
#include "Look/GridCell.h"
#include "Look/Look.h"
#include "Look/ValueView.h"
#include "Look/WindowTint.h"
#include "Model/App/Settings.h"
#include "Views/CountBadge.h"
#include "Views/Hairline.h"
#include "Views/Keys.h"
#include "Views/SectionHeading.h"
#include "Views/StatusPill.h"
#include "Views/Surfaces.h"
#include "Views/ToolChip.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

using Tone = ValueDisplay::Tone;

// A value to draw and the caption above it; cellTable passes display and alignsRight unchanged to
// both the plain and the selected cell.
struct Sample {
    // Read through QString::fromLatin1, so a title must stay within Latin-1. The pointer isn't
    // owned: string literals keep it valid however the list is copied.
    const char *title;
    ValueDisplay display;
    // The default lets an entry leave this out; just the two Number samples set it.
    bool alignsRight = false;
};

// The order here is the order on the page. The 21 entries fill three groups of seven exactly, so
// one more entry would start a fourth group.
QList<Sample> samples()
{
    return {
        {"number", ValueDisplay::Number{QStringLiteral("12,345"), QString()}, true},
        {"negative", ValueDisplay::Number{QStringLiteral("-42"), QStringLiteral(".0")}, true},
        {"moment", ValueDisplay::Moment{QStringLiteral("2024-03-01"), QStringLiteral(" 10:30")}},
        {"nested", ValueDisplay::Structured{QStringLiteral("{\"id\": 7, \"ok\": true}")}},
        {"link", ValueDisplay::Link{QStringLiteral("https://example.com/a")}},
        {"text", ValueDisplay::Text{QStringLiteral("Oslo harbour")}},
        {"figure text", ValueDisplay::Text{QStringLiteral("(1,234.50)")}},
        {"true", ValueDisplay::Boolean{true}},
        {"false", ValueDisplay::Boolean{false}},
        {"good", ValueDisplay::Label{QStringLiteral("paid"), {Tone::Kind::good, 0}}},
        {"bad", ValueDisplay::Label{QStringLiteral("failed"), {Tone::Kind::bad, 0}}},
        {"waiting", ValueDisplay::Label{QStringLiteral("pending"), {Tone::Kind::waiting, 0}}},
        {"quiet", ValueDisplay::Label{QStringLiteral("n/a"), {Tone::Kind::quiet, 0}}},
        {"hue 0", ValueDisplay::Label{QStringLiteral("north"), Tone::ofHue(0)}},
        {"hue 1", ValueDisplay::Label{QStringLiteral("south"), Tone::ofHue(1)}},
        {"hue 2", ValueDisplay::Label{QStringLiteral("east"), Tone::ofHue(2)}},
        {"hue 3", ValueDisplay::Label{QStringLiteral("west"), Tone::ofHue(3)}},
        {"hue 4", ValueDisplay::Label{QStringLiteral("up"), Tone::ofHue(4)}},
        {"hue 5", ValueDisplay::Label{QStringLiteral("down"), Tone::ofHue(5)}},
        {"hue 6", ValueDisplay::Label{QStringLiteral("in"), Tone::ofHue(6)}},
        {"empty", ValueDisplay::Empty{}},
    };
}

// One grid row: the table ground, a stripe on odd rows, the selection colour when selected.
class RowStrip final : public QWidget {
public:
    RowStrip(int index, bool selected, QWidget *parent)
        : QWidget(parent)
        , m_index(index)
        , m_selected(selected)
    {
        // The height is taken from Look once, here, while the colours are looked up at each paint.
        // A strip built before a change of row size would keep its old height.
        setFixedHeight(RowSizes::height(Look::shared().rows()));
    }

protected:
    // The ground is filled first in every case, and the child cells paint on top of the strip.
    // Selection wins over the stripe, so a selected strip looks the same at odd and even indexes.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const Look &look = Look::shared();
        painter.fillRect(rect(), look.tableGround().resolve(palette()));
        if (m_selected) {
            // A theme may have no accent of its own; the palette's highlight colour then stands
            // in.
            const auto accent = Themes::accent(look.theme());
            painter.fillRect(rect(), accent ? accent->resolve(palette())
                                            : palette().color(QPalette::Highlight));
        } else if (m_index % 2 == 1 && look.stripes()) {
            painter.fillRect(rect(), look.stripe().resolve(palette()));
        }
    }

private:
    int m_index;
    bool m_selected;
};

// The label belongs to parent, which deletes it; the caller just places it.
QLabel *caption(const QString &text, QWidget *parent, qreal size = 11)
{
    auto *label = new QLabel(parent);
    // Without this, QLabel guesses the format and could read text that looks like markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(AppFont::interface(size, QFont::DemiBold));
    return label;
}

// Rows of cells: titles, then the samples four to a row, the last row selected.
QWidget *cellTable(QWidget *parent)
{
    auto *table = new QWidget(parent);
    auto *rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<Sample> all = samples();
    // Seven cells of 132 pixels make each strip's content 924 pixels wide.
    const int across = 7;
    int rowIndex = 0;
    // Each pass adds three lines: titles, a plain strip and a selected strip. With 21 samples,
    // start runs 0, 7, 14 and rowIndex 0, 1, 2, so only the middle group can show a stripe.
    for (int start = 0; start < all.size(); start += across, ++rowIndex) {
        auto *titles = new QWidget(table);
        auto *titleLine = new QHBoxLayout(titles);
        titleLine->setContentsMargins(0, 6, 0, 0);
        titleLine->setSpacing(0);
        auto *row = new RowStrip(rowIndex, false, table);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto *selected = new RowStrip(rowIndex, true, table);
        auto *selectedLine = new QHBoxLayout(selected);
        selectedLine->setContentsMargins(0, 0, 0, 0);
        selectedLine->setSpacing(0);
        // The bound is the smaller of the group's end and the list's end, so a last group with
        // fewer than seven samples stops in time.
        for (int at = start; at < std::min<int>(start + across, all.size()); ++at) {
            auto *title = caption(QString::fromLatin1(all.at(at).title), titles, 10);
            // The same width as the cells below, with zero spacing in all three lines, keeps each
            // title over its own column.
            title->setFixedWidth(132);
            title->setIndent(10);
            titleLine->addWidget(title);
            auto *cell = new GridCell(row);
            // The strip's constructor fixed its height, which also resized it, so height() is
            // already right before any layout has run.
            cell->setFixedSize(132, row->height());
            cell->show(all.at(at).display, all.at(at).alignsRight);
            line->addWidget(cell);
            auto *emphasized = new GridCell(selected);
            emphasized->setFixedSize(132, selected->height());
            emphasized->setBackgroundStyle(GridCell::BackgroundStyle::emphasized);
            emphasized->show(all.at(at).display, all.at(at).alignsRight);
            selectedLine->addWidget(emphasized);
        }
        // The stretch takes the spare width, so the fixed-size cells stay together at the left.
        titleLine->addStretch(1);
        line->addStretch(1);
        selectedLine->addStretch(1);
        rows->addWidget(titles);
        rows->addWidget(row);
        rows->addWidget(selected);
    }
    // Plain integers go through the show overload that takes a number instead of a ValueDisplay.
    // Index 1 is odd, so this strip is striped when the look has stripes.
    auto *numbers = new RowStrip(1, false, table);
    auto *numberLine = new QHBoxLayout(numbers);
    numberLine->setContentsMargins(0, 0, 0, 0);
    for (int number : {1, 42, 1234, 99999}) {
        auto *cell = new GridCell(numbers);
        cell->setFixedSize(80, numbers->height());
        cell->show(number);
        numberLine->addWidget(cell);
    }
    numberLine->addStretch(1);
    rows->addWidget(numbers);
    return table;
}

// Returns a widget without a parent, so the caller owns it and its children. The arguments only
// word the heading: the look itself must already be set on Look::shared().
QWidget *page(Theme theme, Appearance appearance)
{
    auto *canvas = new QWidget;
    canvas->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(canvas);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    new Themed(Look::shared(), canvas);

    // The heading is made without a parent; adding it to the column makes it a child of canvas.
    column->addWidget(new SectionHeading(
        Role::summary(),
        QStringLiteral("%1, %2").arg(Themes::title(theme), Appearances::title(appearance)), 21));
    column->addWidget(cellTable(canvas));
    column->addWidget(new Hairline(canvas));

    auto *pieces = new QHBoxLayout;
    pieces->setSpacing(10);
    pieces->addWidget(new CountBadge(1234567, canvas));
    pieces->addWidget(new StatusPill(QStringLiteral("Running"), SystemColor::green(), canvas));
    pieces->addWidget(new StatusPill(QStringLiteral("Stopped"), SystemColor::red(), canvas));
    pieces->addWidget(new ToolChip(QStringLiteral("open_table"), canvas));
    pieces->addWidget(new KeyHint(QStringLiteral("Ctrl+O"), QStringLiteral("Open a file"), canvas));
    pieces->addWidget(new ValueView(
        ValueDisplay::Label{QStringLiteral("paid"), {Tone::Kind::good, 0}}, std::nullopt, canvas));
    pieces->addWidget(new ValueView(ValueDisplay::Link{QStringLiteral("https://example.com")},
                                    std::nullopt, canvas));
    pieces->addStretch(1);
    // The row layout was made without a parent, and this hands it to the column.
    column->addLayout(pieces);

    auto *surfaces = new QHBoxLayout;
    surfaces->setSpacing(16);
    auto *cardText = new QLabel(QStringLiteral("A card groups a list\nor a block of text."));
    cardText->setTextFormat(Qt::PlainText);
    surfaces->addWidget(new Card(cardText, 16, canvas));
    auto *dropText = new QLabel(QStringLiteral("Drop to open"));
    dropText->setTextFormat(Qt::PlainText);
    dropText->setContentsMargins(16, 8, 16, 8);
    surfaces->addWidget(new Glass(dropText, Glass::Shape::capsule(), false, canvas));
    auto *noticeText = new QLabel(QStringLiteral("A notice on glass"));
    noticeText->setTextFormat(Qt::PlainText);
    noticeText->setContentsMargins(14, 10, 14, 10);
    surfaces->addWidget(new Glass(noticeText, Glass::Shape::rounded(16), false, canvas));
    surfaces->addStretch(1);
    column->addLayout(surfaces);
    return canvas;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    // The program's own name counts as one, so exactly one argument is accepted. QApplication has
    // already taken out the options it handles itself, such as -platform.
    if (app.arguments().size() != 2) {
        err << "usage: look_gallery <folder>" << Qt::endl;
        return 2;
    }
    const QDir folder(app.arguments().at(1));
    // mkpath also succeeds when the folder already exists, so a second run writes over the images
    // of the first.
    if (!QDir().mkpath(folder.absolutePath())) {
        err << "cannot make " << folder.absolutePath() << Qt::endl;
        return 1;
    }
    // Automation mode: the gallery changes the look of this run only and writes no setting.
    Settings::shared().setLaunchArguments(
        {QStringLiteral("-renderWindow"), QStringLiteral("gallery")});
    Look &look = Look::shared();
    int failures = 0;
    for (Theme theme : Themes::all()) {
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            // Both settings come before page(), whose strips take their height from the look as
            // they are built.
            look.choose(theme);
            look.setAppearance(appearance);
            // Deletes the whole page at the end of each pass, so no widget of one look lives on
            // into the next.
            std::unique_ptr<QWidget> shown(page(theme, appearance));
            // 960 is the least width, not a fixed one: a wider size hint wins, and the height
            // comes from the hint alone.
            shown->resize(shown->sizeHint().expandedTo(QSize(960, 0)));
            shown->show();
            // Delivers the events queued by showing the page before the picture is taken.
            QCoreApplication::processEvents();
            const QString name =
                QStringLiteral("%1-%2.png").arg(Themes::raw(theme), Appearances::raw(appearance));
            // A failed image is reported and counted, and the loop goes on, so one bad file
            // doesn't cost the others. Any failure still makes the exit code 1.
            if (!shown->grab().save(folder.filePath(name), "PNG")) {
                err << "cannot write " << name << Qt::endl;
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
