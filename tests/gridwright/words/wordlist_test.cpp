/*
 * Checks TWordList and WordListReader against one list laid out byte by byte and against lists
 * made by the test builder. The tests cover the header, the info block, the per-length indexes,
 * bucket bounds, decoding in each WordShape with a score delta and minimum, fill records, and
 * in-place writes. They also cover damaged, missing, non-regular and replaced files, readers on
 * several threads and loading a folder. Each test writes its bytes into a TempHome through the
 * fixture's write helper and opens that path with TWordList; GoldenInfoPos ties the offsets the
 * tests poke to the hand-laid bytes.
 */
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordstringlist.h"
#include "listbuilder.h"
#include "testutil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Emits v least significant byte first; casting to quint32 keeps the shifts defined for negative
// values, so -1 becomes four 0xFF bytes, which the damage cases rely on.
void appendInt32(QByteArray &out, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        out += char((quint32(v) >> (8 * i)) & 0xFF);
}

// A small list laid out by hand: a digit bucket, an accented word above 'Z'
// and a block of only M-words.
//   length 3 at 12: 2ND 10 | CAT 50 | (C)OT 7 | ÉTÉ 90   -> [12, 31)
//   length 4 at 31: MASK 30 | (MAS)T 20 | (M)OSS 100    -> [31, 45)
//   info at 45: "Test", 7 words, flags for 3 and 4, two indexes.
QByteArray goldenList()
{
    // Twelve-byte header: the second int32 is the character set (read back as 0) and the third is
    // the info offset, 0x2D little-endian, which is 45.
    QByteArray b = QByteArray::fromHex("FDCF470E"
                                       "00000000"
                                       "2D000000");
    // The length-3 block occupies bytes 12 up to 31, the span the comment above gives.
    b += QByteArray::fromHex("010A324E44"
                             "0132434154"
                             "02074F54"
                             "015AC954C9");
    // The length-4 block occupies bytes 31 up to 45, so the info block starts right after it.
    b += QByteArray::fromHex("011E4D41534B"
                             "041454"
                             "02644F5353");
    // The description is a length byte then its text; 1 + 4 + 251 makes the field exactly 256
    // bytes, the size the damage test adds to reach the word count.
    b += char(4);
    b += "Test";
    b += QByteArray(251, '\0');
    appendInt32(b, 7);
    // One flag byte per length, indexed by length minus one, so bytes 2 and 3 mark lengths 3 and
    // 4.
    QByteArray flags(50, '\0');
    flags[2] = 1;
    flags[3] = 1;
    b += flags;
    // Length 3: below 'A' at 12, 'A' to 'C' start at CAT (17), 'D' up to
    // '[' at ÉTÉ (26), end 31.
    const qint32 index3[29] = { 12, 17, 17, 17, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26,
                                26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 31 };
    // Each present length carries 29 int32 entries, 116 bytes, which is why index4 sits 116 bytes
    // after index3.
    for (qint32 v : index3)
        appendInt32(b, v);
    // Length 4: entries 0 to 13 (up to 'M') the start, 14 to 28 the end.
    for (int k = 0; k < 29; ++k)
        appendInt32(b, k <= 13 ? 31 : 45);
    // Total size is 45 + 256 + 4 + 50 + 2 * 116 = 587 bytes.
    return b;
}

// Equals the header's third int32 and 12 + 19 + 14, the header plus both blocks.
constexpr int GoldenInfoPos = 45;

// The word followed by one raw byte holding the score, the form Scored words and fill records
// take; a score of 100 is byte 100.
std::string scored(std::string_view word, int score)
{
    return std::string(word) + char(score);
}

// Opens a fresh reader per call and copies every view into a std::string, so the result outlives
// the reader.
std::vector<std::string> readWords(TWordList &list, int L, unsigned char first,
                                   WordShape shape = WordShape::Word, int delta = 0,
                                   int minScore = 0)
{
    std::vector<std::string> words;
    WordListReader reader = list.OpenRead();
    reader.ReadWordLen(
        L, first, [&](std::string_view w) { words.emplace_back(w); }, shape, delta, minScore);
    return words;
}

class WordListFileTest : public ::testing::Test
{
protected:
    // Every call without a name overwrites TEST.LST; EXPECT rather than ASSERT lets the test go on
    // and report later mismatches too.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("TEST.LST"))
    {
        const QString path = home.file(name);
        EXPECT_TRUE(writeWholeFile(path, bytes));
        return path;
    }

    TempHome home;
};

} // namespace

TEST_F(WordListFileTest, ReadsTheHeaderInfoAndIndexOfAHandWrittenList)
{
    TWordList list(write(goldenList()));
    EXPECT_FALSE(list.IsDamaged());
    EXPECT_EQ(list.CharSet(), 0);
    EXPECT_EQ(list.WordCount(), 7);
    EXPECT_EQ(list.Description(), "Test");
    EXPECT_EQ(list.Info().InfoPos, GoldenInfoPos);
    EXPECT_EQ(list.GetName(), "TEST");
    // Lengths 0 and MaxWordLength + 1 lie outside the valid range and must report absent rather
    // than read past the flags.
    for (int L = 0; L <= MaxWordLength + 1; ++L)
        EXPECT_EQ(list.HasLength(L), L == 3 || L == 4) << L;
    EXPECT_EQ(list.FirstLetterClass(), 1); // 2ND lies below 'A'
}

TEST_F(WordListFileTest, BucketOffsets)
{
    TWordList list(write(goldenList()));
    WordListReader reader = list.OpenRead();
    struct Case
    {
        int L;
        unsigned char c;
        qint32 start, end;
    };
    // Bounds follow index3: '2' and class 1 share the bucket [12, 17), 'a' and 0xC9 fall in the
    // last bucket [26, 31), 'Z' is empty at 26, and an absent length gives 0 and 0.
    const Case cases[] = {
        { 3, 'C', 17, 26 }, { 3, 'A', 17, 17 }, { 3, '2', 12, 17 },  { 3, 1, 12, 17 },
        { 3, 0, 31, 17 },   { 3, 'a', 26, 31 }, { 3, 0xC9, 26, 31 }, { 3, 'Z', 26, 26 },
        { 4, 'M', 31, 45 }, { 4, 'L', 31, 31 }, { 4, 'N', 45, 45 },  { 5, 'A', 0, 0 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(reader.GetStartPos(c.L, c.c), c.start) << c.L << " " << int(c.c);
        EXPECT_EQ(reader.GetEndPos(c.L, c.c), c.end) << c.L << " " << int(c.c);
    }
    // 26 - 17 = 9 bytes: the raw entries of CAT and COT, including their prefix and score bytes.
    EXPECT_EQ(reader.GetLetterBlockSize(3, 'C'), 9);
    EXPECT_EQ(reader.GetLetterBlock(3, 'C'),
              std::string("\x01\x32"
                          "CAT\x02\x07OT"));
    EXPECT_EQ(reader.GetLetterBlock(4, 'B'), "");
    // The whole length-4 block is 45 - 31 = 14 bytes; an absent length and a range inside the
    // header both give nothing.
    EXPECT_EQ(reader.GetWordBlock(4).size(), 14u);
    EXPECT_EQ(reader.GetWordBlock(7), "");
    EXPECT_EQ(reader.ReadRange(0, 20), "");
}

TEST_F(WordListFileTest, DecodesBlocksAndBucketsInEveryShape)
{
    TWordList list(write(goldenList()));
    struct Case
    {
        const char *what;
        int L;
        unsigned char first;
        WordShape shape;
        int delta, minScore;
        std::vector<std::string> expected;
    };
    // First letter 0 means the whole block. With delta 20, MASK 30 shows 50 and MOSS 100 stays
    // 100; with -25, MAST 20 shows 0. The minimum tests the stored score: CAT's 50 passes and
    // shows 70, while 2ND's 10 and COT's 7 are dropped.
    const Case cases[] = {
        { "whole block", 3, 0, WordShape::Word, 0, 0, { "2ND", "CAT", "COT", "\xC9T\xC9" } },
        { "digit bucket", 3, 1, WordShape::Word, 0, 0, { "2ND" } },
        { "bucket above Z", 3, 254, WordShape::Word, 0, 0, { "\xC9T\xC9" } },
        { "display form", 3, 'C', WordShape::Tabbed, 0, 0, { "CAT\t50", "COT\t7" } },
        { "prefixes carried over", 4, 'M', WordShape::Word, 0, 0, { "MASK", "MAST", "MOSS" } },
        { "delta up, capped at 100",
          4,
          0,
          WordShape::Scored,
          20,
          0,
          { scored("MASK", 50), scored("MAST", 40), scored("MOSS", 100) } },
        { "delta down, floored at 0",
          4,
          0,
          WordShape::Scored,
          -25,
          0,
          { scored("MASK", 5), scored("MAST", 0), scored("MOSS", 75) } },
        { "minimum on the stored score",
          3,
          0,
          WordShape::Scored,
          20,
          50,
          { scored("CAT", 70), scored("\xC9T\xC9", 100) } },
        { "minimum skips low words", 4, 0, WordShape::Word, 0, 25, { "MASK", "MOSS" } },
        { "empty bucket", 4, 'A', WordShape::Word, 0, 0, {} },
        { "absent length", 5, 0, WordShape::Word, 0, 0, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(readWords(list, c.L, c.first, c.shape, c.delta, c.minScore), c.expected)
            << c.what;
}

TEST_F(WordListFileTest, LoadsFillRecords)
{
    TWordList list(write(goldenList()));
    WordListReader reader = list.OpenRead();
    std::string records;
    // Minimum 25 drops MAST (20); the records keep the stored scores, not adjusted ones.
    EXPECT_EQ(reader.LoadWordLen(4, 25, records), 2);
    EXPECT_EQ(records, scored("MASK", 30) + scored("MOSS", 100));
    EXPECT_EQ(reader.LoadWordLen(3, 0, records), 4);
    // Each length-3 record is 4 bytes, so the third record, COT, starts at offset 8.
    EXPECT_EQ(records.substr(8, 4), scored("COT", 7));
    // An absent length returns 0 and also clears the output string left from the previous call.
    EXPECT_EQ(reader.LoadWordLen(9, 0, records), 0);
    EXPECT_EQ(records, "");
}

TEST_F(WordListFileTest, ListWordsGivesDisplayLinesOfAllLengthsOrOneBucket)
{
    TWordList list(write(goldenList()));
    TWordStringList all;
    // First letter 0 lists every length, shorter ones first, so 2ND opens the list and MOSS closes
    // it; 'M' limits it to that bucket's three words.
    list.ListWords(all, 0);
    ASSERT_EQ(all.Count(), 7);
    EXPECT_EQ(all.Get(0), "2ND\t10");
    EXPECT_EQ(all.Get(6), "MOSS\t100");
    TWordStringList m;
    list.ListWords(m, 'M');
    EXPECT_EQ(m.Count(), 3);
}

TEST_F(WordListFileTest, WriteInfoReproducesTheHandWrittenInfoBlock)
{
    const QByteArray golden = goldenList();
    WordListInfo info = TWordList(write(golden)).Info();
    QByteArray bytes = golden.left(GoldenInfoPos);
    // The header is zeroed so that the equality below also proves WriteInfo rewrites the header,
    // including the info offset, not just the info block.
    bytes.replace(0, WordListHeaderSize, QByteArray(WordListHeaderSize, '\0'));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(GoldenInfoPos);
    TWordList::WriteInfo(buffer, info);
    buffer.close();
    EXPECT_EQ(info.InfoPos, GoldenInfoPos);
    EXPECT_EQ(bytes.toHex(), golden.toHex());
    // The test builder writes the same bytes.
    const ScoredWords words = { { "MOSS", 100 }, { "2ND", 10 },       { "COT", 7 },  { "MASK", 30 },
                                { "CAT", 50 },   { "\xC9T\xC9", 90 }, { "MAST", 20 } };
    // The words are given out of order, so the builder must sort them to match the hand-laid
    // bytes.
    EXPECT_EQ(buildWordListFile(words, "Test").toHex(), golden.toHex());
}

TEST_F(WordListFileTest, CreatesAnEmptyList)
{
    const QString path = home.file(QStringLiteral("NEW.LST"));
    // With no words the info block follows the header at 12; the description field is 1 + 8 + 247
    // bytes, then a zero count and 50 zero flags, and no index follows.
    TWordList::CreateEmptyList(path, "My words", 238);
    QByteArray expected = QByteArray::fromHex("FDCF470E"
                                              "EE000000"
                                              "0C000000");
    expected += char(8);
    expected += "My words";
    expected += QByteArray(247 + 4 + 50, '\0');
    EXPECT_EQ(readWholeFile(path).toHex(), expected.toHex());

    TWordList list(path);
    EXPECT_EQ(list.WordCount(), 0);
    EXPECT_EQ(list.Description(), "My words");
    EXPECT_EQ(list.CharSet(), 238);
    EXPECT_EQ(list.FirstLetterClass(), 0);
    for (int L = 1; L <= MaxWordLength; ++L)
        EXPECT_FALSE(list.HasLength(L));
    EXPECT_TRUE(readWords(list, 3, 0).empty());
}

TEST_F(WordListFileTest, InPlaceWritesChangeOnlyTheirOwnBytes)
{
    const QByteArray golden = goldenList();
    const QString path = write(golden);
    TWordList list(path);

    // Only the length byte and the text change; 19 bytes overwrite the old text and the rest of
    // the padding stays as it was.
    list.WriteDescription("Another description");
    QByteArray now = readWholeFile(path);
    QByteArray expected = golden;
    expected[GoldenInfoPos] = char(19);
    expected.replace(GoldenInfoPos + 1, 19, "Another description");
    EXPECT_EQ(now.toHex(), expected.toHex());
    EXPECT_EQ(list.Description(), "Another description");

    // Character set 204 fits in one byte, so only byte 4 of the header changes.
    list.WriteHeader(204);
    expected[4] = char(204);
    EXPECT_EQ(readWholeFile(path).toHex(), expected.toHex());
    EXPECT_EQ(list.CharSet(), 204);
    // A new object reading the file sees the stored value, not only the object that wrote it.
    EXPECT_EQ(TWordList(path).CharSet(), 204);
    EXPECT_EQ(readWords(list, 4, 'M').size(), 3u);
}

TEST_F(WordListFileTest, FirstLetterClassIsTheLowestBucketOfAnyLength)
{
    struct Case
    {
        ScoredWords words;
        unsigned char expected;
    };
    // The lowest bucket over all lengths wins: MOSS and BAT give 'B', ZOO with ÉTÉ gives 'Z', ÉTÉ
    // alone gives '[', the class above 'Z', and no words give 0.
    const Case cases[] = {
        { {}, 0 },
        { { { "2ND", 5 } }, 1 },
        { { { "CAT", 5 }, { "DOG", 5 } }, 'C' },
        { { { "MOSS", 5 }, { "BAT", 5 } }, 'B' },
        { { { "ZOO", 5 }, { "\xC9T\xC9", 5 } }, 'Z' },
        { { { "\xC9T\xC9", 5 } }, '[' },
    };
    for (const Case &c : cases) {
        TWordList list(write(buildWordListFile(c.words)));
        EXPECT_EQ(list.FirstLetterClass(), c.expected) << c.words.size();
    }
}

// A damaged file must read as an empty list, never crash, and never be
// written into; run these under AddressSanitizer.
TEST_F(WordListFileTest, DamagedFilesReadAsEmptyAndRefuseWrites)
{
    // Each helper returns a damage function; setInt writes its value little-endian through
    // appendInt32.
    const auto setByte = [](int at, char v) { return [at, v](QByteArray &b) { b[at] = v; }; };
    const auto setInt = [](int at, qint32 v) {
        return [at, v](QByteArray &b) {
            QByteArray le;
            appendInt32(le, v);
            b.replace(at, 4, le);
        };
    };
    // index3 = 45 + 256 description + 4 count + 50 flags = 355.
    const int index3 = GoldenInfoPos + 256 + 4 + 50;
    const int index4 = index3 + 116;
    struct Case
    {
        const char *what;
        std::function<void(QByteArray &)> damage;
        bool damagedAtOpen;
    };
    // Cases marked true break the header, info or index, found when the file is opened. Cases
    // marked false damage entries inside a block, found only when a search decodes them. For
    // example, index entry 5 set to 13 lies below entry 4's 26; an info offset of 46 no longer
    // meets the block end at 45; a length-4 start of 32 leaves a gap after 31.
    const Case cases[] = {
        { "header cut short", [](QByteArray &b) { b.truncate(5); }, true },
        { "wrong magic", setByte(0, 0), true },
        { "info offset past the end", setInt(8, 5000), true },
        { "info offset inside the header", setInt(8, 4), true },
        { "info offset negative", setInt(8, -40), true },
        { "index cut off", [](QByteArray &b) { b.truncate(b.size() - 10); }, true },
        { "index decreasing", setInt(index3 + 4 * 5, 13), true },
        { "index beyond the info", setInt(index4 + 4 * 28, 4000), true },
        { "blocks not contiguous", setInt(index4, 32), true },
        { "last block not ending at the info", setInt(8, 46), true },
        { "negative word count", setInt(GoldenInfoPos + 256, -1), true },
        { "prefix beyond the word length", setByte(22, 9), false },
        { "prefix zero", setByte(17, 0), false },
        { "entry running past its block", setByte(40, 1), false },
        { "bucket not starting with a whole word", setByte(17, 2), false },
    };
    for (const Case &c : cases) {
        QByteArray bytes = goldenList();
        c.damage(bytes);
        const QString path = write(bytes);
        TWordList list(path);
        // Open-time damage shows either as IsDamaged or as a header that was never read.
        EXPECT_EQ(list.IsDamaged() || !list.Info().HeaderRead, c.damagedAtOpen) << c.what;

        // Reading every bucket of every length finds nothing usable.
        for (int L = 1; L <= MaxWordLength; ++L) {
            for (int first : { 0, 1, int('C'), int('M'), 254 }) {
                const auto words = readWords(list, L, first);
                // Entry damage may leave other buckets readable, so emptiness is only required
                // when the damage was found at open; LoadWordLen is run just to walk every path.
                EXPECT_TRUE(!c.damagedAtOpen || words.empty()) << c.what << " " << L;
            }
            std::string records;
            list.OpenRead().LoadWordLen(L, 0, records);
        }
        // By now every kind of damage must have been detected by some read.
        EXPECT_TRUE(list.IsDamaged() || !list.Info().HeaderRead) << c.what;
        EXPECT_EQ(list.WordCount(), 0) << c.what;
        EXPECT_FALSE(list.HasLength(3)) << c.what;
        EXPECT_EQ(list.FirstLetterClass(), 0) << c.what;
        EXPECT_TRUE(readWords(list, 3, 0).empty()) << c.what;

        // Writes on a damaged list throw and leave the file byte for byte as it was.
        EXPECT_THROW(list.WriteDescription("x"), WordListError) << c.what;
        EXPECT_THROW(list.WriteHeader(204), WordListError) << c.what;
        EXPECT_EQ(readWholeFile(path), bytes) << c.what;
    }
}

TEST_F(WordListFileTest, MissingFileReadsAsEmptyButCannotBeOpened)
{
    // Queries on a missing file answer empty without throwing; opening and writing throw, and the
    // failed write does not create the file.
    TWordList list(home.file(QStringLiteral("GONE.LST")));
    EXPECT_FALSE(list.HasLength(3));
    EXPECT_EQ(list.WordCount(), 0);
    EXPECT_THROW(list.OpenRead(), WordListError);
    TWordStringList lines;
    EXPECT_THROW(list.ListWords(lines, 0), WordListError);
    EXPECT_THROW(list.WriteDescription("x"), WordListError);
    EXPECT_FALSE(QFile::exists(list.FileName));
}

// A FIFO or a device in place of a list reads as no list and is never
// opened: the FIFO would wait for a writer, the device never ends.
TEST_F(WordListFileTest, OnlyRegularFilesAreLists)
{
    const QString fifo = home.file(QStringLiteral("FIFO.LST"));
    const QString zero = home.file(QStringLiteral("ZERO.LST"));
    ASSERT_TRUE(makeFifo(fifo));
    ASSERT_TRUE(makeZeroLink(zero));
    const FifoReleaser releaser({ fifo });
    for (const QString &path : { fifo, zero }) {
        SCOPED_TRACE(path.toStdString());
        TWordList list(path);
        EXPECT_EQ(list.WordCount(), 0);
        try {
            list.OpenRead();
            ADD_FAILURE() << "opened";
        } catch (const WordListError &e) {
            // The error names the path and gives the reason in this fixed format.
            EXPECT_EQ(e.what(),
                      "Cannot open file \"" + path.toStdString() + "\": Not a regular file");
        }
        EXPECT_THROW(list.WriteDescription("x"), WordListError);
    }
}

TEST_F(WordListFileTest, AReaderFollowsAFileReplacedSinceTheListWasRead)
{
    const QString path = write(goldenList());
    TWordList list(path);
    // The file is replaced after the object read its info; the reader decodes the new file (DOG,
    // EMU; ANTS is length 4), and the count becomes 3, not 7.
    write(buildWordListFile({ { "DOG", 40 }, { "EMU", 60 }, { "ANTS", 10 } }));
    EXPECT_EQ(readWords(list, 3, 0), (std::vector<std::string> { "DOG", "EMU" }));
    EXPECT_FALSE(list.IsDamaged());
    EXPECT_EQ(list.WordCount(), 3);
}

TEST_F(WordListFileTest, SeveralReadersUseOneListAtOnce)
{
    // 676 words, 26 for each first letter; (a + b) % 101 keeps every score between 0 and 100.
    ScoredWords words;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            words.push_back({ std::string { a, b, 'S' }, (a + b) % 101 });
    TWordList list(write(buildWordListFile(words)));

    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                std::string records;
                // Any short load or bucket read while the description is being rewritten counts as
                // a failure.
                if (list.OpenRead().LoadWordLen(3, 0, records) != 26 * 26)
                    ++wrong;
                if (readWords(list, 3, 'Q').size() != 26)
                    ++wrong;
            }
        });
    }
    // Meanwhile the interface thread changes the description and re-reads.
    for (int i = 0; i < 50; ++i) {
        // The last pass writes "49", which the final check expects.
        list.WriteDescription(std::to_string(i));
        list.GetInfo();
    }
    for (std::thread &t : readers)
        t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(list.Description(), "49");
}

TEST_F(WordListFileTest, LoadsEveryListOfAFolderWhateverTheLetterCase)
{
    // Only names ending in .lst in any letter case are loaded; .txt and .LST.bak are skipped. Two
    // names differing only in case give one entry, DEFAULT, and the expected order ignores case.
    const QString dir = home.file(QStringLiteral("lists"));
    QDir().mkpath(dir);
    const QByteArray list = buildWordListFile({ { "CAT", 50 } });
    writeWholeFile(dir + "/Default.LST", list);
    writeWholeFile(dir + "/DEFAULT.lst", list);
    writeWholeFile(dir + "/theme.lst", list);
    writeWholeFile(dir + "/broken.Lst", QByteArray("not a list"));
    writeWholeFile(dir + "/notes.txt", list);
    writeWholeFile(dir + "/old.LST.bak", list);

    const auto lists = LoadWordListFolder(dir);
    QStringList names;
    for (const auto &l : lists)
        names << l->GetName();
    EXPECT_EQ(names, (QStringList { "broken", "DEFAULT", "theme" }));
    // The unreadable file still loads, as an empty list, at index 0.
    EXPECT_FALSE(lists[0]->HasLength(3));
    EXPECT_TRUE(lists[1]->HasLength(3));
}
