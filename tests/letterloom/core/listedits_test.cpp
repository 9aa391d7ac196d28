/*
 * Tests the word-list editing layer that sits on a Letterloom1 list: it writes list files as runs
 * of fixed-size WordRecord bytes, drives ListEdits through adding, editing, deleting, transferring
 * and saving, and then reads the files back byte by byte. readBack, expectRecords and words turn a
 * file or a SortedBox into values the tests can compare. Failures reach the tests as a thrown
 * platform::Error, and messageOf turns that into its message text. The usual order is: openList
 * loads a list, the edits write single records in place, and leaveEditor or leaveTransfer compacts
 * the file after keeping a backup of the file as it was opened.
 */
#include "letterloom/core/letterloom1.h"
#include "letterloom/core/listedits.h"
#include "listfixture.h"
#include "platform/error.h"
#include "platform/notice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// What a list file holds, read back record by record.
QList<WordRecord> readBack(const QString &path)
{
    const QByteArray bytes = readWholeFile(path);
    QList<WordRecord> records;
    // Slices the file at each multiple of WordRecord::Size, and the last slice is cut short when
    // the file is not a whole number of records. For example, a file of 2*Size+3 bytes gives three
    // records, the third decoded from 3 bytes.
    for (qsizetype at = 0; at < bytes.size(); at += WordRecord::Size)
        records << WordRecord::decode(QByteArrayView(bytes).sliced(at).first(
            qMin<qsizetype>(WordRecord::Size, bytes.size() - at)));
    return records;
}

void expectRecords(const QString &path, const QList<WordRecord> &expected)
{
    const QList<WordRecord> actual = readBack(path);
    // ASSERT rather than EXPECT, because the per-record loop below would index past the end of the
    // shorter list if the counts differed.
    ASSERT_EQ(actual.size(), expected.size()) << path.toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Failure output gives the record number counted from 1, the way the box's item data
        // numbers records.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(actual[i].Word, expected[i].Word);
        EXPECT_EQ(actual[i].Definition, expected[i].Definition);
        EXPECT_EQ(actual[i].Deleted, expected[i].Deleted);
    }
}

QStringList words(const SortedBox &box)
{
    QStringList texts;
    for (const auto &e : box.entries())
        texts << e.text.trimmed();
    return texts;
}

class ListEditsTest : public ListTest
{
protected:
    // Writes the records as a list file, makes it the current list and loads it. EXPECT lets the
    // test go on to report its own checks if the load fails.
    QString openList(const QString &name, const QList<WordRecord> &records)
    {
        const QString path = writeList(name, datBytes(records));
        list.ListPath = path;
        EXPECT_TRUE(list.LoadWordList());
        return path;
    }

    // Returns the message of a platform::Error thrown by f, or an empty string when f returns
    // normally. An exception of any other type is not caught here.
    QString messageOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const platform::Error &e) {
            return e.message();
        }
        return {};
    }

    Letterloom1 list;
    // Constructed with the list it edits; because list is declared first, C++ constructs it before
    // edits.
    ListEdits edits { list };
};

TEST_F(ListEditsTest, AddEditAndDeleteWriteSingleRecordsInPlace)
{
    const QString path = openList(
        "L.DAT", { rec("CAT", "a pet"), rec("DOG", "barks", true), rec("horse", "rides") });
    const QByteArray asOpened = readWholeFile(path);
    // The file holds three records, so the new one is record 4 and the box selects the index it
    // was sorted to.
    const int added = edits.addEntry(QStringLiteral("Ox"), QStringLiteral("pulls"));
    EXPECT_EQ(list.DatabaseBox.currentIndex(), added);
    EXPECT_EQ(list.DatabaseBox.itemData(added), 4);

    const int cat = Letterloom1::FindWordInBox(QStringLiteral("cat"), list.DatabaseBox);
    // The lookup by word ignores case: "cat" finds the stored "CAT".
    const int edited = edits.editEntry(cat, QStringLiteral("Kitten"), QStringLiteral("young cat"));
    EXPECT_EQ(list.DatabaseBox.itemData(edited), 1); // keeps its record number

    // Delete flags the record only: its word and definition stay as stored.
    const int horse = Letterloom1::FindWordInBox(QStringLiteral("HORSE"), list.DatabaseBox);
    edits.deleteEntry(horse);
    EXPECT_EQ(words(list.DatabaseBox), QStringList({ "Kitten", "Ox" }));

    // Before any save, each edit is already on disk: the edit overwrote record 1, the delete set
    // only the flag of record 3, and the add appended record 4.
    expectRecords(path,
                  { rec("Kitten", "young cat"), rec("DOG", "barks", true),
                    rec("horse", "rides", true), rec("Ox", "pulls") });
    const QByteArray beforeSave = readWholeFile(path);

    // Saving drops every record flagged as deleted, both DOG, which was deleted when opened, and
    // horse. Only the two live records stay, in record order.
    ASSERT_TRUE(edits.leaveEditor());
    expectRecords(path, { rec("Kitten", "young cat"), rec("Ox", "pulls") });
    // The backup keeps the list as it was opened, before the edits.
    EXPECT_NE(beforeSave, asOpened);
    EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), asOpened);
    EXPECT_EQ(list.WordCount, 2);
    EXPECT_EQ(list.Words.first(), QStringLiteral("Kitten"));
}

// Nothing typed writes nothing. A definition typed without its word would
// be lost: it is refused, and nothing is written either.
TEST_F(ListEditsTest, WordsAreCutToTheirFieldAndEmptyWordsWriteNothing)
{
    const QString path = openList("L.DAT", { rec("CAT", "a pet") });
    const QByteArray before = readWholeFile(path);
    const QString noWord = QStringLiteral(
        "The definition has no word. Type the word, or empty the definition; nothing has "
        "been written.");
    // Two blank words by three definitions give six cases, and each case tries all three writing
    // edits.
    for (const QString &blank : { QString(), QStringLiteral("   ") }) {
        for (const QString &definition :
             { QString(), QStringLiteral("  "), QStringLiteral("nothing") }) {
            SCOPED_TRACE(("'" + blank + "' '" + definition + "'").toStdString());
            // Only a definition with something besides spaces is refused with a message. A blank
            // word with a blank definition just returns -1 and throws nothing.
            const QString refusal = definition.trimmed().isEmpty() ? QString() : noWord;
            EXPECT_EQ(messageOf([&] { EXPECT_EQ(edits.addEntry(blank, definition), -1); }),
                      refusal);
            EXPECT_EQ(messageOf([&] { EXPECT_EQ(edits.editEntry(0, blank, definition), -1); }),
                      refusal);
            EXPECT_EQ(messageOf([&] { edits.addNewWord(blank, definition, true, false); }),
                      refusal);
        }
    }
    EXPECT_EQ(readWholeFile(path), before);
    EXPECT_EQ(words(list.DatabaseBox), QStringList({ "CAT" }));

    // A 13-letter word and a 125-character definition. The checks below show the word cut to its
    // first 11 letters and the definition cut to DefinitionLength.
    edits.addEntry(QStringLiteral("EXTRAORDINARY"), QString(120 + 5, QLatin1Char('d')));
    const QList<WordRecord> back = readBack(path);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].Word, QStringLiteral("EXTRAORDINA"));
    EXPECT_EQ(back[1].Definition.size(), WordRecord::DefinitionLength);
    EXPECT_TRUE(words(list.DatabaseBox).contains(QStringLiteral("EXTRAORDINA")));
}

// A letter that code page 1252 lacks would be stored as '?': every edit
// that writes a record refuses it by name, before a text is cut to its
// field, and writes nothing to either list.
TEST_F(ListEditsTest, LettersAListCannotHoldAreRefusedByName)
{
    const QString source = openList("SRC.DAT", { rec("CAT", "a pet") });
    const QString dest = home.file("D.DAT");
    edits.openDest(dest);
    edits.refreshBoxes();
    // Gives the destination one known entry so the checks below can see that no refused edit
    // touched it.
    edits.addNewWord(QStringLiteral("GNU"), QStringLiteral("horned"), false, true);
    const QByteArray sourceBytes = readWholeFile(source);
    const QByteArray destBytes = readWholeFile(dest);

    // Four writing edits by five texts give twenty cases, and each must refuse the same way and
    // leave both files and all three boxes as they were.
    const struct
    {
        const char *edit;
        std::function<void(const QString &, const QString &)> write;
    } edits_[] = {
        { "add", [&](const QString &w, const QString &d) { edits.addEntry(w, d); } },
        { "edit", [&](const QString &w, const QString &d) { edits.editEntry(0, w, d); } },
        { "new word for the source",
          [&](const QString &w, const QString &d) { edits.addNewWord(w, d, true, false); } },
        { "new word for the destination",
          [&](const QString &w, const QString &d) { edits.addNewWord(w, d, false, true); } },
    };
    const struct
    {
        const char *name;
        QString word;
        QString definition;
        QString letters;
    } texts[] = {
        { "word and definition", QStringLiteral("\u0141odz"),
          QStringLiteral("city \u20AC \u0151 end"), QStringLiteral("\u0141 \u0151") },
        { "past the end of the word's field", QStringLiteral("ABCDEFGHIJK\u0141"),
          QStringLiteral("long"), QStringLiteral("\u0141") },
        { "past the end of the definition's field", QStringLiteral("YAK"),
          QString(WordRecord::DefinitionLength, QLatin1Char('d')) + QStringLiteral("\u2264"),
          QStringLiteral("\u2264") },
        { "invisible ones by their code", QStringLiteral("A\tB"),
          QStringLiteral("x\u0080y\U0001F600"), QStringLiteral("U+0080 \U0001F600 U+0009") },
        // Code page 1252 keeps these as bytes it leaves undefined; they would
        // print as nothing.
        { "C1 controls the code page keeps", QStringLiteral("Z\u0081ed"),
          QStringLiteral("a\u009Db\u008Fc\u0090d\u008De"),
          QStringLiteral("U+0081 U+009D U+008F U+0090 U+008D") },
    };
    // The boxes are compared after every case, so a refused edit that left a box changed would be
    // caught in the case that did it.
    for (const auto &e : edits_) {
        for (const auto &t : texts) {
            SCOPED_TRACE(std::string(e.edit) + ", " + t.name);
            EXPECT_EQ(messageOf([&] { e.write(t.word, t.definition); }),
                      QStringLiteral("A word list has no place for these letters:\n%1\nChange "
                                     "them; nothing has been written.")
                          .arg(t.letters));
            EXPECT_EQ(readWholeFile(source), sourceBytes);
            EXPECT_EQ(readWholeFile(dest), destBytes);
            EXPECT_EQ(words(list.DatabaseBox), QStringList({ "CAT" }));
            EXPECT_EQ(words(edits.sourceBox), QStringList({ "CAT" }));
            EXPECT_EQ(words(edits.destBox), QStringList({ "GNU" }));
        }
    }

    // The euro sign and the other letters code page 1252 has are kept.
    edits.addEntry(QStringLiteral("\u20ACuro"),
                   QStringLiteral("caf\u00E9 \u0152uvre \u2013 \u201Cok\u201D"));
    expectRecords(source,
                  { rec("CAT", "a pet"),
                    rec(QStringLiteral("\u20ACuro"),
                        QStringLiteral("caf\u00E9 \u0152uvre \u2013 \u201Cok\u201D")) });
    // In code page 1252 the euro sign is the single byte 0x80, so the stored word starts with that
    // byte where the second record begins.
    EXPECT_EQ(readWholeFile(source).mid(WordRecord::Size, 4), QByteArray("\x80uro"));
}

TEST_F(ListEditsTest, DeletingTheOnlyEntryLeavesNothingSelected)
{
    openList("L.DAT", { rec("CAT", "a pet") });
    // With nothing left to select, deleteEntry returns -1, and the box's current index is -1 too.
    EXPECT_EQ(edits.deleteEntry(0), -1);
    EXPECT_TRUE(list.DatabaseBox.isEmpty());
    EXPECT_EQ(list.DatabaseBox.currentIndex(), -1);
}

TEST_F(ListEditsTest, TransferCopiesRecordsUnchangedAndCompactsTheDestination)
{
    const QString source
        = openList("SRC.DAT", { rec("CAT", "a pet"), rec("DOG", "barks"), rec("EMU", "runs") });
    const QString dest = home.file("NEW.DAT");
    // openDest returns false when it had to create the file, and true when the file already
    // existed, as the later test of new lists shows.
    EXPECT_FALSE(edits.openDest(dest)); // did not exist: made empty
    EXPECT_TRUE(QFileInfo(dest).isFile());
    edits.refreshBoxes();

    const int dog = Letterloom1::FindWordInBox(QStringLiteral("dog"), edits.sourceBox);
    edits.transfer(dog);
    // The same source index is used twice; transfer does not check the destination for a
    // duplicate.
    edits.transfer(dog); // a word transferred twice gives two records
    const int emu = Letterloom1::FindWordInBox(QStringLiteral("emu"), edits.sourceBox);
    edits.transfer(emu);
    EXPECT_EQ(words(edits.destBox), QStringList({ "DOG", "DOG", "EMU" }));
    // Index 0 of the sorted destination box is the first DOG, and the record listing shows that
    // only its flag was set.
    edits.deleteDestEntry(0);
    expectRecords(dest, { rec("DOG", "barks", true), rec("DOG", "barks"), rec("EMU", "runs") });
    const QByteArray beforeSave = readWholeFile(dest);
    const QByteArray sourceBytes = readWholeFile(source);

    ASSERT_TRUE(edits.leaveTransfer());
    expectRecords(dest, { rec("DOG", "barks"), rec("EMU", "runs") });
    // The backup keeps the destination as it was opened: new, so empty.
    ASSERT_EQ(beforeSave.size(), 3 * WordRecord::Size);
    EXPECT_TRUE(QFileInfo::exists(home.file("DESTFILE.BAK")));
    EXPECT_EQ(readWholeFile(home.file("DESTFILE.BAK")), QByteArray());
    EXPECT_EQ(readWholeFile(source), sourceBytes);
    // Two entries: the destination is now the current list.
    EXPECT_EQ(list.ListPath, dest);
    EXPECT_TRUE(list.DestPath.isEmpty());
    EXPECT_EQ(list.WordCount, 2);
}

TEST_F(ListEditsTest, LeavingWithOneDestinationEntryKeepsTheSource)
{
    const QString source = openList("SRC.DAT", { rec("CAT", "a pet"), rec("DOG", "barks") });
    edits.openDest(home.file("ONE.DAT"));
    edits.refreshBoxes();
    edits.transfer(0);
    ASSERT_TRUE(edits.leaveTransfer());
    EXPECT_EQ(list.ListPath, source);
    EXPECT_EQ(list.WordCount, 2);
    expectRecords(home.file("ONE.DAT"), { rec("CAT", "a pet") });

    // Shown again, the editor reopens the destination.
    edits.refreshBoxes();
    EXPECT_EQ(words(edits.destBox), QStringList({ "CAT" }));
    EXPECT_EQ(words(edits.sourceBox), QStringList({ "CAT", "DOG" }));
}

// A FIFO would hold the editor until some writer came, a device would
// never end: neither becomes the destination.
TEST_F(ListEditsTest, OnlyARegularFileIsADestination)
{
    openList("SRC.DAT", { rec("CAT", "a pet") });
    const QString fifo = home.file("FIFO.DAT");
    const QString zero = home.file("ZERO.DAT");
    ASSERT_TRUE(makeFifo(fifo));
    ASSERT_TRUE(makeZeroLink(zero));
    // Held in scope for the whole loop over the FIFO and the device link.
    const FifoReleaser releaser({ fifo });
    for (const QString &name : { fifo, zero }) {
        SCOPED_TRACE(name.toStdString());
        // Both kinds of file are refused with the same message, and the checks after it show no
        // destination path or open file is left behind.
        EXPECT_EQ(messageOf([&] { edits.openDest(name); }),
                  name + QStringLiteral(" cannot be opened: Not a regular file"));
        EXPECT_TRUE(list.DestPath.isEmpty());
        EXPECT_FALSE(list.DestFile.isOpen());
    }
}

// A file that says it is empty may still read without end (files under
// /proc do): no list reader takes more than the bound of it.
TEST_F(ListEditsTest, AFileThatNeverEndsIsNoList)
{
    const QString endless = home.file("ENDLESS.DAT");
    if (!makeEndlessLink(endless))
        GTEST_SKIP() << "no endless file of size 0 to read here";
    // The bound is 256 shifted left by 20, that is 268,435,456 bytes, printed with %L1 in the
    // locale's digit grouping.
    const QString tooLarge
        = QStringLiteral("File too large (more than %L1 bytes)").arg(qint64(256) << 20);
    const struct
    {
        const char *reader;
        std::function<void()> open;
    } readers[] = {
        { "the current list", [&] { edits.openSource(endless); } },
        { "the transfer editor's destination", [&] { edits.openDest(endless); } },
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.reader);
        // Both readers give the same message, and neither leaves a source path, a destination path
        // or an open destination file.
        EXPECT_EQ(messageOf(reader.open), endless + " cannot be read: " + tooLarge);
        EXPECT_TRUE(list.ListPath.isEmpty());
        EXPECT_TRUE(list.DestPath.isEmpty());
        EXPECT_FALSE(list.DestFile.isOpen());
    }
}

TEST_F(ListEditsTest, SameFileUnderAnotherNameIsRefusedAsDestinationAndSource)
{
    const QString source = openList("SRC.DAT", { rec("CAT", "a pet") });
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(source, home.file("LINK.DAT")));
    // POSIX link() returns 0 on success, so the hard link HARD.DAT shares the source's file.
    ASSERT_EQ(::link(QFile::encodeName(source).constData(),
                     QFile::encodeName(home.file("HARD.DAT")).constData()),
              0);
    // Under its own name the message stands alone; under another it says
    // why the two names count as one.
    const auto refusal = [](const char *message, const QString &name, const QString &open) {
        // Added only when the name tried differs from the open path as text. "sub/../SRC.DAT"
        // differs as text, so it gets the explanation even though it resolves to the same path.
        const QString why = QStringLiteral(" Both names, %1 and %2, lead to the same file.");
        return QLatin1String(message) + (name == open ? QString() : why.arg(name, open));
    };
    const char *const differentDest
        = "Destination file name must be different than source file name.";
    const char *const differentSource
        = "Source file name must be different than destination file name.";
    // Four names for one file: the path itself, a path through sub/.., a symbolic link and a hard
    // link.
    const QString names[]
        = { source, home.file("sub/../SRC.DAT"), home.file("LINK.DAT"), home.file("HARD.DAT") };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(messageOf([&] { edits.openDest(name); }), refusal(differentDest, name, source));
        EXPECT_TRUE(list.DestPath.isEmpty());
        EXPECT_FALSE(list.DestFile.isOpen());
    }
    const QByteArray sourceBytes = readWholeFile(source);

    // And the other way: the destination as the source.
    const QString dest = home.file("DEST.DAT");
    edits.openDest(dest);
    ASSERT_EQ(::link(QFile::encodeName(dest).constData(),
                     QFile::encodeName(home.file("HARDDEST.DAT")).constData()),
              0);
    for (const QString &name : { dest, home.file("sub/../DEST.DAT"), home.file("HARDDEST.DAT") }) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(messageOf([&] { edits.openSource(name); }), refusal(differentSource, name, dest));
        EXPECT_TRUE(list.ListPath.isEmpty());
        EXPECT_EQ(list.DestPath, dest);
        // A new list is the source of later transfers: the same refusal.
        EXPECT_EQ(messageOf([&] { edits.createList(name); }), refusal(differentSource, name, dest));
        EXPECT_TRUE(list.ListPath.isEmpty());
    }
    EXPECT_EQ(readWholeFile(source), sourceBytes);
}

TEST_F(ListEditsTest, TransferNeedsBothLists)
{
    openList("SRC.DAT", { rec("CAT", "a pet") });
    edits.refreshBoxes();
    EXPECT_EQ(messageOf([&] { edits.transfer(0); }),
              QStringLiteral("You must select a destination word list."));
    edits.openDest(home.file("D.DAT"));
    // An empty name clears the current source while the destination stays open.
    edits.openSource(QString());
    EXPECT_EQ(messageOf([&] { edits.transfer(0); }),
              QStringLiteral("You must select a source word list."));
    // Neither refused transfer wrote anything to the destination, which was created empty.
    EXPECT_EQ(QFileInfo(home.file("D.DAT")).size(), 0);
}

TEST_F(ListEditsTest, NewWordGoesToTheChosenLists)
{
    const QString source = openList("SRC.DAT", { rec("CAT", "a pet") });
    const QString dest = home.file("D.DAT");
    edits.openDest(dest);
    edits.refreshBoxes();
    // The last two arguments choose the source and the destination, so YAK goes to both lists and
    // GNU only to the destination.
    edits.addNewWord(QStringLiteral("YAK"), QStringLiteral("hairy"), true, true);
    edits.addNewWord(QStringLiteral("GNU"), QStringLiteral("horned"), false, true);
    expectRecords(source, { rec("CAT", "a pet"), rec("YAK", "hairy") });
    expectRecords(dest, { rec("YAK", "hairy"), rec("GNU", "horned") });
    EXPECT_EQ(words(edits.sourceBox), QStringList({ "CAT", "YAK" }));
    EXPECT_EQ(words(list.DatabaseBox), QStringList({ "CAT", "YAK" }));
    // The destination box is sorted, so GNU comes before YAK although YAK was written first.
    EXPECT_EQ(words(edits.destBox), QStringList({ "GNU", "YAK" }));
}

TEST_F(ListEditsTest, NewListNeverTruncatesAnExistingFile)
{
    const QString existing = writeList("OLD.DAT", datBytes({ rec("CAT", "a pet") }));
    const QByteArray bytes = readWholeFile(existing);
    // An existing file is opened and loaded, not emptied, and createList returns true.
    EXPECT_TRUE(edits.createList(existing));
    EXPECT_EQ(readWholeFile(existing), bytes);
    EXPECT_EQ(list.WordCount, 1);

    const QString fresh = home.file("FRESH.DAT");
    // A new name makes an empty file, returns false, and that file becomes the current list.
    EXPECT_FALSE(edits.createList(fresh));
    EXPECT_EQ(list.ListPath, fresh);
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
    EXPECT_EQ(messageOf([&] { edits.createList(QString()); }),
              QStringLiteral("You must enter the name for the new file."));

    EXPECT_TRUE(edits.openDest(existing));
    EXPECT_EQ(readWholeFile(existing), bytes);
    EXPECT_EQ(words(edits.destBox), QStringList({ "CAT" }));
}

TEST_F(ListEditsTest, AFailedSaveLeavesTheListByteIdentical)
{
    const QString path = openList("L.DAT", { rec("CAT", "a pet"), rec("DOG", "barks") });
    edits.deleteEntry(0);
    const QByteArray before = readWholeFile(path);
    // A folder where the backup must go: the backup cannot be written.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("DATABASE.BAK")));
    platform::ScopedNotices notices;
    EXPECT_FALSE(edits.leaveEditor());
    EXPECT_EQ(readWholeFile(path), before);
    // The failure is reported once, as a notice, and not by a thrown error, so leaveEditor returns
    // false.
    ASSERT_EQ(notices.notices().size(), 1);
    EXPECT_TRUE(notices.texts().first().contains(QStringLiteral("Letterloom1 - SaveDatabase")));
}

// A disk that fills up inside a record: the message gives the system's
// reason, not none.
TEST_F(ListEditsTest, ARecordTheDiskTakesInPartIsReportedWithTheReason)
{
    const QString path = openList("L.DAT", { rec("CAT", "a pet") });
    QString message;
    {
        // The size limit stops the append 50 bytes past the file's current end, and it is lifted
        // when full leaves this block, before the message is checked.
        FileSizeLimit full(rlim_t(readWholeFile(path).size() + 50));
        message
            = messageOf([this] { edits.addEntry(QStringLiteral("OX"), QStringLiteral("pulls")); });
    }
    // strerror(EFBIG) is the system's text for a file too large, so the message must end with the
    // reason the write failed.
    EXPECT_TRUE(message.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << message.toStdString();
}

TEST_F(ListEditsTest, DamagedDestinationIsRefusedAndLeftAlone)
{
    openList("SRC.DAT", { rec("CAT", "a pet") });
    QByteArray damaged = datBytes({ rec("DOG", "barks") });
    // The written byte sits two bytes before the end of the first record, in its flag.
    damaged[WordRecord::Size - 2] = 7; // neither live nor deleted
    const QString dest = writeList("BAD.DAT", damaged);
    EXPECT_TRUE(messageOf([&] { edits.openDest(dest); }).contains(QStringLiteral("damaged")));
    EXPECT_TRUE(list.DestPath.isEmpty());
    EXPECT_FALSE(list.DestFile.isOpen());
    // Refusing the file leaves its bytes as they were.
    EXPECT_EQ(readWholeFile(dest), damaged);
}

// A list whose last record the file holds only in part: a new entry goes
// after every record in use. A last record whole but for its flag is one,
// and gets its flag as it reads; one that lacks part of its texts is left
// out and written over. As a destination the list opens with the records it
// holds whole and says when one is left out. Either way the backup keeps
// the file as it was opened.
TEST_F(ListEditsTest, AListDamagedAtItsEndTakesNewEntriesAfterTheRecordsInUse)
{
    const QByteArray whole = datBytes({ rec("CAT", "a pet"), rec("DOG", "barks") });
    const QByteArray emu = rec("EMU", "runs").encode();
    const QByteArray deletedEmu = rec("EMU", "runs", true).encode();
    const struct
    {
        const char *name;
        // Each case appends part or all of a third record to two whole ones; kept says what the
        // list must hold for that record afterwards.
        QByteArray last; // what the file holds of its last record
        QByteArray kept; // that record as it stays in the list; empty: left out
        QStringList words; // the live words of the destination box
    } cases[] = {
        { "one byte of a record", deletedEmu.left(1), {}, { "CAT", "DOG" } },
        { "half a definition", deletedEmu.left(70), {}, { "CAT", "DOG" } },
        { "the last byte of the definition missing", emu.chopped(3), {}, { "CAT", "DOG" } },
        { "deleted, flag cut after its first byte",
          deletedEmu.chopped(1),
          deletedEmu,
          { "CAT", "DOG" } },
        { "live, flag cut after its first byte", emu.chopped(1), emu, { "CAT", "DOG", "EMU" } },
        { "no flag", deletedEmu.chopped(2), emu, { "CAT", "DOG", "EMU" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same cut file is used first as the current list and then as a transfer destination.
        const QByteArray cut = whole + c.last;
        const bool leftOut = c.kept.isEmpty();
        platform::ScopedNotices notices;

        list.ListPath = writeList("CUT.DAT", cut);
        ASSERT_TRUE(list.LoadWordList());
        edits.addEntry(QStringLiteral("OX"), QStringLiteral("pulls"));
        // The new record follows the kept record, or takes the place of the part left out, so the
        // file ends right after OX.
        EXPECT_EQ(readWholeFile(list.ListPath), whole + c.kept + rec("OX", "pulls").encode());
        ASSERT_TRUE(edits.leaveEditor());
        EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), cut);
        // Closing here lets the same path be written and loaded again in the next case.
        list.closeCurrentList();

        openList("SRC.DAT", { rec("ANT", "small") });
        const QString dest = writeList("DEST.DAT", cut);
        EXPECT_TRUE(edits.openDest(dest));
        EXPECT_EQ(words(edits.destBox), c.words);
        EXPECT_EQ(readWholeFile(dest), cut);
        edits.refreshBoxes();
        edits.transfer(0);
        EXPECT_EQ(readWholeFile(dest), whole + c.kept + rec("ANT", "small").encode());
        ASSERT_TRUE(edits.leaveTransfer());
        EXPECT_EQ(readWholeFile(home.file("DESTFILE.BAK")), cut);
        // Notices come only when the last record is left out: one for the current list and one for
        // the destination, which passes true. The missing count is Size minus the bytes present;
        // for "one byte of a record" it is Size - 1.
        const QStringList expected = leftOut
            ? QStringList({ Letterloom1::damagedEndMessage(home.file("CUT.DAT"),
                                                           WordRecord::Size - int(c.last.size())),
                            Letterloom1::damagedEndMessage(
                                dest, WordRecord::Size - int(c.last.size()), true) })
            : QStringList();
        EXPECT_EQ(notices.texts(), expected);
        list.closeCurrentList();
        // The destination is closed and its path cleared, so the next case starts with no
        // destination.
        list.CloseWordList(list.DestPath, list.DestFile);
        list.DestPath.clear();
    }
}

// Every prefix of a destination, and seeded random damage to it, opens
// with the live words of its whole records or is refused as a failure of
// the file; the file stays as it was.
TEST_F(ListEditsTest, DestinationsCutOrDamagedNeverCrash)
{
    openList("SRC.DAT", { rec("ANT", "small") });
    const QByteArray good
        = datBytes({ rec("CAT", "a pet"), rec("HORSE", "rides", true), rec("DOG", "barks") });
    platform::ScopedNotices notices;
    auto check = [this](const QByteArray &bytes) {
        const QString dest = writeList("DEST.DAT", bytes);
        try {
            edits.openDest(dest);
            // The box can hold no more entries than the file has records in use; deleted and
            // left-out records only lower the count.
            EXPECT_LE(edits.destBox.count(), WordRecord::usedRecords(bytes.size()));
        } catch (const ListFailure &failure) {
            EXPECT_FALSE(failure.message().isEmpty());
            EXPECT_TRUE(list.DestPath.isEmpty());
        }
        EXPECT_EQ(readWholeFile(dest), bytes);
        list.CloseWordList(list.DestPath, list.DestFile);
        list.DestPath.clear();
        return words(edits.destBox);
    };
    // The live words of the records in use; HORSE, deleted, reads as live
    // once its flag is gone.
    const QStringList live[] = { {}, { "CAT" }, { "CAT" }, { "CAT", "DOG" } };
    // Tries every prefix length from empty to the whole file, so every place a record can be cut
    // is covered.
    for (int size = 0; size <= good.size(); ++size) {
        SCOPED_TRACE(size);
        // usedRecords gives 0 to 3 for the prefixes of this three-record file, and that picks the
        // live words expected.
        QStringList expected = live[WordRecord::usedRecords(size)];
        // At this one size the expected words include HORSE, as the comment above the table says.
        if (size == WordRecord::Size + 131)
            expected = QStringList({ "CAT", "HORSE" });
        EXPECT_EQ(check(good.left(size)), expected);
    }
    // A fixed seed makes the 200 rounds the same on every run, so a failing round can be repeated.
    QRandomGenerator random(2024);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = good.left(random.bounded(int(good.size()) + 1));
        // Overwrites up to three random bytes with random values; an empty prefix is left as it
        // is.
        for (int n = random.bounded(4); n > 0 && !bytes.isEmpty(); --n)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        check(bytes);
    }
}

TEST_F(ListEditsTest, LoadingAListWithdrawsTheGeneratedResults)
{
    openList("L.DAT", { rec("CAT", "a pet") });
    // Marks results as generated so the test can see the reload clear them: the count, the puzzle
    // grid and the definition order.
    list.PuzzleWordCount = 1;
    list.PuzzleArray = { { PuzzleCell {} } };
    list.DefinitionOrder = { 0 };
    ASSERT_TRUE(list.LoadWordList());
    EXPECT_EQ(list.PuzzleWordCount, 0);
    EXPECT_TRUE(list.PuzzleArray.isEmpty());
    EXPECT_TRUE(list.DefinitionOrder.isEmpty());
}

} // namespace
