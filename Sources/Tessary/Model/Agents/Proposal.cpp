/*
 * Turns a proposal's wait into whole seconds, and builds a fixed sample whose rows make up its
 * whole change.
 */
#include "Model/Agents/Proposal.h"

#include <algorithm>
#include <cmath>

int Proposal::seconds() const
{
    // NaN would pass through the clamp, and converting it to int is undefined; infinities give 0
    // too.
    if (!std::isfinite(timeout))
        return 0;
    // The bounds fit a 32-bit int, so the cast can't overflow: 2.5 gives 3, 5e9 gives 1000000000.
    return int(std::clamp(std::round(timeout), -1e9, 1e9));
}

Proposal Proposal::orders()
{
    Proposal proposal;
    proposal.client = QStringLiteral("Claude Code");
    proposal.table = QStringLiteral("orders.csv");
    proposal.title = QStringLiteral("Change 6 cells in status");
    proposal.reason = QStringLiteral(
        "These orders were refunded in Paddle on 12 December but still read as paid.");
    proposal.detail =
        QStringLiteral("status = 'refunded'  where  order_id IN ('A-48102', 'A-48117', \u2026)");
    proposal.headings = {QStringLiteral("Row"), QStringLiteral("order_id"), QStringLiteral("Now"),
                         QStringLiteral("Becomes")};
    for (const char *number : {"48102", "48117", "48123", "48131", "48146", "48158"}) {
        const QString row = QString::fromLatin1(number);
        proposal.rows.push_back(
            {row, QStringLiteral("A-") + row, QStringLiteral("paid"), QStringLiteral("refunded")});
    }
    proposal.count = 6;
    // Counted from 0: 3 is "Becomes", so 2, "Now", holds the old value.
    proposal.becomes = 3;
    proposal.timeout = 120;
    return proposal;
}
