#pragma once

#include "Onboarding/OnboardingView.h"
#include "Settings/SettingsView.h"

#include <QList>
#include <QString>

#include <optional>

class QAbstractScrollArea;
class QImage;
class QWidget;
class Settings;

// The end of an automation run: the picture of one window as a PNG file, the text of its
// widget tree, and the process's exit.
namespace Snapshot {

// What the switch hands on to the snapshot.
struct Carried {
    // The welcome step opened at launch, when one was.
    std::optional<OnboardingView::Step> step;
    // The settings section opened at launch, when one was.
    std::optional<SettingsView::Section> section;
    // Where the picture goes.
    QString path;
};

// Chooses the window, writes its picture (and "renderTree"'s dump), lets the engine's folder
// go and ends the process: status 0, or 1 when no window or picture could be had.
[[noreturn]] void take(const Carried &carried, Settings &settings);

// The window pictured: the welcome window when a step was opened, else the settings window
// when a section was, else the first window of the program's list that is shown and is neither
// the welcome nor the settings window. None when the one asked for isn't there.
QWidget *chosen(const Carried &carried);

// The widgets drawn as part of widget, in order: its child widgets that aren't windows.
QList<QWidget *> subviews(const QWidget *widget);
// The list rows in root's tree, in order, depth first: widgets whose class declares the
// "selected" property. A row's own children are not searched.
QList<QWidget *> rows(QWidget *root);
// The scroll areas in root's tree that hold list rows, in order; one is not searched further.
QList<QAbstractScrollArea *> lists(QWidget *root);
// Draws every list row of root again over its picture, on the ground beneath it, a selected
// one on the rounded highlight of the brand's blue (stronger under a dark palette).
void redrawRows(QImage &picture, QWidget *root);

// One line per widget of root's tree, depth first, indented two spaces a level down to level
// 14: the class name, the position in root, the size and "layer:-" (widgets have no layers).
// No line feed after the last line.
QString tree(QWidget *root);

} // namespace Snapshot
