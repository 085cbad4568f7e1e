#pragma once

#include <QList>
#include <QWidget>

class Look;
class QMenu;
class QPushButton;
class Segmented;
class Switch;
class TablePreview;
class ThemePicker;

// The Appearance page: a sample table in the current look above a form of the theme, the table
// font (five tiles and one that lists every font family), light or dark, the row height and
// striped rows. Every control writes straight into the look, which stores and announces it;
// every control shows the look as it is, whoever changed it.
class AppearanceSettings final : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSettings(Look &look, QWidget *parent = nullptr);

    TablePreview *preview() const { return m_preview; }
    ThemePicker *themes() const { return m_themes; }
    // The five font tiles, then the tile that opens the list of every family.
    QList<QPushButton *> fontTiles() const { return m_fontTiles; }
    QMenu *familyMenu() const { return m_families; }
    Segmented *appearance() const { return m_appearance; }
    Segmented *rows() const { return m_rows; }
    Switch *stripes() const { return m_stripes; }

private:
    QWidget *fontRow();
    // Light or dark, the rows' height and their stripes.
    QList<QWidget *> choiceRows();
    void fillFamilies();
    void follow();

    Look &m_look;
    TablePreview *m_preview = nullptr;
    ThemePicker *m_themes = nullptr;
    QList<QPushButton *> m_fontTiles;
    QMenu *m_families = nullptr;
    Segmented *m_appearance = nullptr;
    Segmented *m_rows = nullptr;
    Switch *m_stripes = nullptr;
};
