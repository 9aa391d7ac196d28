#pragma once

#include "platform/jpegpicture.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QPainter;

enum class PuzzleType { WordSearch, Crossword, Match, Quiz, List };

// How the crossword picture shows the background picture.
enum class BackgroundMode { Tile, UpperLeft, Center };

// What choosing a puzzle type does to the main window's controls. A value
// left empty leaves the control as it is.
struct TypeOptions
{
    // The background frame and everything in it.
    bool backgroundEnabled = false;
    bool allowOrphansEnabled = false;
    // Caption of the check box; choosing the type also checks it.
    std::optional<QString> allowOrphansCaption;
    std::optional<QString> arrayDimText;
    // ArrayDim and MaxCellsLabel.
    bool arrayDimEnabled = false;
    // MaxWordCount, WCFrame and MaxWordsLabel.
    bool wordCountEnabled = false;
    bool createEnabled = false;
    QString createCaption;
    bool showPuzzleEnabled = false;
    QString showPuzzleCaption;
    bool showKeyEnabled = false;
};

TypeOptions typeOptions(PuzzleType type);

// The options of the main window that the generators and the crossword
// picture read.
struct PuzzleOptions
{
    PuzzleType type = PuzzleType::Crossword;
    bool allowOrphans = true;
    int maxWordCount = 1;
    int arrayDim = 25;
    BackgroundMode backgroundMode = BackgroundMode::Center;
    QColor backgroundColor = QColor(64, 64, 64);
    QImage backgroundPicture;
    QString title;
};

// The most memory a background picture may take decoded: a photograph of
// some 30 million pixels, far more than the largest crossword shows.
constexpr qint64 MaxPictureBytes = qint64(128) << 20;

// The most scans a JPEG background picture may have (jpegpicture.h): in
// this many the largest picture (MaxPictureBytes) is read in about a second.
constexpr int MaxPictureScans = platform::MaxJpegScans;

// The background picture in a file the user chose. The file is read through
// the bounded reader, so that a device or a file without end is refused; one
// that cannot be opened or read, holds no picture that can be read, a
// picture too large to hold (MaxPictureBytes), or a JPEG cut short,
// damaged or in more than MaxPictureScans scans, throws platform::Error with
// the reason.
QImage readBackgroundPicture(const QString &path);

// The number at the start of text as the generators read it ("12abc" is 12,
// "" and "abc" are 0).
double leadingNumber(const QString &text);

// MaxWordCount after validation: above wordCount it becomes wordCount, then
// below 1 it becomes "1"; any other text stays as typed.
QString validateMaxWordCount(const QString &text, int wordCount);

// Cells across (and down) of a grid: a whole number from 1 to MaxArrayDim,
// which keeps the crossword's 2 x N x N within 16 bits.
constexpr int MaxArrayDim = 127;
std::optional<int> parseArrayDim(const QString &text);
QString arrayDimError();

// Covers the whole of picture with copies of tile at its own size, from the
// top left corner.
void Tilepaper(QPainter &picture, const QSize &pictureSize, const QImage &tile);
