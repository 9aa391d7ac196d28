// Checks on the Default word list the build makes from Debian's scowl lists
// (/usr/share/dict/scowl/, package scowl), some of them against WordNet 3.0
// (/usr/share/wordnet/, package wordnet-base).

#include "gridwright/core/textutils.h"
#include "gridwright/words/finder.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordstringlist.h"

#include "platform/codepage.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

const QString DefaultListPath = QStringLiteral(WP_BINARY_DIR "/share/gridwright/Default.LST");
// Offensive words and abbreviations have it, below every other score.
constexpr int LowestScore = 1;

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

// One WordNet sense of a word.
struct Sense
{
    char pos; // n, v, a (satellites too) or r
    bool offensive; // in an offensive usage domain, or its gloss says so
    int tags; // how often WordNet's sense-tagged corpus has it
};

// Every sense of every WordNet lemma, under the word it becomes in a list
// (upper case, hyphens and apostrophes dropped; collocations are left out, as
// SCOWL's words have no spaces). Read here on its own, not by the tool that
// makes the list, so that these checks do not share that tool's mistakes.
std::map<QString, std::vector<Sense>> readWordNet()
{
    const QString dir = QStringLiteral("/usr/share/wordnet/");
    const auto lines = [&](const QString &name) {
        QFile file(dir + name);
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        QList<QByteArray> all = file.readAll().split('\n');
        // The licence at the top of each file is indented.
        all.removeIf([](const QByteArray &line) { return line.isEmpty() || line[0] == ' '; });
        return all;
    };
    struct Synset
    {
        QList<QByteArray> words; // lower case, without an adjective's marker
        std::vector<std::pair<QByteArray, int>> usages; // domain, source word (0: all)
        bool offensiveGloss = false;
    };
    // A gloss that names the word an ethnic slur, or an obscene, vulgar,
    // offensive or disparaging term for something.
    static const QRegularExpression offensiveGloss(
        QStringLiteral("ethnic slur|\\b(obscene|vulgar|offensive|disparaging)( and \\w+)? "
                       "(term|name|word|slang)s? for\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const char *const files[] = { "noun", "verb", "adj", "adv" };
    const char posLetters[] = "nvar";
    std::map<std::pair<char, QByteArray>, Synset> synsets;
    for (int p = 0; p < 4; ++p) {
        // offset lex_filenum ss_type w_cnt [word lex_id]... p_cnt
        // [symbol offset pos source/target]... [frames] | gloss
        for (const QByteArray &line : lines(QStringLiteral("data.") + QLatin1String(files[p]))) {
            const qsizetype bar = line.indexOf(" | ");
            const QList<QByteArray> f = line.left(bar).split(' ');
            Synset synset;
            qsizetype i = 4;
            for (int w = f[3].toInt(nullptr, 16); w > 0; --w, i += 2)
                synset.words.append(f[i].toLower().split('(').front());
            for (int k = f[i++].toInt(); k > 0; --k, i += 4) {
                if (f[i] == ";u")
                    synset.usages.emplace_back(f[i + 1], f[i + 3].left(2).toInt(nullptr, 16));
            }
            synset.offensiveGloss
                = offensiveGloss.match(QString::fromUtf8(line.mid(bar + 3))).hasMatch();
            synsets[{ posLetters[p], f[0] }] = synset;
        }
    }
    // The usage domains that mark offensive words, by their head words.
    std::set<QByteArray> domains;
    for (const auto &[key, synset] : synsets) {
        for (const auto &usage : synset.usages) {
            const auto domain = synsets.find({ 'n', usage.first });
            const QByteArray head
                = domain == synsets.end() ? QByteArray() : domain->second.words.value(0);
            if (head == "obscenity" || head == "ethnic_slur" || head == "disparagement")
                domains.insert(usage.first);
        }
    }
    EXPECT_EQ(domains.size(), 3u);

    // sense_key sense_number tag_cnt, the key being lemma%ss_type:...
    std::map<QByteArray, int> tags; // lemma, part of speech, sense number
    for (const QByteArray &line : lines(QStringLiteral("cntlist.rev"))) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype percent = f[0].indexOf('%');
        const char pos = " nvara"[f[0][percent + 1] - '0']; // by ss_type, 1 to 5
        tags[f[0].left(percent) + ' ' + pos + ' ' + f[1]] += f[2].toInt();
    }

    std::map<QString, std::vector<Sense>> senses;
    for (int p = 0; p < 4; ++p) {
        // lemma pos synset_cnt p_cnt [ptr_symbol]... sense_cnt tagsense_cnt offset...
        for (const QByteArray &line : lines(QStringLiteral("index.") + QLatin1String(files[p]))) {
            const QList<QByteArray> f = line.trimmed().split(' ');
            const QByteArray &lemma = f[0];
            if (lemma.contains('_'))
                continue;
            const int count = f[2].toInt();
            std::string word = lemma.toUpper().toStdString();
            StripWordPunctuation(word);
            std::vector<Sense> &out = senses[QString::fromStdString(word)];
            for (int n = 1; n <= count; ++n) {
                const Synset &synset = synsets[{ posLetters[p], f[f.size() - count + n - 1] }];
                const int position = int(synset.words.indexOf(lemma)) + 1;
                bool offensive = synset.offensiveGloss;
                for (const auto &[domain, source] : synset.usages)
                    offensive |= domains.count(domain) && (source == 0 || source == position);
                const auto t = tags.find(lemma + ' ' + posLetters[p] + ' ' + QByteArray::number(n));
                out.push_back({ posLetters[p], offensive, t == tags.end() ? 0 : t->second });
            }
        }
    }
    return senses;
}

// The words the hand-checked exceptions keep at their scores.
std::set<QString> keptWords()
{
    QFile file(QStringLiteral(WP_SOURCE_DIR "/tools/gridwright/default-list-exceptions.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<QString> kept;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine())
                                  .section(QLatin1Char('#'), 0, 0)
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.value(0) == QLatin1String("keep")) {
            for (const QString &w : f.mid(1))
                kept.insert(w.trimmed().toUpper());
        }
    }
    return kept;
}

// The words of the list whose WordNet senses pass test but whose score is
// not the lowest, each with its score, other than those the exceptions keep.
// example, a word that must pass test, shows that WordNet was read.
QStringList notLowered(const std::map<QString, int> &scores,
                       const std::function<bool(const std::vector<Sense> &)> &test,
                       const char *example)
{
    static const std::map<QString, std::vector<Sense>> wordNet = readWordNet();
    static const std::set<QString> kept = keptWords();
    QStringList out;
    bool exampleFits = false;
    for (const auto &[word, score] : scores) {
        const auto it = wordNet.find(word);
        if (it == wordNet.end() || it->second.empty() || !test(it->second))
            continue;
        exampleFits |= word == QLatin1String(example);
        if (score != LowestScore && !kept.count(word))
            out << word + QLatin1Char(' ') + QString::number(score);
    }
    EXPECT_TRUE(exampleFits) << example;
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
    EXPECT_EQ(lowest, LowestScore) << "below the scores of the spelling classes";
    const char *const lowered[] = { "FUCK",  "FUCKED",  "NIGGER", "NIGGERS",      "FAGGOT", "CUNT",
                                    "CUNTS", "WETBACK", "KIKE",   "MOTHERFUCKER", "DYKE",   "SHIT",
                                    "TWAT",  "SPICS",   "KB",     "LX",           "MF",     "SS" };
    for (const char *w : lowered)
        EXPECT_EQ(score(w), lowest) << w;
    // (INDIAN, written with a capital, is no word of the list.)
    for (const char *w : { "BLACK", "BOY", "BULL", "FAIRY", "GUINEA", "COCK", "DIKE", "TACO",
                           "SHRIMP", "SPICER", "HMM", "CWM", "CAT" })
        EXPECT_GT(score(w), lowest) << w;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char letter[] = { c, 0 };
        EXPECT_EQ(score(letter) >= 0, c == 'A' || c == 'I') << letter;
    }
}

// However the usual sense is picked, a word whose every sense is offensive
// has no other.
TEST_F(DefaultListTest, WordsWithOnlyOffensiveSensesAtTheLowestScore)
{
    const QStringList missed = notLowered(
        *scores,
        [](const std::vector<Sense> &senses) {
            return std::all_of(senses.begin(), senses.end(),
                               [](const Sense &s) { return s.offensive; });
        },
        "NIGGER");
    EXPECT_TRUE(missed.isEmpty()) << missed.join(QLatin1String(", ")).toStdString();
}

// A noun that is offensive in every sense stays so although the word has
// senses of other parts of speech, unless the corpus shows one of these in
// use: a single tagged sentence does not.
TEST_F(DefaultListTest, OffensiveNounsAtTheLowestScoreWhateverTheirRareOtherSenses)
{
    const QStringList missed = notLowered(
        *scores,
        [](const std::vector<Sense> &senses) {
            return std::all_of(
                       senses.begin(), senses.end(),
                       [](const Sense &s) { return s.pos == 'n' ? s.offensive : s.tags < 2; })
                && std::any_of(senses.begin(), senses.end(),
                               [](const Sense &s) { return s.pos == 'n'; });
        },
        "SPIC");
    EXPECT_TRUE(missed.isEmpty()) << missed.join(QLatin1String(", ")).toStdString();
}
