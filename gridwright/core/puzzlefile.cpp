/*
 * Reads and writes the puzzle file: a header of magic number, two version numbers and the grid
 * size, then the grid's properties, its two fonts, word lists, clue format, numbering, texts, one
 * record per square with its clues and clue-square data, and the picture records. Each
 * ReadFromStream mirrors the matching WriteToStream field for field. Values that later arithmetic
 * or indexing depends on, such as grid size, percentages, square sizes, zoom, font sizes, links
 * and arrows, are range-checked as they are read. TGrid::ReadFromStream starts where
 * ReadPuzzleHeader stops, after the grid size, and reads one record per square the grid already
 * holds.
 */
#include "puzzlefile.h"

#include "clue.h"
#include "grid.h"
#include "gridproperties.h"
#include "pasteimage.h"
#include "puzzlestream.h"

#include "platform/codepage.h"
#include "platform/notice.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// Bits of the square record's options byte, decoded into FormatInSolution, BlankInPuzzle and
// NoNumber.
enum SquareOptions : std::uint8_t {
    soFormatInSolution = 1,
    soBlankInPuzzle = 2,
    soNoNumber = 4,
};

// Bits of a font record's style byte.
enum FontStyle : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// The number of values each stored enum may take, passed to readEnum as its bound.
constexpr int SymmetryCount = 5;
constexpr int BlockTypeCount = 2;
constexpr int LabelStyleCount = 3;
constexpr int NumberingCount = 4;
constexpr int ClueNumberingCount = 4;
constexpr int FillOptimisationCount = 4;
constexpr int SquareTypeCount = 5;
constexpr int CodeTableSize = 255;
// The smallest SquareRecord: flags, options, letter, type, two bars, starts.
constexpr int MinSquareRecordSize = 7;

// Both conversions use the default code page, not a font's character set; they serve list and
// database names.
QByteArray toBytes(const QString &text)
{
    return QByteArray::fromStdString(platform::defaultCodePage().fromQString(text));
}

QString fromBytes(const QByteArray &bytes)
{
    return platform::defaultCodePage().toQString(bytes);
}

void writeColor(TStreamWriter &out, TColor color)
{
    out.writeUInt32(color);
}

TColor readColor(TStreamReader &in)
{
    return in.readUInt32();
}

bool inGridOrEnd(std::int32_t col, std::int32_t row, int cols, int rows)
{
    // (0,0) is accepted as well as any square inside the grid: in a 15 by 15 grid (0,0) and (15,1)
    // pass but (0,3) and (16,1) fail.
    return (col == 0 && row == 0) || (col >= 1 && col <= cols && row >= 1 && row <= rows);
}

void readClueFormat(TStreamReader &in, TClueFormat &format)
{
    // Two int32 values, then six single bytes, in the order writeClueFormat writes them.
    format.NumberSpacing = in.readInt32();
    format.ClueSpacing = in.readInt32();
    format.BoldNumbers = in.readByte();
    format.RightAligned = in.readByte();
    format.WithPeriod = in.readByte();
    format.HeadingStyle = in.readByte();
    format.CentredHeadings = in.readByte();
    format.SolutionLengths = in.readByte();
}

void writeClueFormat(TStreamWriter &out, const TClueFormat &format)
{
    out.writeInt32(format.NumberSpacing);
    out.writeInt32(format.ClueSpacing);
    out.writeByte(format.BoldNumbers);
    out.writeByte(format.RightAligned);
    out.writeByte(format.WithPeriod);
    out.writeByte(format.HeadingStyle);
    out.writeByte(format.CentredHeadings);
    out.writeByte(format.SolutionLengths);
}

void readFillSettings(TStreamReader &in, TFillSettings &settings)
{
    settings.MinScore = in.readInt32();
    // Optimisation is written as a single byte and read back bounded by FillOptimisationCount.
    settings.Optimisation = in.readEnum(FillOptimisationCount);
    settings.WeakThemeOnly = in.readByte();
    settings.Pangrammatic = in.readByte();
}

void writeFillSettings(TStreamWriter &out, const TFillSettings &settings)
{
    out.writeInt32(settings.MinScore);
    out.writeByte(settings.Optimisation);
    out.writeByte(settings.WeakThemeOnly);
    out.writeByte(settings.Pangrammatic);
}

} // namespace

void WritePuzzleHeader(TStreamWriter &out)
{
    // Both version slots get the current version; ReadPuzzleHeader refuses a file only when both
    // exceed its own.
    out.writeUInt32(PuzzleFileMagic);
    out.writeInt32(PuzzleFileVersion);
    out.writeInt32(PuzzleFileVersion);
}

void CheckPuzzleFileSize(qint64 size, const QString &refused, const QString &caption)
{
    // A size equal to MaxPuzzleFileBytes is still allowed; above it, the message shows the size
    // with the locale's digit grouping, such as 1,234,567 in English.
    if (size <= MaxPuzzleFileBytes)
        return;
    // One arg() for all: a name may hold a "%1" of its own.
    throw platform::Error(
        QStringLiteral("%1. %2: the puzzle would take %3 bytes, more than can be opened again.")
            .arg(refused, platform::fileTooLargeMessage(MaxPuzzleFileBytes),
                 QStringLiteral("%L1").arg(size)),
        caption);
}

QSize ReadPuzzleHeader(TStreamReader &in)
{
    // The length test comes first, so a file shorter than four bytes is reported as not a
    // Gridwright file.
    if (in.remaining() < 4 || in.readUInt32() != PuzzleFileMagic)
        throw EPuzzleFormatError(QStringLiteral("Not a valid Gridwright file"));
    const std::int32_t first = in.readInt32();
    const std::int32_t second = in.readInt32();
    // A file is refused only when both version numbers are newer than this program's; one newer
    // and one not is still read.
    if (first > PuzzleFileVersion && second > PuzzleFileVersion)
        throw EPuzzleFormatError(QStringLiteral("File needs a higher version of Gridwright"));
    const std::int32_t cols = in.readInt32();
    const std::int32_t rows = in.readInt32();
    // No puzzle is made larger, and a grid of millions of squares would
    // hold the program for minutes.
    if (cols < 1 || rows < 1 || cols > MaxPuzzleSize || rows > MaxPuzzleSize)
        throw EReadError("grid size out of range");
    // Every square has its record in the file, so no size can ask for more
    // squares than the file could hold.
    const qint64 records = (in.remaining() - GridPropertiesSize) / MinSquareRecordSize;
    // Dividing instead of multiplying cols by rows avoids overflow: with 700 bytes left after the
    // properties, 100 records fit, so 10 rows allow at most 10 columns. A file too short for the
    // properties gives a count of zero or less and is refused.
    if (cols > records / rows)
        throw EReadError("grid size does not fit the file");
    return QSize(cols, rows);
}

TFontRecord TFontRecord::fromFont(const QFont &font, TColor color, std::int32_t charSet,
                                  std::int32_t storedSize)
{
    TFontRecord record;
    const platform::CodePage codePage(platform::CodePage::fromCharSet(charSet));
    // The family is encoded in the record's own character set and cut to MaxFontNameLength bytes,
    // the same limit ReadFromStream and WriteToStream apply.
    record.Name
        = QByteArray::fromStdString(codePage.fromQString(font.family())).left(MaxFontNameLength);
    record.Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
        | (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    record.Color = color;
    record.CharSet = charSet;
    // A font sized in pixels (the letter font follows the cell size) keeps
    // the size it was stored with, else its size at the standard screen
    // resolution.
    if (font.pointSize() > 0)
        record.Size = font.pointSize();
    else if (storedSize > 0)
        record.Size = storedSize;
    else
        record.Size = (std::max(font.pixelSize(), 0) * 72 + 48) / 96;
    // Example for the last case: a 17-pixel font with no stored size is recorded as (17 * 72 + 48)
    // / 96 = 13 points, rounded to the nearest point.
    return record;
}

// A Size of zero or less, such as a pixel height from an older file, leaves the font's current
// size alone; the family is decoded with the record's own character set.
void TFontRecord::applyTo(QFont &font) const
{
    const platform::CodePage codePage(platform::CodePage::fromCharSet(CharSet));
    font.setFamily(codePage.toQString(Name));
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    if (Size > 0)
        font.setPointSize(Size);
}

void TFontRecord::ReadFromStream(TStreamReader &in)
{
    // The length byte is checked against the same limit WriteToStream truncates to.
    const int n = in.readByte();
    if (n > MaxFontNameLength)
        throw EReadError("font name too long");
    Name = in.readBytes(n);
    Style = in.readByte();
    Color = readColor(in);
    CharSet = in.readInt32();
    // A size no font can have is damage, and would overflow the arithmetic
    // that turns points into twips and pixels. A negative size is a height
    // in pixels, as older files may hold.
    Size = in.readInt32In(-MaxFontPointSize, MaxFontPointSize);
}

void TFontRecord::WriteToStream(TStreamWriter &out) const
{
    // The name is cut again here so the length byte always matches the bytes written, whatever
    // Name holds.
    const QByteArray name = Name.left(MaxFontNameLength);
    out.writeByte(std::uint8_t(name.size()));
    out.writeBytes(name);
    out.writeByte(Style);
    writeColor(out, Color);
    out.writeInt32(CharSet);
    out.writeInt32(Size);
}

int PuzzleCellSize(int dpi, std::int32_t squareSize, std::int32_t zoom, int cols, int rows)
{
    qint64 size = 0;
    // The size is dpi * squareSize * zoom / 254000, so 96 dpi, squareSize 1000 and zoom 100 give
    // 9,600,000 / 254000 = 37 pixels. An overflowing product saturates: to 0 when squareSize and
    // zoom differ in sign, else to the largest value.
    if (__builtin_mul_overflow(qint64(dpi) * squareSize, qint64(zoom), &size))
        size = (squareSize < 0) != (zoom < 0) ? 0 : std::numeric_limits<qint64>::max();
    size /= 254000;
    // No widget can be larger than 2^24 - 1 pixels.
    constexpr qint64 largestWidget = (1 << 24) - 1;
    // The cap keeps cols or rows cells within the widget limit: with 15 columns it is 16777215 /
    // 15 - 1 = 1118480; the result is never below 1.
    const qint64 largest = std::max<qint64>(1, largestWidget / std::max({ cols, rows, 1 }) - 1);
    return int(std::clamp<qint64>(size, 1, largest));
}

QString ResolveClueDatabaseName(const QString &stored, const QString &programDir)
{
    if (stored.isEmpty())
        return {};
    // Written on either system: both separators mean a folder.
    QString name = stored;
    // Backslashes become slashes first, so both separators count in the tests below.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only names ending in .CDB, in any case, and holding no NUL character are accepted; any other
    // yields an empty name.
    if (!name.endsWith(QStringLiteral(".CDB"), Qt::CaseInsensitive) || name.contains(QChar(0)))
        return {};
    // A bare name such as CLUES.CDB resolves to programDir/CLUES.CDB.
    if (!name.contains(QLatin1Char('/')))
        return QDir(programDir).filePath(name);
    // A folder part names the file as it was opened, which is always a full
    // path; anything else would resolve against whatever folder is current.
    if (!QDir::isAbsolutePath(name) || QFileInfo(name).fileName().isEmpty())
        return {};
    // A folder path must be absolute and end in a file name; it is returned cleaned, so
    // /data/./x.cdb becomes /data/x.cdb.
    return QDir::cleanPath(name);
}

// The counterpart of ResolveClueDatabaseName: a file in the program folder, compared
// case-insensitively after cleaning both paths, is stored by bare name, any other by the name
// given.
QString StoredClueDatabaseName(const QString &fileName, const QString &programDir)
{
    if (fileName.isEmpty())
        return {};
    const QFileInfo info(fileName);
    const QString dir = QDir::cleanPath(info.absolutePath());
    if (!programDir.isEmpty()
        && dir.compare(QDir::cleanPath(QDir(programDir).absolutePath()), Qt::CaseInsensitive) == 0)
        return info.fileName();
    return fileName;
}

void TClue::ReadFromStream(TStreamReader &in, int cols, int rows)
{
    PlainText = in.readBool();
    Text = in.readString();
    Format = in.readString();
    Explanation = in.readString();
    // Link is dropped before the flag is read, so a clue whose record has no link never keeps an
    // earlier one.
    Link.reset();
    if (!in.readBool())
        return;
    auto link = std::make_unique<TLink>();
    link->NextCol = in.readInt32();
    link->NextRow = in.readInt32();
    link->PrevCol = in.readInt32();
    link->PrevRow = in.readInt32();
    // The two direction flags are each bounded to two values.
    link->PrevAcross = in.readEnum(2);
    link->NextAcross = in.readEnum(2);
    // The new link is attached only after both positions pass, so a throw leaves Link null.
    if (!inGridOrEnd(link->NextCol, link->NextRow, cols, rows)
        || !inGridOrEnd(link->PrevCol, link->PrevRow, cols, rows))
        throw EReadError("link outside the grid");
    link->NumberText = in.readString();
    Link = std::move(link);
}

void TClue::WriteToStream(TStreamWriter &out) const
{
    out.writeBool(PlainText);
    out.writeString(Text);
    out.writeString(Format);
    out.writeString(Explanation);
    out.writeBool(bool(Link));
    if (!Link)
        return;
    out.writeInt32(Link->NextCol);
    out.writeInt32(Link->NextRow);
    out.writeInt32(Link->PrevCol);
    out.writeInt32(Link->PrevRow);
    out.writeByte(Link->PrevAcross);
    out.writeByte(Link->NextAcross);
    out.writeString(Link->NumberText);
}

void TSquare::ReadFromStream(TStreamReader &in)
{
    // The count before the new bytes is taken first so the grid's ArrowCount changes by exactly
    // what this record changes continuationCount().
    const int oldArrows = continuationCount();
    Flags = in.readByte();
    const std::uint8_t options = in.readByte();
    FormatInSolution = options & soFormatInSolution;
    BlankInPuzzle = options & soBlankInPuzzle;
    NoNumber = options & soNoNumber;
    Letter = char(in.readByte());
    SquareType = TSquareType(in.readEnum(SquareTypeCount));
    LeftBar = in.readBool();
    TopBar = in.readBool();
    WordStarts = in.readByte();
    Grid->ArrowCount += continuationCount() - oldArrows;
    // The format block is present only when the record's own flags say so; its third byte is
    // padding, written as zero.
    if (Flags & sfOwnFormat) {
        Italic = in.readBool();
        Bold = in.readBool();
        in.skip(1);
        BackgroundColor = readColor(in);
        TextColor = readColor(in);
        // Only the three low-order bytes are stored; the high-order byte is
        // the one a new square starts with.
        const QByteArray low = in.readBytes(3);
        // Example: a BlockColor of 0xAA000000 with stored bytes 11 22 33 (hex) becomes 0xAA332211.
        BlockColor = (BlockColor & 0xFF000000u) | std::uint8_t(low[0])
            | (std::uint32_t(std::uint8_t(low[1])) << 8)
            | (std::uint32_t(std::uint8_t(low[2])) << 16);
    }
    // Both clues are dropped first, so only the clues this record flags remain.
    AcrossClue.reset();
    DownClue.reset();
    if (Flags & sfAcrossClue) {
        AcrossClue = std::make_unique<TClue>();
        AcrossClue->ReadFromStream(in, Grid->Cols, Grid->Rows);
    }
    if (Flags & sfDownClue) {
        DownClue = std::make_unique<TClue>();
        DownClue->ReadFromStream(in, Grid->Cols, Grid->Rows);
    }
}

void TSquare::WriteToStream(TStreamWriter &out) const
{
    // A flag without its clue would promise a record that is not there.
    std::uint8_t flags = Flags & ~(sfAcrossClue | sfDownClue);
    if (AcrossClue)
        flags |= sfAcrossClue;
    if (DownClue)
        flags |= sfDownClue;
    out.writeByte(flags);
    // The three option flags are packed into one byte with the same bit values ReadFromStream
    // tests.
    out.writeByte((FormatInSolution ? soFormatInSolution : 0)
                  | (BlankInPuzzle ? soBlankInPuzzle : 0) | (NoNumber ? soNoNumber : 0));
    out.writeByte(std::uint8_t(Letter));
    out.writeByte(SquareType);
    out.writeBool(LeftBar);
    out.writeBool(TopBar);
    out.writeByte(WordStarts);
    if (flags & sfOwnFormat) {
        out.writeBool(Italic);
        out.writeBool(Bold);
        // Padding byte, skipped on reading.
        out.writeByte(0);
        writeColor(out, BackgroundColor);
        writeColor(out, TextColor);
        // Only the low three bytes of BlockColor go out, least significant first; the top byte is
        // not stored.
        out.writeByte(BlockColor & 0xFF);
        out.writeByte((BlockColor >> 8) & 0xFF);
        out.writeByte((BlockColor >> 16) & 0xFF);
    }
    if (AcrossClue)
        AcrossClue->WriteToStream(out);
    if (DownClue)
        DownClue->WriteToStream(out);
}

void TClueSquare::ReadFromStream(TStreamReader &in)
{
    ArrowSet = in.readUInt16();
    // Any bit at ArrowTypeCount or above names no arrow and makes the record invalid.
    if (ArrowSet >> ArrowTypeCount)
        throw EReadError("unknown arrow");
    RightOffset = in.readInt32();
    LeftOffset = in.readInt32();
    ReadStringList(AClueLines, in);
}

void TClueSquare::WriteToStream(TStreamWriter &out) const
{
    out.writeUInt16(ArrowSet);
    out.writeInt32(RightOffset);
    out.writeInt32(LeftOffset);
    WriteStringList(AClueLines, out);
}

// Cols and Rows go first, to be read back by ReadPuzzleHeader; the rest follows in exactly the
// order ReadFromStream expects.
void TGrid::WriteToStream(TStreamWriter &out, const TPuzzleFileContext &context) const
{
    // Whoever saves marks the puzzle unmodified, once the bytes are safely
    // in the file.
    out.writeInt32(Cols);
    out.writeInt32(Rows);
    out.writeByte(Symmetry);
    writeColor(out, LineColor);
    out.writeInt32(LetterSize);
    out.writeInt32(LineWidthRatio);
    out.writeInt32(NumberSize);
    out.writeInt32(BarWidthRatio);
    out.writeInt32(PuzzleSquareSize);
    out.writeInt32(SolutionSquareSize);
    out.writeInt32(Zoom);
    out.writeBool(NoBars);
    out.writeBool(NoBlocks);
    writeColor(out, ClueSquareColor);
    writeColor(out, BlockColor);
    out.writeBool(ThickBorder);
    out.writeByte(DefaultBlockType);
    out.writeBool(SideLabels);
    out.writeByte(ColLabelStyle);
    out.writeByte(RowLabelStyle);

    out.writeString(FillBaseList);
    out.writeString(FillThemeList);
    writeFillSettings(out, FillSettings);
    out.writeString(DefaultList);
    out.writeString(Alphabet);
    // The grid font passes its stored size, so a pixel-sized letter font writes back the point
    // size it was read with; the clue font is given none.
    TFontRecord::fromFont(GridFont, GridFontColor, GridFontCharSet, GridFontSize)
        .WriteToStream(out);
    TFontRecord::fromFont(ClueFont, ClueFontColor, ClueFontCharSet).WriteToStream(out);
    out.writeBool(UseAllLists);
    // List names are stored only when the puzzle uses a chosen subset of the lists.
    if (!UseAllLists) {
        QByteArrayList names;
        for (const auto &list : PuzzleLists)
            names.append(toBytes(list.first));
        WriteStringList(names, out);
    }
    writeClueFormat(out, ClueFormat);
    out.writeString(AcrossHeading);
    out.writeString(DownHeading);
    out.writeByte(ClueNumbering);
    // The seed is written only for random clue order, and read back only then.
    if (ClueNumbering == cnRandom)
        out.writeInt32(ClueOrderSeed);
    out.writeByte(Numbering);
    out.writeByte(std::uint8_t(AcrossLetter));
    out.writeByte(std::uint8_t(DownLetter));
    out.writeString(LinkedClueText);
    // A database in the program folder is stored by bare name.
    out.writeString(toBytes(StoredClueDatabaseName(ClueDatabaseName, context.ProgramDir)));
    out.writeString(FillInText);
    out.writeString(QByteArray()); // reserved
    out.writeString(Title);
    out.writeString(Author);
    out.writeString(Copyright);
    out.writeString(Description);
    WriteStringList(FontNames, out);
    if (Numbering == nmByLetter) {
        // A length byte and 255 bytes of storage: behind the letters stands
        // whatever the table held before.
        const QByteArray letters = CodeTable.left(CodeTableSize);
        QByteArray storage = CodeTableStorage.left(CodeTableSize);
        storage.append(CodeTableSize - storage.size(), '\0');
        // Example: with CodeTable ABC and an old storage of XYZWV, the length byte is 3 and the
        // 255 bytes begin ABCWV followed by zeros.
        storage.replace(0, letters.size(), letters);
        out.writeByte(std::uint8_t(letters.size()));
        out.writeBytes(storage);
    }
    // A clue square's record is followed by its clue-square record.
    for (const auto &square : Squares) {
        square->WriteToStream(out);
        if (square->SquareType == sqClue)
            static_cast<const TClueSquare &>(*square).WriteToStream(out);
    }
    // The picture count precedes the picture records.
    out.writeInt32(std::int32_t(Images.size()));
    for (const auto &image : Images)
        image->WriteToStream(out);
}

void TGrid::ReadFromStream(TStreamReader &in, bool readContents, bool skipProperties,
                           const TPuzzleFileContext &context)
{
    // With skipProperties the fixed block is skipped and the four strings and fill settings are
    // read and discarded, leaving the grid's own values untouched; the stream ends up at the same
    // position either way.
    if (skipProperties) {
        in.skip(GridPropertiesSize);
        in.readString();
        in.readString();
        TFillSettings ignored;
        readFillSettings(in, ignored);
        in.readString();
        in.readString();
    } else {
        SetSymmetry(TSymmetry(in.readEnum(SymmetryCount)));
        LineColor = readColor(in);
        // Percentages of the square; anything else is damage, and would
        // overflow the size arithmetic.
        LetterSize = in.readInt32In(0, 100);
        LineWidthRatio = in.readInt32In(0, 100);
        NumberSize = in.readInt32In(0, 100);
        BarWidthRatio = in.readInt32In(0, 100);
        // As the Grid Properties dialog allows them: the sizes of every
        // picture, print and screen grid follow from them.
        PuzzleSquareSize = in.readInt32In(SquareSizeRange.Min, SquareSizeRange.Max);
        SolutionSquareSize = in.readInt32In(SquareSizeRange.Min, SquareSizeRange.Max);
        Zoom = in.readInt32In(ZoomRange.Min, ZoomRange.Max);
        NoBars = in.readBool();
        NoBlocks = in.readBool();
        SetClueSquareColor(readColor(in));
        BlockColor = readColor(in);
        ThickBorder = in.readBool();
        // The square actions of the mouse follow the block type.
        SetDefaultBlockType(TBlockType(in.readEnum(BlockTypeCount)));
        SideLabels = in.readBool();
        ColLabelStyle = TLabelStyle(in.readEnum(LabelStyleCount));
        RowLabelStyle = TLabelStyle(in.readEnum(LabelStyleCount));
        FillBaseList = in.readString();
        FillThemeList = in.readString();
        readFillSettings(in, FillSettings);
        DefaultList = in.readString();
        Alphabet = in.readString();
        NewCode();
    }

    // Both font records are always read so the stream advances; their character sets are taken
    // even when properties are skipped, everything else only when they are not.
    TFontRecord gridFont, clueFont;
    gridFont.ReadFromStream(in);
    clueFont.ReadFromStream(in);
    GridFontCharSet = gridFont.CharSet;
    if (!skipProperties)
        GridFontSize = gridFont.Size;
    ClueFontCharSet = clueFont.CharSet;
    if (!skipProperties) {
        gridFont.applyTo(GridFont);
        GridFontColor = gridFont.Color;
        clueFont.applyTo(ClueFont);
        ClueFontColor = clueFont.Color;
    }

    const bool useAll = in.readBool();
    if (!skipProperties) {
        UseAllLists = useAll;
        PuzzleLists.clear();
    }
    // The names are always consumed from the stream; when skipping, the loop stops at once and the
    // lists in use stay as they are.
    if (!useAll) {
        QByteArrayList names;
        ReadStringList(names, in);
        for (const QByteArray &stored : std::as_const(names)) {
            if (skipProperties)
                break;
            // Each stored name, cut to MaxListNameLength, picks the first loaded list whose name
            // matches ignoring case; a name with no loaded list is dropped.
            const QString name = fromBytes(stored).left(MaxListNameLength);
            for (const auto &list : context.WordLists) {
                if (list.first.compare(name, Qt::CaseInsensitive) == 0) {
                    PuzzleLists.append(list);
                    break;
                }
            }
        }
    }
    // A puzzle left with no list gets the first loaded one, if any are loaded.
    if (!skipProperties && PuzzleLists.isEmpty() && !context.WordLists.isEmpty())
        PuzzleLists.append(context.WordLists.first());

    TClueFormat clueFormat;
    readClueFormat(in, clueFormat);
    QByteArray acrossHeading = in.readString();
    QByteArray downHeading = in.readString();
    if (!skipProperties) {
        ClueFormat = clueFormat;
        AcrossHeading = std::move(acrossHeading);
        DownHeading = std::move(downHeading);
    }

    // Applied even when properties are skipped, because later reads depend on them: the seed and
    // the code table are present only for some values.
    ClueNumbering = TClueNumbering(in.readEnum(ClueNumberingCount));
    if (ClueNumbering == cnRandom)
        ClueOrderSeed = in.readInt32();
    Numbering = TNumbering(in.readEnum(NumberingCount));

    // All of these are read before any is stored, so skipping still moves past them.
    const char acrossLetter = char(in.readByte());
    const char downLetter = char(in.readByte());
    QByteArray linkedClueText = in.readString();
    const QString database = fromBytes(in.readString());
    QByteArray fillInText = in.readString();
    if (!skipProperties) {
        AcrossLetter = acrossLetter;
        DownLetter = downLetter;
        LinkedClueText = std::move(linkedClueText);
        FillInText = std::move(fillInText);
        ClueDatabaseName = ResolveClueDatabaseName(database, context.ProgramDir);
        // A stored name that does not resolve is reported, and the puzzle keeps no database name.
        if (ClueDatabaseName.isEmpty() && !database.isEmpty())
            platform::notify(QStringLiteral("Could not open clue database"),
                             QStringLiteral("File Open"));
        // Without an OpenClueDatabase callback the current database object is left untouched.
        if (context.OpenClueDatabase) {
            ClueDatabase.reset();
            if (!ClueDatabaseName.isEmpty()) {
                ClueDatabase = context.OpenClueDatabase(ClueDatabaseName);
                // The failure was reported; the puzzle holds no database
                // now, so a save does not name one it could not open.
                if (!ClueDatabase)
                    ClueDatabaseName.clear();
            }
        }
    }
    in.readString(); // reserved

    // Without readContents the read ends after the reserved string, and titles, squares and
    // pictures are not changed.
    if (readContents) {
        Title = in.readString();
        Author = in.readString();
        Copyright = in.readString();
        Description = in.readString();
        ReadStringList(FontNames, in);
        if (Numbering == nmByLetter) {
            const int n = in.readByte();
            // All 255 bytes are kept as CodeTableStorage so WriteToStream can write back what lay
            // behind the letters; CodeTable is just the first n.
            CodeTableStorage = in.readBytes(CodeTableSize);
            CodeTable = CodeTableStorage.left(n);
        }
        // One record per square the grid holds, in Squares order, so the grid must already have
        // the size the header gave.
        for (std::size_t i = 0; i < Squares.size(); ++i) {
            TSquare *square = Squares[i].get();
            // Only a record can make a clue square.
            if (square->SquareType == sqClue)
                square = ConvertToSquare(square);
            square->ReadFromStream(in);
            // The bars just read are the pattern's: the clue square keeps them.
            if (square->SquareType == sqClue)
                static_cast<TClueSquare *>(ConvertKeepingBars(*square, true))->ReadFromStream(in);
        }
        // The arrows of the pictures being replaced come off ArrowCount before they go, and each
        // new picture with an arrow adds one back.
        for (const auto &image : Images)
            ArrowCount -= image->ArrowType != atNone ? 1 : 0;
        Images.clear();
        // An image record has at least 44 bytes.
        const std::int32_t count = in.readCount(44);
        for (std::int32_t i = 0; i < count; ++i) {
            auto image = std::make_unique<TPasteImage>();
            image->ReadFromStream(in, Cols, Rows);
            if (image->ArrowType != atNone)
                ++ArrowCount;
            Images.push_back(std::move(image));
        }
    }
    // Called whether or not contents were read.
    FontNamesChange();

    if (!skipProperties) {
        // Roman numerals are only kept for up to 16 columns or rows.
        if (ColLabelStyle == lsRoman && Cols > 16)
            ColLabelStyle = lsNumbers;
        if (RowLabelStyle == lsRoman && Rows > 16)
            RowLabelStyle = lsNumbers;
        // The cursor goes to the first square that is not covered.
        HomeCursor();
    }
}
