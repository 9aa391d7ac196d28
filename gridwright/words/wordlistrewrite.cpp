/*
 * Changes a word list file by building a complete new file and putting it in the list's place. A
 * Rewrite walks lengths 1 to MaxWordLength once: for each, the operation's changesFor callback
 * either returns a LengthChange, whose words are read, merged and encoded into a new block, or
 * nothing, in which case the old block is copied as bytes with its offsets shifted. Score-only
 * changes go through rescore instead, which edits the score byte of each entry in a whole-file
 * copy and writes it back the same way. Blocks hold words sorted by their letters, and each entry
 * stores only the letters that differ from the word before.
 */
#include "wordlistrewrite.h"

#include "listreplacement.h"
#include "strings.h"
#include "textwordfile.h"

#include "gridwright/core/textutils.h"

#include "platform/abort.h"
#include "platform/codepage.h"
#include "platform/regularfile.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>

namespace {

// Scored words of one length L: L letters and one score character each, kept
// in ascending byte order of the letters with no word twice, which is the
// order the encoder needs.
using Words = std::vector<std::string>;

// Entries encoded between writes to the output; after each batch the buffer is flushed and Poll
// gives Cancel a chance, so a long length does not hold the window.
constexpr int EncodeBatch = 256;

// Scores live in one byte after the letters, so the scores written here are kept within
// 0..MaxWordScore.
int clampScore(int score)
{
    return std::clamp(score, 0, MaxWordScore);
}

// The score is the last byte, read unsigned so that scores above 127 stay positive.
int scoreOf(const std::string &word)
{
    return static_cast<unsigned char>(word.back());
}

// Builds a scored word: the letters followed by one byte holding the clamped score, e.g. "CAT"
// with -5 gives four bytes, the last one 0.
std::string scored(std::string_view word, int score)
{
    std::string out(word);
    out += char(clampScore(score));
    return out;
}

// Compares only the first L bytes, so the score byte never affects order or equality; two scored
// words with the same letters and different scores count as the same word.
int compareWords(const std::string &a, const std::string &b, int L)
{
    return std::memcmp(a.data(), b.data(), size_t(L));
}

// Sorts by the letters and keeps the first of equal words, so the source
// that comes first wins.
void sortUnique(Words &words, int L)
{
    auto less
        = [L](const std::string &a, const std::string &b) { return compareWords(a, b, L) < 0; };
    // Input that is already strictly ascending (no neighbour equal or out of order) needs neither
    // the sort nor the dedupe.
    const auto ascending
        = std::adjacent_find(words.begin(), words.end(),
                             [&](auto &a, auto &b) { return compareWords(a, b, L) >= 0; })
        == words.end();
    if (ascending)
        return;
    // stable_sort keeps equal words in their incoming order, and unique keeps the first of each
    // run, so the copy from the earliest source survives.
    std::stable_sort(words.begin(), words.end(), less);
    words.erase(std::unique(words.begin(), words.end(),
                            [L](auto &a, auto &b) { return compareWords(a, b, L) == 0; }),
                words.end());
}

// How a word the list already has gets its score from an incoming one.
struct ScoreRule
{
    enum Kind { ChangeBy, TakeIncoming, SetTo };
    Kind kind = TakeIncoming;
    int value = 0;

    // ChangeBy adds value to the old score, SetTo replaces it with value, and TakeIncoming uses
    // the incoming word's own score; the first two clamp, e.g. ChangeBy -20 on an old 10 gives 0.
    int apply(int old, int incoming) const
    {
        switch (kind) {
        case ChangeBy:
            return clampScore(old + value);
        case SetTo:
            return clampScore(value);
        case TakeIncoming:
            break;
        }
        return incoming;
    }
};

// One length's change: Added words are merged in first, then Removed words are taken out; Rule
// settles the score of Added words the list already has.
struct LengthChange
{
    Words Added;
    Words Removed;
    ScoreRule Rule;
    // Only words the list already has are touched; Added words the list lacks are dropped.
    bool AdjustOnly = false;
};

// Every failure meant for the user goes through here as a WordListError, which Run and rescore
// catch only to restore the list's info before rethrowing.
[[noreturn]] void fail(const QString &message)
{
    throw WordListError(message.toStdString());
}

// A list whose header was not read, or that is damaged, can be neither a source nor a target.
void checkReadable(TWordList &list)
{
    if (!list.Info().HeaderRead || list.IsDamaged())
        fail(QStringLiteral("The word list \"%1\" could not be read and is left unchanged")
                 .arg(list.GetName()));
}

void checkNotDamaged(TWordList &list)
{
    if (list.IsDamaged())
        fail(QStringLiteral("The word list \"%1\" is damaged").arg(list.GetName()));
}

// The words of length L of a list, as scored words (Delta added) or, for
// removals, with a score character of 0.
Words readLength(TWordList &list, WordListReader &reader, int L, WordShape shape, int delta)
{
    Words words;
    // A length absent from this reader's index has no words, which is not an error.
    if (!reader.Info().Index[L])
        return words;
    reader.ReadWordLen(
        L, 0,
        [&](std::string_view word) {
            // Word-shaped words get a 0 score byte, so every entry has L+1 bytes and compareWords
            // sees the same layout as for scored ones.
            words.emplace_back(word);
            if (shape == WordShape::Word)
                words.back() += '\0';
        },
        shape, delta, 0);
    // A present length must give words; none means the file is not what its
    // index says, and carrying on would drop them.
    if (words.empty() || !reader.HasLength(L))
        fail(QStringLiteral("The word list \"%1\" is damaged").arg(list.GetName()));
    return words;
}

// Opens a reader of its own for one length; used for source lists, whose files Run does not hold
// open.
Words readLength(TWordList &list, int L, WordShape shape, int delta)
{
    if (!list.HasLength(L))
        return {};
    WordListReader reader = list.OpenRead();
    return readLength(list, reader, L, shape, delta);
}

// The busy cursor while a list is changed in place.
class WaitCursor
{
public:
    // Only a GUI application has a cursor to change; under a plain QCoreApplication this does
    // nothing.
    WaitCursor() : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_shown;
};

// One rewrite of one list. Run drives the private steps, which use m_reader, m_old, m_new and
// m_out, and only Run sets these up.
class Rewrite
{
public:
    using ChangesFor = std::function<std::optional<LengthChange>(int L)>;

    Rewrite(TWordList &list, RewriteProgress *progress, RewriteStart start)
        : m_list(list), m_progress(progress), m_start(std::move(start))
    {
    }

    // Prepare runs with the window shown, before the new file is made.
    RewriteCounts Run(const std::function<void()> &prepare, const ChangesFor &changesFor);

    // Lets the window repaint and ends the rewrite when Cancel was pressed.
    void Poll()
    {
        // Per the header, Cancel surfaces as a throw, which Run's catch turns into discarding the
        // new file and calling Failed.
        if (m_progress && m_progress->StopRequested())
            platform::Abort();
    }
    // Operations put counts gathered outside the merge (text-file reading, repeats within a file)
    // here.
    RewriteCounts &Counts() { return m_counts; }
    void ShowCounts()
    {
        if (m_progress)
            m_progress->CountsChanged(m_counts);
    }

private:
    void CopyWordLen(int L);
    void WriteWordLen(int L, LengthChange &change);
    void MergeWords(bool isAdd, Words &target, const Words &newList, int L, const ScoreRule &rule,
                    bool adjustOnly);
    void encode(const Words &target, int L);

    TWordList &m_list;
    RewriteProgress *m_progress;
    RewriteStart m_start;
    RewriteCounts m_counts;
    // Reader over the list's current file, open from before the first length until just before
    // Commit.
    std::optional<WordListReader> m_reader;
    std::optional<ListReplacement> m_out;
    // m_old is the file's info when reading started; m_new starts as a copy with an empty index
    // and gains one entry per written block, plus the word count changes.
    WordListInfo m_old;
    WordListInfo m_new;
};

RewriteCounts Rewrite::Run(const std::function<void()> &prepare, const ChangesFor &changesFor)
{
    if (m_progress)
        m_progress->Started(m_start);
    try {
        checkReadable(m_list);
        if (prepare)
            prepare();
        m_reader.emplace(m_list.OpenRead());
        m_old = m_reader->Info();
        // Checked again once the reader is open, before any output exists.
        checkReadable(m_list);
        m_new = m_old;
        // The new index starts empty: a length gets an entry only when CopyWordLen or encode
        // writes its block, so lengths that end up with no words vanish.
        m_new.Index = {};
        m_out.emplace(m_list.FileName);
        // Reserves the header's room with zeros; the header's content is known only after all
        // blocks, when WriteInfo records m_new.
        m_out->Write(std::string(WordListHeaderSize, '\0'));
        for (int L = 1; L <= MaxWordLength; ++L) {
            if (m_progress)
                m_progress->LengthStarted(L);
            Poll();
            if (std::optional<LengthChange> change = changesFor(L))
                WriteWordLen(L, *change);
            else
                CopyWordLen(L);
        }
        // A Cancel pressed during the last lengths still counts.
        Poll();
        m_out->WriteInfo(m_new);
        // The reader over the old file is closed before Commit puts the new file in the list's
        // place.
        m_reader.reset();
        m_out->Commit();
        m_out.reset();
        // Reloads the info so the TWordList describes the file now in place.
        m_list.GetInfo();
    } catch (...) {
        // Dropping the replacement without committing leaves the list's file as it was; GetInfo
        // then brings the TWordList back in line with it.
        m_out.reset();
        m_reader.reset();
        m_list.GetInfo();
        if (m_progress)
            m_progress->Failed();
        throw;
    }
    if (m_progress)
        m_progress->Finished();
    return m_counts;
}

void Rewrite::CopyWordLen(int L)
{
    // A length the old file lacks stays absent.
    if (!m_old.Index[L])
        return;
    const auto block = m_reader->GetWordBlock(L);
    // An empty block fails only if the list is marked damaged.
    if (block.size() == 0)
        checkNotDamaged(m_list);
    // The block moves as bytes, so every offset in its index moves by the same amount: a block at
    // 5000 in the old file written at 3000 shifts each entry by -2000.
    LengthIndex index = *m_old.Index[L];
    const qint64 shift = m_out->Pos() - index[0];
    // Offsets are stored as qint32; a block that would end beyond that range is refused before
    // anything of it is written.
    if (m_out->Pos() + qint64(block.size()) > std::numeric_limits<qint32>::max())
        fail(QStringLiteral("The word list \"%1\" would grow too large").arg(m_list.GetName()));
    for (qint32 &offset : index)
        offset = qint32(offset + shift);
    m_out->Write(std::string_view(block.data(), size_t(block.size())));
    m_new.Index[L] = index;
}

void Rewrite::WriteWordLen(int L, LengthChange &change)
{
    const bool hasAdded = !change.Added.empty();
    const bool hasRemoved = !change.Removed.empty();
    // No old words and nothing to add: removals alone cannot change an absent length.
    if (!m_old.Index[L] && !hasAdded)
        return;
    // Reads from m_reader, the old file, with the stored scores unchanged.
    Words target = readLength(m_list, *m_reader, L, WordShape::Scored, 0);
    sortUnique(target, L);
    const int oldCount = int(target.size());
    int addedNow = 0;
    if (hasAdded) {
        sortUnique(change.Added, L);
        MergeWords(true, target, change.Added, L, change.Rule, change.AdjustOnly);
        // Counted by growth, so words the list already had add nothing here; MergeWords counts
        // them in DuplicateCount.
        addedNow = int(target.size()) - oldCount;
    }
    int removedNow = 0;
    if (hasRemoved) {
        sortUnique(change.Removed, L);
        MergeWords(false, target, change.Removed, L, change.Rule, false);
        // Removal runs on the merged words, so a word both added and removed in one change ends up
        // absent; the shrink since the add gives the removed count.
        removedNow = oldCount + addedNow - int(target.size());
    }
    if (target.empty()) {
        // The length goes: no block, no index.
        m_counts.RemovedCount += oldCount;
        m_new.WordCount -= oldCount;
        ShowCounts();
        return;
    }
    encode(target, L);
    // WordCount follows the net change: e.g. 100 old words, 5 added and 2 removed give +3.
    m_new.WordCount += int(target.size()) - oldCount;
    if (hasAdded)
        m_counts.AddedCount += addedNow;
    if (hasRemoved)
        m_counts.RemovedCount += removedNow;
    ShowCounts();
}

// Merges two lists sorted by letters in one pass. When adding, newList words absent from target
// are inserted unless adjustOnly, and equal words take a score from rule and count as duplicates.
// When removing, equal words are dropped from both. E.g. target AB, CD and newList CD, EF give AB,
// CD, EF when adding and AB when removing.
void Rewrite::MergeWords(bool isAdd, Words &target, const Words &newList, int L,
                         const ScoreRule &rule, bool adjustOnly)
{
    const bool addAbsent = isAdd && !adjustOnly;
    Words out;
    out.reserve(target.size() + (addAbsent ? newList.size() : 0));
    auto n = newList.begin();
    auto o = target.begin();
    while (n != newList.end() && o != target.end()) {
        // c < 0 means the new word sorts before every remaining target word, so the list does not
        // have it.
        const int c = compareWords(*n, *o, L);
        if (c < 0) {
            if (addAbsent)
                out.push_back(*n);
            ++n;
        } else if (c > 0) {
            out.push_back(std::move(*o));
            ++o;
        } else {
            if (isAdd) {
                o->back() = char(rule.apply(scoreOf(*o), scoreOf(*n)));
                out.push_back(std::move(*o));
                ++m_counts.DuplicateCount;
            }
            ++n;
            ++o;
        }
    }
    // Leftover new words all sort after target's last word, so the list does not have them.
    if (addAbsent)
        out.insert(out.end(), n, newList.end());
    // Leftover target words sort after every new word and are kept.
    std::move(o, target.end(), std::back_inserter(out));
    target = std::move(out);
}

// Writes target as one block. Each entry is a byte p, then the score byte, then the letters from
// position p on, where p-1 is how many leading letters the word shares with the one before (p is 1
// for the first word). E.g. with L 4, CART then CASE gives p 3 and the entry 3, score, SE: four
// bytes, or L-p+3.
void Rewrite::encode(const Words &target, int L)
{
    const qint64 blockStart = m_out->Pos();
    LengthIndex index {};
    int k = 0;
    std::string buffer;
    buffer.reserve(size_t(EncodeBatch) * size_t(L + 2));
    qint64 written = 0;
    const std::string *previous = nullptr;
    for (size_t i = 0; i < target.size(); ++i) {
        if (i > 0 && i % EncodeBatch == 0) {
            m_out->Write(buffer);
            written += qint64(buffer.size());
            buffer.clear();
            Poll();
        }
        const std::string &word = target[i];
        // The offset in the new file where this entry starts.
        const qint64 here = blockStart + written + qint64(buffer.size());
        // An entry is at most L+2 bytes (when p is 1), so this keeps the entry's end within qint32
        // offsets.
        if (here > std::numeric_limits<qint32>::max() - qint64(L + 2))
            fail(QStringLiteral("The word list \"%1\" would grow too large").arg(m_list.GetName()));
        const auto first = static_cast<unsigned char>(word[0]);
        // Each letter-bound slot not yet filled whose bound is at or below this word's first byte
        // points at this entry; the words are sorted, so the slots fill in order.
        while (k < 28 && FirstLetterBounds[k] <= first)
            index[k++] = qint32(here);
        int p = 1;
        if (previous) {
            // p stops at L, so at least the last letter is always written.
            while (p < L && (*previous)[p - 1] == word[p - 1])
                ++p;
        }
        buffer += char(p);
        buffer += word[L];
        buffer.append(word, size_t(p - 1), size_t(L - p + 1));
        previous = &word;
    }
    m_out->Write(buffer);
    // Slots the letter loop did not reach take the block's end, slot 28 included because that loop
    // stops before it; rescore reads slot 28 as the end.
    const qint32 end = qint32(m_out->Pos());
    while (k < LengthIndexEntries)
        index[k++] = end;
    m_new.Index[L] = index;
}

// The scored words of a list of any lengths, by length.
std::array<Words, MaxWordLength + 1> byLength(const TStrings &scoredWords)
{
    // The size less the score byte gives the length; words outside 1..MaxWordLength, an empty
    // string included, are dropped.
    std::array<Words, MaxWordLength + 1> out;
    for (int i = 0; i < scoredWords.Count(); ++i) {
        const std::string &s = scoredWords.Get(i);
        const int L = int(s.size()) - 1;
        if (L >= 1 && L <= MaxWordLength)
            out[L].push_back(s);
    }
    return out;
}

const QString AddingFrom = QStringLiteral("Adding From:");

// Reads the old per-length file of length L; nullopt when there is none.
// A name that is there but cannot be read as a file of its size (a FIFO
// would hold the program, a device or a file without end would fill its
// memory) stops the conversion with the reason: going on would make a list
// without that length's words.
std::optional<Words> readOldFile(const QString &base, int L, int score)
{
    // The upper-case extension is tried first, then the lower-case one.
    QString name = base + QStringLiteral(".X%1").arg(L);
    if (!QFileInfo::exists(name))
        name = base + QStringLiteral(".x%1").arg(L);
    if (!QFileInfo::exists(name))
        return std::nullopt;
    platform::RegularFile file(name, platform::MaxWholeFileBytes);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file \"%1\": %2").arg(name, file.errorString()));
    const std::optional<QByteArray> whole = file.readWhole();
    if (!whole)
        fail(QStringLiteral("Cannot read file \"%1\": %2").arg(name, file.errorString()));
    const QByteArray &data = *whole;
    auto invalid = [&] {
        fail(QStringLiteral("\"%1\" is not a valid word list file").arg(file.fileName()));
    };
    Words words;
    std::string word;
    qsizetype pos = 0;
    // Each entry is a run of bytes with the top bit clear, ended by one with it set; its k bytes
    // replace the last k letters of the word before, and the first entry gives all L. E.g. with L
    // 5, a 5-byte entry makes a word, and a following 2-byte entry changes only its last two
    // letters.
    while (pos < data.size()) {
        qsizetype last = pos;
        while (last < data.size() && !(data[last] & 0x80))
            ++last;
        const qsizetype k = last - pos + 1;
        // An entry must end, fit the word, and the first must be whole.
        if (last == data.size() || k > L || (word.empty() && k < L))
            invalid();
        if (word.empty())
            word.assign(size_t(L), '\0');
        for (qsizetype j = 0; j < k; ++j) {
            // Only the low seven bits of each byte carry the letter.
            const int v = static_cast<unsigned char>(data[pos + j]) & 0x7F;
            word[size_t(L - k + j)] = char(v < 65 ? (v + 192) % 256 : v);
        }
        words.push_back(scored(word, score));
        pos = last + 1;
    }
    return words;
}

// The new score of a word of a list, from the word and its stored score.
using ScoreChange = std::function<int(std::string_view word, int score)>;

// Walks the entries of the block [start, end) of length L in a whole file
// and gives every word and score byte to Change; false when they do not fit.
bool rescoreBlock(QByteArray &bytes, qint32 start, qint32 end, int L, const ScoreChange &change)
{
    // Offsets from the index are checked against the header size and the byte array before any
    // use, since they come from the file.
    if (start < WordListHeaderSize || end < start || end > bytes.size())
        return false;
    std::string word(size_t(L), '\0');
    qint64 pos = start;
    bool first = true;
    while (pos < end) {
        const int p = static_cast<unsigned char>(bytes[pos]);
        // Each entry must have p in 1..L, the first must start fresh with p 1, and the whole entry
        // of L-p+3 bytes must lie before end.
        if (p < 1 || p > L || (first && p != 1) || pos + L - p + 3 > end)
            return false;
        // Only the letters from p on are copied, so word keeps the shared prefix from the entries
        // before and holds the full current word.
        std::memcpy(word.data() + p - 1, bytes.constData() + pos + 2, size_t(L - p + 1));
        char &score = bytes[pos + 1];
        // The score byte is changed in place in the copy of the file; letters and offsets stay, so
        // the index stays valid.
        score = char(clampScore(change(word, static_cast<unsigned char>(score))));
        pos += L - p + 3;
        first = false;
    }
    return pos == end;
}

// Changes the score bytes of every entry and nothing else; the file is
// replaced the same way as by a rewrite.
void rescore(TWordList &List, const ScoreChange &change)
{
    WaitCursor busy;
    try {
        checkReadable(List);
        WordListReader reader = List.OpenRead();
        const WordListInfo info = reader.Info();
        checkReadable(List);
        // The whole file is read through a handle of its own and must match the size in the
        // reader's info.
        platform::RegularFile file(List.FileName, platform::MaxOffsetFileBytes);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Cannot open file \"%1\": %2")
                     .arg(List.FileName, file.errorString()));
        const std::optional<QByteArray> read = file.readWhole();
        if (!read || read->size() != info.FileSize)
            fail(QStringLiteral("Cannot read file \"%1\"").arg(List.FileName));
        QByteArray bytes = *read;
        for (int L = 1; L <= MaxWordLength; ++L) {
            // Entries 0 and 28 of a length's index are its block's start and end, as encode writes
            // them.
            if (info.Index[L]
                && !rescoreBlock(bytes, (*info.Index[L])[0], (*info.Index[L])[28], L, change))
                fail(QStringLiteral("The word list \"%1\" is damaged").arg(List.GetName()));
        }
        // The changed bytes are written as a new file and committed, as a rewrite does.
        ListReplacement out(List.FileName);
        out.Write(std::string_view(bytes.constData(), size_t(bytes.size())));
        out.Commit();
        List.GetInfo();
    } catch (...) {
        // On failure GetInfo leaves the TWordList matching the untouched file.
        List.GetInfo();
        throw;
    }
}

// The score a word of a spelling class gets for the chosen spelling. A
// class is known by the score the list was built with: 2 and 3 for words
// only American spelling has, 19 and 49 for British ones.
std::optional<int> spellingScore(int classScore, bool american)
{
    // Scores other than the four class scores give nullopt, which callers treat as no class. 25
    // and 50 are not class scores, so a lifted word is never moved again by its own score.
    switch (classScore) {
    case 2:
        return american ? 25 : 2;
    case 3:
        return american ? 50 : 3;
    case 19:
        return american ? 2 : 25;
    case 49:
        return american ? 3 : 50;
    }
    return std::nullopt;
}

// canonicalFilePath is empty for a path that does not exist, so a file not yet created is never
// the same file.
bool sameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

RewriteCounts MergeLists(TWordList &List, const std::vector<TWordList *> &Lists, int Delta,
                         bool KeepScores, bool AdjustOnly, RewriteProgress *Progress)
{
    RewriteStart start;
    start.Caption = AddingFrom;
    // The source line names the list, or gives the count when there are several, e.g. "3 Word
    // Lists".
    start.Source = Lists.size() == 1 ? Lists.front()->GetName()
                                     : QStringLiteral("%1 Word Lists").arg(Lists.size());
    start.Counters = AddedCounter | DuplicateCounter;
    Rewrite rewrite(List, Progress, start);
    // KeepScores is ChangeBy 0: the old score stays, clamped. Otherwise a word the list has takes
    // the incoming score, with Delta already applied.
    const ScoreRule rule { KeepScores ? ScoreRule::ChangeBy : ScoreRule::TakeIncoming, 0 };
    return rewrite.Run(
        [&] {
            // All sources are checked before the new file exists, so a bad source fails without
            // any output.
            for (TWordList *other : Lists)
                checkReadable(*other);
        },
        [&](int L) -> std::optional<LengthChange> {
            LengthChange change { {}, {}, rule, AdjustOnly };
            // Sources are appended in order, so after sortUnique the earliest list's copy of a
            // shared word is the one merged.
            for (TWordList *other : Lists) {
                Words words = readLength(*other, L, WordShape::Scored, Delta);
                change.Added.insert(change.Added.end(), std::make_move_iterator(words.begin()),
                                    std::make_move_iterator(words.end()));
            }
            // No source has this length, so the old block is copied unchanged.
            if (change.Added.empty())
                return std::nullopt;
            return change;
        });
}

RewriteCounts AddTextFile(TWordList &List, const QString &FileName, bool SetEqual, int NewScore,
                          int EqualTo, int ChangeBy, bool AdjustOnly, RewriteProgress *Progress)
{
    RewriteStart start;
    start.Caption = AddingFrom;
    start.Source = QFileInfo(FileName).fileName();
    start.Counters = AddedCounter | DuplicateCounter | SkippedCounter;
    Rewrite rewrite(List, Progress, start);
    // The text is decoded in the list's character set.
    const platform::CodePage codePage(platform::CodePage::fromCharSet(List.CharSet()));
    TextWordFile text(FileName, codePage);
    const ScoreRule rule = SetEqual ? ScoreRule { ScoreRule::SetTo, EqualTo }
                                    : ScoreRule { ScoreRule::ChangeBy, ChangeBy };
    // Reading the text file polls too, so Cancel works during the long reads.
    const std::function<void()> poll = [&] { rewrite.Poll(); };

    // The first pass keeps the words of the first length met and notes the
    // other lengths; each of those reads the file again.
    std::bitset<MaxWordLength + 1> seen;
    int firstLength = 0;
    Words firstWords;
    // Runs as Run's prepare, before the new file is made and with the window up; it fills seen,
    // firstWords and the counts that the per-length callback relies on.
    auto firstPass = [&] {
        const TextWordFile::Counts counts = text.ReadWords(
            [&](std::string_view word) {
                const int L = int(word.size());
                seen[L] = true;
                if (!firstLength)
                    firstLength = L;
                if (L == firstLength)
                    firstWords.push_back(scored(word, NewScore));
            },
            poll);
        rewrite.Counts().SkippedCount = counts.Skipped();
        rewrite.Counts().ReadCount = counts.Words;
        rewrite.Counts().ReadAs = text.EncodingSummary();
        rewrite.ShowCounts();
    };
    return rewrite.Run(firstPass, [&](int L) -> std::optional<LengthChange> {
        // A length never seen in the file keeps its old block.
        if (!seen[L])
            return std::nullopt;
        LengthChange change { {}, {}, rule, AdjustOnly };
        // The first length met reuses the words from the first pass; every other length reads the
        // whole file again and keeps only words of that length.
        if (L == firstLength) {
            change.Added = std::move(firstWords);
        } else {
            text.ReadWords(
                [&](std::string_view word) {
                    if (int(word.size()) == L)
                        change.Added.push_back(scored(word, NewScore));
                },
                poll);
        }
        // Lines that became one word (letter case, apostrophes, hyphens)
        // are merged into it: duplicates, as a word the list has is.
        const size_t read = change.Added.size();
        sortUnique(change.Added, L);
        // Repeats within the file count as duplicates, e.g. 10 words read that collapse to 8 add
        // 2.
        rewrite.Counts().DuplicateCount += int(read - change.Added.size());
        return change;
    });
}

RewriteCounts UpdateWords(TWordList &List, const TStrings &Added, const TStrings &Removed,
                          bool Quiet, RewriteProgress *Progress)
{
    RewriteStart start;
    start.Caption = QStringLiteral("Updating list...");
    start.Counters = AddedCounter | DuplicateCounter | RemovedCounter;
    // With Quiet, small lists are updated without a window. CloseWhenDone follows Quiet alone, so
    // a large list's window still closes by itself.
    start.Quiet = Quiet && List.WordCount() < QuietUpdateLimit;
    start.CloseWhenDone = Quiet;
    start.ClearCaptionWhenDone = true;
    auto added = byLength(Added);
    // The callback moves each length's words out, and Run calls it once per length.
    auto removed = byLength(Removed);
    Rewrite rewrite(List, Progress, start);
    return rewrite.Run({}, [&](int L) -> std::optional<LengthChange> {
        if (added[L].empty() && removed[L].empty())
            return std::nullopt;
        // TakeIncoming gives a word already in the list the score it was added with; Removed words
        // are matched by letters only, so their score bytes do not matter.
        return LengthChange {
            std::move(added[L]), std::move(removed[L]), { ScoreRule::TakeIncoming, 0 }, false
        };
    });
}

RewriteCounts RemoveListWords(TWordList &List, TWordList &Other, RewriteProgress *Progress)
{
    RewriteStart start;
    start.Caption = QStringLiteral("Removing From:");
    start.Source = Other.GetName();
    start.Counters = RemovedCounter;
    Rewrite rewrite(List, Progress, start);
    return rewrite.Run([&] { checkReadable(Other); },
                       [&](int L) -> std::optional<LengthChange> {
                           // Other's words come with a 0 score byte; removal matches letters only,
                           // so no rule is needed.
                           Words words = readLength(Other, L, WordShape::Word, 0);
                           if (words.empty())
                               return std::nullopt;
                           return LengthChange { {}, std::move(words), {}, false };
                       });
}

RewriteCounts ConvertOld(TWordList &List, const QString &OldFileName, int Score,
                         RewriteProgress *Progress)
{
    const QFileInfo old(OldFileName);
    // completeBaseName drops only the last suffix; the per-length extensions are added to what
    // remains, in the same folder.
    const QString base = old.path() + QLatin1Char('/') + old.completeBaseName();
    RewriteStart start;
    start.Caption = AddingFrom;
    start.Source = old.completeBaseName();
    start.Counters = AddedCounter;
    Rewrite rewrite(List, Progress, start);
    return rewrite.Run({}, [&](int L) -> std::optional<LengthChange> {
        // Old files are looked for only for lengths 2 to 20.
        if (L < 2 || L > 20)
            return std::nullopt;
        std::optional<Words> words = readOldFile(base, L, Score);
        if (!words)
            return std::nullopt;
        // A missing length file leaves that length as it was; a present one adds its words at
        // Score.
        return LengthChange { std::move(*words), {}, { ScoreRule::TakeIncoming, 0 }, false };
    });
}

RewriteCounts ScorePuzzleWords(TWordList &List, const TStrings &Words, bool SetTo, int ToScore,
                               int ByDelta, RewriteProgress *Progress)
{
    RewriteStart start;
    start.Caption = AddingFrom;
    start.Source = QStringLiteral("Puzzle's words");
    start.Counters = DuplicateCounter;
    start.CloseWhenDone = true;
    // SetTo is done through TakeIncoming, with the puzzle words carrying ToScore as their own
    // score; otherwise ByDelta changes the old score.
    const ScoreRule rule = SetTo ? ScoreRule { ScoreRule::TakeIncoming, 0 }
                                 : ScoreRule { ScoreRule::ChangeBy, ByDelta };
    Rewrite rewrite(List, Progress, start);
    return rewrite.Run({}, [&](int L) -> std::optional<LengthChange> {
        // AdjustOnly is always set, so puzzle words the list lacks are dropped and only matches
        // are counted, as duplicates.
        LengthChange change { {}, {}, rule, true };
        for (int i = 0; i < Words.Count(); ++i) {
            if (int(Words.Get(i).size()) == L)
                change.Added.push_back(scored(Words.Get(i), ToScore));
        }
        if (change.Added.empty())
            return std::nullopt;
        return change;
    });
}

void ExportText(TWordList &List, const QString &FileName)
{
    checkReadable(List);
    // The text would take the list's place.
    if (sameFile(FileName, List.FileName))
        fail(QStringLiteral("The word list \"%1\" cannot be exported into its own file")
                 .arg(List.GetName()));
    const platform::CodePage codePage(platform::CodePage::fromCharSet(List.CharSet()));
    // QSaveFile replaces the target only on commit, so a failed export leaves any existing file as
    // it was.
    QSaveFile out(FileName);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot create file \"%1\": %2").arg(FileName, out.errorString()));
    WordListReader reader = List.OpenRead();
    for (int L = 1; L <= MaxWordLength; ++L) {
        QByteArray lines;
        // One reader serves all lengths; readLength fails on a damaged length, so the export stops
        // rather than leave words out.
        for (const std::string &word : readLength(List, reader, L, WordShape::Word, 0)) {
            // Only the first L bytes are letters; the score byte is cut off before decoding.
            lines += codePage.toQString(std::string_view(word.data(), size_t(L))).toUtf8();
            lines += '\n';
        }
        if (!WriteAll(out, std::string_view(lines.constData(), size_t(lines.size()))))
            fail(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, out.errorString()));
    }
    if (!FlushAll(out) || !out.commit())
        fail(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, out.errorString()));
}

void ChangeScores(TWordList &List, bool ByDelta, int Value, int Key)
{
    // rescoreBlock clamps the result, so ByDelta 30 on a score of 90 stores at most MaxWordScore.
    // Without ByDelta, Key 50 with Value 60 turns only the 50s into 60s, while Key -1 turns every
    // score into Value.
    rescore(List, [=](std::string_view, int score) {
        if (ByDelta)
            return score + Value;
        return Key == -1 || score == Key ? Value : score;
    });
}

void SetSpellingScores(TWordList &List, bool American, const QString &ClassesFile)
{
    // A word whose score is not one of the four class scores keeps that score.
    const auto byOwnScore
        = [=](int score) { return spellingScore(score, American).value_or(score); };
    // Without a usable separate classes file, the list's own scores are the only source of
    // classes.
    if (ClassesFile.isEmpty() || !QFileInfo(ClassesFile).isFile()
        || sameFile(ClassesFile, List.FileName)) {
        rescore(List, [&](std::string_view, int score) { return byOwnScore(score); });
        return;
    }
    // Which spelling a word belongs to comes from the list as built, never
    // from the score this list has now: once rescored for American, a
    // British word at 2 looks like an American one, and a second run would
    // lift it. Whether it is one of the common or the rarer words of its
    // spelling is told by its score, built or given by a choice.
    TWordList classes(ClassesFile);
    checkReadable(classes);
    // Each word of a spelling class in the built list, mapped to whether its class is American
    // (built at 2 or 3).
    std::unordered_map<std::string, bool> americanWord;
    {
        WordListReader reader = classes.OpenRead();
        for (int L = 1; L <= MaxWordLength; ++L) {
            if (!reader.Info().Index[L])
                continue;
            for (const std::string &word : readLength(classes, reader, L, WordShape::Scored, 0)) {
                const int built = scoreOf(word);
                // Only words stored at one of the four class scores enter the map.
                if (spellingScore(built, American))
                    americanWord.emplace(word.substr(0, size_t(L)), built == 2 || built == 3);
            }
        }
    }
    rescore(List, [&](std::string_view word, int score) {
        const auto it = americanWord.find(std::string(word));
        if (it == americanWord.end())
            return byOwnScore(score);
        // The current score tells common from rare whichever spelling was chosen before: 3, 49 and
        // 50 are common, 2, 19 and 25 are rare.
        const bool common = score == 3 || score == 49 || score == 50;
        const bool rare = score == 2 || score == 19 || score == 25;
        if (!common && !rare)
            return score; // a score of the user's own stays
        // E.g. a British word built at 49 and now at 3 after an American run: 3 is common, so
        // built is 49, and choosing American again gives 3, so nothing moves twice.
        const int built = it->second ? (common ? 3 : 2) : (common ? 49 : 19);
        return *spellingScore(built, American);
    });
}
