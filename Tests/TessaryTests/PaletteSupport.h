#pragma once

#include "Palette/PaletteModel.h"
#include "Palette/PaletteView.h"

#include <QtTest>

#include <functional>
#include <memory>

// A palette over the items gathering gives, open, with its panel over a window of its own that
// is shown and active, so keys go to the focused field as a person's do.
struct ShownPalette {
    PaletteModel palette;
    QWidget window;
    std::unique_ptr<PaletteView> view;

    explicit ShownPalette(std::function<QList<PaletteModel::Item>()> gathering)
        : palette(std::move(gathering))
    {
        window.resize(900, 700);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        palette.open();
        view = std::make_unique<PaletteView>(palette, &window);
        view->show();
    }
};
