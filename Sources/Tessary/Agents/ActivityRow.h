#pragma once

#include "Look/DynamicColor.h"
#include "Model/Agents/AgentService.h"
#include "Views/WidthMemo.h"

#include <QWidget>

class ClampedLabel;
class ElidedLabel;
class QLabel;
class QVBoxLayout;

// An outcome in at most two lines kept to the trailing edge, its figures with even digits, the
// whole text as its tool tip.
class OutcomeText final : public QWidget {
    Q_OBJECT
public:
    OutcomeText(const QString &text, const DynamicColor &color, QWidget *parent = nullptr);

    static constexpr int widest = 260;

    QString text() const { return m_text; }
    DynamicColor color() const { return m_color; }
    // The lines drawn at the present width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    DynamicColor m_color;
    // What a layout asks again and again, each answer a layout of the text: the natural width,
    // and the heights at the widths last asked about.
    mutable int m_natural = -1;
    mutable WidthMemo m_heights;
};

// One entry of the agents' log: its time, the tool and the agent, the detail of what was asked,
// and the outcome, red when the request failed. Read as one element.
class ActivityRow final : public QWidget {
    Q_OBJECT
public:
    explicit ActivityRow(const AgentService::Activity &entry, QWidget *parent = nullptr);

    // Hour, minute and second in the locale's way, without a date or time zone.
    static QString clock(const QDateTime &date);

    const AgentService::Activity &entry() const { return m_entry; }
    QLabel *time() const { return m_time; }
    ElidedLabel *client() const { return m_client; }
    // None when the entry has no detail.
    ClampedLabel *detail() const { return m_detail; }
    OutcomeText *outcome() const { return m_outcome; }

private:
    // The tool's chip and the agent on one line, the detail under them.
    QVBoxLayout *makeMiddle(const AgentService::Activity &entry);

    AgentService::Activity m_entry;
    QLabel *m_time = nullptr;
    ElidedLabel *m_client = nullptr;
    ClampedLabel *m_detail = nullptr;
    OutcomeText *m_outcome = nullptr;
};
