#pragma once

#include "Base/Cell.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// How an agent's change was decided: the person's answer, or the window closed without one
// because the agent stopped waiting (withdrawn) or Tessary began to quit (quitting).
enum class ApprovalDecision { approved, declined, timedOut, withdrawn, quitting };

// One change an agent asks for, as the approval window puts it to the person: who asks, for
// which table, what changes and why, and a sample of the rows it touches.
struct Proposal {
    QUuid id = QUuid::createUuid();
    QString client; // the asking agent's name
    QString table;  // the table's title, as the person sees it
    QString title;
    QString reason; // empty when the agent gave none
    QString detail; // the change in one line; empty when it has none
    QStringList headings;
    // One entry per heading, in heading order; an absent entry is an empty cell.
    Rows rows;
    qint64 count = 0; // cells or rows touched in all, often more than the sample holds
    // The position of the value after the change in each row; the one before it holds today's.
    std::optional<int> becomes;
    bool removes = false;
    double timeout = 120; // seconds the window waits

    // The whole seconds the window waits: the timeout rounded, halves away from zero.
    int seconds() const;

    // The demo change automation's pictures show.
    static Proposal orders();
};
