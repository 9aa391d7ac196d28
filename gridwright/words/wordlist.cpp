/*
 * Reads and writes word list files. A file holds a 12-byte header (magic, character set, info
 * block offset), then the front-coded word blocks, then an info block with the description, the
 * word count, one flag per length and the bucket index of each flagged length. TWordList keeps an
 * immutable Snapshot of that info behind m_lock. GetInfo and OpenRead replace the snapshot whole,
 * and the in-place writes install a new copy only after their bytes are written. Each
 * WordListReader holds its own file and the snapshot it opened with, and it marks that snapshot
 * damaged when a block disagrees with the index.
 */
#include "wordlist.h"

#include "strings.h"

#include "platform/codepage.h"
#include "platform/datadirs.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

// Entry k of a length index starts the bucket of words whose first byte is at or above this value;
// 0 lets bucket 0 take everything below 'A', and '[' lets bucket 27 take everything above 'Z'.
const std::array<unsigned char, 28> FirstLetterBounds
    = { 0,   'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
        'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[' };

// Shared as const by the list and its readers; damaged is atomic and mutable so a reader on any
// thread can mark the shared snapshot through its const pointer.
struct WordListReader::Snapshot
{
    WordListInfo info;
    // Set by the first read that finds the file not matching the index.
    mutable std::atomic<bool> damaged { false };
};

namespace {

constexpr int MaxScore = 100;

qint32 readInt32(const char *p)
{
    return qFromLittleEndian<qint32>(p);
}

void appendInt32(std::string &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// A 256-byte field: a length byte, then at most 255 description bytes, zero-padded; "Common" gives
// a first byte of 6 and 249 zero bytes after its letters.
std::string descriptionBytes(std::string_view description)
{
    std::string out(DescriptionSize, '\0');
    const size_t n = std::min<size_t>(description.size(), DescriptionSize - 1);
    out[0] = char(n);
    std::memcpy(out.data() + 1, description.data(), n);
    return out;
}

std::string headerBytes(qint32 charSet, qint32 infoPos)
{
    std::string out;
    appendInt32(out, qint32(WordListMagic));
    appendInt32(out, charSet);
    appendInt32(out, infoPos);
    return out;
}

// True when the entries of one block or bucket of length L fill [data,
// data + size) exactly, each sharing no more than the word's letters with
// the one before, and the first standing on its own.
bool entriesFit(const char *data, size_t size, int L)
{
    size_t pos = 0;
    int first = 1;
    while (pos < size) {
        const int p = static_cast<unsigned char>(data[pos]);
        // A p above L would share more letters than the word has, and the first entry has no word
        // before it to share with.
        if (p < 1 || p > L || (first && p != 1))
            return false;
        // An entry is a byte p (shared letters plus one), a score byte and the L - p + 1 unshared
        // letters, so L - p + 3 bytes; for L = 4, "ABLE" then "ABLY" take 6 and 3 bytes.
        pos += size_t(L - p + 3);
        first = 0;
    }
    return pos == size;
}

bool validLength(int L)
{
    return L >= 1 && L <= MaxWordLength;
}

// The length indexes must describe blocks that lie one after the other from
// the header to the info block, each split in order.
bool indexesFit(const WordListInfo &info)
{
    qint32 expected = WordListHeaderSize;
    for (int L = 1; L <= MaxWordLength; ++L) {
        if (!info.Index[L])
            continue;
        const LengthIndex &index = *info.Index[L];
        // Each present length's block must begin where the previous one ended, or at the header's
        // end for the first; entry 28 is where the next one begins.
        if (index[0] != expected)
            return false;
        if (!std::is_sorted(index.begin(), index.end()))
            return false;
        expected = index[LengthIndexEntries - 1];
    }
    // The last block must end exactly at the info block; with no lengths at all, InfoPos must be
    // 12.
    return expected == info.InfoPos;
}

QString openErrorText(const QFileDevice &file)
{
    return QStringLiteral("Cannot open file \"%1\": %2").arg(file.fileName(), file.errorString());
}

[[noreturn]] void fail(const QString &message)
{
    throw WordListError(message.toStdString());
}

} // namespace

// --- WordListReader ---

WordListReader::WordListReader(std::shared_ptr<const Snapshot> snapshot,
                               std::unique_ptr<QFile> file)
    : m_snapshot(std::move(snapshot)), m_file(std::move(file))
{
}

WordListReader::WordListReader(WordListReader &&) noexcept = default;
WordListReader::~WordListReader() = default;

const WordListInfo &WordListReader::Info() const
{
    return m_snapshot->info;
}

bool WordListReader::HasLength(int L) const
{
    // A damaged snapshot hides every length, so later reads through any reader that shares it
    // return nothing.
    return validLength(L) && m_snapshot->info.Index[L] && !m_snapshot->damaged;
}

qint32 WordListReader::GetStartPos(int L, unsigned char C) const
{
    if (!HasLength(L))
        return 0;
    const LengthIndex &index = *m_snapshot->info.Index[L];
    // The bucket of 'C' runs from index[3] to index[4]; any byte below 'A' maps to bucket 0 and
    // any above 'Z' to bucket 27.
    if (C >= 'A' && C <= 'Z')
        return index[C - 'A' + 1];
    // For #0 the start is the block's end and GetEndPos gives index[1], so the range is never
    // positive: GetLetterBlockSize clamps it to 0, and ReadWordLen takes the whole block for #0
    // instead.
    if (C == 0)
        return index[28];
    return C < 'A' ? index[0] : index[27];
}

qint32 WordListReader::GetEndPos(int L, unsigned char C) const
{
    if (!HasLength(L))
        return 0;
    const LengthIndex &index = *m_snapshot->info.Index[L];
    if (C >= 'A' && C <= 'Z')
        return index[C - 'A' + 2];
    return C < 'A' ? index[1] : index[28];
}

std::string WordListReader::ReadRange(qint32 StartPos, qint32 EndPos)
{
    const WordListInfo &info = m_snapshot->info;
    // A StartPos of 0 is what GetStartPos returns for an absent length.
    if (StartPos == 0 || m_snapshot->damaged)
        return {};
    // The range must lie between the header and the info block, the span that indexesFit checked
    // the index against.
    if (StartPos < WordListHeaderSize || EndPos < StartPos || EndPos > info.InfoPos)
        return {};
    std::string bytes(size_t(EndPos - StartPos), '\0');
    if (!m_file->seek(StartPos)
        || m_file->read(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        // The file is shorter than its own index says.
        m_snapshot->damaged = true;
        return {};
    }
    return bytes;
}

std::string WordListReader::checkedBlock(int L, qint32 start, qint32 end)
{
    if (end <= start)
        return {};
    std::string block = ReadRange(start, end);
    // Bytes that do not parse as entries of length L mean the file disagrees with its index;
    // marking the shared snapshot stops every reader of it, not only this one.
    if (!entriesFit(block.data(), block.size(), L)) {
        m_snapshot->damaged = true;
        return {};
    }
    return block;
}

std::string WordListReader::GetWordBlock(int L)
{
    if (!HasLength(L))
        return {};
    const LengthIndex &index = *m_snapshot->info.Index[L];
    return checkedBlock(L, index[0], index[28]);
}

std::string WordListReader::GetLetterBlock(int L, unsigned char C)
{
    return checkedBlock(L, GetStartPos(L, C), GetEndPos(L, C));
}

qint32 WordListReader::GetLetterBlockSize(int L, unsigned char C) const
{
    return std::max(0, GetEndPos(L, C) - GetStartPos(L, C));
}

void WordListReader::ReadWordLen(int L, unsigned char FirstLetter,
                                 const std::function<void(std::string_view)> &Callback,
                                 WordShape Shape, int ScoreDelta, int MinScore)
{
    const std::string block = FirstLetter == 0 ? GetWordBlock(L) : GetLetterBlock(L, FirstLetter);
    std::string shaped;
    forEachEntry(block, L, [&](std::string_view word, int score) {
        if (score < MinScore)
            return true;
        // One buffer serves every word, so the view passed to Callback changes with the next word.
        shaped.assign(word);
        switch (Shape) {
        case WordShape::Word:
            break;
        case WordShape::Scored:
            // A score of 95 with ScoreDelta 10 gives character 100; a score of 5 with ScoreDelta
            // -10 gives 0. MinScore was tested on the stored score, before the delta.
            shaped += char(std::clamp(score + ScoreDelta, 0, MaxScore));
            break;
        case WordShape::Tabbed:
            shaped += '\t';
            shaped += std::to_string(score);
            break;
        }
        Callback(shaped);
        return true;
    });
}

int WordListReader::LoadWordLen(int L, int MinScore, std::string &Records)
{
    Records.clear();
    const std::string block = GetWordBlock(L);
    // Every entry takes at least three bytes.
    Records.reserve(block.size() / 3 * size_t(L + 1));
    forEachEntry(block, L, [&](std::string_view word, int score) {
        if (score >= MinScore) {
            Records += word;
            Records += char(score);
        }
        return true;
    });
    Records.shrink_to_fit();
    // Each record is L letters plus one score byte; for L = 5, 60 bytes hold 10 words.
    return int(Records.size() / size_t(L + 1));
}

// --- TWordList ---

TWordList::TWordList(const QString &FileName) : FileName(FileName)
{
    GetInfo();
}

TWordList::~TWordList() = default;

std::shared_ptr<const TWordList::Snapshot> TWordList::readInfo(QFile &file) const
{
    auto s = std::make_shared<Snapshot>();
    WordListInfo &info = s->info;
    info.FileSize = file.size();

    char header[WordListHeaderSize];
    if (!file.seek(0) || file.read(header, sizeof header) != qint64(sizeof header)
        || quint32(readInt32(header)) != WordListMagic) {
        // Not a list file: it has no lengths and keeps what it had.
        if (m_snapshot) {
            info = m_snapshot->info;
            // The previous description and character set stay, but without an index or HeaderRead
            // the list shows no lengths and checkWritable refuses it; it is not marked damaged.
            info.Index = {};
            info.HeaderRead = false;
            info.FileSize = file.size();
        }
        return s;
    }
    info.HeaderRead = true;
    info.CharSet = readInt32(header + 4);
    info.InfoPos = readInt32(header + 8);

    char fixed[ListInfoFixedSize];
    // The info block must not start inside the header; its fixed part is the 256-byte description,
    // the word count and one flag byte per length.
    const bool infoRead = info.InfoPos >= WordListHeaderSize && file.seek(info.InfoPos)
        && file.read(fixed, sizeof fixed) == qint64(sizeof fixed);
    if (infoRead) {
        info.Description.assign(fixed + 1, static_cast<unsigned char>(fixed[0]));
        info.WordCount = readInt32(fixed + DescriptionSize);
        for (int L = 1; L <= MaxWordLength; ++L) {
            // Flagged lengths' indexes follow the fixed part in ascending length, the order
            // WriteInfo writes them; a short read of one marks the list damaged.
            if (fixed[DescriptionSize + 4 + L - 1] == 0)
                continue;
            char bytes[LengthIndexSize];
            if (file.read(bytes, sizeof bytes) != qint64(sizeof bytes)) {
                s->damaged = true;
                break;
            }
            LengthIndex &index = info.Index[L].emplace();
            for (int k = 0; k < LengthIndexEntries; ++k)
                index[k] = readInt32(bytes + 4 * k);
        }
    }
    // Any failure, including a negative count or blocks that do not lie end to end, leaves a
    // damaged snapshot with no index and no words.
    if (!infoRead || s->damaged || info.WordCount < 0 || !indexesFit(info)) {
        s->damaged = true;
        info.Index = {};
        info.WordCount = 0;
    }
    return s;
}

void TWordList::GetInfo()
{
    platform::RegularFile file(FileName, platform::MaxOffsetFileBytes);
    QMutexLocker locker(&m_lock);
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable: no lengths, and HeaderRead stays clear so nothing is
        // ever written into it.
        auto s = std::make_shared<Snapshot>();
        if (m_snapshot)
            s->info = m_snapshot->info;
        s->info.Index = {};
        s->info.HeaderRead = false;
        m_snapshot = s;
        return;
    }
    m_snapshot = readInfo(file);
}

std::shared_ptr<const TWordList::Snapshot> TWordList::snapshot() const
{
    QMutexLocker locker(&m_lock);
    return m_snapshot;
}

WordListInfo TWordList::Info() const
{
    const auto s = snapshot();
    WordListInfo info = s->info;
    if (s->damaged) {
        info.Index = {};
        info.WordCount = 0;
    }
    return info;
}

qint32 TWordList::CharSet() const
{
    return snapshot()->info.CharSet;
}

qint32 TWordList::WordCount() const
{
    const auto s = snapshot();
    return s->damaged ? 0 : s->info.WordCount;
}

std::string TWordList::Description() const
{
    return snapshot()->info.Description;
}

const platform::CodePage &TWordList::codePage() const
{
    // Building a code page's case tables is slow next to a search; each is
    // built once.
    static const platform::CodePage pages[]
        = { platform::CodePage(1250), platform::CodePage(1251), platform::CodePage(1252),
            platform::CodePage(1253), platform::CodePage(1254), platform::CodePage(1257) };
    const int number = platform::CodePage::fromCharSet(CharSet());
    for (const platform::CodePage &page : pages) {
        if (page.number() == number)
            return page;
    }
    // A character set that none of the six pages matches falls back to the program's default code
    // page.
    return platform::defaultCodePage();
}

bool TWordList::IsDamaged() const
{
    return snapshot()->damaged;
}

bool TWordList::HasLength(int L) const
{
    const auto s = snapshot();
    return validLength(L) && s->info.Index[L] && !s->damaged;
}

QString TWordList::GetName() const
{
    return QFileInfo(FileName).completeBaseName();
}

bool TWordList::DeleteListFile()
{
    return QFile::remove(FileName);
}

WordListReader TWordList::OpenRead()
{
    auto file = std::make_unique<platform::RegularFile>(FileName, platform::MaxOffsetFileBytes);
    QMutexLocker locker(&m_lock);
    if (!file->open(QIODevice::ReadOnly))
        fail(openErrorText(*file));
    // The file was replaced or changed since its info was read: the index
    // must describe the file this reader has open.
    if (file->size() != m_snapshot->info.FileSize)
        m_snapshot = readInfo(*file);
    return WordListReader(m_snapshot, std::move(file));
}

void TWordList::ListWords(TStrings &Strings, unsigned char FirstLetter)
{
    WordListReader reader = OpenRead();
    for (int L = 1; L <= MaxWordLength; ++L) {
        reader.ReadWordLen(
            L, FirstLetter, [&Strings](std::string_view line) { Strings.Add(line); },
            WordShape::Tabbed, 0, 0);
    }
}

unsigned char TWordList::FirstLetterClass() const
{
    // Info() clears a damaged list's index, so a damaged list gives #0.
    const WordListInfo info = Info();
    // Buckets are scanned in the outer loop and lengths in the inner one, so the first non-empty
    // bucket of any length wins; if no word starts before 'C' and one does with 'C', the result is
    // 'C' (k = 3).
    for (int k = 0; k < 28; ++k) {
        for (int L = 1; L <= MaxWordLength; ++L) {
            if (info.Index[L] && (*info.Index[L])[k] != (*info.Index[L])[k + 1])
                return k == 0 ? 1 : FirstLetterBounds[k];
        }
    }
    return 0;
}

bool WriteAll(QIODevice &Device, std::string_view Bytes)
{
    const char *data = Bytes.data();
    qint64 left = qint64(Bytes.size());
    bool retried = false;
    while (left > 0) {
        // A write may take only part of the bytes; the loop carries on from where it stopped.
        const qint64 n = Device.write(data, left);
        if (n <= 0) {
            // A file's buffer written only in part fails without a reason;
            // writing the rest of it gives the system's reason, or works.
            auto *file = qobject_cast<QFileDevice *>(&Device);
            // Only file devices get a flush retry, and only one per stall; a retry resets once any
            // bytes are taken.
            if (retried || !file || !file->flush())
                return false;
            retried = true;
            continue;
        }
        retried = false;
        data += n;
        left -= n;
    }
    return true;
}

bool FlushAll(QFileDevice &File)
{
    return File.flush() || File.flush();
}

void TWordList::CreateEmptyList(const QString &FileName, std::string_view Description,
                                qint32 CharSet)
{
    // QSaveFile replaces FileName only on commit, so a failure leaves any existing file as it was.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        fail(openErrorText(file));
    WordListInfo info;
    info.CharSet = CharSet;
    info.Description = Description;
    // Zero bytes hold the header's place, so the info block starts at 12 with no word blocks,
    // which indexesFit accepts as a list without lengths.
    if (!WriteAll(file, std::string(WordListHeaderSize, '\0')))
        fail(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, file.errorString()));
    WriteInfo(file, info);
    if (!FlushAll(file) || !file.commit())
        fail(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, file.errorString()));
}

void TWordList::WriteInfo(QIODevice &Stream, WordListInfo &Info)
{
    // InfoPos is set before the header is built, so the header points at this info block.
    Info.InfoPos = qint32(Stream.pos());
    std::string out = descriptionBytes(Info.Description);
    appendInt32(out, Info.WordCount);
    for (int L = 1; L <= MaxWordLength; ++L)
        out += char(Info.Index[L] ? 1 : 0);
    for (int L = 1; L <= MaxWordLength; ++L) {
        if (Info.Index[L]) {
            for (qint32 offset : *Info.Index[L])
                appendInt32(out, offset);
        }
    }
    const std::string header = headerBytes(Info.CharSet, Info.InfoPos);
    // The header is written last, after the info block is in place.
    if (!WriteAll(Stream, out) || !Stream.seek(0) || !WriteAll(Stream, header))
        fail(QStringLiteral("Cannot write the word list: %1").arg(Stream.errorString()));
}

void TWordList::checkWritable(const Snapshot &s) const
{
    // A file whose magic was not found, that could not be opened, or that disagreed with its index
    // is never written into.
    if (!s.info.HeaderRead || s.damaged)
        fail(QStringLiteral("The word list \"%1\" could not be read and is left unchanged")
                 .arg(GetName()));
}

void TWordList::writeInPlace(qint64 offset, const std::string &bytes)
{
    platform::RegularFile file(FileName, platform::MaxOffsetFileBytes);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        fail(openErrorText(file));
    // Writing into a file that changed since its info was read could
    // overwrite words.
    if (file.size() != snapshot()->info.FileSize)
        fail(QStringLiteral("The word list \"%1\" changed on disk and is left unchanged")
                 .arg(GetName()));
    if (!file.seek(offset) || !WriteAll(file, bytes) || !FlushAll(file))
        fail(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, file.errorString()));
}

void TWordList::WriteHeader(qint32 NewCharSet)
{
    const auto s = snapshot();
    checkWritable(*s);
    // Only the magic and character set are written; the file's InfoPos bytes stay, and the 0 given
    // here is dropped by the resize.
    std::string bytes = headerBytes(NewCharSet, 0);
    bytes.resize(8);
    writeInPlace(0, bytes);
    // The new snapshot is installed only after the write succeeds, so a throw leaves the old one;
    // FileSize stays because the write keeps the file's size.
    auto next = std::make_shared<Snapshot>();
    next->info = s->info;
    next->info.CharSet = NewCharSet;
    QMutexLocker locker(&m_lock);
    m_snapshot = next;
}

void TWordList::WriteDescription(std::string_view NewDescription)
{
    const auto s = snapshot();
    checkWritable(*s);
    const std::string bytes = descriptionBytes(NewDescription);
    writeInPlace(s->info.InfoPos, bytes);
    auto next = std::make_shared<Snapshot>();
    next->info = s->info;
    // Taken from the written bytes, so a description longer than 255 bytes is kept truncated, just
    // as the file holds it.
    next->info.Description.assign(bytes.data() + 1, static_cast<unsigned char>(bytes[0]));
    QMutexLocker locker(&m_lock);
    m_snapshot = next;
}

std::vector<std::unique_ptr<TWordList>> LoadWordListFolder(const QString &Dir)
{
    std::vector<std::unique_ptr<TWordList>> lists;
    for (const QString &path : platform::filesWithExtension(Dir, QStringLiteral("LST"))) {
        auto list = std::make_unique<TWordList>(path);
        // Of names equal but for case, the one met first in the folder listing is kept.
        const bool taken = std::any_of(lists.begin(), lists.end(), [&](const auto &other) {
            return other->GetName().compare(list->GetName(), Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            lists.push_back(std::move(list));
    }
    std::stable_sort(lists.begin(), lists.end(), [](const auto &a, const auto &b) {
        return a->GetName().compare(b->GetName(), Qt::CaseInsensitive) < 0;
    });
    return lists;
}
