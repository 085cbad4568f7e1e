#pragma once

#include "Glyph.h"

#include <QWidget>

#include <optional>

class CountBadge;
class Mark;
class QLabel;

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
