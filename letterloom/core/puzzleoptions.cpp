#include "puzzleoptions.h"

#include "platform/error.h"
#include "platform/jpegpicture.h"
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
    // A JPEG is read under the bound on its scans, and refused when cut
    // short or damaged.
    QString why;
    QImage picture = platform::readPicture(reader, *bytes, &why);
    if (picture.isNull())
        fail("%1 cannot be read as a picture: %2", why);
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
