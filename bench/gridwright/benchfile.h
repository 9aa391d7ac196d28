#pragma once

// Copying a file the benchmarks are given the way the program reads a file
// of its kind, so that they refuse what the program refuses.

#include "platform/regularfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Copies Source to Target piece by piece, reading no more than MaxSize bytes
// of it and only when it is a regular file: a FIFO, a device or a file that
// reads without end is refused instead of waited on or copied for ever.
// Returns the reason it failed, naming the file ("SOURCE: reason"), or
// nothing; a failed copy leaves no Target.
inline QString copyBenchFile(const QString &Source, const QString &Target, qint64 MaxSize)
{
    platform::RegularFile in(Source, MaxSize);
    if (!in.open(QIODevice::ReadOnly))
        return Source + QStringLiteral(": ") + in.errorString();
    QFile out(Target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Target + QStringLiteral(": ") + out.errorString();
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0 || in.readFailed()) {
            out.remove();
            return Source + QStringLiteral(": ") + in.errorString();
        }
        if (read == 0)
            break;
        if (out.write(block.constData(), read) != read) {
            const QString reason = out.errorString();
            out.remove();
            return Target + QStringLiteral(": ") + reason;
        }
    }
    if (!out.flush()) {
        const QString reason = out.errorString();
        out.remove();
        return Target + QStringLiteral(": ") + reason;
    }
    return {};
}
