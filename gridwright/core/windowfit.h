#pragma once

#include <QRect>
#include <QSize>

// What fitting the main window round a puzzle needs to know. Sizes of the
// main window are its outer (frame) sizes; the client area is what lies
// inside the frame, menu bar, tool bar and status bar included.
struct WindowFitInput
{
    QSize gridSize; // the grid control, in pixels
    int margin = 15; // the puzzle window's margin round the grid
    int chromeHeight = 0; // menu bar, tool bar and status bar together
    QRect frame; // the main window's outer geometry
    QSize frameExtra; // outer size less client size
    int maxWidth = 0; // a maximised window less its sizing frames
    int maxHeight = 0;
    int minClientWidth = 390; // the narrowest client area the window is given
    int minClientHeight = 0; // the lowest client area the window can be shown at
};

// The main window's new outer geometry.
QRect fitMainWindow(const WindowFitInput &in);

constexpr int MinFitClientWidth = 390;
