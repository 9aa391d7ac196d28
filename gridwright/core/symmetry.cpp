#include "grid.h"

#include "clue.h"
#include "history.h"
#include "pasteimage.h"
#include "square.h"

#include "platform/notice.h"

#include <algorithm>
#include <utility>

void TGrid::SetSymmetry(TSymmetry symmetry)
{
    Symmetry = symmetry;
}

// The images of a cell under the chosen symmetry, the cell itself first. A
// quarter turn only maps a square grid onto itself; on any other grid only
// its half turn is kept.
static QList<QPoint> cellImages(const TGrid &grid, QPoint p)
{
    const int C = grid.Cols;
    const int R = grid.Rows;
    const int c = p.x();
    const int r = p.y();
    QList<QPoint> images { p };
    switch (grid.Symmetry) {
    case syNone:
        break;
    case syNormal:
        images << QPoint(C - c + 1, R - r + 1);
        break;
    case syDual:
        images << QPoint(C - c + 1, R - r + 1);
        if (C == R)
            images << QPoint(C - r + 1, c) << QPoint(r, R - c + 1);
        break;
    case syLeftRight:
        images << QPoint(C - c + 1, r);
        break;
    case syTopBottom:
        images << QPoint(c, R - r + 1);
        break;
    }
    return images;
}

QList<QPoint> TGrid::SquarePartners(QPoint pos) const
{
    QList<QPoint> partners;
    for (QPoint p : cellImages(*this, pos)) {
        if (!partners.contains(p))
            partners << p;
    }
    return partners;
}

// An edge is named by the square after it: the left bar of the square on
// its right, or the top bar of the square below it. Mapping both squares
// beside the edge and naming the result that way gives each partner edge
// once, also where a partner is the edge itself.
QList<QPair<QPoint, bool>> TGrid::BarPartners(QPoint pos, bool left) const
{
    const QPoint before = left ? pos - QPoint(1, 0) : pos - QPoint(0, 1);
    const QList<QPoint> a = cellImages(*this, before);
    const QList<QPoint> b = cellImages(*this, pos);
    QList<QPair<QPoint, bool>> edges;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QPoint p = a[i];
        const QPoint q = b[i];
        const bool isLeft = p.y() == q.y();
        const QPoint after(std::max(p.x(), q.x()), std::max(p.y(), q.y()));
        const QPair<QPoint, bool> edge(after, isLeft);
        if (!edges.contains(edge))
            edges << edge;
    }
    return edges;
}

void TGrid::ApplySymmetric(TSquare &square, TSquareAction action)
{
    const QList<QPoint> partners = SquarePartners(QPoint(square.Col, square.Row));
    (this->*action)(square);
    for (qsizetype i = 1; i < partners.size(); ++i) {
        TSquare *partner = SquareAt(partners[i]);
        // Pictures keep what lies under them.
        if (partner->SquareType != sqCovered)
            (this->*action)(*partner);
    }
}

static void toggleBarSymmetric(TGrid &grid, TSquare &square, bool left)
{
    for (const auto &[pos, isLeft] : grid.BarPartners(QPoint(square.Col, square.Row), left)) {
        TSquare &s = *grid.SquareAt(pos);
        if (isLeft)
            grid.ToggleLeftBar(s);
        else
            grid.ToggleTopBar(s);
    }
}

void TGrid::ToggleLeftBarSymmetric(TSquare &square)
{
    toggleBarSymmetric(*this, square, true);
}

void TGrid::ToggleTopBarSymmetric(TSquare &square)
{
    toggleBarSymmetric(*this, square, false);
}

void TGrid::RemoveBlanks()
{
    if (EditLocked())
        return;
    History->SetEndOp(true);
    for (qsizetype i = 0; i < qsizetype(Squares.size()); ++i) {
        TSquare &s = *Squares[std::size_t(i)];
        if (s.SquareType == sqLetter && s.Letter == EmptyLetter)
            MakeVoid(s);
    }
    History->SetEndOp(true);
    notifyCursorMoved();
}

void TGrid::RemoveAllBlocks()
{
    if (EditLocked())
        return;
    History->SetEndOp(true);
    for (qsizetype i = 0; i < qsizetype(Squares.size()); ++i) {
        TSquare *s = Squares[std::size_t(i)].get();
        if (NoBlocks) {
            if (s->TopBar)
                ToggleTopBar(*s);
            if (s->LeftBar)
                ToggleLeftBar(*s);
        } else if (s->SquareType == sqBlock || s->SquareType == sqClue) {
            s->SetBlockColor(clDefault);
            SetSquareContent(EmptyLetter, *s);
            s = Squares[std::size_t(i)].get();
            s->SetBlockColor(clDefault);
            s->BlankInPuzzle = false;
            s->SetLetterVisible(false);
            s->NoNumber = false;
        }
    }
    History->SetEndOp(true);
    if (Observer)
        Observer->gridResized();
}

void TGrid::FillBlocks(int tag)
{
    static const QPoint starts[] = { { 1, 1 }, { 2, 1 }, { 1, 2 }, { 2, 2 } };
    if (tag < 0 || tag > 3)
        return;
    const QPoint start = starts[tag];
    History->SetEndOp(true);
    for (int r = start.y(); r <= Rows; r += 2) {
        for (int c = start.x(); c <= Cols; c += 2) {
            TSquare &s = *SquareAt(c, r);
            if (s.SquareType == sqLetter) {
                SetSquareContent(char(hcBlock), s);
                RedrawSquareOrNeighbours(QPoint(c, r));
            }
        }
    }
    History->SetEndOp(true);
}

static void swapBits(std::uint8_t &value, std::uint8_t a, std::uint8_t b)
{
    const bool hasA = value & a;
    const bool hasB = value & b;
    value &= std::uint8_t(~(a | b));
    if (hasA)
        value |= b;
    if (hasB)
        value |= a;
}

void TGrid::FlipPattern()
{
    for (const auto &s : Squares) {
        QString refusal;
        if (s->SquareType == sqClue)
            refusal = QStringLiteral("You can't flip puzzles containing clue squares");
        else if ((s->AcrossClue && s->AcrossClue->Link) || (s->DownClue && s->DownClue->Link))
            refusal = QStringLiteral("You can't flip puzzles containing linked clues");
        if (!refusal.isEmpty()) {
            platform::notify(refusal, QStringLiteral("Flip pattern"),
                             platform::NoticeIcon::Critical);
            return;
        }
    }
    Modified = true;
    ClearSelection();
    std::swap(Cols, Rows);
    std::vector<std::unique_ptr<TSquare>> flipped(Squares.size());
    for (auto &s : Squares) {
        const int c = s->Col;
        const int r = s->Row;
        std::swap(s->Col, s->Row);
        std::swap(s->AcrossClue, s->DownClue);
        std::swap(s->LeftBar, s->TopBar);
        swapBits(s->Flags, sfAcrossClue, sfDownClue);
        swapBits(s->Flags, sfAcrossContinues, sfDownContinues);
        swapBits(s->WordStarts, wsAcross, wsDown);
        // (c, r) becomes (r, c); the new grid is Rows wide.
        flipped[std::size_t(r - 1) + std::size_t(c - 1) * std::size_t(Cols)] = std::move(s);
    }
    Squares = std::move(flipped);
    // Pictures go with their squares. Their arrows are transposed too: an
    // arrow square left where it was could lie off the picture's edge, or
    // off the narrower grid.
    for (const auto &image : Images) {
        std::swap(image->LeftCol, image->TopRow);
        std::swap(image->ColSpan, image->RowSpan);
        std::swap(image->ArrowCol, image->ArrowRow);
        image->ArrowType = TransposedArrow(image->ArrowType);
    }
    // The top left square, or the first one no picture covers.
    CursorPos = QPoint(1, 1);
    for (const auto &s : Squares) {
        if (s->SquareType != sqCovered) {
            CursorPos = QPoint(s->Col, s->Row);
            break;
        }
    }
    if (CellSize > 0)
        SetCellSize(CellSize);
    History->Entries.clear();
    notifyCursorMoved();
    UpdateStatus();
}
