#pragma once

#include "Glyph.h"
#include "Look/DynamicColor.h"
#include "Views/FileKind.h"

#include <QWidget>

#include <optional>

class Sheet;

// The small coloured square with a kind icon that marks a table's kind, in the sidebar and
// the welcome pane's recent files.
class FileBadge final : public QWidget {
    Q_OBJECT
public:
    using Kind = FileKind;

    explicit FileBadge(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QSize sizeHint() const override { return {side, side}; }

    // The kind of a file by its extension (fileKind).
    static Kind kindOf(const std::optional<QString> &path);
    // A file's table by its file, the query result and summaries by what they are.
    static Kind kindOf(const Sheet &sheet);
    static const Glyph &glyph(Kind kind);
    // csv takes the theme's tint, read when drawn; the others their own colour.
    static DynamicColor color(Kind kind);

    static constexpr int side = 24;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};
