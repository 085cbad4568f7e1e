#pragma once

// Icons are decoration: the icon views tell assistive technology to pass over them, and a
// label to speak its title alone.
namespace Decoration {

// Installs the accessibility factory for the icon views; safe to call any number of times.
void install();

} // namespace Decoration
