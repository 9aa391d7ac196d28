#include "crosswordfixture.h"

#include <gtest/gtest.h>

namespace {

struct Placement
{
    int score;
    int column;
    int row;
    int across;
    bool operator==(const Placement &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Placement &p)
{
    return out << "score " << p.score << " at (" << p.column << ", " << p.row << ") "
               << (p.across ? "across" : "down");
}

Placement recorded(const CrosswordGenerator &gen, int W)
{
    return { gen.FitScore[W], gen.FitColumn[W], gen.FitRow[W], gen.FitAcross[W] };
}

QString capitals(QString text)
{
    for (QChar &ch : text)
        ch = ch.toUpper();
    return text;
}

// The grid read as a solver reads it: every run of two or more letters along
// a row or column is exactly one placed word, starting where its index is
// recorded; every letter belongs to a word; each placed word stands once.
void expectSoundGrid(CrosswordFixture &f)
{
    const int N = f.run.arrayDim;
    int starts = 0;
    for (bool across : { true, false }) {
        for (int l = 0; l < N; ++l) {
            const auto at = [&](int j) -> PuzzleCell & { return across ? f.at(j, l) : f.at(l, j); };
            for (int i = 0; i < N;) {
                if (at(i).Letter == QLatin1Char(' ')) {
                    EXPECT_EQ(across ? at(i).AcrossWord : at(i).DownWord, -1);
                    ++i;
                    continue;
                }
                int end = i;
                QString run;
                while (end < N && at(end).Letter != QLatin1Char(' '))
                    run += at(end++).Letter;
                const int W = across ? at(i).AcrossWord : at(i).DownWord;
                if (run.size() >= 2) {
                    SCOPED_TRACE(testing::Message() << (across ? "row " : "column ") << l
                                                    << " from " << i << ": " << run.toStdString());
                    ASSERT_GE(W, 0) << "letters touch outside a word";
                    EXPECT_EQ(capitals(run), capitals(f.list.Words.at(W)));
                    EXPECT_TRUE(f.list.WordPlaced.at(W));
                    for (int j = i; j < end; ++j)
                        EXPECT_TRUE(across ? at(j).InAcrossWord : at(j).InDownWord);
                    for (int j = i + 1; j < end; ++j)
                        EXPECT_EQ(across ? at(j).AcrossWord : at(j).DownWord, -1);
                    ++starts;
                } else {
                    EXPECT_TRUE(at(i).InAcrossWord || at(i).InDownWord);
                }
                i = end;
            }
        }
    }
    EXPECT_EQ(starts, f.list.PuzzleWordCount);
    EXPECT_EQ(f.list.WordCount - f.list.WordPlaced.first(f.list.WordCount).count(0),
              f.list.PuzzleWordCount);
}

// The letters of placed word W read from its start cell.
QString placedText(CrosswordFixture &f, int W)
{
    const int N = f.run.arrayDim;
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const bool across = f.at(x, y).AcrossWord == W;
            if (!across && f.at(x, y).DownWord != W)
                continue;
            QString text;
            for (int k = 0; k < f.list.Words.at(W).size(); ++k)
                text += across ? f.at(x + k, y).Letter : f.at(x, y + k).Letter;
            return text;
        }
    }
    return {};
}

} // namespace

TEST(CrosswordCheckMatch, CountsCrossingsAndRefusesWhatCannotStand)
{
    const struct
    {
        const char *word, *mask, *side1, *side2;
        int expected;
    } cases[] = {
        { "CAT", "   ", "   ", "   ", 0 }, // no crossing: a place, but scores nothing
        { "CAT", "C  ", "   ", "   ", 1 },
        { "CAT", " A ", "   ", "   ", 1 },
        { "CAT", "C T", "   ", "   ", 2 },
        { "CAT", "CAT", "XXX", "YYY", 3 }, // crossing letters may have neighbours
        { "CAT", "C  ", "X  ", "   ", 1 }, // a neighbour beside the crossing letter only
        { "CAT", "D  ", "   ", "   ", -1 }, // another letter in the way
        { "CAT", "  X", "   ", "   ", -1 },
        { "CAT", "C  ", " X ", "   ", -1 }, // a parallel letter beside an empty cell
        { "CAT", "   ", "   ", "  Y", -1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " over '" << c.mask << "' between '" << c.side1
                                        << "' and '" << c.side2 << "'");
        EXPECT_EQ(CrosswordGenerator::CheckMatch(c.word, c.mask, c.side1, c.side2), c.expected);
    }
}

TEST(CrosswordLineOrder, CentreLineAndTheTwoOrders)
{
    const struct
    {
        int N, centre;
    } centres[]
        = { { 25, 13 }, { 15, 9 }, { 17, 9 }, { 20, 10 }, { 19, 11 }, { 21, 11 }, { 23, 13 } };
    for (const auto &c : centres)
        EXPECT_EQ(CrosswordGenerator::centreLine(c.N), c.centre) << "N = " << c.N;

    std::vector<int> a, b;
    for (int p = 1; p <= 15; ++p) {
        a.push_back(CrosswordGenerator::lineOrderA(15, p));
        b.push_back(CrosswordGenerator::lineOrderB(15, p));
    }
    // Line 16 is the empty entry past the grid; line 1 is never visited.
    EXPECT_EQ(a, (std::vector<int> { 9, 10, 8, 11, 7, 12, 6, 13, 5, 14, 4, 15, 3, 16, 2 }));
    EXPECT_EQ(b, (std::vector<int> { 9, 9, 8, 10, 7, 11, 6, 12, 5, 13, 4, 14, 3, 15, 2 }));
}

TEST(CrosswordFirstWord, GoesNearTheCentreOfAnEmptyGrid)
{
    const struct
    {
        int N;
        const char *word;
        Placement expected;
    } cases[] = {
        { 25, "MAPLE", { 1, 12, 9, 0 } }, // down column 12, rows 9 to 13
        { 15, "MAPLE", { 1, 4, 7, 1 } }, // across row 7, columns 4 to 8
        { 20, "MAPLE", { 1, 9, 6, 0 } },  { 5, "MAPLE", { 1, 2, 0, 0 } }, // as long as the grid
        { 15, "ORANGE", { 1, 3, 7, 1 } }, // distances 2.5 and 0.5 round to the even 2 and 0
        { 4, "MAPLE", { 0, 0, 0, 0 } }, // longer than the grid: no place
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " on " << c.N << " x " << c.N);
        CrosswordFixture f({ c.word }, c.N);
        f.start();
        f.gen.FitWordAnywhere(0);
        EXPECT_EQ(recorded(f.gen, 0), c.expected);
    }
}

TEST(CrosswordFirstWord, ARunPlacesOnlyAWordThatFits)
{
    // The draws offer a word too long for the grid, one with a blank inside
    // and one without a clue before one that can stand (length order:
    // ELEPHANTS, ICE CAP, OTTER, MOLE, BAT, CAT; the range widens by one
    // after each draw, from 3).
    CrosswordFixture f({ "ELEPHANTS", "ICE CAP", "OTTER=", "MOLE", "BAT", "CAT" }, 6, 1);
    f.random.script = { 0.0f, 0.3f, 0.5f, 0.55f };
    EXPECT_TRUE(f.create());
    EXPECT_EQ(f.list.PuzzleWordCount, 1);
    EXPECT_TRUE(f.list.WordPlaced[3]);
    expectSoundGrid(f);

    // When no word of the list fits, the run says so and the grid stays empty.
    CrosswordFixture none({ "ELEPHANTS", "GIRAFFES", "ICE CAP", "OTTERS=" }, 6);
    EXPECT_FALSE(none.create());
    EXPECT_EQ(none.list.PuzzleWordCount, 0);
    EXPECT_TRUE(none.gen.Extent.isEmpty());
}

// Each case is a hand-laid grid and a word tried by one pass; each runs as
// given and transposed, so both passes meet every case.
TEST(CrosswordPasses, RefuseExtendingAWordOrLyingBesideAParallelOne)
{
    struct Laid
    {
        QString word;
        int x, y;
        bool across;
    };
    const struct
    {
        const char *what;
        QList<Laid> grid;
        const char *word;
        bool across;
        Placement expected;
    } cases[] = {
        { "would extend CAT into CATTO",
          { { "CAT", 1, 4, true }, { "BOX", 5, 3, false } },
          "TO",
          true,
          { 0, 0, 0, 0 } },
        { "crosses the O of BOX one cell after CAT",
          { { "CAT", 1, 4, true }, { "BOX", 5, 3, false } },
          "ZO",
          true,
          { 0, 0, 0, 0 } },
        { "would run on from the O of BOX",
          { { "BOX", 3, 3, false }, { "PIE", 6, 3, false } },
          "ZZI",
          true,
          { 0, 0, 0, 0 } },
        { "Z beside the T of CAT",
          { { "CAT", 1, 2, true }, { "BOX", 5, 2, false } },
          "ZZO",
          true,
          { 0, 0, 0, 0 } },
        { "clear of CAT",
          { { "CAT", 1, 2, true }, { "BOX", 5, 2, false } },
          "ZO",
          true,
          { 1, 4, 3, 1 } },
        { "would overlap a word along the line",
          { { "CAT", 1, 2, true } },
          "AT",
          true,
          { 0, 0, 0, 0 } },
        { "crosses a word end to end", { { "CAT", 1, 2, true } }, "TEN", false, { 1, 3, 2, 0 } },
        { "the first of two places in line order",
          { { "BAD", 1, 1, true }, { "CAR", 3, 6, true } },
          "AN",
          false,
          { 1, 4, 6, 0 } },
    };
    for (const auto &c : cases) {
        for (bool transposed : { false, true }) {
            SCOPED_TRACE(testing::Message()
                         << c.word << ": " << c.what << (transposed ? " (transposed)" : ""));
            QStringList list;
            for (const Laid &laid : c.grid)
                list << laid.word;
            list << QString::fromLatin1(c.word);
            CrosswordFixture f(list, 9);
            f.start();
            for (int i = 0; i < c.grid.size(); ++i) {
                const Laid &laid = c.grid[i];
                f.lay(i, transposed ? laid.y : laid.x, transposed ? laid.x : laid.y,
                      laid.across != transposed);
            }
            f.gen.RefreshLines();
            const int W = int(c.grid.size());
            c.across != transposed ? f.gen.AcrossPass(W) : f.gen.DownPass(W);
            Placement expected = c.expected;
            if (transposed && expected.score > 0) {
                std::swap(expected.column, expected.row);
                expected.across = 1 - expected.across;
            }
            EXPECT_EQ(recorded(f.gen, W), expected);
        }
    }
}

TEST(CrosswordNumbering, ReadingOrderWithOneNumberPerStartSquare)
{
    // Row 2: C A T, with COW down from the C and TEN down from the T; row 4:
    // W R E N, from the W of COW through the N of TEN.
    CrosswordFixture f({ "CAT", "COW", "TEN", "WREN" }, 9);
    f.start();
    f.lay(0, 3, 2, true);
    f.lay(1, 3, 2, false);
    f.lay(2, 5, 2, false);
    f.lay(3, 3, 4, true);
    f.gen.CenterPuzzle();

    EXPECT_EQ(f.at(3, 2).ClueNumber, "1"); // CAT and COW share one number
    EXPECT_EQ(f.at(5, 2).ClueNumber, "2");
    EXPECT_EQ(f.at(3, 4).ClueNumber, "3");
    EXPECT_EQ(f.at(4, 2).ClueNumber, "");
    EXPECT_EQ(f.at(6, 4).ClueNumber, "");
    const GridExtent &e = f.gen.Extent;
    EXPECT_EQ((std::vector<int> { e.MinColumn, e.MinRow, e.MaxColumn, e.MaxRow }),
              (std::vector<int> { 3, 2, 6, 4 }));
}

TEST(CrosswordRun, RoundsPlaceCrossingWordsAndOrphansOnlyWhenAllowed)
{
    // FIG shares no letter with the others.
    for (bool orphans : { false, true }) {
        SCOPED_TRACE(orphans ? "orphans allowed" : "no orphans");
        CrosswordFixture f({ "CASTLE", "STONE", "TOWER", "FIG" }, 15, 1000, orphans);
        f.random.script = { 0.0f }; // CASTLE first
        ASSERT_TRUE(f.create());
        EXPECT_TRUE(f.list.WordPlaced[1] && f.list.WordPlaced[2]);
        EXPECT_EQ(bool(f.list.WordPlaced[3]), orphans);
        expectSoundGrid(f);
        EXPECT_EQ(f.progress.back(), "Centering Puzzle");
        EXPECT_TRUE(f.progress.contains(QStringLiteral("Word Count = 1")));
        if (!orphans)
            continue;
        // Apart from the others: nothing before, after or alongside it.
        int x = -1, y = -1;
        for (int i = 0; i < 15 * 15 && x < 0; ++i) {
            if (f.at(i % 15, i / 15).AcrossWord == 3 || f.at(i % 15, i / 15).DownWord == 3)
                x = i % 15, y = i / 15;
        }
        ASSERT_GE(x, 0);
        const bool across = f.at(x, y).AcrossWord == 3;
        for (int k = -1; k <= 3; ++k) {
            for (int side = -1; side <= 1; ++side) {
                const int cx = across ? x + k : x + side;
                const int cy = across ? y + side : y + k;
                const bool inWord = side == 0 && k >= 0 && k < 3;
                if (!inWord && cx >= 0 && cy >= 0 && cx < 15 && cy < 15) {
                    EXPECT_EQ(f.at(cx, cy).Letter, QLatin1Char(' ')) << cx << "," << cy;
                }
            }
        }
    }
}

TEST(CrosswordRun, MaximumIsCheckedAfterEachDraw)
{
    // The first word stands before any check, so a maximum of 1 still gets a
    // second word when the first draw of the random round crosses it: CASTLE
    // (first of the range 2), then STONE (second of the range 3).
    CrosswordFixture one({ "CASTLE", "STONE", "TOWER", "TEN", "NET" }, 15, 1);
    one.random.script = { 0.0f, 0.4f };
    ASSERT_TRUE(one.create());
    EXPECT_EQ(one.list.PuzzleWordCount, 2);
    expectSoundGrid(one);

    CrosswordFixture three({ "CASTLE", "STONE", "TOWER", "TEN", "NET" }, 15, 3);
    ASSERT_TRUE(three.create());
    EXPECT_EQ(three.list.PuzzleWordCount, 3);
}

TEST(CrosswordRun, StopEndsTheRunWithWhatStands)
{
    CrosswordFixture f({ "CASTLE", "STONE", "TOWER", "TEN", "NET", "SENT", "LANE" }, 15);
    f.stopAfterPlacements = 2;
    ASSERT_TRUE(f.create());
    EXPECT_EQ(f.list.PuzzleWordCount, 2);
    expectSoundGrid(f);
}

TEST(CrosswordRun, LettersKeepTheirCaseAndCompareAsCapitals)
{
    // é and É cross; ß has no capital of one character and stays one cell.
    // Length order: straße, café, ÉTÉ, xßx; café is drawn first.
    CrosswordFixture f({ "café", "ÉTÉ", "straße", "xßx" }, 11, 1000, false);
    f.random.script = { 0.6f };
    ASSERT_TRUE(f.create());
    EXPECT_TRUE(f.list.WordPlaced[1]);
    EXPECT_TRUE(f.list.WordPlaced[2]);
    expectSoundGrid(f);
    // The grid keeps the stored case where no other word crosses.
    EXPECT_EQ(placedText(f, 0).left(3), "caf");
    EXPECT_EQ(placedText(f, 1).at(1), QLatin1Char('T'));
}

TEST(CrosswordRun, SeededRunsKeepEveryWordReadableAndApart)
{
    const QStringList list = {
        "APPLE",   "BANANA", "CHERRY", "DATE",    "ELDER",  "FIG",   "GRAPE",    "HAZEL",  "IRIS",
        "JUNIPER", "KALE",   "LEMON",  "MANGO",   "NUTMEG", "OLIVE", "PEACH",    "QUINCE", "RADISH",
        "SPINACH", "TOMATO", "UGLI",   "VANILLA", "WALNUT", "YAM",   "ZUCCHINI", "ONION",  "CARROT",
        "PEPPER",  "GARLIC", "LEEK",   "BASIL",   "THYME",  "SAGE",  "MINT",     "DILL",   "CUMIN",
    };
    for (int N : { 7, 11, 15, 25 }) {
        for (bool orphans : { false, true }) {
            for (quint32 seed = 1; seed <= 12; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << "N " << N << " seed " << seed << (orphans ? " orphans" : ""));
                CrosswordFixture f(list, N, 1000, orphans, seed);
                ASSERT_TRUE(f.create());
                EXPECT_GE(f.list.PuzzleWordCount, 2);
                expectSoundGrid(f);
            }
        }
    }
}
