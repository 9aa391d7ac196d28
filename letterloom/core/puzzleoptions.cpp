#include "puzzleoptions.h"

#include "platform/error.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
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
    const std::optional<QByteArray> bytes = file.readWhole();
    if (!bytes)
        fail("%1 cannot be read: %2", file.errorString());
    return QImage::fromData(*bytes);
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
