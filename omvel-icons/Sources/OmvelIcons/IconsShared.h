#pragma once

#include "Icons.h"
#include "Signs.h"

// What several icon files draw from: outlines and part lists that are no icons. No catalog
// list holds them and no name finds them; each is built on its first use, once per process.
namespace Icons::Shared {

// Icons+Devices.cpp
const Outline &wedge();
const Outline &wedges();
const Outline &batteryCell();
const Outline &pane();
// Icons+Files.cpp
const Outline &frame();
// Icons+Interface2.cpp
const Outline &roundBox();
// Icons+People2.cpp
const Outline &figureHead();
const Outline &face();
// Icons+World.cpp
const Outline &dayFrame();
// Icons+Symbols.cpp
const Outline &flipSide();
const Outline &chip();

// Icons+Signs.cpp: the drawings that sign icons begin with.
const QList<Glyph::Part> &clipboardBase();
const QList<Glyph::Part> &calendarBase();
const QList<Glyph::Part> &circleBase();
const QList<Glyph::Part> &squareBase();
const QList<Glyph::Part> &hexBase();
const QList<Glyph::Part> &tableBase();
const QList<Glyph::Part> &windowBase();
const QList<Glyph::Part> &displayBase();
const QList<Glyph::Part> &phoneBase();
const QList<Glyph::Part> &personBase();
const QList<Glyph::Part> &laptopBase();
const QList<Glyph::Part> &tabletBase();
const QList<Glyph::Part> &imageBase();
const QList<Glyph::Part> &archiveBase();
const QList<Glyph::Part> &homeBase();
const QList<Glyph::Part> &cartBase();
const QList<Glyph::Part> &folderBase();
const QList<Glyph::Part> &fileBase();
const QList<Glyph::Part> &bookBase();
const QList<Glyph::Part> &noteBase();
const QList<Glyph::Part> &trashBase();
const QList<Glyph::Part> &cloudBase();
const QList<Glyph::Part> &shieldBase();
const QList<Glyph::Part> &bellBase();
const QList<Glyph::Part> &bookmarkBase();
const QList<Glyph::Part> &heartBase();
const QList<Glyph::Part> &mapPinBase();
const QList<Glyph::Part> &databaseBase();
const QList<Glyph::Part> &tabBase();
const QList<Glyph::Part> &cameraBase();
const QList<Glyph::Part> &commentBase();
const QList<Glyph::Part> &chatBase();
const QList<Glyph::Part> &bagBase();

} // namespace Icons::Shared
