/*
 * Loads a chart's data for a sheet and shows one of three things in its body: the plot, a message
 * or a progress bar. Changes of the sheet lead to schedule; refresh compares the load key and
 * starts a load only when it differs, and redraw then builds a new plot or keeps the present one.
 * Loads run as coroutines numbered by m_asked, so an answer that is no longer wanted is dropped. A
 * picture for the clipboard or a file is drawn by a second plot in a frame that does not appear on
 * screen. Two settings, each naming a path, write a picture after a load and a line about a sweep
 * over the plot.
 */
#include "Charts/ChartPane.h"

#include "Base/EngineError.h"
#include "Base/Log.h"
#include "Charts/ChartBars.h"
#include "Charts/ChartHeading.h"
#include "Charts/ChartWords.h"
#include "Look/DynamicColor.h"
#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Model/App/Dialogs.h"
#include "Model/App/Settings.h"
#include "Model/Sheet/Sheet.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSaveFile>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// QSaveFile writes beside the target and replaces it only on commit. After a failed open or a
// short write, an existing file stays as it was and the caller hears nothing of it.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

// A line added at the end of the file, or the file made with it.
void appendLine(const QString &path, const QByteArray &line)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
    else
        writeWhole(path, line);
}

// The sweep's place at a step of 60: across the plot's diagonal on the first pass, along its
// middle on the second, from 20 before it to 20 after.
QPointF sweptPlace(const QSizeF &size, int pass, int step)
{
    // The range runs past both edges. On a plot 600 wide, step 0 gives -20, step 30 gives 300 and
    // step 60 gives 620.
    const double x = step / 60.0 * (size.width() + 40) - 20;
    const double y = pass == 0 ? step / 60.0 * (size.height() + 40) - 20 : size.height() / 2;
    return QPointF(x, y);
}

} // namespace

ChartPane::ChartPane(Sheet &sheet, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_sheet(&sheet)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("chartPane"));
    setFixedHeight(height);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 12, 16, 10);
    stack->setSpacing(10);
    // The heading reads the sheet and the data while it is being constructed, before the body
    // exists. So m_sheet is set in the initialiser list, and refreshing the heading must not touch
    // the body.
    m_heading = new ChartHeading(*this, this);
    stack->addWidget(m_heading);
    stack->addWidget(makeBody(), 1);
    follow(sheet);
    showBody(m_progress);
    refresh();
}

QWidget *ChartPane::makeBody()
{
    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    m_state = new QLabel(m_body);
    m_state->setObjectName(QStringLiteral("chartState"));
    m_state->setTextFormat(Qt::PlainText);
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true);
    m_state->setFont(AppFont::interface(12, QFont::Normal));
    m_progress = new QProgressBar(m_body);
    // A range of 0 to 0 makes Qt show a busy bar without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(90, 6);
    body->addWidget(m_state, 1);
    body->addWidget(m_progress, 1, Qt::AlignCenter);
    return m_body;
}

void ChartPane::follow(Sheet &sheet)
{
    // The signals can stand in one list because they share one signature. Each leads to schedule
    // and not straight to refresh, which drops whatever is still scheduled when it runs.
    const auto signals = {
        &Sheet::versionChanged,  &Sheet::contentVersionChanged, &Sheet::shownChanged,
        &Sheet::baseChanged,     &Sheet::chartChanged,          &Sheet::hiddenChanged,
        &Sheet::labelsChanged,   &Sheet::filtersChanged,        &Sheet::searchChanged,
        &Sheet::keptRowsChanged, &Sheet::hiddenRowsChanged,     &Sheet::titleChanged};
    for (auto signal : signals)
        connect(&sheet, signal, this, &ChartPane::schedule);
    // New looks change only colours and drawing, so nothing is loaded again.
    connect(&Look::shared(), &Look::changed, this, [this] { redraw(); });
    // Turning digit grouping on or off rewrites every number of the chart.
    connect(&sheet, &Sheet::labelsVersionChanged, this, [this] {
        // The signal may come without a change of grouping, and then there is nothing to do.
        // Otherwise the plot is built anew even if its input and ink compare equal.
        const bool grouping = ValueDisplay::groupsDigits.load(std::memory_order_relaxed);
        if (grouping == m_grouping)
            return;
        m_grouping = grouping;
        m_heading->refresh();
        redraw(true);
    });
}

ChartPane::~ChartPane() = default;

void ChartPane::schedule()
{
    m_settle.schedule();
}

void ChartPane::refresh()
{
    m_settle.drop();
    if (!m_sheet)
        return;
    const QString key = Chart::loadKey(*m_sheet);
    // A change that leaves the key alone, such as another shape might, costs no load; the heading
    // and the plot are still brought up to date. The key is stored before the load, so a failed
    // load is not tried again until the key changes.
    if (key != m_key) {
        m_key = key;
        start();
    }
    m_heading->refresh();
    redraw();
}

void ChartPane::start()
{
    // Counted up before the request is checked, so that a load still under way is outdated even
    // when the new request cannot be made.
    const qint64 token = ++m_asked;
    const std::optional<Engine::ChartSpec> wanted = Chart::request(*m_sheet);
    if (!wanted) {
        m_failed = tr("That column is no longer there.");
        redraw();
        Q_EMIT loaded();
        return;
    }
    QCoro::connect(load(*wanted, token), this, [] {});
}

QCoro::Task<void> ChartPane::load(Engine::ChartSpec wanted, qint64 token)
{
    // The pane can be deleted while the load waits. Members may be used after the co_await only
    // once this pointer has been checked.
    QPointer<ChartPane> self(this);
    std::optional<Engine::ChartData> answer;
    QString failure;
    try {
        auto asking = m_sheet->chartData(std::move(wanted));
        answer = co_await std::move(asking);
    } catch (const EngineError &error) {
        failure = error.message;
    }
    // A newer key asked since: its answer is the one to show.
    if (!self || !m_sheet || token != m_asked)
        co_return;
    // The old data stays in place until here, so the former chart remains on show during a load.
    // After a failure it is kept too, but redraw looks at m_failed first.
    if (answer) {
        m_data = std::move(answer);
        m_failed.reset();
    } else {
        qCInfo(lcViews) << "chart not loaded:" << failure;
        m_failed = failure;
    }
    m_heading->refresh();
    redraw();
    if (m_data && !m_failed)
        writeShot();
    Q_EMIT loaded();
}

void ChartPane::setPointed(const std::optional<QString> &label)
{
    // Remembered even without a plot, because redraw hands it to the next one it builds.
    m_pointed = label;
    if (m_plot)
        m_plot->setPointed(label);
    Q_EMIT pointedChanged();
}

QString ChartPane::stateText() const
{
    // isVisibleTo asks whether the label would show if the pane did, so the text is right even
    // while the pane itself is hidden.
    return m_state->isVisibleTo(this) ? m_state->text() : QString();
}

void ChartPane::showBody(QWidget *widget)
{
    m_state->setVisible(widget == m_state);
    m_progress->setVisible(widget == m_progress);
    if (m_plot)
        m_plot->setVisible(widget == m_plot);
}

void ChartPane::redraw(bool anew)
{
    if (!m_sheet)
        return;
    // The order of the cases matters: a failure hides data loaded earlier, missing data means a
    // load is under way, and only loaded data can be found empty.
    if (m_failed) {
        m_state->setText(*m_failed);
        m_state->setStyleSheet(
            QStringLiteral("color: %1").arg(SystemColor::red().resolve(this).name()));
        showBody(m_state);
        return;
    }
    if (!m_data) {
        showBody(m_progress);
        return;
    }
    if (m_data->points.isEmpty()) {
        m_state->setText(tr("Nothing to chart in the rows on show"));
        m_state->setStyleSheet(
            QStringLiteral("color: %1")
                .arg(SystemColor::secondaryLabel().resolve(this).name(QColor::HexArgb)));
        showBody(m_state);
        return;
    }
    const PlotInput input = PlotInput::of(*m_sheet, *m_data);
    const ChartInk ink = ChartInk::of(this);
    // A plot is kept while its input and ink are unchanged, so frequent refreshes are cheap.
    // Otherwise it is replaced as a whole; deleting the widget also takes it out of the body's
    // layout.
    if (anew || !m_plot || m_drawn != input || m_plot->ink() != ink) {
        delete m_plot;
        m_plot = ChartPlot::make(input, ink, m_body);
        m_drawn = input;
        m_body->layout()->addWidget(m_plot);
        connect(m_plot, &ChartPlot::pointing, this, &ChartPane::setPointed);
        // The new plot starts with the label pointed at in the old one, so the mark survives a
        // change of shape or colour.
        m_plot->setPointed(m_pointed);
        const QString sweeping = Settings::shared().text(QStringLiteral("renderChartSweep"));
        if (!sweeping.isEmpty() && qobject_cast<BarsPlot *>(m_plot))
            QCoro::connect(sweep(sweeping), this, [] {});
    }
    showBody(m_plot);
}

void ChartPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SystemColor::textBackground().withAlpha(0.6).resolve(this));
    // Named with its class because ChartPane has a height of its own, the fixed one given to
    // setFixedHeight.
    painter.fillRect(QRect(0, QWidget::height() - 1, width(), 1),
                     SystemColor::separator().resolve(this));
}

void ChartPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        redraw();
}

// Draws the chart a second time at a fixed 960 by 540, whatever the pane's size, and returns
// nothing without points. The plot on screen is left alone.
std::optional<QImage> ChartPane::picture()
{
    if (!m_sheet || !m_data || m_data->points.isEmpty())
        return std::nullopt;
    const ChartInk ink = ChartInk::of(this);
    QWidget frame;
    // Lets show lay out and polish the frame as usual without a window appearing.
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.setPalette(palette());
    auto *stack = new QVBoxLayout(&frame);
    stack->setContentsMargins(26, 26, 26, 26);
    stack->setSpacing(4);
    addPictureHeading(&frame, stack, ink);
    ChartPlot *plot = ChartPlot::make(PlotInput::of(*m_sheet, *m_data), ink, &frame);
    plot->beStill();
    stack->addWidget(plot, 1);
    frame.resize(960, 540);
    frame.show();
    // Delivers the layout events waiting from show, so the plot has its final size before settle.
    // The second call delivers what settle itself may have posted, before anything is rendered.
    QCoreApplication::sendPostedEvents();
    plot->settle();
    QCoreApplication::sendPostedEvents();

    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // Two pixels to a point: the frame of 960 by 540 fills the 1920 by 1080 image.
    image.setDevicePixelRatio(2);
    image.fill(ink.dark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f) : QColor(Qt::white));
    {
        // The painter lives in its own block so that it has finished with the image before that is
        // returned. DrawChildren leaves out the frame's own background, so the filled ground shows
        // through.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        frame.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    frame.hide();
    return image;
}

// Needs both the sheet and the data, which picture has checked.
void ChartPane::addPictureHeading(QWidget *frame, QVBoxLayout *stack, const ChartInk &ink)
{
    auto *title = new QLabel(Chart::title(*m_sheet, m_data), frame);
    title->setTextFormat(Qt::PlainText);
    title->setFont(AppFont::interface(18, QFont::DemiBold));
    //: Under a chart's title in its picture: the table's name, then how to read the chart
    auto *line =
        new QLabel(tr("%1 · %2").arg(m_sheet->title(), Chart::meaning(*m_sheet, *m_data)), frame);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setFont(AppFont::interface(12, QFont::Normal));
    QPalette secondary = frame->palette();
    secondary.setColor(QPalette::WindowText, ink.secondary);
    line->setPalette(secondary);
    stack->addWidget(title);
    stack->addWidget(line);
    stack->addSpacing(12);
}

std::optional<QByteArray> ChartPane::png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

QString ChartPane::suggestedName() const
{
    QString base = m_sheet->title();
    // Drops the last extension only: "a.b.csv" becomes "a.b". A name whose only dot comes first,
    // like ".env", stays whole, since the dot must be past place 0.
    if (const qsizetype dot = base.lastIndexOf(u'.'); dot > 0)
        base.truncate(dot);
    QString name = base + u' ' + Chart::title(*m_sheet, m_data).toLower() + QStringLiteral(".png");
    // A slash from the title would be read as a folder in the path.
    name.replace(u'/', u' ');
    return name;
}

void ChartPane::copyPicture()
{
    if (const std::optional<QImage> image = picture())
        QGuiApplication::clipboard()->setImage(*image);
}

void ChartPane::savePicture()
{
    QCoro::connect(save(), this, [] {});
}

QCoro::Task<void> ChartPane::save()
{
    // Taken before the panel opens, so the file holds the chart as it was when saving was asked
    // for, even if the sheet changes meanwhile.
    const std::optional<QImage> image = picture();
    const std::optional<QByteArray> bytes = image ? png(*image) : std::nullopt;
    if (!bytes)
        co_return;
    QPointer<ChartPane> self(this);
    Dialogs::SavePanel panel;
    panel.extensions = {QStringLiteral("png")};
    //: The save panel's filter of pictures
    panel.kind = tr("PNG Images");
    panel.name = suggestedName();
    auto asking = m_dialogs.save(panel);
    const std::optional<QString> path = co_await std::move(asking);
    // Without a path the save ends quietly; only a failed write is reported.
    if (!self || !path || !m_sheet)
        co_return;
    QSaveFile file(*path);
    // The steps stop at the first failure, and commit comes last, so an existing file is replaced
    // only by a complete one.
    if (file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit())
        co_return;
    //: The sheet's failure line; the value says why
    m_sheet->setError(tr("The chart couldn't be saved: %1").arg(file.errorString()));
}

void ChartPane::writeShot()
{
    const QString path = Settings::shared().text(QStringLiteral("renderChartShot"));
    if (path.isEmpty())
        return;
    if (const std::optional<QImage> image = picture())
        if (const std::optional<QByteArray> bytes = png(*image))
            writeWhole(path, *bytes);
}

QCoro::Task<void> ChartPane::sweep(QString path)
{
    QPointer<ChartPane> self(this);
    // Guarded apart from the pane, since redraw can replace the plot during the sweep. The steps
    // then go on without pointing, and places still reaches 2 × 61 = 122.
    QPointer<ChartPlot> plot(m_plot);
    // Shape and total are read before the first wait, so the line can be written even if the pane
    // is gone by the end. If it is still there, both are read again.
    QString shape = ChartSetup::rawValue(Chart::kind(*m_sheet, m_data));
    qsizetype total = m_data ? m_data->points.size() : 0;
    co_await QCoro::sleepFor(500ms);
    QSet<QString> met;
    int places = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= 60; ++i) {
            if (self && plot) {
                setPointed(plot->labelAt(sweptPlace(plot->size(), pass, i)));
                if (m_pointed)
                    met.insert(*m_pointed);
            }
            ++places;
            co_await QCoro::sleepFor(12ms);
            // Takes the pointing away after steps 14, 29, 44 and 59, so the sweep also covers
            // leaving the marks and coming back.
            if (i % 15 == 14 && self)
                setPointed(std::nullopt);
        }
    }
    if (self && m_sheet) {
        setPointed(std::nullopt);
        shape = ChartSetup::rawValue(Chart::kind(*m_sheet, m_data));
        total = m_data ? m_data->points.size() : 0;
    }
    const QByteArray line = QStringLiteral("%1 places %2 named %3 of %4\n")
                                .arg(shape)
                                .arg(places)
                                .arg(met.size())
                                .arg(total)
                                .toUtf8();
    appendLine(path, line);
}
