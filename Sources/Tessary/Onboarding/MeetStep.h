#pragma once

#include <QWidget>

#include <functional>

class Look;
class StepFooter;
class TablePreview;

// The first step: the application's icon and name, what it opens, and a sample table in the
// current look. It has no Back.
class MeetStep final : public QWidget {
    Q_OBJECT
public:
    MeetStep(std::function<void()> next, Look &look, QWidget *parent = nullptr);
    StepFooter *footer() const { return m_footer; }
    TablePreview *preview() const { return m_preview; }

private:
    StepFooter *m_footer = nullptr;
    TablePreview *m_preview = nullptr;
};
