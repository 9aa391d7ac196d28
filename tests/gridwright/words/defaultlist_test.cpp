// Checks on the Default word list the build makes from Debian's scowl lists
// (/usr/share/dict/scowl/, package scowl).

#include "gridwright/words/finder.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordstringlist.h"

#include "platform/codepage.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

const QString DefaultListPath = QStringLiteral(WP_BINARY_DIR "/share/gridwright/Default.LST");

class DefaultListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(QFile::exists(DefaultListPath)) << "the build makes the Default list";
        list = new TWordList(DefaultListPath);
        // Every word in file order, as text.
        const platform::CodePage codePage(platform::CodePage::fromCharSet(list->CharSet()));
        WordListReader reader = list->OpenRead();
        for (int L = 1; L <= MaxWordLength; ++L) {
            reader.ReadWordLen(
                L, 0,
                [&](std::string_view w) {
                    words->push_back(codePage.toQString(w.substr(0, size_t(L))));
                    (*scores)[words->back()] = std::uint8_t(w[size_t(L)]);
                },
                WordShape::Scored, 0, 0);
        }
    }
    static void TearDownTestSuite()
    {
        delete list;
        list = nullptr;
    }

    static TWordList *list;
    static std::vector<QString> *words;
    static std::map<QString, int> *scores;
};

TWordList *DefaultListTest::list = nullptr;
std::vector<QString> *DefaultListTest::words = new std::vector<QString>;
std::map<QString, int> *DefaultListTest::scores = new std::map<QString, int>;

// Words the finder lists, as text.
std::vector<QString> found(TStrings &strings, const platform::CodePage &codePage)
{
    std::vector<QString> out;
    for (int i = 0; i < strings.Count(); ++i)
        out.push_back(codePage.toQString(strings.Get(i)));
    return out;
}

} // namespace

TEST_F(DefaultListTest, HoldsCommonEnglishWordsOfBothSpellings)
{
    // SCOWL's levels up to 70 hold some 130,000 words.
    EXPECT_GT(list->WordCount(), 100000);
    EXPECT_LT(list->WordCount(), 200000);
    EXPECT_EQ(int(words->size()), list->WordCount());
    const auto has = [](const char *w) {
        return std::find(words->begin(), words->end(), QString::fromUtf8(w)) != words->end();
    };
    for (const char *w : { "CAT", "COLOR", "COLOUR", "CROSSWORD", "CAFÉ" })
        EXPECT_TRUE(has(w)) << w;
    // No possessives: their apostrophe would leave words like these.
    EXPECT_FALSE(has("HAPPINESSS"));
    // Nothing from SCOWL's two rarest levels (the first seven, and lower-case
    // forms of names, are there only), and nothing from its lists of names,
    // abbreviations and contractions.
    for (const char *w : { "NPEEL", "TYT", "IYO", "SEALGH", "TSINE", "HNY", "ENSAINT", "KENTUCKY",
                           "OREGON", "ORESTES", "NASA", "DONT" })
        EXPECT_FALSE(has(w)) << w;
}

// The finder, run on the whole list, lists exactly the words that a regular
// expression made from the pattern accepts, in the same order.
TEST_F(DefaultListTest, PatternSearchAgreesWithARegularExpression)
{
    const char *patterns[] = {
        "C?T",      "???",    "?A?E?", "Q????",  "*",
        "Q*",       "*ING",   "A*B",   "*CC*C",  "A*B*B",
        "*?A",      "?*A",    "*Q?Z*", "??*??",  "S*S*S",
        "UN*ED",    "*ATION", "?X*",   "*Z??Z*", "C*T*",
        "**E**E**", "*-*-*X", "J?ZZ*", "*É*",    "?????????????????????*",
        "*Y?Y*Y",
    };
    const platform::CodePage codePage(platform::CodePage::fromCharSet(list->CharSet()));
    FindLimits limits;
    limits.MaxNum = std::numeric_limits<int>::max();
    limits.MinFindScore = 0;
    for (const char *pattern : patterns) {
        SCOPED_TRACE(pattern);
        const QString text = QString::fromUtf8(pattern);
        QString regex;
        for (QChar c : text) {
            if (c == QLatin1Char('?') || c == QLatin1Char('-'))
                regex += QLatin1Char('.');
            else if (c == QLatin1Char('*'))
                regex += QStringLiteral(".*");
            else
                regex += QRegularExpression::escape(QString(c));
        }
        const QRegularExpression re(QRegularExpression::anchoredPattern(regex));
        std::vector<QString> expected;
        for (const QString &w : *words) {
            if (re.match(w).hasMatch())
                expected.push_back(w);
        }

        TWordStringList strings;
        // Room for every word at once: some patterns fit them all.
        strings.SetCapacity(int(words->size()));
        TFinder finder(codePage.fromQString(text), *list);
        if (finder.HasStar)
            finder.GetPatternMatches(strings, 1, MaxWordLength, limits);
        else
            finder.GetFoundWords(strings, limits);
        EXPECT_EQ(found(strings, codePage), expected);
    }
}

// Words offensive in their usual sense, and the abbreviations SCOWL writes
// in lower case, have the lowest score of the list, below every other;
// words whose usual sense is ordinary keep theirs; single letters other
// than A and I are no words of the list.
TEST_F(DefaultListTest, OffensiveWordsAndAbbreviationsAtTheLowestScore)
{
    const auto score = [](const char *w) {
        const auto it = scores->find(QString::fromUtf8(w));
        return it == scores->end() ? -1 : it->second;
    };
    int lowest = 100;
    for (const auto &[word, s] : *scores)
        lowest = std::min(lowest, s);
    EXPECT_EQ(lowest, 1) << "below the scores of the spelling classes";
    const char *const lowered[] = { "FUCK",  "FUCKED",  "NIGGER", "NIGGERS",      "FAGGOT", "CUNT",
                                    "CUNTS", "WETBACK", "KIKE",   "MOTHERFUCKER", "DYKE",   "SHIT",
                                    "TWAT",  "KB",      "LX",     "MF",           "SS" };
    for (const char *w : lowered)
        EXPECT_EQ(score(w), lowest) << w;
    // (INDIAN, written with a capital, is no word of the list.)
    for (const char *w : { "BLACK", "BOY", "BULL", "FAIRY", "GUINEA", "COCK", "DIKE", "TACO",
                           "SHRIMP", "HMM", "CWM", "CAT" })
        EXPECT_GT(score(w), lowest) << w;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char letter[] = { c, 0 };
        EXPECT_EQ(score(letter) >= 0, c == 'A' || c == 'I') << letter;
    }
}
