#pragma once

// The automatic fill's search: it collects the incomplete words connected to
// the word at the cursor, loads a candidate list per length and fills the
// slots depth first, most constrained first. It runs without any widget; the
// thread that drives it passes a stop state and receives its placements.

#include "fillgrid.h"
#include "fillwordlist.h"

#include <atomic>
#include <bitset>
#include <memory>

// The stored byte values of a puzzle's fill optimisation.
enum TFillOptimisation : std::uint8_t { foWeak = 0, foStrong = 1, foThemeWords = 2, foNone = 3 };
enum TFillResult : std::uint8_t {
    frOK = 0,
    frNothingToFill = 1,
    frTooLong = 2,
    frNoFit = 3,
    frNoSlot = 4,
    frNoPangram = 5,
};

constexpr int DefaultFillThreshold = 5;
// Backtracks of the first run of a search before it starts again; later runs
// may take this many times the terms of the Luby sequence (1 1 2 1 1 2 4 ...).
constexpr int DefaultRestartUnit = 10000;
// Failed placements of the first propagating run (see FillPropagation); its
// later runs take this many times the terms of the Luby sequence.
constexpr int DefaultPropagationUnit = 300;

// What the fill hands to the user interface.
class FillSink
{
public:
    virtual ~FillSink() = default;
    virtual void moveCursor(int col, int row) { }
    // A square of the fill region, shown as selected while the fill runs.
    virtual void selectSquare(int col, int row) { }
    // The letters of a tentative placement.
    virtual void drawTryWord(int col, int row, bool across, const std::string &letters) { }
};

struct FillSlot
{
    int Col = 0;
    int Row = 0;
    bool Across = true;
    int Length = 0;
    int Priority = 0;
    int Touched = 0;
    int Pos = 0; // position in the filling order
    std::array<CandidateSet *, MaxWordLength> CrossSets {};
    int Word = -1; // record being tried or accepted
    FillPattern Pattern;
    std::array<int, MaxWordLength> Cells {}; // square indexes
    CandidateSet *Set = nullptr;
    TAutoWordList *List = nullptr;
};

struct FillCell
{
    int DownLength = 0;
    int AcrossLength = 0;
    int DownUnknowns = 0;
    int AcrossUnknowns = 0;
    CandidateSet *AcrossSet = nullptr;
    CandidateSet *DownSet = nullptr;
    FillSlot *AcrossSlot = nullptr;
    FillSlot *DownSlot = nullptr;
};

class FillPropagation;

class TAutoFill
{
public:
    // The lists are read only while SetupSlots runs.
    TAutoFill(const FillGrid &Grid, FillWordSource *BaseList, int MinScore,
              FillWordSource *ThemeList, FillRandom &random, FillSink *sink = nullptr);
    virtual ~TAutoFill();
    TAutoFill(const TAutoFill &) = delete;
    TAutoFill &operator=(const TAutoFill &) = delete;

    TFillOptimisation Optimisation = foWeak;
    bool WeakThemeOnly = false;
    bool Pangram = false;
    int MinScore = 0;
    int Threshold = DefaultFillThreshold;
    // Written by the user interface: 0 run, 1 stop and keep, 2 cancel.
    std::atomic<int> StopState { 0 };
    TFillResult ResultCode = frOK;

    void SetupSlots();
    // Fills Slots[Depth] and all later slots; true when every slot is filled.
    // From depth 0 a run that backtracks more than its limit starts again
    // from the region as it was, in a new random order, with a longer limit,
    // following each placement through the grid (or, for theme words and
    // pangrams, with the Strong search); a run that ends within its limit is
    // the answer. With weak or strong optimisation the search goes down the
    // score tiers of the lists (ScoreTiers): it fills from the words of the
    // top tier alone, and brings the words of the next tier in only when a
    // tier's runs have found no fill within their limit; the last tier, all
    // the words, is searched as without tiers, without a limit. A stop after
    // a restart keeps the deepest partial fill of any run.
    bool Search(int Depth = 0);
    // The lowest score of each tier, highest first, the last one 0; fewer
    // than two when the fill searches the whole list at once.
    std::vector<int> ScoreTiers() const;
    bool FillWords(int Depth);
    bool FillThemeWords(int Depth);
    int RateWord(const FillPattern &OldPattern, int Length, const char *Word, int Col, int Row,
                 bool Across, int Depth, int Threshold);
    std::int64_t RateThemeWord(const FillPattern &OldPattern, int Length, const char *Word, int Col,
                               int Row, bool Across, int Depth);
    virtual void PlaceWord(const char *Word, int Length, int Col, int Row, bool Across, int Depth);
    bool PangramComplete() const;
    // Sum of the list scores of the words placed; also counts the theme words
    // among them and the words themselves (for the mean after a stop).
    int SumScores(int &ThemeCount, int &WordCount) const;

    // The rating of a word from its crossings: n crossings queried, Sum of
    // (batch size div 10 + 1), Tight crossings with fewer than 4 candidates.
    static int CombineRating(int n, int Sum, int Tight, int Threshold);

    const FillGrid &Grid() const { return m_grid; }
    int SlotCount() const { return int(Slots.size()); }
    const FillSlot &SlotAt(int pos) const { return *Slots[size_t(pos)]; }
    TAutoWordList *ListFor(int length) const { return Lists[size_t(length)].get(); }
    int FailPos = -1;
    int BackjumpTarget = 0;
    // Backtracks per unit of the restart limit; 0: one run without a limit.
    int RestartUnit = DefaultRestartUnit;
    // A rating also checks one square beyond each crossing, and the slot
    // with the fewest words left is filled next. Slower per step, it keeps
    // a hard region from stalling; the search turns it on from its second run
    // when that run does not propagate.
    bool Strong = false;
    // A slot that runs out of words sends the search back to the latest
    // placed slot that took part in emptying it (by its letters or by a word
    // it holds), passing on the slots that emptied the ones in between; the
    // slots jumped over keep no word. This search is complete. With false,
    // the quicker search only jumps over slots that do not cross the
    // exhausted one, which can pass over a fill, so when it ends without one
    // the complete search looks again before the answer is no fit. A
    // pangrammatic fill, whose last test looks at the whole grid, always
    // steps back one slot.
    bool Backjump = false;
    // When the first run stalls, the later runs follow each placement
    // through the grid (FillPropagation) unless this is 0; they restart
    // after this many failed placements times the Luby sequence. Theme and
    // pangram fills keep the Strong search.
    int PropagationUnit = DefaultPropagationUnit;
    // False: every run searches the whole list at once, without tiers.
    bool UseScoreTiers = true;
    int Restarts() const { return m_restarts; }
    // Candidates rated so far (all runs): the search's work, as a count.
    std::int64_t Ratings() const { return m_ratings; }
    // The i-th term (from 1) of the Luby sequence.
    static std::int64_t Luby(int i);

private:
    friend class FillPropagation;
    struct Frame;

    FillCell &cell(int i) { return Cells[size_t(i)]; }
    FillSlot *slotAt(int col, int row, bool across)
    {
        const FillCell &c = Cells[size_t(m_grid.index(col, row))];
        return across ? c.AcrossSlot : c.DownSlot;
    }
    // Sets the quiet result once the user has cancelled the fill.
    bool cancelRequested();
    bool BuildSlots(int Col, int Row, bool Across, bool First);
    bool addSlot(int col, int row, bool across, bool first, std::vector<std::uint8_t> &visited);
    TAutoWordList *listFor(int length, bool first);
    void putWord(const FillSlot &slot, const char *word);
    void RefreshPattern(FillSlot &slot);
    void setupSlots();
    // The current letters of the crossing slot; its count of empty squares.
    int readPattern(const FillSlot &slot, FillPattern &pattern) const;
    void SetLetterBonuses();
    void UpdateLetterBonuses();
    // Whether every empty square of the crossing slot X, whose candidates
    // are all in its batch, can take a letter that both X and the other
    // slot through the square still have a word for.
    bool crossingHolds(const FillSlot &X);
    static bool crosses(const FillSlot &a, const FillSlot &b);
    void lowerTouched(FillSlot &slot) { slot.Touched = std::max(0, slot.Touched - 1); }
    void untouchCrossings(const FillSlot &slot, int depth);
    void promote(int depth);
    // Moves the later slot with the fewest words left to position depth.
    void chooseNext(int depth);
    // The runs of one search from the region as it was, restarting after
    // restartUnit backtracks times the Luby sequence; false when a run
    // exhausted its words, on a stop, or when a tier's runs gave up.
    bool searchFromStart(int restartUnit);
    bool searchWholeList();
    // The tiers but the last: 1 filled, 0 stopped, -1: the last tier, the
    // whole list, is to be searched.
    int searchByTiers(const std::vector<int> &tiers);
    // Hands out only the words scoring at least floor; false when a slot
    // then has none.
    bool setFloor(int floor);
    // backtrackLimit: a run ends for a restart after that many; 0: no limit.
    bool runSearch(int Depth, bool theme, std::int64_t backtrackLimit = 0);
    // The slot order and candidate queries of a new run, from a lowest
    // priority slot picked at random.
    void restartOrder();
    // Notes the words placed down to depth when no run has placed as many.
    void noteDeepest(int depth);
    // Replaces the words placed now by the deepest set found, when deeper.
    void keepDeepest();
    // Puts the deepest set found into the grid, nothing else placed.
    void showDeepest();
    // The later runs of a search, by propagation; false on a stop, or with
    // m_provenNoFit when no fill exists.
    bool propagatingRuns(FillPropagation &engine);
    bool walkWords(Frame &f, int depth);
    bool walkTheme(Frame &f, int depth);
    // Whether candidate rec repeats, at the position that just failed, the
    // letter of the candidate before position k of the batch; when jumping
    // back to conflicts, a letter that failed anywhere in this visit.
    bool repeatsFailedLetter(const Frame &f, int rec, int k) const;
    bool conflictDirected() const { return Backjump && !Pangram; }
    bool jumpsToConflicts() const { return m_searching && conflictDirected(); }
    // The conflicts of a rejected candidate: adds to m_reason the depths of
    // the placed slots whose letters or words left the crossing X of S
    // without a word (and, with beyond, the slots across X's empty squares
    // too). Sets m_reasonLetterOnly when the rejection holds for any word
    // with the same letter in that square.
    void noteCrossingFailure(const FillSlot &S, const FillSlot &X, int depth, bool beyond);
    // The depths of the placed slots that gave X its letters.
    void noteSetters(const FillSlot &X, const FillPattern &pattern, const FillSlot *except,
                     int depth);
    // The depths of the placed slots holding a word of this length that
    // fits the pattern (such a word is not handed out again).
    void noteHolders(const FillPattern &pattern, int depth);
    void takeRejection(Frame &f, int rec);
    // Places candidate rec, already marked in use, in the frame's slot.
    void placeCandidate(Frame &f, int rec, int depth);

    FillGrid m_grid;
    FillWordSource *BaseList;
    FillWordSource *ThemeList;
    FillRandom &m_random;
    FillSink *m_sink;

    std::vector<FillCell> Cells;
    std::vector<std::unique_ptr<CandidateSet>> m_sets;
    std::vector<std::unique_ptr<FillSlot>> m_slotStore;
    std::vector<FillSlot *> Slots;
    std::array<std::unique_ptr<TAutoWordList>, MaxWordLength + 1> Lists;
    std::array<CandidateSet *, MaxWordLength> CrossSets {};
    std::vector<std::pair<int, int>> m_complete; // complete words: square index, across
    bool m_theme = false;
    int LastDrawnDepth = 0;
    std::vector<char> m_preview; // the letter each square shows; 0 outside the fill region
    bool m_drawPending = false;
    int m_drawCol = 0, m_drawRow = 0;
    bool m_drawAcross = true;
    std::string m_drawLetters;
    std::array<int, 256> LetterBonus {};
    std::array<int, 256> AppliedBonus {};
    std::vector<Frame> m_frames;
    // Jumping back to conflicts.
    int m_base = 0; // depth the running search started at
    bool m_searching = false;
    std::vector<int> m_reason; // depths, ascending
    bool m_reasonLetterOnly = false;
    bool m_jumping = false;
    int m_jumpTarget = 0;
    std::vector<int> m_jumpConflicts;
    std::int64_t m_ratings = 0;
    // Restarts.
    std::int64_t m_backtrackLimit = 0; // 0: none
    std::int64_t m_backtracks = 0;
    bool m_restartPending = false;
    int m_restarts = 0;
    bool m_provenNoFit = false;
    // The Luby units of propagating runs the current tier may take (0: no
    // limit), and the score whose words those runs try first (0: none).
    std::int64_t m_tierRuns = 0;
    int m_preferred = 0;
    std::string m_startLetters;
    struct Placed
    {
        int col, row;
        bool across;
        int rec;
    };
    std::vector<Placed> m_deepest;
};
