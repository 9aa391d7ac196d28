/*
 * Tests TClueDatabase against hand-built database files in a temporary home: each test writes a
 * CLUES.CDB, constructs the database, which reads or builds CLUES.IND beside it, and then checks
 * look-ups, the index bytes, merges and error reports. Helpers turn strings into the index's
 * little-endian layout and turn TStringList contents into vectors that gtest can compare. Several
 * tests steer the index through file modification times, dating it as old as or older than the
 * database to choose between reading it and rebuilding it. Two randomized tests run many rounds:
 * one checks that any index taken stays inside the database, the other checks MergeClues against
 * an in-memory multimap model.
 */
#include "testutil.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/words/stringlist.h"
#include "gridwright/words/strings.h"

#include "platform/error.h"
#include "platform/notice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace {

// Encodes a 32-bit value as four little-endian bytes, the form of the index's count, offsets and
// sizes; le32(4) gives 04 00 00 00.
QByteArray le32(std::int32_t value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    return QByteArray(bytes, 4);
}

// One index entry is a length byte, the key, then the block's offset and size, so a
// three-character key makes a 12-byte entry and a two-character key such as "A " an 11-byte one.
QByteArray indexEntry(const char *key, std::int32_t offset, std::int32_t size)
{
    return char(qstrlen(key)) + QByteArray(key) + le32(offset) + le32(size);
}

// A leading line without a blank, a block with an LF-only line end, an
// unkeyed line inside a block and a last line without a line end.
const QByteArray fixtureDatabase = "HEADER\r\n" // 0, 8 bytes
                                   "A Article\r\n" // 8, 11
                                   "A Vowel\n" // 19, 8
                                   "AB Abbr\r\n" // 27, 9
                                   "ABC Letters\r\n" // 36, 13
                                   "ABCDE First five\r\n" // 49, 18
                                   "ORBIT Path of a planet (5) \\(astronomy)\r\n" // 67, 41
                                   "NOTE\r\n" // 108, 6
                                   "ORBITAL Of an orbit"; // 114, 19: 133 in all

// Each block starts at the first line of its key and runs to the next block. "ABC" covers the ABC
// and ABCDE lines, 13 + 18 = 31 bytes, and "ORB" takes the unkeyed NOTE line with it, 41 + 6 + 19
// = 66 bytes, so 67 + 66 ends at 133. HEADER lies before any block and has no entry.
QByteArray fixtureIndex()
{
    return le32(4) + indexEntry("A ", 8, 19) + indexEntry("AB ", 27, 9) + indexEntry("ABC", 36, 31)
        + indexEntry("ORB", 67, 66);
}

std::vector<std::string> items(const TStrings &list)
{
    std::vector<std::string> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list.Get(i));
    return result;
}

TStringList listOf(const std::vector<std::string> &lines)
{
    TStringList list;
    for (const std::string &line : lines)
        list.Add(line);
    return list;
}

// Also checks that GetClues returns the number of clues it put in the list.
std::vector<std::string> cluesOf(TClueDatabase &db, const std::string &word)
{
    TStringList clues;
    const int n = db.GetClues(word, clues);
    EXPECT_EQ(n, clues.Count());
    return items(clues);
}

// Used to make an index exactly as old as its database, or older, which decides whether it is read
// or rebuilt. An ASSERT here only returns from this helper, not from the calling test.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Each test gets a fresh TempHome; cdb writes bytes under a name in it, CLUES.CDB by default, so
// the index lands beside it as CLUES.IND.
class ClueDatabaseTest : public ::testing::Test
{
protected:
    QString cdb(const QByteArray &bytes, const QString &name = QStringLiteral("CLUES.CDB"))
    {
        const QString path = home.file(name);
        EXPECT_TRUE(writeWholeFile(path, bytes));
        return path;
    }

    // Sorted, so tests can compare against a fixed list and show that a merge leaves no temporary
    // or extra file behind.
    QStringList filesInHome() const
    {
        QStringList names = QDir(home.path()).entryList(QDir::Files);
        names.sort();
        return names;
    }

    TempHome home;
};

TEST_F(ClueDatabaseTest, IndexFileMatchesTheLayoutByteForByte)
{
    ASSERT_EQ(fixtureDatabase.size(), 133);
    TClueDatabase db(cdb(fixtureDatabase));
    EXPECT_TRUE(db.isValid());
    // Comparing whole files checks the count, every key's length byte and every offset and size at
    // once.
    EXPECT_EQ(readWholeFile(home.file(QStringLiteral("CLUES.IND"))), fixtureIndex());
    ASSERT_EQ(db.Index().size(), 4u);
    // The ABC block starts at byte 36 and spans its two lines, 13 + 18 = 31 bytes.
    EXPECT_EQ(db.Index()[2].Key, "ABC");
    EXPECT_EQ(db.Index()[2].Starter.Offset, 36);
    EXPECT_EQ(db.Index()[2].Starter.Size, 31);
}

TEST_F(ClueDatabaseTest, EmptyDatabaseHasAnEmptyIndex)
{
    TClueDatabase db(cdb(QByteArray()));
    EXPECT_TRUE(db.Index().empty());
    // Even an empty database gets an index file, holding only a count of zero.
    EXPECT_EQ(readWholeFile(home.file(QStringLiteral("CLUES.IND"))), le32(0));
    EXPECT_TRUE(cluesOf(db, "A").empty());
}

TEST_F(ClueDatabaseTest, MissingDatabaseCannotBeOpened)
{
    EXPECT_THROW(TClueDatabase(home.file(QStringLiteral("NONE.CDB"))), platform::Error);
}

// A FIFO or a device named as a database, as the database to merge or in
// place of the index is refused at once: the FIFO would wait for a writer,
// the device never ends.
TEST_F(ClueDatabaseTest, OnlyRegularFilesAreRead)
{
    const QString fifo = home.file("FIFO.CDB");
    const QString zero = home.file("ZERO.CDB");
    ASSERT_TRUE(makeFifo(fifo));
    ASSERT_TRUE(makeZeroLink(zero));
    ASSERT_TRUE(makeFifo(home.file("CLUES.IND")));
    const FifoReleaser releaser({ fifo, home.file("CLUES.IND") });
    EXPECT_THROW(TClueDatabase { fifo }, platform::Error);
    EXPECT_THROW(TClueDatabase { zero }, platform::Error);
    // The index is made anew in place of the FIFO.
    const QString path = cdb(fixtureDatabase);
    TClueDatabase db(path);
    EXPECT_EQ(readWholeFile(home.file(QStringLiteral("CLUES.IND"))), fixtureIndex());
    // Merging from either special file throws and leaves the database bytes as they were.
    for (const QString &other : { fifo, zero }) {
        EXPECT_THROW(db.MergeDatabase(other), platform::Error);
        EXPECT_EQ(readWholeFile(path), fixtureDatabase);
    }
}

TEST_F(ClueDatabaseTest, LookUps)
{
    TClueDatabase db(cdb(fixtureDatabase));
    // ABCD falls in the ABC block but has no line of its own; NOTE and HEADER have no blank, so
    // neither names an answer.
    const struct
    {
        std::string word;
        std::vector<std::string> clues;
    } cases[] = {
        { "A", { "Article", "Vowel" } },
        { "AB", { "Abbr" } },
        { "ABC", { "Letters" } },
        { "ABCDE", { "First five" } },
        { "ABCD", {} },
        { "ORBIT", { "Path of a planet (5) \\(astronomy)" } },
        { "ORBITAL", { "Of an orbit" } },
        // Stored in capitals, asked for in another case: found when nothing
        // matches exactly.
        { "orbit", { "Path of a planet (5) \\(astronomy)" } },
        { "NOTE", {} },
        { "HEADER", {} },
        { "ZZZ", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(cluesOf(db, c.word), c.clues) << c.word;

    TStringList lines;
    lines.Add("untouched");
    QFile file(db.FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // GetStartClues reads a whole block by its three-character key from an already open file: for
    // a key with no block it returns 0 and leaves the list as it was, while for ORB it replaces
    // the list with all three lines of the block, NOTE included, unsplit.
    EXPECT_EQ(db.GetStartClues("ZZZ", lines, file), 0);
    EXPECT_EQ(items(lines), std::vector<std::string> { "untouched" });
    EXPECT_EQ(db.GetStartClues("ORB", lines, file), 3);
    EXPECT_EQ(items(lines),
              (std::vector<std::string> { "ORBIT Path of a planet (5) \\(astronomy)", "NOTE",
                                          "ORBITAL Of an orbit" }));
}

TEST_F(ClueDatabaseTest, ExactKeyComesBeforeAFoldedOne)
{
    // Capitals sort before small letters, so these lines are in order and form three one-line
    // blocks with keys ORB, Orb and orb.
    TClueDatabase db(cdb("ORBIT Upper\r\nOrbit Mixed\r\norbit lower\r\n"));
    EXPECT_EQ(cluesOf(db, "ORBIT"), std::vector<std::string> { "Upper" });
    EXPECT_EQ(cluesOf(db, "orbit"), std::vector<std::string> { "lower" });
    // No key "ORb": the first key equal but for case serves.
    EXPECT_EQ(cluesOf(db, "ORbit"), std::vector<std::string> { "Upper" });
}

TEST_F(ClueDatabaseTest, OrderError)
{
    // The key of AB is "AB ", whose blank sorts before the D of ABD, so the third line breaks the
    // order and the index stops there; ABE is never indexed.
    const QByteArray bytes = "ABC x\r\nABD y\r\nAB z\r\nABE w\r\n";
    platform::ScopedNotices notices;
    TClueDatabase db(cdb(bytes));
    ASSERT_EQ(notices.notices().size(), 1);
    EXPECT_TRUE(notices.notices()[0].text.endsWith(QStringLiteral("AB is in the wrong order.")));
    EXPECT_EQ(notices.notices()[0].caption, QStringLiteral("Database Error"));
    EXPECT_EQ(notices.notices()[0].icon, platform::NoticeIcon::Critical);
    EXPECT_FALSE(db.isValid());
    // An invalid database writes no index file.
    EXPECT_FALSE(QFile::exists(db.IndexFileName()));

    // Reading still works for the blocks before the bad line.
    ASSERT_EQ(db.Index().size(), 2u);
    // The ABD block is its single 7-byte line "ABD y\r\n" at offset 7; the bad line is not added
    // to it.
    EXPECT_EQ(db.Index()[1].Starter.Size, 7);
    EXPECT_EQ(cluesOf(db, "ABD"), std::vector<std::string> { "y" });

    // Every change is refused and names the line.
    const TStringList added = listOf({ "ABC new" });
    const TStringList none;
    try {
        db.MergeClues(added, none, true);
        ADD_FAILURE() << "merged into an invalid database";
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("AB is in the wrong order.")));
    }
    const QString other = cdb("ABC q\r\n", QStringLiteral("OTHER.CDB"));
    EXPECT_THROW(db.MergeDatabase(other), platform::Error);
    // After both refused merges the file still holds its original bytes.
    EXPECT_EQ(readWholeFile(db.FileName), bytes);
}

TEST_F(ClueDatabaseTest, ShortAnswersSortBeforeLongerOnes)
{
    platform::ScopedNotices notices;
    // Keys "A ", "AB " and "ABC" ascend because a blank sorts before any letter.
    TClueDatabase db(cdb("A x\r\nAB y\r\nABC z\r\n"));
    EXPECT_TRUE(db.isValid());
    EXPECT_TRUE(notices.notices().isEmpty());
}

// The index file is a cache: when it is older than the database, or does
// not fit it in any way, it is rebuilt from the database.
TEST_F(ClueDatabaseTest, StaleOrDamagedIndexIsRebuilt)
{
    const QString path = cdb(fixtureDatabase);
    const QString ind = home.file(QStringLiteral("CLUES.IND"));
    const QDateTime when = QFileInfo(path).lastModified();
    const QByteArray good = fixtureIndex();

    // good.mid(4 + 11) drops the count and the 11-byte "A " entry, and 4 + 11 + 12 also drops the
    // 12-byte "AB " entry, so other entries can be spliced in front; good.left(size - 4) drops
    // ORB's size of 66, so 65 and 67 end one byte short of byte 133 or one past it.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } damaged[] = {
        { "empty file", QByteArray() },
        { "count beyond the entries", le32(5) + good.mid(4) },
        { "negative count", le32(-1) + good.mid(4) },
        { "no entries for a file with lines", le32(0) },
        { "key length beyond the end", le32(1) + QByteArray("\x7F", 1) + "A " },
        { "empty key", le32(1) + indexEntry("", 0, 133) },
        { "key that no line has", le32(1) + indexEntry("AB", 0, 133) },
        { "negative offset", le32(4) + indexEntry("A ", -1, 20) + good.mid(4 + 11) },
        { "gap between blocks", le32(4) + indexEntry("A ", 8, 18) + good.mid(4 + 11) },
        { "keys out of order",
          le32(4) + indexEntry("AB ", 8, 19) + indexEntry("A ", 27, 9) + good.mid(4 + 11 + 12) },
        { "last block short of the end", good.left(good.size() - 4) + le32(65) },
        { "last block past the end", good.left(good.size() - 4) + le32(67) },
        { "trailing byte", good + 'x' },
    };
    for (const auto &d : damaged) {
        ASSERT_TRUE(writeWholeFile(ind, d.bytes));
        // Dating the index like the database leaves only its content to cause the rebuild.
        setModified(ind, when);
        TClueDatabase db(path);
        EXPECT_EQ(cluesOf(db, "ORBITAL"), std::vector<std::string> { "Of an orbit" }) << d.name;
        // The rebuilt file must equal the good index byte for byte, not merely yield the right
        // clue.
        EXPECT_EQ(readWholeFile(ind), good) << d.name;
    }

    // A database changed after its index was written.
    const QByteArray changed = fixtureDatabase + "\r\nZZZ New\r\n";
    ASSERT_TRUE(writeWholeFile(path, changed));
    setModified(ind, when);
    // Two seconds later than the index, so the index counts as older than the database.
    setModified(path, when.addSecs(2));
    TClueDatabase db(path);
    EXPECT_EQ(db.Index().back().Key, "ZZZ");
    EXPECT_EQ(cluesOf(db, "ZZZ"), std::vector<std::string> { "New" });
}

TEST_F(ClueDatabaseTest, CurrentIndexFileIsTakenAsItIs)
{
    const QString path = cdb(fixtureDatabase);
    const QString ind = home.file(QStringLiteral("CLUES.IND"));
    // An index that fits the file but not its lines is taken, to show that
    // a current index is read rather than rebuilt; a look-up that finds
    // its block does not begin with its key then rebuilds it.
    const QByteArray fitting = le32(2) + indexEntry("A ", 8, 60) + indexEntry("ORB", 68, 65);
    ASSERT_TRUE(writeWholeFile(ind, fitting));
    setModified(ind, QFileInfo(path).lastModified());
    TClueDatabase db(path);
    ASSERT_EQ(db.Index().size(), 2u);
    EXPECT_EQ(db.Index()[1].Starter.Offset, 68);
    EXPECT_EQ(cluesOf(db, "ORBIT"),
              std::vector<std::string> { "Path of a planet (5) \\(astronomy)" });
    EXPECT_EQ(db.Index().size(), 4u);
    EXPECT_EQ(readWholeFile(ind), fixtureIndex());
}

TEST_F(ClueDatabaseTest, TruncatedIndexAtEveryOffsetIsRebuilt)
{
    const QString path = cdb(fixtureDatabase);
    const QString ind = home.file(QStringLiteral("CLUES.IND"));
    const QDateTime when = QFileInfo(path).lastModified();
    const QByteArray good = fixtureIndex();
    // Every prefix, from zero bytes up to one byte short of the whole, counts as damaged and is
    // replaced by the full index.
    for (qsizetype n = 0; n < good.size(); ++n) {
        ASSERT_TRUE(writeWholeFile(ind, good.left(n)));
        setModified(ind, when);
        TClueDatabase db(path);
        ASSERT_EQ(readWholeFile(ind), good) << "prefix of " << n << " bytes";
    }
}

// Whatever the index file holds, the index taken lies within the database,
// block after block up to its end. Run with WP_SANITIZE=ON to have every
// read checked.
TEST_F(ClueDatabaseTest, FuzzedIndexAndDatabaseFilesNeverCrash)
{
    const QString path = cdb(fixtureDatabase);
    const QString ind = home.file(QStringLiteral("CLUES.IND"));
    QRandomGenerator random(20261214);
    // Makes one to six edits: overwrite a byte with any value, remove one to four bytes, or insert
    // a blank, LF, CR, A or Z, characters that can make or break line ends and keys. It stops
    // early once every byte is gone.
    auto mutate = [&](QByteArray bytes) {
        const int edits = 1 + int(random.bounded(6));
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
            switch (random.bounded(3)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.remove(at, 1 + random.bounded(4));
                break;
            default:
                bytes.insert(at, " \n\rAZ"[random.bounded(5)]);
                break;
            }
        }
        return bytes;
    };
    platform::ScopedNotices notices;
    for (int round = 0; round < 400; ++round) {
        // Odd rounds damage the database under the original's index and even rounds damage the
        // index over the original database; the index is dated like the database, so it is taken
        // as current if it passes the checks.
        const bool damageDatabase = round % 2;
        const QByteArray database = damageDatabase ? mutate(fixtureDatabase) : fixtureDatabase;
        ASSERT_TRUE(writeWholeFile(path, database));
        ASSERT_TRUE(writeWholeFile(ind, damageDatabase ? fixtureIndex() : mutate(fixtureIndex())));
        setModified(ind, QFileInfo(path).lastModified());
        TClueDatabase db(path);
        // The blocks must follow one another from the first offset without gap or overlap, each at
        // least one byte long; only a valid database must have them reach its last byte, because
        // an order error stops the index early.
        qint64 end = db.Index().empty() ? 0 : db.Index().front().Starter.Offset;
        for (const TClueIndexEntry &entry : db.Index()) {
            ASSERT_EQ(entry.Starter.Offset, end);
            ASSERT_GT(entry.Starter.Size, 0);
            end += entry.Starter.Size;
        }
        if (db.isValid() && !db.Index().empty()) {
            ASSERT_EQ(end, database.size());
        }
        // These look-ups have no expected results; they only have to run without crashing.
        for (const char *word : { "A", "AB", "ABC", "ABCDE", "ORBIT", "ORBITAL" })
            cluesOf(db, word);
    }
}

TEST(SplitDatabaseClue, Parts)
{
    const struct
    {
        const char *entry;
        const char *clue;
        const char *format;
        const char *explanation;
    } cases[] = {
        { "Path of a planet (5) \\(astronomy)", "Path of a planet", "5", "astronomy" },
        { "Path of a planet (5)", "Path of a planet", "5", "" },
        { "Path of a planet \\(astronomy)", "Path of a planet", "", "astronomy" },
        { "Plain clue", "Plain clue", "", "" },
        { "Two parts (3,4)", "Two parts", "3,4", "" },
        // The old form of an explanation, in the parentheses of a format.
        { "Old form (\\note)", "Old form", "", "note" },
        { "Both (\\note) \\(new)", "Both", "", "new" },
        // A parenthesis that holds no format stays in the clue.
        { "Bird (informal)", "Bird (informal)", "", "" },
        { "Empty () here", "Empty () here", "", "" },
        { "Open (5 only", "Open (5 only", "", "" },
        // At the very start " \(" is not an explanation.
        { " \\(x)", " \\(x)", "", "" },
        { "Cut \\(", "Cut", "", "" },
        { "", "", "", "" },
    };
    for (const auto &c : cases) {
        // Format and explanation start as "old", so a case that expects empty parts proves they
        // are cleared rather than left untouched.
        std::string format = "old", explanation = "old", clue;
        SplitDatabaseClue(c.entry, format, explanation, clue);
        EXPECT_EQ(clue, c.clue) << c.entry;
        EXPECT_EQ(format, c.format) << c.entry;
        EXPECT_EQ(explanation, c.explanation) << c.entry;
    }
}

TEST(DatabaseKeys, KeysOfLinesAndWords)
{
    // An index key is the first three characters of a line, or the answer and its blank when the
    // answer is shorter; a line without a blank has no key. A word key pads a word the same way,
    // so it equals the key of the word's lines.
    EXPECT_EQ(databaseIndexKey("A x"), "A ");
    EXPECT_EQ(databaseIndexKey("AB x"), "AB ");
    EXPECT_EQ(databaseIndexKey("ABC x"), "ABC");
    EXPECT_EQ(databaseIndexKey("ABCDE x"), "ABC");
    EXPECT_EQ(databaseIndexKey("NOBLANK"), "");
    EXPECT_EQ(databaseWordKey("A"), "A ");
    EXPECT_EQ(databaseWordKey("AB"), "AB ");
    EXPECT_EQ(databaseWordKey("ABC"), "ABC");
    EXPECT_EQ(databaseWordKey("ABCDE"), "ABC");
    // Each CR, LF and tab becomes one blank, so a CR LF pair gives two blanks.
    EXPECT_EQ(databaseLineText("One\r\ntwo\tthree"), "One  two three");
}

// MergeClues against a plain multimap of (answer and blank) to line, whose
// equal keys keep the order in which they were inserted.
class ClueMergeModel
{
public:
    // Removes one line at most: first an exact copy among the lines of its answer, the earliest
    // one inserted; failing that, the first line anywhere with the very same index key that
    // CompareText finds equal. So a line in other letters is removed only when its first three
    // characters match exactly, as "ORBIT ONE" removes "ORBIT one".
    void remove(const std::string &line)
    {
        auto [first, last] = m_lines.equal_range(prefix(line));
        for (auto it = first; it != last; ++it)
            if (it->second == line) {
                m_lines.erase(it);
                return;
            }
        const std::string key = databaseIndexKey(line);
        for (auto it = m_lines.begin(); it != m_lines.end(); ++it)
            if (databaseIndexKey(it->second) == key && CompareText(it->second, line) == 0) {
                m_lines.erase(it);
                return;
            }
    }

    // Any identical line of the answer is dropped and the new copy goes after the answer's
    // remaining lines, since emplace puts an equal key after those already present; a line is
    // never doubled.
    void add(const std::string &line)
    {
        auto [first, last] = m_lines.equal_range(prefix(line));
        for (auto it = first; it != last;)
            it = it->second == line ? m_lines.erase(it) : std::next(it);
        m_lines.emplace(prefix(line), line);
    }

    // Every line with CR LF, in key order: the file MergeClues should produce from a database that
    // started empty.
    QByteArray bytes() const
    {
        QByteArray result;
        for (const auto &[key, line] : m_lines)
            result += QByteArray::fromStdString(line) + "\r\n";
        return result;
    }

    // Lines of the word's exact key; without one, those of the first key
    // that differs only in the case of its letters.
    std::vector<std::string> clues(const std::string &word) const
    {
        const std::string prefix = word + ' ';
        std::string key = databaseWordKey(word);
        // All lines are searched for the exact key first; only without one is the key of the first
        // line that CompareText finds equal adopted, and then a line's prefix must also match
        // under CompareText rather than byte for byte.
        bool exact = false;
        for (const auto &entry : m_lines)
            exact = exact || databaseIndexKey(entry.second) == key;
        if (!exact)
            for (const auto &entry : m_lines)
                if (CompareText(databaseIndexKey(entry.second), key) == 0) {
                    key = databaseIndexKey(entry.second);
                    break;
                }
        std::vector<std::string> result;
        for (const auto &[answer, line] : m_lines) {
            if (databaseIndexKey(line) != key)
                continue;
            // Comparing the first prefix.size() characters with the word and its blank tells ABC
            // from ABCD inside their shared ABC key.
            const std::string start = line.substr(0, prefix.size());
            if (exact ? start == prefix : CompareText(start, prefix) == 0)
                result.push_back(line.substr(prefix.size()));
        }
        return result;
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        for (const auto &entry : m_lines)
            result.push_back(entry.second);
        return result;
    }

private:
    // For a line without a blank, find gives npos, npos + 1 wraps to zero and the prefix is empty.
    static std::string prefix(const std::string &line)
    {
        return line.substr(0, line.find(' ') + 1);
    }

    // Keyed by answer and blank, so std::string order puts ABC before ABCD before ABCDE, as a
    // blank sorts before any letter.
    std::multimap<std::string, std::string> m_lines;
};

TEST_F(ClueDatabaseTest, MergeCluesAgreesWithAMultimapOverRandomEdits)
{
    // Answers share keys (ABC, ABCD, ABCDE and ORB, ORBIT) or differ only in case (ABC, Abc, abc),
    // and texts come in case pairs, so merges reach both the exact and the case-folded paths.
    const std::vector<std::string> answers { "A",     "B",   "AB",  "ABC",   "ABD", "ABCD",
                                             "ABCDE", "abc", "Abc", "ORBIT", "ORB" };
    const std::vector<std::string> texts { "x", "X", "y", "two words", "Path (5)" };
    QRandomGenerator random(4242);
    auto pick = [&](const std::vector<std::string> &from) {
        return from[random.bounded(quint32(from.size()))];
    };
    TClueDatabase db(cdb(QByteArray()));
    ClueMergeModel model;
    for (int round = 0; round < 150; ++round) {
        TStringList added;
        TStringList removed;
        const std::vector<std::string> stored = model.lines();
        const int removals = int(random.bounded(4));
        for (int i = 0; i < removals; ++i) {
            // Three times in four a removal names a line already stored; otherwise it is a random
            // line that may be absent.
            std::string line = !stored.empty() && random.bounded(4)
                ? pick(stored)
                : pick(answers) + ' ' + pick(texts);
            if (random.bounded(5) == 0) // the same line in other letter cases
                for (char &c : line)
                    c = random.bounded(2) ? char(toupper(c)) : char(tolower(c));
            removed.Add(line);
        }
        const int additions = int(random.bounded(5));
        for (int i = 0; i < additions; ++i)
            added.Add(pick(answers) + ' ' + pick(texts));

        const QByteArray beforeMerge = readWholeFile(db.FileName);
        db.MergeClues(added, removed, true);
        // The model applies removals before additions, so a line that is both removed and added in
        // one round ends up stored.
        for (int i = 0; i < removed.Count(); ++i)
            model.remove(removed.Get(i));
        for (int i = 0; i < added.Count(); ++i)
            model.add(added.Get(i));

        // On a mismatch the message shows the file before the merge and both lists, enough to
        // replay the round.
        ASSERT_EQ(readWholeFile(db.FileName), model.bytes())
            << "round " << round << "\nbefore:\n"
            << beforeMerge.toStdString() << "added:\n"
            << ::testing::PrintToString(items(added)) << "\nremoved:\n"
            << ::testing::PrintToString(items(removed));
        for (const std::string &answer : answers)
            ASSERT_EQ(cluesOf(db, answer), model.clues(answer)) << answer << ", round " << round;
        ASSERT_TRUE(db.isValid());
    }
}

TEST_F(ClueDatabaseTest, MergeCluesCases)
{
    const struct
    {
        const char *name;
        QByteArray before;
        std::vector<std::string> added;
        std::vector<std::string> removed;
        QByteArray after;
    } cases[] = {
        { "an identical entry is not doubled",
          "ORBIT Path\r\n",
          { "ORBIT Path" },
          {},
          "ORBIT Path\r\n" },
        { "a new clue goes after the answer's others",
          "ORBIT One\r\nORBIT Two\r\nORBITAL Z\r\n",
          { "ORBIT Three" },
          {},
          "ORBIT One\r\nORBIT Two\r\nORBIT Three\r\nORBITAL Z\r\n" },
        { "removal takes only the first identical line",
          "ORBIT One\r\nORBIT One\r\n",
          {},
          { "ORBIT One" },
          "ORBIT One\r\n" },
        { "removal prefers the exact line",
          "ORBIT one\r\nORBIT One\r\n",
          {},
          { "ORBIT One" },
          "ORBIT one\r\n" },
        { "removal falls back to a line in another case",
          "ORBIT one\r\nORBIT Two\r\n",
          {},
          { "ORBIT ONE" },
          "ORBIT Two\r\n" },
        { "removing an absent line changes nothing",
          "ORBIT One\r\n",
          {},
          { "ORBIT Three" },
          "ORBIT One\r\n" },
        { "lines before the first keyed one are kept",
          "HEADER\r\nORBIT One\r\n",
          { "ABC New" },
          {},
          "HEADER\r\nABC New\r\nORBIT One\r\n" },
        { "untouched blocks keep their LF line ends",
          "ABC One\nORBIT One\n",
          { "ORBIT Two" },
          {},
          "ABC One\nORBIT One\r\nORBIT Two\r\n" },
        { "a last line without a line end gets one",
          "ABC One",
          { "ORBIT One" },
          {},
          "ABC One\r\nORBIT One\r\n" },
        { "into a file of unkeyed lines", "HEADER", { "ABC One" }, {}, "HEADER\r\nABC One\r\n" },
        { "line breaks and tabs in a clue become blanks",
          "",
          { "ORBIT Two\r\nlines\tand tab" },
          {},
          "ORBIT Two  lines and tab\r\n" },
        { "a line without an answer is not stored",
          "ORBIT One\r\n",
          { "NOANSWER" },
          {},
          "ORBIT One\r\n" },
    };
    for (const auto &c : cases) {
        const QString path = cdb(c.before);
        // Removing the index makes each case's database index its own bytes rather than take the
        // index left by the previous case.
        QFile::remove(home.file(QStringLiteral("CLUES.IND")));
        TClueDatabase db(path);
        db.MergeClues(listOf(c.added), listOf(c.removed), true);
        EXPECT_EQ(readWholeFile(path), c.after) << c.name;
        // Only the database and its index remain, so the merge leaves no temporary file behind.
        EXPECT_EQ(filesInHome(), QStringList({ "CLUES.CDB", "CLUES.IND" })) << c.name;
    }
}

TEST_F(ClueDatabaseTest, MergeDatabaseCases)
{
    const QByteArray longLine = "LONG " + QByteArray(1415, 'x'); // 1420 characters
    const struct
    {
        const char *name;
        QByteArray database;
        QByteArray incoming;
        QByteArray after;
    } cases[] = {
        { "into an empty database the file is copied", "", "ABC x\nORBIT y\n",
          "ABC x\r\nORBIT y\r\n" },
        { "incoming clues follow the database's and repeats are dropped",
          "ABC one\r\nORBIT Path\r\nORBIT Ring\r\nZZZ end\r\n", "ORBIT Ring\r\nORBIT New\r\n",
          "ABC one\r\nORBIT Path\r\nORBIT Ring\r\nORBIT New\r\nZZZ end\r\n" },
        { "a repeat in another letter case is dropped from the database", "ORBIT ring\r\n",
          "ORBIT Ring\r\n", "ORBIT Ring\r\n" },
        { "lines interleave by answer", "ABC 1\r\nORBIT 2\r\n", "ABD 3\r\nZZZ 4\r\n",
          "ABC 1\r\nABD 3\r\nORBIT 2\r\nZZZ 4\r\n" },
        { "a long line read after an incoming line went first is dropped", "ZZZ end\r\n",
          "AAA first\r\n" + longLine + "\r\n", "AAA first\r\nZZZ end\r\n" },
        { "a long line read after the database ended stays", "AAA first\r\n",
          "BBB second\r\n" + longLine + "\r\n", "AAA first\r\nBBB second\r\n" + longLine + "\r\n" },
        { "lines before the first keyed one stay at the top", "HEADER\r\nORBIT x\r\n", "ABC y\r\n",
          "HEADER\r\nABC y\r\nORBIT x\r\n" },
        { "empty lines are not written", "ABC x\r\n\r\nORBIT y\r\n", "\nABD z\n\n",
          "ABC x\r\nABD z\r\nORBIT y\r\n" },
        { "an empty incoming file changes nothing", "ABC x\n", "", "ABC x\n" },
    };
    for (const auto &c : cases) {
        const QString path = cdb(c.database);
        const QString other = cdb(c.incoming, QStringLiteral("OTHER.CDB"));
        TClueDatabase db(path);
        db.MergeDatabase(other);
        EXPECT_EQ(readWholeFile(path), c.after) << c.name;
        EXPECT_TRUE(db.isValid()) << c.name;
        // OTHER.CDB is only read: it stays, and no other file appears beside the database and its
        // index.
        EXPECT_EQ(filesInHome(), QStringList({ "CLUES.CDB", "CLUES.IND", "OTHER.CDB" })) << c.name;
        // The next case's database is then indexed afresh from its own lines.
        QFile::remove(home.file(QStringLiteral("CLUES.IND")));
    }
}

TEST_F(ClueDatabaseTest, MergeDatabaseRefusesAnUnsortedOrMissingFile)
{
    const QByteArray bytes = "ABC x\r\nORBIT y\r\n";
    const QString path = cdb(bytes);
    TClueDatabase db(path);
    // In this file ABC follows ABD, so the merge is refused and the message names ABC.
    const QString other = cdb("ABD z\r\nABC w\r\n", QStringLiteral("OTHER.CDB"));
    try {
        db.MergeDatabase(other);
        ADD_FAILURE() << "merged an unsorted file";
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ABC is in the wrong order")));
    }
    EXPECT_THROW(db.MergeDatabase(home.file(QStringLiteral("NONE.CDB"))), platform::Error);
    // Neither failure changes the database or leaves a file behind.
    EXPECT_EQ(readWholeFile(path), bytes);
    EXPECT_EQ(filesInHome(), QStringList({ "CLUES.CDB", "CLUES.IND", "OTHER.CDB" }));
}

TEST_F(ClueDatabaseTest, ChangeMadeByAnotherProgramIsSeenBeforeAMerge)
{
    const QString path = cdb("ABC x\r\nORBIT y\r\n");
    TClueDatabase db(path);
    // Another program puts a block in front; the index held is then wrong.
    ASSERT_TRUE(writeWholeFile(path, "AAA first\r\nABC x\r\nORBIT y\r\n"));
    // The later modification time makes the database newer than the index built at construction;
    // without noticing that, the held index would place the ORB block 11 bytes early, the length
    // of "AAA first\r\n".
    setModified(path, QFileInfo(path).lastModified().addSecs(2));
    db.MergeClues(listOf({ "ORBIT z" }), TStringList(), true);
    EXPECT_EQ(readWholeFile(path), "AAA first\r\nABC x\r\nORBIT y\r\nORBIT z\r\n");
}

TEST_F(ClueDatabaseTest, FailedWriteLeavesTheDatabaseAsItWas)
{
    // 26 lines, AAA to ZZZ, of 46 bytes each: 1196 bytes in all.
    QByteArray bytes;
    for (char c = 'A'; c <= 'Z'; ++c)
        bytes += QByteArray(3, c) + " A clue of some length for the answer " + QByteArray(3, c)
            + "\r\n";
    ASSERT_GT(bytes.size(), 1000);
    const QString path = cdb(bytes);
    const QString other = cdb("MMM Another clue\r\n", QStringLiteral("OTHER.CDB"));
    // The index as written by a successful open, compared against after every failed write.
    const QByteArray index = [&] {
        TClueDatabase db(path);
        return readWholeFile(db.IndexFileName());
    }();
    // Limits of 200 and 700 bytes and the database's own 1196 all fall below the size of the
    // merged file, which gains an MMM line, so every write runs out of room.
    for (rlim_t limit : { rlim_t(200), rlim_t(700), rlim_t(bytes.size()) }) {
        for (bool wholeFile : { false, true }) {
            TClueDatabase db(path);
            try {
                // FileSizeLimit, given an rlim_t, caps the size of files written while it lives;
                // the files are checked after the try block ends and the cap is gone.
                FileSizeLimit full(limit);
                if (wholeFile)
                    db.MergeDatabase(other);
                else
                    db.MergeClues(listOf({ "MMM Added" }), TStringList(), true);
                ADD_FAILURE() << "written " << limit;
            } catch (const platform::Error &e) {
                // The system's reason, not the one of cancelling the copy.
                EXPECT_TRUE(e.message().endsWith(":\nFile too large"))
                    << e.message().toStdString() << ' ' << limit;
            }
            EXPECT_EQ(readWholeFile(path), bytes) << limit;
            EXPECT_EQ(readWholeFile(db.IndexFileName()), index) << limit;
            EXPECT_EQ(filesInHome(), QStringList({ "CLUES.CDB", "CLUES.IND", "OTHER.CDB" }))
                << limit;
            // The database object whose write failed still serves the MMM clue from the unchanged
            // file.
            EXPECT_EQ(cluesOf(db, "MMM"),
                      std::vector<std::string> { "A clue of some length for the answer MMM" });
        }
    }
}

} // namespace
