#include "gridwright/app/cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "platform/metafileplayer.h"
#include "platform/metafiletools.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct PictureWindow : TCWWin
{
    explicit PictureWindow(int side = 10) : TCWWin(side, side) { }
};

void repaint(TCWWin &window)
{
    QCoreApplication::processEvents();
    window.GridControl->repaint();
}

} // namespace

// A puzzle window showing a picture whose clips cost much to play: a
// repaint, a scroll or a resize of the window shows the picture from its
// rendering kept at its size on the screen, without playing it again; new
// squares' sizes, or a new picture, play it once more. The rendering shows
// what playing the picture straight onto the grid's background shows.
TEST(PuzzleWindowPictures, ARepaintShowsAPictureWithoutPlayingItAgain)
{
    PictureWindow window;
    TGrid &grid = *window.Grid;
    auto picture = std::make_unique<TPasteImage>();
    picture->Kind = pkMetafile;
    picture->Data = crossedStarsFilled(32, 1);
    TPasteImage &image = grid.AddImage(std::move(picture));
    TImagePlacement placement;
    placement.LeftSq = placement.GridX = 2;
    placement.TopSq = placement.GridY = 2;
    placement.WidthSq = placement.HeightSq = 4;
    placement.Frame = false;
    grid.PlaceImage(placement, image);
    window.SetCellSize(30);
    window.resize(220, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    repaint(window);
    EXPECT_EQ(image.Shown.Renderings(), 1);

    for (int i = 0; i < 3; ++i)
        repaint(window);
    auto *area = window.findChild<QScrollArea *>("ClientArea");
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(40);
    area->horizontalScrollBar()->setValue(25);
    repaint(window);
    window.resize(260, 240);
    repaint(window);
    EXPECT_EQ(image.Shown.Renderings(), 1);

    window.SetCellSize(40);
    repaint(window);
    repaint(window);
    EXPECT_EQ(image.Shown.Renderings(), 2);
    image.Data = crossedStarsFilled(32, 2);
    repaint(window);
    repaint(window);
    EXPECT_EQ(image.Shown.Renderings(), 3);

    // What shows is the picture played over what lies under it: the grid
    // as it shows without a picture.
    const QRect cell = image.GetCellRect(grid.CellSize, grid);
    auto shown = [&] {
        return window.GridControl->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage withPicture = shown();
    const QByteArray data = image.Data;
    image.Data = QByteArray();
    QImage played = shown();
    {
        QPainter painter(&played);
        ASSERT_TRUE(platform::playMetafile(painter, data, QRectF(played.rect())));
    }
    EXPECT_EQ(withPicture, played);
    EXPECT_EQ(withPicture.pixel(cell.width() / 2, cell.height() / 2) & 0xFFFFFF, 0u);
}

// Copies of a picture whose clips cost much to combine, more than one budget
// takes: on the screen, as in print, the first copies keep their costly
// clips and the last go without, wherever the window was scrolled when the
// pictures were first drawn. (None reaches the grid's edge, where a picture
// grows by half a line.)
TEST(PuzzleWindowPictures, TheSameCopiesKeepTheirCostlyClipsWhereverTheWindowIsScrolled)
{
    PictureWindow window(12);
    TGrid &grid = *window.Grid;
    const QByteArray data = crossedStarsFilled(32, 3);
    for (int i = 0; i < 25; ++i) {
        auto picture = std::make_unique<TPasteImage>();
        picture->Kind = pkMetafile;
        picture->Data = data;
        TPasteImage &image = grid.AddImage(std::move(picture));
        TImagePlacement placement;
        placement.LeftSq = placement.GridX = 1 + 2 * (i % 5);
        placement.TopSq = placement.GridY = 1 + 2 * (i / 5);
        placement.WidthSq = placement.HeightSq = 2;
        placement.Frame = false;
        grid.PlaceImage(placement, image);
    }
    window.SetCellSize(30);
    window.resize(150, 150);
    auto *area = window.findChild<QScrollArea *>("ClientArea");
    ASSERT_NE(area, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    repaint(window);
    area->verticalScrollBar()->setValue(0);
    area->horizontalScrollBar()->setValue(0);
    repaint(window);

    auto shown = [&](const TPasteImage &image) {
        return window.GridControl->grab(image.GetCellRect(grid.CellSize, grid)).toImage();
    };
    const TPasteImage &first = *grid.Images.front();
    const TPasteImage &last = *grid.Images.back();
    EXPECT_EQ(shown(*grid.Images[1]), shown(first));
    EXPECT_NE(shown(last), shown(first));
}
