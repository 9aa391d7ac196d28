/*
 * Walks and dissolves the chains that link clues across several lights. Each TLink names the
 * previous and the next light by column, row and across flag, where column 0 means there is none;
 * previousClue and nextClue turn those into clues through the grid's checked square lookup.
 * LinkChainStart walks backward. LinkChainContains walks back to the start and then forward.
 * ClearLinkChain collects the clues in both directions before it resets any record. Every walk is
 * bounded by stepLimit.
 */
#include "links.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"

#include <QList>

namespace {

// No chain visits more lights than the grid has.
int stepLimit(const TGrid &grid)
{
    // Two directions per square, plus one: a 15×15 grid gives 451 steps.
    return grid.Cols * grid.Rows * 2 + 1;
}

TClue *clueAt(const TGrid &grid, int col, int row, bool across)
{
    // When the lookup gives no square, there is no clue, and the walks treat that as the end of
    // the chain.
    TSquare *square = grid.CheckedSquareAt(col, row);
    return square ? square->Clue(across) : nullptr;
}

TClue *previousClue(const TGrid &grid, const TLink &link)
{
    // Column 0 means no previous light, so the row and the direction are not read.
    return link.PrevCol == 0 ? nullptr
                             : clueAt(grid, link.PrevCol, link.PrevRow, link.PrevAcross != 0);
}

TClue *nextClue(const TGrid &grid, const TLink &link)
{
    return link.NextCol == 0 ? nullptr
                             : clueAt(grid, link.NextCol, link.NextRow, link.NextAcross != 0);
}

} // namespace

void LinkChainStart(const TGrid &grid, const TLink &link, bool &across, QPoint &pos)
{
    pos = QPoint(0, 0);
    const TLink *current = &link;
    // Each step moves pos to the previous light and continues from that clue's own link. The walk
    // stops at a light with no clue, at a clue with no link, or at the step limit. If no step
    // succeeds, pos stays (0, 0) and across is left unchanged.
    for (int step = 0; current && step < stepLimit(grid); ++step) {
        const TClue *previous = previousClue(grid, *current);
        if (!previous)
            break;
        pos = QPoint(current->PrevCol, current->PrevRow);
        across = current->PrevAcross != 0;
        current = previous->Link.get();
    }
}

bool LinkChainContains(const TGrid &grid, bool across, const TLink &link, QPoint pos)
{
    bool startAcross = across;
    QPoint start;
    LinkChainStart(grid, link, startAcross, start);
    const TLink *current = &link;
    // With a predecessor, the chain's first light is checked directly and the forward walk starts
    // from its record. Otherwise the walk starts from link itself, whose own light is not
    // compared.
    if (start != QPoint(0, 0)) {
        if (start == pos && startAcross == across)
            return true;
        const TClue *first = clueAt(grid, start.x(), start.y(), startAcross);
        current = first ? first->Link.get() : nullptr;
    }
    // The forward walk ends when there is no next light, when the next clue is missing, or when
    // that clue has no link.
    for (int step = 0; current && current->NextCol != 0 && step < stepLimit(grid); ++step) {
        if (QPoint(current->NextCol, current->NextRow) == pos
            && (current->NextAcross != 0) == across)
            return true;
        const TClue *next = nextClue(grid, *current);
        current = next ? next->Link.get() : nullptr;
    }
    return false;
}

void ClearLinkChain(TGrid &grid, TSquare &square, bool across)
{
    TClue *clue = square.Clue(across);
    if (!clue || !clue->Link)
        return;
    // Gather the whole chain first: records are freed only once no walk
    // needs them any more.
    QList<TClue *> chain { clue };
    // The first loop walks backward and the second walks forward, both from clue. A clue already
    // gathered ends the walk, so a cycle is never followed twice, and the size check bounds an
    // overlong chain.
    for (TClue *c = clue; c && c->Link && chain.size() < stepLimit(grid);) {
        c = previousClue(grid, *c->Link);
        if (!c || chain.contains(c))
            break;
        chain.append(c);
    }
    for (TClue *c = clue; c && c->Link && chain.size() < stepLimit(grid);) {
        c = nextClue(grid, *c->Link);
        if (!c || chain.contains(c))
            break;
        chain.append(c);
    }
    for (TClue *c : chain)
        c->Link.reset();
}
