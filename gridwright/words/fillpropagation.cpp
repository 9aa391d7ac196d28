#include "fillpropagation.h"

#include "autofill.h"

#include <algorithm>
#include <bit>
#include <cmath>

FillPropagation::FillPropagation(TAutoFill &fill) : m_fill(fill), m_letterIndex(256, -1)
{
    const std::string &letters = fill.m_grid.Letters;
    const int slotCount = fill.SlotCount();
    m_slots.resize(size_t(slotCount));

    // Squares, and the two slots through each crossed one.
    std::vector<int> cellOf(letters.size(), -1);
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
    auto letterNumber = [this](char c) {
        int &n = m_letterIndex[std::uint8_t(c)];
        if (n < 0) {
            if (m_letters == MaxLetters)
                return false;
            n = m_letters++;
        }
        return true;
    };
    for (Slot &s : m_slots) {
        const TAutoWordList &list = *s.list;
        for (int rec = 0; rec < list.Count; ++rec) {
            if (!list.Available(rec))
                continue;
            const char *w = list.Word(rec);
            int p = 0;
            while (p < s.length) {
                const char c = letters[size_t(s.fill->Cells[size_t(p)])];
                if (c != EmptyLetter && c != w[p])
                    break;
                ++p;
            }
            if (p < s.length)
                continue;
            for (p = 0; p < s.length; ++p) {
                if (!letterNumber(w[p])) {
                    m_usable = false;
                    return;
                }
            }
            s.words.push_back(rec);
        }
        s.size = int(s.words.size());
    }

    // Counts, and the letters of each square both its slots can take.
    m_cellLetters.assign(size_t(cells), ~LetterSet(0));
    for (Slot &s : m_slots) {
        s.counts.assign(size_t(s.length * m_letters), 0);
        for (int i = 0; i < s.size; ++i) {
            for (int p = 0; p < s.length; ++p)
                ++s.counts[size_t(p * m_letters + letterAt(s, s.words[size_t(i)], p))];
        }
        for (int p = 0; p < s.length; ++p) {
            LetterSet support = 0;
            for (int l = 0; l < m_letters; ++l) {
                if (s.counts[size_t(p * m_letters + l)] > 0)
                    support |= LetterSet(1) << l;
            }
            m_cellLetters[size_t(s.cell[size_t(p)])] &= support;
        }
    }
    for (int i = 0; i < slotCount; ++i) {
        for (int p = 0; p < m_slots[size_t(i)].length; ++p)
            markDirty(i, p);
    }
    m_rootConsistent = propagate();
    // The region as it stands is where every run starts from.
    m_undo.clear();
}

int FillPropagation::letterAt(const Slot &s, int rec, int p) const
{
    return m_letterIndex[std::uint8_t(s.list->Word(rec)[p])];
}

void FillPropagation::setLetters(int cell, LetterSet letters)
{
    m_undo.push_back({ -1, cell, m_cellLetters[size_t(cell)] });
    m_cellLetters[size_t(cell)] = letters;
}

void FillPropagation::markDirty(int slot, int position)
{
    Slot &s = m_slots[size_t(slot)];
    s.dirty |= std::uint64_t(1) << position;
    if (!s.queued && !s.assigned) {
        s.queued = true;
        m_queue.push_back(slot);
    }
}

void FillPropagation::remove(int slot, int at)
{
    Slot &s = m_slots[size_t(slot)];
    const int rec = s.words[size_t(at)];
    std::swap(s.words[size_t(at)], s.words[size_t(s.size - 1)]);
    --s.size;
    const char *w = s.list->Word(rec);
    for (int p = 0; p < s.length; ++p) {
        const int l = m_letterIndex[std::uint8_t(w[p])];
        if (--s.counts[size_t(p * m_letters + l)] > 0)
            continue;
        // No word left has this letter here: the square loses it, and the
        // crossing slot its words with it.
        const int c = s.cell[size_t(p)];
        const LetterSet bit = LetterSet(1) << l;
        if (!(m_cellLetters[size_t(c)] & bit))
            continue;
        setLetters(c, m_cellLetters[size_t(c)] & ~bit);
        if (s.cross[size_t(p)] >= 0)
            markDirty(s.cross[size_t(p)], s.crossPos[size_t(p)]);
    }
}

bool FillPropagation::revise(int slot)
{
    Slot &s = m_slots[size_t(slot)];
    int positions[64];
    int n = 0;
    for (std::uint64_t d = s.dirty; d; d &= d - 1)
        positions[n++] = std::countr_zero(d);
    s.dirty = 0;
    bool logged = false;
    // From the end, so that the word swapped into a removed one's place has
    // already been looked at.
    for (int i = s.size - 1; i >= 0; --i) {
        const char *w = s.list->Word(s.words[size_t(i)]);
        for (int k = 0; k < n; ++k) {
            const int p = positions[k];
            const int l = m_letterIndex[std::uint8_t(w[p])];
            if ((m_cellLetters[size_t(s.cell[size_t(p)])] >> l) & 1)
                continue;
            if (!logged) {
                m_undo.push_back({ slot, s.size, 0 });
                logged = true;
            }
            remove(slot, i);
            break;
        }
    }
    if (s.size > 0)
        return true;
    s.weight += 1;
    return false;
}

bool FillPropagation::propagate()
{
    while (!m_queue.empty()) {
        const int t = m_queue.back();
        m_queue.pop_back();
        Slot &s = m_slots[size_t(t)];
        s.queued = false;
        if (s.assigned) {
            s.dirty = 0;
            continue;
        }
        if (!revise(t)) {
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
    Slot &s = m_slots[size_t(slot)];
    m_undo.push_back({ slot, s.size, 0 });
    for (int i = s.size - 1; i >= 0; --i) {
        if (s.words[size_t(i)] != rec)
            remove(slot, i);
    }
    s.assigned = true;
    // A word goes into the grid once.
    for (int t = 0; t < int(m_slots.size()); ++t) {
        Slot &other = m_slots[size_t(t)];
        if (t == slot || other.assigned || other.list != s.list)
            continue;
        const auto end = other.words.begin() + other.size;
        const auto at = std::find(other.words.begin(), end, rec);
        if (at == end)
            continue;
        m_undo.push_back({ t, other.size, 0 });
        remove(t, int(at - other.words.begin()));
        if (other.size == 0) {
            other.weight += 1;
            clearQueue();
            return false;
        }
    }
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
        for (int i = s.size; i < u.index; ++i) {
            const char *w = s.list->Word(s.words[size_t(i)]);
            for (int p = 0; p < s.length; ++p)
                ++s.counts[size_t(p * m_letters + m_letterIndex[std::uint8_t(w[p])])];
        }
        s.size = u.index;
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
        const double key = s.size / s.weight;
        if (best >= 0 && key > bestKey)
            continue;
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
    return best;
}

void FillPropagation::orderWords(Level &level)
{
    const Slot &s = m_slots[size_t(level.slot)];
    level.order.clear();
    level.next = 0;
    level.placed = false;
    for (int i = 0; i < s.size; ++i) {
        const int rec = s.words[size_t(i)];
        const char *w = s.list->Word(rec);
        // The words the crossings keep with this word's letters.
        double key = 0;
        for (int p = 0; p < s.length; ++p) {
            const int t = s.cross[size_t(p)];
            if (t < 0 || m_slots[size_t(t)].assigned)
                continue;
            const Slot &x = m_slots[size_t(t)];
            const int l = m_letterIndex[std::uint8_t(w[p])];
            key += logOf(x.counts[size_t(s.crossPos[size_t(p)] * m_letters + l)]);
        }
        key += ScoreWeight * s.list->Score(rec);
        if (NoiseWeight > 0)
            key += NoiseWeight * m_fill.m_random.Random(1024) / 1024.0;
        level.order.emplace_back(key, rec);
    }
    std::sort(level.order.begin(), level.order.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
}

double FillPropagation::logOf(int count)
{
    if (count <= 0)
        return -1e9;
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
    s.list->SetInUse(level.rec, false);
    if (show)
        m_fill.PlaceWord(level.before.data(), s.length, fs.Col, fs.Row, fs.Across, m_depth);
    else
        m_fill.putWord(fs, level.before.data());
    undoTo(level.mark);
    s.assigned = false;
    level.placed = false;
}

void FillPropagation::noteDeepest()
{
    auto &deepest = m_fill.m_deepest;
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
    auto failed = [&] { return failLimit > 0 && ++failures > failLimit; };
    m_depth = -1;
    bool descend = true;
    for (;;) {
        const int stop = m_fill.StopState.load(std::memory_order_relaxed);
        if (stop == 2) {
            unwind(true);
            return Stopped;
        }
        if (stop == 1) {
            // The deepest set of words any run placed stays in the grid.
            int placed = 0;
            for (int d = 0; d <= m_depth; ++d)
                placed += m_levels[size_t(d)].placed;
            if (int(m_fill.m_deepest.size()) > placed) {
                unwind(false); // every slot is shown again below
                m_fill.showDeepest();
            }
            return Stopped;
        }
        if (descend) {
            const int t = chooseSlot();
            if (t < 0)
                return Filled;
            ++m_depth;
            if (m_depth == int(m_levels.size()))
                m_levels.emplace_back();
            Level &level = m_levels[size_t(m_depth)];
            level.slot = t;
            orderWords(level);
            descend = false;
        }
        Level &level = m_levels[size_t(m_depth)];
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
        const int rec = level.order[level.next++].second;
        level.mark = m_undo.size();
        ++m_fill.m_ratings;
        if (!assign(level.slot, rec)) {
            undoTo(level.mark);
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
