#include "autofill.h"

#include "fillpropagation.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace {
constexpr int NoMinimum = 250; // starting bound of every lowest-priority search
constexpr int TooLong = 255; // cell length of an unfillable word over MaxWordLength
// Weight of a point of score against the natural logarithm of the words a
// choice leaves its crossings, for weak and strong optimisation.
constexpr double WeakScoreWeight = 0.01;
constexpr double StrongScoreWeight = 0.1;
// The first score tier holds at least this fraction (one in so many) of the
// words loaded; a later tier adds at least this percentage to the words of
// the tiers above it.
constexpr int TopTierShare = 3;
constexpr int TierGrowthPercent = 5;
// Luby units of propagating runs that a tier gets before the next tier comes
// in (twice as many with strong optimisation), and the share of the usual
// backtracks that the quick search gets at the top tier.
constexpr int TierRunUnits = 16;
constexpr int TopTierRestartShare = 10;

// Adds depth to a set kept as an ascending vector.
void addDepth(std::vector<int> &set, int depth)
{
    const auto at = std::lower_bound(set.begin(), set.end(), depth);
    if (at == set.end() || *at != depth)
        set.insert(at, depth);
}

void addDepths(std::vector<int> &set, const std::vector<int> &more)
{
    for (int depth : more)
        addDepth(set, depth);
}

bool fits(const char *word, const FillPattern &pattern)
{
    for (int i = 0; i < pattern.Length; ++i) {
        const char c = pattern.Letters[size_t(i)];
        if (c != EmptyLetter && c != word[i])
            return false;
    }
    return true;
}
} // namespace

// The search state of one slot's visit; the search keeps these on the heap so
// that a grid of any size cannot exhaust the thread's stack.
struct TAutoFill::Frame
{
    FillSlot *S = nullptr;
    int batchNo = 0;
    int deferred = 0;
    int k = 0;
    int runEnd = 0; // theme search: end of the run of equal scores already rated
    bool placed = false;
    bool holds = false; // the slot's word is in the grid, marked in use
    std::array<std::int64_t, MaxCandidates> ratings {};
    // Jumping back to conflicts: the earlier depths that took part in
    // rejecting this slot's words so far (ascending), and the letters that
    // failed in a square (position from 1, letter) for every word.
    std::vector<int> conflicts;
    std::vector<std::pair<int, char>> deadLetters;
};

TAutoFill::TAutoFill(const FillGrid &Grid, FillWordSource *BaseList, int MinScore,
                     FillWordSource *ThemeList, FillRandom &random, FillSink *sink)
    : MinScore(MinScore), m_grid(Grid), BaseList(BaseList), ThemeList(ThemeList), m_random(random),
      m_sink(sink), Cells(size_t(Grid.Cols * Grid.Rows)),
      m_preview(size_t(Grid.Cols * Grid.Rows), 0)
{
}

TAutoFill::~TAutoFill() = default;

void TAutoFill::SetupSlots()
{
    ResultCode = frOK;
    setupSlots();
    // Everything the fill needs from the list files is loaded by now.
    if (BaseList)
        BaseList->CloseList();
    if (ThemeList)
        ThemeList->CloseList();
    if (ResultCode == frOK && Pangram)
        SetLetterBonuses();
}

void TAutoFill::setupSlots()
{
    m_theme = Optimisation == foThemeWords && !WeakThemeOnly;
    const FillGrid &g = m_grid;

    // The fill starts from the incomplete word at the cursor, in the typing
    // direction when that one can be filled.
    const int cc = g.CursorCol, cr = g.CursorRow;
    auto fillable = [&](bool across) {
        if (!g.inside(cc, cr))
            return false;
        const std::string w = g.GetWord(cc, cr, across);
        return w.size() >= 2 && w.find(EmptyLetter) != std::string::npos;
    };
    bool across = g.Across;
    if (!fillable(across)) {
        across = !across;
        if (!fillable(across)) {
            ResultCode = frNoSlot;
            return;
        }
    }
    int startCol, startRow;
    g.WordStart(cc, cr, across, startCol, startRow);

    // The cell table. Each run of letter squares is measured once and its
    // figures given to all its squares, so the set-up stays linear in the
    // grid however long its words; a run too long for any list is marked
    // without looking further.
    int setCount = 0;
    for (const bool a : { true, false }) {
        const int dc = a ? 1 : 0, dr = a ? 0 : 1;
        for (int c = 1; c <= g.Cols; ++c) {
            if (cancelRequested())
                return;
            for (int r = 1; r <= g.Rows; ++r) {
                if (!g.isOpen(c, r) || g.ContinuesWord(c, r, a))
                    continue;
                int len = 0, blanks = 0;
                int wc = c, wr = r;
                do {
                    ++len;
                    blanks += g.letter(wc, wr) == EmptyLetter;
                    wc += dc;
                    wr += dr;
                } while (g.ContinuesWord(wc, wr, a));
                const int start = g.index(c, r);
                if (blanks == 0 && len >= 2 && len <= MaxWordLength)
                    m_complete.emplace_back(start, a);
                CandidateSet *set = nullptr;
                if (blanks > 0 && len >= 2 && len <= MaxWordLength) {
                    m_sets.push_back(std::make_unique<CandidateSet>());
                    set = m_sets.back().get();
                    ++setCount;
                }
                const int step = a ? 1 : g.Cols;
                const bool tooLong = blanks > 0 && len > MaxWordLength;
                for (int k = 0; k < len; ++k) {
                    FillCell &fc = cell(start + k * step);
                    (a ? fc.AcrossLength : fc.DownLength) = tooLong ? TooLong : len;
                    if (blanks == 0 || tooLong)
                        continue;
                    (a ? fc.AcrossUnknowns : fc.DownUnknowns) = blanks;
                    (a ? fc.AcrossSet : fc.DownSet) = set;
                }
            }
        }
    }
    if (setCount == 0) {
        ResultCode = frNothingToFill;
        return;
    }

    if (!BuildSlots(startCol, startRow, across, true)) {
        if (ResultCode != frTooLong && ResultCode != frNothingToFill)
            ResultCode = frNoFit;
        return;
    }

    // A word already complete in the grid is never used again.
    for (const auto &[i, a] : m_complete) {
        const int c = i % g.Cols + 1, r = i / g.Cols + 1;
        const std::string w = g.GetWord(c, r, a);
        TAutoWordList *list = Lists[w.size()].get();
        if (!list)
            continue;
        CandidateSet lookup;
        if (list->FindCandidates(lookup, FillPattern::fromString(w), 0))
            list->MarkInGrid(lookup.Candidates[0]);
    }

    // Fill depth first from the most constrained slot.
    int best = 0, minimum = NoMinimum;
    for (int p = 0; p < SlotCount(); ++p) {
        if (Slots[size_t(p)]->Priority < minimum) {
            minimum = Slots[size_t(p)]->Priority;
            best = p;
        }
    }
    const int col = Slots[size_t(best)]->Col, row = Slots[size_t(best)]->Row;
    const bool frontAcross = Slots[size_t(best)]->Across;
    if (!BuildSlots(col, row, frontAcross, false)) {
        if (ResultCode != frTooLong && ResultCode != frNothingToFill)
            ResultCode = frNoFit;
        return;
    }
}

bool TAutoFill::cancelRequested()
{
    // A stop keeps what the search has placed, and the search places its
    // first word before it looks, so a stop lets the set-up finish (it is
    // linear in the grid). A cancel ends it at once and quietly, as a grid
    // with nothing to fill does: nothing has been placed yet.
    if (StopState.load(std::memory_order_relaxed) != 2)
        return false;
    ResultCode = frNothingToFill;
    return true;
}

bool TAutoFill::BuildSlots(int Col, int Row, bool Across, bool First)
{
    Slots.clear();
    m_slotStore.clear();
    for (FillCell &fc : Cells)
        fc.AcrossSlot = fc.DownSlot = nullptr;
    std::vector<std::uint8_t> visited(Cells.size(), 0);

    // Depth first over the crossings, each slot's squares in order.
    struct Walk
    {
        FillSlot *slot;
        int i;
    };
    std::vector<Walk> walks;
    if (!addSlot(Col, Row, Across, First, visited))
        return false;
    walks.push_back({ Slots.back(), 0 });
    while (!walks.empty()) {
        if (cancelRequested())
            return false;
        Walk &w = walks.back();
        if (w.i >= w.slot->Length) {
            walks.pop_back();
            continue;
        }
        const int sq = w.slot->Cells[size_t(w.i++)];
        const bool crossAcross = !w.slot->Across;
        const FillCell &fc = cell(sq);
        const int len = crossAcross ? fc.AcrossLength : fc.DownLength;
        const int unknowns = crossAcross ? fc.AcrossUnknowns : fc.DownUnknowns;
        if (!((len >= 2 && unknowns > 0) || len == TooLong))
            continue;
        int sc, sr;
        m_grid.WordStart(sq % m_grid.Cols + 1, sq / m_grid.Cols + 1, crossAcross, sc, sr);
        if (visited[size_t(m_grid.index(sc, sr))] & (crossAcross ? 1 : 2))
            continue;
        if (!addSlot(sc, sr, crossAcross, First, visited))
            return false;
        walks.push_back({ Slots.back(), 0 });
    }
    return true;
}

bool TAutoFill::addSlot(int col, int row, bool across, bool first,
                        std::vector<std::uint8_t> &visited)
{
    const int start = m_grid.index(col, row);
    FillCell &fc = cell(start);
    const int len = across ? fc.AcrossLength : fc.DownLength;
    if (len == TooLong) {
        ResultCode = frTooLong;
        if (m_sink)
            m_sink->moveCursor(col, row);
        return false;
    }

    m_slotStore.push_back(std::make_unique<FillSlot>());
    FillSlot &slot = *m_slotStore.back();
    slot.Col = col;
    slot.Row = row;
    slot.Across = across;
    slot.Length = len;
    slot.Pattern = FillPattern::fromString(m_grid.GetWord(col, row, across));
    visited[size_t(start)] |= across ? 1 : 2;
    const int step = across ? 1 : m_grid.Cols;
    for (int i = 0; i < len; ++i) {
        const int sq = start + i * step;
        FillCell &c = cell(sq);
        (across ? c.AcrossSlot : c.DownSlot) = &slot;
        slot.Cells[size_t(i)] = sq;
        if (first && m_grid.Letters[size_t(sq)] == EmptyLetter && m_preview[size_t(sq)] == 0) {
            m_preview[size_t(sq)] = EmptyLetter;
            if (m_sink)
                m_sink->selectSquare(sq % m_grid.Cols + 1, sq / m_grid.Cols + 1);
        }
    }
    slot.Pos = SlotCount();
    Slots.push_back(&slot);

    TAutoWordList *list = listFor(len, first);
    if (!list)
        return false;
    CandidateSet *set = across ? fc.AcrossSet : fc.DownSet;
    set->Col = col;
    set->Row = row;
    set->Slot = &slot;
    slot.Set = set;
    slot.List = list;
    if ((across ? fc.AcrossUnknowns : fc.DownUnknowns) == len) {
        slot.Priority = 65 - len;
    } else {
        if (!list->FindCandidates(*set, slot.Pattern, 0)) {
            if (m_sink)
                m_sink->moveCursor(col, row);
            return false;
        }
        slot.Priority = set->Count;
    }
    return true;
}

TAutoWordList *TAutoFill::listFor(int length, bool first)
{
    std::unique_ptr<TAutoWordList> &list = Lists[size_t(length)];
    if (!list) {
        if (Optimisation == foThemeWords && ThemeList)
            list = std::make_unique<TThemeWOrdList>(length, *BaseList, *ThemeList, MinScore,
                                                    m_random);
        else if (Optimisation == foStrong || Optimisation == foThemeWords
                 || (Optimisation == foNone && Pangram))
            list = std::make_unique<TOptWordList>(length, *BaseList, MinScore, true, m_random);
        else
            list = std::make_unique<TAutoWordList>(length, *BaseList, MinScore, true, m_random);
        list->Sorted = Optimisation != foNone;
        if (first && Pangram)
            list->CountLetters(LetterBonus);
    }
    return list->Count > 0 ? list.get() : nullptr;
}

void TAutoFill::putWord(const FillSlot &slot, const char *word)
{
    for (int i = 0; i < slot.Length; ++i)
        m_grid.Letters[size_t(slot.Cells[size_t(i)])] = word[i];
}

void TAutoFill::RefreshPattern(FillSlot &slot)
{
    readPattern(slot, slot.Pattern);
}

int TAutoFill::readPattern(const FillSlot &slot, FillPattern &pattern) const
{
    int blanks = 0;
    pattern.Length = slot.Length;
    for (int i = 0; i < slot.Length; ++i) {
        const char c = m_grid.Letters[size_t(slot.Cells[size_t(i)])];
        pattern.Letters[size_t(i)] = c;
        blanks += c == EmptyLetter;
    }
    return blanks;
}

bool TAutoFill::crossingHolds(const FillSlot &X)
{
    const CandidateSet &set = *X.Set;
    const TAutoWordList &list = *X.List;
    FillPattern pattern, other;
    readPattern(X, pattern);
    // The letters the words still free give each empty square.
    std::array<std::bitset<256>, MaxWordLength> letters;
    for (int k = 0; k < set.Count; ++k) {
        const int rec = set.Candidates[size_t(k)];
        if (!list.Available(rec))
            continue; // a reused batch may hold words placed since
        const char *w = list.Word(rec);
        for (int p = 0; p < X.Length; ++p) {
            if (pattern.Letters[size_t(p)] == EmptyLetter)
                letters[size_t(p)].set(std::uint8_t(w[p]));
        }
    }
    // Of those, the letters the slot across each square still has a word for.
    for (int p = 0; p < X.Length; ++p) {
        if (pattern.Letters[size_t(p)] != EmptyLetter)
            continue;
        const int sq = X.Cells[size_t(p)];
        const FillCell &fc = cell(sq);
        const FillSlot *Y = X.Across ? fc.DownSlot : fc.AcrossSlot;
        if (!Y)
            continue;
        readPattern(*Y, other);
        const int q = (sq - Y->Cells[0]) / (Y->Across ? 1 : m_grid.Cols);
        std::bitset<256> &allowed = letters[size_t(p)];
        for (int c = 0; c < 256; ++c) {
            if (!allowed.test(size_t(c)))
                continue;
            other.Letters[size_t(q)] = char(c);
            if (!Y->List->HasMatch(other))
                allowed.reset(size_t(c));
        }
        if (allowed.none())
            return false;
    }
    // Some word of X must fit every square at once.
    for (int k = 0; k < set.Count; ++k) {
        const int rec = set.Candidates[size_t(k)];
        if (!list.Available(rec))
            continue;
        const char *w = list.Word(rec);
        int p = 0;
        while (p < X.Length
               && (pattern.Letters[size_t(p)] != EmptyLetter
                   || letters[size_t(p)].test(std::uint8_t(w[p]))))
            ++p;
        if (p == X.Length)
            return true;
    }
    return false;
}

bool TAutoFill::crosses(const FillSlot &a, const FillSlot &b)
{
    if (a.Across == b.Across)
        return false;
    const FillSlot &ac = a.Across ? a : b;
    const FillSlot &dn = a.Across ? b : a;
    return dn.Col >= ac.Col && dn.Col < ac.Col + ac.Length && ac.Row >= dn.Row
        && ac.Row < dn.Row + dn.Length;
}

void TAutoFill::untouchCrossings(const FillSlot &slot, int depth)
{
    for (CandidateSet *set : slot.CrossSets) {
        if (set && set->Slot && set->Slot->Pos > depth && set->Slot->Across != slot.Across)
            lowerTouched(*set->Slot);
    }
}

void TAutoFill::promote(int depth)
{
    int best = -1, minimum = NoMinimum;
    for (int p = depth + 1; p < SlotCount(); ++p) {
        const FillSlot &s = *Slots[size_t(p)];
        if (s.Touched > 0 && s.Priority < minimum) {
            minimum = s.Priority;
            best = p;
        }
    }
    if (best < 0)
        return;
    FillSlot *moved = Slots[size_t(best)];
    for (int p = best; p > depth + 1; --p) {
        Slots[size_t(p)] = Slots[size_t(p - 1)];
        Slots[size_t(p)]->Pos = p;
    }
    Slots[size_t(depth + 1)] = moved;
    moved->Pos = depth + 1;
}

void TAutoFill::chooseNext(int depth)
{
    int best = depth;
    int fewest = std::numeric_limits<int>::max();
    FillPattern pattern;
    for (int p = depth; p < SlotCount(); ++p) {
        const FillSlot &s = *Slots[size_t(p)];
        int n;
        if (readPattern(s, pattern) == s.Length)
            n = s.List->Count + MaxWordLength - s.Length; // nothing known: longest first
        else
            n = s.List->CountUpTo(pattern, fewest);
        if (n < fewest) {
            fewest = n;
            best = p;
        }
    }
    FillSlot *moved = Slots[size_t(best)];
    for (int p = best; p > depth; --p) {
        Slots[size_t(p)] = Slots[size_t(p - 1)];
        Slots[size_t(p)]->Pos = p;
    }
    Slots[size_t(depth)] = moved;
    moved->Pos = depth;
}

int TAutoFill::CombineRating(int n, int Sum, int Tight, int Threshold)
{
    int rating;
    if (n == 0)
        rating = 100;
    else if (n <= 2)
        rating = Threshold;
    else if (n <= 4)
        rating = Sum - Tight > 0 ? Sum - Tight : Sum;
    else {
        if (Tight > 2)
            Sum = Threshold - 1;
        rating = 2 * Sum / n - Tight;
    }
    return rating == 0 ? 1 : rating;
}

int TAutoFill::RateWord(const FillPattern &OldPattern, int Length, const char *Word, int Col,
                        int Row, bool Across, int Depth, int Threshold)
{
    CrossSets.fill(nullptr);
    FillSlot &S = *slotAt(Col, Row, Across);
    putWord(S, Word);
    ++m_ratings;
    m_reason.clear();
    m_reasonLetterOnly = false;
    int Sum = 0, n = 0, Tight = 0;
    FillPattern cross;
    for (int i = 0; i < Length; ++i) {
        if (OldPattern.Letters[size_t(i)] == Word[i])
            continue;
        const FillCell &fc = cell(S.Cells[size_t(i)]);
        FillSlot *X = Across ? fc.DownSlot : fc.AcrossSlot;
        if (!X)
            continue; // no crossing word of two or more letters
        readPattern(*X, cross);
        CandidateSet *set = X->Set;
        CrossSets[size_t(i)] = set;
        // A batch handed out again for the same letters lacks the words that
        // were in use when it was made; before such a batch rejects a word
        // for good, the words are asked for afresh.
        bool reused = jumpsToConflicts() && X->List->Reuses(*set, cross);
        for (;;) {
            const bool none = !X->List->FindCandidates(*set, cross, 0)
                || (X->List == S.List && set->Candidates[0] == S.Word);
            // A crossing with few words left: each of its empty squares needs
            // a letter that the slot across it can still use.
            const bool beyond = !none && Strong && set->Count < MaxCandidates && !crossingHolds(*X);
            if (!none && !beyond)
                break;
            if (reused) {
                set->Continue = -1;
                reused = false;
                continue;
            }
            FailPos = i + 1;
            noteCrossingFailure(S, *X, Depth, beyond);
            return 0;
        }
        ++n;
        FailPos = -1;
        Sum += set->Count / 10 + 1;
        if (set->Count < 4)
            ++Tight;
    }
    const int rating = CombineRating(n, Sum, Tight, Threshold);
    if (rating >= Threshold) {
        for (CandidateSet *set : CrossSets) {
            if (!set || set->Count >= MaxCandidates)
                continue;
            FillSlot *X = set->Slot;
            if (X && X->Pos > Depth && X->Across != Across) {
                X->Priority = set->Count;
                ++X->Touched;
            }
        }
        promote(Depth);
    }
    return rating;
}

std::int64_t TAutoFill::RateThemeWord(const FillPattern &OldPattern, int Length, const char *Word,
                                      int Col, int Row, bool Across, int Depth)
{
    FillSlot &S = *slotAt(Col, Row, Across);
    putWord(S, Word);
    ++m_ratings;
    m_reason.clear();
    m_reasonLetterOnly = false;
    std::int64_t themeCrossings = 0, themeSum = 0, matchSum = 0;
    FillPattern cross;
    for (int i = 0; i < Length; ++i) {
        if (OldPattern.Letters[size_t(i)] == Word[i])
            continue;
        const FillCell &fc = cell(S.Cells[size_t(i)]);
        const FillSlot *X = Across ? fc.DownSlot : fc.AcrossSlot;
        if (!X)
            continue;
        readPattern(*X, cross);
        std::int64_t themeScore = 0;
        const int matches = X->List->CountMatches(cross, themeScore);
        const CandidateSet &set = *X->Set;
        if (matches == 0 || (X->List == S.List && set.Count > 0 && set.Candidates[0] == S.Word)) {
            noteCrossingFailure(S, *X, Depth, false);
            m_reasonLetterOnly = false; // no square is named
            return 0;
        }
        if (themeScore > 0)
            ++themeCrossings;
        themeSum += themeScore;
        matchSum += matches;
    }
    return 1000000 * themeCrossings + 10 * themeSum + matchSum + 1;
}

void TAutoFill::PlaceWord(const char *Word, int Length, int Col, int Row, bool Across, int Depth)
{
    if (Length > 0)
        putWord(*slotAt(Col, Row, Across), Word);
    if (Depth != LastDrawnDepth) {
        // The display follows one placement behind, once per change of depth.
        if (m_drawPending) {
            const int start = m_grid.index(m_drawCol, m_drawRow);
            const int step = m_drawAcross ? 1 : m_grid.Cols;
            for (size_t i = 0; i < m_drawLetters.size(); ++i) {
                char &shown = m_preview[size_t(start) + i * size_t(step)];
                if (shown != 0)
                    shown = m_drawLetters[i];
            }
            if (m_sink)
                m_sink->drawTryWord(m_drawCol, m_drawRow, m_drawAcross, m_drawLetters);
        }
        if (Pangram)
            UpdateLetterBonuses();
        LastDrawnDepth = Depth;
    }
    m_drawPending = Length > 0;
    m_drawCol = Col;
    m_drawRow = Row;
    m_drawAcross = Across;
    m_drawLetters.assign(Word, size_t(std::max(Length, 0)));
}

void TAutoFill::SetLetterBonuses()
{
    std::array<bool, 256> present {};
    for (size_t i = 0; i < m_grid.Letters.size(); ++i) {
        if (m_grid.Open[i] && m_grid.Letters[i] != EmptyLetter)
            present[std::uint8_t(m_grid.Letters[i])] = true;
    }
    for (char c : m_grid.Alphabet) {
        if (!present[std::uint8_t(c)] && LetterBonus[std::uint8_t(c)] == 0) {
            ResultCode = frNoPangram;
            return;
        }
    }
    std::int64_t total = 0;
    for (int count : LetterBonus)
        total += count;
    // Rare letters earn more.
    for (int &bonus : LetterBonus) {
        const std::int64_t f = total > 0 ? std::int64_t(bonus) * 300 / total : 0;
        bonus = (f > 17 || bonus == 0) ? 0 : f < 2 ? 2 : 1;
    }
    AppliedBonus = LetterBonus;
    for (auto &list : Lists) {
        if (!list)
            continue;
        if (Optimisation == foNone)
            list->ClearScores();
        list->ApplyAlphabet(AppliedBonus, m_grid.Alphabet);
        list->Rescored = true;
    }
}

void TAutoFill::UpdateLetterBonuses()
{
    std::array<bool, 256> shown {};
    for (size_t i = 0; i < m_grid.Letters.size(); ++i) {
        if (!m_grid.Open[i])
            continue;
        const char c = m_preview[i] != 0 ? m_preview[i] : m_grid.Letters[i];
        if (c != EmptyLetter)
            shown[std::uint8_t(c)] = true;
    }
    std::array<int, 256> change {};
    bool changed = false;
    for (int c = 0; c < 256; ++c) {
        const int bonus = shown[size_t(c)] ? 0 : LetterBonus[size_t(c)];
        change[size_t(c)] = bonus - AppliedBonus[size_t(c)];
        changed |= change[size_t(c)] != 0;
        AppliedBonus[size_t(c)] = bonus;
    }
    if (!changed)
        return;
    for (auto &list : Lists) {
        if (list)
            list->AddLetterBonuses(change);
    }
}

bool TAutoFill::PangramComplete() const
{
    std::array<bool, 256> present {};
    for (size_t i = 0; i < m_grid.Letters.size(); ++i) {
        if (m_grid.Open[i] && m_grid.Letters[i] != EmptyLetter)
            present[std::uint8_t(m_grid.Letters[i])] = true;
    }
    return std::all_of(m_grid.Alphabet.begin(), m_grid.Alphabet.end(),
                       [&](char c) { return present[std::uint8_t(c)]; });
}

int TAutoFill::SumScores(int &ThemeCount, int &WordCount) const
{
    int sum = 0;
    for (const auto &list : Lists) {
        if (list)
            sum += list->SumUsedScores(ThemeCount, WordCount);
    }
    return sum;
}

std::int64_t TAutoFill::Luby(int i)
{
    // In a block of 2^k - 1 terms the last is 2^(k-1); the ones before it
    // repeat the sequence from its start.
    std::int64_t n = i;
    for (;;) {
        std::int64_t block = 1;
        while (block < n + 1)
            block = 2 * block;
        if (n == block - 1)
            return block / 2;
        n -= block / 2 - 1;
    }
}

bool TAutoFill::Search(int Depth)
{
    if (Depth != 0)
        return runSearch(Depth, m_theme);
    m_startLetters = m_grid.Letters;
    m_deepest.clear();
    m_tierRuns = 0;
    m_preferred = 0;
    const std::vector<int> tiers = ScoreTiers();
    if (tiers.size() > 1) {
        if (const int filled = searchByTiers(tiers); filled >= 0)
            return filled;
        // The last tier: every word, as without tiers, those of the tier
        // above first in the propagating runs.
        m_tierRuns = 0;
        m_preferred = tiers[tiers.size() - 2];
        restartOrder();
    }
    return searchWholeList();
}

bool TAutoFill::searchWholeList()
{
    m_provenNoFit = false;
    if (searchFromStart(RestartUnit))
        return true;
    // The quicker search passes over slots it judges unable to help, and a
    // rejection can come from further away than the slots it looks at; so
    // before the answer is no fit the complete search looks too.
    if (Backjump || m_provenNoFit || StopState.load(std::memory_order_relaxed) != 0)
        return false;
    Backjump = true;
    restartOrder();
    const bool filled = searchFromStart(RestartUnit);
    Backjump = false;
    return filled;
}

std::vector<int> TAutoFill::ScoreTiers() const
{
    // Theme and pangram fills rate words their own way; none keeps the
    // list order; the complete search and a search without restarts or
    // propagating runs search the whole list.
    if (!UseScoreTiers || (Optimisation != foWeak && Optimisation != foStrong) || Pangram || m_theme
        || Backjump || RestartUnit <= 0 || PropagationUnit <= 0)
        return {};
    std::array<std::int64_t, 256> counts {};
    std::int64_t total = 0;
    for (const auto &list : Lists) {
        for (int rec = 0; list && rec < list->Count; ++rec) {
            if (!list->InGrid(rec) && !list->Excluded(rec)) {
                ++counts[size_t(std::clamp(list->Score(rec), 0, 255))];
                ++total;
            }
        }
    }
    std::vector<int> tiers;
    std::int64_t taken = 0, atTier = 0;
    for (int score = 255; score >= 0; --score) {
        if (counts[size_t(score)] == 0)
            continue;
        taken += counts[size_t(score)];
        // The first tier is the highest scores that hold a share of the
        // words that a grid can be filled from; each tier after it brings
        // in enough words to be worth a try of its own.
        if (tiers.empty() ? taken * TopTierShare >= total
                          : (taken - atTier) * 100 >= TierGrowthPercent * atTier) {
            tiers.push_back(score);
            atTier = taken;
        }
    }
    // The last tier is every word.
    if (!tiers.empty())
        tiers.back() = 0;
    return tiers;
}

int TAutoFill::searchByTiers(const std::vector<int> &tiers)
{
    // The lists hand out every word again however the search ends.
    const auto floors = qScopeGuard([this] { setFloor(0); });
    for (size_t t = 0; t + 1 < tiers.size(); ++t) {
        if (!setFloor(tiers[t]))
            continue; // a slot has no word at this tier
        m_tierRuns = Optimisation == foStrong ? 2 * TierRunUnits : TierRunUnits;
        m_preferred = t > 0 ? tiers[t - 1] : 0;
        m_provenNoFit = false;
        bool filled = false;
        if (t == 0) {
            // The quick search first, briefly: a grid it does not fill at
            // once the propagating runs fill better.
            restartOrder();
            filled = searchFromStart(std::max(1, RestartUnit / TopTierRestartShare));
        } else {
            FillPropagation engine(*this);
            filled = engine.usable() && propagatingRuns(engine);
        }
        if (filled)
            return 1;
        // A stop keeps what is placed, once there is something: the search
        // places its first word before it looks.
        const int stop = StopState.load(std::memory_order_relaxed);
        if (stop == 2 || (stop == 1 && !m_deepest.empty()))
            return 0;
    }
    return -1;
}

bool TAutoFill::setFloor(int floor)
{
    for (auto &list : Lists) {
        if (list)
            list->SetFloor(floor);
    }
    FillPattern pattern;
    for (const FillSlot *slot : Slots) {
        readPattern(*slot, pattern);
        if (!slot->List->HasMatch(pattern))
            return false;
    }
    return true;
}

bool TAutoFill::searchFromStart(int restartUnit)
{
    if (restartUnit <= 0)
        return runSearch(0, m_theme);
    // A search that has taken a bad turn near its start rarely recovers by
    // backtracking; a fresh start in another order usually does.
    for (int run = 1;; ++run) {
        m_backtracks = 0;
        m_restartPending = false;
        if (runSearch(0, m_theme, std::int64_t(restartUnit) * Luby(run)))
            return true;
        const int stop = StopState.load(std::memory_order_relaxed);
        if (stop == 1 && (m_restarts > 0 || m_restartPending))
            keepDeepest();
        // Exhausted within its limit: no fit.
        if (!m_restartPending || stop != 0)
            return false;
        ++m_restarts;
        if (PropagationUnit > 0 && !m_theme && !Pangram) {
            FillPropagation engine(*this);
            if (engine.usable())
                return propagatingRuns(engine);
        }
        if (m_tierRuns > 0)
            return false; // a tier is tried by the propagating runs or not at all
        Strong = true;
        restartOrder();
    }
}

bool TAutoFill::propagatingRuns(FillPropagation &engine)
{
    // Scores weigh against the words a choice leaves its crossings: a
    // little when the fill prefers good words, more when it insists.
    engine.ScoreWeight = Optimisation == foStrong ? StrongScoreWeight
        : Optimisation == foNone                  ? 0.0
                                                  : WeakScoreWeight;
    if (m_preferred > 0)
        engine.prefer(m_preferred);
    std::int64_t units = 0;
    for (int run = 1;; ++run) {
        switch (engine.run(std::int64_t(PropagationUnit) * Luby(run))) {
        case FillPropagation::Filled:
            return true;
        case FillPropagation::Exhausted:
            m_provenNoFit = true;
            return false;
        case FillPropagation::Stopped:
            return false;
        case FillPropagation::Restart:
            ++m_restarts;
            units += Luby(run);
            if (m_tierRuns > 0 && units >= m_tierRuns)
                return false; // the next tier's turn
            break;
        }
    }
}

void TAutoFill::restartOrder()
{
    for (auto &set : m_sets)
        set->Continue = -1;
    // The priorities as at set-up, then a start among the lowest.
    const FillSlot &front = *Slots.front();
    if (!BuildSlots(front.Col, front.Row, front.Across, false))
        return;
    int minimum = NoMinimum;
    std::vector<const FillSlot *> lowest;
    for (const FillSlot *slot : Slots) {
        if (slot->Priority < minimum) {
            minimum = slot->Priority;
            lowest.clear();
        }
        if (slot->Priority == minimum)
            lowest.push_back(slot);
    }
    const FillSlot &start = *lowest[size_t(m_random.Random(int(lowest.size())))];
    BuildSlots(start.Col, start.Row, start.Across, false);
}

void TAutoFill::noteDeepest(int depth)
{
    if (depth < int(m_deepest.size()))
        return;
    m_deepest.clear();
    for (int d = 0; d <= depth; ++d) {
        const FillSlot &slot = *m_frames[size_t(d)].S;
        m_deepest.push_back({ slot.Col, slot.Row, slot.Across, slot.Word });
    }
}

void TAutoFill::keepDeepest()
{
    int held = 0;
    for (const Frame &f : m_frames)
        held += f.holds;
    if (int(m_deepest.size()) <= held)
        return;
    for (Frame &f : m_frames) {
        if (f.holds)
            f.S->List->SetInUse(f.S->Word, false);
        f.holds = false;
    }
    showDeepest();
}

void TAutoFill::showDeepest()
{
    std::string letters = m_startLetters;
    for (const Placed &p : m_deepest) {
        FillSlot &slot = *slotAt(p.col, p.row, p.across);
        slot.List->SetInUse(p.rec, true);
        const char *word = slot.List->Word(p.rec);
        for (int i = 0; i < slot.Length; ++i)
            letters[size_t(slot.Cells[size_t(i)])] = word[i];
    }
    // Every slot of the region shows its letters again.
    int drawDepth = LastDrawnDepth;
    for (FillSlot *slot : Slots) {
        char word[MaxWordLength];
        for (int i = 0; i < slot->Length; ++i)
            word[i] = letters[size_t(slot->Cells[size_t(i)])];
        PlaceWord(word, slot->Length, slot->Col, slot->Row, slot->Across, ++drawDepth);
    }
}

bool TAutoFill::FillWords(int Depth)
{
    return runSearch(Depth, false);
}

bool TAutoFill::FillThemeWords(int Depth)
{
    return runSearch(Depth, true);
}

bool TAutoFill::repeatsFailedLetter(const Frame &f, int rec, int k) const
{
    const FillSlot &S = *f.S;
    const TAutoWordList &list = *S.List;
    if (conflictDirected()) {
        const char *w = list.Word(rec);
        return std::any_of(
            f.deadLetters.begin(), f.deadLetters.end(),
            [&](const std::pair<int, char> &d) { return w[d.first - 1] == d.second; });
    }
    return FailPos > 0 && FailPos <= S.Length && k > 0
        && list.Word(rec)[FailPos - 1] == list.Word(S.Set->Candidates[size_t(k - 1)])[FailPos - 1];
}

void TAutoFill::noteSetters(const FillSlot &X, const FillPattern &pattern, const FillSlot *except,
                            int depth)
{
    for (int i = 0; i < X.Length; ++i) {
        const int sq = X.Cells[size_t(i)];
        // A letter given before the fill began is no slot's doing.
        if (pattern.Letters[size_t(i)] == EmptyLetter || m_preview[size_t(sq)] == 0)
            continue;
        const FillCell &c = cell(sq);
        const FillSlot *Y = X.Across ? c.DownSlot : c.AcrossSlot;
        if (Y && Y != except && Y->Pos >= m_base && Y->Pos < depth)
            addDepth(m_reason, Y->Pos);
    }
}

void TAutoFill::noteHolders(const FillPattern &pattern, int depth)
{
    for (int p = m_base; p < depth; ++p) {
        const Frame &f = m_frames[size_t(p - m_base)];
        if (f.holds && f.S->Length == pattern.Length && fits(f.S->List->Word(f.S->Word), pattern))
            addDepth(m_reason, p);
    }
}

void TAutoFill::noteCrossingFailure(const FillSlot &S, const FillSlot &X, int depth, bool beyond)
{
    if (!jumpsToConflicts())
        return;
    FillPattern pattern;
    readPattern(X, pattern);
    noteSetters(X, pattern, &S, depth);
    noteHolders(pattern, depth);
    // The word being rated is in use too: when it could have served X (or
    // a slot beyond it), another word with the same letter might not fail.
    bool letterOnly = X.List != S.List;
    if (beyond) {
        FillPattern other;
        for (int q = 0; q < X.Length; ++q) {
            if (pattern.Letters[size_t(q)] != EmptyLetter)
                continue;
            const int sq = X.Cells[size_t(q)];
            const FillCell &c = cell(sq);
            const FillSlot *Y = X.Across ? c.DownSlot : c.AcrossSlot;
            if (!Y)
                continue;
            readPattern(*Y, other);
            noteSetters(*Y, other, &X, depth);
            other.Letters[size_t((sq - Y->Cells[0]) / (Y->Across ? 1 : m_grid.Cols))] = EmptyLetter;
            noteHolders(other, depth);
            letterOnly = letterOnly && Y->List != S.List;
        }
    }
    m_reasonLetterOnly = letterOnly;
}

void TAutoFill::takeRejection(Frame &f, int rec)
{
    if (!jumpsToConflicts())
        return;
    addDepths(f.conflicts, m_reason);
    if (m_reasonLetterOnly && FailPos > 0) {
        const std::pair<int, char> dead { FailPos, f.S->List->Word(rec)[FailPos - 1] };
        if (std::find(f.deadLetters.begin(), f.deadLetters.end(), dead) == f.deadLetters.end())
            f.deadLetters.push_back(dead);
    }
}

void TAutoFill::placeCandidate(Frame &f, int rec, int depth)
{
    FillSlot &S = *f.S;
    S.CrossSets = CrossSets;
    f.placed = true;
    f.holds = true;
    PlaceWord(S.List->Word(rec), S.Length, S.Col, S.Row, S.Across, depth);
}

bool TAutoFill::walkWords(Frame &f, int depth)
{
    FillSlot &S = *f.S;
    CandidateSet &set = *S.Set;
    TAutoWordList &list = *S.List;
    while (f.k < set.Count) {
        const int k = f.k;
        const int rec = set.Candidates[size_t(k)];
        // The letter that just failed fails again.
        if (repeatsFailedLetter(f, rec, k)) {
            ++f.k;
            continue;
        }
        if (!list.Available(rec)) {
            ++f.k;
            continue;
        }
        S.Word = rec;
        list.SetInUse(rec, true);
        const bool canDefer = k < set.Count - 2 - f.deferred;
        const int rating = RateWord(S.Pattern, S.Length, list.Word(rec), S.Col, S.Row, S.Across,
                                    depth, canDefer ? Threshold : 1);
        if (rating == 0) {
            takeRejection(f, rec);
            list.SetInUse(rec, false);
            ++f.k;
            continue;
        }
        if (rating < Threshold && canDefer) {
            // Weak candidates wait at the end of the batch.
            list.SetInUse(rec, false);
            const int end = set.Count - 1 - f.deferred;
            std::rotate(set.Candidates.begin() + k, set.Candidates.begin() + k + 1,
                        set.Candidates.begin() + end + 1);
            ++f.deferred;
            continue;
        }
        placeCandidate(f, rec, depth);
        return true;
    }
    return false;
}

bool TAutoFill::walkTheme(Frame &f, int depth)
{
    FillSlot &S = *f.S;
    CandidateSet &set = *S.Set;
    TAutoWordList &list = *S.List;
    auto &ratings = f.ratings;
    while (f.k < set.Count) {
        const int k = f.k;
        if (k >= f.runEnd) {
            // Rate the whole run of equal scores, then try it best first.
            const int score = list.Score(set.Candidates[size_t(k)]);
            int end = k;
            while (end < set.Count && list.Score(set.Candidates[size_t(end)]) == score)
                ++end;
            f.runEnd = end;
            std::fill(ratings.begin() + k, ratings.begin() + end, 0);
            for (int i = k; i < end && StopState.load(std::memory_order_relaxed) == 0; ++i) {
                const int rec = set.Candidates[size_t(i)];
                if (!list.Available(rec))
                    continue;
                if (repeatsFailedLetter(f, rec, k))
                    continue;
                S.Word = rec;
                list.SetInUse(rec, true);
                ratings[size_t(i)] = RateThemeWord(S.Pattern, S.Length, list.Word(rec), S.Col,
                                                   S.Row, S.Across, depth);
                if (ratings[size_t(i)] == 0)
                    takeRejection(f, rec);
                list.SetInUse(rec, false);
            }
            for (int i = k; i < end; ++i) {
                int best = i;
                for (int j = i + 1; j < end; ++j) {
                    if (ratings[size_t(j)] > ratings[size_t(best)])
                        best = j;
                }
                if (ratings[size_t(best)] <= 0)
                    break;
                std::swap(ratings[size_t(i)], ratings[size_t(best)]);
                std::swap(set.Candidates[size_t(i)], set.Candidates[size_t(best)]);
            }
        }
        const int rec = set.Candidates[size_t(k)];
        if (ratings[size_t(k)] == 0 || !list.Available(rec)) {
            ++f.k;
            continue;
        }
        S.Word = rec;
        list.SetInUse(rec, true);
        if (RateWord(S.Pattern, S.Length, list.Word(rec), S.Col, S.Row, S.Across, depth, 1) == 0) {
            takeRejection(f, rec);
            list.SetInUse(rec, false);
            ++f.k;
            continue;
        }
        placeCandidate(f, rec, depth);
        return true;
    }
    return false;
}

bool TAutoFill::runSearch(int Depth, bool theme, std::int64_t backtrackLimit)
{
    m_backtrackLimit = backtrackLimit;
    if (Depth >= SlotCount())
        return true;
    m_frames.assign(size_t(SlotCount() - Depth), Frame());
    m_base = Depth;
    m_jumping = false;
    struct Searching
    {
        bool &flag;
        explicit Searching(bool &flag) : flag(flag) { flag = true; }
        ~Searching() { flag = false; }
    } searching(m_searching);
    enum Step { Enter, NextBatch, Walk, Failed, Exhausted };
    Step step = Enter;
    int d = Depth;
    for (;;) {
        Frame &f = m_frames[size_t(d - Depth)];
        FillSlot &S = f.S ? *f.S : *Slots[size_t(d)];
        switch (step) {
        case Enter:
            if (Strong && d > Depth)
                chooseNext(d);
            {
                // A fresh visit, keeping the buffers of the last one.
                std::vector<int> conflicts = std::move(f.conflicts);
                std::vector<std::pair<int, char>> dead = std::move(f.deadLetters);
                f = Frame();
                conflicts.clear();
                dead.clear();
                f.conflicts = std::move(conflicts);
                f.deadLetters = std::move(dead);
            }
            f.S = Slots[size_t(d)];
            f.S->CrossSets.fill(nullptr);
            RefreshPattern(*f.S);
            // The words of this visit must be all those free now.
            if (conflictDirected())
                f.S->Set->Continue = -1;
            step = NextBatch;
            break;
        case NextBatch:
            if (!S.List->FindCandidates(*S.Set, S.Pattern, f.batchNo)) {
                step = Exhausted;
                break;
            }
            ++f.batchNo;
            FailPos = -1;
            f.k = 0;
            f.runEnd = 0;
            step = Walk;
            break;
        case Walk: {
            if (!(theme ? walkTheme(f, d) : walkWords(f, d))) {
                step = NextBatch;
                break;
            }
            const int stop = StopState.load(std::memory_order_relaxed);
            if (stop == 2) {
                S.List->SetInUse(S.Word, false);
                f.holds = false;
                step = Exhausted;
                break;
            }
            if (stop == 1)
                return false; // the words placed so far stay, marked as used
            BackjumpTarget = 0;
            if (Depth == 0)
                noteDeepest(d);
            if (d == SlotCount() - 1) {
                if (!Pangram || PangramComplete())
                    return true;
                step = Failed;
                break;
            }
            ++d;
            step = Enter;
            break;
        }
        case Failed: {
            // The word placed at this depth led nowhere.
            const int stop = StopState.load(std::memory_order_relaxed);
            if (stop == 1)
                return false;
            S.List->SetInUse(S.Word, false);
            f.holds = false;
            if (stop == 2 || m_restartPending) {
                step = Exhausted;
                break;
            }
            if (m_backtrackLimit > 0 && ++m_backtracks > m_backtrackLimit) {
                // Unwinds like a cancel; the caller starts the next run.
                m_restartPending = true;
                step = Exhausted;
                break;
            }
            untouchCrossings(S, d);
            if (conflictDirected()) {
                if (m_jumping && d > m_jumpTarget) {
                    // Nothing this slot holds took part: it gives its word up.
                    PlaceWord(S.Pattern.Letters.data(), S.Length, S.Col, S.Row, S.Across, d);
                    FailPos = -1;
                    lowerTouched(S);
                    if (d == Depth) {
                        m_jumping = false;
                        return false;
                    }
                    --d;
                    break;
                }
                if (m_jumping) {
                    // This slot's next word must answer for the later ones too.
                    addDepths(f.conflicts, m_jumpConflicts);
                    m_jumping = false;
                }
            } else if (d > 0 && BackjumpTarget != 0
                       && !crosses(*Slots[size_t(BackjumpTarget)], S)) {
                // Nothing this slot can change helps the exhausted slot.
                PlaceWord(S.Pattern.Letters.data(), S.Length, S.Col, S.Row, S.Across, d);
                FailPos = -1;
                lowerTouched(S);
                if (d == Depth)
                    return false;
                --d;
                break;
            }
            FailPos = -1;
            BackjumpTarget = 0;
            ++f.k;
            step = Walk;
            break;
        }
        case Exhausted:
            if (d > Depth && conflictDirected() && !m_restartPending
                && StopState.load(std::memory_order_relaxed) != 2) {
                // Back to the latest slot that took part in emptying this
                // one: by its letters, by a word it holds that this slot
                // could have used, or through the later slots.
                m_reason = f.conflicts;
                noteSetters(S, S.Pattern, nullptr, d);
                noteHolders(S.Pattern, d);
                m_jumping = true;
                m_jumpTarget = m_reason.empty() ? Depth - 1 : m_reason.back();
                m_jumpConflicts.assign(m_reason.begin(),
                                       m_reason.end() - (m_reason.empty() ? 0 : 1));
            }
            if (f.placed)
                PlaceWord(S.Pattern.Letters.data(), S.Length, S.Col, S.Row, S.Across, d);
            else
                putWord(S, S.Pattern.Letters.data());
            lowerTouched(S);
            BackjumpTarget = d;
            FailPos = -1;
            if (d == Depth)
                return false;
            --d;
            step = Failed;
            break;
        }
    }
}
