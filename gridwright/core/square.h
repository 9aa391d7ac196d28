#pragma once

#include "cwtypes.h"

#include <QByteArrayList>

#include <cstdint>
#include <memory>

class QPainter;
class TClue;
class TGrid;
class TStreamReader;
class TStreamWriter;

// The values are stored in puzzle files.
enum TSquareType : std::uint8_t {
    sqLetter = 0,
    sqBlock = 1,
    sqVoid = 2, // not part of the grid
    sqClue = 3,
    sqCovered = 4, // under a pasted picture
};

// Bits of TSquare::Flags.
enum SquareFlags : std::uint8_t {
    sfAcrossClue = 1,
    sfDownClue = 2,
    sfOwnFormat = 4,
    sfLetterVisible = 8,
    sfAcrossContinues = 16,
    sfDownContinues = 32,
};

// Bits of TSquare::WordStarts.
enum WordStartFlags : std::uint8_t {
    wsDown = 1,
    wsAcross = 2,
};

// The arrows a clue square can draw; bit n of ArrowSet is arrow n.
enum TArrowType : std::uint8_t {
    atNone,
    atUpLeft,
    atUp,
    atUpRight,
    atRightUp,
    atRight,
    atRightDown,
    atDownLeft,
    atDown,
    atDownRight,
    atLeftUp,
    atLeft,
    atLeftDown,
};
constexpr int ArrowTypeCount = 13;
extern const char *const ArrowTypeNames[ArrowTypeCount];

// One square of a grid. A square stores only its left and top bars; the right
// and bottom bars are its neighbours'.
class TSquare
{
public:
    TSquare(TGrid *grid, int col, int row, int cellSize);
    virtual ~TSquare();
    TSquare(const TSquare &) = delete;
    TSquare &operator=(const TSquare &) = delete;

    std::uint8_t Flags = 0;
    char Letter = EmptyLetter; // in a covered square: the number of pictures over it
    TSquareType SquareType = sqLetter;
    bool LeftBar = false;
    bool TopBar = false;
    bool Italic = false;
    bool Bold = false;
    TColor BackgroundColor = clNone;
    TColor TextColor = clDefault;
    TColor BlockColor = clDefault;
    bool FormatInSolution = false;
    bool BlankInPuzzle = false;
    bool NoNumber = false;
    std::unique_ptr<TClue> AcrossClue;
    std::unique_ptr<TClue> DownClue;
    std::uint8_t WordStarts = 0;
    bool Selected = false;
    std::int32_t Col = 0;
    std::int32_t Row = 0;
    std::int32_t CellSize = 0;
    TRect Rect;
    TGrid *Grid = nullptr;
    char PreviewLetter = 0;

    bool IsOpen() const { return SquareType != sqVoid && SquareType != sqCovered; }
    bool BlockedLeft() const { return SquareType != sqLetter || LeftBar; }
    bool BlockedAbove() const { return SquareType != sqLetter || TopBar; }

    void SetBold(bool value);
    void SetItalic(bool value);
    void SetBackgroundColor(TColor color);
    void SetTextColor(TColor color);
    void SetBlockColor(TColor color);

    bool LetterVisible() const { return Flags & sfLetterVisible; }
    void SetLetterVisible(bool value) { setFlag(sfLetterVisible, value); }

    bool StartsDown() const { return WordStarts & wsDown; }
    void SetStartsDown(bool value);
    bool StartsAcross() const { return WordStarts & wsAcross; }
    void SetStartsAcross(bool value);

    bool HasContinuation(bool across) const;
    // Keeps the grid's ArrowCount in step; a call that does not change the
    // state changes nothing.
    void SetContinuation(bool across, bool value);

    void SetSelected(bool selected);

    // The SquareRecord with its attribute block and clues.
    void ReadFromStream(TStreamReader &in);
    void WriteToStream(TStreamWriter &out) const;

    char *LetterPtr() { return &Letter; }

    // The clue of the word starting here in the given direction, or null.
    TClue *Clue(bool across) const { return (across ? AcrossClue : DownClue).get(); }

    void CopyAttributes(const TSquare &source);

    // Painters over any canvas, in the grid's current units (squarepaint.cpp).
    virtual void Draw(int cellSize, int baseline, QPainter &canvas);
    virtual void Redraw(int cellSize, QPainter &canvas);
    void DrawLeftBar(int cellSize, QPainter &canvas) const;
    void DrawTopBar(int cellSize, QPainter &canvas) const;
    void DrawNumber(QPainter &canvas, const QByteArray &text) const;
    void DrawContinuationArrow(int cellSize, QPainter &canvas, bool across) const;
    void DrawPreviewLetter(int cellSize, int baseline, QPainter &canvas, char letter);

protected:
    void setFlag(std::uint8_t flag, bool value);

private:
    // Continuation arrows this square adds to the grid's ArrowCount.
    int continuationCount() const;
};

// A square that shows clue text and draws arrows to the answers it clues.
// Its type is always sqClue, and every clue square counts in the grid's
// ArrowCount for as long as it exists.
class TClueSquare : public TSquare
{
public:
    TClueSquare(TGrid *grid, int col, int row, int cellSize);
    ~TClueSquare() override;

    QByteArrayList AClueLines;
    std::uint16_t ArrowSet = 0;
    std::int32_t LeftOffset = 0;
    std::int32_t RightOffset = 0;

    // Only the ClueSquareRecord that follows the square's own record.
    void ReadFromStream(TStreamReader &in);
    void WriteToStream(TStreamWriter &out) const;

    void SetClueLines(const QByteArrayList &lines) { AClueLines = lines; }

    void Draw(int cellSize, int baseline, QPainter &canvas) override;
    void Redraw(int cellSize, QPainter &canvas) override;
};
