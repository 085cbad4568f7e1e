#pragma once

#include <QString>

class QWidget;

// Automation mode's drawings of single views.
namespace WorkCheck {

// Puts view into a frameless window off screen and, after the delay in seconds, writes it to a
// PNG file at path (taken as a file-system path). Returns at once; the file is the only
// outcome, and a failure leaves none, without a word. Takes view.
void draw(QWidget *view, const QString &path, double after);

// The step that draw schedules: sizes window to what its content fits now, lays it out, writes
// the picture and takes the window off the screen.
void snapshot(QWidget *window, QWidget *content, const QString &path);

} // namespace WorkCheck
