#pragma once

class QPushButton;

// A window's main button, filled with the theme's accent and titled in white, as the platform
// draws the default button of a sheet window.
void makeProminent(QPushButton *button);
