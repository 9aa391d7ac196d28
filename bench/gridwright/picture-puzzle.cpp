// Writes a puzzle file for render-bench and print-bench that holds a picture
// file as the program would after Insert Picture:
//   picture-puzzle PICTURE OUT.GW4 [--copies N]
// The grid is 5 x 5 and empty; the picture is stretched over its top left
// 2 x 2 squares, so that a picture can be timed and checked wherever a grid
// is drawn. Prints how long reading the picture took, the most memory held
// by then, and the size of the puzzle written. With N copies the grid is as
// many 2 x 2 blocks across as down, enough for N, and the copies cover them
// from the top left, row by row.
//
// Two writers make enhanced metafiles whose clips cost much to draw:
//   picture-puzzle --write-star-clips POINTS REPEATS OUT.emf
// a clip path of a self-crossing star of POINTS points, then REPEATS times
// the state saved, the clip reset, the state restored and a rectangle drawn
// under the star; and
//   picture-puzzle --write-crossed-stars POINTS PAIRS OUT.emf
// PAIRS times a star of POINTS points made the clip and another, a little
// turned, kept where both are, each pair filled in black (2,100 bytes with
// 32 points and 3 pairs). A star's points are each joined to the one almost
// opposite: with POINTS / 2 - 1 even its middle is left out.

#include "bench/peakmemory.h"
#include "benchpuzzle.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "platform/error.h"
#include "tests/platform/metafiletools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: picture-puzzle PICTURE OUT.GW4 [--copies N]\n"
                 "       picture-puzzle --write-star-clips POINTS REPEATS OUT.emf\n"
                 "       picture-puzzle --write-crossed-stars POINTS PAIRS OUT.emf\n");
    return 2;
}

int writePicture(const QByteArray &picture, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size()
        || !file.flush()) {
        std::fprintf(stderr, "picture-puzzle: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("bytes=%lld\n", qint64(picture.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Reading a picture may decode a bitmap, which needs a GUI application;
    // no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (args.size() == 4 && args[0].startsWith("--write-")) {
        bool pointsOk = false, countOk = false;
        const int points = args[1].toInt(&pointsOk);
        const int count = args[2].toInt(&countOk);
        if (!pointsOk || !countOk || points < 3 || count < 0)
            return usage();
        if (args[0] == "--write-star-clips")
            return writePicture(restoredStarClips(points, count), args[3]);
        if (args[0] == "--write-crossed-stars")
            return writePicture(crossedStarsFilled(points, count), args[3]);
        return usage();
    }

    int copies = 1;
    if (args.size() == 4 && args[2] == "--copies")
        copies = args[3].toInt();
    else if (args.size() != 2)
        return usage();
    if (copies < 1 || copies > 2500)
        return usage();
    // Blocks of 2 x 2 squares, as many across as down.
    const int blocks = int(std::ceil(std::sqrt(double(copies))));
    const int side = copies == 1 ? 5 : 2 * blocks;
    TGrid grid(side, side, QString());
    QElapsedTimer timer;
    timer.start();
    try {
        const std::unique_ptr<TPasteImage> picture = TPasteImage::FromFile(args[0]);
        std::printf("read: %.2f s, peak %.0f MB\n", timer.nsecsElapsed() / 1e9, peakMegabytes());
        for (int i = 0; i < copies; ++i) {
            TPasteImage &image = grid.AddImage(std::make_unique<TPasteImage>(*picture));
            TImagePlacement placement;
            placement.LeftSq = placement.GridX = 1 + 2 * (i % blocks);
            placement.TopSq = placement.GridY = 1 + 2 * (i / blocks);
            placement.WidthSq = 2;
            placement.HeightSq = 2;
            placement.PasteMode = pcStretch;
            placement.Frame = false;
            grid.PlaceImage(placement, image);
        }
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "picture-puzzle: %s\n", qPrintable(e.message()));
        std::printf("refused: %.2f s, peak %.0f MB\n", timer.nsecsElapsed() / 1e9, peakMegabytes());
        return 1;
    }

    const QByteArray out = QFile::encodeName(args[1]);
    if (!writeBenchPuzzle(grid, out.constData(), "picture-puzzle"))
        return 1;
    std::printf("%s: %lld bytes\n", out.constData(), QFileInfo(args[1]).size());
    return 0;
}
