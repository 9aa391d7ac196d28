// Writes a puzzle file for render-bench and print-bench that holds a picture
// file as the program would after Insert Picture:
//   picture-puzzle PICTURE OUT.GW4
// The grid is 5 x 5 and empty; the picture is stretched over its top left
// 2 x 2 squares, so that a picture can be timed and checked wherever a grid
// is drawn.

#include "benchpuzzle.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "platform/error.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture-puzzle PICTURE OUT.GW4\n");
        return 2;
    }
    // Reading a picture may decode a bitmap, which needs a GUI application;
    // no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TGrid grid(5, 5, QString());
    try {
        TPasteImage &image = grid.AddImage(TPasteImage::FromFile(QString::fromLocal8Bit(argv[1])));
        TImagePlacement placement;
        placement.WidthSq = 2;
        placement.HeightSq = 2;
        placement.PasteMode = pcStretch;
        placement.Frame = false;
        grid.PlaceImage(placement, image);
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "picture-puzzle: %s\n", qPrintable(e.message()));
        return 1;
    }

    return writeBenchPuzzle(grid, argv[2], "picture-puzzle") ? 0 : 1;
}
