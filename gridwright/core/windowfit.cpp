/*
 * Sizes the main window round the grid, first across and then down, keeping it inside the
 * maximised size.
 */
#include "windowfit.h"

#include <algorithm>

QRect fitMainWindow(const WindowFitInput &in)
{
    int left = in.frame.x();
    int top = in.frame.y();
    int width;
    // The grid plus its margin on both sides and one pixel; a 300-pixel grid with the margin of 15
    // gives 331.
    const int clientWidth = in.gridSize.width() + 2 * in.margin + 1;
    if (clientWidth > in.minClientWidth) {
        width = clientWidth + in.frameExtra.width();
        if (width > in.maxWidth) {
            width = in.maxWidth;
            // A window wider than the screen area is clamped and put at the left edge; one that
            // only overhangs is shifted left until its right edge fits.
            left = 0;
        } else if (left + width > in.maxWidth) {
            left = std::max(0, in.maxWidth - width);
        }
    } else {
        width = in.minClientWidth + in.frameExtra.width();
    }

    // Height never goes below minClientHeight, while width falls back to minClientWidth when the
    // grid is narrower.
    const int clientHeight
        = std::max(in.minClientHeight, in.gridSize.height() + in.chromeHeight + 2 * in.margin + 1);
    int height = clientHeight + in.frameExtra.height();
    if (height > in.maxHeight) {
        height = in.maxHeight;
        top = 0;
    } else if (top + height > in.maxHeight) {
        top = std::max(0, in.maxHeight - height);
    }
    return QRect(left, top, width, height);
}
