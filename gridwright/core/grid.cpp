#include "grid.h"

#include "clue.h"
#include "history.h"
#include "pasteimage.h"

#include "platform/rtfwriter.h"

#include <QRandomGenerator>

namespace {

const QByteArray FontTableHeader = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";

} // namespace

TGrid::TGrid(int cols, int rows, const QString &fileName) : FileName(fileName)
{
    Q_ASSERT(cols > 0 && rows > 0);
    ClueOrderSeed = int(QRandomGenerator::global()->bounded(0x1000000));
    History = std::make_unique<THistList>();
    History->Grid = this;
    Cols = cols;
    Rows = rows;
    Squares.reserve(std::size_t(cols) * std::size_t(rows));
    // Every word of an empty grid starts at its left or top edge.
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= cols; ++col) {
            auto square = std::make_unique<TSquare>(this, col, row, CellSize);
            square->SetStartsAcross(col == 1);
            square->SetStartsDown(row == 1);
            Squares.push_back(std::move(square));
        }
    }
}

TGrid::~TGrid()
{
    // Squares reach back into the grid while they go.
    Squares.clear();
}

TSquare *TGrid::SquareAt(int col, int row) const
{
    Q_ASSERT(Contains(col, row));
    return Squares[std::size_t(col - 1) + std::size_t(row - 1) * std::size_t(Cols)].get();
}

bool TGrid::Contains(int col, int row) const
{
    return col >= 1 && col <= Cols && row >= 1 && row <= Rows;
}

TSquare *TGrid::CheckedSquareAt(int col, int row) const
{
    return Contains(col, row) ? SquareAt(col, row) : nullptr;
}

void TGrid::replaceSquare(std::unique_ptr<TSquare> replacement)
{
    const std::size_t index
        = std::size_t(replacement->Col - 1) + std::size_t(replacement->Row - 1) * std::size_t(Cols);
    Squares[index] = std::move(replacement);
}

TClueSquare *TGrid::ConvertToClueSquare(TSquare *square)
{
    auto clueSquare
        = std::make_unique<TClueSquare>(this, square->Col, square->Row, square->CellSize);
    clueSquare->CopyAttributes(*square);
    // The clues go with the old square.
    clueSquare->Flags &= ~(sfAcrossClue | sfDownClue);
    TClueSquare *result = clueSquare.get();
    replaceSquare(std::move(clueSquare));
    return result;
}

TSquare *TGrid::ConvertToSquare(TSquare *square)
{
    // A clue square's type is never copied, so the new square is a letter
    // square keeping the letter and formatting.
    auto plain = std::make_unique<TSquare>(this, square->Col, square->Row, square->CellSize);
    plain->CopyAttributes(*square);
    TSquare *result = plain.get();
    replaceSquare(std::move(plain));
    return result;
}

void TGrid::ClearLetterAndClues(TSquare &square)
{
    square.AcrossClue.reset();
    square.DownClue.reset();
    square.Flags &= ~(sfAcrossClue | sfDownClue);
    if (square.SquareType == sqLetter && square.Letter != EmptyLetter) {
        History->AddEntry(square.Col, square.Row, std::uint8_t(square.Letter));
        square.Letter = EmptyLetter;
        notifySquareChanged(square);
    }
}

void TGrid::SetClueSquareColor(TColor color)
{
    ClueSquareColor = color;
    ClueSquareColored = color != clNone;
}

void TGrid::ToggleDirection()
{
    Across = !Across;
    notifyCursorMoved();
    History->SetEndOp(true);
}

void TGrid::ForEachSquare(TSquareAction action)
{
    // By index: an action may replace the square it is given.
    for (std::size_t i = 0; i < Squares.size(); ++i)
        (this->*action)(*Squares[i]);
}

void TGrid::ForEachSelected(TSquareAction action)
{
    for (std::size_t i = 0; i < Squares.size(); ++i) {
        if (Squares[i]->Selected)
            (this->*action)(*Squares[i]);
    }
}

QByteArray RtfFontTableOf(const QByteArrayList &fontNames)
{
    QByteArray table = FontTableHeader;
    for (qsizetype i = 0; i < fontNames.size(); ++i)
        table += "{\\f" + QByteArray::number(i) + '\\' + fontNames[i] + '}';
    return table + '}';
}

void TGrid::FontNamesChange()
{
    RtfFontIndex = -1;
    RtfFontTable = RtfFontTableOf(FontNames);
    // An entry holds a family and a character set besides the name; the
    // clue font's entry is the one with its name and character set.
    for (qsizetype i = 0; i < FontNames.size(); ++i) {
        if (platform::rtfFontEntryIs(FontNames[i], ClueFont.family(), ClueFontCharSet))
            RtfFontIndex = int(i);
    }
}

void TGrid::notifySquareChanged(TSquare &square)
{
    if (Observer)
        Observer->squareChanged(square);
}

void TGrid::notifyCursorMoved()
{
    if (Observer)
        Observer->cursorMoved(CursorPos);
}

void TGrid::notifyStatusText(const QString &text)
{
    if (Observer)
        Observer->statusText(text);
}
