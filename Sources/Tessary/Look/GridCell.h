#pragma once

#include "Look/AttributedText.h"
#include "Look/ValueLook.h"
#include "Text/ValueDisplay.h"

#include <QPointer>
#include <QWidget>

#include <optional>

#include <QLineEdit>

// One cell of the grid: a data value or a row number, and the in-place editor while the cell
// is edited. The grid fills a cell only through the two show operations; what they work out
// is drawn by paint(), which a delegate may also call to stamp the cell into a view.
class GridCell final : public QWidget {
    Q_OBJECT
public:
    enum class BackgroundStyle { normal, emphasized };

    explicit GridCell(QWidget *parent = nullptr);
    ~GridCell() override;

    // Cells in existence; automation mode logs it.
    static int alive();

    // A data cell; no display while its rows have not arrived (the cell then draws nothing).
    void show(const std::optional<ValueDisplay> &display, bool alignsRight);
    // A cell of the row-number column, 1-based.
    void show(qint64 number);
    // Puts the in-place editor up with the starting text.
    void beginEditing(const std::optional<QString> &text);

    BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }
    void setBackgroundStyle(BackgroundStyle style);

    // Becomes the event filter of the editor, to see its keys; set by the grid.
    void setFieldDelegate(QObject *delegate) { m_fieldDelegate = delegate; }
    QLineEdit *field() const { return m_field; }
    bool isEditing() const { return m_isEditing; }

    // What render worked out: the chip, else the text.
    std::optional<ValueLook::Tag> badge() const { return m_badge; }
    std::optional<AttributedText> text() const { return m_text; }
    // The chip's text, else the drawn text, else empty: what assistive technology reads.
    QString accessibleValue() const;

    // Draws the cell into rect of any painter, with the palette given.
    void paint(QPainter *painter, const QRect &rect, const QPalette &palette) const;

Q_SIGNALS:
    // The editor's text when its editing ends (Return, or focus leaving).
    void fieldEnded(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void endField();
    void placeField();

    QPointer<QLineEdit> m_field;
    QPointer<QObject> m_fieldDelegate;
    std::optional<ValueDisplay> m_display;
    std::optional<ValueLook::Tag> m_badge;
    std::optional<AttributedText> m_text;
    bool m_alignsRight = false;
    bool m_isEditing = false;
    std::optional<qint64> m_number;
    BackgroundStyle m_backgroundStyle = BackgroundStyle::normal;
};
