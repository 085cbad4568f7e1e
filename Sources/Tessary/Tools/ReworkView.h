#pragma once

class QWidget;
class ReworkWindow;
struct Rework;

// The window of a rework request: the tool of its kind, made afresh with the request's table
// and column, its state at the start. Automation builds requests of its own to picture a tool.
namespace ReworkView {

ReworkWindow *make(const Rework &rework, QWidget *parent = nullptr);

} // namespace ReworkView
