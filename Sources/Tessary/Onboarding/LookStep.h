#pragma once

#include <QWidget>

#include <functional>

class Look;
class Segmented;
class StepFrame;
class ThemePicker;

// The third step: the theme tiles, larger than on the Appearance page, and light or dark.
// Every choice takes effect and is stored at once.
class LookStep final : public QWidget {
    Q_OBJECT
public:
    LookStep(std::function<void()> back, std::function<void()> next, Look &look,
             QWidget *parent = nullptr);

    StepFrame *frame() const { return m_frame; }
    ThemePicker *themes() const { return m_themes; }
    Segmented *appearance() const { return m_appearance; }

private:
    Look &m_look;
    StepFrame *m_frame = nullptr;
    ThemePicker *m_themes = nullptr;
    Segmented *m_appearance = nullptr;
};
