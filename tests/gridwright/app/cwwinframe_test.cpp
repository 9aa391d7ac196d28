/*
 * Checks that DrawFrame adds a dark border around a grid only when the grid's ThickBorder is set.
 * The frame helper paints a 100 x 100 grid at (20, 20) onto a white 140 x 140 image, and the tests
 * sample pixels just outside the grid's edge lines to see where the dark run starts and stops.
 */
#include "gridwright/app/cwwin.h"
#include "gridwright/core/grid.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct FrameWindow : TCWWin
{
    FrameWindow() : TCWWin(5, 5) { }
};

// The frame of a 100 x 100 grid at (20, 20), with cells of 20.
QImage frame(TCWWin &window)
{
    window.SetCellSize(20); // lw 1, bw 4
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The right and bottom edges are passed as 121, one past the grid's 100 pixels, so the grid's
    // closing line at 120 falls inside the frame.
    window.DrawFrame(20, 20, 121, 121, painter, 1);
    return image;
}

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

TEST(PuzzleWindowFrame, AThickBorderIsTheBarWidthWithTheGridsOwnLine)
{
    FrameWindow window;
    window.Grid->ThickBorder = true;
    const QImage image = frame(window);
    // Outside the left line at x = 20: 3 more pixels, then white.
    EXPECT_TRUE(dark(image, 17, 60));
    EXPECT_TRUE(dark(image, 19, 60));
    EXPECT_FALSE(dark(image, 16, 60));
    // On the right, the dark run begins at 121 and ends before 124. This mirrors the 3 pixels
    // outside the left line.
    EXPECT_TRUE(dark(image, 121, 60));
    EXPECT_TRUE(dark(image, 123, 60));
    EXPECT_FALSE(dark(image, 124, 60));
    EXPECT_TRUE(dark(image, 60, 17));
    EXPECT_TRUE(dark(image, 60, 123));
    EXPECT_TRUE(dark(image, 17, 17)); // the corners close
    EXPECT_TRUE(dark(image, 123, 123));
}

TEST(PuzzleWindowFrame, WithoutAThickBorderTheGridLinesSuffice)
{
    FrameWindow window;
    const QImage image = frame(window);
    EXPECT_FALSE(dark(image, 19, 60));
    EXPECT_FALSE(dark(image, 121, 60));
}

} // namespace
