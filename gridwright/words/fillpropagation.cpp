/*
 * Runs a backtracking word search over the fill's slots with letter-set propagation. Each slot
 * keeps a bitset of its still-possible words (live) and, for each position, the letters those
 * words have there (known). Each shared square keeps the letters both of its slots allow. assign
 * fixes one word, and propagate strikes words that lost a letter until nothing changes or a slot
 * runs dry. Changes after the root state are logged in m_undo and m_saved, so undoTo can roll back
 * to a mark. run loops through chooseSlot, orderWords, assign and place.
 */
#include "fillpropagation.h"

#include "autofill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {
int bitCount(std::uint64_t x)
{
    return std::popcount(x);
}
} // namespace

// m_letterIndex maps each byte to a dense letter number, or -1 until wordsFor meets that letter in
// a candidate; these numbers index every letter set and bitset row.
FillPropagation::FillPropagation(TAutoFill &fill) : m_fill(fill), m_letterIndex(256, -1)
{
    const std::string &letters = fill.m_grid.Letters;
    const int slotCount = fill.SlotCount();
    m_slots.resize(size_t(slotCount));

    // Squares, and the two slots through each crossed one.
    std::vector<int> cellOf(letters.size(), -1);
    // cellOf numbers, from 0 upward, only the squares some slot uses. firstAt holds the first slot
    // and position seen at a square; when a second slot reaches that square, the two are linked to
    // each other through cross and crossPos.
    std::vector<std::pair<int, int>> firstAt(letters.size(), { -1, -1 });
    int cells = 0;
    for (int i = 0; i < slotCount; ++i) {
        Slot &s = m_slots[size_t(i)];
        s.fill = fill.Slots[size_t(i)];
        s.list = s.fill->List;
        s.length = s.fill->Length;
        s.cell.assign(size_t(s.length), -1);
        s.cross.assign(size_t(s.length), -1);
        s.crossPos.assign(size_t(s.length), -1);
        for (int p = 0; p < s.length; ++p) {
            const int sq = s.fill->Cells[size_t(p)];
            if (cellOf[size_t(sq)] < 0)
                cellOf[size_t(sq)] = cells++;
            s.cell[size_t(p)] = cellOf[size_t(sq)];
            const auto [j, q] = firstAt[size_t(sq)];
            if (j < 0) {
                firstAt[size_t(sq)] = { i, p };
                continue;
            }
            s.cross[size_t(p)] = j;
            s.crossPos[size_t(p)] = q;
            m_slots[size_t(j)].cross[size_t(q)] = i;
            m_slots[size_t(j)].crossPos[size_t(q)] = p;
        }
    }

    // Each slot's words: those free that fit its letters.
    for (Slot &s : m_slots) {
        // The pattern is the slot's current letters, with EmptyLetter where a square is empty, so
        // squares that already hold letters limit the candidates.
        std::string pattern(size_t(s.length), EmptyLetter);
        for (int p = 0; p < s.length; ++p)
            pattern[size_t(p)] = letters[size_t(s.fill->Cells[size_t(p)])];
        s.start = wordsFor(*s.list, pattern);
        // A null list means the candidates hold more than MaxLetters distinct letters; the object
        // is then marked unusable and left half built.
        if (!s.start) {
            m_usable = false;
            return;
        }
    }
    // Their letter sets, once every letter has its number.
    for (const auto &[key, constWords] : m_wordsFor) {
        Words &w = *const_cast<Words *>(constWords);
        const TAutoWordList &list = *key.first;
        const int n = int(w.recs.size());
        w.words = (n + 63) / 64;
        w.sets.assign(size_t(list.Length * m_letters * w.words), 0);
        for (int i = 0; i < n; ++i) {
            const char *word = list.Word(w.recs[size_t(i)]);
            for (int p = 0; p < list.Length; ++p) {
                const int l = m_letterIndex[std::uint8_t(word[p])];
                w.sets[size_t((p * m_letters + l) * w.words + i / 64)] |= Bits(1) << (i % 64);
            }
        }
    }

    // Every word possible, and the letters of each square both its slots can take.
    m_cellLetters.assign(size_t(cells), ~LetterSet(0));
    for (Slot &s : m_slots) {
        const int n = int(s.start->recs.size());
        // Every candidate starts live. The last word is masked to the candidate count, so 70
        // candidates leave bits 0 to 5 set in word 1.
        s.live.assign(size_t(s.start->words), ~Bits(0));
        if (n % 64)
            s.live.back() = (Bits(1) << (n % 64)) - 1;
        s.size = n;
        s.known.assign(size_t(s.length), 0);
        s.residue.assign(size_t(s.length * m_letters), 0);
        for (int p = 0; p < s.length; ++p) {
            for (int l = 0; l < m_letters; ++l) {
                const Bits *b = set(s, p, l);
                if (std::any_of(b, b + s.start->words, [](Bits x) { return x != 0; }))
                    s.known[size_t(p)] |= LetterSet(1) << l;
            }
            // A crossed square keeps only the letters both of its slots can put there.
            m_cellLetters[size_t(s.cell[size_t(p)])] &= s.known[size_t(p)];
        }
    }
    // All positions start dirty, so the first propagate checks every slot against the square
    // letters.
    for (int i = 0; i < slotCount; ++i) {
        for (int p = 0; p < m_slots[size_t(i)].length; ++p)
            markDirty(i, p);
    }
    // A slot with no candidates, or a propagation that runs one dry, makes the root inconsistent,
    // and run then returns Exhausted at once.
    m_rootConsistent
        = std::all_of(m_slots.begin(), m_slots.end(), [](const Slot &s) { return s.size > 0; })
        && propagate();
    // The region as it stands is where every run starts from.
    m_undo.clear();
    m_saved.clear();
}

const FillPropagation::Words *FillPropagation::wordsFor(TAutoWordList &list,
                                                        const std::string &pattern)
{
    // Candidate lists are cached by word list and pattern, so slots with the same list and the
    // same letters share one Words. recs grows in ascending record order, which the binary
    // searches in assign rely on.
    const auto key = std::make_pair(static_cast<const TAutoWordList *>(&list), pattern);
    if (const auto found = m_wordsFor.find(key); found != m_wordsFor.end())
        return found->second;
    auto words = std::make_unique<Words>();
    for (int rec = 0; rec < list.Count; ++rec) {
        // Words already in use are left out.
        if (!list.Available(rec))
            continue;
        const char *w = list.Word(rec);
        int p = 0;
        // A record fits when each position is either empty in the pattern or holds the same
        // letter.
        while (p < list.Length && (pattern[size_t(p)] == EmptyLetter || pattern[size_t(p)] == w[p]))
            ++p;
        if (p < list.Length)
            continue;
        for (p = 0; p < list.Length; ++p) {
            int &n = m_letterIndex[std::uint8_t(w[p])];
            if (n >= 0)
                continue;
            // Letters are numbered on first sight; one letter beyond MaxLetters fails the whole
            // build.
            if (m_letters == MaxLetters)
                return nullptr;
            n = m_letters++;
        }
        words->recs.push_back(rec);
    }
    m_words.push_back(std::move(words));
    m_wordsFor.emplace(key, m_words.back().get());
    return m_words.back().get();
}

void FillPropagation::save(int slot)
{
    Slot &s = m_slots[size_t(slot)];
    // A slot's live and known vectors are saved at most once per step, the first time they change
    // in it; later changes in the same step are undone with that one copy.
    if (s.savedAt == m_step)
        return;
    // The entry keeps the previous savedAt and size, and the offset in m_saved where the copy
    // begins: live first, then known.
    m_undo.push_back({ slot, 0, 0, s.savedAt, s.size, m_saved.size() });
    m_saved.insert(m_saved.end(), s.live.begin(), s.live.end());
    m_saved.insert(m_saved.end(), s.known.begin(), s.known.end());
    s.savedAt = m_step;
}

void FillPropagation::setLetters(int cell, LetterSet letters)
{
    // Undo entries with slot -1 restore one square's letter set.
    m_undo.push_back({ -1, cell, m_cellLetters[size_t(cell)] });
    m_cellLetters[size_t(cell)] = letters;
}

void FillPropagation::markDirty(int slot, int position)
{
    Slot &s = m_slots[size_t(slot)];
    // Positions index a 64-bit mask. An assigned slot gets its bit set but is never queued.
    s.dirty |= std::uint64_t(1) << position;
    if (!s.queued && !s.assigned) {
        s.queued = true;
        m_queue.push_back(slot);
    }
}

void FillPropagation::findNonZero(const Slot &s)
{
    m_nonZero.clear();
    for (int w = 0; w < s.start->words; ++w) {
        if (s.live[size_t(w)])
            m_nonZero.push_back(w);
    }
}

void FillPropagation::resupport(int slot)
{
    Slot &s = m_slots[size_t(slot)];
    findNonZero(s);
    int size = 0;
    for (const int w : m_nonZero)
        size += bitCount(s.live[size_t(w)]);
    s.size = size;
    std::array<LetterSet, MaxWordLength> support {};
    // A few words are read letter by letter; many through the letter sets.
    int setChecks = 0;
    for (int p = 0; p < s.length; ++p)
        setChecks += bitCount(s.known[size_t(p)]);
    // Reading words directly costs about size × length; the set route costs up to one check per
    // known letter and position. Example: 10 live words of length 5 cost 50, which is below twice
    // the set checks whenever the positions know 26 or more letters in all.
    if (size_t(size) * size_t(s.length) < size_t(setChecks) * 2) {
        for (const int w : m_nonZero) {
            for (Bits bits = s.live[size_t(w)]; bits; bits &= bits - 1) {
                const char *word
                    = s.list->Word(s.start->recs[size_t(w * 64 + std::countr_zero(bits))]);
                for (int p = 0; p < s.length; ++p)
                    support[size_t(p)] |= LetterSet(1) << m_letterIndex[std::uint8_t(word[p])];
            }
        }
    } else {
        for (int p = 0; p < s.length; ++p) {
            for (LetterSet k = s.known[size_t(p)]; k; k &= k - 1) {
                const int l = std::countr_zero(k);
                const Bits *b = set(s, p, l);
                // Where a word with the letter was found last time, one
                // usually still is.
                int &residue = s.residue[size_t(p * m_letters + l)];
                if (s.live[size_t(residue)] & b[residue]) {
                    support[size_t(p)] |= LetterSet(1) << l;
                    continue;
                }
                for (const int w : m_nonZero) {
                    if (s.live[size_t(w)] & b[w]) {
                        support[size_t(p)] |= LetterSet(1) << l;
                        residue = w;
                        break;
                    }
                }
            }
        }
    }
    for (int p = 0; p < s.length; ++p) {
        // Callers save the slot before calling this, so the new known values are rolled back with
        // the saved copy.
        if (support[size_t(p)] == s.known[size_t(p)])
            continue;
        s.known[size_t(p)] = support[size_t(p)];
        // The square loses the letters no word of this slot has there, and
        // the crossing slot its words with them.
        const int c = s.cell[size_t(p)];
        // When the square has no letter outside this slot's support, nothing is narrowed and no
        // crossing is marked.
        if (!(m_cellLetters[size_t(c)] & ~support[size_t(p)]))
            continue;
        setLetters(c, m_cellLetters[size_t(c)] & support[size_t(p)]);
        if (s.cross[size_t(p)] >= 0)
            markDirty(s.cross[size_t(p)], s.crossPos[size_t(p)]);
    }
}

bool FillPropagation::revise(int slot)
{
    Slot &s = m_slots[size_t(slot)];
    const std::uint64_t dirty = s.dirty;
    s.dirty = 0;
    bool changed = false;
    findNonZero(s);
    for (std::uint64_t d = dirty; d; d &= d - 1) {
        const int p = std::countr_zero(d);
        // gone is the letters this position still counts but its square has lost, either through a
        // crossing slot's resupport or at the root intersection.
        const LetterSet gone = s.known[size_t(p)] & ~m_cellLetters[size_t(s.cell[size_t(p)])];
        for (LetterSet k = gone; k; k &= k - 1) {
            const Bits *b = set(s, p, std::countr_zero(k));
            for (const int w : m_nonZero) {
                if (!(s.live[size_t(w)] & b[w]))
                    continue;
                if (!changed) {
                    // The save comes before the first removal, so the copy holds the slot as it
                    // was.
                    save(slot);
                    changed = true;
                }
                s.live[size_t(w)] &= ~b[w];
            }
        }
    }
    if (!changed)
        return true;
    resupport(slot);
    if (s.size > 0)
        return true;
    // A slot that runs dry gains weight, and chooseSlot divides the slot's word count by it, so
    // slots that fail often rank earlier.
    s.weight += 1;
    return false;
}

bool FillPropagation::propagate()
{
    while (!m_queue.empty()) {
        // Slots come off the back of the queue, so the slot marked last is revised first.
        const int t = m_queue.back();
        m_queue.pop_back();
        Slot &s = m_slots[size_t(t)];
        s.queued = false;
        // A slot fixed by assign in the meantime needs no revision, so its dirty bits are dropped.
        if (s.assigned) {
            s.dirty = 0;
            continue;
        }
        if (!revise(t)) {
            // On a failure the rest of the queue is dropped and its flags cleared, so no slot
            // stays marked queued for the next call.
            clearQueue();
            return false;
        }
    }
    return true;
}

void FillPropagation::clearQueue()
{
    for (const int q : m_queue) {
        m_slots[size_t(q)].queued = false;
        m_slots[size_t(q)].dirty = 0;
    }
    m_queue.clear();
}

bool FillPropagation::assign(int slot, int rec)
{
    // A new step makes every slot save afresh on its first change, so undoTo(mark) rolls back
    // exactly this assignment.
    ++m_step;
    Slot &s = m_slots[size_t(slot)];
    save(slot);
    const std::vector<int> &recs = s.start->recs;
    // rec must be among the slot's candidates; its position in recs is its bit in live.
    const int i = int(std::lower_bound(recs.begin(), recs.end(), rec) - recs.begin());
    std::fill(s.live.begin(), s.live.end(), Bits(0));
    s.live[size_t(i / 64)] = Bits(1) << (i % 64);
    // assigned is set before resupport so that markDirty never queues this slot. undoTo does not
    // clear it, so callers reset it themselves.
    s.assigned = true;
    resupport(slot);
    // A word goes into the grid once.
    for (int t = 0; t < int(m_slots.size()); ++t) {
        Slot &other = m_slots[size_t(t)];
        // Only other unassigned slots on the same list can hold the same record, and each of them
        // loses just that bit.
        if (t == slot || other.assigned || other.list != s.list)
            continue;
        const std::vector<int> &theirs = other.start->recs;
        const auto at = std::lower_bound(theirs.begin(), theirs.end(), rec);
        if (at == theirs.end() || *at != rec)
            continue;
        const int j = int(at - theirs.begin());
        const Bits bit = Bits(1) << (j % 64);
        if (!(other.live[size_t(j / 64)] & bit))
            continue;
        save(t);
        other.live[size_t(j / 64)] &= ~bit;
        resupport(t);
        if (other.size == 0) {
            other.weight += 1;
            clearQueue();
            return false;
        }
    }
    // Once the word and its repeats are removed, the crossings that resupport marked are revised.
    return propagate();
}

void FillPropagation::undoTo(size_t mark)
{
    while (m_undo.size() > mark) {
        const Undo u = m_undo.back();
        m_undo.pop_back();
        if (u.slot < 0) {
            m_cellLetters[size_t(u.index)] = u.letters;
            continue;
        }
        Slot &s = m_slots[size_t(u.slot)];
        const auto from = m_saved.begin() + std::ptrdiff_t(u.offset);
        std::copy(from, from + std::ptrdiff_t(s.live.size()), s.live.begin());
        // The saved known copy runs to the end of m_saved, because entries are undone newest first
        // and each one truncates m_saved to its own offset.
        std::copy(from + std::ptrdiff_t(s.live.size()), m_saved.end(), s.known.begin());
        m_saved.resize(u.offset);
        s.size = u.size;
        s.savedAt = u.savedAt;
    }
}

int FillPropagation::chooseSlot()
{
    // A slot left one word is placed at once; otherwise the fewest words
    // for the times the slot has run dry.
    int best = -1;
    double bestKey = 0;
    int ties = 0;
    for (int t = 0; t < int(m_slots.size()); ++t) {
        const Slot &s = m_slots[size_t(t)];
        if (s.assigned)
            continue;
        if (s.size == 1)
            return t;
        // key is the word count divided by the weight, so 40 words with weight 2 rank like 20
        // words with weight 1.
        const double key = s.size / s.weight;
        if (best >= 0 && key > bestKey)
            continue;
        // The k-th tied slot, counting the first as 1, replaces the current pick only when
        // Random(k) returns 0.
        if (best >= 0 && key == bestKey) {
            // An even chance for each of the tied slots.
            if (m_fill.m_random.Random(++ties + 1) != 0)
                continue;
        } else {
            ties = 0;
        }
        best = t;
        bestKey = key;
    }
    // -1 means every slot is assigned, which run reads as a full fill.
    return best;
}

void FillPropagation::prefer(int score)
{
    // For each cached candidate list this sets the bit of every word scoring at least score;
    // orderWords reads those bits whenever m_preferred is above 0.
    m_preferred = score;
    for (const auto &[key, constWords] : m_wordsFor) {
        Words &w = *const_cast<Words *>(constWords);
        const TAutoWordList &list = *key.first;
        w.preferred.assign(size_t(w.words), 0);
        for (size_t i = 0; i < w.recs.size(); ++i) {
            if (list.Score(w.recs[i]) >= score)
                w.preferred[i / 64] |= Bits(1) << (i % 64);
        }
    }
}

void FillPropagation::orderWords(Level &level)
{
    const Slot &s = m_slots[size_t(level.slot)];
    level.order.clear();
    level.next = 0;
    level.placed = false;
    // For each crossing, the words each letter leaves it (a word below the
    // preferred score counting for a small share of one), as a logarithm.
    m_keep.assign(size_t(s.length * m_letters), 0);
    for (int p = 0; p < s.length; ++p) {
        const int t = s.cross[size_t(p)];
        if (t < 0 || m_slots[size_t(t)].assigned)
            continue;
        const Slot &x = m_slots[size_t(t)];
        const int q = s.crossPos[size_t(p)];
        for (LetterSet k = x.known[size_t(q)]; k; k &= k - 1) {
            const int l = std::countr_zero(k);
            const Bits *b = set(x, q, l);
            int n = 0, preferred = 0;
            for (int w = 0; w < x.start->words; ++w) {
                const Bits live = x.live[size_t(w)] & b[w];
                n += bitCount(live);
                if (m_preferred > 0)
                    preferred += bitCount(live & x.start->preferred[size_t(w)]);
            }
            // A letter that leaves a crossing no words gets -1e9 from logOf, in both branches, so
            // a word with that letter sorts behind every word that leaves each crossing something.
            m_keep[size_t(p * m_letters + l)]
                = m_preferred > 0 && n > 0 ? std::log(preferred + OtherWordShare * n) : logOf(n);
        }
    }
    for (int w = 0; w < s.start->words; ++w) {
        for (Bits bits = s.live[size_t(w)]; bits; bits &= bits - 1) {
            const int rec = s.start->recs[size_t(w * 64 + std::countr_zero(bits))];
            const char *word = s.list->Word(rec);
            // The words the crossings keep with this word's letters.
            double key = 0;
            for (int p = 0; p < s.length; ++p) {
                const int t = s.cross[size_t(p)];
                if (t < 0 || m_slots[size_t(t)].assigned)
                    continue;
                // A sum of logs is the log of a product, so a word ranks by the product of what it
                // leaves its open crossings, then by its score.
                key += m_keep[size_t(p * m_letters + m_letterIndex[std::uint8_t(word[p])])];
            }
            key += ScoreWeight * s.list->Score(rec);
            if (s.list->Score(rec) < m_preferred)
                key -= BelowPreferredCost;
            if (NoiseWeight > 0)
                key += NoiseWeight * m_fill.m_random.Random(1024) / 1024.0;
            level.order.emplace_back(key, rec);
        }
    }
    // Highest key comes first, and equal keys fall back to ascending record, so without noise the
    // order repeats from run to run.
    std::sort(level.order.begin(), level.order.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
}

double FillPropagation::logOf(int count)
{
    if (count <= 0)
        return -1e9;
    // The cache grows to twice the count plus one, so a count of 10 makes 21 entries. Entry 0 is
    // never filled, because counts of 0 return early.
    if (size_t(count) >= m_log.size()) {
        const size_t from = m_log.size();
        m_log.resize(size_t(count) * 2 + 1);
        for (size_t i = std::max<size_t>(from, 1); i < m_log.size(); ++i)
            m_log[i] = float(std::log(double(i)));
    }
    return m_log[size_t(count)];
}

void FillPropagation::place(Level &level, int rec)
{
    Slot &s = m_slots[size_t(level.slot)];
    FillSlot &fs = *s.fill;
    const std::string &letters = m_fill.m_grid.Letters;
    // The square letters from before the word are kept so that unplace can put back both empty
    // squares and crossing letters.
    level.before.resize(size_t(s.length));
    for (int p = 0; p < s.length; ++p)
        level.before[size_t(p)] = letters[size_t(fs.Cells[size_t(p)])];
    s.list->SetInUse(rec, true);
    fs.Word = rec;
    level.rec = rec;
    level.placed = true;
    m_fill.PlaceWord(s.list->Word(rec), s.length, fs.Col, fs.Row, fs.Across, m_depth);
}

void FillPropagation::unplace(Level &level, bool show)
{
    Slot &s = m_slots[size_t(level.slot)];
    const FillSlot &fs = *s.fill;
    // With show false the old letters go back through putWord instead of PlaceWord.
    s.list->SetInUse(level.rec, false);
    if (show)
        m_fill.PlaceWord(level.before.data(), s.length, fs.Col, fs.Row, fs.Across, m_depth);
    else
        m_fill.putWord(fs, level.before.data());
    // This removes every propagation change since the word's assign, after which the slot is free
    // again.
    undoTo(level.mark);
    s.assigned = false;
    level.placed = false;
}

void FillPropagation::noteDeepest()
{
    auto &deepest = m_fill.m_deepest;
    // Only a stack deeper than the recorded one replaces m_fill.m_deepest, so at equal depth the
    // first one found stays.
    if (m_depth + 1 <= int(deepest.size()))
        return;
    deepest.clear();
    for (int d = 0; d <= m_depth; ++d) {
        const Level &level = m_levels[size_t(d)];
        const FillSlot &fs = *m_slots[size_t(level.slot)].fill;
        deepest.push_back({ fs.Col, fs.Row, fs.Across, level.rec });
    }
}

void FillPropagation::unwind(bool show)
{
    // Levels are taken back from the top down, so squares get their letters back in the reverse of
    // placing order. undoTo(0) then returns to the root state the constructor left.
    for (; m_depth >= 0; --m_depth) {
        Level &level = m_levels[size_t(m_depth)];
        if (level.placed)
            unplace(level, show);
    }
    undoTo(0);
    m_depth = -1;
}

FillPropagation::Outcome FillPropagation::run(std::int64_t failLimit)
{
    if (!m_rootConsistent)
        return Exhausted;
    std::int64_t failures = 0;
    // A failLimit of 0 or less means no limit; otherwise the first failure past the limit makes
    // run unwind and return Restart.
    auto failed = [&] { return failLimit > 0 && ++failures > failLimit; };
    m_depth = -1;
    bool descend = true;
    for (;;) {
        const int stop = m_fill.StopState.load(std::memory_order_relaxed);
        // Stop state 2 ends the run at once and takes every placed word back out.
        if (stop == 2) {
            unwind(true);
            return Stopped;
        }
        // As in the quick search, a stop is heeded once a word is in: the
        // search places its first word before it looks.
        if (stop == 1 && !m_fill.m_deepest.empty()) {
            // The deepest set of words any run placed stays in the grid.
            int placed = 0;
            for (int d = 0; d <= m_depth; ++d)
                placed += m_levels[size_t(d)].placed;
            // When an earlier run placed more words than stand now, the current ones are taken
            // back without showing and the deepest set is shown instead; otherwise the current
            // words stay.
            if (int(m_fill.m_deepest.size()) > placed) {
                unwind(false); // every slot is shown again below
                m_fill.showDeepest();
            }
            return Stopped;
        }
        if (descend) {
            const int t = chooseSlot();
            // No unassigned slot is left, so every slot holds a word.
            if (t < 0)
                return Filled;
            ++m_depth;
            // Levels are reused across descents, and orderWords resets their order, next and
            // placed.
            if (m_depth == int(m_levels.size()))
                m_levels.emplace_back();
            Level &level = m_levels[size_t(m_depth)];
            level.slot = t;
            orderWords(level);
            descend = false;
        }
        Level &level = m_levels[size_t(m_depth)];
        // When the search comes back to a level, its current word is taken out first so the next
        // one can be tried.
        if (level.placed)
            unplace(level, true);
        if (level.next == level.order.size()) {
            // Every word of this slot failed: the word above it goes.
            if (--m_depth < 0)
                return Exhausted;
            if (failed()) {
                unwind(true);
                return Restart;
            }
            continue;
        }
        // mark is taken before assign, so both a failed assign and a later unplace roll back to
        // this point.
        const int rec = level.order[level.next++].second;
        level.mark = m_undo.size();
        ++m_fill.m_ratings;
        if (!assign(level.slot, rec)) {
            undoTo(level.mark);
            // undoTo does not clear assigned, so it is reset here.
            m_slots[size_t(level.slot)].assigned = false;
            if (failed()) {
                unwind(true);
                return Restart;
            }
            continue;
        }
        place(level, rec);
        noteDeepest();
        descend = true;
    }
}
