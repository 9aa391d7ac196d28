#pragma once

#include <cstdint>
#include <vector>

class TGrid;
class TSquare;

// One recorded square state: its position, the state it had before the
// change, and whether it closes an operation.
struct HistoryEntry
{
    // Wide enough for any grid a file can hold.
    std::uint16_t Col = 0;
    std::uint16_t Row = 0;
    std::uint8_t Code = 0;
    std::uint8_t EndOp = 0;
};

// State codes other than a letter.
enum THistCode : std::uint8_t {
    hcClueSquare = 1,
    hcVoid = 2,
    hcTopBar = 3,
    hcLeftBar = 4,
    // The square's continuation flag for across (down) was toggled. Codes 5
    // and 6 are control characters, which no typed letter takes.
    hcAcrossContinues = 5,
    hcDownContinues = 6,
    hcEmpty = 7,
    hcBlock = 32,
};

// The grid's undo history: square states grouped into operations by an
// end-of-operation mark on the last entry of each group.
class THistList
{
public:
    std::vector<HistoryEntry> Entries;
    std::int32_t Capacity = 50;
    bool Recording = true;
    TGrid *Grid = nullptr;

    THistList() { Entries.reserve(Capacity); }

    std::int32_t Count() const { return std::int32_t(Entries.size()); }

    void AddEntry(int col, int row, std::uint8_t code);
    void AddTopBarToggle(const TSquare &square);
    void AddLeftBarToggle(const TSquare &square);
    void SetEndOp(bool value);
    bool GetEndOp() const;
    void Undo(TGrid &grid);
};
