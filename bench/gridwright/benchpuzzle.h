#pragma once

// Reading a puzzle file the way the program opens it, for the benchmarks.

#include "gridwright/core/grid.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/puzzlestream.h"
#include "platform/notice.h"
#include "platform/regularfile.h"

#include <QFile>

#include <cstdio>
#include <memory>
#include <optional>

// The puzzle, or null with the reason in error. Notices go to stderr. The
// file is read within the bound the program puts on a puzzle, so a device or
// a file without end is refused as the program refuses it.
inline std::unique_ptr<TGrid> readBenchPuzzle(const QString &path, QString &error)
{
    platform::RegularFile file(path, platform::MaxWholeFileBytes);
    std::optional<QByteArray> bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readWhole();
    if (!bytes) {
        error = file.errorString();
        return nullptr;
    }
    platform::setNoticeSink([](const platform::Notice &notice) {
        std::fprintf(stderr, "%s\n", qPrintable(notice.text));
    });
    std::unique_ptr<TGrid> grid;
    try {
        TStreamReader in(*bytes);
        const QSize size = ReadPuzzleHeader(in);
        grid = std::make_unique<TGrid>(size.width(), size.height(), path);
        grid->ReadFromStream(in, true, false, {});
    } catch (const EPuzzleFormatError &e) {
        error = e.message();
        grid.reset();
    } catch (const EReadError &) {
        error = "File is corrupted";
        grid.reset();
    }
    platform::setNoticeSink({});
    return grid;
}

// Writes the grid as a puzzle file at path, as the program saves one; false
// with the reason on stderr, under the program's name, when it cannot.
inline bool writeBenchPuzzle(const TGrid &grid, const char *path, const char *program)
{
    QByteArray bytes;
    TStreamWriter out(bytes);
    WritePuzzleHeader(out);
    grid.WriteToStream(out, {});
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, path);
        return false;
    }
    return true;
}
