#include "history.h"

#include "grid.h"

void THistList::AddEntry(int col, int row, std::uint8_t code)
{
    if (!Recording)
        return;
    if (Grid)
        Grid->Modified = true;
    if (Count() == Capacity) {
        // The history grows in steps of 100 up to 3050 entries; beyond that
        // the oldest 100 are dropped so a long session stays bounded.
        if (Capacity <= 3000) {
            Capacity += 100;
            Entries.reserve(Capacity);
        } else {
            Entries.erase(Entries.begin(), Entries.begin() + 100);
        }
    }
    Entries.push_back({ std::uint8_t(col), std::uint8_t(row), code, 0 });
}

void THistList::SetEndOp(bool value)
{
    if (!Entries.empty())
        Entries.back().EndOp = value ? 1 : 0;
}

bool THistList::GetEndOp() const
{
    return Entries.empty() || Entries.back().EndOp != 0;
}
