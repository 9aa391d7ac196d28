#include "bench/gridwright/textlistimport.h"
#include "gridwright/words/textwordfile.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"
#include "listbuilder.h"
#include "listcontents.h"
#include "testutil.h"

#include "platform/abort.h"

#include <QDir>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>

namespace {

// Asks to stop at its Nth check.
class StopAtCheck : public RewriteProgress
{
public:
    explicit StopAtCheck(int n) : m_n(n) { }
    bool StopRequested() override { return ++checks >= m_n; }
    int checks = 0;

private:
    int m_n;
};

struct Imported
{
    RewriteCounts Counts;
    WordScores Words; // the list's words after the import
};

// Imports Text with the score 40 into a new, empty list of CharSet.
Imported importIntoNewList(const QByteArray &Text, qint32 CharSet)
{
    TempHome home;
    const QString listPath = home.file(QStringLiteral("L.LST"));
    EXPECT_TRUE(writeWholeFile(listPath, buildWordListFile({}, "", CharSet)));
    const QString textPath = home.file(QStringLiteral("words.txt"));
    EXPECT_TRUE(writeWholeFile(textPath, Text));
    TWordList list(listPath);
    Imported imported;
    imported.Counts = AddTextFile(list, textPath, false, 40, 0, 0, false);
    imported.Words = listContents(list);
    return imported;
}

QStringList leftovers(const QString &dir)
{
    return QDir(dir).entryList({ QStringLiteral("*.$$M"), QStringLiteral("*.part") }, QDir::Files);
}

} // namespace

// Which lines of a text file become which stored words, and which are
// skipped and counted.
TEST(TextImportTest, LinesBecomeStoredWords)
{
    const std::string fifty(50, 'q');
    const std::string fiftyOne(51, 'q');
    struct Case
    {
        const char *name;
        QByteArray text;
        qint32 charSet;
        std::vector<std::string> words; // added, each with score 40
        int skipped;
    };
    const Case cases[] = {
        { "apostrophes, hyphens and blanks go",
          "don't\nx-ray\n  cat  \nwho?\nup_to\n",
          0,
          { "DONT", "XRAY", "CAT", "WHO", "UPTO" },
          0 },
        { "blank lines are no words and no skips", "\n   \n' - \nemu\n", 0, { "EMU" }, 0 },
        { "fifty letters are kept, fifty-one skipped",
          QByteArray::fromStdString(fifty + "\n" + fiftyOne + "\n"),
          0,
          { std::string(50, 'Q') },
          1 },
        { "a long line whose blanks leave fifty letters",
          QByteArray::fromStdString(fifty.substr(0, 25) + "   " + fifty.substr(25) + "\n"),
          0,
          { std::string(50, 'Q') },
          0 },
        { "UTF-8 accented words map into the code page",
          "caf\xC3\xA9\n\xC3\xA9t\xC3\xA9\n",
          0,
          { "CAF\xC9", "\xC9T\xC9" },
          0 },
        { "a byte-order mark is not part of the first word",
          "\xEF\xBB\xBF"
          "ant\nbee\n",
          0,
          { "ANT", "BEE" },
          0 },
        { "not UTF-8: read in the list's code page",
          "caf\xE9\nna\xEFve\n",
          0,
          { "CAF\xC9", "NA\xCFVE" },
          0 },
        { "case maps letter by letter: 1252 has no capital sharp s",
          "stra\xC3\x9F"
          "e\n",
          0,
          { "STRA\xDF"
            "E" },
          0 },
        { "a Cyrillic list stores Cyrillic words in its own code page",
          "\xD0\xBA\xD0\xBE\xD1\x82\n",
          204,
          { "\xCA\xCE\xD2" },
          0 },
        { "characters outside the code page are skipped",
          "\xCE\xB1\xCE\xB2\xCE\xB3\nok\n",
          0,
          { "OK" },
          1 },
        { "tabs and other control characters are skipped",
          "\t\ncat\t5\nb\x01"
          "ee\nyak\n",
          0,
          { "YAK" },
          3 },
        { "duplicates are stored once", "dog\nDOG\nDog\ndog\n", 0, { "DOG" }, 0 },
        { "a line of a million bytes is skipped, whatever it holds",
          QByteArray(1 << 20, ' ') + "cat\nowl\n" + QByteArray(5000, 'x'),
          0,
          { "OWL" },
          2 },
        { "CRLF line ends and no final line end",
          "owl\r\nelk\r\ngnu",
          0,
          { "OWL", "ELK", "GNU" },
          0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Imported imported = importIntoNewList(c.text, c.charSet);
        WordScores expected;
        for (const std::string &w : c.words)
            expected[w] = 40;
        EXPECT_EQ(imported.Words, expected);
        EXPECT_EQ(imported.Counts.AddedCount, int(expected.size()));
        EXPECT_EQ(imported.Counts.SkippedCount, c.skipped);
    }
}

// The rule for the encoding (UTF-8 when the whole file is, or with a
// byte-order mark; else the list's code page) and what the import tells the
// user of it: the encoding, and the line of the first byte that is not UTF-8.
TEST(TextImportTest, SaysWhichEncodingItReadTheFileIn)
{
    const QString utf8 = QStringLiteral("Read as UTF-8: the file is valid UTF-8.");
    const QString bom
        = QStringLiteral("Read as UTF-8: the file starts with a UTF-8 byte order mark.");
    const auto notUtf8 = [](int codePage, int line) {
        return QStringLiteral("Read as code page %1: the file is not valid UTF-8 (line %2 is the "
                              "first that is not).")
            .arg(codePage)
            .arg(line);
    };
    // 65,536 bytes, a read's worth, in lines of "a": a sequence put at the
    // end of it is cut in two by the reads.
    const QByteArray block = QByteArray("a\n").repeated(32767) + "a";
    const struct
    {
        const char *name;
        QByteArray text;
        qint32 charSet;
        QString readAs;
        std::vector<std::string> words; // some of the words stored
    } cases[] = {
        { "UTF-8 but for one byte",
          "caf\xC3\xA9\nowl\nna\xEFve\n",
          0,
          notUtf8(1252, 3),
          { "CAF\xC3\xA9", "NA\xCFVE" } },
        { "valid UTF-8", "caf\xC3\xA9\nowl\n", 0, utf8, { "CAF\xC9" } },
        { "ASCII is UTF-8", "owl\n", 0, utf8, { "OWL" } },
        { "an empty file", "", 0, utf8, {} },
        { "a byte-order mark",
          "\xEF\xBB\xBF"
          "caf\xC3\xA9\n",
          0,
          bom,
          { "CAF\xC9" } },
        { "a byte-order mark and a bad byte",
          "\xEF\xBB\xBFowl\nna\xEFve\n",
          0,
          QStringLiteral("Read as UTF-8: the file starts with a UTF-8 byte order mark, though line "
                         "2 is not valid UTF-8."),
          { "OWL" } },
        { "CRLF ends a line once", "a\r\nb\r\n\r\nc\xE9\r\n", 0, notUtf8(1252, 4), {} },
        { "CR alone ends a line", "a\rb\rc\xE9", 0, notUtf8(1252, 3), {} },
        { "a line end inside a sequence", "a\nb\xC3\nc\n", 0, notUtf8(1252, 2), {} },
        { "a sequence cut off by the end of the file", "ant\nbe\xC3", 0, notUtf8(1252, 2), {} },
        { "an overlong form", "\xC0\xAF\n", 0, notUtf8(1252, 1), {} },
        { "an overlong form of three bytes", "ok\n\xE0\x80\xAF\n", 0, notUtf8(1252, 2), {} },
        { "a surrogate", "\xED\xA0\x80\n", 0, notUtf8(1252, 1), {} },
        { "past U+10FFFF", "\xF4\x90\x80\x80\n", 0, notUtf8(1252, 1), {} },
        { "the last code point", "\xF4\x8F\xBF\xBF\n", 0, utf8, {} },
        { "the list's code page is named",
          "\xEA\xEE\xF2\n",
          204,
          notUtf8(1251, 1),
          { "\xCA\xCE\xD2" } },
        { "a sequence cut by the reads", block + "\xC3\xA9\n", 0, utf8, { "A\xC9" } },
        { "a bad byte after the first read", block + "\n\xFF\n", 0, notUtf8(1252, 32769), {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Imported imported = importIntoNewList(c.text, c.charSet);
        EXPECT_EQ(imported.Counts.ReadAs.toStdString(), c.readAs.toStdString());
        for (const std::string &w : c.words)
            EXPECT_TRUE(imported.Words.count(w)) << w;
    }
}

// The encoding check against Qt's own UTF-8 decoder on random bytes shaped
// like UTF-8: the same verdict, and the bad line is the first whose bytes,
// with its line end, do not decode.
TEST(TextImportTest, EncodingAgreesWithTheDecoderOnRandomBytes)
{
    const auto decodes = [](const QByteArray &bytes, bool whole) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        (void)QString(decoder.decode(bytes));
        // A sequence cut off by the end of a prefix may go on after it.
        if (whole)
            (void)QString(decoder.decode(QByteArrayView("\n")));
        return !decoder.hasError();
    };
    const char pieces[][5] = { "a",
                               "\n",
                               "\r",
                               "\r\n",
                               "\xC3\xA9",
                               "\xE2\x82\xAC",
                               "\xF0\x9F\x98\x80",
                               "\xEF\xBB\xBF",
                               "\xC3",
                               "\xA9",
                               "\xE2\x82",
                               "\xC0\x80",
                               "\xED\xA0\x80",
                               "\xF4\x90\x80\x80",
                               "\xFF",
                               "\xEF\xBF\xBE" };
    std::mt19937 rng(1729);
    const platform::CodePage cp1252(1252);
    TempHome home;
    const QString textPath = home.file(QStringLiteral("words.txt"));
    int bad = 0;
    for (int round = 0; round < 300; ++round) {
        // Mostly good pieces, so that a bad one comes at any line.
        QByteArray text;
        const int count = int(rng() % 40);
        for (int k = 0; k < count; ++k)
            text += pieces[rng() % 8 == 0 ? rng() % std::size(pieces) : rng() % 8];
        ASSERT_TRUE(writeWholeFile(textPath, text));
        TextWordFile file(textPath, cp1252);
        file.ReadWords([](std::string_view) {});
        const bool bom = text.startsWith("\xEF\xBB\xBF");
        int expectedBadLine = 0;
        if (!decodes(text, true)) {
            ++bad;
            // Lines as the reader ends them, each with its line end.
            int line = 1;
            for (qsizetype at = 0; at < text.size(); ++line) {
                qsizetype end = at;
                while (end < text.size() && text[end] != '\n' && text[end] != '\r')
                    ++end;
                if (end < text.size())
                    end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2
                                                                                               : 1;
                if (!decodes(text.left(end), end == text.size())) {
                    expectedBadLine = line;
                    break;
                }
                at = end;
            }
            ASSERT_NE(expectedBadLine, 0) << text.toHex().constData();
        }
        EXPECT_EQ(file.encoding().FirstBadLine, expectedBadLine) << text.toHex().constData();
        EXPECT_EQ(file.encoding().Utf8, bom || expectedBadLine == 0) << text.toHex().constData();
    }
    EXPECT_GT(bad, 50);
    EXPECT_LT(bad, 250);
}

// LF, CRLF and CR alone (old Mac text) each end a line, mixed in one file
// too, and a CRLF that falls across two reads of a long file is one end.
TEST(TextImportTest, LfCrlfAndCrAloneEachEndALine)
{
    const struct
    {
        const char *name;
        QByteArray text;
        int lines;
    } cases[] = {
        { "LF", "alpha\nbeta\ngamma\n", 3 },
        { "CRLF", "alpha\r\nbeta\r\ngamma\r\n", 3 },
        { "CR", "alpha\rbeta\rgamma\r", 3 },
        { "a mix", "alpha\r\nbeta\rgamma\n", 3 },
        { "a mix without a last line end", "alpha\rbeta\ngamma", 3 },
        { "blank lines of each kind", "\nalpha\r\n\r\nbeta\r\rgamma\n\n", 7 },
        { "CR alone, 50,000 times over", QByteArray("alpha\rbeta\rgamma\r").repeated(50000),
          150000 },
        { "CRLF, 30,000 times over", QByteArray("alpha\r\nbeta\r\ngamma\r\n").repeated(30000),
          90000 },
    };
    const platform::CodePage cp1252(1252);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString listPath = home.file(QStringLiteral("L.LST"));
        ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({})));
        const QString textPath = home.file(QStringLiteral("words.txt"));
        ASSERT_TRUE(writeWholeFile(textPath, c.text));
        TWordList list(listPath);
        const RewriteCounts counts = AddTextFile(list, textPath, false, 40, 0, 0, false);
        EXPECT_EQ(listContents(list),
                  (WordScores { { "ALPHA", 40 }, { "BETA", 40 }, { "GAMMA", 40 } }));
        EXPECT_EQ(counts.SkippedCount, 0);
        TextWordFile text(textPath, cp1252);
        EXPECT_EQ(text.ReadWords([](std::string_view) {}).Lines, c.lines);
    }
}

// Words the list has: set to a score, or changed by a delta; with adjust
// only nothing new comes in.
TEST(TextImportTest, WordsTheListHas)
{
    struct Case
    {
        const char *name;
        bool setEqual;
        int equalTo, changeBy;
        bool adjustOnly;
        WordScores expected;
        int duplicates;
    };
    const Case cases[] = {
        { "set equal",
          true,
          90,
          0,
          false,
          { { "CAT", 90 }, { "DOG", 40 }, { "EMU", 90 }, { "APE", 5 } },
          2 },
        { "change by -50",
          false,
          0,
          -50,
          false,
          { { "CAT", 0 }, { "DOG", 40 }, { "EMU", 10 }, { "APE", 5 } },
          2 },
        { "adjust only", false, 0, 10, true, { { "CAT", 40 }, { "DOG", 40 }, { "EMU", 70 } }, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString listPath = home.file(QStringLiteral("L.LST"));
        ASSERT_TRUE(writeWholeFile(
            listPath, buildWordListFile({ { "CAT", 30 }, { "DOG", 40 }, { "EMU", 60 } })));
        const QString textPath = home.file(QStringLiteral("words.txt"));
        ASSERT_TRUE(writeWholeFile(textPath, "emu\nape\ncat\n"));
        TWordList list(listPath);
        const RewriteCounts counts
            = AddTextFile(list, textPath, c.setEqual, 5, c.equalTo, c.changeBy, c.adjustOnly);
        EXPECT_EQ(listContents(list), c.expected);
        EXPECT_EQ(counts.DuplicateCount, c.duplicates);
        EXPECT_EQ(counts.ReadCount, 3);
    }
}

// A line that becomes a word met before in the file is merged into it and
// counted as a duplicate, as a word the list already has is.
TEST(TextImportTest, LinesMergedIntoOneWordCountAsDuplicates)
{
    const struct
    {
        const char *name;
        QByteArray text;
        int added;
        int duplicates;
    } cases[] = {
        { "letter case", "dog\nDOG\nDog\ndog\n", 1, 3 },
        { "apostrophes and hyphens", "don't\ndont\nx-ray\nxray\n", 2, 2 },
        { "words of several lengths", "cat\nemu\ncat\nowls\nowl's\n", 3, 2 },
        { "a repeat of a word the list has", "elk\nelk\n", 0, 2 },
        { "no repeats", "ant\nbee\n", 2, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString listPath = home.file(QStringLiteral("L.LST"));
        ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({ { "ELK", 30 } })));
        const QString textPath = home.file(QStringLiteral("words.txt"));
        ASSERT_TRUE(writeWholeFile(textPath, c.text));
        TWordList list(listPath);
        const RewriteCounts counts = AddTextFile(list, textPath, false, 40, 0, 0, false);
        EXPECT_EQ(counts.AddedCount, c.added);
        EXPECT_EQ(counts.DuplicateCount, c.duplicates);
        EXPECT_EQ(list.WordCount(), 1 + c.added);
    }
}

TEST(TextImportTest, AMissingTextFileFailsWithItsName)
{
    TempHome home;
    const QString listPath = home.file(QStringLiteral("L.LST"));
    ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({ { "CAT", 30 } })));
    const QByteArray before = readWholeFile(listPath);
    TWordList list(listPath);
    try {
        AddTextFile(list, home.file(QStringLiteral("nothere.txt")), false, 5, 0, 0, false);
        ADD_FAILURE() << "no error";
    } catch (const WordListError &e) {
        EXPECT_NE(std::string(e.what()).find("nothere.txt"), std::string::npos);
    }
    EXPECT_EQ(readWholeFile(listPath), before);
}

// A long text without line ends (a file of a gigabyte of zeros, which takes
// no room on the disk) is read in bounded memory and stops when asked.
TEST(TextImportTest, EndlessTextStopsWhenAsked)
{
    TempHome home;
    const QString listPath = home.file(QStringLiteral("L.LST"));
    ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({ { "CAT", 30 } })));
    const QByteArray before = readWholeFile(listPath);
    QFile zeros(home.file(QStringLiteral("zeros.txt")));
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly) && zeros.resize(qint64(1) << 30));
    zeros.close();
    TWordList list(listPath);
    StopAtCheck progress(50);
    EXPECT_THROW(AddTextFile(list, zeros.fileName(), false, 5, 0, 0, false, &progress),
                 platform::SilentAbort);
    EXPECT_EQ(progress.checks, 50);
    EXPECT_EQ(readWholeFile(listPath), before);
    EXPECT_TRUE(leftovers(home.path()).isEmpty());
}

// A device that never ends, or a FIFO that would wait for a writer, is
// refused without a read.
TEST(TextImportTest, OnlyRegularFilesAreImported)
{
    TempHome home;
    const QString listPath = home.file(QStringLiteral("L.LST"));
    ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({ { "CAT", 30 } })));
    const QByteArray before = readWholeFile(listPath);
    const QString fifo = home.file(QStringLiteral("fifo.txt"));
    ASSERT_TRUE(makeFifo(fifo));
    const FifoReleaser releaser({ fifo });
    TWordList list(listPath);
    for (const QString &path : { fifo, QStringLiteral("/dev/zero") }) {
        try {
            AddTextFile(list, path, false, 5, 0, 0, false);
            ADD_FAILURE() << "imported " << path.toStdString();
        } catch (const WordListError &e) {
            EXPECT_EQ(e.what(),
                      "Cannot open file \"" + path.toStdString() + "\": Not a regular file");
        }
    }
    EXPECT_EQ(readWholeFile(listPath), before);
    EXPECT_TRUE(leftovers(home.path()).isEmpty());
}

// Importing a list into itself, by its own path or another one, adds the
// words and loses none.
TEST(TextImportTest, ImportIntoTheListItself)
{
    TempHome home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("sub")));
    const QString listPath = home.file(QStringLiteral("X.LST"));
    const QString textPath = home.file(QStringLiteral("words.txt"));
    ASSERT_TRUE(writeWholeFile(textPath, "emu\ncat\n"));
    for (const QString &into : { listPath, home.file(QStringLiteral("sub/../X.LST")) }) {
        SCOPED_TRACE(into.toStdString());
        ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({ { "CAT", 30 }, { "DOG", 40 } })));
        const TextListImport result = importTextList(textPath, listPath, into, 50);
        EXPECT_EQ(result.WordsBefore, 2);
        EXPECT_EQ(result.WordsAfter, 3);
        TWordList list(listPath);
        EXPECT_EQ(listContents(list), (WordScores { { "CAT", 30 }, { "DOG", 40 }, { "EMU", 50 } }));
        EXPECT_TRUE(leftovers(home.path()).isEmpty());
    }
    // A copy into another list leaves the source as it was.
    const QString other = home.file(QStringLiteral("Y.LST"));
    const QByteArray source = readWholeFile(listPath);
    importTextList(textPath, other, listPath, 50);
    EXPECT_EQ(readWholeFile(listPath), source);
    TWordList copy(other);
    EXPECT_EQ(copy.WordCount(), 3);
}

// A failed import leaves no half-made list, and a list that was there stays.
TEST(TextImportTest, FailedImportLeavesNoHalfMadeList)
{
    TempHome home;
    const QString missingText = home.file(QStringLiteral("nothere.txt"));
    const QString newList = home.file(QStringLiteral("NEW.LST"));
    EXPECT_THROW(importTextList(missingText, newList, {}, 50), WordListError);
    EXPECT_FALSE(QFileInfo::exists(newList));

    const QString oldList = home.file(QStringLiteral("OLD.LST"));
    const QByteArray old = buildWordListFile({ { "CAT", 30 } });
    ASSERT_TRUE(writeWholeFile(oldList, old));
    EXPECT_THROW(importTextList(missingText, oldList, {}, 50), WordListError);
    EXPECT_THROW(importTextList(missingText, oldList, oldList, 50), WordListError);
    EXPECT_EQ(readWholeFile(oldList), old);
    EXPECT_TRUE(leftovers(home.path()).isEmpty());
}

// A disk that fills up takes part of a write without an error; the failure
// must still name the system's reason, here the file size limit standing in
// for a full disk, and the list as the user knows it, not the new file that
// was being written beside it.
TEST(TextImportTest, RefusedWriteNamesTheReason)
{
    TempHome home;
    const QString listPath = home.file(QStringLiteral("L.LST"));
    ASSERT_TRUE(writeWholeFile(listPath, buildWordListFile({ { "CAT", 30 } })));
    const QByteArray before = readWholeFile(listPath);
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += "word" + QByteArray::number(i * 7919) + "\n";
    const QString textPath = home.file(QStringLiteral("words.txt"));
    ASSERT_TRUE(writeWholeFile(textPath, text));
    TWordList list(listPath);

    std::string message;
    {
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit limited = old;
        limited.rlim_cur = 10000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        try {
            AddTextFile(list, textPath, false, 50, 0, 0, false);
        } catch (const WordListError &e) {
            message = e.what();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(message,
              "The word list \"L\" could not be written (" + std::string(std::strerror(EFBIG))
                  + ") and is left unchanged");
    EXPECT_EQ(readWholeFile(listPath), before);
    EXPECT_TRUE(leftovers(home.path()).isEmpty());
}

// A device that refuses every write, with nothing left in its buffer, fails
// the write rather than trying again for ever.
TEST(TextImportTest, WriteToAFileOpenForReadingFails)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("r.txt"));
    ASSERT_TRUE(writeWholeFile(path, "x"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(WriteAll(file, "abc"));
    EXPECT_EQ(readWholeFile(path), "x");
}
