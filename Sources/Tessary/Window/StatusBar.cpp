#include "Window/StatusBar.h"

#include "Engine/ReadOptions.h"
#include "Model/AppModel.h"
#include "Model/Sheet.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

QString grouped(qint64 count)
{
    return QLocale().toString(count);
}

QLabel *piece(const QString &text, QWidget *parent, const QString &help = {})
{
    auto *label = new QLabel(text, parent);
    label->setToolTip(help);
    return label;
}

QPushButton *flat(const QString &text, QWidget *parent, const QString &help = {})
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setToolTip(help);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

StatusBar::StatusBar(Sheet *sheet, QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("statusBar"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(14, 0, 14, 0);
    m_layout->setSpacing(10);
    setFixedHeight(30);
    const auto signals = {
        &Sheet::shownChanged,   &Sheet::baseChanged,      &Sheet::selectionChanged,
        &Sheet::cellsChanged,   &Sheet::sortsChanged,     &Sheet::filtersChanged,
        &Sheet::searchChanged,  &Sheet::keptRowsChanged,  &Sheet::hiddenRowsChanged,
        &Sheet::secondsChanged, &Sheet::hiddenChanged,    &Sheet::errorChanged,
        &Sheet::optionsChanged, &Sheet::copyChanged,      &Sheet::changesChanged,
        &Sheet::busyChanged,    &Sheet::isUntitledChanged};
    for (auto signal : signals)
        connect(sheet, signal, this, &StatusBar::schedule);
    connect(sheet, &Sheet::savingChanged, this, [this] {
        readSize();
        schedule();
    });
    readSize();
    update();
}

QString StatusBar::rows(const Sheet &sheet)
{
    const qint64 shown = sheet.shown().rowCount;
    const qint64 all = sheet.base().rowCount;
    if (shown != all || sheet.isFiltered())
        //: status line, rows on show of all rows
        return tr("%1 of %2 rows").arg(grouped(shown), grouped(all));
    if (all == 1)
        return tr("1 row");
    return tr("%1 rows").arg(grouped(all));
}

QString StatusBar::sortHelp(const Sheet &sheet)
{
    const QList<Sort> sorts = sheet.sorts();
    if (sorts.isEmpty())
        return {};
    QString folded;
    for (qsizetype at = 0; at < sorts.size(); ++at) {
        const Sort &sort = sorts.at(at);
        const QString key = sort.ascending
                                //: sort tip, a column sorted from smallest
                                ? tr("%1, smallest first").arg(sort.column)
                                //: sort tip, a column sorted from largest
                                : tr("%1, largest first").arg(sort.column);
        //: sort tip, one more column the rows are sorted by
        folded = at == 0 ? key : tr("%1, then by %2").arg(folded, key);
    }
    return tr("Sorted by %1. Click for the file's own order.").arg(folded);
}

std::optional<QString> StatusBar::about(const Sheet &sheet, const std::optional<QString> &size)
{
    switch (sheet.kind()) {
    case Sheet::Kind::summary:
        //: a table of each column's figures, toolbar button and status line
        return tr("Summary");
    case Sheet::Kind::query:
        //: status line, what the table is
        return tr("Query result");
    case Sheet::Kind::file: break;
    }
    if (!sheet.url())
        return std::nullopt;
    QStringList parts;
    const QString extension = QFileInfo(*sheet.url()).suffix();
    if (!extension.isEmpty())
        parts.append(extension.toUpper());
    const QString encoding = sheet.options().encoding.value_or(QString());
    for (const ReadOptions::Encoding &known : ReadOptions::encodings())
        if (known.name == encoding)
            parts.append(encoding.toUpper());
    if (size)
        parts.append(*size);
    return parts.join(QStringLiteral(" · "));
}

QString StatusBar::seconds(double seconds)
{
    if (seconds < 1)
        //: a time in milliseconds
        return tr("%1 ms").arg(qint64(std::round(seconds * 1000)));
    //: a time in seconds
    return tr("%1 s").arg(QString::asprintf("%.2f", seconds));
}

QStringList StatusBar::texts() const
{
    QStringList found;
    for (QWidget *widget : m_pieces) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            found.append(label->text());
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            found.append(button->text());
    }
    return found;
}

void StatusBar::schedule()
{
    // Many sheet signals arrive together after one refresh: draw once for all of them.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        update();
    });
}

void StatusBar::readSize()
{
    if (!m_sheet || !m_sheet->url())
        return;
    const QFileInfo info(*m_sheet->url());
    if (info.exists())
        m_size = QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
}

void StatusBar::update()
{
    // The line is a handful of labels without focus, so it is laid out afresh.
    for (QWidget *widget : std::as_const(m_pieces))
        widget->deleteLater();
    m_pieces.clear();
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    if (!m_sheet)
        return;
    Sheet &sheet = *m_sheet;
    auto add = [this](QWidget *widget) {
        m_pieces.append(widget);
        m_layout->addWidget(widget);
        return widget;
    };
    if (sheet.busy() || sheet.saving())
        //: status line, the table is being read or saved
        add(piece(tr("…"), this));
    if (const std::optional<QString> error = sheet.error()) {
        add(piece(*error, this, *error))->setStyleSheet(QStringLiteral("color: #d70015"));
        auto *dismiss = flat(tr("Dismiss"), this, tr("Dismiss"));
        connect(dismiss, &QPushButton::clicked, this, [this] {
            if (m_sheet)
                m_sheet->setError(std::nullopt);
        });
        add(dismiss);
    } else {
        add(piece(rows(sheet), this));
        add(piece(tr("%1 columns").arg(sheet.base().columns.size()), this));
        const std::optional<Sheet::Cells> cells = sheet.cells();
        const qint64 block =
            cells ? (cells->rows.hi - cells->rows.lo + 1) * qint64(cells->columns.size()) : 0;
        if (block >= 2)
            //: status line, how many cells are selected
            add(piece(tr("%1 cells").arg(grouped(block)), this));
        else if (!cells && !sheet.selection().isEmpty())
            //: status line, how many rows are selected
            add(piece(tr("%1 selected").arg(grouped(sheet.selection().size())), this));
        if (!sheet.sorts().isEmpty()) {
            QStringList keys;
            for (const Sort &sort : sheet.sorts())
                keys.append(sort.column +
                            (sort.ascending ? QStringLiteral(" ↑") : QStringLiteral(" ↓")));
            auto *sorting = flat(keys.join(u' '), this, sortHelp(sheet));
            connect(sorting, &QPushButton::clicked, this, [this] {
                if (m_sheet)
                    m_sheet->setSorts({});
            });
            add(sorting);
        }
        const int filters = sheet.activeFilters();
        if (filters == 1)
            //: Status line
            add(piece(tr("1 filter"), this));
        else if (filters > 1)
            //: Status line
            add(piece(tr("%1 filters").arg(filters), this));
        if (!sheet.search().isEmpty())
            add(piece(QStringLiteral("“") + sheet.search() + QStringLiteral("”"), this,
                      tr("Searching every column")));
        if (sheet.keptRows() || sheet.hiddenRows() >= 1) {
            const QString text = sheet.keptRows()
                                     //: status line, rows the person chose to keep
                                     ? tr("%1 kept by hand").arg(grouped(*sheet.keptRows()))
                                     //: status line, rows the person chose to hide
                                     : tr("%1 hidden by hand").arg(grouped(sheet.hiddenRows()));
            auto *byHand = flat(
                text, this, tr("Rows you chose to keep or hide. Click to show all rows again."));
            connect(byHand, &QPushButton::clicked, this, [this] {
                if (m_sheet)
                    m_sheet->showAllRows();
            });
            add(byHand);
        }
    }
    m_layout->addStretch(1);
    if (sheet.seconds() && !sheet.error())
        add(piece(seconds(*sheet.seconds()), this,
                  tr("How long the last pass over the file took")));
    if (!sheet.hidden().isEmpty()) {
        const qsizetype count = sheet.hidden().size();
        auto *hidden = flat(count == 1 ? tr("1 hidden column") : tr("%1 hidden columns").arg(count),
                            this, tr("Show the hidden columns"));
        connect(hidden, &QPushButton::clicked, this, [this] {
            if (m_sheet)
                m_sheet->setHidden({});
        });
        add(hidden);
    }
    if (const std::optional<QString> text = about(sheet, m_size)) {
        if (sheet.savingKind() == Sheet::Saving::delimited) {
            auto *options =
                flat(*text, this, tr("Reading options: delimiter, header row and encoding"));
            connect(options, &QPushButton::clicked, this, [this] {
                if (m_sheet)
                    AppModel::shared().setSettingOptions(m_sheet);
            });
            add(options);
        } else {
            add(piece(*text, this));
        }
    }
    if (sheet.kind() == Sheet::Kind::file && !sheet.savingKind()) {
        //: status line, the table can't be edited
        add(piece(tr("Read only"), this,
                  tr("A list from inside a JSON file is for looking at. Edit the file's own table, "
                     "or export this one.")));
    } else if (const std::optional<QString> copy = sheet.copy()) {
        //: status line, the file changes are saved to
        add(piece(
            tr("Saves to %1").arg(QFileInfo(*copy).fileName()), this,
            tr("Changes are saved to %1. The original workbook is left as it is.").arg(*copy)));
    }
    const bool unsaved = !sheet.changes().isEmpty() || (sheet.isUntitled() && sheet.holdsRows());
    if (unsaved) {
        add(piece(sheet.pending(), this))->setStyleSheet(QStringLiteral("color: #c93400"));
        auto *save = new QPushButton(tr("Save"), this);
        save->setEnabled(!sheet.saving());
        connect(save, &QPushButton::clicked, this, [this] {
            if (!m_sheet)
                return;
            // The answer is not needed: a failed save leaves its text in the sheet's error.
            auto saving = AppModel::shared().save(m_sheet);
            QCoro::connect(std::move(saving), this, [](bool) {});
        });
        add(save);
    }
}
