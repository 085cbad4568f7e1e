#pragma once

#include "Look/DynamicColor.h"
#include "Model/Agents/AgentService.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>

class ActivityRow;
class AgentService;
class ClampedLabel;
class CodeLine;
class QAbstractButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class SectionHeading;
class StatusPill;
class StackColumn;
class Switch;

// The Agents page: the agents switch and the service's state, the two texts that connect an
// MCP client to the bridge, the eight tools with the switch that lets agents ask for changes,
// and the log of what agents asked (on top once it holds anything). Everything shown follows
// the service's published state; the switches start from the settings when the page is made
// and write them only when the person moves them.
class AgentsScreen final : public QWidget {
    Q_OBJECT
public:
    explicit AgentsScreen(AgentService &service, QWidget *parent = nullptr);

    struct Ability {
        QString tool;
        QString what;
    };
    // The eight tools, in the order agents are told of them.
    static const QList<Ability> &abilities();

    struct Pill {
        QString text;
        DynamicColor color;
    };
    static Pill pill(const AgentService &service);
    static QString status(const AgentService &service);

    Switch *agentsSwitch() const { return m_agentsSwitch; }
    Switch *changesSwitch() const { return m_changesSwitch; }
    StatusPill *statusPill() const { return m_pill; }
    ClampedLabel *statusLine() const { return m_status; }
    // The sections under the header in the order shown: "connect", "abilities", "activity".
    QStringList order() const;
    QList<QWidget *> abilityRows() const { return m_abilityRows; }
    QList<CodeLine *> codeLines() const { return m_codeLines; }
    // Newest first; empty while the log is.
    QList<ActivityRow *> rows() const;
    SectionHeading *activityHeading() const { return m_activityHeading; }
    // The "Clear" button while the log holds entries, else none.
    QAbstractButton *clearButton() const { return m_clear; }
    // "Nothing yet" and its card, shown while the log is empty.
    QWidget *emptyNote() const { return m_empty; }
    QScrollArea *scrollArea() const { return m_scroll; }

public Q_SLOTS:
    // The look changed (the table font sets every text of the page): the page is made again.
    void applyLook();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    // Lets the page made before go, and what pointed into it.
    void forgetPage();
    // The tile, the title with its status, and the switch that lets agents in.
    QHBoxLayout *makeHeader(QWidget *page);
    void shadeScrollBar();
    QWidget *connectSection(QWidget *parent);
    QWidget *abilitiesSection(QWidget *parent);
    QWidget *abilityRow(const Ability &ability, QWidget *content);
    // The switch that lets agents ask to change tables, and what it means.
    QWidget *changesRow(QWidget *content);
    QWidget *activitySection(QWidget *parent);
    void refreshHeader();
    void refreshChanges();
    void refreshLog();
    // The log's heading made again with its count (none while the log is empty).
    void refreshHeading(std::optional<qint64> count);
    // Puts rows for the entries new at the top and drops those gone from the end; false when
    // the log changed otherwise.
    bool addNewRows(const QList<AgentService::Activity> &entries);
    // Places a row for every entry, keeping the rows of entries already shown.
    void placeRows(const QList<AgentService::Activity> &entries);

    AgentService &m_service;
    bool m_isOn = true;
    bool m_canEdit = true;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_stack = nullptr;
    QHBoxLayout *m_titleRow = nullptr;
    StatusPill *m_pill = nullptr;
    ClampedLabel *m_status = nullptr;
    Switch *m_agentsSwitch = nullptr;
    Switch *m_changesSwitch = nullptr;
    QWidget *m_connect = nullptr;
    QWidget *m_abilities = nullptr;
    QWidget *m_activity = nullptr;
    QVBoxLayout *m_activityColumn = nullptr;
    SectionHeading *m_activityHeading = nullptr;
    QAbstractButton *m_clear = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_empty = nullptr;
    StackColumn *m_listRows = nullptr;
    QList<QWidget *> m_abilityRows;
    QList<CodeLine *> m_codeLines;
    QHash<QUuid, ActivityRow *> m_rows;
    // The entries the rows show, in order.
    QList<QUuid> m_shown;
    // Whether the log's section comes first now; none until placed.
    std::optional<bool> m_logFirst;
};
