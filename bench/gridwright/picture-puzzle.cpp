// Writes a puzzle file for render-bench and print-bench that holds a picture
// file as the program would after Insert Picture:
//   picture-puzzle PICTURE OUT.GW4
// The grid is 5 x 5 and empty; the picture is stretched over its top left
// 2 x 2 squares, so that a picture can be timed and checked wherever a grid
// is drawn. Prints how long reading the picture took, the most memory held
// by then, and the size of the puzzle written.

#include "bench/peakmemory.h"
#include "benchpuzzle.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "platform/error.h"

#include <QElapsedTimer>
#include <QFileInfo>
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
    QElapsedTimer timer;
    timer.start();
    try {
        TPasteImage &image = grid.AddImage(TPasteImage::FromFile(QString::fromLocal8Bit(argv[1])));
        std::printf("read: %.2f s, peak %.0f MB\n", timer.nsecsElapsed() / 1e9, peakMegabytes());
        TImagePlacement placement;
        placement.WidthSq = 2;
        placement.HeightSq = 2;
        placement.PasteMode = pcStretch;
        placement.Frame = false;
        grid.PlaceImage(placement, image);
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "picture-puzzle: %s\n", qPrintable(e.message()));
        std::printf("refused: %.2f s, peak %.0f MB\n", timer.nsecsElapsed() / 1e9, peakMegabytes());
        return 1;
    }

    if (!writeBenchPuzzle(grid, argv[2], "picture-puzzle"))
        return 1;
    std::printf("%s: %lld bytes\n", argv[2], QFileInfo(QString::fromLocal8Bit(argv[2])).size());
    return 0;
}
