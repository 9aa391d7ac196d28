#pragma once

#include "cwtypes.h"
#include "square.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class TClueDatabase;
class THistList;
class TPasteImage;
class TStreamReader;
class TStreamWriter;
class TWordList;
struct TImagePlacement;
struct TPuzzleFileContext;

// The values are stored in puzzle files.
enum TSymmetry : std::uint8_t {
    syNone = 0,
    syNormal = 1, // half turn
    syDual = 2, // quarter turn; square grids only
    syLeftRight = 3,
    syTopBottom = 4,
};

enum TNumbering : std::uint8_t {
    nmNormal = 0, // word starts
    nmSequential = 1, // every letter square
    nmByLetter = 2, // code number of the letter
    nmNone = 3,
};

enum TClueNumbering : std::uint8_t {
    cnNormal = 0,
    cnFirstLetter = 1,
    cnPosition = 2,
    cnRandom = 3,
};

enum TGridView : std::uint8_t {
    vmEdit = 0,
    vmPuzzle = 1,
    vmSolution = 2,
};

enum TLabelStyle : std::uint8_t {
    lsNumbers = 0,
    lsAlphabet = 1,
    lsRoman = 2,
};

enum TBlockType : std::uint8_t {
    btBlock = 0,
    btClueBlock = 1,
};

struct TFillSettings
{
    std::int32_t MinScore = 0;
    std::uint8_t Optimisation = 0;
    std::uint8_t WeakThemeOnly = 0;
    std::uint8_t Pangrammatic = 0;
};

// Layout of the printed clue lists.
struct TClueFormat
{
    std::int32_t NumberSpacing = 0; // hundredths of a millimetre
    std::int32_t ClueSpacing = 0;
    std::uint8_t BoldNumbers = 0;
    std::uint8_t RightAligned = 0;
    std::uint8_t WithPeriod = 0;
    std::uint8_t HeadingStyle = 0; // 1 bold, 2 italic, 4 underlined
    std::uint8_t CentredHeadings = 0;
    std::uint8_t SolutionLengths = 0;
};

// How the model tells whatever shows it that something changed. The model
// never paints; the grid control implements this and repaints.
class TGridObserver
{
public:
    virtual ~TGridObserver() = default;
    virtual void squareChanged(TSquare &square) { }
    // The cursor square or the typing direction changed.
    virtual void cursorMoved(QPoint pos) { }
    virtual void statusText(const QString &text) { }
    // The cell size, and with it every square's rectangle, changed.
    virtual void gridResized() { }
};

class TGrid;
using TSquareAction = void (TGrid::*)(TSquare &square);

// One puzzle: its squares, clue squares, clues and settings. A square is
// addressed by 1-based column and row (a QPoint: x the column, y the row);
// squares are held row-major, index = (col - 1) + (row - 1) * Cols, and the
// array keeps its size for the grid's whole life.
class TGrid
{
public:
    TGrid(int cols, int rows, const QString &fileName);
    ~TGrid();
    TGrid(const TGrid &) = delete;
    TGrid &operator=(const TGrid &) = delete;

    QString FileName;
    std::int32_t CellSize = 0;
    TSymmetry Symmetry = syNone;
    QPoint SelAnchor { 0, 0 }; // column 0: no anchor
    bool PuzzleView = false;
    bool MouseIsDown = false;
    std::int32_t MouseX = 0;
    std::int32_t MouseY = 0;
    std::uint8_t MouseShift = 0;
    std::int32_t LetterSize = 75;
    std::int32_t LineWidthRatio = 4;
    std::int32_t NumberSize = 24;
    std::int32_t BarWidthRatio = 20;
    // Names of the word lists this puzzle uses, each with its list (owned by
    // the main window, never by the grid).
    QList<QPair<QString, TWordList *>> PuzzleLists;
    bool UseAllLists = false;
    bool WarpMouse = false;
    TSquareAction PrimaryAction = &TGrid::MakeBlock;
    TSquareAction SecondaryAction = &TGrid::MakeClueSquare;
    TColor ClueSquareColor = clNone;
    std::int32_t RtfFontIndex = -1;
    TBlockType DefaultBlockType = btBlock;
    QByteArray RtfCharset;
    QPoint CursorPos { 1, 1 };
    std::int32_t LetterBaseline = 0;
    // Clue squares plus continuation arrows plus pictures with an arrow;
    // arrows are drawn only while it is above 0.
    std::int32_t ArrowCount = 0;
    std::int32_t ClueOrderSeed = 0;
    bool ThickBorder = false;
    TFillSettings FillSettings;
    QByteArray FillBaseList;
    QByteArray FillThemeList;
    QByteArray Title;
    QByteArray Author;
    QByteArray Copyright;
    QByteArray Description;
    QByteArray Alphabet;
    bool HashedBlocks = false;
    bool SolutionView = false;
    QByteArray CodeTable; // at most 255 letters
    TColor LineColor = 0;
    QByteArray DefaultList;
    QByteArrayList FontNames;
    QByteArray RtfFontTable;
    QFont ClueFont;
    // What a Windows font carries besides what QFont holds.
    TColor ClueFontColor = 0;
    std::int32_t ClueFontCharSet = 0;
    TColor BlockColor = 0;
    bool ClueSquareColored = false;
    bool DrawingOnScreen = true;
    bool DrawAllSquares = false;
    bool Selecting = false;
    bool Across = true;
    std::int32_t Cols = 0;
    std::int32_t Rows = 0;
    bool NoBars = false;
    bool NoBlocks = false;
    TNumbering Numbering = nmNormal;
    std::int32_t SolutionSquareSize = 700;
    std::int32_t PuzzleSquareSize = 700;
    std::int32_t Zoom = 100;
    std::int32_t LineWidth = 0;
    std::int32_t BarWidth = 0;
    bool SideLabels = false;
    TLabelStyle ColLabelStyle = lsNumbers;
    TLabelStyle RowLabelStyle = lsNumbers;
    TRect OriginRect;
    std::unique_ptr<THistList> History;
    std::vector<std::unique_ptr<TSquare>> Squares;
    bool Busy = false;
    std::int32_t YScale = 1;
    bool RoomForNumbers = false;
    TClueFormat ClueFormat;
    QByteArray AcrossHeading;
    QByteArray DownHeading;
    TClueNumbering ClueNumbering = cnNormal;
    char AcrossLetter = 0;
    char DownLetter = 0;
    QByteArray LinkedClueText;
    bool Modified = false;
    // Shared by the open puzzles that name its file; closed when the last
    // lets go.
    std::shared_ptr<TClueDatabase> ClueDatabase;
    QByteArray FillInText = "%u letter word(s)";

    // Stored with the puzzle: the letter font's character set and stored
    // point size (on screen its height follows the cell size), the clue
    // database file as opened (empty for none), what the stored code table
    // held after its letters, and the pictures in the grid's own order.
    std::int32_t GridFontCharSet = 0;
    std::int32_t GridFontSize = 0;
    QString ClueDatabaseName;
    QByteArray CodeTableStorage;
    std::vector<std::unique_ptr<TPasteImage>> Images;

    // The puzzle body (puzzlefile.cpp). ReadFromStream starts after Cols and
    // Rows; it throws EReadError on a damaged body.
    void WriteToStream(TStreamWriter &out, const TPuzzleFileContext &context) const;
    void ReadFromStream(TStreamReader &in, bool readContents, bool skipProperties,
                        const TPuzzleFileContext &context);
    // The cursor to the first square that no picture covers; it stays put
    // when pictures cover every square.
    void HomeCursor();

    // Pasted pictures (gridimages.cpp). A new picture's placement starts at
    // the cursor with its natural size at pixelsPerInch; PlaceImage covers
    // its squares, ChangeImage moves an existing picture, RemoveImage
    // uncovers them and frees it. None of them is recorded for Undo; a
    // placement off the grid or an arrow off the picture's edge throws.
    TImagePlacement NewImagePlacement(const TPasteImage &image, int pixelsPerInch) const;
    TImagePlacement ImagePlacementOf(const TPasteImage &image) const;
    TPasteImage &AddImage(std::unique_ptr<TPasteImage> image);
    void CheckImagePlacement(const TImagePlacement &placement) const;
    void PlaceImage(const TImagePlacement &placement, TPasteImage &image);
    void ChangeImage(const TImagePlacement &placement, TPasteImage &image);
    void RemoveImage(TPasteImage &image);
    // The topmost picture at a point of the grid's own canvas, or null.
    TPasteImage *ImageAt(int x, int y) const;

    TGridObserver *Observer = nullptr;

    // No range check: for positions already known to lie in the grid.
    TSquare *SquareAt(int col, int row) const;
    TSquare *SquareAt(QPoint pos) const { return SquareAt(pos.x(), pos.y()); }
    TSquare *CursorSquare() const { return SquareAt(CursorPos); }

    // For positions that come from outside (files, commands, peers): null
    // when the position is not in the grid.
    bool Contains(int col, int row) const;
    bool Contains(QPoint pos) const { return Contains(pos.x(), pos.y()); }
    TSquare *CheckedSquareAt(int col, int row) const;
    TSquare *CheckedSquareAt(QPoint pos) const { return CheckedSquareAt(pos.x(), pos.y()); }

    TClueSquare *ConvertToClueSquare(TSquare *square);
    TSquare *ConvertToSquare(TSquare *square);
    // Either conversion, keeping the square's bars, which belong to the
    // pattern (squareedit.cpp).
    TSquare *ConvertKeepingBars(TSquare &square, bool toClueSquare);
    void ClearLetterAndClues(TSquare &square);
    void SetClueSquareColor(TColor color);
    void ToggleDirection();
    void ForEachSquare(TSquareAction action);
    void ForEachSelected(TSquareAction action);

    // Rebuilds RtfFontTable and RtfFontIndex; call after every change of
    // FontNames or of the clue font's name.
    void FontNamesChange();

    // Word starts, numbering and words (wordstarts.cpp).
    void UpdateWordStarts(QPoint pos);
    QPoint WordStart(QPoint pos, bool across) const;
    QByteArray GetWord(QPoint pos, bool across, bool followLinks) const;
    void PutWord(bool across, const QByteArray &word, bool redraw);
    void AutoFind(bool across, bool prefixSearch);
    void ResetPuzzleLists();
    QByteArray ClueNumberText(int index) const;
    TSquare *NumberedSquare(int n) const;
    int ClueCount(bool across) const;
    int BlockCount() const;
    void NewCode();

    // Square edits, each recorded in the history first (squareedit.cpp).
    void RecordState(TSquare &square);
    void RecordEmptyState(TSquare &square);
    void SetSquareContent(char content, TSquare &square);
    void MakeBlock(TSquare &square);
    void ClearSquare(TSquare &square);
    void MakeClueSquare(TSquare &square);
    void MakeVoid(TSquare &square);
    void ToggleLeftBar(TSquare &square);
    void ToggleTopBar(TSquare &square);
    void MoveCursor(QPoint pos);
    void UpdateStatus();
    void SelectWord(bool across, bool followLinks);
    void DeselectSquare(TSquare &square);
    void ClearSelection();
    // Switches between editing, the puzzle as printed (numbers, letters only
    // where visible) and the solution.
    void SetView(TGridView view);
    bool EditLocked() const;
    void Undo();

    // Symmetry and whole-pattern operations (symmetry.cpp).
    void SetSymmetry(TSymmetry symmetry);
    // The square's symmetry partners, itself first, each once.
    QList<QPoint> SquarePartners(QPoint pos) const;
    // The edges standing for a bar and its partners, each once; an edge is
    // the left (true) or top (false) bar of a square.
    QList<QPair<QPoint, bool>> BarPartners(QPoint pos, bool left) const;
    void ApplySymmetric(TSquare &square, TSquareAction action);
    void ToggleLeftBarSymmetric(TSquare &square);
    void ToggleTopBarSymmetric(TSquare &square);
    void RemoveBlanks();
    void RemoveAllBlocks();
    void FillBlocks(int tag);
    void FlipPattern();

    // Keyboard and mouse editing (gridinput.cpp). MouseShift holds the
    // modifiers of the last press.
    bool KeyDown(int key, Qt::KeyboardModifiers shift);
    void GridKeyPress(const QString &text);
    void Advance();
    void SetDirection(bool across);
    void JumpToWordStart(bool across, bool forward);
    QPoint CellAt(int x, int y) const;
    void SelectRange(bool value, QPoint p1, QPoint p2);
    void SetDefaultBlockType(TBlockType value);
    void DeleteWord();
    void ContinueWord(bool across);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    void GridDblClick();

    // Geometry (gridgeometry.cpp) and painting over any QPainter
    // (gridpaint.cpp).
    void SetMetrics(int cellSize);
    void ComputeSquareRect(TSquare &square);
    void AdjustSquareRect(TSquare &square);
    void SetSizeRatios(const std::int32_t ratios[4]);
    int LetterHeight(QPainter &canvas) const;
    void Paint(QPainter &canvas, bool fillIdle, bool hasFocus);
    void DrawLines(QPainter &canvas);
    void DrawSquares(QPainter &canvas);
    void DrawClueArrows(QPainter &canvas);
    // The pasted pictures: on screen each as its display mode says, inside
    // its squares; in pictures and print stretched over them.
    void DrawImages(QPainter &canvas);
    void DrawImageBorder(QPainter &canvas, const TPasteImage &image) const;
    void DrawNumbers(QPainter &canvas);
    void DrawCursor(bool show, QPainter &canvas);
    void RedrawNeighbours(int col, int row);
    void RedrawSquareOrNeighbours(QPoint pos);
    bool HasBorderVoids() const;
    void SetCellSize(int cellSize);
    QFont GetGridFont() const { return GridFont; }
    void SetGridFont(const QFont &font);
    QFont GridFont { QStringLiteral("Arial") }; // letters; the height follows the cell size
    TColor GridFontColor = 0;

    // Observer notifications; harmless when nothing observes the grid.
    void notifySquareChanged(TSquare &square);
    void notifyCursorMoved();
    void notifyStatusText(const QString &text);

private:
    void UncoverImageSquares(const TPasteImage &image);
    // Puts replacement into the place of the square at its position and
    // frees the old one.
    void replaceSquare(std::unique_ptr<TSquare> replacement);
};

// The start of a rich-text document whose font table holds these entries of
// TGrid::FontNames under their numbers; the document's group is left open.
QByteArray RtfFontTableOf(const QByteArrayList &fontNames);
