#include "letterloom1.h"

#include "llround.h"
#include "platform/checkedsavefile.h"
#include "platform/notice.h"
#include "platform/savecommit.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString AppTitle = QStringLiteral("Letterloom");

void reportFileError(const QString &label, QFileDevice::FileError error, const QString &reason,
                     const QString &what)
{
    Letterloom1::ReportError(label, Letterloom1::errorNumber(error),
                             what + QStringLiteral(" (") + reason + QLatin1Char(')'));
}

} // namespace

Letterloom1::Letterloom1(QObject *parent) : QObject(parent) { }

Letterloom1::~Letterloom1() = default;

bool Letterloom1::LoadWordList(QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (ListPath.isEmpty())
        return fail(tr("No word list is named."));
    if (QFileInfo(ListPath).isDir())
        return fail(tr("%1 is a folder, not a word list.").arg(ListPath));

    // Read everything first, so a list that cannot be read leaves the one
    // loaded before untouched.
    platform::RegularFile probe(ListPath, platform::MaxWholeFileBytes);
    QIODevice::OpenMode mode = QIODevice::ReadWrite;
    if (!probe.open(mode)) {
        mode = QIODevice::ReadOnly;
        if (!QFileInfo::exists(ListPath) || !probe.open(mode))
            return fail(tr("%1 cannot be opened: %2").arg(ListPath, probe.errorString()));
    }
    const std::optional<QByteArray> read = probe.readWhole();
    if (!read)
        return fail(tr("%1 cannot be read: %2").arg(ListPath, probe.errorString()));
    probe.close();
    const QByteArray &data = *read;

    const ListScan scan(data);
    const int count = scan.count;
    if (count > MaxRecords)
        return fail(tr("%1 holds more than %2 entries; Letterloom cannot open it.")
                        .arg(ListPath)
                        .arg(MaxRecords));

    // Every record must be a record this program could have written;
    // anything else is another kind of file or a damaged list, and loading
    // it would make puzzles out of noise. Only a file cut short in its last
    // record still holds a list: the records before the cut, and that last
    // one too when only its flag is cut.
    if (scan.faultyRecord > 0)
        return fail(tr("Record %1 is not a word record: %2. The file is damaged or is not a "
                       "Letterloom word list.")
                        .arg(scan.faultyRecord)
                        .arg(scan.fault));

    QStringList words(count + 1);
    QStringList definitions(count + 1);
    QList<SortedBox::Entry> lengthEntries;
    QList<SortedBox::Entry> boxEntries;
    for (int n = 1; n <= count; ++n) {
        const WordRecord rec = WordRecord::decode(scan.record(n));
        if (rec.isDeleted())
            continue;
        words[n - 1] = rec.Word;
        definitions[n - 1] = rec.Definition;
        boxEntries.append({ paddedWord(rec.Word), n });
        lengthEntries.append({ lengthKey(rec.Word), n - 1 });
    }

    if (ListFile.isOpen())
        ListFile.close();
    ListFile.setFileName(ListPath);
    if (!ListFile.open(mode))
        return fail(tr("%1 cannot be opened: %2").arg(ListPath, ListFile.errorString()));

    WordCount = count;
    Words = std::move(words);
    Definitions = std::move(definitions);
    WordUsed = QList<std::int16_t>(count + 1, 0);
    WordPlaced = QList<std::int16_t>(count + 1, 0);
    DatabaseBox.assign(std::move(boxEntries));
    if (!DatabaseBox.isEmpty())
        DatabaseBox.setCurrentIndex(0);
    WordList.assign(std::move(lengthEntries));
    // The results index the words of the list as it was.
    ClearResults();
    m_missingBytes = scan.missingBytes;
    const bool opened = m_openedPath != ListPath;
    m_openedPath = ListPath;
    if (m_asOpened.path != ListPath)
        m_asOpened = { ListPath, data };
    emit listLoaded();
    // Said when the list is opened, not each time it is read again.
    if (opened && m_missingBytes > 0)
        platform::notify(damagedEndMessage(ListPath, m_missingBytes), AppTitle,
                         platform::NoticeIcon::Warning);
    return true;
}

QString Letterloom1::damagedEndMessage(const QString &path, int missingBytes, bool destination)
{
    const QString editor = destination ? tr("Word Transfer") : tr("Word List Editor");
    const QString backup = QString::fromLatin1(destination ? DestBackupName : BackupName);
    return tr("The word list %1 ends in a damaged record: %2 of its %3 bytes are missing, part of "
              "its word or definition among them. That record is left out; the records before it "
              "are used. A word added to the list takes the place of the damaged record. When the "
              "%4 window is left, the list is saved without the damaged record, and the file as it "
              "was opened is kept as %5 in the folder Letterloom was started from.")
        .arg(path)
        .arg(missingBytes)
        .arg(WordRecord::Size)
        .arg(editor, backup);
}

bool Letterloom1::compactList(const QString &path, const QString &backupName, const QString &label,
                              const AsOpened &asOpened)
{
    CloseAllFiles();

    platform::RegularFile source(path, platform::MaxWholeFileBytes);
    if (!source.open(QIODevice::ReadOnly)) {
        reportFileError(label, source.error(), source.errorString(),
                        tr("Cannot open %1").arg(path));
        return false;
    }
    const std::optional<QByteArray> read = source.readWhole();
    source.close();
    if (!read) {
        reportFileError(label, source.error(), source.errorString(),
                        tr("Cannot read %1").arg(path));
        return false;
    }
    const QByteArray &data = *read;

    // The backup is a whole copy of the list as it was, made before the list
    // changes. When the list itself is the backup file, it stays its own
    // backup until the compacted list has been written. The backup goes into
    // whatever folder Letterloom was started in, which others may write to:
    // a link found there is replaced, never followed, and the backup is as
    // private as the list.
    const QFileInfo listInfo(path);
    const QFileInfo backupInfo(backupName);
    if (!backupInfo.exists() || listInfo.canonicalFilePath() != backupInfo.canonicalFilePath()) {
        platform::CheckedSaveFile backup(backupName, platform::CheckedSaveFile::Links::ReplaceLink,
                                         QFile::permissions(path));
        // As it was opened: the editors' single records, written since,
        // may have taken the place of a damaged last record.
        const QByteArray &kept = asOpened.path == path ? asOpened.bytes : data;
        if (!backup.open(QIODevice::WriteOnly) || backup.write(kept) != kept.size()
            || !backup.commit()) {
            reportFileError(label, backup.error(), backup.errorString(),
                            tr("Cannot write the backup %1").arg(backupName));
            return false;
        }
    }

    // A last record left out as it lacks part of its texts is dropped with
    // the deleted ones: the list never showed it, and the backup keeps it.
    // One whole but for its flag is written whole.
    const ListScan scan(data);
    QByteArray compacted;
    compacted.reserve(data.size());
    for (int n = 1; n <= scan.count; ++n) {
        if (!WordRecord::isDeletedAt(scan.record(n)))
            compacted += scan.record(n);
    }

    // Written beside the list and renamed into place, so a failure or a
    // crash leaves the old list whole.
    platform::CheckedSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly) || target.write(compacted) != compacted.size()
        || !target.commit()) {
        reportFileError(label, target.error(), target.errorString(),
                        tr("Cannot write %1").arg(path));
        return false;
    }
    return true;
}

bool Letterloom1::SaveDatabase()
{
    if (ListPath.isEmpty())
        return false;
    const bool ok = compactList(ListPath, QString::fromLatin1(BackupName),
                                QStringLiteral("Letterloom1 - SaveDatabase"), m_asOpened);
    // The next backup keeps the list as this save leaves it.
    if (ok)
        m_asOpened = {};
    QString error;
    if (!LoadWordList(&error))
        ReportError(QStringLiteral("Letterloom1 - SaveDatabase"), PathFileAccessError, error);
    return ok;
}

bool Letterloom1::SaveDestFile()
{
    const bool ok
        = compactList(DestPath, QString::fromLatin1(DestBackupName),
                      QStringLiteral("CustomWordListEditor - SaveDestFile"), m_destAsOpened);
    if (ok)
        m_destAsOpened = {};
    if (!ListPath.isEmpty()) {
        QString error;
        if (!LoadWordList(&error))
            ReportError(QStringLiteral("CustomWordListEditor - SaveDestFile"), PathFileAccessError,
                        error);
    }
    return ok;
}

void Letterloom1::CloseWordList(const QString &path, QFile &file)
{
    if (!path.isEmpty())
        file.close();
}

void Letterloom1::closeCurrentList()
{
    CloseWordList(ListPath, ListFile);
    ListPath.clear();
    m_openedPath.clear();
    m_asOpened = {};
    m_missingBytes = 0;
    WordCount = 0;
    Words = QStringList(1);
    Definitions = QStringList(1);
    WordUsed = QList<std::int16_t>(1, 0);
    WordPlaced = QList<std::int16_t>(1, 0);
    WordList.clear();
    DatabaseBox.clear();
    // The results index the words that are gone.
    ClearResults();
    emit listClosed();
}

void Letterloom1::CloseAllFiles()
{
    ListFile.close();
    DestFile.close();
}

void Letterloom1::RememberWordList()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Letloom"));
    settings.beginGroup(QStringLiteral("Files"));
    settings.setValue(QStringLiteral("Words"), ListPath);
    settings.endGroup();
    settings.sync();
}

bool Letterloom1::WriteRecord(QFile &file, int n, const WordRecord &rec)
{
    const QByteArray bytes = rec.encode();
    return n >= 1 && file.seek(WordRecord::offsetOf(n)) && platform::writeWhole(file, bytes);
}

bool Letterloom1::DeleteFileIfPresent(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (file.remove())
        return true;
    platform::notify(file.errorString(), AppTitle, platform::NoticeIcon::Critical);
    return false;
}

int Letterloom1::errorNumber(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::PermissionsError:
        return PermissionDenied;
    case QFileDevice::OpenError:
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return PathFileAccessError;
    default:
        return DeviceIOError;
    }
}

QString Letterloom1::errorReportText(const QString &label, int number, const QString &description)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("ERROR") + crlf + crlf + QStringLiteral("Module: ") + label + crlf
        + QStringLiteral("Error Number: ") + QString::number(number) + crlf
        + QStringLiteral("Description: ") + description;
}

void Letterloom1::ReportError(const QString &label, int number, const QString &description)
{
    platform::notify(errorReportText(label, number, description), AppTitle,
                     platform::NoticeIcon::Critical);
}

int Letterloom1::FindWordInBox(const QString &word, SortedBox &box)
{
    const QString key = trimSpaces(word);
    int low = 0;
    int high = box.count() - 1;
    while (high >= low) {
        const int mid = int(letterloom::roundHalfEven((low + high) / 2.0));
        const int cmp = key.compare(trimSpaces(box.text(mid)), Qt::CaseInsensitive);
        if (cmp > 0) {
            low = mid + 1;
        } else if (cmp < 0) {
            high = mid - 1;
        } else {
            box.setCurrentIndex(mid);
            return mid;
        }
    }
    return -1;
}

QString Letterloom1::lengthKey(const QString &word)
{
    return QString(QChar(char16_t(90 - word.size())));
}

QString Letterloom1::paddedWord(const QString &word)
{
    return word.leftJustified(WordRecord::WordLength, QLatin1Char(' '));
}

void Letterloom1::ClearResults()
{
    resultsChanged();
    PuzzleArray.clear();
    PuzzleWordCount = 0;
    DefinitionOrder.clear();
    WordOrder.clear();
    AnswerNumber.clear();
}

void Letterloom1::ClearWordFlags()
{
    for (int i = 0; i < WordCount && i < WordUsed.size(); ++i) {
        WordUsed[i] = 0;
        WordPlaced[i] = 0;
    }
}
