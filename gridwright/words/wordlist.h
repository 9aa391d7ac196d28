#pragma once

// A word list: one ".LST" file of scored words, one front-coded block per
// word length, each split into first-letter buckets by an index kept in
// memory. Words are read from the file on demand.
//
// Several users may read one list at once (a fill loading its candidates
// while Find Word runs, a rewrite copying blocks): each operation opens its
// own reader, and the header and index it works from are an immutable
// snapshot that a re-read replaces as a whole.

#include "gridwright/core/cwtypes.h"
#include "platform/error.h"

#include <QMutex>
#include <QString>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class CodePage;
}

class QFile;
class QFileDevice;
class QIODevice;
class TStrings;

constexpr quint32 WordListMagic = 0x0E47CFFD;
constexpr int WordListHeaderSize = 12;
constexpr int DescriptionSize = 256;
// What follows the description: the word count and one flag per length.
constexpr int ListInfoFixedSize = DescriptionSize + 4 + MaxWordLength;
constexpr int LengthIndexEntries = 29;
constexpr int LengthIndexSize = LengthIndexEntries * 4;

// Where each first-letter bucket starts: #0, 'A' .. 'Z', '['.
extern const std::array<unsigned char, 28> FirstLetterBounds;

// Offsets of one length's buckets: entry k is where words beginning at or
// above FirstLetterBounds[k] start, entry 28 the end of the block.
using LengthIndex = std::array<qint32, LengthIndexEntries>;

// A list file could not be opened, read or written, or a list that could not
// be read was to be changed. what() is the message for the user.
class WordListError : public platform::Error
{
public:
    using platform::Error::Error;
    explicit WordListError(const char *message) : platform::Error(QString::fromUtf8(message)) { }
    explicit WordListError(const std::string &message)
        : platform::Error(QString::fromStdString(message))
    {
    }
};

// The forms in which words are handed out.
enum class WordShape {
    Word = 0, // the word
    Scored = 1, // the word and one character whose code is the score
    Tabbed = 2, // the word, a tab and the score in decimal
};

// The header and info block of a list file.
struct WordListInfo
{
    qint32 CharSet = 0;
    qint32 InfoPos = WordListHeaderSize;
    qint32 WordCount = 0;
    std::string Description; // at most 255 bytes
    // Index[L] for L = 1 .. MaxWordLength; absent for a length without words.
    std::array<std::optional<LengthIndex>, MaxWordLength + 1> Index;
    // The magic was found and the header fields were read.
    bool HeaderRead = false;
    // The file's size when the info was read.
    qint64 FileSize = -1;
};

// One read operation on a list: its own open file and the snapshot of the
// list's index taken when it was opened. A block whose bytes do not match
// the index marks the list damaged and reads as nothing.
class WordListReader
{
public:
    WordListReader(WordListReader &&) noexcept;
    ~WordListReader();

    const WordListInfo &Info() const;
    bool HasLength(int L) const;

    // Bucket offsets for first letter C; 0 when the length is absent.
    // C = #0 starts at the block's end and ends after the bucket below 'A'.
    qint32 GetStartPos(int L, unsigned char C) const;
    qint32 GetEndPos(int L, unsigned char C) const;
    // The bytes between two offsets of the word blocks; empty when StartPos
    // is 0 or the range is not inside them.
    std::string ReadRange(qint32 StartPos, qint32 EndPos);
    // The whole block of length L, or one first-letter bucket of it; empty
    // when the length is absent, the bucket is empty or the entries do not
    // fit the block.
    std::string GetWordBlock(int L);
    std::string GetLetterBlock(int L, unsigned char C);
    qint32 GetLetterBlockSize(int L, unsigned char C) const;

    // Hands every word of length L (FirstLetter #0) or of one bucket whose
    // stored score is at least MinScore to Callback, in file order. The view
    // is valid only during the call. ScoreDelta applies to WordShape::Scored.
    void ReadWordLen(int L, unsigned char FirstLetter,
                     const std::function<void(std::string_view)> &Callback, WordShape Shape,
                     int ScoreDelta, int MinScore);
    // The words of length L scoring at least MinScore as records of L letters
    // and one score byte, in file order; returns their number.
    int LoadWordLen(int L, int MinScore, std::string &Records);

private:
    friend class TWordList;
    struct Snapshot;
    WordListReader(std::shared_ptr<const Snapshot> snapshot, std::unique_ptr<QFile> file);
    std::string checkedBlock(int L, qint32 start, qint32 end);

    std::shared_ptr<const Snapshot> m_snapshot;
    std::unique_ptr<QFile> m_file;
};

// Runs fn(word, score) for the entries of a block or bucket that a reader
// has checked, until it returns false; word is one buffer of L letters
// rebuilt from each entry's shared prefix, valid only during the call.
template<class Fn> void forEachEntry(const std::string &block, int L, Fn fn)
{
    std::string word(size_t(L), '\0');
    const char *p = block.data();
    const char *end = p + block.size();
    while (p < end) {
        const int shared = static_cast<unsigned char>(p[0]) - 1;
        const int score = static_cast<unsigned char>(p[1]);
        std::memcpy(word.data() + shared, p + 2, size_t(L - shared));
        p += L - shared + 2;
        if (!fn(std::string_view(word), score))
            return;
    }
}

class TWordList
{
public:
    // Reads the header and info; a file that cannot be read leaves the list
    // empty, so one bad file never stops the program's start.
    explicit TWordList(const QString &FileName);
    ~TWordList();

    // Reads the header and info again, replacing the snapshot.
    void GetInfo();

    // Writes a new list without words. Throws WordListError.
    static void CreateEmptyList(const QString &FileName, std::string_view Description,
                                qint32 CharSet);
    // In-place changes of the character set (bytes 0 to 7) and of the
    // description (its 256 bytes). Refused with WordListError when the list
    // could not be read, so a damaged file is never written into.
    void WriteHeader(qint32 NewCharSet);
    void WriteDescription(std::string_view NewDescription);
    // Appends the info block of Info at the stream's position, which becomes
    // Info.InfoPos, then writes the header at offset 0. Throws WordListError.
    static void WriteInfo(QIODevice &Stream, WordListInfo &Info);

    QString GetName() const;
    bool HasLength(int L) const;
    bool DeleteListFile();

    // Opens the file for one operation. Throws WordListError when it cannot.
    WordListReader OpenRead();
    // Every word (FirstLetter #0) or one first-letter bucket of every length,
    // as display lines, lengths ascending.
    void ListWords(TStrings &Strings, unsigned char FirstLetter);
    // The first bucket holding a word of any length: #1 below 'A', the
    // letter, '[' above 'Z'; #0 for a list without words.
    unsigned char FirstLetterClass() const;

    // The current snapshot; a damaged list shows no lengths and no words.
    WordListInfo Info() const;
    qint32 CharSet() const;
    qint32 WordCount() const;
    std::string Description() const;
    // The code page of the list's character set, in which its words are
    // stored and patterns are upper-cased.
    const platform::CodePage &codePage() const;
    // The file did not match its own index: it reads as empty and refuses
    // every write.
    bool IsDamaged() const;

    const QString FileName;

private:
    using Snapshot = WordListReader::Snapshot;
    std::shared_ptr<const Snapshot> snapshot() const;
    std::shared_ptr<const Snapshot> readInfo(QFile &file) const;
    void checkWritable(const Snapshot &s) const;
    void writeInPlace(qint64 offset, const std::string &bytes);

    mutable QMutex m_lock;
    std::shared_ptr<const Snapshot> m_snapshot;
};

// Writes all of Bytes. A disk that fills up takes part of a write without an
// error and refuses only the next one, so the rest is written until it is
// taken or refused; false then, with the device's errorString() telling why.
bool WriteAll(QIODevice &Device, std::string_view Bytes);
// Flushes a file's buffer; the second try after a part was taken tells why.
bool FlushAll(QFileDevice &File);

// One word list for every ".LST" file of Dir (either letter case), in name
// order ignoring case; of two files whose names differ only in letter case
// one is kept.
std::vector<std::unique_ptr<TWordList>> LoadWordListFolder(const QString &Dir);
