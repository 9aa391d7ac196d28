#include "puzzleoptions.h"

#include "platform/decodedimage.h"
#include "platform/error.h"
#include "platform/regularfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

TypeOptions typeOptions(PuzzleType type)
{
    TypeOptions t;
    t.createCaption = QStringLiteral("Create Puzzle");
    t.showPuzzleCaption = QStringLiteral("Show Puzzle");
    switch (type) {
    case PuzzleType::WordSearch:
        t.allowOrphansEnabled = true;
        t.allowOrphansCaption = QStringLiteral("Allow Reverse Orientation");
        t.arrayDimText = QStringLiteral("15");
        t.arrayDimEnabled = t.wordCountEnabled = t.createEnabled = true;
        break;
    case PuzzleType::Crossword:
        t.backgroundEnabled = true;
        t.allowOrphansEnabled = true;
        t.allowOrphansCaption = QStringLiteral("Allow Orphans");
        t.arrayDimText = QStringLiteral("25");
        t.arrayDimEnabled = t.wordCountEnabled = t.createEnabled = true;
        break;
    case PuzzleType::Match:
        t.wordCountEnabled = t.createEnabled = true;
        break;
    case PuzzleType::Quiz:
        t.wordCountEnabled = t.createEnabled = true;
        t.createCaption = QStringLiteral("Create Quiz");
        t.showPuzzleCaption = QStringLiteral("Show Quiz");
        break;
    case PuzzleType::List:
        t.createCaption = QStringLiteral("Create List");
        t.showPuzzleEnabled = true;
        t.showPuzzleCaption = QStringLiteral("Show List");
        break;
    }
    return t;
}

namespace {

// What a walk over a JPEG file's markers found before any of it is decoded.
struct JpegScans
{
    int scans = 0;
    // The file ends, with its end marker, after its last scan.
    bool whole = false;
};

// Counts the scans (SOS segments) of the JPEG in bytes, each of which its
// decoder makes a pass over every pixel for, and sees whether the file ends
// as a JPEG does. Goes once over the bytes; stops counting past enough.
JpegScans walkJpeg(const QByteArray &bytes, int enough)
{
    JpegScans found;
    const auto byteAt = [&bytes](qsizetype i) { return quint8(bytes.at(i)); };
    qsizetype i = 2; // past the start of image marker
    while (found.scans <= enough) {
        // A marker: 0xFF, perhaps more 0xFF as fill, and its code.
        if (i >= bytes.size() || byteAt(i) != 0xff)
            return found;
        while (i < bytes.size() && byteAt(i) == 0xff)
            ++i;
        if (i >= bytes.size())
            return found;
        const quint8 code = byteAt(i++);
        if (code == 0xd9) { // end of image
            found.whole = true;
            return found;
        }
        if (code == 0x01 || (code >= 0xd0 && code <= 0xd7))
            continue; // markers without a segment
        if (i + 2 > bytes.size())
            return found;
        const int length = (byteAt(i) << 8) | byteAt(i + 1);
        if (length < 2 || i + length > bytes.size())
            return found;
        i += length;
        if (code != 0xda)
            continue;
        ++found.scans;
        // The scan's coded data runs to the next marker: 0xFF followed by a
        // code other than 0 (a coded 0xFF) or a restart marker.
        for (;;) {
            i = bytes.indexOf('\xff', i);
            if (i < 0)
                return found;
            qsizetype next = i + 1;
            while (next < bytes.size() && byteAt(next) == 0xff)
                ++next;
            if (next >= bytes.size())
                return found;
            if (byteAt(next) != 0 && (byteAt(next) < 0xd0 || byteAt(next) > 0xd7))
                break;
            i = next + 1;
        }
    }
    return found;
}

} // namespace

QImage readBackgroundPicture(const QString &path)
{
    // Worded as the list readers word it.
    const auto fail = [&path](const char *what, const QString &reason) {
        throw platform::Error(QCoreApplication::translate("PuzzleOptions", what).arg(path, reason),
                              QStringLiteral("Letterloom"));
    };
    platform::RegularFile file(path, platform::MaxWholeFileBytes);
    if (!file.open(QIODevice::ReadOnly))
        fail("%1 cannot be opened: %2", file.errorString());
    std::optional<QByteArray> bytes = file.readWhole();
    if (!bytes)
        fail("%1 cannot be read: %2", file.errorString());
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        fail("%1 cannot be read as a picture: %2", reader.errorString());
    // A JPEG is decoded in as many passes as it has scans, and one cut short
    // is decoded all the same, grey where its bytes are missing: both are
    // judged from the markers first.
    if (reader.format() == "jpeg") {
        const JpegScans jpeg = walkJpeg(*bytes, MaxPictureScans);
        if (jpeg.scans > MaxPictureScans)
            fail("%1 cannot be read as a picture: %2",
                 QCoreApplication::translate("PuzzleOptions",
                                             "in more than %1 scans it would take too long to read")
                     .arg(MaxPictureScans));
        if (!jpeg.whole)
            fail("%1 cannot be read as a picture: %2",
                 QCoreApplication::translate("PuzzleOptions", "it is cut short"));
    }
    // The size the file gives is judged before a pixel is decoded, so that
    // a small file cannot claim more memory than a picture may take. One
    // that gives none is still held to the reader's own allocation limit.
    const QSize size = reader.size();
    // A reader that could not read the header may give a format that is
    // none, which the table of formats does not hold.
    const QImage::Format format = reader.imageFormat();
    const qint64 bytesPerPixel = format > QImage::Format_Invalid && format < QImage::NImageFormats
        ? qMax(4, QImage::toPixelFormat(format).bitsPerPixel() / 8)
        : 4;
    if (size.isValid() && qint64(size.width()) * size.height() * bytesPerPixel > MaxPictureBytes)
        fail("%1 cannot be read as a picture: %2",
             QCoreApplication::translate("PuzzleOptions", "at %1 \u00D7 %2 pixels it is too large")
                 .arg(size.width())
                 .arg(size.height()));
    QString error;
    QImage picture = platform::imageFromData(*bytes, reader.format().constData(), &error);
    if (picture.isNull())
        fail("%1 cannot be read as a picture: %2", error);
    return picture;
}

double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    return m.captured(0).trimmed().toDouble();
}

QString validateMaxWordCount(const QString &text, int wordCount)
{
    QString result = text;
    if (leadingNumber(result) > wordCount)
        result = QString::number(wordCount);
    if (leadingNumber(result) < 1)
        result = QStringLiteral("1");
    return result;
}

std::optional<int> parseArrayDim(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > MaxArrayDim)
        return std::nullopt;
    return n;
}

QString arrayDimError()
{
    return QStringLiteral("The maximum number of cells across must be a whole number from 1 to %1.")
        .arg(MaxArrayDim);
}

void Tilepaper(QPainter &picture, const QSize &pictureSize, const QImage &tile)
{
    // A missing or empty picture would never advance the loops.
    if (tile.isNull() || tile.width() <= 0 || tile.height() <= 0)
        return;
    for (int x = 0; x <= pictureSize.width(); x += tile.width()) {
        for (int y = 0; y <= pictureSize.height(); y += tile.height())
            picture.drawImage(QPoint(x, y), tile);
    }
}
