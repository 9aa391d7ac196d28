// Makes the Default word list that ships with Gridwright from the per-level
// word lists of Debian's scowl package, through the program's own text
// import:
//   make-default-list SCOWL_DIR OUT.LST
// Only SCOWL's levels up to 70 are taken: the rarer levels hold rare forms
// and fragments that make poor fills. Only the words lists are read, never
// the names, abbreviations or contractions lists, and only lines written all
// in lower case, so that no proper name comes in upper-cased. Words common to
// all spellings are scored by how common they are; words of only one
// spelling get scores that the first-run spelling choice raises or lowers.
// Possessives are left out.

#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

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

// A line SCOWL writes all in lower case (its lists are UTF-8): capitals mark
// names and the like, which the import would upper-case along with
// everything else and so let in.
bool isLowerCase(const QByteArray &word)
{
    const QString text = QString::fromUtf8(word);
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isUpper(); });
}

// The lines of one group's lists in one text file, possessives left out
// (their apostrophe would go and leave a plural or no word at all), and
// lines with capitals.
bool writeGroup(const QDir &scowl, const Group &group, const QString &textPath, int &files)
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
            if (!word.isEmpty() && !word.endsWith("'s") && isLowerCase(word))
                out.write(word + '\n');
        }
    }
    return out.error() == QFileDevice::NoError;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make-default-list SCOWL_DIR OUT.LST\n");
        return 2;
    }
    const QDir scowl(args[1]);
    const QString outPath = args[2];
    QTemporaryDir work;
    // Made beside the output and renamed at the end, so a failed run leaves
    // no half-made list that looks finished.
    const QString partPath = outPath + QStringLiteral(".part");
    try {
        TWordList::CreateEmptyList(partPath, "English words (SCOWL)", 0);
        TWordList list(partPath);
        for (const Group &group : Groups) {
            const QString text = work.filePath(QStringLiteral("words.txt"));
            int files = 0;
            if (!writeGroup(scowl, group, text, files)) {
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
