#pragma once

// Puzzle, backup and template files: a 12-byte header and the body that the
// grid writes and reads itself.

#include <QFont>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include "cwtypes.h"

#include "platform/error.h"
#include "platform/regularfile.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class TClueDatabase;
class TStreamReader;
class TStreamWriter;
class TWordList;

constexpr std::uint32_t PuzzleFileMagic = 0x01EF44A5;
constexpr std::int32_t PuzzleFileVersion = 4;
constexpr int PuzzleFileHeaderSize = 12;
// Offset of Cols and Rows, which is all a template's size needs.
constexpr int PuzzleSizeOffset = 12;
// The grid-properties block after Cols and Rows.
constexpr int GridPropertiesSize = 48;
constexpr int MaxFontNameLength = 50;
// The largest font size a font dialog offers, in points.
constexpr int MaxFontPointSize = 1638;
constexpr int MaxListNameLength = 50;

// What reading and writing a puzzle needs of the program around it.
struct TPuzzleFileContext
{
    // The main window's word lists, in their order.
    QList<QPair<QString, TWordList *>> WordLists;
    // Where clue databases named without a folder lie.
    QString ProgramDir;
    // Opens the database a puzzle names (the one open already when another
    // puzzle holds it), or gives null after telling the user; without it
    // only the name is read.
    std::function<std::shared_ptr<TClueDatabase>(const QString &fileName)> OpenClueDatabase;
};

// Writes the header; the body follows from the grid.
void WritePuzzleHeader(TStreamWriter &out);

// The largest puzzle file the reader takes. No puzzle is written larger, or
// it could not be opened again.
constexpr qint64 MaxPuzzleFileBytes = platform::MaxWholeFileBytes;
// Throws, with what is refused ("Cannot save ...") and the reader's own
// reason, when a puzzle file of size bytes would be larger than that.
void CheckPuzzleFileSize(qint64 size, const QString &refused, const QString &caption = QString());

// A file that is no puzzle of a version this program reads. Unlike a damaged
// file, it is reported with its own message.
class EPuzzleFormatError : public platform::Error
{
public:
    using platform::Error::Error;
};

// Checks the header and reads Cols and Rows. A wrong magic or too high a
// version throws EPuzzleFormatError; a header that does not fit the file, or
// a size outside 1 to MaxPuzzleSize or larger than the file could hold,
// throws EReadError, before any window is made.
QSize ReadPuzzleHeader(TStreamReader &in);

// FontRecord: name (at most 50 bytes), style, colour, character set, size.
struct TFontRecord
{
    QByteArray Name;
    std::uint8_t Style = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    TColor Color = 0;
    std::int32_t CharSet = 0;
    std::int32_t Size = 0;

    // storedSize stands for a font sized in pixels.
    static TFontRecord fromFont(const QFont &font, TColor color, std::int32_t charSet,
                                std::int32_t storedSize = 0);
    // Name, style and size into font.
    void applyTo(QFont &font) const;
    void ReadFromStream(TStreamReader &in);
    void WriteToStream(TStreamWriter &out) const;
};

// The screen size of a square in pixels for a printed square size and zoom:
// worked out in 64 bits and kept between 1 and what a grid of that many
// squares can show.
int PuzzleCellSize(int dpi, std::int32_t squareSize, std::int32_t zoom, int cols, int rows);

// The clue-database name a puzzle file names, as a file to open: a bare name
// lies in programDir, a full path stays as it is. Empty when there is none
// or when the name is not an absolute or bare ".CDB" file name.
QString ResolveClueDatabaseName(const QString &stored, const QString &programDir);
// The name to store: the bare file name for a database in programDir.
QString StoredClueDatabaseName(const QString &fileName, const QString &programDir);
