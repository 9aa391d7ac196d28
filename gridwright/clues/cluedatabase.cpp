/*
 * Reads and rewrites a clue database: a text file whose lines hold an answer, a blank and a clue,
 * kept in rising key order, where a line's key is the first three bytes of its answer and blank.
 * An index giving the offset and size of each block of same-key lines is taken from the companion
 * .IND file when that file is fresh and passes every check; otherwise it is rebuilt by scanning
 * the database and written back. Lookups binary-search the index, read one block, and rebuild the
 * index once when the block is not where the index says. Changes take a lock file, confirm that
 * the index is current and the order valid, then write a whole new file through LineWriter and a
 * QSaveFile, copying untouched byte ranges as they are.
 */
#include "cluedatabase.h"

#include "gridwright/words/strings.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/notice.h"
#include "platform/regularfile.h"
#include "platform/savecommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <map>

namespace {

const QString databaseCaption = QStringLiteral("Clue Database");
// Both sizes are in bytes: copyPiece is the most copyBytes moves in one read, and readChunk is how
// much LineReader asks the device for at a time.
constexpr qint64 copyPiece = 65536;
constexpr qint64 readChunk = 65536;

// Lines as the file holds them: LF or CR LF ends a line, and a last line
// may have no end. Each line comes with the bytes it takes in the file.
class LineReader
{
public:
    explicit LineReader(QIODevice &device) : m_device(device) { }

    // Returns false only when the device is exhausted and every buffered byte has been handed out,
    // so a last line without an LF is still returned once. The byte count includes the LF and any
    // CR, so summing the counts gives file offsets, as GetIndexData does.
    bool next(std::string &line, qint64 *bytes = nullptr)
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n', m_pos);
            if (end >= 0) {
                take(end - m_pos, 1, line, bytes);
                return true;
            }
            // No LF is in the buffered bytes, so more data is read and the search runs again from
            // m_pos, which refill resets to zero.
            if (!refill()) {
                if (m_pos >= m_buffer.size())
                    return false;
                take(m_buffer.size() - m_pos, 0, line, bytes);
                return true;
            }
        }
    }

private:
    void take(qsizetype length, qsizetype terminator, std::string &line, qint64 *bytes)
    {
        line.assign(m_buffer.constData() + m_pos, size_t(length));
        // A CR is dropped only before an LF, so a lone CR at the very end of the file stays in the
        // line.
        if (terminator && !line.empty() && line.back() == '\r')
            line.pop_back();
        if (bytes)
            *bytes = length + terminator;
        m_pos += length + terminator;
    }

    // The bytes already handed out are dropped before appending, so the buffer keeps only the
    // unfinished line and the new chunk. An empty read that is not at the end counts as a read
    // error and is thrown, not taken as the end of the file.
    bool refill()
    {
        if (m_device.atEnd())
            return false;
        const QByteArray more = m_device.read(readChunk);
        if (more.isEmpty()) {
            if (m_device.atEnd())
                return false;
            throw platform::Error(QStringLiteral("Could not read %1").arg(fileNameOf(m_device)),
                                  databaseCaption);
        }
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        m_buffer += more;
        return true;
    }

    static QString fileNameOf(QIODevice &device)
    {
        auto *file = qobject_cast<QFileDevice *>(&device);
        return file ? file->fileName() : QString();
    }

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};

// Writes the rewritten database; every line it writes itself ends in CR LF,
// and raw bytes copied from the old file that end without a line end get
// one before anything follows them.
class LineWriter
{
public:
    // The file is opened here, so any LineWriter that exists has an open save file; a failed open
    // throws at once.
    explicit LineWriter(QSaveFile &out) : m_out(out)
    {
        if (!m_out.open(QIODevice::WriteOnly))
            fail();
    }

    // Copied bytes are written unchanged, whatever their line ends; only whether they end in an LF
    // is remembered, for line().
    void raw(const QByteArray &bytes)
    {
        if (bytes.isEmpty())
            return;
        put(bytes.constData(), bytes.size());
        m_atLineStart = bytes.endsWith('\n');
    }

    void line(std::string_view text)
    {
        // The previous raw copy ended mid-line, as a last database line with no end would, so that
        // line is closed first to keep the new line separate.
        if (!m_atLineStart)
            put("\r\n", 2);
        put(text.data(), qint64(text.size()));
        put("\r\n", 2);
        m_atLineStart = true;
    }

    void finish()
    {
        if (!platform::commitSaveFile(m_out))
            fail();
    }

private:
    [[noreturn]] void fail() { fail(m_out.errorString()); }
    [[noreturn]] void fail(const QString &reason)
    {
        throw platform::Error(QStringLiteral("Could not write the clue database %1:\n%2")
                                  .arg(m_out.fileName(), reason),
                              databaseCaption);
    }

    void put(const char *data, qint64 size)
    {
        const qint64 written = m_out.write(data, size);
        if (written == size)
            return;
        // A disk that fills takes a write, or the buffer's flush, in part and
        // fails without a reason; the rest tried once more fails with the
        // system's.
        if (written < 0)
            m_out.flush();
        else
            m_out.write(data + written, size - written);
        // Cancelling would put its own reason in place of it.
        const QString reason = m_out.errorString();
        // The unfinished copy goes with the QSaveFile; the database stays.
        m_out.cancelWriting();
        fail(reason);
    }

    QSaveFile &m_out;
    // True when the next byte written starts a line; it starts true so that an empty output gets
    // no leading CR LF.
    bool m_atLineStart = true;
};

QString textOf(std::string_view bytes)
{
    return platform::defaultCodePage().toQString(bytes);
}

// Accepts only keys of the shapes databaseIndexKey produces: three bytes with no blank or with the
// blank last, as in "CAT" or "AT ", or one or two bytes ending in the blank, as in "A ".
bool validKey(std::string_view key)
{
    if (key.empty() || key.size() > 3)
        return false;
    const size_t blank = key.find(' ');
    return key.size() == 3 ? (blank == std::string_view::npos || blank == 2)
                           : blank == key.size() - 1;
}

// The answer and its blank, which orders and groups the lines of a block.
std::string_view answerPrefix(std::string_view line)
{
    // "CAT clue" gives "CAT "; a line with no blank is returned whole.
    const size_t blank = line.find(' ');
    return blank == std::string_view::npos ? line : line.substr(0, blank + 1);
}

// Compares only the line's first prefix.size() bytes, so "CA" against "CAT " is negative, and
// "CATS" against "CAT " is positive because 'S' sorts above the blank.
int comparePrefix(std::string_view line, std::string_view prefix)
{
    return line.substr(0, prefix.size()).compare(prefix);
}

// Puts an added line after the stored lines of its answer, in place of an
// identical one.
void insertAdded(std::vector<std::string> &lines, const std::string &added)
{
    // Example for the block of key CAT: adding "CATS x" to an empty list gives ["CATS x"]; adding
    // "CAT y" then stops at index 0, since "CATS" sorts after "CAT ", and gives ["CAT y", "CATS
    // x"].
    const std::string_view prefix = answerPrefix(added);
    size_t at = 0;
    // Skips lines of answers that sort before this one; this relies on the list already being in
    // answer order, as a block read from the database is.
    while (at < lines.size() && comparePrefix(lines[at], prefix) < 0)
        ++at;
    // Within the answer's group, every line equal to the added one is erased, so re-adding a
    // stored clue moves it to the end of its group instead of doubling it.
    while (at < lines.size() && comparePrefix(lines[at], prefix) == 0) {
        if (lines[at] == added)
            lines.erase(lines.begin() + qsizetype(at));
        else
            ++at;
    }
    lines.insert(lines.begin() + qsizetype(at), added);
}

void openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(
            QStringLiteral("Could not open %1:\n%2").arg(file.fileName(), file.errorString()),
            databaseCaption);
}

// Two programs must not rewrite one database at once: the second would
// rename its copy over the first one's changes.
class WriteLock
{
public:
    // The lock file sits beside the database with ".lock" added to its name; up to ten seconds are
    // spent waiting for it, and the lock holds until the object is destroyed.
    explicit WriteLock(const QString &fileName) : m_lock(fileName + QStringLiteral(".lock"))
    {
        if (!m_lock.tryLock(10000))
            throw platform::Error(
                m_lock.error() == QLockFile::LockFailedError
                    ? QStringLiteral("The clue database %1 is being changed by another "
                                     "program. Try again when it has finished.")
                          .arg(fileName)
                    : QStringLiteral("Could not lock the clue database %1 for writing.")
                          .arg(fileName),
                databaseCaption);
    }

private:
    QLockFile m_lock;
};

// Copies bytes [from, to) of the old file through the writer unchanged; an empty range does
// nothing, and a file that ends early is reported as a read error instead of looping.
void copyBytes(QIODevice &in, LineWriter &out, qint64 from, qint64 to)
{
    if (to <= from)
        return;
    if (!in.seek(from))
        throw platform::Error(QStringLiteral("Could not read the clue database"), databaseCaption);
    for (qint64 left = to - from; left > 0;) {
        const QByteArray piece = in.read(std::min(left, copyPiece));
        if (piece.isEmpty())
            throw platform::Error(QStringLiteral("Could not read the clue database"),
                                  databaseCaption);
        out.raw(piece);
        left -= piece.size();
    }
}

} // namespace

// Example: "CATS x" gives "CAT", "AT x" gives "AT " and "A x" gives "A ", so answers that share
// their first three letters share a block; a line with no blank gets no key and stays out of the
// index.
std::string databaseIndexKey(std::string_view line)
{
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return {};
    return std::string(line.substr(0, std::min<size_t>(blank + 1, 3)));
}

// Adds the blank a database line would have after the answer, so "AT" gives "AT ", just as its
// lines do.
std::string databaseWordKey(std::string_view word)
{
    return databaseIndexKey(std::string(word) + ' ');
}

// Exact bytes are tried first, so the stored spelling wins; only then is the first line that
// CompareText counts as equal taken. Each call removes at most one line.
bool removeFirstEntryLine(std::vector<std::string> &lines, std::string_view text)
{
    auto it = std::find(lines.begin(), lines.end(), text);
    if (it == lines.end())
        it = std::find_if(lines.begin(), lines.end(),
                          [&](const std::string &l) { return CompareText(l, text) == 0; });
    if (it == lines.end())
        return false;
    lines.erase(it);
    return true;
}

// CR, LF and tab become blanks, so one added clue stays one line of the file.
std::string databaseLineText(std::string_view text)
{
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return line;
}

// Example: "Feline pet (3) \(cat)" gives Explanation "cat", then Format "3", and ClueText "Feline
// pet" once the trailing blank is dropped.
void SplitDatabaseClue(std::string_view Entry, std::string &Format, std::string &Explanation,
                       std::string &ClueText)
{
    Format.clear();
    Explanation.clear();
    // An explanation written as " \(...)" is taken first, and its last character is cut off, which
    // in a well-formed entry is the closing bracket; a match at position zero is not split.
    const size_t explained = Entry.find(" \\(");
    if (explained != std::string_view::npos && explained > 0) {
        std::string_view rest = Entry.substr(explained + 3);
        Explanation = rest.substr(0, rest.empty() ? 0 : rest.size() - 1);
        Entry = Entry.substr(0, explained);
    }
    // Only a bracket followed by a digit or a backslash starts a format, so ordinary bracketed
    // words stay in the clue; the first ')' in the remaining text ends it.
    const size_t open = Entry.find('(');
    if (open != std::string_view::npos && open + 1 < Entry.size()
        && ((Entry[open + 1] >= '0' && Entry[open + 1] <= '9') || Entry[open + 1] == '\\')) {
        const size_t close = Entry.find(')');
        if (close != std::string_view::npos && close > open + 1) {
            const std::string_view inside = Entry.substr(open + 1, close - open - 1);
            // "(\note)" gives an explanation, which is used only when no " \(" one was found.
            if (inside.front() != '\\')
                Format = inside;
            else if (Explanation.empty())
                Explanation = inside.substr(1);
            Entry = Entry.substr(0, open);
            if (!Entry.empty() && Entry.back() == ' ')
                Entry.remove_suffix(1);
        }
    }
    ClueText = Entry;
}

TClueDatabase::TClueDatabase(const QString &FileName) : FileName(FileName)
{
    const QFileInfo info(FileName);
    if (!info.isFile() || !info.isReadable())
        throw platform::Error(QStringLiteral("Could not open clue database"),
                              QStringLiteral("File Open"));
    ReadIndexData();
}

TClueDatabase::~TClueDatabase() = default;

// Example: "clues/main.cdb" gives "clues/main.IND"; only the last suffix is replaced.
QString TClueDatabase::IndexFileName() const
{
    const QFileInfo info(FileName);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".IND"));
}

// The size and time recorded here let checkCurrent tell when the database has changed since the
// index was taken.
void TClueDatabase::rememberFileState()
{
    const QFileInfo info(FileName);
    m_indexedSize = info.size();
    m_indexedTime = info.lastModified();
}

// The index file is used only when it is at least as new as the database and readIndexFile accepts
// it; in every other case the database is scanned again.
void TClueDatabase::ReadIndexData()
{
    const QFileInfo cdb(FileName);
    if (!cdb.isFile())
        throw platform::Error(QStringLiteral("Could not open clue database"),
                              QStringLiteral("File Open"));
    const QFileInfo ind(IndexFileName());
    // Equal times count as current.
    if (!ind.isFile() || cdb.lastModified() > ind.lastModified()
        || !readIndexFile(ind.filePath(), cdb.size()))
        GetIndexData();
}

// Takes the index file only when every entry fits the database as it is
// now: keys in strictly rising order, blocks back to back up to its end.
bool TClueDatabase::readIndexFile(const QString &indexName, qint64 fileSize)
{
    // Layout: a little-endian 32-bit count, then for each entry a length byte, the key bytes, a
    // 32-bit offset and a 32-bit size, just as WriteIndexData writes them.
    platform::RegularFile file(indexName, platform::MaxWholeFileBytes);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QByteArray> read = file.readWhole();
    if (!read)
        return false;
    const QByteArray &bytes = *read;
    qsizetype pos = 0;
    auto readInt32 = [&](std::int32_t &value) {
        if (bytes.size() - pos < 4)
            return false;
        value = qFromLittleEndian<qint32>(bytes.constData() + pos);
        pos += 4;
        return true;
    };
    std::int32_t count = 0;
    // An entry takes at least ten bytes.
    if (!readInt32(count) || count < 0 || count > (bytes.size() - pos) / 10)
        return false;
    // An empty index fits only an empty database.
    if (count == 0 && fileSize > 0)
        return false;
    std::vector<TClueIndexEntry> index;
    index.reserve(size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (pos >= bytes.size())
            return false;
        const int length = quint8(bytes[pos++]);
        if (bytes.size() - pos < length)
            return false;
        TClueIndexEntry entry;
        entry.Key.assign(bytes.constData() + pos, size_t(length));
        pos += length;
        if (!readInt32(entry.Starter.Offset) || !readInt32(entry.Starter.Size))
            return false;
        if (!validKey(entry.Key) || entry.Starter.Offset < 0 || entry.Starter.Size <= 0)
            return false;
        // Each block must start where the previous one ended; the first may start after offset
        // zero, since keyless lines at the head of the file belong to no block.
        if (!index.empty()) {
            const TClueIndexEntry &last = index.back();
            if (last.Key >= entry.Key
                || qint64(last.Starter.Offset) + last.Starter.Size != entry.Starter.Offset)
                return false;
        }
        index.push_back(std::move(entry));
    }
    if (pos != bytes.size())
        return false;
    // The last block must end at exactly the database's current size, which fails when the
    // database has grown or shrunk since the index was written.
    if (!index.empty()
        && qint64(index.back().Starter.Offset) + index.back().Starter.Size != fileSize)
        return false;
    m_index = std::move(index);
    m_orderError.clear();
    rememberFileState();
    return true;
}

// Scans the whole database once, starting a block at each run of equal keys, and writes the index
// file only when the order holds.
void TClueDatabase::GetIndexData()
{
    m_index.clear();
    m_orderError.clear();
    platform::RegularFile file(FileName, platform::MaxOffsetFileBytes);
    openForReading(file);
    rememberFileState();
    // Offsets and sizes are stored as 32-bit values, so larger files cannot be indexed.
    if (file.size() > std::numeric_limits<std::int32_t>::max())
        throw platform::Error(
            QStringLiteral("The clue database %1 is too large to index.").arg(FileName),
            databaseCaption);

    LineReader reader(file);
    std::string line;
    qint64 lineBytes = 0;
    qint64 offset = 0;
    // Sets the open block's size from its offset up to end; it is called with the start of the
    // line that begins the next block, or with the file's length.
    auto closeBlock = [&](qint64 end) {
        if (!m_index.empty())
            m_index.back().Starter.Size = std::int32_t(end - m_index.back().Starter.Offset);
    };
    // Example: "CAT a\r\n" (7 bytes), "CATS b\r\n" (8) and "DOG c\r\n" (7) give CAT at 0 with size
    // 15 and DOG at 15 with size 7.
    while (reader.next(line, &lineBytes)) {
        const qint64 start = offset;
        offset += lineBytes;
        std::string key = databaseIndexKey(line);
        // A line with no blank has no key; its bytes stay in the current block, since offset has
        // already advanced past them.
        if (key.empty())
            continue;
        // The index keeps the blocks found so far and m_orderError records the line; the early
        // return skips WriteIndexData, so an unordered database gets no index file.
        if (!m_index.empty() && key < m_index.back().Key) {
            closeBlock(start);
            m_orderError = QStringLiteral("Clue database is invalid\nIt must be ordered strictly "
                                          "alphabetically by the ANSI character values.\n"
                                          "%1 is in the wrong order.")
                               .arg(textOf(line.substr(0, line.find(' '))));
            platform::notify(m_orderError, QStringLiteral("Database Error"),
                             platform::NoticeIcon::Critical);
            return;
        }
        if (m_index.empty() || key != m_index.back().Key) {
            closeBlock(start);
            m_index.push_back({ std::move(key), { std::int32_t(start), 0 } });
        }
    }
    closeBlock(offset);
    WriteIndexData();
}

// Returns false when the index file cannot be written; the in-memory index is the same either way.
bool TClueDatabase::WriteIndexData() const
{
    QByteArray bytes;
    auto appendInt32 = [&](std::int32_t value) {
        char le[4];
        qToLittleEndian<qint32>(value, le);
        bytes.append(le, 4);
    };
    appendInt32(std::int32_t(m_index.size()));
    for (const TClueIndexEntry &entry : m_index) {
        bytes.append(char(entry.Key.size()));
        bytes.append(entry.Key.data(), qsizetype(entry.Key.size()));
        appendInt32(entry.Starter.Offset);
        appendInt32(entry.Starter.Size);
    }
    QSaveFile file(IndexFileName());
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
        && platform::commitSaveFile(file);
}

// When the database has vanished, the index is emptied and the size set to -1, so that a file
// appearing later differs and is read afresh.
void TClueDatabase::checkCurrent()
{
    const QFileInfo info(FileName);
    if (!info.isFile()) {
        m_index.clear();
        m_indexedSize = -1;
        return;
    }
    if (info.size() != m_indexedSize || info.lastModified() != m_indexedTime)
        ReadIndexData();
}

// The binary search relies on m_index being in strictly rising key order, which readIndexFile
// checks and GetIndexData keeps by stopping at the first falling key.
const TClueIndexEntry *TClueDatabase::findBlock(std::string_view key) const
{
    auto it
        = std::lower_bound(m_index.begin(), m_index.end(), key,
                           [](const TClueIndexEntry &e, std::string_view k) { return e.Key < k; });
    if (it != m_index.end() && it->Key == key)
        return &*it;
    return nullptr;
}

// False when the block does not lie where the index says: the index is then
// out of date and must not be trusted.
bool TClueDatabase::readBlock(const TClueIndexEntry &entry, QIODevice &stream,
                              std::vector<std::string> &lines) const
{
    lines.clear();
    if (!stream.seek(entry.Starter.Offset))
        return false;
    // A short read means the file is now shorter than the index says.
    const QByteArray bytes = stream.read(entry.Starter.Size);
    if (bytes.size() != entry.Starter.Size)
        return false;
    qsizetype pos = 0;
    // Splits on LF and drops a CR before it; a final piece without an LF is kept, and a trailing
    // LF adds no empty line.
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        else if (end > pos && bytes[end - 1] == '\r')
            --end;
        lines.emplace_back(bytes.constData() + pos, size_t(end - pos));
        pos = next;
    }
    // The first line's key must equal the block's key, which catches an index whose offsets still
    // fit the file but point at other lines.
    return !lines.empty() && databaseIndexKey(lines.front()) == entry.Key;
}

// Returns every line of Key's block, including lines of longer answers that share its three bytes;
// Lines is replaced only when a block is read, and 0 comes back when Key has no block.
int TClueDatabase::GetStartClues(std::string_view Key, TStrings &Lines, QIODevice &Stream)
{
    std::vector<std::string> lines;
    // A failed read rebuilds the index and tries once more, so a stale index costs one rescan
    // instead of a wrong answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const TClueIndexEntry *entry = findBlock(Key);
        if (!entry)
            return 0;
        if (readBlock(*entry, Stream, lines)) {
            Lines.Clear();
            for (const std::string &line : lines)
                Lines.Add(line);
            return Lines.Count();
        }
        GetIndexData();
    }
    return 0;
}

// Returns the clues of one answer without the answer and its blank: for Word "CAT", a block
// holding "CAT a" and "CATS b" gives only "a".
int TClueDatabase::GetClues(std::string_view Word, TStrings &Clues)
{
    Clues.Clear();
    checkCurrent();
    // The blank in the prefix keeps longer answers such as CATS from matching CAT.
    const std::string prefix = std::string(Word) + ' ';
    std::string key = databaseWordKey(Word);
    // Answers are stored in capitals, but a file made elsewhere may hold
    // them in other letter cases: those are found when nothing matches
    // exactly.
    bool exact = findBlock(key) != nullptr;
    if (!exact) {
        // The scan is linear, because the index is ordered by byte value and a CompareText match
        // may sit anywhere in it.
        auto folded = std::find_if(m_index.begin(), m_index.end(), [&](const TClueIndexEntry &e) {
            return CompareText(e.Key, key) == 0;
        });
        if (folded == m_index.end())
            return 0;
        key = folded->Key;
    }
    platform::RegularFile file(FileName, platform::MaxOffsetFileBytes);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    std::vector<std::string> block;
    // As in GetStartClues, the index is rebuilt and the read tried once more when the block does
    // not read back; a second failure gives no clues.
    if (const TClueIndexEntry *entry = findBlock(key); !entry || !readBlock(*entry, file, block)) {
        GetIndexData();
        entry = findBlock(key);
        if (!entry || !readBlock(*entry, file, block))
            return 0;
    }
    // Exact lookups compare bytes, and folded ones compare the prefix with CompareText, the same
    // way the key was found.
    for (const std::string &line : block) {
        const bool matches = exact ? std::string_view(line).starts_with(prefix)
                                   : CompareText(line.substr(0, prefix.size()), prefix) == 0;
        if (matches)
            Clues.Add(std::string_view(line).substr(prefix.size()));
    }
    return Clues.Count();
}

void TClueDatabase::refuseChanges() const
{
    if (!isValid())
        throw platform::Error(m_orderError
                                  + QStringLiteral("\n\nThe database cannot be changed until "
                                                   "that line is put in its place."),
                              QStringLiteral("Database Error"));
}

// Added lines are cleaned by databaseLineText, removed ones are matched as given, and lines of
// either kind without a key are dropped. The std::map visits keys in byte order, the order of the
// file and its index, so one pass over the old file serves every edit.
void TClueDatabase::MergeClues(const TStrings &Added, const TStrings &Removed, bool Reindex)
{
    struct Edits
    {
        std::vector<std::string> added;
        std::vector<std::string> removed;
    };
    std::map<std::string, Edits> edits; // by key, in byte order
    for (int i = 0; i < Added.Count(); ++i) {
        std::string line = databaseLineText(Added.Get(i));
        std::string key = databaseIndexKey(line);
        if (!key.empty())
            edits[key].added.push_back(std::move(line));
    }
    for (int i = 0; i < Removed.Count(); ++i) {
        const std::string &line = Removed.Get(i);
        std::string key = databaseIndexKey(line);
        if (!key.empty())
            edits[key].removed.push_back(line);
    }
    // With nothing to change, no lock is taken and the file is left alone.
    if (edits.empty())
        return;

    // The lock is taken before the check, so a database changed by another program beforehand is
    // reindexed before its offsets are used.
    WriteLock lock(FileName);
    checkCurrent();
    refuseChanges();
    platform::RegularFile in(FileName, platform::MaxOffsetFileBytes);
    openForReading(in);
    const qint64 fileSize = in.size();
    QSaveFile out(FileName);
    LineWriter writer(out);

    qint64 copied = 0; // bytes of the old file dealt with so far
    std::vector<std::string> lines;
    // For each key, the bytes before its block are copied as they are, and then the block is
    // rewritten from its old lines with the edits applied; a key with no block gets its lines
    // written just before the next larger key's block, or at the end.
    for (auto &[key, edit] : edits) {
        auto target = std::lower_bound(
            m_index.begin(), m_index.end(), key,
            [](const TClueIndexEntry &e, const std::string &k) { return e.Key < k; });
        const bool stored = target != m_index.end() && target->Key == key;
        // Blocks lie back to back, so the found block's start is also where a new key's lines
        // belong.
        const qint64 targetStart = target == m_index.end() ? fileSize : target->Starter.Offset;
        copyBytes(in, writer, copied, targetStart);
        copied = targetStart;
        lines.clear();
        if (stored) {
            if (!readBlock(*target, in, lines))
                throw platform::Error(
                    QStringLiteral("The clue database %1 changed while it was being rewritten.")
                        .arg(FileName),
                    databaseCaption);
            // The old block's bytes are consumed here instead of copied; the lines written below
            // take their place.
            copied = qint64(target->Starter.Offset) + target->Starter.Size;
            for (const std::string &line : edit.removed)
                removeFirstEntryLine(lines, line);
        }
        for (const std::string &line : edit.added)
            insertAdded(lines, line);
        // Rewritten lines end in CR LF whatever the old file used, while untouched blocks keep
        // their bytes.
        for (const std::string &line : lines)
            writer.line(line);
    }
    copyBytes(in, writer, copied, fileSize);
    // The input is closed before the save file is committed over the same path.
    in.close();
    writer.finish();
    // Without Reindex the in-memory index still holds the old offsets; checkCurrent rereads it
    // once the database's size or time no longer match the ones remembered.
    if (Reindex)
        GetIndexData();
}

// Merges another ordered clue file into the database in one pass, as two sorted lists are merged;
// every line goes through line(), so the whole new file gets CR LF line ends.
void TClueDatabase::MergeDatabase(const QString &OtherFile)
{
    WriteLock lock(FileName);
    checkCurrent();
    refuseChanges();
    platform::RegularFile otherFile(OtherFile, platform::MaxOffsetFileBytes);
    openForReading(otherFile);
    platform::RegularFile in(FileName, platform::MaxOffsetFileBytes);
    openForReading(in);
    QSaveFile out(FileName);
    LineWriter writer(out);

    LineReader db(in);
    LineReader incoming(otherFile);
    std::string previousKey;
    // Refuses the merge, which leaves the database as it was, at the first
    // incoming line out of order.
    auto nextIncoming = [&](std::string &line, int shortest, int longest) {
        // Empty lines are skipped, and every keyed line is checked for order, even one that the
        // length range then passes over.
        while (incoming.next(line)) {
            if (line.empty())
                continue;
            if (std::string key = databaseIndexKey(line); !key.empty()) {
                if (key < previousKey)
                    throw platform::Error(
                        QStringLiteral("%1 is not in the order of a clue database: %2 is in "
                                       "the wrong order.")
                            .arg(OtherFile, textOf(line.substr(0, line.find(' ')))),
                        databaseCaption);
                previousKey = std::move(key);
            }
            // Lines whose length lies outside shortest..longest are passed over.
            if (line.size() >= size_t(shortest) && line.size() <= size_t(longest))
                return true;
        }
        return false;
    };
    constexpr int any = std::numeric_limits<int>::max();
    auto nextIncomingLine = [&](std::string &line) { return nextIncoming(line, 0, any); };
    auto nextDatabase = [&](std::string &line) {
        while (db.next(line))
            if (!line.empty())
                return true;
        return false;
    };
    auto restOfDatabase = [&] {
        std::string line;
        while (nextDatabase(line))
            writer.line(line);
    };
    auto restOfIncoming = [&] {
        std::string line;
        while (nextIncoming(line, 4, 1449))
            writer.line(line);
    };

    // Lines before the first keyed one (a heading, say) stay at the top.
    std::string dbLine;
    bool haveDb = nextDatabase(dbLine);
    while (haveDb && databaseIndexKey(dbLine).empty()) {
        writer.line(dbLine);
        haveDb = nextDatabase(dbLine);
    }
    std::string inLine;
    bool haveIn = nextIncomingLine(inLine);
    if (!haveIn) {
        // Nothing to add: the database stays as it is.
        out.cancelWriting();
        return;
    }
    if (!haveDb) {
        // Into an empty database the other file is copied.
        do
            writer.line(inLine);
        while (nextIncomingLine(inLine));
        writer.finish();
        GetIndexData();
        return;
    }

    for (;;) {
        // With a blank, the incoming answer and its blank are compared with as many bytes of the
        // database line: "CAT x" against "CATS y" compares "CAT " with "CATS" and goes first,
        // since the blank sorts below 'S'. Without a blank, the whole lines go to CompareText.
        const size_t blank = inLine.find(' ');
        int order;
        if (blank == std::string::npos)
            order = CompareText(inLine, dbLine);
        else
            order = inLine.compare(0, blank + 1, dbLine, 0, std::min(dbLine.size(), blank + 1));
        // The smaller line is written and replaced from its own side; when that side runs out, the
        // other side's held line is written before the rest of that side is copied.
        if (order < 0) {
            writer.line(inLine);
            if (!nextIncoming(inLine, 4, 1399)) {
                writer.line(dbLine);
                restOfDatabase();
                break;
            }
        } else if (order > 0) {
            writer.line(dbLine);
            if (!nextDatabase(dbLine)) {
                writer.line(inLine);
                restOfIncoming();
                break;
            }
        } else {
            // On equal answers, both sides' runs with that answer and blank are gathered, each
            // incoming line removes one matching database line, and the database's remaining lines
            // are written before the incoming ones, so a clue found in both ends up once.
            std::vector<std::string> inGroup { inLine };
            std::vector<std::string> dbGroup { dbLine };
            if (blank == std::string::npos) {
                // A line without an answer that the database holds already
                // in another letter case: the incoming one replaces it.
                dbGroup.clear();
                haveIn = nextIncomingLine(inLine);
                haveDb = nextDatabase(dbLine);
            } else {
                const std::string groupPrefix = inLine.substr(0, blank + 1);
                while ((haveIn = nextIncomingLine(inLine))
                       && comparePrefix(inLine, groupPrefix) == 0)
                    inGroup.push_back(inLine);
                while ((haveDb = nextDatabase(dbLine)) && comparePrefix(dbLine, groupPrefix) == 0)
                    dbGroup.push_back(dbLine);
                for (const std::string &line : inGroup)
                    removeFirstEntryLine(dbGroup, line);
            }
            for (const std::string &line : dbGroup)
                writer.line(line);
            for (const std::string &line : inGroup)
                writer.line(line);
            // Reading past the group has already fetched the next line of each side, so the one
            // still held must be written before the rest is copied.
            if (!haveIn) {
                if (haveDb)
                    writer.line(dbLine);
                restOfDatabase();
                break;
            }
            if (!haveDb) {
                writer.line(inLine);
                restOfIncoming();
                break;
            }
        }
    }
    // As in MergeClues, the input is closed before the commit, and the index is then rebuilt for
    // the new file.
    in.close();
    writer.finish();
    GetIndexData();
}
