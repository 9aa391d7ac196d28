#pragma once

#include "sortedbox.h"
#include "wordrecord.h"

#include "platform/regularfile.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

// One cell of a generated crossword or word search. The first index of
// PuzzleArray is the column of a crossword but the printed line of a word
// search.
struct PuzzleCell
{
    QChar Letter = QLatin1Char(' ');
    std::int16_t InDownWord = 0;
    std::int16_t InAcrossWord = 0;
    std::int16_t AcrossWord = -1; // index into Words, -1 for none
    std::int16_t DownWord = -1;
    QString ClueNumber;
};

// The program-wide state of Letterloom: the open word list and its file, the
// words and definitions in memory, the generators' per-word flags and
// results, and the destination list of the transfer editor; with the list
// routines every window shares. One instance lives for the whole run.
class Letterloom1 : public QObject
{
    Q_OBJECT

public:
    // WordCount is a 16-bit count.
    static constexpr int MaxRecords = 32767;
    static constexpr const char *BackupName = "DATABASE.BAK";
    static constexpr const char *DestBackupName = "DESTFILE.BAK";

    explicit Letterloom1(QObject *parent = nullptr);
    ~Letterloom1() override;

    // Loads the list named by ListPath; a path that does not exist becomes an
    // empty list. On failure returns false with the reason in *error and
    // leaves the previous list, arrays and boxes as they were. A list whose
    // last record the file holds only in part keeps that record when only
    // its flag is cut; one that lacks part of its word or definition is
    // left out, and the user is told when the list is opened. WordCount
    // counts the records in use.
    bool LoadWordList(QString *error = nullptr);
    // Whether the list loaded last ends in a damaged record, left out.
    bool endsInDamagedRecord() const { return m_missingBytes > 0; }
    // What the user is told of such a list, the current one or the
    // transfer editor's destination.
    static QString damagedEndMessage(const QString &path, int missingBytes,
                                     bool destination = false);
    // Compacts the current list (drops deleted records), keeping the file as
    // it was opened, before the editors wrote into it, in "DATABASE.BAK" in
    // the current directory, then reloads it. A failing step is reported
    // and leaves the list file unchanged.
    bool SaveDatabase();
    // The same for the transfer editor's destination list with
    // "DESTFILE.BAK"; afterwards the current list is reloaded.
    bool SaveDestFile();
    // The destination as it was read when it was opened: what its backup
    // keeps.
    void setDestAsOpened(const QString &path, const QByteArray &bytes)
    {
        m_destAsOpened = { path, bytes };
    }
    void CloseWordList(const QString &path, QFile &file);
    // Closes the current list and empties ListPath and everything loaded
    // from the list, so that no window goes on showing a list that is no
    // longer open.
    void closeCurrentList();
    void CloseAllFiles();
    // Writes ListPath to the settings (application "Letloom", section
    // "Files", key "Words"); nothing reads it back.
    void RememberWordList();

    // Writes rec at record number n (from 1) of file.
    static bool WriteRecord(QFile &file, int n, const WordRecord &rec);

    static bool DeleteFileIfPresent(const QString &path);
    // The run time's error numbers for the failures a list routine reports.
    static constexpr int DeviceIOError = 57;
    static constexpr int BadRecordNumber = 63;
    static constexpr int PermissionDenied = 70;
    // Also for a file that is no word list, or one that cannot be opened.
    static constexpr int PathFileAccessError = 75;
    static int errorNumber(QFileDevice::FileError error);
    static QString errorReportText(const QString &label, int number, const QString &description);
    static void ReportError(const QString &label, int number, const QString &description);
    // Binary search of a sorted box for word (surrounding spaces ignored,
    // letter case ignored); selects and returns the entry, or -1.
    static int FindWordInBox(const QString &word, SortedBox &box);

    // The length key of a word in WordList: the character 90 - length, so
    // that the box, read from the start, yields the longest words first.
    static QString lengthKey(const QString &word);
    // A word as the word-list editor's box shows it: padded to 11 characters.
    static QString paddedWord(const QString &word);

    // Withdraws the results of the last generation, so nothing stale is shown.
    void ClearResults();
    // Clears WordUsed and WordPlaced for the indexes 0..WordCount - 1.
    void ClearWordFlags();

    // Changes whenever the words or the results may have changed, so that a
    // sheet built from them knows when it is out of date.
    quint64 resultsSerial() const { return m_resultsSerial; }
    void resultsChanged() { ++m_resultsSerial; }

    QString ListPath;
    platform::RegularFile ListFile { platform::MaxWholeFileBytes };
    QString DestPath;
    platform::RegularFile DestFile { platform::MaxWholeFileBytes };
    int WordCount = 0;
    // Index n - 1 holds record n; the last element is spare.
    QStringList Words;
    QStringList Definitions;
    QList<std::int16_t> WordUsed;
    QList<std::int16_t> WordPlaced;

    // Length-ordering list: item data = index into Words of a live word.
    SortedBox WordList;
    // Word box of the word-list editor: padded word, item data = record number.
    SortedBox DatabaseBox;

    // Results of the generators, read by the sheets.
    QList<QList<PuzzleCell>> PuzzleArray;
    int PuzzleWordCount = 0;
    QList<std::int16_t> DefinitionOrder;
    QList<std::int16_t> WordOrder;
    QList<std::int16_t> AnswerNumber;
    bool ShowKey = false;

signals:
    // A list was (re)loaded: the windows refresh labels and boxes.
    void listLoaded();
    // The current list was closed: no list is open.
    void listClosed();

private:
    // A list as it was read when it was opened, or after its last save.
    struct AsOpened
    {
        QString path;
        QByteArray bytes;
    };

    quint64 m_resultsSerial = 0;
    // The list loaded last, until it is closed: loading it again is no
    // opening.
    QString m_openedPath;
    int m_missingBytes = 0;
    AsOpened m_asOpened;
    AsOpened m_destAsOpened;

    bool compactList(const QString &path, const QString &backupName, const QString &label,
                     const AsOpened &asOpened);
};
