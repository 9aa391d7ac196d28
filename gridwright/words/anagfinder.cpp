/*
 * Finds anagrams of a text in a word list. FindAnagrams turns the text into a letter key and
 * counts its letters into a Pool. It then reads the list longest word first, keeping each word
 * whose score reaches MinScore and whose letters fit: a full-length word is a result, a shorter
 * one becomes a partial word. When more than one word is allowed, prepareCombination indexes the
 * partial words and combine looks for sets of them that use up the letters exactly. Results go
 * into an AnagramLines store. Aborts and limits are thrown as exceptions and become the Outcome,
 * and OnProgress hears of progress between steps.
 */
#include "anagfinder.h"

#include "wordlist.h"

#include "gridwright/core/textutils.h"

#include "platform/error.h"

#include <algorithm>

namespace {

// Thrown out of the reading and combining loops; FindAnagrams turns them
// into its outcome.
struct AbortRequested
{
};
struct PartialLimitReached
{
};
struct ResultLimitReached
{
};

// Deep searches report now and then, even while the first word stays.
constexpr long long ReportEverySteps = 4096;

// Blocks small enough that a list grows in small steps, big enough that a
// line seldom leaves the end of one unused.
constexpr std::size_t LineBlockBytes = 256 * 1024;

} // namespace

std::string_view AnagramLines::operator[](std::size_t row) const
{
    // upper_bound finds the first block starting after row, and prev steps back to the block
    // holding it. The row must be below the size.
    const auto block
        = std::prev(std::upper_bound(m_blocks.begin(), m_blocks.end(), row,
                                     [](std::size_t r, const Block &b) { return r < b.FirstRow; }));
    const std::size_t k = row - block->FirstRow;
    const std::uint32_t start = k == 0 ? 0 : block->Ends[k - 1];
    // Ends holds end offsets. With FirstRow 10 and Ends {3, 7}, row 11 gives k = 1, start 3 and
    // length 4.
    return std::string_view(block->Text).substr(start, block->Ends[k] - start);
}

void AnagramLines::append(std::string_view line)
{
    // A new block begins when the line won't fit in the reserved space, so Text never grows past
    // its reservation.
    if (m_blocks.empty()
        || m_blocks.back().Text.size() + line.size() > m_blocks.back().Text.capacity()) {
        if (!m_blocks.empty())
            m_blocks.back().Ends.shrink_to_fit();
        Block &block = m_blocks.emplace_back();
        // A line longer than the usual block gets a block sized to fit it.
        block.Text.reserve(std::max(LineBlockBytes, line.size()));
        block.FirstRow = m_size;
    }
    Block &block = m_blocks.back();
    block.Text.append(line);
    block.Ends.push_back(std::uint32_t(block.Text.size()));
    ++m_size;
}

void AnagramLines::append(AnagramLines &&more)
{
    for (Block &block : more.m_blocks) {
        // A block that fits in the spare room is copied line by line; any other block is moved
        // whole and renumbered.
        if (!m_blocks.empty()
            && m_blocks.back().Text.size() + block.Text.size() <= m_blocks.back().Text.capacity()) {
            std::uint32_t start = 0;
            for (std::uint32_t end : block.Ends) {
                append(std::string_view(block.Text).substr(start, end - start));
                start = end;
            }
        } else {
            if (!m_blocks.empty())
                m_blocks.back().Ends.shrink_to_fit();
            block.FirstRow = m_size;
            m_size += block.Ends.size();
            m_blocks.push_back(std::move(block));
        }
    }
    more.clear();
}

AnagramLines AnagramLines::takeFullBlocks()
{
    AnagramLines full;
    // With fewer than two blocks nothing is taken, since the last block may still be filling.
    if (m_blocks.size() < 2)
        return full;
    Block last = std::move(m_blocks.back());
    m_blocks.pop_back();
    full.m_blocks = std::move(m_blocks);
    full.m_size = m_size - last.Ends.size();
    m_blocks.clear();
    // The block left behind is renumbered from 0. Blocks of 100 and 50 rows give 100 rows taken
    // and 50 kept.
    last.FirstRow = 0;
    m_size = last.Ends.size();
    m_blocks.push_back(std::move(last));
    return full;
}

void AnagramLines::clear()
{
    m_blocks.clear();
    m_size = 0;
}

TAnagFinder::TAnagFinder(TWordList &WordList, int MaxAnags, int MinAnagScore, int MaxResults)
    : WordList(WordList), MaxWords(std::clamp(MaxAnags, MinAnagWords, MaxAnagWords)),
      MinScore(MinAnagScore), MaxResults(MaxResults)
{
}

TAnagFinder::Outcome TAnagFinder::FindAnagrams(std::string_view Text)
{
    // All search state is reset, so one finder can run many searches.
    m_output.clear();
    m_found = 0;
    m_partial.clear();
    m_candidates.clear();
    m_letters.clear();
    m_byLetters.clear();
    m_steps = 0;
    m_combined = 0;
    Word = MakeWordKey(Text, WordList.codePage());

    m_pool = Pool();
    for (char c : Word) {
        const auto u = static_cast<unsigned char>(c);
        ++m_pool.Counts[u];
        // MaskCounts counts the letters on each mask bit, so subtract clears a bit only when its
        // last letter has gone.
        ++m_pool.MaskCounts[size_t(maskBit(u))];
        m_pool.Mask |= std::uint64_t(1) << maskBit(u);
    }
    m_pool.Total = int(Word.size());
    // The distinct letters in ascending byte order, which fixes the order of poolKey's keys.
    m_alphabet.clear();
    for (int c = 0; c < 256; ++c) {
        if (m_pool.Counts[size_t(c)] != 0)
            m_alphabet.push_back(static_cast<unsigned char>(c));
    }

    // No word longer than the text or MaxWordLength is read.
    const int longest = std::min<int>(int(Word.size()), MaxWordLength);
    try {
        if (m_abort.load(std::memory_order_relaxed))
            throw AbortRequested();
        try {
            WordListReader reader = WordList.OpenRead();
            for (int L = longest; L >= 1; --L) {
                const std::string block = reader.GetWordBlock(L);
                Pool scratch;
                int read = 0;
                forEachEntry(block, L, [&](std::string_view w, int score) {
                    // The abort flag is checked once every 4096 entries read.
                    if ((++read & 4095) == 0 && m_abort.load(std::memory_order_relaxed))
                        throw AbortRequested();
                    if (score < MinScore)
                        return true;
                    // A fit test by counting down; only the letters touched
                    // are put back.
                    bool fit = true;
                    // scratch counts w's letters and fails when one is used more often than the
                    // text has it. For the text "aab", "aba" fits but "abb" fails at its second b.
                    // Only the first k letters are reset, which puts scratch back to all zeros.
                    size_t k = 0;
                    for (; k < w.size(); ++k) {
                        const auto u = static_cast<unsigned char>(w[k]);
                        if (scratch.Counts[u] == m_pool.Counts[u]) {
                            fit = false;
                            break;
                        }
                        ++scratch.Counts[u];
                    }
                    for (size_t r = 0; r < k; ++r)
                        scratch.Counts[static_cast<unsigned char>(w[r])] = 0;
                    if (!fit)
                        return true;
                    // A fitting word of full length has exactly the text's letters; the text
                    // itself is not a result.
                    if (int(w.size()) == int(Word.size())) {
                        if (w != Word)
                            addResult(w);
                    } else {
                        if (int(m_partial.size()) >= MaxPartialWords)
                            throw PartialLimitReached();
                        m_partial.emplace_back(w);
                    }
                    return true;
                });
                // A report and an abort check after each length.
                report();
                if (m_abort.load(std::memory_order_relaxed))
                    throw AbortRequested();
            }
        } catch (const WordListError &) {
            // A word-list failure propagates as an error rather than becoming an Outcome.
            throw platform::Error(QStringLiteral("Could not open word files"));
        }
        if (MaxWords > 1 && !m_partial.empty()) {
            prepareCombination();
            std::vector<int> all(m_partial.size());
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = int(i);
            std::vector<int> chosen;
            // depth counts the words still to add before the last one: MaxWords 2 gives 0, and
            // combine then looks the last word up directly.
            combine(chosen, m_pool, MaxWords - 2, all);
        }
    } catch (const AbortRequested &) {
        return Outcome::Aborted;
    } catch (const PartialLimitReached &) {
        return Outcome::TooManyPartialWords;
    } catch (const ResultLimitReached &) {
        return Outcome::TooManyAnagrams;
    }
    return Outcome::Complete;
}

bool TAnagFinder::fits(const Candidate &w, const Pool &pool) const
{
    // Length and letter mask rule out most words before the letters are counted one by one.
    if (w.Length > pool.Total || (w.Mask & ~pool.Mask) != 0)
        return false;
    for (int k = w.LetterStart; k < w.LetterEnd; ++k) {
        if (pool.Counts[m_letters[size_t(k)].first] < m_letters[size_t(k)].second)
            return false;
    }
    return true;
}

void TAnagFinder::subtract(Pool &pool, const Candidate &w) const
{
    for (int k = w.LetterStart; k < w.LetterEnd; ++k) {
        const auto [c, n] = m_letters[size_t(k)];
        pool.Counts[c] -= n;
        const int bit = maskBit(c);
        pool.MaskCounts[size_t(bit)] -= n;
        if (pool.MaskCounts[size_t(bit)] == 0)
            pool.Mask &= ~(std::uint64_t(1) << bit);
    }
    pool.Total -= w.Length;
}

std::string TAnagFinder::poolKey(const Pool &pool) const
{
    // A pool holding two a's and one b gives "aab", so pools with the same letters give the same
    // key.
    std::string key;
    key.reserve(size_t(pool.Total));
    for (unsigned char c : m_alphabet)
        key.append(pool.Counts[c], char(c));
    return key;
}

void TAnagFinder::prepareCombination()
{
    m_candidates.reserve(m_partial.size());
    for (size_t i = 0; i < m_partial.size(); ++i) {
        Pool letters;
        for (char c : m_partial[i]) {
            const auto u = static_cast<unsigned char>(c);
            ++letters.Counts[u];
            letters.Mask |= std::uint64_t(1) << maskBit(u);
        }
        Candidate w;
        w.Mask = letters.Mask;
        w.Length = int(m_partial[i].size());
        // Each candidate's letter counts are a slice of m_letters, from LetterStart up to
        // LetterEnd.
        w.LetterStart = int(m_letters.size());
        for (unsigned char c : m_alphabet) {
            if (letters.Counts[c] != 0)
                m_letters.emplace_back(c, letters.Counts[c]);
        }
        w.LetterEnd = int(m_letters.size());
        m_candidates.push_back(w);
        letters.Total = w.Length;
        // Words that are anagrams of one another share a key, so each key maps to a list of
        // indices.
        m_byLetters[poolKey(letters)].push_back(int(i));
    }
}

// Depth first over the words of list: each one taken as the next word, the
// later words that fit what is left either complete a set or are passed
// down, so a set is found once, its words in list order.
void TAnagFinder::combine(std::vector<int> &chosen, const Pool &pool, int depth,
                          const std::vector<int> &list)
{
    const bool top = chosen.empty();
    for (size_t a = 0; a < list.size(); ++a) {
        step();
        const int i = list[a];
        // Each word works on its own copy, so the pool passed in is unchanged for the next word.
        Pool rest = pool;
        subtract(rest, m_candidates[size_t(i)]);
        chosen.push_back(i);
        if (depth == 0) {
            // The last word must be exactly what is left: found by its
            // letters instead of testing every later word.
            const auto found = m_byLetters.find(poolKey(rest));
            if (found != m_byLetters.end()) {
                for (int j : found->second) {
                    // Only later words count, which keeps each set in list order and finds it
                    // once.
                    if (j > i)
                        addSet(chosen, j);
                }
            }
        } else {
            std::vector<int> next;
            for (size_t b = a + 1; b < list.size(); ++b) {
                const int j = list[b];
                const Candidate &w = m_candidates[size_t(j)];
                if (!fits(w, rest))
                    continue;
                // A word that uses up what is left completes a set now, so sets with fewer than
                // MaxWords words are found too.
                if (w.Length == rest.Total)
                    addSet(chosen, j);
                else
                    next.push_back(j);
            }
            if (!next.empty())
                combine(chosen, rest, depth - 1, next);
        }
        chosen.pop_back();
        if (top) {
            // Counts the top-level words finished, for progress.
            m_combined = int(a) + 1;
            report();
        }
    }
}

void TAnagFinder::addSet(const std::vector<int> &chosen, int last)
{
    // One buffer reused for every set; the words are joined by single spaces in the order chosen.
    m_line.clear();
    for (int i : chosen) {
        m_line += m_partial[size_t(i)];
        m_line += ' ';
    }
    m_line += m_partial[size_t(last)];
    addResult(m_line);
}

void TAnagFinder::addResult(std::string_view line)
{
    // Only a result past the bound stops the search, so a text with exactly
    // MaxResults anagrams ends complete.
    if (m_found >= MaxResults)
        throw ResultLimitReached();
    m_output.append(line);
    ++m_found;
}

void TAnagFinder::step()
{
    if (m_abort.load(std::memory_order_relaxed))
        throw AbortRequested();
    // A report every 4096 steps of combine.
    if (++m_steps % ReportEverySteps == 0)
        report();
}

void TAnagFinder::report()
{
    if (!OnProgress)
        return;
    AnagramProgress progress;
    // Zero during reading, before prepareCombination has made any candidates.
    progress.ToCombine = m_candidates.empty() ? 0 : int(m_candidates.size());
    progress.Combined = m_combined;
    progress.Found = m_found;
    OnProgress(progress);
}
