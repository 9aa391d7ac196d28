// Draws a puzzle file's grid into a picture file without any window, and
// says how long it took:
//   render-bench PUZZLE.GW4 --kind puzzle|solution|numbered --out FILE.wmf|FILE.bmp
//                [--repeat N]
// The picture is what the export dialog writes: a placeable metafile for
// ".wmf", a 24-bit bitmap at 96 pixels per inch for ".bmp". Prints one line
// "kind=K format=F bytes=B width=W height=H seconds=T" (T for one rendering,
// the mean of N), so other tools can check the file.

#include "benchpuzzle.h"
#include "gridwright/core/savefile.h"
#include "gridwright/output/gridrender.h"
#include "gridwright/output/outputkind.h"
#include "platform/error.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: render-bench PUZZLE.GW4 --kind puzzle|solution|numbered "
                 "--out FILE.wmf|FILE.bmp [--repeat N]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString puzzle, out, kindName;
    int repeat = 1;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == "--kind" && i + 1 < args.size())
            kindName = args[++i];
        else if (a == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (a == "--repeat" && i + 1 < args.size())
            repeat = std::max(args[++i].toInt(), 1);
        else if (!a.startsWith("--") && puzzle.isEmpty())
            puzzle = a;
        else
            return usage();
    }
    const QList<QPair<QString, TPictureItem>> kinds = {
        { "puzzle", TPictureItem::Puzzle },
        { "solution", TPictureItem::Solution },
        { "numbered", TPictureItem::NumberedSolution },
    };
    auto kind = std::find_if(kinds.begin(), kinds.end(),
                             [&](const auto &k) { return k.first == kindName; });
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (puzzle.isEmpty() || kind == kinds.end() || (suffix != "wmf" && suffix != "bmp"))
        return usage();

    QString error;
    std::unique_ptr<TGrid> grid = readBenchPuzzle(puzzle, error);
    if (!grid) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(puzzle), qPrintable(error));
        return 1;
    }
    try {
        QByteArray bytes;
        QSize size;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeat; ++i) {
            if (suffix == "wmf") {
                const TGridPicture picture = RenderPictureItem(*grid, kind->second);
                size = QSize(picture.Description.XExt, picture.Description.YExt);
                bytes = PlaceableMetafileFile(picture);
            } else {
                const QImage bitmap = MakeBitmap(*grid, kind->second, false, 96);
                size = bitmap.size();
                bytes = BitmapFile(bitmap);
            }
        }
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
            / repeat;
        writeFileInPlace(out, bytes);
        std::printf("kind=%s format=%s bytes=%lld width=%d height=%d seconds=%.6f\n",
                    qPrintable(kindName), qPrintable(suffix), qint64(bytes.size()), size.width(),
                    size.height(), seconds);
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
