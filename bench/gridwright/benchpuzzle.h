#pragma once

// Reading a puzzle file the way the program opens it, for the benchmarks.

#include "gridwright/core/grid.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/puzzlestream.h"
#include "platform/notice.h"

#include <QFile>

#include <cstdio>
#include <memory>

// The puzzle, or null with the reason in error. Notices go to stderr.
inline std::unique_ptr<TGrid> readBenchPuzzle(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path;
        return nullptr;
    }
    platform::setNoticeSink([](const platform::Notice &notice) {
        std::fprintf(stderr, "%s\n", qPrintable(notice.text));
    });
    std::unique_ptr<TGrid> grid;
    try {
        TStreamReader in(file.readAll());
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
