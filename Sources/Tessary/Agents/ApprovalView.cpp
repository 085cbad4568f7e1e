/*
 * Lays out one proposal for the person and hands a click on either button to the callback as a
 * decision. build() stacks the header, the detail and the sample rows where the proposal has them,
 * and the footer with the answers; a change of look throws that content away and builds it again.
 * The Countdown belongs to the caller and lives through such a rebuild: each change of its number
 * signals showRemaining(), which rewrites that one label and leaves the rest alone.
 */
#include "Agents/ApprovalView.h"

#include "Agents/AgentTile.h"
#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Views/Buttons.h"
#include "Views/ClampedLabel.h"
#include "Views/ElidedLabel.h"
#include "Views/FigureLabel.h"
#include "Views/Ground.h"
#include "Views/Hairline.h"
#include "Views/Shade.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int inset = 20;
constexpr int rowHeight = 26;

DynamicColor primary(qreal alpha = 1)
{
    return SystemColor::label().withAlpha(alpha);
}

DynamicColor deleted()
{
    return SystemColor::red().withAlpha(0.85);
}

QFont semibold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont caption()
{
    return AppFont::interface(AppFont::TextStyle::caption);
}

// Plain text is set outright, since a QLabel otherwise guesses the format and would render tags in
// an agent's text instead of showing them.
QLabel *wrapped(const QString &text, const QFont &font, const DynamicColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    Shade::follow(label, color);
    return label;
}

ElidedLabel *line(const QString &text, const QFont &font, const DynamicColor &color,
                  Qt::TextElideMode mode, QWidget *parent)
{
    auto *label = new ElidedLabel(text, parent);
    label->setElideMode(mode);
    label->setFont(font);
    label->setColor(color);
    return label;
}

// A block laid on a rounded ground of the label colour, or on a plain faint fill.
class Tinted final : public QWidget {
public:
    Tinted(qreal alpha, qreal radius, QWidget *parent)
        : QWidget(parent)
        , m_alpha(alpha)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor fill = primary(m_alpha).resolve(palette());
        if (m_radius > 0)
            drawGround(&painter, QRectF(rect()), m_radius, fill);
        else
            painter.fillRect(rect(), fill);
    }

private:
    qreal m_alpha;
    qreal m_radius;
};

} // namespace

Countdown::Countdown(int remaining, QObject *parent)
    : QObject(parent)
    , m_remaining(remaining)
{
}

// Signals only a real change, and after storing it, so a slot that reads remaining() gets the new
// number.
void Countdown::setRemaining(int value)
{
    if (value == m_remaining)
        return;
    m_remaining = value;
    Q_EMIT remainingChanged();
}

ApprovalView::ApprovalView(const Proposal &proposal, Countdown &countdown,
                           std::function<void(ApprovalDecision)> decide, QWidget *parent)
    : QWidget(parent)
    , m_proposal(proposal)
    , m_countdown(countdown)
    , m_decide(std::move(decide))
{
    setObjectName(QStringLiteral("approvalView"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    build();
    connect(&countdown, &Countdown::remainingChanged, this, &ApprovalView::showRemaining);
    // Fonts and colours are picked while the widgets are made, so a new look means building them
    // again.
    connect(&::Look::shared(), &::Look::themeChanged, this, &ApprovalView::build);
    connect(&::Look::shared(), &::Look::figuresChanged, this, &ApprovalView::build);
}

// Picks a cell's text and look from its column's part in the change. With becomes at 2 and nothing
// removed, a row of A1, 5 and 7 shows A1 plain, 5 struck out in the secondary colour, and 7 green
// and heavier: the old value is the column just before the new one. With becomes at 0 no column is
// the old value. Without becomes, a removal turns each filled cell red.
ApprovalView::CellLook ApprovalView::cell(const Proposal &proposal, const Cell &entry, int column)
{
    CellLook look;
    //: An empty cell in the approval window
    look.text = entry ? *entry : tr("empty");
    const std::optional<int> becomes = proposal.becomes;
    if (becomes && column == *becomes) {
        look.color = SystemColor::green();
        look.medium = true;
    } else if (becomes && column == *becomes - 1) {
        look.color = proposal.removes ? deleted() : SystemColor::secondaryLabel();
        // A missing old value shows the word for empty, which isn't struck out as if it had been a
        // value.
        look.struck = bool(entry);
    } else if (proposal.removes) {
        look.color = deleted();
    } else {
        look.color = primary();
    }
    // Comes last, so a missing value is faint whichever branch chose its colour; a missing new
    // value keeps its medium weight.
    if (!entry)
        look.color = SystemColor::tertiaryLabel();
    return look;
}

void ApprovalView::build()
{
    // The old content is hidden at once, because its deletion waits for the event loop and it
    // would show beside the new until then.
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // Both point into the old content. m_more has to be reset here, because it is made again only
    // when rows are left out.
    m_cells.clear();
    m_more = nullptr;
    // The view's default font, which the buttons take.
    setFont(AppFont::interface(AppFont::TextStyle::body));

    m_content = new QWidget(this);
    auto *stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(header());
    if (!m_proposal.detail.isEmpty())
        stack->addWidget(detail());
    if (!m_proposal.rows.empty())
        stack->addWidget(sample());
    // Takes up spare height, so the answers stay at the bottom of a window taller than its
    // content.
    stack->addStretch(1);
    stack->addWidget(footer());
    m_column->addWidget(m_content);
    // A widget added to a parent already on screen stays hidden until shown, which matters when a
    // look change rebuilds.
    m_content->show();
    update();
}

QWidget *ApprovalView::detail()
{
    auto *box = new Tinted(0.05, 8, m_content);
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(12, 8, 12, 8);
    auto *detail = new ClampedLabel(m_proposal.detail, 3, box);
    detail->setObjectName(QStringLiteral("detail"));
    detail->setFont(AppFont::interface(11.5, QFont::Normal, AppFont::Design::monospaced));
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Has to come after the flags: a QLabel takes the focus on a click once its text can be
    // selected by mouse.
    detail->setFocusPolicy(Qt::NoFocus);
    Shade::follow(detail, SystemColor::secondaryLabel());
    inside->addWidget(detail);
    auto *holder = new QWidget(m_content);
    auto *around = new QVBoxLayout(holder);
    around->setContentsMargins(inset, 0, inset, 12);
    around->addWidget(box);
    return holder;
}

QWidget *ApprovalView::header()
{
    auto *box = new QWidget(m_content);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(inset, 30, inset, 12);
    row->setSpacing(12);
    row->addWidget(new AgentTile(36, 20, 10, box), 0, Qt::AlignTop);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(3);
    const QFont callout = AppFont::interface(AppFont::TextStyle::callout);
    // Both names go into one arg() call: with two calls, a client name holding %2 would have the
    // table put into it.
    auto *asking = line(tr("%1 wants to change %2").arg(m_proposal.client, m_proposal.table),
                        callout, SystemColor::secondaryLabel(), Qt::ElideRight, box);
    asking->setObjectName(QStringLiteral("asking"));
    lines->addWidget(asking);
    auto *title = new FigureLabel(m_proposal.title, primary(), box);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(semibold(AppFont::interface(AppFont::TextStyle::title3)));
    lines->addWidget(title);
    if (!m_proposal.reason.isEmpty()) {
        lines->addSpacing(2);
        // The reason wraps to as many lines as it needs, which is why makeWindow() measures the
        // layout besides asking size().
        auto *reason = wrapped(m_proposal.reason, callout, primary(0.85), box);
        reason->setObjectName(QStringLiteral("reason"));
        lines->addWidget(reason);
    }
    row->addLayout(lines, 1);
    return box;
}

QWidget *ApprovalView::sample()
{
    auto *box = new QWidget(m_content);
    auto *stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new Hairline(box));

    auto *ground = new Tinted(0.02, 0, box);
    auto *inside = new QVBoxLayout(ground);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(inset, 0, inset, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(0);
    const QFont heading = semibold(caption());
    for (qsizetype at = 0; at < m_proposal.headings.size(); ++at) {
        auto *label = line(m_proposal.headings[at], heading, SystemColor::secondaryLabel(),
                           Qt::ElideRight, ground);
        label->setFixedHeight(rowHeight);
        grid->addWidget(label, 0, int(at));
        grid->setColumnStretch(int(at), 1);
    }
    const qsizetype shown = std::min<qsizetype>(qsizetype(m_proposal.rows.size()), shownRows);
    addSampleRows(grid, ground, shown);
    inside->addLayout(grid);
    // Compared with count, the rows the change touches, as the proposal's rows may be just a
    // sample of them.
    if (shown < m_proposal.count)
        inside->addLayout(moreLine(ground, shown));
    stack->addWidget(ground);
    stack->addWidget(new Hairline(box));
    return box;
}

void ApprovalView::addSampleRows(QGridLayout *grid, QWidget *ground, qsizetype shown)
{
    const QFont plain = AppFont::interface(12, QFont::Normal, AppFont::Design::monospaced);
    for (qsizetype r = 0; r < shown; ++r) {
        const Row &entries = m_proposal.rows[std::size_t(r)];
        QList<ElidedLabel *> cells;
        for (std::size_t c = 0; c < entries.size(); ++c) {
            const CellLook look = cell(m_proposal, entries[c], int(c));
            QFont font = plain;
            if (look.medium)
                font.setWeight(QFont::Medium);
            font.setStrikeOut(look.struck);
            // Cut in the middle, so the start and the end of a long value both stay readable.
            auto *label = line(look.text, font, look.color, Qt::ElideMiddle, ground);
            label->setFixedHeight(rowHeight);
            // Row 0 holds the headings, so entry r goes to row r + 1. The stretch is set here too,
            // for rows with more cells than headings.
            grid->addWidget(label, int(r) + 1, int(c));
            grid->setColumnStretch(int(c), 1);
            cells.append(label);
        }
        m_cells.append(cells);
    }
}

// Called only while rows are left out, so the number is at least 1: 3 shown of 120 give "and 117
// more". The layout has no parent until the caller adds it.
QHBoxLayout *ApprovalView::moreLine(QWidget *ground, qsizetype shown)
{
    m_more = new FigureLabel(
        //: Under the first rows of an agent's change: how many more it touches
        tr("and %1 more").arg(QLocale().toString(m_proposal.count - shown)),
        SystemColor::secondaryLabel(), ground);
    m_more->setObjectName(QStringLiteral("more"));
    m_more->setFont(caption());
    auto *holder = new QHBoxLayout;
    holder->setContentsMargins(inset, 0, inset, 8);
    holder->addWidget(m_more);
    // 18 high and 8 below make 26, the height ApprovalPanel::size() adds for this line.
    m_more->setFixedHeight(rowHeight - 8);
    return holder;
}

QWidget *ApprovalView::footer()
{
    auto *box = new QWidget(m_content);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(inset, 14, inset, 14);
    row->setSpacing(10);
    auto *note = wrapped(tr("Nothing is written to the file: the change lands unsaved, and "
                            "Ctrl+Z takes it back."),
                         caption(), SystemColor::secondaryLabel(), box);
    note->setObjectName(QStringLiteral("note"));
    row->addWidget(note, 1);
    row->addSpacing(8);

    m_remaining = new FigureLabel({}, SystemColor::tertiaryLabel(), box);
    m_remaining->setObjectName(QStringLiteral("countdown"));
    m_remaining->setFont(caption());
    m_remaining->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_remaining);
    // After the font is set, as the label is fixed to the size its text takes in that font.
    showRemaining();
    addAnswers(box, row);
    return box;
}

void ApprovalView::addAnswers(QWidget *box, QHBoxLayout *row)
{
    const auto button = [box](const QString &title, const char *name) {
        auto *made = new QPushButton(title, box);
        made->setObjectName(QLatin1StringView(name));
        // Clicked only: the window never holds the focus, and no key may answer it.
        made->setFocusPolicy(Qt::NoFocus);
        made->setAutoDefault(false);
        made->setDefault(false);
        return made;
    };
    m_decline = button(tr("Decline"), "decline");
    glassButton(m_decline);
    m_approve = button(m_proposal.removes
                           //: Approves an agent's request to delete rows
                           ? tr("Delete")
                           //: Approves an agent's change
                           : tr("Approve"),
                       "approve");
    // Copied so that the colour function holds a plain bool and nothing of the view.
    const bool removes = m_proposal.removes;
    prominentButton(m_approve, [removes] { return removes ? SystemColor::red() : Brand::tint(); });
    connect(m_decline, &QPushButton::clicked, this, [this] {
        if (m_decide)
            m_decide(ApprovalDecision::declined);
    });
    connect(m_approve, &QPushButton::clicked, this, [this] {
        if (m_decide)
            m_decide(ApprovalDecision::approved);
    });
    row->addWidget(m_decline);
    row->addWidget(m_approve);
}

void ApprovalView::showRemaining()
{
    if (!m_remaining)
        return;
    //: Seconds left to answer the approval window
    m_remaining->setText(tr("%1 s").arg(m_countdown.remaining()));
    // The fixed size follows the text: going from 10 s to 9 s the label narrows, and the note,
    // which has the stretch, gets the room.
    m_remaining->setFixedSize(m_remaining->sizeHint());
}

void ApprovalView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ::Look &look = ::Look::shared();
    // The faint fills of the detail and the sample are laid over this ground, so it covers the
    // whole view first.
    const DynamicColor ground =
        look.theme() == Theme::tessary ? SystemColor::windowBackground() : look.tableGround();
    painter.fillRect(rect(), ground.resolve(palette()));
}
