/*
 * Holds the person's look settings, saves them and announces changes. The Look constructor reads
 * every setting once, keeping a default for a missing or unusable value, and hands the accent to
 * Brand::themed and the table font to AppFont, which other code reads without going through Look.
 * Each setter updates its member first, then emits its own signal at once, while changed() follows
 * from the event loop. Appearances turns the light or dark choice into the application's palette,
 * and RowSizes gives the row height.
 */
#include "Look/Look.h"

#include "Look/Brand.h"
#include "Model/App/Settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QStyleHints>

namespace Appearances {

const QList<Appearance> &all()
{
    static const QList<Appearance> list = {Appearance::system, Appearance::light, Appearance::dark};
    return list;
}

// Look's constructor compares the stored value with these same texts; changing one here alone
// makes saved choices load as system.
QString raw(Appearance appearance)
{
    switch (appearance) {
    case Appearance::system: return QStringLiteral("system");
    case Appearance::light: return QStringLiteral("light");
    case Appearance::dark: return QStringLiteral("dark");
    }
    return {};
}

QString title(Appearance appearance)
{
    switch (appearance) {
    //: Appearance: follow the desktop's light or dark
    case Appearance::system: return QCoreApplication::translate("Appearance", "Automatic");
    //: Appearance
    case Appearance::light: return QCoreApplication::translate("Appearance", "Light");
    //: Appearance
    case Appearance::dark: return QCoreApplication::translate("Appearance", "Dark");
    }
    return {};
}

namespace {

// The palette the desktop gave before the look set one; taken at the first application.
const QPalette &desktopPalette()
{
    // Read only once, because after apply has set a palette Qt would report that one in place of
    // the desktop's.
    static const QPalette palette = [] {
        const QPalette reported = QGuiApplication::palette();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // Where Qt knows the desktop's scheme, a dark scheme with a light palette still shows
        // dark.
        if (QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark &&
            !isDark(reported))
            return darkPalette();
#endif
        return reported;
    }();
    return palette;
}

} // namespace

void apply(Appearance appearance)
{
    // Without a GUI application there is no palette to set.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Fetched even when light or dark is wanted: the first call must capture the desktop's palette
    // before setPalette replaces it.
    const QPalette &desktop = desktopPalette();
    switch (appearance) {
    case Appearance::system: QGuiApplication::setPalette(desktop); break;
    case Appearance::light: QGuiApplication::setPalette(lightPalette()); break;
    case Appearance::dark: QGuiApplication::setPalette(darkPalette()); break;
    }
}

} // namespace Appearances

namespace RowSizes {

const QList<RowSize> &all()
{
    static const QList<RowSize> list = {RowSize::compact, RowSize::standard, RowSize::roomy};
    return list;
}

QString raw(RowSize size)
{
    switch (size) {
    case RowSize::compact: return QStringLiteral("compact");
    case RowSize::standard: return QStringLiteral("standard");
    case RowSize::roomy: return QStringLiteral("roomy");
    }
    return {};
}

QString title(RowSize size)
{
    switch (size) {
    //: Row height
    case RowSize::compact: return QCoreApplication::translate("RowSize", "Compact");
    //: Row height
    case RowSize::standard: return QCoreApplication::translate("RowSize", "Standard");
    //: Row height
    case RowSize::roomy: return QCoreApplication::translate("RowSize", "Roomy");
    }
    return {};
}

int height(RowSize size)
{
    // Indexed by the enum's position, compact 0 to roomy 2, so a new size needs its height at the
    // matching place.
    static const int heights[] = {22, 26, 32};
    return heights[int(size)];
}

} // namespace RowSizes

Look &Look::shared()
{
    // An application that exists at the first call becomes the parent and deletes the object with
    // itself; the reference must not be used after that.
    static Look *look = new Look(Settings::shared(), QCoreApplication::instance());
    return *look;
}

Look::Look(Settings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    // The alphas come to 8 of 255 for black (8.16 rounded) and 9 for white (8.925 rounded).
    m_stripe = DynamicColor::pair(QColor(0, 0, 0, qRound(0.032 * 255)),
                                  QColor(255, 255, 255, qRound(0.035 * 255)));
    FigureFont::registerBundled();

    const QVariant theme = settings.value(QStringLiteral("theme"));
    // A value that is not a string, or a name that no theme has, leaves the default theme.
    if (theme.typeId() == QMetaType::QString)
        m_theme = Themes::fromRaw(theme.toString()).value_or(Theme::tessary);
    Brand::themed = Themes::accent(m_theme);

    // The choice is only recorded here; this constructor does not call Appearances::apply.
    const QVariant appearance = settings.value(QStringLiteral("appearance"));
    if (appearance.typeId() == QMetaType::QString) {
        if (appearance.toString() == QLatin1StringView("light"))
            m_appearance = Appearance::light;
        else if (appearance.toString() == QLatin1StringView("dark"))
            m_appearance = Appearance::dark;
    }

    // With no stored font the theme's own is used. A stored value that is not a string is read as
    // empty text, which fromRaw turns into the system font.
    const QVariant font = settings.value(QStringLiteral("tableFont"));
    if (!font.isValid())
        m_figures = Themes::defaultFont(m_theme);
    else
        m_figures =
            FigureFont::fromRaw(font.typeId() == QMetaType::QString ? font.toString() : QString());
    AppFont::setCurrent(m_figures);

    const QVariant rows = settings.value(QStringLiteral("rowSize"));
    for (RowSize size : RowSizes::all())
        if (rows.typeId() == QMetaType::QString && rows.toString() == RowSizes::raw(size))
            m_rows = size;

    const QVariant stripes = settings.value(QStringLiteral("stripedRows"));
    // Only a real bool counts; a text such as "false" leaves the stripes on.
    m_stripes = stripes.typeId() == QMetaType::Bool ? stripes.toBool() : true;

    makeFonts();
}

// Has to run after every change of m_figures, as the three fonts are kept ready-made. The system
// choice is treated apart because its font() is monospaced, which suits figures but not running
// text.
void Look::makeFonts()
{
    m_figureFont = m_figures.font(12, QFont::Normal);
    if (m_figures.kind() == FigureFont::Kind::system) {
        // The system font, its digits made even when drawn.
        m_textFont = SystemFont::proportional(12.5, QFont::Normal);
        m_tagFont = SystemFont::proportional(11, QFont::Medium);
    } else {
        m_textFont = m_figures.font(12.5, QFont::Normal);
        m_tagFont = m_figures.font(11, QFont::Medium);
    }
}

DynamicColor Look::tableGround() const
{
    const auto pair = Themes::ground(m_theme);
    if (!pair)
        return SystemColor::textBackground();
    return DynamicColor(pair->first, pair->second);
}

// changed() is queued even when nothing is written, so observers hear of changes in automation
// mode too. With this as the receiver, a call still pending is dropped if the object is destroyed.
void Look::store(const QString &key, const QVariant &value)
{
    if (!m_settings.rendering())
        m_settings.setValue(key, value);
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT changed(); }, Qt::QueuedConnection);
}

void Look::setTheme(Theme theme)
{
    m_theme = theme;
    // Set before themeChanged, so directly connected observers already read the new accent.
    Brand::themed = Themes::accent(theme);
    Q_EMIT themeChanged();
    store(QStringLiteral("theme"), Themes::raw(theme));
}

void Look::setAppearance(Appearance appearance)
{
    m_appearance = appearance;
    store(QStringLiteral("appearance"), Appearances::raw(appearance));
    Appearances::apply(appearance);
    // Observers resolve their colours against the palette just applied.
    Q_EMIT appearanceChanged();
}

void Look::setFigures(const FigureFont &figures)
{
    m_figures = figures;
    AppFont::setCurrent(figures);
    store(QStringLiteral("tableFont"), figures.raw());
    // The fonts must be rebuilt before figuresChanged, whose observers may fetch them at once.
    // store may come earlier because its signal is queued.
    makeFonts();
    Q_EMIT figuresChanged();
}

void Look::setRows(RowSize rows)
{
    m_rows = rows;
    Q_EMIT rowsChanged();
    store(QStringLiteral("rowSize"), RowSizes::raw(rows));
}

void Look::setStripes(bool stripes)
{
    m_stripes = stripes;
    Q_EMIT stripesChanged();
    store(QStringLiteral("stripedRows"), stripes);
}

// Replaces the person's own appearance and table font; row size and stripes stay. During
// themeChanged the old appearance and font are still in place, while the queued changed() signals
// normally arrive after all three setters have finished.
void Look::choose(Theme theme)
{
    setTheme(theme);
    setAppearance(Themes::appearance(theme));
    setFigures(Themes::defaultFont(theme));
}
