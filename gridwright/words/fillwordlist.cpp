/*
 * Holds the words of one length in memory and hands out candidates for a slot's letter pattern.
 * setRecords copies the loaded records (letters plus a score byte, in ascending byte order) and
 * builds a first-letter index, one bit set per (position, letter) and an availability bit set. A
 * query first limits the records to those with the pattern's first letter, then ANDs the bit sets
 * of the other known letters 64 records at a time. TAutoWordList scans from a random record and
 * wraps around, 95 records per batch. TOptWordList collects every match, sorts by score with
 * ScoreSort and hands out consecutive windows. TThemeWOrdList merges a theme list into the base
 * list before building the indexes.
 */
#include "fillwordlist.h"

#include <algorithm>
#include <bit>

FillPattern FillPattern::fromString(std::string_view word)
{
    FillPattern p;
    // Longer input is cut to MaxWordLength letters; Letters beyond Length keep their zero initial
    // value.
    p.Length = int(std::min<size_t>(word.size(), MaxWordLength));
    std::memcpy(p.Letters.data(), word.data(), size_t(p.Length));
    return p;
}

std::string WordListFillSource::LoadWordLen(int length, int minScore)
{
    std::string records;
    // After CloseList has reset the reader, every load returns an empty string, which gives a list
    // of 0 records.
    if (m_reader)
        m_reader->LoadWordLen(length, minScore, records);
    return records;
}

int SeededFillRandom::Random(int bound)
{
    // std::uniform_int_distribution needs a non-empty range, so a bound of 0 or less returns 0
    // without drawing.
    if (bound <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, bound - 1)(m_gen);
}

namespace {

// Position of the best remaining item in a tournament tree: the highest
// score, the lowest position on equal scores.
class BestTree
{
public:
    // Leaves sit at m_size + position and hold that position, or -1 for padding. Each inner node n
    // holds the better of nodes 2n and 2n+1, so node 1 is the overall best.
    BestTree(const int *items, int count, const std::vector<int> &scores) : m_scores(scores)
    {
        // Rounds up to a power of two, so that every inner node has two children: for example, 5
        // items give m_size 8 and 3 padding leaves.
        m_size = 1;
        while (m_size < count)
            m_size <<= 1;
        m_node.assign(size_t(2 * m_size), -1);
        m_key.assign(size_t(m_size), -1);
        for (int i = 0; i < count; ++i) {
            m_key[size_t(i)] = scores[size_t(items[i])];
            m_node[size_t(m_size + i)] = i;
        }
        for (int n = m_size - 1; n >= 1; --n)
            m_node[size_t(n)] = better(m_node[size_t(2 * n)], m_node[size_t(2 * n + 1)]);
    }
    int best() const { return m_node[1]; }
    int key(int pos) const { return m_key[size_t(pos)]; }
    void set(int pos, int key)
    {
        m_key[size_t(pos)] = key;
        // A negative key takes the leaf out of play; only the path up to the root is recomputed.
        m_node[size_t(m_size + pos)] = key < 0 ? -1 : pos;
        for (int n = (m_size + pos) >> 1; n >= 1; n >>= 1)
            m_node[size_t(n)] = better(m_node[size_t(2 * n)], m_node[size_t(2 * n + 1)]);
    }

private:
    int better(int a, int b) const
    {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        const int ka = m_key[size_t(a)], kb = m_key[size_t(b)];
        // On equal keys the lower position wins, which is the same rule as the lowest set bit in
        // scoreSortSmall.
        return (kb > ka || (kb == ka && b < a)) ? b : a;
    }
    const std::vector<int> &m_scores;
    int m_size = 1;
    std::vector<int> m_node;
    std::vector<int> m_key;
};

} // namespace

// The selection for at most 128 items scoring 0 to 511, the usual case: the
// positions holding each score form a bit mask, so every step is a few bit
// operations. False when a score is out of that range.
static bool scoreSortSmall(int *items, int count, int limit, const std::vector<int> &scores)
{
    constexpr int MaxScore = 511;
    int values[128];
    std::uint64_t masks[MaxScore + 1][2]; // only the entries of present scores are set
    std::uint64_t present[(MaxScore + 1) / 64] = {};
    bool ordered = true; // already best first: nothing moves
    for (int i = 0; i < count; ++i) {
        const int v = scores[size_t(items[i])];
        if (v < 0 || v > MaxScore)
            return false;
        values[i] = v;
        // Holds only while each score is at most the one before, i.e. already descending.
        ordered = ordered && (i == 0 || v <= values[i - 1]);
        // present has one bit per score value, so highest() finds the top score with at most 8
        // countl_zero steps.
        std::uint64_t &bit = present[v >> 6];
        if (!(bit & (std::uint64_t(1) << (v & 63)))) {
            bit |= std::uint64_t(1) << (v & 63);
            masks[v][0] = masks[v][1] = 0;
        }
        masks[v][i >> 6] |= std::uint64_t(1) << (i & 63);
    }
    if (ordered)
        return true;
    auto highest = [&]() {
        for (int w = (MaxScore + 1) / 64 - 1; w >= 0; --w) {
            if (present[w])
                return w * 64 + 63 - std::countl_zero(present[w]);
        }
        return -1;
    };
    int top = highest();
    for (int i = 0; i < limit; ++i) {
        // A score whose positions have all been taken is cleared from present, and the next lower
        // score becomes the top.
        while (!masks[top][0] && !masks[top][1]) {
            present[top >> 6] &= ~(std::uint64_t(1) << (top & 63));
            top = highest();
        }
        // Scores are at least 0 here, so the stop at 0 matches the tree path's stop at a key of 0
        // or less.
        if (top <= 0)
            return true;
        // countr_zero yields the lowest position holding the top score. Positions before i have
        // already left every mask.
        const int j = masks[top][0] ? std::countr_zero(masks[top][0])
                                    : 64 + std::countr_zero(masks[top][1]);
        masks[top][j >> 6] &= ~(std::uint64_t(1) << (j & 63));
        if (j != i) {
            // The item at i takes the place of the best one.
            std::uint64_t *moved = masks[values[i]];
            moved[i >> 6] &= ~(std::uint64_t(1) << (i & 63));
            moved[j >> 6] |= std::uint64_t(1) << (j & 63);
            // values[i] is not updated, because position i is final after this step.
            values[j] = values[i];
            std::swap(items[i], items[j]);
        }
    }
    return true;
}

// Selection of limit steps: example scores [3,7,7,1] become [7,3,7,1] after step 0 and [7,7,3,1]
// after step 1.
void ScoreSort(int *items, int count, int limit, const std::vector<int> &scores)
{
    limit = std::min(limit, count);
    if (limit <= 0)
        return;
    // The small path returns false before moving any item, so the tree always starts from the
    // unchanged order.
    if (count <= 128 && scoreSortSmall(items, count, limit, scores))
        return;
    // Long match lists (or unusual scores): the same selection, each step in
    // logarithmic time.
    BestTree tree(items, count, scores);
    for (int i = 0; i < limit; ++i) {
        const int best = tree.best();
        if (best < 0 || tree.key(best) <= 0)
            return;
        if (best != i) {
            const int keyAtI = tree.key(i);
            std::swap(items[i], items[best]);
            // The item that was at i now sits at best, so that leaf takes i's key; leaf i is then
            // removed.
            tree.set(best, keyAtI);
        }
        tree.set(i, -1);
    }
}

TAutoWordList::TAutoWordList(int Length, bool Sorted, FillRandom &random)
    : Length(Length), Sorted(Sorted), m_random(random)
{
}

TAutoWordList::TAutoWordList(int Length, FillWordSource &List, int MinScore, bool Sorted,
                             FillRandom &random)
    : TAutoWordList(Length, Sorted, random)
{
    const std::string records = List.LoadWordLen(Length, MinScore);
    // One zero flag byte per record: a plain list has no theme, in-use or excluded records.
    setRecords(records, std::vector<std::uint8_t>(records.size() / size_t(Length + 1), 0));
}

TAutoWordList::~TAutoWordList() = default;

void TAutoWordList::setRecords(const std::string &records, const std::vector<std::uint8_t> &flags)
{
    const size_t recSize = size_t(Length) + 1;
    // A trailing partial record is dropped by the integer division.
    Count = int(records.size() / recSize);
    m_letters.resize(size_t(Count) * size_t(Length));
    m_listScore.resize(size_t(Count));
    m_score.resize(size_t(Count));
    m_flags = flags;
    for (int r = 0; r < Count; ++r) {
        const char *rec = records.data() + size_t(r) * recSize;
        std::memcpy(m_letters.data() + size_t(r) * size_t(Length), rec, size_t(Length));
        m_listScore[size_t(r)] = std::uint8_t(rec[Length]);
        // IsTheme reads m_flags, so flags must hold at least Count entries.
        m_score[size_t(r)] = m_listScore[size_t(r)] + (IsTheme(r) ? ThemeScoreBonus : 0);
    }

    // FirstIndex[c]: the first record whose first letter is at least c.
    FirstIndex.fill(0);
    // Needs records sorted by first byte. Example: first letters A,A,A,B,B give FirstIndex['A']=0,
    // ['B']=3, ['C']=5, and FirstIndex[256]=Count.
    int r = 0;
    for (int c = 1; c <= 256; ++c) {
        while (r < Count && std::uint8_t(Word(r)[0]) < c)
            ++r;
        FirstIndex[size_t(c)] = r;
    }

    // One bit set per (position, letter) pair that occurs, so that a query
    // tests 64 records at a time.
    m_words = (Count + 63) / 64;
    m_avail.assign(size_t(m_words), 0);
    m_theme.assign(size_t(m_words), 0);
    m_letterSetAt.assign(size_t(Length) * 256, -1);
    size_t sets = 0;
    // Only pairs that occur get a set. Sets are numbered in order of first appearance, and each
    // offset is its number times m_words, which matcher divides back out.
    for (int p = 0; p < Length; ++p) {
        for (int i = 0; i < Count; ++i) {
            int &at = m_letterSetAt[size_t(p) * 256 + std::uint8_t(Word(i)[p])];
            if (at < 0)
                at = int(sets++ * size_t(m_words));
        }
    }
    m_letterSets.assign(sets * size_t(m_words), 0);
    for (int i = 0; i < Count; ++i) {
        const std::uint64_t bit = std::uint64_t(1) << (i & 63);
        for (int p = 0; p < Length; ++p)
            m_letterSets[size_t(m_letterSetAt[size_t(p) * 256 + std::uint8_t(Word(i)[p])]
                                + (i >> 6))]
                |= bit;
        if (IsTheme(i))
            m_theme[size_t(i >> 6)] |= bit;
        // Flags are already set, so this gives the starting availability of each record.
        updateAvailable(i);
    }
    // Word indexes are pushed in ascending order per set, which lets forEachMatchWord use
    // lower_bound on them.
    m_nonZero.clear();
    m_nonZeroAt.assign(sets + 1, 0);
    for (size_t set = 0; set < sets; ++set) {
        m_nonZeroAt[set] = int(m_nonZero.size());
        for (int w = 0; w < m_words; ++w) {
            if (m_letterSets[set * size_t(m_words) + size_t(w)])
                m_nonZero.push_back(w);
        }
    }
    m_nonZeroAt[sets] = int(m_nonZero.size());
}

void TAutoWordList::updateAvailable(int rec)
{
    const std::uint64_t bit = std::uint64_t(1) << (rec & 63);
    // Any of the four flags makes a record unavailable; rfTheme alone does not.
    if (m_flags[size_t(rec)] & (rfInUse | rfInGrid | rfExcluded | rfBelowFloor))
        m_avail[size_t(rec >> 6)] &= ~bit;
    else
        m_avail[size_t(rec >> 6)] |= bit;
}

void TAutoWordList::SetInUse(int rec, bool inUse)
{
    if (inUse)
        m_flags[size_t(rec)] |= rfInUse;
    else
        m_flags[size_t(rec)] &= ~rfInUse;
    updateAvailable(rec);
}

void TAutoWordList::MarkInGrid(int rec)
{
    m_flags[size_t(rec)] |= rfInGrid;
    updateAvailable(rec);
}

void TAutoWordList::SetFloor(int floor)
{
    // Every record is recomputed against the new floor, so raising and then lowering the floor
    // gives records back.
    for (int r = 0; r < Count; ++r) {
        if (Score(r) < floor)
            m_flags[size_t(r)] |= rfBelowFloor;
        else
            m_flags[size_t(r)] &= ~rfBelowFloor;
        updateAvailable(r);
    }
}

int TAutoWordList::Find(std::string_view word) const
{
    if (int(word.size()) != Length)
        return -1;
    // Binary search over the byte-ordered letters; the result ignores availability.
    int lo = 0, hi = Count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = std::memcmp(Word(mid), word.data(), size_t(Length));
        if (c == 0)
            return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

void TAutoWordList::range(const FillPattern &Pattern, int &first, int &last) const
{
    const std::uint8_t c = std::uint8_t(Pattern.Letters[0]);
    // A known first letter limits the records to its FirstIndex range; an empty letter or an empty
    // pattern covers all records.
    if (Pattern.Length > 0 && c != std::uint8_t(EmptyLetter)) {
        first = FirstIndex[c];
        last = FirstIndex[size_t(c) + 1];
    } else {
        first = 0;
        last = Count;
    }
}

int TAutoWordList::randomStart(const FillPattern &Pattern, int first, int last)
{
    // The last record of the range is never the starting record.
    if (Pattern.Letters[0] != EmptyLetter)
        return first + m_random.Random(last - first - 1);
    return m_random.Random(Count - 1);
}

TAutoWordList::Request TAutoWordList::requestKind(const CandidateSet &Set,
                                                  const FillPattern &Pattern, int Continue) const
{
    // Continue -1 marks a set that has no active query, so any request starts afresh.
    if (Set.Continue == -1)
        return NewQuery;
    if (Continue != 0)
        return Continuation;
    return Pattern == Set.Pattern && Set.FirstWindow ? Reuse : NewQuery;
}

TAutoWordList::Matcher TAutoWordList::matcher(const FillPattern &Pattern) const
{
    Matcher m;
    // Position 0 is skipped because range has already limited the first letter.
    for (int p = 1; p < std::min(Pattern.Length, Length); ++p) {
        if (Pattern.Letters[size_t(p)] == EmptyLetter)
            continue;
        const int at = m_letterSetAt[size_t(p) * 256 + std::uint8_t(Pattern.Letters[size_t(p)])];
        if (at < 0) {
            m.none = true;
            return m;
        }
        m.sets[m.count++] = m_letterSets.data() + at;
        const int set = at / m_words;
        const int *begin = m_nonZero.data() + m_nonZeroAt[size_t(set)];
        const int *end = m_nonZero.data() + m_nonZeroAt[size_t(set) + 1];
        // The set with the fewest non-zero words decides which words are visited, since every
        // other set must also be non-zero there.
        if (!m.words || end - begin < m.wordsEnd - m.words) {
            m.words = begin;
            m.wordsEnd = end;
        }
    }
    return m;
}

template<typename F>
bool TAutoWordList::forEachMatchWord(const Matcher &m, int from, int to, F &&f) const
{
    if (m.none || from >= to)
        return true;
    // Example from=70, to=130: words 1 and 2; word 1 keeps bits 6 and up, word 2 bits below 2.
    // When to is a multiple of 64, the last word is kept whole.
    const int firstWord = from >> 6, lastWord = (to - 1) >> 6;
    auto visit = [&](int w) {
        std::uint64_t bits = matchWord(m, w);
        if (w == firstWord)
            bits &= ~std::uint64_t(0) << (from & 63);
        if (w == lastWord && (to & 63))
            bits &= ~(~std::uint64_t(0) << (to & 63));
        return !bits || f(w, bits);
    };
    if (m.words) {
        // Without any known letter beyond the first, m.words stays null and every word in the
        // range is visited.
        for (const int *w = std::lower_bound(m.words, m.wordsEnd, firstWord);
             w != m.wordsEnd && *w <= lastWord; ++w) {
            if (!visit(*w))
                return false;
        }
    } else {
        for (int w = firstWord; w <= lastWord; ++w) {
            if (!visit(w))
                return false;
        }
    }
    return true;
}

template<typename F> int TAutoWordList::scan(const Matcher &m, int from, int to, F &&f) const
{
    int stoppedAt = -1;
    forEachMatchWord(m, from, to, [&](int w, std::uint64_t bits) {
        // Clearing the lowest set bit each time visits the records in ascending order.
        for (; bits; bits &= bits - 1) {
            const int rec = (w << 6) + std::countr_zero(bits);
            if (!f(rec)) {
                stoppedAt = rec;
                return false;
            }
        }
        return true;
    });
    return stoppedAt;
}

int TAutoWordList::countMatches(const Matcher &m, int from, int to, std::int64_t *themeSum) const
{
    int n = 0;
    forEachMatchWord(m, from, to, [&](int w, std::uint64_t bits) {
        n += std::popcount(bits);
        if (themeSum) {
            for (std::uint64_t t = bits & m_theme[size_t(w)]; t; t &= t - 1)
                *themeSum += Score((w << 6) + std::countr_zero(t));
        }
        return true;
    });
    return n;
}

TAutoWordList::Query TAutoWordList::beginQuery(CandidateSet &Set, const FillPattern &Pattern,
                                               int Continue)
{
    Query q { requestKind(Set, Pattern, Continue), 0, 0 };
    range(Pattern, q.first, q.last);
    // Scores changed since the batch was sorted, so the batch is put in order again on the new
    // scores.
    if (q.kind == Reuse && Rescored)
        ScoreSort(Set.Candidates.data(), Set.Count, Set.Count, m_score);
    if (q.kind == NewQuery) {
        // With an empty first letter, the range is all records and never counts as no match here.
        q.noMatch = Pattern.Letters[0] != EmptyLetter && q.first == q.last;
        if (!q.noMatch)
            q.start = randomStart(Pattern, q.first, q.last);
    }
    return q;
}

bool TAutoWordList::FindCandidates(CandidateSet &Set, const FillPattern &Pattern, int Continue)
{
    const Query q = beginQuery(Set, Pattern, Continue);
    if (q.kind == Reuse)
        return true;
    if (q.noMatch)
        return false;
    int start = q.start, pos = q.start;
    // A continuation ignores the random start in q and resumes the stored wrap-around.
    if (q.kind == Continuation) {
        // Finished once the wrapped leg reached Start, or when Start is first and the first leg
        // reached last, which leaves no wrapped leg.
        if (Set.Continue == Set.Start || (Set.Continue == q.last && Set.Start == q.first))
            return false;
        start = Set.Start;
        pos = Set.Continue;
    }

    // From the scanning position to the end of the range, then round from
    // the range's start up to the starting record.
    const Matcher m = matcher(Pattern);
    int n = 0;
    auto take = [&](int rec) {
        Set.Candidates[size_t(n++)] = rec;
        return n < MaxCandidates;
    };
    int stop = -1;
    int end;
    // pos at or after start is still in the first leg [start, last); otherwise it is in the
    // wrapped leg [first, start).
    if (pos >= start) {
        stop = scan(m, pos, q.last, take);
        end = q.last;
        if (stop < 0 && start != q.first) {
            stop = scan(m, q.first, start, take);
            end = start;
        }
    } else {
        stop = scan(m, pos, start, take);
        end = start;
    }
    if (n == 0)
        return false;

    Set.Count = n;
    // Continue holds the record that filled the batch, or the end of the part just scanned when
    // the scan ran out.
    Set.Continue = stop >= 0 ? stop : end;
    Set.Start = start;
    Set.Pattern = Pattern;
    Set.FirstWindow = q.kind == NewQuery;
    if (Sorted)
        ScoreSort(Set.Candidates.data(), n, n, m_score);
    return true;
}

int TAutoWordList::SumUsedScores(int &ThemeCount, int &WordCount) const
{
    int sum = 0;
    for (int r = 0; r < Count; ++r) {
        // Only words placed by the fill count; grid words are left out. The counters are added to,
        // not reset.
        if (!InUse(r) || InGrid(r))
            continue;
        sum += ListScore(r);
        ++WordCount;
        if (IsTheme(r))
            ++ThemeCount;
    }
    return sum;
}

void TAutoWordList::CountLetters(std::array<int, 256> &Counts) const
{
    // Adds to Counts over every record, available or not.
    for (char c : m_letters)
        ++Counts[std::uint8_t(c)];
}

void TAutoWordList::AddLetterBonuses(const std::array<int, 256> &Bonuses)
{
    for (int r = 0; r < Count; ++r) {
        if (InGrid(r))
            continue;
        const char *w = Word(r);
        for (int i = 0; i < Length; ++i)
            m_score[size_t(r)] += Bonuses[std::uint8_t(w[i])];
    }
}

void TAutoWordList::ApplyAlphabet(const std::array<int, 256> &Bonuses, std::string_view Alphabet)
{
    for (int r = 0; r < Count; ++r) {
        if (InGrid(r))
            continue;
        const char *w = Word(r);
        int sum = 0;
        for (int i = 0; i < Length; ++i) {
            // One letter outside Alphabet excludes the record from being handed out.
            if (Alphabet.find(w[i]) == std::string_view::npos) {
                m_flags[size_t(r)] |= rfExcluded;
                updateAvailable(r);
                break;
            }
            sum += Bonuses[std::uint8_t(w[i])];
        }
        m_score[size_t(r)] += sum;
    }
}

void TAutoWordList::ClearScores()
{
    for (int r = 0; r < Count; ++r) {
        // The list score is not kept: each record not in the grid drops to 0, or ThemeScoreBonus
        // for a theme word.
        if (!InGrid(r))
            m_score[size_t(r)] = IsTheme(r) ? ThemeScoreBonus : 0;
    }
}

// Loads no records; TThemeWOrdList fills them and then sizes Order.
TOptWordList::TOptWordList(int Length, FillRandom &random) : TAutoWordList(Length, true, random) { }

TOptWordList::TOptWordList(int Length, FillWordSource &List, int MinScore, bool Sorted,
                           FillRandom &random)
    : TAutoWordList(Length, List, MinScore, Sorted, random)
{
    // Order holds every record, enough for all matches of any pattern.
    Order.resize(size_t(Count));
}

bool TOptWordList::FindCandidates(CandidateSet &Set, const FillPattern &Pattern, int Continue)
{
    const Query q = beginQuery(Set, Pattern, Continue);
    if (q.kind == Reuse)
        return true;
    if (q.kind == NewQuery)
        Set.Continue = -1;
    if (q.noMatch || (q.kind == Continuation && Set.Start == -1))
        return false;
    const int start = q.kind == NewQuery ? q.start : Set.Start;

    const Matcher m = matcher(Pattern);
    int matches = 0;
    auto take = [&](int rec) {
        Order[size_t(matches++)] = rec;
        return true;
    };
    // Same wrap-around order as TAutoWordList, but every match is collected; with unchanged
    // availability and scores a continuation rebuilds the same list from the same start.
    scan(m, start, q.last, take);
    scan(m, q.first, std::min(start, q.last), take);
    if (matches == 0)
        return false;

    // Continue here is a position in Order. Example: 200 matches give windows 0-94, 95-189 and
    // 190-199, and then Start -1 ends the query.
    const int firstPos = q.kind == NewQuery ? 0 : Set.Continue + 1;
    const int size = std::min(MaxCandidates, matches - firstPos);
    if (size <= 0)
        return false;
    // The sort looks one past the window, but never past the matches.
    ScoreSort(Order.data(), matches, std::min(firstPos + size + 1, matches), m_score);
    std::copy_n(Order.begin() + firstPos, size, Set.Candidates.begin());
    Set.Count = size;
    Set.Continue = firstPos + size - 1;
    // Start -1 makes the next continuation return false.
    Set.Start = firstPos + size == matches ? -1 : start;
    Set.Pattern = Pattern;
    Set.FirstWindow = firstPos == 0;
    return true;
}

TThemeWOrdList::TThemeWOrdList(int Length, FillWordSource &BaseList, FillWordSource &ThemeList,
                               int MinScore, FillRandom &random)
    : TOptWordList(Length, random)
{
    MergeThemeWords(BaseList.LoadWordLen(Length, MinScore),
                    ThemeList.LoadWordLen(Length, MinScore));
    Order.resize(size_t(Count));
}

void TThemeWOrdList::MergeThemeWords(const std::string &base, const std::string &theme)
{
    const size_t recSize = size_t(Length) + 1;
    const size_t nb = base.size() / recSize, nt = theme.size() / recSize;
    std::string merged;
    std::vector<std::uint8_t> flags;
    merged.reserve((nb + nt) * recSize);
    flags.reserve(nb + nt);
    size_t b = 0, t = 0;
    // A two-way merge of two byte-ordered lists keeps the result in byte order, as FirstIndex and
    // Find need.
    while (b < nb || t < nt) {
        int c;
        if (b == nb)
            c = 1;
        else if (t == nt)
            c = -1;
        else
            c = std::memcmp(base.data() + b * recSize, theme.data() + t * recSize, size_t(Length));
        if (c < 0) {
            merged.append(base, b++ * recSize, recSize);
            flags.push_back(0);
        } else {
            // A theme word replaces the same base word.
            if (c == 0)
                ++b;
            merged.append(theme, t++ * recSize, recSize);
            flags.push_back(rfTheme);
        }
    }
    setRecords(merged, flags);
}

int TAutoWordList::CountMatches(const FillPattern &Pattern, std::int64_t &ThemeScore) const
{
    int first, last;
    range(Pattern, first, last);
    // Reset here, since countMatches only adds to the sum.
    ThemeScore = 0;
    return countMatches(matcher(Pattern), first, last, &ThemeScore);
}

bool TAutoWordList::HasMatch(const FillPattern &Pattern) const
{
    int first, last;
    range(Pattern, first, last);
    // f returns false at the first match, so scan returns that record; -1 means none.
    return scan(matcher(Pattern), first, last, [](int) { return false; }) >= 0;
}

int TAutoWordList::CountUpTo(const FillPattern &Pattern, int limit) const
{
    int first, last;
    range(Pattern, first, last);
    int n = 0;
    forEachMatchWord(matcher(Pattern), first, last, [&](int, std::uint64_t bits) {
        n += std::popcount(bits);
        // Checked only after each whole word, so the result can exceed limit: a limit of 5 with 9
        // matches in the first word returns 9.
        return n < limit;
    });
    return n;
}
