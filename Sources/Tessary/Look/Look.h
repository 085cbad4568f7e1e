#pragma once

#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Look/Theme.h"

#include <QFont>
#include <QList>
#include <QObject>

class Settings;

// Light or dark: follow the desktop, or force one.
enum class Appearance { system, light, dark };

namespace Appearances {
const QList<Appearance> &all();
QString raw(Appearance appearance);
QString title(Appearance appearance);
// Sets the application's palette: the desktop's own for system (the palette Qt reported at
// start, light when it reported none), else a plain light or dark one.
void apply(Appearance appearance);
} // namespace Appearances

// The height of grid rows.
enum class RowSize { compact, standard, roomy };

namespace RowSizes {
const QList<RowSize> &all();
QString raw(RowSize size);
QString title(RowSize size);
// The grid row height in logical pixels: 22, 26 or 32.
int height(RowSize size);
} // namespace RowSizes

// The one appearance model: the person's theme, light or dark, table font, row size and
// stripes, read from the settings once and written back on every change. Each written change
// emits changed() ("Tessary.lookChanged") later, from the event loop, so observers see the
// model in its new state. In automation mode nothing is written.
class Look final : public QObject {
    Q_OBJECT
public:
    // Made on first use over the program's settings.
    static Look &shared();

    explicit Look(Settings &settings, QObject *parent = nullptr);

    Theme theme() const { return m_theme; }
    Appearance appearance() const { return m_appearance; }
    FigureFont figures() const { return m_figures; }
    RowSize rows() const { return m_rows; }
    bool stripes() const { return m_stripes; }

    // Every assignment stores and announces, also when the value is unchanged.
    void setTheme(Theme theme);
    void setAppearance(Appearance appearance);
    void setFigures(const FigureFont &figures);
    void setRows(RowSize rows);
    void setStripes(bool stripes);

    // A theme together with its appearance and default table font: three keys, three notices.
    void choose(Theme theme);

    // The grid's fonts: figures, other texts and the editor, and chips.
    QFont figureFont() const { return m_figureFont; }
    QFont textFont() const { return m_textFont; }
    QFont tagFont() const { return m_tagFont; }
    // Laid over every second row when stripes are on under a theme of its own.
    DynamicColor stripe() const { return m_stripe; }
    // The table's ground: the platform's text background for the default theme.
    DynamicColor tableGround() const;

Q_SIGNALS:
    void themeChanged();
    void appearanceChanged();
    void figuresChanged();
    void rowsChanged();
    void stripesChanged();
    // Tessary.lookChanged: one per stored change, queued on the event loop.
    void changed();

private:
    void store(const QString &key, const QVariant &value);
    void makeFonts();

    Settings &m_settings;
    Theme m_theme = Theme::tessary;
    Appearance m_appearance = Appearance::system;
    FigureFont m_figures;
    RowSize m_rows = RowSize::standard;
    bool m_stripes = true;
    QFont m_figureFont;
    QFont m_textFont;
    QFont m_tagFont;
    DynamicColor m_stripe;
};
