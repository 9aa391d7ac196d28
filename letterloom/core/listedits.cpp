/*
 * Carries out the word-list editor's and the transfer editor's changes straight on the open list
 * files, one record at a time, addressed by 1-based record number. Each SortedBox holds padded
 * words with record numbers as item data: a change is written to the file first, then mirrored in
 * the box, so a failed write leaves the box untouched. A deleted entry keeps its record with the
 * deleted flag set. Refusals throw platform::Error through fail; file failures throw ListFailure
 * through failWith and failOn.
 */
#include "listedits.h"

#include "letterloom1.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/notice.h"
#include "platform/regularfile.h"
#include "platform/savecommit.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString AppTitle = QStringLiteral("Letterloom");

// One of the editors' own messages: a list not chosen, a name refused.
[[noreturn]] void fail(const QString &message)
{
    throw platform::Error(message, AppTitle);
}

[[noreturn]] void failWith(int number, const QString &description)
{
    throw ListFailure(number, description);
}

// A failure of file's last operation, with the system's reason.
[[noreturn]] void failOn(const QFile &file, const QString &what)
{
    // The text must hold %1 for the file name and %2 for the system's reason; the number comes
    // from QFile's error through Letterloom1::errorNumber.
    failWith(Letterloom1::errorNumber(file.error()), what.arg(file.fileName(), file.errorString()));
}

// The raw bytes of record n. A last record whole but for its flag comes
// completed; one that lacks part of its texts is no entry: the lists leave
// it out.
QByteArray rawRecord(QFile &file, int n)
{
    const qint64 size = file.size();
    // Record numbers start at 1 and end at the count usedRecords gives for the present size; any
    // other n is BadRecordNumber, not a read.
    if (n < 1 || n > WordRecord::usedRecords(size))
        failWith(Letterloom1::BadRecordNumber,
                 ListEdits::tr("%1 has no entry %2.").arg(file.fileName()).arg(n));
    // A whole record, or fewer bytes for a last record cut short: with size = offsetOf(n) + k and
    // k below Size, k bytes are read.
    const qint64 length = qMin<qint64>(WordRecord::Size, size - WordRecord::offsetOf(n));
    if (!file.seek(WordRecord::offsetOf(n)))
        failOn(file, ListEdits::tr("%1 cannot be read: %2"));
    QByteArray bytes = file.read(length);
    // A short read counts as a failure too, even when QFile reports no error.
    if (file.error() != QFileDevice::NoError || bytes.size() != length)
        failOn(file, ListEdits::tr("%1 cannot be read: %2"));
    // The bytes returned are the completed record, so a transfer copies it to the destination with
    // its flag in place.
    return bytes + WordRecord::flagCompletion(bytes);
}

void checkRecordNumber(QFile &file, int n)
{
    // Only the upper bound is checked here; rawRecord guards the lower one on reads.
    if (n > Letterloom1::MaxRecords)
        failWith(Letterloom1::BadRecordNumber,
                 ListEdits::tr("%1 is full: a word list holds at most %2 entries.")
                     .arg(file.fileName())
                     .arg(Letterloom1::MaxRecords));
}

void writeAt(QFile &file, qint64 offset, const QByteArray &bytes)
{
    // A file closed since it was loaded fails here as a write error instead of writing anywhere.
    if (!file.isOpen() || !file.seek(offset) || !platform::writeWhole(file, bytes))
        failOn(file, ListEdits::tr("%1 cannot be written: %2"));
}

void writeRaw(QFile &file, int n, const QByteArray &bytes)
{
    // Checked before any byte is written, so a refused number leaves the file as it was.
    checkRecordNumber(file, n);
    writeAt(file, WordRecord::offsetOf(n), bytes);
}

// Writes a record after every record in use and returns its number. A
// last record whole but for its flag gets its flag first, as it reads, in
// the same write; a last record left out is written over.
int appendRaw(QFile &file, const QByteArray &bytes)
{
    const qint64 size = file.size();
    const int n = WordRecord::nextRecordNumber(size);
    checkRecordNumber(file, n);
    // The bytes of a last record cut short: size = 3·Size + p gives partial = p.
    const qint64 partial = size % WordRecord::Size;
    if (!WordRecord::isWholeButForFlag(partial)) {
        // The write starts at offsetOf(n), not at size, so a left-out tail is covered by the new
        // record.
        writeAt(file, WordRecord::offsetOf(n), bytes);
        return n;
    }
    if (!file.seek(size - partial))
        failOn(file, ListEdits::tr("%1 cannot be read: %2"));
    const QByteArray last = file.read(partial);
    if (file.error() != QFileDevice::NoError || last.size() != partial)
        failOn(file, ListEdits::tr("%1 cannot be read: %2"));
    // The completed flag and the new record go out in one write starting at the present end.
    writeAt(file, size, WordRecord::flagCompletion(last) + bytes);
    return n;
}

// What a record holds once stored: the texts cut to their fields and
// without surrounding spaces.
WordRecord stored(const WordRecord &rec)
{
    // Encoding then decoding gives the texts as a later read would show them, so emptiness is
    // judged and box words shown as stored.
    return WordRecord::decode(rec.encode());
}

} // namespace

ListEdits::ListEdits(Letterloom1 &list) : m_list(list) { }

bool ListEdits::sameFile(const QString &a, const QString &b)
{
    // An empty path never matches, so an unset ListPath or DestPath never refuses a choice.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // By device and inode: a hard link is the same file under a name that
    // no path resolution leads back to.
    return platform::sameFile(a, b);
}

std::optional<WordRecord> ListEdits::typedRecord(const QString &word, const QString &definition)
{
    const WordRecord rec { word, definition, WordRecord::Live };
    const WordRecord kept = stored(rec);
    // Judged on the stored copy: a word of spaces only is no word.
    if (kept.Word.isEmpty()) {
        // Nothing typed is nothing to write; a definition alone would be
        // lost without a word.
        if (kept.Definition.isEmpty())
            return std::nullopt;
        fail(tr("The definition has no word. Type the word, or empty the definition; nothing "
                "has been written."));
    }
    // Checked on the typed texts, before encoding turns such letters into something else.
    const QStringList lacked = rec.unstorable();
    if (!lacked.isEmpty())
        fail(tr("A word list has no place for these letters:\n%1\nChange them; nothing has been "
                "written.")
                 .arg(platform::characterNames(lacked)));
    return rec;
}

WordRecord ListEdits::readRecord(QFile &file, int n)
{
    return WordRecord::decode(rawRecord(file, n));
}

int ListEdits::appendRecord(QFile &file, const WordRecord &rec)
{
    return appendRaw(file, rec.encode());
}

int ListEdits::addToFile(QFile &file, SortedBox &box, const WordRecord &rec)
{
    // The file is written first: if appending throws, the box gains no entry.
    const int n = appendRecord(file, rec);
    const int index = box.addItem(Letterloom1::paddedWord(stored(rec).Word), n);
    box.setCurrentIndex(index);
    return index;
}

int ListEdits::removeAndReselect(SortedBox &box, int index)
{
    box.removeAt(index);
    // The entry above is selected; removing index 3 selects 2, removing index 0 selects the one
    // that slid into 0, an empty box selects -1.
    const int next = box.isEmpty() ? -1 : qMax(0, index - 1);
    box.setCurrentIndex(next);
    return next;
}

int ListEdits::addEntry(const QString &word, const QString &definition)
{
    if (m_list.ListPath.isEmpty())
        fail(tr("No word list is open."));
    const std::optional<WordRecord> rec = typedRecord(word, definition);
    if (!rec)
        return -1;
    return addToFile(m_list.ListFile, m_list.DatabaseBox, *rec);
}

int ListEdits::editEntry(int boxIndex, const QString &word, const QString &definition)
{
    SortedBox &box = m_list.DatabaseBox;
    // An index outside the box writes nothing and selects nothing.
    if (boxIndex < 0 || boxIndex >= box.count())
        return -1;
    const std::optional<WordRecord> rec = typedRecord(word, definition);
    if (!rec)
        return -1;
    const int n = box.itemData(boxIndex);
    // The record is rewritten in place under its number n; the box entry is removed and added
    // again because a changed word may sort elsewhere.
    writeRaw(m_list.ListFile, n, rec->encode());
    box.removeAt(boxIndex);
    const int index = box.addItem(Letterloom1::paddedWord(stored(*rec).Word), n);
    box.setCurrentIndex(index);
    return index;
}

int ListEdits::deleteEntry(int boxIndex)
{
    SortedBox &box = m_list.DatabaseBox;
    if (boxIndex < 0 || boxIndex >= box.count())
        return -1;
    const int n = box.itemData(boxIndex);
    // Read and decoded first so the rewritten record keeps its texts and only its flag changes.
    WordRecord rec = readRecord(m_list.ListFile, n);
    rec.Deleted = WordRecord::DeletedFlag;
    writeRaw(m_list.ListFile, n, rec.encode());
    return removeAndReselect(box, boxIndex);
}

bool ListEdits::leaveEditor()
{
    return m_list.SaveDatabase();
}

void ListEdits::refreshBoxes()
{
    sourceBox.clear();
    if (!m_list.ListPath.isEmpty())
        sourceBox.assign(m_list.DatabaseBox.entries());
    if (m_list.DestPath.isEmpty())
        destBox.clear();
    else if (!m_list.DestFile.isOpen())
        openDest(QString(m_list.DestPath)); // closed by the last compaction
    else
        loadDestBox();
}

int ListEdits::loadDestBox(QByteArray *read)
{
    platform::RegularFile &file = m_list.DestFile;
    const std::optional<QByteArray> whole = file.readWhole();
    if (!whole)
        failOn(file, tr("%1 cannot be read: %2"));
    const QByteArray &data = *whole;
    const ListScan scan(data);
    // The entry count is checked before damaged records, so a file failing both reports the count.
    if (scan.count > Letterloom1::MaxRecords)
        failWith(Letterloom1::PathFileAccessError,
                 tr("%1 holds more than %2 entries; Letterloom cannot open it.")
                     .arg(file.fileName())
                     .arg(Letterloom1::MaxRecords));
    if (scan.faultyRecord > 0)
        failWith(Letterloom1::PathFileAccessError,
                 tr("Record %1 of %2 is not a word record: %3. The file is damaged or is not a "
                    "Letterloom word list.")
                     .arg(scan.faultyRecord)
                     .arg(file.fileName(), scan.fault));
    QList<SortedBox::Entry> entries;
    // Record numbers in the box match the file's, deleted records leaving gaps.
    for (int n = 1; n <= scan.count; ++n) {
        const WordRecord rec = WordRecord::decode(scan.record(n));
        if (!rec.isDeleted())
            entries.append({ Letterloom1::paddedWord(rec.Word), n });
    }
    destBox.assign(std::move(entries));
    // read is only filled when the load succeeded.
    if (read)
        *read = data;
    return scan.missingBytes;
}

QString ListEdits::withListExtension(const QString &path)
{
    // Only the last path part is looked at: "words" becomes "words.DAT", "my.list" stays, and a
    // dot in a folder name does not count.
    if (path.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QStringLiteral(".DAT");
}

QString ListEdits::differentSourceMessage()
{
    return tr("Source file name must be different than destination file name.");
}

QString ListEdits::differentDestMessage()
{
    return tr("Destination file name must be different than source file name.");
}

QString ListEdits::existsMessage(const QString &path)
{
    return path + tr(" already exists. Opening existing file.");
}

void ListEdits::refuseSameFile(const QString &chosen, const QString &open, const QString &message)
{
    if (!sameFile(chosen, open))
        return;
    // Two names of one file read as a refusal of different names, unless
    // it says why they count as one.
    if (chosen == open)
        fail(message);
    fail(message + QLatin1Char(' ')
         + tr("Both names, %1 and %2, lead to the same file.").arg(chosen, open));
}

void ListEdits::openSource(const QString &path)
{
    // The old source is closed before the check, so a refused name leaves no source open.
    m_list.closeCurrentList();
    sourceBox.clear();
    if (path.isEmpty())
        return;
    refuseSameFile(path, m_list.DestPath, differentSourceMessage());
    m_list.ListPath = path;
    QString error;
    // A list that fails to load is closed again, so ListPath never names a list that is not
    // loaded.
    if (!m_list.LoadWordList(&error)) {
        m_list.closeCurrentList();
        failWith(Letterloom1::PathFileAccessError, error);
    }
    sourceBox.assign(m_list.DatabaseBox.entries());
}

bool ListEdits::openDest(const QString &path)
{
    m_list.CloseWordList(m_list.DestPath, m_list.DestFile);
    m_list.DestPath.clear();
    destBox.clear();
    if (path.isEmpty())
        return false;
    refuseSameFile(path, m_list.ListPath, differentDestMessage());
    if (QFileInfo(path).isDir())
        failWith(Letterloom1::PathFileAccessError,
                 tr("%1 is a folder, not a word list.").arg(path));
    // Asked before opening, since the open creates a missing file.
    const bool existed = QFileInfo::exists(path);
    QFile &file = m_list.DestFile;
    file.setFileName(path);
    // ReadWrite creates a missing file and never truncates an existing one.
    if (!file.open(QIODevice::ReadWrite))
        failOn(file, tr("%1 cannot be opened: %2"));
    int missingBytes = 0;
    QByteArray asOpened;
    try {
        missingBytes = loadDestBox(&asOpened);
    } catch (...) {
        file.close();
        destBox.clear();
        throw;
    }
    m_list.DestPath = path;
    m_list.setDestAsOpened(path, asOpened);
    // A damaged end is only warned about; the destination stays open.
    if (missingBytes > 0)
        platform::notify(Letterloom1::damagedEndMessage(path, missingBytes, true), AppTitle,
                         platform::NoticeIcon::Warning);
    return existed;
}

int ListEdits::transfer(int sourceIndex)
{
    // With neither list chosen, the destination message is the one shown.
    if (m_list.DestPath.isEmpty())
        fail(tr("You must select a destination word list."));
    if (m_list.ListPath.isEmpty())
        fail(tr("You must select a source word list."));
    if (sourceIndex < 0 || sourceIndex >= sourceBox.count())
        return -1;
    // The raw bytes go over unchanged rather than decoded and re-encoded.
    const QByteArray bytes = rawRecord(m_list.ListFile, sourceBox.itemData(sourceIndex));
    const int n = appendRaw(m_list.DestFile, bytes);
    const int index = destBox.addItem(Letterloom1::paddedWord(WordRecord::decode(bytes).Word), n);
    destBox.setCurrentIndex(index);
    return index;
}

int ListEdits::deleteDestEntry(int destIndex)
{
    if (destIndex < 0 || destIndex >= destBox.count())
        return -1;
    const int n = destBox.itemData(destIndex);
    WordRecord rec = readRecord(m_list.DestFile, n);
    rec.Deleted = WordRecord::DeletedFlag;
    writeRaw(m_list.DestFile, n, rec.encode());
    return removeAndReselect(destBox, destIndex);
}

void ListEdits::addNewWord(const QString &word, const QString &definition, bool toSource,
                           bool toDest)
{
    // Checked once before either write, so a refused word reaches neither list.
    const std::optional<WordRecord> rec = typedRecord(word, definition);
    if (!rec)
        return;
    if (toSource) {
        if (m_list.ListPath.isEmpty())
            fail(tr("You must select a source word list."));
        // addToFile leaves the new entry current, so the current item's data is the record number
        // just written.
        addToFile(m_list.ListFile, sourceBox, *rec);
        // The word-list editor's box mirrors the same file.
        m_list.DatabaseBox.addItem(Letterloom1::paddedWord(stored(*rec).Word),
                                   sourceBox.itemData(sourceBox.currentIndex()));
    }
    if (toDest) {
        // When the source was written already and this fails, the source keeps the new word.
        if (m_list.DestPath.isEmpty())
            fail(tr("You must select a destination word list."));
        addToFile(m_list.DestFile, destBox, *rec);
    }
}

bool ListEdits::leaveTransfer()
{
    if (m_list.DestPath.isEmpty())
        return true;
    const bool ok = m_list.SaveDestFile();
    // With none or one entry the destination just stays the destination; the save result is
    // returned either way.
    if (destBox.count() > 1) {
        // The destination becomes the current list; it is no longer open
        // as a destination, so it cannot later be taken for both.
        m_list.CloseWordList(m_list.ListPath, m_list.ListFile);
        m_list.ListPath = m_list.DestPath;
        m_list.DestPath.clear();
        destBox.clear();
        QString error;
        if (!m_list.LoadWordList(&error)) {
            // On failure nothing stays open as the current list, and DestPath is already cleared.
            m_list.closeCurrentList();
            failWith(Letterloom1::PathFileAccessError, error);
        }
        sourceBox.assign(m_list.DatabaseBox.entries());
    }
    return ok;
}

bool ListEdits::createList(const QString &path)
{
    if (path.isEmpty())
        fail(tr("You must enter the name for the new file."));
    // Refused before the current list is closed, so a refused name leaves it open.
    refuseSameFile(path, m_list.DestPath, differentSourceMessage());
    m_list.closeCurrentList();
    // Asked before loading, which may create the file.
    const bool existed = QFileInfo::exists(path);
    m_list.ListPath = path;
    QString error;
    if (!m_list.LoadWordList(&error)) {
        m_list.closeCurrentList();
        failWith(Letterloom1::PathFileAccessError, error);
    }
    return existed;
}
