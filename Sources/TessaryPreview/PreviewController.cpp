/*
 * Shows the first rows of a delimited text file as a Qt table with a one-line footer. A pool
 * thread reads and parses the file, then queues show on the GUI thread, which swaps the content
 * inside a model reset, sizes the columns and writes the footer. A truncated file then has its
 * lines counted, and a second call to show puts the total in the footer. The model functions
 * answer from the content, numeric flags and column count that show sets together. Table column 0
 * holds row numbers, so content column n is table column n + 1.
 */
#include "PreviewController.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

// Can't collide with the other identifiers, which all begin with "c".
const QString PreviewController::numberID = QStringLiteral("#");

namespace {

constexpr int rowHeight = 22;
constexpr int numberWidth = 48;
constexpr int minimumWidth = 40;
// These two bound the starting width that show works out; afterwards the user may drag a column
// past either, but not below minimumWidth.
constexpr int narrowest = 60;
constexpr int widest = 360;
constexpr int numericSample = 200;
constexpr int widthSample = 40;
constexpr int measuredCharacters = 60;
constexpr int shownCharacters = 400;
// The alpha of the secondary and tertiary label colours.
constexpr qreal secondaryAlpha = 0.5;
constexpr qreal tertiaryAlpha = 0.26;

// The first count characters (as a reader counts them) of text.
QString leading(const QString &text, int count)
{
    // size counts UTF-16 units, and a grapheme takes at least one, so a text with no more units
    // than count can be returned without looking for boundaries.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    for (int taken = 0; taken < count; ++taken) {
        // Gives -1 once the end is passed, which means fewer graphemes than asked for. Three
        // accented letters written as letter plus combining mark are 6 units; with count 4 the
        // boundaries are 2, 4, 6 and then -1, so the whole text is returned.
        position = finder.toNextBoundary();
        if (position < 0)
            return text;
    }
    return text.left(position);
}

// In full, as the C library reads a floating-point number: sign, digits, point and exponent, the
// hexadecimal form, infinity and not-a-number; no white space around it.
bool isNumber(const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // from_chars takes no leading plus, so the sign is stepped over here; the sign doesn't matter
    // to the answer.
    if (begin != end && (*begin == '+' || *begin == '-'))
        ++begin;
    auto format = std::chars_format::general;
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        // from_chars wants hexadecimal digits without their prefix. A bare "0x" is too short to
        // come here: it is read as "0" with the x left over, and so is no number.
        begin += 2;
        format = std::chars_format::hex;
    }
    // from_chars would accept a minus of its own, so without this check "+-5" would pass as a
    // number.
    if (begin == end || *begin == '+' || *begin == '-')
        return false;
    double number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number, format);
    // Stopping before the end rejects "12kg". A value too large for a double, such as 1e999, is
    // still written as a number, so it counts.
    return stop == end && (error == std::errc() || error == std::errc::result_out_of_range);
}

QList<bool> numericColumns(const DelimitedText &text)
{
    QList<bool> numeric;
    const qsizetype sample = std::min<qsizetype>(text.rows.size(), numericSample);
    // Indexing by the header's columns relies on DelimitedText's rule that every row is as long as
    // the header.
    for (qsizetype column = 0; column < text.header.size(); ++column) {
        // Empty cells are neutral, but a column needs at least one value: "1", "", "2.5" is
        // numeric, while a column of blanks is not. The first value that isn't a number ends the
        // scan.
        bool any = false;
        bool all = true;
        for (qsizetype row = 0; row < sample && all; ++row) {
            const QString &value = text.rows[row][column];
            if (value.isEmpty())
                continue;
            any = true;
            all = isNumber(value);
        }
        numeric.append(any && all);
    }
    return numeric;
}

QColor labelColor(const QPalette &palette, qreal alpha)
{
    QColor color = palette.color(QPalette::Text);
    // Multiplies instead of replacing, so a palette colour that is already translucent stays
    // proportionally fainter.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// Cells with a vertical grid line at their right edge: the table draws no horizontal lines.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The cell goes first, so that its background or selection doesn't cover the line.
        QStyledItemDelegate::paint(painter, option, index);
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const auto grid = QRgb(style->styleHint(QStyle::SH_Table_GridLineColor, &option, widget));
        // The view paints its cells with one painter, so the pen must not leak into the next cell.
        painter->save();
        painter->setPen(QColor::fromRgba(grid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

// A one-line label that cuts its text at the tail instead of growing the window.
class FooterLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // With no minimum width the layout may make the label narrower than its text; paintEvent then
    // elides what doesn't fit.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, int(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

void onGuiThread(std::function<void()> work)
{
    // Queued even when called on the GUI thread itself. Calls posted by one thread run in the
    // order they were posted, so a file's first showing precedes the one with its line count.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

PreviewController::PreviewController(QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(new QTableView)
    , m_footer(new FooterLabel)
    , m_closed(std::make_shared<Flag>())
{
    const QFont system = QGuiApplication::font();
    m_headerFont = system;
    m_headerFont.setPixelSize(11);
    m_headerFont.setWeight(QFont::Medium);
    m_cellFont = system;
    m_cellFont.setPixelSize(12);
    m_cellFont.setWeight(QFont::Normal);
}

PreviewController::~PreviewController()
{
    {
        // The line count reads the flag under the same lock. The scope releases it before the
        // widgets are deleted.
        const std::lock_guard guard(m_closed->lock);
        m_closed->value = true;
    }
    // The view holds the table and the footer once it is built; a window may have taken it.
    delete m_view.data();
    // If the view was built and still held these two, deleting it has already cleared both
    // pointers, and deleting null does nothing. If it was never built, they have no parent and are
    // freed here.
    delete m_table.data();
    delete m_footer.data();
}

QWidget *PreviewController::view()
{
    if (!m_view)
        loadView();
    return m_view;
}

QTableView *PreviewController::table() const
{
    return m_table;
}

QLabel *PreviewController::footer() const
{
    return m_footer;
}

void PreviewController::loadView()
{
    setUpTable();
    setUpFooter();
    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *root = new QWidget;
    root->resize(900, 560);
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding a widget to the layout makes root its parent, so the table and footer live and die
    // with the view from here on.
    layout->addWidget(m_table, 1);
    layout->addWidget(separator);
    auto *footerBox = new QVBoxLayout;
    footerBox->setContentsMargins(12, 5, 12, 6);
    footerBox->addWidget(m_footer);
    layout->addLayout(footerBox);
    m_view = root;
}

void PreviewController::setUpTable()
{
    QTableView *table = m_table;
    table->setModel(this);
    // The table doesn't take ownership of a delegate, so the parent given here is what frees it.
    table->setItemDelegate(new CellDelegate(table));
    table->setAlternatingRowColors(true);
    // CellDelegate draws the vertical lines itself; the built-in grid would add horizontal ones.
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setFrameShape(QFrame::NoFrame);
    table->setCornerButtonEnabled(false);
    QHeaderView *rows = table->verticalHeader();
    rows->hide();
    // The style's own minimum could be taller than rowHeight, so it is lowered before the default
    // size is set.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(rowHeight);
    QHeaderView *columns = table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionsMovable(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(minimumWidth);
    columns->setFont(m_headerFont);
}

void PreviewController::setUpFooter()
{
    QLabel *footer = m_footer;
    QFont small = QGuiApplication::font();
    small.setPixelSize(11);
    footer->setFont(small);
    QPalette palette = footer->palette();
    // labelColor starts from the Text colour, but FooterLabel paints with its foreground role,
    // which is WindowText by default, so the dimmed colour is stored there.
    palette.setColor(QPalette::WindowText, labelColor(palette, secondaryAlpha));
    footer->setPalette(palette);
}

// The handler is called once, on the GUI thread: with an error code when reading fails, or with an
// empty code after the first rows are on show. It doesn't wait for the line count, and it is
// called even if the controller has gone by then.
void PreviewController::preparePreviewOfFile(const QString &path,
                                             CompletionHandler completionHandler)
{
    // The work item reaches the controller only on the GUI thread, through this guard, and stops
    // counting through the flag once the controller is gone.
    const QPointer<PreviewController> controller(this);
    QThreadPool::globalInstance()->start([path, completionHandler = std::move(completionHandler),
                                          controller, closed = m_closed]() mutable {
        DelimitedText text;
        try {
            text = DelimitedText::read(path, DelimitedText::byteLimit, DelimitedText::rowLimit);
        } catch (const std::system_error &error) {
            // The code is copied out because the exception ends with this block, before the queued
            // call runs.
            onGuiThread([completionHandler, code = error.code()] { completionHandler(code); });
            return;
        } catch (...) {
            // Anything else thrown, such as a failed allocation, is reported as a plain I/O error,
            // so the handler still gets an answer.
            onGuiThread([completionHandler] {
                completionHandler(std::make_error_code(std::errc::io_error));
            });
            return;
        }
        const QFileInfo info(path);
        // A file that has vanished since it was read gets size 0, which the footer leaves out.
        const qint64 size = info.exists() ? std::max<qint64>(info.size(), 0) : 0;
        // The handler goes with the first showing; the count keeps only the flag and the guard.
        onGuiThread([controller, text, size, completionHandler = std::move(completionHandler)] {
            if (controller)
                controller->show(text, size, std::nullopt);
            completionHandler({});
        });
        // When nothing was cut off, the rows on show are all there are and the footer is already
        // exact.
        if (!text.truncated)
            return;
        const std::optional<qint64> lines = DelimitedText::countLines(path, [closed] {
            const std::lock_guard guard(closed->lock);
            return !closed->value;
        });
        // The text is the same as before, so show normally rewrites just the footer, and column
        // widths the user has changed stay as they are. A failed count arrives as no value and
        // leaves the footer's wording unchanged.
        onGuiThread([controller, text, size, lines] {
            if (controller)
                controller->show(text, size, lines);
        });
    });
}

void PreviewController::show(const DelimitedText &text, qint64 size, std::optional<qint64> lines)
{
    // Builds the widgets if need be, so that the table is attached to this model before the reset
    // and the resizing below.
    view();
    // Before the first showing the table has no columns at all, not even the row numbers, so an
    // empty file (equal to the starting content) still gets them.
    if (text != m_content || m_columns == 0) {
        // Content, flags and column count must change together between these two calls, or the
        // table could ask for cells that don't exist.
        beginResetModel();
        m_content = text;
        m_numeric = numericColumns(m_content);
        m_columns = int(m_content.header.size()) + 1;
        endResetModel();

        // The header has sections for the new columns only after the reset has ended, so widths
        // are set here and not earlier.
        QHeaderView *header = m_table->horizontalHeader();
        header->resizeSection(0, numberWidth);
        const QFontMetrics titles(m_headerFont);
        const QFontMetrics cells(m_cellFont);
        const qsizetype sample = std::min<qsizetype>(m_content.rows.size(), widthSample);
        for (qsizetype column = 0; column < m_content.header.size(); ++column) {
            // Title and cells are measured in their own fonts with room added, and the widest
            // wins. A title of 30 pixels gives 54 and a cell of 80 gives 96, so the column gets
            // 96; a cell of 500 gives 516, which is clamped to 360.
            int width = titles.horizontalAdvance(m_content.header[column]) + 24;
            for (qsizetype row = 0; row < sample; ++row) {
                const QString value = leading(m_content.rows[row][column], measuredCharacters);
                width = std::max(width, cells.horizontalAdvance(value) + 16);
            }
            header->resizeSection(int(column) + 1, std::clamp(width, narrowest, widest));
        }
    }
    m_footer->setText(footerText(size, lines));
}

// For 1000 rows on show and 5001 lines counted, an English locale gives "First 1,000 of about
// 5,000 rows", one line being the header. The total is approximate because blank lines and line
// breaks inside quotes are counted too.
QString PreviewController::footerText(qint64 size, std::optional<qint64> lines) const
{
    const QLocale locale;
    const qsizetype rowCount = m_content.rows.size();
    const QString shown = locale.toString(qlonglong(rowCount));
    QStringList parts;
    if (!m_content.truncated) {
        if (rowCount == 1) {
            //: Quick Look footer
            parts.append(tr("1 row"));
        } else {
            //: Quick Look footer
            parts.append(tr("%1 rows").arg(shown));
        }
    } else if (!lines || *lines < 2 || *lines - 1 < rowCount) {
        // No count, or one that can't be right (fewer rows than are on show): no total.
        //: Quick Look footer: rows shown, the whole file not yet counted
        parts.append(tr("First %1 rows").arg(shown));
    } else {
        //: Quick Look footer: rows shown of the whole file's
        parts.append(tr("First %1 of about %2 rows").arg(shown, locale.toString(*lines - 1)));
    }
    const qsizetype columnCount = m_content.header.size();
    // The singular has its own string, since the plural form reads properly for one only when a
    // translation supplies it.
    if (columnCount == 1) {
        //: Quick Look footer
        parts.append(tr("1 column"));
    } else {
        //: Quick Look footer
        parts.append(tr("%Ln columns", nullptr, int(columnCount)));
    }
    if (size > 0)
        parts.append(locale.formattedDataSize(size, 1, QLocale::DataSizeSIFormat));
    return parts.join(QStringLiteral(" \u00B7 "));
}

int PreviewController::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a cell has no children, so any valid parent has no rows.
    return parent.isValid() || m_columns == 0 ? 0 : int(m_content.rows.size());
}

int PreviewController::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant PreviewController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_content.rows.size() || index.column() >= m_columns)
        return {};
    // Becomes -1 for the row-number column, which has no entry in the content and must be handled
    // before any indexing.
    const int column = index.column() - 1;
    switch (role) {
    case Qt::DisplayRole:
        if (column < 0)
            return QLocale().toString(index.row() + 1);
        // Cuts only what is displayed, which keeps huge fields cheap to lay out; the stored
        // content stays whole.
        return leading(m_content.rows[index.row()][column], shownCharacters);
    case Qt::FontRole: return m_cellFont;
    case Qt::ForegroundRole:
        // The table may already be gone if a window took the view and destroyed it, so a default
        // palette stands in.
        return labelColor(m_table ? m_table->palette() : QPalette(),
                          column < 0 ? tertiaryAlpha : 1.0);
    case Qt::TextAlignmentRole: {
        const bool right = column < 0 || m_numeric.value(column);
        return int(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    default: return {};
    }
}

QVariant PreviewController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return {};
    const int column = section - 1;
    switch (role) {
    case Qt::DisplayRole: return column < 0 ? QString() : m_content.header.value(column);
    // The number is the content's column, so section 1 is "c0".
    case IdentifierRole: return column < 0 ? numberID : QStringLiteral("c%1").arg(column);
    case Qt::FontRole: return m_headerFont;
    case Qt::TextAlignmentRole: {
        const bool right = column >= 0 && m_numeric.value(column);
        return int(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    default: return {};
    }
}
