/*
 * Covers the walks over linked-clue chains: LinkChainStart finds a chain's first light,
 * LinkChainContains asks whether a light belongs to it, and ClearLinkChain removes every link of a
 * chain. The fixture builds chains by hand, giving each clue a TLink whose Prev and Next fields
 * hold the column, row and direction of its neighbours, and some tests damage those fields to
 * check that the walks still end.
 */
#include "gridwright/clues/links.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"

#include <gtest/gtest.h>

namespace {

struct Light
{
    QPoint pos;
    bool across;
};

// A 5 x 5 grid whose chains are set up by hand, light by light.
class LinksTest : public ::testing::Test
{
protected:
    LinksTest() : grid(5, 5, QString()) { }

    // Returns the across or down clue of the square at the light's position, creating an empty one
    // if the slot is empty, so a test can name any light.
    TClue &clue(Light light)
    {
        auto &slot = light.across ? grid.SquareAt(light.pos)->AcrossClue
                                  : grid.SquareAt(light.pos)->DownClue;
        if (!slot)
            slot = std::make_unique<TClue>();
        return *slot;
    }

    TLink &link(Light light)
    {
        TClue &c = clue(light);
        if (!c.Link)
            c.Link = std::make_unique<TLink>();
        return *c.Link;
    }

    // Links the lights in order, the way the link dialog does.
    void chain(std::initializer_list<Light> lights)
    {
        // Points into the initializer list, which lives for the whole loop, so the previous light
        // stays valid.
        const Light *previous = nullptr;
        for (const Light &l : lights) {
            TLink &r = link(l);
            if (previous) {
                r.PrevCol = previous->pos.x();
                r.PrevRow = previous->pos.y();
                r.PrevAcross = previous->across;
                TLink &p = link(*previous);
                p.NextCol = l.pos.x();
                p.NextRow = l.pos.y();
                p.NextAcross = l.across;
            }
            previous = &l;
        }
    }

    TGrid grid;
    // a across, b down and c across form the usual chain; other is a down light used for a second
    // chain or as a light outside the chain.
    const Light a { { 1, 1 }, true };
    const Light b { { 3, 1 }, false };
    const Light c { { 1, 3 }, true };
    const Light other { { 5, 1 }, false };
};

} // namespace

TEST_F(LinksTest, ChainStartIsFoundFromEveryPart)
{
    chain({ a, b, c });
    const struct
    {
        const char *name;
        Light from;
        QPoint pos;
        bool across;
    } cases[] = {
        { "first part: no position, direction untouched", a, { 0, 0 }, false },
        { "second part", b, a.pos, true },
        { "third part", c, a.pos, true },
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        bool across = false;
        // Starting at (9,9) lets the first case show that pos is set to (0,0), and across starts
        // false so an untouched direction can be seen.
        QPoint pos(9, 9);
        LinkChainStart(grid, link(t.from), across, pos);
        EXPECT_EQ(pos, t.pos);
        EXPECT_EQ(across, t.across);
    }
}

TEST_F(LinksTest, ChainContainsItsPartsFromTheFirstOn)
{
    chain({ a, b, c });
    const struct
    {
        const char *name;
        Light from, probe;
        bool contained;
    } cases[] = {
        { "first record skips itself", a, a, false },
        { "first record sees the second", a, b, true },
        { "first record sees the third", a, c, true },
        { "later record sees the first", c, a, true },
        { "later record sees itself", c, c, true },
        { "wrong direction", a, { b.pos, true }, false },
        { "light outside the chain", b, other, false },
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        // Searching from the first record begins at its next light, so it never finds itself; from
        // a later record every part is found, the first and itself included. A light matches only
        // with the same direction.
        EXPECT_EQ(LinkChainContains(grid, t.probe.across, link(t.from), t.probe.pos), t.contained);
    }
}

TEST_F(LinksTest, DamagedChainsEndInsteadOfFailing)
{
    // Positions outside the grid, a missing clue and a cycle, as a damaged
    // file may hold them.
    chain({ a, b });
    link(b).NextCol = 99;
    link(b).NextRow = 1;
    // Next points at column 99, off the 5-wide grid, and the walk answers false there.
    EXPECT_FALSE(LinkChainContains(grid, true, link(a), QPoint(99, 1)));

    link(a).PrevCol = 4;
    link(a).PrevRow = 4; // no clue there
    bool across = false;
    QPoint pos;
    LinkChainStart(grid, link(b), across, pos);
    // Walking back from b reaches a, whose previous square (4,4) has no clue, so the walk stops at
    // a.
    EXPECT_EQ(pos, a.pos) << "a missing clue ends the chain";

    // a <-> b, each the other's previous and next.
    link(a).PrevCol = b.pos.x();
    link(a).PrevRow = b.pos.y();
    link(a).PrevAcross = b.across;
    link(b).NextCol = a.pos.x();
    link(b).NextRow = a.pos.y();
    link(b).NextAcross = a.across;
    // With a and b each the other's previous, the search for the start must end instead of
    // looping; its result is not checked.
    LinkChainStart(grid, link(a), across, pos);
    EXPECT_FALSE(LinkChainContains(grid, other.across, link(a), other.pos));
    ClearLinkChain(grid, *grid.SquareAt(a.pos), a.across);
    EXPECT_FALSE(clue(a).Link);
    EXPECT_FALSE(clue(b).Link);
}

TEST_F(LinksTest, ClearingAChainKeepsTheClues)
{
    chain({ a, b, c });
    clue(a).Text = "Linked clue";
    clue(a).Format = "4,5,3";
    clue(b).Format = "5";
    chain({ other, { { 1, 5 }, true } });
    // Clearing from the middle light b removes the links of all three parts, while texts, formats
    // and the second chain stay.
    ClearLinkChain(grid, *grid.SquareAt(b.pos), b.across);
    for (const Light &l : { a, b, c })
        EXPECT_FALSE(clue(l).Link);
    EXPECT_EQ(clue(a).Text, "Linked clue");
    EXPECT_EQ(clue(a).Format, "4,5,3");
    EXPECT_EQ(clue(b).Format, "5");
    EXPECT_TRUE(clue(other).Link) << "another chain stays";
}
