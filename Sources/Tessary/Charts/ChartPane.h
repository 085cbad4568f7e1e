#pragma once

#include "Charts/ChartPlot.h"
#include "Engine/Engine.h"
#include "Text/ValueDisplay.h"
#include "Views/Coalescer.h"

#include <QCoro/QCoroTask>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class ChartHeading;
class Dialogs;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class Sheet;

// One sheet's chart in a band 360 points tall under the grid: the heading over the failure,
// the plot, "nothing to chart" or, until the first result, a progress bar. It loads the chart
// data of the rows on show once per load key, drops answers to keys since replaced, keeps the
// group under the pointer across reloads, and makes the picture that is copied and saved.
class ChartPane final : public QWidget {
    Q_OBJECT
public:
    ChartPane(Sheet &sheet, Dialogs &dialogs, QWidget *parent = nullptr);
    ~ChartPane() override;

    static constexpr int height = 360;

    Sheet &sheet() const { return *m_sheet; }
    const std::optional<Engine::ChartData> &data() const { return m_data; }
    const std::optional<QString> &failed() const { return m_failed; }
    const std::optional<QString> &pointed() const { return m_pointed; }
    void setPointed(const std::optional<QString> &label);
    ChartHeading *heading() const { return m_heading; }
    // The plot on show; none while a state text or the progress bar shows.
    ChartPlot *plot() const { return m_plot; }
    // The failure or "nothing to chart" text on show, else empty.
    QString stateText() const;

    // The chart without its heading, laid out at 960 by 540 and drawn at twice the scale, on
    // white or, in a dark appearance, a dark grey; none without points to draw.
    std::optional<QImage> picture();
    static std::optional<QByteArray> png(const QImage &image);
    // The file name the save panel suggests: the sheet's title without its last extension,
    // the lower-cased title and ".png", a "/" read as a space.
    QString suggestedName() const;
    void copyPicture();
    void savePicture();
    QCoro::Task<void> save();
    // Moves a pointer over the plot, corner to corner and then across the middle, and appends
    // what it met to the file: "column places 122 named 9 of 9".
    QCoro::Task<void> sweep(QString path);

Q_SIGNALS:
    // A load ended, with data or a failure.
    void loaded();
    void pointedChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The state line and the progress, where the plot goes once it is read.
    QWidget *makeBody();
    // The sheet's changes that redraw the chart.
    void follow(Sheet &sheet);
    void schedule();
    void refresh();
    void start();
    QCoro::Task<void> load(Engine::ChartSpec wanted, qint64 token);
    // Shows the state that applies; remakes the plot when what it draws has changed.
    void redraw(bool anew = false);
    void showBody(QWidget *widget);
    void writeShot();
    // The picture's title and the line under it: the table, and how to read the chart.
    void addPictureHeading(QWidget *frame, QVBoxLayout *stack, const ChartInk &ink);

    QPointer<Sheet> m_sheet;
    Dialogs &m_dialogs;
    ChartHeading *m_heading = nullptr;
    QWidget *m_body = nullptr;
    QLabel *m_state = nullptr;
    QProgressBar *m_progress = nullptr;
    ChartPlot *m_plot = nullptr;
    std::optional<PlotInput> m_drawn;
    std::optional<Engine::ChartData> m_data;
    std::optional<QString> m_failed;
    std::optional<QString> m_pointed;
    QString m_key;
    qint64 m_asked = 0;
    bool m_grouping = ValueDisplay::groupsDigits.load(std::memory_order_relaxed);
    // A refresh sends several of the sheet's signals at once: one look at all of them.
    Coalescer m_settle{this, [this] { refresh(); }};
};
