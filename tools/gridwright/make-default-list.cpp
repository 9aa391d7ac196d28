// Makes the Default word list that ships with Gridwright from the per-level
// word lists of Debian's scowl package, through the program's own text
// import:
//   make-default-list [--wordnet DIR] --exceptions FILE SCOWL_DIR OUT.LST
// Only SCOWL's levels up to 70 are taken: the rarer levels hold rare forms
// and fragments that make poor fills. Only the words lists are read, never
// the names, abbreviations or contractions lists, and only lines written all
// in lower case, so that no proper name comes in upper-cased. Words common to
// all spellings are scored by how common they are; words of only one
// spelling get scores that the first-run spelling choice raises or lowers.
// Possessives are left out, and single letters other than A and I, which
// fill nothing.
//
// Words that are offensive in their usual sense, and the abbreviations SCOWL
// writes in lower case (words without a vowel), get the lowest score of the
// list, LowestScore, below every other: a fill takes them only where no other
// word fits, word finding and anagrams leave them out at their usual minimum
// scores, and a setter can still look one up. A word's usual sense is the
// one WordNet (DIR, /usr/share/wordnet unless given) tags most often in its
// corpus, a sense tagged only once counting as untagged, on equal counts the
// first noun sense, then verb, adjective and adverb; it is offensive when
// WordNet puts it in the usage domain of obscenity, ethnic slur or
// disparagement, or its gloss calls it an obscene, vulgar, offensive or
// disparaging term. A form WordNet lists only as an inflection follows the
// words it may come from. Labels miss words and sense counts mislead both
// ways, so the hand-checked FILE overrides the rule; every word moved is
// printed with the reason, for checking.

#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace {

struct Group
{
    const char *prefix; // the scowl lists "<prefix>.<level>"
    std::function<bool(int level)> takes;
    int score;
};

// Levels grow with rarity: 10 is the most common English, 70 the rarest
// taken here. The scores spread over the levels taken.
constexpr int MaxLevel = 70;
const Group Groups[] = {
    { "english-words", [](int l) { return l <= 20; }, 50 },
    { "english-words", [](int l) { return l == 35; }, 45 },
    { "english-words", [](int l) { return l == 40; }, 40 },
    { "english-words", [](int l) { return l == 50; }, 35 },
    { "english-words", [](int l) { return l == 55; }, 30 },
    { "english-words", [](int l) { return l == 60; }, 20 },
    { "english-words", [](int l) { return l == 70; }, 10 },
    // Scores the spelling choice maps: 3 and 2 become 50 and 25 for American
    // spelling, 49 and 19 become 50 and 25 for British.
    { "american-words", [](int l) { return l <= 60; }, 3 },
    { "american-words", [](int l) { return l == 70; }, 2 },
    { "british-words", [](int l) { return l <= 60; }, 49 },
    { "british-words", [](int l) { return l == 70; }, 19 },
};

// Below every score the groups give, the spelling classes included.
constexpr int LowestScore = 1;

// A line SCOWL writes all in lower case (its lists are UTF-8): capitals mark
// names and the like, which the import would upper-case along with
// everything else and so let in.
bool isLowerCase(const QByteArray &word)
{
    const QString text = QString::fromUtf8(word);
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isUpper(); });
}

// Words offensive in their usual sense, by WordNet's usage labels, with a
// hand-checked list of the words the labels misjudge.
class OffensiveWords
{
public:
    // Reads WordNet from dir and the exceptions from exceptionsFile; throws
    // std::runtime_error when a file cannot be read.
    OffensiveWords(const QString &dir, const QString &exceptionsFile)
    {
        static const char *const names[] = { "noun", "verb", "adj", "adv" };
        for (int p = 0; p < PosCount; ++p) {
            const QString name = QString::fromLatin1(names[p]);
            for (const QByteArray &line : readLines(dir + QStringLiteral("/index.") + name)) {
                // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt offsets
                if (line.startsWith(' '))
                    continue;
                const QList<QByteArray> f = line.simplified().split(' ');
                const int count = f.size() > 2 ? f[2].toInt() : 0;
                if (count <= 0 || f.size() < count + 4)
                    continue;
                std::vector<qint64> &offsets = m_index[size_t(p)][f[0].toStdString()];
                for (int i = int(f.size()) - count; i < f.size(); ++i)
                    offsets.push_back(f[i].toLongLong());
            }
            if (p != Adv) {
                // inflected_form base_form...
                for (const QByteArray &line :
                     readLines(dir + QLatin1Char('/') + name + QStringLiteral(".exc"))) {
                    const QList<QByteArray> f = line.simplified().split(' ');
                    for (int i = 1; i < f.size(); ++i)
                        m_inflections[size_t(p)].emplace(f[0].toStdString(), f[i].toStdString());
                }
            }
            m_data[size_t(p)] = std::make_unique<QFile>(dir + QStringLiteral("/data.") + name);
            if (!m_data[size_t(p)]->open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read "
                                         + m_data[size_t(p)]->fileName().toStdString());
        }
        // sense_key sense_number tag_cnt, sense_key = lemma%ss_type:...
        for (const QByteArray &line : readLines(dir + QStringLiteral("/cntlist.rev"))) {
            const QList<QByteArray> f = line.simplified().split(' ');
            const int percent = f[0].indexOf('%');
            if (f.size() != 3 || percent < 0 || percent + 1 >= f[0].size())
                continue;
            const int ssType = f[0][percent + 1] - '0'; // 1 noun 2 verb 3, 5 adj 4 adv
            const Pos pos = ssType == 1 ? Noun : ssType == 2 ? Verb : ssType == 4 ? Adv : Adj;
            m_tagCount[countKey(f[0].left(percent).toStdString(), pos, f[1].toInt())]
                += f[2].toInt();
        }
        // The usage domains of obscenity (with vulgarism), ethnic slur and
        // disparagement (the communication, with depreciation).
        for (const auto &[lemma, partner] :
             { std::pair { "obscenity", "vulgarism" }, std::pair { "ethnic_slur", "ethnic_slur" },
               std::pair { "disparagement", "depreciation" } }) {
            for (const Sense &sense : senses(lemma)) {
                const Synset synset = read(sense);
                if (sense.pos == Noun
                    && std::find(synset.words.begin(), synset.words.end(), partner)
                        != synset.words.end())
                    m_domains.insert(sense.offset);
            }
        }
        if (m_domains.size() != 3)
            throw std::runtime_error("WordNet in " + dir.toStdString()
                                     + " lacks the usage domains of offensive words");
        readExceptions(exceptionsFile);
    }

    // Why the word (SCOWL's lower-case spelling) is offensive in its usual
    // sense, or empty when it is not.
    std::string why(const std::string &word) { return judge(word, 0); }
    // Whether the exceptions list keeps the word's score.
    bool kept(const std::string &word) const { return m_keep.count(word) > 0; }

private:
    enum Pos { Noun, Verb, Adj, Adv, PosCount };
    struct Sense
    {
        std::string lemma;
        Pos pos;
        int number; // from 1, in WordNet's order for the part of speech
        qint64 offset;
    };
    struct Synset
    {
        std::vector<std::string> words; // lower case
        std::vector<std::pair<qint64, int>> usages; // domain synset, source word (0: all)
        std::string gloss;
    };

    static std::vector<QByteArray> readLines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        std::vector<QByteArray> lines;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            lines.push_back(line.endsWith('\n') ? line.chopped(1) : line);
        }
        return lines;
    }

    static std::string countKey(const std::string &lemma, Pos pos, int number)
    {
        return lemma + ' ' + std::to_string(int(pos)) + ' ' + std::to_string(number);
    }

    void readExceptions(const QString &file)
    {
        // "lower WORD..." or "keep WORD..."; '#' starts a comment.
        for (QByteArray line : readLines(file)) {
            if (const int hash = line.indexOf('#'); hash >= 0)
                line.truncate(hash);
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() < 2)
                continue;
            std::set<std::string> *target = f[0] == "lower" ? &m_lower
                : f[0] == "keep"                            ? &m_keep
                                                            : nullptr;
            if (!target)
                throw std::runtime_error("not an exception line in " + file.toStdString() + ": "
                                         + line.toStdString());
            for (int i = 1; i < f.size(); ++i)
                target->insert(f[i].toLower().toStdString());
        }
    }

    std::vector<Sense> senses(const std::string &lemma) const
    {
        std::vector<Sense> out;
        for (int p = 0; p < PosCount; ++p) {
            const auto it = m_index[size_t(p)].find(lemma);
            if (it == m_index[size_t(p)].end())
                continue;
            for (size_t i = 0; i < it->second.size(); ++i)
                out.push_back({ lemma, Pos(p), int(i) + 1, it->second[i] });
        }
        return out;
    }

    // The lemmas WordNet takes an inflected form for: its exception lists,
    // then its suffix rules, each base one that it lists.
    std::vector<std::pair<std::string, Pos>> bases(const std::string &word) const
    {
        static const std::map<Pos, std::vector<std::pair<std::string, std::string>>> rules = {
            { Noun,
              { { "s", "" },
                { "ses", "s" },
                { "xes", "x" },
                { "zes", "z" },
                { "ches", "ch" },
                { "shes", "sh" },
                { "men", "man" },
                { "ies", "y" } } },
            { Verb,
              { { "s", "" },
                { "ies", "y" },
                { "es", "e" },
                { "es", "" },
                { "ed", "e" },
                { "ed", "" },
                { "ing", "e" },
                { "ing", "" } } },
            { Adj, { { "er", "" }, { "est", "" }, { "er", "e" }, { "est", "e" } } },
        };
        std::vector<std::pair<std::string, Pos>> out;
        auto add = [&](const std::string &base, Pos pos) {
            if (base != word && m_index[size_t(pos)].count(base)
                && std::find(out.begin(), out.end(), std::pair { base, pos }) == out.end())
                out.emplace_back(base, pos);
        };
        for (int p = 0; p < Adv; ++p) {
            const auto [from, to] = m_inflections[size_t(p)].equal_range(word);
            for (auto it = from; it != to; ++it)
                add(it->second, Pos(p));
            for (const auto &[suffix, ending] : rules.at(Pos(p))) {
                if (word.size() > suffix.size()
                    && word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0)
                    add(word.substr(0, word.size() - suffix.size()) + ending, Pos(p));
            }
        }
        return out;
    }

    Synset read(const Sense &sense) const
    {
        // offset lex_filenum ss_type w_cnt word lex_id... p_cnt
        // [symbol offset pos source/target]... | gloss
        QFile &data = *m_data[size_t(sense.pos)];
        Synset synset;
        if (!data.seek(sense.offset))
            return synset;
        const QByteArray line = data.readLine();
        const int bar = line.indexOf(" | ");
        const QList<QByteArray> f = (bar < 0 ? line : line.left(bar)).split(' ');
        synset.gloss = bar < 0 ? std::string() : line.mid(bar + 3).trimmed().toStdString();
        bool ok = false;
        const int words = f.value(3).toInt(&ok, 16);
        int i = 4;
        for (int w = 0; ok && w < words && i < f.size(); ++w, i += 2) {
            QByteArray lemma = f[i].toLower();
            if (const int paren = lemma.indexOf('('); paren > 0)
                lemma.truncate(paren); // an adjective's position marker
            synset.words.push_back(lemma.toStdString());
        }
        const int pointers = f.value(i++).toInt();
        for (int k = 0; k < pointers && i + 3 < f.size(); ++k, i += 4) {
            if (f[i] == ";u" && f[i + 2] == "n")
                synset.usages.emplace_back(f[i + 1].toLongLong(), f[i + 3].left(2).toInt(&ok, 16));
        }
        return synset;
    }

    // The sense's mark of an offensive word, or empty.
    std::string label(const Sense &sense) const
    {
        // A gloss that names what the word is: "obscene terms for",
        // "offensive name for", "(ethnic slur)".
        static const QRegularExpression glossLabel(
            QStringLiteral("\\b(?:(?:obscene|vulgar|offensive|disparaging)(?: and \\w+)? "
                           "(?:term|terms|name|names|word|words|slang) for\\b|ethnic slur\\b)"),
            QRegularExpression::CaseInsensitiveOption);
        const Synset synset = read(sense);
        const auto at = std::find(synset.words.begin(), synset.words.end(), sense.lemma);
        const int number = at == synset.words.end() ? -1 : int(at - synset.words.begin()) + 1;
        for (const auto &[domain, source] : synset.usages) {
            // A pointer from one word of the synset marks that word only.
            if (m_domains.count(domain) && (source == 0 || source == number))
                return "usage label: " + synset.gloss;
        }
        if (glossLabel.match(QString::fromStdString(synset.gloss)).hasMatch())
            return "gloss: " + synset.gloss;
        return {};
    }

    // The usual sense: the one most often tagged in WordNet's corpus; on
    // equal counts nouns, verbs, adjectives, adverbs, then WordNet's order.
    // One tagged sentence shows no usage: it made the spic of spick-and-span
    // the usual SPIC, over the untagged slur.
    std::string usualLabel(const std::vector<Sense> &all) const
    {
        constexpr int FewestTags = 2;
        const Sense *usual = nullptr;
        int best = -1;
        for (const Sense &s : all) {
            const auto it = m_tagCount.find(countKey(s.lemma, s.pos, s.number));
            const int count = it == m_tagCount.end() || it->second < FewestTags ? 0 : it->second;
            if (count > best) {
                best = count;
                usual = &s;
            }
        }
        return usual ? label(*usual) : std::string();
    }

    std::string judge(const std::string &word, int depth)
    {
        if (m_keep.count(word))
            return {};
        if (m_lower.count(word))
            return "exceptions list";
        if (const auto it = m_verdicts.find(word); it != m_verdicts.end())
            return it->second;
        std::string verdict;
        const std::vector<Sense> own = senses(word);
        if (!own.empty()) {
            verdict = usualLabel(own);
        } else if (depth == 0) {
            // A form WordNet lists only as an inflection is offensive when
            // every word it may come from is.
            const std::vector<std::pair<std::string, Pos>> from = bases(word);
            for (const auto &[base, pos] : from) {
                const std::string baseVerdict = judge(base, depth + 1);
                if (baseVerdict.empty()) {
                    verdict.clear();
                    break;
                }
                if (verdict.empty())
                    verdict = "from " + base + ", " + baseVerdict;
            }
        }
        m_verdicts.emplace(word, verdict);
        return verdict;
    }

    std::array<std::unordered_map<std::string, std::vector<qint64>>, PosCount> m_index;
    std::array<std::unordered_multimap<std::string, std::string>, PosCount> m_inflections;
    std::unordered_map<std::string, int> m_tagCount;
    std::array<std::unique_ptr<QFile>, PosCount> m_data;
    std::set<qint64> m_domains;
    std::set<std::string> m_lower, m_keep;
    std::unordered_map<std::string, std::string> m_verdicts;
};

// What a word of SCOWL's lists becomes in the Default list.
enum class Fate { Taken, Lowered, Dropped };

// The abbreviations SCOWL writes in lower case (KB, LX, MF, SS) have no
// vowel; the interjections and Welsh borrowings that have none either are
// kept by the exceptions list. A letter outside ASCII may be a vowel.
bool looksLikeAbbreviation(const std::string &word)
{
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })
        && word.find_first_of("aeiouy") == std::string::npos;
}

// The lines of one group's lists in one text file, possessives left out
// (their apostrophe would go and leave a plural or no word at all), and
// lines with capitals. fate decides for every other line.
bool writeGroup(const QDir &scowl, const Group &group, const QString &textPath, int &files,
                const std::function<Fate(const std::string &)> &fate)
{
    QFile out(textPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    files = 0;
    const QString prefix = QLatin1String(group.prefix) + QLatin1Char('.');
    for (const QString &name : scowl.entryList({ prefix + QLatin1Char('*') }, QDir::Files)) {
        bool ok;
        const int level = name.mid(prefix.size()).toInt(&ok);
        if (!ok || level > MaxLevel || !group.takes(level))
            continue;
        QFile in(scowl.filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            return false;
        ++files;
        while (!in.atEnd()) {
            const QByteArray word = in.readLine().trimmed();
            if (!word.isEmpty() && !word.endsWith("'s") && isLowerCase(word)
                && fate(word.toStdString()) == Fate::Taken)
                out.write(word + '\n');
        }
    }
    return out.error() == QFileDevice::NoError;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString wordnetDir = QStringLiteral("/usr/share/wordnet");
    QString exceptionsFile;
    while (args.size() > 2 && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--wordnet"))
            wordnetDir = args[1];
        else if (args[0] == QLatin1String("--exceptions"))
            exceptionsFile = args[1];
        else
            break;
        args = args.mid(2);
    }
    if (args.size() != 2 || exceptionsFile.isEmpty()) {
        std::fprintf(stderr,
                     "usage: make-default-list [--wordnet DIR] --exceptions FILE "
                     "SCOWL_DIR OUT.LST\n");
        return 2;
    }
    const QDir scowl(args[0]);
    const QString outPath = args[1];
    QTemporaryDir work;
    // Made beside the output and renamed at the end, so a failed run leaves
    // no half-made list that looks finished.
    const QString partPath = outPath + QStringLiteral(".part");
    try {
        OffensiveWords offensive(wordnetDir, exceptionsFile);
        std::map<std::string, std::string> lowered; // word, why
        std::set<std::string> letters;
        const auto fate = [&](const std::string &word) {
            if (word.size() == 1 && word != "a" && word != "i") {
                letters.insert(word);
                return Fate::Dropped;
            }
            if (lowered.count(word))
                return Fate::Lowered;
            std::string why = offensive.why(word);
            if (why.empty() && looksLikeAbbreviation(word) && !offensive.kept(word))
                why = "no vowel: an abbreviation";
            if (why.empty())
                return Fate::Taken;
            lowered.emplace(word, why);
            return Fate::Lowered;
        };

        TWordList::CreateEmptyList(partPath, "English words (SCOWL)", 0);
        TWordList list(partPath);
        const QString text = work.filePath(QStringLiteral("words.txt"));
        for (const Group &group : Groups) {
            int files = 0;
            if (!writeGroup(scowl, group, text, files, fate)) {
                std::fprintf(stderr, "cannot read %s lists in %s\n", group.prefix,
                             qPrintable(scowl.path()));
                return 1;
            }
            if (files == 0) {
                std::fprintf(stderr, "no %s lists in %s\n", group.prefix, qPrintable(scowl.path()));
                return 1;
            }
            const RewriteCounts counts = AddTextFile(list, text, false, group.score, 0, 0, false);
            std::printf("%-15s score %3d: %7d words added, %6d already there, %d lines skipped\n",
                        group.prefix, group.score, counts.AddedCount, counts.DuplicateCount,
                        counts.SkippedCount);
        }

        // The words moved, for whoever reads the build log to check.
        std::printf("Left out, single letters:");
        for (const std::string &letter : letters)
            std::printf(" %s", letter.c_str());
        std::printf("\nScore %d, offensive in their usual sense or abbreviations (%zu words; "
                    "corrections go to %s):\n",
                    LowestScore, lowered.size(), qPrintable(exceptionsFile));
        {
            QFile out(text);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error("cannot write " + text.toStdString());
            for (const auto &[word, why] : lowered) {
                std::printf("  %-16s %s\n", word.c_str(), why.c_str());
                out.write(QByteArray::fromStdString(word) + '\n');
            }
        }
        const RewriteCounts counts = AddTextFile(list, text, false, LowestScore, 0, 0, false);
        std::printf("%-15s score %3d: %7d words added, %6d already there, %d lines skipped\n",
                    "lowered", LowestScore, counts.AddedCount, counts.DuplicateCount,
                    counts.SkippedCount);
        std::printf("%d words\n", list.WordCount());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        QFile::remove(partPath);
        return 1;
    }
    QFile::remove(outPath);
    if (!QFile::rename(partPath, outPath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
        return 1;
    }
    return 0;
}
