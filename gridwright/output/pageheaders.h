#pragma once

#include <QByteArray>
#include <QString>

// The three page headers as the rich edits stream them out (RTF), in the
// order the page headers file keeps them.
struct TPageHeaders
{
    QByteArray TopLeft;
    QByteArray TopRight;
    QByteArray Main;

    bool operator==(const TPageHeaders &) const = default;
};

// The headers of the page headers file: empty when there is no file yet; a
// file that cannot be read, or whose record is damaged, is reported (a
// notice) and gives empty headers, none of it trusted.
TPageHeaders ReadPageHeaders(const QString &path);

// The file's bytes: a string list of exactly the three headers.
QByteArray PageHeadersBytes(const TPageHeaders &headers);

// Writes the file beside the old one and renames it into place; throws
// platform::Error when it cannot, leaving the old file whole.
void WritePageHeaders(const QString &path, const TPageHeaders &headers);
