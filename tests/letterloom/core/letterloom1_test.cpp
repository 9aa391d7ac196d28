/*
 * These tests cover how Letterloom1 reads, closes and saves word-list files made of 133-byte
 * records. They check which files load, which are refused, how lists cut short are read, and how a
 * save compacts the file behind a backup. The load tests also check the two SortedBoxes that
 * loading fills: WordList orders words by length, and DatabaseBox orders them alphabetically. The
 * files are built in the fixture's home folder with writeList, datBytes and rec, and are always
 * read back to prove whether they were changed. Smaller tests cover FindWordInBox, the error text,
 * DeleteFileIfPresent and RememberWordList.
 */
#include "letterloom/core/letterloom1.h"
#include "listfixture.h"
#include "platform/notice.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

using LoadTest = ListTest;

// Takes each entry's text in box order, so a whole box compares as one list.
QStringList boxTexts(const SortedBox &box)
{
    QStringList texts;
    for (const auto &e : box.entries())
        texts << e.text;
    return texts;
}

// Takes each entry's item data in box order.
QList<int> boxData(const SortedBox &box)
{
    QList<int> data;
    for (const auto &e : box.entries())
        data << e.data;
    return data;
}

TEST_F(LoadTest, EmptyAndMissingFilesLoadAsEmptyLists)
{
    // Both a 0-byte file and a path with no file behind it must load as an empty list.
    for (const bool exists : { true, false }) {
        SCOPED_TRACE(exists ? "0-byte file" : "missing file");
        const QString path = home.file(exists ? "EMPTY.DAT" : "NEW.DAT");
        if (exists)
            writeWholeFile(path, QByteArray());
        Letterloom1 list;
        int loaded = 0;
        QObject::connect(&list, &Letterloom1::listLoaded, [&loaded] { ++loaded; });
        list.ListPath = path;
        ASSERT_TRUE(list.LoadWordList());
        // A list that did not exist has been created by the load.
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(list.WordCount, 0);
        EXPECT_EQ(list.Words.size(), 1); // the spare element
        EXPECT_TRUE(list.WordList.isEmpty());
        // An empty DatabaseBox has no current item.
        EXPECT_EQ(list.DatabaseBox.currentIndex(), -1);
        // listLoaded fires once per successful load.
        EXPECT_EQ(loaded, 1);
    }
}

TEST_F(LoadTest, FillsArraysAndBothBoxesSkippingDeletedRecords)
{
    const QString path = writeList("L.DAT",
                                   datBytes({
                                       rec("CAT", "a pet"),
                                       rec("ELEPHANT", "large", true),
                                       rec("horse", "rides"),
                                       rec("Ox", "pulls"),
                                       rec("DOG", "barks"),
                                   }));
    Letterloom1 list;
    list.ListPath = path;
    ASSERT_TRUE(list.LoadWordList());
    EXPECT_EQ(list.WordCount, 5); // deleted records count
    EXPECT_EQ(list.Words, QStringList({ "CAT", "", "horse", "Ox", "DOG", "" }));
    EXPECT_EQ(list.Definitions, QStringList({ "a pet", "", "rides", "pulls", "barks", "" }));
    EXPECT_EQ(list.WordUsed, QList<std::int16_t>(6, 0));
    EXPECT_EQ(list.WordPlaced, QList<std::int16_t>(6, 0));

    // Longest first; equal lengths in record order. CAT's key is W (90 - 3).
    EXPECT_EQ(boxTexts(list.WordList), QStringList({ "U", "W", "W", "X" }));
    // WordList data is the zero-based index into Words.
    EXPECT_EQ(boxData(list.WordList), QList<int>({ 2, 0, 4, 3 }));

    // Sorted case-insensitively, padded to 11, item data the record number.
    EXPECT_EQ(boxTexts(list.DatabaseBox),
              QStringList({ "CAT        ", "DOG        ", "horse      ", "Ox         " }));
    // DatabaseBox data is the one-based record number: DOG is record 5. Deleted ELEPHANT is in
    // neither box.
    EXPECT_EQ(boxData(list.DatabaseBox), QList<int>({ 1, 5, 3, 4 }));
    EXPECT_EQ(list.DatabaseBox.currentIndex(), 0);
    // The file stays open after loading; WriteRecord writes through it later.
    EXPECT_TRUE(list.ListFile.isOpen());
}

TEST_F(LoadTest, FailedLoadKeepsThePreviousList)
{
    Letterloom1 list;
    list.ListPath = writeList("GOOD.DAT", datBytes({ rec("CAT", "a pet") }));
    ASSERT_TRUE(list.LoadWordList());

    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        { "folder", home.path() },
        { "too many records", writeList("BIG.DAT", QByteArray(133 * 32768, ' ')) },
        { "unreachable", home.file("no/such/folder/X.DAT") },
        // A FIFO would wait for a writer, a device would never end.
        { "FIFO", home.file("FIFO.DAT") },
        { "device", home.file("ZERO.DAT") },
    };
    ASSERT_TRUE(makeFifo(home.file("FIFO.DAT")));
    ASSERT_TRUE(makeZeroLink(home.file("ZERO.DAT")));
    const FifoReleaser releaser({ home.file("FIFO.DAT") });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list.ListPath = c.path;
        QString error;
        EXPECT_FALSE(list.LoadWordList(&error));
        EXPECT_FALSE(error.isEmpty());
        // After every refusal the one-record list loaded first is still there.
        EXPECT_EQ(list.WordCount, 1);
        EXPECT_EQ(list.Words.first(), QStringLiteral("CAT"));
        EXPECT_EQ(list.WordList.count(), 1);
    }
}

// The bytes of rec with its deleted flag set to flag.
QByteArray withFlag(const WordRecord &r, quint16 flag)
{
    QByteArray bytes = r.encode();
    // The deleted flag is the last two bytes of the record, low byte first. So withFlag(r, 0x00ff)
    // ends the record in FF 00.
    bytes[131] = char(flag & 0xff);
    bytes[132] = char(flag >> 8);
    return bytes;
}

QByteArray randomBytes(quint32 seed, int size)
{
    // The seed fixes the bytes, so a failure repeats on every run.
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Files that are not word lists, or lists damaged past reading, are refused:
// the list loaded before stays, and neither file is changed.
TEST_F(LoadTest, FilesOfOtherRecordsAreRefusedAndLeftAsTheyWere)
{
    const QByteArray good = datBytes({ rec("CAT", "a pet"), rec("DOG", "barks", true) });
    QByteArray tabInWord = rec("EMU", "runs").encode();
    // Byte 1 falls inside the word field; a tab there makes the record unreadable as a word.
    tabInWord[1] = '\t';
    QByteArray nulInWord = rec("EMU", "runs").encode();
    nulInWord[10] = '\0';
    const struct
    {
        const char *name;
        QByteArray bytes;
        // This is one-based: good holds two records, so bytes damaged after it are reported as
        // record 3.
        int record; // the first record found wrong
    } cases[] = {
        { "text file", "cat\ndog\nemu\nowl\nant\n", 1 },
        { "text lines over many records",
          QByteArray("a word that is long enough to fill records\r\n").repeated(20), 1 },
        { "random bytes", randomBytes(19, 5 * 1024), 1 },
        { "tab in a word", good + tabInWord, 3 },
        { "NUL in a word", good + nulInWord, 3 },
        { "deleted flag 1", good + withFlag(rec("EMU", "runs"), 1), 3 },
        { "deleted flag of spaces", good + withFlag(rec("EMU", "runs"), 0x2020), 3 },
        { "deleted flag FF 00", withFlag(rec("EMU", "runs"), 0x00ff) + good, 1 },
        { "bytes past the last record", good + QByteArray("\x01\x02\x03", 3), 3 },
        // Only the last record may be cut short, and only as a record could be.
        { "damaged record before a record cut short",
          withFlag(rec("EMU", "runs"), 1) + rec("OWL", "hoots").encode().left(70), 1 },
        { "record cut short inside a deleted flag of 07",
          good + withFlag(rec("EMU", "runs"), 7).left(132), 3 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Letterloom1 list;
        list.ListPath = writeList("GOOD.DAT", datBytes({ rec("OWL", "hoots") }));
        ASSERT_TRUE(list.LoadWordList());
        int loaded = 0;
        QObject::connect(&list, &Letterloom1::listLoaded, [&loaded] { ++loaded; });

        list.ListPath = writeList("OTHER.DAT", c.bytes);
        QString error;
        EXPECT_FALSE(list.LoadWordList(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("Record %1 is not a word record").arg(c.record)))
            << error.toStdString();
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(list.Words.first(), QStringLiteral("OWL"));
        EXPECT_EQ(list.WordList.count(), 1);
        // A refused file is never rewritten, and no backup is made of it.
        EXPECT_EQ(readWholeFile(home.file("OTHER.DAT")), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(home.file(Letterloom1::BackupName)));
    }
}

TEST_F(LoadTest, WordRecordsOfEveryKindAreTaken)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList words;
    } cases[] = {
        { "multi-line definition and code page 1252 word",
          datBytes({ rec("TWO", "line one\r\nline two"), rec(QString::fromUtf8("CAFÉ"), "drink") }),
          { "TWO", QString::fromUtf8("CAFÉ"), "" } },
        { "deleted records",
          datBytes({ rec("CAT", "a pet", true), rec("DOG", "barks") }),
          { "", "DOG", "" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Letterloom1 list;
        list.ListPath = writeList("L.DAT", c.bytes);
        QString error;
        EXPECT_TRUE(list.LoadWordList(&error)) << error.toStdString();
        EXPECT_EQ(list.Words, c.words);
    }
}

// A list whose last record the file holds only in part (a file cut short)
// keeps that record when only its flag is cut, as the flag bytes there
// begin it (none: live). A last record that lacks part of its word or
// definition is left out and not counted; the user is told once when the
// list is opened. The file stays as it is.
TEST_F(LoadTest, AListDamagedAtItsEndLoadsTheRecordsItHoldsWhole)
{
    // The fifth record, OWL, is deleted, so it shows whether a flag cut short still marks a record
    // as deleted.
    const QList<WordRecord> five
        = { rec("CAT", "a pet"), rec("HORSE", "rides"), rec("DOG", "barks"), rec("EMU", "runs"),
            rec("OWL", "hoots", true) };
    const QList<WordRecord> youth = { rec("CAT", "a pet"), rec("YOUTH", "the time of life") };
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList words; // Words, the spare element included
        int missing; // bytes that the record left out lacks; 0: none left out
    } cases[] = {
        { "live last record less its last byte",
          datBytes(youth).chopped(1),
          { "CAT", "YOUTH", "" },
          0 },
        { "live last record less both flag bytes",
          datBytes(youth).chopped(2),
          { "CAT", "YOUTH", "" },
          0 },
        { "deleted last record less its last byte",
          datBytes(five).chopped(1),
          { "CAT", "HORSE", "DOG", "EMU", "", "" },
          0 },
        // No flag left to say it was deleted: it reads as live.
        { "deleted last record less both flag bytes",
          datBytes(five).chopped(2),
          { "CAT", "HORSE", "DOG", "EMU", "OWL", "" },
          0 },
        { "last byte of the definition missing", datBytes(youth).chopped(3), { "CAT", "" }, 3 },
        { "most of a live record",
          datBytes(five.first(1)) + rec("ANT", "x").encode().left(70),
          { "CAT", "" },
          63 },
        { "a word and no definition",
          datBytes(five.first(2)) + QByteArray("GNU"),
          { "CAT", "HORSE", "" },
          130 },
        { "a few letters and nothing else", QByteArray("hello"), { "" }, 128 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Letterloom1 list;
        list.ListPath = writeList("CUT.DAT", c.bytes);
        platform::ScopedNotices notices;
        QString error;
        ASSERT_TRUE(list.LoadWordList(&error)) << error.toStdString();
        EXPECT_EQ(list.Words, c.words);
        // A record left out is not counted in WordCount either.
        EXPECT_EQ(list.WordCount, c.words.size() - 1);
        // Only non-empty words reach WordList, because deleted records hold empty strings.
        EXPECT_EQ(list.WordList.count(), c.words.count() - c.words.count(QString()));
        EXPECT_EQ(list.DatabaseBox.count(), list.WordList.count());
        // endsInDamagedRecord is true exactly when a record was left out. A record whole but for
        // its flag does not count.
        EXPECT_EQ(list.endsInDamagedRecord(), c.missing > 0);
        if (c.missing == 0) {
            EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join('|').toStdString();
            // Loading never rewrites a list, even one cut short.
            EXPECT_EQ(readWholeFile(list.ListPath), c.bytes);
            continue;
        }
        ASSERT_EQ(notices.notices().size(), 1);
        EXPECT_EQ(notices.notices().first().text,
                  Letterloom1::damagedEndMessage(list.ListPath, c.missing));
        EXPECT_TRUE(notices.texts().first().contains(list.ListPath));
        EXPECT_TRUE(notices.texts().first().contains(
            QStringLiteral("ends in a damaged record: %1 of its 133 bytes are missing")
                .arg(c.missing)));

        // Loaded again, as after a save, it does not say so again; opened
        // again, it does.
        ASSERT_TRUE(list.LoadWordList());
        // Loading the same path again adds no notice. Closing first makes the next load an
        // opening, which gives the second notice.
        EXPECT_EQ(notices.notices().size(), 1);
        const QString path = list.ListPath;
        list.closeCurrentList();
        list.ListPath = path;
        ASSERT_TRUE(list.LoadWordList());
        EXPECT_EQ(notices.notices().size(), 2);
        EXPECT_EQ(readWholeFile(path), c.bytes);
    }

    // A whole list says nothing.
    Letterloom1 list;
    list.ListPath = writeList("WHOLE.DAT", datBytes(five));
    platform::ScopedNotices notices;
    ASSERT_TRUE(list.LoadWordList());
    // A whole list is not flagged as damaged.
    EXPECT_FALSE(list.endsInDamagedRecord());
    EXPECT_TRUE(notices.notices().isEmpty());
}

// Every prefix of a list, and seeded random damage to it, loads or is
// refused with a reason; whatever loads counts its records by the rule.
TEST_F(LoadTest, TruncatedAndDamagedListsNeverCrash)
{
    const QByteArray good
        = datBytes({ rec("CAT", "a pet"), rec("HORSE", "rides", true), rec("DOG", "barks") });
    platform::ScopedNotices notices;
    // For a list that loads, check tests that WordCount follows usedRecords and that Words has one
    // spare element. It also tests that the damage flag is set only for a tail that is not whole
    // but for its flag. A refused list must give a reason, and neither outcome may change the
    // file.
    auto check = [this](const QByteArray &bytes) {
        Letterloom1 list;
        list.ListPath = writeList("L.DAT", bytes);
        QString error;
        const bool loaded = list.LoadWordList(&error);
        if (loaded) {
            // These are the bytes of a last record the file holds only in part; 0 means every
            // record is whole.
            const int partial = int(bytes.size() % WordRecord::Size);
            EXPECT_EQ(list.WordCount, WordRecord::usedRecords(bytes.size()));
            EXPECT_EQ(list.Words.size(), list.WordCount + 1);
            EXPECT_EQ(list.endsInDamagedRecord(),
                      partial != 0 && !WordRecord::isWholeButForFlag(partial));
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
        EXPECT_EQ(readWholeFile(list.ListPath), bytes);
        return loaded ? list.Words : QStringList();
    };
    // Cut anywhere, the list keeps the records it still holds whole, and a
    // last one whole but for its flag: HORSE, deleted, reads as live once
    // its flag is gone.
    const QStringList words = { "CAT", "", "DOG" };
    for (int size = 0; size <= good.size(); ++size) {
        SCOPED_TRACE(size);
        const int whole = size / WordRecord::Size;
        QStringList expected = words.first(whole);
        // At 133 + 131 bytes HORSE lacks both flag bytes, so it reads as live. With one flag byte
        // left, at 265, the flag still marks it deleted, and words[1] is empty.
        if (size == 133 + 131)
            expected << QStringLiteral("HORSE");
        else if (WordRecord::isWholeButForFlag(size % WordRecord::Size))
            expected << words[whole];
        // The spare element always closes Words.
        expected << QString();
        EXPECT_EQ(check(good.left(size)), expected);
    }
    QRandomGenerator random(1913);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = good;
        // Between one and four bytes are overwritten at random places. Any outcome will do, as
        // long as check's own expectations hold.
        for (int n = 1 + random.bounded(4); n > 0; --n)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        check(bytes);
    }
}

TEST_F(LoadTest, ClosingTheListEmptiesEverythingLoadedFromIt)
{
    Letterloom1 list;
    list.ListPath = writeList("L.DAT", datBytes({ rec("CAT", "a pet"), rec("DOG", "barks") }));
    ASSERT_TRUE(list.LoadWordList());
    // Puzzle state is set here so the test can show that closing clears it too.
    list.PuzzleWordCount = 2;
    list.WordOrder = { 0, 1 };
    int closed = 0;
    QObject::connect(&list, &Letterloom1::listClosed, [&closed] { ++closed; });

    list.closeCurrentList();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(list.ListPath.isEmpty());
    EXPECT_FALSE(list.ListFile.isOpen());
    EXPECT_EQ(list.WordCount, 0);
    // Only the spare empty element is left.
    EXPECT_EQ(list.Words, QStringList(1));
    EXPECT_EQ(list.Definitions, QStringList(1));
    EXPECT_TRUE(list.WordList.isEmpty());
    EXPECT_TRUE(list.DatabaseBox.isEmpty());
    EXPECT_EQ(list.PuzzleWordCount, 0);
    EXPECT_TRUE(list.WordOrder.isEmpty());
}

using SaveTest = ListTest;

// The backup keeps the list as it was opened, before the records written
// since; a second save keeps the list as the first left it.
TEST_F(SaveTest, DeletingTwoOfFiveAndSavingCompactsAndKeepsBackup)
{
    const QByteArray original = datBytes({ rec("ONE", "1"), rec("TWO", "2"), rec("THREE", "3"),
                                           rec("FOUR", "4"), rec("FIVE", "5") });
    Letterloom1 list;
    list.ListPath = writeList("L.DAT", original);
    ASSERT_TRUE(list.LoadWordList());
    // Records 2 and 4 are one-based, so Words[n - 1] is TWO and FOUR. They are rewritten in the
    // file as deleted, without going through a save.
    for (int n : { 2, 4 })
        ASSERT_TRUE(Letterloom1::WriteRecord(
            list.ListFile, n, rec(list.Words[n - 1], list.Definitions[n - 1], true)));

    platform::ScopedNotices answers;
    ASSERT_TRUE(list.SaveDatabase());
    // A save that succeeds gives no notice.
    EXPECT_TRUE(answers.notices().isEmpty());

    EXPECT_EQ(readWholeFile(list.ListPath),
              datBytes({ rec("ONE", "1"), rec("THREE", "3"), rec("FIVE", "5") }));
    EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), original);

    // Reloaded: three records, renumbered without gaps.
    EXPECT_EQ(list.WordCount, 3);
    EXPECT_EQ(list.Words, QStringList({ "ONE", "THREE", "FIVE", "" }));
    // The renumbered records sort as FIVE (3), ONE (1) and THREE (2).
    EXPECT_EQ(boxData(list.DatabaseBox), QList<int>({ 3, 1, 2 }));

    const QByteArray compacted = readWholeFile(list.ListPath);
    // A second deletion and save show that the backup now holds the compacted file from the first
    // save.
    ASSERT_TRUE(Letterloom1::WriteRecord(list.ListFile, 1, rec("ONE", "1", true)));
    ASSERT_TRUE(list.SaveDatabase());
    EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), compacted);
    EXPECT_EQ(list.Words, QStringList({ "THREE", "FIVE", "" }));
}

TEST_F(SaveTest, FailingBackupLeavesTheListUnchanged)
{
    const QByteArray original = datBytes({ rec("ONE", "1"), rec("TWO", "2", true) });
    Letterloom1 list;
    list.ListPath = writeList("L.DAT", original);
    ASSERT_TRUE(list.LoadWordList());
    // A folder where the backup should go cannot be replaced by a file.
    ASSERT_TRUE(QDir(home.path()).mkdir("DATABASE.BAK"));

    platform::ScopedNotices answers;
    EXPECT_FALSE(list.SaveDatabase());
    ASSERT_EQ(answers.notices().size(), 1);
    // The failure is reported once, as a message that names the module and gives an error number.
    EXPECT_TRUE(answers.texts().first().startsWith(
        "ERROR\r\n\r\nModule: Letterloom1 - SaveDatabase\r\nError Number: "));
    EXPECT_EQ(answers.notices().first().caption, QStringLiteral("Letterloom"));
    // The list file keeps its bytes when the backup cannot be written.
    EXPECT_EQ(readWholeFile(list.ListPath), original);
    // The list is loaded again, as it was.
    EXPECT_EQ(list.WordCount, 2);
    EXPECT_TRUE(list.ListFile.isOpen());
}

TEST_F(SaveTest, FullDiskLeavesTheListAndItsBackupWhole)
{
    const QByteArray original
        = datBytes({ rec("ONE", "1"), rec("TWO", "2"), rec("THREE", "3"), rec("FOUR", "4") });
    const QByteArray oldBackup = datBytes({ rec("OLD", "backup") });
    Letterloom1 list;
    list.ListPath = writeList("L.DAT", original);
    ASSERT_TRUE(writeWholeFile(home.file("DATABASE.BAK"), oldBackup));
    ASSERT_TRUE(list.LoadWordList());

    platform::ScopedNotices answers;
    {
        // While full is in scope, writing past half the list's size fails. The notice below must
        // give the system's reason for EFBIG.
        FileSizeLimit full(rlim_t(original.size() / 2));
        EXPECT_FALSE(list.SaveDatabase());
    }
    ASSERT_EQ(answers.notices().size(), 1);
    // The system's reason, not none.
    EXPECT_TRUE(answers.texts().first().endsWith(
        QStringLiteral("(%1)").arg(QString::fromLocal8Bit(std::strerror(EFBIG)))))
        << answers.texts().first().toStdString();
    EXPECT_EQ(readWholeFile(list.ListPath), original);
    // A save that fails part way leaves the old backup whole, not half replaced.
    EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), oldBackup);
    EXPECT_EQ(list.WordCount, 4);
}

// The backups go into the folder Letterloom was started in, which may be
// one that others write to: a link planted there under a backup's name is
// replaced by the backup, and the file it points to is left alone.
TEST_F(SaveTest, ABackupReplacesALinkPlantedInItsPlaceNeverItsTarget)
{
    // The link's target lives outside home, so any write to it would show up there alone.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    const QFileDevice::Permissions listPermissions = QFileDevice::ReadOwner
        | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    const QByteArray original = datBytes({ rec("ONE", "1"), rec("TWO", "2", true) });
    for (const bool dest : { false, true }) {
        SCOPED_TRACE(dest ? "DESTFILE.BAK" : "DATABASE.BAK");
        const QString backup = home.file(dest ? "DESTFILE.BAK" : "DATABASE.BAK");
        ASSERT_TRUE(writeWholeFile(victim, "precious"));
        // The backup's name is taken by a link to the victim before the save.
        ASSERT_TRUE(QFile::link(victim, backup));
        Letterloom1 list;
        const QString path = writeList("L.DAT", original);
        ASSERT_TRUE(QFile::setPermissions(path, listPermissions));
        platform::ScopedNotices answers;
        if (dest) {
            list.DestPath = path;
            EXPECT_TRUE(list.SaveDestFile());
        } else {
            list.ListPath = path;
            ASSERT_TRUE(list.LoadWordList());
            EXPECT_TRUE(list.SaveDatabase());
        }
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join('|').toStdString();
        EXPECT_EQ(readWholeFile(victim), "precious");
        EXPECT_FALSE(QFileInfo(backup).isSymLink());
        EXPECT_EQ(readWholeFile(backup), original);
        // The backup that replaces the link takes the list file's permissions.
        EXPECT_EQ(QFile::permissions(backup), listPermissions);
        // The list itself is compacted, so only the live record ONE stays.
        EXPECT_EQ(readWholeFile(path), datBytes({ rec("ONE", "1") }));
    }
}

// The list being saved is DATABASE.BAK itself, the file the backup is written to. Both live
// records must still come through.
TEST_F(SaveTest, SavingTheBackupFileItselfLosesNoLiveRecord)
{
    Letterloom1 list;
    list.ListPath = writeList(
        "DATABASE.BAK", datBytes({ rec("ONE", "1"), rec("TWO", "2", true), rec("SIX", "6") }));
    ASSERT_TRUE(list.LoadWordList());
    platform::ScopedNotices answers;
    ASSERT_TRUE(list.SaveDatabase());
    EXPECT_TRUE(answers.notices().isEmpty());
    EXPECT_EQ(readWholeFile(list.ListPath), datBytes({ rec("ONE", "1"), rec("SIX", "6") }));
    EXPECT_EQ(list.Words, QStringList({ "ONE", "SIX", "" }));
}

// Saving a list that ends in a damaged record drops that record, and a
// last record whole but for its flag is written whole; the backup keeps the
// file as it was.
TEST_F(SaveTest, ADamagedLastRecordIsDroppedOnSave)
{
    const QByteArray one = datBytes({ rec("ONE", "1") });
    const struct
    {
        const char *name;
        QByteArray last;
        QByteArray saved;
        QStringList words;
        int notices;
    } cases[] = {
        // 100 of the 133 bytes: once counted as a second record.
        { "part of a definition", rec("EMU", "flight").encode().left(100), one, { "ONE", "" }, 1 },
        { "flag cut after its first byte",
          rec("EMU", "flight").encode().chopped(1),
          one + rec("EMU", "flight").encode(),
          { "ONE", "EMU", "" },
          0 },
        { "deleted, flag cut after its first byte",
          rec("EMU", "flight", true).encode().chopped(1),
          one,
          { "ONE", "" },
          0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = one + c.last;
        Letterloom1 list;
        list.ListPath = writeList("L.DAT", bytes);
        platform::ScopedNotices answers;
        ASSERT_TRUE(list.LoadWordList());
        // WordCount follows usedRecords for each of the three tails.
        EXPECT_EQ(list.WordCount, WordRecord::usedRecords(bytes.size()));
        ASSERT_TRUE(list.SaveDatabase());
        EXPECT_EQ(readWholeFile(list.ListPath), c.saved);
        // The backup keeps the damaged tail exactly as it was read.
        EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), bytes);
        EXPECT_EQ(list.Words, c.words);
        EXPECT_FALSE(list.endsInDamagedRecord());
        EXPECT_EQ(answers.notices().size(), c.notices); // on opening, not on saving
    }
}

TEST_F(SaveTest, DestinationListIsCompactedAndCurrentListReloaded)
{
    Letterloom1 list;
    list.ListPath = writeList("CUR.DAT", datBytes({ rec("CAT", "a pet") }));
    ASSERT_TRUE(list.LoadWordList());
    list.DestPath = writeList("DEST.DAT", datBytes({ rec("A", "x", true), rec("BEE", "buzz") }));
    platform::ScopedNotices answers;
    ASSERT_TRUE(list.SaveDestFile());
    EXPECT_EQ(readWholeFile(list.DestPath), datBytes({ rec("BEE", "buzz") }));
    // The backup holds the destination before compaction: two records of 133 bytes.
    EXPECT_EQ(readWholeFile(home.file("DESTFILE.BAK")).size(), 2 * 133);
    // Saving the destination leaves the current list loaded.
    EXPECT_EQ(list.Words.first(), QStringLiteral("CAT"));
}

TEST(FindWordInBox, BinarySearchIgnoresCaseAndPadding)
{
    SortedBox box;
    for (const char *w : { "ANT", "BEE", "CAT", "DOG", "EMU", "gnu", "OWL" })
        box.addItem(Letterloom1::paddedWord(QString::fromLatin1(w)), 0);
    // Index 1 is where current starts, so a search that finds nothing can be seen to leave it
    // unchanged.
    box.setCurrentIndex(1);

    const struct
    {
        const char *word;
        int found;
    } cases[] = { { "cat", 2 },    { "  ANT ", 0 }, { "owl", 6 }, { "GNU", 5 },
                  { "zebra", -1 }, { "", -1 },      { "ca", -1 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        box.setCurrentIndex(1);
        EXPECT_EQ(Letterloom1::FindWordInBox(QString::fromLatin1(c.word), box), c.found);
        // A match becomes the current item; a miss leaves the current item at 1.
        EXPECT_EQ(box.currentIndex(), c.found >= 0 ? c.found : 1);
    }
    SortedBox empty;
    // An empty box gives -1.
    EXPECT_EQ(Letterloom1::FindWordInBox(QStringLiteral("cat"), empty), -1);
}

TEST(ReportError, BuildsTheMessageText)
{
    EXPECT_EQ(Letterloom1::errorReportText(QStringLiteral("Letterloom1 - SaveDatabase"), 75,
                                           QStringLiteral("Path/File access error")),
              QStringLiteral("ERROR\r\n\r\nModule: Letterloom1 - SaveDatabase\r\nError Number: "
                             "75\r\nDescription: Path/File access error"));
}

TEST_F(LoadTest, DeleteFileIfPresent)
{
    const QString path = writeList("GONE.DAT", QByteArray("x"));
    platform::ScopedNotices answers;
    EXPECT_TRUE(Letterloom1::DeleteFileIfPresent(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    // A missing file, or an empty path, counts as success and gives no notice.
    EXPECT_TRUE(Letterloom1::DeleteFileIfPresent(path)); // missing: silent
    EXPECT_TRUE(Letterloom1::DeleteFileIfPresent(QString()));
    EXPECT_TRUE(answers.notices().isEmpty());
}

TEST_F(LoadTest, RememberWordListWritesTheSetting)
{
    // User-scope INI settings are redirected into home, so the setting written is the one read
    // back below.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    Letterloom1 list;
    list.ListPath = home.file("MINE.DAT");
    list.RememberWordList();
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Letloom"));
    EXPECT_EQ(settings.value("Files/Words").toString(), list.ListPath);
}

} // namespace
