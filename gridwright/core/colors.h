#pragma once

// Windows colour values ($00BBGGRR, system colours with the high bit set and
// the colour's index in the low byte) on top of Qt's colours.

#include "cwtypes.h"

#include <QColor>

// System colours carry this mark; the low byte picks the colour.
constexpr TColor clSystemColor = 0xFF000000;

constexpr bool isSystemColor(TColor color)
{
    return (color & 0x80000000u) != 0;
}

// A system colour becomes the desktop's current value of it; every other
// value comes back unchanged.
TColor colorToRgb(TColor color);

// The colour to paint with; clNone and clDefault, which are no colours,
// give an invalid QColor.
QColor toQColor(TColor color);
// A colour as a Windows colour value.
TColor toTColor(const QColor &color);
