// Writes a clue database (.CDB) from WordNet: one entry line per sense of
// every word, the answer in capitals and the sense's definition as its clue,
// with the word format of answers of several words and the part of speech
// as the explanation:
//
//   make-clue-database [--wordnet DIR] [--pos nvar] OUTPUT.CDB
//
// --pos picks the parts of speech (n noun, v verb, a adjective, r adverb),
// so that two databases of different words can be made for a merge. The
// lines are sorted by answer; the senses of one answer keep WordNet's order.

#include "gridwright/clues/cluedatabase.h"
#include "platform/savecommit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Entry
{
    std::string prefix; // the answer and its blank
    std::string line;
};

// "ice_cream" -> ICECREAM with the format 3,5; "jack-o'-lantern" ->
// JACKOLANTERN with 4-1-7. Empty when the lemma holds anything else than
// letters and those separators.
std::string answerOf(const std::string &lemma, std::string &format)
{
    std::string answer;
    format.clear();
    int run = 0;
    bool split = false;
    for (char c : lemma) {
        if (c >= 'a' && c <= 'z') {
            answer += char(c - 'a' + 'A');
            ++run;
        } else if (c >= 'A' && c <= 'Z') {
            answer += c;
            ++run;
        } else if (c == '_' || c == '-') {
            if (run == 0)
                return {};
            format += std::to_string(run) + (c == '_' ? ',' : '-');
            run = 0;
            split = true;
        } else if (c == '\'' || c == '.') {
            continue;
        } else {
            return {};
        }
    }
    if (run == 0)
        return {};
    format = split ? format + std::to_string(run) : std::string();
    return answer;
}

// The definition part of a gloss: up to the first ';' and before any quoted
// example.
std::string definitionOf(const std::string &gloss)
{
    std::string def = gloss.substr(0, gloss.find(';'));
    def = def.substr(0, def.find('"'));
    while (!def.empty() && (def.back() == ' ' || def.back() == '\n' || def.back() == '\r'))
        def.pop_back();
    while (!def.empty() && def.front() == ' ')
        def.erase(0, 1);
    return def;
}

bool readPart(const QString &path, const char *partOfSpeech, std::vector<Entry> &entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const std::string line = file.readLine().toStdString();
        // "offset lex_filenum ss_type w_cnt word lex_id ... | gloss"; the
        // licence at the top starts with blanks.
        if (line.empty() || line[0] == ' ')
            continue;
        const size_t bar = line.find(" | ");
        if (bar == std::string::npos)
            continue;
        const std::string definition = databaseLineText(definitionOf(line.substr(bar + 3)));
        if (definition.empty())
            continue;
        std::vector<std::string> fields;
        size_t pos = 0;
        while (pos < bar) {
            size_t end = line.find(' ', pos);
            if (end == std::string::npos || end > bar)
                end = bar;
            fields.push_back(line.substr(pos, end - pos));
            pos = end + 1;
        }
        if (fields.size() < 4)
            continue;
        const int words = int(std::strtol(fields[3].c_str(), nullptr, 16));
        for (int w = 0; w < words && 4 + 2 * size_t(w) < fields.size(); ++w) {
            std::string lemma = fields[4 + 2 * size_t(w)];
            // Adjectives may carry a syntactic marker: "big(a)".
            if (const size_t paren = lemma.find('('); paren != std::string::npos)
                lemma.erase(paren);
            std::string format;
            const std::string answer = answerOf(lemma, format);
            if (answer.size() < 2)
                continue;
            std::string entry = answer + ' ' + definition;
            if (!format.empty())
                entry += " (" + format + ')';
            entry += " \\(" + std::string(partOfSpeech) + ')';
            entries.push_back({ answer + ' ', std::move(entry) });
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption wordnet(QStringLiteral("wordnet"),
                                     QStringLiteral("WordNet dictionary folder."),
                                     QStringLiteral("dir"), QStringLiteral("/usr/share/wordnet"));
    const QCommandLineOption pos(QStringLiteral("pos"),
                                 QStringLiteral("Parts of speech: n, v, a, r."),
                                 QStringLiteral("letters"), QStringLiteral("nvar"));
    parser.addOptions({ wordnet, pos });
    parser.addPositionalArgument(QStringLiteral("OUTPUT.CDB"),
                                 QStringLiteral("The clue database to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    const struct
    {
        char letter;
        const char *file;
        const char *name;
    } parts[] = { { 'n', "data.noun", "noun" },
                  { 'v', "data.verb", "verb" },
                  { 'a', "data.adj", "adjective" },
                  { 'r', "data.adv", "adverb" } };
    std::vector<Entry> entries;
    const QString dir = parser.value(wordnet);
    const QString wanted = parser.value(pos);
    for (const auto &part : parts) {
        if (!wanted.contains(QLatin1Char(part.letter)))
            continue;
        if (!readPart(dir + QLatin1Char('/') + QLatin1String(part.file), part.name, entries)) {
            std::fprintf(stderr, "cannot read %s/%s\n", qPrintable(dir), part.file);
            return 1;
        }
    }
    // By answer and its blank, the order a database keeps; one answer's
    // senses stay in the order read.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.prefix < b.prefix; });

    QSaveFile out(parser.positionalArguments().at(0));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
        return 1;
    }
    std::string previous;
    qint64 lines = 0;
    for (const Entry &entry : entries) {
        // One sense may list a word twice (in two spellings that read the
        // same in capitals).
        if (entry.line == previous)
            continue;
        out.write(entry.line.data(), qint64(entry.line.size()));
        out.write("\r\n", 2);
        previous = entry.line;
        ++lines;
    }
    if (!platform::commitSaveFile(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
        return 1;
    }
    std::printf("%lld lines written to %s\n", lines, qPrintable(out.fileName()));
    return 0;
}
