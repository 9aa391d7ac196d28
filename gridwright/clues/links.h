#pragma once

// Link chains join the lights of a clue that runs through several words: each
// light's clue holds a TLink naming the start square and direction of the
// previous and the next light. Chains come from files too, so every walk
// checks its coordinates, treats a missing clue as the end of the chain and
// stops on a cycle.

#include <QPoint>

class TGrid;
class TSquare;
struct TLink;

// The first light of link's chain: pos its start square and across its
// direction. When link is the first light's own record, pos is (0, 0) and
// across is left as it is.
void LinkChainStart(const TGrid &grid, const TLink &link, bool &across, QPoint &pos);

// Whether the light starting at pos in direction across is one of the lights
// of link's chain, counted from the first light on (from the light after it
// when link is the first light's own record).
bool LinkChainContains(const TGrid &grid, bool across, const TLink &link, QPoint pos);

// Dissolves the chain through the light at square in direction across: every
// record goes, every clue with its text and format stays.
void ClearLinkChain(TGrid &grid, TSquare &square, bool across);
