/*
 * Loads and saves the page headers file, a string list of exactly three RTF headers in TopLeft,
 * TopRight, Main order. A missing file gives empty headers with no notice. A file that cannot be
 * opened, or whose list does not read as exactly three, is reported in a notice and also gives
 * empty headers. Writing goes through writeFileInPlace and passes its error on under this dialog's
 * caption.
 */
#include "pageheaders.h"

#include "gridwright/core/puzzlestream.h"
#include "gridwright/core/savefile.h"

#include <platform/error.h>

#include <platform/notice.h>
#include <platform/regularfile.h>

#include <QDir>
#include <QFileInfo>

namespace {

const QString Caption = QStringLiteral("Page Headers");
constexpr int HeaderCount = 3;

} // namespace

TPageHeaders ReadPageHeaders(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    platform::RegularFile file(path, platform::MaxWholeFileBytes);
    std::optional<QByteArray> bytes;
    // A failed open or a failed whole read leaves bytes empty, and both are reported the same way.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readWhole();
    if (!bytes) {
        platform::notify(QStringLiteral("Cannot open file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()),
                         Caption, platform::NoticeIcon::Warning);
        return {};
    }
    try {
        TStreamReader in(*bytes);
        QByteArrayList list;
        ReadStringList(list, in);
        // Bytes left over after the list count as damage too.
        if (list.size() != HeaderCount || in.remaining() != 0)
            throw EReadError("not three headers");
        return { list[0], list[1], list[2] };
    } catch (const EReadError &) {
        platform::notify(QStringLiteral("The page headers file \"%1\" is damaged; the headers "
                                        "start empty.")
                             .arg(QDir::toNativeSeparators(path)),
                         Caption, platform::NoticeIcon::Warning);
        return {};
    }
}

QByteArray PageHeadersBytes(const TPageHeaders &headers)
{
    QByteArray bytes;
    TStreamWriter out(bytes);
    WriteStringList({ headers.TopLeft, headers.TopRight, headers.Main }, out);
    return bytes;
}

void WritePageHeaders(const QString &path, const TPageHeaders &headers)
{
    try {
        writeFileInPlace(path, PageHeadersBytes(headers));
    } catch (const platform::Error &e) {
        // The message is kept as it was, with this dialog's caption.
        throw platform::Error(e.message(), Caption);
    }
}
