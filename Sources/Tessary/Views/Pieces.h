#pragma once

#include "Glyph.h"
#include "Look/AttributedText.h"
#include "Look/DynamicColor.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class Mark;
class QLabel;

// The small views the panes share. Each takes texts already localized and shows them plainly.

// A separator one point tall across the width offered.
class Hairline final : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A whole number, grouped by the locale, on a faint capsule.
class CountBadge final : public QWidget {
    Q_OBJECT
public:
    explicit CountBadge(qint64 count, QWidget *parent = nullptr);
    qint64 count() const { return m_count; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AttributedText label() const;
    qint64 m_count;
};

// A dot and a text in one colour, on a capsule of that colour.
class StatusPill final : public QWidget {
    Q_OBJECT
public:
    StatusPill(const QString &text, const DynamicColor &color, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    DynamicColor m_color;
};

// A tool's name on a ground of the tint.
class ToolChip final : public QWidget {
    Q_OBJECT
public:
    explicit ToolChip(const QString &name, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
};

// The keys of a shortcut as one keycap.
class Keys final : public QWidget {
    Q_OBJECT
public:
    explicit Keys(const QString &keys, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_keys;
};

// Keycaps followed by a text; read as one element.
class KeyHint final : public QWidget {
    Q_OBJECT
public:
    KeyHint(const QString &keys, const QString &text, QWidget *parent = nullptr);
    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_text;
};

// A symbol in the tint, a title, an optional count and a trailing view at the end.
class SectionHeading final : public QWidget {
    Q_OBJECT
public:
    SectionHeading(const Glyph &symbol, const QString &title, std::optional<qint64> count = {},
                   QWidget *trailing = nullptr, QWidget *parent = nullptr);
    Mark *symbol() const { return m_symbol; }
    QLabel *title() const { return m_title; }
    CountBadge *badge() const { return m_badge; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void tint();

    Mark *m_symbol;
    QLabel *m_title;
    CountBadge *m_badge = nullptr;
};
