/*
 * Draws a grid of checkable tiles, each a miniature table in one theme's colours with its title
 * below. A click passes the tile's theme to the shared Look, whose signals run ThemePicker::follow
 * to set the checks again, so the Look decides which tile is marked. Within a tile, drawnDark
 * picks the side for ground, ink and accent together, while the outline, title and focus ring take
 * the widget's palette, as they belong to the page around it.
 */
#include "Views/ThemePicker.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Views/Ground.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr qreal titleGap = 5;

// Scales the alpha the colour already has instead of replacing it: 0.5 faded by 0.3 gives 0.15.
QColor faded(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

void fillBar(QPainter &painter, qreal x, qreal y, qreal width, qreal height, qreal radius,
             const QColor &fill)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, width, height), radius, radius);
    painter.fillPath(path, fill);
}

} // namespace

ThemeTile::ThemeTile(Look &look, Theme theme, qreal scale, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_theme(theme)
    , m_scale(scale)
{
    setCheckable(true);
    setChecked(look.theme() == theme);
    setText(Themes::title(theme));
    setAccessibleName(Themes::title(theme));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(AppFont::interface(AppFont::TextStyle::caption));
    // Listens to clicked, which setChecked doesn't emit, so follow can set the checks without
    // choosing a theme again. The click has already flipped the tile: on the theme in force it
    // would be left unchecked if the state weren't set again after choose.
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_look.choose(m_theme);
        // Checked follows the look, not the click.
        setChecked(m_look.theme() == m_theme);
    });
}

// A theme added later is drawn dark unless it gets a case here.
bool ThemeTile::drawnDark() const
{
    switch (m_theme) {
    case Theme::tessary: return isDark(palette());
    case Theme::paper: return false;
    default: return true;
    }
}

QColor ThemeTile::ground() const
{
    const bool dark = drawnDark();
    if (m_theme == Theme::tessary)
        return dark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f) : QColor(Qt::white);
    // The default theme has returned by now; each theme that gets here needs a ground pair. It is
    // resolved by the tile's own darkness, so paper stays light on a dark desktop.
    const auto pair = Themes::ground(m_theme);
    return DynamicColor(pair->first, pair->second).resolve(dark);
}

qreal ThemeTile::tileHeight() const
{
    // Strip, three rows and a margin of 5 under them: 55 at scale 1, 90.75 at 1.65.
    return 20 * m_scale + 3 * 10 * m_scale + 5 * m_scale;
}

QSize ThemeTile::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {qCeil(90 * m_scale), qCeil(tileHeight() + titleGap + metrics.height())};
}

QSize ThemeTile::minimumSizeHint() const
{
    return {10, sizeHint().height()};
}

void ThemeTile::paintTile(QPainter &painter, const QRectF &frame) const
{
    const bool dark = drawnDark();
    // The default theme has no colours of its own: the desktop's accent, whatever the theme.
    QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
    // A theme with a chart takes its first colour as the accent; one without keeps the highlight.
    if (const auto chart = Themes::chart(m_theme))
        accent = DynamicColor(chart->first().first, chart->first().second).resolve(dark);

    QPainterPath shape;
    shape.addRoundedRect(frame, 9, 9);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(frame, ground());
    paintStrip(painter, frame, accent);
    paintRows(painter, frame, accent);
    // Ends the clip to the rounded shape, which is there for the ground, strip and rows, before
    // the outline is drawn.
    painter.restore();

    if (isChecked())
        painter.setPen(QPen(Brand::tint().resolve(palette()), 2));
    else
        painter.setPen(QPen(SystemColor::label().withAlpha(0.12).resolve(palette()), 0.5));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width, 2 or 0.5, so either outline stays inside the frame.
    const qreal inside = isChecked() ? 1 : 0.25;
    painter.drawRoundedRect(frame.adjusted(inside, inside, -inside, -inside), 9, 9);
}

QColor ThemeTile::tileInk() const
{
    return drawnDark() ? QColor(Qt::white) : QColor(Qt::black);
}

// The header strip: a bar on the baseline of the figure "1,024" in the theme's font.
void ThemeTile::paintStrip(QPainter &painter, const QRectF &frame, const QColor &accent) const
{
    const qreal s = m_scale;
    const QColor ink = tileInk();
    const qreal strip = 20 * s;
    // The figure stops growing at scale 1.4: at 1.65 its size is 16.8, not 19.8, while the strip
    // goes on to 33.
    const QFont figures = Themes::defaultFont(m_theme).font(12 * std::min(s, 1.4), QFont::DemiBold);
    const QFontMetricsF metrics(figures);
    // Centres the font's ascent and descent in the strip: with a strip of 20, an ascent of 11 and
    // a descent of 3, the baseline is 14 down and the line spans 3 to 17.
    const qreal baseline = frame.top() + (strip + metrics.ascent() - metrics.descent()) / 2;
    fillBar(painter, frame.left() + 7 * s, baseline - 3 * s, 22 * s, 3 * s, 1.5, faded(ink, 0.3));
    const QString sample = QStringLiteral("1,024");
    const qreal sampleWidth = EvenDigits::width(sample, figures);
    painter.setPen(m_theme == Theme::tessary ? faded(ink, 0.85) : accent);
    EvenDigits::draw(&painter, QPointF(frame.right() - 7 * s - sampleWidth, baseline), sample,
                     figures);
}

// Three rows under the strip, the second selected and the third striped.
void ThemeTile::paintRows(QPainter &painter, const QRectF &frame, const QColor &accent) const
{
    const qreal s = m_scale;
    const bool dark = drawnDark();
    const QColor ink = tileInk();
    const QColor selectionInk = Themes::selectionInk(m_theme).resolve(dark);
    const qreal strip = 20 * s;
    const qreal firstBars[] = {26, 20, 30};
    for (int n = 0; n < 3; ++n) {
        // At scale 1 the rows start 20, 30 and 40 below the top and end at 50, leaving 5 of bare
        // ground.
        const QRectF row(frame.left(), frame.top() + strip + n * 10 * s, frame.width(), 10 * s);
        if (n == 1)
            painter.fillRect(row, accent);
        else if (n == 2)
            painter.fillRect(row, faded(ink, dark ? 0.05 : 0.045));
        // Half the bar's height of 3 * s above the middle, which centres the bar in its row.
        const qreal y = row.center().y() - 1.5 * s;
        fillBar(painter, row.left() + 7 * s, y, firstBars[n] * s, 3 * s, 1,
                n == 1 ? faded(selectionInk, 0.9) : faded(ink, 0.32));
        fillBar(painter, row.right() - 7 * s - 12 * s, y, 12 * s, 3 * s, 1,
                n == 1 ? faded(selectionInk, 0.9) : faded(ink, 0.2));
    }
}

void ThemeTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile stretches with the widget's width, but its height depends on the scale alone; the
    // title gets what is left below.
    const QRectF tile(0, 0, width(), tileHeight());
    paintTile(painter, tile);
    const DynamicColor ink = isChecked() ? SystemColor::label() : SystemColor::secondaryLabel();
    painter.setPen(ink.resolve(palette()));
    painter.setFont(font());
    const QRectF title(0, tile.bottom() + titleGap, width(), height() - tile.bottom() - titleGap);
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width()));
    if (hasFocus()) {
        painter.setPen(QPen(Brand::tint().withAlpha(0.5).resolve(palette()), 2));
        // The brush is still the empty one set in paintTile, so this draws a ring and leaves the
        // miniature uncovered.
        painter.drawRoundedRect(tile.adjusted(-1, -1, 1, 1), 10, 10);
    }
}

void ThemeTile::changeEvent(QEvent *event)
{
    // The default theme's miniature follows light and dark.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}

ThemePicker::ThemePicker(Look &look, qreal scale, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    const QList<Theme> &themes = Themes::all();
    for (int index = 0; index < themes.size(); ++index) {
        auto *tile = new ThemeTile(look, themes[index], scale, this);
        // Fills row by row: index 5 goes to row 1, column 1.
        grid->addWidget(tile, index / 4, index % 4);
        m_tiles.append(tile);
    }
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    for (auto changed : {&Look::themeChanged, &Look::appearanceChanged, &Look::figuresChanged})
        connect(&look, changed, this, &ThemePicker::follow);
}

// The tiles are in no exclusive group, so this is also what unchecks the theme chosen before.
void ThemePicker::follow()
{
    for (ThemeTile *tile : std::as_const(m_tiles)) {
        tile->setChecked(m_look.theme() == tile->theme());
        // setChecked does nothing when the state stays the same, yet a change of appearance or
        // figures can still alter the miniature, so each tile is repainted regardless.
        tile->update();
    }
}
